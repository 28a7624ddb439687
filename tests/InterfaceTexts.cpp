// SPDX-License-Identifier: GPL-3.0-or-later
#include "InterfaceTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>

// Gathers the texts of a window into one flat list, the window's title first. ShownTexts walks the
// window and its descendants, OwnTexts adds what each kind of widget carries, and ActionTexts adds
// those of its actions, recursing until an action has no menu. Empty strings are dropped only at
// the end of ShownTexts, so ActionTexts called by itself can return some.
QStringList ActionTexts(const QAction& action) {
    QStringList texts = {action.text(), action.statusTip(), action.toolTip()};
    if (action.menu() != nullptr) {
        texts << action.menu()->title();
        for (const QAction* item : action.menu()->actions()) {
            texts << ActionTexts(*item);
        }
    }
    return texts;
}

namespace {

QStringList OwnTexts(QWidget& widget) {
    QStringList texts = {widget.toolTip(), widget.accessibleName()};
    if (const auto* label = qobject_cast<QLabel*>(&widget)) {
        texts << label->text();
    } else if (const auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        texts << button->text();
    } else if (const auto* line = qobject_cast<QLineEdit*>(&widget)) {
        texts << line->placeholderText();
    } else if (const auto* box = qobject_cast<QComboBox*>(&widget)) {
        for (int i = 0; i < box->count(); ++i) {
            texts << box->itemText(i);
        }
    } else if (const auto* bar = qobject_cast<QStatusBar*>(&widget)) {
        texts << bar->currentMessage();
    } else if (const auto* view = qobject_cast<QAbstractItemView*>(&widget);
               view != nullptr && view->model() != nullptr) {
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            texts << view->model()->headerData(column, Qt::Horizontal).toString();
        }
    }
    for (const QAction* action : widget.actions()) {
        texts << ActionTexts(*action);
    }
    return texts;
}

} // namespace

QStringList ShownTexts(QWidget& window) {
    QStringList texts = {window.windowTitle()};
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    // findChildren leaves out the window itself, whose own tip and actions count too.
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        // isVisibleTo tells whether the widget would show if the window did, so a window not yet
        // on screen can be read. The second condition takes in the window itself while it is
        // hidden.
        if (widget->isVisibleTo(&window) || widget == &window) {
            texts << OwnTexts(*widget);
        }
    }
    texts.removeAll(QString());
    return texts;
}
