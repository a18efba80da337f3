// Pedroni's and Kao's panel cointegration tests on Grunfeld's log
// investment and log firm value, against the statistics' formulas written
// in R (lm per firm, Bartlett long-run variances with bandwidth 2); the
// options and checks of a run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/error_codes_recent.h"
#include "estimation/panel/unit_root/panel_coint.h"
#include "grunfeld_fixture.h"
#include "stats/unit_root/urc_table.h"

namespace {

PanelCointTest GrunfeldRun(const std::vector<std::string>& items) {
    PanelCointTest run;
    run.options.ParseOptions("", items);
    run.names = {"LINV", "LVALUE"};
    run.levelsText = "LINV LVALUE";
    run.sections.resize(grunfeld::kFirms);
    for (int f = 0; f < grunfeld::kFirms; ++f) {
        CointCrossSection& s = run.sections[static_cast<size_t>(f)];
        s.label = std::to_string(f + 1);
        s.series.assign(2, {});
        for (int y = 0; y < grunfeld::kYears; ++y) {
            s.series[0].push_back(std::log(grunfeld::kInv[f * grunfeld::kYears + y]));
            s.series[1].push_back(std::log(grunfeld::kValue[f * grunfeld::kYears + y]));
        }
        s.inSample.assign(grunfeld::kYears, 1);
    }
    return run;
}

class PanelCointTestSuite : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        SetUrcTableFolder(OSTREL_URC_TABLE_FOLDER);
    }
    void TearDown() override {
        SetUrcTableFolder("");
        ClearError();
    }
};

// The seven standardised statistics, unweighted and weighted, with lag 1
// and bandwidth 2 (the R script: per firm e = resid(lm(y ~ x)), the PP
// step lm(diff(e) ~ 0 + e(-1)) with its Bartlett long-run variance over
// T, L of resid(lm(diff(y) ~ 0 + diff(x))) over T - 1, the ADF step with
// one lagged difference; then the sums of the statistics and
// (stat - sqrt(N) mu) / sqrt(v) with the intercept row for one regressor).
TEST_F(PanelCointTestSuite, PedroniMatchesItsFormulas) {
    PanelCointTest run = GrunfeldRun({"PEDRONI", "LAG=1", "BAND=2"});
    ASSERT_TRUE(run.Validate());
    ASSERT_TRUE(run.RunPedroni()) << ErrorCode();
    const double unweighted[7] = {0.182343637304921, 0.549604522437930, 0.259402905018355, -0.472483753565160,
                                  0.677916165472669, -0.805378341918007, -1.975254916018736};
    const double weighted[4] = {0.109180538700014, 0.377013764463880, 0.021229636032679, 0.008111021743410};
    for (int s = 0; s < 7; ++s) EXPECT_NEAR(run.pedroni[s][0], unweighted[s], 1e-8) << s;
    for (int s = 0; s < 4; ++s) EXPECT_NEAR(run.pedroni[s][2], weighted[s], 1e-8) << s;
    // Panel v is the right tail, the others the left.
    EXPECT_NEAR(run.pedroni[0][1], 0.42765652753, 1e-9);  // 1 - pnorm(0.182343637304921)
    EXPECT_NEAR(run.pedroni[6][1], 0.02411961335, 1e-9);  // pnorm(-1.975254916018736)
    EXPECT_NEAR(run.rhoPp[0], -0.158960175173895, 1e-10);
    EXPECT_NEAR(run.rhoAdf[0], -0.136053452292339, 1e-10);
    EXPECT_EQ(run.ppObs[0], 19);
    EXPECT_EQ(run.adfObs[0], 18);
}

// Three series with an intercept read row 8 of the moments: panel v is
// standardised as (stat - sqrt(N) 11.754) / sqrt(104.546).
TEST_F(PanelCointTestSuite, PedroniMomentsRows) {
    double mu = 0, v = 0;
    PedroniMoments(1, 2, 0, &mu, &v);
    EXPECT_EQ(mu, 11.754);
    EXPECT_EQ(v, 104.546);
    PedroniMoments(2, 7, 6, &mu, &v);
    EXPECT_EQ(mu, -4.217);
    EXPECT_EQ(v, 0.518);
}

// Kao with one lag (ADF) and without (DF, DF*): the within regression's
// residuals, the pooled test equation lm(D(e) ~ 0 + e(-1) [+ D(e(-1))]),
// and the averaged covariances of the demeaned differences (contemporaneous,
// and Bartlett with bandwidth 2).
TEST_F(PanelCointTestSuite, KaoMatchesItsFormulas) {
    PanelCointTest run = GrunfeldRun({"KAO", "LAG=1", "BAND=2"});
    ASSERT_TRUE(run.RunKao()) << ErrorCode();
    EXPECT_NEAR(run.rhoHat, -0.282502160459574, 1e-10);
    EXPECT_NEAR(run.tRho, -5.18435464419977, 1e-8);
    EXPECT_NEAR(run.sv2, 0.0533360188538085, 1e-12);
    EXPECT_NEAR(run.s0v2, 0.0380329047818973, 1e-12);
    EXPECT_NEAR(run.kao[1][2], -1.38438727903953, 1e-8);
    PanelCointTest zero = GrunfeldRun({"KAO", "LAG=0", "BAND=2"});
    ASSERT_TRUE(zero.RunKao()) << ErrorCode();
    const double expected[4] = {-1.6224182208670785, -0.8692768174225725, -0.3293761990771255,
                                -0.0726429017919073};
    EXPECT_NEAR(zero.kao[0][0], expected[0], 1e-8);
    EXPECT_NEAR(zero.kao[1][0], expected[1], 1e-8);
    EXPECT_NEAR(zero.kao[0][1], expected[2], 1e-8);
    EXPECT_NEAR(zero.kao[1][1], expected[3], 1e-8);
    // SAVE shapes: 4 x 2 without lags, 2 x 1 with; the probabilities are
    // the left tail, so a negative statistic is below one half.
    std::vector<double> values;
    int rows = 0, columns = 0;
    zero.SaveValues(&values, &rows, &columns);
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(columns, 2);
    EXPECT_LT(values[2], 0.5);
    run.SaveValues(&values, &rows, &columns);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 1);
    EXPECT_NEAR(values[1], 0.08311995099, 1e-8);  // pnorm(-1.38438727903953)
}

// The checks before a run, in their order.
TEST_F(PanelCointTestSuite, ValidateChecksInOrder) {
    const struct {
        int sections, series;
        std::vector<std::string> items;
        int code;
        const char* detail;
    } kCases[] = {
        {1, 2, {}, kErrorNeedsCrossSections, ""},
        {2, 1, {}, kErrorMoreThanOneSeries, ""},
        {2, 8, {"PEDRONI"}, kErrorPedroniTooManyVariables, ""},
        {2, 8, {"KAO"}, 0, ""},
        {2, 2, {"MAXLAG=X"}, kErrorInvalidSpecification, "for the maximum lag length."},
        {2, 2, {"LAG=X"}, kErrorInvalidSpecification, "for the number of lags."},
        {2, 2, {"BAND=-1"}, kErrorInvalidSpecification, "for the bandwidth."},
    };
    for (const auto& c : kCases) {
        ClearError();
        PanelCointTest run;
        run.options.ParseOptions("", c.items);
        // A lag text that is no number comes from the dialog's edit.
        if (c.detail == std::string("for the number of lags.")) run.options.userLagText = "X";
        ClearError();
        run.sections.resize(static_cast<size_t>(c.sections));
        run.names.assign(static_cast<size_t>(c.series), "X");
        EXPECT_EQ(run.Validate(), c.code == 0);
        EXPECT_EQ(ErrorCode(), c.code) << c.sections << " " << c.series;
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail);
    }
}

// The option words: LAG=2 gives the Engle-Granger lag and the Johansen
// interval "1 2", LAG=0 "0 0", a negative lag error 428; INFO=SC and BIC
// are Schwarz; DISP sets the display limit.
TEST_F(PanelCointTestSuite, OptionWords) {
    PanelCointOptions options;
    options.ParseOptions("", {"LAG=2", "INFO=AIC", "DISP=3"});
    EXPECT_EQ(options.userLagText, "2");
    EXPECT_EQ(options.lagIntervals, "1 2");
    EXPECT_EQ(options.criterion, 1);
    EXPECT_EQ(options.autoLag, 1);
    EXPECT_EQ(options.displayLimit, 3);
    options.ParseOptions("", {"LAG=0"});
    EXPECT_EQ(options.lagIntervals, "0 0");
    EXPECT_EQ(options.displayLimit, 500);
    for (const char* word : {"INFO=SC", "INFO=BIC"}) {
        PanelCointOptions o;
        o.criterion = 1;
        o.ParseOptions("", {word});
        EXPECT_EQ(o.criterion, 2) << word;
    }
    const struct {
        const char* item;
        int code;
        const char* subject;
        const char* detail;
    } kErrors[] = {{"LAG=-1", kErrorIllegalLagOrIndex, "", ": negative lags"},
                   {"INFO=XX", kErrorUnrecognizedOptionFor, "XX", "INFO in COINT"},
                   {"EXOG=QQ", kErrorUnrecognizedOptionFor, "QQ", "EXOG in COINT"},
                   {"HAC=ZZ", kErrorUnrecognizedOptionFor, "ZZ", "HAC in COINT"},
                   {"WORD", kErrorUnrecognizedOptionFor, "WORD", "COINT"}};
    for (const auto& e : kErrors) {
        ClearError();
        PanelCointOptions o;
        o.ParseOptions("", {e.item});
        EXPECT_EQ(ErrorCode(), e.code) << e.item;
        EXPECT_STREQ(CurrentError().subject.c_str(), e.subject) << e.item;
        EXPECT_STREQ(CurrentError().detail.c_str(), e.detail) << e.item;
    }
}

// Kao always has individual intercepts: TREND changes nothing.
TEST_F(PanelCointTestSuite, KaoIgnoresTheTrendChoice) {
    PanelCointTest a = GrunfeldRun({"KAO", "LAG=1", "BAND=2"});
    PanelCointTest b = GrunfeldRun({"KAO", "LAG=1", "BAND=2", "TREND"});
    ASSERT_TRUE(a.RunKao() && b.RunKao());
    EXPECT_EQ(a.kao[1][2], b.kao[1][2]);
}

}  // namespace
