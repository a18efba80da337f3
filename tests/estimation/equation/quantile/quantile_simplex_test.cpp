// The simplex of regression quantiles against quantreg's rq(method="br"),
// its dropped regressors, exact fits and iteration limit, the weighted
// selection and the one-regressor solver.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "core/text/current_error.h"
#include "estimation/equation/quantile/quantile_simplex.h"

namespace {

// Rscript: set.seed(7); n <- 25; x1 <- round(runif(n, 0, 10), 2);
// x2 <- round(rnorm(n), 2); y <- round(1 + 0.5*x1 - 0.8*x2 + rnorm(n)*(1+0.2*x1), 2)
const double kX1[] = {9.89, 3.98, 1.16, 0.7, 2.44, 7.92, 3.4, 9.72, 1.66, 4.59, 1.72, 2.31, 7.73,
                      0.96, 4.53, 0.85, 5.61, 0.09, 9.86, 3.17, 6.39, 2.95, 9.97, 9.06, 9.89};
const double kX2[] = {-1.51, -0.02, -0.35, -0.63, -0.9, 1.02, 0.81, -0.11, -0.3, -0.16, -0.47, 0.9, 1.83,
                      0.58,  0.33,  -0.29, -0.89, -0.6, 0.01, 0.51, 0.41, -0.05, -0.19, 0.26, 0.31};
const double kY[] = {7.66, 2.73, 3.7,  3.19, 3.9,  0.49, 3.25, 5.33, -1.11, 1.68, 2.48, 0.89, 1.13,
                     0.97, 2.45, 1.19, 0.87, 0.68, 5.14, 3.21, 4.62, 3.79, 9.03,  5.13, 3.41};
constexpr int kN = 25;

struct Fit {
    int status = -99, rank = -1;
    double objective = 0.0;
    std::vector<double> b;
    std::vector<int> basis;
};

// Solves on copies of y and the columns (X is overwritten by the tableau).
Fit Solve(const std::vector<std::vector<double>>& columns, const std::vector<double>& y, double tau,
          int limit = 500, std::vector<double> start = {}) {
    const int n = static_cast<int>(y.size()), p = static_cast<int>(columns.size());
    std::vector<double> x, work = y;
    for (const auto& column : columns) x.insert(x.end(), column.begin(), column.end());
    Fit fit;
    fit.b = start.empty() ? std::vector<double>(static_cast<size_t>(p), 0.0) : start;
    fit.basis.assign(static_cast<size_t>(p), -1);
    fit.status = QuantileSimplexBR(fit.b.data(), work.data(), x.data(), n, p, tau, limit, false, &fit.rank,
                                   &fit.objective, fit.basis.data());
    return fit;
}

std::vector<std::vector<double>> Design() {
    return {std::vector<double>(kN, 1.0), std::vector<double>(kX1, kX1 + kN), std::vector<double>(kX2, kX2 + kN)};
}

TEST(QuantileSimplexTest, MatchesQuantregBarrodaleRoberts) {
    // for (tau in c(0.25, 0.5, 0.8)) f <- rq(y ~ x1 + x2, tau=tau, method="br"); coef(f); f$rho
    const struct {
        double tau, b0, b1, b2, rho;
    } kCases[] = {
        {0.25, 0.616894020004256, 0.315386252394126, -1.0518195360715, 13.4428237390934},
        {0.5, 1.51276170427307, 0.369548104053707, -1.6506010242621, 14.4684903632681},
        {0.8, 2.37437754037131, 0.405580577831484, -0.843993738328024, 9.77265601999341},
    };
    const auto columns = Design();
    const std::vector<double> y(kY, kY + kN);
    for (const auto& c : kCases) {
        const Fit fit = Solve(columns, y, c.tau);
        EXPECT_EQ(fit.status, kQuantileUnique) << c.tau;
        EXPECT_EQ(fit.rank, 3);
        EXPECT_NEAR(fit.b[0], c.b0, 1e-10) << c.tau;
        EXPECT_NEAR(fit.b[1], c.b1, 1e-10) << c.tau;
        EXPECT_NEAR(fit.b[2], c.b2, 1e-10) << c.tau;
        EXPECT_NEAR(fit.objective, c.rho, 1e-10) << c.tau;
        // The basic observations are fitted exactly.
        for (int q = 0; q < 3; ++q) {
            const int i = fit.basis[static_cast<size_t>(q)];
            ASSERT_GE(i, 0);
            EXPECT_NEAR(kY[i], fit.b[0] + fit.b[1] * kX1[i] + fit.b[2] * kX2[i], 1e-10);
        }
        // Every one-sided derivative points uphill at the optimum.
        std::vector<double> x;
        for (const auto& column : columns) x.insert(x.end(), column.begin(), column.end());
        double lower[3], upper[3];
        const double objective = QuantileObjectiveAndBounds(lower, upper, x.data(), kN, 3, kY, nullptr, nullptr,
                                                            kN, c.tau, fit.b.data());
        EXPECT_NEAR(objective, c.rho, 1e-9);
        for (int j = 0; j < 3; ++j) {
            EXPECT_LE(lower[j], 1e-9);
            EXPECT_GE(upper[j], -1e-9);
        }
        // A start away from zero reaches the same optimum.
        const Fit restarted = Solve(columns, y, c.tau, 500, {5.0, -1.0, 2.0});
        EXPECT_NEAR(restarted.b[1], c.b1, 1e-10);
        EXPECT_NEAR(restarted.objective, c.rho, 1e-10);
    }
}

TEST(QuantileSimplexTest, DuplicateRegressorIsDroppedAndNotUnique) {
    auto columns = Design();
    columns.push_back(columns[1]);
    const std::vector<double> y(kY, kY + kN);
    const Fit fit = Solve(columns, y, 0.5);
    EXPECT_EQ(fit.status, kQuantileNotUnique);
    EXPECT_EQ(fit.rank, 3);
    // The objective is that of the model without the copy.
    EXPECT_NEAR(fit.objective, 14.4684903632681, 1e-10);
    EXPECT_NEAR(fit.b[1] + fit.b[3], 0.369548104053707, 1e-10);
}

TEST(QuantileSimplexTest, ExactFitAndIterationLimit) {
    // y = 2 + 3 x exactly: the fit passes through every point.
    std::vector<double> ones(10, 1.0), x(10), y(10);
    for (int i = 0; i < 10; ++i) {
        x[static_cast<size_t>(i)] = i * 0.7 - 2.0;
        y[static_cast<size_t>(i)] = 2.0 + 3.0 * x[static_cast<size_t>(i)];
    }
    const Fit fit = Solve({ones, x}, y, 0.3);
    EXPECT_GE(fit.status, 1);
    EXPECT_NEAR(fit.objective, 0.0, 1e-12);
    EXPECT_NEAR(fit.b[0], 2.0, 1e-12);
    EXPECT_NEAR(fit.b[1], 3.0, 1e-12);

    const Fit stopped = Solve(Design(), std::vector<double>(kY, kY + kN), 0.5, 0, {1.0, 2.0, 3.0});
    EXPECT_EQ(stopped.status, kQuantileIterationLimit);
    EXPECT_EQ(stopped.b, (std::vector<double>{1.0, 2.0, 3.0}));
}

TEST(QuantileSimplexTest, WeightedSelectWithUnitWeightsFindsTheOrderStatistic) {
    // 40 keys with ties; threshold tau n selects the ceil(tau n)-th smallest.
    std::vector<double> keys(40), weights(40, 1.0);
    for (int i = 0; i < 40; ++i) keys[static_cast<size_t>(i)] = static_cast<double>((i * 17) % 23);
    std::vector<double> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    for (double tau : {0.05, 0.25, 0.5, 0.61, 0.9, 1.0}) {
        std::vector<int> index(40);
        std::iota(index.begin(), index.end(), 0);
        double below = -1.0;
        const int q = WeightedSelect(40, index.data(), keys.data(), weights.data(), tau * 40, &below);
        const int rank = static_cast<int>(std::ceil(tau * 40 - 1e-12));
        ASSERT_LT(q, 40);
        EXPECT_EQ(keys[static_cast<size_t>(index[static_cast<size_t>(q)])], sorted[static_cast<size_t>(rank - 1)]) << tau;
        EXPECT_EQ(below, q);
        for (int i = 0; i < q; ++i) EXPECT_LE(keys[static_cast<size_t>(index[static_cast<size_t>(i)])], sorted[static_cast<size_t>(rank - 1)]);
    }
    std::vector<int> index(40);
    std::iota(index.begin(), index.end(), 0);
    EXPECT_EQ(WeightedSelect(40, index.data(), keys.data(), weights.data(), 41.0, nullptr), 40);
}

TEST(QuantileSimplexTest, ConstantOnlyIsTheSampleQuantile) {
    // rq(y ~ 1, tau=0.5, method="br"): coefficient 3.19, rho 21.86
    std::vector<double> ones(kN, 1.0);
    std::vector<int> work(kN);
    double b = 0.0;
    QregConstantOnlySolver(&b, kY, ones.data(), kN, work.data(), 0.5);
    EXPECT_DOUBLE_EQ(b, 3.19);
    double left = 0.0, right = 0.0;
    EXPECT_NEAR(QregObjectiveAt(&left, &right, kY, ones.data(), false, nullptr, kN, 0.5, b), 21.86, 1e-12);
    // The kink of the one observation at the median.
    EXPECT_DOUBLE_EQ(left, -0.5);
    EXPECT_DOUBLE_EQ(right, 0.5);
}

// The objective along a direction and its exact minimising step, against
// a brute-force search in R over the breakpoints c = r_i / g_i and 0:
//   r <- c(1.5, -0.7, 2.2, 0.4, -1.9, 0, 3.1, -0.2)
//   g <- c(0.5, 1.2, -0.8, 2, 0.3, -1.1, 1.7, 0.9)
//   F <- function(c, tau) { h <- r - c*g; sum(ifelse(h >= 0, tau, tau - 1)*h) }
//   the argmin over the breakpoints, F(c), and (F(c) - F(c - h))/h and
//   (F(c + h) - F(c))/h with h = 1e-7 at c = 0.3 (no kink) and c = 0.2
//   (the kink of r_4 / g_4).
TEST(QuantileSimplexTest, LineSearchAlongADirection) {
    const std::vector<double> r = {1.5, -0.7, 2.2, 0.4, -1.9, 0.0, 3.1, -0.2};
    const std::vector<double> g = {0.5, 1.2, -0.8, 2.0, 0.3, -1.1, 1.7, 0.9};
    const struct {
        double tau, step;
        double at03[3], at02[3];  // objective, left, right derivative
    } cases[] = {
        // At the median c = 0 is already optimal: r_6 = 0 sits on its kink.
        {0.5, 0.0, {5.215, 2.05, 2.05}, {5.01, 0.05, 2.05}},
        {0.25, -2.0 / 9.0, {4.4675, 3.225, 3.225}, {4.145, 1.225, 3.225}},
        {0.9, 0.2, {6.411, 0.17, 0.17}, {6.394, -1.83, 0.17}},
    };
    const int n = static_cast<int>(r.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tau);
        for (const auto& [at, expected] : {std::pair{0.3, c.at03}, std::pair{0.2, c.at02}}) {
            double left = NAN, right = NAN;
            EXPECT_NEAR(QuantileObjectiveAlongDirection(&left, &right, r.data(), g.data(), false, nullptr, n, c.tau, at),
                        expected[0], 1e-12);
            EXPECT_NEAR(left, expected[1], 1e-12) << at;
            EXPECT_NEAR(right, expected[2], 1e-12) << at;
        }
        std::vector<double> keys = r, weights = g;
        std::vector<int> work(static_cast<size_t>(n));
        EXPECT_NEAR(QuantileExactLineSearch(keys.data(), weights.data(), work.data(), n, c.tau), c.step, 1e-12);
    }
    // A degenerate direction has no objective and no slope.
    double left = 1.0, right = 1.0;
    EXPECT_EQ(QuantileObjectiveAlongDirection(&left, &right, r.data(), g.data(), true, nullptr, n, 0.5, 0.3), 0.0);
    EXPECT_EQ(left, 0.0);
    EXPECT_EQ(right, 0.0);
    // All residuals zero: any step raises the objective.
    std::vector<double> zeros(static_cast<size_t>(n), 0.0), direction = g;
    std::vector<int> work(static_cast<size_t>(n));
    EXPECT_EQ(QuantileExactLineSearch(zeros.data(), direction.data(), work.data(), n, 0.3), 0.0);
}

}  // namespace
