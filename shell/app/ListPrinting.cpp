// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ListPrinting.h"

#include "Resource.h"
#include "dialogs/ProgressBox.h"
#include "view/ClientListPrinter.h"
#include "view/ListPreviewDialog.h"
#include "view/QuendoView.h"

#include <QCoreApplication>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// Six columns of a format-2 list need the width of a landscape page; five fit a portrait one.
QPageLayout::Orientation PageOrientation(const CQuendoView& view) {
    return view.model()->columnCount() > 5 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// Used by both direct printing and the preview. Only a failure is reported; after a cancel the
// user already knows.
void PrintAndReport(CQuendoView& view, QPrinter& printer) {
    const std::unique_ptr<ClientListPrinter> pages = view.ListPrinter();
    if (PrintWithProgress(view.window(), *pages, printer) == PrintResult::Failed) {
        view.ReportPrintFailure(printer);
    }
}

void OnFilePrint(CQuendoView& view) {
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so that the dialog starts from this orientation and the user's
    // changes there come after it.
    printer.setPageOrientation(PageOrientation(view));
    QPrintDialog dialog(&printer, view.window());
    if (dialog.exec() == QDialog::Accepted) {
        PrintAndReport(view, printer);
    }
}

void OnFilePrintPreview(CQuendoView& view) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(PageOrientation(view));
    const std::unique_ptr<ClientListPrinter> pages = view.ListPrinter();
    ListPreviewDialog preview(*pages, printer, view.window());
    // The real run gets the same printer object, so page settings made during the preview carry
    // over; PrintAndReport asks the view for a new set of pages.
    if (preview.exec() == QDialog::Accepted) {
        PrintAndReport(view, printer);
    }
}

} // namespace

// The handlers hold the view by reference, so it must outlive them.
std::vector<CommandHandler> ListPrintingHandlers(CQuendoView& view) {
    return {{ID_FILE_PRINT, [&view] { OnFilePrint(view); }},
            {ID_FILE_PRINT_PREVIEW, [&view] { OnFilePrintPreview(view); }}};
}

// Print only tells success from no success; the cancelled flag, set in the progress callback,
// separates a cancel from a failure. Both flags are locals captured by reference, so the work must
// be over when RunWithProgressBox returns.
PrintResult PrintWithProgress(QWidget* owner, ClientListPrinter& pages, QPrinter& printer) {
    bool printed = false;
    bool cancelled = false;
    RunWithProgressBox(owner,
                       QCoreApplication::translate("ListPrinting", "Печать списка клиентов..."),
                       [&](const WorkProgress& progress) {
                           printed = pages.Print(printer, [&](int done, int total) {
                               // A false from progress means Cancel; passing it on as the
                               // callback's own result asks Print to stop.
                               cancelled = !progress(static_cast<std::size_t>(done),
                                                     static_cast<std::size_t>(total));
                               return !cancelled;
                           });
                       });
    // Tested before cancelled: a Cancel pressed too late to stop the last page still counts as
    // Printed.
    if (printed) {
        return PrintResult::Printed;
    }
    if (!cancelled) {
        return PrintResult::Failed;
    }
    // A file with the first pages only would pass for the list.
    if (!printer.outputFileName().isEmpty()) {
        // The name is set only for output to a file; on a paper printer there is nothing to
        // remove.
        QFile::remove(printer.outputFileName());
    }
    return PrintResult::Cancelled;
}
