// SPDX-License-Identifier: GPL-3.0-or-later
// CSV import, export, copy, paste and select all in the running program, with a stand-in at the
// CSV dialogs.
#include "ClientArchive.h"
#include "ClientFile.h"
#include "ClientTable.h"
#include "CsvReader.h"
#include "CsvTestSupport.h"
#include "RecordsTestSupport.h"
#include "Resource.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "app/Quendo.h"
#include "document/CountText.h"
#include "document/CsvImport.h"
#include "document/QuendoDoc.h"
#include "view/ClientListModel.h"
#include "view/QuendoView.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QStatusBar>

#include <sys/stat.h>

namespace {

const ClientRows kExisting = {{"1", "Абрамов А.А.", "Тверь", "100", "20000101"}};
const ClientRows kImported = {{"7", "Яковлев Я.Я.", "Омск; Ленина 1", "700", "20070707"},
                              {"3", "Борисов Б.Б.", "Уфа", "300", "20030303"}};

// A Windows-1251 spreadsheet's plain CSV: a header, the imported rows with a bad one between.
std::string ImportFileBytes() {
    // The bad row, number 5, has three fields where five are expected. The quotes keep the
    // semicolon inside the first address from splitting it into two fields.
    return Cp("№ Клиента;ФИО Клиента;Почтовые реквизиты;Расчётный счёт;Дата заключения "
              "договора\r\n"
              "7;Яковлев Я.Я.;\"Омск; Ленина 1\";700;20070707\r\n"
              "5;Павлов П.П.;Сочи\r\n"
              "3;Борисов Б.Б.;Уфа;300;20030303\r\n");
}

// Enough rows for the work to report progress before its end.
std::string ManyRows() {
    std::string bytes;
    // With too few rows cancelAtCall = 1 would never be reached, and a test of cancelling would
    // see the work completed.
    for (int i = 0; i < 40000; ++i) {
        bytes += std::to_string(i) + ";name;post;1;2\n";
    }
    return bytes;
}

class CsvTransferTest : public CsvShellTest {
protected:
    // Opens a client file with the existing rows and counts the changes the table reports.
    void OpenExisting() {
        ASSERT_TRUE(App().OpenDocumentFile(MakeFile("clients.qdo", kExisting)));
        // Connected after the opening, so that loading the file is not counted. The link stays
        // when another file is opened later, which is why a test that does so sets m_changes back
        // to 0. Frame() is the context object: the link ends when the frame is destroyed.
        QObject::connect(&Doc(), &CQuendoDoc::TableChanged, &Frame(),
                         [this](const ClientTable::Change& change) {
                             // An import also selects the rows it added; selection changes are
                             // left out so that m_changes counts changes to the data.
                             if (change.kind != ClientTable::ChangeKind::SelectionChanged) {
                                 ++m_changes;
                             }
                         });
    }

    QString CsvFile(const QString& name, const std::string& bytes) const {
        const QString path = m_home.Path(name);
        WriteBytes(path, bytes);
        return path;
    }

    void SelectRows(std::initializer_list<int> rows) const {
        for (const int row : rows) {
            // Select without Clear adds to the selection, so each pass keeps the rows picked
            // before it. Rows widens the single cell to its whole row.
            View().selectionModel()->select(View().model()->index(row, 0),
                                            QItemSelectionModel::Select |
                                                QItemSelectionModel::Rows);
        }
    }

    int m_changes = 0;
};

TEST_F(CsvTransferTest, ImportShowsTheReadingThenAppendsTheGoodRowsInFileOrderAsOneChange) {
    OpenExisting();
    m_csv.importNames.push_back(CsvFile("in.csv", ImportFileBytes()));
    // Called from within Trigger, after the file is read and before its rows reach the list, so
    // what the reader found is checked here and the table afterwards.
    m_csv.preview = [](CsvImport& import) {
        const CsvReport& report = import.Report();
        EXPECT_EQ(report.encoding, CsvEncoding::Cp1251);
        EXPECT_EQ(report.separator, ';');
        EXPECT_TRUE(report.header);
        EXPECT_EQ(RowsOf(import.Rows()), kImported);
        EXPECT_EQ(report.badRowCount, 1u);
        // Lines are counted from 1 with the header included: the header is 1, client 7 is 2 and
        // the short row is 3.
        EXPECT_EQ(report.badRows.at(0).line, 3u);
        EXPECT_EQ(report.badRows.at(0).reason.Russian(), "5 полей ожидалось, найдено 3");
        return true;
    };
    Trigger(ID_FILE_IMPORT_CSV);
    EXPECT_EQ(m_csv.previews, 1);
    EXPECT_EQ(RowsOf(Table()), Joined(kExisting, kImported));
    EXPECT_EQ(m_changes, 1);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(View().model()->rowCount(), 3);

    // One step, undone whole.
    EXPECT_EQ(Doc().UndoStack().count(), 1);
    // The file has three data rows, but the step counts only the two that were added.
    EXPECT_EQ(Doc().UndoStack().undoText(), "импорт 2 клиентов");
    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ(RowsOf(Table()), kExisting);
    // Undoing the only step brings the document back to its opened state, so it no longer counts
    // as modified.
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(CsvTransferTest, ImportIntoAFormat2ListChecksRowsAsFormat2AndTheListStillSaves) {
    ClientTable file;
    file.SetFormat(ClientFormat::Two);
    // A format 2 row has a sixth cell. The table is stored to bytes and written out, so that the
    // program gets the format by opening a file.
    file.AppendRow({"1", "a", "b", "", "2016", ""});
    std::string bytes;
    ASSERT_EQ(StoreClients(file, StoreInto(bytes)), std::nullopt);
    const QString path = CsvFile("clients.qdo", bytes);
    ASSERT_TRUE(App().OpenDocumentFile(path));
    // The first row fills all six fields, and its date 2016-06-05 is shown as 05.06.2016. The
    // second leaves the account, the date and the last field empty and must still pass as a good
    // row.
    m_csv.importNames.push_back(
        CsvFile("in.csv", "2;c;d;40602810700000000025;2016-06-05;049805746\n3;e;f;;;\n"));
    m_csv.preview = [](CsvImport& import) {
        EXPECT_EQ(import.Report().badRowCount, 0u);
        return true;
    };
    Trigger(ID_FILE_IMPORT_CSV);
    ASSERT_EQ(Table().GetRowCount(), 3);
    EXPECT_EQ(Table().GetCellText(1, 3), "40602810700000000025");
    EXPECT_EQ(Table().GetCellText(1, 4), "05.06.2016");
    EXPECT_EQ(Table().GetCellText(1, 5), "049805746");
    EXPECT_EQ(Table().GetCellText(2, 4), "");
    std::string saved;
    // No error from storing shows that the imported rows, the one with empty fields included, are
    // also accepted when the list is saved.
    EXPECT_EQ(StoreClients(Table(), StoreInto(saved)), std::nullopt);
}

// Numbers in the window group their digits in threes from 1 000 up, with a no-break space, and
// the words after a number agree with it.
TEST(CountText, NumbersAreGroupedAndTheWordsAgree) {
    const QString one = " клиента номер, который уже есть в списке или повторяется в файле";
    const QString many = " клиентов номера, которые уже есть в списке или повторяются в файле";
    struct Case {
        qint64 count;
        const char* grouped;
        QString words;
    };
    // The form follows the last digit, with 11 as the exception: 1, 21 and 1001 take the singular,
    // 11 does not. 999 and 1000 lie on either side of the first grouping, and 2147483647 is the
    // largest 32-bit signed integer.
    const Case cases[] = {
        {0, "0", many},
        {1, "1", one},
        {3, "3", many},
        {11, "11", many},
        {21, "21", one},
        {999, "999", many},
        {1000, "1\u00A0000", many},
        {1001, "1\u00A0001", one},
        {1000000, "1\u00A0000\u00A0000", many},
        {2147483647, "2\u00A0147\u00A0483\u00A0647", many},
    };
    for (const Case& c : cases) {
        const QString grouped = QString::fromUtf8(c.grouped);
        EXPECT_EQ(GroupedNumber(c.count), grouped) << c.count;
        EXPECT_EQ(RepeatedNumbersText(c.count), "У " + grouped + c.words) << c.count;
        // An undo step's count is in the genitive, the words' own first word.
        EXPECT_EQ(CountedText(kImportStep, c.count),
                  "импорт " + grouped + c.words.section(' ', 0, 1))
            << c.count;
    }
}

// After an import or a paste the new rows, and only they, are selected and in view, and the
// status bar says how many came and how many repeat a number of the list or of each other; the
// preview says so too.
TEST_F(CsvTransferTest, AddedRowsBecomeTheSelectionAndTheStatusSaysWhatCame) {
    ClientRows existing;
    // Long enough that the first and the last rows cannot be in view together, which lets the test
    // see whether the list scrolled.
    for (int number = 1; number <= 300; ++number) {
        existing.push_back({std::to_string(number), "Клиент", "Омск", "1", "2000"});
    }
    ASSERT_TRUE(App().OpenDocumentFile(MakeFile("many.qdo", existing)));
    // Marked beforehand so that the check below shows the import dropping the old selection.
    Table().SelectRow(0);
    Table().SelectRow(5);
    // 7 and 300 are in the list, 900 comes twice, 901 once.
    m_csv.importNames.push_back(
        CsvFile("in.csv", "7;a;b;1;2\n900;c;d;3;4\n901;e;f;5;6\n900;g;h;7;8\n300;i;j;9;10\n"));
    m_csv.preview = [&](CsvImport& import) {
        // Rows are counted, not different numbers: 7, 300 and both rows of 900 make 4.
        EXPECT_EQ(import.RepeatedNumbers(), 4u);
        return true;
    };
    Trigger(ID_FILE_IMPORT_CSV);
    ASSERT_EQ(Table().GetRowCount(), 305);
    std::vector<int> selected;
    // The search includes the row it starts from, hence row + 1 to move on, and gives -1 when no
    // selected row is left.
    for (int row = Table().NextSelectedRow(0); row >= 0; row = Table().NextSelectedRow(row + 1)) {
        selected.push_back(row);
    }
    EXPECT_EQ(selected, (std::vector<int>{300, 301, 302, 303, 304}));
    // The view keeps a selection of its own, which has to agree with the marks in the table.
    EXPECT_EQ(View().selectionModel()->selectedRows().size(), 5);
    // visualRect is given in viewport coordinates, so a row that is scrolled away falls outside
    // this rectangle.
    const QRect shown = View().viewport()->rect();
    EXPECT_TRUE(shown.intersects(View().visualRect(View().model()->index(300, 0))));
    EXPECT_FALSE(shown.intersects(View().visualRect(View().model()->index(0, 0))));
    EXPECT_EQ(Frame().statusBar()->currentMessage(),
              "Добавлено клиентов: 5. У 4 клиентов номера, которые уже есть в списке или "
              "повторяются в файле");

    // Back at the top, the new last row can only come into view through the paste.
    View().scrollToTop();
    QGuiApplication::clipboard()->setText("8000;Жуков Ж.Ж.;Омск;800;20080808\n");
    Trigger(ID_EDIT_PASTE);
    // The first selected row is 305 and none follows it, so the five imported rows have lost their
    // marks.
    EXPECT_EQ(Table().NextSelectedRow(0), 305);
    EXPECT_EQ(Table().NextSelectedRow(306), -1);
    EXPECT_TRUE(shown.intersects(View().visualRect(View().model()->index(305, 0))));
    // The number 8000 is new to the list, so the sentence about repeated numbers is left out.
    EXPECT_EQ(Frame().statusBar()->currentMessage(), "Добавлено клиентов: 1");
}

TEST_F(CsvTransferTest, ImportThatIsCancelledAnywhereChangesNothing) {
    struct Case {
        const char* name;
        bool chooseFile;
        int cancelAtCall;
        bool add;
        int previews;
    };
    // The stages in the order an import reaches them: no file name, a stop at the first progress
    // call, a refusal in the preview. Only the last gets as far as showing a preview, hence the
    // final column.
    const Case cases[] = {
        {"file dialog cancelled", false, 0, true, 0},
        {"reading cancelled", true, 1, true, 0},
        {"preview cancelled", true, 0, false, 1},
    };
    OpenExisting();
    const QString path = CsvFile("many.csv", ManyRows());
    for (const Case& c : cases) {
        // A fresh state keeps the counts and answers of one case out of the next. It is assigned
        // in place, so the pointer in m_prompts.csv stays valid.
        m_csv = ScriptedCsvDialogs();
        m_csv.importNames.push_back(c.chooseFile ? path : QString());
        m_csv.cancelAtCall = c.cancelAtCall;
        m_csv.preview = [&](CsvImport&) { return c.add; };
        Trigger(ID_FILE_IMPORT_CSV);
        EXPECT_EQ(m_csv.previews, c.previews) << c.name;
        EXPECT_EQ(RowsOf(Table()), kExisting) << c.name;
        // Not reset between the cases, as it has to stay 0 through all of them.
        EXPECT_EQ(m_changes, 0) << c.name;
        EXPECT_FALSE(Doc().IsModified()) << c.name;
    }
}

TEST_F(CsvTransferTest, ImportOfAFaultyFileSaysWhyAndAddsNothing) {
    OpenExisting();
    const QString missing = m_home.Path("missing.csv");
    // No preview is set for the two files that cannot be opened, so showing one would itself fail
    // the test.
    m_csv.importNames.push_back(missing);
    Trigger(ID_FILE_IMPORT_CSV);
    ASSERT_EQ(m_prompts.errors.size(), 1);
    EXPECT_EQ(m_prompts.errors[0], "Не удалось открыть файл «" + missing + "».\nТакого файла нет.");

    // A FIFO nobody writes to would keep the window waiting.
    const QString fifo = m_home.Path("fifo.csv");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    m_csv.importNames.push_back(fifo);
    Trigger(ID_FILE_IMPORT_CSV);
    ASSERT_EQ(m_prompts.errors.size(), 2);
    EXPECT_EQ(m_prompts.errors[1], "Не удалось открыть файл «" + fifo + "».\n«" + fifo +
                                       "» — не обычный файл, а канал; файл CSV должен быть "
                                       "обычным файлом.");

    // A header without one of the five columns: the preview says so, and adding adds nothing.
    m_csv.importNames.push_back(CsvFile("short.csv", "number;fullName;account\n1;a;2\n"));
    std::optional<std::string> shownError;
    m_csv.preview = [&](CsvImport& import) {
        shownError = RussianOf(import.Report().error);
        // The answer is to add, so it is the import that keeps the rows out of the list and not a
        // refusal here.
        return true;
    };
    Trigger(ID_FILE_IMPORT_CSV);
    // Still empty if the preview was never shown, so this also checks that the command got that
    // far.
    ASSERT_TRUE(shownError.has_value());
    EXPECT_NE(shownError->find("Почтовые реквизиты"), std::string::npos) << *shownError;
    EXPECT_EQ(RowsOf(Table()), kExisting);
    EXPECT_EQ(m_changes, 0);
}

TEST_F(CsvTransferTest, ExportWritesEachChoiceOfEncodingSeparatorAndHeaderAndReadsBackEqual) {
    OpenExisting();
    AddClients(Table(), kImported);
    const std::string heading = "№ Клиента;ФИО Клиента;Почтовые реквизиты;Расчётный счёт;Дата "
                                "заключения договора\r\n";
    const std::string rows = "1;Абрамов А.А.;Тверь;100;20000101\r\n"
                             "7;Яковлев Я.Я.;\"Омск; Ленина 1\";700;20070707\r\n"
                             "3;Борисов Б.Б.;Уфа;300;20030303\r\n";
    struct Case {
        CsvOutEncoding encoding;
        char separator;
        bool header;
        std::string bytes;
    };
    // The address with a semicolon is quoted under a comma and a tab too, not just where the
    // semicolon separates. Lines end in CR LF throughout, and the UTF-8 mark comes before the
    // heading.
    const Case cases[] = {
        {CsvOutEncoding::Utf8WithMark, ';', true, "\xEF\xBB\xBF" + heading + rows},
        {CsvOutEncoding::Utf8, ';', false, rows},
        {CsvOutEncoding::Cp1251, ';', true, Cp(heading + rows)},
        {CsvOutEncoding::Utf8, ',', false,
         "1,Абрамов А.А.,Тверь,100,20000101\r\n7,Яковлев Я.Я.,\"Омск; Ленина 1\",700,20070707\r\n"
         "3,Борисов Б.Б.,Уфа,300,20030303\r\n"},
        {CsvOutEncoding::Utf8, '\t', false,
         "1\tАбрамов А.А.\tТверь\t100\t20000101\r\n7\tЯковлев Я.Я.\t\"Омск; Ленина "
         "1\"\t700\t20070707\r\n3\tБорисов Б.Б.\tУфа\t300\t20030303\r\n"},
    };
    const QString out = m_home.Path("out.csv");
    // The cases share one path, so each export also has to replace the whole of the file before
    // it.
    for (const Case& c : cases) {
        CsvExportChoice choice;
        choice.path = out;
        choice.options.encoding = c.encoding;
        choice.options.separator = c.separator;
        choice.options.header = c.header;
        m_csv.exportChoices.push_back(choice);
        Trigger(ID_FILE_EXPORT_CSV);
        const std::string written = ReadBytes(out);
        EXPECT_EQ(written, c.bytes) << int(c.encoding) << c.separator << c.header;
        ClientTable back;
        // Default options tell the reader nothing of the choice made, so it has to find the
        // encoding, the separator and the header from the bytes alone.
        const CsvReport report = ReadCsv(written, {}, back);
        EXPECT_EQ(report.badRowCount, 0u);
        EXPECT_EQ(RowsOf(back), Joined(kExisting, kImported)) << c.separator;
    }
    EXPECT_TRUE(m_prompts.errors.isEmpty()) << m_prompts.errors.join('\n').toStdString();
    // The suggestion is the document's own path with the extension changed: clients.qdo gives
    // clients.csv in the same folder.
    EXPECT_EQ(m_csv.exportSuggestions.value(0), m_home.Path("clients.csv"));
    // The list shows every row: there is nothing to leave out.
    EXPECT_EQ(m_csv.shownOnlyOffers.at(0), false);
}

TEST_F(CsvTransferTest, UnderAFilterExportOffersOnlyTheShownRowsAndCopyTakesOnlySelectedShownOnes) {
    OpenExisting();
    AddClients(Doc(), kImported);
    // Matching ignores case: "б.б." finds "Борисов Б.Б." and neither of the other two names.
    View().Model().SetFilterText("б.б.");
    ASSERT_EQ(View().Model().rowCount(), 1);
    const QString out = m_home.Path("out.csv");
    // The filter stays on in both passes, so the second shows that the whole list can still be
    // written under it.
    for (const bool shownOnly : {true, false}) {
        CsvExportChoice choice;
        choice.path = out;
        choice.options.encoding = CsvOutEncoding::Utf8;
        choice.options.header = false;
        choice.shownOnly = shownOnly;
        m_csv.exportChoices.push_back(choice);
        Trigger(ID_FILE_EXPORT_CSV);
        EXPECT_EQ(m_csv.shownOnlyOffers.back(), true);
        ClientTable back;
        ReadCsv(ReadBytes(out), {}, back);
        EXPECT_EQ(RowsOf(back),
                  shownOnly ? ClientRows{kImported[1]} : Joined(kExisting, kImported));
    }

    // Every row is marked, but only the shown one is copied.
    for (int row = 0; row < Table().GetRowCount(); ++row) {
        // Marked in the table itself, since the view could select only the row it shows.
        Table().SetRowSelected(row, true);
    }
    Trigger(ID_EDIT_COPY);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "3\tБорисов Б.Б.\tУфа\t300\t20030303\r\n");

    // A pasted row the filter does not match is added, and hidden.
    QGuiApplication::clipboard()->setText("8;Жуков Ж.Ж.;Омск;800;20080808\n");
    Trigger(ID_EDIT_PASTE);
    EXPECT_EQ(Table().GetRowCount(), 4);
    EXPECT_EQ(View().Model().rowCount(), 1);
}

TEST_F(CsvTransferTest, ExportThatIsCancelledOrFailsLeavesNoFileAndTheOldOneAsItWas) {
    OpenExisting();
    ClientTable many;
    ReadCsv(ManyRows(), {}, many);
    Doc().AppendClients(many, "импорт");
    const QString out = m_home.Path("out.csv");
    WriteBytes(out, "old");
    CsvExportChoice choice;
    choice.path = out;
    m_csv.exportChoices.push_back(choice);
    m_csv.cancelAtCall = 1;
    Trigger(ID_FILE_EXPORT_CSV);
    // The export stops at the first refusal and does not ask again.
    EXPECT_EQ(m_csv.progressCalls, 1);
    EXPECT_EQ(ReadBytes(out), "old");
    EXPECT_TRUE(m_prompts.errors.isEmpty());

    // The same cancelled export once more, now with no file at the path: it must not create one.
    QFile::remove(out);
    m_csv.exportChoices.push_back(choice);
    // Without this the next call would be number 2, would not match cancelAtCall = 1, and the
    // export would run to its end.
    m_csv.progressCalls = 0;
    Trigger(ID_FILE_EXPORT_CSV);
    EXPECT_EQ(ReadBytes(out), "<missing>");
    // The wildcard also catches a partial file named after the target with something added.
    EXPECT_EQ(QDir(m_home.Path("")).entryList({"out.csv*"}, QDir::Files), QStringList());

    choice.path = m_home.Path("no-such-folder/out.csv");
    m_csv.exportChoices.push_back(choice);
    // Cancelling is switched off, so the missing folder is what stops this export.
    m_csv.cancelAtCall = 0;
    Trigger(ID_FILE_EXPORT_CSV);
    ASSERT_EQ(m_prompts.errors.size(), 1);
    // Only the fixed beginning is compared; the reason after the colon is left open.
    EXPECT_TRUE(m_prompts.errors[0].startsWith(
        "Файл CSV «" + QDir::toNativeSeparators(choice.path) + "» не записан: "))
        << m_prompts.errors[0].toStdString();
}

TEST_F(CsvTransferTest, CopyPutsTheSelectedRowsOnTheClipboardAsTabsAndAsCsv) {
    OpenExisting();
    AddClients(Table(), kImported);
    // Picked as 2, then 1, yet the copy follows the order of the list: client 7 comes before
    // client 3.
    SelectRows({2, 1});
    Trigger(ID_EDIT_COPY);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text().toStdString(), "7\tЯковлев Я.Я.\t\"Омск; Ленина 1\"\t700\t20070707\r\n"
                                          "3\tБорисов Б.Б.\tУфа\t300\t20030303\r\n");
    // The same rows in a second format, with commas, for programs that ask the clipboard for
    // text/csv.
    EXPECT_EQ(data->data("text/csv").toStdString(),
              "7,Яковлев Я.Я.,\"Омск; Ленина 1\",700,20070707\r\n3,Борисов Б.Б.,Уфа,300,"
              "20030303\r\n");
}

TEST_F(CsvTransferTest, SelectAllCopyAndPasteIntoAnotherListGiveTheSameRowsAsOneChange) {
    OpenExisting();
    AddClients(Doc(), kImported);
    Trigger(ID_EDIT_SELECT_ALL);
    // Select all is given to the view, and the marks have to arrive in the table.
    EXPECT_EQ(MarksOf(Table()), (std::vector<bool>{true, true, true}));
    Trigger(ID_EDIT_COPY);

    // Queued before the opening, which asks about the rows that AddClients left unsaved.
    m_prompts.answers.push_back(DocumentUser::Answer::No); // the added rows are not kept
    ASSERT_TRUE(App().OpenDocumentFile(MakeFile("other.qdo", kImported)));
    m_changes = 0;
    Trigger(ID_EDIT_PASTE);
    // Every copied row reads back as good, so the paste goes ahead without a preview.
    EXPECT_EQ(m_csv.previews, 0);
    // The clients of kImported are now in the list twice: a repeated number does not keep a row
    // out.
    EXPECT_EQ(RowsOf(Table()), Joined(kImported, Joined(kExisting, kImported)));
    EXPECT_EQ(m_changes, 1);
    EXPECT_TRUE(Doc().IsModified());
    // Only the paste is on the stack; the step that added rows to the first list did not come
    // along.
    EXPECT_EQ(Doc().UndoStack().count(), 1);
    EXPECT_EQ(Doc().UndoStack().undoText(), "вставку 3 клиентов");
}

TEST_F(CsvTransferTest, PasteWithBadRowsAsksFirstAndAddsOnlyTheGoodOnes) {
    OpenExisting();
    QGuiApplication::clipboard()->setText("7;Яковлев Я.Я.;Омск;700;20070707\n"
                                          "x;Павлов П.П.;Сочи;1;2\n"
                                          "3;Борисов Б.Б.;Уфа;300;20030303\n");
    // The same clipboard text is pasted twice, first refused and then accepted, so the two passes
    // differ only in the answer.
    for (const bool add : {false, true}) {
        m_csv.preview = [&](CsvImport& import) {
            EXPECT_TRUE(import.IsText());
            EXPECT_EQ(import.Report().badRowCount, 1u);
            return add;
        };
        Trigger(ID_EDIT_PASTE);
    }
    EXPECT_EQ(m_csv.previews, 2);
    EXPECT_EQ(m_csv.labels.value(0), "Чтение вставляемых строк...");
    // Had the refused paste added anything, clients 7 and 3 would stand here twice.
    EXPECT_EQ(RowsOf(Table()),
              Joined(kExisting, {{"7", "Яковлев Я.Я.", "Омск", "700", "20070707"},
                                 {"3", "Борисов Б.Б.", "Уфа", "300", "20030303"}}));
    // One change over both passes: the refused paste made none, and the accepted one added its two
    // rows together.
    EXPECT_EQ(m_changes, 1);
    EXPECT_EQ(Doc().UndoStack().undoText(), "вставку 2 клиентов");
}

} // namespace
