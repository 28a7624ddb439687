// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientTable.h"
#include "PrintTestSupport.h"
#include "ShellTestSupport.h"
#include "app/ListPrinting.h"
#include "app/MainFrm.h"
#include "document/QuendoDoc.h"
#include "view/ColumnLayout.h"
#include "view/FilterLine.h"
#include "view/ListPreviewDialog.h"
#include "view/QuendoView.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Checks that printing and preview show the client list as the view does, mainly by printing to
// PDF files and reading them back: column widths, hidden and moved columns, filter and page
// orientation. The first tests call PrintList on the view; the later ones trigger the menu actions
// and work the print dialog or the preview through DriveModalDialog. A test adds its rows, then
// usually calls WatchDocument, and at the end ExpectDocumentUntouched looks at the counts, since
// printing must leave the document alone.
class ViewPrintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_frame.Create());
        m_frame.setCentralWidget(m_pView);
        m_frame.Serve(m_pView->CommandHandlers());
        // Hooks the print and preview actions of the frame to this view; tests trigger them as the
        // menu would.
        m_frame.Serve(ListPrintingHandlers(*m_pView));
        // A new list, as the program starts.
        ASSERT_TRUE(m_document.OnNewDocument());
        m_pView->OnInitialUpdate();
    }

    // Numbers the clients from 1 and puts the number into the name too, so a printed page tells
    // which clients are on it. The rows go straight into the table. This member hides the free
    // function of the same name, hence the leading colons.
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
        // The mark is cleared before the signals are connected, so clearing it is not counted.
        // Rows have to be added before this call, or they would show up as changes.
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
    TestHome m_home;               // settings of this test's own
    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
    CQuendoDoc m_document{m_prompts};
    CMainFrame m_frame;
    // The frame is the view's parent and deletes it. Being declared after the document, the frame
    // goes first, so the view is gone before the document it was built on.
    CQuendoView* m_pView = new CQuendoView(m_document, &m_frame);
    int m_tableChanges = 0;
    int m_markChanges = 0;
};

// The list's own headings, its dragged column widths and the document's title reach the paper.
TEST_F(ViewPrintingTest, PrintsTheListAsItLooksNow) {
    AddClients(3);
    AppendMarkerRow(m_pView->Table());
    WatchDocument();
    for (const auto& [column, width] : {std::pair{0, 60}, {1, 300}, {2, 84}}) {
        m_pView->horizontalHeader()->resizeSection(column, width);
    }

    const QString pdf = m_dir.filePath("view.pdf");
    QPrinter printer(QPrinter::HighResolution);
    MakePdfPrinter(printer, pdf);
    ASSERT_TRUE(m_pView->PrintList(printer));

    const QString page = PdfPages(pdf).value(0);
    // The two words of the postal heading are looked up apart, so a line break between them does
    // no harm. The title is the one an unsaved list has.
    for (const char* expected : {"Список клиентов фирмы", "Без имени", "Почтовые", "реквизиты",
                                 "Громов Ян 2", "Страница 1 из 1"}) {
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
    }
    const auto ratios = ColumnRatios(pdf);
    ASSERT_TRUE(ratios);
    // Widths on paper are compared with that of column 0, which does not depend on the print
    // scale: 300 / 60 is 5 and 84 / 60 is 1.4.
    EXPECT_NEAR((*ratios)[0], 300.0 / 60, 0.1);
    EXPECT_NEAR((*ratios)[1], 84.0 / 60, 0.05);
    // Three clients and the marker row.
    ExpectDocumentUntouched(4);
}

// A column hidden in the list is left off the paper; the rest print in the order shown.
TEST_F(ViewPrintingTest, HiddenColumnsAreNotPrinted) {
    AddClients(2);
    WatchDocument();
    m_pView->Columns().Actions()[2]->trigger(); // Почтовые реквизиты
    // moveSection takes positions on screen, not column numbers, so the name column's position is
    // asked for first. The order is then name, number, account.
    m_pView->horizontalHeader()->moveSection(m_pView->horizontalHeader()->visualIndex(1), 0);
    const QString pdf = m_dir.filePath("hidden.pdf");
    QPrinter printer(QPrinter::HighResolution);
    MakePdfPrinter(printer, pdf);
    ASSERT_TRUE(m_pView->PrintList(printer));
    const QString page = PdfPages(pdf).value(0);
    // Name, number and account of the second client, with any run of spaces between: the number
    // now follows the name and nothing stands where the postal details were.
    EXPECT_TRUE(page.contains(QRegularExpression("Громов Ян 2 +2 +40817"))) << page.toStdString();
    EXPECT_FALSE(page.contains("Омск"));
    EXPECT_FALSE(page.contains("Почтовые"));
    ExpectDocumentUntouched(2);
}

// With a filter on, only the shown clients reach the paper, and the header names the filter.
TEST_F(ViewPrintingTest, PrintsOnlyTheShownRows) {
    AddClients(20);
    WatchDocument();
    // The filter's words are matched one by one and without regard to letter case: of the clients
    // 1 to 20, 9 and 19 have both "ян" and a 9, though "Ян 19" does not hold "ян 9" as a whole.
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

// The preview draws only the page it shows: the first at once, further ones as they are turned
// to by key or button, each once.
TEST_F(ViewPrintingTest, PreviewDrawsOnlyThePagesShown) {
    AddClients(3000);
    WatchDocument();
    int pages = 0;
    const bool opened =
        DriveModalDialog([&] { m_frame.Action(ID_FILE_PRINT_PREVIEW)->trigger(); },
                         [&](QDialog& dialog) {
                             auto* preview = qobject_cast<ListPreviewDialog*>(&dialog);
                             // A failed ASSERT leaves only this lambda; DriveModalDialog then
                             // rejects the dialog left open, and the test goes on after it.
                             ASSERT_TRUE(preview);
                             // The focus widget is read and keys are sent only once the window is
                             // active.
                             ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
                             pages = preview->PageCount();
                             EXPECT_EQ(preview->CurrentPage(), 0);
                             EXPECT_EQ(preview->PagesDrawn(), 1);
                             QWidget* focus = dialog.focusWidget();
                             ASSERT_TRUE(focus);
                             QTest::keyClick(focus, Qt::Key_PageDown);
                             QTest::keyClick(focus, Qt::Key_PageDown);
                             EXPECT_EQ(preview->CurrentPage(), 2);
                             QTest::keyClick(focus, Qt::Key_PageUp);
                             EXPECT_EQ(preview->CurrentPage(), 1);
                             QTest::keyClick(focus, Qt::Key_End, Qt::ControlModifier);
                             EXPECT_EQ(preview->CurrentPage(), pages - 1);
                             QTest::keyClick(focus, Qt::Key_PageDown); // already on the last
                             EXPECT_EQ(preview->CurrentPage(), pages - 1);
                             QTest::keyClick(focus, Qt::Key_Home, Qt::ControlModifier);
                             EXPECT_EQ(preview->CurrentPage(), 0);
                             // The first page and five turns make 6. Pages 0 and 1 were drawn
                             // again when turned back to, and the PageDown on the last page drew
                             // nothing.
                             EXPECT_EQ(preview->PagesDrawn(), 6);

                             auto* pageBox = dialog.findChild<QSpinBox*>();
                             ASSERT_TRUE(pageBox);
                             EXPECT_EQ(pageBox->maximum(), pages);
                             // The box counts pages from 1, CurrentPage from 0.
                             pageBox->setValue(10);
                             EXPECT_EQ(preview->CurrentPage(), 9);

                             const QWidget* page = dialog.findChild<QScrollArea*>()->widget();
                             const int width = page->width();
                             QTest::keyClick(focus, Qt::Key_Plus, Qt::ControlModifier);
                             EXPECT_GT(preview->Zoom(), 1.0);
                             EXPECT_GT(page->width(), width);
                             dialog.reject();
                         })
            .opened;
    EXPECT_TRUE(opened);
    // So many pages show that the 6 drawn were far from the whole list.
    EXPECT_GT(pages, 40);
    ExpectDocumentUntouched(3000);
    EXPECT_TRUE(m_prompts.errors.isEmpty());
}

// "Печать..." in the preview asks for the printer, and the list is printed once the preview
// has gone; paper is portrait.
TEST_F(ViewPrintingTest, PreviewPrintsThroughThePrintDialog) {
    AddClients(5);
    WatchDocument();
    const QString path = m_dir.filePath("from preview.pdf");
    bool printDialogShown = false;
    const bool opened =
        DriveModalDialog([&] { m_frame.Action(ID_FILE_PRINT_PREVIEW)->trigger(); },
                         [&](QDialog& preview) {
                             ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
                             // The print dialog opens while the person function of the preview
                             // still runs, so the two calls are nested.
                             const ModalRun print = DriveModalDialog(
                                 [&] { QTest::keyClick(&preview, Qt::Key_P, Qt::ControlModifier); },
                                 [&](QDialog& dialog) {
                                     printDialogShown = qobject_cast<QPrintDialog*>(&dialog);
                                     auto* fileName = dialog.findChild<QLineEdit*>("filename");
                                     ASSERT_TRUE(fileName);
                                     fileName->setText(path);
                                     dialog.accept();
                                 });
                             EXPECT_TRUE(print.opened);
                         })
            .opened;
    EXPECT_TRUE(opened);
    EXPECT_TRUE(printDialogShown);
    // Read only after the outer call returns: the printing waits for the preview to close.
    EXPECT_TRUE(PdfPages(path).value(0).contains("Громов Ян 5"));
    const auto size = PdfPageSize(path);
    ASSERT_TRUE(size);
    EXPECT_LT(size->width(), size->height());
    EXPECT_TRUE(m_prompts.errors.isEmpty());
    ExpectDocumentUntouched(5);
}

// A long print shows the progress box after half a second, while the window goes on; its Отмена
// stops the printing without an error and takes the part printed away.
TEST_F(ViewPrintingTest, LongPrintShowsProgressAndCancels) {
    // Enough rows to keep the printing going past the delay of the progress box.
    AddClients(200000);
    WatchDocument();
    const QString path = m_dir.filePath("long.pdf");
    QString cancelText;
    // The test's own code is held up while the print runs, so a timer looks for the box from the
    // event loop.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QProgressDialog*>(widget);
            if (box != nullptr && box->isVisible()) {
                // Stopped before the click, so the box is not found and clicked a second time.
                poll.stop();
                for (auto* button : box->findChildren<QPushButton*>()) {
                    cancelText = button->text();
                    button->click();
                }
            }
        }
    });
    const bool opened =
        DriveModalDialog([&] { m_frame.Action(ID_FILE_PRINT)->trigger(); },
                         [&](QDialog& dialog) {
                             dialog.findChild<QLineEdit*>("filename")->setText(path);
                             poll.start();
                             dialog.accept();
                         })
            .opened;
    EXPECT_TRUE(opened);
    // Stays empty if no box ever showed, so this also proves that it did.
    EXPECT_EQ(cancelText, "Отмена");
    EXPECT_FALSE(QFileInfo::exists(path)); // no file with part of the list
    EXPECT_TRUE(m_prompts.errors.isEmpty());
    ExpectDocumentUntouched(200000);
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
    // The case that prints runs first: errors pile up in m_prompts, so it must see none and the
    // failing one exactly one.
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
            // The text has to name the file, so the user can see which path failed.
            EXPECT_TRUE(m_prompts.errors[0].contains(c.path));
        }
    }
    ExpectDocumentUntouched(5);
}

// A format-2 list's six columns go on landscape paper, from the print dialog and the preview's.
TEST_F(ViewPrintingTest, AFormat2ListPrintsItsSixColumnsOnLandscapePaper) {
    ::AddClients(m_pView->Table(), {{"1", "Громов Ян", "Омск", "40602810700000000025", "2023"}});
    ASSERT_EQ(m_document.ConvertFormat(ClientFormat::Two), std::nullopt);
    // Column 5 is there only in format 2, so it is filled after the conversion.
    ASSERT_TRUE(m_pView->Table().SetCellText(0, 5, "049805746"));
    // Makes the person function for either route. The inner lambda holds a copy of the path.
    const auto printTo = [&](const QString& path) {
        return [path](QDialog& dialog) {
            auto* fileName = dialog.findChild<QLineEdit*>("filename");
            ASSERT_TRUE(fileName);
            fileName->setText(path);
            dialog.accept();
        };
    };
    const QString printed = m_dir.filePath("printed.pdf");
    EXPECT_TRUE(
        DriveModalDialog([&] { m_frame.Action(ID_FILE_PRINT)->trigger(); }, printTo(printed))
            .opened);
    const QString previewed = m_dir.filePath("previewed.pdf");
    EXPECT_TRUE(
        DriveModalDialog([&] { m_frame.Action(ID_FILE_PRINT_PREVIEW)->trigger(); },
                         [&](QDialog& preview) {
                             ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
                             DriveModalDialog(
                                 [&] { QTest::keyClick(&preview, Qt::Key_P, Qt::ControlModifier); },
                                 printTo(previewed));
                         })
            .opened);
    for (const QString& pdf : {printed, previewed}) {
        const auto size = PdfPageSize(pdf);
        ASSERT_TRUE(size) << pdf.toStdString();
        // Wider than high is landscape; the five-column list printed from the preview in the test
        // above comes out portrait.
        EXPECT_GT(size->width(), size->height()) << pdf.toStdString();
        const QString page = PdfPages(pdf).value(0);
        EXPECT_TRUE(page.contains("БИК") && page.contains("049805746")) << page.toStdString();
    }
    EXPECT_TRUE(m_prompts.errors.isEmpty());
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
                                             // The name is filled in before the cancel, so it is
                                             // the cancel, not a missing name, that keeps the file
                                             // from being made.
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
