// ARCH and GARCH: the presample variance, the moments and starting values,
// the option checks, GARCH(1,1) estimates on garch_data.h against fGarch
// and gretl, and the power, component and nonlinear asymmetric models
// against their recursions written out in R.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/error_codes.h"
#include "core/objects/option_list.h"
#include "data/series/series.h"
#include "estimation/equation/arch/arch_likelihood.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/arch/garch_likelihood_engine.h"
#include "graph/graph.h"
#include "../equation_fixture.h"
#include "../garch_data.h"

namespace {

EquationOptions Options(std::initializer_list<const char*> items) {
    EquationOptions options;
    int i = 0;
    for (const char* item : items) options.items[i++] = item;
    return options;
}

TEST(ArchLikelihood, PresampleVarianceAndMoments) {
    // lambda 0.7 over 1, 2, 3 (sigma2 = 14/3): 0.343*14/3 + 0.3*(1 + 0.7*4 +
    // 0.49*9) = 4.0636666...
    const double e[3] = {1, 2, 3};
    EXPECT_NEAR(ArchBackcastVariance(e, 3, 14.0 / 3, 0.7), 0.343 * 14 / 3 + 0.3 * (1 + 0.7 * 4 + 0.49 * 9), 1e-15);
    EXPECT_NEAR(ArchBackcastVariance(e, 3, 14.0 / 3, 0.7), 4.0636666666666666, 1e-14);
    // lambda 1 is the residual mean square; a missing residual ends the sum.
    EXPECT_EQ(ArchBackcastVariance(e, 3, 14.0 / 3, 1.0), 14.0 / 3);
    const double gap[3] = {1, NA, 3};
    EXPECT_NEAR(ArchBackcastVariance(gap, 3, 2.0, 0.5), 0.5 * 1 + 0.5 * 2.0, 1e-15);
    const double first[2] = {NA, 3};
    EXPECT_EQ(ArchBackcastVariance(first, 2, 2.0, 0.7), 2.0);

    // E|z|: sqrt(2/pi); for t(nu) 2 sqrt(nu-2) Gamma((nu+1)/2) / ((nu-1)
    // Gamma(nu/2) sqrt(pi)), in R 2*sqrt(3)*gamma(3)/(4*gamma(2.5)*sqrt(pi))
    // for nu = 5; for GED(1) gamma(2)/sqrt(gamma(1)*gamma(3)) = 1/sqrt(2).
    const struct {
        ArchErrorKind kind;
        double parameter, expected;
    } moments[] = {
        {ArchErrorKind::kNormal, 0, 0.7978845608028654},
        {ArchErrorKind::kStudentT, 5, 0.7351051938957227},
        {ArchErrorKind::kGed, 1, 0.7071067811865475},
        {ArchErrorKind::kGed, 2, 0.7978845608028654},
        {ArchErrorKind::kStudentT, 2, NA},
        {ArchErrorKind::kGed, 0, NA},
    };
    for (const auto& c : moments) {
        const double m = ArchAbsoluteMoment(c.kind, c.parameter);
        if (IsMissing(c.expected)) {
            EXPECT_TRUE(IsMissing(m));
        } else {
            EXPECT_NEAR(m, c.expected, 1e-14);
        }
    }
    // GED with r = 2 is exactly the normal density.
    ArchDensity normal, ged;
    ASSERT_TRUE(normal.Set(ArchErrorKind::kNormal, 0));
    ASSERT_TRUE(ged.Set(ArchErrorKind::kGed, 2));
    EXPECT_EQ(normal.Contribution(0.7, 1.3), ged.Contribution(0.7, 1.3));
    ArchDensity t;
    EXPECT_FALSE(t.Set(ArchErrorKind::kStudentT, 2));
}

TEST(ArchLikelihood, StartingValuesAndOptionChecks) {
    ClearError();
    ArchSpec spec;
    ASSERT_TRUE(spec.Read(Options({"1", "1"})));
    // GARCH(1,1): v = 0.05, omega 0.65 sigma2, alpha 0.15, beta 0.6; with t
    // errors omega is sigma2 and nu 20.
    const std::vector<double> normal = ArchVarianceStartingValues(spec, 38, 2.0);
    ASSERT_EQ(normal.size(), 3u);
    EXPECT_DOUBLE_EQ(normal[0], 1.3);
    EXPECT_DOUBLE_EQ(normal[1], 0.15);
    EXPECT_DOUBLE_EQ(normal[2], 0.6);
    const std::vector<double> t = ArchVarianceStartingValues(spec, 39, 2.0);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_DOUBLE_EQ(t[0], 2.0);
    EXPECT_DOUBLE_EQ(t[3], 20.0);

    const struct {
        std::initializer_list<const char*> items;
        int code;
        double lambda;
    } cases[] = {
        {{"1", "1", "BACKCAST = 0.5"}, 0, 0.5},
        {{"1", "1", "Z"}, 0, 1.0},
        {{"1", "1", "Z", "BACKCAST=0.6"}, 0, 0.6},
        {{"0", "0"}, kErrorArchNoTerms, 0},
        {{"10", "1"}, kErrorArchOrderTooLarge, 0},
        {{"-1", "1"}, kErrorArchOrderNegative, 0},
        {{"1", "1", "BACKCAST=0"}, kErrorBackcastWeight, 0},
        {{"1", "1", "BACKCAST=1.5"}, kErrorBackcastWeight, 0},
        {{"1", "1", "TDIST=2"}, kErrorTDistributionDegrees, 0},
        {{"1", "1", "GED=0"}, kErrorIsInvalid, 0},
    };
    for (const auto& c : cases) {
        ClearError();
        ArchSpec read;
        EXPECT_EQ(read.Read(Options(c.items)), c.code == 0);
        EXPECT_EQ(ErrorCode(), c.code) << *c.items.begin();
        if (c.code == 0) {
            EXPECT_EQ(read.lambda, c.lambda);
        }
    }
    ClearError();
}

// The engine's contributions equal the recursion's, and its gradients
// their central differences (GARCH(2,1), and threshold terms with a
// variance regressor; normal and t(7) errors, over the first 50
// observations of garch_data.h less 0.45).
TEST(GarchLikelihoodEngine, GradientsAgainstDifferences) {
    ClearError();
    const int n = 50;
    std::vector<double> e(n), regressor(n);
    for (int t = 0; t < n; ++t) {
        e[static_cast<size_t>(t)] = kGarchData[t] - 0.45;
        regressor[static_cast<size_t>(t)] = 1 + 0.5 * std::sin(t);
    }
    const double* regressors[] = {regressor.data()};
    const double presample = 1.1;
    // GARCH(2,1); one ARCH term, two threshold terms and a variance
    // regressor (omega, alpha_1, gamma_1, gamma_2, beta_1, theta_1); two
    // GARCH lags, whose derivatives go round their history; GARCH(1,1),
    // which normal errors step without the lag loops.
    const struct {
        int q, p, r, m;
        std::vector<double> b;
    } models[] = {
        {2, 1, 0, 0, {0.05, 0.08, 0.04, 0.85}},
        {1, 1, 2, 1, {0.05, 0.06, 0.05, 0.03, 0.8, 0.02}},
        {1, 2, 0, 0, {0.05, 0.1, 0.5, 0.3}},
        {1, 1, 0, 0, {0.05, 0.1, 0.85}},
    };
    for (const auto& model : models)
        for (const bool studentT : {false, true}) {
            ArchSpec spec;
            spec.q = model.q;
            spec.p = model.p;
            spec.r = model.r;
            spec.m = model.m;
            std::vector<double> b = model.b;
            b.push_back(7.0);
            const int nu = static_cast<int>(model.b.size());
            const int block = nu + (studentT ? 1 : 0);
            auto pass = [&](std::vector<double>& contributions) {
                ArchDensity density;
                density.Set(studentT ? ArchErrorKind::kStudentT : ArchErrorKind::kNormal, b[static_cast<size_t>(nu)]);
                std::vector<double> h(n);
                bool failed = false;
                GarchPass(spec, b.data(), e.data(), n, presample, 1e-12, density, h.data(), contributions.data(), &failed,
                          model.m ? regressors : nullptr);
            };
            std::vector<double> base(n);
            pass(base);
            GarchLikelihoodEngine engine(model.q, model.p, studentT, false, model.r, model.m);
            engine.SetPresample(presample, b[static_cast<size_t>(nu)]);
            std::vector<std::vector<double>> gradients(n, std::vector<double>(static_cast<size_t>(block)));
            for (int t = 0; t < n; ++t) {
                double de = 0;
                engine.SetRegressorValues(&regressor[static_cast<size_t>(t)]);
                const double l = engine.Step(e[static_cast<size_t>(t)], b.data(), gradients[static_cast<size_t>(t)].data(), &de);
                EXPECT_NEAR(l, base[static_cast<size_t>(t)], 1e-12) << model.r << " " << t;
                // dl_t/de_t at the observation's own variance.
                ArchDensity density;
                density.Set(studentT ? ArchErrorKind::kStudentT : ArchErrorKind::kNormal, b[static_cast<size_t>(nu)]);
                const double x = e[static_cast<size_t>(t)], h = engine.Variance();
                const double numeric = (density.Contribution(x + 1e-6, h) - density.Contribution(x - 1e-6, h)) / 2e-6;
                EXPECT_NEAR(de, numeric, 1e-6 * (1 + std::fabs(numeric))) << t;
            }
            for (int c = 0; c < block; ++c) {
                const double saved = b[static_cast<size_t>(c)], step = 1e-6;
                std::vector<double> up(n), down(n);
                b[static_cast<size_t>(c)] = saved + step;
                pass(up);
                b[static_cast<size_t>(c)] = saved - step;
                pass(down);
                b[static_cast<size_t>(c)] = saved;
                for (int t = 0; t < n; ++t) {
                    const double numeric = (up[static_cast<size_t>(t)] - down[static_cast<size_t>(t)]) / (2 * step);
                    EXPECT_NEAR(gradients[static_cast<size_t>(t)][static_cast<size_t>(c)], numeric,
                                1e-6 * (1 + std::fabs(numeric)))
                        << model.r << " " << studentT << " " << c << " " << t;
                }
            }
        }
}

// The scores of a whole pass in one call equal those of Step observation
// by observation, to the bit, NA gradients of a variance that is not
// positive included, and leave the engine where the Steps would (the next
// Step agrees); models the loop does not take are refused untouched.
TEST(GarchLikelihoodEngine, PassForScoresEqualsTheSteps) {
    ClearError();
    const int n = 50;
    std::vector<double> e(n);
    for (int t = 0; t < n; ++t) e[static_cast<size_t>(t)] = kGarchData[t] - 0.45;
    const struct {
        int q, p, r, m;
        bool studentT;
        std::vector<double> b;
        bool taken;
    } models[] = {
        {1, 1, 0, 0, false, {0.05, 0.1, 0.85}, true},
        {1, 1, 0, 0, false, {-0.4, 0.05, 0.3}, true},  // variances below zero
        {1, 1, 0, 0, true, {0.05, 0.1, 0.85, 7}, false},
        {2, 1, 0, 0, false, {0.05, 0.08, 0.04, 0.85}, false},
        {1, 1, 1, 0, false, {0.05, 0.06, 0.05, 0.8}, false},
    };
    for (const auto& model : models) {
        const int block = 1 + model.q + model.r + model.p + model.m + (model.studentT ? 1 : 0);
        GarchLikelihoodEngine stepped(model.q, model.p, model.studentT, false, model.r, model.m);
        GarchLikelihoodEngine whole(model.q, model.p, model.studentT, false, model.r, model.m);
        for (GarchLikelihoodEngine* engine : {&stepped, &whole}) {
            engine->SetPresample(1.1, model.studentT ? model.b.back() : 0.0);
            engine->SetValuesWanted(false);
        }
        std::vector<std::vector<double>> expected(static_cast<size_t>(block), std::vector<double>(n));
        std::vector<double> gradient(static_cast<size_t>(block));
        for (int t = 0; t < n; ++t) {
            stepped.Step(e[static_cast<size_t>(t)], model.b.data(), gradient.data(), nullptr);
            for (int c = 0; c < block; ++c) expected[static_cast<size_t>(c)][static_cast<size_t>(t)] = gradient[static_cast<size_t>(c)];
        }
        std::vector<std::vector<double>> got(static_cast<size_t>(block), std::vector<double>(n, -1.0));
        std::vector<double*> rows;
        for (std::vector<double>& row : got) rows.push_back(row.data());
        ASSERT_EQ(whole.StepsForScores(e.data(), n, model.b.data(), rows.data()), model.taken) << model.b[0];
        if (!model.taken) {
            for (const std::vector<double>& row : got)
                for (double value : row) EXPECT_EQ(value, -1.0);
            continue;
        }
        for (int c = 0; c < block; ++c)
            for (int t = 0; t < n; ++t)
                EXPECT_EQ(std::memcmp(&got[static_cast<size_t>(c)][static_cast<size_t>(t)],
                                      &expected[static_cast<size_t>(c)][static_cast<size_t>(t)], sizeof(double)),
                          0)
                    << model.b[0] << " " << c << " " << t;
        std::vector<double> next(static_cast<size_t>(block)), nextWhole(static_cast<size_t>(block));
        stepped.Step(0.3, model.b.data(), next.data(), nullptr);
        whole.Step(0.3, model.b.data(), nextWhole.data(), nullptr);
        EXPECT_EQ(std::memcmp(next.data(), nextWhole.data(), sizeof(double) * next.size()), 0) << model.b[0];
    }
}

// The score of a mean coefficient c of y - c x (x the constant, or a
// regressor) through the recursion of h and the presample variance
// (backcast 0.7 from the residual mean square, or the mean square itself)
// equals the central differences of the contributions in c, GARCH(2,1)
// (with a threshold term at lag 1 for the regressor) with normal and t(7)
// errors.
TEST(GarchLikelihoodEngine, MeanScoreAgainstDifferences) {
    ClearError();
    const int n = 50;
    std::vector<double> regressor(n);
    for (int t = 0; t < n; ++t) regressor[static_cast<size_t>(t)] = 1 + 0.5 * std::sin(t) + 0.02 * t;
    for (const bool constant : {true, false})
        for (const double lambda : {0.7, 1.0})
            for (const bool studentT : {false, true}) {
                ArchSpec spec;
                spec.q = 2;
                spec.p = 1;
                spec.r = constant ? 0 : 1;
                // omega, alpha_1, (gamma_1,) alpha_2, beta_1, nu.
                const std::vector<double> b =
                    constant ? std::vector<double>{0.05, 0.08, 0.04, 0.85, 7.0} : std::vector<double>{0.05, 0.06, 0.05, 0.04, 0.8, 7.0};
                const double nu = b.back();
                const double* x = constant ? nullptr : regressor.data();
                auto xt = [&](int t) { return constant ? 1.0 : regressor[static_cast<size_t>(t)]; };
                // The contributions at coefficient c, with the presample variance that c gives.
                auto pass = [&](double c, std::vector<double>& contributions, std::vector<double>& e, double& presample) {
                    e.resize(n);
                    double sum = 0.0;
                    for (int t = 0; t < n; ++t) {
                        e[static_cast<size_t>(t)] = kGarchData[t] - c * xt(t);
                        sum += e[static_cast<size_t>(t)] * e[static_cast<size_t>(t)];
                    }
                    presample = ArchBackcastVariance(e.data(), n, sum / n, lambda);
                    ArchDensity density;
                    density.Set(studentT ? ArchErrorKind::kStudentT : ArchErrorKind::kNormal, nu);
                    std::vector<double> h(n);
                    bool failed = false;
                    contributions.assign(n, 0.0);
                    GarchPass(spec, b.data(), e.data(), n, presample, 1e-12, density, h.data(), contributions.data(), &failed);
                };
                const double c = 0.45, step = 1e-6;
                std::vector<double> up, down, centre, e;
                double presample = 0, presampleUp = 0, presampleDown = 0;
                pass(c + step, up, e, presampleUp);
                pass(c - step, down, e, presampleDown);
                pass(c, centre, e, presample);
                GarchLikelihoodEngine engine(2, 1, studentT, false, spec.r);
                engine.SetPresample(presample, nu);
                const double presampleDerivative = ArchBackcastMeanDerivative(e.data(), x, n, lambda);
                EXPECT_NEAR(presampleDerivative, (presampleUp - presampleDown) / (2 * step), 1e-7) << lambda;
                engine.SetMeanDerivatives(1, &presampleDerivative);
                std::vector<double> gradient(b.size());
                for (int t = 0; t < n; ++t) {
                    double score = 0.0;
                    const double de = -xt(t);
                    engine.Step(e[static_cast<size_t>(t)], b.data(), gradient.data(), nullptr, &de, &score);
                    const double numeric = (up[static_cast<size_t>(t)] - down[static_cast<size_t>(t)]) / (2 * step);
                    EXPECT_NEAR(score, numeric, 1e-6 * (1 + std::fabs(numeric)))
                        << constant << " " << lambda << " " << studentT << " " << t;
                }
            }
}

class ArchEstimationTest : public EquationTest {
protected:
    void SetUp() override {
        ClearError();
        StartData();
        StartWorkfile();
        CreateUndatedPage(nullptr, kGarchObservations, nullptr, nullptr);
        auto* y = new series("Y", 1, 1, kSeriesStored);
        for (int i = 0; i < kGarchObservations; ++i) y->SetValue(i, kGarchData[i]);
        Page()->AddObject(y);
        ASSERT_FALSE(ErrorPending());
    }
    static void Estimate(Equation& eq, int fine, std::initializer_list<const char*> items) {
        const std::string specification("Y C"), sample("1 600");
        const EquationOptions options = Options(items);
        eq.SetSpecAndEstimate(fine, specification, &options, nullptr, &sample);
    }
};

// Against R's fGarch (y <- the values of garch_data.h):
//   garchFit(~garch(1,1), data=y, init.rec="mci", cond.dist=d, trace=FALSE,
//     control=list(tol=1e-14, rel.tol=1e-14, x.tol=1e-14, step.min=1e-14,
//     eval.max=10000, iter.max=10000)); coef() (mu, omega, alpha1, beta1,
//   shape) and -f@fit$llh, for d = "norm", "std", "ged";
// fGarch's GED fit stops short (its log likelihood -855.446716529825 is
// below the optimum), so the GED coefficients are the maximum of the GED
// log likelihood written out in R (h_1 = omega + (alpha + beta) mean(e^2),
// l_t = log(r/2) + lgamma(3/r)/2 - 1.5 lgamma(1/r) - log(h_t)/2 -
// (gamma(3/r)/gamma(1/r) e_t^2/h_t)^(r/2)) by optim(fGarch's estimate,
// method="BFGS", control=list(reltol=1e-16, ndeps=rep(1e-7,5)));
// and gretl's OPG standard errors (the normal case):
//   set garch_vcv op; garch 1 1 ; y const; printf "%.15g\n", $stderr
TEST_F(ArchEstimationTest, Garch11AgainstFGarchAndGretl) {
    const struct {
        int fine;
        const char* distribution;
        std::vector<double> coefficients;
        double logL;
        std::vector<double> stderrs;
    } cases[] = {
        {38, nullptr, {0.4348207659899478, 0.0411211926249728, 0.0389178593701244, 0.9230561697688106},
         -870.078904147507, {0.0422327254582188, 0.0208894826169401, 0.0135257510348265, 0.0283659878907386}},
        {39, "TDIST",
         {0.4592911159688332, 0.1023649732070061, 0.0647233044460523, 0.8409782113213126, 6.2480506205041202},
         -851.670474890027, {}},
        {40, "GED", {0.4699548011396013, 0.0685389347170600, 0.0497343905920375, 0.8864151782450408, 1.3487585291103910},
         -855.446716529825, {}},
    };
    for (const auto& c : cases) {
        Equation eq;
        if (c.distribution) Estimate(eq, c.fine, {"1", "1", "BACKCAST=1", c.distribution, "C=1e-10"});
        else Estimate(eq, c.fine, {"1", "1", "BACKCAST=1", "C=1e-10"});
        ASSERT_FALSE(ErrorPending()) << c.fine << " " << ErrorCode() << " " << CurrentError().subject.c_str();
        const EqEstimates& e = *eq.estimates;
        ASSERT_EQ(e.coefficients.size(), c.coefficients.size());
        for (size_t j = 0; j < c.coefficients.size(); ++j)
            EXPECT_NEAR(e.coefficients[j], c.coefficients[j], 1e-5 * std::fabs(c.coefficients[j])) << c.fine << " " << j;
        EXPECT_NEAR(e.statistics.GetStat(8), c.logL, 1e-7 * std::fabs(c.logL)) << c.fine;
        for (size_t j = 0; j < c.stderrs.size(); ++j)
            EXPECT_NEAR(std::sqrt(e.covariance(static_cast<int>(j), static_cast<int>(j))), c.stderrs[j], 1e-4 * c.stderrs[j])
                << c.fine << " " << j;
    }
}

// Bollerslev-Wooldridge: V = I^-1 S I^-1 written in R from the fitted
// variances, with eh(p) the residuals e = y - mu and the variances of the
// recursion above, De and Dh their central differences in each
// coefficient (step 1e-6 max(|p_j|, 1e-3)), A = -De/sqrt(h), B =
// Dh/(sqrt(2) h), I = crossprod(A) + crossprod(B), s = -(e/h) De + (e^2 -
// h) Dh/(2 h^2), S = crossprod(s): sqrt(diag(V)). (gretl's "set garch_vcv
// bw" gives 0.0424988, 0.0360028, 0.0202979, 0.0440467: its I is the
// Hessian, not the information matrix.)
TEST_F(ArchEstimationTest, BollerslevWooldridgeCovariance) {
    Equation eq;
    Estimate(eq, 38, {"1", "1", "BACKCAST=1", "H", "C=1e-10"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const double expected[] = {0.0427793224657447, 0.0361906134605923, 0.0202169622996163, 0.0441101837581275};
    for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(std::sqrt(eq.estimates->covariance(j, j)), expected[j], 1e-4 * expected[j]) << j;
    bool noted = false;
    for (int i = EqEstimates::kFirstNote; i < eq.estimates->NoteCount(); ++i)
        noted = noted || eq.estimates->Note(i) == "Bollerslev-Wooldridge robust standard errors & covariance";
    EXPECT_TRUE(noted);
}

// The threshold term: no contribution at the first observation, e^2 of a
// negative residual after it. In R (y the values of garch_data.h), with
// p <- c(0.43, 0.04, 0.03, 0.02, 0.92), e <- y - p[1], s0 <- mean(e^2):
//   h[1] <- p[2] + (p[3] + p[5])*s0
//   h[t] <- p[2] + p[3]*e[t-1]^2 + p[4]*e[t-1]^2*(e[t-1] < 0) + p[5]*h[t-1]
//   sum(-0.5*log(2*pi) - 0.5*(log(h) + e^2/h)) = -870.0389059968385
TEST(ArchLikelihood, ThresholdTermsAgainstTheirRecursion) {
    ClearError();
    ArchSpec spec;
    ASSERT_TRUE(spec.Read(Options({"1", "1", "THRSH=1"})));
    ASSERT_EQ(spec.VarianceCoefficients(), 4);
    std::vector<double> e(kGarchObservations), h(kGarchObservations);
    double sum = 0.0;
    for (int t = 0; t < kGarchObservations; ++t) {
        e[static_cast<size_t>(t)] = kGarchData[t] - 0.43;
        sum += e[static_cast<size_t>(t)] * e[static_cast<size_t>(t)];
    }
    ArchDensity density;
    density.Set(ArchErrorKind::kNormal, 0);
    const double b[4] = {0.04, 0.03, 0.02, 0.92};
    bool failed = true;
    const double logL =
        GarchPass(spec, b, e.data(), kGarchObservations, sum / kGarchObservations, 1e-10, density, h.data(), nullptr, &failed);
    EXPECT_FALSE(failed);
    EXPECT_NEAR(logL, -870.0389059968385, 1e-9);
}

// EGARCH(1,1) with one asymmetric term and the default backcast weight 0.7,
// against its recursion written out in R (y the values of garch_data.h):
//   ll <- function(p) { e <- y - p[1]; v <- mean(e^2)
//     for (j in 600:1) v <- 0.3*e[j]^2 + 0.7*v
//     h[1] <- exp(p[2] + p[3]*sqrt(2/pi) + p[5]*log(v))
//     h[t] <- exp(p[2] + p[3]*abs(z) + p[4]*z + p[5]*log(h[t-1])),
//       z = e[t-1]/sqrt(h[t-1])
//     sum(-0.5*log(2*pi) - 0.5*(log(h) + e^2/h)) }
// ll(c(0.4363, -0.0649, 0.088, 0.001, 0.966)) = -871.2463717359115, and its
// maximum by optim(method="BFGS", control=list(reltol=1e-16,
// ndeps=rep(1e-7,5))) -871.246239992895 at 0.4363000, -0.0648560,
// 0.0880281, 0.0010290, 0.9659797.
TEST_F(ArchEstimationTest, EgarchAgainstItsRecursion) {
    std::vector<double> e(kGarchObservations), h(kGarchObservations);
    double sum = 0.0;
    for (int t = 0; t < kGarchObservations; ++t) {
        e[static_cast<size_t>(t)] = kGarchData[t] - 0.4363;
        sum += e[static_cast<size_t>(t)] * e[static_cast<size_t>(t)];
    }
    ArchSpec spec;
    ASSERT_TRUE(spec.Read(Options({"1", "1", "EGARCH"})));
    ASSERT_EQ(spec.VarianceCoefficients(), 4);
    ArchDensity density;
    density.Set(ArchErrorKind::kNormal, 0);
    const double b[4] = {-0.0649, 0.088, 0.001, 0.966};
    const double presample = ArchBackcastVariance(e.data(), kGarchObservations, sum / kGarchObservations, 0.7);
    bool failed = true;
    const double logL = EgarchPass(spec, b, e.data(), kGarchObservations, presample, ArchAbsoluteMoment(ArchErrorKind::kNormal, 0),
                                   1e-10, density, h.data(), nullptr, &failed);
    EXPECT_FALSE(failed);
    EXPECT_NEAR(logL, -871.2463717359115, 1e-9);

    Equation eq;
    Estimate(eq, 38, {"1", "1", "EGARCH", "C=1e-10"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const double optimum[] = {0.4363000, -0.0648560, 0.0880281, 0.0010290, 0.9659797};
    for (int j = 0; j < 5; ++j) EXPECT_NEAR(eq.estimates->coefficients[static_cast<size_t>(j)], optimum[j], 2e-5) << j;
    EXPECT_GT(eq.estimates->statistics.GetStat(8), -871.246239992895 - 1e-6);
    EXPECT_EQ(eq.estimates->Note(eq.estimates->NoteCount() - 1),
              "LOG(GARCH) = C(2) + C(3)*ABS(RESID(-1)/@SQRT(GARCH(-1))) + C(4)*RESID(-1)/@SQRT(GARCH(-1)) + "
              "C(5)*LOG(GARCH(-1))");
}

// ARMA terms and a regressor in the mean, and a threshold term in the
// variance, against the likelihood written out in
// R (y the values of garch_data.h, N <- 600) and maximised by nlminb
// (control=list(rel.tol=1e-15, x.tol=1e-12, eval.max=1e4, iter.max=1e4)),
// OPG standard errors from J <- numDeriv::jacobian(l, o$par),
// sqrt(diag(solve(crossprod(J)))); with e the innovations, s2 <- mean(e^2),
// the presample variance s0 (for lambda 0.7: v <- s2, then v <- 0.3 e_j^2
// + 0.7 v for j from the last row down), h[1] <- om + (al + be) s0, h[t] <-
// om + al e[t-1]^2 + be h[t-1], l = -log(2 pi)/2 - (log(h) + e^2/h)/2:
//   Y C AR(1): u <- y - c, e <- (u - phi c(NA, u[-N]))[-1] (rows 2..600),
//     lambda 0.7, start c(0.43, 0.01, 0.05, 0.05, 0.9);
//   Y C MA(1) with Z: e_t = u_t - theta e_(t-1) from 0 (no backcast),
//     lambda 1 (s0 = s2), start c(0.43, 0.01, 0.05, 0.05, 0.9);
//   and beside them, with analytic scores, a regressor: Y C Y(-1), e <-
//     y[-1] - c - b y[-N], lambda 0.7, the same start; and a threshold
//     term (THRSH=1): e <- y - c, h[t] <- om + (al + g (e[t-1] < 0))
//     e[t-1]^2 + be h[t-1], lambda 0.7, start c(0.43, 0.05, 0.05, 0.01, 0.9).
TEST_F(ArchEstimationTest, MeanTermsAndThresholdAgainstR) {
    const struct {
        const char* spec;
        std::initializer_list<const char*> items;
        std::vector<double> coefficients, stderrs;
        double logL;
        const char* varianceNote;
        const char* maNote;
    } cases[] = {
        {"Y C AR(1)", {"1", "1", "C=1e-12"},
         {0.433271620057855, -0.0580780852560163, 0.037489435191029, 0.0381951530408949, 0.926642225088198},
         {0.0398934208929913, 0.0414614194099676, 0.0183077133810662, 0.0121423178398896, 0.0248984886041511},
         -867.075643940737, "GARCH = C(3) + C(4)*RESID(-1)^2 + C(5)*GARCH(-1)", nullptr},
        {"Y C MA(1)", {"1", "1", "Z", "C=1e-12"},
         {0.435042807000789, -0.0558884838560273, 0.0438823538953715, 0.0416533619352557, 0.917826806499163},
         {0.0397799091292788, 0.0423296709935179, 0.0219843361277931, 0.0146925114809719, 0.0303008741769714},
         -869.214294644825, "GARCH = C(3) + C(4)*RESID(-1)^2 + C(5)*GARCH(-1)", "MA Backcast: OFF"},
        // The same AR(1) mean as a formula: its AR term filters y - C(1).
        {"Y = C(1) + [AR(1)=C(2)]", {"1", "1", "C=1e-12"},
         {0.433271620057855, -0.0580780852560163, 0.037489435191029, 0.0381951530408949, 0.926642225088198},
         {0.0398934208929913, 0.0414614194099676, 0.0183077133810662, 0.0121423178398896, 0.0248984886041511},
         -867.075643940737, "GARCH = C(3) + C(4)*RESID(-1)^2 + C(5)*GARCH(-1)", nullptr},
        {"Y C Y(-1)", {"1", "1", "C=1e-12"},
         {0.458434898855934, -0.0580776322541333, 0.0374896089762286, 0.0381951220508102, 0.926642075315017},
         {0.0471868711334311, 0.0414614227140681, 0.0183077824220576, 0.0121423266565712, 0.0248985594663561},
         -867.075643940616, "GARCH = C(3) + C(4)*RESID(-1)^2 + C(5)*GARCH(-1)", nullptr},
        {"Y C", {"1", "1", "THRSH=1", "C=1e-12"},
         {0.428195349986981, 0.0322115130306321, 0.0249746475186989, 0.0198129248156922, 0.934755664691798},
         {0.0420917938661041, 0.0222248519095912, 0.0166014861210374, 0.0203652659367822, 0.028145703097006},
         -869.111955772312, "GARCH = C(2) + C(3)*RESID(-1)^2 + C(4)*RESID(-1)^2*(RESID(-1)<0) + C(5)*GARCH(-1)", nullptr},
    };
    for (const auto& c : cases) {
        Equation eq;
        const std::string specification(c.spec), sample("1 600");
        const EquationOptions options = Options(c.items);
        eq.SetSpecAndEstimate(38, specification, &options, nullptr, &sample);
        ASSERT_FALSE(ErrorPending()) << c.spec << " " << ErrorCode() << " " << CurrentError().subject.c_str();
        const EqEstimates& e = *eq.estimates;
        ASSERT_EQ(e.coefficients.size(), c.coefficients.size()) << c.spec;
        for (size_t j = 0; j < c.coefficients.size(); ++j) {
            EXPECT_NEAR(e.coefficients[j], c.coefficients[j], 1e-5 * (1 + std::fabs(c.coefficients[j]))) << c.spec << " " << j;
            EXPECT_NEAR(std::sqrt(e.covariance(static_cast<int>(j), static_cast<int>(j))), c.stderrs[j], 1e-3 * c.stderrs[j])
                << c.spec << " " << j;
        }
        EXPECT_NEAR(e.statistics.GetStat(8), c.logL, 1e-7 * std::fabs(c.logL)) << c.spec;
        EXPECT_EQ(e.Note(e.NoteCount() - 1), c.varianceNote) << c.spec;
        bool noted = c.maNote == nullptr;
        for (int i = EqEstimates::kFirstNote; i < e.NoteCount(); ++i) noted = noted || e.Note(i) == c.maNote;
        EXPECT_TRUE(noted) << c.spec;
        if (e.rootRows[0].empty() && e.rootRows[2].empty()) continue;  // no ARMA terms
        // The inverted root of the estimated term goes with the estimates:
        // phi for 1 - phi L, -theta for 1 + theta L.
        const std::vector<double>& roots = e.rootRows[c.maNote ? 2 : 0];
        ASSERT_EQ(roots.size(), 1u) << c.spec;
        EXPECT_NEAR(roots[0], c.maNote ? -e.coefficients[1] : e.coefficients[1], 1e-12) << c.spec;
    }
}

// A formula mean equation: Y = C(1) is the list Y C, and Y = EXP(C(3)) the
// same model with mu = exp(C(3)), so both take fGarch's GARCH(1,1) of the
// list (the first case of Garch11AgainstFGarchAndGretl: mu
// 0.4348207659899478, log likelihood -870.078904147507), the variance
// coefficients numbered after the formula's largest, C(4) on. The
// nonlinear formula starts from least squares by iterations.
TEST_F(ArchEstimationTest, FormulaMeanEquations) {
    const double mu = 0.4348207659899478;
    const struct {
        const char* spec;
        double mean;
        const char* varianceNote;
    } cases[] = {
        {"Y = C(1)", mu, "GARCH = C(2) + C(3)*RESID(-1)^2 + C(4)*GARCH(-1)"},
        {"Y = EXP(C(3))", std::log(mu), "GARCH = C(4) + C(5)*RESID(-1)^2 + C(6)*GARCH(-1)"},
    };
    const double variance[] = {0.0411211926249728, 0.0389178593701244, 0.9230561697688106};
    for (const auto& c : cases) {
        Equation eq;
        const std::string specification(c.spec), sample("1 600");
        const EquationOptions options = Options({"1", "1", "BACKCAST=1", "C=1e-10"});
        eq.SetSpecAndEstimate(38, specification, &options, nullptr, &sample);
        ASSERT_FALSE(ErrorPending()) << c.spec << " " << ErrorCode() << " " << CurrentError().subject.c_str();
        const EqEstimates& e = *eq.estimates;
        ASSERT_EQ(e.coefficients.size(), 4u) << c.spec;
        EXPECT_NEAR(e.coefficients[0], c.mean, 1e-5 * std::fabs(c.mean)) << c.spec;
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(e.coefficients[static_cast<size_t>(j + 1)], variance[j], 1e-5 * variance[j]) << c.spec << " " << j;
        EXPECT_NEAR(e.statistics.GetStat(8), -870.078904147507, 1e-7 * 870.078904147507) << c.spec;
        EXPECT_EQ(e.Note(e.NoteCount() - 1), c.varianceNote) << c.spec;
        bool specificationNoted = false;
        for (int i = EqEstimates::kFirstNote; i < e.NoteCount(); ++i) specificationNoted = specificationNoted || e.Note(i) == c.spec;
        EXPECT_TRUE(specificationNoted) << c.spec;
    }
    // An ARCH-in-mean term needs a list; a formula mean takes AR terms
    // only.
    const struct {
        const char* spec;
        std::initializer_list<const char*> items;
        int code;
    } refused[] = {
        {"Y = C(1)", {"1", "1", "ARCHM=SD"}, kErrorArchInMeanNeedsList},
        {"Y = C(1) + [MA(1)=C(2)]", {"1", "1"}, kErrorFormulaMaTerms},
    };
    for (const auto& r : refused) {
        Equation eq;
        const std::string specification(r.spec), sample("1 600");
        const EquationOptions options = Options(r.items);
        eq.SetSpecAndEstimate(38, specification, &options, nullptr, &sample);
        EXPECT_EQ(ErrorCode(), r.code) << r.spec;
        ClearError();
    }
}

// The power, component and nonlinear asymmetric models with the presample
// variance at the residual mean square (BACKCAST=1), against the maximum
// of their likelihoods written out in R (ll_parch, ll_cgarch, ll_ngarch as
// in PowerNonlinearAndComponentRecursions with v <- mean(r^2), normal
// errors):
//   o <- nlminb(start, function(p) -sum(ll(p)), control=list(eval.max=5000,
//     iter.max=5000, rel.tol=1e-14, x.tol=1e-12)); o$par; -o$objective
//   OPG standard errors: J <- numDeriv::jacobian(ll, o$par);
//     sqrt(diag(solve(crossprod(J))))
// with the starts (0.43, 0.04, 0.05, 0, 0.9, 2) for PARCH, (0.43, 1.1, 0.97,
// 0.04, 0.02, -0.9) for the component model and the estimates for NGARCH.
// The surfaces are flat along the power and kappa: the coefficients are
// compared to 5e-4 (times the value above 1), the log likelihood to 1e-5.
TEST_F(ArchEstimationTest, OtherModelsAgainstTheirLikelihoodsInR) {
    const struct {
        std::initializer_list<const char*> items;
        std::vector<double> coefficients, stderrs;
        double logL;
        const char* text;
    } cases[] = {
        {{"1", "1", "PARCH", "BACKCAST=1", "C=1e-10"},
         {0.4348127923, 0.0466421903, 0.0141445154, 0.2027842466, 0.9179652356, 3.4292049878},
         {0.0444587175, 0.0360233237, 0.0147645362, 0.1168301169, 0.0455577701, 1.3545063726}, -869.1912426953,
         "@SQRT(GARCH)^C(6) = C(2) + C(3)*(ABS(RESID(-1)) - C(4)*RESID(-1))^C(6) + C(5)*@SQRT(GARCH(-1))^C(6)"},
        {{"1", "1", "PARCH=1.5", "ASY=0", "BACKCAST=1", "C=1e-10"},
         {0.4341981877, 0.0419024931, 0.0476562038, 0.9210664244},
         {0.0414362215, 0.0222018845, 0.0155574741, 0.0297070370}, -870.5269006402,
         "@SQRT(GARCH)^1.5 = C(2) + C(3)*ABS(RESID(-1))^1.5 + C(4)*@SQRT(GARCH(-1))^1.5"},
        {{"1", "1", "CGARCH", "BACKCAST=1", "C=1e-10"},
         {0.4354122577, 1.0886106948, 0.9701072085, 0.0382837626, 0.0181174224, -0.9664632241},
         {0.0419821197, 0.1145620647, 0.0157794713, 0.0126008509, 0.0117685758, 0.0290157924}, -868.6836715771,
         "GARCH = Q + C(5) * (RESID(-1)^2 - Q(-1)) + C(6)*(GARCH(-1) - Q(-1))"},
        {{"1", "1", "NGARCH", "BACKCAST=1", "C=1e-10"},
         {0.4360004306, 0.0417052836, 0.0395061963, -0.0606000097, 0.9218057882},
         {0.0439650758, 0.0264068425, 0.0184842220, 0.3464057886, 0.0398666933}, -870.0638017940,
         "GARCH = C(2) + C(3)*(RESID(-1)-@SQRT(GARCH(-1))*C(4))^2 + C(5)*GARCH(-1)"},
    };
    for (const auto& c : cases) {
        Equation eq;
        Estimate(eq, 38, c.items);
        ASSERT_FALSE(ErrorPending()) << *(c.items.begin() + 2) << " " << ErrorCode();
        const EqEstimates& e = *eq.estimates;
        ASSERT_EQ(e.coefficients.size(), c.coefficients.size()) << *(c.items.begin() + 2);
        for (size_t j = 0; j < c.coefficients.size(); ++j) {
            EXPECT_NEAR(e.coefficients[j], c.coefficients[j], 5e-4 * std::max(1.0, std::fabs(c.coefficients[j])))
                << *(c.items.begin() + 2) << " " << j;
            EXPECT_NEAR(std::sqrt(e.covariance(static_cast<int>(j), static_cast<int>(j))), c.stderrs[j], 3e-3 * c.stderrs[j])
                << *(c.items.begin() + 2) << " " << j;
        }
        EXPECT_NEAR(e.statistics.GetStat(8), c.logL, 1e-5) << *(c.items.begin() + 2);
        EXPECT_EQ(e.Note(e.NoteCount() - 1), c.text);
    }
}

// The conditional-variance view: the standard deviation (or with V the
// variance) over the estimation sample, and for the component model its
// permanent and transitory parts beside it.
TEST_F(ArchEstimationTest, ConditionalVarianceGraphs) {
    const struct {
        std::initializer_list<const char*> items;
        bool standardDeviation;
        int series;
        const char* first;
    } cases[] = {
        {{"1", "1"}, true, 1, "Conditional standard deviation"},
        {{"1", "1"}, false, 1, "Conditional variance"},
        {{"1", "1", "CGARCH"}, true, 3, "Conditional standard deviation"},
    };
    for (const auto& c : cases) {
        Equation eq;
        Estimate(eq, 38, c.items);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        std::unique_ptr<Graph> graph(eq.ShowConditionalVariance(c.standardDeviation));
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->SeriesTotal(), c.series);
        ASSERT_NE(graph->GetElement(0), nullptr);
        EXPECT_EQ(graph->GetElement(0)->name, c.first);
        if (c.series == 3) {
            ASSERT_NE(graph->GetElement(2), nullptr);
            EXPECT_EQ(graph->GetElement(1)->name, "Permanent component");
            EXPECT_EQ(graph->GetElement(2)->name, "Transitory component");
        }
    }
    // Not an ARCH equation: error 77.
    Equation ls;
    const std::string specification("Y C"), sample("1 600");
    ls.SetSpecAndEstimate(1, specification, nullptr, nullptr, &sample);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(ls.ShowConditionalVariance(true), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotWithThisMethod);
    ClearError();
}

// ARCH in mean with an AR(1) term: the term enters the residuals through
// the AR filter like the rest of the mean, u_t = y_t - c - m sqrt(h_t),
// e_t = u_t - phi u_(t-1), the term before the first row at the presample
// variance. Against R (y the values of garch_data.h, rows t <- 2:600,
// BACKCAST=1 so the presample variance s0 is mean(e0^2) of e0 = (y[t] - c)
// - phi (y[t-1] - c)): h_1 = w + (a + b) s0, h_i = w + a e_(i-1)^2 + b
// h_(i-1), l = -(log(2 pi) + log(h) + e^2/h)/2 maximised by
// nlminb(c(0.1, 0.4, -0.05, 0.04, 0.04, 0.9), ..., rel.tol=1e-15) over (m,
// c, phi, w, a, b); OPG standard errors sqrt(diag(solve(crossprod(
// numDeriv::jacobian(l, p))))); h and e at the last row; the dynamic
// variance forecast from observation 599 (0-based 598), h_598 then w + (a +
// b) h_598.
TEST_F(ArchEstimationTest, InMeanTermWithArmaTermsAgainstR) {
    const std::vector<double> coefficients = {0.6956706429100679, -0.2628410516914643, -0.0581212627214544,
                                              0.0267342691705829, 0.0290240438017743, 0.9450124435581115};
    const std::vector<double> stderrs = {0.24428804311730418, 0.23705456784858459, 0.04168969971830744,
                                         0.01456072044856840, 0.00861196016811655, 0.01992896306986735};
    Equation eq;
    const std::string specification("Y C AR(1)"), sample("1 600");
    const EquationOptions options = Options({"1", "1", "ARCHM=SD", "BACKCAST=1", "C=1e-12"});
    eq.SetSpecAndEstimate(38, specification, &options, nullptr, &sample);
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << CurrentError().subject.c_str();
    const EqEstimates& e = *eq.estimates;
    ASSERT_EQ(e.coefficients.size(), coefficients.size());
    for (size_t j = 0; j < coefficients.size(); ++j) {
        EXPECT_NEAR(e.coefficients[j], coefficients[j], 1e-5 * (1 + std::fabs(coefficients[j]))) << j;
        EXPECT_NEAR(std::sqrt(e.covariance(static_cast<int>(j), static_cast<int>(j))), stderrs[j], 1e-3 * stderrs[j]) << j;
    }
    EXPECT_NEAR(e.statistics.GetStat(8), -865.305670724047, 1e-7 * 865.305670724047);
    std::vector<double> variance, residuals, forecast;
    {
        EqHandler handler(eq);
        ASSERT_TRUE(handler.ComputeArchSeries(&variance, &residuals, nullptr));
    }
    EXPECT_NEAR(variance[599], 1.001002098689625, 1e-4);
    EXPECT_NEAR(residuals[599], -0.610630435650724, 1e-4);
    {
        EqHandler handler(eq);
        ASSERT_TRUE(handler.ForecastArchVariance(598, 599, true, forecast));
    }
    EXPECT_NEAR(forecast[598], 0.981454736246218, 1e-4);
    EXPECT_NEAR(forecast[599], 0.982706992966572, 1e-4);
    // At the estimates themselves the forecast follows its recursion.
    const std::vector<double>& b = e.coefficients;
    EXPECT_NEAR(forecast[598], variance[598], 1e-12);
    EXPECT_NEAR(forecast[599], b[3] + (b[4] + b[5]) * variance[598], 1e-12);
    // MAKERESIDS(S) standardises by the conditional standard deviation,
    // MAKERESIDS alone keeps the residuals.
    OptionList standardized;
    standardized.Add("S");
    series* made = eq.MakeResiduals("ZS", standardized);
    ASSERT_NE(made, nullptr) << ErrorCode();
    series* plain = eq.MakeResiduals("ZE", OptionList{});
    ASSERT_NE(plain, nullptr) << ErrorCode();
    EXPECT_TRUE(IsMissing(made->Value(0)));
    EXPECT_NEAR(made->Value(599), -0.610630435650724 / std::sqrt(1.001002098689625), 1e-4);
    for (int t : {1, 300, 599}) {
        EXPECT_NEAR(made->Value(t), residuals[static_cast<size_t>(t)] / std::sqrt(variance[static_cast<size_t>(t)]), 1e-12) << t;
        EXPECT_NEAR(plain->Value(t), residuals[static_cast<size_t>(t)], 1e-12) << t;
    }
}

// A static variance forecast over the estimation sample reproduces the
// estimation's conditional variances for every model; a dynamic one from
// the last row on follows the expectation of the power model's recursion,
// h^(d/2) = omega + (alpha hm ((1 + g)^d + (1 - g)^d) + beta) h^(d/2).
TEST_F(ArchEstimationTest, VarianceForecastsOfTheOtherModels) {
    for (auto items : {std::initializer_list<const char*>{"1", "1", "PARCH", "BACKCAST=1"},
                       std::initializer_list<const char*>{"1", "1", "NGARCH"},
                       std::initializer_list<const char*>{"1", "1", "CGARCH", "THRSH=1"},
                       std::initializer_list<const char*>{"1", "1", "ARCHM=LOG"}}) {
        Equation eq;
        Estimate(eq, 38, items);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        std::vector<double> fitted, forecast;
        {
            EqHandler handler(eq);
            ASSERT_TRUE(handler.ComputeArchVariance(fitted));
        }
        {
            EqHandler handler(eq);
            ASSERT_TRUE(handler.ForecastArchVariance(0, 599, false, forecast));
        }
        ASSERT_EQ(forecast.size(), fitted.size());
        for (int t = 0; t < 600; ++t)
            EXPECT_NEAR(forecast[static_cast<size_t>(t)], fitted[static_cast<size_t>(t)], 1e-12 * fitted[static_cast<size_t>(t)])
                << *(items.begin() + 2) << " " << t;
    }
    Equation eq;
    Estimate(eq, 38, {"1", "1", "PARCH", "BACKCAST=1"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::vector<double> forecast;
    {
        EqHandler handler(eq);
        ASSERT_TRUE(handler.ForecastArchVariance(598, 599, true, forecast));
    }
    const std::vector<double>& b = eq.estimates->coefficients;
    const double d = b[5], g = b[3];
    const double hm = ArchHalfPowerMoment(ArchErrorKind::kNormal, 0, d);
    const double expected = b[1] + (b[2] * hm * (std::pow(1 + g, d) + std::pow(1 - g, d)) + b[4]) * std::pow(forecast[598], d / 2);
    EXPECT_NEAR(forecast[599], std::pow(expected, 2 / d), 1e-12);
}

// The component model's regressors before the standalone "@" enter its
// permanent equation, those after it the transitory one.
TEST_F(ArchEstimationTest, ComponentRegressorsOnEachSideOfTheMarker) {
    auto* x = new series("X", 1, 1, kSeriesStored);
    auto* z = new series("Z", 1, 1, kSeriesStored);
    for (int i = 0; i < kGarchObservations; ++i) {
        x->SetValue(i, 0.5 + 0.4 * std::sin(i / 7.0));
        z->SetValue(i, (i % 5) / 4.0);
    }
    Page()->AddObject(x);
    Page()->AddObject(z);
    Equation eq;
    const std::string specification("Y C"), sample("1 600"), variance("X @ Z");
    const EquationOptions options = Options({"1", "1", "CGARCH"});
    eq.SetSpecAndEstimate(38, specification, &options, &variance, &sample);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // mu; omega, rho, phi, X's theta, alpha, beta, Z's theta.
    EXPECT_EQ(eq.estimates->coefficients.size(), 8u);
    EXPECT_EQ(eq.estimates->Note(eq.estimates->NoteCount() - 2),
              "Q = C(2) + C(3)*(Q(-1) - C(2)) + C(4)*(RESID(-1)^2 - GARCH(-1))  + C(5)*X");
    EXPECT_EQ(eq.estimates->Note(eq.estimates->NoteCount() - 1),
              "GARCH = Q + C(6) * (RESID(-1)^2 - Q(-1)) + C(7)*(GARCH(-1) - Q(-1)) + C(8)*Z");
}

// The variance equation is written out in the notes; "H" with t errors
// says in the notes that it was refused.
TEST_F(ArchEstimationTest, NotesOfTheVarianceEquation) {
    Equation eq;
    Estimate(eq, 38, {"1", "1"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::vector<std::string> notes;
    for (int i = EqEstimates::kFirstNote; i < eq.estimates->NoteCount(); ++i) notes.push_back(eq.estimates->Note(i));
    ASSERT_GE(notes.size(), 2u);
    EXPECT_EQ(notes[notes.size() - 2], "Presample variance: backcast (parameter = 0.7)");
    EXPECT_EQ(notes.back(), "GARCH = C(2) + C(3)*RESID(-1)^2 + C(4)*GARCH(-1)");

    Equation t;
    Estimate(t, 39, {"1", "1", "TDIST", "H"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    bool refused = false;
    for (int i = EqEstimates::kFirstNote; i < t.estimates->NoteCount(); ++i)
        refused = refused || t.estimates->Note(i) == "Robust standard errors are not available for non-normal distributions";
    EXPECT_TRUE(refused);
}

// Half of E|z|^d, by numerical integration of the standardised densities
// in R (d = 1.5):
//   integrate(function(z) 0.5*abs(z)^1.5*dnorm(z), -Inf, Inf, rel.tol=1e-13)
//   the same with dt(z*s, 6)*s, s = sqrt(6/4), for t(6), and for GED(1.3)
//   with r/(l*2^(1+1/r)*gamma(1/r))*exp(-0.5*abs(z/l)^r),
//   l = sqrt(2^(-2/r)*gamma(1/r)/gamma(3/r)).
TEST(ArchLikelihood, HalfPowerMoments) {
    const struct {
        ArchErrorKind kind;
        double parameter, delta, expected;
    } cases[] = {
        {ArchErrorKind::kNormal, 0, 1.5, 0.4300199936622597},
        {ArchErrorKind::kStudentT, 6, 1.5, 0.4096964928581438},
        {ArchErrorKind::kGed, 1.3, 1.5, 0.4112470449113272},
        // Half the second moment is a half whatever the distribution.
        {ArchErrorKind::kNormal, 0, 2, 0.5},
        {ArchErrorKind::kStudentT, 5, 2, 0.5},
        {ArchErrorKind::kGed, 1.3, 2, 0.5},
        // Invalid: no power, t without the moment, GED without a shape.
        {ArchErrorKind::kNormal, 0, 0, NA},
        {ArchErrorKind::kStudentT, 3, 3.5, NA},
        {ArchErrorKind::kGed, 0, 1.5, NA},
    };
    for (const auto& c : cases) {
        const double m = ArchHalfPowerMoment(c.kind, c.parameter, c.delta);
        if (IsMissing(c.expected)) {
            EXPECT_TRUE(IsMissing(m)) << c.parameter << " " << c.delta;
        } else {
            EXPECT_NEAR(m, c.expected, 1e-12) << c.parameter << " " << c.delta;
        }
    }
}

// The recursions at given coefficients against R (y the values of
// garch_data.h, r <- y - mu, the presample v <- mean(r^2); for (j in
// 600:1) v <- 0.3*r[j]^2 + 0.7*v):
//   PARCH: s_t = w + a*(abs(r[t-1]) - g*r[t-1])^d + b*h[t-1]^(d/2), at t = 1
//     w + a*hm*((1+g)^d + (1-g)^d)*v^(d/2) + b*v^(d/2), hm the half moment
//     above by integrate(); h = s^(2/d)
//   NGARCH: h_t = w + a*(r[t-1] - k*sqrt(h[t-1]))^2 + b*h[t-1], h_1 = w + (a + b)*v
//   component: q_1 = w + rho*(v - w), h_1 = q_1; q_t = w + rho*(q[t-1] - w) +
//     phi*(r[t-1]^2 - h[t-1]), h_t = q_t + (a + g*(r[t-1] < 0))*(r[t-1]^2 -
//     q[t-1]) + b*(h[t-1] - q[t-1])
//   sum(-0.5*(log(2*pi) + log(h) + r^2/h)), for t(6) lgamma(3.5) - lgamma(3)
//     - 0.5*log(4*pi) - 0.5*(log(h) + 7*log(1 + r^2/(4*h)))
TEST(ArchLikelihood, PowerNonlinearAndComponentRecursions) {
    ClearError();
    const struct {
        std::initializer_list<const char*> items;
        ArchErrorKind kind;
        double parameter, mu, delta;
        std::vector<double> block;
        double expected;
    } cases[] = {
        {{"1", "1", "PARCH"}, ArchErrorKind::kNormal, 0, 0.4348, 1.7, {0.0466, 0.0141, 0.25, 0.918}, -902.3121705691254},
        {{"1", "1", "PARCH"}, ArchErrorKind::kStudentT, 6, 0.45, 1.5, {0.05, 0.03, -0.3, 0.9}, -872.700229659307},
        {{"1", "1", "NGARCH"}, ArchErrorKind::kNormal, 0, 0.436, 2, {0.0417, 0.0395, -0.35, 0.9218}, -870.6037190894165},
        {{"1", "1", "CGARCH", "THRSH=1"}, ArchErrorKind::kNormal, 0, 0.43, 2, {1.07, 0.95, 0.045, 0.03, 0.05, 0.6},
         -872.3374588873149},
    };
    for (const auto& c : cases) {
        ArchSpec spec;
        ASSERT_TRUE(spec.Read(Options(c.items)));
        ASSERT_EQ(spec.VarianceCoefficients(), static_cast<int>(c.block.size()));
        std::vector<double> e(kGarchObservations), h(kGarchObservations), q(kGarchObservations);
        double sum = 0.0;
        for (int t = 0; t < kGarchObservations; ++t) {
            e[static_cast<size_t>(t)] = kGarchData[t] - c.mu;
            sum += e[static_cast<size_t>(t)] * e[static_cast<size_t>(t)];
        }
        const double presample = ArchBackcastVariance(e.data(), kGarchObservations, sum / kGarchObservations, 0.7);
        ArchDensity density;
        ASSERT_TRUE(density.Set(c.kind, c.parameter));
        bool failed = true;
        double logL = 0;
        if (spec.model == 4) {
            logL = PowerPass(spec, c.block.data(), c.delta, e.data(), kGarchObservations, presample,
                             ArchHalfPowerMoment(c.kind, c.parameter, c.delta), 1e-10, density, h.data(), nullptr, &failed);
        } else if (spec.model == 2) {
            logL = ComponentPass(spec, c.block.data(), e.data(), kGarchObservations, presample, 1e-10, density, h.data(),
                                 q.data(), nullptr, &failed);
            // R's q[600].
            EXPECT_NEAR(q.back(), 1.089769955967801, 1e-12);
        } else {
            logL = GarchPass(spec, c.block.data(), e.data(), kGarchObservations, presample, 1e-10, density, h.data(),
                             nullptr, &failed);
        }
        EXPECT_FALSE(failed) << spec.model;
        EXPECT_NEAR(logL, c.expected, 1e-9) << spec.model;
    }
    // PARCH with the power 2 and no asymmetry is GARCH.
    ArchSpec garch, power;
    ASSERT_TRUE(garch.Read(Options({"1", "1"})));
    ASSERT_TRUE(power.Read(Options({"1", "1", "PARCH=2", "ASY=0"})));
    std::vector<double> e(kGarchObservations), h(kGarchObservations);
    for (int t = 0; t < kGarchObservations; ++t) e[static_cast<size_t>(t)] = kGarchData[t] - 0.43;
    ArchDensity density;
    density.Set(ArchErrorKind::kNormal, 0);
    const double b[3] = {0.04, 0.05, 0.9};
    const double a = GarchPass(garch, b, e.data(), kGarchObservations, 1.2, 1e-10, density, h.data(), nullptr, nullptr);
    const double p = PowerPass(power, b, 2, e.data(), kGarchObservations, 1.2,
                               ArchHalfPowerMoment(ArchErrorKind::kNormal, 0, 2), 1e-10, density, h.data(), nullptr, nullptr);
    EXPECT_NEAR(a, p, 1e-9);
}

// The component model's ordering swaps the components when the transitory
// one is the more persistent, and leaves them otherwise.
TEST(ArchLikelihood, ComponentOrdering) {
    ClearError();
    ArchSpec spec;
    ASSERT_TRUE(spec.Read(Options({"1", "1", "CGARCH"})));
    // omega, rho, phi, alpha, beta
    double b[5] = {1.0, 0.5, 0.05, 0.2, 0.6};
    EXPECT_TRUE(OrderComponentCoefficients(spec, b));
    EXPECT_DOUBLE_EQ(b[1], 0.8);
    EXPECT_DOUBLE_EQ(b[2], 0.2);
    EXPECT_DOUBLE_EQ(b[3], 0.05);
    EXPECT_DOUBLE_EQ(b[4], 0.45);
    EXPECT_FALSE(OrderComponentCoefficients(spec, b));
    // With the threshold term beta is the coefficient after gamma.
    ArchSpec threshold;
    ASSERT_TRUE(threshold.Read(Options({"1", "1", "A"})));
    double t[6] = {1.0, 0.5, 0.05, 0.2, 0.1, 0.6};
    EXPECT_TRUE(OrderComponentCoefficients(threshold, t));
    EXPECT_DOUBLE_EQ(t[1], 0.8);
    EXPECT_DOUBLE_EQ(t[4], 0.1);
    EXPECT_DOUBLE_EQ(t[5], 0.45);
}

// The variance-equation texts of the models behind three mean coefficients,
// and the checks of their options.
TEST(ArchLikelihood, VarianceTextsAndChecksOfTheOtherModels) {
    ClearError();
    const struct {
        std::initializer_list<const char*> items;
        std::vector<std::string> names;
        int fine;
        const char *variance, *permanent, *labels;
    } cases[] = {
        {{"1", "1", "PARCH"}, {}, 38,
         "@SQRT(GARCH)^C(8) = C(4) + C(5)*(ABS(RESID(-1)) - C(6)*RESID(-1))^C(8) + C(7)*@SQRT(GARCH(-1))^C(8)", "",
         "C(4) C(5) C(6) C(7) C(8) "},
        // A fixed power of 2 without asymmetry is GARCH with |e|^2.
        {{"1", "1", "PARCH=2", "ASY=0"}, {}, 38, "GARCH = C(4) + C(5)*ABS(RESID(-1))^2 + C(6)*GARCH(-1)", "",
         "C(4) C(5) C(6) "},
        {{"1", "1", "PARCH=1.5", "ASY=0"}, {"X"}, 39,
         "@SQRT(GARCH)^1.5 = C(4) + C(5)*ABS(RESID(-1))^1.5 + C(6)*@SQRT(GARCH(-1))^1.5 + C(7)*X", "",
         "C(4) C(5) C(6) C(7) T-DIST.DOF "},
        {{"1", "1", "CGARCH"}, {"X", "Z"}, 38,
         "GARCH = Q + C(8) * (RESID(-1)^2 - Q(-1)) + C(9)*(GARCH(-1) - Q(-1)) + C(10)*Z",
         "Q = C(4) + C(5)*(Q(-1) - C(4)) + C(6)*(RESID(-1)^2 - GARCH(-1))  + C(7)*X",
         "C(4) C(5) C(6) C(7) C(8) C(9) C(10) "},
        {{"1", "1", "A"}, {}, 38,
         "GARCH = Q + (C(7) + C(8)*(RESID(-1)<0))*(RESID(-1)^2 - Q(-1)) + C(9)*(GARCH(-1) - Q(-1))",
         "Q = C(4) + C(5)*(Q(-1) - C(4)) + C(6)*(RESID(-1)^2 - GARCH(-1)) ", "C(4) C(5) C(6) C(7) C(8) C(9) "},
        {{"2", "1", "NGARCH", "ASY=1"}, {}, 38,
         "GARCH = C(4) + C(5)*(RESID(-1)-@SQRT(GARCH(-1))*C(6))^2 + C(7)*RESID(-2)^2 + C(8)*GARCH(-1)", "",
         "C(4) C(5) C(6) C(7) C(8) "},
        {{"1", "1", "EGARCH"}, {}, 38,
         "LOG(GARCH) = C(4) + C(5)*ABS(RESID(-1)/@SQRT(GARCH(-1))) + C(6)*RESID(-1)/@SQRT(GARCH(-1)) + "
         "C(7)*LOG(GARCH(-1))",
         "", "C(4) C(5) C(6) C(7) "},
        {{"1", "1", "INTEGRATED"}, {}, 38, "GARCH =  C(4)*RESID(-1)^2 + (1 - C(4))*GARCH(-1)", "",
         "RESID(-1)^2 IGARCH(-1) "},
        {{"1", "1", "VT"}, {}, 38, "GARCH = 0.5*(1 - C(4) - C(5))  + C(4)*RESID(-1)^2 + C(5)*GARCH(-1)", "",
         "RESID(-1)^2 GARCH(-1) "},
    };
    for (const auto& c : cases) {
        ArchSpec spec;
        ASSERT_TRUE(spec.Read(Options(c.items))) << *c.items.begin();
        if (spec.model == 2) spec.mp = c.names.empty() ? 0 : 1;
        spec.m = static_cast<int>(c.names.size()) - spec.mp;
        const ArchVarianceTexts texts = WriteArchVarianceTexts(spec, 4, c.names, c.fine != 38, c.fine, 0.5);
        EXPECT_EQ(texts.variance, c.variance);
        EXPECT_EQ(texts.permanent, c.permanent);
        EXPECT_EQ(texts.labels, c.labels);
    }

    const struct {
        std::initializer_list<const char*> items;
        int code;
    } checks[] = {
        {{"1", "1", "PARCH", "ASY=2"}, kErrorIsInvalid},
        {{"1", "1", "NGARCH", "ASY=2"}, kErrorIsInvalid},
        {{"1", "1", "PARCH=0"}, kErrorIsInvalid},
        {{"1", "1", "PARCH=-1"}, kErrorIsInvalid},
        {{"1", "1", "PARCH", "VT"}, kErrorTargetingNeedsGarch},
        {{"1", "1", "CGARCH", "INTEGRATED"}, kErrorIgarchNeedsGarch},
        {{"1", "1", "PARCH", "BACKCAST=1.5"}, kErrorBackcastWeight},
        {{"0", "0", "PARCH", "ASY=0"}, kErrorArchNoTerms},
        {{"0", "0", "PARCH"}, kErrorIsInvalid},
        {{"1", "1", "PARCH", "ASY=1"}, 0},
        {{"0", "0", "CGARCH"}, 0},
    };
    for (const auto& c : checks) {
        ClearError();
        ArchSpec spec;
        EXPECT_EQ(spec.Read(Options(c.items)), c.code == 0) << *(c.items.begin() + 2);
        EXPECT_EQ(ErrorCode(), c.code) << *(c.items.begin() + 2);
    }
    ClearError();
    // NGARCH and PARCH ignore a threshold order; the component model has
    // orders one whatever was typed.
    ArchSpec ngarch, component;
    ASSERT_TRUE(ngarch.Read(Options({"1", "1", "NGARCH", "THRSH=1"})));
    EXPECT_EQ(ngarch.VarianceCoefficients(), 4);
    ASSERT_TRUE(component.Read(Options({"2", "3", "CGARCH"})));
    EXPECT_EQ(component.VarianceCoefficients(), 5);
    // Starting values: component rho 0.5, beta 0.4 v with v = 0.4/10, omega
    // sigma2; PARCH with its power: omega sigma2, the power 2.
    const std::vector<double> cs = ArchVarianceStartingValues(component, 38, 2.0);
    ASSERT_EQ(cs.size(), 5u);
    EXPECT_DOUBLE_EQ(cs[0], 2.0);
    EXPECT_DOUBLE_EQ(cs[1], 0.5);
    EXPECT_DOUBLE_EQ(cs[2], 0.04);
    EXPECT_DOUBLE_EQ(cs[3], 0.04);
    EXPECT_DOUBLE_EQ(cs[4], 0.016);
    ArchSpec power;
    ASSERT_TRUE(power.Read(Options({"1", "1", "PARCH"})));
    const std::vector<double> ps = ArchVarianceStartingValues(power, 38, 2.0);
    ASSERT_EQ(ps.size(), 5u);
    EXPECT_DOUBLE_EQ(ps[0], 2.0);
    EXPECT_DOUBLE_EQ(ps[1], 0.15);
    EXPECT_DOUBLE_EQ(ps[2], 0.05);
    EXPECT_DOUBLE_EQ(ps[3], 0.6);
    EXPECT_DOUBLE_EQ(ps[4], 2.0);
}

}  // namespace
