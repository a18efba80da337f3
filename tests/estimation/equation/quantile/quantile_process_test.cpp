// The quantile process: the lists of quantiles the views build, their
// checks, the restriction matrices, and the joint sandwich estimates with
// the slope and symmetry Wald statistics formed in R from rq's process.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "estimation/equation/quantile/quantile_process.h"
#include "quantile_data.h"

namespace {

QregProcessOptions Options(QregProcessView view, const char* arguments, const char* option = nullptr) {
    OptionList items;
    if (option) items.Add(option);
    QregProcessOptions options;
    options.Init(view, arguments, items);
    return options;
}

TEST(QuantileProcessTest, QuantileListsOfTheViews) {
    const struct {
        QregProcessView view;
        const char* arguments;
        const char* option;
        double tau;
        std::vector<double> expected;
    } kCases[] = {
        // Four quantiles at the median: 0.5 occurs once.
        {QregProcessView::kSlope, "", nullptr, 0.5, {0.25, 0.5, 0.75}},
        {QregProcessView::kSymmetry, "", nullptr, 0.5, {0.25, 0.5, 0.75}},
        {QregProcessView::kSymmetry, "", nullptr, 0.3, {0.25, 0.3, 0.5, 0.7, 0.75}},
        {QregProcessView::kSymmetry, "", "n=0", 0.3, {0.3, 0.5, 0.7}},
        {QregProcessView::kSymmetry, "0.1 0.2", nullptr, 0.5, {0.1, 0.2, 0.5, 0.8, 0.9}},
        // The equation's tau in a user list is not repeated.
        {QregProcessView::kSlope, "0.9 0.3 0.300000000001", nullptr, 0.3, {0.3, 0.9}},
        {QregProcessView::kProcess, "", "n=5", 0.5, {0.2, 0.4, 0.5, 0.6, 0.8}},
    };
    for (const auto& c : kCases) {
        std::vector<double> list;
        ClearError();
        ASSERT_TRUE(BuildQuantileList(list, Options(c.view, c.arguments, c.option), c.tau, 2)) << c.arguments;
        ASSERT_EQ(list.size(), c.expected.size()) << c.arguments;
        for (size_t i = 0; i < list.size(); ++i) EXPECT_NEAR(list[i], c.expected[i], 1e-12) << c.arguments;
    }
}

TEST(QuantileProcessTest, InvalidQuantileListsAndOptions) {
    const struct {
        QregProcessView view;
        const char* arguments;
        const char* option;
        int code;
        const char* subject;
    } kCases[] = {
        {QregProcessView::kSlope, "0.3 1", nullptr, kErrorMustBeBetweenZeroAndOne, "Quantile values"},
        {QregProcessView::kSlope, "0 0.3", nullptr, kErrorMustBeBetweenZeroAndOne, "Quantile values"},
        {QregProcessView::kSlope, "0.3 NA", nullptr, kErrorMissingValue, ""},
        {QregProcessView::kSlope, "0.5", nullptr, kErrorInsufficientQuantiles, ""},
        {QregProcessView::kSymmetry, "0.5", nullptr, kErrorInsufficientQuantiles, ""},
        {QregProcessView::kSlope, "0.3 xyz", nullptr, kErrorInvalidSpecification, ""},
    };
    for (const auto& c : kCases) {
        std::vector<double> list;
        ClearError();
        EXPECT_FALSE(BuildQuantileList(list, Options(c.view, c.arguments, c.option), 0.5, 2)) << c.arguments;
        EXPECT_EQ(ErrorCode(), c.code) << c.arguments;
        EXPECT_STREQ(CurrentError().subject.c_str(), c.subject) << c.arguments;
    }
    ClearError();
    EXPECT_FALSE(Options(QregProcessView::kSlope, "", "n=501").Validate());
    EXPECT_EQ(ErrorCode(), kErrorInvalidSpecification);
    ClearError();
    EXPECT_FALSE(Options(QregProcessView::kProcess, "", "size=1.5").Validate());
    EXPECT_EQ(ErrorCode(), kErrorInvalidSpecification);
    ClearError();
    EXPECT_TRUE(Options(QregProcessView::kSlope, "", "n=500").Validate());
    // 1001 coefficients are too many for a test.
    std::vector<double> list;
    EXPECT_FALSE(BuildQuantileList(list, Options(QregProcessView::kProcess, "", "n=500"), 0.5, 3));
    EXPECT_EQ(ErrorCode(), kErrorTooManyCoefficients);
    ClearError();
}

TEST(QuantileProcessTest, OptionsAViewDoesNotReadAreRefused) {
    const struct {
        QregProcessView view;
        const char* option;
        const char* detail;  // empty: the view takes the option
    } kCases[] = {
        {QregProcessView::kSlope, "quants=3", "QRSLOPE"},
        {QregProcessView::kProcess, "quants=3", "QRPROCESS"},
        {QregProcessView::kSymmetry, "quants", "QRSYMM"},
        // The confidence size and the graph belong to the process view.
        {QregProcessView::kSlope, "size=0.9", "QRSLOPE"},
        {QregProcessView::kSymmetry, "graph", "QRSYMM"},
        {QregProcessView::kProcess, "SIZE=0.9", ""},
        {QregProcessView::kProcess, "graph", ""},
        {QregProcessView::kSlope, "N=5", ""},
        {QregProcessView::kSymmetry, "incpt", ""},
        {QregProcessView::kSlope, "coefout=cm", ""},
    };
    for (const auto& c : kCases) {
        ClearError();
        OptionList items;
        items.Add(c.option);
        QregProcessOptions options;
        const bool taken = options.Init(c.view, "", items);
        EXPECT_EQ(taken, *c.detail == '\0') << c.option;
        if (taken) {
            EXPECT_FALSE(ErrorPending()) << c.option;
            continue;
        }
        EXPECT_EQ(ErrorCode(), kErrorUnrecognizedOptionFor) << c.option;
        EXPECT_STREQ(CurrentError().subject.c_str(), c.option);
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail);
    }
    ClearError();
}

TEST(QuantileProcessTest, RestrictionCounts) {
    int q = 0;
    // Three quantiles and three coefficients, the constant first: 2 (k - 1).
    const std::vector<double> slopes = SlopeRestrictions(3, 3, 0, &q);
    EXPECT_EQ(q, 4);
    // Row 0: b_1(tau_1) - b_1(tau_2).
    EXPECT_EQ(slopes[1], 1.0);
    EXPECT_EQ(slopes[4], -1.0);
    SymmetryRestrictions(3, 3, 0, false, &q);
    EXPECT_EQ(q, 3);
    const std::vector<double> intercept = SymmetryRestrictions(5, 2, 0, true, &q);
    EXPECT_EQ(q, 2);
    // Row 0: b_0(tau_1) + b_0(tau_5) - 2 b_0(0.5).
    EXPECT_EQ(intercept[0], 1.0);
    EXPECT_EQ(intercept[8], 1.0);
    EXPECT_EQ(intercept[4], -2.0);
}

TEST(QuantileProcessTest, JointSandwichAndWaldStatisticsMatchR) {
    // R, for taus 0.25, 0.5, 0.75: B <- sapply(taus, function(t) coef(rq(y ~ x, tau=t, method="br")));
    // per quantile H_i^-1 from f = pmax(0, 2h/(X(b(t+h) - b(t-h)) - eps^(2/3))) with
    // h = bandwidth.rq(t, 60, hs=TRUE); V_ij = (min(t_i, t_j) - t_i t_j) H_i^-1 X'X H_j^-1;
    // W = (Rb)'(R V R')^-1 Rb with R = kronecker(D, c(0, 1)) for the slopes and
    // kronecker(c(1, -2, 1), diag(2)) for symmetry. anova.rq(..., test="Wald",
    // joint=TRUE, se="nid", iid=FALSE) gives Tn = 3.454988 = W / 2.
    const QregProblem problem = quantile_data::Problem();
    QregSettings settings;
    settings.covariance = 1;
    settings.sparsity = 0;
    std::vector<double> b, v;
    ClearError();
    ASSERT_TRUE(EstimateQuantileProcess(b, v, {0.25, 0.5, 0.75}, {0.0, 0.0}, problem, settings, QregBootstrapSpec{}));
    const double coefficients[] = {1.05998491135, 1.43379856658, 2.60457762359,
                                   1.10754553339, 3.01036333554, 1.21222148687};
    const double errors[] = {0.443688401, 0.1112549657, 0.4000483115, 0.1373052487, 0.2520220484, 0.1697274535};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(b[static_cast<size_t>(i)], coefficients[i], 1e-10);
        EXPECT_NEAR(std::sqrt(v[static_cast<size_t>(i * 6 + i)]), errors[i], 1e-6);
    }
    int q = 0;
    const std::vector<double> slopes = SlopeRestrictions(3, 2, 0, &q);
    WaldResult slope = WaldTestOfRestrictions(slopes, q, b, v);
    EXPECT_NEAR(slope.statistic, 6.909975463, 1e-6);
    EXPECT_NEAR(slope.probability, 0.03158769188, 1e-8);
    EXPECT_NEAR(slope.rb[0], 0.3262530332, 1e-9);
    EXPECT_NEAR(std::sqrt(slope.c[0]), 0.1248352702, 1e-7);
    const std::vector<double> all = SymmetryRestrictions(3, 2, 0, false, &q);
    WaldResult symmetry = WaldTestOfRestrictions(all, q, b, v);
    EXPECT_NEAR(symmetry.statistic, 4.172110629, 1e-6);
    const std::vector<double> constant = SymmetryRestrictions(3, 2, 0, true, &q);
    WaldResult intercept = WaldTestOfRestrictions(constant, q, b, v);
    EXPECT_NEAR(intercept.statistic, 3.751044776, 1e-6);
}

TEST(QuantileProcessTest, SandwichBandwidthTooLargeIsAnError) {
    // At tau = 0.02 the bandwidth passes zero: the joint sandwich is refused.
    const QregProblem problem = quantile_data::Problem();
    QregSettings settings;
    settings.covariance = 1;
    std::vector<double> b, v;
    ClearError();
    EXPECT_FALSE(EstimateQuantileProcess(b, v, {0.02, 0.5}, {0.0, 0.0}, problem, settings, QregBootstrapSpec{}));
    EXPECT_EQ(ErrorCode(), kErrorInvalidValueFor);
    EXPECT_STREQ(CurrentError().detail.c_str(), "bandwidth in sandwich covariance estimation for (tau=0.02)");
    ClearError();
}

TEST(QuantileProcessTest, BootstrapJointCovarianceReusesTheDrawsOfEachQuantile) {
    // Every quantile sees the same resamples: the diagonal block of the
    // median equals the one-quantile bootstrap with the same seed.
    const QregProblem problem = quantile_data::Problem();
    QregSettings settings;
    settings.covariance = 2;
    QregBootstrapSpec spec;
    spec.replications = 50;
    spec.seed = 99;
    std::vector<double> b, v;
    ClearError();
    ASSERT_TRUE(EstimateQuantileProcess(b, v, {0.25, 0.5}, {0.0, 0.0}, problem, settings, spec));
    qreg_results median(2, 0.5);
    std::vector<double> residuals, single;
    median.coefficients = {b[0], b[1]};
    FitQuantile(median, residuals, problem, settings, false);
    ASSERT_EQ(BootstrapQregCovariance(single, spec, median, residuals, problem, QregDraws{}), 50);
    EXPECT_NEAR(v[2 * 4 + 2], single[0], 1e-12);
    EXPECT_NEAR(v[3 * 4 + 3], single[3], 1e-12);
}

}  // namespace
