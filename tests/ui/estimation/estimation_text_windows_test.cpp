// The likelihood, state-space and system windows: their width, the
// Estimate command through the options dialog (OK estimates and shows the
// output, Cancel leaves the specification), and the question asked before
// edits in the window (or a merged text file) discard the estimates.
//
// The normal regression of Y on X over ten annual observations: the
// maximum is least squares with s^2 = SSR/n, numpy 1.24
// np.linalg.lstsq(np.c_[np.ones(10), X], Y)[0] 0.04410587873191738
// 1.7588796552785475.
#include <cstdio>
#include <string>

#include <unistd.h>
#include <stdlib.h>

#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "data/data_startup.h"
#include "data/series/series.h"
#include "estimation/statespace/logl_object.h"
#include "estimation/statespace/state_space.h"
#include "estimation/system/system.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/table.h"
#include "ui/estimation/ml_options_dialog.h"
#include "ui/kit/shell_frame.h"
#include "ui/estimation/ss_autospec_sheet.h"
#include "ui/estimation/estimation_text_windows.h"
#include "ui/kit/file_dialog.h"
#include "ui/text/text_pane.h"
#include "../ui_fixture.h"
#include "workfile/pages/workfile.h"

namespace uitest {
namespace {

// Exactly ten values each, because AddSeries reads ten from whatever array it is given. Changing
// one moves the least-squares solution that EstimateShowsTheOutputOrTheSpecification compares
// with.
constexpr double kX[] = {1.0, 2.5, 2.0, 4.5, 5.0, 6.5, 6.0, 8.5, 9.0, 9.5};
constexpr double kY[] = {2.1, 3.9, 4.2, 7.8, 8.1, 11.2, 10.9, 15.3, 16.0, 16.8};

// Serves the state-space and system tests too, not only the likelihood ones: each works on the
// same page with X, Y and the coefficient vector.
class MLEWindowTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        MakeCommandWindow();
        StartData();
        book = MakeBook("LOGLWIN");
        SetCurrentWorkfile(book);
        page = book->ActivePage();
        AddSeries("X", kX);
        AddSeries("Y", kY);
        // LL gets no values here; the likelihood text of NewLogl assigns it.
        AddSeries("LL", nullptr);
        RegisterLoglObjects();
        RegisterMLOptionsDialogWithTheKit();
        RegisterEstimationTextWindows();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a failed registration
        // is reported here and not as a wrong window later.
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    void TearDown() override {
        KitTest::TearDown();
        // Clears the makers of the three object types, so that a later test in the same process
        // does not open these windows by accident.
        RegisterObjectWindowMaker(kTypeLogl, nullptr);
        RegisterObjectWindowMaker(kTypeSspace, nullptr);
        RegisterObjectWindowMaker(kTypeSystem, nullptr);
    }
    // A null array leaves the series as it was made; otherwise ten values are copied to
    // observations 0 to 9.
    void AddSeries(const char* name, const double* values) {
        auto* made = new series(name, 1, 1, kSeriesStored);
        if (values)
            for (int i = 0; i < 10; ++i) made->SetValue(i, values[i]);
        page->AddObject(made);
    }
    // Puts starting values into the page's C before the object is made. C(3) is a divisor and the
    // argument of a logarithm in the text below, so it has to start above zero.
    MLEobject* NewLogl() {
        auto* c = dynamic_cast<nvMatrix*>(page->FindObject("C", 0, false));
        if (c) {
            *c->ElementAt(0, 0) = 0.5;
            *c->ElementAt(0, 1) = 1.5;
            *c->ElementAt(0, 2) = 1.0;
        }
        auto* logl = new MLEobject;
        // Log density of the standardised residual less the log of the scale. At the starting
        // values the first observation has the residual 2.1 - 0.5 - 1.5*1 = 0.1, so it contributes
        // log(@dnorm(0.1)) - log(1), about -0.924.
        logl->SetText("@logl ll\r\nll = log(@dnorm((y - c(1) - c(2)*x)/c(3))) - log(c(3))\r\n");
        logl->SetNameText("L1");
        page->AddObject(logl);
        return logl;
    }
    // Returns null when the object opens in another kind of window. The check here is not fatal,
    // since ASSERT_ macros cannot be used in a function that returns a value, so callers assert
    // the pointer before they use it.
    TMLEWindow* OpenWindow(MLEobject* logl) {
        auto* window = dynamic_cast<TMLEWindow*>(ShowObjectWindow(logl, nullptr, 1));
        EXPECT_NE(window, nullptr) << "a likelihood object opens in its own window";
        return window;
    }
    workbook* book = nullptr;
    workfile* page = nullptr;
};

TEST_F(MLEWindowTest, OpensWideEnoughForTheOutputTable) {
    // The 17-pixel scroll bar and 63 characters of the 5-pixel table font.
    TMLEWindow* window = OpenWindow(NewLogl());
    ASSERT_NE(window, nullptr);
    // 17 + 315 = 332 pixels; the state-space and system tests expect the same width.
    EXPECT_EQ(window->Placement().Width(), 17 + 63 * 5);
}

TEST_F(MLEWindowTest, EstimateShowsTheOutputOrTheSpecification) {
    MLEobject* logl = NewLogl();
    TMLEWindow* window = OpenWindow(logl);
    ASSERT_NE(window, nullptr);
    driver.Answer("ML_ADVEST", kIdCancel, {});
    window->Estimate();
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    // Cancel has to leave both marks clean: no pending error and no estimates.
    EXPECT_FALSE(logl->IsEstimated());
    driver.Answer("ML_ADVEST", kIdOk, {});
    window->Estimate();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_TRUE(logl->IsEstimated());
    // Whatever C(3) is, the likelihood is highest in C(1) and C(2) where the squared residuals are
    // smallest, so least squares gives the expected values. The tolerances leave room for an
    // iterative search that stops near the maximum.
    EXPECT_NEAR(logl->estimates[0], 0.04410587873191738, 1e-3);
    EXPECT_NEAR(logl->estimates[1], 1.7588796552785475, 1e-4);
    ASSERT_NE(window->Pane(), nullptr);
    EXPECT_NE(dynamic_cast<Table*>(window->Pane()->View()), nullptr) << "the window shows the estimation output";
}

// One object goes through No, Cancel and Yes in that order. Yes comes last because it removes the
// estimates, and without them there would be no question left to ask.
TEST_F(MLEWindowTest, EditsOfAnEstimatedObjectAskBeforeTheyDiscardTheEstimates) {
    MLEobject* logl = NewLogl();
    TMLEWindow* window = OpenWindow(logl);
    ASSERT_NE(window, nullptr);
    driver.Answer("ML_ADVEST", kIdOk, {});
    window->Estimate();
    ASSERT_TRUE(logl->IsEstimated()) << ErrorCode();
    const std::string original = logl->Text();
    // After the estimation the pane holds the output table, so the specification has to be brought
    // back before the cast to a text pane can succeed.
    window->ShowViewCode(0, 0);
    auto* pane = dynamic_cast<TTextSubWindow*>(window->Pane());
    ASSERT_NE(pane, nullptr) << "the specification shows in a text pane";
    const std::string edited = original + "' edited\r\n";
    // Looks the pane up on each call instead of keeping the first pointer, in case the window has
    // replaced it. The ASSERT inside leaves only the lambda, not the test.
    const auto edit = [&] {
        pane = dynamic_cast<TTextSubWindow*>(window->Pane());
        ASSERT_NE(pane, nullptr);
        pane->Client().SetText(edited);
        pane->Client().SetModified(true);
    };
    // No: the edits go, text and estimates stay.
    edit();
    driver.Answer("MSG_QUESTION_YNC", kIdNo);
    // CommitEdits returns 0 for No and for Cancel alike; what tells them apart is the state of the
    // editor, checked after the Cancel below.
    EXPECT_EQ(logl->CommitEdits(), 0);
    EXPECT_TRUE(logl->IsEstimated());
    EXPECT_EQ(std::string(logl->Text()), original);
    // Cancel: the editor keeps its edits, the object its estimates.
    edit();
    driver.Answer("MSG_QUESTION_YNC", kIdCancel);
    EXPECT_EQ(logl->CommitEdits(), 0);
    EXPECT_TRUE(logl->IsEstimated());
    EXPECT_TRUE(dynamic_cast<TTextSubWindow*>(window->Pane())->Client().IsModified());
    // Yes: the estimates go and the text is the edited one.
    driver.Answer("MSG_QUESTION_YNC", kIdYes);
    // No new edit() before this call: the text taken is the one Cancel left in the editor, which
    // shows that it was really kept.
    EXPECT_EQ(logl->CommitEdits(), 1);
    EXPECT_FALSE(logl->IsEstimated());
    EXPECT_EQ(std::string(logl->Text()), edited);
    // Entry 0 is the options dialog of the estimation; entries 1 to 3 are the questions answered
    // No, Cancel and Yes.
    ASSERT_EQ(driver.Transcript().size(), 4u);
    EXPECT_EQ(driver.Transcript()[1].templateName, "MSG_QUESTION_YNC");
}

TEST_F(MLEWindowTest, TheWizardIsOwnedByTheObjectsWindow) {
    auto* ss = new StateSpace;
    ss->text = "@signal y = sv1 + [var = 1]\r\n@state sv1 = sv1(-1) + [var = 1]\r\n";
    ss->SetNameText("SS2");
    page->AddObject(ss);
    // No window of its own yet: the command window.
    EXPECT_EQ(AutoSpecSheetOwner(ss), TheFrame().commandWindow);
    // Without this check the comparison above would also pass if both pointers were null.
    EXPECT_NE(TheFrame().commandWindow, nullptr);
    TBaseWindow* window = ShowObjectWindow(ss, nullptr, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(AutoSpecSheetOwner(ss), window);
}

TEST_F(MLEWindowTest, AStateSpaceWindowAsksToo) {
    auto* ss = new StateSpace;
    ss->text = "@signal y = sv1 + [var = 1]\r\n@state sv1 = sv1(-1) + [var = 1]\r\n";
    ss->SetNameText("SS1");
    page->AddObject(ss);
    // Estimated directly and not through the window, so no options dialog enters the transcript
    // and the question is its only entry at the end.
    ss->EstimateML(nullptr);
    ASSERT_TRUE(ss->IsEstimated()) << ErrorCode();
    auto* window = dynamic_cast<TStateSpaceWindow*>(ShowObjectWindow(ss, nullptr, 1));
    ASSERT_NE(window, nullptr) << "a state-space object opens in its own window";
    EXPECT_EQ(window->Placement().Width(), 17 + 63 * 5);
    window->ShowViewCode(0, 0);
    auto* pane = dynamic_cast<TTextSubWindow*>(window->Pane());
    ASSERT_NE(pane, nullptr);
    const std::string edited = ss->text + "' edited\r\n";
    pane->Client().SetText(edited);
    pane->Client().SetModified(true);
    driver.Answer("MSG_QUESTION_YNC", kIdYes);
    // APPEND takes the edits first, then adds its line.
    ss->AppendLine("' appended");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_FALSE(ss->IsEstimated());
    // AppendLine ends its line with CR LF itself, and the line follows the edits instead of
    // replacing them.
    EXPECT_EQ(ss->text, edited + "' appended\r\n");
    ASSERT_EQ(driver.Transcript().size(), 1u);
    EXPECT_EQ(driver.Transcript()[0].templateName, "MSG_QUESTION_YNC");
}

TEST_F(MLEWindowTest, AppendTextFileAddsTheFileAndDiscardsTheEstimates) {
    MLEobject* logl = NewLogl();
    TMLEWindow* window = OpenWindow(logl);
    ASSERT_NE(window, nullptr);
    driver.Answer("ML_ADVEST", kIdOk, {});
    window->Estimate();
    ASSERT_TRUE(logl->IsEstimated()) << ErrorCode();
    // A writable array, because mkdtemp replaces the six X characters in place.
    char folder[] = "/tmp/ostrel-logl-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/more.txt";
    // Binary mode writes the CR LF pair unchanged.
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("' added from a file\r\n", out);
    std::fclose(out);
    const std::string before = logl->Text();
    // Cancel does nothing.
    driver.Answer("FOpen95", kIdCancel, {});
    // The estimates survive a cancelled file dialog, so the same object can be used for the OK
    // case that follows.
    window->AppendTextFile();
    EXPECT_TRUE(logl->IsEstimated());
    driver.Answer("FOpen95", kIdOk,
                  {ControlInput::Text(kFileFolderEdit, folder), ControlInput::Text(kFileNameEdit, "more.txt")});
    window->AppendTextFile();
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_FALSE(logl->IsEstimated());
    const std::string after = logl->Text();
    // The old text must stay as an unchanged prefix: the file goes after it, not in front or in
    // its place.
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_NE(after.find("' added from a file"), std::string::npos) << after;
    // The file goes first, since rmdir removes only an empty directory.
    std::remove(path.c_str());
    ::rmdir(folder);
}

// A system's window: edits of an unestimated system are taken without a
// question; of an estimated one, No restores the stored text and keeps the
// estimates, Yes takes them; MergeText asks the same question before the
// file's text joins the specification and the results go.
TEST_F(MLEWindowTest, TheSystemWindowAsksBeforeEditsOrAMergedFileDiscardTheEstimates) {
    auto* system = new System(1, nullptr);
    system->SetText("y = c(1) + c(2)*x\r\n");
    system->SetNameText("SYS1");
    page->AddObject(system);
    auto* window = dynamic_cast<TSystemWindow*>(ShowObjectWindow(system, nullptr, 1));
    ASSERT_NE(window, nullptr) << "a system opens in its own window";
    EXPECT_EQ(window->Placement().Width(), 17 + 63 * 5);
    // Switches to the specification on each call, because the window may be showing something else
    // by then, such as results, and only a text pane can take the edits.
    const auto edit = [&](const std::string& text) {
        window->ShowViewCode(0, 0);
        auto* pane = dynamic_cast<TTextSubWindow*>(window->Pane());
        ASSERT_NE(pane, nullptr) << "the specification shows in a text pane";
        pane->Client().SetText(text);
        pane->Client().SetModified(true);
    };
    const std::string original = "y = c(1) + c(2)*x\r\n' note\r\n";
    edit(original);
    // Returns 1 for taken edits, as it does after a Yes, though nothing was asked.
    EXPECT_EQ(system->CommitEdits(), 1);
    EXPECT_EQ(std::string(system->Text()), original);
    EXPECT_TRUE(driver.Transcript().empty()) << "no question without estimates";

    OptionList none;
    // Called on the object with its options, so no dialog is shown and the question that follows
    // is the first transcript entry.
    ASSERT_TRUE(system->EstimateByProc(kSystemLS, &none)) << ErrorCode();
    edit(original + "' edited\r\n");
    driver.Answer("MSG_QUESTION_YNC", kIdNo);
    EXPECT_EQ(system->CommitEdits(), 0);
    EXPECT_TRUE(system->IsEstimated());
    EXPECT_EQ(std::string(system->Text()), original);
    ASSERT_EQ(driver.Transcript().size(), 1u);
    EXPECT_EQ(driver.Transcript()[0].templateName, "MSG_QUESTION_YNC");

    char folder[] = "/tmp/ostrel-system-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/more.txt";
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("' added from a file\r\n", out);
    std::fclose(out);
    edit(original + "' edited\r\n");
    driver.Answer("FOpen95", kIdOk,
                  {ControlInput::Text(kFileFolderEdit, folder), ControlInput::Text(kFileNameEdit, "more.txt")});
    // Both answers are queued before Merge runs. The transcript then holds the earlier No at 0,
    // the file dialog at 1 and this question at 2, so the file is chosen before the question is
    // asked.
    driver.Answer("MSG_QUESTION_YNC", kIdYes);
    window->Merge();
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_FALSE(system->IsEstimated());
    const std::string joined = original + "' edited\r\n' added from a file\r\n";
    // Yes takes the pending edits first and the file's text after them. Only the beginning is
    // compared, so anything Merge may add at the end does not matter here.
    EXPECT_EQ(std::string(system->Text()).substr(0, joined.size()), joined);
    ASSERT_EQ(driver.Transcript().size(), 3u);
    EXPECT_EQ(driver.Transcript()[2].templateName, "MSG_QUESTION_YNC");
    std::remove(path.c_str());
    ::rmdir(folder);
}

}  // namespace
}  // namespace uitest
