// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CommandTable.h"

#include <QPointer>
#include <QTableView>

#include <memory>
#include <vector>

class CQuendoDoc;
class ClientListPrinter;
class ColumnLayout;
class ClientListModel;
class ClientTable;
class FilterLine;
class QItemSelection;
class QPagedPaintDevice;
class QPrinter;

// The one view of the document: the client list in five columns. The rows' selected marks and
// the list's selection are the same thing, kept in step both ways; a row hidden by the filter
// keeps its mark.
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
    // The document's table, which the list shows.
    ClientTable& Table() const;
    ClientListModel& Model() const { return *m_pModel; }
    // The columns' widths, order and shown or hidden, as the user left them.
    ColumnLayout& Columns() const { return *m_pColumns; }

    // After every New and every Open: the list takes the document's headings (a new list's, or
    // the opened file's) and the usual widths.
    void OnInitialUpdate();
    void OnColumnClick(int column);
    // The row an edit works on: the current row when it is selected, else the first selected
    // one; -1 when no row is selected.
    int EditRow() const;

    // The filter.
    std::vector<CommandHandler> CommandHandlers();

    // The line the filter is typed in; hidden until asked for. Whoever lays out the window puts
    // it above the list.
    FilterLine* GetFilterLine() const;
    // Shows the filter line and gives it the keyboard.
    void OnClientFilter();
    // "Клиентов: M", or "Показано N из M" while a filter is on, digits grouped as Russian writes
    // them.
    QString CountStatus() const;
    // Scrolls the list to table rows first to last, as far as the filter shows them.
    void ShowRows(int first, int last);
    // The table positions of the rows shown, in order, and of those of them that are selected:
    // what copying, exporting the shown rows, editing and deleting the selected ones act on.
    std::vector<int> ShownRows() const;
    std::vector<int> SelectedShownRows() const;
    // The list as it looks now (headings, shown rows, column widths) ready to be put on paper.
    std::unique_ptr<ClientListPrinter> ListPrinter() const;
    // The same onto the device's pages; false when the device cannot be painted on.
    bool PrintList(QPagedPaintDevice& device) const;
    // Tells the user that printing to the printer's printer or file failed.
    void ReportPrintFailure(const QPrinter& printer) const;

signals:
    // The count of clients, or of those shown, may have changed.
    void CountChanged(const QString& status);
    // Rows became selected or not; whether any is may have changed.
    void SelectionMarksChanged();

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    // Qt's ascending mark on the heading of the column the rows are sorted by; none for -1.
    void ShowSortIndicator(int column);
    void ApplyRowHeight();
    void OnTableSelectionChanged(int first, int last);
    void OnUserSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    // The list's selection made again from the shown rows' marks.
    void SelectMarkedRows();
    // The marked rows among table rows first to last that the list shows, as runs of rows shown
    // next to each other, each run whole rows.
    QItemSelection MarkedRuns(int first, int last) const;
    void OnFilterDismissed();

    CQuendoDoc& m_document;
    ClientListModel* m_pModel;
    ColumnLayout* m_pColumns;
    QPointer<FilterLine> m_pFilterLine;
    bool m_bSyncingSelection = false;
    bool m_bLayoutQueued = false;
};
