// The equation's interactive entry points without a window kit, its panel
// operations, which refuse until panel estimation exists, and the page's
// current equation when an equation goes.
#include <memory>
#include <string>

#include "core/text/vstring.h"
#include "data/dates/date_calendar.h"
#include "estimation/equation/core/equation.h"
#include "../equation_fixture.h"
#include "support/scoped_dialogs.h"

namespace {

// Drives the equation's interactive entry points and compares what each leaves behind: result,
// error code, message and the equation's own state. The fixture holds a dialog scope with no
// handlers for the length of every test, so a dialog that is asked for comes back refused instead
// of waiting for a user. Errors stay pending until cleared, so the tests clear them between cases
// to keep one case's code out of the next.
class EquationInteractiveTest : public EquationTest {
protected:
    // A failed ASSERT here returns only from this helper, so the calling test goes on with an
    // equation that was not estimated.
    static void EstimateLs(Equation& equation) {
        const std::string sample = "1 40";
        equation.SetSpecAndEstimate(1, "Y C X", nullptr, nullptr, &sample);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }

private:
    // No kit: the dialog is refused.
    ScopedDialogs noSheet_;
};

TEST_F(EquationInteractiveTest, WithoutTheKitTheDialogRefusesAndNothingChanges) {
    Equation equation;
    EstimateLs(equation);
    // Copied before the refused dialog and compared exactly afterwards: estimates put back pass,
    // while a recomputed slope with other rounding could fail.
    const double slope = equation.estimates->coefficients[1];
    EXPECT_FALSE(equation.EstimateInteractive());
    EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet);
    EXPECT_STREQ(GetErrorMessage().c_str(), "The estimation dialog is not available yet");
    ClearError();
    EXPECT_TRUE(equation.estimated) << "the equation is put back as it was";
    ASSERT_NE(equation.estimates, nullptr);
    EXPECT_EQ(equation.estimates->coefficients[1], slope);
    // Estimates point back to their equation, so restoring them must leave that link on this
    // object.
    EXPECT_EQ(equation.estimates->Owner(), &equation);
    EXPECT_EQ(equation.specification, "Y C X");
}

TEST_F(EquationInteractiveTest, TextsLongerThanTheDialogsEditsRefuseItBeforeItOpens) {
    struct Case {
        const char* what;
        // Whole text lengths in characters. Specification must be at least 2 and sample at least
        // 4, since the prefix lengths are subtracted from unsigned values; 0 leaves out the
        // stepwise or instrument text.
        size_t specification, stepwise, instruments, sample;
    };
    // One text per row is overlong and the rest stay short, so a refusal can come only from the
    // named text.
    const Case cases[] = {
        {"specification", 32768, 0, 0, 4},
        {"stepwise search", 5, 32768, 0, 4},
        {"instruments", 5, 0, 24576, 4},
        {"sample", 5, 0, 0, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Equation equation;
        const std::string instruments(c.instruments, 'Z');
        // Blanks pad the range to the wanted length: 4096 gives "1 40" and 4092 blanks, 4 gives no
        // blanks.
        const std::string sample = "1 40" + std::string(c.sample - 4, ' ');
        equation.SetSpecification(2, "Y " + std::string(c.specification - 2, 'X'), nullptr,
                                  c.instruments ? &instruments : nullptr, &sample);
        if (c.stepwise) equation.stepwiseSearchText = std::make_unique<std::string>(c.stepwise, 'S');
        EXPECT_FALSE(equation.ShowEstimationDialog());
        // An opened dialog would have been refused with kErrorNotAvailableYet, so this code shows
        // that the length check comes first.
        EXPECT_EQ(ErrorCode(), kErrorSpecificationTooLongForDialog);
        ClearError();
    }
}

TEST_F(EquationInteractiveTest, PanelOperationsNeedPanelEstimates) {
    using Operation = bool (*)(Equation&);
    const struct {
        const char* name;
        Operation run;
    } operations[] = {
        {"redundant fixed effects test", [](Equation& e) { return e.ShowRedundantFixedEffectsTest() != nullptr; }},
        {"estimation without effects", [](Equation& e) { return e.EstimateWithoutEffects(false) != nullptr; }},
        {"Hausman test", [](Equation& e) { return e.ShowHausmanTest() != nullptr; }},
        {"restricted effects estimation",
         [](Equation& e) {
             std::vector<double> coefficients;
             PackedSymMatrix covariance;
             SummaryStatList statistics;
             return e.RestrictedEffectsEstimation(coefficients, covariance, statistics);
         }},
    };
    // A dated panel of two cross-sections, current for the last case.
    auto panel = std::make_unique<workfile>();
    {
        // The scope closes before EstimateLs runs, because the regression needs the series of the
        // fixture's page, not the empty panel.
        CurrentPageScope current(panel.get());
        ASSERT_EQ(panel->InitPage(kFrequencyAnnual, "1990", "1999", 2, 0), 1) << ErrorCode();
    }
    Equation unestimated, estimated;
    EstimateLs(estimated);
    // The rows fix the order of the checks. An unestimated equation on an ordinary page fails two
    // conditions and must report the estimates; an estimated one there must report the page
    // structure before the missing feature.
    const struct {
        const char* state;
        Equation* equation;
        bool onPanelPage;
        int code;
        const char* message;
    } states[] = {
        {"not estimated", &unestimated, false, kErrorEstimatesNotValid, "Equation estimates are not valid"},
        {"no panel page", &estimated, false, kErrorPanelStructureRequired,
         "This panel equation view or procedure requires a workfile with a panel structure"},
        {"panel page", &estimated, true, kErrorNotAvailableYet, "Panel estimation with effects is not available yet"},
    };
    workfile* page = GetCurrentWorkfile();
    for (const auto& operation : operations) {
        for (const auto& state : states) {
            SCOPED_TRACE(std::string(operation.name) + ", " + state.state);
            // Set for every case, since the last state of one operation leaves the panel current
            // for the next.
            SetCurrentWorkfile(state.onPanelPage ? panel.get() : page);
            EXPECT_FALSE(operation.run(*state.equation));
            EXPECT_EQ(ErrorCode(), state.code);
            EXPECT_STREQ(GetErrorMessage().c_str(), state.message);
            ClearError();
            EXPECT_EQ(state.equation->estimated, state.equation == &estimated) << "the equation keeps its state";
        }
    }
    // The panel is destroyed when the test ends, so it must not remain the current workfile.
    SetCurrentWorkfile(page);
}

TEST_F(EquationInteractiveTest, TheViewsOfTheTestsAreRefusedThroughTheViewCodes) {
    Equation equation;
    EstimateLs(equation);
    for (int code : {45, 46}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(equation.MakeView(code, 0), nullptr);
        EXPECT_EQ(ErrorCode(), kErrorPanelStructureRequired);
        ClearError();
    }
}

TEST_F(EquationInteractiveTest, AGoingCurrentEquationLetsThePageChooseAnother) {
    auto* named = new Equation;
    named->SetNameText("EQ1");
    Page()->AddObject(named);
    // Never added to the page, which knows it only as the default equation.
    auto untitled = std::make_unique<Equation>();
    Page()->SetDefaultEquation(untitled.get());
    ASSERT_EQ(Page()->defaultEquation, untitled.get());
    // Destroying the equation must also update the page, or defaultEquation would dangle.
    untitled.reset();
    EXPECT_EQ(Page()->defaultEquation, named) << "the page's first equation, never the one gone";
    // Without another equation the page has none.
    auto lone = std::make_unique<Equation>();
    // EQ1 goes first, so that no stored equation is left to take over when the lone one is
    // destroyed.
    ASSERT_EQ(Page()->RemoveObject("EQ1", 0, true), 1) << ErrorCode();
    Page()->SetDefaultEquation(lone.get());
    lone.reset();
    EXPECT_EQ(Page()->defaultEquation, nullptr);
}

}  // namespace
