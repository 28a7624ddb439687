// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/QuendoDoc.h"

#include "AtomicFile.h"
#include "ClientCommands.h"
#include "ClientCount.h"
#include "ClientFileLock.h"
#include "ClientRecord.h"
#include "ClientSort.h"
#include "Cp1251.h"
#include "Resource.h"
#include "document/ClientDialogFactory.h"
#include "document/ClientSteps.h"
#include "document/DeviceArchive.h"
#include "document/FileChangeWatcher.h"
#include "document/FileErrors.h"
#include "document/ShellPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <numeric>

namespace {

constexpr int kNoticeMilliseconds = 5000;
constexpr int kUndoLimit = 100;
// Below this the history is always kept, however small the table.
constexpr std::size_t kHistoryFloorBytes = std::size_t{1} << 20;

QString FromCp1251(std::string_view text) {
    return QString::fromStdString(Cp1251ToUtf8(text));
}

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

enum Overwrite { kSaveOver, kSaveAs, kCancelSave };

} // namespace

CQuendoDoc::CQuendoDoc(QObject* parent) : QObject(parent), m_pWatcher(new FileChangeWatcher(this)) {
    m_table.SetObserver([this](const ClientTable::Change& change) { OnTableChange(change); });
    m_undoStack.setUndoLimit(kUndoLimit);
    connect(&m_undoStack, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit ModifiedChanged(!clean); });
    connect(m_pWatcher, &FileChangeWatcher::Touched, this, &CQuendoDoc::CheckDisk);
}

CQuendoDoc::~CQuendoDoc() {
    m_table.SetObserver(nullptr);
}

std::vector<CommandHandler> CQuendoDoc::CommandHandlers() {
    return {{ID_FILE_SAVE, [this] { OnFileSave(); }},
            {ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); }},
            {ID_CLIENT_INPUT, [this] { OnClientInput(); }},
            {ID_CLIENT_DELETE, [this] { OnClientDelete(); }},
            {ID_CLIENT_SEARCH, [this] { OnClientSearch(); }},
            {ID_CLIENT_EDIT, [this] { OnClientEdit(); }},
            {ID_CLIENT_DELETE_SELECTED, [this] { OnClientDeleteSelected(); }},
            {ID_EDIT_UNDO, [this] { OnEditUndo(); }},
            {ID_EDIT_REDO, [this] { OnEditRedo(); }}};
}

QString CQuendoDoc::GetTitle() const {
    return m_pathName.isEmpty() ? QString(kUntitled) : QFileInfo(m_pathName).fileName();
}

void CQuendoDoc::SetPathName(const QString& path) {
    m_pathName = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    emit TitleChanged();
    if (!m_pathName.isEmpty()) {
        emit FileUsed(m_pathName);
    }
}

void CQuendoDoc::SetModifiedFlag(bool modified) {
    if (modified) {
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
    emit TableChanged(change);
}

void CQuendoDoc::Push(ClientStep* step) {
    std::size_t held = step->MemoryBytes();
    for (int i = 0; i < m_undoStack.index(); ++i) {
        held += static_cast<const ClientStep*>(m_undoStack.command(i))->MemoryBytes();
    }
    const std::size_t limit = std::max(m_table.MemoryBytes(), kHistoryFloorBytes);
    if (held > limit) {
        m_undoStack.clear();
        m_undoStack.resetClean();
        emit StatusMessage("История отмены очищена: не хватает памяти", kNoticeMilliseconds);
        if (step->MemoryBytes() > limit) {
            delete step;
            return;
        }
    }
    m_undoStack.push(step);
}

void CQuendoDoc::PushRemoved(ClientTable::Capture& capture) {
    const int count = capture.removed.Count();
    if (count > 0) {
        Push(new RowsStep(m_table, QString("удаление %1").arg(ClientCountGenitive(count).c_str()),
                          std::move(capture.removed)));
    }
}

void CQuendoDoc::NoticeDuplicateNumber(int row) {
    const std::string_view number = m_table.CellView(row, 0);
    // The scan reads only the rows whose numbers begin alike: after a sort the rows' texts lie
    // anywhere in memory.
    const std::vector<int> same =
        m_table.FindRows([&](std::string_view other) { return other == number; }, number);
    const auto other = std::find_if(same.begin(), same.end(), [&](int at) { return at != row; });
    if (other != same.end()) {
        emit StatusMessage(QString("Внимание: номер %1 уже есть у клиента в строке %2")
                               .arg(FromCp1251(number))
                               .arg(*other + 1),
                           kNoticeMilliseconds);
    }
}

void CQuendoDoc::AppendClients(const std::vector<std::array<std::string, 5>>& rows,
                               const QString& stepName) {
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
    std::iota(positions.begin(), positions.end(), first);
    Push(new RowsStep(m_table, stepName, std::move(positions)));
}

bool CQuendoDoc::AddClient(ClientCommandHost& host) {
    if (!::AddClient(m_table, host)) {
        return false;
    }
    const int row = m_table.GetRowCount() - 1;
    Push(new RowsStep(m_table, "ввод клиента " + FromCp1251(m_table.CellView(row, 0)), {row}));
    NoticeDuplicateNumber(row);
    return true;
}

bool CQuendoDoc::DeleteClient(ClientCommandHost& host) {
    ClientTable::Capture capture;
    bool deleted = false;
    {
        ClientTable::Capturing capturing(m_table, capture);
        deleted = ::DeleteClient(m_table, host);
    }
    PushRemoved(capture);
    return deleted;
}

bool CQuendoDoc::EditClient(int row, ClientCommandHost& host) {
    ClientTable::Capture capture;
    bool changed = false;
    {
        ClientTable::Capturing capturing(m_table, capture);
        changed = ::EditClient(m_table, row, host);
    }
    if (!changed) {
        return false;
    }
    StoredRows after;
    after.Add(row, m_table.RowCells(row), m_table.IsRowSelected(row));
    Push(new RowsReplacedStep(m_table, "изменение клиента " + FromCp1251(m_table.CellView(row, 0)),
                              std::move(capture.replaced), std::move(after)));
    NoticeDuplicateNumber(row);
    return true;
}

int CQuendoDoc::DeleteSelectedClients() {
    std::vector<int> rows;
    if (m_visibleSelection) {
        rows = m_visibleSelection();
    } else {
        for (int row = m_table.NextSelectedRow(0); row >= 0;
             row = m_table.NextSelectedRow(row + 1)) {
            rows.push_back(row);
        }
    }
    if (rows.empty()) {
        return 0;
    }
    ClientTable::Capture capture;
    {
        ClientTable::Capturing capturing(m_table, capture);
        m_table.DeleteRows(rows);
    }
    // Before the step, so that a notice about the history stays on top of it.
    emit StatusMessage(QString("Удалено клиентов: %1").arg(rows.size()), kNoticeMilliseconds);
    PushRemoved(capture);
    return static_cast<int>(rows.size());
}

void CQuendoDoc::SortClients(int column) {
    ClientTable::Capture capture;
    {
        ClientTable::Capturing capturing(m_table, capture);
        SortByColumn(m_table, column);
    }
    if (capture.order.empty()) {
        return;
    }
    const QString heading =
        column < m_table.GetColumnCount() ? FromCp1251(m_table.GetColumn(column).heading) : "";
    Push(new SortStep(m_table, QString("сортировку по «%1»").arg(heading), column,
                      std::move(capture)));
}

ClientFileError CQuendoDoc::SerializeClients(ClientArchive& archive) {
    return ::SerializeClients(archive, m_table);
}

bool CQuendoDoc::OnNewDocument() {
    m_undoStack.clear();
    SetPathName(QString());
    Remember(QString(), std::nullopt);
    return true;
}

bool CQuendoDoc::OnOpenDocument(const QString& path) {
    QFile file(path);
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    ClientFileLock lock;
    std::optional<FileIdentity> identity;
    QString reason;
    errno = 0;
    if (const QString notAFile = NotAFileReason(info); !notAFile.isEmpty()) {
        reason = notAFile;
    } else if (const LockOutcome failure =
                   lock.Lock(LocalPath(path), LockMode::Shared, kLockWait)) {
        reason = LockFailureReason(shown, *failure, FileUse::Open);
    } else if (!file.open(QIODevice::ReadOnly)) {
        reason = FailureReason(errno, file);
    } else {
        identity = IdentityOfDescriptor(file.handle());
        DeviceArchive archive(file);
        m_bOpening = true;
        const ClientFileError error = SerializeClients(archive);
        m_bOpening = false;
        if (error) {
            reason = QString::fromStdString(*error);
            if (archive.LastErrno() != 0) {
                reason += ' ' + SystemErrorText(archive.LastErrno());
            }
        }
    }
    if (!reason.isEmpty()) {
        Prompts().ShowError(OpenErrorText(shown, reason));
        return false;
    }
    Remember(path, identity);
    return true;
}

CQuendoDoc::SaveResult CQuendoDoc::WriteFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.absoluteDir().exists()) {
        ShowSaveError(
            path, QString("Папки «%1» нет.").arg(QDir::toNativeSeparators(info.absolutePath())));
        return SaveResult::NotSaved;
    }
    const std::string target = LocalPath(path);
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
        if (ownFile && !lock.CreatedFile() && onDisk != replaceable) {
            // Nobody waits on the lock while the user thinks; it is taken and the file compared
            // again after the answer.
            lock.Unlock();
            const QString question =
                QString("Файл «%1» изменён другой программой после открытия. Сохранить поверх "
                        "него?")
                    .arg(QDir::toNativeSeparators(path));
            switch (
                Prompts().AskChoice(question, {"Сохранить поверх", "Сохранить как...", "Отмена"})) {
            case kSaveOver:
                replaceable = onDisk;
                continue;
            case kSaveAs:
                return SaveResult::SaveAsInstead;
            default:
                return SaveResult::NotSaved;
            }
        }
        AtomicFileWriter file;
        if (const ClientFileError error = SaveClientFile(file, target, m_table)) {
            ShowSaveError(path, file.FailureErrno() != 0 ? SystemErrorText(file.FailureErrno())
                                                         : QString::fromStdString(*error));
            return SaveResult::NotSaved;
        }
        Remember(path, file.Written());
        return SaveResult::Saved;
    }
}

void CQuendoDoc::ShowSaveError(const QString& path, const QString& reason) {
    Prompts().ShowError(SaveErrorText(QDir::toNativeSeparators(path), reason));
}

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
    if (!onDisk || onDisk == m_diskIdentity || onDisk == m_noticedChange) {
        return;
    }
    m_noticedChange = onDisk;
    emit DiskFileChanged(true);
}

bool CQuendoDoc::SaveModified() {
    if (!IsModified()) {
        return true;
    }
    const QString question = QString("Сохранить изменения в «%1»?").arg(GetTitle());
    switch (Prompts().AskYesNoCancel(question)) {
    case ShellPrompts::Answer::Yes:
        return OnFileSave();
    case ShellPrompts::Answer::No:
        return true;
    case ShellPrompts::Answer::Cancel:
        break;
    }
    return false;
}

bool CQuendoDoc::DoSave(const QString& path) {
    QString name = path;
    if (name.isEmpty()) {
        const QString suggested = m_pathName.isEmpty() ? GetTitle() + kFileExtension : m_pathName;
        name = Prompts().GetSaveFileName(suggested);
        if (name.isEmpty()) {
            return false;
        }
        if (!name.endsWith(kFileExtension, Qt::CaseInsensitive)) {
            name += kFileExtension;
        }
    }
    switch (WriteFile(name)) {
    case SaveResult::Saved:
        break;
    case SaveResult::SaveAsInstead:
        return DoSave(QString());
    case SaveResult::NotSaved:
        return false;
    }
    SetPathName(name);
    SetModifiedFlag(false);
    return true;
}

bool CQuendoDoc::OnFileSave() {
    return DoSave(m_pathName);
}

bool CQuendoDoc::OnFileSaveAs() {
    return DoSave(QString());
}

void CQuendoDoc::OnClientInput() {
    RunClientDialog(ClientDialogFactory::Kind::Input);
}

void CQuendoDoc::OnClientDelete() {
    RunClientDialog(ClientDialogFactory::Kind::Delete);
}

void CQuendoDoc::OnClientSearch() {
    RunClientDialog(ClientDialogFactory::Kind::Search);
}

void CQuendoDoc::OnClientEdit() {
    RunClientDialog(ClientDialogFactory::Kind::Edit);
}

void CQuendoDoc::OnClientDeleteSelected() {
    DeleteSelectedClients();
}

void CQuendoDoc::OnEditUndo() {
    m_undoStack.undo();
    emit HistoryStepped();
}

void CQuendoDoc::OnEditRedo() {
    m_undoStack.redo();
    emit HistoryStepped();
}

void CQuendoDoc::RunClientDialog(ClientDialogFactory::Kind kind) {
    if (m_pDialogs != nullptr) {
        m_pDialogs->RunClientDialog(kind);
    }
}
