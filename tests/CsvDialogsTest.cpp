// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV dialogs on Qt's offscreen platform: the preview, the export's save dialog and the
// progress box.
#include "CsvTestSupport.h"
#include "RecordsTestSupport.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "app/ShellDialogs.h"
#include "dialogs/CsvPreviewDialog.h"
#include "dialogs/ProgressBox.h"
#include "document/CsvImport.h"
#include "view/QuendoView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

// The first five column headings, handed to each preview. The sixth, БИК, is not among them: the
// preview supplies it itself when the rows are read in format 2, as the tests with six columns
// expect.
const QStringList kHeadings = {"№ Клиента", "ФИО Клиента", "Почтовые реквизиты", "Расчётный счёт",
                               "Дата заключения договора"};

std::string SpreadsheetCsv() {
    return Cp("№ Клиента;ФИО Клиента;Почтовые реквизиты;Расчётный счёт;Дата заключения "
              "договора\r\n"
              "7;Яковлев Я.Я.;\"Омск; Ленина 1\";700;20070707\r\n"
              "5;Павлов П.П.;Сочи\r\n"
              "3;Борисов Б.Б.;Уфа;300;20030303\r\n");
}

QStringList Items(const QListWidget& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i) {
        items << list.item(i)->text();
    }
    return items;
}

// The preview's parts, by the names the dialog gives them.
struct PreviewParts {
    // Each child found is dereferenced at once, so the dialog must hold all eight names with these
    // widget types. The references are good only while the dialog lives: tests that open the
    // preview through ShellDialogs build the parts inside the callback.
    explicit PreviewParts(QDialog& dialog)
        : encoding(*dialog.findChild<QComboBox*>("encoding")),
          separator(*dialog.findChild<QComboBox*>("separator")),
          header(*dialog.findChild<QComboBox*>("header")),
          rows(*dialog.findChild<QTableWidget*>("rows")),
          count(*dialog.findChild<QLabel*>("count")),
          badRows(*dialog.findChild<QListWidget*>("badRows")),
          format2(*dialog.findChild<QLabel*>("format2")),
          convert(*dialog.findChild<QCheckBox*>("convert")) {}

    // The whole caption is compared, including a mnemonic's & if it has one. The result is null
    // when no button matches, so a caller checks it before use or relies on the caption being
    // there.
    QPushButton* Button(QDialog& dialog, const QString& text) const {
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == text) {
                return button;
            }
        }
        return nullptr;
    }

    QComboBox& encoding;
    QComboBox& separator;
    QComboBox& header;
    QTableWidget& rows;
    QLabel& count;
    QListWidget& badRows;
    QLabel& format2;
    QCheckBox& convert;
};

// The fixture for the dialog tests. ShellTest gives the frame, the view, the list behind Table()
// and the temporary home; Load puts an import into the state a preview expects, already read once,
// since the dialog shows the rows of that reading as soon as it is built.
class CsvDialogsTest : public ShellTest {
protected:
    // An import of these bytes, read as the command first reads it.
    void Load(CsvImport& import, const std::string& bytes) {
        const QString path = m_home.Path("in.csv");
        WriteBytes(path, bytes);
        // An ASSERT in a helper leaves the helper alone: the failure is recorded, but the calling
        // test goes on with an import that has no rows.
        ASSERT_EQ(import.OpenFile(path), QString());
        // A separator of 0 asks for detection, as Auto does for the encoding and the header.
        ASSERT_TRUE(import.Read(CsvEncoding::Auto, 0, CsvHeader::Auto, m_csv));
    }

    // Shared by the reading in Load and by the preview built on it, so its labels and its count of
    // progress calls cover both.
    ScriptedCsvDialogs m_csv;
};

TEST_F(CsvDialogsTest, PreviewShowsTheDetectedReadingAndReadsAgainWhenAChoiceChanges) {
    CsvImport import;
    Load(import, SpreadsheetCsv());
    CsvPreviewDialog dialog(import, m_csv, kHeadings);
    PreviewParts parts(dialog);
    EXPECT_EQ(parts.encoding.currentText(), "Windows-1251");
    EXPECT_EQ(parts.separator.currentData().toInt(), ';');
    EXPECT_EQ(parts.header.currentText(), "есть");
    // The bad row leaves no gap in the table: client 3, third in the file, is at index 1.
    ASSERT_EQ(parts.rows.rowCount(), 2);
    EXPECT_EQ(parts.rows.horizontalHeaderItem(2)->text(), "Почтовые реквизиты");
    EXPECT_EQ(parts.rows.item(0, 2)->text(), "Омск; Ленина 1");
    EXPECT_EQ(parts.rows.item(1, 1)->text(), "Борисов Б.Б.");
    EXPECT_EQ(parts.count.text(), "Будет добавлено 2 клиента");
    EXPECT_EQ(Items(parts.badRows), QStringList{"строка 3: 5 полей ожидалось, найдено 3"});
    QPushButton* add = parts.Button(dialog, "Добавить");
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isEnabled());

    // The header row read as a client: its number is no number.
    parts.header.setCurrentIndex(parts.header.findText("нет"));
    // Still two: the heading line joins the bad rows and takes no client away. value(0) below
    // gives an empty string for an empty list, where [0] would be out of range.
    EXPECT_EQ(parts.count.text(), "Будет добавлено 2 клиента");
    EXPECT_EQ(Items(parts.badRows).value(0),
              "строка 1: Номер клиента должен быть целым числом от 0 до 2147483647.");
    EXPECT_EQ(parts.header.currentText(), "нет");

    // Windows-1251 letters are also letters in KOI8-R, only different ones. The digits and
    // separators are the same bytes in both, so the same two rows stay good and just their texts
    // change.
    parts.encoding.setCurrentIndex(parts.encoding.findText("KOI8-R"));
    ASSERT_EQ(parts.rows.rowCount(), 2);
    EXPECT_NE(parts.rows.item(1, 1)->text(), "Борисов Б.Б.");
    EXPECT_EQ(parts.encoding.currentText(), "KOI8-R");

    parts.separator.setCurrentIndex(parts.separator.findData(','));
    EXPECT_EQ(parts.rows.rowCount(), 0);
    EXPECT_EQ(parts.count.text(), "Будет добавлено 0 клиентов");
    EXPECT_EQ(Items(parts.badRows).value(0), "строка 1: 5 полей ожидалось, найдено 1");
    EXPECT_FALSE(add->isEnabled());
    // One reading in Load and one for each of the three choices changed. A choice that read twice,
    // or a box set by code that set off another reading, would make this larger.
    EXPECT_EQ(m_csv.labels.size(), 4);
}

// The 20-digit account needs format 2, and the offer of the conversion counts it.
TEST_F(CsvDialogsTest, PreviewShowsTwentyRowsTheCountTheFormat2RowsAndHowManyBadRowsAreLeftOut) {
    std::string bytes;
    for (int i = 0; i < 25; ++i) {
        bytes += std::to_string(i) + ";a;b;1;2\n";
    }
    bytes += "9;a;b;40702810900000000001;2\n";
    for (int i = 0; i < 1002; ++i) {
        bytes += "x;a;b;1;2\n";
    }
    CsvImport import;
    Load(import, bytes);
    CsvPreviewDialog dialog(import, m_csv, kHeadings);
    PreviewParts parts(dialog);
    EXPECT_EQ(parts.rows.rowCount(), CsvPreviewDialog::kShownRows);
    // The table shows the first rows of the file, so index 19 holds client 19, while the count
    // below still covers all 25.
    EXPECT_EQ(parts.rows.item(19, 0)->text(), "19");
    EXPECT_EQ(parts.count.text(), "Будет добавлено 25 клиентов");
    // The dialog is not shown in this test, so isVisible would be false for each child.
    // isVisibleTo tells whether the label would show along with the dialog.
    EXPECT_TRUE(parts.format2.isVisibleTo(&dialog));
    EXPECT_EQ(parts.format2.text(), "Для 1 строки нужен формат 2.");
    const QStringList bad = Items(parts.badRows);
    // The list takes 1000 bad rows and then one line for the rest: 1003 - 1000 = 3.
    ASSERT_EQ(bad.size(), 1001);
    EXPECT_EQ(bad[0], "строка 26: расчётный счёт больше 2147483647, нужен формат 2");
    EXPECT_EQ(bad.last(), "и ещё 3 строки с ошибками");
}

// Into a format-1 list: a client that fits, one whose account is not 20 digits (warned only in
// format 2), a bad number, a real account with its БИК, and one whose control key disagrees.
std::string RequisitesCsv() {
    return Cp("№ Клиента;ФИО Клиента;Почтовые реквизиты;Расчётный счёт;Дата заключения "
              "договора;БИК\r\n"
              "1;Абрамов;Тверь;100;2000;\r\n"
              "x;Павлов;Сочи;1;2;\r\n"
              "2;Борисов;Уфа;40602810700000000025;05.06.2016;049805746\r\n"
              "3;Волков;Омск;40602810700000000026;2016;049805746\r\n");
}

TEST_F(CsvDialogsTest, PreviewOffersTheConversionForTheRowsOnlyFormat2Holds) {
    // The list needs a client the conversion can take: 1999 is a year from 1 to 9999, so the box
    // is enabled.
    AddClients(Table(), {{"9", "Ли", "Омск", "1", "1999"}});
    CsvImport import;
    import.SetList(Table());
    Load(import, RequisitesCsv());
    CsvPreviewDialog dialog(import, m_csv, kHeadings);
    PreviewParts parts(dialog);
    EXPECT_EQ(parts.convert.text(), "&Перевести список в формат 2");
    // A screen reader gets the caption without the & that marks the mnemonic.
    EXPECT_EQ(parts.convert.accessibleName(), "Перевести список в формат 2");
    EXPECT_TRUE(parts.convert.isVisibleTo(&dialog));
    EXPECT_TRUE(parts.convert.isEnabled());
    EXPECT_FALSE(parts.convert.isChecked());
    EXPECT_EQ(parts.format2.text(), "Для 2 строк нужен формат 2.");
    // Without the conversion those rows are bad rows that say they need format 2.
    EXPECT_EQ(parts.count.text(), "Будет добавлен 1 клиент");
    EXPECT_EQ(parts.rows.columnCount(), 5);
    const QStringList bad = Items(parts.badRows);
    ASSERT_EQ(bad.size(), 3);
    EXPECT_TRUE(bad[1].startsWith("строка 4: ") && bad[1].endsWith("нужен формат 2"))
        << bad[1].toStdString();

    // The click reads the file again in format 2 before it returns, so the checks below see the
    // new rows at once.
    parts.convert.click();
    EXPECT_TRUE(import.Converts());
    EXPECT_EQ(parts.count.text(), "Будет добавлено 3 клиента");
    ASSERT_EQ(parts.rows.columnCount(), 6);
    EXPECT_EQ(parts.rows.horizontalHeaderItem(5)->text(), "БИК");
    // Client 2 is at index 1, after client 1, because the row numbered x is not in the table.
    EXPECT_EQ(parts.rows.item(1, 5)->text(), "049805746");
    EXPECT_EQ(parts.rows.item(1, 4)->text(), "05.06.2016");
    // The label counts the rows that need format 2, not those still refused, so it stays at 2 once
    // they are accepted.
    EXPECT_EQ(parts.format2.text(), "Для 2 строк нужен формат 2.");
    // Warned rows are good rows, listed in file order among the bad ones.
    EXPECT_EQ(Items(parts.badRows),
              QStringList({"строка 2: предупреждение: В расчётном счёте 3 цифры, а не 20.",
                           "строка 3: Номер клиента должен быть целым числом от 0 до 2147483647.",
                           "строка 5: предупреждение: Контрольный ключ расчётного счёта не "
                           "сходится с БИК 049805746."}));

    // Unticking reads the file again in format 1, and clients 2 and 3 are bad rows once more.
    parts.convert.click();
    EXPECT_FALSE(import.Converts());
    EXPECT_EQ(parts.count.text(), "Будет добавлен 1 клиент");
}

// Enough rows for a reading to be cancelled, each warned in format 2: the box tells what the rows
// shown were read with, and the list says how many warnings it leaves out.
TEST_F(CsvDialogsTest, ACancelledReadingLeavesTheConversionBoxAsTheRowsWereRead) {
    std::string bytes = RequisitesCsv();
    // Numbers 10 to 20009 stay clear of clients 1 to 3. The one-digit account is good in format 1
    // and brings a warning in format 2.
    for (int i = 0; i < 20000; ++i) {
        bytes += std::to_string(i + 10) + ";a;b;1;2;\r\n";
    }
    CsvImport import;
    Load(import, bytes);
    CsvPreviewDialog dialog(import, m_csv, kHeadings);
    PreviewParts parts(dialog);
    parts.convert.click();
    ASSERT_TRUE(import.Converts());
    EXPECT_EQ(import.WarningCount(), 20002u);
    EXPECT_EQ(Items(parts.badRows).last(), "и ещё 19\u00A0002 строки с предупреждениями");

    // Set only after the first conversion has gone through, so the cancelled reading is the one
    // that would go back to format 1. The click has already unticked the box by then; the dialog
    // has to tick it again, or it would contradict the six columns still shown.
    m_csv.cancelAtCall = m_csv.progressCalls + 1;
    parts.convert.click();
    EXPECT_TRUE(parts.convert.isChecked());
    EXPECT_TRUE(import.Converts());
    EXPECT_EQ(parts.rows.columnCount(), 6);
}

TEST_F(CsvDialogsTest, PreviewSaysWhyAListThatCannotBeConvertedIsNotOffered) {
    // One client is enough to rule out the conversion. The message gives the client's row in the
    // list, 2, and not its number, 8.
    AddClients(Table(), {{"9", "Ли", "Омск", "1", "1999"}, {"8", "Ян", "Уфа", "1", "12345"}});
    CsvImport import;
    import.SetList(Table());
    Load(import, RequisitesCsv());
    CsvPreviewDialog dialog(import, m_csv, kHeadings);
    PreviewParts parts(dialog);
    EXPECT_FALSE(parts.convert.isEnabled());
    EXPECT_EQ(parts.format2.text(),
              "Для 2 строк нужен формат 2. Список нельзя перевести в формат 2: клиент в строке 2: "
              "дата заключения договора 12345 не год от 1 до 9999.");
}

// A format-2 list takes the rows as they are: no offer, and the БИК column is shown.
TEST_F(CsvDialogsTest, PreviewIntoAFormat2ListShowsTheBikAndTheWarnings) {
    // The list and the import are told the format separately. Both need it here: the import checks
    // the file's rows by its own format.
    Table().SetFormat(ClientFormat::Two);
    CsvImport import;
    import.SetFormat(ClientFormat::Two);
    import.SetList(Table());
    Load(import, RequisitesCsv());
    CsvPreviewDialog dialog(import, m_csv, kHeadings);
    PreviewParts parts(dialog);
    EXPECT_FALSE(parts.convert.isVisibleTo(&dialog));
    EXPECT_FALSE(parts.format2.isVisibleTo(&dialog));
    EXPECT_EQ(parts.rows.columnCount(), 6);
    EXPECT_EQ(parts.count.text(), "Будет добавлено 3 клиента");
    EXPECT_EQ(Items(parts.badRows).size(), 3);
}

// The four ways to close the preview, each on a fresh dialog over the same import, which is read
// once before the loop.
TEST_F(CsvDialogsTest, PreviewAddsWithAddOrEnterAndChangesNothingWithCancelOrEsc) {
    ShellDialogs dialogs;
    dialogs.Attach(Frame(), View());
    struct Case {
        const char* name;
        std::function<void(QDialog&)> person;
        bool added;
    };
    const Case cases[] = {
        {"Добавить", [](QDialog& d) { PreviewParts(d).Button(d, "Добавить")->click(); }, true},
        {"Enter", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, true},
        {"Отмена", [](QDialog& d) { PreviewParts(d).Button(d, "Отмена")->click(); }, false},
        {"Esc", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
    };
    CsvImport import;
    Load(import, "1;Абрамов А.А.;Тверь;100;20000101\n");
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so a preview that never ran or gave no
        // result cannot pass.
        bool added = !c.added;
        QString count;
        // The first function blocks in the dialog until the second has acted on it. The count is
        // copied inside the second, as the dialog's widgets may be gone afterwards.
        const ModalRun run = DriveModalDialog([&] { added = dialogs.RunImportPreview(import); },
                                              [&](QDialog& dialog) {
                                                  count = PreviewParts(dialog).count.text();
                                                  c.person(dialog);
                                              });
        EXPECT_TRUE(run.opened && !run.leftOpen) << c.name;
        EXPECT_EQ(added, c.added) << c.name;
        EXPECT_EQ(count, "Будет добавлен 1 клиент") << c.name;
    }
}

// A spreadsheet's blank rows are skipped, and the preview says how many, under the count.
// The preview's columns are as wide as their headings and texts, each row on one line; rows
// that repeat a number of the list or of each other are counted.
TEST_F(CsvDialogsTest, PreviewHeadingsAreWholeAndRepeatedNumbersCounted) {
    AddClients(Table(), {{"7", "Ли", "Омск", "1", "2"}});
    const std::string longName = "Константинопольская-Хвостова Аполлинария Вениаминовна";
    CsvImport import;
    import.SetList(Table());
    Load(import, Cp("Номер;ФИО;Адрес;Счёт;Дата\n7;" + longName +
                    ";Омск;1;2\n8;b;c;1;2\n8;d;e;1;2\n9;f;g;1;2\n"));
    CsvPreviewDialog dialog(import, m_csv, kHeadings);
    PreviewParts parts(dialog);
    const QHeaderView& header = *parts.rows.horizontalHeader();
    for (int column = 0; column < parts.rows.columnCount(); ++column) {
        const QString heading = parts.rows.horizontalHeaderItem(column)->text();
        // The heading is measured with the header's own font and the long name below with the
        // table's, since the two may differ.
        EXPECT_GE(header.sectionSize(column), header.fontMetrics().horizontalAdvance(heading))
            << heading.toStdString();
    }
    EXPECT_GE(header.sectionSize(1),
              parts.rows.fontMetrics().horizontalAdvance(QString::fromStdString(longName)));
    EXPECT_FALSE(parts.rows.wordWrap());
    // With word wrap off, the row with the long name is as high as the row after it.
    EXPECT_EQ(parts.rows.rowHeight(0), parts.rows.rowHeight(1));
    auto* repeats = dialog.findChild<QLabel*>("repeats");
    ASSERT_NE(repeats, nullptr);
    EXPECT_TRUE(repeats->isVisibleTo(&dialog));
    // Client 7 is already in the list, and both rows numbered 8 count, the first as well as the
    // second. Client 9 is free, which makes 3.
    EXPECT_EQ(repeats->text(),
              "У 3 клиентов номера, которые уже есть в списке или повторяются в файле");
}

TEST_F(CsvDialogsTest, PreviewCountsTheSkippedBlankRows) {
    // A row of separators alone is blank, and so is one whose only content is an empty quoted
    // field: 2 skipped. Without such rows the label is hidden and does not show a zero.
    for (const auto& [bytes, shown] :
         {std::pair{std::string("1;a;b;2;3\r\n;;;;\r\n\"\";;;;\r\n"), true},
          std::pair{std::string("1;a;b;2;3\r\n"), false}}) {
        CsvImport import;
        Load(import, bytes);
        CsvPreviewDialog dialog(import, m_csv, kHeadings);
        PreviewParts parts(dialog);
        auto* blank = dialog.findChild<QLabel*>("blankRows");
        ASSERT_NE(blank, nullptr);
        EXPECT_EQ(parts.count.text(), "Будет добавлен 1 клиент");
        EXPECT_EQ(blank->isVisibleTo(&dialog), shown);
        if (shown) {
            EXPECT_EQ(blank->text(), "Пропущено пустых строк: 2");
            auto* layout = dialog.layout();
            // Directly after the count in the layout, so the two are read together.
            EXPECT_EQ(layout->indexOf(blank), layout->indexOf(&parts.count) + 1);
        }
    }
}

// The file is read once: truncated, rewritten or removed on disk after the first reading, it
// reads again with other choices from the bytes first read, where a mapping died of SIGBUS.
TEST_F(CsvDialogsTest, AFileChangedOnDiskReadsAgainFromWhatWasFirstRead) {
    const QString path = m_home.Path("in.csv");
    // Each change runs after the first reading and before the next two. The rewrite keeps the
    // length and fills the file with ';', so a reading from the disk would find no client.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"truncated to nothing", [&] { ASSERT_EQ(truncate(QFile::encodeName(path), 0), 0); }},
        {"truncated to a few bytes", [&] { ASSERT_EQ(truncate(QFile::encodeName(path), 10), 0); }},
        {"rewritten in place",
         [&] {
             // The file is closed when this function returns, which flushes the bytes to the disk
             // before the import reads again.
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.write(QByteArray(SpreadsheetCsv().size(), ';'));
         }},
        {"removed", [&] { ASSERT_TRUE(QFile::remove(path)); }},
    };
    for (const auto& [what, change] : changes) {
        CsvImport import;
        Load(import, SpreadsheetCsv());
        const ClientRows first = RowsOf(import.Rows());
        ASSERT_EQ(first.size(), 2u);
        change();
        // A reading in another encoding comes between, so the equality below is reached by
        // decoding the bytes anew and not by keeping the first rows.
        ASSERT_TRUE(import.Read(CsvEncoding::Koi8r, ';', CsvHeader::Yes, m_csv)) << what;
        EXPECT_EQ(import.Rows().GetRowCount(), 2) << what;
        ASSERT_TRUE(import.Read(CsvEncoding::Cp1251, ';', CsvHeader::Yes, m_csv)) << what;
        EXPECT_EQ(RowsOf(import.Rows()), first) << what;
    }
}

TEST_F(CsvDialogsTest, PastedTextKeepsItsEncoding) {
    CsvImport import;
    import.SetText("1\tАбрамов А.А.\tТверь\t100\t20000101\n");
    ASSERT_TRUE(import.Read(CsvEncoding::Auto, 0, CsvHeader::Auto, m_csv));
    CsvPreviewDialog dialog(import, m_csv, kHeadings);
    PreviewParts parts(dialog);
    EXPECT_EQ(parts.encoding.currentText(), "UTF-8");
    // The text comes in already as UTF-8, so another encoding could only garble it. The separator
    // is still detected.
    EXPECT_FALSE(parts.encoding.isEnabled());
    EXPECT_EQ(parts.separator.currentData().toInt(), '\t');
    EXPECT_EQ(parts.rows.item(0, 1)->text(), "Абрамов А.А.");
}

TEST_F(CsvDialogsTest, ExportDialogGivesTheFileAndItsOptionsAndOffersShownOnlyUnderAFilter) {
    ShellDialogs dialogs;
    dialogs.Attach(Frame(), View());
    const QString path = m_home.Path("out.csv");
    for (const bool filtered : {false, true}) {
        std::optional<CsvExportChoice> choice;
        // Starts as the opposite of the expected value, so the check after the dialog fails if the
        // callback never ran.
        bool offered = !filtered;
        DriveModalDialog([&] { choice = dialogs.GetExportChoice(path, filtered); },
                         [&](QDialog& dialog) {
                             EXPECT_EQ(dialog.windowTitle(), "Экспорт в CSV");
                             auto* shownOnly = dialog.findChild<QCheckBox*>("shownOnly");
                             offered = shownOnly != nullptr;
                             if (shownOnly != nullptr) {
                                 // Unticked where it exists, so shownOnly must be false in both
                                 // passes: once by this choice, once because there was nothing to
                                 // tick.
                                 shownOnly->setChecked(false);
                             }
                             auto* encoding = dialog.findChild<QComboBox*>("encoding");
                             encoding->setCurrentIndex(encoding->findText("Windows-1251"));
                             auto* separator = dialog.findChild<QComboBox*>("separator");
                             separator->setCurrentIndex(separator->findData('\t'));
                             dialog.findChild<QCheckBox*>("header")->setChecked(false);
                             // Ticked by default: a formula goes out as text.
                             auto* protect = dialog.findChild<QCheckBox*>("protectFormulas");
                             EXPECT_EQ(protect->text(), "Защита от &формул");
                             EXPECT_TRUE(protect->isChecked());
                             // Ticked in the unfiltered pass and cleared in the filtered one, so
                             // both values are seen to reach the options.
                             protect->setChecked(!filtered);
                             dialog.accept();
                         });
        EXPECT_EQ(offered, filtered);
        ASSERT_TRUE(choice.has_value());
        EXPECT_EQ(choice->path, path);
        EXPECT_EQ(choice->options.encoding, CsvOutEncoding::Cp1251);
        EXPECT_EQ(choice->options.separator, '\t');
        EXPECT_FALSE(choice->options.header);
        EXPECT_EQ(choice->options.protectFormulas, !filtered);
        EXPECT_FALSE(choice->shownOnly);
    }
    std::optional<CsvExportChoice> choice;
    // A rejected dialog gives no choice at all, not one with default options.
    DriveModalDialog([&] { choice = dialogs.GetExportChoice(path, false); },
                     [](QDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(choice.has_value());
}

// Counts the progress boxes that show.
class BoxWatch : public QObject {
public:
    // A filter on the application sees the events of the widgets before they do, so the boxes are
    // counted without knowing who makes them. The destructor takes it off again.
    BoxWatch() { qApp->installEventFilter(this); }
    ~BoxWatch() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(watched) != nullptr) {
            ++shown;
        }
        // False lets the event go on to its widget; true would swallow it.
        return false;
    }
};

// Goes on until cancelled, or gives up after a minute; true when it was cancelled.
bool LongWork(const WorkProgress& progress) {
    // 60000 steps of at least a millisecond each, so a Cancel that does nothing fails the test
    // after about a minute and does not hang it.
    for (int i = 0; i < 60000; ++i) {
        if (!progress(i, 60000)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST_F(CsvDialogsTest, ProgressBoxShowsOnlyForLongWorkAndItsCancelStopsTheWork) {
    BoxWatch watch;
    bool ran = false;
    // One progress call and the work is done, too soon for a box to show. ran also proves that the
    // call returned true, which means go on.
    RunWithProgressBox(&Frame(), "Чтение файла CSV...",
                       [&](const WorkProgress& progress) { ran = progress(1, 1); });
    EXPECT_TRUE(ran);
    EXPECT_EQ(watch.shown, 0);

    // Must exist before the work starts: RunWithProgressBox returns only when the work has ended,
    // so the cancelling has to happen during the call.
    BoxCanceller person;
    bool cancelled = false;
    RunWithProgressBox(&Frame(), "Запись файла CSV...",
                       [&](const WorkProgress& progress) { cancelled = LongWork(progress); });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(person.label, "Запись файла CSV...");
    // The watch has counted since the start of the test, so 1 means the short work added nothing
    // and the long work showed its box once.
    EXPECT_EQ(watch.shown, 1);
}

TEST_F(CsvDialogsTest, ProgressBoxOfAReadingAgainIsOverThePreviewSoItCanBeCancelled) {
    ShellDialogs dialogs;
    dialogs.Attach(Frame(), View());
    bool cancelled = false;
    DriveModalDialog(
        [&] {
            // A bare modal dialog is enough here: only its place above the frame matters.
            QDialog preview(&Frame());
            preview.setModal(true);
            preview.exec();
        },
        [&](QDialog& preview) {
            BoxCanceller person;
            dialogs.RunWithProgress("Чтение файла CSV...", [&](const WorkProgress& progress) {
                cancelled = LongWork(progress);
            });
            // The dialogs were attached to the frame, yet the box must belong to the modal dialog
            // open over it, or that dialog could keep the input from its Cancel button.
            EXPECT_EQ(person.owner, &preview);
        });
    EXPECT_TRUE(cancelled);
}

} // namespace
