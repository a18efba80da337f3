// The equation window and the estimation dialog as the Estimate command
// runs them: the window's width and views, the page's current equation
// following the windows, estimating through the sheet (OK, Cancel, a failed
// attempt that asks again, a method change, the option items written back)
// and texts too long for the dialog.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/text_object.h"
#include "core/objects/type_codes.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/samples/sample_page_access.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/method_codes.h"
#include "support/scoped_hook.h"
#include "ui/equation/equation_dialog.h"
#include "ui/equation/equation_window.h"
#include "ui/equation/panel_options_page.h"
#include "output/table/table.h"
#include "../ui_fixture.h"
#include "workfile/pages/workfile.h"

namespace uitest {
namespace {

// Ten annual observations, 1990 to 1999.
constexpr double kX[] = {1.0, 2.5, 2.0, 4.5, 5.0, 6.5, 6.0, 8.5, 9.0, 9.5};
// The three arrays are matched by position, index 0 being 1990. Changing any value means computing
// the expected coefficients below again.
constexpr double kY[] = {2.1, 3.9, 4.2, 7.8, 8.1, 11.2, 10.9, 15.3, 16.0, 16.8};
constexpr double kZ[] = {0.5, 1.0, 1.5, 2.0, 2.5, 3.5, 3.0, 4.5, 4.0, 5.0};

// numpy 1.24: np.linalg.lstsq(np.c_[np.ones(10), X], Y)[0]
constexpr double kLsConstant = 0.04410587873191738;
// A least squares line with a constant passes through the means, which gives a quick check: mean X
// is 5.45 and mean Y is 9.63, and 0.0441 + 1.75888 x 5.45 = 9.63.
constexpr double kLsSlope = 1.7588796552785475;
// numpy 1.24, two-stage least squares with the instruments 1 and Z:
// P = Zm @ solve(Zm.T @ Zm, Zm.T); solve(A.T @ P @ A, A.T @ P @ Y)
constexpr double kTslsConstant = -0.01700934579438251;
// The constant is itself an instrument, so this line passes through the means as well: -0.0170 +
// 1.77009 x 5.45 = 9.63. The slope differs from least squares by about 0.011, far more than the
// tolerance of the checks, so the two methods cannot be mistaken for each other.
constexpr double kTslsSlope = 1.7700934579439236;

// Serves both as the template name under which answers are queued and transcript entries are
// counted, and as the caption expected on the terminal.
constexpr const char* kSheet = "Equation Estimation";

// Lets a test compare dialog texts without regard to case. The cast to unsigned char is needed
// because toupper is undefined for negative char values other than EOF.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The view codes the window asks the equation for.
std::vector<int>& AskedCodes() {
    // The list is static and outlives a test, so it must be cleared before each action whose codes
    // are to be counted.
    static std::vector<int> codes;
    return codes;
}

// Stands in for the real view opener: it notes the code and hands back an empty text object, so
// the window has a view to show whether or not the equation has estimates.
viewObject* RecordingOpenView(nobject*, int code, bool) {
    AskedCodes().push_back(code);
    return new TextObject();
}

class EquationWindowTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        MakeCommandWindow();
        StartData();
        book = MakeBook("EQWIN", "ANNUAL");
        // The book must be current and page must be set before the series are added, because
        // AddSeries and NewEquation put their objects on whatever page points to.
        SetCurrentWorkfile(book);
        page = book->ActivePage();
        AddSeries("X", kX);
        AddSeries("Y", kY);
        AddSeries("Z", kZ);
        RegisterEquationWindowServices();
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    void TearDown() override {
        KitTest::TearDown();
        // The maker for equation windows is a registration outside the fixture, so it is taken out
        // here, after the base tear-down, and does not carry over to tests of other fixtures.
        RegisterObjectWindowMaker(kTypeEquation, nullptr);
    }

    // Reads exactly ten values, so the array must have at least ten. The series goes to the page
    // that the page member points to at the time, which the panel tests change.
    void AddSeries(const char* name, const double* values) {
        auto* made = new series(name, 1, 1, kSeriesStored);
        for (int i = 0; i < 10; ++i) made->SetValue(i, values[i]);
        page->AddObject(made);
    }
    // A named equation of the page (the page owns it).
    Equation* NewEquation(const char* name) {
        // The equation is only given a name and a place on the page; it has no specification until
        // the test or the dialog sets one. The returned pointer must not be deleted by the test.
        auto* equation = new Equation;
        equation->SetNameText(name);
        page->AddObject(equation);
        return equation;
    }
    // Gives null, with a failure recorded, when the window is of another kind. The expectation
    // does not stop the test, so callers check the pointer before using it.
    TEquationWindow* OpenWindow(Equation* equation) {
        auto* window = dynamic_cast<TEquationWindow*>(ShowObjectWindow(equation, nullptr, 1));
        EXPECT_NE(window, nullptr) << "an equation opens in an equation window";
        return window;
    }
    // Expects the constant first, which follows the order of the terms in Y C X. The size check
    // guards the two index accesses after it.
    static void ExpectCoefficients(const Equation& equation, double constant, double slope) {
        ASSERT_TRUE(equation.estimated);
        ASSERT_NE(equation.estimates, nullptr);
        ASSERT_EQ(equation.estimates->coefficients.size(), 2u);
        EXPECT_NEAR(equation.estimates->coefficients[0], constant, 1e-12);
        EXPECT_NEAR(equation.estimates->coefficients[1], slope, 1e-12);
    }

    workbook* book = nullptr;
    workfile* page = nullptr;

private:
    // Both hooks take the accesses in force when the fixture is built, which is before SetUp runs
    // StartData. They are destroyed after TearDown, so they cover everything the test does in
    // between.
    ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess> pageHook_{GetCurrentPageAccess()};
    ScopedHook<RegisterDataPageAccess, GetDataPageAccess> sampleHook_{GetDataPageAccess()};
};

TEST_F(EquationWindowTest, OpensWideEnoughForTheOutputTable) {
    // The fixed 96-dpi device: the 17-pixel scroll bar and the kit's
    // default table font of 8 points, 10 pixels high and 5 wide, whose
    // average character width is the larger of trunc(10 x 5 x 2 / 17) = 5
    // and (10 x 5 + 9) / 10 = 5: 17 + 63 x 5.
    TEquationWindow* window = OpenWindow(NewEquation("EQ1"));
    ASSERT_NE(window, nullptr);
    // 63 average characters of 5 pixels make 315, and with the scroll bar the width is 332.
    EXPECT_EQ(window->Placement().Width(), 17 + 63 * 5);
}

TEST_F(EquationWindowTest, WithoutEstimatesOnlyTheRepresentationsLabelAndDerivativeViewsShow) {
    NobWindowObjectAccess recording;
    recording.OpenView = RecordingOpenView;
    // Installed before the window opens, so whatever view the window asks for on opening is
    // recorded too. That is why the codes are cleared again before each case.
    ScopedHook<SetNobWindowObjectAccess, CurrentNobWindowObjectAccess> scopedRecording(recording);
    Equation* equation = NewEquation("EQ1");
    TEquationWindow* window = OpenWindow(equation);
    ASSERT_NE(window, nullptr);
    struct Case {
        int asked;
        int unestimated;
        int estimated;
    };
    // Without estimates the codes 1, 4, 36 and 42 are turned into 0, while 37, 41 and 199 pass
    // through unchanged. With estimates all seven pass through.
    const Case cases[] = {{1, 0, 1}, {4, 0, 4}, {36, 0, 36}, {37, 37, 37}, {41, 41, 41}, {42, 0, 42}, {199, 199, 199}};
    // The order matters: the pass without estimates has to come first, because the second pass
    // estimates the same equation while its window stays open.
    for (bool estimated : {false, true}) {
        if (estimated) equation->SetSpecAndEstimate(1, "Y C X", nullptr, nullptr, nullptr);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.asked);
            AskedCodes().clear();
            window->ShowViewCode(c.asked, 0);
            // Exactly one request is expected for each code; this also protects the index access
            // in the next check.
            ASSERT_EQ(AskedCodes().size(), 1u);
            EXPECT_EQ(AskedCodes()[0], estimated ? c.estimated : c.unestimated);
        }
    }
}

TEST_F(EquationWindowTest, ThePagesCurrentEquationFollowsTheWindows) {
    Equation* first = NewEquation("EQ1");
    Equation* second = NewEquation("EQ2");
    TEquationWindow* firstWindow = OpenWindow(first);
    EXPECT_EQ(page->defaultEquation, first) << "a new window makes its equation current";
    TEquationWindow* secondWindow = OpenWindow(second);
    EXPECT_EQ(page->defaultEquation, second);
    // The second equation is current at this point, so a change back to the first can only come
    // from activating its window.
    ASSERT_EQ(firstWindow->Activate(false), 1);
    EXPECT_EQ(page->defaultEquation, first) << "the focus makes it current again";
    // The first equation is current here, so closing the second one's window must leave the page
    // alone. Further down the same window is closed while its equation is current, and then the
    // page has to choose another.
    secondWindow->DestroyAndUnregister();
    EXPECT_EQ(page->defaultEquation, first) << "closing another equation's window changes nothing";
    // The closed window cannot be used again, so the pointer is replaced by that of a newly opened
    // one for the same equation.
    secondWindow = OpenWindow(second);
    ASSERT_NE(secondWindow, nullptr);
    EXPECT_EQ(page->defaultEquation, second);
    secondWindow->DestroyAndUnregister();
    EXPECT_EQ(page->defaultEquation, first) << "the page chooses its first equation";
}

TEST_F(EquationWindowTest, OkEstimatesAndShowsTheOutput) {
    Equation* equation = NewEquation("EQ1");
    TEquationWindow* window = OpenWindow(equation);
    ASSERT_NE(window, nullptr);
    // Opening the window has already made the equation current. Clearing that here means the later
    // check on defaultEquation can pass only if Estimate sets it again.
    page->SetDefaultEquation(nullptr);
    // The window offers the view and procedure sets of its equation's state.
    EXPECT_EQ(window->GetViewMenuIndex(), 28);
    // Before estimation the menu sets are 28 and 29; once there are estimates the same calls give
    // 12 and 5.
    EXPECT_EQ(window->GetProcMenuIndex(), 29);
    driver.Answer(kSheet, kIdOk, {ControlInput::Text(kEqSpecificationEdit, "y c x")});
    window->Estimate();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_TRUE(State().notices.empty());
    ExpectCoefficients(*equation, kLsConstant, kLsSlope);
    // The answer was typed in lower case, so this also shows that the stored specification is in
    // upper case.
    EXPECT_EQ(equation->specification, "Y C X");
    EXPECT_EQ(equation->sampleText, "@ALL") << "the page's sample fills an empty sample";
    ASSERT_NE(window->Pane(), nullptr);
    // The cast tells the kind of view: the pane must hold a table now.
    EXPECT_NE(dynamic_cast<Table*>(window->Pane()->View()), nullptr) << "the window shows the estimation output";
    EXPECT_EQ(page->defaultEquation, equation);
    EXPECT_EQ(window->GetViewMenuIndex(), 12);
    EXPECT_EQ(window->GetProcMenuIndex(), 5);
    // The sheet opened on the least squares page with its options page.
    ASSERT_EQ(driver.Transcript().size(), 1u);
    const ShownDialog& shown = driver.Transcript()[0];
    EXPECT_EQ(shown.TextOf(kEqMethodList, 0), "LS  -  Least Squares (NLS and ARMA)");
    EXPECT_EQ(Upper(shown.TextOf(kEqSampleEdit, 0)), "@ALL");
    // The transcript holds only pages that were brought up. This answer addresses nothing on the
    // options page, so only the first page is listed.
    EXPECT_EQ(shown.pages.size(), 1u) << "the options page is there, not yet shown";
}

TEST_F(EquationWindowTest, TheSheetAsksOnTheTerminal) {
    Equation* equation = NewEquation("EQ1");
    TEquationWindow* window = OpenWindow(equation);
    ASSERT_NE(window, nullptr);
    // The specification page: the specification, the method (kept), the
    // sample (kept); the options page: robust covariance, weights, the
    // starting values, backcasting, the two iteration texts, the display
    // of settings and the three derivative choices (all kept); then OK.
    MemoryTerminal terminal("y c x\n\n\n\n\n\n\n\n\n\n\n\n\n\nO\n");
    // Each line of the terminal text answers the next question, and an empty line keeps the
    // default. Adding or removing a control on either page shifts all later lines, so the text
    // above has to be changed with the pages.
    window->Estimate();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ExpectCoefficients(*equation, kLsConstant, kLsSlope);
    const std::string output = terminal.Output();
    // Position 0 means that the caption comes before anything else is written.
    EXPECT_EQ(output.find("Equation Estimation"), 0u) << output;
    // Each control asked on one line with its label, kind and default.
    EXPECT_NE(output.find("Equation specification (text) []: "), std::string::npos) << output;
    // The terminal numbers the list entries from 1, so least squares is 1 here, while the scripted
    // answers count from 0 and choose two-stage least squares with 1. Only the first two entries
    // are spelled out before the dots.
    EXPECT_NE(output.find("Method (1 LS  -  Least Squares (NLS and ARMA), 2 TSLS  -  Two-Stage Least Squares (TSNLS "
                          "and ARMA), ...) [1]: "),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("Max Iterations (number) [500]: "), std::string::npos) << output;
}

TEST_F(EquationWindowTest, CancelLeavesTheEquationAsItWas) {
    Equation* equation = NewEquation("EQ1");
    EquationOptions options;
    // The item gives the cancelled dialog some option to lose, so that its return can be checked
    // along with the texts.
    options.items[0] = "H";
    equation->SetSpecAndEstimate(1, "Y C X", &options, nullptr, nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // Taken before the dialog runs, for an exact comparison afterwards.
    const double covariance = equation->estimates->covariance(1, 1);
    TEquationWindow* window = OpenWindow(equation);
    ASSERT_NE(window, nullptr);
    // Both texts differ from what the equation holds, so either of them reaching the equation
    // despite Cancel would show in the checks below.
    driver.Answer(kSheet, kIdCancel,
                  {ControlInput::Text(kEqSpecificationEdit, "y c z"), ControlInput::Text(kEqSampleEdit, "1991 1995")});
    window->Estimate();
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(equation->specification, "Y C X");
    EXPECT_EQ(equation->sampleText, "@ALL");
    EXPECT_EQ(equation->options.items[0], "H");
    ExpectCoefficients(*equation, kLsConstant, kLsSlope);
    // The covariance is compared exactly, without the tolerance used for the coefficients, because
    // after Cancel the old estimates must be back unchanged.
    EXPECT_EQ(equation->estimates->covariance(1, 1), covariance);
    EXPECT_EQ(equation->estimates->Owner(), equation) << "the estimates came back to their equation";
    EXPECT_TRUE(equation->hasEquationTexts) << "and so did the parsed texts";
}

TEST_F(EquationWindowTest, AFailedEstimationIsShownAndTheDialogAsksAgain) {
    Equation* equation = NewEquation("EQ1");
    TEquationWindow* window = OpenWindow(equation);
    ASSERT_NE(window, nullptr);
    // NOSUCH is not a series of the page, so the first attempt fails. The second answer is used
    // only if the dialog comes up again, and it corrects the text.
    driver.Answer(kSheet, kIdOk, {ControlInput::Text(kEqSpecificationEdit, "y c nosuch")});
    driver.Answer(kSheet, kIdOk, {ControlInput::Text(kEqSpecificationEdit, "y c x")});
    window->Estimate();
    // The failure has been shown as a notice and must not remain pending once the second attempt
    // has succeeded.
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_EQ(State().notices.size(), 1u);
    EXPECT_NE(State().notices[0].find("NOSUCH"), std::string::npos) << State().notices[0];
    ExpectCoefficients(*equation, kLsConstant, kLsSlope);
    // The second sheet showed what the failed attempt was given.
    const std::vector<ShownDialog>& shown = driver.Transcript();
    int sheets = 0;
    std::string secondText;
    // Only dialogs of the sheet's template are counted, so any other dialog in the transcript
    // would not shift the number. The counter goes up only when the name matches, and the text is
    // taken when it reaches 2.
    for (const ShownDialog& dialog : shown)
        if (dialog.templateName == kSheet && ++sheets == 2) secondText = dialog.TextOf(kEqSpecificationEdit, 0);
    EXPECT_EQ(sheets, 2);
    EXPECT_EQ(Upper(secondText), "Y C NOSUCH");
}

TEST_F(EquationWindowTest, AMethodChangeBuildsTheSheetAgainForTheNewMethod) {
    Equation* equation = NewEquation("EQ1");
    TEquationWindow* window = OpenWindow(equation);
    ASSERT_NE(window, nullptr);
    // Two-stage least squares is the second entry of the method list.
    driver.Answer(kSheet, kIdOk,
                  {ControlInput::Text(kEqSpecificationEdit, "y c x"), ControlInput::Value(kEqMethodList, 1)});
    // The first answer asks for OK, but its method change ends the sheet earlier with
    // kEqMethodChanged. This second answer therefore goes to the rebuilt sheet, where the
    // instrument edit is available.
    driver.Answer(kSheet, kIdOk,
                  {ControlInput::Text(kEqInstrumentEdit, "c z"), ControlInput::Value(kEqIncludeLaggedCheck, 0)});
    window->Estimate();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(equation->coarseMethod, 2);
    EXPECT_EQ(equation->fineMethod, 2);
    ASSERT_NE(equation->instruments, nullptr);
    EXPECT_EQ(*equation->instruments, "C Z");
    // Clearing the check box is what writes this item; no options were set on the equation before.
    EXPECT_EQ(equation->options.items[0], "NOEXINST") << "lagged regressors left out of the instruments";
    ExpectCoefficients(*equation, kTslsConstant, kTslsSlope);
    ASSERT_EQ(driver.Transcript().size(), 2u);
    EXPECT_EQ(driver.Transcript()[0].endCode, kEqMethodChanged);
    const ShownDialog& second = driver.Transcript()[1];
    // The specification was typed on the first sheet and not estimated there, so it has to be
    // carried over to the new sheet.
    EXPECT_EQ(Upper(second.TextOf(kEqSpecificationEdit, 0)), "Y C X") << "the text typed before is kept";
    EXPECT_EQ(second.TextOf(kEqIncludeLaggedCheck, 0), "Include lagged regressors for linear equations");
}

TEST_F(EquationWindowTest, TwoStageLeastSquaresWithoutInstrumentsIsIncomplete) {
    Equation* equation = NewEquation("EQ1");
    equation->SetSpecAndEstimate(1, "Y C X", nullptr, nullptr, nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    TEquationWindow* window = OpenWindow(equation);
    ASSERT_NE(window, nullptr);
    // Three sheets follow each other: the method change rebuilds the first, the blank instruments
    // make the second fail with a notice, and Cancel ends the third.
    driver.Answer(kSheet, kIdOk, {ControlInput::Value(kEqMethodList, 1)});
    driver.Answer(kSheet, kIdOk, {ControlInput::Text(kEqInstrumentEdit, "  ")});
    driver.Answer(kSheet, kIdCancel);
    window->Estimate();
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_EQ(State().notices.size(), 1u);
    EXPECT_EQ(State().notices[0], "Equation or VAR specification is incomplete");
    // Cancel after the failure: the least squares estimates are back.
    EXPECT_EQ(equation->coarseMethod, 1);
    // The equation had no instruments before the dialog, so the blanks typed into the failed sheet
    // must not be left on it.
    EXPECT_EQ(equation->instruments, nullptr);
    ExpectCoefficients(*equation, kLsConstant, kLsSlope);
}

TEST_F(EquationWindowTest, OkWritesTheOptionItemsOfThePagesBeforeTheOthers) {
    struct Case {
        const char* name;
        // The third argument of an input is the page it addresses, 0 being the specification page
        // and 1 the options page.
        std::vector<ControlInput> inputs;
        std::vector<std::string> items;
    };
    // Each starts from the items M=50, ZZZ (which no record knows), H and
    // S=0.5; the records write them in their order (the general options,
    // then the iteration options, whose derivative item a linear
    // estimation drops); the options page is the sheet's second page.
    const Case cases[] = {
        {"EQNW", {ControlInput::Value(kEqNeweyWestRadio, 1, 1)}, {"S=0.5", "N", "M=50"}},
        {"EQW",
         {ControlInput::Value(kEqRobustCheck, 0, 1), ControlInput::Value(kEqWeightedCheck, 1, 1),
          ControlInput::Text(kEqWeightEdit, "z", 1), ControlInput::Text(kEqMaxIterationsEdit, "", 1)},
         {"S=0.5", "W=Z"}},
        {"EQSAME", {}, {"S=0.5", "H", "M=50"}},
    };
    // In the first case N takes the place of H and M=50 stays. In the second, switching robust
    // covariance off drops H, the weight adds W=Z and emptying the iteration limit drops M=50. In
    // the third nothing is typed, yet the items are still put in order and ZZZ still goes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Equation* equation = NewEquation(c.name);
        EquationOptions options;
        options.items[0] = "M=50";
        options.items[1] = "ZZZ";
        options.items[2] = "H";
        options.items[3] = "S=0.5";
        equation->SetSpecAndEstimate(1, "Y C X", &options, nullptr, nullptr);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        TEquationWindow* window = OpenWindow(equation);
        ASSERT_NE(window, nullptr);
        // Cleared in every round, so after the loop the transcript holds only the dialog of the
        // last case.
        driver.ClearTranscript();
        driver.Answer(kSheet, kIdOk, c.inputs);
        window->Estimate();
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_TRUE(State().notices.empty()) << State().notices[0];
        // All the slots are compared, not only the expected ones, so an old item left behind in a
        // later slot would fail.
        for (int i = 0; i < kEquationOptionCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(equation->options.items[i], static_cast<size_t>(i) < c.items.size() ? c.items[i] : "");
        }
        EXPECT_TRUE(equation->estimated);
    }
    // The options page showed the items: robust covariance on, the weight
    // series closed without weights, the iteration limit.
    ASSERT_FALSE(driver.Transcript().empty());
    const ShownDialog& shown = driver.Transcript().back();
    // The last case typed nothing, so the options page was never brought up, although its items
    // were rewritten.
    ASSERT_EQ(shown.pages.size(), 1u);
    driver.ClearTranscript();
    // The input addresses page 1, which brings up the options page and makes it the second page of
    // the transcript. Cancel then ends the dialog without an estimation.
    driver.Answer(kSheet, kIdCancel, {ControlInput::Value(kEqRobustCheck, 1, 1)});
    OpenWindow(NewEquation("EQSHOWN"))->Estimate();
    ASSERT_EQ(driver.Transcript().size(), 1u);
    ASSERT_EQ(driver.Transcript()[0].pages.size(), 2u);
    const ShownDialog::Page& optionsPage = driver.Transcript()[0].pages[1];
    // The controls are recorded as the page first showed them, before the input set the robust
    // check box. That is why the two covariance radios are still expected to be closed here.
    for (const DialogControl& control : optionsPage.controls) {
        if (control.id == kEqWeightEdit || control.id == kEqNeweyWestRadio || control.id == kEqWhiteRadio) {
            EXPECT_FALSE(control.enabled) << control.id << " is closed until its check box is set";
        }
    }
}

TEST_F(EquationWindowTest, OnAPanelPageTheListHasThePanelMethodsAndArchOpensAsLeastSquares) {
    // Two cross-sections of the five years 1990 to 1994 make ten observations, just as many as
    // AddSeries fills.
    auto* panelPage = new workfile;
    {
        // The new page has to be the current one while it is set up, and the scope ends before the
        // workbook is made from it.
        CurrentPageScope current(panelPage);
        ASSERT_EQ(panelPage->InitPage(kFrequencyAnnual, "1990", "1994", 2, 0), 1) << ErrorCode();
    }
    auto* panelBook = new workbook(panelPage);
    panelBook->SetWorkfileName("PANEL");
    RegisterWorkbook(panelBook);
    SetCurrentWorkfile(panelBook);
    // From here on AddSeries and NewEquation work on the panel page instead of the page made in
    // SetUp.
    page = panelBook->ActivePage();
    AddSeries("X", kX);
    AddSeries("Y", kY);
    Equation* equation = NewEquation("EQ1");
    // Only the specification is stored, without estimating, so the equation enters the dialog with
    // method 5 and no estimates.
    equation->SetSpecification(5, "Y C X", nullptr, nullptr, nullptr);
    TEquationWindow* window = OpenWindow(equation);
    ASSERT_NE(window, nullptr);
    driver.Answer(kSheet, kIdOk);
    window->Estimate();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // Nothing was typed, so the change from 5 to 1 comes from the dialog itself, which has no ARCH
    // entry to open on.
    EXPECT_EQ(equation->coarseMethod, 1);
    EXPECT_EQ(equation->fineMethod, 1);
    EXPECT_TRUE(equation->estimated);
    ASSERT_EQ(driver.Transcript().size(), 1u);
    const ShownDialog& shown = driver.Transcript()[0];
    EXPECT_EQ(shown.TextOf(kEqMethodList, 0), "LS  -  Least Squares (LS and AR)");
    for (const DialogControl& control : shown.pages[0].controls) {
        // Only the method list is of interest, and its size is checked before entries 2 and 3 are
        // read.
        if (control.id != kEqMethodList) continue;
        ASSERT_EQ(control.items.size(), 9u) << "no ARCH on a panel page";
        EXPECT_EQ(control.items[2], "GMM/DPD  -  Generalized Method of Moments / Dynamic Panel Data");
        EXPECT_EQ(control.items[3], "BINARY  -  Binary Choice (Logit, Probit, Extreme Value)");
    }
}

// On a panel page the sheet has the panel options page, whose choices go
// into the equation's option items with the effects it already had.
TEST_F(EquationWindowTest, OnAPanelPageThePanelOptionsPageWritesItsItems) {
    auto* panelPage = new workfile;
    {
        CurrentPageScope current(panelPage);
        ASSERT_EQ(panelPage->InitPage(kFrequencyAnnual, "1990", "1994", 2, 0), 1) << ErrorCode();
    }
    auto* panelBook = new workbook(panelPage);
    panelBook->SetWorkfileName("PANEL");
    RegisterWorkbook(panelBook);
    SetCurrentWorkfile(panelBook);
    page = panelBook->ActivePage();
    AddSeries("X", kX);
    AddSeries("Y", kY);
    Equation* equation = NewEquation("EQ1");
    EquationOptions options;
    // An effect the equation already has. It must still be there after the panel page has written
    // its own item.
    options.items[0] = "CX=R";
    equation->SetSpecification(1, "Y C X", &options, nullptr, nullptr);
    // The panel and pool options page follows the panel options.
    driver.Answer(ScriptedAnswer{kSheet, {ControlInput::Value(panel_options::kRandomMethodList, 2, 2)}, kIdOk});
    // The dialog is run without a window and only its own result is checked; an error left by the
    // check after OK is dropped by the next line.
    ASSERT_TRUE(RunEquationEstimationDialog(*equation));
    ClearError();
    ASSERT_EQ(driver.Transcript().size(), 1u);
    // The list is looked for by its id on every page that was shown, so this check does not depend
    // on the page's position, though the answer above addresses it as page 2.
    bool optionsPage = false;
    for (const ShownDialog::Page& shown : driver.Transcript()[0].pages)
        for (const DialogControl& control : shown.controls)
            if (control.id == panel_options::kRandomMethodList) optionsPage = true;
    EXPECT_TRUE(optionsPage);
    std::vector<std::string> items;
    for (const std::string& item : equation->options.items)
        if (!item.empty()) items.push_back(item);
    EXPECT_NE(std::find(items.begin(), items.end(), "CX=R"), items.end());
    // The third entry of the list, value 2, is the one that writes this item.
    EXPECT_NE(std::find(items.begin(), items.end(), "RANCALC=WK"), items.end());
}

// The pages of the methods without estimators yet write their method
// codes and items; the check that follows OK refuses to estimate them, so
// the dialog runs alone here.
class EstimationDialogTest : public EquationWindowTest {
protected:
    // Runs the dialog over an equation of the method and items; the
    // check's error is dropped.
    Equation* Run(int fine, std::vector<std::string> items, const ScriptedAnswer& answer) {
        // The counter gives each run in a test its own name, EQ1, EQ2 and so on, since all the
        // equations are put on the same page.
        Equation* equation = NewEquation(("EQ" + std::to_string(++made_)).c_str());
        EquationOptions options;
        for (size_t i = 0; i < items.size(); ++i) options.items[i] = items[i];
        // Instruments are given for every method, so those that need them do not open with an
        // empty instrument text.
        const std::string instruments = "C Z";
        equation->SetSpecification(fine, "Y C X", &options, &instruments, nullptr);
        // Empties the transcript so that sheet 0 in Shown is the sheet of this run. Pointers that
        // Shown returned for an earlier run must not be used after this.
        driver.ClearTranscript();
        driver.Answer(answer);
        EXPECT_TRUE(RunEquationEstimationDialog(*equation));
        ClearError();
        return equation;
    }
    // Drops the empty slots and keeps the order, so the expected lists state which items there are
    // and in what sequence, but not their slots.
    static std::vector<std::string> Items(const Equation& equation) {
        std::vector<std::string> items;
        for (const std::string& item : equation.options.items)
            if (!item.empty()) items.push_back(item);
        return items;
    }
    // A control of the first page as first shown.
    const DialogControl* Shown(int id, int sheet = 0) const {
        // The sheet number must be below the number of dialogs shown since the transcript was last
        // cleared. An id that is not found records a failure and gives null.
        for (const DialogControl& control : driver.Transcript()[static_cast<size_t>(sheet)].pages[0].controls)
            if (control.id == id) return &control;
        ADD_FAILURE() << "no control " << id;
        return nullptr;
    }

private:
    int made_ = 0;
};

TEST_F(EstimationDialogTest, GmmWeightingFollowsTheItemsAndWritesThemBack) {
    // A fixed bandwidth of 3: time-series weighting, the fixed bandwidth
    // and its text open; emptying the text writes no bandwidth.
    Equation* equation = Run(6, {"B=3", "Q"}, {kSheet, {ControlInput::Text(kEqGmmBandwidthEdit, "")}, kIdOk});
    EXPECT_EQ(Shown(kEqGmmTimeSeriesRadio)->value, 1);
    EXPECT_EQ(Shown(kEqGmmFixedRadio)->value, 1);
    EXPECT_EQ(Shown(kEqGmmQuadraticRadio)->value, 1);
    // The control still has the text it opened with, although the answer emptied it; the effect of
    // the answer is seen only in the items.
    EXPECT_EQ(Shown(kEqGmmBandwidthEdit)->text, "3");
    EXPECT_TRUE(Shown(kEqGmmBandwidthEdit)->enabled);
    // B=3 is gone because its text was emptied, Q stays, and the derivative choice adds DERIV=AA.
    EXPECT_EQ(Items(*equation), (std::vector<std::string>{"Q", "DERIV=AA"}));
    // Cross-section weighting closes the time-series choices and is all
    // that is written.
    equation = Run(6, {"B=A", "N"},
                   {kSheet, {ControlInput::Value(kEqGmmCrossSectionRadio, 1)}, kIdOk});
    // The item B=A opens the dialog on the Andrews choice and N sets the prewhitening box. The
    // answer then moves to cross-section weighting, so neither item is written back.
    EXPECT_EQ(Shown(kEqGmmAndrewsRadio)->value, 1);
    EXPECT_EQ(Shown(kEqGmmBandwidthEdit)->text, "NW");
    EXPECT_FALSE(Shown(kEqGmmBandwidthEdit)->enabled) << "Andrews chooses the bandwidth";
    EXPECT_EQ(Shown(kEqGmmPrewhitenCheck)->value, 1);
    EXPECT_EQ(Items(*equation), (std::vector<std::string>{"W", "DERIV=AA"}));
    EXPECT_EQ(equation->fineMethod, 6);
}

TEST_F(EstimationDialogTest, DistributionButtonsChooseTheFineMethod) {
    struct Case {
        int fine;
        // The radio to press, or 0 to press nothing and accept the method the dialog opens with.
        int click;
        int firstShownChecked;
        int chosen;
    };
    const Case cases[] = {
        {3, kEqThirdDistributionRadio, kEqFirstDistributionRadio, 26},   // logit to extreme value
        {15, 0, kEqSecondDistributionRadio, 4},                          // binary just chosen: probit
        {31, kEqSecondDistributionRadio, kEqFirstDistributionRadio, 30}, // ordered logistic to normal
        {27, kEqFirstDistributionRadio, kEqSecondDistributionRadio, 28}, // censored normal to logistic
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fine);
        std::vector<ControlInput> inputs;
        if (c.click) inputs.push_back(ControlInput::Value(c.click, 1));
        Equation* equation = Run(c.fine, {}, {kSheet, inputs, kIdOk});
        // Checks the button the sheet opened with, while the next line checks the method after the
        // answer. For 15 nothing is pressed, and OK alone turns it into 4.
        EXPECT_EQ(Shown(c.firstShownChecked)->value, 1);
        EXPECT_EQ(equation->fineMethod, c.chosen);
        // The coarse method has to follow the fine one whenever a button changes it, so it is
        // compared with the conversion of the chosen code.
        EXPECT_EQ(equation->coarseMethod, FineToCoarseMethod(c.chosen));
    }
}

TEST_F(EstimationDialogTest, CensoringPointsShowZeroOnTheLeftAndWriteOnlyWhatWasGiven) {
    Equation* equation = Run(27, {}, {kSheet, {}, kIdOk});
    // The edit shows 0 although the equation has no item for the left point, and leaving it as it
    // is must not create one.
    EXPECT_EQ(Shown(kEqLeftCensoringEdit)->text, "0");
    EXPECT_EQ(Shown(kEqActualCensoringRadio)->value, 1);
    EXPECT_EQ(Items(*equation), std::vector<std::string>{"DERIV=AA"}) << "the default point writes nothing";
    equation = Run(27, {"R=10", "T"},
                   {kSheet,
                    {ControlInput::Text(kEqLeftCensoringEdit, "lo"),
                     ControlInput::Value(kEqIndicatorCensoringRadio, 1)},
                    kIdOk});
    EXPECT_EQ(Shown(kEqTruncatedCheck)->value, 1);
    EXPECT_EQ(Items(*equation), (std::vector<std::string>{"L=LO", "R=10", "I", "T", "DERIV=AA"}));
}

TEST_F(EstimationDialogTest, ChoosingCountOpensPoissonWithTheVarianceClosed) {
    // COUNT is the eighth entry of the method list.
    Equation* equation = NewEquation("EQCOUNT");
    equation->SetSpecification(1, "Y C X", nullptr, nullptr, nullptr);
    driver.ClearTranscript();
    // The list counts from 0, so 7 is the eighth entry. This choice ends the first sheet, and the
    // next answer goes to the count sheet.
    driver.Answer(kSheet, kIdOk, {ControlInput::Value(kEqMethodList, 7)});
    driver.Answer(kSheet, kIdOk,
                  {ControlInput::Value(kEqNormalCountRadio, 1), ControlInput::Text(kEqCountVarianceEdit, "2")});
    EXPECT_TRUE(RunEquationEstimationDialog(*equation));
    ClearError();
    ASSERT_EQ(driver.Transcript().size(), 2u);
    EXPECT_EQ(Shown(kEqPoissonRadio, 1)->value, 1);
    // The variance edit is closed while Poisson is chosen, which is why the answer selects the
    // normal count radio before it types the 2.
    EXPECT_FALSE(Shown(kEqCountVarianceEdit, 1)->enabled);
    EXPECT_EQ(Shown(kEqCountVarianceEdit, 1)->text, "1");
    EXPECT_EQ(equation->fineMethod, 36);
    EXPECT_EQ(equation->coarseMethod, 14);
    // The typed 2 replaces the 1 that the edit showed on opening.
    EXPECT_EQ(Items(*equation), (std::vector<std::string>{"V=2", "DERIV=AA"}));
}

TEST_F(EstimationDialogTest, AnotherMethodThanStepwiseDropsTheStepwiseSearch) {
    Equation* equation = NewEquation("EQSTEP");
    equation->SetSpecification(1, "Y C X", nullptr, nullptr, nullptr);
    // Set directly on the equation, because SetSpecification has no argument for the search text.
    // Plain OK on the least squares sheet must then remove it.
    equation->stepwiseSearchText = std::make_unique<std::string>("Y C @ X Z");
    driver.Answer(kSheet, kIdOk);
    EXPECT_TRUE(RunEquationEstimationDialog(*equation));
    // This error is not cleared first, unlike in Run: a least squares specification passes the
    // check that follows OK.
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(equation->stepwiseSearchText, nullptr);
}

TEST_F(EstimationDialogTest, StartingValuesFollowTheItemsAndTheMethod) {
    struct Case {
        const char* item;
        // The position in the starting values list, counted from 0, followed by the item expected
        // afterwards, with an empty text where none is written.
        int shown;
        const char* written;
    };
    // S=0.65 reads as ".5 x OLS/TSLS" and is written back as S=0.5; S=2
    // is out of range and counts as 1, the default, which writes nothing.
    const Case cases[] = {{"S=0.65", 2, "S=0.5"}, {"S=2", 0, ""}, {"S", 5, "S"}, {"S=0.05", 4, "S=0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Addressing page 1 brings up the options page, which the next assertion needs, and the
        // emptied iteration limit leaves no M item among the results.
        Equation* equation = Run(1, {c.item}, {kSheet, {ControlInput::Text(kEqMaxIterationsEdit, "", 1)}, kIdOk});
        ASSERT_EQ(driver.Transcript()[0].pages.size(), 2u);
        for (const DialogControl& control : driver.Transcript()[0].pages[1].controls) {
            if (control.id == kEqStartingValuesList) {
                EXPECT_EQ(control.value, c.shown);
            }
        }
        // DERIV=AA stays in the list here because the dialog runs without an estimation, which
        // would drop it for a linear equation.
        const std::vector<std::string> written =
            *c.written ? std::vector<std::string>{c.written, "DERIV=AA"} : std::vector<std::string>{"DERIV=AA"};
        EXPECT_EQ(Items(*equation), written);
    }
    // Zero, the quantile regression default, becomes OLS/TSLS on leaving
    // it, and OLS/TSLS becomes Zero on coming back.
    Equation* equation = NewEquation("EQQREG");
    // Method 16 opens as quantile regression, and the four answers lead through four sheets:
    // quantile regression, least squares, quantile regression and least squares again.
    equation->SetSpecification(16, "Y C X", nullptr, nullptr, nullptr);
    driver.ClearTranscript();
    driver.Answer(kSheet, kIdOk, {ControlInput::Value(kEqMethodList, 0)});  // to LS
    driver.Answer(kSheet, kIdOk, {ControlInput::Value(kEqMethodList, 8)});  // back to QREG
    driver.Answer(kSheet, kIdOk, {ControlInput::Value(kEqMethodList, 0)});  // to LS again
    driver.Answer(kSheet, kIdOk, {ControlInput::Text(kEqMaxIterationsEdit, "", 1)});
    EXPECT_TRUE(RunEquationEstimationDialog(*equation));
    ClearError();
    ASSERT_EQ(driver.Transcript().size(), 4u);
    // Index 3 is the fourth and last sheet, the only one whose answer addresses the options page.
    for (const DialogControl& control : driver.Transcript()[3].pages[1].controls) {
        if (control.id == kEqStartingValuesList) {
            EXPECT_EQ(control.value, 0);
        }
    }
    // After going back and forth the starting values are at the least squares default again, so no
    // S item is written.
    EXPECT_EQ(Items(*equation), std::vector<std::string>{"DERIV=AA"});
}

TEST_F(EquationWindowTest, TextsTooLongForTheDialogRefuseIt) {
    struct Case {
        size_t specificationLength;
        size_t sampleLength;
        // Two-stage least squares with instruments of that length, or
        // stepwise least squares with a search of that length, when set.
        size_t instrumentLength, searchLength;
        // Whether the sheet is expected to come up. The limits are tested in pairs, at the last
        // length that fits and at one more.
        bool opens;
    };
    // The sample edit holds 4,095 characters, the instrument edit 24,575,
    // the specification and the search lists 32,767.
    const Case cases[] = {{32767, 9, 0, 0, true},     {32768, 9, 0, 0, false}, {5, 4096, 0, 0, false},
                          {5, 9, 24575, 0, true},     {5, 9, 24576, 0, false}, {5, 9, 0, 32767, true},
                          {5, 9, 0, 32768, false}};
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.specificationLength << " " << c.sampleLength << " "
                                          << c.instrumentLength << " " << c.searchLength);
        Equation* equation = NewEquation(("EQLONG" + std::to_string(++made)).c_str());
        // The two characters of the prefix are taken off the length, so a length of 5 gives Y XXX.
        // Lengths below 2 would wrap around, as size_t is unsigned.
        const std::string specification = "Y " + std::string(c.specificationLength - 2, 'X');
        // "1990 1999" and blanks up to the length.
        const std::string sample = "1990 1999" + std::string(c.sampleLength - 9, ' ');
        // With length 0 this is still the text C, but it is then not passed on; the test for 0
        // keeps the subtraction from wrapping around.
        const std::string instruments = "C" + std::string(c.instrumentLength ? c.instrumentLength - 1 : 0, 'Z');
        // The method follows from the lengths: 2 when there are instruments, 17 when there is a
        // search text, otherwise 1. The texts are only stored, so nothing this long is ever
        // estimated.
        equation->SetSpecification(c.instrumentLength ? 2 : c.searchLength ? 17 : 1, specification, nullptr,
                                   c.instrumentLength ? &instruments : nullptr, &sample);
        if (c.searchLength)
            equation->stepwiseSearchText =
                std::make_unique<std::string>("Y @" + std::string(c.searchLength - 3, 'X'));
        driver.ClearTranscript();
        State().notices.clear();
        // Queued in every case, as the sheet comes up in some of them and Cancel then ends it
        // without an estimation.
        driver.Answer(kSheet, kIdCancel);
        TEquationWindow* window = OpenWindow(equation);
        ASSERT_NE(window, nullptr);
        window->Estimate();
        EXPECT_FALSE(ErrorPending());
        int sheets = 0;
        for (const ShownDialog& dialog : driver.Transcript()) sheets += dialog.templateName == kSheet ? 1 : 0;
        EXPECT_EQ(sheets, c.opens ? 1 : 0);
        if (!c.opens) {
            // When the dialog is refused the queued Cancel is never used. It has to be removed, or
            // it would still be waiting in the next case.
            driver.ClearAnswers();
            ASSERT_EQ(State().notices.size(), 1u);
            EXPECT_EQ(State().notices[0], "Equation specification too long for estimation/specification by dialog");
        }
        // This holds both after a refusal and after Cancel, so neither way out may shorten or
        // change the text.
        EXPECT_EQ(equation->specification, specification) << "the equation is left as it was";
    }
}

}  // namespace
}  // namespace uitest
