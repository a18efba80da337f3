// Compilation of a model's source: the line forms, the endogenous checks
// and their errors, links, and the source regenerated from the entries.
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/type_codes.h"
#include "core/objects/workfile_switch_lock.h"
#include "core/text/error_codes.h"
#include "platform/event_queue.h"
#include "model_fixture.h"

namespace {

class ModelCompileTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        MakeSeries("X", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        MakeSeries("Z", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
        ASSERT_FALSE(ErrorPending());
    }
};

struct CompileCase {
    const char* name;
    std::vector<std::string> lines;
    // The entry kinds after compilation, in order.
    std::vector<int> kinds;
    int equations;
    // The code whose message the first error entry holds (0: none).
    int errorCode;
};

TEST_F(ModelCompileTest, LineFormsAndTheirEntries) {
    const CompileCase cases[] = {
        {"empty source", {}, {}, 0, 0},
        {"comments", {"@ a comment", "@", "' another"}, {kModComment, kModComment, kModComment}, 0, 0},
        {"blank lines between comments", {"'one", "", "", "'two"}, {kModComment, kModComment, kModComment}, 0, 0},
        {"blank line before an equation", {"'one", "", "y = x"}, {kModComment, kModInline}, 1, 0},
        {"identity in any case", {"@identity y = x + z", "@IDENTITY w = y"}, {kModInline, kModInline}, 2, 0},
        {"add-factor line consumed", {"y = x", "@ADD y yaf"}, {kModInline}, 1, 0},
        {"innovation line consumed", {"y = x", "@INNOV y 0.5"}, {kModInline}, 1, 0},
        {"lagged left side", {"y(-1) = x"}, {kModError}, 0, kErrorEndogenousLagged},
        {"second equation of y", {"y = x", "y = 2*x", "w = y"}, {kModInline, kModError, kModInline}, 2,
         kErrorEndogenousTwice},
        {"no endogenous variable", {"3 = x"}, {kModError}, 0, kErrorNoEndogenousVariable},
        {"add line for an exogenous name", {"y = x", "@ADD x xaf"}, {kModInline, kModError}, 1, kErrorNotEndogenous},
        {"add line without a factor", {"y = x", "@ADD y"}, {kModInline, kModError}, 1, kErrorIllegalAddFactor},
        {"add line for an unknown name", {"y = x", "@ADD q qaf"}, {kModInline, kModError}, 1, kErrorNotDefined},
        {"second add factor of y", {"y = x", "@ADD y yaf", "@ADD(V) y ybf"}, {kModInline, kModError}, 1,
         kErrorMultipleAddFactors},
        {"add factor that is a variable", {"y = x + z", "@ADD y z"}, {kModInline, kModError}, 1,
         kErrorAddFactorAndVariable},
        {"innovation line without a value", {"y = x", "@INNOV y"}, {kModInline, kModError}, 1, kErrorIllegalInnov},
        {"name of a missing page", {"y = PAGE2::X"}, {kModError}, 0, kErrorNotDefined},
        {"unreadable lag", {"y = x(nothing)"}, {kModError}, 0, kErrorIllegalLagOrIndex},
        {"lag of a text", {"y = x(\"a\")"}, {kModError}, 0, kErrorIllegalLagOrIndex},
        {"link to a series", {":x", ":X"}, {kTypeSeries}, 0, 0},
        {"link to nothing", {":nothing"}, {kModError}, 0, kErrorNotDefined},
    };
    for (const CompileCase& c : cases) {
        ClearError();
        auto model = Compiled(c.lines);
        ASSERT_FALSE(ErrorPending()) << c.name << " " << ErrorCode();
        ASSERT_TRUE(model->IsCompiled()) << c.name;
        ASSERT_EQ(model->entries.size(), c.kinds.size()) << c.name;
        for (size_t i = 0; i < c.kinds.size(); ++i) EXPECT_EQ(model->entries[i]->kind, c.kinds[i]) << c.name << " " << i;
        EXPECT_EQ(model->CompiledCount(), c.equations) << c.name;
        std::string message;
        for (const auto& entry : model->entries)
            if (entry->kind == kModError && message.empty()) message = entry->errorMessage;
        if (c.errorCode) {
            EXPECT_NE(message.find(ErrorEntryText(c.errorCode)), std::string::npos) << c.name << ": " << message;
            EXPECT_FALSE(model->EnsureCompiled()) << c.name;
            EXPECT_EQ(ErrorCode(), kErrorModelHasErrors) << c.name;
        } else {
            EXPECT_TRUE(message.empty()) << c.name << ": " << message;
            EXPECT_TRUE(model->EnsureCompiled()) << c.name;
        }
    }
    ClearError();
}

TEST_F(ModelCompileTest, VariablesGetKindsSpansAndDependents) {
    auto model = Compiled({"y = x(-2) + w(1)", "w = y + z"});
    ASSERT_TRUE(model->EnsureCompiled()) << ErrorCode();
    const ModSeries* y = model->FindVariable("Y");
    const ModSeries* x = model->FindVariable("x");
    const ModSeries* w = model->FindVariable("W");
    ASSERT_TRUE(y && x && w);
    EXPECT_EQ(y->kind, kModEndogenous);
    EXPECT_EQ(w->kind, kModEndogenous);
    EXPECT_EQ(x->kind, kModExogenous);
    EXPECT_EQ(x->lagSpan, -2);
    EXPECT_EQ(w->leadSpan, 1);
    EXPECT_EQ(model->lowestOffset, -2);
    EXPECT_EQ(model->highestOffset, 1);
    EXPECT_TRUE(model->RequiresForwardSolution());
    ASSERT_EQ(x->dependents.size(), 1u);
    EXPECT_EQ(x->dependents[0], y);
    // Y and W were made for the compile only: the page holds neither.
    EXPECT_EQ(Page()->FindObject("Y", 0, false), nullptr);
    EXPECT_EQ(Page()->FindObject("W", 0, false), nullptr);
    EXPECT_EQ(model->entries[0]->displayText, "y  =  F( x, w )");
}

TEST_F(ModelCompileTest, TheRegeneratedSourceKeepsMarksAndConsumedLines) {
    auto model = Compiled({"' head", "@identity y = x + z", "@ADD(V) y yaf", "w = y", "@INNOV w 0.25", "@INNOV x 2"});
    ASSERT_TRUE(model->EnsureCompiled()) << ErrorCode();
    EXPECT_EQ(model->entries.size(), 3u);
    EXPECT_EQ(model->FindVariable("YAF")->kind, kModAddFactor);
    EXPECT_DOUBLE_EQ(model->FindVariable("W")->equation->innovationScale, 0.25);
    EXPECT_EQ(model->WriteSource(),
              "' head\r\n\r\n@IDENTITY y = x + z\r\n@ADD(V) Y YAF\r\n\r\nw = y\r\n@INNOV W  0.25\r\n\r\n@INNOV X 2\r\n");
    // Compiling the regenerated text gives the same text again.
    auto again = std::make_unique<Model>();
    again->SetText(model->WriteSource().c_str());
    again->CompileSource();
    EXPECT_EQ(again->WriteSource(), model->WriteSource());
}

TEST_F(ModelCompileTest, InnovationValuesAndIdentityMarks) {
    auto model = Compiled({"y = x", "w = y", "v = w"});
    ASSERT_TRUE(model->EnsureCompiled());
    model->InnovProc("x 0.5 y identity w -1 v 0.3");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(model->FindVariable("X")->exogenousStandardError, "0.5");
    EXPECT_EQ(model->FindVariable("Y")->equation->identity, 1);
    // A negative value leaves the scale as it was; the equation becomes
    // stochastic.
    EXPECT_TRUE(IsMissing(model->FindVariable("W")->equation->innovationScale));
    EXPECT_EQ(model->FindVariable("W")->equation->identity, 0);
    EXPECT_DOUBLE_EQ(model->FindVariable("V")->equation->innovationScale, 0.3);
    model->InnovProc("q 1");
    EXPECT_EQ(ErrorCode(), kErrorNotDefined);
    ClearError();
}

}  // namespace

namespace {

// 300,000 equations are a model; the next one is error 809 on its entry.
TEST_F(ModelCompileTest, TheEquationLimit) {
    std::string text;
    text.reserve(static_cast<size_t>(kMaxModelEquations + 1) * 12);
    for (int i = 0; i <= kMaxModelEquations; ++i) text += "E" + std::to_string(i) + " = X\r\n";
    Model model;
    model.SetText(text.c_str());
    model.CompileSource();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(model.CompiledCount(), kMaxModelEquations);
    ASSERT_EQ(model.entries.back()->kind, kModError);
    EXPECT_NE(model.entries.back()->errorMessage.find(ErrorEntryText(kErrorTooManyModelEquations)), std::string::npos);
}

}  // namespace

namespace {

// X of another page is no variable of this page's model: refused, never
// read as the current page's X.
TEST_F(ModelCompileTest, ANameOfAnotherPageIsRefused) {
    workfile* first = Page();
    workbook* book = GetCurrentWorkbook();
    ASSERT_NE(book, nullptr);
    CreateUndatedPage(book, 12, "PAGE2", nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    MakeSeries("X", {5, 5, 5});
    SetCurrentWorkfile(first);
    ASSERT_EQ(Page(), first);
    auto model = Compiled({"y = PAGE2::X"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_EQ(model->entries.size(), 1u);
    EXPECT_EQ(model->entries[0]->kind, kModError);
    // The formula compiler reads no page qualifier ("is not defined"); the
    // model refuses a qualified name the compiler would resolve (17).
    EXPECT_NE(model->entries[0]->errorMessage.find("PAGE2::X"), std::string::npos) << model->entries[0]->errorMessage;
}

}  // namespace

namespace {

// The lock seen by the window messages pumped while the source compiles.
std::vector<int>& LocksSeen() {
    static std::vector<int> seen;
    return seen;
}
void RecordLock(const platform::Event&) { LocksSeen().push_back(WorkfileSwitchLock()); }

// Messages pumped during a compilation see the workfile-switch lock held,
// so a window activated meanwhile leaves the current page alone; the lock
// is let go at the end, also when the compilation fails.
TEST_F(ModelCompileTest, CompilationHoldsTheWorkfileSwitchLock) {
    LocksSeen().clear();
    platform::SetEventDispatcher(RecordLock);
    for (const char* line : {"y = x + z", "y = x + (z"}) {
        SCOPED_TRACE(line);
        platform::PostEvent(platform::Event{platform::kMsgPaint, 0, 0});
        Model model;
        model.SetText(line);
        model.CompileSource();
        ClearError();
        EXPECT_EQ(WorkfileSwitchLock(), 0);
    }
    platform::SetEventDispatcher(nullptr);
    EXPECT_EQ(LocksSeen(), (std::vector<int>{1, 1}));
}

}  // namespace
