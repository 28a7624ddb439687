// SPDX-License-Identifier: GPL-3.0-or-later
// CSV import and paste of rows only format 2 holds: into a format-1 list with or without its
// conversion, and the warnings given at entry.
#include "ClientFile.h"
#include "CsvTestSupport.h"
#include "RecordsTestSupport.h"
#include "Resource.h"
#include "ShellTestSupport.h"
#include "app/Quendo.h"
#include "dialogs/CsvPreviewDialog.h"
#include "document/CsvImport.h"
#include "document/QuendoDoc.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QUndoStack>

namespace {

const ClientRows kExisting = {{"1", "Абрамов", "Тверь", "100", "2000"}};
// A client format 1 holds, then one with a real account and its БИК.
const std::string kRows = "7\tЯковлев\tОмск\t700\t2007\t\n"
                          "8\tПавлов\tСочи\t40602810700000000025\t05.06.2016\t049805746\n";

std::string StoredBytes(const ClientTable& table) {
    std::string bytes;
    EXPECT_EQ(StoreClients(table, StoreInto(bytes)), std::nullopt);
    return bytes;
}

class CsvConversionTest : public CsvShellTest {
protected:
    // The real preview, by keys: Alt+П ticks the conversion box, or not, and Enter adds.
    void PreviewAndAdd(bool convert) {
        m_csv.preview = [this, convert](CsvImport& import) {
            EXPECT_EQ(import.Format2Rows(), 1u);
            CsvPreviewDialog preview(import, m_csv, {"0", "1", "2", "3", "4"});
            bool added = false;
            DriveModalDialog(
                [&] { added = preview.exec() == QDialog::Accepted; },
                [&](QDialog& dialog) {
                    auto* box = dialog.findChild<QCheckBox*>("convert");
                    ASSERT_TRUE(box != nullptr && box->isVisible());
                    // Keys and mnemonics go to the active window only.
                    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
                    if (convert) {
                        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(),
                                            Qt::Key(u'П'), QString(u'П'), Qt::AltModifier);
                        // A mnemonic clicks its button a moment later, a press and a release.
                        EXPECT_TRUE(QTest::qWaitFor([&] { return box->isChecked(); }, 5000));
                    }
                    EXPECT_EQ(box->isChecked(), convert);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                });
            return added;
        };
    }
};

TEST_F(CsvConversionTest, RowsThatNeedFormat2AreAddedAfterTheConversionAsTwoStepsOrNotAtAll) {
    struct Case {
        bool paste;
        bool convert;
    };
    for (const Case c :
         {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        const QString file = MakeFile("clients.qdo", kExisting);
        if (Doc().IsModified()) {
            m_prompts.answers.push_back(DocumentUser::Answer::No);
        }
        ASSERT_TRUE(App().OpenDocumentFile(file));
        PreviewAndAdd(c.convert);
        if (c.paste) {
            QGuiApplication::clipboard()->setText(QString::fromStdString(kRows));
            Trigger(ID_EDIT_PASTE);
        } else {
            m_csv.importNames.push_back(m_home.Path("in.csv"));
            WriteBytes(m_home.Path("in.csv"), kRows);
            Trigger(ID_FILE_IMPORT_CSV);
        }
        const std::string what = std::string(c.paste ? "paste" : "import") +
                                 (c.convert ? " with the conversion" : " without it");
        ASSERT_EQ(m_csv.previews, 1) << what;
        m_csv.previews = 0;
        QUndoStack& stack = Doc().UndoStack();
        const QString added = c.paste ? "вставку " : "импорт ";
        if (!c.convert) {
            EXPECT_EQ(Table().Format(), ClientFormat::One) << what;
            EXPECT_EQ(RowsOf(Table()), Joined(kExisting, {{"7", "Яковлев", "Омск", "700", "2007"}}))
                << what;
            EXPECT_EQ(stack.count(), 1) << what;
            EXPECT_EQ(stack.undoText(), added + "1 клиента") << what;
            continue;
        }
        ASSERT_EQ(Table().Format(), ClientFormat::Two) << what;
        ASSERT_EQ(Table().GetRowCount(), 3) << what;
        EXPECT_EQ(Table().GetCellText(0, 4), "2000") << what;
        EXPECT_EQ(Table().GetCellText(2, 3), "40602810700000000025") << what;
        EXPECT_EQ(Table().GetCellText(2, 4), "05.06.2016") << what;
        EXPECT_EQ(Table().GetCellText(2, 5), "049805746") << what;
        ASSERT_EQ(stack.count(), 2) << what;
        EXPECT_EQ(stack.undoText(), added + "2 клиентов") << what;
        // The first undo takes back the rows, the second the conversion, to the file's bytes.
        Trigger(ID_EDIT_UNDO);
        EXPECT_EQ(Table().GetRowCount(), 1) << what;
        EXPECT_EQ(Table().Format(), ClientFormat::Two) << what;
        EXPECT_EQ(stack.undoText(), "перевод в формат 2") << what;
        Trigger(ID_EDIT_UNDO);
        EXPECT_EQ(Table().Format(), ClientFormat::One) << what;
        EXPECT_EQ(StoredBytes(Table()), ReadBytes(file)) << what;
        EXPECT_FALSE(Doc().IsModified()) << what;
    }
}

// A warned row is a good row: the paste shows it before adding it, and adds it.
TEST_F(CsvConversionTest, APasteWithWarnedRowsShowsThemFirstAndAddsThem) {
    Table().SetFormat(ClientFormat::Two);
    std::vector<CsvBadRow> warnings;
    m_csv.preview = [&](CsvImport& import) {
        warnings = import.Warnings();
        return true;
    };
    QGuiApplication::clipboard()->setText("5\tЛи\tОмск\t123\t2016\t\n"
                                          "6\tЯн\tУфа\t40602810700000000026\t\t049805746\n"
                                          "7\tЮн\tСочи\t40602810700000000025\t\t049805746\n");
    Trigger(ID_EDIT_PASTE);
    EXPECT_EQ(m_csv.previews, 1);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].line, 1u);
    EXPECT_EQ(warnings[0].reason.Russian(), "В расчётном счёте 3 цифры, а не 20.");
    EXPECT_EQ(warnings[1].line, 2u);
    EXPECT_EQ(warnings[1].reason.Russian(),
              "Контрольный ключ расчётного счёта не сходится с БИК 049805746.");
    EXPECT_EQ(Column(RowsOf(Table()), 0), (std::vector<std::string>{"5", "6", "7"}));

    // Nothing to warn of and nothing bad: added at once.
    m_csv.preview = nullptr;
    QGuiApplication::clipboard()->setText("8\tЛи\tОмск\t40602810700000000025\t\t049805746\n");
    Trigger(ID_EDIT_PASTE);
    EXPECT_EQ(Table().GetRowCount(), 4);
}

} // namespace
