// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Opens the client dialogs on the document's table; the application supplies the real ones.
class ClientDialogFactory {
public:
    enum class Kind { Input, Delete, Search, Edit };

    virtual ~ClientDialogFactory() = default;
    // Modal: returns when the user has ended the dialog. Whatever the user did is already in
    // the table, so there is no result.
    virtual void RunClientDialog(Kind kind) = 0;
};
