#pragma once

#include <QMainWindow>
#include <QMap>
#include <QStringList>

#include "Resource.h"

#include <array>

class CQuendoDoc;
class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;

// The main window: menu, toolbar and status bar around the client list, all built from the
// command table.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(QWidget* parent = nullptr);

    // Builds the bars; -1 when they cannot be made, 0 otherwise.
    int OnCreate();
    // The action of a command id; nullptr for an id with no action.
    QAction* Action(int id) const;
    // Makes the command run slot on receiver and enables it; a command nobody serves stays
    // disabled.
    template <class Receiver, class Slot> QAction* Serve(int id, Receiver* receiver, Slot slot) {
        QAction* action = Action(id);
        connect(action, &QAction::triggered, receiver, slot);
        action->setEnabled(true);
        return action;
    }
    void SetDocument(CQuendoDoc* document) { m_pDocument = document; }
    void SetRecentFiles(const QStringList& paths);
    void SetDocumentTitle(const QString& title);

    void SaveWindowState() const;
    void RestoreWindowState();

    QToolBar* ToolBar() const { return m_toolBar; }
    QLabel* IndicatorPane(int id) const;
    void UpdateIndicators();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    bool CreateToolBar();
    void CreateStatusBar();

    QStatusBar* m_statusBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMap<int, QAction*> m_actions;
    QAction* m_recentPlaceholder = nullptr;
    std::array<QAction*, kRecentFileLimit> m_recentActions{};
    std::array<QLabel*, 3> m_indicators{};
    CQuendoDoc* m_pDocument = nullptr;
};
