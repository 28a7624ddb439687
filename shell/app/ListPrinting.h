// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CommandTable.h"

#include <vector>

class CQuendoView;
class ClientListPrinter;
class QPrinter;
class QWidget;

// Print and print preview of the view's list. Paper is portrait, landscape for the six columns of
// a format-2 list; a preview draws only the pages it shows; printing runs beside the window, with
// the progress box and its Cancel.
std::vector<CommandHandler> ListPrintingHandlers(CQuendoView& view);

enum class PrintResult { Printed, Failed, Cancelled };
// Every page onto printer on a thread of its own, the progress box over owner after half a
// second; Cancelled when the user pressed its Cancel.
PrintResult PrintWithProgress(QWidget* owner, ClientListPrinter& pages, QPrinter& printer);
