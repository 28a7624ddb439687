// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/DuplicatesDialog.h"

#include "ClientColumns.h"
#include "dialogs/ProgressBox.h"
#include "document/Cp1251Text.h"
#include "document/HeadingText.h"
#include "document/QuendoDoc.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

namespace {

// Goes through groups of clients that may be the same person and merges them in the document, one
// group at a time or all identical ones at once. Search runs the finder for the chosen lane and
// keeps its groups, and ShowGroup fills the window from the group at m_group and the document's
// table. The groups hold row numbers, which a merge shifts, so both merging handlers search again
// before anything else is shown. An empty m_groups means the search was interrupted, which is not
// the same as finding no groups.
constexpr const char* kLanes[] = {
    QT_TRANSLATE_NOOP("CDuplicatesDialog", "тот же номер"),
    QT_TRANSLATE_NOOP("CDuplicatesDialog", "та же ФИО (слова в любом порядке)"),
    QT_TRANSLATE_NOOP("CDuplicatesDialog", "тот же расчётный счёт"),
    QT_TRANSLATE_NOOP("CDuplicatesDialog", "похожая ФИО при тех же реквизитах или счёте")};
// Runs parallel to kLanes: the combo box index picks from both, so a new lane must go into the
// same place in each.
constexpr DuplicateLane kLaneValues[] = {DuplicateLane::Number, DuplicateLane::Name,
                                         DuplicateLane::Account, DuplicateLane::Similar};

} // namespace

// Keeps a reference to the document, which must outlive the dialog, and runs the first search
// before returning, so the progress box may come up before the window does.
CDuplicatesDialog::CDuplicatesDialog(QWidget* parent, CQuendoDoc& document, Finder finder)
    : QDialog(parent), m_document(document), m_find(std::move(finder)), m_lane(new QComboBox(this)),
      m_count(new QLabel(this)), m_rows(new QTableWidget(this)) {
    setObjectName("DuplicatesDialog");
    setWindowTitle(tr("Двойники"));
    auto* layout = new QVBoxLayout(this);
    auto* choice = new QFormLayout;
    for (const char* lane : kLanes) {
        m_lane->addItem(tr(lane));
    }
    // Index 1 is DuplicateLane::Name. It is set before the signal is connected, so the search at
    // the end of the constructor is the only one.
    m_lane->setCurrentIndex(1);
    choice->addRow(tr("Двойники - клиенты, у которых:"), m_lane);
    layout->addLayout(choice);
    layout->addWidget(m_count);
    const int cellCount = m_document.Table().CellCount();
    m_rows->setColumnCount(cellCount);
    const QStringList headings = HeadingTexts(kClientHeadings, cellCount);
    m_rows->setHorizontalHeaderLabels(headings);
    m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the values and the buttons instead of from cell to cell.
    m_rows->setTabKeyNavigation(false);
    m_rows->horizontalHeader()->setStretchLastSection(true);
    m_rows->setAccessibleName(tr("Клиенты группы"));
    // The table's corner button selects every row; it has no text of its own.
    for (QAbstractButton* corner : m_rows->findChildren<QAbstractButton*>()) {
        corner->setAccessibleName(tr("Выделить все строки"));
    }
    layout->addWidget(m_rows);
    auto* values = new QFormLayout;
    // One box for each cell the table has; ShowGroup passes over entries of m_values that are
    // null.
    for (int column = 0; column < cellCount; ++column) {
        m_values[column] = new QComboBox(this);
        values->addRow(headings[column] + ":", m_values[column]);
    }
    layout->addWidget(new QLabel(tr("Объединённый клиент:"), this));
    layout->addLayout(values);
    // A row of plain buttons: in a button box Tab went round the action buttons and never came
    // to the close button.
    auto* buttons = new QHBoxLayout;
    m_merge = new QPushButton(tr("Объединить"), this);
    // Enter merges the group shown, the window's main work.
    m_merge->setDefault(true);
    m_skip = new QPushButton(tr("Пропустить"), this);
    m_mergeIdentical = new QPushButton(tr("Объединить все одинаковые"), this);
    auto* close = new QPushButton(tr("Закрыть"), this);
    for (QPushButton* button : {m_merge, m_skip, m_mergeIdentical}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_merge, &QPushButton::clicked, this, [this] { OnMerge(); });
    connect(m_skip, &QPushButton::clicked, this, [this] { OnSkip(); });
    connect(m_mergeIdentical, &QPushButton::clicked, this, [this] { OnMergeIdentical(); });
    connect(m_lane, &QComboBox::currentIndexChanged, this, [this] {
        // The index counted groups of the previous lane, so the new lane starts from its first
        // group.
        m_group = 0;
        Search();
    });
    resize(760, 480);
    Search();
}

// Leaves m_group as it is: callers that need to start over set it to 0 first.
void CDuplicatesDialog::Search() {
    // currentIndex() is -1 when nothing is selected; the lane then falls back to the first.
    const DuplicateLane lane = kLaneValues[std::max(0, m_lane->currentIndex())];
    const ClientTable& table = m_document.Table();
    std::optional<DuplicateGroups> found;
    // The box holds the user's input back while the search reads the table.
    RunWithProgressBox(this, tr("Поиск двойников..."), [&](const WorkProgress& progress) {
        // The finder reports a share of the work, which is passed on in thousandths: 0.25 becomes
        // 250 of 1000. The answer of progress goes back to the finder.
        found = m_find(table, lane, [&](double done) {
            return progress(static_cast<std::size_t>(done * 1000), 1000);
        });
    });
    m_groups = std::move(found);
    ShowGroup();
}

// Copes with an index past the last group, which is how skipping or merging the last one ends: the
// table and boxes are emptied and switched off.
void CDuplicatesDialog::ShowGroup() {
    const int groups = m_groups ? m_groups->GroupCount() : 0;
    m_count->setText(
        m_groups ? tr("Найдено групп: %1, клиентов в них: %2").arg(groups).arg(m_groups->RowCount())
                 : tr("Поиск прерван"));
    const bool any = m_group < groups;
    m_merge->setEnabled(any);
    m_skip->setEnabled(any);
    // Depends on there being groups at all, not on the one shown, so it stays available after the
    // user has skipped to the end.
    m_mergeIdentical->setEnabled(groups > 0);
    m_rows->setRowCount(0);
    for (QComboBox* values : m_values) {
        if (values == nullptr) {
            continue;
        }
        values->clear();
        values->setEnabled(any);
    }
    if (!any) {
        return;
    }
    const ClientTable& table = m_document.Table();
    const auto rows = m_groups->Group(m_group);
    m_rows->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (int column = 0; column < table.CellCount(); ++column) {
            m_rows->setItem(static_cast<int>(i), column,
                            new QTableWidgetItem(FromCp1251(table.CellView(rows[i], column))));
        }
    }
    const auto preset = MergedCells(table, rows);
    for (int column = 0; column < table.CellCount(); ++column) {
        // Each distinct value of the column is offered once, in row order. The views point into
        // the table, which must not change while they are in use.
        std::set<std::string_view> seen;
        for (const int row : rows) {
            const std::string_view text = table.CellView(row, column);
            if (seen.insert(text).second) {
                // The item's data keeps the original bytes beside the decoded text, so OnMerge
                // stores exactly what the table held, with no conversion back.
                m_values[column]->addItem(FromCp1251(text),
                                          QByteArray(text.data(), static_cast<int>(text.size())));
            }
        }
        // The preset from MergedCells is looked up by those same bytes, not by the shown text.
        m_values[column]->setCurrentIndex(m_values[column]->findData(
            QByteArray(preset[column].data(), static_cast<int>(preset[column].size()))));
    }
}

void CDuplicatesDialog::OnMerge() {
    if (!m_groups || m_group >= m_groups->GroupCount()) {
        return;
    }
    // Sized for the widest table; cells beyond the document's own count stay empty strings.
    std::array<std::string, ClientTable::kMaxCellCount> cells;
    for (int column = 0; column < m_document.Table().CellCount(); ++column) {
        cells[column] = m_values[column]->currentData().toByteArray().toStdString();
    }
    const auto rows = m_groups->Group(m_group);
    m_document.MergeClients(std::vector<int>(rows.begin(), rows.end()), cells);
    // The rows after the merged ones moved up: the groups are found again, and the one after
    // the merged group takes its place.
    Search();
}

// The document does not change, so the groups found stay valid and no new search is needed.
void CDuplicatesDialog::OnSkip() {
    ++m_group;
    ShowGroup();
}

void CDuplicatesDialog::OnMergeIdentical() {
    if (m_groups) {
        m_document.MergeIdenticalClients(*m_groups);
        // Any number of groups may be gone after this, so the old index means nothing; groups
        // skipped earlier come up again if they remain.
        m_group = 0;
        Search();
    }
}
