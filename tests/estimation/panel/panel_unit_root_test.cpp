// The panel unit-root tests on the log firm values of Grunfeld's panel,
// against R (plm 2.6 with urca 1.3) and formulas written in R.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "estimation/panel/unit_root/panel_root_dialogs.h"
#include "estimation/panel/unit_root/panel_unit_root.h"
#include "grunfeld_fixture.h"
#include "stats/unit_root/urc_table.h"
#include "support/scoped_hook.h"
#include "support/build_paths.h"

namespace {

// The ten firms' log values, one cross-section each.
std::vector<PanelCrossSection> LogValues() {
    std::vector<PanelCrossSection> sections(grunfeld::kFirms);
    for (int f = 0; f < grunfeld::kFirms; ++f) {
        PanelCrossSection& s = sections[static_cast<size_t>(f)];
        s.label = std::to_string(f + 1);
        for (int y = 0; y < grunfeld::kYears; ++y) s.values.push_back(std::log(grunfeld::kValue[f * grunfeld::kYears + y]));
        s.inSample.assign(s.values.size(), 1);
    }
    return sections;
}

PanelUnitRootOptions Options(const std::vector<std::string>& items) {
    PanelUnitRootOptions options;
    EXPECT_TRUE(options.Parse(items));
    return options;
}

class PanelUnitRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        SetUrcTableFolder(CheckoutPath("app"));
    }
    void TearDown() override {
        SetUrcTableFolder("");
        ClearError();
    }
    // Prepares and runs the test of the options; false with the error.
    static bool Run(PanelUnitRootData& run) { return run.Prepare() && run.RunTests(); }
};

// Levin-Lin-Chu with one lag and bandwidth 2: plm's per-firm coefficients
// and residual variances and its pooled regression, from
//   l <- purtest(log(p$value), test = "levinlin", exo = "intercept", lags = 1, q = 2)
//   sapply(l$idres, function(r) r$rho); sapply(l$idres, function(r) r$sigma)^2
// and over the pooled normalised residuals of l$idres: X = sum(v^2),
// Y = sum(e v), delta = Y / X, sigma2 = sum((e - delta v)^2) / NT,
// t = delta / sqrt(sigma2 / X). The long-run variances of the demeaned
// difference divide by T - 1 (one degree of freedom for the intercept),
// where plm divides by T: from the Bartlett sums written in R.
TEST_F(PanelUnitRootTest, LevinLinChuMatchesPlmRegressions) {
    const double delta[10] = {-0.9485608020019621, -1.0286058058714733, -0.5683477594920248, -1.1649241768771195,
                              -0.0153008915839259, 0.0466899569237480,  -0.3153690813593446, -0.2190513951143533,
                              -0.4442424691254979, -0.9778754956233107};
    const double sigma2e[10] = {0.0377729493937048, 0.0146886292532262, 0.0200229677448057, 0.0454406579868595,
                                0.0177311226211232, 0.0114173103615230, 0.0175831766373203, 0.0258402263155476,
                                0.0362781393908368, 0.0113213545654840};
    const double sigma2y[10] = {0.03327439838392807, 0.02072367999733005, 0.04499819477453659, 0.05278727094222625,
                                0.01312183793557986, 0.00740460132779142, 0.02807184504974501, 0.07669332792407563,
                                0.03189789475586469, 0.01232230359242826};
    PanelUnitRootData run = PanelUnitRootData::FromSections(LogValues(), true, Options({"LLC", "LAG=1", "BAND=2"}));
    ASSERT_TRUE(Run(run)) << ErrorCode();
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(run.RowAt(i, 0), delta[i], 1e-8) << i;
        EXPECT_NEAR(run.RowAt(i, 1), sigma2e[i], 1e-10) << i;
        EXPECT_NEAR(run.RowAt(i, 2), sigma2y[i], 1e-10) << i;
        EXPECT_EQ(run.RowAt(i, 3), 1);
        EXPECT_EQ(run.RowAt(i, 5), 2);
        EXPECT_EQ(run.RowAt(i, 6), 18);
    }
    const double X = 442.200067133961454, Y = -75.518548389525947, sigma2 = 1.302216290923278;
    const double S = 11.336138953435341;
    EXPECT_NEAR(run.RowAt(10, 0), -0.170779142750895, 1e-9);
    EXPECT_NEAR(run.RowAt(10, 1), -3.147042943900225, 1e-8);
    EXPECT_NEAR(run.RowAt(10, 2), std::sqrt(sigma2), 1e-9);
    EXPECT_EQ(run.RowAt(10, 6), 180);
    // T-tilde 18 is below the first row: the T = 25 adjustments.
    double mu = 0, sig = 0;
    LlcAdjustmentFactors(1, 18, &mu, &sig);
    EXPECT_EQ(run.RowAt(10, 3), mu);
    ASSERT_EQ(run.resultCount, 1);
    EXPECT_EQ(run.results[0].code, kPanelRootLlc);
    const double tStar = (Y - 18 * mu * S) / (sig * std::sqrt(sigma2 * X));
    EXPECT_NEAR(run.results[0].values[0], tStar, 1e-8);
    // plm's z = 1.564888013 with the published adjustments and T-divided
    // long-run variances; ours agrees within the tables' differences.
    EXPECT_NEAR(run.results[0].values[0], 1.564888013, 0.3);
    EXPECT_EQ(run.results[0].values[5], 10);
    EXPECT_EQ(run.results[0].values[6], 180);
}

// Im-Pesaran-Shin with one lag: the individual ADF t-statistics of
// lm(D ~ L + l1) per firm, which are plm's
// sapply(purtest(x, test = "ips", exo = "intercept", lags = 1)$idres,
// function(r) r$trho) times sqrt(15 / 18): plm divides the residual sum of
// squares by T = 18 where the ADF t-ratio divides by T - k = 15. W against
// (sum(t) - 10 E) / sqrt(10 V) with plm's moments for T = 18 and one lag,
// plm:::adj.ips.wtbar.value(18, 1, "intercept") = (-1.5108, 0.9534):
// -1.32181779870354; ours are simulated, so within the tables' agreement.
const double kPlmIpsT[10] = {-2.893328920548882, -4.011360817483390, -2.487641279186015, -3.799901342194296,
                             -0.111671328582266, 0.725045227720250,  -1.963634976615115, -1.139616612486545,
                             -1.606003830240013, -3.732820704459963};

TEST_F(PanelUnitRootTest, ImPesaranShinMatchesPlm) {
    PanelUnitRootData run = PanelUnitRootData::FromSections(LogValues(), true, Options({"IPS", "LAG=1"}));
    ASSERT_TRUE(Run(run)) << ErrorCode();
    double sumT = 0;
    for (int i = 0; i < 10; ++i) {
        const double t = kPlmIpsT[i] * std::sqrt(15.0 / 18.0);
        EXPECT_NEAR(run.RowAt(i, 0), t, 1e-8) << i;
        EXPECT_EQ(run.RowAt(i, 6), 18);
        sumT += t;
    }
    EXPECT_EQ(run.results[0].code, kPanelRootIpsW);
    EXPECT_NEAR(run.results[0].values[0], -1.32181779870354, 0.05);
    EXPECT_NEAR(run.RowAt(10, 0), sumT / 10, 1e-9);
    // Lags other than 0 and no MATCH or SHOWTSTAT: no t-bar row.
    EXPECT_EQ(run.resultCount, 1);
    EXPECT_FALSE(run.ipsCoverageWarning);
}

// Fisher-ADF: -2 sum(log p) and sum(qnorm(p)) / sqrt(N) with the ADF
// t-statistics above and p <- sapply(t, function(t) punitroot(t, N = 18,
// trend = "c")) (urca); pchisq(35.4185228283006, 20, lower.tail = FALSE)
// and pnorm(-1.3388591918746).
TEST_F(PanelUnitRootTest, FisherAdfCombinesMacKinnonProbabilities) {
    const double p[10] = {0.1034323668182664, 0.0148365509341307, 0.1908337373209420, 0.0218251794560515,
                          0.9352440882082542, 0.9873337154892793, 0.3717898841549507, 0.7150267944707072,
                          0.5271559932971207, 0.0246272048220925};
    PanelUnitRootData run = PanelUnitRootData::FromSections(LogValues(), true, Options({"ADF", "LAG=1"}));
    ASSERT_TRUE(Run(run)) << ErrorCode();
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(run.RowAt(i, 0), p[i], 1e-6) << i;
    ASSERT_EQ(run.resultCount, 2);
    EXPECT_NEAR(run.results[0].values[0], 35.4185228283006, 1e-5);
    EXPECT_NEAR(run.results[0].values[1], 0.0179852281380162, 1e-7);
    EXPECT_NEAR(run.results[1].values[0], -1.3388591918746, 1e-6);
    EXPECT_NEAR(run.results[1].values[1], 0.0903082583668952, 1e-7);
    EXPECT_TRUE(run.fisherRan);
}

// Hadri with bandwidth 0: purtest(x, test = "hadri", exo = "intercept",
// dfcor = TRUE, Hcons = FALSE) and Hcons = TRUE.
TEST_F(PanelUnitRootTest, HadriMatchesPlm) {
    PanelUnitRootData run = PanelUnitRootData::FromSections(LogValues(), true, Options({"HADRI", "BAND=0"}));
    ASSERT_TRUE(Run(run)) << ErrorCode();
    ASSERT_EQ(run.resultCount, 2);
    EXPECT_NEAR(run.results[0].values[0], 17.6760879956, 1e-6);
    EXPECT_NEAR(run.results[1].values[0], 9.53513328253, 1e-6);
    EXPECT_NEAR(run.results[0].values[1], 0.0, 1e-12);
}

// Breitung with intercept and trend: the pooled coefficient, t and pairs
// of the transformation written in R (forward orthogonal e, v less its
// first value and the drift, both scaled by s = sqrt(SSR / (T - 1))).
TEST_F(PanelUnitRootTest, BreitungMatchesItsFormula) {
    const struct {
        const char* lag;
        double delta, t, pairs;
    } kCases[] = {{"LAG=0", -0.148671128185508, -2.786335230645443, 180},
                  {"LAG=1", -0.108751028757639, -2.101353568375940, 170}};
    for (const auto& c : kCases) {
        PanelUnitRootData run =
            PanelUnitRootData::FromSections(LogValues(), true, Options({"BREIT", "TREND", c.lag}));
        ASSERT_TRUE(Run(run)) << c.lag << " " << ErrorCode();
        EXPECT_NEAR(run.RowAt(10, 0), c.delta, 1e-9) << c.lag;
        EXPECT_NEAR(run.results[0].values[0], c.t, 1e-8) << c.lag;
        EXPECT_EQ(run.results[0].values[6], c.pairs) << c.lag;
    }
}

// The summary with an intercept: LLC, IPS, Fisher-ADF and Fisher-PP (no
// Breitung without a trend), in that order; with no deterministic terms
// IPS is left out.
TEST_F(PanelUnitRootTest, SummaryRunsTheTestsOfItsTerms) {
    const struct {
        const char* terms;
        std::vector<int> codes;
    } kCases[] = {{"CONST", {kPanelRootLlc, kPanelRootIpsW, kPanelRootFisherAdf, kPanelRootFisherPp}},
                  {"TREND", {kPanelRootLlc, kPanelRootBreitung, kPanelRootIpsW, kPanelRootFisherAdf, kPanelRootFisherPp}},
                  {"NONE", {kPanelRootLlc, kPanelRootFisherAdf, kPanelRootFisherPp}}};
    for (const auto& c : kCases) {
        PanelUnitRootData run = PanelUnitRootData::FromSections(LogValues(), true, Options({c.terms}));
        ASSERT_TRUE(Run(run)) << c.terms << " " << ErrorCode();
        ASSERT_EQ(run.resultCount, static_cast<int>(c.codes.size())) << c.terms;
        for (size_t k = 0; k < c.codes.size(); ++k) EXPECT_EQ(run.results[k].code, c.codes[k]) << c.terms;
    }
}

// The options' errors and the preparation's checks, with their details.
TEST_F(PanelUnitRootTest, OptionAndPreparationErrors) {
    const struct {
        std::vector<std::string> items;
        int code;
        const char* subject;
        const char* detail;
    } kCases[] = {
        {{"EXOG=QUAD"}, kErrorUnrecognizedOptionFor, "QUAD", "EXOG in UROOT"},
        {{"INFO=XYZ"}, kErrorUnrecognizedOptionFor, "XYZ", "INFO in UROOT"},
        {{"HAC=ZZ"}, kErrorUnrecognizedOptionFor, "ZZ", "HAC in UROOT"},
        {{"FOO=1"}, kErrorUnrecognizedOptionFor, "FOO", "UROOT"},
        {{"BAR"}, kErrorUnrecognizedOptionFor, "BAR", "UROOT"},
        {{"DIF=3"}, kErrorInvalidDifferenceOrder, "", ""},
        {{"LAG=2 4 1"}, kErrorMoreArguments, "", "in user-specified lags"},
        {{"LAG=1 2 3 4 5 6 7 8 9 10 11"}, kErrorTooManyArguments, "", "in user-specified lags"},
        {{"HADRI", "NONE"}, kErrorInvalidOption, "NONE", "for Hadri UROOT test"},
        {{"IPS", "NONE"}, kErrorInvalidOption, "NONE", "for IPS UROOT test"},
        {{"BREIT", "CONST"}, kErrorInvalidOption, "NONE or CONST", "for Breitung UROOT test"},
    };
    for (const auto& c : kCases) {
        ClearError();
        PanelUnitRootOptions options;
        if (options.Parse(c.items)) {
            PanelUnitRootData run = PanelUnitRootData::FromSections(LogValues(), true, options);
            run.Prepare();
        }
        EXPECT_EQ(ErrorCode(), c.code) << c.items[0];
        EXPECT_STREQ(CurrentError().subject.c_str(), c.subject) << c.items[0];
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail) << c.items[0];
    }
}

// Criterion names and lag lists: INFO=BIC is Schwarz, INFO=MSC modified
// Schwarz; a list of ten lags gives each firm its own.
TEST_F(PanelUnitRootTest, LagListsAndCriteria) {
    EXPECT_EQ(Options({"INFO=BIC"}).criterion, 2);
    EXPECT_EQ(Options({"INFO=MSC"}).criterion, 5);
    PanelUnitRootData run =
        PanelUnitRootData::FromSections(LogValues(), true, Options({"LLC", "LAG=0 1 2 0 1 2 0 1 2 -1"}));
    ASSERT_TRUE(Run(run)) << ErrorCode();
    for (int i = 0; i < 9; ++i) EXPECT_EQ(run.lag[static_cast<size_t>(i)], i % 3) << i;
    // The last firm's lag is chosen, up to its automatic maximum.
    EXPECT_GE(run.lag[9], 0);
    EXPECT_TRUE(run.userLagFlag && run.autoSelect);
}

// The maximum-lag rule runs on the longest gap-free stretch: 60
// observations with a gap before them, an intercept: 10.
TEST_F(PanelUnitRootTest, MaximumLagUsesTheLongestRun) {
    PanelCrossSection s;
    s.label = "A";
    for (int t = 0; t < 80; ++t) s.values.push_back(std::sin(t * 0.7) + t * 0.01);
    s.inSample.assign(80, 1);
    for (int t = 15; t < 20; ++t) s.inSample[static_cast<size_t>(t)] = 0;
    PanelUnitRootData run = PanelUnitRootData::FromSections({s, s}, true, PanelUnitRootOptions());
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(run.maxLag[0], 10);
    EXPECT_EQ(run.observations[0], 75);
}

// Too few observations everywhere: error 29 "for unit root test".
TEST_F(PanelUnitRootTest, OneObservationEachIsError29) {
    PanelCrossSection s;
    s.values = {1.0};
    s.inSample = {1};
    PanelUnitRootData::FromSections({s, s, s}, true, PanelUnitRootOptions());
    EXPECT_EQ(ErrorCode(), kErrorInsufficientObservations);
    EXPECT_STREQ(CurrentError().detail.c_str(), "for unit root test");
}

// The Levin-Lin-Chu adjustments below the first row and beyond the last.
TEST_F(PanelUnitRootTest, LevinLinChuAdjustmentsAtTheEnds) {
    double mu25 = 0, sd25 = 0, mu23 = 0, sd23 = 0;
    LlcAdjustmentFactors(1, 25, &mu25, &sd25);
    LlcAdjustmentFactors(1, 23, &mu23, &sd23);
    EXPECT_EQ(mu23, mu25);
    EXPECT_EQ(sd23, sd25);
    double mu100 = 0, sd100 = 0, mu250 = 0, sd250 = 0, mu300 = 0, sd300 = 0;
    LlcAdjustmentFactors(1, 100, &mu100, &sd100);
    LlcAdjustmentFactors(1, 250, &mu250, &sd250);
    LlcAdjustmentFactors(1, 300, &mu300, &sd300);
    // Along the line through the 100 and 250 rows, bounded by the limits.
    EXPECT_NEAR(mu300, std::min(mu250 + (mu100 - mu250) / -150 * 50, -0.5), 1e-12);
    EXPECT_NEAR(sd300, std::max(sd250 + (sd100 - sd250) / -150 * 50, 0.707106781186548), 1e-12);
}

// The coverage warning of the moments table: lag 5 over 19 observations.
TEST_F(PanelUnitRootTest, ImPesaranShinCoverageWarning) {
    std::vector<PanelCrossSection> sections = LogValues();
    PanelUnitRootData run = PanelUnitRootData::FromSections(sections, true, Options({"IPS", "LAG=5"}));
    ASSERT_TRUE(Run(run)) << ErrorCode();
    EXPECT_EQ(run.RowAt(0, 6), 14);
    EXPECT_TRUE(run.ipsCoverageWarning);
}

// The dialog's suggestions from the shortest cross-section: lags 1, 2, 4
// with 60 and 100 as limits; bandwidth floor(4 (b/100)^(2/9)), 2 below 3.
TEST_F(PanelUnitRootTest, DialogSuggestions) {
    const struct {
        int observations, lag, bandwidth;
    } kCases[] = {{0, 0, 2}, {20, 1, 2}, {50, 1, 3}, {60, 1, 3}, {61, 2, 3}, {100, 2, 4}, {101, 4, 4}, {200, 4, 4}};
    for (const auto& c : kCases) {
        EXPECT_EQ(SuggestedPanelLag(c.observations), c.lag) << c.observations;
        EXPECT_EQ(SuggestedPanelBandwidth(c.observations), c.bandwidth) << c.observations;
    }
}

// An unbalanced panel: log employment of nine firms of plm's EmplUK with
// 7, 8 and 9 years (firms 1-3, 104-106, 127-129), from
//   d <- EmplUK[EmplUK$firm %in% c(1:3, 104:106, 127:129), ]
//   r <- purtest(log(pdata.frame(d, index = c("firm", "year"))$emp),
//                test = "ips", exo = "intercept", lags = 0)
// whose sapply(r$idres, function(z) z$trho) divide the residual sum of
// squares by T (ours by T - 2); the Fisher-ADF p-values are urca's
// punitroot(t, N = T, trend = "c") of the lm t-ratios, with
// -2 sum(log(p)), pchisq(., 18, lower.tail = FALSE), sum(qnorm(p)) / 3
// and pnorm(.).
TEST_F(PanelUnitRootTest, UnbalancedPanelMatchesPlm) {
    const std::vector<std::vector<double>> employment = {
        {1.61760445526316, 1.72276657988396, 1.61243340147372, 1.55074895850324, 1.40927817307831, 1.15246892987322,
         1.07704814481221},
        {4.26716277158425, 4.25763899593873, 4.26152426591794, 4.27709655414334, 4.29985357503614, 4.28246868209339,
         4.22709645528243},
        {2.95261598248036, 2.96733285047262, 2.99071973173045, 3.00766084441926, 2.97399778140798, 2.89729220074074,
         2.82435065679837},
        {0.327863862084613, 0.376379527213068, 0.474369086755376, 0.531804030151182, 0.524136637825663,
         0.43567095016523, 0.44660705143934, 0.447246642123119},
        {-1.23443197744638, -1.23100147671386, -1.18744346958784, -1.13010292479973, -1.17441403444685,
         -1.24479483356841, -1.33941081338898, -1.39836698283999},
        {0.651804217025563, 0.695644110633843, 0.718327527846946, 0.738120546202677, 0.746213901496638,
         0.711478088152866, 0.7070501350386, 0.677525799656989},
        {0.129272335704139, 0.0620353909194527, 0.126632650933366, 0.241376319575269, 0.412109650826833,
         0.417393678973438, 0.427226599889677, 0.400787518557053, 0.463104887554579},
        {0.531804030151182, 0.606499373834273, 0.696142689539744, 0.719302138036796, 0.574926549172514,
         0.458689869345462, 0.388657989791783, 0.363948427905231, 0.28292075535007},
        {-0.263965532813632, -0.239527030564734, -0.218155984927549, -0.146182487029934, -0.0822952427268302,
         -0.094310646504209, -0.138113313610691, -0.134674891884954, -0.160168752152821}};
    const double plmT[9] = {0.609597907501888,  -1.296761783583643, 0.923901673102354,
                            -2.577967162356246, 0.399833043665202,  -2.505828511808999,
                            -0.751017743510610, 0.117380413521294,  -2.074450328526010};
    const double p[9] = {0.965962315249159, 0.652304730963596, 0.978391492684366,
                         0.226318315885117, 0.959386488423857, 0.243398085504254,
                         0.804163232515744, 0.941817232153631, 0.356019987898168};
    std::vector<PanelCrossSection> sections(employment.size());
    for (size_t f = 0; f < employment.size(); ++f) {
        sections[f].label = std::to_string(f + 1);
        sections[f].values = employment[f];
        sections[f].inSample.assign(employment[f].size(), 1);
    }
    PanelUnitRootData ips = PanelUnitRootData::FromSections(sections, true, Options({"IPS", "LAG=0"}));
    ASSERT_TRUE(Run(ips)) << ErrorCode();
    for (int i = 0; i < 9; ++i) {
        const double T = static_cast<double>(employment[static_cast<size_t>(i)].size() - 1);
        EXPECT_EQ(ips.RowAt(i, 6), T) << i;
        EXPECT_NEAR(ips.RowAt(i, 0), plmT[i] * std::sqrt((T - 2) / T), 1e-8) << i;
    }
    EXPECT_FALSE(ips.equalObservations);
    EXPECT_TRUE(ips.ipsCoverageWarning);
    PanelUnitRootData fisher = PanelUnitRootData::FromSections(sections, true, Options({"ADF", "LAG=0"}));
    ASSERT_TRUE(Run(fisher)) << ErrorCode();
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(fisher.RowAt(i, 0), p[i], 1e-6) << i;
    EXPECT_NEAR(fisher.results[0].values[0], 9.4694315556067, 1e-5);
    EXPECT_NEAR(fisher.results[0].values[1], 0.94785662930718, 1e-6);
    EXPECT_NEAR(fisher.results[1].values[0], 2.19750551098727, 1e-6);
    EXPECT_NEAR(fisher.results[1].values[1], 0.986007818338018, 1e-6);
    EXPECT_EQ(fisher.results[0].values[6], 3 * 6 + 3 * 7 + 3 * 8);
}

// The t-bar row follows the W row when every lag is 0 and more than four
// cross-sections remain outside a summary, or whenever MATCH or SHOWTSTAT
// asks; its value is the mean t and its critical values the table's at
// the mean observation count. MATCH also divides the Levin-Lin-Chu
// residual variance by T - 1.
TEST_F(PanelUnitRootTest, TbarRowAndMatch) {
    const struct {
        int firms;
        std::vector<std::string> items;
        bool tbar;
    } kCases[] = {{10, {"IPS", "LAG=0"}, true},
                  {5, {"IPS", "LAG=0"}, true},
                  {4, {"IPS", "LAG=0"}, false},
                  {4, {"IPS", "LAG=0", "SHOWTSTAT"}, true},
                  {4, {"IPS", "LAG=0", "MATCH"}, true},
                  {10, {"IPS", "LAG=1"}, false}};
    for (const auto& c : kCases) {
        std::vector<PanelCrossSection> sections = LogValues();
        sections.resize(static_cast<size_t>(c.firms));
        PanelUnitRootData run = PanelUnitRootData::FromSections(sections, true, Options(c.items));
        ASSERT_TRUE(Run(run)) << c.firms << " " << ErrorCode();
        ASSERT_EQ(run.resultCount, c.tbar ? 2 : 1) << c.firms << " " << c.items.back();
        EXPECT_EQ(run.results[0].code, kPanelRootIpsW);
        if (!c.tbar) continue;
        EXPECT_EQ(run.results[1].code, kPanelRootIpsTbar);
        EXPECT_NEAR(run.results[1].values[0], run.RowAt(c.firms, 0), 1e-12);
        EXPECT_EQ(run.results[1].values[3], IpsTbarCriticalValue(19, c.firms, false, 5));
        EXPECT_TRUE(IsNA(run.results[1].values[1]));
    }
    PanelUnitRootData plain = PanelUnitRootData::FromSections(LogValues(), true, Options({"LLC", "LAG=1", "BAND=2"}));
    PanelUnitRootData match =
        PanelUnitRootData::FromSections(LogValues(), true, Options({"LLC", "LAG=1", "BAND=2", "MATCH"}));
    ASSERT_TRUE(Run(plain) && Run(match));
    EXPECT_NEAR(match.RowAt(0, 1), plain.RowAt(0, 1) * 18 / 17, 1e-14);
}

std::vector<std::string>& StatusLines() {
    static std::vector<std::string> lines;
    return lines;
}

// The status bar follows a run: the lag determination, then the summary's
// tests as one run from 0 to 100%, each test's first report where its
// share starts (Levin-Lin-Chu at 0, Im-Pesaran-Shin at 40, Fisher-ADF at
// 60 and Fisher-PP at 80%; no Breitung without a trend); a single test
// under its own text.
TEST_F(PanelUnitRootTest, ProgressInTheStatusBar) {
    ObjectWindowAccess access = GetObjectWindowAccess();
    access.SetStatusMessage = [](const char* text) { StatusLines().push_back(text); };
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> hook(access);
    StatusLines().clear();
    PanelUnitRootData summary = PanelUnitRootData::FromSections(LogValues(), true, Options({}));
    ASSERT_TRUE(Run(summary)) << ErrorCode();
    auto shown = [](const std::string& line) {
        for (const std::string& s : StatusLines())
            if (s == line) return true;
        return false;
    };
    ASSERT_FALSE(StatusLines().empty());
    EXPECT_EQ(StatusLines()[0], "Determining lags ... 0.0% done");
    for (const char* line : {"Panel unit root test ... 0.0% done", "Panel unit root test ... 40.0% done",
                             "Panel unit root test ... 60.0% done", "Panel unit root test ... 80.0% done"})
        EXPECT_TRUE(shown(line)) << line;
    EXPECT_FALSE(shown("Panel unit root test ... 20.0% done"));
    StatusLines().clear();
    PanelUnitRootData hadri = PanelUnitRootData::FromSections(LogValues(), true, Options({"HADRI", "BAND=0"}));
    ASSERT_TRUE(Run(hadri)) << ErrorCode();
    EXPECT_TRUE(shown("Determining bandwidth ... 0.0% done"));
    EXPECT_TRUE(shown("Hardri test ... 0.0% done"));
}

}  // namespace
