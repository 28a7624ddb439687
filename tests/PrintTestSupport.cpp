// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintTestSupport.h"

#include "ClientTable.h"
#include "Cp1251.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One distinct letter for each column, in column order. ColumnRatios finds a column by its letter,
// so a page to be measured should have no earlier word starting with one of them.
constexpr std::array<const char*, 5> kColumnMarkers = {"Ы", "Ж", "Щ", "Ю", "Э"};

// Waits without a time limit. A failed start or a nonzero exit code marks the test as failed but
// does not stop it, so callers still get whatever was printed, perhaps nothing, and have to cope
// with that.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(-1);
    EXPECT_TRUE(finished && process.exitCode() == 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

int PdfPageCount(const QString& pdf) {
    const auto match = QRegularExpression(R"(Pages:\s+(\d+))").match(Run("pdfinfo", {pdf}));
    // The -1 cannot be mistaken for a real page count.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

std::optional<QSizeF> PdfPageSize(const QString& pdf) {
    const auto match =
        QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+))").match(Run("pdfinfo", {pdf}));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // The numbers are in points: "Page size: 595 x 842" gives a width of 595 and a height of 842.
    return QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
}

QStringList PdfPages(const QString& pdf) {
    // pdftotext ends each page with a form feed, so two pages split into three pieces, the last
    // one empty. Only that one piece is dropped, so a blank last page still counts.
    QStringList pages = Run("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"}).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}

std::vector<PdfWord> PdfWords(const QString& pdf) {
    // The words come from the first page alone, as -f 1 and -l 1 ask.
    const QString html =
        Run("pdftotext", {"-bbox", "-enc", "UTF-8", "-f", "1", "-l", "1", pdf, "-"});
    static const QRegularExpression wordPattern(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    for (const auto& match : wordPattern.globalMatch(html)) {
        // The groups are captured as xMin, yMin, xMax and text, but stored as text, xMin, xMax and
        // yMin.
        words.push_back({match.captured(4), match.captured(1).toDouble(),
                         match.captured(3).toDouble(), match.captured(2).toDouble()});
    }
    return words;
}

// The result points into the caller's vector, so it is valid only while that vector lives
// unchanged. It is null when no word matches.
const PdfWord* FindWord(const std::vector<PdfWord>& words, const QString& prefix) {
    const auto found = std::find_if(words.begin(), words.end(), [&](const PdfWord& word) {
        return word.text.startsWith(prefix);
    });
    return found == words.end() ? nullptr : &*found;
}

void MakePdfPrinter(QPrinter& printer, const QString& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

void AppendMarkerRow(ClientTable& table) {
    std::array<std::string, 5> cells;
    // The cells are handed to the table in Cp1251, so the UTF-8 markers are converted first.
    std::transform(kColumnMarkers.begin(), kColumnMarkers.end(), cells.begin(),
                   [](const char* marker) { return Utf8ToCp1251(marker).value(); });
    table.AppendRow({cells[0], cells[1], cells[2], cells[3], cells[4]});
}

// Five left edges make four gaps, and the last three are divided by the first. Edges at 50, 100,
// 250, 300 and 400 give 3, 1 and 2. Being ratios, they stay the same when the page is scaled. If a
// marker is missing from the first page, there is no result.
std::optional<std::array<double, 3>> ColumnRatios(const QString& pdf) {
    const std::vector<PdfWord> words = PdfWords(pdf);
    std::array<double, 5> lefts{};
    for (std::size_t column = 0; column < lefts.size(); ++column) {
        const PdfWord* word = FindWord(words, QString::fromUtf8(kColumnMarkers[column]));
        if (word == nullptr) {
            return std::nullopt;
        }
        lefts[column] = word->xMin;
    }
    std::array<double, 3> ratios{};
    for (std::size_t column = 1; column <= ratios.size(); ++column) {
        ratios[column - 1] = (lefts[column + 1] - lefts[column]) / (lefts[1] - lefts[0]);
    }
    return ratios;
}
