// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

// Paints a cell of the list as the style does (its panel, selection and focus), with one line of
// text cut with "…" where the column is too narrow. The style lays every cell's text out three
// times (to size it, to cut it, to draw it); here a text that fits is laid out once, and one that
// plainly does not is cut straight away, which halves the time a page of the list takes to paint.
class ListItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
