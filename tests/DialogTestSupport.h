// SPDX-License-Identifier: GPL-3.0-or-later
// What the client dialogs' tests share: keys pressed as a person presses them, the message boxes
// answered and remembered, and the program started with its own dialogs.
#pragma once

#include "ClientTable.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "app/Quendo.h"
#include "document/QuendoDoc.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

// The window takes the keys once the window system has made it the active one.
inline bool WaitUntilActive(QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// A key that may open or close windows; like a person, the next key waits until a window is
// active again. A key goes to the focused widget, which comes back an event or two after a
// window closes, so the key waits for it too.
inline void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; })) {
        ADD_FAILURE() << "no widget has the focus for the key " << key;
        return;
    }
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    EXPECT_TRUE(QTest::qWaitFor([] {
        QWidget* active = QApplication::activeWindow();
        return active != nullptr && active->isVisible();
    }));
}

// The offscreen platform has no window manager to hand the keyboard back when a window goes
// away; this does that one part of its work: the window's owner becomes the active window.
class WindowManager : public QObject {
public:
    WindowManager() { qApp->installEventFilter(this); }
    ~WindowManager() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Hide && widget != nullptr && widget->isWindow() &&
            widget->parentWidget() != nullptr) {
            widget->parentWidget()->window()->activateWindow();
        }
        return false;
    }
};

// A message box as the user saw it.
struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    int buttonCount;
    QString owner; // the object name of the box's parent
    bool ownerVisible;
    bool focused;
    QStringList buttons; // left to right
};

// Dismisses every message box once it is up and remembers it: by the button clicks names first,
// once there is none, by pressing Enter.
class BoxAnswerer {
public:
    BoxAnswerer() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(5);
    }

    std::vector<SeenBox> boxes;
    std::deque<QString> clicks;

private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || QApplication::activeWindow() != box) {
            return;
        }
        QWidget* owner = box->parentWidget();
        QList<QAbstractButton*> buttons = box->buttons();
        std::sort(buttons.begin(), buttons.end(),
                  [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
        QStringList texts;
        for (const QAbstractButton* button : buttons) {
            texts << button->text();
        }
        boxes.push_back({box->windowTitle(), box->text(), box->icon(),
                         static_cast<int>(buttons.size()),
                         owner != nullptr ? owner->objectName() : QString(),
                         owner != nullptr && owner->isVisible(),
                         box->isAncestorOf(QApplication::focusWidget()), texts});
        if (clicks.empty()) {
            Press(Qt::Key_Return);
            return;
        }
        const auto chosen = texts.indexOf(clicks.front());
        clicks.pop_front();
        if (chosen < 0) {
            ADD_FAILURE() << "no button " << texts.join('|').toStdString();
            Press(Qt::Key_Escape);
            return;
        }
        buttons[chosen]->click();
    }

    QTimer m_timer;
};

inline QString FocusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QString("<none>");
}

inline QLineEdit* Field(QWidget& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(name);
}

// Each client's five fields typed one after another with Tab, then Enter.
inline void TypeClient(const QStringList& fields) {
    for (int i = 0; i < fields.size(); ++i) {
        TypeInto(nullptr, fields[i]);
        Press(i + 1 < fields.size() ? Qt::Key_Tab : Qt::Key_Return);
    }
}

const char* const kInputFields[] = {"IDC_CLIENT_NUMBER", "IDC_CLIENT_NAME", "IDC_CLIENT_POSTAL",
                                    "IDC_CLIENT_ACCOUNT", "IDC_CLIENT_DATE"};

class ClientDialogsTest : public testing::Test {
protected:
    ClientDialogsTest() : m_app(TestApp()) {
        EXPECT_TRUE(m_app.InitInstance({"quendo"}));
        EXPECT_TRUE(WaitUntilActive(Frame()));
    }
    ~ClientDialogsTest() override { m_app.ExitInstance(); }

    CMainFrame* Frame() const { return m_app.GetMainFrame(); }
    CQuendoDoc& Document() const { return *m_app.GetDocument(); }
    ClientTable& Table() const { return Document().Table(); }

    // Runs the command as the menu does; while the dialog it opens is up, the person acts on it.
    // Returns whether the dialog ended by itself; one the person left open is rejected.
    bool RunDialog(int command, const std::function<void(QDialog&)>& person) {
        const ModalRun run = DriveModalDialog([&] { Frame()->Action(command)->trigger(); },
                                              [&](QDialog& dialog) {
                                                  EXPECT_TRUE(WaitUntilActive(&dialog));
                                                  person(dialog);
                                              });
        EXPECT_TRUE(run.opened) << "command " << command << " opened no modal dialog";
        return run.opened && !run.leftOpen;
    }

    CQuendoApp& m_app;
    TestHome m_home;
    WindowManager m_windowManager;
    BoxAnswerer m_answerer;
};
