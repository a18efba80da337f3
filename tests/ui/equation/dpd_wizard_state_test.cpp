// The dynamic panel wizard's record: the dialog's texts read into it, the
// specification it builds and the texts and options it writes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/panel/panel_options.h"
#include "ui/equation/dpd_wizard_state.h"
#include "../ui_fixture.h"

namespace uitest {
namespace {

class DpdWizardStateTest : public KitTest {
protected:
    // Returns the items the options print, in their printed order, with the empty slots left out
    // so that tests can compare whole lists.
    std::vector<std::string> Printed(PanelEstTran& options) {
        EquationOptions list;
        options.PrintOptions(list, false);
        std::vector<std::string> items;
        for (const std::string& item : list.items)
            if (!item.empty()) items.push_back(item);
        return items;
    }
};

TEST_F(DpdWizardStateTest, AFinishedRunWritesTheSpecificationInstrumentsAndOptions) {
    std::string specification, instruments;
    PanelEstTran options(kMethodGMM, &specification);
    DpdWizardState state(options, "", "");
    state.dependent = "Y";
    // Two lags put Y(-1) and Y(-2) after Y, so the Y(-1) among the regressors is a duplicate and
    // is dropped.
    state.lagCount = 2;
    state.regressors = "X Y(-1)";
    // The default instrument names the dependent variable, so the dependent must be set first.
    state.DefaultGmmInstruments();
    // Marks the run as finished; ApplyToOptions writes nothing for a run without it.
    state.result = 1;
    state.ApplyToOptions(options, specification, instruments);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    EXPECT_EQ(specification, "Y Y(-1) Y(-2) X");
    // The trailing blanks are the separators of the two empty instrument lists.
    EXPECT_EQ(instruments, "@dyn(Y,-2)  ");
    EXPECT_EQ(Printed(options), (std::vector<std::string>{"CX=FD", "COV=PERWHITE", "GMM=PERWHITE", "ITER=ONEB"}));
}

TEST_F(DpdWizardStateTest, TheDialogTextsStartTheWizard) {
    std::string specification = "Y Y(-1) X";
    PanelEstTran options(kMethodGMM, &specification);
    // The instruments are sorted by form: @DYN stays whole, @LEV(Z) gives up its Z, W is a
    // transformed one, and Y(-3) is dropped as a lag of the dependent variable.
    DpdWizardState state(options, specification, "@DYN(Y,-2) @LEV(Z) W Y(-3)");
    EXPECT_EQ(state.dependent, "Y");
    EXPECT_EQ(state.regressors, "X");
    EXPECT_EQ(state.gmmInstruments, "@DYN(Y,-2)");
    EXPECT_EQ(state.untransformedInstruments, "Z");
    EXPECT_EQ(state.transformedInstruments, "W");
    // The Y(-1) of the specification is counted here as one lag and so is missing from the
    // regressors.
    EXPECT_EQ(state.lagCount, 1);

    // A formula is not a list of words, so the wizard starts with empty fields.
    DpdWizardState formula(options, "Y = C(1) + C(2)*X", "");
    EXPECT_EQ(formula.dependent, "");
    EXPECT_EQ(formula.regressors, "");
}

TEST_F(DpdWizardStateTest, OneStepChoicesAndPeriodDummies) {
    std::string specification, instruments;
    PanelEstTran options(kMethodGMM, &specification);
    DpdWizardState state(options, "y x", "");
    state.transformation = 1;
    state.gmmIterations = 0;
    state.gmmWeights = 0;
    state.standardErrors = 0;
    state.periodDummies = 1;
    // Period dummies kept out of the transformation set levelPeriod, printed as LEVELPER beside
    // PER=F.
    state.transformPeriodDummies = 0;
    state.untransformedInstruments = "Z";
    state.result = 1;
    state.ApplyToOptions(options, specification, instruments);
    EXPECT_EQ(options.gmmWeighting, 0);
    EXPECT_EQ(options.crossEffect, kCrossOrthogonal);
    EXPECT_EQ(options.levelPeriod, 1);
    EXPECT_EQ(instruments, "  @lev(Z) ");
    // Fixed weights iterate nothing: no ITER item.
    EXPECT_EQ(Printed(options), (std::vector<std::string>{"CX=OD", "PER=F", "LEVELPER"}));

    // A cancelled run writes nothing.
    PanelEstTran untouched(kMethodGMM, &specification);
    DpdWizardState cancelled(untouched, "y x", "");
    std::string kept = "kept";
    // One string stands for both the specification and the instruments, so a write to either would
    // show.
    cancelled.ApplyToOptions(untouched, kept, kept);
    EXPECT_EQ(kept, "kept");
    EXPECT_EQ(untouched.crossEffect, kCrossNone);
}

TEST_F(DpdWizardStateTest, DuplicateWordsGoAtTheirFirstOccurrence) {
    // Words match whatever their case and inner blanks, and come back in upper case: the second
    // Y(-1) and the last X go, while the first of each keeps its place.
    EXPECT_EQ(RemoveDuplicateWords("y y(-1) x Y(-1)  log(x ) X"), "Y Y(-1) X LOG(X)");
    // A quoted text counts as one word, blank included, and keeps its lower case.
    EXPECT_EQ(RemoveDuplicateWords("\"a b\" \"a b\""), "\"a b\"");
}

}  // namespace
}  // namespace uitest
