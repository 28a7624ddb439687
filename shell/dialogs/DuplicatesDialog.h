// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientDuplicates.h"

#include <QDialog>

#include <array>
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
public:
    CDuplicatesDialog(QWidget* parent, CQuendoDoc& document);

private:
    // Searches the whole table by the chosen lane, with a progress box, and shows the first group.
    void Search();
    // The current group's rows, and for each field the values the merged client may keep.
    void ShowGroup();
    void OnMerge();
    void OnSkip();
    void OnMergeIdentical();

    CQuendoDoc& m_document;
    QComboBox* m_lane;
    QLabel* m_count;
    QTableWidget* m_rows;
    std::array<QComboBox*, ClientTable::kCellCount> m_values{};
    QPushButton* m_merge;
    QPushButton* m_skip;
    QPushButton* m_mergeIdentical;
    std::optional<DuplicateGroups> m_groups; // empty when the search was cancelled
    int m_group = 0;
};
