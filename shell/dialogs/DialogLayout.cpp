// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/DialogLayout.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QWidgetItem>

#include <algorithm>

namespace {

constexpr int kLineHeight = 8; // dialog units a line of the template's font takes

// Room that grows and shrinks in proportion to the template's gap.
void AddGap(QHBoxLayout& row, int units, int pixels) {
    if (units <= 0) {
        return;
    }
    row.addItem(new QSpacerItem(pixels, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row.setStretch(row.count() - 1, units);
}

} // namespace

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int alphabet =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    m_baseX = (alphabet / 26 + 1) / 2;
    m_baseY = metrics.height();
}

TemplateLayout::TemplateLayout(QWidget& widget, int width, int height)
    : m_widget(widget), m_units(widget.font()), m_width(width), m_height(height), m_rows(1) {}

void TemplateLayout::NextRow() {
    m_rows.emplace_back();
}

void TemplateLayout::Add(QWidget* control, const QRect& rect) {
    // A control belongs to the widget it is laid out on.
    if (control->parentWidget() != &m_widget) {
        control->setParent(&m_widget);
    }
    control->setMinimumSize(
        control->minimumSize().expandedTo({m_units.X(rect.width()), m_units.Y(rect.height())}));
    m_rows.back().push_back({new QWidgetItem(control), rect});
}

void TemplateLayout::Add(QLayout* controls, const QRect& rect) {
    m_rows.back().push_back({controls, rect});
}

void TemplateLayout::Finish() {
    auto* column = new QVBoxLayout(&m_widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetFixedSize);
    int bottom = 0;
    for (auto& controls : m_rows) {
        std::sort(controls.begin(), controls.end(),
                  [](const Placed& a, const Placed& b) { return a.rect.x() < b.rect.x(); });
        int top = m_height;
        int rowBottom = bottom;
        for (const Placed& placed : controls) {
            top = std::min(top, placed.rect.y());
            rowBottom = std::max(rowBottom, placed.rect.y() + placed.rect.height());
        }
        column->addSpacing(m_units.Y(std::max(0, top - bottom)));
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        int right = 0;
        for (const Placed& placed : controls) {
            const int gap = placed.rect.x() - right;
            AddGap(*row, gap, m_units.X(gap));
            // Controls of different heights stand on the row's top line. Not a nested layout:
            // aligned, it would keep its plain size hint and clip text that wraps.
            if (placed.item->widget() != nullptr) {
                placed.item->setAlignment(Qt::AlignTop);
            }
            row->addItem(placed.item);
            right = std::max(right, placed.rect.x() + placed.rect.width());
        }
        AddGap(*row, m_width - right, m_units.X(m_width - right));
        column->addLayout(row);
        bottom = rowBottom;
    }
    column->addSpacing(m_units.Y(std::max(0, m_height - bottom)));
}

QLabel* MakeStaticText(QWidget* parent, const QString& text, Qt::Alignment alignment,
                       const QRect& rect) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(alignment);
    if (rect.height() > kLineHeight) {
        label->setWordWrap(true);
        const QFontMetrics metrics(label->font());
        int widest = 0;
        // The "&" of an Alt letter takes no room.
        for (const QString& word : QString(text).remove('&').split(' ', Qt::SkipEmptyParts)) {
            widest = std::max(widest, metrics.horizontalAdvance(word));
        }
        const int width = DialogUnits(label->font()).X(rect.width());
        // A fixed width, so that the height the layout reserves is the height the text takes.
        label->setFixedWidth(std::max(width, widest + 2 * label->margin()));
    }
    return label;
}

QPushButton* MakePushButton(QDialog* dialog, const QString& text, int id) {
    auto* button = new QPushButton(text, dialog);
    button->setProperty(kControlIdProperty, id);
    if (id == IDOK) {
        button->setObjectName("IDOK");
        button->setDefault(true);
        QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
    } else {
        button->setObjectName("IDCANCEL");
        QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
    }
    return button;
}
