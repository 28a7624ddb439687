// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QMap>
#include <QStringList>

#include "ClientFormat.h"
#include "CommandTable.h"
#include "Resource.h"

#include <array>
#include <functional>
#include <vector>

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

    // Builds the commands' actions, the menus and the bars; false when the toolbar's picture
    // cannot be read, and a warning says so.
    bool Create();
    // The action of a command id; nullptr for an id with no action.
    QAction* Action(int id) const;
    // Makes the command run its handler and enables it; a command nobody serves stays disabled.
    void Serve(const CommandHandler& handler);
    void Serve(const std::vector<CommandHandler>& handlers);
    // Asked before the window closes; false keeps it open.
    void SetCloseQuery(std::function<bool()> canClose) { m_canClose = std::move(canClose); }
    void SetRecentFiles(const QStringList& paths);
    void SetDocumentTitle(const QString& title);

    void SaveWindowState() const;
    void RestoreWindowState();

    QToolBar* ToolBar() const { return m_toolBar; }
    // The menu bar's menu with this title as the command table writes it; nullptr when there is
    // none.
    QMenu* TopMenu(const char* title) const;
    QLabel* IndicatorPane(int id) const;
    // The count of clients, in its own field that no message covers.
    void SetCountText(const QString& text);
    // The permanent pane left of the key indicators: "Формат 1" or "Формат 2".
    QLabel* FormatPane() const { return m_formatPane; }
    // The pane and the sort items follow the list's format.
    void SetListFormat(ClientFormat format);
    void UpdateIndicators();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void FillMenu(QMenu& menu, const MenuPopup& popup);
    bool CreateToolBar();
    void CreateStatusBar();

    QStatusBar* m_statusBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMap<int, QAction*> m_actions;
    QAction* m_recentPlaceholder = nullptr;
    std::array<QAction*, kRecentFileLimit> m_recentActions{};
    QLabel* m_messagePane = nullptr;
    QLabel* m_countPane = nullptr;
    std::array<QLabel*, 3> m_indicators{};
    QLabel* m_formatPane = nullptr;
    std::function<bool()> m_canClose;
};
