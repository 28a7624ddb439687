// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own exports and copies against a spreadsheet's habits: every export option reads
// back through the import dialog, formulas go out as text and come back as they were, and pasted
// tab-separated cells are read by their tabs.
#include "ClientTable.h"
#include "CsvReader.h"
#include "CsvTestSupport.h"
#include "Resource.h"
#include "ShellTestSupport.h"
#include "app/Quendo.h"
#include "document/CsvImport.h"
#include "document/QuendoDoc.h"
#include "view/QuendoView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Formulas, and a comma in every row, which ties a tab-separated export without a header.
const ClientRows kTricky = {
    {"1", "=HYPERLINK(\"http://x?d=\"&A1,\"a\")", "г. Омск, пр. Мира 1", "100", "20000101"},
    {"2", "Петров, Пётр", "+cmd|' /C calc'!A0", "200", "20000202"},
    {"3", "@SUM(A1)", "Тула, Ленина 5", "300", "20030303"},
    {"4", "'-5", "Уфа, Садовая; 3", "0", "7"},
};

class CsvRoundTripTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_prompts.csv = &m_csv;
        ASSERT_TRUE(App().OpenDocumentFile(MakeFile("clients.qdo", kTricky)));
    }

    ScriptedCsvDialogs m_csv;
};

TEST_F(CsvRoundTripTest, EveryExportOptionReadsBackThroughTheImportDialog) {
    const QString out = m_home.Path("out.csv");
    for (const CsvOutEncoding encoding :
         {CsvOutEncoding::Utf8WithMark, CsvOutEncoding::Utf8, CsvOutEncoding::Cp1251}) {
        for (const char separator : {';', ',', '\t'}) {
            for (const bool header : {true, false}) {
                const std::string what = std::to_string(int(encoding)) + " '" + separator + "' " +
                                         (header ? "header" : "no header");
                CsvExportChoice choice;
                choice.path = out;
                choice.options.encoding = encoding;
                choice.options.separator = separator;
                choice.options.header = header;
                m_csv.exportChoices.push_back(choice);
                Trigger(ID_FILE_EXPORT_CSV);
                m_csv.importNames.push_back(out);
                m_csv.preview = [&](CsvImport& import) {
                    EXPECT_EQ(import.Report().separator, separator) << what;
                    EXPECT_EQ(import.Report().header, header) << what;
                    EXPECT_EQ(import.Report().badRowCount, 0u) << what;
                    return true;
                };
                Trigger(ID_FILE_IMPORT_CSV);
                EXPECT_EQ(RowsOf(Table()), Joined(kTricky, kTricky)) << what;
                Trigger(ID_EDIT_UNDO);
                ASSERT_EQ(RowsOf(Table()), kTricky);
            }
        }
    }
    EXPECT_EQ(m_csv.previews, 18);
}

// Copy guards formulas as export does, and paste takes the guard off again.
TEST_F(CsvRoundTripTest, CopiedFormulasAreTextAndPasteBackAsTheyWere) {
    Trigger(ID_EDIT_SELECT_ALL);
    Trigger(ID_EDIT_COPY);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const std::string text = data->text().toStdString();
    EXPECT_NE(text.find("2\t\"Петров, Пётр\"\t'+cmd|' /C calc'!A0\t200\t20000202\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("3\t'@SUM(A1)\t\"Тула, Ленина 5\"\t300\t20030303\r\n"), std::string::npos)
        << text;
    EXPECT_NE(data->data("text/csv").toStdString().find("4,''-5,\"Уфа, Садовая; 3\",0,7\r\n"),
              std::string::npos);
    Trigger(ID_EDIT_PASTE);
    EXPECT_EQ(m_csv.previews, 0);
    EXPECT_EQ(RowsOf(Table()), Joined(kTricky, kTricky));
}

// Cells from a spreadsheet come with tabs between them: read by those, though the commas inside
// agree better and a stray tab makes one row bad.
TEST_F(CsvRoundTripTest, PastedTextWithTabsIsReadAsTabSeparated) {
    QGuiApplication::clipboard()->setText(
        "7\tЯковлев, Я.Я.\tОмск, Мира 1\t700\t20070707\n"
        "3\tБорисов, Б.Б.\tУфа, Садовая 2\t300\t20030303\tлишнее\n");
    m_csv.preview = [](CsvImport& import) {
        EXPECT_EQ(import.Report().separator, '\t');
        EXPECT_EQ(import.Report().badRowCount, 1u);
        return true;
    };
    Trigger(ID_EDIT_PASTE);
    EXPECT_EQ(m_csv.previews, 1);
    EXPECT_EQ(RowsOf(Table()),
              Joined(kTricky, {{"7", "Яковлев, Я.Я.", "Омск, Мира 1", "700", "20070707"}}));
}

} // namespace
