// SPDX-License-Identifier: GPL-3.0-or-later
// The document alone, without a widget or an application object: what it serves and how it
// reaches the user only goes through the interfaces the application would supply.

#include "ClientArchive.h"
#include "ClientFile.h"
#include "ClientRecord.h"
#include "ClientTable.h"
#include "RecordsTestSupport.h"
#include "Resource.h"
#include "document/DocumentUser.h"
#include "document/QuendoDoc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <vector>

namespace {

using Kind = DocumentUser::ClientDialog;

// Checks how the document serves commands, saves, opens and takes entries when it is given a
// DocumentUser, and how it behaves with none. RecordingDialogs notes which client dialogs were
// requested; AnsweringPrompts gives preset answers and collects the questions and errors. A test
// sets the answers, calls the document, then checks what was asked and what changed in the table,
// the path, the undo steps or on disk. Files are made in temporary folders.
class RecordingDialogs : public DocumentUser {
public:
    void RunClientDialog(Kind kind) override { opened.push_back(kind); }
    std::vector<Kind> opened;
};

class AnsweringPrompts : public DocumentUser {
public:
    // An empty name is also what Qt's own open dialog returns when the user cancels.
    QString GetOpenFileName() override { return QString(); }
    // Hands back the offered format, so a save keeps the one the document proposed.
    SaveFileChoice GetSaveFileName(const QString&, ClientFormat offered) override {
        return {saveName, offered};
    }
    // The same answer goes to each such question until the test changes it; the questions pile up
    // over the object's life.
    Answer AskYesNoCancel(const QString& question) override {
        questions.append(question);
        return answer;
    }
    int AskChoice(const QString& question, const QStringList& choices) override {
        questions.append(question);
        // A negative choice picks the last button: of three choices that is index 2. The
        // document's questions here put the one that changes nothing last.
        return choice >= 0 ? choice : static_cast<int>(choices.size()) - 1;
    }
    void ShowError(const QString& text) override { errors.append(text); }

    Answer answer = Answer::Cancel;
    int choice = -1; // the last one offered
    QString saveName;
    QStringList questions;
    QStringList errors;
};

// Lets a test run a command by its id. An id served twice fails the test, since emplace keeps the
// first handler and reports the second.
std::map<int, std::function<void()>> Served(CQuendoDoc& document) {
    std::map<int, std::function<void()>> served;
    for (const CommandHandler& handler : document.CommandHandlers()) {
        EXPECT_TRUE(served.emplace(handler.id, handler.run).second) << "twice: " << handler.id;
    }
    return served;
}

TEST(Document, ClientCommandsOpenTheirDialogsThroughTheUser) {
    CQuendoDoc document;
    auto served = Served(document);
    // The save commands are only checked for presence and not run.
    for (const int id : {ID_FILE_SAVE, ID_FILE_SAVE_AS}) {
        EXPECT_TRUE(served.count(id)) << id;
    }
    // Without a user a client command does nothing, and nothing breaks.
    served.at(ID_CLIENT_INPUT)();

    RecordingDialogs dialogs;
    CQuendoDoc asking(dialogs);
    served = Served(asking);
    // The three commands run in an order of their own, so the recorded list shows that each opens
    // its own kind of dialog.
    served.at(ID_CLIENT_SEARCH)();
    served.at(ID_CLIENT_INPUT)();
    served.at(ID_CLIENT_DELETE)();
    EXPECT_EQ(dialogs.opened, (std::vector<Kind>{Kind::Search, Kind::Input, Kind::Delete}));
}

// A document without a user treats the question as cancelled: SaveModified returns false, which
// tells the caller not to go on and drop the changes.
TEST(Document, UnsavedChangesAreKeptWhenNobodyCanBeAsked) {
    CQuendoDoc document;
    document.AppendClients({{"1", "a", "b", "2", "3"}}, "импорт");
    ASSERT_TRUE(document.IsModified());
    EXPECT_FALSE(document.SaveModified());
    EXPECT_TRUE(document.IsModified());
}

TEST(Document, QuestionsAndErrorsGoToThePrompts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AnsweringPrompts prompts;
    CQuendoDoc document(prompts);
    document.AppendClients({{"1", "a", "b", "2", "3"}}, "импорт");

    // Yes leads on to the save dialog, because the new document has no path yet.
    prompts.answer = DocumentUser::Answer::Yes;
    // Given without an extension; the document adds .qdo, as the path checked below shows.
    prompts.saveName = dir.filePath("kept");
    EXPECT_TRUE(document.SaveModified());
    EXPECT_EQ(prompts.questions, QStringList{"Сохранить изменения в «Без имени»?"});
    EXPECT_EQ(document.GetPathName(), dir.filePath("kept.qdo"));
    EXPECT_FALSE(document.IsModified());

    EXPECT_FALSE(document.OnOpenDocument(dir.filePath("missing.qdo")));
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains("missing.qdo")) << prompts.errors[0].toStdString();
    // The failed open left the earlier client in the table.
    EXPECT_EQ(document.Table().GetRowCount(), 1);
}

// What the document may neither read nor replace is refused through the error prompt, with the
// file left as it was; Save As to another name still saves.
TEST(Document, FilesThatCannotBeReadOrReplacedAreRefusedThroughThePrompts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AnsweringPrompts prompts;
    CQuendoDoc document(prompts);
    document.AppendClients({{"1", "a", "b", "2", "3"}}, "импорт");
    const QString fifo = dir.filePath("fifo.qdo");
    // Opening a pipe for reading normally blocks until someone writes to it, so the document has
    // to look at the kind of file first or this test would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString linked = dir.filePath("linked.qdo");
    // Creates an empty file, closed again when the temporary object ends, because link needs an
    // existing one.
    QFile(linked).open(QIODevice::WriteOnly);
    // The second name raises the link count to 2, the number quoted in the error. Replacing one
    // name by a rename would leave the other with the old content.
    ASSERT_EQ(link(QFile::encodeName(linked).constData(),
                   QFile::encodeName(dir.filePath("other.qdo")).constData()),
              0);

    EXPECT_FALSE(document.OnOpenDocument(fifo));
    prompts.saveName = fifo;
    EXPECT_FALSE(document.OnFileSaveAs());
    prompts.saveName = linked;
    EXPECT_FALSE(document.OnFileSaveAs());
    // Only the refused saves end with this sentence; a refused open had nothing to write.
    const QString kept = "\nФайл на диске остался прежним.";
    EXPECT_EQ(prompts.errors,
              (QStringList{"Не удалось открыть файл «" + fifo + "».\n«" + fifo +
                               "» — не обычный файл, а канал; файл клиентов должен быть обычным "
                               "файлом.",
                           "Не удалось сохранить список клиентов в файл «" + fifo + "».\nФайл «" +
                               fifo + "» не сохранён: это не обычный файл, а канал." + kept,
                           "Не удалось сохранить список клиентов в файл «" + linked + "».\nФайл «" +
                               linked +
                               "» не сохранён: у него 2 жёсткие ссылки, и сохранение разорвало "
                               "бы их." +
                               kept}));
    // The linked file is still empty, so the refusal came before anything was written to it.
    EXPECT_EQ(QFile(linked).size(), 0);
    EXPECT_TRUE(document.IsModified());

    prompts.saveName = dir.filePath("new.qdo");
    EXPECT_TRUE(document.OnFileSaveAs());
    EXPECT_FALSE(document.IsModified());
    // Four bytes for the number of clients, then one record.
    EXPECT_EQ(QFile(dir.filePath("new.qdo")).size(), 4 + ClientRecord::kSize);
    // Hidden and system entries are listed too: the pipe counts as a system entry, and a temporary
    // file left behind by a refused save would show up here.
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"fifo.qdo", "linked.qdo", "new.qdo", "other.qdo"}));
}

// The questions before an entry go to the user; nobody answers each with the choice that changes
// nothing, and the entry ends at the field to go back to.
TEST(Document, EntryQuestionsGoToTheUserAndNobodyChangesNothing) {
    struct Case {
        ClientFormat format;
        const char* account;
        int questions; // a warning, then the conversion
        int steps;     // when each is answered with its first choice
    };
    // The first account only draws a warning, so it gives one question and one undo step. The
    // second only needs the conversion: one question, but two steps, the conversion and the entry.
    // The third draws both questions and still makes two steps, as a warning changes nothing.
    const Case cases[] = {
        {ClientFormat::Two, "4070 2810", 1, 1},
        {ClientFormat::One, "40602810700000000025", 1, 2},
        {ClientFormat::One, "123456789012", 2, 2},
    };
    for (const Case& c : cases) {
        // -1 stands for a document with nobody to ask, 0 for a user who takes the first choice
        // each time.
        for (const int choice : {-1, 0}) {
            AnsweringPrompts prompts;
            prompts.choice = choice;
            CQuendoDoc document(choice < 0 ? Nobody() : prompts);
            // Set on the table directly, which leaves no undo step, so the counts below cover the
            // entry alone.
            document.Table().SetFormat(c.format);
            const ClientEntryOutcome outcome = document.AddClient({"1", "a", "", c.account, ""});
            // Stopping at a question is not a refusal: the outcome names the field to return to
            // instead.
            EXPECT_FALSE(outcome.refusal.has_value()) << c.account;
            if (choice < 0) {
                EXPECT_EQ(outcome.heldField, IDC_CLIENT_ACCOUNT) << c.account;
                EXPECT_EQ(document.Table().GetRowCount(), 0) << c.account;
                EXPECT_EQ(document.Table().Format(), c.format) << c.account;
                EXPECT_FALSE(document.UndoStack().canUndo()) << c.account;
                continue;
            }
            EXPECT_EQ(prompts.questions.size(), c.questions) << c.account;
            EXPECT_EQ(outcome.heldField, 0) << c.account;
            EXPECT_EQ(document.Table().GetRowCount(), 1) << c.account;
            EXPECT_EQ(document.Table().Format(), ClientFormat::Two) << c.account;
            EXPECT_EQ(document.UndoStack().count(), c.steps) << c.account;
        }
    }
}

// A file big enough to be read by several threads at once opens with the rows a load in order
// gives; of one cut short inside a round, in a part other than its last, the user is offered the
// whole records a load in order keeps: refused, the rows open before stay; taken, they are a new
// list.
TEST(Document, BigFileOpensAsALoadInOrderDoes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AnsweringPrompts prompts;
    const int count = 40000;
    std::string bytes = Le32(count);
    // The cells vary with i, so a row that lands in the wrong place differs from the list loaded
    // in order.
    for (int i = 0; i < count; ++i) {
        bytes += Record(i, Cp("Клиент ") + std::to_string(i), "p" + std::to_string(i % 97), 2 * i,
                        1990 + i % 30);
    }
    // Writes the first size bytes, which makes both the whole file and the cut one. The file is
    // closed when the lambda returns, before the document opens it.
    const auto write = [&](const QString& name, std::size_t size) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes.data(), static_cast<qint64>(size)), static_cast<qint64>(size));
        return file.fileName();
    };
    // Reads from memory through a single reader and so gives the rows to compare with; it returns
    // an error, or nothing on success.
    const auto loadInOrder = [](std::string_view file, ClientTable& table) {
        MemoryReader reader(file);
        return LoadClients(reader, table);
    };

    CQuendoDoc document(prompts);
    ASSERT_TRUE(document.OnOpenDocument(write("whole.qdo", bytes.size())));
    document.SetPathName(dir.filePath("whole.qdo")); // as the program does after an open
    ClientTable expected;
    ASSERT_FALSE(loadInOrder(bytes, expected));
    ASSERT_EQ(document.Table().GetRowCount(), count);
    EXPECT_EQ(CellsOf(document.Table()), CellsOf(expected));

    // The count, 26000 whole records and 50 bytes of the next one, so exactly 26000 can be kept.
    const std::size_t cut = 4 + 26000 * ClientRecord::kSize + 50;
    ClientTable whole;
    MemoryReader reader(std::string_view(bytes).substr(0, cut));
    LoadFailure failure;
    // The load reports the failure and still leaves the whole records in the table.
    ASSERT_TRUE(LoadClients(reader, whole, &failure).has_value());
    ASSERT_EQ(failure.kind, LoadFailure::Kind::CutShort);
    ASSERT_EQ(whole.GetRowCount(), 26000);
    const QString path = write("cut.qdo", cut);
    // The choice is still -1, so the last button is taken and the offer declined.
    EXPECT_EQ(document.OpenDocument(path), CQuendoDoc::OpenResult::Failed);
    EXPECT_TRUE(prompts.errors.isEmpty());
    // The thousands are parted by no-break spaces. value(0) gives an empty string if nothing was
    // asked, so the check fails without reading past the list.
    EXPECT_EQ(prompts.questions.value(0),
              QString("Файл «%1» обрезан: прочитано клиентов: 26\u00A0000 из 40\u00A0000. "
                      "Открыть их как новый список?")
                  .arg(QDir::toNativeSeparators(path)));
    EXPECT_EQ(document.Table().GetRowCount(), count);
    EXPECT_EQ(document.GetPathName(), QFileInfo(dir.filePath("whole.qdo")).absoluteFilePath());

    prompts.choice = 0;
    EXPECT_EQ(document.OpenDocument(path), CQuendoDoc::OpenResult::OpenedAsNewList);
    EXPECT_EQ(CellsOf(document.Table()), CellsOf(whole));
    // Without a path the next save has to ask for a name, so the shortened list does not replace
    // the cut file unasked.
    EXPECT_TRUE(document.GetPathName().isEmpty());
}

} // namespace
