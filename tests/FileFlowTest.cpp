// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientArchive.h"
#include "ClientFile.h"
#include "ClientTable.h"
#include "Cp1251.h"
#include "RecordsTestSupport.h"
#include "Resource.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "app/Quendo.h"
#include "document/QuendoDoc.h"
#include "view/QuendoView.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QSettings>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>

namespace {

// Drives the program through its menu commands, window close and command line, and checks what
// becomes of a client list on its way to and from disk. A test makes files under m_home, queues
// the user's replies in m_prompts, fires a command, then compares rows, caption, modified mark,
// recent list and raw bytes. The replies have to be queued first, because the command takes them
// while it runs. A save or open that fails must leave the document, its name and its mark as they
// were. QuestionTest crosses the ways of leaving a modified document with the answers to the save
// question.
const ClientRows kFileA = {{"1", "Абрамов", "Тверь", "100", "20000101"}};
const ClientRows kFileB = {{"3", "Васильев", "Омск", "300", "20030303"},
                           {"2", "Борисов", "Уфа", "200", "20020202"}};
const ClientRows kAdded = {{"9", "Новиков", "Сочи", "900", "20090909"}};

// The headings the list shows.
std::vector<std::string> Headings(const CQuendoView& view) {
    std::vector<std::string> headings;
    for (int i = 0; i < view.model()->columnCount(); ++i) {
        headings.push_back(view.model()->headerData(i, Qt::Horizontal).toString().toStdString());
    }
    return headings;
}

// What a new document shows, and what a loaded file does.
const std::vector<std::string> kHeadings = {"№ Клиента", "ФИО Клиента", "Почтовые реквизиты",
                                            "Расчётный счёт", "Дата заключения договора"};

std::vector<int> SectionWidths(CQuendoView& view) {
    std::vector<int> widths;
    for (int i = 0; i < view.horizontalHeader()->count(); ++i) {
        widths.push_back(view.horizontalHeader()->sectionSize(i));
    }
    return widths;
}

// Columns nobody sized are fitted, never narrower than these.
void ExpectFittedWidths(CQuendoView& view) {
    // The least width of each of the five columns. Fitting to the contents may widen a column, so
    // the check is for at least, not equal.
    const std::vector<int> seed = {50, 150, 70, 70, 70};
    const std::vector<int> widths = SectionWidths(view);
    // An ASSERT in a helper leaves only the helper, not the calling test. Here it keeps the loop
    // from reading past the end of widths.
    ASSERT_EQ(widths.size(), seed.size());
    for (std::size_t i = 0; i < seed.size(); ++i) {
        EXPECT_GE(widths[i], seed[i]) << "column " << i;
    }
}

using FileFlowTest = ShellTest;

TEST_F(FileFlowTest, StartsWithAnEmptyUntitledDocument) {
    EXPECT_EQ(Table().GetRowCount(), 0);
    EXPECT_EQ(Headings(View()), kHeadings);
    ExpectFittedWidths(View());
    // The caption is compared with Qt's [*] placeholder still in it. Qt draws a star there only
    // while isWindowModified is true, so the text stays the same for a modified document and the
    // mark is checked apart.
    EXPECT_EQ(Caption(), "Без имени[*] - Список клиентов фирмы");
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_FALSE(Frame().isWindowModified());
    EXPECT_TRUE(Frame().isVisible());
}

TEST_F(FileFlowTest, ModifiedMarkFollowsTableChangesOnly) {
    ASSERT_TRUE(App().OpenDocumentFile(MakeFile("b.qdo", kFileB)));
    ASSERT_FALSE(Doc().IsModified());
    struct Case {
        const char* change;
        std::function<void(ClientTable&)> apply;
        bool modifies;
    };
    // The order matters, because the cases share one table. The first sort turns clients 3, 2 into
    // 2, 3, which leaves the second nothing to move; unselect undoes select, so the last case
    // deletes just the row it selects itself.
    const Case cases[] = {
        {"select", [](ClientTable& t) { t.SelectRow(0); }, false},
        {"unselect", [](ClientTable& t) { t.SetRowSelected(0, false); }, false},
        {"sort moving rows", [&](ClientTable&) { Doc().SortClients(0); }, true},
        {"sort moving nothing", [&](ClientTable&) { Doc().SortClients(0); }, false},
        {"append", [&](ClientTable&) { AddClients(Doc(), {{"5"}}); }, true},
        {"delete selected",
         [&](ClientTable& t) {
             t.SelectRow(0);
             Doc().DeleteSelectedClients();
         },
         true},
    };
    for (const Case& c : cases) {
        // Without this reset the mark left by one case would make the next one look modified even
        // if it changes nothing.
        Doc().SetModifiedFlag(false);
        c.apply(Table());
        EXPECT_EQ(Doc().IsModified(), c.modifies) << c.change;
        EXPECT_EQ(Frame().isWindowModified(), c.modifies) << c.change;
    }
}

TEST_F(FileFlowTest, SaveOfANewDocumentAsksForANameAndAddsTheExtension) {
    AddClients(Doc(), kFileB);
    m_prompts.saveNames.push_back(m_home.Path("clients"));
    Trigger(ID_FILE_SAVE);
    const QString saved = m_home.Path("clients.qdo");
    EXPECT_EQ(m_prompts.suggestions, QStringList{"Без имени.qdo"});
    EXPECT_EQ(ReadBytes(saved), ClientFileBytes(kFileB));
    // The file is a 4-byte count and then 144 bytes for each client, so two clients take 4 + 2 *
    // 144 = 292 bytes.
    EXPECT_EQ(ReadBytes(saved).size(), 4u + 144u * 2);
    EXPECT_EQ(Doc().GetPathName(), saved);
    EXPECT_EQ(Caption(), "clients.qdo[*] - Список клиентов фирмы");
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(App().RecentFiles(), QStringList{saved});

    AddClients(Doc(), kAdded); // a named document saves without a dialog
    Trigger(ID_FILE_SAVE);
    EXPECT_EQ(ReadBytes(saved), ClientFileBytes(Joined(kFileB, kAdded)));
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(FileFlowTest, SaveAsWritesANewFileAndTakesItsName) {
    const QString first = MakeFile("a.qdo", kFileA);
    ASSERT_TRUE(App().OpenDocumentFile(first));
    AddClients(Doc(), kAdded);
    // An extension in capitals counts as present, so the result is copy.QDO and not copy.QDO.qdo.
    m_prompts.saveNames.push_back(m_home.Path("copy.QDO"));
    Trigger(ID_FILE_SAVE_AS);
    EXPECT_EQ(m_prompts.suggestions, QStringList{first});
    EXPECT_EQ(ReadBytes(m_home.Path("copy.QDO")), ClientFileBytes(Joined(kFileA, kAdded)));
    EXPECT_EQ(ReadBytes(first), ClientFileBytes(kFileA));
    EXPECT_EQ(Doc().GetPathName(), m_home.Path("copy.QDO"));
    EXPECT_EQ(App().RecentFiles(), (QStringList{m_home.Path("copy.QDO"), first}));
}

TEST_F(FileFlowTest, CancelledSaveAsChangesNothing) {
    AddClients(Doc(), kFileA);
    // An empty name stands for a dialog the user cancelled.
    m_prompts.saveNames.push_back(QString());
    Trigger(ID_FILE_SAVE_AS);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Doc().GetPathName().isEmpty());
    EXPECT_EQ(QDir(m_home.Path(".")).entryList({"*.qdo"}), QStringList());
}

// QuestionCaseName uses these values as array indexes, so its list of names has to keep the same
// order.
enum class Flow { New, Open, Recent, Exit };
using Answer = DocumentUser::Answer;

struct QuestionCase {
    Flow flow;
    Answer answer;
};

// A modified document with a file behind it, before each of the four ways of leaving it, with
// each of the three answers.
class QuestionTest : public ShellTest, public testing::WithParamInterface<QuestionCase> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_b = MakeFile("b.qdo", kFileB);
        m_a = MakeFile("a.qdo", kFileA);
        ASSERT_TRUE(App().OpenDocumentFile(m_b));
        ASSERT_TRUE(App().OpenDocumentFile(m_a)); // recent: a, b
        AddClients(Doc(), kAdded);
    }

    void Run(Flow flow) {
        switch (flow) {
        case Flow::New:
            Trigger(ID_FILE_NEW);
            break;
        case Flow::Open:
            m_prompts.openNames.push_back(m_b);
            Trigger(ID_FILE_OPEN);
            break;
        case Flow::Recent:
            // a.qdo was opened last and holds index 0, so b.qdo is at index 1, and the menu id
            // plus 1 names the same entry.
            ASSERT_EQ(App().RecentFiles().value(1), m_b);
            Trigger(ID_FILE_MRU_FILE1 + 1);
            break;
        case Flow::Exit:
            Trigger(ID_APP_EXIT);
            break;
        }
    }

    // The rows the flow leaves when it goes on.
    static ClientRows RowsAfter(Flow flow) {
        // Open and Recent both load b.qdo, while New leaves an empty table. AnswerDecides does not
        // ask for the rows after Exit; it looks at the window instead.
        return flow == Flow::Open || flow == Flow::Recent ? kFileB : ClientRows{};
    }

    QString m_a;
    QString m_b;
};

// Runs one flow with one queued answer. Yes saves and goes on, No goes on without saving, and
// Cancel stops with rows, name and mark intact. The question must come up exactly once and name
// the file.
TEST_P(QuestionTest, AnswerDecides) {
    const auto [flow, answer] = GetParam();
    m_prompts.answers.push_back(answer);
    Run(flow);
    EXPECT_EQ(m_prompts.questions, QStringList{"Сохранить изменения в «a.qdo»?"});
    const bool goesOn = answer != Answer::Cancel;
    const ClientRows kept = Joined(kFileA, kAdded);
    // Only Yes writes the added client to a.qdo; after No or Cancel the file still holds its
    // single client.
    EXPECT_EQ(ReadBytes(m_a), ClientFileBytes(answer == Answer::Yes ? kept : kFileA));
    if (flow == Flow::Exit) {
        EXPECT_EQ(Frame().isVisible(), !goesOn);
    } else if (goesOn) {
        EXPECT_EQ(RowsOf(Table()), RowsAfter(flow));
        EXPECT_FALSE(Doc().IsModified());
    }
    if (!goesOn) {
        EXPECT_EQ(RowsOf(Table()), kept);
        EXPECT_TRUE(Doc().IsModified());
        EXPECT_EQ(Doc().GetPathName(), m_a);
        EXPECT_TRUE(Frame().isVisible());
    }
}

// Builds names such as OpenCancel from the enum values. The answers array relies on
// DocumentUser::Answer counting Yes, No, Cancel from zero.
std::string QuestionCaseName(const testing::TestParamInfo<QuestionCase>& info) {
    const char* flows[] = {"New", "Open", "Recent", "Exit"};
    const char* answers[] = {"Yes", "No", "Cancel"};
    return std::string(flows[static_cast<int>(info.param.flow)]) +
           answers[static_cast<int>(info.param.answer)];
}

// Four flows times three answers give twelve cases, listed by hand. A new flow or answer needs its
// cases here and its name in QuestionCaseName.
INSTANTIATE_TEST_SUITE_P(
    EveryFlowAndAnswer, QuestionTest,
    testing::Values(QuestionCase{Flow::New, Answer::Yes}, QuestionCase{Flow::New, Answer::No},
                    QuestionCase{Flow::New, Answer::Cancel}, QuestionCase{Flow::Open, Answer::Yes},
                    QuestionCase{Flow::Open, Answer::No}, QuestionCase{Flow::Open, Answer::Cancel},
                    QuestionCase{Flow::Recent, Answer::Yes}, QuestionCase{Flow::Recent, Answer::No},
                    QuestionCase{Flow::Recent, Answer::Cancel},
                    QuestionCase{Flow::Exit, Answer::Yes}, QuestionCase{Flow::Exit, Answer::No},
                    QuestionCase{Flow::Exit, Answer::Cancel}),
    QuestionCaseName);

TEST_F(FileFlowTest, YesOnAnUntitledDocumentSavesAsAndCancellingThatStops) {
    AddClients(Doc(), kFileA);
    // Two rounds are queued at once. close() takes the first Yes and the empty name, which cancels
    // the save dialog and so the closing; New takes the second Yes and the name kept.
    m_prompts.answers = {Answer::Yes, Answer::Yes};
    m_prompts.saveNames = {QString(), m_home.Path("kept")};
    EXPECT_FALSE(Frame().close());
    EXPECT_EQ(RowsOf(Table()), kFileA);
    Trigger(ID_FILE_NEW);
    EXPECT_EQ(m_prompts.questions.size(), 2);
    EXPECT_EQ(m_prompts.questions.last(), "Сохранить изменения в «Без имени»?");
    EXPECT_EQ(ReadBytes(m_home.Path("kept.qdo")), ClientFileBytes(kFileA));
    EXPECT_EQ(Table().GetRowCount(), 0);
}

TEST_F(FileFlowTest, YesWithAFailingSaveStops) {
    // The folder has to exist while the file is made and opened. It goes only afterwards, so that
    // the save is what fails.
    QDir(m_home.Path(".")).mkdir("gone");
    const QString path = MakeFile("gone/a.qdo", kFileA);
    ASSERT_TRUE(App().OpenDocumentFile(path));
    AddClients(Doc(), kAdded);
    ASSERT_TRUE(QDir(m_home.Path("gone")).removeRecursively());
    m_prompts.answers.push_back(Answer::Yes);
    Trigger(ID_FILE_NEW);
    // The failed save has to stop New, or the client just added would be lost.
    ASSERT_EQ(m_prompts.errors.size(), 1);
    EXPECT_TRUE(m_prompts.errors[0].contains(path)) << m_prompts.errors[0].toStdString();
    EXPECT_EQ(RowsOf(Table()), Joined(kFileA, kAdded));
    EXPECT_TRUE(Doc().IsModified());
}

// Lets the test write at most limit bytes into any file, so that a save runs out of room.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with EFBIG, which the program can report. The signal is dealt with before the
    // limit is lowered, so no write meets the limit with the old action in place.
    explicit FileSizeLimit(rlim_t limit) : m_oldHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lower = m_old;
        // Only the soft limit goes down. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        lower.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    // Undoes the constructor in reverse, so the signal stays ignored until the old limit is back.
    // Both settings belong to the whole process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int);
};

TEST_F(FileFlowTest, FailedWriteLeavesTheOldFileAndTheMark) {
    const QString path = MakeFile("a.qdo", kFileA);
    const std::string before = ReadBytes(path);
    ASSERT_TRUE(App().OpenDocumentFile(path));
    // With the client already there this makes 51 records, or 4 + 51 * 144 = 7348 bytes, far
    // beyond the 1000 allowed during the save.
    for (int i = 0; i < 50; ++i) {
        AddClients(Doc(), kAdded);
    }
    {
        FileSizeLimit limit(1000);
        Trigger(ID_FILE_SAVE);
    }
    ASSERT_EQ(m_prompts.errors.size(), 1);
    const std::string error = m_prompts.errors[0].toStdString();
    EXPECT_NE(error.find(path.toStdString()), std::string::npos) << error;
    EXPECT_NE(error.find("допустимого размера"), std::string::npos) << error;
    EXPECT_NE(error.find("остался прежним"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(path), before);
    // No half-written or temporary file may remain beside the old one.
    EXPECT_EQ(QDir(m_home.Path(".")).entryList(QDir::Files), QStringList{"a.qdo"});
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Doc().GetPathName(), path);
}

TEST_F(FileFlowTest, SaveIntoAMissingFolderFailsAndKeepsTheDocument) {
    AddClients(Doc(), kFileA);
    const QString target = m_home.Path("missing/x.qdo");
    m_prompts.saveNames.push_back(target);
    Trigger(ID_FILE_SAVE_AS);
    ASSERT_EQ(m_prompts.errors.size(), 1);
    EXPECT_TRUE(m_prompts.errors[0].contains(target)) << m_prompts.errors[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(Doc().IsModified());
    // A failed Save As must not adopt the name, or the next plain save would go to the folder that
    // is not there.
    EXPECT_TRUE(Doc().GetPathName().isEmpty());
    EXPECT_TRUE(App().RecentFiles().isEmpty());
}

TEST_F(FileFlowTest, SaveKeepsPermissionBits) {
    namespace fs = std::filesystem;
    const QString path = MakeFile("a.qdo", kFileA);
    // These bits are 0640. A save that puts a new file in place of the old one would lose them
    // unless it carries them over.
    const auto kept = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(path.toStdString(), kept); // not what a new file would get
    ASSERT_TRUE(App().OpenDocumentFile(path));
    AddClients(Doc(), kAdded);
    Trigger(ID_FILE_SAVE);
    EXPECT_EQ(ReadBytes(path), ClientFileBytes(Joined(kFileA, kAdded)));
    EXPECT_EQ(fs::status(path.toStdString()).permissions(), kept);
}

TEST_F(FileFlowTest, SaveThroughALinkKeepsTheLink) {
    const QString target = MakeFile("target.qdo", kFileA);
    const QString link = m_home.Path("link.qdo");
    // Renaming a new file over the opened path would turn the link into a plain file and leave the
    // target with its old rows. The checks below rule out both.
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(App().OpenDocumentFile(link));
    AddClients(Doc(), kAdded);
    Trigger(ID_FILE_SAVE);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    EXPECT_EQ(ReadBytes(target), ClientFileBytes(Joined(kFileA, kAdded)));
}

TEST_F(FileFlowTest, DamagedOrMissingFileLeavesTheDocumentAsItWas) {
    const QString path = MakeFile("a.qdo", kFileA);
    ASSERT_TRUE(App().OpenDocumentFile(path));
    AddClients(Doc(), kAdded);
    // A width set by hand shows whether a failed open touches the view, since fitting the columns
    // again would lose the 300.
    View().horizontalHeader()->resizeSection(1, 300);
    const std::string twoRecords = ClientFileBytes(kFileB);
    struct Case {
        const char* name;
        std::string bytes; // empty: no file at all
        const char* says;
    };
    const char* const notClients = "» не похож на файл клиентов или повреждён.\n";
    ClientTable requisites;
    requisites.SetFormat(ClientFormat::Two);
    requisites.AppendRow({"1", "a", "b", "40602810700000000025", "05.06.2016", "049805746"});
    requisites.AppendRow({"2", "c", "d", "", "2016", ""});
    std::string format2;
    ASSERT_EQ(StoreClients(requisites, StoreInto(format2)), std::nullopt);
    std::string wrongSum = format2;
    // Flips one bit of the last byte, which keeps the length right and makes only the contents
    // wrong.
    wrongSum.back() ^= 1;
    // In text.qdo the first four bytes, Name, read as a little-endian number give 1701667150
    // clients, while the 20 bytes left hold not one record of 144. count.qdo has two of the four
    // bytes needed, and four bytes of FF read as -1. Literals with zero bytes pass their length,
    // because std::string would otherwise stop at the first zero.
    const Case cases[] = {
        {"sum.qdo", wrongSum, "не сходится с контрольной суммой"},
        {"cut2.qdo", format2.substr(0, format2.size() - 20), "Файл клиентов повреждён"},
        {"header.qdo", format2.substr(0, 4) + std::string(60, '\0'), "(формат 2) испорчен"},
        {"text.qdo", "Name;City\nIvanov;Moscow\n",
         "В нём обещано клиентов: 1701667150, а полностью записано только 0."},
        {"count.qdo", std::string("\x01\x00", 2), "Он короче четырёх байт"},
        {"negative.qdo", std::string("\xff\xff\xff\xff", 4), "Число клиентов в нём отрицательное"},
        {"empty.qdo", std::string("\x05\x00\x00\x00", 4), "обещано клиентов: 5"},
        {"absent.qdo", "", "Такого файла нет"},
    };
    const QStringList recent = App().RecentFiles();
    for (const Case& c : cases) {
        const QString damaged = m_home.Path(c.name);
        if (!c.bytes.empty()) {
            WriteBytes(damaged, c.bytes);
        }
        m_prompts.errors.clear();
        m_prompts.openNames.push_back(damaged);
        // The document stays modified from case to case, so each open gets its own answer to the
        // save question. No means go on, yet a failed load must still keep the changes.
        m_prompts.answers.push_back(Answer::No);
        Trigger(ID_FILE_OPEN);
        ASSERT_EQ(m_prompts.errors.size(), 1) << c.name;
        const std::string error = m_prompts.errors[0].toStdString();
        EXPECT_NE(error.find(damaged.toStdString()), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // A format-2 file names its fault in words of its own.
        const bool format1 = !c.bytes.empty() && !c.bytes.starts_with(format2.substr(0, 4));
        EXPECT_EQ(error.find(notClients) != std::string::npos, format1) << error;
        EXPECT_EQ(RowsOf(Table()), Joined(kFileA, kAdded)) << c.name;
        EXPECT_EQ(Headings(View()), kHeadings) << c.name;
        EXPECT_EQ(View().horizontalHeader()->sectionSize(1), 300) << c.name;
        EXPECT_EQ(Doc().GetPathName(), path) << c.name;
        EXPECT_EQ(Caption(), "a.qdo[*] - Список клиентов фирмы") << c.name;
        EXPECT_TRUE(Doc().IsModified()) << c.name;
        EXPECT_EQ(App().RecentFiles(), recent) << c.name;
    }
}

// A file cut short offers its whole records as a new list, by Open, from the recent files and on
// the command line; Отмена leaves the document as it was, and the file is never touched.
TEST_F(FileFlowTest, ACutShortFileOffersItsWholeRecordsAsANewList) {
    ClientRows nine;
    for (int number = 1; number <= 9; ++number) {
        nine.push_back({std::to_string(number), "Клиент " + std::to_string(number), "Омск",
                        std::to_string(100 + number), "20240101"});
    }
    const ClientRows six(nine.begin(), nine.begin() + 6);
    const QString path = m_home.Path("cut.qdo");
    WriteBytes(path, ClientFileBytes(nine));
    ASSERT_TRUE(App().OpenDocumentFile(path)); // now among the recent files
    // Keeps the count, six whole records and 50 bytes of the seventh: 4 + 6 * 144 + 50 = 918 of
    // 1300 bytes. The count still says 9, hence 6 of 9 in the question.
    const std::string cut = ClientFileBytes(nine).substr(0, 4 + 6 * 144 + 50);
    WriteBytes(path, cut);
    const QString a = MakeFile("a.qdo", kFileA);
    const QString question =
        QString("Файл «%1» обрезан: прочитано клиентов: 6 из 9. Открыть их как новый список?")
            .arg(QDir::toNativeSeparators(path));
    // The second way looks up the menu index when it runs, because opening a.qdo first moves the
    // other recent entries.
    const std::function<void()> ways[] = {
        [&] {
            m_prompts.openNames.push_back(path);
            Trigger(ID_FILE_OPEN);
        },
        [&] { Trigger(ID_FILE_MRU_FILE1 + static_cast<int>(App().RecentFiles().indexOf(path))); },
    };
    for (const auto& way : ways) {
        // On the second pass the list recovered in the first is still modified, so opening a.qdo
        // asks about saving it.
        if (Doc().IsModified()) {
            m_prompts.answers.push_back(Answer::No);
        }
        ASSERT_TRUE(App().OpenDocumentFile(a));
        AddClients(Doc(), kAdded);
        const QStringList recent = App().RecentFiles();
        ASSERT_TRUE(recent.contains(path));

        // Two questions follow: whether to save a.qdo, answered from answers, and whether to open
        // the whole records, answered by button text from choices. The second is therefore the
        // last one recorded.
        m_prompts.answers.push_back(Answer::No);
        m_prompts.choices.push_back("Отмена");
        way();
        EXPECT_EQ(m_prompts.questions.last(), question);
        EXPECT_EQ(RowsOf(Table()), Joined(kFileA, kAdded));
        EXPECT_EQ(Doc().GetPathName(), a);
        EXPECT_TRUE(Doc().IsModified());

        m_prompts.answers.push_back(Answer::No);
        m_prompts.choices.push_back("Открыть");
        way();
        EXPECT_EQ(RowsOf(Table()), six);
        // Without a path and marked as modified, the recovered list needs a name at the next save
        // and does not go straight over the cut file.
        EXPECT_TRUE(Doc().GetPathName().isEmpty());
        EXPECT_TRUE(Doc().IsModified());
        EXPECT_EQ(Caption(), "Без имени[*] - Список клиентов фирмы");
        EXPECT_EQ(App().RecentFiles(), recent);
        EXPECT_EQ(ReadBytes(path), cut);
        EXPECT_TRUE(m_prompts.errors.isEmpty()) << m_prompts.errors.join('\n').toStdString();
    }

    // At start there is no earlier document to return to, so Отмена makes InitInstance return
    // false, while Открыть starts the program with the six clients.
    App().ExitInstance();
    m_prompts.choices.push_back("Отмена");
    EXPECT_FALSE(App().InitInstance({"quendo", path}, &m_prompts));
    App().ExitInstance();
    m_prompts.choices.push_back("Открыть");
    ASSERT_TRUE(App().InitInstance({"quendo", path}, &m_prompts));
    EXPECT_EQ(m_prompts.questions.last(), question);
    EXPECT_EQ(RowsOf(Table()), six);
    EXPECT_TRUE(Doc().GetPathName().isEmpty());
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(ReadBytes(path), cut);
}

TEST_F(FileFlowTest, OpenShowsTheFileAndNewEmptiesIt) {
    const QString path = MakeFile("b.qdo", kFileB);
    m_prompts.openNames.push_back(path);
    Trigger(ID_FILE_OPEN);
    EXPECT_EQ(RowsOf(Table()), kFileB);
    EXPECT_EQ(Headings(View()), kHeadings);
    ExpectFittedWidths(View());
    EXPECT_EQ(Caption(), "b.qdo[*] - Список клиентов фирмы");
    EXPECT_FALSE(Doc().IsModified());

    Trigger(ID_FILE_NEW);
    EXPECT_EQ(Table().GetRowCount(), 0);
    EXPECT_EQ(Headings(View()), kHeadings);
    ExpectFittedWidths(View());
    EXPECT_EQ(Caption(), "Без имени[*] - Список клиентов фирмы");
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(FileFlowTest, RecentListKeepsFourNewestWithoutDuplicatesAcrossARestart) {
    QStringList paths;
    for (int i = 1; i <= 5; ++i) {
        paths.append(MakeFile(QString("f%1.qdo").arg(i), kFileA));
        ASSERT_TRUE(App().OpenDocumentFile(paths.last()));
    }
    // Five opens leave f5, f4, f3, f2, since f1 fell off the end. Opening f3 again moves its entry
    // to the front instead of adding one, which gives f3, f5, f4, f2.
    ASSERT_TRUE(App().OpenDocumentFile(paths[2]));
    const QStringList expected = {paths[2], paths[4], paths[3], paths[1]};
    EXPECT_EQ(App().RecentFiles(), expected);
    for (int i = 0; i < kRecentFileLimit; ++i) {
        const QAction* entry = Frame().Action(ID_FILE_MRU_FILE1 + i);
        EXPECT_TRUE(entry->isVisible());
        // The & makes the digit the entry's access key, so the first one is &1 f3.qdo. The full
        // path goes to the status tip.
        EXPECT_EQ(entry->text(),
                  QString("&%1 %2").arg(i + 1).arg(QFileInfo(expected[i]).fileName()));
        EXPECT_EQ(entry->statusTip(), expected[i]);
    }

    // Ending and starting the program again shows that the list and its order come back from the
    // saved settings.
    App().ExitInstance();
    EXPECT_TRUE(QFileInfo::exists(m_home.ConfigHome() +
                                  "/Local AppWizard-Generated Applications/Quendo.conf"));
    ASSERT_TRUE(App().InitInstance({"quendo"}, &m_prompts));
    EXPECT_EQ(App().RecentFiles(), expected);
    Trigger(ID_FILE_MRU_FILE1 + 3);
    EXPECT_EQ(Doc().GetPathName(), paths[1]);
    EXPECT_EQ(App().RecentFiles().first(), paths[1]);
}

TEST_F(FileFlowTest, VanishedRecentFileIsReportedAndDropped) {
    const QString gone = MakeFile("gone.qdo", kFileA);
    const QString kept = MakeFile("kept.qdo", kFileB);
    ASSERT_TRUE(App().OpenDocumentFile(gone));
    ASSERT_TRUE(App().OpenDocumentFile(kept));
    ASSERT_TRUE(QFile::remove(gone));
    Trigger(ID_FILE_MRU_FILE1 + 1);
    ASSERT_EQ(m_prompts.errors.size(), 1);
    EXPECT_TRUE(m_prompts.errors[0].contains(gone));
    EXPECT_EQ(App().RecentFiles(), QStringList{kept});
    // With one path left the second menu entry has nothing to show and must be hidden.
    EXPECT_FALSE(Frame().Action(ID_FILE_MRU_FILE1 + 1)->isVisible());
    EXPECT_EQ(RowsOf(Table()), kFileB);
    EXPECT_EQ(Doc().GetPathName(), kept);
}

TEST_F(FileFlowTest, CommandLineOpensTheFileOrEndsTheProgram) {
    const QString path = MakeFile("b.qdo", kFileB);
    ASSERT_TRUE(App().InitInstance({"quendo", path}, &m_prompts));
    EXPECT_EQ(RowsOf(Table()), kFileB);
    EXPECT_EQ(Caption(), "b.qdo[*] - Список клиентов фирмы");
    EXPECT_EQ(App().RecentFiles().value(0), path);
    EXPECT_TRUE(m_prompts.errors.isEmpty());

    // The count promises seven clients and no record follows, so there is nothing whole to offer
    // and the start fails with an error.
    WriteBytes(m_home.Path("bad.qdo"), std::string("\x07\x00\x00\x00", 4));
    for (const QString& wrong : {m_home.Path("bad.qdo"), m_home.Path("none.qdo")}) {
        m_prompts.errors.clear();
        EXPECT_FALSE(App().InitInstance({"quendo", wrong}, &m_prompts));
        ASSERT_EQ(m_prompts.errors.size(), 1);
        EXPECT_TRUE(m_prompts.errors[0].contains(wrong));
        EXPECT_FALSE(Frame().isVisible());
    }
    EXPECT_EQ(App().RecentFiles(), QStringList{path});
    ASSERT_TRUE(App().InitInstance({"quendo"}, &m_prompts)); // for the fixture's end
}

} // namespace
