// The heteroskedasticity test dialog and its wizard driven by the scripted
// driver: each path gives the table of the typed command it stands for,
// and Cancel gives no table and no error.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/text_object.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "output/table/dense_table.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/diagnostics/specification_tests.h"
#include "expr/expr_startup.h"
#include "output/table/table.h"
#include "ui/equation/het_test_dialog.h"
#include "../equation_page_fixture.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

using uitest::EquationPageTest;

// Every wizard page is answered under this one key, so the queued answers are told apart by their
// order alone, while the dialog itself is answered under EQ_TEST_HET.
const char* const kWizard = "Tests for heteroskedasticity custom wizard";

// A test queues its answers on the driver first, then FromDialog runs the menu's test, which uses
// them up. Typed runs the matching command on the same equation without a dialog, and the two
// rendered texts are compared, so no test needs stored figures.
class HetTestDialogTest : public EquationPageTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        OpenAnnualPage("2000");
        // The data are computed without a random generator, so each run gives the same tables. x2
        // runs from 0 to 1 in steps of 0.1, and the noise is a fraction between -0.5 and 0.5 times
        // (1 + x2), so its spread grows with x2. For i = 0, x2 is 0.4 and the noise is (41/101 -
        // 0.5) * 1.4, about -0.13.
        std::vector<double> x1(100), x2(100), y(100);
        for (int i = 0; i < 100; ++i) {
            x1[i] = std::sin(0.3 * (i + 1)) + 0.02 * i;
            x2[i] = std::fmod(37.0 * (i + 1), 11) / 10;
            const double noise = (std::fmod(7919.0 * (i + 1), 101) / 101 - 0.5) * (1 + x2[i]);
            y[i] = 2 + 0.5 * x1[i] - 0.3 * x2[i] + noise;
        }
        AddSeries("X1", x1);
        AddSeries("X2", x2);
        AddSeries("Y", y);
        const std::string text("Y C X1 X2"), sampleText("1901 2000");
        EquationOptions none;
        // The series must be on the page by now, because the specification names them. The
        // sample's 100 years match the 100 values of each series.
        eq_.SetSpecAndEstimate(kMethodLS, text, &none, nullptr, &sampleText);
        RegisterHetTestDialogWithTheKit();
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    // The letters become the command's options and the arguments its regressor list. A pending
    // error is reported with EXPECT, so the text is still returned and the caller's comparison
    // still runs.
    std::string Typed(int code, std::initializer_list<const char*> letters, const char* arguments = "") {
        OptionList options;
        for (const char* letter : letters) options.Add(letter);
        std::string text = Render(RunSpecificationTest(eq_, code, options, arguments));
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        return text;
    }
    // The menu's test, through the dialog the driver answers.
    std::string FromDialog() { return Render(TestHeteroskedasticity(eq_, "", OptionList{}, -1)); }
    // Queues the answer of one wizard page: the inputs to make there, then the button to press.
    // All pages of a path are queued before FromDialog starts the wizard.
    void Page(int button, std::vector<ControlInput> inputs = {}) { driver.Answer(kWizard, button, std::move(inputs)); }

    Equation eq_;
};

TEST_F(HetTestDialogTest, DialogChoicesGiveTheTypedTests) {
    struct Case {
        const char* name;
        std::vector<ControlInput> inputs;
        int code;
        std::vector<const char*> letters;
        const char* arguments;
    };
    // The value for kHetTypeList is the position in the list of tests. The first case makes no
    // input and so checks the choice the dialog starts with. The ARCH lag is passed as an option,
    // Glejser's regressor as an argument, and "x1" typed in lower case must give the table of
    // "X1".
    const Case cases[] = {
        {"the equation's regressors", {}, kEquationViewHeteroskedasticityTest, {}, ""},
        {"Harvey", {ControlInput::Value(kHetTypeList, 1)}, kEquationViewHeteroskedasticityTest, {"TYPE=HARVEY"}, ""},
        {"Glejser on X1",
         {ControlInput::Value(kHetTypeList, 2), ControlInput::Text(kHetRegressorEdit, "x1")},
         kEquationViewHeteroskedasticityTest,
         {"TYPE=GLEJSER"},
         "X1"},
        {"ARCH of 2 lags",
         {ControlInput::Value(kHetTypeList, 3), ControlInput::Text(kHetLagEdit, "2")},
         kEquationViewArchTest,
         {"2"},
         ""},
        {"White with cross terms",
         {ControlInput::Value(kHetTypeList, 4), ControlInput::Value(kHetCrossCheck, 1)},
         kEquationViewWhiteTest,
         {"C"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.Answer("EQ_TEST_HET", kIdOk, c.inputs);
        const std::string shown = FromDialog();
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        // The options are built here because Typed takes an initializer list, which a vector from
        // the case table cannot become.
        std::vector<const char*> letters = c.letters;
        OptionList options;
        for (const char* letter : letters) options.Add(letter);
        const std::string typed = Render(RunSpecificationTest(eq_, c.code, options, c.arguments));
        // Two empty texts would compare equal, so the typed table is checked for content first.
        EXPECT_FALSE(typed.empty());
        EXPECT_EQ(shown, typed);
    }
}

TEST_F(HetTestDialogTest, ArchHidesTheRegressorsAndLagZeroFails) {
    driver.Answer("EQ_TEST_HET", kIdOk, {ControlInput::Value(kHetTypeList, 3), ControlInput::Text(kHetLagEdit, "0")});
    EXPECT_EQ(FromDialog(), "");
    EXPECT_EQ(ErrorCode(), 713);
    // Error 713 is the expected outcome and is cleared once checked.
    ClearError();
    const ShownDialog& shown = driver.Transcript().back();
    // The last visibility change of the regressor edit decides: were it shown again after being
    // hidden, the flag would return to false.
    bool hidden = false;
    for (const ShownDialog::Change& change : shown.changes)
        if (change.id == kHetRegressorEdit && change.aspect == ControlAspect::kVisible) hidden = !change.control.visible;
    EXPECT_TRUE(hidden);
}

TEST_F(HetTestDialogTest, CancelGivesNoTableAndNoError) {
    driver.Answer("EQ_TEST_HET", kIdCancel);
    EXPECT_EQ(FromDialog(), "");
    EXPECT_FALSE(ErrorPending());
    // Cancelling the wizard leaves the dialog on Breusch-Pagan-Godfrey.
    driver.Answer("EQ_TEST_HET", kIdOk, {ControlInput::Value(kHetTypeList, 5)});
    Page(kIdCancel);
    // Only one EQ_TEST_HET answer was queued for this round, so its OK has to yield the default
    // test after the wizard was cancelled.
    EXPECT_EQ(FromDialog(), Typed(kEquationViewHeteroskedasticityTest, {}));
}

TEST_F(HetTestDialogTest, WizardPathsGiveTheTypedTests) {
    // White standard terms only: back in the dialog as White with cross terms.
    driver.Answer("EQ_TEST_HET", kIdOk, {ControlInput::Value(kHetTypeList, 5)});
    Page(kHetWizNext);
    // The pages ask for White terms, then functional terms, then ARCH terms, and a ticked box adds
    // its own detail page right after. Each path ticks one box, so it has six pages: the dependent
    // variable, three questions, one detail page and the last page with Finish.
    Page(kHetWizNext, {ControlInput::Value(kHetWizWhiteCheck, 1)});
    Page(kHetWizNext, {ControlInput::Value(kHetWizWhiteCombo, 0)});
    Page(kHetWizNext);
    Page(kHetWizNext);
    Page(kHetWizFinish);
    EXPECT_EQ(FromDialog(), Typed(kEquationViewWhiteTest, {"C"}));

    // ARCH terms only: the ARCH test of that many lags.
    driver.Answer("EQ_TEST_HET", kIdOk, {ControlInput::Value(kHetTypeList, 5)});
    Page(kHetWizNext);
    Page(kHetWizNext);
    Page(kHetWizNext);
    Page(kHetWizNext, {ControlInput::Value(kHetWizArchCheck, 1)});
    Page(kHetWizNext, {ControlInput::Text(kHetWizLagEdit, "3")});
    Page(kHetWizFinish);
    EXPECT_EQ(FromDialog(), Typed(kEquationViewArchTest, {"3"}));

    // Glejser's absolute residuals on X1, after a name the page does not
    // hold was refused (the page stays until the list is valid).
    driver.Answer("EQ_TEST_HET", kIdOk, {ControlInput::Value(kHetTypeList, 5)});
    Page(kHetWizNext, {ControlInput::Value(kHetWizDependentList, 2)});
    Page(kHetWizNext);
    Page(kHetWizNext, {ControlInput::Value(kHetWizFunctionalCheck, 1)});
    // The refused name uses up one answer and the same page takes the next one, so this path
    // queues seven answers for six pages.
    Page(kHetWizNext, {ControlInput::Text(kHetWizFunctionalEdit, "nosuch")});
    Page(kHetWizNext, {ControlInput::Text(kHetWizFunctionalEdit, "x1")});
    Page(kHetWizNext);
    Page(kHetWizFinish);
    EXPECT_EQ(FromDialog(), Typed(kEquationViewHeteroskedasticityTest, {"TYPE=GLEJSER"}, "X1"));
    EXPECT_FALSE(ErrorPending());
    // The refusal shows up as an MSG_ERROR entry among the dialogs shown, while no error stays
    // pending once the wizard ends.
    bool refused = false;
    for (const ShownDialog& shown : driver.Transcript())
        if (shown.templateName == "MSG_ERROR") refused = true;
    EXPECT_TRUE(refused);
}

}  // namespace
