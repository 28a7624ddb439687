// SPDX-License-Identifier: GPL-3.0-or-later
// Save As in either format: the file type chosen, the conversion it makes first, its refusal, and
// the bytes written; Save in the file's own format.
#include "ClientFile.h"
#include "RecordsTestSupport.h"
#include "Resource.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "app/Quendo.h"
#include "app/ShellDialogs.h"
#include "document/QuendoDoc.h"
#include "view/QuendoView.h"

#include <functional>

#include <QAction>
#include <QFileDialog>
#include <QUndoStack>

namespace {

// Checks saving from the document side and from the real save dialog. Most tests write a client
// file into a temporary home, open it through the app, queue the name and format a user would pick
// in m_prompts, then run Save As. They compare four things afterwards: bytes on disk, the table's
// format, the undo stack and the modified flag. The queues must be filled before the command runs,
// because the prompts are taken from them while it runs.
const QString kType1 = "Список клиентов, формат 1 (*.qdo)";
const QString kType2 = "Список клиентов, формат 2 (*.qdo)";

// A format-2 list of these UTF-8 rows, six cells each.
void MakeFormat2(ClientTable& table, const std::vector<Cells6>& rows) {
    // The format is set while the table is still empty, so the six-cell rows go into a table that
    // is already format 2.
    table.SetFormat(ClientFormat::Two);
    for (const Cells6& c : rows) {
        table.AppendRow({Cp(c[0]), Cp(c[1]), Cp(c[2]), Cp(c[3]), Cp(c[4]), Cp(c[5])});
    }
}

// Stores into a string instead of a file; nullopt is the result for success. It uses EXPECT
// because gtest's ASSERT macros need a function that returns void, so after a failed store the
// caller still gets whatever was written.
std::string StoredBytes(const ClientTable& table) {
    std::string bytes;
    EXPECT_EQ(StoreClients(table, StoreInto(bytes)), std::nullopt);
    return bytes;
}

// Expected format-2 bytes come from StoreClients itself, so comparisons with them show that Save
// As equals a direct store of the converted rows. They do not pin the layout independently, as
// ClientFileBytes does for format 1.
std::string Format2Bytes(const std::vector<Cells6>& rows) {
    ClientTable table;
    MakeFormat2(table, rows);
    return StoredBytes(table);
}

// 2147483647 is the largest signed 32-bit number, so the first account sits exactly on format 1's
// limit. The blank account and blank date cover the cells that become 0 there.
const std::vector<Cells6> kFitsFormat1 = {{"4", "Ершов", "Уфа", "2147483647", "", ""},
                                          {"2", "Жуков", "", "", "1999", ""}};

class SaveFormatTest : public ShellTest {
protected:
    // The format-2 counterpart of MakeFile, which writes format 1.
    QString MakeFormat2File(const QString& name, const std::vector<Cells6>& rows) const {
        const QString path = m_home.Path(name);
        WriteBytes(path, Format2Bytes(rows));
        return path;
    }

    QUndoStack& Stack() const { return Doc().UndoStack(); }
};

TEST_F(SaveFormatTest, TheSaveDialogOffersBothFormatsWithTheListsChosenFirst) {
    ShellDialogs dialogs;
    dialogs.Attach(Frame(), View());
    const QString path = m_home.Path("out.qdo");
    // Four runs: each format offered, with the type left as it is and with it switched.
    for (const ClientFormat offered : {ClientFormat::One, ClientFormat::Two}) {
        for (const bool switchType : {false, true}) {
            SaveFileChoice choice;
            const ModalRun run = DriveModalDialog(
                [&] { choice = dialogs.GetSaveFileName(path, offered); },
                [&](QDialog& dialog) {
                    // The cast is unchecked, so GetSaveFileName must open a QFileDialog.
                    auto& files = static_cast<QFileDialog&>(dialog);
                    EXPECT_EQ(files.nameFilters(), QStringList({kType1, kType2}));
                    EXPECT_EQ(files.selectedNameFilter(),
                              offered == ClientFormat::One ? kType1 : kType2);
                    if (switchType) {
                        // Picks the type that was not preselected, so the result has to follow the
                        // dialog and not the format passed in.
                        files.selectNameFilter(offered == ClientFormat::One ? kType2 : kType1);
                    }
                    // No name is typed, so the returned path must come from the suggested one.
                    dialog.accept();
                });
            // leftOpen would mean that accept() did not close the dialog; choice would then hold
            // the result of the forced reject.
            ASSERT_TRUE(run.opened && !run.leftOpen);
            EXPECT_EQ(choice.path, path);
            const ClientFormat other =
                offered == ClientFormat::One ? ClientFormat::Two : ClientFormat::One;
            EXPECT_EQ(choice.format, switchType ? other : offered);
        }
    }
    // Starts with a non-empty path, so an empty one afterwards can only come from the cancelled
    // dialog.
    SaveFileChoice cancelled{"x", ClientFormat::Two};
    DriveModalDialog([&] { cancelled = dialogs.GetSaveFileName(path, ClientFormat::One); },
                     [](QDialog& dialog) { dialog.reject(); });
    EXPECT_TRUE(cancelled.path.isEmpty());
    // Nobody at the window cancels, as before.
    EXPECT_TRUE(Nobody().GetSaveFileName(path, ClientFormat::Two).path.isEmpty());
}

TEST_F(SaveFormatTest, SaveAsInTheOtherFormatConvertsFirstAsOneStepAndWritesThatFormat) {
    // Both special values are in the first row: account -1 becomes 4294967295, the same 32 bits
    // read as unsigned, and date 0 becomes an empty cell. The second row's 3 and 2001 stay as they
    // are.
    const QString opened = MakeFile(
        "f1.qdo", {{"5", "Борисов", "Уфа", "-1", "0"}, {"9", "Алексеев", "Омск", "3", "2001"}});
    ASSERT_TRUE(App().OpenDocumentFile(opened));
    const std::string openedBytes = ReadBytes(opened);
    const QString saved = m_home.Path("f2.qdo");
    m_prompts.saveNames.push_back(saved);
    m_prompts.saveFormats.push_back(ClientFormat::Two);
    Trigger(ID_FILE_SAVE_AS);

    // The dialog is offered the format the list has before conversion.
    EXPECT_EQ(m_prompts.offeredFormats, std::vector<ClientFormat>{ClientFormat::One});
    EXPECT_EQ(ReadBytes(saved), Format2Bytes({{"5", "Борисов", "Уфа", "4294967295", "", ""},
                                              {"9", "Алексеев", "Омск", "3", "2001", ""}}));
    EXPECT_EQ(ReadBytes(opened), openedBytes);
    EXPECT_EQ(Table().Format(), ClientFormat::Two);
    EXPECT_EQ(Doc().GetPathName(), saved);
    EXPECT_FALSE(Doc().IsModified());
    // The conversion stays on the stack as one step, yet the document is unmodified because the
    // save came after it.
    ASSERT_EQ(Stack().count(), 1);
    EXPECT_EQ(Stack().undoText(), "перевод в формат 2");

    // Save keeps the file's format and asks nothing.
    AddClients(Doc(), {{"1", "Ли"}});
    Trigger(ID_FILE_SAVE);
    EXPECT_EQ(ReadBytes(saved), StoredBytes(Table()));
    EXPECT_EQ(Table().Format(), ClientFormat::Two);
    // Still the one entry from Save As, so Save opened no dialog.
    EXPECT_EQ(m_prompts.offeredFormats.size(), 1u);

    // Back past the conversion, the list is the opened file again.
    Trigger(ID_EDIT_UNDO);
    // The first undo takes back the added client, the second the conversion. Account -1 has to
    // return as it was: 4294967295 is above format 1's limit of 2147483647, so it could not simply
    // be converted back.
    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ(Table().Format(), ClientFormat::One);
    EXPECT_EQ(StoredBytes(Table()), openedBytes);
}

TEST_F(SaveFormatTest, AFormat2ListThatFitsSavesAsFormat1ByteForByte) {
    ASSERT_TRUE(App().OpenDocumentFile(MakeFormat2File("f2.qdo", kFitsFormat1)));
    // Given without an extension; the bytes are read from the same name with .qdo added.
    const QString saved = m_home.Path("f1");
    m_prompts.saveNames.push_back(saved);
    m_prompts.saveFormats.push_back(ClientFormat::One);
    // Called directly, not through Trigger, so that its return value can be checked.
    EXPECT_TRUE(Doc().OnFileSaveAs());
    EXPECT_EQ(m_prompts.offeredFormats, std::vector<ClientFormat>{ClientFormat::Two});
    // An empty account or date is 0 in format 1.
    EXPECT_EQ(ReadBytes(saved + ".qdo"), ClientFileBytes({{"4", "Ершов", "Уфа", "2147483647", "0"},
                                                          {"2", "Жуков", "", "0", "1999"}}));
    EXPECT_EQ(Stack().undoText(), "перевод в формат 1");
    EXPECT_EQ(Table().Format(), ClientFormat::One);
}

// A save that fails, or that the user stops at the question of a file changed on disk, leaves the
// list in its format, with no step to undo or redo.
TEST_F(SaveFormatTest, ASaveAsThatDoesNotHappenTakesBackItsConversion) {
    const QString opened = MakeFile("f1.qdo", {{"5", "Борисов", "Уфа", "-1", "0"}});
    // before runs between opening the file and saving, and target is the name the user then picks.
    struct Case {
        const char* name;
        QString target;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"missing folder", m_home.Path("nowhere/f2.qdo"), [] {}},
        {"changed on disk, cancelled", opened,
         [&] {
             // Longer, so that it differs whatever the clock's grain.
             WriteBytes(opened,
                        ClientFileBytes({{"6", "Ли", "", "0", "0"}, {"7", "Ян", "", "0", "0"}}));
             m_prompts.choices.push_back("Отмена");
         }},
    };
    for (const Case& c : cases) {
        // Written afresh for each case, since a case may change the file on disk.
        WriteBytes(opened, ClientFileBytes({{"5", "Борисов", "Уфа", "-1", "0"}}));
        ASSERT_TRUE(App().OpenDocumentFile(opened)) << c.name;
        const std::string bytes = StoredBytes(Table());
        // Has to follow the opening: the file must change after the list was read from it.
        c.before();
        m_prompts.saveNames.push_back(c.target);
        m_prompts.saveFormats.push_back(ClientFormat::Two);
        EXPECT_FALSE(Doc().OnFileSaveAs()) << c.name;
        EXPECT_EQ(Table().Format(), ClientFormat::One) << c.name;
        EXPECT_EQ(StoredBytes(Table()), bytes) << c.name;
        // An undone command stays in a QUndoStack and still counts, so 0 means the conversion was
        // removed and not merely undone.
        EXPECT_EQ(Stack().count(), 0) << c.name;
        EXPECT_FALSE(Frame().Action(ID_EDIT_REDO)->isEnabled()) << c.name;
        EXPECT_FALSE(Doc().IsModified()) << c.name;
    }
}

// A list the chosen format cannot hold is not saved, converted or cut: the first client that
// does not fit is named by its row and field, with how many others do not.
TEST_F(SaveFormatTest, SaveAsInAFormatThatCannotHoldTheListIsRefusedWithNothingChanged) {
    struct Case {
        const char* name;
        std::vector<Cells6> rows;
        ClientFormat to;
        QString reason;
    };
    // Too long for format 1, which makes client 4 the third that does not fit.
    const std::string longName(100, 'x');
    // In the first case clients 2, 3 and 4 fail by account, date and name: the message names row 2
    // and counts 2 others. In the second only row 2 fails, as 12345 is above 9999, so the sentence
    // about others is absent.
    const Case cases[] = {
        {"format 2 to 1",
         {{"1", "Ершов", "", "", "", ""},
          {"2", "Жуков", "", "40602810700000000025", "", "049805746"},
          {"3", "Зотов", "", "", "05.06.2016", ""},
          {"4", longName, "", "", "", ""}},
         ClientFormat::One,
         "Список нельзя перевести в формат 1: клиент в строке 2: расчётный счёт больше "
         "2147483647. Ещё 2 клиента не помещаются."},
        {"format 1 to 2",
         {{"1", "Ершов", "", "0", "1999", ""}, {"2", "Жуков", "", "0", "12345", ""}},
         ClientFormat::Two,
         "Список нельзя перевести в формат 2: клиент в строке 2: дата заключения договора 12345 "
         "не год от 1 до 9999."},
    };
    for (const Case& c : cases) {
        ClientTable file;
        MakeFormat2(file, c.rows);
        // MakeFormat2 builds format-2 tables only, so the format-1 source is switched here, before
        // its bytes are stored.
        if (c.to == ClientFormat::Two) {
            file.SetFormat(ClientFormat::One);
        }
        const QString opened = m_home.Path("list.qdo");
        WriteBytes(opened, StoredBytes(file));
        ASSERT_TRUE(App().OpenDocumentFile(opened)) << c.name;
        const std::vector<Cells6> before = Cells6Of(Table());
        const QString target = m_home.Path("target.qdo");
        // Known contents let the test tell an untouched target from one that was emptied or
        // replaced.
        WriteBytes(target, "old");
        // ShowError appends, so the previous case's message would otherwise be compared too.
        m_prompts.errors.clear();
        m_prompts.saveNames.push_back(target);
        m_prompts.saveFormats.push_back(c.to);
        EXPECT_FALSE(Doc().OnFileSaveAs()) << c.name;

        EXPECT_EQ(m_prompts.errors,
                  QStringList("Не удалось сохранить список клиентов в файл «" + target + "».\n" +
                              c.reason + "\nФайл на диске остался прежним."))
            << c.name;
        EXPECT_EQ(ReadBytes(target), "old") << c.name;
        EXPECT_EQ(Cells6Of(Table()), before) << c.name;
        // The list was opened in the other of the two formats, so differing from the requested one
        // means it was not converted.
        EXPECT_NE(Table().Format(), c.to) << c.name;
        EXPECT_EQ(Stack().count(), 0) << c.name;
        EXPECT_EQ(Doc().GetPathName(), opened) << c.name;
        EXPECT_FALSE(Doc().IsModified()) << c.name;
    }
}

} // namespace
