// Source editing outside a compilation: keyword lines (trace list,
// exclusions, alias suffix) applied and never kept as entries, APPEND and
// MERGE of lines, and UNLINK turning link entries into inline equations.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/text/error_codes.h"
#include "model_fixture.h"

namespace {

class SourceEditingTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        MakeSeries("X", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        ASSERT_FALSE(ErrorPending());
    }
    static void Proc(Model& model, int code, std::initializer_list<const char*> options, const char* argument) {
        model.RunProc(&code, Options(options), vstring(argument));
    }
};

TEST_F(SourceEditingTest, KeywordLines) {
    const struct {
        std::vector<const char*> lines;
        const char* traced;
        const char* excludes;
        const char* suffix;  // null: the scenario's own is kept
        int error;
    } cases[] = {
        // A name put again moves to the end; kept names are upper-cased.
        {{"@TRACE y z", "@trace x Y"}, "Z  X  Y", "", nullptr, 0},
        // One date is a one-period sample; an entry replaces one of its
        // name with or without a sample.
        {{"@EXCLUDE 5 Y"}, "", "Y(\"5 5\")", nullptr, 0},
        {{"@EXCLUDE 2 4 Y Z", "@EXCLUDE Y"}, "", "Z(\"2 4\")  Y", nullptr, 0},
        {{"@EXCLUDE Y", "@EXCLUDE 1 2 3 Z"}, "", "Y", nullptr, kErrorIllegalSample},
        // "@ALL suffix" under the scenario pages' rules: at most four
        // characters with the underscore, never the add factors' "_A".
        {{"@ASSIGN @ALL _ABC"}, "", "", "_ABC", 0},
        {{"@PREFIX @ALL _P @ALL"}, "", "", "_P", 0},
        {{"@POSTFIX @ALL q"}, "", "", "_Q", 0},
        {{"ASSIGN @ALL _ABCD"}, "", "", nullptr, kErrorIllegalScenarioAlias},
        {{"ASSIGN @ALL _a"}, "", "", nullptr, kErrorIllegalScenarioAlias},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines[0]);
        auto model = Compiled({"y = 0.5*x", "z = y + x"});
        ASSERT_FALSE(ErrorPending());
        // The scenario whose state the lines change.
        Proc(*model, kModelProcScenario, {"N"}, "\"Scenario 2\"");
        ASSERT_FALSE(ErrorPending());
        const std::string ownSuffix = model->scenarios.active->aliasSuffix;
        for (const char* line : c.lines) Proc(*model, kModelProcAppend, {}, line);
        EXPECT_EQ(ErrorCode(), c.error);
        ClearError();
        EXPECT_EQ(model->options.tracedList, c.traced);
        EXPECT_EQ(model->scenarios.active->excludes, c.excludes);
        EXPECT_EQ(model->scenarios.active->aliasSuffix, c.suffix ? c.suffix : ownSuffix);
        // Keyword lines never enter the source.
        EXPECT_EQ(model->WriteSource().find('@'), std::string::npos) << model->WriteSource();
    }
    // In a source being compiled they are applied too; a bad one stays as
    // an error entry.
    auto model = Compiled({"@TRACE Y", "y = 0.5*x", "@EXCLUDE 1 2 3 Y"});
    EXPECT_EQ(model->options.tracedList, "Y");
    ASSERT_EQ(model->entries.size(), 2u);
    EXPECT_EQ(model->entries[1]->kind, kModError);
    ClearError();
}

TEST_F(SourceEditingTest, AppendAndMergeOfLines) {
    auto model = Compiled({"y = 0.5*x"});
    ASSERT_FALSE(ErrorPending());
    // A keyword line changes no text.
    const std::string before = model->WriteSource();
    Proc(*model, kModelProcAppend, {}, "@TRACE Y");
    EXPECT_EQ(model->WriteSource(), before);
    // A text file's non-blank lines are appended in order.
    const std::string path = testing::TempDir() + "ostrel_model_merge.txt";
    {
        std::ofstream out(path);
        out << "z = y + x\r\n\r\n   \r\n' a comment\nw = 2*z\n";
    }
    Proc(*model, kModelProcMerge, {"T"}, path.c_str());
    std::remove(path.c_str());
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_TRUE(model->EnsureCompiled());
    std::vector<std::string> texts;
    for (const auto& entry : model->entries) texts.push_back(entry->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"y = 0.5*x", "z = y + x", "' a comment", "w = 2*z"}));
    // A missing object is the lookup's error; no name outside a typed
    // command (where the dialog would ask) is an incomplete command.
    Proc(*model, kModelProcMerge, {}, "NOSUCH");
    EXPECT_NE(ErrorCode(), 0);
    ClearError();
    Proc(*model, kModelProcMerge, {}, "");
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
    ClearError();
}

TEST_F(SourceEditingTest, UnlinkBreaksLinksInPlace) {
    auto inner = Compiled({"u = 0.5*x", "v = u + x"});
    ASSERT_FALSE(ErrorPending());
    inner->SetNameText("INNER");
    Page()->AddObject(inner.release());
    const struct {
        const char* argument;
        int error;
        size_t entries;  // after UNLINK
    } cases[] = {
        {"", kErrorNoUnlinkEquations, 3},
        {"q", kErrorNotFound, 3},
        {"x", kErrorNotEndogenous, 3},
        // Two variables of one link break it once, its equations in order
        // at its place.
        {"u v", 0, 4},
        {"@ALL", 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        auto model = Compiled({"y = 0.5*x", ":INNER", "z = y + v"});
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        Proc(*model, kModelProcUnlink, {}, c.argument);
        EXPECT_EQ(ErrorCode(), c.error);
        ClearError();
        ASSERT_EQ(model->entries.size(), c.entries);
        if (c.error) continue;
        std::vector<std::string> texts;
        for (const auto& entry : model->entries) {
            EXPECT_EQ(entry->kind, kModInline);
            texts.push_back(entry->text);
        }
        EXPECT_EQ(texts, (std::vector<std::string>{"y = 0.5*x", "U = 0.5*X", "V = U + X", "z = y + v"}));
        // The model stays compiled and solves as before.
        EXPECT_EQ(model->CompiledCount(), 4);
        SetSample(0, 11);
        model->SolveWithOptions(Options({"D=S"}));
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_NEAR(Series("Z_0")->Data()[3], 0.5 * 4 + (0.5 * 4 + 4), 1e-6);
    }
}

TEST_F(SourceEditingTest, AnEntryEditedIntoSeveralLines) {
    struct {
        int position;
        bool insert;
        const char* text;
        std::vector<std::string> entries;  // the entries' texts afterwards
        int equations;
    } cases[] = {
        // One entry becomes three: its new text, a comment for the empty
        // line and a new equation; a blank last line is dropped.
        {0, false, "y = 0.25*y(-1) + x\r\n\r\nw = 2*x\r\n  ", {"y = 0.25*y(-1) + x", "'", "w = 2*x", "z = y + x"}, 3},
        {1, true, "v = x\nu = v", {"y = 0.5*y(-1) + x", "v = x", "u = v", "z = y + x"}, 4},
        {5, false, "q = x", {"y = 0.5*y(-1) + x", "z = y + x"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto model = Compiled({"y = 0.5*y(-1) + x", "@IDENTITY z = y + x"});
        model->EditLines(c.position, c.insert, c.text);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        std::vector<std::string> texts;
        for (const auto& entry : model->entries) texts.push_back(entry->text);
        EXPECT_EQ(texts, c.entries);
        EXPECT_TRUE(model->EnsureCompiled());
        EXPECT_EQ(model->CompiledCount(), c.equations);
    }
    // The edited equation is the one the model solves.
    auto model = Compiled({"y = 0.5*y(-1) + x"});
    model->EditLines(0, false, "y = 2*x");
    SetSample(0, 11);
    model->SolveWithOptions(Options({"D=S", "G=N", "Z=N"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << model->log.Text();
    for (int t = 0; t < 12; ++t) EXPECT_EQ(Series("Y_0")->Data()[t], 2 * Series("X")->Data()[t]) << t;
}

}  // namespace

namespace {

// The equation view's update of a link reads the linked model again; its
// deletion of an entry frees the variable the entry solved for.
TEST_F(SourceEditingTest, RefreshingALinkAndDeletingAnEntry) {
    auto inner = Compiled({"u = 0.5*x"});
    Model* linked = inner.get();
    inner->SetNameText("INNER");
    Page()->AddObject(inner.release());
    auto model = Compiled({":INNER", "z = u + x"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_EQ(model->CompiledCount(), 2);
    linked->Invalidate();
    linked->SetText("u = 0.5*x\r\nw = u - x\r\n");
    ModNode& link = *model->entries[0];
    ASSERT_TRUE(model->RefreshLink(link));
    model->FinishCompile(true);
    EXPECT_EQ(model->CompiledCount(), 3);
    ASSERT_NE(model->FindVariable("W"), nullptr);
    EXPECT_EQ(model->FindVariable("W")->kind, kModEndogenous);
    EXPECT_FALSE(model->RefreshLink(*model->entries[1])) << "an inline entry is no link";
    ASSERT_TRUE(model->DeleteEntry(model->entries[0].get()));
    model->FinishCompile(true);
    EXPECT_EQ(model->CompiledCount(), 1);
    ASSERT_NE(model->FindVariable("U"), nullptr);
    EXPECT_NE(model->FindVariable("U")->kind, kModEndogenous);
    EXPECT_EQ(DeleteEntryQuestion(std::string(41, 'a')), "Delete \"" + std::string(32, 'a') + "..\" from model ?");
    EXPECT_EQ(DeleteEntryQuestion(std::string(40, 'a')), "Delete \"" + std::string(40, 'a') + "\" from model ?");
}

}  // namespace
