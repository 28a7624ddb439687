#pragma once

#include "ClientFile.h"
#include "ClientTable.h"
#include "CommandTable.h"
#include "document/ClientDialogFactory.h"
#include "document/CsvTransfer.h"

#include <QObject>
#include <QString>

#include <vector>

class ClientArchive;

// The open client list: the one table, where it is kept on disk and whether it has changed since.
class CQuendoDoc : public QObject {
    Q_OBJECT

public:
    explicit CQuendoDoc(QObject* parent = nullptr);
    ~CQuendoDoc() override;

    ClientTable& Table() { return m_table; }
    // Where the client commands open their dialogs; without one they do nothing.
    void SetClientDialogs(ClientDialogFactory* dialogs) { m_pDialogs = dialogs; }
    // CSV import, export and paste on the table.
    CsvTransfer& Csv() { return m_csv; }
    // Appends copies of the rows at the end as one change.
    void AppendClients(const ClientTable& rows);
    // The commands the document serves.
    std::vector<CommandHandler> CommandHandlers();

    const QString& GetPathName() const { return m_pathName; }
    // The file's name, or the untitled name.
    QString GetTitle() const;
    void SetPathName(const QString& path);
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified);

    ClientFileError SerializeClients(ClientArchive& archive);

    // Forgets the path; the view's initial update empties the table.
    bool OnNewDocument();
    // All or nothing: on failure the error is shown and the document stays as it was.
    bool OnOpenDocument(const QString& path);
    // Through a temporary file: on failure the error is shown and the old file stays as it was.
    bool OnSaveDocument(const QString& path);

    // Asks whether to save a modified document; false when the user chose to stay.
    bool SaveModified();
    // Saves to path, or to a name asked for when path is empty; true when the file was written.
    bool DoSave(const QString& path);
    bool OnFileSave();
    bool OnFileSaveAs();

    // The client dialogs, run modally on the table.
    void OnClientInput();
    void OnClientDelete();
    void OnClientSearch();

signals:
    // After the table has changed; the view's model follows it.
    void TableChanged(const ClientTable::Change& change);
    void TitleChanged();
    void ModifiedChanged(bool modified);
    // A file was opened or saved under this path.
    void FileUsed(const QString& path);

private:
    void OnTableChange(const ClientTable::Change& change);
    void RunClientDialog(ClientDialogFactory::Kind kind);

    ClientTable m_table;
    ClientDialogFactory* m_pDialogs = nullptr;
    CsvTransfer m_csv{*this};
    QString m_pathName;
    bool m_bModified = false;
};
