#include "document/QuendoDoc.h"

#include "Resource.h"
#include "document/ClientDialogFactory.h"
#include "document/DeviceArchive.h"
#include "document/FileErrors.h"
#include "document/ShellPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

CQuendoDoc::CQuendoDoc(QObject* parent) : QObject(parent) {
    m_table.SetObserver([this](const ClientTable::Change& change) { OnTableChange(change); });
}

CQuendoDoc::~CQuendoDoc() {
    m_table.SetObserver(nullptr);
}

std::vector<CommandHandler> CQuendoDoc::CommandHandlers() {
    return {{ID_FILE_SAVE, [this] { OnFileSave(); }},
            {ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); }},
            {ID_FILE_IMPORT_CSV, [this] { m_csv.Import(); }},
            {ID_CLIENT_INPUT, [this] { OnClientInput(); }},
            {ID_CLIENT_DELETE, [this] { OnClientDelete(); }},
            {ID_CLIENT_SEARCH, [this] { OnClientSearch(); }}};
}

void CQuendoDoc::AppendClients(const ClientTable& rows) {
    m_table.AppendRows(rows);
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
    return true;
}

bool CQuendoDoc::OnOpenDocument(const QString& path) {
    QFile file(path);
    const QFileInfo info(path);
    QString reason;
    errno = 0;
    if (!info.exists()) {
        reason = MissingFileReason();
    } else if (info.isDir()) {
        reason = SystemErrorText(EISDIR);
    } else if (!file.open(QIODevice::ReadOnly)) {
        reason = FailureReason(errno, file);
    } else {
        DeviceArchive archive(file, false);
        if (const ClientFileError error = SerializeClients(archive)) {
            reason = QString::fromStdString(*error);
            if (archive.LastErrno() != 0) {
                reason += ' ' + SystemErrorText(archive.LastErrno());
            }
        }
    }
    if (!reason.isEmpty()) {
        Prompts().ShowError(OpenErrorText(QDir::toNativeSeparators(path), reason));
        return false;
    }
    return true;
}

bool CQuendoDoc::OnSaveDocument(const QString& path) {
    QSaveFile file(path);
    QString reason;
    const QFileInfo info(path);
    errno = 0;
    if (!info.absoluteDir().exists()) {
        reason = QString("Папки «%1» нет.").arg(QDir::toNativeSeparators(info.absolutePath()));
    } else if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        reason = FailureReason(errno, file);
    } else {
        DeviceArchive archive(file, true);
        if (const ClientFileError error = SerializeClients(archive)) {
            file.cancelWriting();
            reason =
                QString::fromStdString(*error) + ' ' + FailureReason(archive.LastErrno(), file);
        } else {
            errno = 0;
            if (!file.commit()) {
                reason = FailureReason(errno, file);
            }
        }
    }
    if (!reason.isEmpty()) {
        Prompts().ShowError(SaveErrorText(QDir::toNativeSeparators(path), reason));
        return false;
    }
    return true;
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
    if (!OnSaveDocument(name)) {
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
