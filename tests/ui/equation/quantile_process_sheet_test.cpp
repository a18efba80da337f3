// The options sheet of the quantile process views driven by the scripted
// driver: its answers give the views of the typed commands, Cancel gives
// no view and no error, options that do not validate ask again, and the
// pages enable their controls by the choices.
#include <memory>
#include <string>
#include <vector>

#include "core/objects/option_list.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/quantile/quantile_process.h"
#include "graph/graph.h"
#include "matrix/objects/matrix_objects.h"
#include "tests/estimation/equation/quantile/quantile_data.h"
#include "ui/equation/quantile_process_sheet.h"
#include "../equation_page_fixture.h"

namespace {

using uitest::EquationPageTest;

// The tests reach the sheet through MakeView, which shows it and builds the view from its answers,
// and compare the result with the function behind the typed command. The last test also builds a
// page directly, to watch its controls change without the driver.
class QuantileProcessSheetTest : public EquationPageTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        OpenAnnualPage("1960");
        AddSeries("X", quantile_data::kX);
        AddSeries("Y", quantile_data::kY);
        RegisterQregProcessSheetWithTheKit();
        Estimate(eq_, nullptr);
    }
    // Estimates Y on C and X over the 60 years of the data. A null option leaves the option record
    // empty, which gives the median, as the sheet's "(0.5)" label shows; "QUANT=0.75" in the first
    // slot gives the upper quartile. The ASSERT returns from this helper only, so a caller goes on
    // after a failure.
    void Estimate(Equation& equation, const char* option) {
        const std::string text("Y C X"), sampleText("1901 1960");
        EquationOptions options;
        if (option) options.items[0] = option;
        equation.SetSpecAndEstimate(kMethodQuantile, text, &options, nullptr, &sampleText);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    static OptionList Items(const std::vector<const char*>& items) {
        OptionList list;
        for (const char* item : items) list.Add(item);
        return list;
    }

    Equation eq_;
};

TEST_F(QuantileProcessSheetTest, AnswersGiveTheTypedViews) {
    struct Case {
        const char* name;
        int code;
        std::vector<ControlInput> inputs;
        const char* arguments;
        std::vector<const char*> items;
    };
    // Each case pairs the inputs made in the sheet with the arguments and options of the
    // equivalent command. A user list travels as the argument text, while the number of quantiles
    // and the intercept choice travel as options.
    const Case cases[] = {
        {"slopes at a user list", kEquationViewQuantileSlope,
         {ControlInput::Value(kQregListRadio, 1), ControlInput::Text(kQregListEdit, "0.25 0.75")}, "0.25 0.75", {}},
        {"slopes at three quantiles", kEquationViewQuantileSlope, {ControlInput::Text(kQregNumberEdit, "3")}, "",
         {"n=3"}},
        {"symmetry of the intercept", kEquationViewQuantileSymmetry, {ControlInput::Value(kQregInterceptRadio, 1)},
         "", {"incpt"}},
        {"process table at five quantiles", kEquationViewQuantileProcess, {ControlInput::Text(kQregNumberEdit, "5")},
         "", {"n=5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.ClearTranscript();
        std::vector<ControlInput> inputs = c.inputs;
        // Answers are matched by the sheet's caption, which differs by view, so the caption is
        // derived from the view code. The last branch stands for the process view.
        driver.Answer(QregSheetCaption(c.code == kEquationViewQuantileSlope      ? QregProcessView::kSlope
                                       : c.code == kEquationViewQuantileSymmetry ? QregProcessView::kSymmetry
                                                                                 : QregProcessView::kProcess),
                      kIdOk, inputs);
        const std::string shown = Render(eq_.MakeView(c.code, 0));
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        // An answer left in the queue would mean that the sheet was not shown under the expected
        // caption.
        EXPECT_EQ(driver.PendingAnswers(), 0u);
        const OptionList items = Items(c.items);
        viewObject* typed = c.code == kEquationViewQuantileSlope      ? TestQuantileSlopes(eq_, c.arguments, items)
                            : c.code == kEquationViewQuantileSymmetry ? TestQuantileSymmetry(eq_, c.arguments, items)
                                                                      : ShowQuantileProcess(eq_, c.arguments, items);
        // Guards the comparison below, which two empty texts would pass.
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(shown, Render(typed));
    }
}

TEST_F(QuantileProcessSheetTest, GraphOutputAndSavedObjects) {
    // The output page's graph with its size, and a coefficient matrix
    // named on the second page.
    driver.Answer("Quantile Process", kIdOk,
                  {ControlInput::Value(kQregGraphRadio, 1), ControlInput::Text(kQregSizeEdit, "0.9"),
                   ControlInput::Text(kQregNumberEdit, "4"), ControlInput::Text(kQregCoefficientName, "cm", 1)});
    // The unique_ptr deletes the view when the test ends, also when one of the ASSERTs below
    // returns early.
    std::unique_ptr<viewObject> view(eq_.MakeView(kEquationViewQuantileProcess, 0));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // The cast gives null both for a missing view and for one that is not a graph, so the next
    // line covers both.
    auto* graph = dynamic_cast<Graph*>(view.get());
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->IsMultiple());
    // The name was typed as "cm" and the matrix is looked up as "CM" on the page, apart from the
    // view that was returned.
    auto* coefficients = dynamic_cast<Matrix*>(page_->FindObject("CM", 0, false));
    ASSERT_NE(coefficients, nullptr);
    // 0.25, 0.5 and 0.75: a row per quantile.
    EXPECT_EQ(coefficients->GetRowCount(), 3);
}

TEST_F(QuantileProcessSheetTest, CancelGivesNoViewAndInvalidOptionsAskAgain) {
    driver.Answer("Quantile Slope Equality Test", kIdCancel);
    EXPECT_EQ(eq_.MakeView(kEquationViewQuantileSlope, 0), nullptr);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    // Each answer that does not validate brings the sheet back with it.
    struct Case {
        const char* name;
        int code;
        const char* caption;
        ControlInput input;
        int shownControl;
        const char* shownText;
    };
    // A number n divides the range into n parts with n - 1 quantiles between them: 4 gives three,
    // but 1 gives none to test. A quantile of 1.5 lies outside the range from 0 to 1, "nothing" is
    // neither a number nor a known name, and 1.5 is not accepted as a test size.
    const Case cases[] = {
        {"one quantile", kEquationViewQuantileSlope, "Quantile Slope Equality Test",
         ControlInput::Text(kQregNumberEdit, "1"), kQregNumberEdit, "1"},
        {"a quantile of 1.5", kEquationViewQuantileSlope, "Quantile Slope Equality Test",
         ControlInput::Text(kQregListEdit, "0.3 1.5"), kQregListEdit, "0.3 1.5"},
        {"a word that names nothing", kEquationViewQuantileSymmetry, "Symmetric Quantiles Test",
         ControlInput::Text(kQregListEdit, "0.3 nothing"), kQregListEdit, "0.3 nothing"},
        {"a size of 1.5", kEquationViewQuantileProcess, "Quantile Process", ControlInput::Text(kQregSizeEdit, "1.5"),
         kQregSizeEdit, "1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.ClearTranscript();
        std::vector<ControlInput> inputs;
        // The radio goes in ahead of the text, since the list edit is enabled only for a user list
        // and the size edit is visible only for graph output. The number edit needs no such step,
        // being enabled from the start.
        if (c.input.id == kQregListEdit) inputs.push_back(ControlInput::Value(kQregListRadio, 1));
        if (c.input.id == kQregSizeEdit) inputs.push_back(ControlInput::Value(kQregGraphRadio, 1));
        inputs.push_back(c.input);
        driver.Answer(c.caption, kIdOk, inputs);
        // The second answer ends the round of asking: the sheet comes back after the refused OK
        // and is then cancelled, which gives a null view and no pending error.
        driver.Answer(c.caption, kIdCancel);
        EXPECT_EQ(eq_.MakeView(c.code, 0), nullptr);
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        // One entry for the refused sheet and one for its return; a separate message box would add
        // a third.
        ASSERT_EQ(driver.Transcript().size(), 2u);
        // An entry holds the texts as the sheet was shown, before its answer was applied, so this
        // is the rejected text offered again for correction.
        EXPECT_EQ(driver.Transcript().back().TextOf(c.shownControl, 0), c.shownText);
        EXPECT_EQ(driver.PendingAnswers(), 0u);
    }
}

TEST_F(QuantileProcessSheetTest, PagesEnableTheirControlsByTheChoices) {
    // At the median the equation's quantile alone has nothing to test.
    driver.Answer("Symmetric Quantiles Test", kIdCancel);
    EXPECT_EQ(eq_.MakeView(kEquationViewQuantileSymmetry, 0), nullptr);
    const ShownDialog& symmetry = driver.Transcript().back();
    EXPECT_EQ(symmetry.TextOf(kQregEquationOnlyRadio, 0), "&Equation quantile only (0.5)");
    // Symmetry compares a quantile with its mirror, one minus it, and the mirror of 0.5 is 0.5
    // itself, so the choice of the equation's quantile alone is disabled. The sheet starts on the
    // number of quantiles, which leaves the list edit disabled too.
    for (const DialogControl& control : symmetry.pages.front().controls) {
        if (control.id == kQregEquationOnlyRadio) {
            EXPECT_FALSE(control.enabled);
        }
        if (control.id == kQregListEdit) {
            EXPECT_FALSE(control.enabled);
        }
        if (control.id == kQregNumberEdit) {
            EXPECT_TRUE(control.enabled);
        }
        if (control.id == kQregAllCoefficientsRadio) {
            EXPECT_EQ(control.value, 1);
        }
    }
    // A second equation at 0.75, whose mirror is 0.25, shows that the label follows the equation's
    // own quantile; eq_ stays at the median.
    Equation upper;
    Estimate(upper, "QUANT=0.75");
    driver.Answer("Symmetric Quantiles Test", kIdCancel);
    EXPECT_EQ(upper.MakeView(kEquationViewQuantileSymmetry, 0), nullptr);
    EXPECT_EQ(driver.Transcript().back().TextOf(kQregEquationOnlyRadio, 0), "&Equation quantile only (0.75)");

    // The process page: the list only for the user list, the size only for
    // graph output.
    QregProcessOptions options;
    // Empty arguments and options give the defaults checked below: table output and 10 as the
    // number of quantiles. The record is declared before the sheet and so outlives the page that
    // writes into it.
    options.Init(QregProcessView::kProcess, "", OptionList{});
    TPropertySheet sheet(nullptr, "Quantile Process");
    auto* page = new QregTestEqualityPage(&sheet, "EQ_TEST_QREG_PROCESS", options);
    sheet.AddPage(page);
    ASSERT_EQ(page->Initialise(), 1);
    EXPECT_FALSE(page->Control(kQregSizeEdit).visible);
    EXPECT_FALSE(page->Control(kQregListEdit).enabled);
    EXPECT_EQ(page->Control(kQregNumberEdit).text, "10");
    // Choosing a radio applies the enabling rules at once and clears the other radio of its group,
    // with no data exchange in between.
    ASSERT_TRUE(page->SelectValue(kQregGraphRadio, 1));
    EXPECT_TRUE(page->Control(kQregSizeEdit).visible);
    EXPECT_EQ(page->Control(kQregTableRadio).value, 0);
    ASSERT_TRUE(page->SelectValue(kQregListRadio, 1));
    EXPECT_TRUE(page->Control(kQregListEdit).enabled);
    EXPECT_FALSE(page->Control(kQregNumberEdit).enabled);
    EXPECT_EQ(page->Control(kQregNumberRadio).value, 0);
    ASSERT_TRUE(page->TypeText(kQregListEdit, ".1 .9"));
    // Passing true moves the contents of the controls into the option record. Choice 1 is then the
    // user list and output 1 the graph, and the list text is kept exactly as typed.
    ASSERT_TRUE(page->DoDataExchange(true));
    EXPECT_EQ(options.choice, 1);
    EXPECT_EQ(options.output, 1);
    EXPECT_EQ(options.userList, ".1 .9");
}

}  // namespace
