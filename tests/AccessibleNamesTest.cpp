// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader can call each control: every control that takes the keyboard or a click
// in every window and dialog has a name through Qt's accessibility interface.
#include "ClientTable.h"
#include "CsvTestSupport.h"
#include "Resource.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "app/Quendo.h"
#include "document/QuendoDoc.h"
#include "view/DiskChangeBar.h"
#include "view/FilterLine.h"
#include "view/QuendoView.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDialog>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

namespace {

using AccessibleNamesTest = ShellTest;

// The window's shown controls that a person can reach, and the status bar's fields, that have
// no name, each as its class and, when it has one, its object name.
std::vector<std::string> Unnamed(QWidget& window) {
    std::vector<std::string> unnamed;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        const bool reachable = widget->focusPolicy() != Qt::NoFocus ||
                               qobject_cast<QAbstractButton*>(widget) != nullptr ||
                               (qobject_cast<QLabel*>(widget) != nullptr &&
                                qobject_cast<QStatusBar*>(widget->parentWidget()) != nullptr);
        if (!reachable || !widget->isVisibleTo(&window) ||
            widget->isWindow() != (widget == &window)) {
            continue;
        }
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        if (accessible == nullptr || accessible->text(QAccessible::Name).trimmed().isEmpty()) {
            unnamed.push_back(widget->metaObject()->className() +
                              (widget->objectName().isEmpty()
                                   ? std::string()
                                   : " " + widget->objectName().toStdString()));
        }
    }
    return unnamed;
}

TEST_F(AccessibleNamesTest, TheMainWindowNamesEveryControl) {
    AddClients(Doc(), {{"1", "Иванов"}});
    Frame().show();
    Trigger(ID_CLIENT_FILTER); // the filter line and its clear button
    TypeInto(View().GetFilterLine(), "и");
    emit Doc().DiskFileChanged(true); // the bar and its buttons
    ASSERT_TRUE(App().GetDiskChangeBar()->isVisible());
    EXPECT_EQ(Unnamed(Frame()), std::vector<std::string>());
    EXPECT_EQ(View().accessibleName(), "Список клиентов");
}

TEST_F(AccessibleNamesTest, EveryDialogNamesEveryControl) {
    ExpectNoFaultInAnyDialog(Unnamed);
    EXPECT_EQ(FaultsOfPreview(m_home.Path("in.csv"), Unnamed), std::vector<std::string>());
}

TEST_F(AccessibleNamesTest, EveryMessageBoxNamesEveryControl) {
    ExpectNoFaultInAnyMessageBox(Unnamed);
}

} // namespace
