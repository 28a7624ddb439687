// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvTestSupport.h"

#include "Cp1251.h"
#include "ShellTestSupport.h"
#include "dialogs/CsvPreviewDialog.h"

#include <gtest/gtest.h>

// Answers the CSV dialogs from queues and a callback that a test fills beforehand, and shows a
// real import preview over a small file it writes. Names and choices are taken from the front, so
// a test queues them in the order its commands will ask. An import or preview nobody prepared for
// fails the test, while an export with nothing queued counts as cancelled.
QString ScriptedCsvDialogs::GetImportFileName() {
    if (importNames.empty()) {
        ADD_FAILURE() << "unexpected import dialog";
        return QString();
    }
    const QString name = importNames.front();
    importNames.pop_front();
    return name;
}

std::optional<CsvExportChoice> ScriptedCsvDialogs::GetExportChoice(const QString& suggested,
                                                                   bool offerShownOnly) {
    exportSuggestions.append(suggested);
    shownOnlyOffers.push_back(offerShownOnly);
    if (exportChoices.empty()) {
        return std::nullopt;
    }
    CsvExportChoice choice = exportChoices.front();
    exportChoices.pop_front();
    return choice;
}

bool ScriptedCsvDialogs::RunImportPreview(CsvImport& import) {
    ++previews;
    if (!preview) {
        ADD_FAILURE() << "unexpected preview";
        return false;
    }
    return preview(import);
}

void ScriptedCsvDialogs::RunWithProgress(const QString& label, const Work& work) {
    labels.append(label);
    // The count is raised before it is compared, so cancelAtCall = 1 stops at the first call and 0
    // matches none. It runs on over later work until a test resets it.
    work([this](std::size_t, std::size_t) { return ++progressCalls != cancelAtCall; });
}

ShownPreview::ShownPreview(const QString& path) {
    const std::string text = "№ Клиента;ФИО Клиента;Почтовые реквизиты;Расчётный счёт;Дата "
                             "заключения договора\r\n"
                             "7;Яковлев Я.Я.;Омск;700;20070707\r\n"
                             "8;Павлов П.П.;Сочи;40702810900000000001;20080808\r\n"
                             "x;Борисов Б.Б.;Уфа;300;20030303\r\n";
    WriteBytes(path, Utf8ToCp1251(text).value_or(""));
    EXPECT_EQ(m_import.OpenFile(path), QString());
    EXPECT_TRUE(m_import.Read(CsvEncoding::Auto, 0, CsvHeader::Auto, m_dialogs));
    m_dialog = std::make_unique<CsvPreviewDialog>(
        m_import, m_dialogs,
        QStringList{"№ Клиента", "ФИО Клиента", "Почтовые реквизиты", "Расчётный счёт",
                    "Дата заключения договора"});
    m_dialog->show();
}

// Defined here because unique_ptr needs the complete CsvPreviewDialog to delete it, and the header
// only declares that class.
ShownPreview::~ShownPreview() = default;

std::vector<std::string>
FaultsOfPreview(const QString& path,
                const std::function<std::vector<std::string>(QDialog&)>& faults) {
    const ShownPreview preview(path);
    return faults(preview.Dialog());
}
