// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/DocumentUser.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class ClientTable;
class CMainFrame;
class CQuendoApp;
class CQuendoDoc;
class CQuendoView;
class QDialog;
class QWidget;

// The one application object of a test program, on Qt's offscreen platform.
CQuendoApp& TestApp();

// Stands in for the user at every file dialog and question box, with answers queued in advance.
// A dialog that comes with no answer queued fails the test and is cancelled. The client dialogs
// and the selection are real's (the program's own, or nobody's); the CSV dialogs are csv's when
// set, otherwise real's too.
class ScriptedPrompts : public DocumentUser {
public:
    QString GetOpenFileName() override;
    SaveFileChoice GetSaveFileName(const QString& suggested, ClientFormat offered) override;
    Answer AskYesNoCancel(const QString& question) override;
    int AskChoice(const QString& question, const QStringList& choices) override;
    void ShowError(const QString& text) override;

    // Handed on to csv, or else to real.
    QString GetImportFileName() override;
    std::optional<CsvExportChoice> GetExportChoice(const QString& suggested,
                                                   bool offerShownOnly) override;
    bool RunImportPreview(CsvImport& import) override;
    void RunWithProgress(const QString& label, const Work& work) override;
    // Handed on to real.
    void RunClientDialog(ClientDialog kind) override;
    std::vector<int> SelectedShownRows(const ClientTable& table) override;

    DocumentUser* real = nullptr;
    CsvDialogs* csv = nullptr;

    std::deque<QString> openNames;
    std::deque<QString> saveNames;
    // The file type chosen with each save name; the one offered while none is queued.
    std::deque<ClientFormat> saveFormats;
    std::vector<ClientFormat> offeredFormats;
    std::deque<Answer> answers;
    // The choices to take, by their texts; each must be among those offered.
    std::deque<QString> choices;
    // Called with each question asked, before it is answered.
    std::function<void()> asked;
    QStringList questions; // of both kinds, in order
    QStringList suggestions;
    QStringList errors;

private:
    DocumentUser& Real() const { return real != nullptr ? *real : Nobody(); }
    CsvDialogs& Csv() const { return csv != nullptr ? *csv : Real(); }
};

// Runs start, which opens a modal dialog, and hands the dialog to person once it is up; a dialog
// the person leaves open is rejected.
struct ModalRun {
    bool opened = false;
    bool leftOpen = false;
};
ModalRun DriveModalDialog(const std::function<void()>& start,
                          const std::function<void(QDialog&)>& person);

// Presses Cancel on the first progress box that shows, and notes its label and owner.
class BoxCanceller {
public:
    BoxCanceller();
    QString label;
    QWidget* owner = nullptr;

private:
    QTimer m_poll;
};

// Fresh settings, data and home folders for one test, so that nothing it does lasts.
class TestHome {
public:
    TestHome();
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QString DataHome() const { return Path("data"); }
    QString ConfigHome() const { return Path("config"); }

private:
    QTemporaryDir m_dir;
};

// One client per row: number, name, postal details, account, date, all UTF-8.
using ClientRows = std::vector<std::vector<std::string>>;
void AddClients(ClientTable& table, const ClientRows& rows);
// The same as one undo step of the document, as an import makes.
void AddClients(CQuendoDoc& document, const ClientRows& rows);
// The table's rows as UTF-8, their first columns (a format-2 list has six).
ClientRows RowsOf(const ClientTable& table, int columns = 5);
// The rows of first, then those of second.
ClientRows Joined(ClientRows first, const ClientRows& second);
// One column of the rows, top to bottom.
std::vector<std::string> Column(const ClientRows& rows, int column);
// A client file holding these rows, put together byte by byte.
std::string ClientFileBytes(const ClientRows& rows);
void WriteBytes(const QString& path, const std::string& bytes);
std::string ReadBytes(const QString& path);
// Each character as its own key press (to the focus widget when widget is null); QTest's
// keyClicks knows only ASCII.
void TypeInto(QWidget* widget, const QString& text);
// Runs the commands that menu items, keys and buttons have triggered: they run from the event
// loop.
void RunTriggeredCommands();

// A test of the running program: fresh folders, scripted answers, and the program started as
// with no arguments.
class ShellTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CQuendoApp& App() const { return TestApp(); }
    CQuendoDoc& Doc() const;
    CMainFrame& Frame() const;
    CQuendoView& View() const;
    ClientTable& Table() const;
    // A client file with these rows in the test's folder.
    QString MakeFile(const QString& name, const ClientRows& rows) const;
    QString Caption() const;
    void Trigger(int command) const;
    // With one client in the list (Иванов, or client), selected, and the window shown: opens
    // each dialog the menu opens (add, delete, search, edit, duplicates, About, CSV export, print
    // preview) from its item and expects faults, what is wrong with a window as one text each, to
    // find nothing in it.
    void ExpectNoFaultInAnyDialog(const std::function<std::vector<std::string>(QDialog&)>& faults,
                                  const ClientRows& client = {{"1", "Иванов"}}) const;
    // The same for the error box and the questions (save, a file cut short), as the program
    // shows them.
    void ExpectNoFaultInAnyMessageBox(
        const std::function<std::vector<std::string>(QDialog&)>& faults) const;

    TestHome m_home;
    ScriptedPrompts m_prompts;
};
