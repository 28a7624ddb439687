// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientArchive.h"
#include "ClientFile.h"
#include "ClientTable.h"
#include "RecordsTestSupport.h"
#include "Resource.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "app/Quendo.h"
#include "document/QuendoDoc.h"
#include "view/QuendoView.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <algorithm>

namespace {

using MainFrameTest = ShellTest;

// What a popup shows: its visible items, "-" for a separator.
std::vector<std::string> ShownItems(const QMenu* menu) {
    std::vector<std::string> items;
    // Hidden actions are left out here but still keep their place in actions(), so a position in
    // the returned list can differ from the index of the same item in the menu.
    for (const QAction* action : menu->actions()) {
        if (action->isVisible()) {
            items.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        }
    }
    return items;
}

// A shortcut fires only in the window Qt holds to be active. The second call sets that inside Qt
// at once, without waiting for the platform to answer the first, so keys sent right afterwards
// find their actions.
void Activate(QWidget& window) {
    window.activateWindow();
    QApplication::setActiveWindow(&window);
}

TEST_F(MainFrameTest, MenuHasTheFourPopupsInOrder) {
    const QList<QAction*> popups = Frame().menuBar()->actions();
    // The loop below indexes popups and expected up to 3, so a wrong count has to end the test
    // here.
    ASSERT_EQ(popups.size(), 4);
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"&Файл",
         {"Созд&ать", "&Открыть...", "&Сохранить", "Сохранить &как...", "&Импорт из CSV...",
          "&Экспорт в CSV...", "-", "&Печать...", "П&росмотр", "-", "Последние файлы", "-",
          "В&ыход"}},
        {"&Вид", {"&Панель инструментов", "&Строка состояния", "-", "&Упорядочить по", "Ст&олбцы"}},
        {"&Редактирование",
         {"&Отменить", "Пов&торить", "-", "&Ввод информации о клиенте...", "&Удаление...",
          "&Поиск...", "-", "&Изменить...", "Удалить в&ыделенные", "-", "&Копировать", "Вст&авить",
          "Выделить в&сё", "-", "От&бор", "&Найти двойников..."}},
        {"&Помощь", {"&О программе..."}},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(popups[i]->text().toStdString(), expected[i].first);
        EXPECT_EQ(ShownItems(popups[i]->menu()), expected[i].second) << expected[i].first;
    }
    // Index 10 counts from zero over the popup's whole action list, separators included: three
    // commands and "Сохранить &как..." take 0 to 3, the CSV pair 4 and 5, then come a separator,
    // two print items and another separator, which puts "Последние файлы" at 10. An item added
    // above it, even a hidden one, moves this index.
    const QAction* placeholder = popups[0]->menu()->actions()[10];
    EXPECT_FALSE(placeholder->isEnabled());
    const QList<QAction*> viewItems = popups[1]->menu()->actions();
    // The submenu is looked up by its text, so its place in the popup may change without touching
    // this part. Both asserts guard the dereferences that follow them.
    const auto sortItem = std::find_if(viewItems.begin(), viewItems.end(), [](const QAction* item) {
        return item->text() == "&Упорядочить по";
    });
    ASSERT_NE(sortItem, viewItems.end());
    const QMenu* sort = (*sortItem)->menu();
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(ShownItems(sort),
              (std::vector<std::string>{"&1 № Клиента", "&2 ФИО Клиента", "&3 Почтовые реквизиты",
                                        "&4 Расчётный счёт", "&5 Дата заключения договора"}));
}

// An empty string means the action reports no shortcut. ID_CLIENT_INPUT, ID_CLIENT_DELETE and
// ID_CLIENT_SEARCH are expected to report none, although the next test demands that F1, F2 and F3
// trigger them: those keys have to work without showing up in shortcut(). toString() gives the
// portable form, so "Ctrl+N" does not depend on the interface language.
TEST_F(MainFrameTest, FileAndNewEditItemsShowTheirKeysAndTheSeedEditItemsDoNot) {
    const std::pair<int, const char*> shown[] = {
        {ID_FILE_NEW, "Ctrl+N"},        {ID_FILE_OPEN, "Ctrl+O"},
        {ID_FILE_SAVE, "Ctrl+S"},       {ID_FILE_PRINT, "Ctrl+P"},
        {ID_FILE_SAVE_AS, ""},          {ID_FILE_PRINT_PREVIEW, ""},
        {ID_CLIENT_INPUT, ""},          {ID_CLIENT_DELETE, ""},
        {ID_CLIENT_SEARCH, ""},         {ID_APP_ABOUT, ""},
        {ID_EDIT_UNDO, "Ctrl+Z"},       {ID_EDIT_REDO, "Ctrl+Y"},
        {ID_CLIENT_EDIT, "F4"},         {ID_CLIENT_DELETE_SELECTED, "Del"},
        {ID_EDIT_COPY, "Ctrl+C"},       {ID_EDIT_PASTE, "Ctrl+V"},
        {ID_EDIT_SELECT_ALL, "Ctrl+A"}, {ID_CLIENT_FILTER, "Ctrl+F"},
        {ID_FILE_IMPORT_CSV, ""},       {ID_FILE_EXPORT_CSV, ""}};
    for (const auto& [id, key] : shown) {
        EXPECT_EQ(Frame().Action(id)->shortcut().toString(), key) << id;
    }
}

TEST_F(MainFrameTest, FunctionKeysRunTheClientCommandsAnywhereInTheWindow) {
    Activate(Frame());
    const std::pair<Qt::Key, int> keys[] = {{Qt::Key_F1, ID_CLIENT_INPUT},
                                            {Qt::Key_F2, ID_CLIENT_DELETE},
                                            {Qt::Key_F3, ID_CLIENT_SEARCH}};
    for (const auto& [key, id] : keys) {
        QAction* action = Frame().Action(id);
        // Null for signal receiver and slot drops whatever is connected to triggered, so the key
        // runs no command. The spy has to be made after this line, or it would be disconnected too
        // and count nothing.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr); // no dialog here
        // A disabled action ignores its key, and this test puts no clients in the list, so the
        // state is forced rather than left to the frame.
        action->setEnabled(true);
        QSignalSpy triggered(action, &QAction::triggered);
        QTest::keyClick(&View(), key);
        QTest::keyClick(Frame().ToolBar(), key);
        // Two key presses, one sent to the view and one to the toolbar, must give one trigger
        // each. A count of 1 would mean the key depends on which widget receives it.
        EXPECT_EQ(triggered.count(), 2) << id;
    }
}

// An assistive tool's action on a menu item waits for the trigger to return: the dialog must open
// after it has.
TEST_F(MainFrameTest, MenuItemsOpenTheirDialogsAfterTheTriggerHasReturned) {
    AddClients(Doc(), {{"1", "Иванов"}});
    for (const int id : {ID_CLIENT_INPUT, ID_APP_ABOUT, ID_FILE_EXPORT_CSV, ID_CLIENT_SEARCH}) {
        // The flags record the order of events. If trigger() ran the dialog itself, the second
        // callback would be called while returned is still false, and openedAfter would stay
        // false.
        bool returned = false;
        bool openedAfter = false;
        const ModalRun run = DriveModalDialog(
            [&] {
                Frame().Action(id)->trigger();
                returned = true;
            },
            [&](QDialog& dialog) {
                openedAfter = returned;
                dialog.reject();
            });
        // Checked apart from the order, because openedAfter is also false when no dialog came up.
        EXPECT_TRUE(run.opened) << id;
        EXPECT_TRUE(openedAfter) << id;
    }
}

TEST_F(MainFrameTest, CtrlNAsksAndStartsANewDocument) {
    Activate(Frame());
    AddClients(Doc(), {{"1", "Иванов"}});
    // The answer is queued before the key is pressed, since the question is asked while the
    // command runs and nothing could supply it then.
    m_prompts.answers.push_back(DocumentUser::Answer::No);
    QTest::keyClick(&View(), Qt::Key_N, Qt::ControlModifier);
    // The key press only triggers the action. The command's work is put off until after the
    // trigger, so it has to be run here before the results are looked at.
    RunTriggeredCommands();
    EXPECT_EQ(m_prompts.questions.size(), 1);
    EXPECT_EQ(Table().GetRowCount(), 0);
}

// In the table, id 0 stands for a separator. Buttons are compared with Frame().Action(id) by
// pointer: the toolbar must hold the very action the frame hands out, so that enabling or
// triggering it is the same thing in both places.
TEST_F(MainFrameTest, ToolbarHasTheButtonsWithPicturesAndTips) {
    const std::vector<std::pair<int, const char*>> expected = {
        {ID_FILE_NEW, "Создать"},        {ID_FILE_OPEN, "Открыть"},
        {ID_FILE_SAVE, "Сохранить"},     {0, ""},
        {ID_CLIENT_INPUT, "Добавить"},   {ID_CLIENT_DELETE, "Удалить"},
        {ID_CLIENT_SEARCH, "Поиск"},     {0, ""},
        {ID_FILE_PRINT, "Печать"},       {0, ""},
        {ID_APP_ABOUT, "О программе..."}};
    const QList<QAction*> items = Frame().ToolBar()->actions();
    // The loop reads items[i] for each expected entry, so a shorter toolbar must stop the test
    // before that.
    ASSERT_EQ(items.size(), static_cast<qsizetype>(expected.size()));
    QList<QImage> pictures;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto [id, tip] = expected[i];
        if (id == 0) {
            EXPECT_TRUE(items[i]->isSeparator()) << i;
            continue;
        }
        EXPECT_EQ(items[i], Frame().Action(id)) << i;
        EXPECT_EQ(items[i]->toolTip(), tip) << i;
        const QImage picture = items[i]->icon().pixmap(QSize(16, 15)).toImage();
        EXPECT_FALSE(picture.isNull()) << i;
        // Images compare by content, so two buttons cut from the same part of a picture strip are
        // caught even though their icons are separate objects.
        EXPECT_FALSE(pictures.contains(picture)) << "button " << i << " looks like another";
        pictures.append(picture);
    }
    EXPECT_TRUE(Frame().ToolBar()->isMovable());
    EXPECT_TRUE(Frame().ToolBar()->isFloatable());
    EXPECT_EQ(Frame().ToolBar()->allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_EQ(Frame().toolBarArea(Frame().ToolBar()), Qt::TopToolBarArea);
}

TEST_F(MainFrameTest, StatusBarSaysReadyOrThePromptOfTheCommand) {
    QStatusBar* bar = Frame().statusBar();
    const auto labels = bar->findChildren<QLabel*>();
    const auto ready = std::find_if(labels.begin(), labels.end(),
                                    [](const QLabel* label) { return label->text() == "Готово"; });
    ASSERT_NE(ready, labels.end());
    EXPECT_TRUE((*ready)->isVisible());

    // This shows the command's status text as hovering over its menu item would. A temporary
    // message hides the ordinary widgets of a status bar, which is why "Готово" must vanish and
    // return once the message is cleared.
    Frame().Action(ID_FILE_OPEN)->showStatusText(&Frame());
    EXPECT_EQ(bar->currentMessage(), "Открыть файл клиентов");
    EXPECT_FALSE((*ready)->isVisible());
    bar->clearMessage();
    EXPECT_TRUE((*ready)->isVisible());

    for (const int id : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}) {
        ASSERT_NE(Frame().IndicatorPane(id), nullptr) << id;
        EXPECT_EQ(Frame().IndicatorPane(id)->text(), "") << "the offscreen display cannot tell";
    }
}

TEST_F(MainFrameTest, StatusBarShowsTheListsFormatAndANewListIsFormat1) {
    ASSERT_NE(Frame().FormatPane(), nullptr);
    EXPECT_EQ(Frame().FormatPane()->text(), "Формат 1");
    // A permanent pane, just left of the key indicators.
    Frame().statusBar()->layout()->activate();
    // Geometry is meaningful only once the layout has placed the panes, so the layout is activated
    // just before it is read.
    const QRect format = Frame().FormatPane()->geometry();
    EXPECT_TRUE(Frame().FormatPane()->isVisible());
    EXPECT_LT(format.right(), Frame().IndicatorPane(ID_INDICATOR_CAPS)->geometry().left());
    // Permanent widgets stay visible during a temporary message, unlike the "Готово" label, so
    // this tells how the pane was added to the bar.
    Frame().statusBar()->showMessage("Открыть файл клиентов");
    EXPECT_TRUE(Frame().FormatPane()->isVisible());
    Frame().statusBar()->clearMessage();
    ClientTable file;
    file.SetFormat(ClientFormat::Two);
    // The sixth cell, read back below as column 5, goes with format 2, so the file has to carry
    // both the format and the extra value through storing and opening.
    file.AppendRow({"1", "a", "b", "40602810700000000025", "05.06.2016", "049805746"});
    std::string bytes;
    ASSERT_EQ(StoreClients(file, StoreInto(bytes)), std::nullopt);
    const QString path = m_home.Path("requisites.qdo");
    WriteBytes(path, bytes);
    ASSERT_TRUE(App().OpenDocumentFile(path));
    EXPECT_EQ(Frame().FormatPane()->text(), "Формат 2");
    EXPECT_EQ(Doc().Table().GetCellText(0, 5), "049805746");
    // Starting afresh after a format 2 file shows that the format does not linger from the list
    // that was open before.
    ASSERT_TRUE(Doc().OnNewDocument());
    EXPECT_EQ(Doc().Table().Format(), ClientFormat::One);
    EXPECT_EQ(Frame().FormatPane()->text(), "Формат 1");
}

TEST_F(MainFrameTest, AFileOfALaterFormatVersionIsRefusedByNameAndTheListStays) {
    ClientTable file;
    file.SetFormat(ClientFormat::Two);
    std::string bytes;
    ASSERT_EQ(StoreClients(file, StoreInto(bytes)), std::nullopt);
    std::string later = bytes;
    // A well-formed format 2 file is stored first and then only this byte is altered, so the
    // refusal can come from nothing but the version. The value 7 reappears in the expected
    // message.
    later[8] = 7; // the version
    const QString path = m_home.Path("later.qdo");
    WriteBytes(path, later);
    ASSERT_FALSE(App().OpenDocumentFile(path));
    const QString shown = QDir::toNativeSeparators(path);
    ASSERT_EQ(m_prompts.errors.size(), 1);
    // The path appears twice, once in the general sentence and once in the reason. It is compared
    // in native separators, because that is how the message shows it.
    EXPECT_EQ(m_prompts.errors[0], "Не удалось открыть файл «" + shown + "».\nФайл «" + shown +
                                       "» записан более новой версией Quendo (формат 2, версия "
                                       "7) и не может быть открыт этой версией.");
    EXPECT_EQ(Frame().FormatPane()->text(), "Формат 1");
}

TEST_F(MainFrameTest, BarsHideAndComeBackWhereTheyWereWithTheirCheckMarks) {
    QToolBar* toolBar = Frame().ToolBar();
    // The toolbar starts at the top, so it is moved to the left first: otherwise coming back to
    // the default area would look the same as coming back to where it was.
    Frame().addToolBar(Qt::LeftToolBarArea, toolBar);
    QAction* toggleTools = Frame().Action(ID_VIEW_TOOLBAR);
    QAction* toggleStatus = Frame().Action(ID_VIEW_STATUS_BAR);
    ASSERT_TRUE(toggleTools->isChecked());
    ASSERT_TRUE(toggleStatus->isChecked());

    toggleTools->trigger();
    EXPECT_FALSE(toolBar->isVisible());
    EXPECT_FALSE(toggleTools->isChecked());
    toggleTools->trigger();
    EXPECT_TRUE(toolBar->isVisible());
    EXPECT_TRUE(toggleTools->isChecked());
    EXPECT_EQ(Frame().toolBarArea(toolBar), Qt::LeftToolBarArea);

    toggleStatus->trigger();
    EXPECT_FALSE(Frame().statusBar()->isVisible());
    EXPECT_FALSE(toggleStatus->isChecked());
    toggleStatus->trigger();
    EXPECT_TRUE(Frame().statusBar()->isVisible());

    // Here the bar is hidden without its action being triggered, so the check mark has to follow
    // the bar's visibility and not merely flip on each trigger.
    toolBar->hide(); // as its own close button or context menu would
    EXPECT_FALSE(toggleTools->isChecked());
}

TEST_F(MainFrameTest, WindowPlaceAndToolbarPositionLastBetweenRuns) {
    Frame().resize(640, 480);
    Frame().addToolBar(Qt::RightToolBarArea, Frame().ToolBar());
    // Leaving through the exit command gives the program its chance to store the window's state.
    // InitInstance then starts a second run within the same process, and from there Frame() is
    // asked about that run's window.
    Trigger(ID_APP_EXIT);
    ASSERT_FALSE(Frame().isVisible());
    ASSERT_TRUE(App().InitInstance({"quendo"}, &m_prompts));
    EXPECT_EQ(Frame().size(), QSize(640, 480));
    // The right side differs from the top, where the toolbar stands by default, so a match can
    // only come from the stored state.
    EXPECT_EQ(Frame().toolBarArea(Frame().ToolBar()), Qt::RightToolBarArea);
}

} // namespace
