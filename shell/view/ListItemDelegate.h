// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCache>
#include <QFont>
#include <QStyledItemDelegate>
#include <QTextLayout>

// Paints a cell of the list as the style does (its panel, selection and focus), with one line of
// text cut with "…" where the column is too narrow. The style lays every cell's text out three
// times (to size it, to cut it, to draw it); here a text that fits is laid out once, and one that
// plainly does not is cut straight away, which halves the time a page of the list takes to paint.
class ListItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    // Enough for the cells of a few pages of the list.
    static constexpr int kLaidOutTexts = 2048;

    // The text laid out in one line in that font, kept: the rows on screen are painted again
    // after every change elsewhere in the list, every undo and most filter keys, and laying their
    // texts out was most of a paint. Valid until the next call.
    const QTextLayout& LaidOut(const QString& text, const QFont& font) const;

    mutable QCache<QString, QTextLayout> m_laidOut{kLaidOutTexts};
    mutable QFont m_laidOutFont;
};
