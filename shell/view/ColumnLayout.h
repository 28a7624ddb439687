// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <vector>

class QAction;
class QHeaderView;
class QTableView;

// The list's columns as the user arranges them. A column the user never sized is fitted to its
// heading and the rows in view (a numeric one also to the widest value it can hold), never below
// the usual width; once the user drags or double-clicks its divider, that width stays, as do the
// order the user drags the columns into and the columns the user hides, kept per user and per
// file format across New, Open and restarts, until "Подогнать ширину столбцов". The last column
// takes the rest of the window. Any number of columns.
class ColumnLayout : public QObject {
    Q_OBJECT

public:
    // The columns are kept under the format of the list shown, told by its number of columns.
    explicit ColumnLayout(QTableView& view);

    // Fits the columns the user never sized; with growOnly, none gets narrower (rows arrived).
    void Fit(bool growOnly);
    // Forgets the widths the user set and fits every column again.
    void FitAll();
    // One check item per column heading (checked while shown), then "Подогнать ширину столбцов".
    QList<QAction*> Actions() const { return m_actions; }
    // The shown columns, in the order shown: what printing puts on paper.
    std::vector<int> ShownColumns() const;
    bool IsUserSized(int column) const;

signals:
    // The items are made anew for another number of columns.
    void ActionsChanged();

private:
    void OnColumnsChanged();
    void OnSectionResized(int column);
    void Restore();
    void Save() const;
    int FittedWidth(int column) const;
    void SetWidth(int column, int width);
    QString Key(const char* name) const;

    QTableView& m_view;
    QHeaderView& m_header;
    std::vector<bool> m_userSized;
    QList<QAction*> m_actions;
    QAction* m_pFitAction = nullptr;
    bool m_bApplying = false;
    bool m_bDragging = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
