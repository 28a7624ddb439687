// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/RecentFileList.h"

#include <QApplication>
#include <QTranslator>

#include <memory>

class CMainFrame;
class CQuendoDoc;
class CQuendoView;
class CsvTransfer;
class DocumentUser;
class DiskChangeBar;
class ListCommands;
class ShellDialogs;
struct CommandLineInfo;

// The program: settings, the file-type registration, the command line, and the one document with
// its main window and view, which every New and Open reuse.
class CQuendoApp : public QApplication {
    Q_OBJECT

public:
    CQuendoApp(int& argc, char** argv);
    ~CQuendoApp() override;

    // Builds the document, the main window and the view and shows a new document or the file the
    // arguments name (arguments[0] is the program). False when the program must end at once.
    // The document's user is the program's own dialogs, or standIn when given (tests).
    bool InitInstance(const QStringList& arguments, DocumentUser* standIn = nullptr);
    // Closes the main window and lets the document go, as at the end of the program.
    void ExitInstance();

    CQuendoDoc* GetDocument() const { return m_pDocument.get(); }
    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    CQuendoView* GetView() const { return m_pView; }
    DiskChangeBar* GetDiskChangeBar() const { return m_pDiskBar; }
    const QStringList& RecentFiles() const { return m_recentFiles.Paths(); }
    // CSV import, export and paste on the document.
    CsvTransfer& GetCsvTransfer() const { return *m_pCsv; }
    // The program's own dialogs, for a stand-in to hand on what it does not stand in for.
    DocumentUser& Dialogs() const;

    void OnFileNew();
    void OnFileOpen();
    // Opened as Open does, without the dialog; false when it was not (cancelled or failed).
    bool OpenDocumentFile(const QString& path);
    // Opens the document's file again, as another program left it; asks first when that would
    // throw away changes.
    void OnReloadDocument();
    void OnOpenRecentFile(int index);
    void OnAppAbout();

private:
    bool ProcessShellCommand(const CommandLineInfo& info);
    // Open without the unsaved-changes question.
    bool LoadDocumentFile(const QString& path);
    // Undo and Redo follow the document's history, edit and delete-selected the selection, the
    // status bar the document's notices.
    void ConnectEditCommands();
    void AddToRecentFileList(const QString& path);
    void UpdateRecentFileMenu();

    QTranslator m_translator;
    RecentFileList m_recentFiles;
    // Before the document, which asks through it, and after it as it goes.
    std::unique_ptr<ShellDialogs> m_pDialogs;
    std::unique_ptr<CQuendoDoc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<CsvTransfer> m_pCsv;
    std::unique_ptr<ListCommands> m_pListCommands;
    CQuendoView* m_pView = nullptr;
    DiskChangeBar* m_pDiskBar = nullptr;
};
