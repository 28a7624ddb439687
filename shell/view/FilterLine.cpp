#include "view/FilterLine.h"

#include <QKeyEvent>

namespace {

// Keys the line claims before the window's shortcuts see them. Ctrl+Y is not the redo key of
// every platform theme, so it is claimed and handled here as well.
bool IsEditingKey(const QKeyEvent& key) {
    static const QKeySequence::StandardKey kEditing[] = {
        QKeySequence::Undo,  QKeySequence::Redo,      QKeySequence::Cut,   QKeySequence::Copy,
        QKeySequence::Paste, QKeySequence::SelectAll, QKeySequence::Delete};
    for (const QKeySequence::StandardKey standard : kEditing) {
        if (key.matches(standard)) {
            return true;
        }
    }
    return key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}

} // namespace

FilterLine::FilterLine(QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText("Отбор: часть номера, ФИО, адреса, счёта или года");
    setClearButtonEnabled(true);
}

bool FilterLine::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsEditingKey(*key) || key->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void FilterLine::keyPressEvent(QKeyEvent* event) {
    if (event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)) {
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
