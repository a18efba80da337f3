// Maximum likelihood of state-space objects against R and statsmodels, the
// default initial conditions, and the messages of the compiler.
//
// Nile with variances EXP(C(1)) and EXP(C(2)) and P0 = 1e6 max(1, H, Q)
// at every trial point, statsmodels 0.13.5 (/usr/bin/python3):
//   def model(H, Q): mod = UnobservedComponents(y, 'llevel');
//     mod.ssm.initialize_known([0], [[1e6*max(1, H, Q)]]); mod.loglikelihood_burn = 0
//   scipy.optimize.minimize(-model(exp(p)).loglike(exp(p))) (Nelder-Mead, then BFGS):
//     exp(p) = 14769.99466798, 1554.17865251, loglike -645.1780619534
//   OPG: g = central differences (h = 1e-5) of loglikeobs in p at the optimum,
//     inv(g'g) = [[0.02937734, -0.03755229], [-0.03755229, 0.31947505]]
// LakeHuron ARMA(1,1) with a mean, R: arima(LakeHuron, c(1,0,1), method="ML"):
//   ar1 0.74489984321621727, ma1 0.32058798781236181, intercept
//   579.05545519103657170, sigma2 0.47493983883971225, loglik -103.24526062639276
#include <cmath>
#include <cstdlib>

#include "core/numbers/na.h"
#include "output/table/table.h"
#include "ss_fixture.h"

namespace {

// An ARMA(1,1) around a mean in state form. SV2(-1) is C(3)*E1(-1), so SV1 = C(2)*SV1(-1) + E1 +
// C(3)*E1(-1): C(1) is the mean, C(2) the AR and C(3) the MA coefficient, C(4) the variance of the
// innovation. The signal has no error of its own, and E1 is named because both states load it.
const char* kLakeHuronSpec =
    "@signal LH = C(1) + SV1\r\n"
    "@state SV1 = C(2)*SV1(-1) + SV2(-1) + E1\r\n"
    "@state SV2 = C(3)*E1\r\n"
    "@ename E1\r\n"
    "@evar VAR(E1) = C(4)\r\n";

class SSEstimationTest : public StateSpaceTest {};

TEST_F(SSEstimationTest, NileMaximumLikelihoodAndOpgCovariance) {
    MakePage(100);
    AddSeries("NILE", NileData());
    // The exponentials keep both variances positive whatever value the search tries. The starts of
    // 9 and 7 mean variances of about 8103 and 1097, away from the optimum at 14770 and 1554, so
    // the search has to move.
    auto ss = Spec("@signal NILE = SV1 + [VAR = EXP(C(1))]\r\n@state SV1 = SV1(-1) + [VAR = EXP(C(2))]\r\n"
                   "@param c(1) 9 c(2) 7\r\n");
    ss->EstimateML(nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << CurrentError().detail.c_str();
    ASSERT_TRUE(ss->IsEstimated());
    // The likelihood is flat at its maximum, so it is held to about 1.6e-6 while the variances
    // below are allowed 0.1 percent.
    EXPECT_NEAR(ss->logLikelihood, -645.1780619534, 645.2 * 1e-9 + 1e-6);
    ASSERT_EQ(ss->k, 2);
    EXPECT_NEAR(std::exp(ss->coefficients(0, 0)), 14769.99466798, 14770 * 1e-3);
    EXPECT_NEAR(std::exp(ss->coefficients(1, 0)), 1554.17865251, 1554 * 1e-3);
    // This is the covariance of C(1) and C(2), the logs of the variances, not of the variances
    // themselves. Both off-diagonal cells are compared, so a result with only one triangle filled
    // fails.
    const double opg[2][2] = {{0.02937734, -0.03755229}, {-0.03755229, 0.31947505}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_NEAR(ss->coefficientCovariance(i, j), opg[i][j], 1e-4) << i << j;
    EXPECT_EQ(ss->messages.front(), "Method: Maximum likelihood (Marquardt)");
    EXPECT_EQ(ss->nused, 100);
    // The coefficient objects hold the last accepted point.
    EXPECT_EQ(Coef(1), ss->coefficients(0, 0));
    // In the output a negative variance shows a standard error of 0 (and no
    // z-statistic), an NA one NA (cells of NA show nothing).
    ss->coefficientCovariance(0, 0) = -1.0;
    // The estimated covariance is overwritten in place, so this has to follow the comparison with
    // the reference and come before the table is made.
    ss->coefficientCovariance(1, 1) = NA;
    std::unique_ptr<Table> table(ss->MakeOutputTable());
    ASSERT_NE(table, nullptr) << ErrorCode();
    // Leading blanks are stripped because cells may be padded. A null cell gives an empty string,
    // and so does a cell of blanks alone: find_first_not_of then returns npos and erase removes
    // everything.
    auto text = [&](int column, int row) {
        vstring* cell = table->GetCellText(column, row, 0);
        std::string shown = cell ? cell->c_str() : "";
        shown.erase(0, shown.find_first_not_of(' '));
        return shown;
    };
    // The row is found by its label, so the test does not depend on how many header lines stand
    // above. It stays -1 if no cell matches, and the assertion then stops the test before a
    // negative row is used.
    int first = -1;
    for (int row = 0; row < table->GetRowCount() && first < 0; ++row)
        if (text(0, row) == "C(1)") first = row;
    ASSERT_GE(first, 0);
    // Columns 0 to 3 of a coefficient's row hold the name, the estimate, the standard error and
    // the z-statistic.
    EXPECT_EQ(std::atof(text(2, first).c_str()), 0.0) << text(2, first);
    EXPECT_EQ(text(3, first), "");
    EXPECT_EQ(text(0, first + 1), "C(2)");
    EXPECT_EQ(text(2, first + 1), "");
    // An NA variance blanks the standard error only; the estimate itself must still be shown.
    EXPECT_NE(text(1, first + 1), "");
}

TEST_F(SSEstimationTest, LakeHuronArmaWithStationaryPrior) {
    MakePage(98);
    AddSeries("LH", LakeHuronData());
    auto ss = Spec(kLakeHuronSpec);
    // With C set to R's own estimates, the likelihood is compared without a search, so a mismatch
    // points to the filter or its prior and not to the optimiser.
    Coef(1) = 579.05545519103657170;
    Coef(2) = 0.74489984321621727;
    Coef(3) = 0.32058798781236181;
    Coef(4) = 0.47493983883971225;
    {
        SSHandler handler(*ss, false);
        ASSERT_TRUE(handler.Ready()) << ErrorCode() << " " << CurrentError().detail.c_str();
        // The names come in the order C(1) to C(4), which the comparison of coefficients(i, 0)
        // with expected[i] below relies on.
        EXPECT_EQ(ss->coefficientNames, (std::vector<std::string>{"C(1)", "C(2)", "C(3)", "C(4)"}));
        EXPECT_NEAR(handler.LogLikelihood(nullptr), -103.24526062639276, 103.25 * 1e-9);
        // With C(2) = 0.745 inside the unit circle both states have a finite stationary variance,
        // so no state starts diffuse. R's exact likelihood rests on the same stationary start.
        EXPECT_EQ(handler.filter->diffuseCount, 0);
    }
    // The search starts away from the answer, with an AR coefficient below 1 so that the first
    // point is stationary as well.
    Coef(1) = 579.0;
    Coef(2) = 0.6;
    Coef(3) = 0.2;
    Coef(4) = 0.5;
    ss->EstimateML(nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << CurrentError().detail.c_str();
    const double expected[4] = {579.05545519103657170, 0.74489984321621727, 0.32058798781236181, 0.47493983883971225};
    // The tolerance is relative for large values and absolute for those below 1: about 0.058 for
    // the mean of 579, but 1e-4 for the other three.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(ss->coefficients(i, 0), expected[i], 1e-4 * std::fmax(1.0, std::fabs(expected[i]))) << i;
    EXPECT_NEAR(ss->logLikelihood, -103.24526062639276, 1e-6);
}

TEST_F(SSEstimationTest, DefaultInitialConditions) {
    MakePage(20);
    std::vector<double> y(20), x(20, 1.0);
    for (int t = 0; t < 20; ++t) y[static_cast<size_t>(t)] = std::sin(t);
    AddSeries("Y", y);
    AddSeries("Z", y);
    AddSeries("X", x);
    // A stationary state starts at the variance that solves P = C(1)^2 * P + 1: with C(1) = 0.5
    // that is 1 / (1 - 0.25) = 4/3. At 1 and 1.5 there is no such finite variance, so the start is
    // diffuse. With the series X in the state equation the start is diffuse even at 0.5, although
    // X is constant here.
    const struct {
        const char* text;
        double c1;
        double p0;  // NA: diffuse
    } cases[] = {
        {"@signal Y = SV1 + [VAR = 2]\r\n@state SV1 = C(1)*SV1(-1) + [VAR = 1]", 0.5, 4.0 / 3.0},
        {"@signal Y = SV1 + [VAR = 2]\r\n@state SV1 = C(1)*SV1(-1) + [VAR = 1]", 1.0, NA},
        {"@signal Y = SV1 + [VAR = 2]\r\n@state SV1 = C(1)*SV1(-1) + [VAR = 1]", 1.5, NA},
        {"@signal Y = SV1 + [VAR = 2]\r\n@state SV1 = X + C(1)*SV1(-1) + [VAR = 1]", 0.5, NA},
    };
    for (const auto& c : cases) {
        auto ss = Spec(c.text);
        // The coefficient vector belongs to the page and not to the object, so a value left by the
        // previous case would carry over; each case sets its own.
        Coef(1) = c.c1;
        SSHandler handler(*ss, false);
        ASSERT_TRUE(handler.Ready()) << c.text << " " << ErrorCode();
        handler.ApplyInitialConditions();
        // The initial mean is 0 for stationary and diffuse starts alike; only the variance tells
        // them apart.
        EXPECT_EQ(handler.initialMean[0], 0.0);
        if (IsMissing(c.p0)) EXPECT_TRUE(IsMissing(handler.initialVariance[0])) << c.text << " " << c.c1;
        else EXPECT_NEAR(handler.initialVariance[0], c.p0, 1e-14) << c.text;
    }
    // Two signals that load one named error share it in H.
    auto shared = Spec("@ename E1\r\n@evar VAR(E1) = 1\r\n@signal Y = SV1 + E1\r\n@signal Z = SV1 + E1\r\n"
                       "@state SV1 = SV1(-1) + [VAR = 1]");
    SSHandler handler(*shared, false);
    ASSERT_TRUE(handler.Ready()) << ErrorCode() << " " << CurrentError().detail.c_str();
    // Both signals load E1 with 1 and VAR(E1) is 1, so each variance and the covariance between
    // the signals come to 1 * 1 * 1 = 1.
    EXPECT_EQ(handler.model->Hv, (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(handler.model->Gv, (std::vector<double>{0, 0}));
}

TEST_F(SSEstimationTest, CompilerMessages) {
    MakePage(20);
    AddSeries("Y", std::vector<double>(20, 1.0));
    AddSeries("X", std::vector<double>(20, 2.0));
    // A valid state equation that most cases append, so that the signal or error lines in front of
    // it decide the outcome. Its leading line break ends the line before it.
    const std::string state = "\r\n@state SV1 = SV1(-1) + [VAR = 1]";
    // Code 0 means that the text must compile. Messages quote the specification in upper case, and
    // the bracket errors quote the equation without its @signal. The pairs mark the limits: a
    // lagged signal is accepted but Y(1) is not, a variance of 0 counts as no error variance at
    // all, and a state may carry the name of a series on the page.
    const struct {
        std::string text;
        int code;
        const char* subject;
        const char* detail;
    } cases[] = {
        {"Y = C(1) + SV1" + state, 0, "", ""},
        {"@signal Y = Y(-1) + SV1" + state, 0, "", ""},
        {"", kErrorNoEquations, "", ""},
        {"Y" + state, kErrorSyntax, "", "in \"Y\""},
        {"@signal" + state, kErrorSyntax, "", "in \"@SIGNAL\""},
        {"@signal Y = SV1\r\n@state SV1 = SV1(-2) + [VAR = 1]", kErrorInvalidLagsOrLeads, "",
         "for state variables in state equation \"@STATE SV1 = SV1(-2) + [VAR = 1]\""},
        {"@signal Y = A + B]]" + state, kErrorUnmatchedBrackets, "", "in \"Y = A + B]]\""},
        {"@signal Y = A [B]" + state, kErrorBracketTermSyntax, "", "in \"Y = A [B]\""},
        {"@ename 1\r\n@signal Y = SV1 + [var = 1]" + state, kErrorIsNotA, "\"1\"", "valid name for error term"},
        {"@ename e1\r\n@evar cov(e1) = 1\r\n@signal Y = SV1 + e1" + state, kErrorSyntax, "", "in \"@EVAR COV(E1) = 1\""},
        {"@ename e1\r\n@evar var(e1)\r\n@signal Y = SV1 + e1" + state, kErrorSyntax, "", "in \"@EVAR VAR(E1)\""},
        {"@ename e1\r\n@evar var(e3) = 1\r\n@signal Y = SV1 + e1" + state, kErrorDuplicateSpecification, "",
         "\"@EVAR VAR(E3) = 1\""},
        {"@ename e1\r\n@evar var(e1) = 1\r\n@evar var(e1) = 2\r\n@signal Y = SV1 + e1" + state,
         kErrorDuplicateSpecification, "", "in covariance assignment \"@EVAR VAR(E1) = 2\""},
        {"@state SV1 = SV1(-1) + [VAR = 1]", kErrorIllegalSpecification, "", "- no signal equations"},
        {"@signal Y = SV1 + [VAR = 1]", kErrorIllegalSpecification, "", "- no state equations"},
        {"@signal Y = Y(1) + SV1" + state, kErrorNotAllowed, "Current and future signal variables",
         "in signal equation \"@SIGNAL Y = Y(1) + SV1\""},
        {"@signal Y = X + SV1\r\n@state SV1 = Y + SV1(-1) + [VAR = 1]", kErrorNotAllowed, "Signal variables",
         "in state equation \"@STATE SV1 = Y + SV1(-1) + [VAR = 1]\""},
        {"@signal Y = SV1*SV1" + state, kErrorNonlinearSpecification, "Equation \"@SIGNAL Y = SV1*SV1\"",
         "in the state variables"},
        {"@signal Y = SV1\r\n@state SV1 = SV1(-1)", kErrorNoErrorVariances, "", ""},
        {"@signal Y = SV1 + [var = 0]\r\n@state SV1 = SV1(-1) + [var = 0]", kErrorNoErrorVariances, "", ""},
        {"@ename e1\r\n@evar var(e1) = 1\r\n@signal Y = SV1 + e1 + [var = 1]" + state, kErrorIllegalSpecification, "",
         "contains both named and inline errors"},
        {"@signal SV1 = X + SV1" + state, kErrorNotAllowed, "State variables",
         "for signal dependent variable in equation \"@SIGNAL SV1 = X + SV1\""},
        {"@signal Y = SV1" + state + "\r\n@state SV1 = SV1(-1) + [VAR = 2]", kErrorDuplicateSpecification, "",
         "for state dependent variable in equation \"@STATE SV1 = SV1(-1) + [VAR = 2]\""},
        {"@signal Y = SV1\r\n@state X = X(-1) + [VAR = 2]\r\n@state SV1 = SV1(-1) + [VAR = 1]", 0, "", ""},
    };
    for (const auto& c : cases) {
        // An error still pending from the case before would otherwise be read as the result of
        // this one.
        ClearError();
        auto ss = Spec(c.text);
        // Spec only stores the text; the messages checked below are raised while the handler is
        // constructed.
        SSHandler handler(*ss, false);
        EXPECT_EQ(ErrorCode(), c.code) << c.text;
        // Subject and detail are compared only where an error is expected.
        if (c.code) {
            EXPECT_STREQ(CurrentError().detail.c_str(), c.detail) << c.text;
            EXPECT_STREQ(CurrentError().subject.c_str(), c.subject) << c.text;
        }
    }
    ClearError();
}

TEST_F(SSEstimationTest, MissingAndNegativeValuesStopTheFilter) {
    MakePage(20);
    AddSeries("Y", std::vector<double>(20, 1.0));
    auto ss = Spec("@signal Y = SV1 + [VAR = C(2)]\r\n@state SV1 = SV1(-1) + [VAR = 1]");
    const struct {
        double variance;
        int code;
        const char* detail;
    } cases[] = {
        {NA, kErrorMissingValue, "in signal variance matrix"},
        {-1.0, kErrorMissingOrNegativeVariance, "in signal equation 1"},
    };
    for (const auto& c : cases) {
        Coef(2) = c.variance;
        SSHandler handler(*ss, false);
        // A bad variance must not keep the handler from becoming ready; the error is expected once
        // an output is asked of the filter.
        ASSERT_TRUE(handler.Ready()) << ErrorCode();
        handler.filter->EnsureOutputs(kFilterPredErr);
        EXPECT_EQ(ErrorCode(), c.code);
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail);
        // Cleared so that the likelihood is not asked for with the first error still pending. It
        // answers with the lowest finite double and not with NA, so the point can still be ordered
        // against others.
        ClearError();
        // The likelihood of such a point is the worst there is.
        EXPECT_EQ(handler.LogLikelihood(nullptr), -1.7976931348623157e308);
        ClearError();
    }
    // With a valid variance again, only the initial conditions can cause the errors that follow.
    // Their messages count elements from 1, so index 0 is reported as element 1 and as (1,1).
    Coef(2) = 1.0;
    SSHandler handler(*ss, false);
    ASSERT_TRUE(handler.Ready());
    handler.filter->SetInitialConditions({NA}, {1.0});
    EXPECT_EQ(ErrorCode(), kErrorMissingValue);
    EXPECT_STREQ(CurrentError().detail.c_str(), "in initial state element1");
    ClearError();
    handler.filter->SetInitialConditions({0.0}, {-2.0});
    EXPECT_EQ(ErrorCode(), kErrorMissingOrNegativeVariance);
    EXPECT_STREQ(CurrentError().detail.c_str(), "in initial state covariance element (1,1)");
    ClearError();
}

TEST_F(SSEstimationTest, SampleWithAGapIsRefused) {
    MakePage(20);
    std::vector<double> x(20, 1.0);
    x[5] = NA;
    AddSeries("Y", std::vector<double>(20, 1.0));
    AddSeries("X", x);
    auto ss = Spec("@signal Y = SV1 + [VAR = 1]\r\n@state SV1 = X + SV1(-1) + [VAR = 1]");
    // The numbers are pairs, observations 1 to 5 and 8 to 10. The NA at x[5] is observation 6,
    // which lies outside both, so this refusal comes from the break between the pairs alone.
    ss->sampleText = "1 5 8 10";
    {
        SSHandler gap(*ss, false);
        EXPECT_EQ(ErrorCode(), kErrorNoBreaksInSample);
        EXPECT_STREQ(CurrentError().detail.c_str(), "");
        ClearError();
    }
    ss->sampleText.clear();
    // Now the whole page is the sample, and the NA of X at observation 6 splits it into 1 to 5 and
    // 7 to 20. The detail tells this case from a break in the sample text.
    SSHandler handler(*ss, false);
    EXPECT_EQ(ErrorCode(), kErrorNoBreaksInSample);
    EXPECT_STREQ(CurrentError().detail.c_str(), "(after excluding observations with state equation NAs)");
    ClearError();
    // An NA at either end only shortens the sample.
    x[5] = 1.0;
    x[0] = NA;
    Page()->FindObject("X", 0, false);
    // AddSeries copied the vector, so the values must be changed in the page's series itself.
    // Observation 6 has to be filled again, or the sample would still be split.
    dynamic_cast<series*>(Page()->FindObject("X", 0, false))->SetValue(5, 1.0);
    dynamic_cast<series*>(Page()->FindObject("X", 0, false))->SetValue(0, NA);
    SSHandler shorter(*ss, false);
    ASSERT_TRUE(shorter.Ready()) << ErrorCode();
    // Dropping the first of 20 observations leaves 19, and first counts from 0, so 1 is the second
    // observation.
    EXPECT_EQ(shorter.observations, 19);
    EXPECT_EQ(shorter.first, 1);
}

}  // namespace

namespace {

// Nile with the variances fixed at Durbin and Koopman's estimates: no
// coefficient, so the filter alone. statsmodels 0.13.5 (/usr/bin/python3):
//   m = UnobservedComponents(y, 'llevel'); m.ssm.initialize_known([0],
//   [[1e6*max(1, H, Q)]]); m.loglikelihood_burn = 0; m.loglike([15099, 1469.1])
//   -645.1835518825; with y[4] = nan: -639.2743727145
TEST_F(SSEstimationTest, WithoutCoefficientsTheFilterAloneAndItsOutput) {
    MakePage(100);
    series* nile = AddSeries("NILE", NileData());
    // The gap also checks the divisor of the criteria: 2 * 639.27437 / 99 is 12.9146, while
    // dividing by all 100 observations would give 12.7855, far outside the tolerance.
    const struct {
        bool gap;
        double logL;
        int used;  // observations with a signal
    } cases[] = {{false, -645.1835518825, 100}, {true, -639.2743727145, 99}};
    for (const auto& c : cases) {
        // Written in both cases, so that neither depends on what the other left in the series.
        nile->SetValue(4, c.gap ? NA : NileData()[4]);
        auto ss = Spec("@signal NILE = SV1 + [VAR = 15099]\r\n@state SV1 = SV1(-1) + [VAR = 1469.1]\r\n");
        ss->EstimateML(nullptr);
        ASSERT_TRUE(ss->IsEstimated()) << ErrorCode() << " " << CurrentError().detail.c_str();
        EXPECT_EQ(ss->k, 0);
        EXPECT_NEAR(ss->logLikelihood, c.logL, 1e-8);
        EXPECT_EQ(ss->messages.front(), "Method: Kalman filter");
        // The line on valid observations is expected only when some are missing. With a single
        // signal an observation is either there or missing as a whole, so a line on partial
        // observations must not appear in either case.
        bool valid = false, partial = false;
        for (const std::string& line : ss->messages) {
            valid |= line == "Valid observations: 99";
            partial |= line.rfind("Partial observations", 0) == 0;
        }
        EXPECT_EQ(valid, c.gap);
        EXPECT_FALSE(partial);
        std::unique_ptr<Table> table(ss->MakeOutputTable());
        ASSERT_NE(table, nullptr) << ErrorCode();
        bool coefficientBlock = false;
        double akaike = NA;
        // The whole table is searched, since without coefficients the block that would stand above
        // the statistics is left out and their rows are not fixed.
        for (int row = 0; row < table->GetRowCount(); ++row)
            for (int column = 0; column < 5; ++column) {
                vstring* text = table->GetCellText(column, row, 0);
                if (!text) continue;
                std::string cell = text->c_str();
                cell.erase(0, cell.find_first_not_of(' '));
                coefficientBlock |= cell == "Coefficient";
                // The criteria stand beside the log likelihood, their
                // values in the last column.
                if (cell == "Akaike info criterion") {
                    EXPECT_EQ(column, 2);
                    vstring* value = table->GetCellText(4, row, 0);
                    ASSERT_NE(value, nullptr);
                    akaike = std::atof(value->c_str());
                    vstring* logL = table->GetCellText(1, row, 0);
                    ASSERT_NE(logL, nullptr);
                    EXPECT_NEAR(std::atof(logL->c_str()), c.logL, 1e-6 * std::fabs(c.logL));
                }
            }
        EXPECT_FALSE(coefficientBlock);
        // (2k - 2 log L) / N with k = 0 and N the observations with a
        // signal; the table shows 5 digits.
        EXPECT_NEAR(akaike, -2 * c.logL / c.used, 1e-4 * akaike);
    }
}

}  // namespace
