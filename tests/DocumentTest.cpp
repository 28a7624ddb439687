// The document alone, without a widget or an application object: what it serves and how it
// reaches the user only goes through the interfaces the application would supply.

#include "ClientTable.h"
#include "Resource.h"
#include "document/QuendoDoc.h"
#include "document/ShellPrompts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

using Kind = ClientDialogFactory::Kind;

class RecordingDialogs : public ClientDialogFactory {
public:
    void RunClientDialog(Kind kind) override { opened.push_back(kind); }
    std::vector<Kind> opened;
};

class AnsweringPrompts : public ShellPrompts {
public:
    AnsweringPrompts() { SetPrompts(this); }
    ~AnsweringPrompts() override { SetPrompts(nullptr); }
    QString GetOpenFileName() override { return QString(); }
    QString GetSaveFileName(const QString&) override { return saveName; }
    Answer AskYesNoCancel(const QString& question) override {
        questions.append(question);
        return answer;
    }
    int AskChoice(const QString& question, const QStringList& choices) override {
        questions.append(question);
        return static_cast<int>(choices.size()) - 1;
    }
    void ShowError(const QString& text) override { errors.append(text); }

    Answer answer = Answer::Cancel;
    QString saveName;
    QStringList questions;
    QStringList errors;
};

std::map<int, std::function<void()>> Served(CQuendoDoc& document) {
    std::map<int, std::function<void()>> served;
    for (const CommandHandler& handler : document.CommandHandlers()) {
        EXPECT_TRUE(served.emplace(handler.id, handler.run).second) << "twice: " << handler.id;
    }
    return served;
}

TEST(Document, ClientCommandsOpenTheirDialogsThroughTheFactory) {
    CQuendoDoc document;
    auto served = Served(document);
    for (const int id : {ID_FILE_SAVE, ID_FILE_SAVE_AS}) {
        EXPECT_TRUE(served.count(id)) << id;
    }
    // Without a factory a client command does nothing, and nothing breaks.
    served.at(ID_CLIENT_INPUT)();

    RecordingDialogs dialogs;
    document.SetClientDialogs(&dialogs);
    served.at(ID_CLIENT_SEARCH)();
    served.at(ID_CLIENT_INPUT)();
    served.at(ID_CLIENT_DELETE)();
    EXPECT_EQ(dialogs.opened, (std::vector<Kind>{Kind::Search, Kind::Input, Kind::Delete}));
}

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
    CQuendoDoc document;
    document.AppendClients({{"1", "a", "b", "2", "3"}}, "импорт");

    prompts.answer = ShellPrompts::Answer::Yes;
    prompts.saveName = dir.filePath("kept");
    EXPECT_TRUE(document.SaveModified());
    EXPECT_EQ(prompts.questions, QStringList{"Сохранить изменения в «Без имени»?"});
    EXPECT_EQ(document.GetPathName(), dir.filePath("kept.qdo"));
    EXPECT_FALSE(document.IsModified());

    EXPECT_FALSE(document.OnOpenDocument(dir.filePath("missing.qdo")));
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains("missing.qdo")) << prompts.errors[0].toStdString();
    EXPECT_EQ(document.Table().GetRowCount(), 1);
}

} // namespace
