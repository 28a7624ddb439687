// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/CsvDialogs.h"

class CQuendoView;
class QWidget;

// The real dialogs of CSV import, export and paste, over the main window.
class CsvShellDialogs : public CsvDialogs {
public:
    CsvShellDialogs(QWidget& owner, CQuendoView& view) : m_owner(owner), m_view(view) {}

    QString GetImportFileName() override;
    std::optional<CsvExportChoice> GetExportChoice(const QString& suggested,
                                                   bool offerShownOnly) override;
    bool RunImportPreview(CsvImport& import) override;
    void RunWithProgress(const QString& label, const Work& work) override;

private:
    QWidget& m_owner;
    CQuendoView& m_view;
};
