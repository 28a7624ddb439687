// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <span>

// One row per command: everything the menus, the keys, the toolbar, the status-bar prompts and
// the tool tips show. Texts are UTF-8; "&" marks the mnemonic.
struct CommandEntry {
    int id;
    const char* menuText; // nullptr: the command has no menu item
    const char* key;      // nullptr: no key
    bool keyShown;        // whether the menu item shows its key
    int button;           // place on the toolbar, 1 to 8; 0: none
    const char* prompt;
    const char* toolTip; // nullptr: none
};

struct MenuPopup {
    const char* title;
    std::span<const int> items;         // command ids; 0 is a separator
    const MenuPopup* submenu = nullptr; // after the items and a separator
};

// A command id and what runs it; the object that serves the command lists it, and the
// application hands it to the window that issues it.
struct CommandHandler {
    int id;
    std::function<void()> run;
};

std::span<const CommandEntry> Commands();
// nullptr for an id the table does not know.
const CommandEntry* FindCommand(int id);
std::span<const MenuPopup> MainMenu();
// Command ids left to right; 0 is a separator.
std::span<const int> ToolbarLayout();
