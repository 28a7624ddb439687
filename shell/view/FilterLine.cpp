// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/FilterLine.h"

#include <QKeyEvent>
#include <QToolButton>

namespace {

// The line edit claims the standard editing keys of the platform's theme itself; Ctrl+Y is the
// menu's redo key but not every theme's, so the line claims it too.
bool IsRedoKey(const QKeyEvent& key) {
    return key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}

} // namespace

FilterLine::FilterLine(QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText(tr("Отбор: часть номера, ФИО, адреса, счёта или года"));
    setClearButtonEnabled(true);
    setAccessibleName(tr("Отбор"));
    // The clear button is the line's one tool button, and has neither text nor tip of its own.
    for (QToolButton* clear : findChildren<QToolButton*>()) {
        clear->setAccessibleName(tr("Очистить отбор"));
        clear->setToolTip(tr("Очистить отбор"));
    }
}

bool FilterLine::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && IsRedoKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void FilterLine::keyPressEvent(QKeyEvent* event) {
    if (IsRedoKey(*event)) {
        redo();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        clear();
        emit Dismissed();
        return;
    case Qt::Key_Down:
        emit LeftDown();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}
