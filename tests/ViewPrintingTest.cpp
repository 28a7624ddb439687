// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientTable.h"
#include "PrintTestSupport.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "document/QuendoDoc.h"
#include "view/FilterLine.h"
#include "view/QuendoView.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ViewPrintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_frame.Create());
        m_frame.setCentralWidget(m_pView);
        m_frame.Serve(m_pView->CommandHandlers());
        // A new list, as the program starts.
        ASSERT_TRUE(m_document.OnNewDocument());
        m_pView->OnInitialUpdate();
    }

    void AddClients(int count) {
        ClientRows rows;
        for (int number = 1; number <= count; ++number) {
            rows.push_back({std::to_string(number), "Громов Ян " + std::to_string(number), "Омск",
                            "40817", "20230301"});
        }
        ::AddClients(m_pView->Table(), rows);
    }

    // From here on, anything that touches the document shows in the counts.
    void WatchDocument() {
        m_document.SetModifiedFlag(false);
        QObject::connect(&m_document, &CQuendoDoc::TableChanged, [this] { ++m_tableChanges; });
        QObject::connect(&m_document, &CQuendoDoc::ModifiedChanged, [this] { ++m_markChanges; });
    }

    void ExpectDocumentUntouched(int rows) {
        EXPECT_EQ(m_tableChanges, 0);
        EXPECT_EQ(m_markChanges, 0);
        EXPECT_FALSE(m_document.IsModified());
        EXPECT_EQ(m_pView->Table().GetRowCount(), rows);
    }

    CQuendoApp& m_app = TestApp(); // before any widget
    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
    CQuendoDoc m_document{m_prompts};
    CMainFrame m_frame;
    CQuendoView* m_pView = new CQuendoView(m_document, &m_frame);
    int m_tableChanges = 0;
    int m_markChanges = 0;
};

// The list's own headings, its dragged column widths and the document's title reach the paper.
TEST_F(ViewPrintingTest, PrintsTheListAsItLooksNow) {
    AddClients(3);
    AppendMarkerRow(m_pView->Table());
    WatchDocument();
    m_pView->horizontalHeader()->resizeSection(1, 300);

    const QString pdf = m_dir.filePath("view.pdf");
    QPrinter printer(QPrinter::HighResolution);
    MakePdfPrinter(printer, pdf);
    ASSERT_TRUE(m_pView->PrintList(printer));

    const QString page = PdfPages(pdf).value(0);
    for (const char* expected : {"Список клиентов фирмы", "Без имени", "Почтовые", "реквизиты",
                                 "Громов Ян 2", "Страница 1 из 1"}) {
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
    }
    const auto ratios = ColumnRatios(pdf);
    ASSERT_TRUE(ratios);
    EXPECT_NEAR((*ratios)[0], 300.0 / 50, 0.1);
    EXPECT_NEAR((*ratios)[1], 70.0 / 50, 0.05);
    ExpectDocumentUntouched(4);
}

// With a filter on, only the shown clients reach the paper, and the header names the filter.
TEST_F(ViewPrintingTest, PrintsOnlyTheShownRows) {
    AddClients(20);
    WatchDocument();
    m_pView->GetFilterLine()->setText("ян 9");
    const QString pdf = m_dir.filePath("shown.pdf");
    QPrinter printer(QPrinter::HighResolution);
    MakePdfPrinter(printer, pdf);
    ASSERT_TRUE(m_pView->PrintList(printer));

    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QRegularExpression("Без имени +Отбор: «ян 9»")))
        << pages[0].toStdString();
    QStringList printed;
    auto names = QRegularExpression("Громов Ян (\\d+)").globalMatch(pages[0]);
    while (names.hasNext()) {
        printed << names.next().captured(1);
    }
    EXPECT_EQ(printed, QStringList({"9", "19"}));
    ExpectDocumentUntouched(20);
}

TEST_F(ViewPrintingTest, PreviewShowsThePages) {
    AddClients(200);
    WatchDocument();
    int pages = 0;
    const bool opened =
        DriveModalDialog([&] { m_frame.Action(ID_FILE_PRINT_PREVIEW)->trigger(); },
                         [&](QDialog& dialog) {
                             ASSERT_TRUE(qobject_cast<QPrintPreviewDialog*>(&dialog));
                             const auto* preview = dialog.findChild<QPrintPreviewWidget*>();
                             ASSERT_TRUE(preview);
                             pages = preview->pageCount();
                             dialog.reject();
                         })
            .opened;
    EXPECT_TRUE(opened);
    EXPECT_GT(pages, 1);
    ExpectDocumentUntouched(200);
    EXPECT_TRUE(m_prompts.errors.isEmpty());
}

// The print dialog offers Qt's own PDF output; the file name goes into its name field.
TEST_F(ViewPrintingTest, PrintDialogPrintsToAPdfFileOrSaysWhyNot) {
    AddClients(5);
    WatchDocument();
    struct Case {
        QString path;
        bool printed;
    };
    const Case cases[] = {{m_dir.filePath("list.pdf"), true},
                          {m_dir.filePath("no such folder/list.pdf"), false}};
    for (const Case& c : cases) {
        const bool opened = DriveModalDialog([&] { m_frame.Action(ID_FILE_PRINT)->trigger(); },
                                             [&](QDialog& dialog) {
                                                 ASSERT_TRUE(qobject_cast<QPrintDialog*>(&dialog));
                                                 auto* fileName =
                                                     dialog.findChild<QLineEdit*>("filename");
                                                 ASSERT_TRUE(fileName);
                                                 fileName->setText(c.path);
                                                 dialog.accept();
                                             })
                                .opened;
        EXPECT_TRUE(opened);
        if (c.printed) {
            EXPECT_TRUE(PdfPages(c.path).value(0).contains("Громов Ян 5"));
            EXPECT_TRUE(m_prompts.errors.isEmpty());
        } else {
            ASSERT_EQ(m_prompts.errors.size(), 1);
            EXPECT_TRUE(m_prompts.errors[0].startsWith("Не удалось напечатать список клиентов"));
            EXPECT_TRUE(m_prompts.errors[0].contains(c.path));
        }
    }
    ExpectDocumentUntouched(5);
}

TEST_F(ViewPrintingTest, CancelledPrintDialogPrintsNothing) {
    AddClients(2);
    WatchDocument();
    const QString path = m_dir.filePath("cancelled.pdf");
    const bool opened = DriveModalDialog([&] { m_frame.Action(ID_FILE_PRINT)->trigger(); },
                                         [&](QDialog& dialog) {
                                             auto* fileName =
                                                 dialog.findChild<QLineEdit*>("filename");
                                             ASSERT_TRUE(fileName);
                                             fileName->setText(path);
                                             dialog.reject();
                                         })
                            .opened;
    EXPECT_TRUE(opened);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(m_prompts.errors.isEmpty());
    ExpectDocumentUntouched(2);
}

} // namespace
