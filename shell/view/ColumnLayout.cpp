// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ColumnLayout.h"

#include "ClientColumns.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QSettings>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace {

// Rows in view counted at most, should the view not know its height yet.
constexpr int kRowsLookedAt = 100;
// The record's 32-bit numbers: the number, the account and the date.
constexpr int kNumericColumns[] = {0, 3, 4};
// The lowest 32-bit value, sign included, takes the most characters, so a column this wide needs
// no look at its numbers.
const QString kWidestNumber = "-2147483648";

// A column beyond the listed widths takes the last one.
int SeedWidth(int column) {
    return column < static_cast<int>(kColumnWidths.size()) ? kColumnWidths[column]
                                                           : kColumnWidths.back();
}

// A setting that was never saved gives an empty list, and an item that is no number gives 0;
// Restore copes with both.
QList<int> ToInts(const QVariant& value) {
    QList<int> ints;
    for (const QVariant& item : value.toList()) {
        ints << item.toInt();
    }
    return ints;
}

QVariantList FromInts(const QList<int>& ints) {
    QVariantList list;
    for (const int value : ints) {
        list << value;
    }
    return list;
}

} // namespace

// The view must already have its model and its final horizontal header: the header is kept by
// reference, the model's signals are connected here, and the closing OnColumnsChanged reads the
// columns. The view owns this object as its parent.
ColumnLayout::ColumnLayout(QTableView& view)
    : QObject(&view), m_view(view), m_header(*view.horizontalHeader()) {
    m_header.setSectionsMovable(true);
    m_header.setStretchLastSection(true);
    m_header.setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events of a scroll area arrive at its viewport, so a filter on the header itself would
    // miss the drags.
    m_header.viewport()->installEventFilter(this);
    m_pFitAction = new QAction(tr("Подогнать ширину столбцов"), this);
    connect(m_pFitAction, &QAction::triggered, this, &ColumnLayout::FitAll);
    connect(&m_header, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(&m_header);
        menu.addActions(m_actions);
        menu.exec(m_header.mapToGlobal(at));
    });
    // Also sent for widths set by the program or by the stretched last section; OnSectionResized
    // picks out the user's own.
    connect(&m_header, &QHeaderView::sectionResized, this,
            [this](int column) { OnSectionResized(column); });
    // Qt's own handler has fitted the column to its rows by then; that width is the user's.
    connect(&m_header, &QHeaderView::sectionHandleDoubleClicked, this, [this](int column) {
        if (column >= 0 && column < static_cast<int>(m_userSized.size())) {
            m_userSized[column] = true;
            Save();
        }
    });
    // Restore moves sections too; without this test it would save an order that is only half put
    // back.
    connect(&m_header, &QHeaderView::sectionMoved, this, [this] {
        if (!m_bApplying) {
            Save();
        }
    });
    QAbstractItemModel* model = view.model();
    connect(model, &QAbstractItemModel::modelReset, this, &ColumnLayout::OnColumnsChanged);
    connect(model, &QAbstractItemModel::headerDataChanged, this, &ColumnLayout::OnColumnsChanged);
    // New rows may widen a column but never narrow one, so the columns do not jump about while the
    // list grows.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { Fit(true); });
    OnColumnsChanged();
}

// Only notes whether a button is held down on the header; the event goes on, so sorting, dragging
// and the menu work as usual.
bool ColumnLayout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        m_bDragging = true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_bDragging = false;
    }
    return QObject::eventFilter(watched, event);
}

QString ColumnLayout::Key(const char* name) const {
    // A format-1 list has five columns, a format-2 list six.
    const int format = m_view.model()->columnCount() > 5 ? 2 : 1;
    // Each format has its own settings, such as "Столбцы/2/widths" for a list of six columns, so a
    // layout saved for one is not applied to the other.
    return QString("Столбцы/%1/%2").arg(format).arg(name); // a settings key: not translated
}

bool ColumnLayout::IsUserSized(int column) const {
    return column >= 0 && column < static_cast<int>(m_userSized.size()) && m_userSized[column];
}

void ColumnLayout::OnColumnsChanged() {
    const int count = m_view.model()->columnCount();
    // One action for each column, then the separator and the fit action. They are rebuilt only
    // when the number of columns changes; new headings alone just rename them below.
    if (static_cast<int>(m_actions.size()) != count + 2) {
        for (QAction* action : m_actions) {
            // The fit action is made once in the constructor and goes into each new list, so it
            // must outlive the rebuild.
            if (action != m_pFitAction) {
                delete action;
            }
        }
        m_actions.clear();
        for (int column = 0; column < count; ++column) {
            auto* shown = new QAction(this);
            shown->setCheckable(true);
            connect(shown, &QAction::toggled, this, [this, column](bool on) {
                // Restore sets the check marks from the settings; only a toggle by the user is to
                // be applied and saved.
                if (m_bApplying) {
                    return;
                }
                // One column at least stays in the list.
                if (!on && ShownColumns().size() <= 1) {
                    // The section is not hidden yet at this point, so ShownColumns still counts
                    // it. Checking the action again re-enters this handler with on set, which
                    // leaves the column shown.
                    m_actions[column]->setChecked(true);
                    return;
                }
                m_header.setSectionHidden(column, !on);
                Save();
            });
            m_actions << shown;
        }
        auto* separator = new QAction(this);
        separator->setSeparator(true);
        m_actions << separator << m_pFitAction;
        emit ActionsChanged();
    }
    for (int column = 0; column < count; ++column) {
        m_actions[column]->setText(
            m_view.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    }
    // Restore comes first because it marks the columns whose width the user has set, and Fit
    // leaves those alone.
    Restore();
    Fit(false);
}

void ColumnLayout::OnSectionResized(int column) {
    // A width counts as the user's only while a button is held on the header and the program is
    // not setting widths itself. Otherwise stretching the last column with the window would fix
    // its width for good.
    if (m_bApplying || !m_bDragging || column < 0 ||
        column >= static_cast<int>(m_userSized.size())) {
        return;
    }
    m_userSized[column] = true;
    Save();
}

void ColumnLayout::Restore() {
    const int count = m_view.model()->columnCount();
    const QSettings settings;
    const QList<int> widths = ToInts(settings.value(Key("widths")));
    const QList<int> order = ToInts(settings.value(Key("order")));
    const QList<int> hidden = ToInts(settings.value(Key("hidden")));
    m_bApplying = true;
    // Sized to the model's columns here; Save and Fit go by this length.
    m_userSized.assign(static_cast<std::size_t>(count), false);
    for (int column = 0; column < count; ++column) {
        // Zero, saved or for want of an entry, means the user has not set this width, and the
        // column is left to Fit.
        if (widths.value(column) > 0) {
            m_userSized[column] = true;
            SetWidth(column, widths[column]);
        }
        // A saved list that would hide every column is ignored, so the user is never left with an
        // empty list.
        const bool hide = hidden.contains(column) && hidden.size() < count;
        m_header.setSectionHidden(column, hide);
        m_actions[column]->setChecked(!hide);
    }
    // An order saved for another number of columns is ignored.
    if (order.size() == count) {
        for (int visual = 0; visual < count; ++visual) {
            if (order[visual] >= 0 && order[visual] < count) {
                // Filled from the left, so each move leaves the places before it as they are. For
                // the order 2, 0, 1 the first move brings column 2 to the front, and 0 and 1
                // already stand right after it.
                m_header.moveSection(m_header.visualIndex(order[visual]), visual);
            }
        }
    }
    m_bApplying = false;
}

void ColumnLayout::Save() const {
    QList<int> widths;
    QList<int> order;
    QList<int> hidden;
    for (int column = 0; column < static_cast<int>(m_userSized.size()); ++column) {
        // Widths go by the column's number in the model, with 0 for one that was only fitted.
        widths << (m_userSized[column] ? m_header.sectionSize(column) : 0);
        // Here the counter is a place on the screen: the list names the column standing at each
        // place from the left.
        order << m_header.logicalIndex(column);
        if (m_header.isSectionHidden(column)) {
            hidden << column;
        }
    }
    QSettings settings;
    settings.setValue(Key("widths"), FromInts(widths));
    settings.setValue(Key("order"), FromInts(order));
    settings.setValue(Key("hidden"), FromInts(hidden));
}

// The largest of the starting width, the heading's own need, the widest number for numeric
// columns, and the cells in view. Rows further off are not measured, which keeps this quick on a
// long list.
int ColumnLayout::FittedWidth(int column) const {
    int width = std::max(SeedWidth(column), m_header.sectionSizeHint(column));
    // The space Qt's item delegate leaves on both sides of a cell's text: with a frame margin of 3
    // it is 2 * (3 + 1) = 8 pixels.
    const int margin = 2 * (m_view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    if (std::find(std::begin(kNumericColumns), std::end(kNumericColumns), column) !=
        std::end(kNumericColumns)) {
        width = std::max(width, m_view.fontMetrics().horizontalAdvance(kWidestNumber) + margin);
    }
    const int rows = m_view.model()->rowCount();
    const int top = std::max(0, m_view.rowAt(0));
    int bottom = m_view.rowAt(m_view.viewport()->height() - 1);
    // rowAt gives -1 when the rows end above the bottom of the view, so the last row is taken
    // instead, at most 100 below the top: a list of 40 rows gives 39. An empty list gives -1 and
    // the loop does not run.
    if (bottom < 0 || bottom - top > kRowsLookedAt) {
        bottom = std::min(rows - 1, top + kRowsLookedAt);
    }
    for (int row = top; row <= bottom; ++row) {
        width =
            std::max(width, m_view.sizeHintForIndex(m_view.model()->index(row, column)).width());
    }
    return width;
}

void ColumnLayout::SetWidth(int column, int width) {
    m_header.resizeSection(column, width);
}

void ColumnLayout::Fit(bool growOnly) {
    // Keeps the resizes below from being taken for the user's, even while a mouse button is held.
    m_bApplying = true;
    for (int column = 0; column < static_cast<int>(m_userSized.size()); ++column) {
        if (m_userSized[column]) {
            continue;
        }
        const int width = FittedWidth(column);
        if (!growOnly || width > m_header.sectionSize(column)) {
            SetWidth(column, width);
        }
    }
    m_bApplying = false;
}

void ColumnLayout::FitAll() {
    // Gives up every width the user has set. The save then stores zeros for them, so the columns
    // are fitted again next time too, while their order and visibility stay.
    std::fill(m_userSized.begin(), m_userSized.end(), false);
    Save();
    Fit(false);
}

// Model column numbers in the order seen on screen, from the left, without the hidden ones.
std::vector<int> ColumnLayout::ShownColumns() const {
    std::vector<int> columns;
    for (int visual = 0; visual < m_header.count(); ++visual) {
        const int column = m_header.logicalIndex(visual);
        if (!m_header.isSectionHidden(column)) {
            columns.push_back(column);
        }
    }
    return columns;
}
