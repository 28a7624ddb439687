#pragma once

#include "CommandTable.h"

#include <QTableView>

#include <vector>

class CQuendoDoc;
class ClientListModel;
class ClientTable;
class QItemSelection;
class QPagedPaintDevice;
class QPrinter;

// The one view of the document: the client list in five columns. The rows' selected marks and
// the list's selection are the same thing, kept in step both ways.
//
// A table widget dressed as a list (no row numbers, no grid, whole rows, a list's keys): a tree
// widget lays out every row again after each insertion or removal, which at a million rows takes
// longer than the change itself.
class CQuendoView : public QTableView {
    Q_OBJECT

public:
    explicit CQuendoView(CQuendoDoc& document, QWidget* parent = nullptr);
    ~CQuendoView() override;

    CQuendoDoc* GetDocument() const { return &m_document; }
    ClientTable& GetListCtrl() const;
    ClientListModel& Model() const { return *m_pModel; }
    // The headings above the columns.
    QHeaderView* header() const { return horizontalHeader(); }

    // After every New and every Open: a fresh document gets the five empty columns; the rows a
    // load has just put in stay.
    void OnInitialUpdate();
    void OnColumnClick(int column);

    // Print and print preview.
    std::vector<CommandHandler> CommandHandlers();
    // The list as it looks now (headings, order, column widths) onto the device's pages; false
    // when the device cannot be painted on.
    bool PrintList(QPagedPaintDevice& device) const;
    void OnFilePrint();
    void OnFilePrintPreview();

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void changeEvent(QEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    void PrintOrReport(QPrinter& printer) const;
    void ApplyColumnWidths();
    void ApplyRowHeight();
    void OnTableSelectionChanged(int first, int last);
    void OnUserSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

    CQuendoDoc& m_document;
    ClientListModel* m_pModel;
    bool m_bSyncingSelection = false;
};
