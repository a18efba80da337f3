// The model's window as a user works in it: its width, the solve button
// (the "Model Solution" sheet, then the solve and the log shown in the
// window), solves that fail, edits of the source text taken, dropped or
// kept by the recompile question, the views made again after the model
// changed, the insert-text command that shows nothing, and the model's
// series selected in the workfile's window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "model/model.h"
#include "../typed_session.h"
#include "ui/lists/holder_window.h"
#include "ui/model/model_series_select_dialog.h"
#include "ui/model/model_window.h"
#include "ui/text/text_pane.h"
#include "workfile/pages/workbook.h"

namespace {

constexpr const char* kSheet = "Model Solution";
constexpr const char* kQuestion = "MSG_QUESTION_YNC";

class ModelWindowTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        // X is 1 to 10, Y twice X.
        ASSERT_EQ(Type("wfcreate a 1990 1999"), "");
        ASSERT_EQ(Type("series x = @trend + 1"), "");
        ASSERT_EQ(Type("series y = 2*x"), "");
        ASSERT_EQ(Type("model m1"), "");
        ASSERT_EQ(Type("m1.append y = 0.5*y(-1) + x"), "");
        frontend.SetCanAsk(true);
    }
    static Model* M1() { return dynamic_cast<Model*>(FindPageObject("M1", 0)); }
    // Opens M1 in its window; the window is a model window.
    TModelWindow* Open() {
        EXPECT_EQ(Type("show m1"), "");
        auto* window = M1() ? dynamic_cast<TModelWindow*>(ObjectWindowOf(M1())) : nullptr;
        EXPECT_NE(window, nullptr) << "a model opens in a model window";
        return window;
    }
    static std::vector<double> Values(const char* name) {
        auto* found = dynamic_cast<series*>(FindPageObject(name, 0));
        if (!found) return {};
        return std::vector<double>(found->Data(), found->Data() + found->Count());
    }
    // The text of the view the window shows.
    static std::string PaneText(TModelWindow& window) {
        auto* text = window.Pane() ? dynamic_cast<TextObject*>(window.Pane()->View()) : nullptr;
        return text ? std::string(text->Text(), text->Length()) : std::string();
    }
    // Shows the source text and types a new one into it.
    static TTextSubWindow* Edit(TModelWindow& window, const std::string& typed) {
        window.ShowViewCode(kModelViewText, 0);
        TTextSubWindow* pane = window.SourcePane();
        EXPECT_NE(pane, nullptr) << "the source text is shown in an editable pane";
        if (!pane) return nullptr;
        pane->Client().SetText(typed);
        pane->Client().SetModified(true);
        return pane;
    }
    static bool Contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

TEST_F(ModelWindowTest, OpensSixtySixCharactersAndAScrollBarWide) {
    TModelWindow* window = Open();
    ASSERT_NE(window, nullptr);
    // The fixed 96-dpi device: a 17-pixel scroll bar and the dialog font's
    // average character width of 5 pixels.
    EXPECT_EQ(window->Placement().Width(), 17 + 66 * 5);
    EXPECT_EQ(window->ShownViewCode(), kModelViewEquations);
}

TEST_F(ModelWindowTest, TheSolveButtonRunsTheSheetThenTheSolveAndShowsTheLog) {
    TModelWindow* window = Open();
    ASSERT_NE(window, nullptr);
    // Cancel: nothing is solved and the equations stay in view.
    frontend.Answer(kSheet, kIdCancel);
    window->Forecast();
    EXPECT_FALSE(ErrorPending());
    EXPECT_TRUE(Values("Y_0").empty());
    EXPECT_EQ(window->ShownViewCode(), kModelViewEquations);
    // OK: a dynamic solve from 1991, the first year having no lag to start
    // from. By hand: 0.5 x 2 + 2 = 3, 0.5 x 3 + 3 = 4.5, 0.5 x 4.5 + 4 =
    // 6.25.
    frontend.Answer(kSheet, kIdOk);
    window->Forecast();
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    const std::vector<double> solved = Values("Y_0");
    ASSERT_EQ(solved.size(), 10u);
    EXPECT_TRUE(std::isnan(solved[0]));
    EXPECT_DOUBLE_EQ(solved[1], 3.0);
    EXPECT_DOUBLE_EQ(solved[2], 4.5);
    EXPECT_DOUBLE_EQ(solved[3], 6.25);
    EXPECT_EQ(window->ShownViewCode(), kModelViewMessages) << "the window shows the solve's log";
    EXPECT_TRUE(Contains(PaneText(*window), "Model: M1")) << PaneText(*window);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ModelWindowTest, ASolveRefusedBeforeItRunsIsShownAndOneThatFailsIsLogged) {
    // A lead refuses a static solve before anything is written: the
    // window shows the error.
    ASSERT_EQ(Type("model m2"), "");
    ASSERT_EQ(Type("m2.append z = 0.5*z(1) + x"), "");
    ASSERT_EQ(Type("m2.solveopt(d=s)"), "");
    ASSERT_EQ(Type("show m2"), "");
    auto* leadWindow = dynamic_cast<TModelWindow*>(ObjectWindowOf(FindPageObject("M2", 0)));
    ASSERT_NE(leadWindow, nullptr);
    frontend.Answer(kSheet, kIdOk);
    Shown().clear();
    leadWindow->Forecast();
    EXPECT_FALSE(ErrorPending());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "Static solves not allowed for models that require forward solution");
    EXPECT_TRUE(Values("Z_0").empty());
    // A period that fails: with the window open the log carries the
    // failure and nothing is left pending; without it the command reports
    // it.
    ASSERT_EQ(Type("smpl 1995 1995"), "");
    ASSERT_EQ(Type("x = na"), "");
    ASSERT_EQ(Type("smpl @all"), "");
    TModelWindow* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Type("m1.solve"), "");
    EXPECT_EQ(window->ShownViewCode(), kModelViewMessages);
    EXPECT_TRUE(Contains(PaneText(*window), "Solve terminated - ")) << PaneText(*window);
    window->Close();
    ASSERT_EQ(ObjectWindowOf(M1()), nullptr);
    EXPECT_NE(Type("m1.solve"), "") << "without a window the error is the command's";
}

TEST_F(ModelWindowTest, SourceEditsAreTakenDroppedOrKeptByTheRecompileQuestion) {
    struct Case {
        const char* name;
        int answer;
        // Y_0 in 1991 after the solve; Cancel solves nothing.
        double solved1991;
        bool stillEditing;
    };
    // The typed equation halves the lag's weight again: 0.25 x 2 + 2.
    const Case cases[] = {
        {"yes", kIdYes, 2.5, false},
        {"no", kIdNo, 3.0, false},
        {"cancel", kIdCancel, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TModelWindow* window = Open();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(M1()->IsCompiled());
        TTextSubWindow* pane = Edit(*window, "y = 0.25*y(-1) + x\r\n");
        ASSERT_NE(pane, nullptr);
        const std::string typed = pane->Client().Text();
        frontend.ClearTranscript();
        frontend.Answer(kQuestion, c.answer);
        if (c.answer != kIdCancel) frontend.Answer(kSheet, kIdOk);
        window->Forecast();
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_EQ(frontend.PendingAnswers(), 0u);
        ASSERT_FALSE(frontend.Transcript().empty());
        EXPECT_EQ(frontend.Transcript()[0].templateName, kQuestion);
        int sheets = 0;
        for (const ShownDialog& shown : frontend.Transcript()) sheets += shown.caption == kSheet ? 1 : 0;
        EXPECT_EQ(sheets, c.stillEditing ? 0 : 1);
        if (c.stillEditing) {
            ASSERT_EQ(window->SourcePane(), pane) << "Cancel keeps the user in the text";
            EXPECT_TRUE(pane->Client().IsModified());
            EXPECT_EQ(pane->Client().Text(), typed);
        } else {
            const std::vector<double> solved = Values("Y_0");
            ASSERT_EQ(solved.size(), 10u);
            EXPECT_DOUBLE_EQ(solved[1], c.solved1991);
        }
        // The model's text is what the answer made it.
        const std::string source = M1()->IsCompiled() ? M1()->WriteSource() : std::string(M1()->Text());
        EXPECT_EQ(Contains(source, "0.25"), c.answer == kIdYes) << source;
        if (c.stillEditing) {
            // Closing asks again: Cancel keeps the window, No lets it go
            // without the edits.
            frontend.Answer(kQuestion, kIdCancel);
            EXPECT_FALSE(window->Close());
            frontend.Answer(kQuestion, kIdNo);
        }
        EXPECT_TRUE(window->Close());
        EXPECT_EQ(frontend.PendingAnswers(), 0u);
        // Back to the first equation for the next case.
        M1()->TakeEditedSource("y = 0.5*y(-1) + x\r\n");
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
}

TEST_F(ModelWindowTest, AnUncompiledModelTakesItsEditsWithoutAsking) {
    TModelWindow* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Edit(*window, "y = 0.25*y(-1) + x\r\nw = y + x\r\n") != nullptr);
    M1()->Invalidate();
    frontend.ClearTranscript();
    // Leaving the text for the equations compiles the edits.
    window->ShowViewCode(kModelViewEquations, 0);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_TRUE(frontend.Transcript().empty()) << "no question";
    ASSERT_TRUE(M1()->IsCompiled());
    EXPECT_EQ(M1()->CompiledCount(), 2);
    EXPECT_EQ(window->ShownViewCode(), kModelViewEquations);
    EXPECT_TRUE(Contains(PaneText(*window), "w  =  F( y, x )")) << PaneText(*window);
}

TEST_F(ModelWindowTest, ACopyTakesTheEditsFirstAndCancelMakesNone) {
    struct Case {
        const char* copy;
        int answer;
        bool made;
    };
    const Case cases[] = {{"M3", kIdCancel, false}, {"M4", kIdYes, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy);
        TModelWindow* window = Open();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(Edit(*window, "y = 0.25*y(-1) + x\r\n"), nullptr);
        frontend.Answer(kQuestion, c.answer);
        EXPECT_EQ(Type(std::string("m1.copy ") + c.copy), "");
        EXPECT_EQ(frontend.PendingAnswers(), 0u);
        auto* copy = dynamic_cast<Model*>(FindPageObject(c.copy, 0));
        ASSERT_EQ(copy != nullptr, c.made);
        if (copy) {
            EXPECT_TRUE(Contains(copy->Text(), "0.25")) << copy->Text();
        }
    }
}

TEST_F(ModelWindowTest, TheViewsFollowTheModelAndTheTypingIsKept) {
    TModelWindow* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(Contains(PaneText(*window), "w  =  F( y )"));
    // The equations view is made again after the model changed.
    EXPECT_EQ(Type("m1.append w = y + 1"), "");
    EXPECT_EQ(window->ShownViewCode(), kModelViewEquations);
    EXPECT_TRUE(Contains(PaneText(*window), "w  =  F( y )")) << PaneText(*window);
    // So is the source text, unless the user is typing in it.
    window->ShowViewCode(kModelViewText, 0);
    EXPECT_EQ(Type("m1.append v = w + 1"), "");
    ASSERT_NE(window->SourcePane(), nullptr);
    EXPECT_TRUE(Contains(window->SourcePane()->Client().Text(), "v = w + 1"))
        << window->SourcePane()->Client().Text();
    window->SourcePane()->Client().SetText("typing");
    window->SourcePane()->Client().SetModified(true);
    EXPECT_EQ(Type("m1.append u = v + 1"), "");
    ASSERT_NE(window->SourcePane(), nullptr);
    EXPECT_EQ(window->SourcePane()->Client().Text(), "typing");
    window->SourcePane()->Client().SetModified(false);
    // The insert-text command selects a view that shows nothing: the pane
    // stays.
    TSubWindow* shown = window->Pane();
    window->Merge();
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(window->Pane(), shown);
}

TEST_F(ModelWindowTest, TheChosenSeriesBecomeTheWorkfileWindowsSelection) {
    ASSERT_EQ(Type("m1.solve"), "");
    auto* workfileWindow = new TWFWindow(GetCurrentWorkbook());
    ASSERT_TRUE(workfileWindow->CreateFrame(true));
    workfileWindow->ShowViewCode(0, 0);
    struct Case {
        const char* name;
        std::vector<ControlInput> inputs;
        std::vector<std::string> selected;
    };
    // Endogenous variables with their actuals; then the solutions of the
    // active scenario only; then, Y_0 deleted, nothing the page holds:
    // the selection stays.
    const Case cases[] = {
        {"actuals", {ControlInput::Value(kSelectClassCombo, 1), ControlInput::Value(kSelectActualsCheck, 1)}, {"Y", "Y_0"}},
        {"solutions", {ControlInput::Value(kSelectActualsCheck, 0)}, {"Y_0"}},
        {"none left", {}, {"X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.inputs.empty()) {
            frontend.Answer("MSG_QUESTION_YANC", kIdYes);
            ASSERT_EQ(Type("delete y_0"), "");
            ASSERT_TRUE(Values("Y_0").empty());
        }
        workfileWindow->Select({"X"});
        frontend.Answer("MOD_SER_SELECT", kIdOk, c.inputs);
        M1()->SelectSeriesInWorkfile();
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_EQ(frontend.PendingAnswers(), 0u);
        EXPECT_EQ(workfileWindow->Selection(), c.selected);
    }
    workfileWindow->DestroyAndUnregister();
}

}  // namespace
