// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFile.h"
#include "ClientArchive.h"
#include "ClientFile.h"
#include "ClientFileLock.h"
#include "ClientTable.h"
#include "RecordsTestSupport.h"
#include "Resource.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "app/Quendo.h"
#include "app/ShellDialogs.h"
#include "document/QuendoDoc.h"
#include "view/ClientListModel.h"
#include "view/DiskChangeBar.h"
#include "view/FilterLine.h"
#include "view/QuendoView.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

// Runs the application on a client file that is changed, locked or removed from outside while it
// is open. Most tests open a file, alter it on disk, then either save, with the answers scripted
// in m_prompts, or wait for the bar and click its buttons. They then compare the bytes on disk,
// the rows in the table and the modified flag. Answers must be queued before the command or click
// that asks, because the checks follow straight after it.
const ClientRows kOpened = {{"1", "Абрамов", "Тверь", "100", "20000101"}};
// The first row equals kOpened's, so a reload shows as growth from one client to three. Only one
// row has the city the filter test looks for.
const ClientRows kOutside = {{"1", "Абрамов", "Тверь", "100", "20000101"},
                             {"5", "Егоров", "Псков", "500", "20050505"},
                             {"6", "Жуков", "Пенза", "600", "20060606"}};
// Number 9 is in neither list above, so a kept or lost edit can be told from the rows of either
// file.
const ClientRows kTyped = {{"9", "Новиков", "Сочи", "900", "20090909"}};

// How another program changes the file: a save renames a new file over it, an editor may
// write it in place.
enum class Writer { Renames, WritesInPlace };

// Renames puts a different file under the path, while WritesInPlace writes to the path itself; a
// watch on the file has to notice both. A failed rename ends only this helper, not the calling
// test.
void ChangeOutside(const QString& path, const ClientRows& rows, Writer writer) {
    if (writer == Writer::WritesInPlace) {
        WriteBytes(path, ClientFileBytes(rows));
        return;
    }
    // The new file lies in the same folder, so the rename stays on one file system and replaces
    // the old file in one step.
    const QString next = path + ".next";
    WriteBytes(next, ClientFileBytes(rows));
    ASSERT_TRUE(
        std::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()) == 0);
}

// Gives the path as bytes in the file system's encoding, for the calls that take no QString.
std::string Local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

class DiskChangeTest : public ShellTest {
protected:
    DiskChangeBar& Bar() const { return *App().GetDiskChangeBar(); }
    // isHidden asks about the bar's own state; isVisible would also be false whenever a parent
    // window is not shown.
    bool BarShown() const { return !Bar().isHidden(); }
    // Lets the file system's notices arrive, until the bar shows.
    bool WaitForBar() const {
        // The wait runs the event loop, without which no notice would be delivered. It ends as
        // soon as the bar shows; 5000 ms is only the upper limit.
        return QTest::qWaitFor([this] { return BarShown(); }, 5000);
    }
    // Finds the button by its exact label and takes the first match. The click's handlers run
    // before this returns, so a test may check the result on its next line.
    void Click(const QString& text) const {
        for (QPushButton* button : Bar().findChildren<QPushButton*>()) {
            if (button->text() == text) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
    }
    // Sets m_path, so it comes before ChangeOutside and Question. With an empty list the document
    // stays unmodified, which the tests of the plain reload depend on.
    void OpenAndType(const ClientRows& typed) {
        m_path = MakeFile("a.qdo", kOpened);
        ASSERT_TRUE(App().OpenDocumentFile(m_path));
        AddClients(Doc(), typed);
    }
    // Built from m_path when called, with the platform's separators, so the file must have been
    // opened first.
    QString Question() const {
        return QString("Файл «%1» изменён другой программой после открытия. Сохранить поверх "
                       "него?")
            .arg(QDir::toNativeSeparators(m_path));
    }

    QString m_path;
};

// With both flags false the save was cancelled: the outside change stays on disk and the document
// stays modified.
struct SaveCase {
    const char* choice;
    bool fileIsOurs;     // the save replaced the outside change
    bool savedElsewhere; // to the name the save dialog gave
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the fixture's own.
class SaveOverChangeTest : public DiskChangeTest, public testing::WithParamInterface<SaveCase> {};

TEST_P(SaveOverChangeTest, AsksAndTheAnswerDecides) {
    const SaveCase& c = GetParam();
    OpenAndType(kTyped);
    ChangeOutside(m_path, kOutside, Writer::Renames);
    const QString elsewhere = m_home.Path("mine.qdo");
    m_prompts.choices.push_back(c.choice);
    // A save name is queued only for the answer that leads to the save dialog.
    if (c.savedElsewhere) {
        m_prompts.saveNames.push_back(elsewhere);
    }
    Trigger(ID_FILE_SAVE);

    const ClientRows ours = Joined(kOpened, kTyped);
    EXPECT_EQ(m_prompts.questions, QStringList{Question()});
    EXPECT_EQ(m_prompts.errors, QStringList{});
    EXPECT_EQ(ReadBytes(m_path), ClientFileBytes(c.fileIsOurs ? ours : kOutside));
    // In the two cases that do not save elsewhere, the missing file proves that nothing was
    // written under the other name.
    EXPECT_EQ(ReadBytes(elsewhere), c.savedElsewhere ? ClientFileBytes(ours) : "<missing>");
    EXPECT_EQ(Doc().GetPathName(), c.savedElsewhere ? elsewhere : m_path);
    const bool saved = c.fileIsOurs || c.savedElsewhere;
    EXPECT_EQ(Doc().IsModified(), !saved);
    // Whatever the answer, the list in memory keeps its own rows and takes none from the outside
    // file.
    EXPECT_EQ(RowsOf(Table()), ours);
}

INSTANTIATE_TEST_SUITE_P(EachAnswer, SaveOverChangeTest,
                         testing::Values(SaveCase{"Сохранить поверх", true, false},
                                         SaveCase{"Сохранить как...", false, true},
                                         SaveCase{"Отмена", false, false}));

// The answer to the first question covers only the change known when it was asked. Here "save
// over" is answered, the file changes again, a second question follows, and its cancel leaves the
// other program's file in place.
TEST_F(DiskChangeTest, SaveOverAChangeThatCameWhileAskingAsksAgain) {
    OpenAndType(kTyped);
    ChangeOutside(m_path, kOutside, Writer::Renames);
    m_prompts.choices = {"Сохранить поверх", "Отмена"};
    // Yet another program saves while the first question is up.
    m_prompts.asked = [this] {
        // The list already counts the question being asked, so size 1 means the first one; the
        // second question leaves the file alone.
        if (m_prompts.questions.size() == 1) {
            ChangeOutside(m_path, kOpened, Writer::Renames);
        }
    };
    Trigger(ID_FILE_SAVE);
    EXPECT_EQ(m_prompts.questions, (QStringList{Question(), Question()}));
    // These bytes equal those first opened, yet the save asked again: matching content alone does
    // not make the file count as unchanged.
    EXPECT_EQ(ReadBytes(m_path), ClientFileBytes(kOpened));
    EXPECT_TRUE(Doc().IsModified());
}

// With the file gone there is no foreign content to overwrite, so the save simply creates it again
// with the opened and the typed clients.
TEST_F(DiskChangeTest, ASaveOverAFileGoneMeanwhileAsksNothing) {
    OpenAndType(kTyped);
    ASSERT_TRUE(QFile::remove(m_path));
    Trigger(ID_FILE_SAVE);
    EXPECT_EQ(m_prompts.errors, QStringList{});
    EXPECT_EQ(ReadBytes(m_path), ClientFileBytes(Joined(kOpened, kTyped)));
}

class ReloadTest : public DiskChangeTest, public testing::WithParamInterface<Writer> {};

// The document has no unsaved edits here, so the bar shows its short message and the reload goes
// ahead without a queued answer.
TEST_P(ReloadTest, AnOutsideChangeOffersTheReloadThatShowsTheNewClients) {
    OpenAndType({});
    EXPECT_FALSE(BarShown());
    ChangeOutside(m_path, kOutside, GetParam());
    ASSERT_TRUE(WaitForBar());
    EXPECT_EQ(Bar().Message(), "Файл изменён на диске.");
    Click("Загрузить заново");
    EXPECT_EQ(RowsOf(Table()), kOutside);
    // The model is checked apart from the table, since the view must also learn that the rows were
    // replaced.
    EXPECT_EQ(View().model()->rowCount(), static_cast<int>(kOutside.size()));
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(m_prompts.errors, QStringList{});
}

INSTANTIATE_TEST_SUITE_P(EachWriter, ReloadTest,
                         testing::Values(Writer::Renames, Writer::WritesInPlace));

// Another program converted the open file: the reload shows the list in its new format.
TEST_F(DiskChangeTest, AReloadOfAFileConvertedOutsideTakesItsFormat) {
    OpenAndType({});
    ClientTable converted;
    // The row below has six cells instead of the usual five, so the table is switched to format
    // Two before it is appended.
    converted.SetFormat(ClientFormat::Two);
    converted.AppendRow({"1", "a", "b", "40602810700000000025", "05.06.2016", "049805746"});
    std::string bytes;
    // The file is built in memory first; std::nullopt means that storing succeeded.
    ASSERT_EQ(StoreClients(converted, StoreInto(bytes)), std::nullopt);
    WriteBytes(m_path + ".next", bytes);
    ASSERT_EQ(std::rename(Local(m_path + ".next").c_str(), Local(m_path).c_str()), 0);
    ASSERT_TRUE(WaitForBar());
    Click("Загрузить заново");
    EXPECT_EQ(Table().Format(), ClientFormat::Two);
    EXPECT_EQ(Table().GetCellText(0, 5), "049805746");
    // The new format has to reach the view's columns and the frame's pane as well as the table.
    EXPECT_EQ(View().model()->columnCount(), 6);
    EXPECT_EQ(Frame().FormatPane()->text(), "Формат 2");
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(m_prompts.errors, QStringList{});
}

TEST_F(DiskChangeTest, WithUnsavedChangesTheBarSaysSoAndTheReloadAsksFirst) {
    OpenAndType({});
    ChangeOutside(m_path, kOutside, Writer::Renames);
    ASSERT_TRUE(WaitForBar());
    // The edit comes while the bar is already up, so its message must follow the modified state
    // and not stay as first shown.
    AddClients(Doc(), kTyped);
    EXPECT_EQ(Bar().Message(), "Файл изменён на диске; ваши изменения не сохранены.");

    // Taken in order: the first click on reload is cancelled, the second is confirmed.
    m_prompts.choices = {"Отмена", "Загрузить заново"};
    Click("Загрузить заново");
    // After the cancel everything stays: the rows, the modified flag, the undo steps and the bar,
    // so the reload can be tried again.
    EXPECT_EQ(RowsOf(Table()), Joined(kOpened, kTyped));
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Doc().UndoStack().canUndo());
    EXPECT_TRUE(BarShown());

    Click("Загрузить заново");
    EXPECT_EQ(m_prompts.questions.size(), 2);
    EXPECT_EQ(m_prompts.questions.last(),
              "Загрузить «a.qdo» заново? Ваши изменения будут потеряны.");
    EXPECT_EQ(RowsOf(Table()), kOutside);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_FALSE(Doc().UndoStack().canUndo()); // no step of the old list applies to these rows
}

TEST_F(DiskChangeTest, AReloadKeepsTheFilterAndAppliesItToTheNewClients) {
    OpenAndType({});
    Trigger(ID_CLIENT_FILTER);
    TypeInto(View().GetFilterLine(), "псков");
    // The only client opened is from another city, so the filter hides it and any row seen later
    // must come from the reload.
    ASSERT_EQ(View().Model().rowCount(), 0);
    ChangeOutside(m_path, kOutside, Writer::Renames);
    ASSERT_TRUE(WaitForBar());
    Click("Загрузить заново");
    EXPECT_EQ(RowsOf(Table()), kOutside);
    EXPECT_EQ(View().GetFilterLine()->text(), "псков");
    // The model counts the rows that pass the filter, one of three, while the table holds them
    // all.
    ASSERT_EQ(View().Model().rowCount(), 1);
    EXPECT_EQ(View().Model().index(0, 1).data().toString(), "Егоров");
}

TEST_F(DiskChangeTest, OwnSaveRaisesNoBarAndALaterOutsideChangeStillDoes) {
    OpenAndType(kTyped);
    Trigger(ID_FILE_SAVE);
    // Modifies the document again, so the second save has something to write; the file then holds
    // the typed client twice.
    AddClients(Doc(), kTyped);
    Trigger(ID_FILE_SAVE);                     // over its own save: no question
    WriteBytes(m_home.Path("beside.qdo"), ""); // news from the folder, not about the file
    // A bar that must not appear cannot be waited for, so a fixed pause runs the event loop long
    // enough for late notices to arrive.
    QTest::qWait(300);
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(ReadBytes(m_path), ClientFileBytes(Joined(Joined(kOpened, kTyped), kTyped)));
    // The save renamed a new file over the watched one; the watch must have followed it.
    ChangeOutside(m_path, kOutside, Writer::WritesInPlace);
    EXPECT_TRUE(WaitForBar());
}

// Hiding the bar dismisses one change, not the watch: unrelated news from the folder must not
// bring it back, but the next change of the file must.
TEST_F(DiskChangeTest, HiddenBarStaysHiddenUntilTheFileChangesAgain) {
    OpenAndType({});
    ChangeOutside(m_path, kOutside, Writer::Renames);
    ASSERT_TRUE(WaitForBar());
    Click("Скрыть");
    WriteBytes(m_home.Path("beside.qdo"), ""); // news from the folder, not about the file
    QTest::qWait(300);
    EXPECT_FALSE(BarShown());
    // Written in place this time: only a watch on the new file itself can tell.
    ChangeOutside(m_path, kOpened, Writer::WritesInPlace);
    EXPECT_TRUE(WaitForBar());
}

// Each pass locks one file: the open one, to make the save fail, then another, to make an open
// fail. Either way the list, its path and its modified flag must survive.
TEST_F(DiskChangeTest, AnotherProgramsLockMakesOpenAndSaveFailWithoutChange) {
    OpenAndType(kTyped);
    const QString other = MakeFile("b.qdo", kOutside);
    for (const QString& path : {m_path, other}) {
        ClientFileLock held;
        // Lock returns an error, or nothing on success. A zero wait suffices because nobody else
        // should hold the file at this point.
        ASSERT_FALSE(held.Lock(Local(path), LockMode::Exclusive, std::chrono::milliseconds(0)));
        // Cleared on each pass so that exactly one error is expected every time.
        m_prompts.errors.clear();
        if (path == m_path) {
            Trigger(ID_FILE_SAVE);
        } else {
            EXPECT_FALSE(Doc().OnOpenDocument(path));
        }
        ASSERT_EQ(m_prompts.errors.size(), 1);
        const QString busy = QString("Файл «%1» занят другой программой.").arg(path);
        EXPECT_TRUE(m_prompts.errors[0].contains(busy)) << m_prompts.errors[0].toStdString();
        EXPECT_EQ(ReadBytes(m_path), ClientFileBytes(kOpened));
        EXPECT_EQ(RowsOf(Table()), Joined(kOpened, kTyped));
        EXPECT_TRUE(Doc().IsModified());
        EXPECT_EQ(Doc().GetPathName(), m_path);
    }
}

// Another program saves 100 times, each time one client more; every open in between shows a
// whole list, never fewer clients than the open before.
TEST_F(DiskChangeTest, OpensDuringWritesSeeAWholeOldOrNewList) {
    m_path = MakeFile("a.qdo", {});
    // Atomic because the writer thread clears it while the main thread polls it.
    std::atomic<bool> writing = true;
    std::thread writer([&] {
        ClientRows rows;
        for (int number = 1; number <= 100; ++number) {
            rows.push_back({std::to_string(number), "Иванов", "Тверь", "1", "2"});
            const std::string bytes = ClientFileBytes(rows);
            ClientFileLock lock;
            // Declared after the lock and so destroyed before it: the writer object is gone before
            // the lock object goes.
            AtomicFileWriter file;
            // Lock, Begin and Commit give an error on failure, while Write gives true on success,
            // hence the single negation. The chain stops at the first step that fails.
            if (lock.Lock(Local(m_path), LockMode::Exclusive, ClientFileLock::kDefaultWait) ||
                file.Begin(Local(m_path)) || !file.Write(bytes.data(), bytes.size()) ||
                file.Commit()) {
                ADD_FAILURE() << "write " << number;
            }
        }
        writing = false;
    });
    int opens = 0;
    std::size_t longest = 0;
    while (writing) {
        ASSERT_TRUE(App().OpenDocumentFile(m_path)) << m_prompts.errors.join('\n').toStdString();
        const ClientRows rows = RowsOf(Table());
        std::vector<std::string> numbers;
        // The numbers expected of a whole list: three rows must read 1, 2, 3. A gap, a repeat or a
        // mixed list would differ.
        std::vector<std::string> whole(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            numbers.push_back(rows[i][0]);
            whole[i] = std::to_string(i + 1);
        }
        EXPECT_EQ(numbers, whole);
        EXPECT_GE(rows.size(), longest);
        longest = rows.size();
        ++opens;
    }
    // The thread uses locals of this test by reference, so it must end before they do.
    writer.join();
    // At least two opens are needed for the comparison with the previous length to mean anything.
    EXPECT_GT(opens, 1);
}

// person acts on the open box; chosen is the index AskChoice must then return.
struct ChoiceCase {
    const char* name;
    std::function<void(QDialog&)> person;
    int chosen;
};

void PressButton(QDialog& dialog, const QString& text) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
}

// Enter gives 2, the cancel, just as Escape does, so a hasty key press never picks the overwrite
// at index 0.
TEST_F(DiskChangeTest, TheChoiceBoxReturnsTheButtonAndEnterOrEscapeCancels) {
    const ChoiceCase cases[] = {
        {"first", [](QDialog& box) { PressButton(box, "Сохранить поверх"); }, 0},
        {"second", [](QDialog& box) { PressButton(box, "Сохранить как..."); }, 1},
        {"escape", [](QDialog& box) { QTest::keyClick(&box, Qt::Key_Escape); }, 2},
        {"enter", [](QDialog& box) { QTest::keyClick(&box, Qt::Key_Return); }, 2},
    };
    ShellDialogs dialogs;
    dialogs.Attach(Frame(), View());
    for (const ChoiceCase& c : cases) {
        // No button has the index -1, so a call that never returned a choice shows up as a
        // mismatch.
        int chosen = -1;
        const ModalRun run = DriveModalDialog(
            [&] {
                chosen = dialogs.AskChoice("?", {"Сохранить поверх", "Сохранить как...", "Отмена"});
            },
            c.person);
        EXPECT_TRUE(run.opened) << c.name;
        EXPECT_FALSE(run.leftOpen) << c.name;
        EXPECT_EQ(chosen, c.chosen) << c.name;
    }
}

} // namespace
