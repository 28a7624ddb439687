// SPDX-License-Identifier: GPL-3.0-or-later
// The English interface is English throughout: no Cyrillic letter in a menu, a prompt, a tip,
// the status bar, a heading, a dialog or a message. The test's clients and files have Latin
// names, so any Cyrillic letter found is the program's own.
#include "CsvTestSupport.h"
#include "InterfaceTexts.h"
#include "Resource.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "app/Quendo.h"
#include "document/CountText.h"
#include "document/QuendoDoc.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

namespace {

using EnglishTextsTest = ShellTest;

// Each text with a Cyrillic letter.
std::vector<std::string> CyrillicTexts(const QStringList& texts) {
    static const QRegularExpression cyrillic(R"(\p{Cyrillic})");
    std::vector<std::string> found;
    for (const QString& text : texts) {
        if (text.contains(cyrillic)) {
            found.push_back(text.toStdString());
        }
    }
    return found;
}

std::vector<std::string> CyrillicIn(QWidget& window) {
    return CyrillicTexts(ShownTexts(window));
}

// The import preview as the program shows it, over the main window.
class RealPreview : public ScriptedCsvDialogs {
public:
    bool RunImportPreview(CsvImport& import) override {
        return TestApp().Dialogs().RunImportPreview(import);
    }
};

TEST_F(EnglishTextsTest, TheCheckFindsCyrillicLetters) {
    EXPECT_EQ(CyrillicTexts({"Quendo client files (*.qdo)", "Page 1 of 2", "«»—№"}),
              std::vector<std::string>());
    EXPECT_EQ(CyrillicTexts({"Готово", "Ready", "Client Ё", "ФИО"}),
              (std::vector<std::string>{"Готово", "Client Ё", "ФИО"}));
}

TEST_F(EnglishTextsTest, MenusToolbarStatusBarAndHeadingsAreEnglish) {
    AddClients(Table(), {{"1", "Petrov"}, {"2", "Ivanov"}});
    Frame().show();
    Trigger(ID_VIEW_SORT_NAME);
    EXPECT_EQ(Frame().Action(ID_EDIT_UNDO)->text(), "&Undo sort by “Full name”");
    Table().SelectRow(0);
    Trigger(ID_CLIENT_DELETE_SELECTED);
    EXPECT_EQ(Frame().Action(ID_EDIT_UNDO)->text(), "&Undo deletion of 1 client");
    Trigger(ID_CLIENT_FILTER);
    QStringList texts = ShownTexts(Frame());
    for (const QAction* popup : Frame().menuBar()->actions()) {
        texts << ActionTexts(*popup);
    }
    EXPECT_TRUE(texts.contains("Clients deleted: 1")) << texts.join('|').toStdString();
    EXPECT_EQ(CyrillicTexts(texts), std::vector<std::string>());
}

TEST_F(EnglishTextsTest, DialogsAreEnglish) {
    ExpectNoFaultInAnyDialog(CyrillicIn, {{"1", "Ivanov"}});
}

TEST_F(EnglishTextsTest, TheImportPreviewIsEnglish) {
    const QString path = m_home.Path("in.csv");
    WriteBytes(path, "Client No.;Full name;Postal details;Settlement account;Contract date\r\n"
                     "7;Jakovlev;Omsk;700;20070707\r\n"
                     "x;Borisov;Ufa;300;20030303\r\n");
    RealPreview csv;
    csv.importNames = {path};
    m_prompts.csv = &csv;
    std::vector<std::string> found = {"no preview"};
    const ModalRun run = DriveModalDialog([&] { Frame().Action(ID_FILE_IMPORT_CSV)->trigger(); },
                                          [&](QDialog& preview) { found = CyrillicIn(preview); });
    EXPECT_TRUE(run.opened);
    EXPECT_EQ(found, std::vector<std::string>());
}

// What other programs read stays as it is in every language: the CSV header row export writes.
TEST_F(EnglishTextsTest, TheExportedHeaderRowStaysRussian) {
    AddClients(Table(), {{"1", "Ivanov", "Omsk", "100", "20240101"}});
    ScriptedCsvDialogs csv;
    CsvExportChoice choice;
    choice.path = m_home.Path("out.csv");
    choice.options.encoding = CsvOutEncoding::Utf8;
    csv.exportChoices = {choice};
    m_prompts.csv = &csv;
    Trigger(ID_FILE_EXPORT_CSV);
    const std::string written = ReadBytes(choice.path);
    EXPECT_EQ(written.substr(0, written.find("\r\n")),
              "№ Клиента;ФИО Клиента;Почтовые реквизиты;Расчётный счёт;Дата заключения договора");
}

// The program's questions and error messages: a file that is no client file, one that is cut
// short, one that is not there, a folder to save in that is not there, and unsaved changes.
TEST_F(EnglishTextsTest, MessagesAndQuestionsAreEnglish) {
    const QString notes = m_home.Path("notes.qdo");
    WriteBytes(notes, "hello");
    const QString cut = m_home.Path("cut.qdo");
    const ClientRows three = {{"1", "Ivanov", "Omsk", "100", "20240101"},
                              {"2", "Petrov", "Omsk", "200", "20240101"},
                              {"3", "Sidorov", "Omsk", "300", "20240101"}};
    WriteBytes(cut, ClientFileBytes(three).substr(0, 4 + 144 + 50));
    m_prompts.openNames = {notes, cut, m_home.Path("missing.qdo")};
    m_prompts.choices = {"Cancel"}; // the English button, or the choice is not offered
    for (int i = 0; i < 3; ++i) {
        Trigger(ID_FILE_OPEN);
    }
    AddClients(Table(), three);
    Doc().SetModifiedFlag(true);
    m_prompts.saveNames = {m_home.Path("none/list.qdo")};
    Trigger(ID_FILE_SAVE_AS);
    m_prompts.answers = {DocumentUser::Answer::Cancel};
    Trigger(ID_FILE_NEW);

    EXPECT_EQ(m_prompts.errors.size(), 3);
    // The damage is told once: the file's own message loses its opening words in English too.
    EXPECT_EQ(m_prompts.errors.value(0).count("damaged"), 1)
        << m_prompts.errors.value(0).toStdString();
    EXPECT_EQ(m_prompts.questions.size(), 2);
    EXPECT_EQ(CyrillicTexts(m_prompts.errors + m_prompts.questions), std::vector<std::string>());
}

// The boxes the client dialogs show over themselves: a refused entry, a number not found and a
// client found.
TEST_F(EnglishTextsTest, TheClientDialogsBoxesAreEnglish) {
    AddClients(Table(), {{"1", "Ivanov", "Omsk", "100", "20240101"}});
    Frame().show();
    const struct {
        int command;
        QString number;
    } cases[] = {{ID_CLIENT_INPUT, "x"}, {ID_CLIENT_DELETE, "99"}, {ID_CLIENT_SEARCH, "1"}};
    for (const auto& c : cases) {
        std::vector<std::string> found = {"no box"};
        DriveModalDialog([&] { Frame().Action(c.command)->trigger(); },
                         [&](QDialog& dialog) {
                             // To the field itself: on a busy machine the focus may come late.
                             TypeInto(dialog.findChild<QLineEdit*>("IDC_CLIENT_NUMBER"), c.number);
                             DriveModalDialog([&] { QTest::keyClick(&dialog, Qt::Key_Return); },
                                              [&](QDialog& box) { found = CyrillicIn(box); });
                         });
        EXPECT_EQ(found, std::vector<std::string>()) << c.command;
    }
}

// The count after a word agrees with it in English too; the digits are grouped as in Russian.
TEST(EnglishCounts, TheWordsAgreeWithTheCount) {
    TestApp();
    const struct {
        qint64 count;
        const char* text;
    } cases[] = {
        {0, "import of 0 clients"},
        {1, "import of 1 client"},
        {2, "import of 2 clients"},
        {21, "import of 21 clients"},
        {1000, "import of 1\u00A0000 clients"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountedText(kImportStep, c.count), QString::fromUtf8(c.text)) << c.count;
    }
}

} // namespace
