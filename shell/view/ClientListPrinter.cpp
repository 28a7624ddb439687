// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ClientListPrinter.h"

#include "ClientTable.h"
#include "document/Cp1251Text.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <numeric>

namespace {

constexpr qreal kPointSize = 9;
constexpr int kColumnCount = ClientListPrinter::kColumnCount;
constexpr Qt::Alignment kCellAlignment = Qt::AlignLeft | Qt::AlignVCenter;

// A heading's two lines; the second stays empty when the heading fits its column.
using HeadingLines = std::array<std::pair<QString, QString>, kColumnCount>;

// Where everything stands on a page, in device pixels.
struct PageLayout {
    int width = 0;
    int lineHeight = 0;
    int padding = 0;
    int headingTop = 0;
    int rowsTop = 0;
    int footerTop = 0;
    int rowsPerPage = 1;
    std::array<int, kColumnCount + 1> edges{};
    HeadingLines headings;
};

// The list's widths scaled to the page. A column dragged down to nothing stays empty; when all
// are, they share the page evenly.
std::array<int, kColumnCount + 1> ColumnEdges(const ClientListPrinter::Widths& widths,
                                              int pageWidth) {
    ClientListPrinter::Widths shares{};
    std::transform(widths.begin(), widths.end(), shares.begin(),
                   [](int width) { return std::max(width, 0); });
    if (std::accumulate(shares.begin(), shares.end(), 0LL) == 0) {
        shares.fill(1);
    }
    const long long total = std::accumulate(shares.begin(), shares.end(), 0LL);
    std::array<int, kColumnCount + 1> edges{};
    long long sum = 0;
    for (int column = 0; column < kColumnCount; ++column) {
        sum += shares[column];
        edges[column + 1] = static_cast<int>(pageWidth * sum / total);
    }
    return edges;
}

QRect CellRect(const PageLayout& layout, int column, int top) {
    const int left = layout.edges[column] + layout.padding;
    const int right = layout.edges[column + 1] - layout.padding;
    return QRect(left, top, right - left, layout.lineHeight);
}

// A heading wider than its column goes on two lines, broken between words; what still does not
// fit is elided when drawn.
HeadingLines BreakHeadings(const QStringList& headings, const PageLayout& layout,
                           const QFontMetrics& metrics) {
    HeadingLines lines;
    for (int column = 0; column < kColumnCount; ++column) {
        const QStringList words = headings.value(column).split(' ', Qt::SkipEmptyParts);
        const int width = CellRect(layout, column, 0).width();
        qsizetype taken = 1;
        while (taken < words.size() &&
               metrics.horizontalAdvance(words.first(taken + 1).join(' ')) <= width) {
            ++taken;
        }
        lines[column] = {words.mid(0, taken).join(' '), words.mid(taken).join(' ')};
    }
    return lines;
}

PageLayout MakeLayout(const QPagedPaintDevice& device, const QFontMetrics& plain,
                      const QFontMetrics& bold, const ClientListPrinter::Widths& widths,
                      const QStringList& headings) {
    PageLayout layout;
    layout.width = device.width();
    layout.lineHeight = std::max(plain.height(), bold.height()) * 4 / 3;
    layout.padding = plain.averageCharWidth() / 2;
    layout.edges = ColumnEdges(widths, layout.width);
    layout.headings = BreakHeadings(headings, layout, bold);
    const bool twoLines =
        std::any_of(layout.headings.begin(), layout.headings.end(),
                    [](const auto& heading) { return !heading.second.isEmpty(); });
    layout.headingTop = layout.lineHeight * 3 / 2;
    layout.rowsTop = layout.headingTop + layout.lineHeight * (twoLines ? 2 : 1);
    layout.footerTop = device.height() - layout.lineHeight;
    layout.rowsPerPage = std::max(1, (layout.footerTop - layout.rowsTop) / layout.lineHeight);
    return layout;
}

// One line of text inside rect, cut short with "…" rather than running past its right edge.
void DrawElided(QPainter& painter, const QRect& rect, const QString& text,
                Qt::Alignment alignment = kCellAlignment) {
    if (rect.width() <= 0) {
        return;
    }
    const QString shown =
        painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width(), Qt::TextSingleLine);
    painter.drawText(rect, static_cast<int>(alignment) | Qt::TextSingleLine, shown);
}

} // namespace

ClientListPrinter::ClientListPrinter(const ClientTable& table, const QStringList& headings,
                                     const Widths& widths, const QString& windowTitle,
                                     const QString& documentTitle)
    : m_table(table), m_headings(headings), m_widths(widths), m_windowTitle(windowTitle),
      m_documentTitle(documentTitle) {}

bool ClientListPrinter::Print(QPagedPaintDevice& device) const {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    QFont plainFont = painter.font();
    plainFont.setPointSizeF(kPointSize);
    QFont boldFont = plainFont;
    boldFont.setBold(true);
    const PageLayout layout = MakeLayout(device, QFontMetrics(plainFont, &device),
                                         QFontMetrics(boldFont, &device), m_widths, m_headings);
    painter.setPen(QPen(Qt::black, std::max(1, layout.lineHeight / 16)));

    const int rowCount = m_rows ? static_cast<int>(m_rows->size()) : m_table.GetRowCount();
    const int pageCount = std::max(1, (rowCount + layout.rowsPerPage - 1) / layout.rowsPerPage);
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0 && !device.newPage()) {
            return false;
        }
        painter.setFont(boldFont);
        const int half = layout.width / 2;
        DrawElided(painter, QRect(0, 0, half, layout.lineHeight), m_windowTitle);
        DrawElided(painter, QRect(half, 0, layout.width - half, layout.lineHeight), m_documentTitle,
                   Qt::AlignRight | Qt::AlignVCenter);
        for (int column = 0; column < kColumnCount; ++column) {
            const QRect first = CellRect(layout, column, layout.headingTop);
            DrawElided(painter, first, layout.headings[column].first);
            DrawElided(painter, first.translated(0, layout.lineHeight),
                       layout.headings[column].second);
        }
        int top = layout.rowsTop;
        painter.drawLine(0, top, layout.width, top);

        painter.setFont(plainFont);
        const int endRow = std::min(rowCount, (page + 1) * layout.rowsPerPage);
        for (int line = page * layout.rowsPerPage; line < endRow; ++line) {
            const int row = m_rows ? (*m_rows)[line] : line;
            for (int column = 0; column < kColumnCount; ++column) {
                DrawElided(painter, CellRect(layout, column, top),
                           FromCp1251(m_table.CellView(row, column)));
            }
            top += layout.lineHeight;
        }
        DrawElided(painter, QRect(0, layout.footerTop, layout.width, layout.lineHeight),
                   QString("Страница %1 из %2").arg(page + 1).arg(pageCount),
                   Qt::AlignHCenter | Qt::AlignVCenter);
    }
    return painter.end();
}
