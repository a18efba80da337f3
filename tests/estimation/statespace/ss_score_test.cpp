// The exact per-observation scores of the filter's derivative recursions
// against the accurate numeric derivatives (four filter passes per
// coefficient, Richardson-extrapolated central differences) over a table
// of models and coefficient points: the local level, a regression with a
// time-varying coefficient, an ARMA(1,1) with its stationary prior, two
// signals with gaps, and a state disturbance shared with a signal.
#include <cmath>
#include <string>

#include "core/numbers/na.h"
#include "estimation/statespace/ss_kalman_score.h"
#include "ss_fixture.h"

namespace {

class SSScoreTest : public StateSpaceTest {
protected:
    void SetUp() override {
        StateSpaceTest::SetUp();
        MakePage(98);
        std::vector<double> nile(NileData().begin(), NileData().begin() + 98), x(98), w(98), y(98), z(98);
        for (int t = 0; t < 98; ++t) {
            const size_t i = static_cast<size_t>(t);
            x[i] = std::sin(0.3 * t) + 0.02 * t;
            w[i] = 1.0 + 0.5 * std::cos(0.7 * t);
            // y = 1 + 2x + b_t w + noise, b_t a slow walk.
            y[i] = 1.0 + 2.0 * x[i] + (0.5 + 0.01 * t) * w[i] + 0.3 * std::sin(2.1 * t + 0.4);
            z[i] = t % 7 == 3 ? NA : 0.8 * y[i] + 0.2 * std::cos(1.3 * t);
        }
        y[10] = y[40] = NA;
        AddSeries("NILE", nile);
        AddSeries("LH", LakeHuronData());
        AddSeries("X", x);
        AddSeries("W", w);
        AddSeries("Y", y);
        AddSeries("Z", z);
    }
};

// The numeric scores carry the rounding of four filter passes with steps
// of 1e-6 |c|: about 1e-7 of the largest score where the prior is
// stationary. Under a diffuse prior of 10^6 kappa the first update P_1 =
// P_0 - P_0^2 / F_0 loses six to ten digits, which the steps magnify to
// about 1e-4 of the largest score and which a slow random walk carries to
// the end of the sample; the exact recursions do not lose them (their
// terms agree with the filter's to 1e-9, below). A wrong term in the
// recursions moves the scores by 1e-2 of their size or more.
constexpr double kStationary = 1e-6, kDiffuse = 1e-3;

TEST_F(SSScoreTest, ExactScoresAgreeWithNumericOnes) {
    const struct {
        const char* name;
        const char* text;
        std::vector<std::vector<double>> points;
        double tolerance;  // of the column's largest score
    } cases[] = {
        {"local level", "@signal NILE = SV1 + [VAR = EXP(C(1))]\r\n@state SV1 = SV1(-1) + [VAR = EXP(C(2))]",
         {{9.0, 7.0}, {9.600353, 7.348702}, {7.0, 10.0}}, kDiffuse},
        {"regression, time-varying coefficient",
         "@signal Y = C(1) + C(2)*X + SV1*W + [VAR = EXP(C(3))]\r\n@state SV1 = SV1(-1) + [VAR = EXP(C(4))]",
         {{1.0, 2.0, -2.0, -6.0}, {0.5, 1.5, 0.3, -3.0}, {2.0, 2.5, -1.0, -8.0}}, kDiffuse},
        {"ARMA(1,1), stationary prior",
         "@signal LH = C(1) + SV1\r\n@state SV1 = C(2)*SV1(-1) + SV2(-1) + E1\r\n@state SV2 = C(3)*E1\r\n"
         "@ename E1\r\n@evar VAR(E1) = C(4)",
         {{579.0, 0.6, 0.2, 0.5}, {579.05545519, 0.74489984, 0.32058799, 0.47493984}, {578.5, -0.3, 0.6, 0.8}},
         kStationary},
        {"two signals with gaps",
         "@signal Y = SV1 + [VAR = EXP(C(1))]\r\n@signal Z = C(3)*SV1 + [VAR = EXP(C(2))]\r\n"
         "@state SV1 = C(4)*SV1(-1) + [VAR = 1]",
         {{-1.0, -2.0, 0.8, 0.9}, {-0.5, -1.0, 0.5, 0.3}}, kStationary},
        {"disturbance shared by signal and state",
         "@ename E1\r\n@ename E2\r\n@evar VAR(E1) = EXP(C(1))\r\n@evar VAR(E2) = EXP(C(3))\r\n"
         "@signal NILE = SV1 + E1\r\n@state SV1 = C(4)*SV1(-1) + C(2)*E1 + E2",
         {{9.0, 0.1, 7.0, 0.95}, {9.5, -0.2, 7.5, 0.9}}, kStationary},
    };
    for (const auto& c : cases)
        for (const std::vector<double>& point : c.points) {
            auto ss = Spec(c.text);
            for (size_t i = 0; i < point.size(); ++i) Coef(static_cast<int>(i) + 1) = point[i];
            SSHandler handler(*ss, false);
            ASSERT_TRUE(handler.Ready()) << c.name << " " << ErrorCode() << " " << CurrentError().detail.c_str();
            ASSERT_EQ(handler.k, static_cast<int>(point.size())) << c.name;
            ASSERT_TRUE(handler.HasAnalyticGradients()) << c.name;
            std::vector<double> exact, numeric;
            ASSERT_TRUE(handler.AnalyticGradientsByObservation(exact)) << c.name << " " << ErrorCode();
            ASSERT_TRUE(handler.GradientsByObservation(numeric, true)) << c.name << " " << ErrorCode();
            ASSERT_EQ(exact.size(), numeric.size()) << c.name;
            const int T = handler.observations, k = handler.k;
            for (int j = 0; j < k; ++j) {
                double largest = 0.0, sumExact = 0.0, sumNumeric = 0.0, sumAbs = 0.0;
                for (int t = 0; t < T; ++t) largest = std::fmax(largest, std::fabs(numeric[static_cast<size_t>(t * k + j)]));
                for (int t = 0; t < T; ++t) {
                    const double a = exact[static_cast<size_t>(t * k + j)], b = numeric[static_cast<size_t>(t * k + j)];
                    EXPECT_NEAR(a, b, c.tolerance * largest) << c.name << " c(" << j + 1 << ") at t = " << t;
                    sumExact += a;
                    sumNumeric += b;
                    sumAbs += std::fabs(b);
                }
                EXPECT_NEAR(sumExact, sumNumeric, c.tolerance * sumAbs) << c.name << " c(" << j + 1 << ")";
            }
        }
}

TEST_F(SSScoreTest, ExactTermsAreTheFiltersLogLikelihood) {
    auto ss = Spec("@signal Y = C(1) + C(2)*X + SV1*W + [VAR = EXP(C(3))]\r\n@state SV1 = SV1(-1) + [VAR = EXP(C(4))]");
    const double point[] = {1.0, 2.0, -2.0, -6.0};
    for (int i = 0; i < 4; ++i) Coef(i + 1) = point[i];
    SSHandler handler(*ss, false);
    ASSERT_TRUE(handler.Ready()) << ErrorCode();
    std::vector<double> contributions, scores, terms, da0, dP0;
    handler.LogLikelihood(&contributions);
    handler.ApplyInitialConditions();
    handler.model->EvaluateAt(0);
    ASSERT_TRUE(handler.derivatives->EvaluateAt(0));
    // The transition is constant and the prior diffuse with Q and H below
    // 1: neither moves with the coefficients.
    da0.assign(4, 0.0);
    dP0.assign(4, 0.0);
    ASSERT_TRUE(ComputeLikelihoodScores(*handler.filter, *handler.derivatives, da0, dP0, scores, &terms));
    for (int t = 0; t < handler.observations; ++t) {
        const double expected = contributions[static_cast<size_t>(t) + 1];
        if (IsMissing(expected)) EXPECT_TRUE(IsMissing(terms[static_cast<size_t>(t)])) << t;
        else EXPECT_NEAR(terms[static_cast<size_t>(t)], expected, 1e-9 * std::fabs(expected)) << t;
    }
    // A missing signal contributes no score.
    for (int j = 0; j < 4; ++j) EXPECT_EQ(scores[static_cast<size_t>(10 * 4 + j)], 0.0);
}

TEST_F(SSScoreTest, ACellWithoutDerivativeLeavesTheNumericOnes) {
    auto ss = Spec("@signal NILE = SV1 + [VAR = @RECODE(C(1) > 0, EXP(C(1)), 1)]\r\n"
                   "@state SV1 = SV1(-1) + [VAR = EXP(C(2))]\r\n@param c(1) 9 c(2) 7");
    {
        SSHandler handler(*ss, false);
        ASSERT_TRUE(handler.Ready()) << ErrorCode();
        EXPECT_FALSE(handler.HasAnalyticGradients());
        std::vector<double> scores;
        EXPECT_FALSE(handler.AnalyticGradientsByObservation(scores));
        EXPECT_FALSE(ErrorPending());
    }
    // ML still finds the Nile optimum of the first 98 flows through the
    // numeric derivatives: statsmodels 0.13.5 (/usr/bin/python3)
    // UnobservedComponents(nile[:98], 'llevel'), initialize_known([0],
    // [[1e6*max(1,H,Q)]]), loglikelihood_burn = 0, maximised over log H,
    // log Q by scipy (Nelder-Mead, then BFGS): 9.65659308 7.05187728, log L
    // -632.718715360643.
    ss->EstimateML(nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_TRUE(ss->IsEstimated());
    EXPECT_NEAR(ss->logLikelihood, -632.718715360643, 1e-6);
    EXPECT_NEAR(ss->coefficients(0, 0), 9.65659308, 1e-3);
    EXPECT_NEAR(ss->coefficients(1, 0), 7.05187728, 1e-3);
}

}  // namespace
