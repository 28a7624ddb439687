// SPDX-License-Identifier: GPL-3.0-or-later
// The input and edit dialogs' entries into the list: the checks of the list's format, the
// warnings a clerk may overrule, and the conversion that a client format 1 cannot hold asks for.
#include "document/QuendoDoc.h"

#include "ProgramTranslation.h"
#include "Requisites.h"
#include "document/ClientSteps.h"
#include "document/Cp1251Text.h"

#include <algorithm>

namespace {

bool IsNumberField(int field) {
    return field == IDC_CLIENT_NUMBER || field == IDC_CLIENT_ACCOUNT || field == IDC_CLIENT_DATE;
}

// What a format-1 list refuses when format 2 cannot hold the entries either: a number field's own
// refusal, as the list always gave it; a text's by format 2's limit, the real one now that the
// list can be converted; and a field after one that needs format 2 by format 2's rules.
EntryRefusal Format1Refusal(const EntryRefusal& one, const EntryRefusal& two) {
    return one.field == two.field && IsNumberField(one.field) ? one : two;
}

records::EntryOutcome Refused(const EntryRefusal& refusal) {
    return {refusal, -1, false};
}

} // namespace

std::optional<ClientEntryOutcome> CQuendoDoc::PrepareEntry(const ClientEntries& entries,
                                                           std::string_view bik, int row) {
    const bool one = m_table.Format() == ClientFormat::One;
    std::optional<EntryRefusal> refusal1;
    if (one) {
        std::array<std::string, ClientTable::kCellCount> five;
        refusal1 = CheckClientEntries(entries, five);
        if (!refusal1) {
            return std::nullopt;
        }
    }
    ClientCells2 cells;
    const ClientEntries2 six = {entries[0], entries[1], entries[2], entries[3], entries[4], bik};
    if (const auto refusal2 = CheckClientEntries2(six, cells)) {
        return Refused(one ? Format1Refusal(*refusal1, *refusal2) : *refusal2);
    }
    std::optional<Message> misfit;
    if (one) {
        ClientTable::Cells views;
        std::copy(cells.begin(), cells.end(), views.begin());
        misfit = Format1Misfit(views);
        // What format 2 only writes differently (blanks inside an account) is refused as ever.
        if (!misfit) {
            return Refused(*refusal1);
        }
    }
    // An edit that leaves the account and the БИК as they were is not warned about again.
    const bool requisitesTyped =
        row < 0 || cells[3] != m_table.CellView(row, 3) || cells[5] != m_table.CellView(row, 5);
    if (const auto warning = AccountWarning(cells[3], cells[5]); warning && requisitesTyped) {
        const QString question = Translated(*warning) + '\n' + tr("Сохранить как введено?");
        if (m_user.AskChoice(question, {tr("Сохранить"), tr("Исправить")}) != 0) {
            return ClientEntryOutcome({}, IDC_CLIENT_ACCOUNT);
        }
    }
    if (one) {
        const QString question =
            tr("Клиент не помещается в формат 1: %1. Перевести список в формат 2?")
                .arg(Translated(*misfit));
        if (m_user.AskChoice(question, {tr("Перевести"), tr("Отмена")}) != 0) {
            return ClientEntryOutcome({}, refusal1->field);
        }
        if (const auto refused = ConvertFormat(ClientFormat::Two)) {
            m_user.ShowError(ConversionRefusalText(*refused, ClientFormat::Two));
            return ClientEntryOutcome({}, refusal1->field);
        }
    }
    return std::nullopt;
}

ClientEntryOutcome CQuendoDoc::AddClient(const ClientEntries& entries, std::string_view bik) {
    if (auto ended = PrepareEntry(entries, bik, -1)) {
        return *ended;
    }
    const records::EntryOutcome added = records::AddClient(m_table, entries, bik);
    if (added.changed) {
        Push(new RowsStep(m_table,
                          tr("ввод клиента %1").arg(FromCp1251(m_table.CellView(added.row, 0))),
                          {added.row}));
        NoticeDuplicateNumber(added.row);
    }
    return added;
}

ClientEntryOutcome CQuendoDoc::EditClient(int row, const ClientEntries& entries,
                                          std::optional<std::string_view> bik) {
    if (row < 0 || row >= m_table.GetRowCount()) {
        return {};
    }
    // Copied: a conversion may rewrite the row's cells.
    const std::string kept(bik.value_or(m_table.CellView(row, 5)));
    if (auto ended = PrepareEntry(entries, kept, row)) {
        return *ended;
    }
    ClientTable::Capture capture;
    records::EntryOutcome edited;
    {
        ClientTable::Capturing capturing(m_table, capture);
        edited = records::EditClient(m_table, row, entries, kept);
    }
    if (!edited.changed) {
        return edited;
    }
    StoredRows after;
    after.Add(row, m_table.RowCells(row), m_table.IsRowSelected(row));
    Push(new RowsReplacedStep(m_table,
                              tr("изменение клиента %1").arg(FromCp1251(m_table.CellView(row, 0))),
                              std::move(capture.replaced), std::move(after)));
    NoticeDuplicateNumber(row);
    return edited;
}

void CQuendoDoc::NoticeDuplicateNumber(int row) {
    const std::string_view number = m_table.CellView(row, 0);
    // The scan reads only the rows whose numbers begin alike: after a sort the rows' texts lie
    // anywhere in memory.
    const std::vector<int> same =
        m_table.FindRows([&](std::string_view other) { return other == number; }, number);
    const auto other = std::find_if(same.begin(), same.end(), [&](int at) { return at != row; });
    if (other != same.end()) {
        emit StatusMessage(tr("Внимание: номер %1 уже есть у клиента в строке %2")
                               .arg(FromCp1251(number))
                               .arg(*other + 1),
                           kNoticeMilliseconds);
    }
}
