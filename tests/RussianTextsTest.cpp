// SPDX-License-Identifier: GPL-3.0-or-later
// The Russian interface is Russian throughout: no Latin word in a menu, a prompt, a tip, the
// status bar or a dialog but the names of keys, encodings, formats and the program, and file
// patterns.
#include "CsvTestSupport.h"
#include "InterfaceTexts.h"
#include "Resource.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "document/QuendoDoc.h"

#include <QAction>
#include <QDialog>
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

// The Latin words of the texts, but for the names of folders and files.
std::vector<std::string> LatinWordsOf(const QStringList& texts) {
    std::vector<std::string> found;
    for (const QString& text : texts) {
        if (!text.startsWith('/')) {
            const std::vector<std::string> words = LatinWords(text);
            found.insert(found.end(), words.begin(), words.end());
        }
    }
    return found;
}

std::vector<std::string> LatinWordsIn(QWidget& window) {
    return LatinWordsOf(ShownTexts(window));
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
    QStringList texts = ShownTexts(Frame());
    for (const QAction* popup : Frame().menuBar()->actions()) {
        texts << ActionTexts(*popup);
    }
    EXPECT_EQ(LatinWordsOf(texts), std::vector<std::string>());
}

TEST_F(RussianTextsTest, DialogsAreRussian) {
    ExpectNoFaultInAnyDialog(LatinWordsIn);
    EXPECT_EQ(FaultsOfPreview(m_home.Path("in.csv"), LatinWordsIn), std::vector<std::string>());
}

} // namespace
