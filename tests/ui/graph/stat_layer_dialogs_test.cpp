// The statistical layer customize dialogs, their add-element dialogs and
// the factor options dialog through the scripted driver.
#include "ui/graph/stat_layer_dialogs.h"

#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "graph/categorical/by_create_opt.h"
#include "statlayers/layer_lists.h"
#include "ui/graph/factor_options_dialog.h"
#include "ui/ui_fixture.h"

namespace {

class StatLayerDialogTest : public uitest::KitTest {
protected:
    // A control of the dialog as it was when the dialog ended: its first
    // state with every change after it applied.
    static DialogControl Final(const ShownDialog& shown, int id) {
        // An id that is not on the first page comes back as a default control. A check that
        // something is off therefore says little if the id is wrong.
        DialogControl found;
        for (const DialogControl& control : shown.pages.at(0).controls)
            if (control.id == id) found = control;
        // Each change carries the whole control, so the last one for the id replaces what was
        // found before; the order of the record decides.
        for (const ShownDialog::Change& change : shown.changes)
            if (change.id == id) found = change.control;
        return found;
    }
    const ShownDialog& Last(const char* name) {
        // Searched from the end, because one run can show the same dialog several times, and the
        // last showing holds the final state.
        for (auto it = driver.Transcript().rbegin(); it != driver.Transcript().rend(); ++it)
            if (it->templateName == name) return *it;
        // Static because a reference is returned. A name that was not shown gives this empty
        // record, so the caller gets no null to test for.
        static const ShownDialog none;
        return none;
    }
};

// The cast is unchecked: the index must be that of an element built on HistogramOptions, which a
// kernel or theoretical distribution is not.
int Scale(const StatGraphLayerList& list, int i) { return static_cast<HistogramOptions*>(list.At(i))->scale; }

// Adds a kernel density and then a further histogram-based element to a plain histogram. The scale
// of the first must turn from 0 to 1 by itself, and the newcomer must take over the same scale.
TEST_F(StatLayerDialogTest, AddingDensitiesTurnsHistogramsToDensity) {
    DistribLayerList list;
    list.SetSingle(0, 0);
    ASSERT_EQ(Scale(list, 0), 0);
    // Add ends the dialog and it is shown again after the element dialog, so one run uses three
    // answers here: Add, Add and OK.
    driver.Answer("STAT_distlayer", kLayerAddButton);
    driver.Answer("STAT_scatelemnew", kIdOk, {ControlInput::Value(kAddElementCombo, 4)});
    driver.Answer("STAT_distlayer", kLayerAddButton);
    driver.Answer("STAT_scatelemnew", kIdOk, {ControlInput::Value(kAddElementCombo, 1)});
    driver.Answer("STAT_distlayer", kIdOk);
    EXPECT_EQ(RunDistribLayerDialog(nullptr, list, 0), kIdOk);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_EQ(list.Count(), 3);
    // The entry chosen in the add dialog is the kind itself: 4 gives sub kind 4 and, below, 1
    // gives sub kind 1.
    EXPECT_EQ(list.At(1)->GetSubKind(), 4);
    EXPECT_EQ(Scale(list, 0), 1);
    EXPECT_EQ(list.At(2)->GetSubKind(), 1);
    EXPECT_EQ(Scale(list, 2), 1);
    // The new element is the one shown, and with several the scaling is the first's and fixed.
    const ShownDialog& shown = Last("STAT_distlayer");
    // The list counts from zero, so 2 is the third element, the one added last.
    EXPECT_EQ(Final(shown, kLayerElementList).value, 2);
    EXPECT_FALSE(Final(shown, kLayerScaleCombo).enabled);
}

TEST_F(StatLayerDialogTest, ASoleEmpiricalFunctionTakesNoMoreElements) {
    DistribLayerList cdf;
    // SetSingle returns 1 when it takes the kind; kind 12 further down is refused with 0.
    ASSERT_EQ(cdf.SetSingle(6, 0), 1);
    driver.Answer("STAT_distlayer", kIdCancel);
    RunDistribLayerDialog(nullptr, cdf, 0);
    EXPECT_FALSE(Final(Last("STAT_distlayer"), kLayerAddButton).enabled);
    // The rule is kept twice: the dialog disables its button and the list itself refuses, so a
    // caller that goes past the button is stopped as well.
    EXPECT_EQ(cdf.AddElement(0, nullptr, 0), 0);
    // A refused addition reports no element, so no old one is shown as new.
    int index = 7;
    driver.Answer("STAT_scatelemnew", kIdOk, {ControlInput::Value(kAddElementCombo, 0)});
    RunDistribAddElementDialog(nullptr, cdf, &index, "Add");
    EXPECT_EQ(index, -1);
    EXPECT_EQ(cdf.Count(), 1);
    DistribLayerList mixed;
    mixed.AddElement(0, nullptr, 0);
    mixed.AddElement(6, nullptr, 0);
    // Kind 6 blocks additions only when it is alone: a list begun with a histogram still takes a
    // kernel density afterwards.
    EXPECT_EQ(mixed.AddElement(4, nullptr, 0), 1);
    DistribLayerList none;
    EXPECT_EQ(none.SetSingle(12, 0), 0);
    // A refused kind leaves the list empty, and the kind of an empty list is reported as -1, so 0
    // stays free to mean a histogram.
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.GetSingleKind(), -1);
}

TEST_F(StatLayerDialogTest, RemovingTheFirstOfTwoShowsTheOther) {
    DistribLayerList list;
    list.AddElement(0, nullptr, 0);
    list.AddElement(4, nullptr, 0);
    // No entry is picked first, so Remove acts on the element shown at opening, the first. The
    // kernel density then moves from index 1 to 0.
    driver.Answer("STAT_distlayer", kLayerRemoveButton);
    driver.Answer("STAT_distlayer", kIdOk);
    RunDistribLayerDialog(nullptr, list, 0);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(0)->GetSubKind(), 4);
    const ShownDialog& shown = Last("STAT_distlayer");
    EXPECT_EQ(Final(shown, kLayerElementList).value, 0);
    // With one element left it cannot be removed, so a list edited here does not run empty. The
    // panel has followed as well: kernel controls are shown and the scale combo is hidden.
    EXPECT_FALSE(Final(shown, kLayerRemoveButton).enabled);
    EXPECT_TRUE(Final(shown, kLayerKernelCombo).visible);
    EXPECT_FALSE(Final(shown, kLayerScaleCombo).visible);
}

// Gives the dialog the same two inputs twice and changes only the button. After Cancel both values
// are still 0, after OK they are 1 and 2, so the edits reach the caller's list on OK alone.
TEST_F(StatLayerDialogTest, OkStoresTheShownElementAndCancelKeepsTheCallersList) {
    DistribLayerList list;
    list.SetSingle(0, 0);
    driver.Answer("STAT_distlayer", kIdCancel,
                  {ControlInput::Value(kLayerHistogramLegend, 1), ControlInput::Value(kLayerScaleCombo, 2)});
    RunDistribLayerDialog(nullptr, list, 0);
    EXPECT_EQ(list.At(0)->legendLabels, 0);
    EXPECT_EQ(Scale(list, 0), 0);
    driver.Answer("STAT_distlayer", kIdOk,
                  {ControlInput::Value(kLayerHistogramLegend, 1), ControlInput::Value(kLayerScaleCombo, 2)});
    RunDistribLayerDialog(nullptr, list, 0);
    EXPECT_EQ(list.At(0)->legendLabels, 1);
    EXPECT_EQ(Scale(list, 0), 2);
}

TEST_F(StatLayerDialogTest, QuantileAddCopiesTheShownKind) {
    QuantileLayerList theory;
    theory.ResetToKind(0, 0);
    // Only answers for this dialog are queued: Add puts the second element in directly, without
    // the element dialog that the distribution layers use.
    driver.Answer("STAT_qqlayer", kLayerAddButton);
    driver.Answer("STAT_qqlayer", kIdOk);
    RunQQPlotLayerDialog(nullptr, theory, 2, 0);
    ASSERT_EQ(theory.Count(), 2);
    EXPECT_EQ(theory.GetCommonKind(), 2);
    QuantileLayerList empirical;
    empirical.ResetToKind(1, 0);
    driver.Answer("STAT_qqlayer", kIdCancel);
    RunQQPlotLayerDialog(nullptr, empirical, 2, 0);
    // The button is already disabled on opening for a list reset to kind 1, since nothing was
    // entered before the Cancel.
    EXPECT_FALSE(Final(Last("STAT_qqlayer"), kLayerAddButton).enabled);
}

// The kernel controls: the user bandwidth edit opens with its radio, and
// OK stores bandwidth, bracketing, grid and evaluation method.
TEST_F(StatLayerDialogTest, KernelDensityControlsStoreTheKernelSettings) {
    DistribLayerList list;
    list.SetSingle(4, 0);
    // The inputs are applied in their order. The radio comes before the text because the bandwidth
    // edit is enabled only while the user bandwidth is chosen.
    driver.Answer("STAT_distlayer", kIdOk,
                  {ControlInput::Value(kLayerBandwidthUserRadio, 1), ControlInput::Text(kLayerBandwidthEdit, "0.5"),
                   ControlInput::Value(kLayerBracketCheck, 1), ControlInput::Text(kLayerGridPointsEdit, "200"),
                   ControlInput::Value(kLayerExactRadio, 1)});
    ASSERT_EQ(RunDistribLayerDialog(nullptr, list, 0), kIdOk);
    const ShownDialog& shown = Last("STAT_distlayer");
    EXPECT_FALSE(shown.pages.at(0).controls.empty());
    EXPECT_TRUE(Final(shown, kLayerBandwidthEdit).enabled);
    // Only the user and exact radios were set by the script; that their partners read 0 shows that
    // choosing one clears the other.
    EXPECT_EQ(Final(shown, kLayerBandwidthAutoRadio).value, 0);
    EXPECT_EQ(Final(shown, kLayerBinningRadio).value, 0);
    const KernelValues& kernel = static_cast<KernelDistOptions*>(list.At(0))->kernelValues;
    EXPECT_EQ(kernel.userBandwidth, 1);
    EXPECT_DOUBLE_EQ(kernel.bandwidth, 0.5);
    EXPECT_EQ(kernel.bracketed, 1);
    EXPECT_EQ(kernel.gridPoints, 200);
    // The evaluation method is a single flag: the exact radio stores 0, the binning radio stands
    // for the other value.
    EXPECT_EQ(kernel.linearBinning, 0);
    // Opened again, the program's bandwidth leaves the edit disabled.
    DistribLayerList automatic;
    automatic.SetSingle(4, 0);
    driver.Answer("STAT_distlayer", kIdCancel);
    RunDistribLayerDialog(nullptr, automatic, 0);
    EXPECT_FALSE(Final(Last("STAT_distlayer"), kLayerBandwidthEdit).enabled);
    EXPECT_EQ(Final(Last("STAT_distlayer"), kLayerBandwidthAutoRadio).value, 1);
}

// The fit panels: a regression line with a log Y and a cubic in X, a
// polynomial kernel fit, and a subsampled nearest-neighbour fit.
TEST_F(StatLayerDialogTest, FitPanelsStoreTheirSettings) {
    ScatplotLayerList list;
    // Kinds 0, 1 and 2 land at the same indexes, which the casts below rely on: regression, kernel
    // fit and nearest-neighbour fit.
    for (int kind = 0; kind < 3; ++kind) ASSERT_TRUE(list.AddElement(kind, nullptr));
    // One answer works through three elements. The inputs up to the first list selection go to
    // element 0, those after it to element 1 and the last ones to element 2, so moving an entry
    // changes which element it edits.
    driver.Answer("STAT_scatlayer", kIdOk,
                  {ControlInput::Value(kLayerYTransformRadio + 1, 1), ControlInput::Value(kLayerXTransformRadio + 5, 1),
                   ControlInput::Text(kLayerXDegreeEdit, "3"), ControlInput::Value(kLayerElementList, 1),
                   ControlInput::Value(kLayerKernelMethodCombo, 2), ControlInput::Text(kLayerKernelDegreeEdit, "3"),
                   ControlInput::Value(kLayerElementList, 2), ControlInput::Text(kLayerNeighbourBandwidthEdit, "0.5"),
                   ControlInput::Value(kLayerSubsampleRadio, 1), ControlInput::Text(kLayerEvalPointsEdit, "50")});
    ASSERT_EQ(RunScatplotLayerDialog(nullptr, list, 0), kIdOk);
    const ShownDialog& shown = Last("STAT_scatlayer");
    // The final state is that of the panel shown last, the nearest-neighbour one; the settings of
    // the other elements have to be read from the list.
    EXPECT_TRUE(Final(shown, kLayerEvalPointsEdit).visible);
    EXPECT_FALSE(Final(shown, kLayerYPowerEdit).visible);
    auto* regression = static_cast<GlobalRegOptions*>(list.At(0));
    // The radios are numbered from the first of their group, so base plus 1 stores kind 1 and base
    // plus 5 stores kind 5. Being here at all, the values also survived the switch to the other
    // elements.
    EXPECT_EQ(regression->yTransform.kind, 1);
    EXPECT_EQ(regression->xTransform.kind, 5);
    EXPECT_DOUBLE_EQ(regression->xTransform.param, 3);
    auto* kernel = static_cast<KernelRegOptions*>(list.At(1));
    EXPECT_EQ(kernel->regressionDegree, 3);
    auto* neighbour = static_cast<LocalRegOptions*>(list.At(2));
    EXPECT_DOUBLE_EQ(neighbour->bandwidth, 0.5);
    EXPECT_EQ(neighbour->subsample, 1);
    EXPECT_EQ(neighbour->evalPoints, 50);
}

// The estimation options show for a distribution whose fit iterates
// (logistic), not for the normal, and OK stores them.
TEST_F(StatLayerDialogTest, EstimationOptionsOfAFittedDistribution) {
    DistribLayerList list;
    list.SetSingle(5, 0);
    // The distribution has to be picked first, since the estimation edits appear only for one
    // whose fit iterates.
    driver.Answer("STAT_distlayer", kIdOk,
                  {ControlInput::Value(kLayerDistributionCombo, 2), ControlInput::Text(kLayerMaxIterationsEdit, "250"),
                   ControlInput::Text(kLayerConvergenceEdit, "1e-6"), ControlInput::Value(kLayerStartValuesCombo, 1)});
    ASSERT_EQ(RunDistribLayerDialog(nullptr, list, 0), kIdOk);
    const ShownDialog& shown = Last("STAT_distlayer");
    bool hiddenAtFirst = false;
    // Reads the state at opening directly. Final would apply the later changes and give the
    // visible edit of the logistic.
    for (const DialogControl& control : shown.pages.at(0).controls)
        if (control.id == kLayerMaxIterationsEdit) hiddenAtFirst = !control.visible;
    EXPECT_TRUE(hiddenAtFirst) << "the normal's fit does not iterate";
    EXPECT_TRUE(Final(shown, kLayerMaxIterationsEdit).visible);
    // Showing the estimation options does not enable all of them: the algorithm combo stays
    // disabled for this distribution.
    EXPECT_FALSE(Final(shown, kLayerAlgorithmCombo).enabled);
    const auto* theory = static_cast<TheoryDistOptions*>(list.At(0));
    EXPECT_EQ(theory->distribution, 2);
    EXPECT_EQ(theory->estimation.maxIterations, 250);
    EXPECT_DOUBLE_EQ(theory->estimation.convergence, 1e-6);
    EXPECT_EQ(theory->estimation.userStartValues, 1);
}

// The anchor and, for an average shifted histogram, the shift evaluations
// are stored on OK.
TEST_F(StatLayerDialogTest, HistogramAnchorAndShiftsAreStored) {
    DistribLayerList list;
    list.SetSingle(3, 0);
    driver.Answer("STAT_distlayer", kIdOk,
                  {ControlInput::Text(kLayerAnchorEdit, "0.25"), ControlInput::Text(kLayerShiftsEdit, "10")});
    ASSERT_EQ(RunDistribLayerDialog(nullptr, list, 0), kIdOk);
    const auto* histogram = static_cast<HistogramOptions*>(list.At(0));
    // The script types only the anchor and sets no mode, so the text alone must turn the mode to
    // 1.
    EXPECT_EQ(histogram->anchorMode, 1);
    EXPECT_DOUBLE_EQ(histogram->anchor, 0.25);
    EXPECT_EQ(histogram->shifts, 10);
}

TEST_F(StatLayerDialogTest, QuantOptionsPickTheDefinition) {
    int definition = 1;
    // The radios are numbered by definition from the first one, so base plus 3 asks for definition
    // 3 while the variable holds 1.
    driver.Answer("STAT_QuantOptions", kIdCancel, {ControlInput::Value(kQuantRankitRadio + 3, 1)});
    RunQuantOptionsDialog(nullptr, &definition);
    EXPECT_EQ(definition, 1);
    // The radio of the old definition was cleared in the dialog, yet the variable still holds 1:
    // the choice is written back only on OK.
    EXPECT_EQ(Final(Last("STAT_QuantOptions"), kQuantRankitRadio + 1).value, 0);
    driver.Answer("STAT_QuantOptions", kIdOk, {ControlInput::Value(kQuantRankitRadio + 3, 1)});
    RunQuantOptionsDialog(nullptr, &definition);
    EXPECT_EQ(definition, 3);
}

TEST_F(StatLayerDialogTest, TheDistributionPanelFollowsTheDistribution) {
    // The panel description is worked out without a dialog, so the formula, the parameter symbols
    // in their order and the fixed first parameter can be checked directly.
    const TheoryPanel weibull = TheoryPanelFor(8);
    EXPECT_EQ(weibull.formula, "EDF_DWEIBULL");
    EXPECT_EQ(weibull.symbols, (std::vector<std::string>{"EDF_M", "EDF_S", "EDF_A"}));
    EXPECT_TRUE(weibull.firstFixed);
    EXPECT_FALSE(TheoryPanelFor(0).estimationShown);
    // A number with no panel gives an empty formula and raises error 500. It is cleared afterwards
    // so that the dialog run below starts without a pending error.
    EXPECT_EQ(TheoryPanelFor(11).formula, "");
    EXPECT_EQ(ErrorCode(), 500);
    ClearError();
    // In the dialog: Weibull fixes the first parameter at 0, leaving it empties it.
    DistribLayerList list;
    list.SetSingle(5, 0);
    // Both selections belong to one showing: Weibull fills and fixes the first parameter, then
    // going back to 0 must empty and enable it again.
    driver.Answer("STAT_distlayer", kIdOk,
                  {ControlInput::Value(kLayerDistributionCombo, 8), ControlInput::Value(kLayerDistributionCombo, 0)});
    RunDistribLayerDialog(nullptr, list, 0);
    const ShownDialog& shown = Last("STAT_distlayer");
    EXPECT_EQ(Final(shown, kLayerFormulaPicture).text, "EDF_DNORM");
    EXPECT_EQ(Final(shown, kLayerParameterEdit1).text, "");
    EXPECT_TRUE(Final(shown, kLayerParameterEdit1).enabled);
}

// The factors @SERIES (across) and F1, F2 (within).
ByCreateOpt ThreeFactors() {
    ByCreateOpt options;
    // The counts divide the one array: the across factors come first, so @SERIES is factors[0] and
    // the within factors F1 and F2 are factors[1] and factors[2].
    options.acrossCount = 1;
    options.withinCount = 2;
    options.factors[0].name = "@SERIES";
    options.factors[1].name = "F1";
    options.factors[2].name = "F2";
    return options;
}

TEST_F(StatLayerDialogTest, TheSeriesFactorHasNoCategoryControls) {
    ByCreateOpt options = ThreeFactors();
    // The list shows F1, F2, then @SERIES.
    driver.Answer("GR_BYFACTOROPTIONS", kIdOk, {ControlInput::Value(kFactorList, 2)});
    RunFactorOptionsDialog(nullptr, options, 0, 1);
    const ShownDialog& shown = Last("GR_BYFACTOROPTIONS");
    // These controls sort values into categories, which the series factor does not have. The label
    // and display controls in the next loop stay usable for it.
    for (int id : {kFactorIncludeNA, kFactorTotalsCheck, kFactorBinTypeCombo, kFactorBinsCombo, kFactorOrderCombo})
        EXPECT_FALSE(Final(shown, id).enabled) << id;
    for (int id : {kFactorLabelCombo, kFactorNameCase, kFactorValueCase, kFactorDisplayName, kFactorScaleY})
        EXPECT_TRUE(Final(shown, id).enabled) << id;
}

// The combo stores counts but shows entries. The counts 2, 5 and 7 show as entries 0, 3 and 5, two
// below the count, while 120 lands on entry 14, so the list does not go on with one entry per
// count.
TEST_F(StatLayerDialogTest, BinCountsShowAsTheNextListedCount) {
    struct {
        int stored;
        int entry;
    } cases[] = {{7, 5}, {5, 3}, {120, 14}, {2, 0}};
    for (const auto& c : cases) {
        ByCreateOpt options = ThreeFactors();
        // F1 is factors[1] and is the factor shown on opening, so the bin combo reflects it
        // without a selection in the list.
        options.factors[1].binType = 2;
        options.factors[1].binCount = c.stored;
        driver.Answer("GR_BYFACTOROPTIONS", kIdOk);
        RunFactorOptionsDialog(nullptr, options, 0, 1);
        const ShownDialog& shown = Last("GR_BYFACTOROPTIONS");
        EXPECT_EQ(Final(shown, kFactorBinsCombo).value, c.entry) << c.stored;
        EXPECT_EQ(Final(shown, kFactorBinsLabel).text, "Max bins:");
    }
}

TEST_F(StatLayerDialogTest, SharedElementsOfTwoWithinFactors) {
    ByCreateOpt options = ThreeFactors();
    driver.Answer("GR_BYFACTOROPTIONS", kIdOk, {ControlInput::Value(kFactorUniqueCombo, 0)});
    RunFactorOptionsDialog(nullptr, options, 0, 1);
    // Automatic shows the first within factor; "None" stores 2.
    EXPECT_EQ(Last("GR_BYFACTOROPTIONS").pages.at(0).controls.empty(), false);
    EXPECT_EQ(options.uniqueCount, 2);
    // Starts from new options, because the run above has stored its choice in the others. Nothing
    // is entered, so the final value is the one the dialog opens with.
    ByCreateOpt automatic = ThreeFactors();
    driver.Answer("GR_BYFACTOROPTIONS", kIdCancel);
    RunFactorOptionsDialog(nullptr, automatic, 0, 1);
    EXPECT_EQ(Final(Last("GR_BYFACTOROPTIONS"), kFactorUniqueCombo).value, 1);
}

// The check box and the flag have opposite senses: ticking "include" clears kFactorExcludeNA.
// ThreeFactors does not touch the flag, so it is on by default.
TEST_F(StatLayerDialogTest, CancelGivesTheFactorOptionsBack) {
    ByCreateOpt options = ThreeFactors();
    driver.Answer("GR_BYFACTOROPTIONS", kIdCancel,
                  {ControlInput::Value(kFactorIncludeNA, 1), ControlInput::Value(kFactorBinTypeCombo, 3)});
    RunFactorOptionsDialog(nullptr, options, 0, 1);
    EXPECT_TRUE(options.factors[1].flags & kFactorExcludeNA);
    EXPECT_EQ(options.factors[1].binType, 0);
    // Uses the same options again, which works because Cancel has put them back; now the tick must
    // reach the flag.
    driver.Answer("GR_BYFACTOROPTIONS", kIdOk, {ControlInput::Value(kFactorIncludeNA, 1)});
    RunFactorOptionsDialog(nullptr, options, 0, 1);
    EXPECT_FALSE(options.factors[1].flags & kFactorExcludeNA);
}

}  // namespace
