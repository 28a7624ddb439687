// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/CsvTransfer.h"

#include "AtomicFile.h"
#include "CsvWriter.h"
#include "document/CountText.h"
#include "document/CsvImport.h"
#include "document/DocumentUser.h"
#include "document/FileErrors.h"
#include "document/QuendoDoc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Moves clients between CSV text and the document's table, in both directions. A chosen file or
// pasted text is parsed into a CsvImport, and both then share one path: a preview where asked for,
// a format conversion where needed, the append as an undoable step, and last the selection of the
// new rows. Writing goes the other way: the user's choice fixes the rows and options, and an
// atomic writer takes the bytes while progress is shown.
enum class ExportOutcome { Written, Cancelled, Failed };

} // namespace

void CsvTransfer::Import() {
    const QString path = m_document.User().GetImportFileName();
    if (path.isEmpty()) {
        return;
    }
    CsvImport import;
    import.SetFormat(m_document.Table().Format());
    import.SetList(m_document.Table());
    // OpenFile answers with the reason for a failure, so an empty string means the file is open.
    if (const QString error = import.OpenFile(path); !error.isEmpty()) {
        m_document.User().ShowError(error);
        return;
    }
    if (import.Read(CsvEncoding::Auto, 0, CsvHeader::Auto, m_document.User())) {
        AddRows(import, true, kImportStep);
    }
}

// Pasted text is read as UTF-8, so only the separator is chosen here: text with a tab anywhere is
// split at tabs, and other text passes 0, as Import does.
void CsvTransfer::Paste(std::string utf8) {
    if (utf8.empty()) {
        return;
    }
    // A spreadsheet's cells come as tab-separated lines, and one comma in each would tie.
    const char separator = utf8.find('\t') != std::string::npos ? '\t' : 0;
    CsvImport import;
    import.SetFormat(m_document.Table().Format());
    import.SetList(m_document.Table());
    import.SetText(std::move(utf8));
    if (import.Read(CsvEncoding::Utf8, separator, CsvHeader::Auto, m_document.User())) {
        // Bad rows, and warnings given at entry, are shown before anything is added.
        const bool ask = import.Report().badRowCount > 0 || import.Report().error.has_value() ||
                         import.WarningCount() > 0;
        AddRows(import, ask, kPasteStep);
    }
}

// The report and the rows are looked at only after the preview, because the dialog gets the import
// itself and may change it.
void CsvTransfer::AddRows(CsvImport& import, bool askFirst, const PluralText& stepName) {
    if (askFirst && !m_document.User().RunImportPreview(import)) {
        return;
    }
    if (!import.Report().error && import.Rows().GetRowCount() > 0) {
        // The conversion is a step of its own before the rows', so that undo can take back the
        // rows alone.
        if (import.Converts()) {
            if (const auto refusal = m_document.ConvertFormat(ClientFormat::Two)) {
                m_document.User().ShowError(ConversionRefusalText(*refusal, ClientFormat::Two));
                return;
            }
        }
        // Both numbers are taken before the append, while the row count is still the index of the
        // first new row: 10 rows and 3 imported give first 10, and rows 10 to 12 are shown as
        // added.
        const int count = import.Rows().GetRowCount();
        const int first = m_document.Table().GetRowCount();
        m_document.AppendClients(import.Rows(), CountedText(stepName, count));
        m_document.ShowAddedClients(first, count, import.RepeatedNumbers());
    }
}

void CsvTransfer::Export(const std::vector<int>* shownRows) {
    // Beside the client file and named after it.
    const QString path = m_document.GetPathName();
    // Only the last suffix is replaced, so "list.2.dat" suggests "list.2.csv" in the same folder.
    // A list without a file suggests its title, with no folder.
    const QString suggested =
        path.isEmpty()
            ? m_document.GetTitle() + ".csv"
            : QFileInfo(path).dir().filePath(QFileInfo(path).completeBaseName() + ".csv");
    const std::optional<CsvExportChoice> choice =
        m_document.User().GetExportChoice(suggested, shownRows != nullptr);
    if (!choice) {
        return;
    }
    const std::vector<int>* rows = choice->shownOnly ? shownRows : nullptr;
    const ClientTable& table = m_document.Table();
    // Failed is the starting value, so a run that ends without setting an outcome is reported as
    // an error. The work fills both variables by reference, and they are read as soon as
    // RunWithProgress returns.
    ExportOutcome outcome = ExportOutcome::Failed;
    QString reason;
    const std::string target = QFile::encodeName(choice->path).toStdString();
    const QString label = QCoreApplication::translate("CsvTransfer", "Запись файла CSV...");
    m_document.User().RunWithProgress(label, [&](const WorkProgress& progress) {
        // The same durable save as a client file's: a cancel or a failure leaves the old file.
        AtomicFileWriter file;
        ClientFileError error = file.Begin(target);
        if (!error) {
            CsvWriteOptions options = choice->options;
            options.progress = progress;
            const CsvWriteResult result = WriteCsv(
                table, m_document.Headings(), options,
                [&](std::string_view bytes) { return file.Write(bytes.data(), bytes.size()); },
                rows);
            if (result == CsvWriteResult::Cancelled) {
                outcome = ExportOutcome::Cancelled;
                return;
            }
            // Having written every byte is not yet success: the commit can still fail, and its
            // error is handled like a write error.
            error = result == CsvWriteResult::Written ? file.Commit() : file.Failure();
        }
        if (error) {
            reason = file.FailureErrno() != 0 ? SystemErrorText(file.FailureErrno())
                                              : Translated(SaveFailureDetail(*error));
            return;
        }
        outcome = ExportOutcome::Written;
    });
    // A cancelled export ends without a message, since the user asked for it.
    if (outcome == ExportOutcome::Failed) {
        m_document.User().ShowError(
            CsvExportErrorText(QDir::toNativeSeparators(choice->path), reason));
    }
}
