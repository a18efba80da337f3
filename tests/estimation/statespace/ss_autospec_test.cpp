// The auto-specification texts of state-space objects, and the ARMA(1,1)
// form it writes estimated on LakeHuron.
//
// LakeHuron ARMA(1,1) with a mean, R: arima(LakeHuron, c(1,0,1), method="ML"):
//   ar1 0.74489984321621727, ma1 0.32058798781236181, intercept
//   579.05545519103657170, sigma2 0.47493983883971225, loglik -103.24526062639276
#include <cmath>

#include "estimation/statespace/ss_autospec.h"
#include "ss_fixture.h"

namespace {

class SSAutoSpecTest : public StateSpaceTest {};

TEST_F(SSAutoSpecTest, GeneratedTexts) {
    const struct {
        const char* dependents;
        const char* fixed;
        const char* recursive;
        const char* ar;
        const char* ma;
        const char* randomWalk;
        int signalVariance, stateVariance, covariance;
        const char* text;
    } cases[] = {
        // The fixed regressor C is the bare coefficient.
        {"Y", "c X", "Z", "0", "0", "", 2, 2, 0,
         "@signal Y = c(1) + c(2)*X + sv1*Z + [var = exp(c(3))]\r\n\r\n@state sv1 = sv1(-1)\r\n"},
        // Two dependent variables: a state each, in order.
        {"Y1 Y2", "", "Z", "0", "0", "", 2, 2, 0,
         "@signal Y1 = sv1*Z + [var = exp(c(1))]\r\n@signal Y2 = sv2*Z + [var = exp(c(2))]\r\n\r\n"
         "@state sv1 = sv1(-1)\r\n@state sv2 = sv2(-1)\r\n"},
        // AR 2, MA 1: L = 2 states for the error.
        {"Y", "C", "", "2", "1", "", 2, 2, 0,
         "@signal Y = c(1) + sv1 + c(2)*sv2\r\n\r\n"
         "@state sv1 = c(4)*sv1(-1) + c(5)*sv2(-1) + [var = exp(c(3))]\r\n@state sv2 = sv1(-1)\r\n"},
        // AR 2, MA 0 with two variables: the second's states after both of the first's.
        {"Y1 Y2", "", "", "2", "0", "", 2, 2, 0,
         "@signal Y1 = sv1\r\n@signal Y2 = sv3\r\n\r\n"
         "@state sv1 = c(2)*sv1(-1) + c(3)*sv2(-1) + [var = exp(c(1))]\r\n@state sv2 = sv1(-1)\r\n"
         "@state sv3 = c(5)*sv3(-1) + c(6)*sv4(-1) + [var = exp(c(4))]\r\n@state sv4 = sv3(-1)\r\n"},
        // Common signal variance: one coefficient on every signal line.
        {"Y1 Y2 Y3", "", "", "0", "0", "", 1, 2, 0,
         "@signal Y1 = [var = exp(c(1))]\r\n@signal Y2 = [var = exp(c(1))]\r\n@signal Y3 = [var = exp(c(1))]\r\n\r\n"},
        // Unrestricted signal variance: named errors, every variance and
        // every pair of signal errors.
        {"Y1 Y2", "c", "", "0", "0", "", 3, 2, 0,
         "@signal Y1 = c(1) + [ename = e1]\r\n@signal Y2 = c(2) + [ename = e2]\r\n\r\n\r\n"
         "@evar var(e1) = exp(c(3))\r\n@evar cov(e1, e2) = c(4)\r\n@evar var(e2) = exp(c(5))\r\n"},
        // A random-walk coefficient with identity variances.
        {"Y", "", "", "0", "0", "X", 0, 0, 0,
         "@signal Y = sv1*X + [var = 1]\r\n\r\n@state sv1 = sv1(-1) + [var = 1]\r\n"},
    };
    for (const auto& c : cases) {
        SSAutoSpecRecord record;
        record.dependents = c.dependents;
        record.fixedRegressors = c.fixed;
        record.recursiveRegressors = c.recursive;
        record.arOrder = c.ar;
        record.maOrder = c.ma;
        record.randomWalk = c.randomWalk;
        record.signalVariance = c.signalVariance;
        record.stateVariance = c.stateVariance;
        record.covariance = c.covariance;
        EXPECT_EQ(GenerateAutoSpecificationText(record), c.text) << c.dependents << " " << c.ar << " " << c.ma;
    }
}

TEST_F(SSAutoSpecTest, StateLagCount) {
    SSAutoSpecRecord record;
    EXPECT_EQ(record.GetStateLagCount(), 0);
    record.arOrder = "1";
    record.maOrder = "3";
    EXPECT_EQ(record.GetStateLagCount(), 4);
    record.arOrder = "-2";
    record.maOrder = "0";
    EXPECT_EQ(record.GetStateLagCount(), 0);
    // Order texts are expressions.
    record.arOrder = "1+2";
    EXPECT_EQ(record.GetAROrder(), 3);
}

TEST_F(SSAutoSpecTest, ArmaFormReproducesLakeHuron) {
    MakePage(98);
    AddSeries("LH", LakeHuronData());
    SSAutoSpecRecord record;
    record.dependents = "LH";
    record.fixedRegressors = "c";
    record.arOrder = "1";
    record.maOrder = "1";
    auto ss = Spec(GenerateAutoSpecificationText(record));
    // c(1) the mean, c(2) the MA term, c(3) the log variance, c(4) the AR term.
    Coef(1) = 579.05545519103657170;
    Coef(2) = 0.32058798781236181;
    Coef(3) = std::log(0.47493983883971225);
    Coef(4) = 0.74489984321621727;
    SSHandler handler(*ss, false);
    ASSERT_TRUE(handler.Ready()) << ErrorCode() << " " << CurrentError().detail.c_str();
    EXPECT_NEAR(handler.LogLikelihood(nullptr), -103.24526062639276, 103.25 * 1e-9);
}

}  // namespace
