// The message log: cutting long lines, enabling, and where it shows itself.
#include "core/objects/message_log.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/current_error.h"
#include "core/text/vstring.h"

namespace {

struct Shown {
    std::string editorText;
    int openedWindows = 0;
    int shownInModel = 0;
    int refreshed = 0;
};
Shown shown;
int editorTag = 0;
int windowTag = 0;
int modelWindowTag = 0;

class MessageLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        shown = Shown{};
        MessageLogWindowAccess access;
        access.ModelWindow = [](void* model) -> void* { return model ? &modelWindowTag : nullptr; };
        access.OpenTextWindow = [](TextObject*, void** editor) -> void* {
            ++shown.openedWindows;
            *editor = &editorTag;
            return &windowTag;
        };
        access.ShowInModelWindow = [](void*, TextObject*) -> void* {
            ++shown.shownInModel;
            return &editorTag;
        };
        access.ClearEditor = [](void*) { shown.editorText.clear(); };
        access.RefreshWindow = [](void*) { ++shown.refreshed; };
        RegisterMessageLogWindowAccess(access);
        TextEditorAccess editor;
        editor.AppendText = [](void*, const char* chars) { shown.editorText += chars; };
        RegisterTextEditorAccess(editor);
    }
    void TearDown() override {
        RegisterMessageLogWindowAccess(MessageLogWindowAccess{});
        RegisterTextEditorAccess(TextEditorAccess{});
        ClearError();
    }
};

TEST_F(MessageLogTest, LongLinesAreCutAtTheMaximum) {
    MessageLog log(nullptr, false, false);
    log.AddMessage(vstring("before Begin"));
    EXPECT_EQ(log.Length(), 0u);
    log.Begin(false);
    log.AddMessage(vstring(std::string(200, 'x').c_str()));
    log.AddMessage(vstring("abcdef"), 3);
    EXPECT_EQ(std::string(log.Text()), std::string(128, 'x') + " ...\r\nabc ...\r\n");
}

TEST_F(MessageLogTest, APendingErrorIsKeptAside) {
    MessageLog log(nullptr, false, false);
    log.Begin(false);
    SetError(kErrorNotDefined);
    log.AddMessage(vstring("still logged"));
    EXPECT_EQ(std::string(log.Text()), "still logged\r\n");
    EXPECT_EQ(ErrorCode(), kErrorNotDefined);
}

TEST_F(MessageLogTest, ShowsInTheModelWindowOrItsOwn) {
    int model = 0;
    MessageLog inModel(&model, true, false);
    inModel.Begin(true);
    inModel.AddMessage(vstring("step 1"));
    inModel.End();
    EXPECT_EQ(shown.shownInModel, 1);
    EXPECT_EQ(shown.openedWindows, 0);
    EXPECT_EQ(shown.editorText, "step 1\r\n");

    MessageLog own(&model, true, true);
    own.Begin(true);
    own.End();
    EXPECT_EQ(shown.openedWindows, 1);
    EXPECT_EQ(shown.refreshed, 1);

    MessageLog orphan(nullptr, true, false);
    orphan.Begin(true);
    EXPECT_EQ(shown.openedWindows, 2);
}

}  // namespace
