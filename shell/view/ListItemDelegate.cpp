// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ListItemDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

namespace {

// Where a line of that width sits in the cell's text area.
QPointF LinePosition(const QStyleOptionViewItem& cell, const QRect& area, const QTextLine& line) {
    // Rounded up so that the rectangle is never narrower than the text: 40.2 pixels give 41.
    const QSize size(qCeil(line.naturalTextWidth()), qCeil(line.height()));
    return QStyle::alignedRect(cell.direction, cell.displayAlignment, size, area).topLeft();
}

} // namespace

// The cache is keyed by the text alone, so a change of font has to empty it, or texts would be
// drawn as laid out in the old font.
const QTextLayout& ListItemDelegate::LaidOut(const QString& text, const QFont& font) const {
    if (font != m_laidOutFont) {
        m_laidOut.clear();
        m_laidOutFont = font;
    }
    if (const QTextLayout* kept = m_laidOut.object(text)) {
        return *kept;
    }
    auto* layout = new QTextLayout(text, font);
    layout->beginLayout();
    // No width is set, so the line is not broken at a column's edge and the same layout serves a
    // column of any width.
    layout->createLine();
    layout->endLayout();
    // The cache owns the layout from here on. Each entry costs the default 1 against a limit of
    // 2048, so inserting may drop older layouts but not the one returned below.
    m_laidOut.insert(text, layout);
    return *layout;
}

void ListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString text = cell.text;
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();

    // Everything but the text, as the style paints it.
    cell.text.clear();
    cell.features &= ~QStyleOptionViewItem::HasDisplay;
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    if (text.isEmpty()) {
        return;
    }

    // The style's own text area: the cell less its focus margins.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area = cell.rect.adjusted(margin, 0, -margin, 0);
    const QPalette::ColorGroup group = !(cell.state & QStyle::State_Enabled)  ? QPalette::Disabled
                                       : !(cell.state & QStyle::State_Active) ? QPalette::Inactive
                                                                              : QPalette::Normal;
    painter->save();
    // Intersecting keeps whatever clip the painter came with.
    painter->setClipRect(area, Qt::IntersectClip);
    painter->setFont(cell.font);
    painter->setPen(cell.palette.color(
        group, cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    // A cheap estimate that spares the layout only for clear cases. With 7-pixel characters and a
    // 100-pixel area, 30 characters (210 > 200) are cut at once, while 28 (196) are laid out and
    // measured. The product is taken in 64 bits so that a very long text cannot overflow it.
    const bool plainlyTooWide =
        static_cast<qint64>(text.size()) * cell.fontMetrics.averageCharWidth() > 2 * area.width();
    if (!plainlyTooWide) {
        const QTextLayout& layout = LaidOut(text, cell.font);
        const QTextLine line = layout.lineCount() > 0 ? layout.lineAt(0) : QTextLine();
        if (line.isValid() && line.naturalTextWidth() <= area.width()) {
            layout.draw(painter, LinePosition(cell, area, line));
            painter->restore();
            return;
        }
    }
    // Reached also by a text that was laid out and proved wider than the area.
    const QString cut = cell.fontMetrics.elidedText(text, cell.textElideMode, area.width());
    painter->drawText(area, static_cast<int>(cell.displayAlignment) | Qt::TextSingleLine, cut);
    painter->restore();
}
