// Maximum-likelihood fits of the distribution classes: the closed forms on
// small samples whose estimates are known by hand, and the iterative fits
// against R's MASS::fitdistr on 500 draws.
#include "numerics/classes/dist_families.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/numbers/na.h"
#include "numerics/continuous/closed_form_distributions.h"
#include "numerics/sampling/sampling_distributions.h"
#include "numerics/special/normal_family.h"
#include "tests/numerics/dist_fit_sample.h"
#include "tests/numerics/reference_values.h"

namespace {

using DistFittingTest = DistributionTest;

std::vector<int> AllOf(const std::vector<double>& data) {
    std::vector<int> index;
    for (size_t i = 0; i < data.size(); ++i) index.push_back(static_cast<int>(i));
    return index;
}

void Fit(basic_dist& dist, const std::vector<double>& data) { dist.EstimateFromData(data.data(), AllOf(data), 0); }

TEST_F(DistFittingTest, NormalClosedForms) {
    const std::vector<double> data = {1, 2, 3};
    normal_dist both(NA, NA, 1);
    Fit(both, data);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_DOUBLE_EQ(both.GetParam(0), 2);
    EXPECT_DOUBLE_EQ(both.GetParam(1), 1);
    EXPECT_DOUBLE_EQ(both.GetCovariance(0, 0), 1.0 / 3);
    EXPECT_DOUBLE_EQ(both.GetCovariance(1, 1), 1.0 / 4);
    EXPECT_EQ(both.GetMessageLine(0), "Method: Maximum Likelihood - d.f. corrected (Exact Solution)");

    normal_dist sigmaGiven(NA, 1, 1);
    Fit(sigmaGiven, data);
    EXPECT_DOUBLE_EQ(sigmaGiven.GetParam(0), 2);
    EXPECT_DOUBLE_EQ(sigmaGiven.GetCovariance(0, 0), 1.0 / 3);
    EXPECT_EQ(sigmaGiven.GetStdError(1), 0);
    EXPECT_EQ(sigmaGiven.GetMessageLine(0), "Method: Maximum Likelihood (Exact Solution)");

    normal_dist muGiven(0, NA, 1);
    Fit(muGiven, data);
    EXPECT_DOUBLE_EQ(muGiven.GetParam(1), std::sqrt(2.0 / 3 + 4));
}

TEST_F(DistFittingTest, ExponentialParetoAndUniformClosedForms) {
    exponential_dist exponential(NA, NA, 1);
    Fit(exponential, {1, 2, 4});
    EXPECT_DOUBLE_EQ(exponential.GetParam(0), 1);
    EXPECT_DOUBLE_EQ(exponential.GetParam(1), 4.0 / 3);
    const double mu2 = 16.0 / 9;
    EXPECT_DOUBLE_EQ(exponential.GetCovariance(0, 0), mu2 / 9);
    EXPECT_DOUBLE_EQ(exponential.GetCovariance(1, 1), mu2 * (1.0 / 3 + 1.0 / 9 + 1.0 / 27));

    // Pareto: k the minimum, a = n / sum ln(x/k); var(a) = n^2 a^2/((n-2)^2 (n-3)).
    pareto_dist pareto(NA, NA, 1);
    const std::vector<double> paretoData = {1.5, 2, 3, 4.5, 7};
    Fit(pareto, paretoData);
    double logSum = 0;
    for (double x : paretoData) logSum += std::log(x / 1.5);
    const double a = 5 / logSum;
    EXPECT_DOUBLE_EQ(pareto.GetParam(0), 1.5);
    EXPECT_DOUBLE_EQ(pareto.GetParam(1), a);
    EXPECT_DOUBLE_EQ(pareto.GetCovariance(1, 1), 25 * a * a / (9 * 2));

    uniform_dist uniform(NA, NA, 1);
    Fit(uniform, {0.2, 0.5, 0.9});
    EXPECT_DOUBLE_EQ(uniform.GetParam(0), 0.2);
    EXPECT_DOUBLE_EQ(uniform.GetParam(1), 0.9);
    EXPECT_DOUBLE_EQ(uniform.GetCovariance(0, 1), 0.49 / 80);
    // A given bound has no variance: its standard error is NA.
    uniform_dist upperOnly(0, NA, 1);
    Fit(upperOnly, {0.2, 0.5, 0.9});
    EXPECT_TRUE(IsMissing(upperOnly.GetStdError(0)));
    EXPECT_DOUBLE_EQ(upperOnly.GetStdError(1), std::sqrt(3 * 0.49 / 80));
}

TEST_F(DistFittingTest, ObservationsOutsideTheSupport) {
    struct Case {
        const char* name;
        std::unique_ptr<basic_dist> dist;
        std::vector<double> data;
        int code;
        const char* detail;
    };
    Case cases[4];
    cases[0] = {"pareto below k", std::make_unique<pareto_dist>(2, NA, 1), {3, 1.5, 4}, kErrorNonPositiveLikelihood,
                "2: possible domain error for data or parameters from assumed distribution"};
    cases[1] = {"chi-square at 0", std::make_unique<chisq_dist>(NA, 1), {1, 0, 2}, kErrorNonPositiveLikelihood,
                "2: data must be positive for Chi-Square distribution"};
    cases[2] = {"weibull location", std::make_unique<weibull_dist>(NA, NA, 1.0, 1), {1, 2, 3}, kErrorInternal, ""};
    cases[3] = {"too few", std::make_unique<normal_dist>(NA, NA, 1), {1, 2}, kErrorInsufficientObservations, ""};
    for (Case& c : cases) {
        ClearError();
        Fit(*c.dist, c.data);
        EXPECT_EQ(ErrorCode(), c.code) << c.name;
        if (*c.detail) {
            EXPECT_STREQ(CurrentError().detail.c_str(), c.detail) << c.name;
        }
    }
}

// The iterative fits against R 4.2 with MASS 7.3 on the 500 deviates of
// dist_fit_sample.h, control = list(reltol = 1e-15, maxit = 5000):
//   fitdistr(qweibull(u, shape = 1.7, scale = 2.5), "weibull")
//   fitdistr(qlogis(u, 1, 2), "logistic")
// with $estimate and $loglik. For the gamma and t samples fitdistr's
// optimiser stops about 2e-6 (gamma shape) and 2e-5 (t degrees of freedom)
// short of the maximum along their flat directions, whatever its method, so
// their estimates come from solving the likelihood equations instead, and
// fitdistr's $loglik (-1040.2152167822599 and -455.52754383061432) is matched
// to 1e-11:
//   x <- qgamma(u, shape = 2.3, scale = 1.5); s <- log(mean(x)) - mean(log(x))
//   r <- uniroot(function(r) log(r) - digamma(r) - s, c(0.5, 20), tol = 1e-15)$root
//   c(mean(x) / r, r); sum(dgamma(x, shape = r, scale = mean(x) / r, log = TRUE))
//   y <- 1 + 0.5 * qt(u, 5); nlminb(c(1, 0.5, 6), function(p) -sum(dt((y - p[1]) / p[2],
//       p[3], log = TRUE) - log(p[2])), control = list(rel.tol = 1e-15, x.tol = 1e-14))
TEST_F(DistFittingTest, IterativeFitsMatchFitdistr) {
    std::vector<double> weibull, gamma, logistic, t;
    for (double u : kFitUniforms) {
        weibull.push_back(WeibullQuantile(u, 2.5, 1.7));
        gamma.push_back(GammaQuantile(u, 1.5, 2.3));
        logistic.push_back(1 + 2 * LogisticQuantile(u));
        t.push_back(1 + 0.5 * TDistQuantile(u, 5));
    }
    struct Case {
        const char* name;
        std::unique_ptr<basic_dist> dist;
        const std::vector<double>* data;
        std::vector<int> params;
        std::vector<double> expected;
        double logLikelihood;
    };
    Case cases[4];
    cases[0] = {"weibull", std::make_unique<weibull_dist>(0, NA, NA, 1), &weibull, {1, 2},
                {2.5459183825895182, 1.7602224462746872}, -810.46727263651599};
    cases[1] = {"gamma", std::make_unique<gamma_dist>(0, NA, NA, 1), &gamma, {1, 2},
                {1.4582311630156768, 2.4014661457687301}, -1040.2152167817426};
    cases[2] = {"logistic", std::make_unique<logistic_dist>(NA, NA, 1), &logistic, {0, 1},
                {1.1411531590283508, 1.9690496993237145}, -1336.8576602582098};
    cases[3] = {"t", std::make_unique<shiftedt_dist>(NA, NA, NA, 1), &t, {0, 1, 2},
                {1.02232194806044507, 0.51619158437833468, 6.73550347075944789}, -455.52754382660822};
    for (Case& c : cases) {
        ClearError();
        Fit(*c.dist, *c.data);
        ASSERT_EQ(ErrorCode(), 0) << c.name << " " << CurrentError().detail.c_str();
        EXPECT_EQ(c.dist->FitStatus(), 0) << c.name;
        for (size_t i = 0; i < c.params.size(); ++i)
            EXPECT_TRUE(CloseTo(c.dist->GetParam(c.params[i]), c.expected[i], 1e-6)) << c.name << " " << i;
        EXPECT_TRUE(CloseTo(c.dist->LogLikelihoodAt(c.data->data(), AllOf(*c.data)), c.logLikelihood, 1e-11)) << c.name;
        for (int p : c.params) EXPECT_GT(c.dist->GetStdError(p), 0) << c.name;
        EXPECT_EQ(c.dist->GetMessageLine(0), "Method: Maximum Likelihood (Marquardt)") << c.name;
        EXPECT_EQ(c.dist->GetMessageLine(2), "Covariance matrix computed using second derivatives") << c.name;
    }
}

TEST_F(DistFittingTest, UserStartValuesAreReadOnlyUnderS) {
    std::vector<double> data;
    for (int i = 0; i < 200; ++i) data.push_back(WeibullQuantile(kFitUniforms[i], 2.0, 1.5));
    weibull_dist fromMoments(0, NA, NA, 1);
    Fit(fromMoments, data);
    // A far start still reaches the same optimum, and the start given is
    // the caller's copy, unchanged by the fit.
    weibull_dist fromUser(0, NA, NA, 1);
    fromUser.SetOptions({"S", "SHOWOPTS"});
    const std::vector<double> start = {5.0, 0.7};
    fromUser.SetUserStart(start);
    Fit(fromUser, data);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(CloseTo(fromUser.GetParam(1), fromMoments.GetParam(1), 1e-8));
    EXPECT_TRUE(CloseTo(fromUser.GetParam(2), fromMoments.GetParam(2), 1e-8));
    EXPECT_EQ(fromUser.GetMessageLine(2), "Initial Values: C(1)=5, C(2)=0.7");
    EXPECT_EQ(start[0], 5.0);
}

TEST_F(DistFittingTest, ReportKeepsAtMostTenLines) {
    normal_dist dist(0, 1, 1);
    for (int i = 0; i < 15; ++i) dist.ReportMessage("line " + std::to_string(i));
    EXPECT_EQ(dist.GetMessageCount(), 10);
    EXPECT_EQ(dist.GetMessageLine(9), "line 9");
    EXPECT_EQ(dist.GetMessageLine(10), "");
    EXPECT_EQ(dist.GetMessageLine(-1), "");
}

}  // namespace
