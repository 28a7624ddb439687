// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvTestSupport.h"

#include <gtest/gtest.h>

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
    work([this](std::size_t, std::size_t) { return ++progressCalls != cancelAtCall; });
}
