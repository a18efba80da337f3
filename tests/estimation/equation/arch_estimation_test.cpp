// ARCH and GARCH: the presample variance, the moments and starting values,
// the option checks, and GARCH(1,1) estimates on garch_data.h against
// fGarch and gretl.
#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "estimation/equation/arch_likelihood.h"
#include "estimation/equation/garch_likelihood_engine.h"
#include "equation_fixture.h"
#include "garch_data.h"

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
// their central differences (GARCH(2,1), normal and t(7) errors, over the
// first 50 observations of garch_data.h less 0.45).
TEST(GarchLikelihoodEngine, GradientsAgainstDifferences) {
    ClearError();
    ArchSpec spec;
    spec.q = 2;
    spec.p = 1;
    const int n = 50;
    std::vector<double> e(n);
    for (int t = 0; t < n; ++t) e[static_cast<size_t>(t)] = kGarchData[t] - 0.45;
    const double presample = 1.1;
    for (const bool studentT : {false, true}) {
        std::vector<double> b = {0.05, 0.08, 0.04, 0.85, 7.0};
        const int block = 4 + (studentT ? 1 : 0);
        auto pass = [&](std::vector<double>& contributions) {
            ArchDensity density;
            density.Set(studentT ? ArchErrorKind::kStudentT : ArchErrorKind::kNormal, b[4]);
            std::vector<double> h(n);
            bool failed = false;
            GarchPass(spec, b.data(), e.data(), n, presample, 1e-12, density, h.data(), contributions.data(), &failed);
        };
        std::vector<double> base(n);
        pass(base);
        GarchLikelihoodEngine engine(2, 1, studentT, false);
        engine.SetPresample(presample, b[4]);
        std::vector<std::vector<double>> gradients(n, std::vector<double>(static_cast<size_t>(block)));
        for (int t = 0; t < n; ++t) {
            double de = 0;
            const double l = engine.Step(e[static_cast<size_t>(t)], b.data(), gradients[static_cast<size_t>(t)].data(), &de);
            EXPECT_NEAR(l, base[static_cast<size_t>(t)], 1e-12) << t;
            // dl_t/de_t at the observation's own variance.
            ArchDensity density;
            density.Set(studentT ? ArchErrorKind::kStudentT : ArchErrorKind::kNormal, b[4]);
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
                EXPECT_NEAR(gradients[static_cast<size_t>(t)][static_cast<size_t>(c)], numeric, 1e-6 * (1 + std::fabs(numeric)))
                    << studentT << " " << c << " " << t;
            }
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

}  // namespace
