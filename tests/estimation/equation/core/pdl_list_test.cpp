// Polynomial distributed lags: the constructed regressors, the estimated
// lag distribution against R, and the term errors.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/equation/least_squares/linear_estimation.h"
#include "estimation/equation/core/pdl_list.h"
#include "../equation_data.h"

namespace {

TEST(PdlListTest, WeightsFollowTheConstraints) {
    const struct {
        int lags, degree, constraint, count;
        // weights of the first power at lags 0..4
        double first[5];
    } cases[] = {
        {4, 2, 0, 3, {1, 1, 1, 1, 1}},     // i = L - 2, power 0
        {4, 2, 1, 2, {1, 2, 3, 4, 5}},     // i = L + 1, power 1
        // both ends: i = L + 1, M = 6, power 1: i - i^2 6 / 36
        {4, 2, 3, 1, {1 - 1.0 / 6, 2 - 4.0 / 6, 3 - 9.0 / 6, 4 - 16.0 / 6, 5 - 25.0 / 6}},
    };
    for (const auto& c : cases) {
        PDL_list list;
        list.AddTerm("X", c.lags, c.degree, c.constraint);
        ASSERT_EQ(list.CoefficientCount(), c.count);
        const PdlTerm& term = list.Term(0);
        for (int lag = 0; lag <= 4; ++lag)
            EXPECT_NEAR(term.Weight(term.FirstPower(), lag), c.first[lag], 1e-15) << c.constraint << " " << lag;
    }
}

TEST(PdlListTest, IncompleteTermsAreRefused) {
    for (auto args : {std::vector<std::string>{"X", "0", "2"}, std::vector<std::string>{"X", "4"}}) {
        ClearError();
        PDL_list list;
        list.AddTermFromArgs(args);
        EXPECT_EQ(ErrorCode(), kErrorIncompletePdl);
        EXPECT_EQ(list.TermCount(), 0);
    }
    ClearError();
}

// LS Y C PDL(X,4,2): Rscript /tmp/eqref/ref.R, "PDL(X,4,2)": lm on the
// Almon variables sum((L-2)^j x[t-L]) over t = 5..40; lag coefficients
// W %*% g, their errors sqrt(diag(W Vg W')), the sum and its error.
TEST(PdlListTest, LagDistributionAgreesWithR) {
    PDL_list list;
    list.AddTerm("X", 4, 2, 0);
    list.SetFirstVariablePosition(1);
    std::vector<double> x;
    for (const auto& row : kEquationData) x.push_back(row[1]);
    const auto z = list.BuildVariables(0, x);
    ASSERT_EQ(z.size(), 3u);
    EXPECT_TRUE(IsMissing(z[0][3]));
    LinearFitData data;
    data.design.Allocate(36, 5);
    for (int t = 4; t < 40; ++t) {
        data.design(t - 4, 0) = kEquationData[t][0];
        data.design(t - 4, 1) = 1.0;
        for (int j = 0; j < 3; ++j) data.design(t - 4, 2 + j) = z[static_cast<size_t>(j)][static_cast<size_t>(t)];
    }
    data.interceptIndex = 0;
    LinearFit fit;
    ASSERT_TRUE(EstimateLinearFit(data, fit));
    const double coef[4] = {2.0477702853679456, -0.049110676430904901, -0.17114498877010473, 0.10276904464722514};
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(fit.coefficients[j], coef[j], 1e-10 * std::fabs(coef[j]));
    std::vector<double> lags, distribution;
    ASSERT_TRUE(list.ComputeLagDistribution(fit.coefficients, fit.covariance, lags, distribution));
    const double beta[5] = {0.70425547969820512, 0.22480335698642495, -0.049110676430904901, -0.1174866205537845,
                            0.019675524617786211};
    const double se[5] = {0.15044400484065779, 0.09609563203496288, 0.1085323713585707, 0.097217551089676557,
                          0.14049964557094582};
    ASSERT_EQ(lags.size(), 5u);
    ASSERT_EQ(distribution.size(), 7u);
    for (int L = 0; L < 5; ++L) {
        EXPECT_NEAR(lags[static_cast<size_t>(L)], beta[L], 1e-10 * std::fabs(beta[L]));
        EXPECT_NEAR(distribution[static_cast<size_t>(L)], se[L], 1e-10 * se[L]);
    }
    EXPECT_NEAR(distribution[5], 0.78213706431772689, 1e-10);
    EXPECT_NEAR(distribution[6], 0.38941618659493987, 1e-10);
}

}  // namespace
