// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientColumns.h"

#include "ClientTable.h"
#include "Cp1251.h"

#include <string>

namespace {

using Cp1251Headings = std::array<std::string, 5>;

Cp1251Headings Convert(const ClientHeadings& headings) {
    Cp1251Headings converted;
    for (std::size_t i = 0; i < headings.size(); ++i) {
        converted[i] = Utf8ToCp1251(headings[i]).value_or("");
    }
    return converted;
}

// Every load sets the headings; the usual set is converted once, any other into other.
const Cp1251Headings& Headings(const ClientHeadings& headings, Cp1251Headings& other) {
    static const Cp1251Headings usual = Convert(kClientHeadings);
    if (headings == kClientHeadings) {
        return usual;
    }
    other = Convert(headings);
    return other;
}

} // namespace

void ResetClientColumns(ClientTable& table, const ClientHeadings& headings) {
    table.SetReportMode();
    table.DeleteAllRows();
    for (int i = 0; i < 5; ++i) {
        table.RemoveColumn(0);
    }
    Cp1251Headings other;
    const Cp1251Headings& converted = Headings(headings, other);
    for (int i = 0; i < 5; ++i) {
        table.AddColumn(i, converted[i], kColumnWidths[i]);
    }
}
