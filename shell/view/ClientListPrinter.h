// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ClientTable;
class QPagedPaintDevice;
class QPainter;

// Puts the client list on paper as the list shows it: a title line, the column headings on every
// page, the rows in order with columns shared out like the list's widths, and "Страница N из M".
// A text too wide for its column goes on further lines of its row, never cut.
//
// Laying out the pages measures only the texts that may not fit their column, each by the
// advances of its characters, so a million rows are paged without drawing one; a page is then
// drawn on its own, as a preview asks for it.
class ClientListPrinter {
public:
    using Widths = std::vector<int>;
    // Called after each printed page; false stops the printing.
    using PageProgress = std::function<bool(int done, int total)>;

    // One heading and one width for each of the table's columns. The table is only read, and
    // must outlive the printer.
    ClientListPrinter(const ClientTable& table, const QStringList& headings, const Widths& widths,
                      const QString& windowTitle, const QString& documentTitle);
    ClientListPrinter(ClientListPrinter&&) noexcept;
    ~ClientListPrinter();

    // Prints only these rows (table positions, in order) instead of every row.
    void SetRows(std::vector<int> rows) { m_rows = std::move(rows); }
    // Prints only these columns, in this order, instead of every column in the table's order.
    void SetColumns(std::vector<int> columns) { m_columns = std::move(columns); }

    // Lays the pages out for a printable area of pageSize device pixels at dpi dots per inch.
    // Returns the number of pages, at least one.
    int Paginate(QSize pageSize, int dpi);
    int PageCount() const;
    // Draws page (counted from 0) of the last layout, the painter's coordinates being the
    // printable area's device pixels.
    void PaintPage(QPainter& painter, int page) const;

    // Lays out and paints every page onto a fresh device; false when the device cannot be
    // painted on or progress stopped the printing.
    bool Print(QPagedPaintDevice& device, const PageProgress& progress = {});

private:
    struct Layout;
    // Line starts and ends of a text in one column, as positions in the text.
    using Lines = std::vector<std::pair<int, int>>;

    int RowCount() const;
    int TableRow(int line) const;
    std::vector<int> PrintedColumns() const;
    // The lines of a cell's text in its column, and only their count where that is cheaper.
    Lines CellLines(int row, int slot) const;
    int CellLineCount(int row, int slot) const;

    const ClientTable& m_table;
    QStringList m_headings;
    Widths m_widths;
    QString m_windowTitle;
    QString m_documentTitle;
    std::optional<std::vector<int>> m_rows;
    std::optional<std::vector<int>> m_columns;
    std::unique_ptr<Layout> m_pLayout;
};
