// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandTable.h"

#include "Resource.h"

#include <algorithm>

namespace {

// Holds the fixed tables that describe the commands, the menus and the toolbar, and hands them out
// as read-only views. The layouts below carry only ids, and FindCommand turns an id into its row
// of texts, key and button, so an id added to a menu or the toolbar needs a row here too. Button
// numbers run in the order in which ToolbarStrip draws its pictures: ID_CLIENT_INPUT has 4 and is
// the fourth picture. A row may have a key that its menu item does not show, as F1 to F3 do, or no
// menu text at all, as ID_FILE_PRINT_SETUP.
constexpr CommandEntry kCommands[] = {
    {ID_FILE_NEW, QT_TRANSLATE_NOOP("Resource", "Созд&ать"), "Ctrl+N", true, 1,
     QT_TRANSLATE_NOOP("Resource", "Создать новый список клиентов"),
     QT_TRANSLATE_NOOP("Resource", "Создать")},
    {ID_FILE_OPEN, QT_TRANSLATE_NOOP("Resource", "&Открыть..."), "Ctrl+O", true, 2,
     QT_TRANSLATE_NOOP("Resource", "Открыть файл клиентов"),
     QT_TRANSLATE_NOOP("Resource", "Открыть")},
    {ID_FILE_SAVE, QT_TRANSLATE_NOOP("Resource", "&Сохранить"), "Ctrl+S", true, 3,
     QT_TRANSLATE_NOOP("Resource", "Сохранить список клиентов"),
     QT_TRANSLATE_NOOP("Resource", "Сохранить")},
    {ID_FILE_SAVE_AS, QT_TRANSLATE_NOOP("Resource", "Сохранить &как..."), nullptr, false, 0,
     QT_TRANSLATE_NOOP("Resource", "Сохранить список клиентов под другим именем"),
     QT_TRANSLATE_NOOP("Resource", "Сохранить как")},
    {ID_FILE_IMPORT_CSV, QT_TRANSLATE_NOOP("Resource", "&Импорт из CSV..."), nullptr, false, 0,
     QT_TRANSLATE_NOOP("Resource", "Добавить клиентов из файла CSV"),
     QT_TRANSLATE_NOOP("Resource", "Импорт")},
    {ID_FILE_EXPORT_CSV, QT_TRANSLATE_NOOP("Resource", "&Экспорт в CSV..."), nullptr, false, 0,
     QT_TRANSLATE_NOOP("Resource", "Сохранить клиентов в файл CSV"),
     QT_TRANSLATE_NOOP("Resource", "Экспорт")},
    {ID_FILE_PRINT_SETUP, nullptr, nullptr, false, 0,
     QT_TRANSLATE_NOOP("Resource", "Выбрать принтер и параметры печати"),
     QT_TRANSLATE_NOOP("Resource", "Параметры печати")},
    {ID_FILE_PRINT, QT_TRANSLATE_NOOP("Resource", "&Печать..."), "Ctrl+P", true, 7,
     QT_TRANSLATE_NOOP("Resource", "Напечатать список клиентов"),
     QT_TRANSLATE_NOOP("Resource", "Печать")},
    {ID_FILE_PRINT_PREVIEW, QT_TRANSLATE_NOOP("Resource", "П&росмотр"), nullptr, false, 0,
     QT_TRANSLATE_NOOP("Resource", "Показать страницы перед печатью"),
     QT_TRANSLATE_NOOP("Resource", "Просмотр")},
    {ID_FILE_MRU_FILE1, QT_TRANSLATE_NOOP("Resource", "Последние файлы"), nullptr, false, 0,
     QT_TRANSLATE_NOOP("Resource", "Открыть этот файл"), nullptr},
    {ID_APP_EXIT, QT_TRANSLATE_NOOP("Resource", "В&ыход"), nullptr, false, 0,
     QT_TRANSLATE_NOOP("Resource", "Выйти из программы (с вопросом о несохранённых изменениях)"),
     QT_TRANSLATE_NOOP("Resource", "Выход")},
    {ID_VIEW_TOOLBAR, QT_TRANSLATE_NOOP("Resource", "&Панель инструментов"), nullptr, false, 0,
     QT_TRANSLATE_NOOP("Resource", "Показать или скрыть панель инструментов"),
     QT_TRANSLATE_NOOP("Resource", "Панель инструментов")},
    {ID_VIEW_STATUS_BAR, QT_TRANSLATE_NOOP("Resource", "&Строка состояния"), nullptr, false, 0,
     QT_TRANSLATE_NOOP("Resource", "Показать или скрыть строку состояния"),
     QT_TRANSLATE_NOOP("Resource", "Строка состояния")},
    {ID_CLIENT_INPUT, QT_TRANSLATE_NOOP("Resource", "&Ввод информации о клиенте..."), "F1", false,
     4, QT_TRANSLATE_NOOP("Resource", "Ввод информации о клиенте"),
     QT_TRANSLATE_NOOP("Resource", "Добавить")},
    {ID_CLIENT_DELETE, QT_TRANSLATE_NOOP("Resource", "&Удаление..."), "F2", false, 5,
     QT_TRANSLATE_NOOP("Resource", "Удаление информации о клиенте фирмы"),
     QT_TRANSLATE_NOOP("Resource", "Удалить")},
    {ID_CLIENT_SEARCH, QT_TRANSLATE_NOOP("Resource", "&Поиск..."), "F3", false, 6,
     QT_TRANSLATE_NOOP("Resource", "Поиск информации о клиенте"),
     QT_TRANSLATE_NOOP("Resource", "Поиск")},
    {ID_EDIT_UNDO, QT_TRANSLATE_NOOP("Resource", "&Отменить"), "Ctrl+Z", true, 0,
     QT_TRANSLATE_NOOP("Resource", "Отменить последнее изменение"),
     QT_TRANSLATE_NOOP("Resource", "Отменить")},
    {ID_EDIT_REDO, QT_TRANSLATE_NOOP("Resource", "Пов&торить"), "Ctrl+Y", true, 0,
     QT_TRANSLATE_NOOP("Resource", "Повторить отменённое изменение"),
     QT_TRANSLATE_NOOP("Resource", "Повторить")},
    {ID_CLIENT_EDIT, QT_TRANSLATE_NOOP("Resource", "&Изменить..."), "F4", true, 0,
     QT_TRANSLATE_NOOP("Resource", "Изменение информации о выбранном клиенте"),
     QT_TRANSLATE_NOOP("Resource", "Изменить")},
    {ID_CLIENT_DELETE_SELECTED, QT_TRANSLATE_NOOP("Resource", "Удалить в&ыделенные"), "Del", true,
     0, QT_TRANSLATE_NOOP("Resource", "Удаление выделенных клиентов"),
     QT_TRANSLATE_NOOP("Resource", "Удалить выделенные")},
    {ID_EDIT_COPY, QT_TRANSLATE_NOOP("Resource", "&Копировать"), "Ctrl+C", true, 0,
     QT_TRANSLATE_NOOP("Resource", "Копировать выделенных клиентов в буфер обмена"),
     QT_TRANSLATE_NOOP("Resource", "Копировать")},
    {ID_EDIT_PASTE, QT_TRANSLATE_NOOP("Resource", "Вст&авить"), "Ctrl+V", true, 0,
     QT_TRANSLATE_NOOP("Resource", "Вставить клиентов из буфера обмена"),
     QT_TRANSLATE_NOOP("Resource", "Вставить")},
    {ID_EDIT_SELECT_ALL, QT_TRANSLATE_NOOP("Resource", "Выделить в&сё"), "Ctrl+A", true, 0,
     QT_TRANSLATE_NOOP("Resource", "Выделить всех показанных клиентов"),
     QT_TRANSLATE_NOOP("Resource", "Выделить всё")},
    {ID_CLIENT_FILTER, QT_TRANSLATE_NOOP("Resource", "От&бор"), "Ctrl+F", true, 0,
     QT_TRANSLATE_NOOP("Resource", "Показать только клиентов, в которых встречается текст"),
     QT_TRANSLATE_NOOP("Resource", "Отбор")},
    {ID_EDIT_FIND_DUPLICATES, QT_TRANSLATE_NOOP("Resource", "&Найти двойников..."), nullptr, false,
     0, QT_TRANSLATE_NOOP("Resource", "Найти клиентов, которые могут быть записаны дважды"),
     QT_TRANSLATE_NOOP("Resource", "Двойники")},
    {ID_VIEW_SORT_NUMBER, QT_TRANSLATE_NOOP("Resource", "&1 № Клиента"), nullptr, false, 0,
     QT_TRANSLATE_NOOP("Resource", "Упорядочить клиентов по номеру"), nullptr},
    {ID_VIEW_SORT_NAME, QT_TRANSLATE_NOOP("Resource", "&2 ФИО Клиента"), nullptr, false, 0,
     QT_TRANSLATE_NOOP("Resource", "Упорядочить клиентов по ФИО"), nullptr},
    {ID_VIEW_SORT_POSTAL, QT_TRANSLATE_NOOP("Resource", "&3 Почтовые реквизиты"), nullptr, false, 0,
     QT_TRANSLATE_NOOP("Resource", "Упорядочить клиентов по почтовым реквизитам"), nullptr},
    {ID_VIEW_SORT_ACCOUNT, QT_TRANSLATE_NOOP("Resource", "&4 Расчётный счёт"), nullptr, false, 0,
     QT_TRANSLATE_NOOP("Resource", "Упорядочить клиентов по расчётному счёту"), nullptr},
    {ID_VIEW_SORT_DATE, QT_TRANSLATE_NOOP("Resource", "&5 Дата заключения договора"), nullptr,
     false, 0, QT_TRANSLATE_NOOP("Resource", "Упорядочить клиентов по дате заключения договора"),
     nullptr},
    {ID_VIEW_SORT_BIK, QT_TRANSLATE_NOOP("Resource", "&6 БИК"), nullptr, false, 0,
     QT_TRANSLATE_NOOP("Resource", "Упорядочить клиентов по БИК"), nullptr},
    {ID_APP_ABOUT, QT_TRANSLATE_NOOP("Resource", "&О программе..."), nullptr, false, 8,
     QT_TRANSLATE_NOOP("Resource", "Сведения о программе, её версии и авторских правах"),
     QT_TRANSLATE_NOOP("Resource", "О программе...")},
};

// The zeros split the menu into four groups. They do not end the list: its length comes from the
// array when a span is made of it. ID_FILE_PRINT_SETUP is left out because its row has no menu
// text.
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
// The sorting commands are not listed here; they hang below these two as the submenu that kMenu
// gives this popup.
constexpr int kViewItems[] = {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR};
// The order follows the digits that serve as mnemonics in the menu texts, "&1" to "&6", so moving
// an item means renumbering its text.
constexpr int kSortItems[] = {ID_VIEW_SORT_NUMBER,  ID_VIEW_SORT_NAME, ID_VIEW_SORT_POSTAL,
                              ID_VIEW_SORT_ACCOUNT, ID_VIEW_SORT_DATE, ID_VIEW_SORT_BIK};
// A named object of its own, because a MenuPopup points to its submenu instead of holding it. It
// has to stand before kMenu, which takes its address, and after kSortItems, which it views.
constexpr MenuPopup kSortMenu = {QT_TRANSLATE_NOOP("Resource", "&Упорядочить по"), kSortItems};
// Five groups, mixing the ID_EDIT_ and ID_CLIENT_ commands. The twelve items have twelve different
// mnemonic letters, which is why some "&" stand inside a word, as in "От&бор"; a new item needs a
// letter not yet used here. ID_CLIENT_DELETE (F2) and ID_CLIENT_DELETE_SELECTED (Del) are separate
// commands.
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
// An array even for one item, since the popup keeps only a span and needs storage that outlives
// it.
constexpr int kHelpItems[] = {ID_APP_ABOUT};

// The popups in menu order. Only "&Вид" names a submenu, so it reads as two items, a separator and
// the sorting popup; the others leave the pointer at its default, nullptr.
constexpr MenuPopup kMenu[] = {
    {QT_TRANSLATE_NOOP("Resource", "&Файл"), kFileItems},
    {QT_TRANSLATE_NOOP("Resource", "&Вид"), kViewItems, &kSortMenu},
    {QT_TRANSLATE_NOOP("Resource", "&Редактирование"), kEditItems},
    {QT_TRANSLATE_NOOP("Resource", "&Помощь"), kHelpItems},
};

// Eight commands in four groups, in the order of their button numbers. Those numbers count
// commands and not separators: ID_FILE_PRINT is at index 8 here, yet its button is 7. Reordering
// the commands here means looking at the button fields in kCommands as well.
constexpr int kToolbar[] = {ID_FILE_NEW,      ID_FILE_OPEN,
                            ID_FILE_SAVE,     0,
                            ID_CLIENT_INPUT,  ID_CLIENT_DELETE,
                            ID_CLIENT_SEARCH, 0,
                            ID_FILE_PRINT,    0,
                            ID_APP_ABOUT};

} // namespace

// The span views a constant array with static storage, so it and the pointers taken from it stay
// good for as long as the program runs.
std::span<const CommandEntry> Commands() {
    return kCommands;
}

// Looks through the rows from the top and gives a pointer into the table itself, which the caller
// must not free. Ids have to be unique: of two rows with one id, only the upper would be found.
const CommandEntry* FindCommand(int id) {
    const auto* found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                     [id](const CommandEntry& entry) { return entry.id == id; });
    // A failed search ends one past the last row, which is no entry to read, so it is turned into
    // nullptr.
    return found == std::end(kCommands) ? nullptr : found;
}

// Only the top-level popups are in the span. Code that walks the whole menu must follow each
// submenu pointer too, or it misses the six ID_VIEW_SORT_ commands.
std::span<const MenuPopup> MainMenu() {
    return kMenu;
}

// The size counts the separators as well, 11 entries for 8 buttons, so a caller should test for 0
// before it looks an entry up as a command.
std::span<const int> ToolbarLayout() {
    return kToolbar;
}
