// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Quendo.h"

#include "Resource.h"
#include "app/CommandLine.h"
#include "app/ListCommands.h"
#include "app/ListPrinting.h"
#include "app/MainFrm.h"
#include "app/ShellDialogs.h"
#include "app/ShellRegistration.h"
#include "app/Translation.h"
#include "dialogs/AboutDialog.h"
#include "document/CsvTransfer.h"
#include "document/DocumentUser.h"
#include "document/FileErrors.h"
#include "document/QuendoDoc.h"
#include "view/ClientListModel.h"
#include "view/ColumnLayout.h"
#include "view/DiskChangeBar.h"
#include "view/FilterLine.h"
#include "view/QuendoView.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QStandardPaths>
#include <QStatusBar>
#include <QUndoStack>
#include <QVBoxLayout>

// Builds the program's one document with its window and view, ties their signals and commands
// together, and carries out New, Open, Reload and the recent files. InitInstance makes the objects
// in order of dependence and ExitInstance lets them go in reverse; the command handlers run
// between the two and rely on the members being set. Opening goes through OpenDocumentFile, which
// has unsaved changes dealt with first, and then LoadDocumentFile, which Reload calls directly
// after its own question. The document's FileUsed signal leads back here, to the stored list of
// recent files and its menu.
CQuendoApp::CQuendoApp(int& argc, char** argv)
    : QApplication(argc, argv), m_recentFiles(kRecentFileLimit),
      m_pDialogs(std::make_unique<ShellDialogs>()) {
    // QSettings finds the program's settings by this name and the organization name, which
    // InitInstance sets before the first read.
    setApplicationName(kAppName);
    setApplicationVersion(QUENDO_VERSION);
    QIcon icon;
    for (const char* drawn : {":/res/quendo.png", ":/res/quendo@2x.png", ":/res/quendo@4x.png"}) {
        icon.addFile(drawn);
    }
    setWindowIcon(icon);
    const QString language = ChosenLanguage();
    LoadInterfaceTranslations(language);
    InstallQtTranslation(m_translator, language);
}

CQuendoApp::~CQuendoApp() {
    ExitInstance();
}

DocumentUser& CQuendoApp::Dialogs() const {
    return *m_pDialogs;
}

// A false return leaves whatever was already built in place; the next InitInstance or the
// destructor clears it through ExitInstance.
bool CQuendoApp::InitInstance(const QStringList& arguments, DocumentUser* standIn) {
    ExitInstance();
    // Must come before ReadList, whose default-constructed QSettings takes the organization name
    // from the application.
    setOrganizationName(kSettingsOrganization);
    m_recentFiles.ReadList();

    m_pDocument = std::make_unique<CQuendoDoc>(standIn != nullptr ? *standIn : *m_pDialogs);
    m_pMainFrame = std::make_unique<CMainFrame>();
    // Serve, Action and TopMenu below look for actions and menus that exist only once Create has
    // run.
    if (!m_pMainFrame->Create()) {
        return false;
    }
    // The list, with the bar that tells of a change on disk and the filter line above it.
    auto* panel = new QWidget(m_pMainFrame.get());
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Qt's parent link makes panel the owner of the bar and the view, and both go with the main
    // window, so the members are plain pointers.
    m_pDiskBar = new DiskChangeBar(*m_pDocument, panel);
    m_pView = new CQuendoView(*m_pDocument, panel);
    column->addWidget(m_pDiskBar);
    column->addWidget(m_pView->GetFilterLine());
    column->addWidget(m_pView);
    // Tab goes top to bottom, the bar's buttons, the filter line, the list, and round again; the
    // list has the keyboard first, as the one of them always shown.
    QWidget::setTabOrder(m_pView->GetFilterLine(), m_pView);
    m_pMainFrame->setCentralWidget(panel);
    connect(m_pDiskBar, &DiskChangeBar::ReloadRequested, this, &CQuendoApp::OnReloadDocument);
    // Until this call the dialogs have no window to sit over and leave their answers to the
    // DocumentUser base class.
    m_pDialogs->Attach(*m_pMainFrame, *m_pView);

    CMainFrame& frame = *m_pMainFrame;
    frame.SetCloseQuery([this] { return m_pDocument->SaveModified(); });
    frame.Serve({{ID_FILE_NEW, [this] { OnFileNew(); }},
                 {ID_FILE_OPEN, [this] { OnFileOpen(); }},
                 {ID_APP_ABOUT, [this] { OnAppAbout(); }}});
    // Entry i answers to ID_FILE_MRU_FILE1 + i, so these ids must be consecutive: i = 2 serves
    // ID_FILE_MRU_FILE1 + 2 and opens the third path.
    for (int i = 0; i < kRecentFileLimit; ++i) {
        frame.Serve({ID_FILE_MRU_FILE1 + i, [this, i] { OnOpenRecentFile(i); }});
    }
    frame.Serve(m_pDocument->CommandHandlers());
    frame.Serve(m_pView->CommandHandlers());
    frame.SetListFormat(m_pDocument->Table().Format()); // which sort items a list has
    m_pCsv = std::make_unique<CsvTransfer>(*m_pDocument);
    m_pListCommands = std::make_unique<ListCommands>(*m_pView, *m_pDocument, *m_pCsv);
    frame.Serve(m_pListCommands->CommandHandlers());
    frame.Serve(ListPrintingHandlers(*m_pView));
    // The same items as the headings' context menu, for the keyboard.
    if (QMenu* view = frame.TopMenu(QT_TRANSLATE_NOOP("Resource", "&Вид"))) {
        QMenu* columns = view->addMenu(tr("Ст&олбцы"));
        columns->setObjectName("ColumnsMenu");
        // Runs once now and again at each ActionsChanged, so the menu holds the actions Columns()
        // gives at that time, not those from the start.
        const auto fill = [this, columns] {
            columns->clear();
            columns->addActions(m_pView->Columns().Actions());
        };
        fill();
        connect(&m_pView->Columns(), &ColumnLayout::ActionsChanged, columns, fill);
    }
    // With the frame as context object the connection ends when the window is destroyed, which
    // ExitInstance does before the document goes.
    connect(m_pDocument.get(), &CQuendoDoc::TitleChanged, &frame,
            [this] { m_pMainFrame->SetDocumentTitle(m_pDocument->GetTitle()); });
    connect(m_pDocument.get(), &CQuendoDoc::ModifiedChanged, &frame, &QWidget::setWindowModified);
    // A load, a new list or a conversion replaces the table whole.
    connect(m_pDocument.get(), &CQuendoDoc::TableChanged, &frame,
            [this](const ClientTable::Change& change) {
                if (change.kind == ClientTable::ChangeKind::Reset) {
                    m_pMainFrame->SetListFormat(m_pDocument->Table().Format());
                }
            });
    connect(m_pDocument.get(), &CQuendoDoc::FileUsed, this, &CQuendoApp::AddToRecentFileList);
    connect(m_pView, &CQuendoView::CountChanged, &frame, &CMainFrame::SetCountText);
    // The signal tells of later changes only, so the first count is put in by hand.
    frame.SetCountText(m_pView->CountStatus());
    // The filter applies again after an undo or redo, and the selection commands act on the
    // shown rows only.
    connect(m_pDocument.get(), &CQuendoDoc::HistoryStepped, &m_pView->Model(),
            &ClientListModel::Refilter);
    ConnectEditCommands();
    UpdateRecentFileMenu();

    UpdateShellRegistration(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                            QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation),
                            applicationFilePath());

    // Comes after the connections, so the title, the count and the recent files follow the very
    // first document too. The window is still hidden here: a file that fails to open at the start
    // ends the program without showing it.
    if (!ProcessShellCommand(ParseCommandLine(arguments))) {
        return false;
    }
    frame.RestoreWindowState();
    frame.show();
    return true;
}

// Must follow the Serve calls in InitInstance: Serve enables a command, and the states set here
// then replace that with what the history and the selection allow.
void CQuendoApp::ConnectEditCommands() {
    CMainFrame& frame = *m_pMainFrame;
    QUndoStack& stack = m_pDocument->UndoStack();
    QAction* undo = frame.Action(ID_EDIT_UNDO);
    QAction* redo = frame.Action(ID_EDIT_REDO);
    // setShortcuts replaces the action's whole list of shortcuts, so both must be given together.
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // The items name the step they would take back or make again.
    const auto name = [](QAction* action, const QString& verb, const QString& step) {
        // A lone ampersand in a menu text marks the access key, so those in the step are doubled:
        // verb "Undo" and step "A & B" give "Undo A && B", shown as "Undo A & B".
        action->setText(step.isEmpty() ? verb : verb + ' ' + QString(step).replace('&', "&&"));
    };
    // The bare verbs are read once, before a step is added to them; reading the text at each
    // change would pile one step's name on another.
    const QString undoVerb = undo->text();
    const QString redoVerb = redo->text();
    connect(&stack, &QUndoStack::undoTextChanged, undo,
            [=](const QString& step) { name(undo, undoVerb, step); });
    connect(&stack, &QUndoStack::redoTextChanged, redo,
            [=](const QString& step) { name(redo, redoVerb, step); });
    connect(&stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    // The stack signals only changes, so the state at this moment has to be set directly.
    undo->setEnabled(stack.canUndo());
    redo->setEnabled(stack.canRedo());

    const auto updateSelected = [this] {
        const bool any = m_pView->selectionModel()->hasSelection();
        m_pMainFrame->Action(ID_CLIENT_EDIT)->setEnabled(any);
        m_pMainFrame->Action(ID_CLIENT_DELETE_SELECTED)->setEnabled(any);
    };
    connect(m_pView, &CQuendoView::SelectionMarksChanged, &frame, updateSelected);
    // QItemSelectionModel drops its selection on a model reset without signalling it, so without
    // this connection Edit and Delete Selected would stay enabled with nothing selected.
    connect(m_pView->model(), &QAbstractItemModel::modelReset, &frame, updateSelected);
    updateSelected();
    connect(m_pDocument.get(), &CQuendoDoc::StatusMessage, &frame,
            [this](const QString& text, int milliseconds) {
                m_pMainFrame->statusBar()->showMessage(text, milliseconds);
            });
}

// Also runs at the start of InitInstance and from the destructor, so it must cope with empty
// members and repeated calls. The helpers go first, then the window with its view and bar, and the
// document last, because all of them were built on a reference to it.
void CQuendoApp::ExitInstance() {
    m_pListCommands.reset();
    m_pCsv.reset();
    // The two widgets are deleted with the window below; clearing the pointers first keeps GetView
    // and GetDiskChangeBar from returning dead ones.
    m_pView = nullptr;
    m_pDiskBar = nullptr;
    m_pMainFrame.reset();
    m_pDocument.reset();
}

// The result tells InitInstance whether to go on and show the window. PrintText shows its text and
// then leaves the switch to return false, so the program ends after the message.
bool CQuendoApp::ProcessShellCommand(const CommandLineInfo& info) {
    switch (info.action) {
    case CommandLineInfo::Action::FileNew:
        OnFileNew();
        return true;
    case CommandLineInfo::Action::FileOpen:
        return OpenDocumentFile(info.fileName);
    case CommandLineInfo::Action::PrintText:
        m_pDocument->User().ShowError(info.text.trimmed());
        break;
    }
    return false;
}

void CQuendoApp::OnFileNew() {
    // The order matters: OnNewDocument is reached only when SaveModified lets the old list go, and
    // a false from either leaves the view and the modified flag as they are.
    if (!m_pDocument->SaveModified() || !m_pDocument->OnNewDocument()) {
        return;
    }
    m_pView->OnInitialUpdate();
    m_pDocument->SetModifiedFlag(false);
}

void CQuendoApp::OnFileOpen() {
    const QString path = m_pDocument->User().GetOpenFileName();
    // An empty path means that no file was chosen.
    if (!path.isEmpty()) {
        OpenDocumentFile(path);
    }
}

bool CQuendoApp::OpenDocumentFile(const QString& path) {
    // When SaveModified returns false the new file is not even read, and the caller gets the same
    // false as for a failed load.
    return m_pDocument->SaveModified() && LoadDocumentFile(path);
}

bool CQuendoApp::LoadDocumentFile(const QString& path) {
    const CQuendoDoc::OpenResult result = m_pDocument->OpenDocument(path);
    if (result == CQuendoDoc::OpenResult::Failed) {
        return false;
    }
    // Anything but Failed and Opened is a file read in part. Its path is not set here, so that the
    // shortened list is not tied to the fuller file on disk.
    const bool whole = result == CQuendoDoc::OpenResult::Opened;
    if (whole) {
        m_pDocument->SetPathName(path);
    }
    m_pView->OnInitialUpdate();
    // The whole records of a file cut short are a new list, not yet saved anywhere.
    m_pDocument->SetModifiedFlag(!whole);
    return true;
}

void CQuendoApp::OnReloadDocument() {
    const QString path = m_pDocument->GetPathName();
    if (path.isEmpty()) {
        return;
    }
    if (m_pDocument->IsModified()) {
        const QString question = tr("Загрузить «%1» заново? Ваши изменения будут потеряны.")
                                     .arg(m_pDocument->GetTitle());
        // The answer is an index into the choices: 0 reloads, 1 keeps the changes.
        if (m_pDocument->User().AskChoice(question, {tr("Загрузить заново"), tr("Отмена")}) != 0) {
            return;
        }
    }
    // Goes past OpenDocumentFile, which would ask about saving the changes the user has just
    // agreed to lose.
    LoadDocumentFile(path);
}

void CQuendoApp::OnOpenRecentFile(int index) {
    // value() gives an empty string for an index past the end: with three paths stored, index 5
    // does nothing.
    const QString path = m_recentFiles.Paths().value(index);
    if (path.isEmpty()) {
        return;
    }
    // Only a missing file is taken off the list; one that exists but fails to open keeps its
    // entry.
    if (!QFileInfo::exists(path)) {
        m_pDocument->User().ShowError(
            OpenErrorText(QDir::toNativeSeparators(path), MissingFileReason()));
        m_recentFiles.Remove(path);
        m_recentFiles.WriteList();
        UpdateRecentFileMenu();
        return;
    }
    OpenDocumentFile(path);
}

void CQuendoApp::AddToRecentFileList(const QString& path) {
    m_recentFiles.Add(path);
    m_recentFiles.WriteList();
    UpdateRecentFileMenu();
}

void CQuendoApp::UpdateRecentFileMenu() {
    // The list can exist without a window, before InitInstance builds one or after ExitInstance.
    if (m_pMainFrame) {
        m_pMainFrame->SetRecentFiles(m_recentFiles.Paths());
    }
}

void CQuendoApp::OnAppAbout() {
    CAboutDialog dialog(m_pMainFrame.get());
    dialog.exec();
}
