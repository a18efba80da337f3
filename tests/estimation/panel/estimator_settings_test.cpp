// The estimator settings: effect bits of the cases, predicates, the
// checks of Validate in their order, and the settings taken from options.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/text/current_error.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_sample_structure.h"
#include "grunfeld_fixture.h"

namespace {

// Pins down how a settings object turns an effects case, a weight type and a GMM code into effect
// bits, predicate answers and a verdict from Validate. Most tests fill a fresh object through
// SetCase and then assign the remaining fields directly; the options test goes through
// InitFromPanelOptions and SetFromOptionText instead. Errors are reported through one shared
// current error rather than through the object, so the fixture clears it before and after each
// test. Within a test the order of calls therefore matters wherever the error is read.
class EstimatorSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(EstimatorSettingsTest, CasesGiveTheirEffectBits) {
    struct Case {
        int effectsCase, fixedBits, randomBits;
        bool randomOnly, mixed, differenced;
        int fixedCase, transformation;
    };
    // Bit 1 stands for the cross-section and bit 2 for the period, so case 7 (fixed 2, random 1)
    // has fixed period and random cross-section effects and counts as mixed. FixedEffectsCase maps
    // the fixed bits 1, 2 and 3 back to cases 1, 3 and 5, ignoring random bits: case 7 gives 3.
    // Cases 9 to 12 carry no bits at all and differ only in the transformation.
    const Case kCases[] = {
        {0, 0, 0, false, false, false, 0, 0}, {1, 1, 0, false, false, false, 1, 0},
        {2, 0, 1, true, false, false, 0, 0},  {3, 2, 0, false, false, false, 3, 0},
        {4, 0, 2, true, false, false, 0, 0},  {5, 3, 0, false, false, false, 5, 0},
        {6, 0, 3, true, false, false, 0, 0},  {7, 2, 1, false, true, false, 3, 0},
        {8, 1, 2, false, true, false, 1, 0},  {9, 0, 0, false, false, true, 0, 1},
        {10, 0, 0, false, false, true, 0, 2}, {11, 0, 0, false, false, true, 0, 1},
        {12, 0, 0, false, false, true, 0, 2},
    };
    for (const Case& c : kCases) {
        TsCxEstimatorSettings s;
        s.SetCase(c.effectsCase, 0, 0);
        EXPECT_EQ(s.fixedBits, c.fixedBits) << c.effectsCase;
        EXPECT_EQ(s.randomBits, c.randomBits) << c.effectsCase;
        EXPECT_EQ(s.HasRandomEffectsOnly(), c.randomOnly) << c.effectsCase;
        EXPECT_EQ(s.HasMixedEffects(), c.mixed) << c.effectsCase;
        EXPECT_EQ(s.IsDifferenced(), c.differenced) << c.effectsCase;
        EXPECT_EQ(s.FixedEffectsCase(), c.fixedCase) << c.effectsCase;
        EXPECT_EQ(s.GetTransformation(), c.transformation) << c.effectsCase;
    }
}

TEST_F(EstimatorSettingsTest, WeightIterationNeedsSimultaneousOrSequentialUpdates) {
    for (int mode = 0; mode < 4; ++mode) {
        TsCxEstimatorSettings s;
        // The weight type stays the same for all four modes, so the answer can change only with
        // iterationMode.
        s.SetCase(0, kWeightCrossDiagonal, 0);
        s.iterationMode = mode;
        EXPECT_EQ(s.IteratesWeights(), mode == 1 || mode == 2) << mode;
    }
    TsCxEstimatorSettings templateSettings;
    templateSettings.gmmWeighting = 4;
    templateSettings.covarianceMethod = 3;
    TsCxEstimatorSettings s;
    // The GMM weighting and covariance method come from the template, while the effect bits come
    // from the case argument 1. The last argument, 7, does not replace the template's GMM code 4.
    s.SetEffectsCase(templateSettings, 1, 0, 7);
    EXPECT_EQ(s.gmmWeighting, 4);
    EXPECT_EQ(s.covarianceMethod, 3);
    EXPECT_EQ(s.fixedBits, 1);
}

TEST_F(EstimatorSettingsTest, ValidateChecksInOrder) {
    struct Case {
        int effectsCase, weightType, covariance, gmm, balanced;
        int code;
        const char* subject;
        const char* detail;
    };
    // A row that breaks two rules shows which check wins: case 7 with weight type 3 on unbalanced
    // data reports the weights, not the imbalance. Neighbouring rows that differ in one field mark
    // the limits of a rule, as case 6 passes when balanced and fails when not, and case 9 accepts
    // GMM code 8 but refuses 3.
    const Case kCases[] = {
        {0, 0, 0, 0, 1, 0, "", ""},
        {2, 1, 0, 0, 1, kErrorRandomEffectsNotEstimable, "", "in models containing weights"},
        {7, 3, 0, 0, 0, kErrorRandomEffectsNotEstimable, "", "in models containing weights"},
        {6, 0, 0, 0, 0, kErrorNotAllowed, "Two-way random effects", "with unbalanced data"},
        {6, 0, 0, 0, 1, 0, "", ""},
        {8, 0, 0, 0, 0, kErrorNotAllowed, "Mixed fixed and random effects", "with unbalanced data"},
        {0, 2, 2, 0, 1, kErrorNotAllowed, "Selected robust covariance method", "for cross-section SUR estimation"},
        {0, 4, 4, 0, 1, kErrorNotAllowed, "Selected robust covariance method", "for period SUR estimation"},
        {1, 2, 0, 0, 0, kErrorNotAllowed, "Cross-section effects with cross-section SUR", "with unbalanced data"},
        {3, 4, 0, 0, 0, kErrorNotAllowed, "Period effects with period SUR", "with unbalanced data"},
        {1, 3, 0, 0, 1, kErrorNotAllowed, "Cross-section effects with period GLS weights", ""},
        {3, 1, 0, 0, 1, kErrorNotAllowed, "Period effects with cross-section GLS weights", ""},
        {0, 2, 0, 6, 1, kErrorNotAllowed, "Selected GMM weighting method", "for cross-section SUR estimation"},
        {0, 4, 0, 1, 1, kErrorNotAllowed, "Selected GMM weighting method", "for period SUR estimation"},
        {9, 0, 0, 3, 1, kErrorNotAllowed, "Selected GMM weighting method", "with differenced cross-section effects"},
        {9, 0, 0, 8, 1, 0, "", ""},
    };
    for (const Case& c : kCases) {
        TsCxEstimatorSettings s;
        s.SetCase(c.effectsCase, c.weightType, c.gmm);
        s.covarianceMethod = c.covariance;
        s.balanced = c.balanced;
        // The label omits covariance, GMM code and balance, so "6/0" stands for two rows.
        const std::string label = std::to_string(c.effectsCase) + "/" + std::to_string(c.weightType);
        // Without the report flag no error is left.
        EXPECT_EQ(s.Validate(false), c.code == 0) << label;
        EXPECT_FALSE(ErrorPending()) << label;
        // The reporting call has to follow the silent one, because an error it leaves would fail
        // the ErrorPending check.
        EXPECT_EQ(s.Validate(true), c.code == 0) << label;
        EXPECT_EQ(ErrorCode(), c.code) << label;
        EXPECT_STREQ(CurrentError().subject.c_str(), c.subject) << label;
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail) << label;
        // The next row's silent call must start with no error pending.
        ClearError();
    }
    // Both a fixed and a random bit for one dimension come first of all.
    TsCxEstimatorSettings both;
    // Case 6 sets random bits 3, which overlap the fixed bit 1 added below. Weight type 1 with
    // random effects would be an error by itself, so getting the illegal specification code proves
    // that the overlap is checked first.
    both.SetCase(6, 1, 0);
    both.fixedBits = 1;
    EXPECT_FALSE(both.Validate(true));
    EXPECT_EQ(ErrorCode(), kErrorIllegalSpecification);
    EXPECT_STREQ(CurrentError().detail.c_str(), "cannot specify both fixed and random effects for the same component");
}

TEST_F(EstimatorSettingsTest, SettingsFromOptionsAndTheSample) {
    std::unique_ptr<PanelSampleStructure> unbalanced(grunfeld::Structure(true));
    EquationOptions options;
    options.items[0] = "COV=PERSUR";
    options.items[1] = "RANCALC=WK";
    options.items[2] = "ITER=NONE";
    TsCxEstimatorSettings s;
    // Case 5 has both fixed bits; together with the unbalanced sample this makes
    // IsUnbalancedTwoWay true.
    s.InitFromPanelOptions(*unbalanced, 5, 0, 0, options);
    EXPECT_EQ(s.balanced, 0);
    EXPECT_EQ(s.shape, 2);  // 10 firms, 20 years
    EXPECT_EQ(s.covarianceMethod, 6);
    EXPECT_EQ(s.randomMethod, 2);
    EXPECT_EQ(s.noIteration, 1);
    // No NODF was given, so the correction stays on.
    EXPECT_EQ(s.dfCorrection, 1);
    EXPECT_TRUE(s.IsUnbalancedTwoWay());

    EquationOptions nodf;
    nodf.items[0] = "NODF";
    TsCxEstimatorSettings pool;
    // The return value follows the degrees of freedom option: 0 with NODF, 1 without it. The shape
    // is 1 for the counts 30 and 5, where the first is larger, and 2 for 3 and 5, as for 10 firms
    // over 20 years.
    EXPECT_EQ(pool.SetFromOptionText(true, 30, 5, 1, 0, 0, nodf), 0);
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(pool.shape, 1);
    // Reusing the same object shows that neither the earlier NODF nor the earlier shape carries
    // over.
    EXPECT_EQ(pool.SetFromOptionText(true, 3, 5, 1, 0, 0, EquationOptions()), 1);
    EXPECT_EQ(pool.shape, 2);
}

TEST_F(EstimatorSettingsTest, DisplayNames) {
    EXPECT_EQ(TsCxEstimatorSettings::RandomMethodName(1), "Wallace and Hussain");
    EXPECT_EQ(TsCxEstimatorSettings::CovarianceMethodName(4), "Cross-section SUR (PCSE)");
    EXPECT_EQ(TsCxEstimatorSettings::GmmWeightName(8), "Difference specification");
    // A code without a name yields an empty string and also raises an internal error, which the
    // next line reads.
    EXPECT_EQ(TsCxEstimatorSettings::GmmWeightName(10), "");
    EXPECT_EQ(ErrorCode(), kErrorInternal);
}

}  // namespace
