// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ClientListPrinter.h"

#include "ClientTable.h"
#include "Cp1251.h"
#include "document/Cp1251Text.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// In points; PrintFont turns it into device pixels, so the text comes out the same size on paper
// at any resolution.
constexpr qreal kPointSize = 9;
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;

// Without kerning or shaping a text is as wide as its characters' advances added up, which is
// what lets the layout measure a text without drawing it and still match what is drawn.
QFont PrintFont(int dpi, bool bold) {
    QFont font;
    // A point is 1/72 inch, so 9 points at 600 dpi are 9 * 600 / 72 = 75 pixels. The lower bound
    // of 1 is there because Qt takes no pixel size of zero.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(kPointSize * dpi / 72.0))));
    font.setBold(bold);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Greedy line breaking at spaces; a word wider than the line is broken between its letters.
// Every line holds at least one character, so the lines always end.
template <typename Advance, typename IsSpace>
std::vector<std::pair<int, int>> WrapText(int length, qreal width, Advance advance,
                                          IsSpace isSpace) {
    // Positions are half-open pairs. With every character one unit wide and a width of 3, "ab cd"
    // first takes "ab " and stops at c, falls back to the space and gives (0, 2); the space is
    // then skipped and the rest gives (3, 5).
    std::vector<std::pair<int, int>> lines;
    int pos = 0;
    while (pos < length) {
        qreal used = 0;
        int lastSpace = -1;
        int end = pos;
        while (end < length) {
            const qreal step = advance(end);
            if (used + step > width && end > pos) {
                break;
            }
            if (isSpace(end)) {
                lastSpace = end;
            }
            used += step;
            ++end;
        }
        // Falls back to the last space only when the break is inside a word; a break right at a
        // space already ends a whole word. A space at pos itself does not count, since breaking
        // there would give an empty line.
        if (end < length && !isSpace(end) && lastSpace > pos) {
            end = lastSpace;
        }
        lines.emplace_back(pos, end);
        pos = end;
        // The spaces at a break belong to neither line, so the next one starts with a letter, and
        // spaces left at the end of the text add no line.
        while (pos < length && isSpace(pos)) {
            ++pos;
        }
    }
    return lines;
}

// The list's widths scaled to the page. A column dragged down to nothing stays empty; when all
// are, they share the page evenly.
std::vector<int> ColumnEdges(std::vector<int> shares, int pageWidth) {
    for (int& share : shares) {
        share = std::max(share, 0);
    }
    if (std::accumulate(shares.begin(), shares.end(), 0LL) == 0) {
        std::fill(shares.begin(), shares.end(), 1);
    }
    // Summed in 64 bits, as is the product below, so large widths times a page width in device
    // pixels do not overflow.
    const long long total = std::max(1LL, std::accumulate(shares.begin(), shares.end(), 0LL));
    std::vector<int> edges(shares.size() + 1, 0);
    long long sum = 0;
    for (std::size_t slot = 0; slot < shares.size(); ++slot) {
        sum += shares[slot];
        // Each edge comes from the running sum, not from adding up rounded widths, so rounding
        // errors do not pile up and the last edge is exactly the page width. Three equal shares of
        // 100 pixels give the edges 0, 33, 66 and 100.
        edges[slot + 1] = static_cast<int>(pageWidth * sum / total);
    }
    return edges;
}

} // namespace

// Where everything stands on a page, in device pixels, and where the pages break.
struct ClientListPrinter::Layout {
    QFont plainFont;
    QFont boldFont;
    // Plain font, indexed by the CP1251 byte of a cell's text.
    std::array<qreal, 256> advance{};
    // The largest entry of advance: a text's length times this is an upper bound of its width.
    qreal widestAdvance = 0;
    int width = 0;
    int lineHeight = 0;
    int padding = 0;
    int headingTop = 0;
    int rowsTop = 0;
    int footerTop = 0;
    // Text lines between the headings and the footer; at least one, so that each page can take a
    // row.
    int linesPerPage = 1;
    // Table columns in the order printed, their left edges, and their headings' lines.
    std::vector<int> columns;
    // One more than there are columns: slot runs from edges[slot] to edges[slot + 1].
    std::vector<int> edges;
    std::vector<QStringList> headings;
    // The first row of each page, and one past the last page's last row.
    std::vector<int> pageStarts;

    // Zero or negative for a column narrower than its padding; callers test for that before
    // wrapping or drawing.
    qreal TextWidth(int slot) const { return edges[slot + 1] - edges[slot] - 2 * padding; }
};

ClientListPrinter::ClientListPrinter(const ClientTable& table, const QStringList& headings,
                                     const Widths& widths, const QString& windowTitle,
                                     const QString& documentTitle)
    : m_table(table), m_headings(headings), m_widths(widths), m_windowTitle(windowTitle),
      m_documentTitle(documentTitle) {}

// Defaulted here, like the destructor, because the unique_ptr to Layout needs the complete type,
// which the header only declares.
ClientListPrinter::ClientListPrinter(ClientListPrinter&&) noexcept = default;
ClientListPrinter::~ClientListPrinter() = default;

// An empty list given to SetRows prints no rows; only when no list was given does the whole table
// count.
int ClientListPrinter::RowCount() const {
    return m_rows ? static_cast<int>(m_rows->size()) : m_table.GetRowCount();
}

// A line is a row's position in the printout, a row its position in the table; the two differ once
// SetRows has picked rows.
int ClientListPrinter::TableRow(int line) const {
    return m_rows ? (*m_rows)[line] : line;
}

std::vector<int> ClientListPrinter::PrintedColumns() const {
    if (m_columns) {
        return *m_columns;
    }
    std::vector<int> columns(m_widths.size());
    std::iota(columns.begin(), columns.end(), 0);
    return columns;
}

// Needs a layout from Paginate. The pairs are byte offsets into the cell's CP1251 text, where one
// byte is one character. The cast to unsigned char keeps letters above 127 from becoming negative
// indexes where char is signed.
ClientListPrinter::Lines ClientListPrinter::CellLines(int row, int slot) const {
    const Layout& layout = *m_pLayout;
    const std::string_view text = m_table.CellView(row, layout.columns[slot]);
    return WrapText(
        static_cast<int>(text.size()), layout.TextWidth(slot),
        [&](int i) { return layout.advance[static_cast<unsigned char>(text[i])]; },
        [&](int i) { return text[i] == ' '; });
}

int ClientListPrinter::CellLineCount(int row, int slot) const {
    const Layout& layout = *m_pLayout;
    const qreal width = layout.TextWidth(slot);
    if (width <= 0) {
        return 1; // a column dragged shut shows nothing
    }
    const std::string_view text = m_table.CellView(row, layout.columns[slot]);
    // Spares most short texts the walk through their characters: 20 bytes at no more than 10
    // pixels each need at most 200 pixels, so they fit a 210 pixel column whatever they say. An
    // empty text also ends here with its one line.
    if (static_cast<qreal>(text.size()) * layout.widestAdvance <= width) {
        return 1;
    }
    return std::max<int>(1, static_cast<int>(CellLines(row, slot).size()));
}

// Replaces any earlier layout. PaintPage looks rows up again through TableRow, so after SetRows,
// SetColumns or a change in the table the pages have to be laid out anew before they are drawn.
int ClientListPrinter::Paginate(QSize pageSize, int dpi) {
    m_pLayout = std::make_unique<Layout>();
    Layout& layout = *m_pLayout;
    layout.plainFont = PrintFont(dpi, false);
    layout.boldFont = PrintFont(dpi, true);
    const QFontMetricsF plain(layout.plainFont);
    const QFontMetricsF bold(layout.boldFont);
    // Each of the 256 characters is measured once here; from then on a cell's width is a matter of
    // table lookups and additions.
    for (int byte = 0; byte < 256; ++byte) {
        const qreal advance = plain.horizontalAdvance(
            QString(QChar(static_cast<char16_t>(Cp1251Char(static_cast<unsigned char>(byte))))));
        layout.advance[byte] = advance;
        layout.widestAdvance = std::max(layout.widestAdvance, advance);
    }
    layout.width = pageSize.width();
    // The taller of the two fonts plus a third as spacing, rounded up: 15 pixels become 20.
    // Headings, rows, title and footer all use this one height.
    layout.lineHeight =
        static_cast<int>(std::ceil(std::max(plain.height(), bold.height()) * 4 / 3));
    layout.padding = static_cast<int>(plain.averageCharWidth() / 2);
    layout.columns = PrintedColumns();
    std::vector<int> shares;
    // Only the printed columns have a share, so the ones left out give their space to the others.
    for (int column : layout.columns) {
        shares.push_back(m_widths.at(column));
    }
    layout.edges = ColumnEdges(shares, layout.width);

    int headingLines = 1;
    for (std::size_t slot = 0; slot < layout.columns.size(); ++slot) {
        const QString heading = m_headings.value(layout.columns[slot]);
        QStringList lines;
        if (layout.TextWidth(static_cast<int>(slot)) > 0) {
            // Headings are drawn in bold, so they are measured with the bold metrics rather than
            // with the advance table, which holds the plain font.
            for (const auto& [begin, end] : WrapText(
                     static_cast<int>(heading.size()), layout.TextWidth(static_cast<int>(slot)),
                     [&](int i) { return bold.horizontalAdvance(heading.at(i)); },
                     [&](int i) { return heading.at(i) == ' '; })) {
                lines << heading.mid(begin, end - begin);
            }
        }
        headingLines = std::max(headingLines, static_cast<int>(lines.size()));
        layout.headings.push_back(lines);
    }
    // The title line and half a line of space. With a line height of 20, two heading lines and a
    // page 1000 high, the headings start at 30, the rows at 70 and the footer at 980, which leaves
    // (980 - 70) / 20 = 45 lines.
    layout.headingTop = layout.lineHeight * 3 / 2;
    layout.rowsTop = layout.headingTop + layout.lineHeight * headingLines;
    layout.footerTop = pageSize.height() - layout.lineHeight;
    layout.linesPerPage = std::max(1, (layout.footerTop - layout.rowsTop) / layout.lineHeight);

    const int printedColumns = static_cast<int>(layout.columns.size());
    const int rowCount = RowCount();
    layout.pageStarts = {0};
    int used = 0;
    for (int line = 0; line < rowCount; ++line) {
        int lines = 1;
        for (int slot = 0; slot < printedColumns; ++slot) {
            lines = std::max(lines, CellLineCount(TableRow(line), slot));
        }
        // A row taller than a page counts as one full page, and PaintPage draws no more of its
        // lines than that. The cap also means a break never comes while used is 0, so no page is
        // left without rows.
        lines = std::min(lines, layout.linesPerPage);
        // A row is never split between pages: with 45 lines to a page and 44 used, a row of two
        // lines starts the next page.
        if (used + lines > layout.linesPerPage) {
            layout.pageStarts.push_back(line);
            used = 0;
        }
        used += lines;
    }
    // Closes the last page, so page p is always the rows from pageStarts[p] up to pageStarts[p +
    // 1]. Without rows the list is {0, 0}: one page with headings only.
    layout.pageStarts.push_back(rowCount);
    return PageCount();
}

int ClientListPrinter::PageCount() const {
    // Zero until Paginate has run.
    return m_pLayout ? std::max(1, static_cast<int>(m_pLayout->pageStarts.size()) - 1) : 0;
}

// Needs a layout and a page below PageCount(); at() throws for one beyond it. Pages do not depend
// on each other and can be drawn in any order.
void ClientListPrinter::PaintPage(QPainter& painter, int page) const {
    const Layout& layout = *m_pLayout;
    const int printedColumns = static_cast<int>(layout.columns.size());
    const auto cellRect = [&](int slot, int top) {
        return QRectF(layout.edges[slot] + layout.padding, top, layout.TextWidth(slot),
                      layout.lineHeight);
    };
    // Paired with the restore at the end, so the caller's painter gets its own pen and font back.
    painter.save();
    painter.setPen(QPen(Qt::black, std::max(1, layout.lineHeight / 16)));
    painter.setFont(layout.boldFont);
    const int half = layout.width / 2;
    const QFontMetricsF bold(layout.boldFont);
    // The titles are elided; the list's own texts never are.
    painter.drawText(QRectF(0, 0, half, layout.lineHeight), kTextFlags,
                     bold.elidedText(m_windowTitle, Qt::ElideRight, half));
    painter.drawText(QRectF(half, 0, layout.width - half, layout.lineHeight),
                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     bold.elidedText(m_documentTitle, Qt::ElideRight, layout.width - half));
    for (int slot = 0; slot < printedColumns; ++slot) {
        int top = layout.headingTop;
        for (const QString& line : layout.headings[slot]) {
            painter.drawText(cellRect(slot, top), kTextFlags, line);
            top += layout.lineHeight;
        }
    }
    painter.drawLine(0, layout.rowsTop, layout.width, layout.rowsTop);

    painter.setFont(layout.plainFont);
    int top = layout.rowsTop;
    const int first = layout.pageStarts.at(page);
    const int end = layout.pageStarts.at(page + 1);
    for (int line = first; line < end; ++line) {
        const int row = TableRow(line);
        int rowLines = 1;
        for (int slot = 0; slot < printedColumns; ++slot) {
            if (layout.TextWidth(slot) <= 0) {
                continue;
            }
            const std::string_view text = m_table.CellView(row, layout.columns[slot]);
            const Lines lines = CellLines(row, slot);
            // The same limit as in Paginate; the two must agree, or rows would run into the
            // footer.
            const int shown = std::min(static_cast<int>(lines.size()), layout.linesPerPage);
            for (int k = 0; k < shown; ++k) {
                const auto [begin, stop] = lines[k];
                painter.drawText(cellRect(slot, top + k * layout.lineHeight), kTextFlags,
                                 FromCp1251(text.substr(begin, stop - begin)));
            }
            rowLines = std::max(rowLines, shown);
        }
        // The tallest cell decides how far down the next row starts, just as Paginate counted it.
        top += rowLines * layout.lineHeight;
    }
    painter.drawText(QRectF(0, layout.footerTop, layout.width, layout.lineHeight),
                     Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                     QCoreApplication::translate("ClientListPrinter", "Страница %1 из %2")
                         .arg(page + 1)
                         .arg(PageCount()));
    painter.restore();
}

bool ClientListPrinter::Print(QPagedPaintDevice& device, const PageProgress& progress) {
    // The device's own size and resolution are used, so the layout's pixels are those the painter
    // draws in.
    const int pageCount = Paginate(QSize(device.width(), device.height()), device.logicalDpiY());
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    for (int page = 0; page < pageCount; ++page) {
        // The device already stands on its first page once painting begins, so a new one is asked
        // for only before the second and later pages.
        if (page > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        PaintPage(painter, page);
        // Asked after the page is painted, with pages counted from 1; a false after the last page
        // still cancels the whole print.
        if (progress && !progress(page + 1, pageCount)) {
            // A QPrinter can drop the job; any other paged device is just closed with the pages
            // painted so far.
            if (auto* printer = dynamic_cast<QPrinter*>(&device)) {
                printer->abort();
            }
            painter.end();
            return false;
        }
    }
    return painter.end();
}
