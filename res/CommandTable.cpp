// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandTable.h"

#include "Resource.h"

#include <algorithm>

namespace {

constexpr CommandEntry kCommands[] = {
    {ID_FILE_NEW, "Созд&ать", "Ctrl+N", true, 1, "Создать новый список клиентов", "Создать"},
    {ID_FILE_OPEN, "&Открыть...", "Ctrl+O", true, 2, "Открыть файл клиентов", "Открыть"},
    {ID_FILE_SAVE, "&Сохранить", "Ctrl+S", true, 3, "Сохранить список клиентов", "Сохранить"},
    {ID_FILE_SAVE_AS, "Сохранить &как...", nullptr, false, 0,
     "Сохранить список клиентов под другим именем", "Сохранить как"},
    {ID_FILE_IMPORT_CSV, "&Импорт из CSV...", nullptr, false, 0, "Добавить клиентов из файла CSV",
     "Импорт"},
    {ID_FILE_EXPORT_CSV, "&Экспорт в CSV...", nullptr, false, 0, "Сохранить клиентов в файл CSV",
     "Экспорт"},
    {ID_FILE_PRINT_SETUP, nullptr, nullptr, false, 0, "Выбрать принтер и параметры печати",
     "Параметры печати"},
    {ID_FILE_PRINT, "&Печать...", "Ctrl+P", true, 7, "Напечатать список клиентов", "Печать"},
    {ID_FILE_PRINT_PREVIEW, "П&росмотр", nullptr, false, 0, "Показать страницы перед печатью",
     "Просмотр"},
    {ID_FILE_MRU_FILE1, "Последние файлы", nullptr, false, 0, "Открыть этот файл", nullptr},
    {ID_APP_EXIT, "В&ыход", nullptr, false, 0,
     "Выйти из программы (с вопросом о несохранённых изменениях)", "Выход"},
    {ID_VIEW_TOOLBAR, "&Панель инструментов", nullptr, false, 0,
     "Показать или скрыть панель инструментов", "Панель инструментов"},
    {ID_VIEW_STATUS_BAR, "&Строка состояния", nullptr, false, 0,
     "Показать или скрыть строку состояния", "Строка состояния"},
    {ID_CLIENT_INPUT, "&Ввод информации о клиенте...", "F1", false, 4, "Ввод информации о клиенте",
     "Добавить"},
    {ID_CLIENT_DELETE, "&Удаление...", "F2", false, 5, "Удаление информации о клиенте фирмы",
     "Удалить"},
    {ID_CLIENT_SEARCH, "&Поиск...", "F3", false, 6, "Поиск информации о клиенте", "Поиск"},
    {ID_EDIT_UNDO, "&Отменить", "Ctrl+Z", true, 0, "Отменить последнее изменение", "Отменить"},
    {ID_EDIT_REDO, "Пов&торить", "Ctrl+Y", true, 0, "Повторить отменённое изменение", "Повторить"},
    {ID_CLIENT_EDIT, "&Изменить...", "F4", true, 0, "Изменение информации о выбранном клиенте",
     "Изменить"},
    {ID_CLIENT_DELETE_SELECTED, "Удалить в&ыделенные", "Del", true, 0,
     "Удаление выделенных клиентов", "Удалить выделенные"},
    {ID_EDIT_COPY, "&Копировать", "Ctrl+C", true, 0,
     "Копировать выделенных клиентов в буфер обмена", "Копировать"},
    {ID_EDIT_PASTE, "Вст&авить", "Ctrl+V", true, 0, "Вставить клиентов из буфера обмена",
     "Вставить"},
    {ID_EDIT_SELECT_ALL, "Выделить в&сё", "Ctrl+A", true, 0, "Выделить всех показанных клиентов",
     "Выделить всё"},
    {ID_CLIENT_FILTER, "От&бор", "Ctrl+F", true, 0,
     "Показать только клиентов, в которых встречается текст", "Отбор"},
    {ID_EDIT_FIND_DUPLICATES, "&Найти двойников...", nullptr, false, 0,
     "Найти клиентов, которые могут быть записаны дважды", "Двойники"},
    {ID_VIEW_SORT_NUMBER, "&1 № Клиента", nullptr, false, 0, "Упорядочить клиентов по номеру",
     nullptr},
    {ID_VIEW_SORT_NAME, "&2 ФИО Клиента", nullptr, false, 0, "Упорядочить клиентов по ФИО",
     nullptr},
    {ID_VIEW_SORT_POSTAL, "&3 Почтовые реквизиты", nullptr, false, 0,
     "Упорядочить клиентов по почтовым реквизитам", nullptr},
    {ID_VIEW_SORT_ACCOUNT, "&4 Расчётный счёт", nullptr, false, 0,
     "Упорядочить клиентов по расчётному счёту", nullptr},
    {ID_VIEW_SORT_DATE, "&5 Дата заключения договора", nullptr, false, 0,
     "Упорядочить клиентов по дате заключения договора", nullptr},
    {ID_VIEW_SORT_BIK, "&6 БИК", nullptr, false, 0, "Упорядочить клиентов по БИК", nullptr},
    {ID_APP_ABOUT, "&О программе...", nullptr, false, 8,
     "Сведения о программе, её версии и авторских правах", "О программе..."},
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
constexpr int kSortItems[] = {ID_VIEW_SORT_NUMBER,  ID_VIEW_SORT_NAME, ID_VIEW_SORT_POSTAL,
                              ID_VIEW_SORT_ACCOUNT, ID_VIEW_SORT_DATE, ID_VIEW_SORT_BIK};
constexpr MenuPopup kSortMenu = {"&Упорядочить по", kSortItems};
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
    {"&Вид", kViewItems, &kSortMenu},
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
