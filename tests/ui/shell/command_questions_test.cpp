// The questions of commands typed in the command window, answered by a
// scripted stand-in for the message box: DELETE confirms each object (No
// keeps it, Yes to All ends the questions, Cancel ends the command
// silently), COPY onto a taken name asks whether to overwrite, and SORT of
// a dated page asks before the structure goes. SORT, COPY, SMPL, GENR, NEW
// and NEW MATRIX typed without their arguments open their
// dialogs, answered by the scripted driver.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "command/program/program_executor.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/error_display.h"
#include "data/samples/sample.h"
#include "matrix/objects/matrix_objects.h"
#include "data/series/series.h"
#include "support/scoped_home.h"
#include "ui/kit/frontend.h"
#include "ui/shell/ostrel_startup.h"
#include "../fresh_runtime.h"
#include "workfile/pages/workfile.h"
#include "support/scoped_hook.h"

namespace {

struct Question {
    std::string templateName;
    std::string text;
};

std::deque<int>& Answers() {
    static std::deque<int> answers;
    return answers;
}
std::vector<std::string>& Shown() {
    static std::vector<std::string> shown;
    return shown;
}
std::vector<Question>& Asked() {
    static std::vector<Question> asked;
    return asked;
}

int ScriptedAnswer(const char* templateName, const char* text) {
    Asked().push_back({templateName, text});
    if (Answers().empty()) return 2;
    const int answer = Answers().front();
    Answers().pop_front();
    return answer;
}

class CommandQuestionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.emplace();
        ObjectWindowAccess scripted = GetObjectWindowAccess();
        scripted.AskQuestion = ScriptedAnswer;
        windows_.emplace(scripted);
        ErrorDisplay display = GetErrorDisplay();
        display.ShowMessageDialog = [](void*, const char*, const char* text) { Shown().push_back(text); };
        display_.emplace(display);
        Shown().clear();
        Answers().clear();
        Asked().clear();
        ClearError();
    }
    void TearDown() override {
        runtime.reset();
        display_.reset();
        windows_.reset();
        ClearError();
    }

    // Runs a line as typed in the command window; the message it showed
    // (empty when none: a cancelled command shows nothing).
    std::string Type(const char* line) {
        Shown().clear();
        ExecuteCommandWindowLine(vstring(line));
        ClearError();
        return Shown().empty() ? std::string() : Shown().back();
    }
    bool Exists(const char* name) { return FindPageObject(name, 0) != nullptr; }
    double Value(const char* name, int obs) {
        auto* found = dynamic_cast<series*>(FindPageObject(name, 0));
        return found ? found->Value(obs) : -999;
    }

    ScopedHome home;
    std::optional<FreshRuntime> runtime;
    std::optional<ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess>> windows_;
    std::optional<ScopedHook<RegisterErrorDisplay, GetErrorDisplay>> display_;
};

TEST_F(CommandQuestionsTest, DeleteAsksForEachObjectUntilYesToAll) {
    ASSERT_EQ(Type("wfcreate(wf=w1) u 3"), "");
    for (const char* line : {"scalar a1", "scalar a2", "scalar a3"}) ASSERT_EQ(Type(line), "");
    Answers() = {7, 160};
    EXPECT_EQ(Type("delete a*"), "");
    ASSERT_EQ(Asked().size(), 2u);
    EXPECT_EQ(Asked()[0].templateName, "MSG_QUESTION_YANC");
    EXPECT_EQ(Asked()[0].text, "Delete A1 from workfile?");
    EXPECT_EQ(Asked()[1].text, "Delete A2 from workfile?");
    EXPECT_TRUE(Exists("A1"));
    EXPECT_FALSE(Exists("A2"));
    EXPECT_FALSE(Exists("A3"));
}

TEST_F(CommandQuestionsTest, CancelInDeleteEndsTheCommandSilently) {
    ASSERT_EQ(Type("wfcreate(wf=w1) u 3"), "");
    ASSERT_EQ(Type("scalar b1"), "");
    ASSERT_EQ(Type("scalar b2"), "");
    Answers() = {2};
    EXPECT_EQ(Type("delete b1 b2"), "");
    EXPECT_EQ(Asked().size(), 1u);
    EXPECT_TRUE(Exists("B1"));
    EXPECT_TRUE(Exists("B2"));
}

TEST_F(CommandQuestionsTest, CopyOntoATakenNameOverwritesOnlyWhenTold) {
    ASSERT_EQ(Type("wfcreate(wf=w1) u 2"), "");
    ASSERT_EQ(Type("vector(2) v"), "");
    ASSERT_EQ(Type("v.fill 1, 2"), "");
    ASSERT_EQ(Type("mtos(v, x)"), "");
    ASSERT_EQ(Type("v.fill 8, 9"), "");
    ASSERT_EQ(Type("mtos(v, y)"), "");
    Answers() = {7};
    EXPECT_EQ(Type("copy x y"), "");
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_EQ(Asked()[0].templateName, "DB_OverwriteMerge");
    EXPECT_EQ(Asked()[0].text, "Y already exists.");
    EXPECT_EQ(Value("Y", 0), 8);
    Answers() = {6};
    EXPECT_EQ(Type("copy x y"), "");
    EXPECT_EQ(Value("Y", 0), 1);
    EXPECT_EQ(Value("Y", 1), 2);
    // A pattern asks with the box that offers the "All" answers; with O
    // nothing asks.
    Asked().clear();
    Answers() = {2};
    EXPECT_EQ(Type("copy x* y*"), "");
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_EQ(Asked()[0].templateName, "DB_OverwriteMergeAll");
    Asked().clear();
    EXPECT_EQ(Type("copy(o) x* y*"), "");
    EXPECT_TRUE(Asked().empty());
}

TEST_F(CommandQuestionsTest, SortOfADatedPageAsksBeforeTheStructureGoes) {
    ASSERT_EQ(Type("wfcreate(wf=w1) a 2000 2002"), "");
    ASSERT_EQ(Type("vector(3) v"), "");
    ASSERT_EQ(Type("v.fill 3, 1, 2"), "");
    ASSERT_EQ(Type("mtos(v, x)"), "");
    Answers() = {7};
    EXPECT_EQ(Type("sort x"), "");
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_EQ(Asked()[0].templateName, "MSG_QUESTION_YN");
    EXPECT_EQ(Value("X", 0), 3);
    EXPECT_TRUE(ActivePageOf(GetCurrentWorkfile())->HasDates());
    Answers() = {6};
    EXPECT_EQ(Type("sort x"), "");
    EXPECT_EQ(Value("X", 0), 1);
    EXPECT_EQ(Value("X", 2), 3);
    EXPECT_FALSE(ActivePageOf(GetCurrentWorkfile())->HasDates());
}

ScriptedFrontend& Driver() { return dynamic_cast<ScriptedFrontend&>(CurrentFrontend()); }

TEST_F(CommandQuestionsTest, SortWithoutKeysAsksForThemAndTheOrder) {
    ASSERT_EQ(Type("wfcreate(wf=w1) u 3"), "");
    ASSERT_EQ(Type("vector(3) v"), "");
    ASSERT_EQ(Type("v.fill 2, 3, 1"), "");
    ASSERT_EQ(Type("mtos(v, x)"), "");
    Driver().ClearTranscript();
    Driver().Answer("WF_Sort", 1, {ControlInput::Text(854, "x"), ControlInput::Value(856, 1)});
    EXPECT_EQ(Type("sort"), "");
    ASSERT_EQ(Driver().Transcript().size(), 1u);
    EXPECT_EQ(Driver().Transcript()[0].templateName, "WF_Sort");
    EXPECT_EQ(Value("X", 0), 3);
    EXPECT_EQ(Value("X", 2), 1);
    Driver().Answer("WF_Sort", 2);
    EXPECT_EQ(Type("sort"), "");
    EXPECT_EQ(Value("X", 0), 3);
    EXPECT_EQ(Driver().PendingAnswers(), 0u);
}

TEST_F(CommandQuestionsTest, CopyWithoutNamesAsksForBoth) {
    ASSERT_EQ(Type("wfcreate(wf=w1) u 2"), "");
    ASSERT_EQ(Type("vector(2) v"), "");
    ASSERT_EQ(Type("v.fill 4, 5"), "");
    ASSERT_EQ(Type("mtos(v, x)"), "");
    Driver().Answer("OBJ_COPY", 1, {ControlInput::Text(920, "x"), ControlInput::Text(921, "z")});
    EXPECT_EQ(Type("copy"), "");
    EXPECT_EQ(Value("Z", 1), 5);
    // A source alone in the current page asks for the destination.
    Driver().Answer("OBJ_COPY", 1, {ControlInput::Text(921, "w")});
    EXPECT_EQ(Type("copy x"), "");
    EXPECT_EQ(Value("W", 0), 4);
    EXPECT_EQ(Driver().PendingAnswers(), 0u);
}

TEST_F(CommandQuestionsTest, SmplWithoutTextAsksForRangeAndCondition) {
    ASSERT_EQ(Type("wfcreate(wf=w1) u 4"), "");
    ASSERT_EQ(Type("vector(4) v"), "");
    ASSERT_EQ(Type("v.fill 1, 5, 2, 6"), "");
    ASSERT_EQ(Type("mtos(v, x)"), "");
    Driver().ClearTranscript();
    Driver().Answer("Sample", 1, {ControlInput::Text(490, "2 4"), ControlInput::Text(491, "x > 3")});
    EXPECT_EQ(Type("smpl"), "");
    ASSERT_EQ(Driver().Transcript().size(), 1u);
    // The dialog showed the sample as it was, range and condition apart.
    EXPECT_EQ(Driver().Transcript()[0].TextOf(490), "@ALL");
    EXPECT_EQ(Driver().Transcript()[0].TextOf(491), "");
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    EXPECT_EQ(std::string(page->pageSample->GetText(false).c_str()), "2 4 IF X > 3");
    EXPECT_EQ(page->pageSample->included, 2);
}

TEST_F(CommandQuestionsTest, GenrWithoutTextReopensOnAnErrorWithTheFailedText) {
    ASSERT_EQ(Type("wfcreate(wf=w1) u 3"), "");
    ASSERT_EQ(Type("vector(3) v"), "");
    ASSERT_EQ(Type("v.fill 1, 2, 3"), "");
    ASSERT_EQ(Type("mtos(v, x)"), "");
    Driver().ClearTranscript();
    Driver().Answer("Genr", 1, {ControlInput::Text(778, "y = x * (2")});
    Driver().Answer("Genr", 1, {ControlInput::Text(778, "y = x * 2"), ControlInput::Text(779, "2 3")});
    Type("genr");
    ASSERT_EQ(Driver().Transcript().size(), 2u);
    EXPECT_EQ(Driver().Transcript()[1].TextOf(778), "Y = X * (2");
    EXPECT_FALSE(Shown().empty());
    EXPECT_TRUE(IsMissing(Value("Y", 0)));
    EXPECT_EQ(Value("Y", 1), 4);
    EXPECT_EQ(Value("Y", 2), 6);
}

// The value a control showed when the dialog opened (-99 when absent).
int ShownValue(const ShownDialog& dialog, int id) {
    for (const ShownDialog::Page& page : dialog.pages)
        for (const DialogControl& control : page.controls)
            if (control.id == id) return control.value;
    return -99;
}

TEST_F(CommandQuestionsTest, NewWithoutATypeAsksForTypeAndNameAndRemembersTheType) {
    ASSERT_EQ(Type("wfcreate(wf=w1) u 3"), "");
    Driver().ClearTranscript();
    Driver().Answer("OBJ_NEW", 1, {ControlInput::Value(332, 9), ControlInput::Text(333, "abc")});
    EXPECT_EQ(Type("new"), "");
    auto* made = FindPageObject("ABC", 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypeCode(), 44);
    EXPECT_EQ(Driver().Transcript()[0].TextOf(333), "Untitled");
    Driver().Answer("OBJ_NEW", 2);
    EXPECT_EQ(Type("new"), "");
    ASSERT_EQ(Driver().Transcript().size(), 2u);
    EXPECT_EQ(ShownValue(Driver().Transcript()[1], 332), 9);
}

TEST_F(CommandQuestionsTest, AMatrixWithoutItsColumnsAsksForTheSizes) {
    ASSERT_EQ(Type("wfcreate(wf=w1) u 3"), "");
    Driver().ClearTranscript();
    Driver().Answer("OBJ_NEWMATRIX", 1, {ControlInput::Text(775, "0"), ControlInput::Text(774, "4")});
    EXPECT_EQ(Type("new matrix(3) m"), "");
    ASSERT_EQ(Driver().Transcript().size(), 1u);
    EXPECT_EQ(Driver().Transcript()[0].TextOf(775), "3");
    EXPECT_EQ(ShownValue(Driver().Transcript()[0], 770), 1);
    auto* m = dynamic_cast<Matrix*>(FindPageObject("M", 0));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetRowCount(), 1);
    EXPECT_EQ(m->GetColumnCount(), 4);
    // Both sizes given: no dialog.
    EXPECT_EQ(Type("new matrix(2,2) m2"), "");
    EXPECT_EQ(Driver().Transcript().size(), 1u);
}

}  // namespace
