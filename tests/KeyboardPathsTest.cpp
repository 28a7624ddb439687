// SPDX-License-Identifier: GPL-3.0-or-later
// A person with a keyboard and no mouse: in every window and dialog Tab comes to each control,
// no two controls share an Alt letter and Esc closes it; in the menus no two items share one.
#include "CsvTestSupport.h"
#include "Resource.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "app/Quendo.h"
#include "document/DocumentUser.h"
#include "document/QuendoDoc.h"
#include "view/DiskChangeBar.h"
#include "view/FilterLine.h"
#include "view/QuendoView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <map>
#include <set>

namespace {

using KeyboardPathsTest = ShellTest;

std::string Described(const QWidget& widget) {
    const QVariant text = widget.property("text");
    return widget.metaObject()->className() +
           (text.isValid() ? " «" + text.toString().toStdString() + "»" : std::string());
}

// The text whose marked letter an Alt key goes to, for the controls that have one.
QString MarkedText(const QWidget& widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        return button->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(&widget); label && label->buddy()) {
        return label->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        return group->title();
    }
    return QString();
}

std::vector<std::string> SharedAltLetters(QWidget& window) {
    std::vector<std::string> faults;
    std::map<QString, QString> taken;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        const QString text = MarkedText(*widget);
        const QString key = QKeySequence::mnemonic(text).toString().toLower();
        if (key.isEmpty() || !widget->isVisibleTo(&window)) {
            continue;
        }
        const auto [place, added] = taken.emplace(key, text);
        if (!added) {
            faults.push_back(
                (key + " for «" + place->second + "» and «" + text + "»").toStdString());
        }
    }
    return faults;
}

// The controls of the window that Tab never comes to, going round from the one that has the
// keyboard.
std::vector<std::string> OutOfTabsReach(QWidget& window) {
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window) || QApplication::focusWidget() == nullptr) {
        return {"never takes the keyboard"};
    }
    std::vector<QWidget*> controls;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) != 0 && widget->isVisibleTo(&window) &&
            widget->isEnabled() && widget->window() == &window && widget->focusProxy() == nullptr) {
            controls.push_back(widget);
        }
    }
    std::set<QWidget*> reached;
    for (std::size_t i = 0; i < 2 * controls.size() + 2; ++i) {
        reached.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    std::vector<std::string> faults;
    for (QWidget* control : controls) {
        if (reached.count(control) == 0) {
            faults.push_back("Tab never comes to " + Described(*control));
        }
    }
    return faults;
}

// What keeps a person at the keyboard out of part of the dialog, or in it: a control that Tab
// never comes to, a shared Alt letter, Esc that does not close it.
std::vector<std::string> KeyboardFaults(QDialog& dialog) {
    std::vector<std::string> faults = SharedAltLetters(dialog);
    for (std::string& fault : OutOfTabsReach(dialog)) {
        faults.push_back(std::move(fault));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    if (dialog.isVisible()) {
        faults.push_back("Esc leaves it open");
    }
    return faults;
}

// The list, the filter line and the bar that tells of a change on disk, all shown at once.
TEST_F(KeyboardPathsTest, TabComesToEveryControlOfTheMainWindow) {
    AddClients(Doc(), {{"1", "Иванов"}});
    Frame().show();
    Trigger(ID_CLIENT_FILTER);
    emit Doc().DiskFileChanged(true);
    ASSERT_TRUE(App().GetDiskChangeBar()->isVisible());
    EXPECT_EQ(OutOfTabsReach(Frame()), std::vector<std::string>());
    EXPECT_EQ(SharedAltLetters(Frame()), std::vector<std::string>());
    // From the list, top to bottom and round.
    const QList<QPushButton*> buttons = App().GetDiskChangeBar()->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    View().setFocus();
    std::vector<QWidget*> order;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(order,
              (std::vector<QWidget*>{buttons[0], buttons[1], View().GetFilterLine(), &View()}));
}

TEST_F(KeyboardPathsTest, EveryDialogIsWholeByTabAndClosesWithEsc) {
    ExpectNoFaultInAnyDialog(KeyboardFaults);
    EXPECT_EQ(FaultsOfPreview(m_home.Path("in.csv"), KeyboardFaults), std::vector<std::string>());
}

TEST_F(KeyboardPathsTest, TheMessageBoxesAreWholeByTabAndCloseWithEsc) {
    ExpectNoFaultInAnyMessageBox(KeyboardFaults);
}

void ExpectOwnAltLetters(QMenu& menu, const std::string& where) {
    std::map<QString, QString> taken;
    for (QAction* action : menu.actions()) {
        const QString key = QKeySequence::mnemonic(action->text()).toString().toLower();
        if (action->isSeparator() || !action->isVisible()) {
            continue;
        }
        if (!key.isEmpty()) {
            const auto [place, added] = taken.emplace(key, action->text());
            EXPECT_TRUE(added) << where << ": " << key.toStdString() << " for "
                               << place->second.toStdString() << " and "
                               << action->text().toStdString();
        }
        if (action->menu() != nullptr) {
            ExpectOwnAltLetters(*action->menu(), where + " / " + action->text().toStdString());
        }
    }
}

TEST_F(KeyboardPathsTest, EachMenuGivesEachItemItsOwnLetter) {
    // Two recent files: their items are numbered beside the menu's letters.
    emit Doc().FileUsed(MakeFile("a.qdo", {}));
    emit Doc().FileUsed(MakeFile("b.qdo", {}));
    std::set<QString> titles;
    for (QAction* top : Frame().menuBar()->actions()) {
        EXPECT_TRUE(titles.insert(QKeySequence::mnemonic(top->text()).toString()).second)
            << top->text().toStdString();
        ExpectOwnAltLetters(*top->menu(), top->text().toStdString());
    }
    EXPECT_EQ(titles.size(), 4U);
}

} // namespace
