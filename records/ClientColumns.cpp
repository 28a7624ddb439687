#include "ClientColumns.h"

#include "ClientTable.h"
#include "Cp1251.h"

void ResetClientColumns(ClientTable& table, const ClientHeadings& headings) {
    table.SetReportMode();
    table.DeleteAllRows();
    for (int i = 0; i < 5; ++i) {
        table.RemoveColumn(0);
    }
    for (int i = 0; i < 5; ++i) {
        table.AddColumn(i, Utf8ToCp1251(headings[i]).value_or(""), kColumnWidths[i]);
    }
}
