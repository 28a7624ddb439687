// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ClientListPrinter.h"

#include "ClientColumns.h"
#include "ClientTable.h"
#include "Cp1251.h"
#include "PrintTestSupport.h"
#include "ShellTestSupport.h"

#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <numeric>

namespace {

const QString kListTitle = "Список клиентов фирмы";
const QString kDocumentTitle = "Клиенты.qdo";
const char* const kSurnames[] = {"Иванов", "Петрова", "Сидоренко", "Ёлкин", "Щукина", "Жуков"};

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
        list << QString::fromUtf8(heading.data(), static_cast<qsizetype>(heading.size()));
    }
    return list;
}

class ClientListPrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp(); // fonts and painting need an application object
        ASSERT_TRUE(m_dir.isValid());
    }

    void AddClient(int number, const std::string& name, const std::string& postal = "Москва") {
        const std::string cells[] = {std::to_string(number), Cp(name), Cp(postal),
                                     std::to_string(4000 + number), "20240115"};
        m_table.AppendRow({cells[0], cells[1], cells[2], cells[3], cells[4]});
    }

    static std::string NameOf(int number) {
        return kSurnames[number % std::size(kSurnames)] + std::string(" Ия ") +
               std::to_string(number);
    }

    QString Print(const ClientListPrinter::Widths& widths = kColumnWidths) {
        const QString path = m_dir.filePath(QString("list%1.pdf").arg(++m_printed));
        QPrinter printer(QPrinter::HighResolution);
        MakePdfPrinter(printer, path);
        const ClientListPrinter list(m_table, Headings(kClientHeadings), widths, kListTitle,
                                     kDocumentTitle);
        EXPECT_TRUE(list.Print(printer));
        return path;
    }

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
            EXPECT_TRUE(match.captured(2).contains(QString::fromStdString(NameOf(number))))
                << line.toStdString();
            printed.push_back(number);
            ++rows;
        }
        rowsOnPage.push_back(rows);
    }
    std::vector<int> expected(kClients);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(printed, expected);
    for (int page = 1; page + 1 < pageCount; ++page) {
        EXPECT_EQ(rowsOnPage[page], rowsOnPage[0]) << "page " << page + 1;
    }
    EXPECT_EQ(pageCount, (kClients + rowsOnPage[0] - 1) / rowsOnPage[0]);
}

TEST_F(ClientListPrinterTest, OverlongNameIsElidedInsideItsColumn) {
    std::string name;
    while (name.size() < 99 * 2) {
        name += "Константинопольский";
    }
    name.resize(99 * 2); // two UTF-8 bytes a letter: 99 bytes once in Windows-1251
    ASSERT_EQ(Cp(name).size(), 99U);
    AddClient(1, name, "Самара");

    const std::vector<PdfWord> words = PdfWords(Print());
    const PdfWord* cell = FindWord(words, "Констант");
    const PdfWord* next = FindWord(words, "Самара");
    const PdfWord* nextHeading = FindWord(words, "Почтовые");
    ASSERT_TRUE(cell && next && nextHeading);
    EXPECT_TRUE(cell->text.endsWith(QChar(0x2026))) << cell->text.toStdString();
    EXPECT_GT(cell->text.size(), 8);
    EXPECT_LT(cell->text.size(), 99);
    EXPECT_LT(cell->xMax, next->xMin);
    EXPECT_NEAR(next->xMin, nextHeading->xMin, 1.0);
    EXPECT_NEAR(next->yMin, cell->yMin, 1.0);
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
    m_table.SetObserver([&](const ClientTable::Change&) { ++notifications; });

    Print();

    EXPECT_EQ(notifications, 0);
    ASSERT_EQ(m_table.GetRowCount(), 60);
    for (int row = 0; row < 60; ++row) {
        EXPECT_EQ(m_table.GetCellText(row, 1), Cp(NameOf(row + 1)));
        EXPECT_EQ(m_table.IsRowSelected(row), row == 3) << row;
    }
}

TEST_F(ClientListPrinterTest, RefusesADeviceThatCannotOpen) {
    QPdfWriter writer(m_dir.filePath("no such folder/list.pdf"));
    const ClientListPrinter list(m_table, Headings(kClientHeadings), kColumnWidths, kListTitle,
                                 kDocumentTitle);
    EXPECT_FALSE(list.Print(writer));
}

} // namespace
