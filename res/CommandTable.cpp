// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandTable.h"

#include "Resource.h"

#include <algorithm>

namespace {

constexpr CommandEntry kCommands[] = {
    {ID_FILE_NEW, "Созд&ать", "Ctrl+N", true, 1, "Create a new document", "Создать"},
    {ID_FILE_OPEN, "&Открыть...", "Ctrl+O", true, 2, "Open an existing document", "Открыть"},
    {ID_FILE_SAVE, "&Сохранить", "Ctrl+S", true, 3, "Save the active document", "Сохранить"},
    {ID_FILE_SAVE_AS, "Сохранить &как...", nullptr, false, 0,
     "Save the active document with a new name", "Сохранить как"},
    {ID_FILE_IMPORT_CSV, "&Импорт из CSV...", nullptr, false, 0, "Добавить клиентов из файла CSV",
     "Импорт"},
    {ID_FILE_EXPORT_CSV, "&Экспорт в CSV...", nullptr, false, 0, "Сохранить клиентов в файл CSV",
     "Экспорт"},
    {ID_FILE_PRINT_SETUP, nullptr, nullptr, false, 0, "Change the printer and printing options",
     "Print Setup"},
    {ID_FILE_PRINT, "&Печать...", "Ctrl+P", true, 7, "Print the active document", "Печать"},
    {ID_FILE_PRINT_PREVIEW, "П&росмотр", nullptr, false, 0, "Display full pages", "Print Preview"},
    {ID_FILE_MRU_FILE1, "Recent File", nullptr, false, 0, "Open this document", nullptr},
    {ID_APP_EXIT, "В&ыход", nullptr, false, 0, "Quit the application; prompts to save documents",
     "Exit"},
    {ID_VIEW_TOOLBAR, "&Пвнель инструментов", nullptr, false, 0, "Show or hide the toolbar",
     "Toggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "&Строка состояния", nullptr, false, 0, "Show or hide the status bar",
     "Toggle StatusBar"},
    {ID_CLIENT_INPUT, "&Ввод информации о клиенте...", "F1", false, 4, "Ввод информации о клиенте",
     "Добавить"},
    {ID_CLIENT_DELETE, "&Удаление...", "F2", false, 5, "Удаление информации о клиенте фирмы",
     "Удалить"},
    {ID_CLIENT_SEARCH, "&Поиск...", "F3", false, 6, "Поиск информации о клиенте", "Поиск"},
    {ID_EDIT_UNDO, "&Отменить", "Ctrl+Z", true, 0, "Undo the last action", "Undo"},
    {ID_EDIT_REDO, "Пов&торить", "Ctrl+Y", true, 0, "Redo the previously undone action", "Redo"},
    {ID_CLIENT_EDIT, "&Изменить...", "F4", true, 0, "Изменение информации о выбранном клиенте",
     "Изменить"},
    {ID_CLIENT_DELETE_SELECTED, "Удалить в&ыделенные", "Del", true, 0,
     "Удаление выделенных клиентов", "Удалить выделенные"},
    {ID_EDIT_COPY, "&Копировать", "Ctrl+C", true, 0,
     "Copy the selection and put it on the Clipboard", "Копировать"},
    {ID_EDIT_PASTE, "Вст&авить", "Ctrl+V", true, 0, "Insert Clipboard contents", "Вставить"},
    {ID_EDIT_SELECT_ALL, "Выделить в&сё", "Ctrl+A", true, 0, "Select the entire document",
     "Select All"},
    {ID_CLIENT_FILTER, "От&бор", "Ctrl+F", true, 0,
     "Показать только клиентов, в которых встречается текст", "Отбор"},
    {ID_EDIT_FIND_DUPLICATES, "&Найти двойников...", nullptr, false, 0,
     "Найти клиентов, которые могут быть записаны дважды", "Двойники"},
    {ID_APP_ABOUT, "&О программе...", nullptr, false, 8,
     "Display program information, version number and copyright", "О программе..."},
};

constexpr int kFileItems[] = {ID_FILE_NEW,
                              ID_FILE_OPEN,
                              ID_FILE_SAVE,
                              ID_FILE_SAVE_AS,
                              ID_FILE_IMPORT_CSV,
                              ID_FILE_EXPORT_CSV,
                              0,
                              ID_FILE_PRINT,
                              ID_FILE_PRINT_PREVIEW,
                              0,
                              ID_FILE_MRU_FILE1,
                              0,
                              ID_APP_EXIT};
constexpr int kViewItems[] = {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR};
constexpr int kEditItems[] = {ID_EDIT_UNDO,
                              ID_EDIT_REDO,
                              0,
                              ID_CLIENT_INPUT,
                              ID_CLIENT_DELETE,
                              ID_CLIENT_SEARCH,
                              0,
                              ID_CLIENT_EDIT,
                              ID_CLIENT_DELETE_SELECTED,
                              0,
                              ID_EDIT_COPY,
                              ID_EDIT_PASTE,
                              ID_EDIT_SELECT_ALL,
                              0,
                              ID_CLIENT_FILTER,
                              ID_EDIT_FIND_DUPLICATES};
constexpr int kHelpItems[] = {ID_APP_ABOUT};

constexpr MenuPopup kMenu[] = {
    {"&Файл", kFileItems},
    {"&Вид", kViewItems},
    {"&Редактирование", kEditItems},
    {"&Помощь", kHelpItems},
};

constexpr int kToolbar[] = {ID_FILE_NEW,      ID_FILE_OPEN,
                            ID_FILE_SAVE,     0,
                            ID_CLIENT_INPUT,  ID_CLIENT_DELETE,
                            ID_CLIENT_SEARCH, 0,
                            ID_FILE_PRINT,    0,
                            ID_APP_ABOUT};

} // namespace

std::span<const CommandEntry> Commands() {
    return kCommands;
}

const CommandEntry* FindCommand(int id) {
    const auto* found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                     [id](const CommandEntry& entry) { return entry.id == id; });
    return found == std::end(kCommands) ? nullptr : found;
}

std::span<const MenuPopup> MainMenu() {
    return kMenu;
}

std::span<const int> ToolbarLayout() {
    return kToolbar;
}
