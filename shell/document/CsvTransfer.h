// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Message.h"

#include <QString>

#include <string>
#include <vector>

class CQuendoDoc;
class CsvImport;

// CSV import, export and paste on the document's table. Every dialog goes to the document's
// user.
class CsvTransfer {
public:
    explicit CsvTransfer(CQuendoDoc& document) : m_document(document) {}

    // Asks for a file, shows what it holds, and appends the good rows when the user agrees.
    void Import();
    // Asks for a file and its options and writes the clients there; shownRows, when given, are
    // the rows a filter shows, in the order shown.
    void Export(const std::vector<int>* shownRows);
    // Appends the rows of clipboard text at once; a preview first only when some are bad.
    void Paste(std::string utf8);

private:
    void AddRows(CsvImport& import, bool askFirst, const PluralText& stepName);

    CQuendoDoc& m_document;
};
