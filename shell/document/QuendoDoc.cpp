// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/QuendoDoc.h"

#include "AtomicFile.h"
#include "ClientCommands.h"
#include "ClientFile.h"
#include "ClientFileLock.h"
#include "ClientRecord.h"
#include "ClientSort.h"
#include "FileReader.h"
#include "Resource.h"
#include "document/ClientSteps.h"
#include "document/CountText.h"
#include "document/Cp1251Text.h"
#include "document/FileChangeWatcher.h"
#include "document/FileErrors.h"
#include "document/HeadingText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <numeric>

namespace {

// Keeps the client list together with its undo history and its tie to a file on disk. An edit
// changes the table first, while a capture collects what undo will need, and then hands a finished
// step to Push. The table reports its changes back through an observer, which drops the sort mark
// and passes them on as a signal. Opening reads into a separate table before replacing the list,
// and saving compares the file on disk with the identity remembered from the last load or save.
// Remember sets that identity and restarts the watch, whose signals lead to CheckDisk.
constexpr int kUndoLimit = 100;
// Below this the history is always kept, however small the table.
constexpr std::size_t kHistoryFloorBytes = std::size_t{1} << 20;

// What the status bar says after a delete, by number or of the selected rows.
QString DeletedText(qint64 count) {
    return CQuendoDoc::tr("Удалено клиентов: %1").arg(GroupedNumber(count));
}

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The values are the indexes of the buttons in WriteFile's question, so their order must match the
// order in which the buttons are listed there.
enum Overwrite { kSaveOver, kSaveAs, kCancelSave };

} // namespace

QString ConversionRefusalText(const ConversionRefusal& refusal, ClientFormat to) {
    // The first arg call fills the format, and the second fills the row and the reason in one
    // pass, so percent signs in the reason stay as they are.
    QString text = CQuendoDoc::tr("Список нельзя перевести в формат %1: клиент в строке %2: %3.")
                       .arg(static_cast<int>(to))
                       .arg(GroupedNumber(refusal.row), Translated(refusal.reason));
    if (refusal.others > 0) {
        static constexpr PluralText kOthers = {
            "Counts",
            {QT_TRANSLATE_N_NOOP("Counts", "Ещё %1 клиент не помещается."),
             "Ещё %1 клиента не помещаются.", "Ещё %1 клиентов не помещаются."}};
        text += ' ' + CountedText(kOthers, refusal.others);
    }
    return text;
}

CQuendoDoc::CQuendoDoc(DocumentUser& user, QObject* parent)
    : QObject(parent), m_user(user), m_pWatcher(new FileChangeWatcher(this)) {
    // The observer holds a bare pointer to this document, which is why the destructor takes it off
    // again.
    m_table.SetObserver([this](const ClientTable::Change& change) { OnTableChange(change); });
    // Qt accepts a limit only while the stack is empty, so it is set before any step can be
    // pushed.
    m_undoStack.setUndoLimit(kUndoLimit);
    connect(&m_undoStack, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit ModifiedChanged(!clean); });
    connect(m_pWatcher, &FileChangeWatcher::Touched, this, &CQuendoDoc::CheckDisk);
}

CQuendoDoc::~CQuendoDoc() {
    // Members are destroyed after this body, and no table change may reach a document that is
    // partly gone.
    m_table.SetObserver(nullptr);
}

// Each handler captures this document, so the list must not be used after the document is
// destroyed.
std::vector<CommandHandler> CQuendoDoc::CommandHandlers() {
    return {{ID_FILE_SAVE, [this] { OnFileSave(); }},
            {ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); }},
            {ID_CLIENT_INPUT, [this] { OnClientInput(); }},
            {ID_CLIENT_DELETE, [this] { OnClientDelete(); }},
            {ID_CLIENT_SEARCH, [this] { OnClientSearch(); }},
            {ID_CLIENT_EDIT, [this] { OnClientEdit(); }},
            {ID_CLIENT_DELETE_SELECTED, [this] { OnClientDeleteSelected(); }},
            {ID_EDIT_FIND_DUPLICATES, [this] { OnFindDuplicates(); }},
            {ID_EDIT_UNDO, [this] { OnEditUndo(); }},
            {ID_EDIT_REDO, [this] { OnEditRedo(); }}};
}

QString CQuendoDoc::GetTitle() const {
    return m_pathName.isEmpty() ? ResourceText(kUntitled) : QFileInfo(m_pathName).fileName();
}

void CQuendoDoc::SetPathName(const QString& path) {
    // Stored as an absolute path, so a later change of the working directory does not alter which
    // file is meant.
    m_pathName = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    emit TitleChanged();
    if (!m_pathName.isEmpty()) {
        emit FileUsed(m_pathName);
    }
}

void CQuendoDoc::SetModifiedFlag(bool modified) {
    if (modified) {
        // This also forgets the clean position: undoing or redoing does not make the document
        // unmodified again until the next setClean.
        m_undoStack.resetClean();
    } else {
        m_undoStack.setClean();
    }
}

void CQuendoDoc::OnTableChange(const ClientTable::Change& change) {
    // A file's rows replacing the table: no step of the old list may apply to them.
    if (m_bOpening && change.kind == ClientTable::ChangeKind::Reset) {
        m_undoStack.clear();
    }
    // Rows removed or marks set keep the order; anything else may break it.
    if (change.kind != ClientTable::ChangeKind::RowsRemoved &&
        change.kind != ClientTable::ChangeKind::SelectionChanged) {
        // A sort is reported here too and loses its mark, which is why SortClients sets the column
        // after the sort.
        SetSortedColumn(-1);
    }
    emit TableChanged(change);
}

void CQuendoDoc::SetSortedColumn(int column) {
    if (column != m_sortedColumn) {
        m_sortedColumn = column;
        emit SortedColumnChanged(column);
    }
}

// Takes ownership of a step whose change is already in the table. The history may hold as many
// bytes as the table itself, or 1 MiB if that is more. With a table of 300 KiB, steps of 700 KiB
// and a new one of 500 KiB make 1200 KiB, over the limit of 1024: the old steps go, and the new
// one, which fits alone, is pushed.
void CQuendoDoc::Push(ClientStep* step) {
    std::size_t held = step->MemoryBytes();
    // Only steps below the index count, because pushing deletes the undone ones above it.
    for (int i = 0; i < m_undoStack.index(); ++i) {
        held += static_cast<const ClientStep*>(m_undoStack.command(i))->MemoryBytes();
    }
    const std::size_t limit = std::max(m_table.MemoryBytes(), kHistoryFloorBytes);
    if (held > limit) {
        m_undoStack.clear();
        // Clearing puts the stack in the clean state, and without this line a changed list would
        // pass for a saved one.
        m_undoStack.resetClean();
        emit StatusMessage(tr("История отмены очищена: не хватает памяти"), kNoticeMilliseconds);
        // A step too large even alone is dropped: its change stays in the table but cannot be
        // undone.
        if (step->MemoryBytes() > limit) {
            delete step;
            return;
        }
    }
    m_undoStack.push(step);
}

void CQuendoDoc::PushRemoved(ClientTable::Capture& capture) {
    // Read before the rows are moved into the step. When nothing was removed, no step is made, so
    // an empty delete leaves the history alone.
    const int count = capture.removed.Count();
    if (count > 0) {
        Push(new RowsStep(m_table, CountedText(kDeleteStep, count), std::move(capture.removed)));
    }
}

void CQuendoDoc::AppendClients(const std::vector<std::array<std::string, 5>>& rows,
                               const QString& stepName) {
    // A table of its own lets these rows take the same path as imported ones, ending in a single
    // step.
    ClientTable table;
    for (const auto& cells : rows) {
        table.AppendRow({cells[0], cells[1], cells[2], cells[3], cells[4]});
    }
    AppendClients(table, stepName);
}

void CQuendoDoc::AppendClients(const ClientTable& rows, const QString& stepName) {
    if (rows.GetRowCount() == 0) {
        return;
    }
    const int first = m_table.GetRowCount();
    // Straight from table to table: a million imported rows take no copy in between.
    m_table.AppendTable(rows);
    std::vector<int> positions(static_cast<std::size_t>(rows.GetRowCount()));
    // The step needs the index of each new row: 3 rows appended to 5 get positions 5, 6 and 7.
    std::iota(positions.begin(), positions.end(), first);
    Push(new RowsStep(m_table, stepName, std::move(positions)));
}

void CQuendoDoc::ShowAddedClients(int first, int count, std::size_t repeated) {
    // The range includes both ends, so count must be at least 1: first 10 and count 3 select rows
    // 10 to 12.
    m_table.SelectOnlyRows(first, first + count - 1);
    QString text = tr("Добавлено клиентов: %1").arg(GroupedNumber(count));
    if (repeated > 0) {
        text += ". " + RepeatedNumbersText(static_cast<qint64>(repeated));
    }
    emit StatusMessage(text, kNoticeMilliseconds);
    emit ClientsArrived(first, first + count - 1);
}

int CQuendoDoc::DeleteClient(std::string_view number) {
    ClientTable::Capture capture;
    // The deletion hands back the removed rows itself, so no Capturing is set up; the capture only
    // carries them to PushRemoved.
    capture.removed = records::DeleteClient(m_table, number);
    const int removed = capture.removed.Count();
    if (removed > 0) {
        emit StatusMessage(DeletedText(removed), kNoticeMilliseconds);
    }
    PushRemoved(capture);
    return removed;
}

int CQuendoDoc::DeleteSelectedClients() {
    // The user object decides which marked rows count, so rows hidden by a filter can be left out
    // of the delete.
    const std::vector<int> rows = m_user.SelectedShownRows(m_table);
    if (rows.empty()) {
        return 0;
    }
    ClientTable::Capture capture;
    {
        ClientTable::Capturing capturing(m_table, capture);
        m_table.DeleteRows(rows);
    }
    // Before the step, so that a notice about the history stays on top of it.
    emit StatusMessage(DeletedText(static_cast<qint64>(rows.size())), kNoticeMilliseconds);
    PushRemoved(capture);
    return static_cast<int>(rows.size());
}

void CQuendoDoc::MergeClients(std::span<const int> rows,
                              const std::array<std::string, ClientTable::kMaxCellCount>& cells) {
    // One row or none leaves nothing to merge, and no step is made.
    if (rows.size() < 2) {
        return;
    }
    ClientTable::Capture capture;
    {
        ClientTable::Capturing capturing(m_table, capture);
        MergeRows(m_table, rows, cells);
    }
    StoredRows after;
    // The merged client is expected at rows[0] once the others are gone, so their removal must not
    // shift that index. This copy is the state after the merge, while the capture holds the rows
    // as they were before it.
    after.Add(rows[0], m_table.RowCells(rows[0]), m_table.IsRowSelected(rows[0]));
    Push(new RowsReplacedStep(m_table, CountedText(kMergeStep, static_cast<qint64>(rows.size())),
                              std::move(capture.replaced), std::move(after),
                              std::move(capture.removed)));
    // The merged client may keep a number another client has, as an edit may.
    NoticeDuplicateNumber(rows[0]);
}

int CQuendoDoc::MergeIdenticalClients(const DuplicateGroups& groups) {
    ClientTable::Capture capture;
    {
        ClientTable::Capturing capturing(m_table, capture);
        MergeIdenticalGroups(m_table, groups);
    }
    const int removed = capture.removed.Count();
    if (removed > 0) {
        // All groups go into one step, so a single undo brings back every client removed here.
        Push(new RowsStep(m_table, tr("объединение одинаковых клиентов"),
                          std::move(capture.removed)));
    }
    return removed;
}

void CQuendoDoc::SortClients(int column) {
    ClientTable::Capture capture;
    {
        ClientTable::Capturing capturing(m_table, capture);
        SortByColumn(m_table, column);
    }
    SetSortedColumn(column);
    // An empty order means there is no move to undo; the column still counts as sorted, but no
    // step is pushed.
    if (capture.order.empty()) {
        return;
    }
    QString heading = HeadingText(kBikHeading);
    // Columns from kCellCount up keep the БИК heading. A negative column, or a document without
    // headings, gets an empty name instead of an index out of range.
    if (column < ClientTable::kCellCount) {
        heading =
            m_pHeadings != nullptr && column >= 0 ? HeadingText((*m_pHeadings)[column]) : QString();
    }
    Push(new SortStep(m_table, tr("сортировку по «%1»").arg(heading), column, std::move(capture)));
}

std::optional<ConversionRefusal> CQuendoDoc::ConvertFormat(ClientFormat to) {
    // Read before the conversion, which may change it; the step needs both formats.
    const ClientFormat from = m_table.Format();
    ClientTable::Capture capture;
    std::optional<ConversionRefusal> refusal;
    {
        ClientTable::Capturing capturing(m_table, capture);
        refusal = ConvertClients(m_table, to);
    }
    // A refusal, or a conversion to the format the list already has, leaves no step behind.
    if (!refusal && from != to) {
        Push(new ConversionStep(m_table, tr("перевод в формат %1").arg(static_cast<int>(to)), from,
                                to, std::move(capture.replaced)));
    }
    return refusal;
}

bool CQuendoDoc::OnNewDocument() {
    // Cleared explicitly, because OnTableChange drops the history only while a file is being
    // opened.
    m_undoStack.clear();
    SetPathName(QString());
    Remember(QString(), std::nullopt);
    {
        ClientTable::Batch batch(m_table);
        m_table.DeleteAllRows();
        m_table.SetFormat(ClientFormat::One); // a new list is in format 1, whatever was open
    }
    m_pHeadings = &kClientHeadings;
    return true;
}

bool CQuendoDoc::OnOpenDocument(const QString& path) {
    // A cut file taken as a new list counts as opened too.
    return OpenDocument(path) != OpenResult::Failed;
}

// The checks run in order: the path must name a file, the lock must be had, the file must open,
// and its rows must load. The first to fail gives the reason and skips the rest. On success the
// rows and the disk identity are taken over, but the path name is not set here.
CQuendoDoc::OpenResult CQuendoDoc::OpenDocument(const QString& path) {
    FileReader reader;
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    ClientFileLock lock;
    std::optional<FileIdentity> identity;
    // Read beside the list, which stays as it is until the file is known good or the user takes
    // the whole records of a file cut short.
    ClientTable loaded;
    LoadFailure failure;
    QString reason;
    if (const QString notAFile = NotAFileReason(info); !notAFile.isEmpty()) {
        reason = notAFile;
    } else if (const LockOutcome failed = lock.Lock(LocalPath(path), LockMode::Shared, kLockWait)) {
        reason = LockFailureReason(shown, *failed, FileUse::Open);
    } else if (const int openError = reader.Open(LocalPath(path)); openError != 0) {
        reason = SystemErrorText(openError);
    } else {
        // Taken from the open descriptor, not the path, so it belongs to the file actually read
        // even if another is renamed over it meanwhile.
        identity = IdentityOfDescriptor(reader.Descriptor());
        if (const ClientFileError error =
                LoadClients(reader, loaded, &failure, shown.toStdString())) {
            // A file that is no client file is said to be damaged in the box's own words: its
            // message's detail alone follows them.
            const std::optional<Message> detail = failure.kind == LoadFailure::Kind::NotClientFile
                                                      ? DamagedFileDetail(*error)
                                                      : std::nullopt;
            reason = Translated(detail.value_or(*error));
            if (reader.ReadError() != 0) {
                reason += ' ' + SystemErrorText(reader.ReadError());
            }
        }
    }
    // An empty reason is the only sign of success, so each failure above has to set one.
    if (reason.isEmpty()) {
        TakeRows(loaded);
        Remember(path, identity);
        return OpenResult::Opened;
    }
    if (failure.kind == LoadFailure::Kind::CutShort) {
        // Nobody waits on the lock while the user thinks; the file is not read again.
        lock.Unlock();
        const QString question =
            tr("Файл «%1» обрезан: прочитано клиентов: %2 из %3. Открыть их как новый список?")
                .arg(shown, GroupedNumber(failure.held), GroupedNumber(failure.promised));
        // Index 0 is the button that opens; any other answer leaves the current list untouched and
        // shows no further error.
        if (m_user.AskChoice(question, {tr("Открыть"), tr("Отмена")}) != 0) {
            return OpenResult::Failed;
        }
        TakeRows(loaded);
        // The rows become an untitled list with no file behind it, so a later save is not tied to
        // the cut file.
        SetPathName(QString());
        Remember(QString(), std::nullopt);
        return OpenResult::OpenedAsNewList;
    }
    m_user.ShowError(failure.kind == LoadFailure::Kind::NotClientFile
                         ? NotClientFileText(shown, reason)
                         : OpenErrorText(shown, reason));
    return OpenResult::Failed;
}

void CQuendoDoc::TakeRows(ClientTable& loaded) {
    // The flag is up only during the replacement, so that OnTableChange can tell this reset from
    // others and drop the old history.
    m_bOpening = true;
    m_table.ReplaceWith(loaded);
    m_bOpening = false;
    m_pHeadings = &kClientHeadings;
}

// Each pass takes the lock, compares the file on disk with what may be replaced, and then either
// writes or asks. Only the answer to save over starts another pass; every other path returns.
CQuendoDoc::SaveResult CQuendoDoc::WriteFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.absoluteDir().exists()) {
        ShowSaveError(path,
                      tr("Папки «%1» нет.").arg(QDir::toNativeSeparators(info.absolutePath())));
        return SaveResult::NotSaved;
    }
    const std::string target = LocalPath(path);
    // The comparison concerns only the file this document was read from or last written to. Saving
    // to another path asks nothing here.
    const bool ownFile = !m_diskPath.isEmpty() && info.absoluteFilePath() == m_diskPath;
    // What may be replaced without asking: what this document read or wrote, or what the user
    // has since agreed to save over.
    std::optional<FileIdentity> replaceable = m_diskIdentity;
    for (;;) {
        ClientFileLock lock;
        if (const LockOutcome failure = lock.Lock(target, LockMode::Exclusive, kLockWait,
                                                  ClientFileLock::IfMissing::Create)) {
            ShowSaveError(
                path, LockFailureReason(QDir::toNativeSeparators(path), *failure, FileUse::Save));
            return SaveResult::NotSaved;
        }
        const std::optional<FileIdentity> onDisk = IdentityOfPath(target);
        // If the document knows identity A and the disk holds B, the user is asked, and agreeing
        // makes B replaceable. The next pass writes if B is still there, but asks again if it has
        // become C. A file the lock has just created holds nobody's changes and is not compared.
        if (ownFile && !lock.CreatedFile() && onDisk != replaceable) {
            // Nobody waits on the lock while the user thinks; it is taken and the file compared
            // again after the answer.
            lock.Unlock();
            const QString question =
                tr("Файл «%1» изменён другой программой после открытия. Сохранить поверх него?")
                    .arg(QDir::toNativeSeparators(path));
            switch (m_user.AskChoice(
                question, {tr("Сохранить поверх"), tr("Сохранить как..."), tr("Отмена")})) {
            case kSaveOver:
                replaceable = onDisk;
                continue;
            case kSaveAs:
                // Choosing another name is left to the caller; nothing has been written.
                return SaveResult::SaveAsInstead;
            default:
                return SaveResult::NotSaved;
            }
        }
        AtomicFileWriter file;
        if (const ClientFileError error = SaveClientFile(file, target, m_table)) {
            ShowSaveError(path, file.FailureErrno() != 0 ? SystemErrorText(file.FailureErrno())
                                                         : Translated(*error));
            return SaveResult::NotSaved;
        }
        // The identity comes from the writer, not from a new look at the path, so another
        // program's file put there since is still seen as a change.
        Remember(path, file.Written());
        return SaveResult::Saved;
    }
}

void CQuendoDoc::ShowSaveError(const QString& path, const QString& reason) {
    m_user.ShowError(SaveErrorText(QDir::toNativeSeparators(path), reason));
}

// Ties the document to a file, or to none when the path is empty. The path and identity are set
// before the watch starts, so a check it triggers compares against the new values, and the final
// signal withdraws any earlier notice of a change.
void CQuendoDoc::Remember(const QString& path, const std::optional<FileIdentity>& identity) {
    m_diskPath = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    m_diskIdentity = identity;
    m_noticedChange.reset();
    m_pWatcher->Watch(m_diskPath);
    emit DiskFileChanged(false);
}

void CQuendoDoc::CheckDisk() {
    if (m_diskPath.isEmpty()) {
        return;
    }
    // A file that is gone has nothing to load; its return, or another file under its name, is
    // a change like any other.
    const std::optional<FileIdentity> onDisk = IdentityOfPath(LocalPath(m_diskPath));
    // The document's own save matches the remembered identity and stays silent. A foreign change
    // is announced once, however many signals the watcher sends for it, until the file changes
    // again.
    if (!onDisk || onDisk == m_diskIdentity || onDisk == m_noticedChange) {
        return;
    }
    m_noticedChange = onDisk;
    emit DiskFileChanged(true);
}

void CQuendoDoc::OnFindDuplicates() {
    m_user.RunClientDialog(DocumentUser::ClientDialog::Duplicates);
}

void CQuendoDoc::OnClientInput() {
    m_user.RunClientDialog(DocumentUser::ClientDialog::Input);
}

void CQuendoDoc::OnClientDelete() {
    m_user.RunClientDialog(DocumentUser::ClientDialog::Delete);
}

void CQuendoDoc::OnClientSearch() {
    m_user.RunClientDialog(DocumentUser::ClientDialog::Search);
}

void CQuendoDoc::OnClientEdit() {
    m_user.RunClientDialog(DocumentUser::ClientDialog::Edit);
}

void CQuendoDoc::OnClientDeleteSelected() {
    DeleteSelectedClients();
}

void CQuendoDoc::OnEditUndo() {
    // With nothing left to undo this does nothing, but the signal below is still sent.
    m_undoStack.undo();
    emit HistoryStepped();
}

void CQuendoDoc::OnEditRedo() {
    m_undoStack.redo();
    emit HistoryStepped();
}
