// SPDX-License-Identifier: GPL-3.0-or-later
// The Russian interface is Russian throughout: no Latin word in a menu, a prompt, a tip, the
// status bar or a dialog but the names of keys, encodings, formats and the program, and file
// patterns.
#include "CsvTestSupport.h"
#include "Resource.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "document/QuendoDoc.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include <set>

namespace {

using RussianTextsTest = ShellTest;

const std::set<QString> kLatinAllowed = {
    "CAP", "NUM", "SCRL",  "Quendo", "Ctrl",         "Shift",  "Del",  "Esc", "F1",
    "F2",  "F3",  "F4",    "F5",     "F6",           "F7",     "F8",   "F9",  "F10",
    "OK",  "CSV", "UTF-8", "UTF-16", "Windows-1251", "KOI8-R", "CP866"};

// The Latin words of text that are not allowed, each with the text it stands in; the extension
// of a file pattern ("*.qdo") is no word.
std::vector<std::string> LatinWords(const QString& text) {
    static const QRegularExpression word(R"((?<!\*\.)\b[A-Za-z][A-Za-z0-9]*(-[A-Za-z0-9]+)*)");
    std::vector<std::string> found;
    for (const QRegularExpressionMatch& match : word.globalMatch(text)) {
        if (!kLatinAllowed.contains(match.captured())) {
            found.push_back(match.captured().toStdString() + " in «" + text.toStdString() + "»");
        }
    }
    return found;
}

// A folder's or file's name is no text of the program's.
void Collect(std::vector<std::string>& found, const QString& text) {
    if (text.startsWith('/')) {
        return;
    }
    const std::vector<std::string> words = LatinWords(text);
    found.insert(found.end(), words.begin(), words.end());
}

void CollectAction(std::vector<std::string>& found, const QAction& action) {
    for (const QString& text : {action.text(), action.statusTip(), action.toolTip()}) {
        Collect(found, text);
    }
    if (action.menu() != nullptr) {
        for (const QAction* item : action.menu()->actions()) {
            CollectAction(found, *item);
        }
    }
}

// What the window and its shown widgets say: titles, labels, buttons, choices, tips, prompts.
std::vector<std::string> LatinWordsOf(QWidget& window) {
    std::vector<std::string> found;
    Collect(found, window.windowTitle());
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        if (!widget->isVisibleTo(&window) && widget != &window) {
            continue;
        }
        Collect(found, widget->toolTip());
        Collect(found, widget->accessibleName());
        if (const auto* label = qobject_cast<QLabel*>(widget)) {
            Collect(found, label->text());
        } else if (const auto* button = qobject_cast<QAbstractButton*>(widget)) {
            Collect(found, button->text());
        } else if (const auto* line = qobject_cast<QLineEdit*>(widget)) {
            Collect(found, line->placeholderText());
        } else if (const auto* box = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < box->count(); ++i) {
                Collect(found, box->itemText(i));
            }
        }
        for (const QAction* action : widget->actions()) {
            CollectAction(found, *action);
        }
    }
    return found;
}

TEST_F(RussianTextsTest, TheCheckFindsLatinWordsButTheAllowedOnes) {
    EXPECT_EQ(LatinWords("Файлы клиентов Quendo (*.qdo), Ctrl+F10, UTF-8 и KOI8-R"),
              std::vector<std::string>());
    EXPECT_EQ(LatinWords("Ready").size(), 1u);
    EXPECT_EQ(LatinWords("Toggle ToolBar, OKAY, F11, Quendo Files").size(), 5u);
}

TEST_F(RussianTextsTest, MenusToolbarAndStatusBarAreRussian) {
    Frame().show();
    Trigger(ID_CLIENT_FILTER);
    std::vector<std::string> found = LatinWordsOf(Frame());
    for (const QAction* popup : Frame().menuBar()->actions()) {
        CollectAction(found, *popup);
    }
    EXPECT_EQ(found, std::vector<std::string>());
}

TEST_F(RussianTextsTest, DialogsAreRussian) {
    ExpectNoFaultInAnyDialog(LatinWordsOf);
    EXPECT_EQ(FaultsOfPreview(m_home.Path("in.csv"), LatinWordsOf), std::vector<std::string>());
}

} // namespace
