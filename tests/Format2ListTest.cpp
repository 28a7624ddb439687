// SPDX-License-Identifier: GPL-3.0-or-later
// A format-2 list in the running program: the everyday commands keep its sixth cell, the БИК.
#include "ClientArchive.h"
#include "ClientFile.h"
#include "ClientTable.h"
#include "CsvTestSupport.h"
#include "RecordsTestSupport.h"
#include "Resource.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "app/Quendo.h"
#include "document/CsvImport.h"
#include "document/QuendoDoc.h"
#include "view/ClientListModel.h"
#include "view/QuendoView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStatusBar>

#include <string>
#include <vector>

namespace {

// One client with all six cells filled and one with gaps and a bare year, so that both full and
// empty cells go through every command. Kept in UTF-8 and in the form the list shows, which lets
// rows read back be compared directly.
const ClientRows kOpened = {{"1", "ООО Ромашка", "644043, г. Омск, ул. Фрунзе, д. 1, оф. 305",
                             "40602810700000000025", "05.06.2016", "049805746"},
                            {"2", "Лютик", "", "", "2016", ""}};

// The opened rows as a format-2 file, put together by the records code.
std::string OpenedFileBytes() {
    ClientTable file;
    file.SetFormat(ClientFormat::Two);
    for (const auto& row : kOpened) {
        // Only the name and the address need converting to the table's code page; the other cells
        // are digits and dots, the same bytes in both encodings.
        file.AppendRow({row[0], Cp(row[1]), Cp(row[2]), row[3], row[4], row[5]});
    }
    std::string bytes;
    EXPECT_EQ(StoreClients(file, StoreInto(bytes)), std::nullopt);
    return bytes;
}

// Starts every test with the two clients opened from a real format-2 file, so the list has a saved
// state that undo can return to.
class Format2ListTest : public ShellTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because the file is written into its home folder and opened
        // by its program.
        ShellTest::SetUp();
        m_file = m_home.Path("requisites.qdo");
        WriteBytes(m_file, OpenedFileBytes());
        ASSERT_TRUE(App().OpenDocumentFile(m_file));
        ASSERT_EQ(Table().Format(), ClientFormat::Two);
        // The prompts keep a pointer to this fixture's own script of CSV dialogs, which the tests
        // then fill.
        m_prompts.csv = &m_csv;
    }

    QString StatusText() const { return Frame().statusBar()->currentMessage(); }

    ScriptedCsvDialogs m_csv;
    QString m_file;
};

// Makes three changes, a paste, an edit and a deletion, then goes back and forward over all three
// and compares whole rows each time.
TEST_F(Format2ListTest, CopyPasteEditDeleteUndoAndRedoKeepTheBik) {
    Table().SelectOnlyRows(0, 0);
    Trigger(ID_EDIT_COPY);
    // Cells are parted by tabs and the line ends with CR LF; the address, which has commas in it,
    // is put in quotes.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "1\tООО Ромашка\t\"644043, г. Омск, ул. Фрунзе, д. 1, оф. 305\"\t"
              "40602810700000000025\t05.06.2016\t049805746\r\n");
    Trigger(ID_EDIT_PASTE);
    // The program's own copied row is pasted without showing the CSV preview.
    EXPECT_EQ(m_csv.previews, 0);
    ASSERT_EQ(Table().GetRowCount(), 3);
    EXPECT_EQ(RowsOf(Table(), ClientTable::kMaxCellCount)[2], kOpened[0]);
    // A repeated number is reported and not refused: the pasted client keeps its number 1.
    EXPECT_EQ(StatusText(), "Добавлено клиентов: 1. У 1 клиента номер, который уже есть в списке "
                            "или повторяется в файле");

    // The edit takes the dialog's forms and shows them as the list does; the number repeats.
    ASSERT_TRUE(Doc()
                    .EditClient(1,
                                {"1", "Лютик", "Тверь", "4060 2810 7000 0000 0025", "2017-01-02"},
                                std::string_view("049805746"))
                    .changed);
    // The warning counts rows from 1, so "строке 1" is row 0, which is deleted next.
    EXPECT_EQ(StatusText(), "Внимание: номер 1 уже есть у клиента в строке 1");
    Table().SelectOnlyRows(0, 0);
    EXPECT_EQ(Doc().DeleteSelectedClients(), 1);
    // What is left of the three rows is the edited client and then the pasted copy. The account
    // lost its spaces, and 2017-01-02 became 02.01.2017.
    const ClientRows changed = {
        {"1", "Лютик", "Тверь", "40602810700000000025", "02.01.2017", "049805746"}, kOpened[0]};
    EXPECT_EQ(RowsOf(Table(), ClientTable::kMaxCellCount), changed);

    for (int step = 0; step < 3; ++step) {
        Trigger(ID_EDIT_UNDO);
    }
    EXPECT_EQ(RowsOf(Table(), ClientTable::kMaxCellCount), kOpened);
    // Undoing every step reaches the state that was opened, so the document counts as unmodified
    // and saves to the same bytes.
    EXPECT_FALSE(Doc().IsModified());
    m_prompts.saveNames.push_back(m_home.Path("back.qdo"));
    ASSERT_TRUE(Doc().OnFileSaveAs());
    EXPECT_EQ(ReadBytes(m_home.Path("back.qdo")), ReadBytes(m_file));

    for (int step = 0; step < 3; ++step) {
        Trigger(ID_EDIT_REDO);
    }
    EXPECT_EQ(RowsOf(Table(), ClientTable::kMaxCellCount), changed);
    EXPECT_EQ(Table().Format(), ClientFormat::Two);
}

TEST_F(Format2ListTest, ExportWritesSixColumnsThatImportBackTheSame) {
    CsvExportChoice choice;
    choice.path = m_home.Path("out.csv");
    choice.options.encoding = CsvOutEncoding::Utf8;
    m_csv.exportChoices.push_back(choice);
    Trigger(ID_FILE_EXPORT_CSV);
    EXPECT_TRUE(m_prompts.errors.isEmpty()) << m_prompts.errors.join('\n').toStdString();
    // No byte order mark comes before the heading, and the second client's line ends with a
    // semicolon: its empty БИК still takes up a column.
    EXPECT_EQ(ReadBytes(choice.path),
              "№ Клиента;ФИО Клиента;Почтовые реквизиты;Расчётный счёт;Дата заключения "
              "договора;БИК\r\n"
              "1;ООО Ромашка;\"644043, г. Омск, ул. Фрунзе, д. 1, оф. 305\";40602810700000000025;"
              "05.06.2016;049805746\r\n"
              "2;Лютик;;;2016;\r\n");

    m_csv.importNames.push_back(choice.path);
    // Accepts the import as the preview proposes it, with no setting changed.
    m_csv.preview = [](CsvImport&) { return true; };
    Trigger(ID_FILE_IMPORT_CSV);
    // The imported clients follow the opened ones, and the heading line does not become a client.
    ClientRows twice = kOpened;
    twice.insert(twice.end(), kOpened.begin(), kOpened.end());
    EXPECT_EQ(RowsOf(Table(), ClientTable::kMaxCellCount), twice);
}

// The filter looks in the БИК and in the date as the list shows it, not as it was typed.
TEST_F(Format2ListTest, TheFilterMatchesTheBikAndTheShownDate) {
    struct Case {
        const char* text;
        int shown;
    };
    // "2016-06" finds nothing because the list shows 05.06.2016, while "2016" is in both dates.
    // The words of "746 омск" are looked for separately and in any case: one is in the БИК and the
    // other in the address.
    const Case cases[] = {
        {"0498", 1}, {"06.2016", 1}, {"2016-06", 0}, {"2016", 2}, {"746 омск", 1}};
    for (const Case& c : cases) {
        View().Model().SetFilterText(c.text);
        EXPECT_EQ(View().Model().rowCount(), c.shown) << c.text;
    }
}

} // namespace
