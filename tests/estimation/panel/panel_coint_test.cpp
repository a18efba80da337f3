// Pedroni's and Kao's panel cointegration tests on Grunfeld's log
// investment and log firm value and on a simulated cointegrated panel of
// three series, against the statistics' formulas written in R
// (tests/estimation/panel/panel_coint_formulas.R: lm per firm, Bartlett
// long-run variances with a fixed bandwidth); the options and checks of a
// run.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "estimation/panel/unit_root/panel_coint.h"
#include "grunfeld_fixture.h"
#include "output/table/dense_table.h"
#include "stats/unit_root/urc_table.h"
#include "support/build_paths.h"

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

// Six cross-sections of 40 observations: y = 0.3 i + 1.5 x1 - 0.8 x2 + u
// with random-walk x1, x2 and u = 0.4 u(-1) + shock, the shocks the sum
// of four Park-Miller uniforms less 2 (seed 20231; the R script draws the
// same stream in the same order: x1, x2, u at each t of each i).
PanelCointTest SimulatedRun(const std::vector<std::string>& items) {
    PanelCointTest run;
    run.options.ParseOptions("", items);
    run.names = {"Y", "X1", "X2"};
    run.levelsText = "Y X1 X2";
    double state = 20231;
    auto uniform = [&state]() {
        state = std::fmod(16807 * state, 2147483647.0);
        return state / 2147483647.0;
    };
    auto shock = [&uniform]() { return uniform() + uniform() + uniform() + uniform() - 2; };
    run.sections.resize(6);
    for (int i = 0; i < 6; ++i) {
        CointCrossSection& s = run.sections[static_cast<size_t>(i)];
        s.label = std::to_string(i + 1);
        s.series.assign(3, {});
        double x1 = 0, x2 = 0, u = 0;
        for (int t = 0; t < 40; ++t) {
            x1 += shock();
            x2 += shock();
            u = 0.4 * u + shock();
            s.series[0].push_back(0.3 * (i + 1) + 1.5 * x1 - 0.8 * x2 + u);
            s.series[1].push_back(x1);
            s.series[2].push_back(x2);
        }
        s.inSample.assign(40, 1);
    }
    return run;
}

class PanelCointTestSuite : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        SetUrcTableFolder(CheckoutPath("app"));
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

// On the simulated cointegrated panel of three series with an intercept
// (row 8 of the moments: panel v is standardised as
// (stat - sqrt(N) 11.754) / sqrt(104.546)), lag 1 and bandwidth 3: every
// statistic rejects, panel v in its right tail.
TEST_F(PanelCointTestSuite, PedroniOnACointegratedPanel) {
    PanelCointTest run = SimulatedRun({"PEDRONI", "LAG=1", "BAND=3"});
    ASSERT_TRUE(run.Validate());
    ASSERT_TRUE(run.RunPedroni()) << ErrorCode();
    const double unweighted[7] = {3.18806621029519,  -5.10680244692542, -5.32080218313576, -3.29887932365984,
                                  -4.40777753880907, -6.28074633356355, -3.72934992689114};
    const double weighted[4] = {3.14236632899856, -5.20851894591712, -5.42039088223755, -3.28283341784197};
    for (int s = 0; s < 7; ++s) EXPECT_NEAR(run.pedroni[s][0], unweighted[s], 1e-8) << s;
    for (int s = 0; s < 4; ++s) EXPECT_NEAR(run.pedroni[s][2], weighted[s], 1e-8) << s;
    EXPECT_NEAR(run.pedroni[0][1], 0.000716138681117973, 1e-12);  // 1 - pnorm(3.18806621029519)
    // The SAVE matrix: 4 rows (statistic, probability, weighted statistic,
    // weighted probability) of the 7 statistics; the group columns repeat
    // the unweighted values.
    std::vector<double> values;
    int rows = 0, columns = 0;
    run.SaveValues(&values, &rows, &columns);
    ASSERT_EQ(rows, 4);
    ASSERT_EQ(columns, 7);
    EXPECT_EQ(values[0], run.pedroni[0][0]);
    EXPECT_EQ(values[2 * 7 + 1], run.pedroni[1][2]);
    EXPECT_EQ(values[2 * 7 + 5], values[5]);
}

// The moments table's telling rows.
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
// and the averaged second moments of the differences (contemporaneous,
// and Bartlett with bandwidth 2).
TEST_F(PanelCointTestSuite, KaoMatchesItsFormulas) {
    PanelCointTest run = GrunfeldRun({"KAO", "LAG=1", "BAND=2"});
    ASSERT_TRUE(run.RunKao()) << ErrorCode();
    EXPECT_NEAR(run.rhoHat, -0.2825021604595738, 1e-10);
    EXPECT_NEAR(run.tRho, -5.1843546441997654, 1e-8);
    EXPECT_NEAR(run.sv2, 0.0554832657783161, 1e-12);
    EXPECT_NEAR(run.s0v2, 0.0438531198334118, 1e-12);
    EXPECT_NEAR(run.kao[1][2], -1.7823694947186415, 1e-8);
    PanelCointTest zero = GrunfeldRun({"KAO", "LAG=0", "BAND=2"});
    ASSERT_TRUE(zero.RunKao()) << ErrorCode();
    const double expected[4] = {-1.6224182208670785, -0.8692768174225725, -0.6994129244942968,
                                -0.3341301621101205};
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
    EXPECT_NEAR(values[1], 0.0373444983580813, 1e-8);  // pnorm(-1.7823694947186415)
}

// Three series invert the lower block of the covariances. DF and DF*
// without lags, ADF with two lags, bandwidth 3; automatic lags over 40
// residuals per cross-section search up to trunc(12 * 0.4^0.25) = 9.
TEST_F(PanelCointTestSuite, KaoOnACointegratedPanel) {
    PanelCointTest zero = SimulatedRun({"KAO", "LAG=0", "BAND=3"});
    ASSERT_TRUE(zero.RunKao()) << ErrorCode();
    EXPECT_NEAR(zero.sv2, 0.445933452180445, 1e-11);
    EXPECT_NEAR(zero.s0v2, 0.221037064864626, 1e-11);
    EXPECT_NEAR(zero.kao[0][0], -14.816143656330345, 1e-8);
    EXPECT_NEAR(zero.kao[1][0], -7.095838125239535, 1e-8);
    EXPECT_NEAR(zero.kao[0][1], -7.009839479728897, 1e-8);
    EXPECT_NEAR(zero.kao[1][1], -5.506149107688832, 1e-8);
    PanelCointTest two = SimulatedRun({"KAO", "LAG=2", "BAND=3"});
    ASSERT_TRUE(two.RunKao()) << ErrorCode();
    EXPECT_NEAR(two.rhoHat, -0.634965666442641, 1e-10);
    EXPECT_NEAR(two.kao[1][2], -6.548391715110474, 1e-8);
    PanelCointTest automatic = SimulatedRun({"KAO", "INFO=SIC", "BAND=3"});
    ASSERT_TRUE(automatic.RunKao()) << ErrorCode();
    EXPECT_EQ(automatic.minObs, 40);
    EXPECT_EQ(automatic.kaoMaxLag, 9);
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

// The Fisher combination of the Johansen p-values for each r: -2 sum(log p)
// on 2N' degrees of freedom (R: pchisq(-2 * (log(0.1) + log(0.2)), 4,
// lower.tail = FALSE) = 0.098240460108563); a p-value of 0 gives an
// infinite statistic with probability 0; with no contributing
// cross-section the statistic and its probability are NA. SAVE holds the
// four rows for each of the n = 2 hypotheses.
TEST_F(PanelCointTestSuite, FisherCombination) {
    PanelCointTest run = GrunfeldRun({"FISHER"});
    run.sections.resize(2);
    run.fisher.assign(static_cast<size_t>((4 * 2 + 8) * 2), -9.0);
    const double inf = std::numeric_limits<double>::infinity();
    run.FisherCombine({std::log(0.1) + std::log(0.2), -inf}, {2, 2}, {std::log(0.3), 0}, {1, 0});
    EXPECT_NEAR(run.FisherValue(0, 0), 7.82404601085629, 1e-12);
    EXPECT_NEAR(run.FisherValue(1, 0), 0.098240460108563, 1e-12);
    EXPECT_NEAR(run.FisherValue(2, 0), 2.40794560865187, 1e-12);
    EXPECT_NEAR(run.FisherValue(3, 0), 0.3, 1e-12);
    EXPECT_TRUE(std::isinf(run.FisherValue(0, 1)));
    EXPECT_EQ(run.FisherValue(1, 1), 0.0);
    EXPECT_TRUE(IsNA(run.FisherValue(2, 1)));
    EXPECT_TRUE(IsNA(run.FisherValue(3, 1)));
    std::vector<double> values;
    int rows = 0, columns = 0;
    run.SaveValues(&values, &rows, &columns);
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(values[1 * 2 + 0], run.FisherValue(1, 0));
}

// DISP=5 lists four cross-sections in each block of the Pedroni table,
// then the truncation row; the cross-sections beyond are left out.
TEST_F(PanelCointTestSuite, PedroniTableStopsAtTheDisplayLimit) {
    PanelCointTest run = SimulatedRun({"PEDRONI", "LAG=1", "BAND=3", "DISP=5"});
    ASSERT_TRUE(run.RunPedroni()) << ErrorCode();
    std::unique_ptr<Table> table(run.WritePedroniTable());
    ASSERT_TRUE(table);
    auto& dense = dynamic_cast<DenseTable&>(*table);
    int truncated = 0, fourth = 0, fifth = 0;
    for (int r = 0; r < dense.GetRowCount(); ++r) {
        vstring* first = dense.GetCellText(0, r, 0);
        vstring* second = dense.GetCellText(1, r, 0);
        if (first && std::string(first->c_str()) == "4") ++fourth;
        if (first && std::string(first->c_str()) == "5") ++fifth;
        if (second && std::string(second->c_str()) == "Report results truncated at cross section # 5") ++truncated;
    }
    EXPECT_EQ(truncated, 2);
    EXPECT_EQ(fourth, 2);
    EXPECT_EQ(fifth, 0);
}

// A user lag that leaves no room (35 + 4 terms + 1 >= 40 observations)
// drops every cross-section from the parametric part only: the panel and
// group ADF statistics are NA, the others are those of any lag.
TEST_F(PanelCointTestSuite, PedroniWithoutAdfCrossSections) {
    PanelCointTest run = SimulatedRun({"PEDRONI", "LAG=35", "BAND=3"});
    ASSERT_TRUE(run.RunPedroni()) << ErrorCode();
    EXPECT_TRUE(IsNA(run.pedroni[3][0]));
    EXPECT_TRUE(IsNA(run.pedroni[3][2]));
    EXPECT_TRUE(IsNA(run.pedroni[6][0]));
    EXPECT_NEAR(run.pedroni[0][0], 3.18806621029519, 1e-8);
    EXPECT_NEAR(run.pedroni[5][0], -6.28074633356355, 1e-8);
    std::unique_ptr<Table> table(run.WritePedroniTable());
    ASSERT_TRUE(table);
    auto& dense = dynamic_cast<DenseTable&>(*table);
    // The first column's rows joined, as the wrapped (and indented) lines
    // read, one blank between words.
    std::string text;
    for (int r = 0; r < dense.GetRowCount(); ++r)
        if (vstring* cell = dense.GetCellText(0, r, 0))
            for (char c : std::string(cell->c_str()) + " ")
                if (c != ' ' || (!text.empty() && text.back() != ' ')) text += c;
    EXPECT_NE(text.find("6 in non-parametric (PP) test; 0 (6 dropped) parametric (ADF) test"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("Augmented Dickey-Fuller results (parametric)"), std::string::npos);
}

}  // namespace
