// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTestSupport.h"

#include "ClientTable.h"
#include "Cp1251.h"
#include "RecordsTestSupport.h"
#include "Resource.h"
#include "app/MainFrm.h"
#include "app/Quendo.h"
#include "document/QuendoDoc.h"
#include "view/QuendoView.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>

namespace {

// Runs the whole app inside tests, with scripted answers in place of a user. One CQuendoApp, made
// on first use, serves the whole run; ShellTest starts and ends an instance of it around each
// test. ScriptedPrompts takes answers from queues and records what was asked, while
// DriveModalDialog and BoxCanceller operate real dialogs from timers. The remaining helpers turn
// UTF-8 rows into tables or file bytes and back.
class AppEnvironment : public testing::Environment {
public:
    // gtest calls this after the last test, so the app is destroyed before main returns and not
    // among the static objects.
    void TearDown() override { m_app.reset(); }

    CQuendoApp& App() {
        if (!m_app) {
            // Must come before the app is built, as Qt chooses its platform then. A value already
            // set is kept.
            if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
                qputenv("QT_QPA_PLATFORM", "offscreen"); // never a window on the user's screen
            }
            m_app = std::make_unique<CQuendoApp>(m_argc, m_argv);
        }
        return *m_app;
    }

private:
    // The argument count and array are members so that they outlive the app: m_app is declared
    // last and is therefore destroyed first.
    int m_argc = 1;
    char m_name[8] = "quendo";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<CQuendoApp> m_app;
};

// Registered during static initialisation, before any test runs. gtest owns the object and deletes
// it, so this pointer must not be.
AppEnvironment* g_environment =
    static_cast<AppEnvironment*>(testing::AddGlobalTestEnvironment(new AppEnvironment));

// Marks the test as failed but lets it go on; callers pass the empty string back as a cancelled
// dialog would.
QString Unexpected(const char* what) {
    ADD_FAILURE() << "unexpected " << what;
    return QString();
}

} // namespace

CQuendoApp& TestApp() {
    return g_environment->App();
}

QString ScriptedPrompts::GetOpenFileName() {
    if (openNames.empty()) {
        return Unexpected("open dialog");
    }
    const QString name = openNames.front();
    openNames.pop_front();
    return name;
}

SaveFileChoice ScriptedPrompts::GetSaveFileName(const QString& suggested, ClientFormat offered) {
    // Recorded before the queue is looked at, so an unexpected dialog leaves its trace too.
    suggestions.append(suggested);
    offeredFormats.push_back(offered);
    if (saveNames.empty()) {
        return {Unexpected("save dialog"), offered};
    }
    // The offered format stands unless saveFormats has an entry. The first save takes the first
    // entry, so a format meant for the second of two saves needs one queued for the first as well.
    SaveFileChoice choice{saveNames.front(), offered};
    saveNames.pop_front();
    if (!saveFormats.empty()) {
        choice.format = saveFormats.front();
        saveFormats.pop_front();
    }
    return choice;
}

DocumentUser::Answer ScriptedPrompts::AskYesNoCancel(const QString& question) {
    questions.append(question);
    // The hook runs while the question is open: after it is recorded and before an answer is
    // taken, so it can look at the state or still queue the answer.
    if (asked) {
        asked();
    }
    if (answers.empty()) {
        Unexpected("question");
        return Answer::Cancel;
    }
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

int ScriptedPrompts::AskChoice(const QString& question, const QStringList& offered) {
    questions.append(question);
    if (asked) {
        asked();
    }
    // The last choice counts as cancel: with Открыть and Отмена offered, that is index 1.
    const int cancel = static_cast<int>(offered.size()) - 1;
    if (choices.empty()) {
        Unexpected("choice");
        return cancel;
    }
    const QString choice = choices.front();
    choices.pop_front();
    // Choices are queued by their text. One that is not offered fails the test and cancels.
    const auto index = offered.indexOf(choice);
    EXPECT_GE(index, 0) << choice.toStdString() << " not offered";
    return index >= 0 ? static_cast<int>(index) : cancel;
}

void ScriptedPrompts::ShowError(const QString& text) {
    errors.append(text);
}

void ScriptedPrompts::RunClientDialog(ClientDialog kind) {
    Real().RunClientDialog(kind);
}

std::vector<int> ScriptedPrompts::SelectedShownRows(const ClientTable& table) {
    return Real().SelectedShownRows(table);
}

QString ScriptedPrompts::GetImportFileName() {
    return Csv().GetImportFileName();
}

std::optional<CsvExportChoice> ScriptedPrompts::GetExportChoice(const QString& suggested,
                                                                bool offerShownOnly) {
    return Csv().GetExportChoice(suggested, offerShownOnly);
}

bool ScriptedPrompts::RunImportPreview(CsvImport& import) {
    return Csv().RunImportPreview(import);
}

void ScriptedPrompts::RunWithProgress(const QString& label, const Work& work) {
    Csv().RunWithProgress(label, work);
}

// start usually blocks in the dialog's own event loop, and the timer fires within that loop to let
// person act. If no dialog appears, start returns and opened stays false. Only the first modal
// dialog is handled, so person must deal with any other it causes.
ModalRun DriveModalDialog(const std::function<void()>& start,
                          const std::function<void(QDialog&)>& person) {
    ModalRun run;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // A QPointer turns null if person's actions delete the dialog, which the check after the
        // call depends on.
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        // Stopped before person runs, since person may itself process events and the timer would
        // then call it again.
        poll.stop();
        run.opened = true;
        person(*dialog);
        if (dialog != nullptr && dialog->isVisible()) {
            run.leftOpen = true;
            // Ends the dialog's loop; otherwise start would never return.
            dialog->reject();
        }
    });
    poll.start();
    start();
    RunTriggeredCommands(); // the dialog opens and closes here
    return run;
}

TestHome::TestHome() {
    EXPECT_TRUE(m_dir.isValid());
    qputenv("HOME", m_dir.path().toUtf8());
    qputenv("XDG_DATA_HOME", DataHome().toUtf8());
    qputenv("XDG_CONFIG_HOME", ConfigHome().toUtf8());
    // QSettings works out its folder once per process, so changing the environment is not enough
    // when every test has a new home.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ConfigHome());
}

namespace {

std::vector<std::array<std::string, 5>> Cp1251Rows(const ClientRows& rows) {
    std::vector<std::array<std::string, 5>> cp1251;
    for (const auto& row : rows) {
        std::array<std::string, 5>& cells = cp1251.emplace_back();
        // A row always gets five cells: missing ones stay empty and a sixth is dropped. {"1",
        // "Ли"} ends with three empty cells.
        for (std::size_t i = 0; i < cells.size() && i < row.size(); ++i) {
            cells[i] = Utf8ToCp1251(row[i]).value();
        }
    }
    return cp1251;
}

} // namespace

// Appends to the table directly, without going through the document.
void AddClients(ClientTable& table, const ClientRows& rows) {
    for (const auto& cells : Cp1251Rows(rows)) {
        table.AppendRow({cells[0], cells[1], cells[2], cells[3], cells[4]});
    }
}

// Goes through the document, so the rows arrive as a step that can be undone.
void AddClients(CQuendoDoc& document, const ClientRows& rows) {
    document.AppendClients(Cp1251Rows(rows), "импорт");
}

// The caller gives the number of columns, so that the result can match rows written out with fewer
// cells.
ClientRows RowsOf(const ClientTable& table, int columns) {
    ClientRows rows;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        rows.emplace_back();
        for (int column = 0; column < columns; ++column) {
            rows.back().push_back(Cp1251ToUtf8(table.CellView(row, column)));
        }
    }
    return rows;
}

// Builds a format-1 file without StoreClients: the number of clients, then one record each. Every
// row needs all five cells, as at() throws on a shorter one. atoi turns an empty number into 0,
// and numbers must fit an int.
std::string ClientFileBytes(const ClientRows& rows) {
    std::string bytes = Le32(static_cast<std::int32_t>(rows.size()));
    for (const auto& row : rows) {
        bytes += Record(std::atoi(row.at(0).c_str()), Cp(row.at(1)), Cp(row.at(2)),
                        std::atoi(row.at(3).c_str()), std::atoi(row.at(4).c_str()));
    }
    return bytes;
}

// Replaces the file's contents; its folder must exist. A failed ASSERT leaves only this function,
// so the caller carries on.
void WriteBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
              static_cast<qint64>(bytes.size()));
}

std::string ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Not an empty string, so that a missing file differs from an empty one.
        return "<missing>";
    }
    return file.readAll().toStdString();
}

void ShellTest::SetUp() {
    // Set before the app starts, because the prompts that are not scripted are passed on to the
    // real dialogs.
    m_prompts.real = &App().Dialogs();
    ASSERT_TRUE(App().InitInstance({"quendo"}, &m_prompts));
}

void ShellTest::TearDown() {
    // Leaves the instance first, while m_prompts is still there. An entry left in a queue then
    // means that the app never asked for it.
    App().ExitInstance();
    EXPECT_TRUE(m_prompts.openNames.empty()) << "an open dialog that never came";
    EXPECT_TRUE(m_prompts.saveNames.empty()) << "a save dialog that never came";
    EXPECT_TRUE(m_prompts.saveFormats.empty()) << "a file type that was never chosen";
    EXPECT_TRUE(m_prompts.answers.empty()) << "a question that was never asked";
    EXPECT_TRUE(m_prompts.choices.empty()) << "a choice that was never offered";
}

// This and the next accessors dereference without a check, so they are for use between SetUp and
// TearDown.
CQuendoDoc& ShellTest::Doc() const {
    return *App().GetDocument();
}

CMainFrame& ShellTest::Frame() const {
    return *App().GetMainFrame();
}

CQuendoView& ShellTest::View() const {
    return *App().GetView();
}

ClientTable& ShellTest::Table() const {
    return Doc().Table();
}

QString ShellTest::MakeFile(const QString& name, const ClientRows& rows) const {
    const QString path = m_home.Path(name);
    WriteBytes(path, ClientFileBytes(rows));
    return path;
}

QString ShellTest::Caption() const {
    return Frame().windowTitle();
}

void ShellTest::ExpectNoFaultInAnyDialog(
    const std::function<std::vector<std::string>(QDialog&)>& faults,
    const ClientRows& client) const {
    AddClients(Doc(), client);
    // Row 0 must exist, so client needs at least one row.
    Table().SelectRow(0);
    Frame().show();
    for (const int id :
         {ID_CLIENT_INPUT, ID_CLIENT_DELETE, ID_CLIENT_SEARCH, ID_CLIENT_EDIT,
          ID_EDIT_FIND_DUPLICATES, ID_APP_ABOUT, ID_FILE_EXPORT_CSV, ID_FILE_PRINT_PREVIEW}) {
        // Starts as a fault, so a command that opens no dialog cannot pass as one without faults.
        std::vector<std::string> found = {"no dialog"};
        // faults only inspects the dialog; DriveModalDialog rejects it afterwards because it is
        // still open.
        const ModalRun run = DriveModalDialog([&] { Frame().Action(id)->trigger(); },
                                              [&](QDialog& dialog) { found = faults(dialog); });
        EXPECT_TRUE(run.opened) << id;
        EXPECT_EQ(found, std::vector<std::string>()) << id;
    }
}

void ShellTest::ExpectNoFaultInAnyMessageBox(
    const std::function<std::vector<std::string>(QDialog&)>& faults) const {
    Frame().show();
    // The real dialogs, not m_prompts, which would answer without showing a box.
    DocumentUser& real = App().Dialogs();
    const std::function<void()> boxes[] = {
        [&] { real.ShowError("Файл «a.qdo» не найден."); },
        [&] { real.AskYesNoCancel("Сохранить изменения в «Без имени»?"); },
        [&] {
            real.AskChoice("Файл «a.qdo» обрезан: прочитано клиентов: 6 из 9. Открыть их как "
                           "новый список?",
                           {"Открыть", "Отмена"});
        },
    };
    for (const auto& box : boxes) {
        std::vector<std::string> found = {"no box"};
        EXPECT_TRUE(DriveModalDialog(box, [&](QDialog& dialog) { found = faults(dialog); }).opened);
        EXPECT_EQ(found, std::vector<std::string>());
    }
}

void ShellTest::Trigger(int command) const {
    QAction* action = Frame().Action(command);
    ASSERT_NE(action, nullptr) << command;
    // trigger() does nothing on a disabled action, so a test could otherwise go on without its
    // command having run.
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
    RunTriggeredCommands();
}

void RunTriggeredCommands() {
    // Delivers queued slot calls for every receiver in this thread at once, without an event loop.
    // Other posted events are left waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// Sends the keys straight to the widget, one per character. The text carries the letter, so
// Cyrillic needs no key code.
void TypeInto(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

ClientRows Joined(ClientRows first, const ClientRows& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::vector<std::string> Column(const ClientRows& rows, int column) {
    std::vector<std::string> cells;
    for (const auto& row : rows) {
        // Not range-checked: every row must have this column.
        cells.push_back(row[column]);
    }
    return cells;
}

// Create it before the long work starts: the timer fires while that work processes events, and
// cancels the first visible progress box it finds.
BoxCanceller::BoxCanceller() {
    m_poll.setInterval(10);
    QObject::connect(&m_poll, &QTimer::timeout, [this] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QProgressDialog*>(widget);
            if (box != nullptr && box->isVisible()) {
                // Stopped first, so only one box is ever cancelled. Label and owner are read
                // before the click, which may close the box.
                m_poll.stop();
                label = box->labelText();
                owner = box->parentWidget();
                box->findChild<QPushButton*>()->click();
                return;
            }
        }
    });
    m_poll.start();
}
