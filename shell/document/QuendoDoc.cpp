#include "document/QuendoDoc.h"

#include "AtomicFile.h"
#include "ClientFileLock.h"
#include "Resource.h"
#include "document/ClientDialogFactory.h"
#include "document/DeviceArchive.h"
#include "document/FileChangeWatcher.h"
#include "document/FileErrors.h"
#include "document/ShellPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

enum Overwrite { kSaveOver, kSaveAs, kCancelSave };

} // namespace

CQuendoDoc::CQuendoDoc(QObject* parent) : QObject(parent), m_pWatcher(new FileChangeWatcher(this)) {
    m_table.SetObserver([this](const ClientTable::Change& change) { OnTableChange(change); });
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
            {ID_CLIENT_SEARCH, [this] { OnClientSearch(); }}};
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
    if (m_bModified != modified) {
        m_bModified = modified;
        emit ModifiedChanged(modified);
    }
}

void CQuendoDoc::OnTableChange(const ClientTable::Change& change) {
    emit TableChanged(change);
    using Kind = ClientTable::ChangeKind;
    switch (change.kind) {
    case Kind::RowsInserted:
    case Kind::RowsRemoved:
    case Kind::CellsChanged:
    case Kind::Reset:
        SetModifiedFlag(true);
        break;
    case Kind::SelectionChanged:
    case Kind::Columns:
        break;
    }
}

ClientFileError CQuendoDoc::SerializeClients(ClientArchive& archive) {
    return ::SerializeClients(archive, m_table);
}

bool CQuendoDoc::OnNewDocument() {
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
    if (!info.exists()) {
        reason = MissingFileReason();
    } else if (info.isDir()) {
        reason = SystemErrorText(EISDIR);
    } else if (const LockOutcome failure =
                   lock.Lock(LocalPath(path), LockMode::Shared, kLockWait)) {
        reason = LockFailureReason(shown, *failure);
    } else if (!file.open(QIODevice::ReadOnly)) {
        reason = FailureReason(errno, file);
    } else {
        identity = IdentityOfDescriptor(file.handle());
        DeviceArchive archive(file, false);
        if (const ClientFileError error = SerializeClients(archive)) {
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

bool CQuendoDoc::OnSaveDocument(const QString& path) {
    return WriteFile(path) == SaveResult::Saved;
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
            ShowSaveError(path, LockFailureReason(QDir::toNativeSeparators(path), *failure));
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
    if (!m_bModified) {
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

void CQuendoDoc::RunClientDialog(ClientDialogFactory::Kind kind) {
    if (m_pDialogs != nullptr) {
        m_pDialogs->RunClientDialog(kind);
    }
}
