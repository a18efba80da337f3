// One quantile's fit: the bandwidth rules, the Siddiqui and kernel
// sandwich covariances against quantreg's summary.rq, the flags and notes
// of a bandwidth too large, and a fit that fails leaving nothing of its
// start behind.
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/equation/quantile/quantile_fit.h"
#include "estimation/equation/quantile/quantile_simplex.h"
#include "numerics/kernels/kernel_functions.h"
#include "quantile_data.h"

namespace {

double StandardError(const std::vector<double>& v, int k, int j) { return std::sqrt(v[static_cast<size_t>(j * k + j)]); }

TEST(QuantileFitTest, BandwidthRules) {
    // bandwidth.rq(0.5, 100, hs=TRUE); bandwidth.rq(0.5, 100, hs=FALSE);
    // qnorm(0.975) * sqrt(0.25 / 100)
    const struct {
        int method;
        double expected;
    } kCases[] = {{0, 0.2093160}, {1, 0.2578520}, {2, 0.0979982}};
    for (const auto& c : kCases) EXPECT_NEAR(QuantileBandwidth(c.method, 0.5, 100, 0.05), c.expected, 5e-8) << c.method;
    EXPECT_TRUE(IsMissing(QuantileBandwidth(3, 0.5, 100, 0.05)));
    QregSettings user;
    user.bandwidthMethod = 3;
    user.userBandwidth = 0.07;
    EXPECT_EQ(SettingsBandwidth(user, 0.5, 100), 0.07);
}

TEST(QuantileFitTest, SandwichCovariancesMatchSummaryRq) {
    // f <- rq(y ~ x, tau=0.3, method="br"); coef(f); f$rho
    // summary(f, se="nid", hs=TRUE) and summary(f, se="ker") standard errors
    // (sd(resid) 0.964 is below IQR/1.34 = 1.019, so both scales agree)
    const QregProblem problem = quantile_data::Problem();
    const struct {
        int sparsity;
        double se0, se1;
    } kCases[] = {{0, 0.3485387293, 0.08975865482}, {1, 0.4921959751, 0.1920236644}};
    for (const auto& c : kCases) {
        QregSettings settings;
        settings.covariance = 1;
        settings.sparsity = c.sparsity;
        settings.kernel = kKernelNormal;
        qreg_results results(2, 0.3);
        std::vector<double> residuals;
        ClearError();
        FitQuantile(results, residuals, problem, settings, false);
        ASSERT_FALSE(ErrorPending());
        EXPECT_GE(results.status, 1);
        EXPECT_EQ(results.rank, 2);
        EXPECT_NEAR(results.coefficients[0], 1.60586168741355, 1e-10);
        EXPECT_NEAR(results.coefficients[1], 1.30982019363762, 1e-10);
        EXPECT_NEAR(results.objective, 19.9488073305671, 1e-10);
        EXPECT_EQ(results.flags & ~kQregCrossings, 0);
        std::vector<double> v;
        SandwichQregCovariance(v, results, problem);
        EXPECT_NEAR(StandardError(v, 2, 0), c.se0, 1e-6) << c.sparsity;
        EXPECT_NEAR(StandardError(v, 2, 1), c.se1, 1e-6) << c.sparsity;
        // The residuals are zero at the basis, y - x'b elsewhere.
        for (int q = 0; q < 2; ++q) EXPECT_EQ(residuals[static_cast<size_t>(results.basis[static_cast<size_t>(q)])], 0.0);
        EXPECT_NEAR(residuals[0], quantile_data::kY[0] - 1.60586168741355 - 1.30982019363762 * quantile_data::kX[0], 1e-9);
    }
}

TEST(QuantileFitTest, FittedQuantilesThatCrossOnStacklossAreNoted) {
    // R's stackloss data at tau 0.3: the fits at tau +- h (Hall-Sheather)
    // cross at one observation (by -0.493; at tau 0.4 the lowest difference
    // is a rounding zero, -5e-14, which is no crossing).
    //   X <- cbind(1, as.matrix(stackloss[, 1:3])); y <- stackloss$stack.loss
    //   h <- bandwidth.rq(0.3, 21, hs=TRUE)
    //   d <- X %*% (coef(rq(y ~ X - 1, tau=0.3+h)) - coef(rq(y ~ X - 1, tau=0.3-h))); sum(d < 0)  # 1
    //   f <- rq(stack.loss ~ ., data=stackloss, tau=0.3, method="br"); coef(f); f$rho
    //   summary(f, se="nid", hs=TRUE)   (warns "1 non-positive fis")
    const double kAir[] = {80, 80, 75, 62, 62, 62, 62, 62, 58, 58, 58, 58, 58, 58, 50, 50, 50, 50, 50, 56, 70};
    const double kWater[] = {27, 27, 25, 24, 22, 23, 24, 24, 23, 18, 18, 17, 18, 19, 18, 18, 19, 19, 20, 20, 20};
    const double kAcid[] = {89, 88, 90, 87, 87, 87, 93, 93, 87, 80, 89, 88, 82, 93, 89, 86, 72, 79, 80, 82, 91};
    const double kLoss[] = {42, 37, 37, 28, 18, 18, 19, 20, 15, 14, 14, 13, 11, 12, 8, 7, 8, 8, 9, 15, 15};
    QregProblem problem;
    problem.n = 21;
    problem.k = 4;
    problem.y.assign(std::begin(kLoss), std::end(kLoss));
    problem.x.assign(21, 1.0);
    for (const double* column : {kAir, kWater, kAcid}) problem.x.insert(problem.x.end(), column, column + 21);
    QregSettings settings;
    settings.covariance = 1;
    settings.sparsity = 0;
    qreg_results results(4, 0.3);
    std::vector<double> residuals, v;
    ClearError();
    FitQuantile(results, residuals, problem, settings, false);
    ASSERT_FALSE(ErrorPending());
    const double coefficients[] = {-37.8970588235, 0.757352941176, 0.794117647059, -0.0980392156863};
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(results.coefficients[static_cast<size_t>(j)], coefficients[j], 1e-9) << j;
    EXPECT_NEAR(results.objective, 18.5046568627, 1e-9);
    SandwichQregCovariance(v, results, problem);
    EXPECT_EQ(results.crossings, 1);
    EXPECT_EQ(results.flags, kQregCrossings);
    EXPECT_EQ(QregStatusNotes(results, 4),
              std::vector<std::string>({"Estimation successfully identifies unique optimal solution",
                                        "Note: 1 crossing observed in sandwich covariance estimation"}));
    // The crossing observation gets no density; the rest still give R's errors.
    const double errors[] = {4.329609904, 0.1731297352, 0.3801140622, 0.04853912255};
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(StandardError(v, 4, j), errors[j], 1e-6 * errors[j] + 1e-8) << j;
}

TEST(QuantileFitTest, IidCovarianceIsScaledInverseCrossProducts) {
    // tau (1 - tau) s^2 (X'X)^-1 with s the kernel sparsity of the fit.
    const QregProblem problem = quantile_data::Problem();
    QregSettings settings;
    settings.covariance = 0;
    qreg_results results(2, 0.5);
    std::vector<double> residuals, v;
    FitQuantile(results, residuals, problem, settings, false);
    ASSERT_FALSE(IsMissing(results.sparsity));
    ASSERT_TRUE(IidQregCovariance(v, results, problem));
    double sx = 0, sxx = 0;
    for (double x : quantile_data::kX) {
        sx += x;
        sxx += x * x;
    }
    const double n = 60, det = n * sxx - sx * sx, scale = 0.25 * results.sparsity * results.sparsity;
    EXPECT_NEAR(v[0], scale * sxx / det, 1e-12);
    EXPECT_NEAR(v[1], -scale * sx / det, 1e-12);
    EXPECT_NEAR(v[3], scale * n / det, 1e-12);
}

TEST(QuantileFitTest, BandwidthTooLargeLeavesNAAndNotes) {
    // At tau = 0.02 the Hall-Sheather bandwidth for 60 rows exceeds tau.
    const QregProblem problem = quantile_data::Problem();
    ASSERT_LE(0.02 - QuantileBandwidth(0, 0.02, 60, 0.05), 0.0);
    const struct {
        int covariance;
        int flags;
        std::vector<std::string> notes;
    } kCases[] = {
        {0, kQregSparsityBandwidth, {"Bandwith too large in sparsity estimation"}},
        {1, kQregSandwichBandwidth | kQregSandwichInvalid,
         {"Bandwith too large in sandwich covariance estimation", "Error in sandwich covariance estimation"}},
    };
    for (const auto& c : kCases) {
        QregSettings settings;
        settings.covariance = c.covariance;
        qreg_results results(2, 0.02);
        std::vector<double> residuals, v;
        ClearError();
        FitQuantile(results, residuals, problem, settings, false);
        ASSERT_FALSE(ErrorPending());
        EXPECT_EQ(results.flags, c.flags);
        EXPECT_TRUE(IsMissing(results.sparsity));
        if (c.covariance == 0) {
            ASSERT_TRUE(IidQregCovariance(v, results, problem));
        } else {
            SandwichQregCovariance(v, results, problem);
        }
        for (double value : v) EXPECT_TRUE(IsMissing(value));
        std::vector<std::string> notes = QregStatusNotes(results, 2);
        ASSERT_FALSE(notes.empty());
        notes.erase(notes.begin());  // the solver's status line
        EXPECT_EQ(notes, c.notes);
    }
}

TEST(QuantileFitTest, StatusNotesOfTheSolverAndCrossings) {
    qreg_results results(3, 0.5);
    const struct {
        int status, rank, flags, crossings;
        std::vector<std::string> notes;
    } kCases[] = {
        {1, 3, 0, 0, {"Estimation successfully identifies unique optimal solution"}},
        {2, 3, 0, 0, {"Estimation successful but solution may not be unique"}},
        {2, 2, 0, 0, {"WARNING: Linear dependencies found in regressors (some coefficients set to initial values)"}},
        {-1, 3, 0, 0, {"WARNING: Maximum iterations exceeded (results may not be valid)"}},
        {1, 3, kQregCrossings, 1,
         {"Estimation successfully identifies unique optimal solution",
          "Note: 1 crossing observed in sandwich covariance estimation"}},
        {1, 3, kQregCrossings | kQregSandwichSingular | kQregSparsityError, 4,
         {"Estimation successfully identifies unique optimal solution",
          "Note: 4 crossings observed in sandwich covariance estimation",
          "Singularity in sandwich covariance estimation", "Error in sparsity estimation"}},
    };
    for (const auto& c : kCases) {
        results.status = c.status;
        results.rank = c.rank;
        results.flags = c.flags;
        results.crossings = c.crossings;
        EXPECT_EQ(QregStatusNotes(results, 3), c.notes);
    }
}

TEST(QuantileFitTest, AFitThatDoesNotRunKeepsNoneOfItsStart) {
    // The start is another quantile's estimates; a fit entered with an
    // error pending, or broken off, must not report them as its own.
    const QregProblem problem = quantile_data::Problem();
    QregSettings settings;
    qreg_results results(2, 0.5);
    results.coefficients = {2.6, 1.1};
    std::vector<double> residuals;
    SetError(kErrorUserBreak);
    FitQuantile(results, residuals, problem, settings, false);
    EXPECT_EQ(results.status, kQuantileNotRun);
    EXPECT_TRUE(IsMissing(results.coefficients[0]));
    EXPECT_TRUE(IsMissing(results.coefficients[1]));
    EXPECT_TRUE(IsMissing(results.objective));
    ClearError();
}

}  // namespace
