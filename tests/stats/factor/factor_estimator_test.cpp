// The factor estimation methods against independent peers: maximum
// likelihood against R's factanal, principal factors, their iteration and
// principal components against statsmodels and numpy, ULS and GLS against
// the minimum R's optim finds over the uniquenesses, and the edge cases of
// the methods (identification, singular input, zero factors, Heywood
// cases, an iteration limit of 0, a perfect fit).
#include <gtest/gtest.h>

#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "stats/factor/factor_estimator.h"
#include "stats/factor/factor_routines.h"
#include "tests/stats/factor/factor_fixtures.h"

namespace {

struct Fit {
    int status = -1;
    double objective = NA, criterion = NA;
    int iterations = -1;
};

Fit Estimated(FactorEstimator& e, int m, int method, int prior, double tolerance = 1e-10, int limit = 500,
        int heywood = 0) {
    e.SetPriors(prior, 0.5);
    Fit fit;
    fit.status = e.Estimate(m, method, false, heywood, tolerance, limit, &fit.objective, &fit.criterion,
                            &fit.iterations, nullptr);
    return fit;
}

// Columns of L equal up to sign.
void ExpectLoadings(const RealMatrix& l, const double (*expected)[2], int p, double tolerance) {
    for (int j = 0; j < 2; ++j) {
        const double sign = l(0, j) * expected[0][j] < 0 ? -1 : 1;
        for (int i = 0; i < p; ++i) EXPECT_NEAR(sign * l(i, j), expected[i][j], tolerance) << i << "," << j;
    }
}

TEST(FactorEstimatorTest, MaximumLikelihoodMatchesFactanal) {
    // Rscript -e 'f <- factanal(factors=2, covmat=ability.cov, rotation="none",
    //   control=list(opt=list(factr=1, pgtol=0)));
    //   print(f$criteria, digits=15); print(f$uniquenesses, digits=15); print(unclass(f$loadings), digits=15)'
    // (factanal works on the correlation matrix: its loadings are those of
    // the correlation input, its uniquenesses divided by the variances).
    // factanal's default stopping rule leaves its uniquenesses about 1e-5
    // from the minimum (0.4552226 0.5893326 0.2181789 0.7694167 0.0524412
    // 0.3335897, objective 0.0571602170246788); the tight run reaches it.
    const double uniqueness[6] = {0.4552241719180245, 0.5893321658411914, 0.2181795611433363,
                                  0.7694214473188150, 0.0524517576747386, 0.3335883330697836};
    const double loadings[6][2] = {{0.647526359267534, 0.3542392444791955}, {0.347431577759591, 0.5384785345295083},
                                   {0.471081607632504, 0.7482663682837432}, {0.253020569227483, 0.4081165816608653},
                                   {0.964058493720059, -0.1346828237102146}, {0.815401019417586, -0.0391515510182803}};
    for (bool correlation : {true, false}) {
        FactorEstimator e(correlation ? AbilityCorrelation() : AbilityCovariance(), 112, nullptr);
        const Fit fit = Estimated(e, 2, kFactorML, kPriorSMC);
        ASSERT_FALSE(ErrorPending());
        EXPECT_EQ(fit.status, kFactorConverged);
        EXPECT_NEAR(fit.objective, 0.0571602168369765, 1e-12);
        RealMatrix l = e.loadings.ColumnSlice(IndexRange(0, 1)).Clone();
        for (int i = 0; i < 6; ++i) {
            const double sd = std::sqrt(e.variances[i]);
            EXPECT_NEAR(e.uniqueness[i] / e.variances[i], uniqueness[i], 1e-6) << i;
            for (int j = 0; j < 2; ++j) l(i, j) /= sd;
        }
        ExpectLoadings(l, loadings, 6, 1e-5);
    }
}

TEST(FactorEstimatorTest, PrincipalFactorsMatchStatsmodels) {
    // python3: Factor(corr=R, n_factor=2, method='pa', smc=True).fit(maxiter=1)
    const double pf[6][2] = {{0.753528505341, 0.082052507813}, {0.535335760034, 0.34706669344},
                             {0.682470204619, 0.386349194676}, {0.405422485819, 0.237474291778},
                             {0.760626447438, -0.41109932665}, {0.736284319928, -0.400500620437}};
    // ... .fit(maxiter=1000, tol=1e-10)
    const double ipf[6][2] = {{0.749758796502, 0.0704270721},   {0.52388373092, 0.319492278469},
                              {0.750009093204, 0.521756078044}, {0.392331171301, 0.220252911879},
                              {0.818302324719, -0.51869233116}, {0.726507014355, -0.376413253727}};
    const double ipfUnique[6] = {0.432901774583, 0.623470520475, 0.165256955136,
                                 0.797564906835, 0.061339570955, 0.330500620512};
    // numpy: w, v = eigh(R); v[:, ::-1][:, :2] * sqrt(w[::-1][:2])
    const double pc[6][2] = {{0.826912498531, 0.002529635294}, {0.627154737446, 0.435443150667},
                             {0.761748252818, 0.430944616766}, {0.504919107059, 0.430783691018},
                             {0.771152750755, -0.540962235559}, {0.75487479548, -0.534922789541}};
    {
        FactorEstimator e(AbilityCorrelation(), 112, nullptr);
        Estimated(e, 2, kFactorPF, kPriorSMC);
        ASSERT_FALSE(ErrorPending());
        ExpectLoadings(e.loadings, pf, 6, 1e-9);
        // python3: 1 - 1/diag(inv(R)), the squared multiple correlations
        EXPECT_NEAR(e.initialCommunality[0], 0.506646468628, 1e-10);
        EXPECT_NEAR(e.initialCommunality[4], 0.66728691917, 1e-10);
    }
    {
        FactorEstimator e(AbilityCorrelation(), 112, nullptr);
        const Fit fit = Estimated(e, 2, kFactorIPF, kPriorSMC, 1e-16, 5000);
        ASSERT_FALSE(ErrorPending());
        EXPECT_EQ(fit.status, kFactorConverged);
        ExpectLoadings(e.loadings, ipf, 6, 1e-6);
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(e.uniqueness[i], ipfUnique[i], 1e-6);
    }
    {
        FactorEstimator e(AbilityCorrelation(), 112, nullptr);
        e.SetFullVariancePriors(kFactorPC);
        double objective = NA;
        e.Estimate(2, kFactorPC, false, 0, 1e-10, 1, &objective, nullptr, nullptr, nullptr);
        ASSERT_FALSE(ErrorPending());
        ExpectLoadings(e.loadings, pc, 6, 1e-9);
    }
}

TEST(FactorEstimatorTest, LeastSquaresObjectivesMatchOptim) {
    // No peer estimates ULS or GLS factor models directly; their minima over
    // psi come from R's optim:
    // Rscript -e 'R <- cov2cor(ability.cov$cov); m <- 2;
    //  uls <- function(psi){e <- eigen(R - diag(psi), symmetric=TRUE)$values; 0.5*sum(e[-(1:m)]^2)};
    //  gls <- function(psi){W <- solve(R); e <- sort(eigen(diag(sqrt(psi)) %*% W %*% diag(sqrt(psi)),
    //    symmetric=TRUE)$values); 0.5*sum((e[(m+1):6]-1)^2)};
    //  o <- optim(rep(.5,6), uls, method="L-BFGS-B", lower=1e-6, upper=1, control=list(factr=1, pgtol=0));
    //  print(o$value, digits=15); o <- optim(rep(.5,6), gls, method="L-BFGS-B", lower=1e-6, upper=1,
    //    control=list(factr=1, pgtol=0)); print(o$value, digits=15)'
    const struct {
        int method;
        double minimum;
    } cases[] = {{kFactorULS, 0.0155426763430824}, {kFactorGLS, 0.0580027604266356}};
    for (const auto& c : cases) {
        FactorEstimator e(AbilityCorrelation(), 112, nullptr);
        const Fit fit = Estimated(e, 2, c.method, kPriorSMC);
        ASSERT_FALSE(ErrorPending()) << c.method;
        EXPECT_EQ(fit.status, kFactorConverged) << c.method;
        EXPECT_NEAR(fit.objective, c.minimum, 1e-8) << c.method;
        // The objective is the discrepancy of the fitted matrix itself.
        RealMatrix l = e.loadings.ColumnSlice(IndexRange(0, 1));
        PackedSymMatrix sigma = NewFittedTotalCovariance(l, e.uniqueness);
        if (c.method == kFactorULS) {
            EXPECT_NEAR(ULSObjective(sigma, e.covariance), fit.objective, 1e-10);
        }
    }
}

TEST(FactorEstimatorTest, EdgeCases) {
    // p = 4 and m = 3 by ML is under-identified; PF estimates it.
    PackedSymMatrix four = AbilityCorrelation().WithOrder(4).Clone();
    {
        FactorEstimator e(four, 112, nullptr);
        Estimated(e, 3, kFactorML, kPriorSMC);
        EXPECT_EQ(ErrorCode(), kErrorTooManyFactors);
        EXPECT_STREQ(CurrentError().detail.c_str(),
                     "(the factor model is under-identified; there is no unique maximum)");
        ClearError();
    }
    // A singular S stops ML and GLS with error 15 naming the method.
    PackedSymMatrix singular;
    singular.Allocate(3);
    singular.Fill(1);
    for (int method : {kFactorML, kFactorGLS}) {
        FactorEstimator e(singular, 50, nullptr);
        e.Estimate(0 + 1, method, false, 0, 1e-8, 50, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(ErrorCode(), kErrorNearSingular);
        EXPECT_NE(std::string(CurrentError().detail.c_str()).find(method == kFactorML ? " ML " : " GLS "),
                  std::string::npos);
        ClearError();
    }
    // m = 0: the uniquenesses are the variances, loadings are zero and the
    // ML objective is ln|diag S| - ln|S|.
    {
        FactorEstimator e(AbilityCovariance(), 112, nullptr);
        double objective = NA;
        e.Estimate(0, kFactorML, false, 0, 1e-8, 50, &objective, nullptr, nullptr, nullptr);
        ASSERT_FALSE(ErrorPending());
        // Rscript -e 'S <- ability.cov$cov; print(sum(log(diag(S))) - log(det(S)), digits=15)'
        EXPECT_NEAR(objective, 2.48092849281832, 1e-10);
        EXPECT_DOUBLE_EQ(e.uniqueness[2], 149.831);
    }
    // An iteration limit of 0 evaluates once at the start and stops.
    {
        FactorEstimator e(AbilityCorrelation(), 112, nullptr);
        const Fit fit = Estimated(e, 2, kFactorML, kPriorSMC, 1e-10, 0);
        EXPECT_EQ(fit.status, kFactorNotConverged);
        EXPECT_EQ(fit.iterations, 0);
        RealVector start = e.initialUniqueness.Clone();
        EXPECT_NEAR(fit.objective, MLObjective(start, e.inverse, 2, 6), 1e-12);
    }
    // A perfect fit: S = L L' + Psi stops at once as converged with F = 0.
    {
        PackedSymMatrix exact;
        exact.Allocate(5);
        const double l[5] = {0.9, 0.8, 0.7, 0.6, 0.5};
        for (int j = 0; j < 5; ++j)
            for (int i = j; i < 5; ++i) *exact.At(i, j) = i == j ? 1 : l[i] * l[j];
        FactorEstimator e(exact, 100, nullptr);
        RealVector truth;
        truth.Allocate(5);
        for (int i = 0; i < 5; ++i) truth[i] = 1 - l[i] * l[i];
        e.SetUserUniquenesses(truth);
        double objective = NA;
        int iterations = -1;
        const int status = e.Estimate(1, kFactorULS, false, 0, 1e-8, 50, &objective, nullptr, &iterations, nullptr);
        EXPECT_EQ(status, kFactorConverged);
        EXPECT_EQ(iterations, 0);
        EXPECT_NEAR(objective, 0, 1e-20);
    }
}

TEST(FactorEstimatorTest, HeywoodLastAtTheFirstIterationKeepsUsableLoadings) {
    // A matrix whose first principal-factor step drives a uniqueness below
    // zero: "last" restores the starting uniquenesses and never stores the
    // unfilled (NA) work matrix as loadings.
    PackedSymMatrix s;
    s.Allocate(4);
    // With psi0 = (0, .99, .99, .99) the reduced matrix is indefinite and
    // its first factor takes 1.069 of variable 1's unit variance
    // (python3: w, v = eigh(R - diag(psi0)); w[-1] * v[:, -1]**2).
    for (int j = 0; j < 4; ++j)
        for (int i = j; i < 4; ++i) *s.At(i, j) = i == j ? 1 : 0.8;
    FactorEstimator e(s, 100, nullptr);
    RealVector start;
    start.Allocate(4);
    start.Fill(0.99);
    start[0] = 0;
    e.SetUserUniquenesses(start);
    double criterion = NA;
    int iterations = 0;
    const int status = e.Estimate(1, kFactorIPF, false, 1, 1e-10, 100, nullptr, &criterion, &iterations, nullptr);
    ASSERT_FALSE(ErrorPending());
    ASSERT_EQ(status, kFactorHeywoodLast);
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(e.uniqueness[i], start[i]);
        EXPECT_FALSE(IsMissing(e.loadings(i, 0)));
    }
}

}  // namespace
