// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// The line above the list where the user types a filter. While it has the keyboard, the keys
// that edit a line (undo, redo, cut, copy, paste, select all, delete) edit its text, never the
// table, although the menu holds the same keys for the table.
class FilterLine : public QLineEdit {
    Q_OBJECT

public:
    explicit FilterLine(QWidget* parent = nullptr);

signals:
    // Esc: the text is already cleared.
    void Dismissed();
    // Down: the user wants to go on in the list.
    void LeftDown();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
