// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientColumns.h"
#include "ClientCommands.h"
#include "ClientConvert.h"
#include "ClientDuplicates.h"
#include "ClientFile.h"
#include "ClientTable.h"
#include "CommandTable.h"
#include "FileIdentity.h"
#include "document/DocumentUser.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

class ClientStep;
class FileChangeWatcher;

// What came of an entry of the input or the edit dialog: what the command did, or, when the user
// chose to go back to the entries at a warning or at the conversion question, the field to give
// the keyboard to; then nothing changed.
struct ClientEntryOutcome : records::EntryOutcome {
    ClientEntryOutcome(const records::EntryOutcome& done = {}, int held = 0)
        : records::EntryOutcome(done), heldField(held) {}
    int heldField;
};

// What the user is told of a refused conversion: the first client that does not fit, by its row,
// and how many others do not.
QString ConversionRefusalText(const ConversionRefusal& refusal, ClientFormat to);

// The open client list: the one table, where it is kept on disk and whether it has changed since.
class CQuendoDoc : public QObject {
    Q_OBJECT

public:
    // How long an open or a save waits for another program to let go of the file: a window
    // that waits longer looks hung.
    static constexpr std::chrono::milliseconds kLockWait{2000};

    // Everything the document asks or shows goes to user, which must outlive it.
    explicit CQuendoDoc(DocumentUser& user = Nobody(), QObject* parent = nullptr);
    ~CQuendoDoc() override;

    ClientTable& Table() { return m_table; }
    DocumentUser& User() const { return m_user; }
    // The headings the list shows: an opened file's, or a new list's; none before the first New
    // or open.
    const ClientHeadings* Headings() const { return m_pHeadings; }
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
    // After an import or a paste of count rows appended from first on: they become the
    // selection, the list shows them, and the status bar says how many came and how many of them
    // repeat a number.
    void ShowAddedClients(int first, int count, std::size_t repeated);
    // The input dialog's add, the delete dialog's delete by number (how many went), the edit
    // dialog's save of the row: the records commands run on the table, each change that came
    // of it one step. Entries are UTF-8; bik is a format-2 list's sixth entry, and an edit
    // without one keeps the row's. Before the add or the edit the user is asked to confirm an
    // account the control key or its length warns of, and, in a format-1 list, to convert the
    // list for a client format 1 cannot hold: that is a step of its own before the client's.
    ClientEntryOutcome AddClient(const ClientEntries& entries, std::string_view bik = {});
    int DeleteClient(std::string_view number);
    ClientEntryOutcome EditClient(int row, const ClientEntries& entries,
                                  std::optional<std::string_view> bik = std::nullopt);
    // The rows marked selected that the user sees, at once; how many went.
    int DeleteSelectedClients();
    // A heading click: the sort as one step, none when it moved and rewrote nothing.
    void SortClients(int column);
    // The column the rows are in ascending order of since the last sort; -1 once a change may
    // have broken that order (rows added or changed, an undo, a new list).
    int SortedColumn() const { return m_sortedColumn; }
    // The rows (ascending, two or more) become one client with these Windows-1251 cells at the
    // first row's place, as one step ("объединение 3 клиентов").
    void MergeClients(std::span<const int> rows,
                      const std::array<std::string, ClientTable::kMaxCellCount>& cells);
    // Each of the groups whose rows are identical in every field becomes its first row, as one
    // step ("объединение одинаковых клиентов"); how many rows went.
    int MergeIdenticalClients(const DuplicateGroups& groups);

    // The list in the other format as one step, "перевод в формат 2" or "перевод в формат 1";
    // undo gives back every row as it was. Nothing to do when the list is in that format
    // already. Refused with nothing changed when a client does not fit: the first such client.
    std::optional<ConversionRefusal> ConvertFormat(ClientFormat to);

    // Forgets the path and the rows: a new list, with a new list's headings.
    bool OnNewDocument();
    enum class OpenResult { Failed, Opened, OpenedAsNewList };
    // All or nothing, under a shared lock: on failure the error is shown and the document stays
    // as it was. Of a file cut short the user may take the whole records as a new list, with no
    // file name; the file itself is left as it is.
    OpenResult OpenDocument(const QString& path);
    // True when the list now holds the file's clients, whole or as a new list.
    bool OnOpenDocument(const QString& path);

    // Asks whether to save a modified document; false when the user chose to stay.
    bool SaveModified();
    // Saves to path in the list's format, or to a name asked for when path is empty, in the
    // format chosen with it (a list in the other format is converted first); true when the file
    // was written.
    bool DoSave(const QString& path);
    bool OnFileSave();
    bool OnFileSaveAs();

    // The client dialogs, run modally on the table.
    void OnClientInput();
    void OnClientDelete();
    void OnClientSearch();
    void OnClientEdit();
    void OnClientDeleteSelected();
    void OnFindDuplicates();
    void OnEditUndo();
    void OnEditRedo();

signals:
    // After the table has changed; the view's model follows it.
    void TableChanged(const ClientTable::Change& change);
    // Rows an import or a paste brought, for the list to show.
    void ClientsArrived(int first, int last);
    void TitleChanged();
    void ModifiedChanged(bool modified);
    // A file was opened or saved under this path.
    void FileUsed(const QString& path);
    // After an undo or a redo, which may bring back rows the filter would hide.
    void HistoryStepped();
    void SortedColumnChanged(int column);
    // A notice for the status bar, shown for that many milliseconds.
    void StatusMessage(const QString& text, int milliseconds);
    // True when another program has changed the file since this document last read or wrote
    // it, once for each new state of the file; false when an open, a save or New puts the
    // document in step with the disk again.
    void DiskFileChanged(bool changed);

private:
    enum class SaveResult { Saved, NotSaved, SaveAsInstead };
    static constexpr int kNoticeMilliseconds = 5000;

    void OnTableChange(const ClientTable::Change& change);
    // Keeps the history within the memory rule, then records the step, already made.
    void Push(ClientStep* step);
    // Pushes what the capture holds of a delete, named by its count.
    void PushRemoved(ClientTable::Capture& capture);
    // The notice when another client has the number of the row just added or changed.
    void NoticeDuplicateNumber(int row);
    // The checks and questions before an add (row -1) or an edit: an outcome that ends the
    // entry, or nothing when the command may run, on a list converted for it if need be.
    std::optional<ClientEntryOutcome> PrepareEntry(const ClientEntries& entries,
                                                   std::string_view bik, int row);
    // Through a temporary file, under an exclusive lock: on failure the error is shown and the
    // old file stays as it was. A save over the file this document last read or wrote asks first
    // when another program has changed it since.
    SaveResult WriteFile(const QString& path);
    void ShowSaveError(const QString& path, const QString& reason);
    // After a save that did not happen: the conversion made for it is taken back, and leaves no
    // step to redo.
    void DropConversion();
    // The file the document is in step with from now on: watched, and compared before a save.
    void Remember(const QString& path, const std::optional<FileIdentity>& identity);
    // A file's rows in place of the list's, with the loaded file's headings; no undo step of the
    // old list stays.
    void TakeRows(ClientTable& loaded);
    void SetSortedColumn(int column);
    void CheckDisk();

    ClientTable m_table;
    DocumentUser& m_user;
    const ClientHeadings* m_pHeadings = nullptr;
    QString m_pathName;
    QUndoStack m_undoStack;
    bool m_bOpening = false;
    int m_sortedColumn = -1;
    QString m_diskPath;
    std::optional<FileIdentity> m_diskIdentity;  // at this document's last open or save
    std::optional<FileIdentity> m_noticedChange; // the outside change last told of
    FileChangeWatcher* m_pWatcher;
};
