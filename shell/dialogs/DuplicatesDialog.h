// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientDuplicates.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class CQuendoDoc;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// Finds groups of clients that may be one client entered twice, by the lane chosen, and merges
// them one group at a time, each merge one step of the document's history; the window can be
// closed at any time.
class CDuplicatesDialog : public QDialog {
    Q_OBJECT

public:
    // How a lane is searched, on the progress box's thread; a test may hold the search up.
    using Finder = std::function<std::optional<DuplicateGroups>(const ClientTable&, DuplicateLane,
                                                                const DuplicateProgress&)>;
    CDuplicatesDialog(QWidget* parent, CQuendoDoc& document, Finder finder = FindDuplicates);

private:
    // Searches the whole table by the chosen lane, with a progress box, and shows the first group.
    void Search();
    // The current group's rows, and for each field the values the merged client may keep.
    void ShowGroup();
    void OnMerge();
    void OnSkip();
    void OnMergeIdentical();

    CQuendoDoc& m_document;
    Finder m_find;
    QComboBox* m_lane;
    QLabel* m_count;
    QTableWidget* m_rows;
    std::array<QComboBox*, ClientTable::kMaxCellCount> m_values{};
    QPushButton* m_merge = nullptr;
    QPushButton* m_skip = nullptr;
    QPushButton* m_mergeIdentical = nullptr;
    std::optional<DuplicateGroups> m_groups; // empty when the search was cancelled
    int m_group = 0;
};
