// The Chow and Quandt-Andrews dialogs driven by the scripted driver: what
// they show for each test, that their answers give the tables of the typed
// commands, that Cancel gives no table and no error, and that an invalid
// answer is said and asked again, and overlong texts are refused rather
// than cut.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/text_object.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "estimation/equation/diagnostics/breakpoint_tests.h"
#include "estimation/equation/core/equation.h"
#include "expr/expr_startup.h"
#include "output/table/dense_table.h"
#include "output/table/table.h"
#include "ui/equation/breakpoint_dialogs.h"
#include "../equation_page_fixture.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

using uitest::EquationPageTest;

// Holds one estimated equation and two routes to the same test: FromMenu, which goes through the
// dialog, and Typed, which passes arguments and options directly. Both return rendered text, so a
// dialog's answers are checked by comparing the two strings.
class BreakpointDialogsTest : public EquationPageTest {
protected:
    void SetUp() override {
        // The call names KitTest, not the direct base; the page, series and equation are then
        // built here, in that order, because the specification names the series.
        KitTest::SetUp();
        OpenAnnualPage("1980");
        // The data are computed, not random, so each run gives the same tables. G alternates 1, 0,
        // 1, 0, which makes two groups for the factor test. Y has a built-in break: the
        // coefficient on X1 is 0.5 for the first 40 observations and 0.8 from i = 40, which is
        // 1941 in a sample starting in 1901.
        std::vector<double> x1(80), x2(80), y(80), g(80);
        for (int i = 0; i < 80; ++i) {
            x1[i] = std::sin(0.3 * (i + 1)) + 0.02 * i;
            x2[i] = std::fmod(37.0 * (i + 1), 11) / 10;
            g[i] = std::fmod(13.0 * (i + 1), 2);
            y[i] = 2 + 0.5 * x1[i] - 0.3 * x2[i] + (std::fmod(7919.0 * (i + 1), 101) / 101 - 0.5) + 0.3 * (i >= 40) * x1[i];
        }
        AddSeries("X1", x1);
        AddSeries("X2", x2);
        AddSeries("G", g);
        AddSeries("Y", y);
        const std::string text("Y C X1 X2"), sampleText("1901 1980");
        EquationOptions none;
        eq_.SetSpecAndEstimate(kMethodLS, text, &none, nullptr, &sampleText);
        RegisterBreakpointDialogsWithTheKit();
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    // The test of the view code as the window's menu runs it.
    std::string FromMenu(int code) { return Render(RunBreakpointTest(eq_, code, OptionList{}, "", true)); }
    // Leaves out the last argument that FromMenu passes as true, so the test runs from its
    // arguments. A pending error fails the test here, but the text is still returned.
    std::string Typed(int code, const char* arguments, const std::vector<const char*>& letters = {}) {
        OptionList options;
        for (const char* letter : letters) options.Add(letter);
        std::string text = Render(RunBreakpointTest(eq_, code, options, arguments));
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        return text;
    }

    // GoogleTest builds a new fixture for each test, so this is estimated afresh every time and no
    // test sees another's changes.
    Equation eq_;
};

TEST_F(BreakpointDialogsTest, AnswersGiveTheTypedTests) {
    struct Case {
        const char* name;
        int code;
        const char* templateName;
        std::vector<ControlInput> inputs;
        const char* arguments;
        std::vector<const char*> letters;
    };
    // Text for the varying box corresponds to what follows "@" in the typed arguments. The
    // trimming combo takes a position, not a percentage: value 8 pairs with a typed 20, and the
    // last case leaves the combo alone and so must match a typed 15.
    const Case cases[] = {
        {"Chow at one date", kEquationViewChowBreakpoint, "EQ_TEST_CHOW_VARY",
         {ControlInput::Text(kChowBreakpointEdit, "1940")}, "1940", {}},
        {"Chow with X1 varying", kEquationViewChowBreakpoint, "EQ_TEST_CHOW_VARY",
         {ControlInput::Text(kChowBreakpointEdit, "1940 1960"), ControlInput::Text(kChowVaryingEdit, "x1")},
         "1940 1960 @ x1", {}},
        {"factor", kEquationViewFactorBreakpoint, "EQ_TEST_CHOW_VARY", {ControlInput::Text(kChowBreakpointEdit, "g")},
         "g", {}},
        {"Chow forecast", kEquationViewChowForecast, "EQ_TEST_CHOW_CONST",
         {ControlInput::Text(kChowBreakpointEdit, "1970")}, "1970", {"F"}},
        {"Quandt-Andrews at 20%", kEquationViewQuandtAndrews, "EQ_TEST_QUANDT_VARY",
         {ControlInput::Value(kQuandtTrimmingCombo, 8)}, "20", {}},
        {"Quandt-Andrews of X2 at the default", kEquationViewQuandtAndrews, "EQ_TEST_QUANDT_VARY",
         {ControlInput::Text(kQuandtVaryingEdit, "x2")}, "15 @ x2", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is queued first because the dialog opens and closes inside FromMenu.
        driver.Answer(c.templateName, kIdOk, c.inputs);
        const std::string shown = FromMenu(c.code);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        // An empty queue shows that the dialog really ran and took its answer.
        EXPECT_EQ(driver.PendingAnswers(), 0u);
        // The typed forecast test is CHOW(F).
        const int typedCode = c.code == kEquationViewChowForecast ? kEquationViewChowBreakpoint : c.code;
        // Without this check, two empty results would compare equal below and the case would pass
        // with no table.
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(shown, Typed(typedCode, c.arguments, c.letters));
    }
}

// The first two cases share one template and differ only in view code, so their captions and
// prompts must be set when the dialog opens. Cancel is enough, as the transcript records what was
// shown.
TEST_F(BreakpointDialogsTest, EachTestShowsItsOwnPrompt) {
    struct Case {
        int code;
        const char* templateName;
        const char* caption;
        int control;
        const char* text;
    };
    const Case cases[] = {
        {kEquationViewChowBreakpoint, "EQ_TEST_CHOW_VARY", "Chow Tests", kChowPrompt,
         "Enter one or more breakpoint &dates"},
        {kEquationViewFactorBreakpoint, "EQ_TEST_CHOW_VARY", "Factor Breakpoint Test", kChowPrompt,
         "Enter one or more breakpoint &factors"},
        {kEquationViewChowForecast, "EQ_TEST_CHOW_CONST", "Chow Tests", kChowPrompt, "Enter a breakpoint date"},
        {kEquationViewQuandtAndrews, "EQ_TEST_QUANDT_VARY", "Quandt-Andrews Test", kQuandtVaryingLabel,
         "&Enter the variables you wish to vary across breakpoints:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        // The transcript would otherwise grow from case to case, and the size check below expects
        // exactly one dialog.
        driver.ClearTranscript();
        driver.Answer(c.templateName, kIdCancel);
        EXPECT_EQ(FromMenu(c.code), "");
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        ASSERT_EQ(driver.Transcript().size(), 1u);
        const ShownDialog& shown = driver.Transcript().front();
        EXPECT_EQ(shown.caption, c.caption);
        EXPECT_EQ(shown.TextOf(c.control), c.text);
    }
}

TEST_F(BreakpointDialogsTest, QuandtDialogOffersTwelveTrimmingsAndWaldNamesOnlyWithoutNeweyWest) {
    driver.Answer("EQ_TEST_QUANDT_VARY", kIdCancel);
    EXPECT_EQ(FromMenu(kEquationViewQuandtAndrews), "");
    const ShownDialog& shown = driver.Transcript().back();
    for (const DialogControl& control : shown.pages.front().controls) {
        if (control.id == kQuandtTrimmingCombo) {
            ASSERT_EQ(control.items.size(), 12u);
            EXPECT_EQ(control.items.front(), "49");
            EXPECT_EQ(control.items[4], "40");
            EXPECT_EQ(control.items.back(), "5");
            // The value is a zero-based position: with 40 at position 4 and 5 at position 11,
            // position 9 is the default of 15.
            EXPECT_EQ(control.value, 9);  // 15
        }
        if (control.id == kQuandtWaldEdit) {
            EXPECT_TRUE(control.enabled);
        }
    }
    // A second equation with the same specification and sample as eq_, so the "N" option is the
    // only difference that can disable the Wald controls.
    Equation nw;
    const std::string text("Y C X1 X2"), sampleText("1901 1980");
    EquationOptions options;
    options.items[0] = "N";
    nw.SetSpecAndEstimate(kMethodLS, text, &options, nullptr, &sampleText);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    driver.Answer("EQ_TEST_QUANDT_VARY", kIdCancel);
    EXPECT_EQ(Render(RunBreakpointTest(nw, kEquationViewQuandtAndrews, OptionList{}, "", true)), "");
    for (const DialogControl& control : driver.Transcript().back().pages.front().controls) {
        if (control.id == kQuandtWaldEdit || control.id == kQuandtWaldLabel) {
            EXPECT_FALSE(control.enabled) << control.id;
        }
    }
}

// The three answers are used in order within one FromMenu call: the bad regressor, the message
// box, then the corrected dialog.
TEST_F(BreakpointDialogsTest, InvalidAnswerIsSaidAndAskedAgain) {
    // A varying regressor the equation does not have keeps the dialog
    // coming back after "Invalid Specification".
    driver.Answer("EQ_TEST_CHOW_VARY", kIdOk,
                  {ControlInput::Text(kChowBreakpointEdit, "1940"), ControlInput::Text(kChowVaryingEdit, "x9")});
    driver.Answer("MSG_ERROR", kIdOk);
    // Only the varying box is typed again. The result must still match "1940 @ x1", so the dialog
    // has to come back with the breakpoint from the first answer.
    driver.Answer("EQ_TEST_CHOW_VARY", kIdOk, {ControlInput::Text(kChowVaryingEdit, "x1")});
    const std::string shown = FromMenu(kEquationViewChowBreakpoint);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(driver.PendingAnswers(), 0u);
    EXPECT_EQ(shown, Typed(kEquationViewChowBreakpoint, "1940 @ x1"));
}

TEST_F(BreakpointDialogsTest, OverlongTextsAreRefusedNotCut) {
    // 256 characters of breakpoints: OK is refused with a message and the
    // dialog stays open, with the text whole, for the user to shorten.
    const std::string longText(256, '1');
    driver.Answer("EQ_TEST_CHOW_VARY", kIdOk, {ControlInput::Text(kChowBreakpointEdit, longText)});
    driver.Answer("MSG_ERROR", kIdOk);
    // The refused OK leaves the dialog open, so it needs one more answer to close. Cancel then
    // gives no table and no pending error.
    driver.Answer("EQ_TEST_CHOW_VARY", kIdCancel);
    EXPECT_EQ(FromMenu(kEquationViewChowBreakpoint), "");
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(driver.PendingAnswers(), 0u);
    // A varying list of 1,024 characters typed after "@" cannot go into the
    // dialog's box: error 1750 instead of a shortened list.
    std::string varying;
    while (varying.size() < 1024) varying += "x1 ";
    // The loop adds three characters at a time and stops at 342 repeats, 1,026 characters. No
    // answer is queued, since the call is expected to fail with the error rather than show the
    // dialog.
    EXPECT_EQ(Render(TestChowBreakpoint(eq_, "1940 @ x9 " + varying, OptionList{}, true, true)), "");
    EXPECT_EQ(ErrorCode(), kErrorSpecificationTooLongForDialog);
    // Unlike the refused OK above, this path does leave an error pending, so it is cleared before
    // the test ends.
    ClearError();
}

}  // namespace
