#pragma once

#include "ClientFile.h"
#include "ClientTable.h"
#include "CommandTable.h"
#include "document/ClientDialogFactory.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <array>
#include <string>
#include <vector>

class ClientArchive;
class ClientCommandHost;
class ClientStep;

// The open client list: the one table, where it is kept on disk and whether it has changed since.
class CQuendoDoc : public QObject {
    Q_OBJECT

public:
    explicit CQuendoDoc(QObject* parent = nullptr);
    ~CQuendoDoc() override;

    ClientTable& Table() { return m_table; }
    // Where the client commands open their dialogs; without one they do nothing.
    void SetClientDialogs(ClientDialogFactory* dialogs) { m_pDialogs = dialogs; }
    // The commands the document serves.
    std::vector<CommandHandler> CommandHandlers();

    const QString& GetPathName() const { return m_pathName; }
    // The file's name, or the untitled name.
    QString GetTitle() const;
    void SetPathName(const QString& path);
    // Modified exactly while the undo history is away from the state last opened or saved.
    bool IsModified() const { return !m_undoStack.isClean(); }
    // false: this state is the one on disk; true: no state in the history is.
    void SetModifiedFlag(bool modified);

    // Every change to the client list goes through one of these and is one step here, named as
    // the Undo and Redo items show it; a change that changed nothing is no step. New, Open and a
    // reload clear it.
    QUndoStack& UndoStack() { return m_undoStack; }
    // Appends rows of five Windows-1251 cells as one step, e.g. "импорт 3 клиентов".
    void AppendClients(const std::vector<std::array<std::string, 5>>& rows,
                       const QString& stepName);
    // The same from another table's rows, copied in file order: what an import or paste read.
    void AppendClients(const ClientTable& rows, const QString& stepName);
    // The input dialog's add, the delete dialog's delete by number, the edit dialog's save of
    // the row: the records commands run on the table, each change that came of it one step.
    bool AddClient(ClientCommandHost& host);
    bool DeleteClient(ClientCommandHost& host);
    bool EditClient(int row, ClientCommandHost& host);
    // The rows marked selected, at once; how many went.
    int DeleteSelectedClients();
    // A heading click: the sort as one step, none when it moved and rewrote nothing.
    void SortClients(int column);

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
    void OnClientEdit();
    void OnClientDeleteSelected();
    void OnEditUndo();
    void OnEditRedo();

signals:
    // After the table has changed; the view's model follows it.
    void TableChanged(const ClientTable::Change& change);
    void TitleChanged();
    void ModifiedChanged(bool modified);
    // A file was opened or saved under this path.
    void FileUsed(const QString& path);
    // A notice for the status bar, shown for that many milliseconds.
    void StatusMessage(const QString& text, int milliseconds);

private:
    void OnTableChange(const ClientTable::Change& change);
    void RunClientDialog(ClientDialogFactory::Kind kind);
    // Keeps the history within the memory rule, then records the step, already made.
    void Push(ClientStep* step);
    // Pushes what the capture holds of a delete, named by its count.
    void PushRemoved(ClientTable::Capture& capture);
    // The notice when another client has the number of the row just added or changed.
    void NoticeDuplicateNumber(int row);

    ClientTable m_table;
    ClientDialogFactory* m_pDialogs = nullptr;
    QString m_pathName;
    QUndoStack m_undoStack;
    bool m_bOpening = false;
};
