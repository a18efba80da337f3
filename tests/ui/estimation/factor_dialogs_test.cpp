// The factor object's dialogs through the scripted driver: the
// specification sheet's controls by method and rule, its Clear button and
// Cancel (error 999 through the object); the rotation dialog's method list
// by type; the eigenvalue display's check boxes by format; the names.
#include "ui/estimation/factor_dialogs.h"

#include <memory>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "stats/factor/factor_analysis.h"
#include "stats/factor/factor_dialog_records.h"
#include "stats/factor/factor_rotate_spec.h"
#include "stats/factor/factor_score_spec.h"
#include "stats/factor/factor_spec.h"
#include "matrix/objects/matrix_objects.h"
#include "tests/support/test_page.h"
#include "ui/series/biplot_dialog_helper.h"
#include "../ui_fixture.h"

namespace uitest {
namespace {

class FactorDialogsTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterFactorDialogsWithTheKit();
    }
};

// Compares the page's own index, not its place in the list, and gives null when the page or the
// control is not there. The result points into `shown` and is valid only as long as that record.
const DialogControl* Find(const ShownDialog& shown, int page, int id) {
    for (const ShownDialog::Page& p : shown.pages)
        if (p.index == page)
            for (const DialogControl& control : p.controls)
                if (control.id == id) return &control;
    return nullptr;
}

// Builds a record from option strings, as a typed command would give them. The option list is
// local, so the record can rely later only on what its constructor took from it.
FactAnalysisTransfer Record(std::initializer_list<const char*> items) {
    OptionList options;
    for (const char* item : items) options.Add(item);
    return FactAnalysisTransfer("g", &options, nullptr);
}

TEST_F(FactorDialogsTest, AParallelRuleShowsTheSeedControlsAndHeywoodOnlyForIpf) {
    FactAnalysisTransfer record = Record({"method=ml"});
    // Rule 3 applies when the options name none. The test starts from it because the seed and
    // Heywood controls are hidden under it.
    ASSERT_EQ(record.count.rule, 3);
    // The page is driven directly here, without queued answers, so the controls can be checked
    // after each single change.
    TPropertySheet sheet("Factor Specification", nullptr, 0);
    auto* page = new FactorSpecPage(&sheet, record);
    sheet.AddPage(page);
    ASSERT_EQ(page->Initialise(), 1);
    EXPECT_FALSE(page->Control(kFactSeedEdit).visible);
    EXPECT_FALSE(page->Control(kFactHeywoodList).visible);
    ASSERT_TRUE(page->SelectValue(kFactRuleList, 5));
    for (int id : {kFactGeneratorList, kFactSeedEdit, kFactClearButton, kFactReplicationsEdit, kFactHeywoodList})
        EXPECT_TRUE(page->Control(id).visible) << id;
    // Visibility and enabling are separate: the change of rule made the list visible, while the
    // method decides whether it can be used.
    EXPECT_FALSE(page->Control(kFactHeywoodList).enabled) << "ML";
    EXPECT_EQ(page->ControlText(kFactRuleCaption), "&Replications:");
    ASSERT_TRUE(page->SelectValue(kFactMethodList, 4));
    EXPECT_TRUE(page->Control(kFactHeywoodList).enabled) << "IPF";
    // PACE disables the priors; the prior keeps its value.
    ASSERT_TRUE(page->SelectValue(kFactPriorList, 3));
    ASSERT_TRUE(page->SelectValue(kFactMethodList, 5));
    EXPECT_FALSE(page->Control(kFactPriorList).enabled);
    // Disabling the list must not reset the record, or passing through PACE would lose the prior
    // chosen before.
    EXPECT_EQ(record.prior, 3);
    // Clear empties the seed and nothing else.
    ASSERT_TRUE(page->TypeText(kFactSeedEdit, "12345"));
    ASSERT_TRUE(page->TypeText(kFactReplicationsEdit, "250"));
    ASSERT_TRUE(page->Click(kFactClearButton));
    EXPECT_EQ(page->ControlText(kFactSeedEdit), "");
    EXPECT_EQ(page->ControlText(kFactReplicationsEdit), "250");
    // The typed text is already in the record although the sheet was never closed with OK.
    EXPECT_EQ(record.count.replications, "250");
}

TEST_F(FactorDialogsTest, APrincipalComponentsRecordSelectsNoMethodAndKeepsIt) {
    FactAnalysisTransfer record = Record({});
    // Method 6 has no entry in the sheet's list, so the list opens without a selection (-1). OK
    // must not write that -1 back over the method.
    record.SetMethod(6);
    driver.Answer("Factor Specification", kIdOk);
    ASSERT_EQ(RunFactorSpecificationSheet(record, false), 1);
    const DialogControl* list = Find(driver.Transcript().back(), 0, kFactMethodList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->value, -1);
    EXPECT_EQ(record.method, 6);
}

// Cancel and OK run on the same object, so the first half also shows that a cancelled sheet does
// not spoil the next one.
TEST_F(FactorDialogsTest, CancelIsASilentErrorAndOkStoresTheSpecification) {
    FactorAnalysis factor;
    factor.source = "g";
    factor.sample = "1 10";
    driver.Answer("Factor Specification", kIdCancel);
    EXPECT_FALSE(factor.EditSpecification(false));
    EXPECT_EQ(ErrorCode(), 999);
    ClearError();
    // Still empty: the sheet's choices reach the object's options only after OK.
    EXPECT_EQ(factor.options[0], "");
    // Rule 8 takes the number of factors from the user count box, so the 2 typed there comes back
    // as the option n=2.
    driver.Answer("Factor Specification", kIdOk, {ControlInput::Value(kFactRuleList, 8, 0),
                                                   ControlInput::Text(kFactUserCountEdit, "2", 0)});
    EXPECT_TRUE(factor.EditSpecification(false));
    EXPECT_FALSE(ErrorPending()) << ErrorCode() << " " << CurrentError().subject.c_str() << CurrentError().detail.c_str();
    std::string stored;
    // The options are joined into one string because the test does not depend on which slot holds
    // the count.
    for (const std::string& option : factor.options) stored += option + ";";
    EXPECT_NE(stored.find("n=2"), std::string::npos) << stored;
}

// A variable list longer than the sheet's buffer would be cut there: the
// sheet does not open and the object keeps its specification.
TEST_F(FactorDialogsTest, ASpecificationTooLongForTheSheetIsRefusedBeforeItOpens) {
    FactorAnalysis factor;
    // The names and their blanks make 10*8 + 90*9 + 900*10 + 200*11 = 12090 characters, well over
    // the 8191 asserted below.
    for (int i = 0; i < 1200; ++i) factor.source += "series" + std::to_string(i) + " ";
    ASSERT_GT(factor.source.size(), 8191u);
    const size_t shown = driver.Transcript().size();
    EXPECT_FALSE(factor.EditSpecification(false));
    EXPECT_EQ(ErrorCode(), 1314);
    ClearError();
    // An unchanged count shows that the sheet never opened; error 1314 alone would not prove it.
    EXPECT_EQ(driver.Transcript().size(), shown);
    EXPECT_EQ(factor.source.substr(0, 8), "series0 ");
}

TEST_F(FactorDialogsTest, TheMethodListFollowsTheType) {
    OptionList options;
    options.Add("type=oblique");
    options.Add("method=geomin");
    FactRotateTran record(2, 6, false, &options);
    FactRotateDialog dialog(&record);
    ASSERT_EQ(dialog.Initialise(), 1);
    EXPECT_TRUE(dialog.Control(kRotParameterEdit).visible);
    // No parameter was given in the options, so 0.01 is the value preset for geomin.
    EXPECT_EQ(dialog.ControlText(kRotParameterEdit), "0.01");
    // Geomin is not orthogonal: the list falls back to varimax.
    ASSERT_TRUE(dialog.SelectValue(kRotTypeList, 0));
    EXPECT_EQ(record.method, 21);
    EXPECT_FALSE(dialog.Control(kRotParameterEdit).visible);
    // Random starts show their controls; the random type is for oblique.
    ASSERT_TRUE(dialog.SelectValue(kRotStartList, kStartRandom));
    EXPECT_TRUE(dialog.Control(kRotStartsEdit).visible);
    // The type is still orthogonal from the selection above, so the random type stays disabled
    // even with random starts chosen.
    EXPECT_FALSE(dialog.Control(kRotRandomTypeList).enabled);
    EXPECT_EQ(dialog.Control(kRotStartList).items.size(), 3u) << "no previous rotation";
}

TEST_F(FactorDialogsTest, TheEigenvalueDisplayShowsTheBoxesOfItsFormat) {
    FactEigenTran record;
    record.Init(nullptr);
    FactEigenvalDialog dialog(&record);
    ASSERT_EQ(dialog.Initialise(), 1);
    EXPECT_TRUE(dialog.Control(kEigMatrixCheck).visible);
    EXPECT_FALSE(dialog.Control(kEigScreeCheck).visible);
    ASSERT_TRUE(dialog.SelectValue(kEigFormatList, 1));
    EXPECT_TRUE(dialog.Control(kEigScreeCheck).visible);
    // The box was hidden until now, yet already holds its preset: changing the format shows it
    // without altering its value.
    EXPECT_EQ(dialog.Control(kEigScreeCheck).value, 1) << "the scree box is preset";
    EXPECT_EQ(dialog.ControlText(kEigCaption), "Display graphs of:");
}

// Goes from one factor without flags to two factors with a rotation, then to the loadings and save
// dialogs. The second score dialog is changed step by step, so each group of checks depends on the
// selections made before it.
TEST_F(FactorDialogsTest, TheScoreDialogsOfferWhatTheSolutionAllows) {
    FactScoreTran one;
    // One factor and no flags: the smallest set of choices. The record of two factors below offers
    // five outputs instead of two and four coefficient types instead of three.
    one.Init(6, 1, 0, "", nullptr, "1 60", nullptr, kScoreOutTable);
    FactScoreDialog view(&one, FactScoreDialog::kView);
    ASSERT_EQ(view.Initialise(), 1);
    EXPECT_EQ(view.Control(kScoreOutputList).items.size(), 2u) << "one factor: table and spreadsheet";
    EXPECT_EQ(view.Control(kScoreTypeList).items.size(), 3u) << "no structure without a rotation";
    EXPECT_FALSE(view.Control(kScoreCoarseList).visible);
    ASSERT_TRUE(view.SelectValue(kScoreTypeList, kCoefCoarseLoadings));
    EXPECT_TRUE(view.Control(kScoreCutoffEdit).visible);
    // Coarse loadings need a cutoff, so that box appears while the coefficient list is disabled.
    EXPECT_FALSE(view.Control(kScoreCoefList).enabled);
    EXPECT_FALSE(view.Control(kScoreMomentsList).visible) << "the moments are not offered";

    FactScoreTran two;
    // The flags widen the choices: the structure type is added to the type list, and the moments
    // list can be used.
    two.Init(6, 2, kScoreRotated | kScoreStructureOffered | kScoreMomentsOffered, "", nullptr, "1 60", nullptr,
             kScoreOutTable);
    FactScoreDialog rotated(&two, FactScoreDialog::kView);
    ASSERT_EQ(rotated.Initialise(), 1);
    EXPECT_EQ(rotated.Control(kScoreOutputList).items.size(), 5u);
    EXPECT_EQ(rotated.Control(kScoreTypeList).items.size(), 4u);
    EXPECT_FALSE(rotated.Control(kScoreDfCheck).enabled) << "the estimation's moments";
    // The degrees-of-freedom box opens only once other moments than the estimation's are selected.
    ASSERT_TRUE(rotated.SelectValue(kScoreMomentsList, 1));
    EXPECT_TRUE(rotated.Control(kScoreDfCheck).enabled);
    ASSERT_TRUE(rotated.SelectValue(kScoreOutputList, kScoreOutLine));
    EXPECT_TRUE(rotated.Control(kBiplotComponentsEdit).visible);
    EXPECT_FALSE(rotated.Control(kBiplotArrangementCombo).visible) << "line graphs";
    EXPECT_EQ(rotated.ControlText(kBiplotComponentsPrompt), "&Enter list and/or vector of one or more factor indices:");

    // A biplot shows every graph control; the probability only while
    // outliers are labelled, the weight only for a user weight, the
    // sample-size box unless loadings are normalised.
    ASSERT_TRUE(rotated.SelectValue(kScoreOutputList, kScoreOutBiplot));
    for (int id : {kBiplotArrangementCombo, kBiplotCentreCheck, kBiplotScalingCombo, kBiplotLabelsCombo,
                   kBiplotProbabilityEdit, kBiplotAxisCombo, kBiplotAxisEdit, kBiplotGraphOptionsGroup})
        EXPECT_TRUE(rotated.Control(id).visible) << id;
    EXPECT_FALSE(rotated.Control(kBiplotWeightEdit).visible);
    EXPECT_FALSE(rotated.Control(kBiplotSampleSizeCheck).visible);
    EXPECT_EQ(rotated.ControlText(kBiplotAxisSign), "x");
    // This scaling brings up both conditional controls at once, the user weight and the
    // sample-size box.
    ASSERT_TRUE(rotated.SelectValue(kBiplotScalingCombo, 3));
    EXPECT_TRUE(rotated.Control(kBiplotWeightEdit).visible);
    EXPECT_TRUE(rotated.Control(kBiplotSampleSizeCheck).visible);
    ASSERT_TRUE(rotated.SelectValue(kBiplotLabelsCombo, 2));
    EXPECT_FALSE(rotated.Control(kBiplotProbabilityEdit).visible);
    ASSERT_TRUE(rotated.SelectValue(kBiplotAxisCombo, 1));
    EXPECT_EQ(rotated.ControlText(kBiplotAxisSign), "=");
    // Selections reach the record at once, without an OK; the labels value is the one chosen three
    // steps earlier.
    EXPECT_EQ(two.graph.scaling, 3);
    EXPECT_EQ(two.graph.labels, 2);
    // Scatterplots have labels but no loadings axis; the table no graph.
    ASSERT_TRUE(rotated.SelectValue(kScoreOutputList, kScoreOutScatter));
    EXPECT_TRUE(rotated.Control(kBiplotLabelsCombo).visible);
    EXPECT_FALSE(rotated.Control(kBiplotAxisCombo).visible);
    // Back to the table after several graph types, to make sure that no graph control stays
    // behind.
    ASSERT_TRUE(rotated.SelectValue(kScoreOutputList, kScoreOutTable));
    for (int id : {kBiplotComponentsEdit, kBiplotScalingCombo, kBiplotLabelsCombo, kBiplotProbabilityEdit,
                   kBiplotAxisCombo, kBiplotGraphOptionsGroup})
        EXPECT_FALSE(rotated.Control(id).visible) << id;

    // The loadings graph edits the factors, arrangement and axis, and
    // offers the unrotated solution only for a rotated one.
    FactScoreTran loadings;
    loadings.Init(6, 2, 0, "", nullptr, "1 60", nullptr, kScoreOutBiplot);
    driver.Answer("FACT_LOADINGS", kIdOk,
                  {ControlInput::Text(kBiplotComponentsEdit, "2 1"), ControlInput::Value(kBiplotArrangementCombo, 2),
                   ControlInput::Text(kBiplotAxisEdit, "2.5")});
    // The wrapper works on `loadings` itself, so the results are read from there and not from the
    // wrapper.
    FactorScoreRecord loadingsRecord(loadings);
    ASSERT_EQ(RunDialog("FACT_LOADINGS", loadingsRecord), 1);
    EXPECT_EQ(loadings.graph.componentList, "2 1");
    EXPECT_EQ(loadings.graph.arrangement, 2);
    EXPECT_EQ(loadings.graph.axisValue, "2.5");
    // The page number is read from the record shown instead of assuming that a plain dialog
    // numbers its page 0.
    const DialogControl* unrotated = Find(driver.Transcript().back(), driver.Transcript().back().pages.front().index, kScoreUnrotatedCheck);
    ASSERT_NE(unrotated, nullptr);
    // The control exists but is hidden, because Init was given no kScoreRotated flag. That is why
    // Find must return it and only its visibility is checked.
    EXPECT_FALSE(unrotated->visible);

    // The save dialog edits the names and the appended text.
    FactScoreTran saved;
    saved.Init(6, 2, 0, "", nullptr, "1 60", nullptr, kScoreOutSave);
    driver.Answer("FACT_SCORE_SAVE", kIdOk,
                  {ControlInput::Text(kNamesEdit, "a b"), ControlInput::Text(kScoreAppendEdit, "_x")});
    FactorScoreRecord savedRecord(saved);
    ASSERT_EQ(RunDialog("FACT_SCORE_SAVE", savedRecord), 1);
    EXPECT_EQ(saved.names, "a b");
    EXPECT_EQ(saved.append, "_x");
}

// The window's rotate command: OK shows the rotation output and leaves it
// current; Cancel comes back to the estimation output with no error.
TEST_F(FactorDialogsTest, TheWindowsRotateAndNameCommandsRunTheirDialogs) {
    // The page has to exist before ABILITY is stored on it, since the estimation looks the matrix
    // up by name.
    TestPage page(5);
    const double ability[21] = {24.641, 5.991,  33.520, 6.023,  20.755, 29.701, 6.700,  18.137, 1.782,  4.936, 7.204,
                                149.831, 19.424, 31.430, 50.753, 12.711, 4.757,  9.075,  52.604, 66.762, 135.292};
    auto* s = new TriangularMatrix(6);
    int k = 0;
    // Fills the lower triangle column by column: six values for column 0, then five for column 1,
    // and so on to 6 + 5 + 4 + 3 + 2 + 1 = 21. So ability[6], 6.700, lands at (1, 1).
    for (int j = 0; j < 6; ++j)
        for (int i = j; i < 6; ++i) *s->At(i, j) = ability[k++];
    ASSERT_NE(FinishNewObject(s, "ABILITY", false, false, nullptr, nullptr, false), nullptr);
    FactorAnalysis factor;
    OptionList options;
    options.Add("n=2");
    factor.EstimateByProcedure(0, "ability 112", options);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    driver.Answer("FACT_ROTATE", kIdOk, {ControlInput::Value(kRotTypeList, 1), ControlInput::Value(kRotMethodList, 8)});
    std::unique_ptr<viewObject> shown(factor.MakeView(kFactorViewRotateDialog, 0));
    EXPECT_TRUE(shown);
    // The view asked for is the dialog's, but the code left current is that of the output it
    // produced. After the Cancel below it is the estimation output's, although a rotation had been
    // made before.
    EXPECT_EQ(factor.GetCurrentViewCode(), kFactorViewRotateOut);
    EXPECT_EQ(factor.results.rotation.oblique, 1);
    driver.Answer("FACT_ROTATE", kIdCancel);
    std::unique_ptr<viewObject> back(factor.MakeView(kFactorViewRotateDialog, 0));
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(factor.GetCurrentViewCode(), kFactorViewOutput);
    driver.Answer("FACT_NAMES", kIdOk, {ControlInput::Text(kNamesEdit, "verbal")});
    std::unique_ptr<viewObject> named(factor.MakeView(kFactorViewNamesDialog, 0));
    // One name for two factors: the first is shown in upper case, and the second falls back to the
    // prefix given here with its number.
    EXPECT_EQ(factor.results.FactorNames("F"), "VERBAL F2");
}

// The window's estimate command: a failed estimation shows its error and
// the sheet again, and Cancel there puts the object back as it was before
// the command.
TEST_F(FactorDialogsTest, TheWindowsEstimateCommandShowsTheSheetAgainAndPutsTheObjectBack) {
    TestPage page(5);
    auto* s = new TriangularMatrix(3);
    // The lower triangle by columns: 1, .6, .5 for the first variable, 1, .4 for the second and 1
    // for the third.
    const double r[6] = {1, .6, .5, 1, .4, 1};
    int k = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = j; i < 3; ++i) *s->At(i, j) = r[k++];
    ASSERT_NE(FinishNewObject(s, "R3", false, false, nullptr, nullptr, false), nullptr);
    FactorAnalysis factor;
    OptionList options;
    options.Add("n=1");
    factor.EstimateByProcedure(3, "r3 50", options);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // A copy taken before the failed attempt, to compare with what Cancel puts back.
    const std::string before = factor.options[0];

    // Two factors of three variables are too many for ML: the error shows,
    // the sheet comes again, and Cancel restores the one-factor model.
    driver.Answer("Factor Specification", kIdOk,
                  {ControlInput::Value(kFactMethodList, 0, 0), ControlInput::Value(kFactRuleList, 8, 0),
                   ControlInput::Text(kFactUserCountEdit, "2", 0)});
    // Queued in advance for the second showing of the sheet. The error box between the two has no
    // answer of its own here, but it does count in the transcript.
    driver.Answer("Factor Specification", kIdCancel);
    const size_t shown = driver.Transcript().size();
    // A model with m factors of p variables has ((p - m)^2 - (p + m)) / 2 degrees of freedom: 0
    // for one factor of three variables, but (1 - 5) / 2 = -2 for two.
    EXPECT_FALSE(factor.EditAndEstimate());
    EXPECT_EQ(driver.Transcript().size(), shown + 3) << "the sheet, the error, the sheet again";
    // The code left is that of the final Cancel, not that of the failed estimation, whose error
    // the user has already seen.
    EXPECT_EQ(ErrorCode(), 999);
    ClearError();
    EXPECT_EQ(factor.estimated, 1);
    EXPECT_EQ(factor.results.method, 3);
    // Estimates, method and options must all return together; the old results beside the new
    // options would describe two different models.
    EXPECT_EQ(factor.options[0], before);

    // The sheets and the error box leave the page current as they found it,
    // so the user matrix is found when the model is estimated again.
    driver.Answer("Factor Specification", kIdOk);
    // OK without any change runs the model the sheet was opened with, so the method is 3 once
    // more.
    EXPECT_TRUE(factor.EditAndEstimate()) << ErrorCode();
    EXPECT_EQ(factor.results.method, 3);
}

// Runs the names dialog by itself on a plain record. The text comes back exactly as typed, in
// lower case; upper case appears only in the names read from the factor's results.
TEST_F(FactorDialogsTest, TheNamesDialogEditsTheText) {
    driver.Answer("FACT_NAMES", kIdOk, {ControlInput::Text(kNamesEdit, "verbal speed")});
    FactorNamesRecord names;
    names.names = "F1 F2";
    ASSERT_EQ(RunDialog("FACT_NAMES", names), 1);
    EXPECT_EQ(names.names, "verbal speed");
}

}  // namespace
}  // namespace uitest
