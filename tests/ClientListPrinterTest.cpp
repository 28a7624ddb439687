// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ClientListPrinter.h"

#include "ClientColumns.h"
#include "ClientTable.h"
#include "Cp1251.h"
#include "PrintTestSupport.h"
#include "ShellTestSupport.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {

// Checks ClientListPrinter by printing client tables to PDF and reading the result back as page
// texts, word positions or column ratios. A test fills the fixture's table with AddClient, and the
// Print helpers build a printer over it, write the next numbered file in a temporary folder and
// return its path. The table must therefore be filled before Print is called. Tests that need the
// printer itself, for its page count, its column choice or a single page, take one from
// MakePrinter and drive it themselves.
const QString kListTitle = "Список клиентов фирмы";
const QString kDocumentTitle = "Клиенты.qdo";
const char* const kSurnames[] = {"Иванов", "Петрова", "Сидоренко", "Ёлкин", "Щукина", "Жуков"};

// The text must have a form in Windows-1251, as a failed conversion is not handled here.
std::string Cp(const std::string& utf8) {
    return Utf8ToCp1251(utf8).value();
}

// A heading may be set on two lines, so each of its words is looked for on its own.
bool HasHeadings(const QString& page) {
    for (std::string_view heading : kClientHeadings) {
        for (const QString& word : QString::fromUtf8(heading.data(), heading.size()).split(' ')) {
            if (!page.contains(word)) {
                return false;
            }
        }
    }
    return true;
}

QStringList Headings(const ClientHeadings& headings) {
    QStringList list;
    for (std::string_view heading : headings) {
        // The length is passed because a string_view need not end in a null byte.
        list << QString::fromUtf8(heading.data(), static_cast<qsizetype>(heading.size()));
    }
    return list;
}

// Holds the table to print and the folder for the PDFs. The folder and its files are removed when
// m_dir is destroyed, so a path is good just within its own test.
class ClientListPrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp(); // fonts and painting need an application object
        ASSERT_TRUE(m_dir.isValid());
    }

    void AddClient(int number, const std::string& name, const std::string& postal = "Москва") {
        // The account is 4000 plus the number, so client 7 has 4007, and the date is the same for
        // all. The array keeps the converted strings alive while AppendRow reads them.
        const std::string cells[] = {std::to_string(number), Cp(name), Cp(postal),
                                     std::to_string(4000 + number), "20240115"};
        m_table.AppendRow({cells[0], cells[1], cells[2], cells[3], cells[4]});
    }

    static std::string NameOf(int number) {
        // The surnames repeat after six, but the number at the end keeps names distinct: 7 gives 7
        // % 6 = 1, "Петрова Ия 7". A test can thus work out the name a printed number must stand
        // beside.
        return kSurnames[number % std::size(kSurnames)] + std::string(" Ия ") +
               std::to_string(number);
    }

    // The counter goes up before use, so files are list1.pdf, list2.pdf and so on, and a test can
    // print twice without overwriting its first result.
    QString NextPdf() { return m_dir.filePath(QString("list%1.pdf").arg(++m_printed)); }

    ClientListPrinter MakePrinter(const ClientListPrinter::Widths& widths = kSeedWidths) const {
        return ClientListPrinter(m_table, Headings(kClientHeadings), widths, kListTitle,
                                 kDocumentTitle);
    }

    // Takes the printer by value, so a caller can set its columns first and then move it in.
    QString Print(ClientListPrinter list) {
        const QString path = NextPdf();
        QPrinter printer(QPrinter::HighResolution);
        MakePdfPrinter(printer, path);
        // An ASSERT cannot be used in a function that returns a value, so a failed print is
        // recorded and the path is returned all the same.
        EXPECT_TRUE(list.Print(printer));
        return path;
    }

    QString Print(const ClientListPrinter::Widths& widths = kSeedWidths) {
        return Print(MakePrinter(widths));
    }

    static inline const ClientListPrinter::Widths kSeedWidths{kColumnWidths.begin(),
                                                              kColumnWidths.end()};

    QTemporaryDir m_dir;
    ClientTable m_table;
    int m_printed = 0;
};

TEST_F(ClientListPrinterTest, EmptyTablePrintsOnePageWithTitlesAndHeadings) {
    const QString pdf = Print();
    EXPECT_EQ(PdfPageCount(pdf), 1);
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(HasHeadings(pages[0])) << pages[0].toStdString();
    for (const QString& expected : {kListTitle, kDocumentTitle, QString("Страница 1 из 1")}) {
        EXPECT_TRUE(pages[0].contains(expected)) << expected.toStdString();
    }
}

TEST_F(ClientListPrinterTest, OneClientFitsOnOnePage) {
    AddClient(7, "Щукина Ёлка Юрьевна", "Тверь");
    const QString pdf = Print();
    EXPECT_EQ(PdfPageCount(pdf), 1);
    // With no pages value(0) gives an empty string, so the checks below fail instead of reading
    // past the list.
    const QString page = PdfPages(pdf).value(0);
    for (const char* cell : {"Щукина Ёлка Юрьевна", "Тверь", "4007", "20240115"}) {
        EXPECT_TRUE(page.contains(QString::fromUtf8(cell))) << cell;
    }
    EXPECT_TRUE(page.contains("Страница 1 из 1"));
}

// Rows run on from page to page in the table's order, each printed once, every page but the
// last full, and each page with the headings and its own number.
TEST_F(ClientListPrinterTest, ManyClientsRunOverPagesInOrder) {
    constexpr int kClients = 200;
    for (int number = 1; number <= kClients; ++number) {
        AddClient(number, NameOf(number));
    }
    const QString pdf = Print();
    const int pageCount = PdfPageCount(pdf);
    const QStringList pages = PdfPages(pdf);
    ASSERT_GT(pageCount, 1);
    ASSERT_EQ(pages.size(), pageCount);

    // A client's line starts with its number. Heading and page number lines start with other
    // characters and are passed over.
    static const QRegularExpression rowPattern(R"(^\s*(\d+)\s+(.*)$)");
    std::vector<int> printed;
    std::vector<int> rowsOnPage;
    for (int page = 0; page < pageCount; ++page) {
        const QString& text = pages[page];
        EXPECT_TRUE(HasHeadings(text)) << "page " << page + 1;
        EXPECT_TRUE(text.contains(QString("Страница %1 из %2").arg(page + 1).arg(pageCount)))
            << "page " << page + 1;
        int rows = 0;
        for (const QString& line : text.split('\n')) {
            const auto match = rowPattern.match(line);
            if (!match.hasMatch()) {
                continue;
            }
            const int number = match.captured(1).toInt();
            // Ties the name to the number on the same line, so a row made of two clients' cells
            // would fail.
            EXPECT_TRUE(match.captured(2).contains(QString::fromStdString(NameOf(number))))
                << line.toStdString();
            printed.push_back(number);
            ++rows;
        }
        rowsOnPage.push_back(rows);
    }
    std::vector<int> expected(kClients);
    std::iota(expected.begin(), expected.end(), 1);
    // Comparing with 1 to 200 in order catches a row that is missing, printed twice or out of
    // place.
    EXPECT_EQ(printed, expected);
    // The last page is left out, since it may be partly filled.
    for (int page = 1; page + 1 < pageCount; ++page) {
        EXPECT_EQ(rowsOnPage[page], rowsOnPage[0]) << "page " << page + 1;
    }
    // Division rounded up: if a page held 45 rows, 200 clients would need (200 + 44) / 45 = 5
    // pages.
    EXPECT_EQ(pageCount, (kClients + rowsOnPage[0] - 1) / rowsOnPage[0]);
}

// The words of the first page that stand between two x positions, top to bottom, left to right.
QStringList WordsBetween(const std::vector<PdfWord>& words, double left, double right) {
    std::vector<PdfWord> inside;
    std::copy_if(words.begin(), words.end(), std::back_inserter(inside),
                 [&](const PdfWord& word) { return word.xMin >= left && word.xMin < right; });
    // Words with the same yMin count as one line and are ordered by x. Even a slight difference in
    // yMin puts the higher word first.
    std::stable_sort(inside.begin(), inside.end(), [](const PdfWord& a, const PdfWord& b) {
        return a.yMin != b.yMin ? a.yMin < b.yMin : a.xMin < b.xMin;
    });
    QStringList texts;
    for (const PdfWord& word : inside) {
        texts << word.text;
    }
    return texts;
}

// A text too wide for its column goes on further lines of its row, every letter printed, none
// past the column's edge; a word wider than the column is broken inside it.
TEST_F(ClientListPrinterTest, OverlongTextsWrapInsideTheirColumns) {
    std::string word;
    // The name is 19 letters, 38 bytes in UTF-8. Six copies make 228 bytes, which the resize cuts
    // to 198. That is an even number, so no letter is cut in half.
    while (word.size() < 99 * 2) {
        word += "Константинопольский";
    }
    word.resize(99 * 2); // two UTF-8 bytes a letter: 99 bytes once in Windows-1251
    ASSERT_EQ(Cp(word).size(), 99U);
    const std::string postal = "123456, Самарская область, город Новокуйбышевск, улица "
                               "Миронова, дом 14, квартира 77";
    AddClient(1, word, postal);
    // The second client marks where the tall first row ends.
    AddClient(2, "Петров", "Тверь");

    const std::vector<PdfWord> words = PdfWords(Print());
    const PdfWord* nameHeading = FindWord(words, "ФИО");
    const PdfWord* postalHeading = FindWord(words, "Почтовые");
    const PdfWord* accountHeading = FindWord(words, "Расчётный");
    const PdfWord* next = FindWord(words, "Петров");
    // A null here means that the word was not found on the page. The positions below are read
    // through these pointers.
    ASSERT_TRUE(nameHeading && postalHeading && accountHeading && next);

    // Collects the words of the first client's row that lie in one column. Both x bounds are moved
    // left by 1, so text that starts a hair before its heading still counts in its own column.
    const auto lines = [&](double left, double right, double below) {
        std::vector<PdfWord> rows;
        std::copy_if(words.begin(), words.end(), std::back_inserter(rows),
                     [&](const PdfWord& w) { return w.yMin > below && w.yMin < next->yMin; });
        return WordsBetween(rows, left - 1, right - 1);
    };
    const auto first =
        std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "1"; });
    ASSERT_NE(first, words.end());
    // Slightly above the row's first line, because the comparisons with it are strict and that
    // line must be included.
    const double rowsTop = first->yMin - 1;
    const QStringList nameLines = lines(nameHeading->xMin, postalHeading->xMin, rowsTop);
    EXPECT_GT(nameLines.size(), 1);
    // Joined with nothing between, the pieces must give the word back, so no letter is lost and no
    // hyphen is added at a break.
    EXPECT_EQ(nameLines.join(""), QString::fromStdString(word));
    const QStringList postalLines = lines(postalHeading->xMin, accountHeading->xMin, rowsTop);
    EXPECT_GT(postalLines.size(), 3);
    // Joined with spaces, so the address must break between its words and not inside them.
    EXPECT_EQ(postalLines.join(" "), QString::fromStdString(postal));
    for (const PdfWord& w : words) {
        // Takes the words of the first row that start left of the address column, which covers the
        // number and the name. Their right edges must end before that column begins.
        if (w.yMin > rowsTop && w.yMin < next->yMin && w.xMin < postalHeading->xMin - 1) {
            EXPECT_LT(w.xMax, postalHeading->xMin) << w.text.toStdString();
        }
    }
    for (const PdfWord& w : words) {
        // U+2026 is the ellipsis: text must be wrapped, not cut short.
        EXPECT_FALSE(w.text.contains(QChar(0x2026))) << w.text.toStdString();
    }
}

// Rows of several lines are never split between pages; each page holds whole rows, and the
// page count the layout gives is the number of pages printed.
TEST_F(ClientListPrinterTest, TallRowsStayWholeOnTheirPage) {
    constexpr int kClients = 150;
    for (int number = 1; number <= kClients; ++number) {
        AddClient(number,
                  NameOf(number) + (number % 3 == 0 ? " Длинноватовская-Переименованная" : ""),
                  number % 2 == 0 ? "Москва, проспект Мира, дом 1" : "Омск");
    }
    ClientListPrinter list = MakePrinter();
    const QString pdf = NextPdf();
    QPrinter printer(QPrinter::HighResolution);
    MakePdfPrinter(printer, pdf);
    std::vector<int> reported;
    ASSERT_TRUE(list.Print(printer, [&](int done, int total) {
        reported.push_back(done);
        // The total must already be final at the first report, so the layout is complete before
        // pages are reported. Returning true lets the print go on.
        EXPECT_EQ(total, list.PageCount());
        return true;
    }));
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(static_cast<int>(pages.size()), list.PageCount());
    ASSERT_EQ(static_cast<int>(reported.size()), list.PageCount());
    // The size check above must come first, as back() needs at least one report.
    EXPECT_EQ(reported.back(), list.PageCount());

    static const QRegularExpression rowPattern(R"(^\s*(\d+)\s)");
    std::vector<int> printed;
    for (const QString& page : pages) {
        // Collapses line breaks and runs of spaces, so a word is found whichever line of its row
        // it landed on.
        const QString flat = QString(page).simplified();
        for (const QString& line : page.split('\n')) {
            const auto match = rowPattern.match(line);
            // The limit keeps out other lines that start with a number, such as a 4006 or 20240115
            // standing first on a line.
            if (match.hasMatch() && match.captured(1).toInt() <= kClients) {
                const int number = match.captured(1).toInt();
                printed.push_back(number);
                if (number % 2 == 0) {
                    // Even clients have the long address, so the page with the number must also
                    // hold that part of it.
                    EXPECT_TRUE(flat.contains("проспект")) << number;
                }
            }
        }
    }
    std::vector<int> expected(kClients);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(printed, expected);
}

// A page drawn on its own, as the preview draws it, is the same page the whole print has.
TEST_F(ClientListPrinterTest, APageDrawnAloneMatchesThePrintedPage) {
    for (int number = 1; number <= 300; ++number) {
        AddClient(number, NameOf(number));
    }
    const QStringList printed = PdfPages(Print());
    // At least four pages, so that page index 2, used below, is neither the first nor the last.
    ASSERT_GT(printed.size(), 3);

    ClientListPrinter list = MakePrinter();
    const QString single = NextPdf();
    QPdfWriter writer(single);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(1200);
    QPrinter reference(QPrinter::HighResolution);
    MakePdfPrinter(reference, NextPdf());
    // The layout is worked out for the reference printer's page size and resolution, the same
    // setup the whole print used. It must be done before PaintPage, which draws a page of that
    // layout.
    ASSERT_EQ(list.Paginate(QSize(reference.width(), reference.height()), reference.resolution()),
              printed.size());
    // The writer gets the reference printer's margins before the painter opens the page, so both
    // draw on the same area.
    writer.setPageMargins(reference.pageLayout().margins(), reference.pageLayout().units());
    QPainter painter(&writer);
    // Pages count from 0, so this is the third one, printed[2] below.
    list.PaintPage(painter, 2);
    // Ending the painter completes the PDF, which has to happen before it is read.
    painter.end();
    // Spacing in the extracted text may differ between the two files, so just the words and their
    // order are compared.
    EXPECT_EQ(PdfPages(single).value(0).simplified(), printed[2].simplified());
}

// Hidden columns are left out and the rest printed in the order given, sharing the page.
TEST_F(ClientListPrinterTest, PrintsOnlyTheColumnsGivenInTheirOrder) {
    AddClient(5, "Сидоренко Ия", "Омск");
    ClientListPrinter list = MakePrinter();
    // Name, number and date, in that order. Columns 2 and 3, the address and the account, are left
    // out.
    list.SetColumns({1, 0, 4});
    const QStringList pages = PdfPages(Print(std::move(list)));
    ASSERT_EQ(pages.size(), 1);
    // The dot does not match a line break, so the three headings must stand on one line in this
    // order.
    EXPECT_TRUE(pages[0].contains(QRegularExpression("ФИО.*№.*Дата"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QRegularExpression("Сидоренко Ия +5 +20240115")));
    // A heading word and the cell text of both hidden columns. The account is 4000 + 5.
    for (const char* hidden : {"Почтовые", "Омск", "Расчётный", "4005"}) {
        EXPECT_FALSE(pages[0].contains(QString::fromUtf8(hidden))) << hidden;
    }
}

TEST_F(ClientListPrinterTest, ColumnsKeepTheListsProportions) {
    struct Case {
        ClientListPrinter::Widths widths;
        ClientListPrinter::Widths expected;
    };
    const Case cases[] = {
        {{50, 150, 70, 70, 70}, {50, 150, 70, 70, 70}},
        {{100, 100, 100, 100, 100}, {1, 1, 1, 1, 1}},
        {{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}}, // all dragged shut: shared evenly
        {{10, 300, 10, 10, 10}, {10, 300, 10, 10, 10}},
    };
    AppendMarkerRow(m_table);
    for (const Case& c : cases) {
        const auto ratios = ColumnRatios(Print(c.widths));
        ASSERT_TRUE(ratios);
        // Ratios are taken to column 0, so the list of ratios starts at column 1. For widths 50
        // and 150 the ratio must be 3, give or take 0.06.
        for (int column = 1; column < 4; ++column) {
            const double expected = double(c.expected[column]) / c.expected[0];
            EXPECT_NEAR((*ratios)[column - 1], expected, 0.02 * expected)
                << "column " << column << " widths " << c.widths[0] << "," << c.widths[1];
        }
    }
}

TEST_F(ClientListPrinterTest, PrintingLeavesTheTableAsItWas) {
    for (int number = 1; number <= 60; ++number) {
        AddClient(number, NameOf(number));
    }
    m_table.SelectRow(3);
    int notifications = 0;
    // Set after the row is selected, so that the selection itself is not counted as a change.
    m_table.SetObserver([&](const ClientTable::Change&) { ++notifications; });

    Print();

    EXPECT_EQ(notifications, 0);
    ASSERT_EQ(m_table.GetRowCount(), 60);
    for (int row = 0; row < 60; ++row) {
        EXPECT_EQ(m_table.GetCellText(row, 1), Cp(NameOf(row + 1)));
        // Row 3 must still be selected and no other row may have become so.
        EXPECT_EQ(m_table.IsRowSelected(row), row == 3) << row;
    }
}

TEST_F(ClientListPrinterTest, RefusesADeviceThatCannotOpen) {
    // The folder in the path does not exist, so the file cannot be created, and Print must report
    // that by returning false.
    QPdfWriter writer(m_dir.filePath("no such folder/list.pdf"));
    ClientListPrinter list(m_table, Headings(kClientHeadings), kSeedWidths, kListTitle,
                           kDocumentTitle);
    EXPECT_FALSE(list.Print(writer));
}

} // namespace
