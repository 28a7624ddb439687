// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class ClientTable;
class QPrinter;

// What a test printed, read back from the PDF file with poppler's pdfinfo and pdftotext.

// -1 when pdfinfo cannot read the file.
int PdfPageCount(const QString& pdf);
// The first page's size in points; empty when pdfinfo does not say.
std::optional<QSizeF> PdfPageSize(const QString& pdf);
// Each page's text with the layout kept, one printed line per text line.
QStringList PdfPages(const QString& pdf);

struct PdfWord {
    QString text;
    double xMin = 0;
    double xMax = 0;
    double yMin = 0;
};
// Every word of the first page with where it stands, in points.
std::vector<PdfWord> PdfWords(const QString& pdf);
const PdfWord* FindWord(const std::vector<PdfWord>& words, const QString& prefix);

// A4 pages into a PDF file at path.
void MakePdfPrinter(QPrinter& printer, const QString& path);

// A row of one-letter cells: it fits the narrowest column, so each letter stands at its column's
// left edge, and no other printed word starts with one of them.
void AppendMarkerRow(ClientTable& table);
// Columns 1 to 3's widths against column 0's, from where the marker row stands on the first
// page; empty when a marker is missing.
std::optional<std::array<double, 3>> ColumnRatios(const QString& pdf);
