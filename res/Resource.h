// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>

// Resource and command ids.
constexpr int IDD_ABOUTBOX = 100;

constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
constexpr int ID_FILE_MRU_FILE1 = 57616;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_VIEW_TOOLBAR = 59392;
constexpr int ID_VIEW_STATUS_BAR = 59393;
constexpr int ID_CLIENT_SEARCH = 32782;
constexpr int ID_CLIENT_INPUT = 32784;
constexpr int ID_CLIENT_DELETE = 32785;
constexpr int ID_CLIENT_EDIT = 32783;
constexpr int ID_CLIENT_DELETE_SELECTED = 32786;
constexpr int ID_CLIENT_FILTER = 32787;
constexpr int ID_FILE_IMPORT_CSV = 32788;
constexpr int ID_FILE_EXPORT_CSV = 32789;
constexpr int ID_EDIT_FIND_DUPLICATES = 32790;
// Sort by column 0 to 5: the heading clicks as commands; the БИК's for a format-2 list.
constexpr int ID_VIEW_SORT_NUMBER = 32791;
constexpr int ID_VIEW_SORT_NAME = 32792;
constexpr int ID_VIEW_SORT_POSTAL = 32793;
constexpr int ID_VIEW_SORT_ACCOUNT = 32794;
constexpr int ID_VIEW_SORT_DATE = 32795;
constexpr int ID_VIEW_SORT_BIK = 32796;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_SELECT_ALL = 57642;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_EDIT_REDO = 57644;

constexpr int ID_INDICATOR_CAPS = 59137;
constexpr int ID_INDICATOR_NUM = 59138;
constexpr int ID_INDICATOR_SCRL = 59139;

constexpr int kRecentFileLimit = 4;

// The program's fixed texts, UTF-8; ResourceText gives those marked in the interface language.
inline constexpr char kAppName[] = "Quendo";
// The settings folder under ~/.config: it holds the recent files and the window's place that
// users already have, so the name stays.
inline constexpr char kSettingsOrganization[] = "Local AppWizard-Generated Applications";
inline constexpr char kReady[] = QT_TRANSLATE_NOOP("Resource", "Готово");
inline constexpr char kWindowTitle[] = QT_TRANSLATE_NOOP("Resource", "Список клиентов фирмы");
inline constexpr char kUntitled[] = QT_TRANSLATE_NOOP("Resource", "Без имени");
inline constexpr char kFileFilter[] =
    QT_TRANSLATE_NOOP("Resource", "Файлы клиентов Quendo (*.qdo)");
inline constexpr char kFileExtension[] = ".qdo";
inline constexpr char kIndicatorCaps[] = "CAP";
inline constexpr char kIndicatorNum[] = "NUM";
inline constexpr char kIndicatorScrl[] = "SCRL";

// One of the texts above or of the command table, in the interface language.
inline QString ResourceText(const char* text) {
    return QCoreApplication::translate("Resource", text);
}
