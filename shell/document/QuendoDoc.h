#pragma once

#include "ClientFile.h"
#include "ClientTable.h"

#include <QObject>
#include <QString>

class ClientArchive;
class CMainFrame;
class CQuendoView;
class QWidget;

// The open client list: the one table, where it is kept on disk and whether it has changed since.
class CQuendoDoc : public QObject {
    Q_OBJECT

public:
    explicit CQuendoDoc(QObject* parent = nullptr);
    ~CQuendoDoc() override;

    ClientTable& Table() { return m_table; }
    void SetView(CQuendoView* view) { m_pView = view; }
    CQuendoView* GetFirstView() const { return m_pView; }
    // Connects the commands the document serves.
    void ConnectCommands(CMainFrame& frame);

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

    // The client dialogs, run modally on the one view.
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
    QWidget* DialogParent() const;

    ClientTable m_table;
    CQuendoView* m_pView = nullptr;
    QString m_pathName;
    bool m_bModified = false;
};
