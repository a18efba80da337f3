// The built-in function table through the compiler and the interpreter:
// every family against an independent reference on the same data, the
// inline expansions against the formulas they stand for, and the errors of
// bad arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "expr/eval/rpn_equation.h"
#include "expr/eval/rpn_interpreter.h"
#include "expr/eval/window_functions.h"
#include "tests/expr/formula_page.h"
#include "support/scoped_hook.h"

namespace {

// Compiles the formula and evaluates it once at obs in checked mode; the
// error code afterwards goes to *code.
double EvaluateAt(const char* text, int obs, int* code = nullptr) {
    // An error left over from earlier work would make ErrorPending() true after the compile and
    // skip the evaluation, so the state is cleared first.
    ClearError();
    RPNequation eq;
    eq.Compile(text, 0);
    // The value stays NA when the compile raises an error or PrepareEvaluation refuses, so the
    // caller sees NA together with the code of whichever stage failed. The steps depend on each
    // other in this order: compile, prepare, select the evaluator, evaluate.
    double value = NA;
    if (!ErrorPending() && eq.PrepareEvaluation(true)) {
        eq.SelectEvaluator(true);
        value = eq.Evaluate(obs);
    }
    // The code has to be read before the clear below, which wipes it. That clear keeps an expected
    // failure in one case from reaching the next one.
    if (code) *code = ErrorCode();
    ClearError();
    return value;
}

// Compares a result with its reference. NA matches only NA. For numbers the tolerance is relative
// above magnitude 1 and absolute below it: with 1e-11, a want of 508.87 allows about 5e-9, while a
// want of 0.12 allows 1e-11. A tolerance of 0 asks for exact equality.
void ExpectValue(double value, double want, double tolerance, const std::string& where) {
    if (IsMissing(want)) {
        EXPECT_TRUE(IsMissing(value)) << where << " gave " << value;
    } else {
        EXPECT_NEAR(value, want, tolerance * std::max(1.0, std::fabs(want))) << where;
    }
}

// One formula and its single expected number. The row statistics test reuses the type with a bare
// function name as the text. Tests that pass ExpectValue a tolerance of their own ignore the one
// stored here.
struct ScalarCase {
    const char* text;
    double expected;
    // Relative tolerance: the library routines' own accuracy where it is
    // below full precision.
    double tolerance = 1e-11;
};

// Values from /usr/bin/python3 tests/expr/formula_functions_reference.py
// (scipy.stats and scipy.special; the bivariate normal by an mpmath
// quadrature; annuities by the numpy-financial formulas written out there).
const ScalarCase kScalarCases[] = {
    {"@CNORM(1.3)", 0.9031995154143897},
    {"@DNORM(0.7)", 0.31225393336676127},
    {"@QNORM(0.975)", 1.959963984540054},
    {"@LOGIT(0.4)", 0.598687660112452},
    {"@CLOGISTIC(0.4)", 0.598687660112452},
    {"@DLOGISTIC(0.4)", 0.24026074574152925},
    {"@QLOGISTIC(0.3)", -0.8472978603872036},
    {"@CEXTREME(0.5)", 0.807704354452035},
    {"@DEXTREME(0.5)", 0.31704192107794216},
    {"@QEXTREME(0.3)", -1.0309304331587228},
    {"@CLAPLACE(-0.5)", 0.3032653298563167},
    {"@DLAPLACE(-0.5)", 0.3032653298563167},
    {"@QLAPLACE(0.8)", 0.9162907318741553},
    {"@FACT(6)", 720.0},
    {"@FACTLOG(10)", 15.104412573075516},
    {"@GAMMA(4.5)", 11.63172839656745},
    {"@GAMMALOG(4.5)", 2.4537365708424423},
    {"@ERF(0.6)", 0.6038560908479258},
    {"@ERFC(0.6)", 0.3961439091520742},
    {"@TDIST(1.5, 4)", 0.20799999999999982},
    {"@DTDIST(1.5, 4)", 0.12288},
    {"@CTDIST(1.5, 4)", 0.896},
    {"@QTDIST(0.9, 4)", 1.533206273713144, 1e-9},
    {"@CHISQ(3.2, 2)", 0.2018965179946554},
    {"@CCHISQ(3.2, 2)", 0.7981034820053445},
    {"@DCHISQ(3.2, 2)", 0.10094825899732769},
    {"@QCHISQ(0.95, 3)", 7.814727903251179},
    {"@CPOISSON(3, 2.5)", 0.7575761331330662},
    {"@DPOISSON(3, 2.5)", 0.21376301724973648},
    {"@QPOISSON(0.5, 2.5)", 2.0},
    {"@BINOMIAL(10, 3)", 120.0},
    {"@BINOMIALLOG(10, 3)", 4.787491742782046},
    {"@BETA(2.5, 1.5)", 0.19634954084936207},
    {"@BETALOG(2.5, 1.5)", -1.6278588363903812},
    // The second argument is the shape: pgamma(1.7, 2.5), qgamma(0.4, 2.5).
    {"@GAMMAINC(1.7, 2.5)", 0.3614300768962051},
    {"@GAMMAINCINV(0.4, 2.5)", 1.8277498115707933},
    {"@CEXP(1.2, 2)", 0.4511883639059736},
    {"@DEXP(1.2, 2)", 0.27440581804701325},
    {"@QEXP(0.5, 2)", 1.3862943611198906},
    {"@CGED(0.5, 1.5)", 0.7133791716328854},
    {"@DGED(0.5, 1.5)", 0.3591341245304289},
    {"@QGED(0.8, 1.5)", 0.772539631934397},
    {"@DLOGGED(0.5, 1.5)", -1.024059354332835},
    {"@FDIST(2.5, 3, 10)", 0.11903956265827814},
    {"@DFDIST(2.5, 3, 10)", 0.09254817169049535},
    {"@CFDIST(2.5, 3, 10)", 0.8809604373417219},
    {"@QFDIST(0.9, 3, 10)", 2.7276731411650696},
    {"@CWEIB(1.5, 2, 1.3)", 0.49741277196377987},
    {"@DWEIB(1.5, 2, 1.3)", 0.29966994185209256},
    {"@QWEIB(0.6, 2, 1.3)", 1.8699277946679453},
    {"@CBINOM(3, 10, 0.4)", 0.3822806015999999},
    {"@DBINOM(3, 10, 0.4)", 0.21499084799999976},
    {"@QBINOM(0.5, 10, 0.4)", 4.0},
    {"@CNEGBIN(3, 5, 0.4)", 0.17367040000000003},
    {"@DNEGBIN(3, 5, 0.4)", 0.0774144},
    {"@QNEGBIN(0.5, 5, 0.4)", 7.0},
    {"@CLOGNORM(1.5, 0.2, 0.8)", 0.6013455296530442},
    {"@DLOGNORM(1.5, 0.2, 0.8)", 0.3216660864182868},
    {"@QLOGNORM(0.3, 0.2, 0.8)", 0.802903770126217},
    {"@BETAINC(0.3, 2, 3)", 0.3483},
    {"@BETAINCINV(0.4, 2, 3)", 0.3291665033784079},
    {"@DBETA(0.3, 2, 3)", 1.7639999999999991},
    {"@CBETA(0.3, 2, 3)", 0.34829999999999994},
    {"@QBETA(0.6, 2, 3)", 0.4445000020837674},
    {"@DGAMMA(1.5, 2, 3)", 0.0664265464792052},
    {"@CGAMMA(1.5, 2, 3)", 0.04050543974481387},
    {"@QGAMMA(0.4, 2, 3)", 4.570153808006761},
    {"@DUNIF(0.3, 0, 2)", 0.5},
    {"@CUNIF(0.3, 0, 2)", 0.15},
    {"@QUNIF(0.25, 0, 2)", 0.5},
    {"@CPARETO(3, 1, 2)", 0.8888888888888888},
    {"@DPARETO(3, 1, 2)", 0.07407407407407407},
    {"@QPARETO(0.5, 1, 2)", 1.4142135623730951},
    {"@DBVNORM(0.3, -0.2, 0.5)", 0.16191193594246225},
    {"@CBVNORM(0, 0, 0)", 0.25},
    {"@CBVNORM(0.5, -0.3, 0.2)", 0.2907642881365537},
    {"@CBVNORM(1.2, 0.4, -0.6)", 0.5455316189362326},
    {"@CBVNORM(-0.7, -1.1, 0.9)", 0.12355950037898784},
    {"@CBVNORM(2.0, 1.5, 0.95)", 0.9325426755471476},
    {"@CBVNORM(0.3, 0.8, -0.97)", 0.4060560928574943},
    {"@CBVNORM(-1.5, 2.5, 0.5)", 0.06680444232532635},
    {"@PV(0.1, 2, 100)", 173.5537190082646},
    {"@PV(0.05, 10, 50, 200)", 508.86939716739266},
    {"@PV(0.05, 10, 50, 200, 1)", 528.1737344903547},
    {"@PMT(0.05, 10, 1000)", 129.5045749654566},
    {"@PMT(0.05, 10, 1000, 100, 1)", 115.76582616086758},
    {"@RATE(2, 100, 173.5537190082646)", 0.1},
    {"@RATE(10, 50, 508.86939716739266, 200)", 0.05},
    {"@NPER(0, 10, 100)", 10.0},
    {"@NPER(0.05, 50, 386.0867464592408)", 10.0},
};

// The formulas contain constants only, so a page with one observation is enough and everything is
// evaluated at observation 0. The error code is checked as well as the value, because a function
// could return a plausible number and still leave an error behind.
TEST(FormulaFunctions, ScalarFunctionsAgainstReferences) {
    FormulaTestPage page(1);
    for (const ScalarCase& c : kScalarCases) {
        int code = 0;
        double value = EvaluateAt(c.text, 0, &code);
        EXPECT_EQ(code, 0) << c.text;
        ExpectValue(value, c.expected, c.tolerance, c.text);
    }
}

// One window formula with its value at each observation of the page. The list is indexed by
// observation, so it needs exactly as many entries as the fixture's page has observations: twelve.
struct WindowCase {
    const char* text;
    std::vector<double> expected;
};

// X = {1.5, -2, 0, 4, NA, 0.25, 3, 10, 2, -1, 5, 7},
// Y = {2, 2, -1, 3, 5, 0.5, 3, -4, 1, NA, 2, 6}; values from pandas
// rolling by /usr/bin/python3 tests/expr/formula_functions_reference.py.
const WindowCase kWindowCases[] = {
    {"@MOVSTDEV(X, 3)", {NA, NA, 1.7559422921421233, 3.055050463303893, NA, NA, NA, 5.027010377285224, 4.358898943540674, 5.686240703077327, 2.9999999999999982, 4.163331998932264}},
    {"@MOVSTDEVP(X, 3)", {NA, NA, 1.4337208778404378, 2.494438257849294, NA, NA, NA, 4.104536785341584, 3.559026084010437, 4.642796092394706, 2.4494897427831765, 3.399346342395189}},
    {"@MOVVAR(X, 3)", {NA, NA, 2.055555555555556, 6.222222222222221, NA, NA, NA, 16.847222222222225, 12.666666666666666, 21.555555555555554, 5.999999999999993, 11.55555555555555}},
    {"@MOVVARS(X, 3)", {NA, NA, 3.0833333333333335, 9.333333333333332, NA, NA, NA, 25.270833333333336, 19.0, 32.33333333333333, 8.99999999999999, 17.333333333333325}},
    {"@MOVMAX(X, 4)", {NA, NA, NA, 4.0, NA, NA, NA, NA, 10.0, 10.0, 10.0, 7.0}},
    {"@MOVMIN(X, 4)", {NA, NA, NA, -2.0, NA, NA, NA, NA, 0.25, -1.0, -1.0, -1.0}},
    {"@MOVSUMSQ(X, 3)", {NA, NA, 6.25, 20.0, NA, NA, NA, 109.0625, 113.0, 105.0, 30.0, 75.0}},
    {"@MOVSKEW(X, 4)", {NA, NA, NA, 0.1505835237405971, NA, NA, NA, NA, 0.9099531882911502, 0.686961606955616, 0.3133237952201197, -0.18515606300541934}},
    {"@MOVKURT(X, 4)", {NA, NA, NA, 1.7864698829695806, NA, NA, NA, NA, 2.172187151589712, 2.083076923076923, 1.7796143250688705, 1.586977648202138}},
    {"@MOVOBS(X, 3)", {NA, NA, 3.0, 3.0, 2.0, 2.0, 2.0, 3.0, 3.0, 3.0, 3.0, 3.0}},
    {"@MOVNAS(X, 3)", {NA, NA, 0.0, 0.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    {"@MAV(X, 3)", {1.5, -0.25, -0.16666666666666666, 0.6666666666666666, 2.0, 2.125, 1.625, 4.416666666666667, 5.0, 3.6666666666666665, 2.0, 3.6666666666666665}},
    {"@MSUM(X, 3)", {1.5, -0.5, -0.5, 2.0, 4.0, 4.25, 3.25, 13.25, 15.0, 11.0, 6.0, 11.0}},
    {"@MSTDEV(X, 3)", {NA, 2.4748737341529163, 1.7559422921421233, 3.055050463303893, 2.8284271247461894, 2.6516504294495524, 1.9445436482630047, 5.027010377285224, 4.358898943540674, 5.686240703077327, 2.9999999999999982, 4.163331998932264}},
    {"@MVAR(X, 3)", {0.0, 3.0625, 2.055555555555556, 6.222222222222221, 3.9999999999999982, 3.5156249999999982, 1.8906249999999982, 16.847222222222225, 12.666666666666666, 21.555555555555554, 5.999999999999993, 11.55555555555555}},
    {"@MMAX(X, 4)", {1.5, 1.5, 1.5, 4.0, 4.0, 4.0, 4.0, 10.0, 10.0, 10.0, 10.0, 7.0}},
    {"@MSUMSQ(X, 3)", {2.25, 6.25, 6.25, 20.0, 16.0, 16.0625, 9.0625, 109.0625, 113.0, 105.0, 30.0, 75.0}},
    {"@MOBS(X, 3)", {1.0, 2.0, 3.0, 3.0, 2.0, 2.0, 2.0, 3.0, 3.0, 3.0, 3.0, 3.0}},
    {"@MOVCOV(X, Y, 4)", {NA, NA, NA, 1.4375, NA, NA, NA, NA, -7.6953125, NA, NA, NA}},
    {"@MOVCOVS(X, Y, 4)", {NA, NA, NA, 1.9166666666666665, NA, NA, NA, NA, -10.260416666666666, NA, NA, NA}},
    {"@MOVCOR(X, Y, 4)", {NA, NA, NA, 0.43755977824376796, NA, NA, NA, NA, -0.8116458162098266, NA, NA, NA}},
    {"@MOVINNER(X, Y, 3)", {NA, NA, -1.0, 8.0, NA, NA, NA, -30.875, -29.0, NA, NA, NA}},
    {"@MCOV(X, Y, 4)", {0.0, 0.0, -0.16666666666666666, 1.4375, 1.7777777777777777, 2.8611111111111116, 1.8055555555555562, -9.555555555555555, -7.6953125, -9.666666666666666, -7.444444444444445, 4.0}},
    {"@MOVAV(X, 3)", {NA, NA, -0.16666666666666666, 0.6666666666666666, NA, NA, NA, 4.416666666666667, 5.0, 3.6666666666666665, 2.0, 3.6666666666666665}},
    {"@MOVSUM(X(-1), 2)", {NA, NA, -0.5, -2.0, 4.0, NA, NA, 3.25, 13.0, 12.0, 1.0, 4.0}},
    {"@MOVAVC(X, 4)", {NA, NA, NA, NA, NA, NA, NA, 3.65625, 3.75, 3.625, NA, NA}},
    {"@MOVAVC(X, 3)", {NA, -0.16666666666666666, 0.6666666666666666, NA, NA, NA, 4.416666666666667, 5.0, 3.6666666666666665, 2.0, 3.6666666666666665, NA}},
    {"@MAVC(X, 4)", {-0.2, 0.42857142857142855, 0.7857142857142857, 1.0416666666666667, 1.9166666666666667, 3.4166666666666665, 4.071428571428571, 3.65625, 3.75, 3.625, 3.4285714285714284, 4.6}},
};

// Gives each test a page of twelve observations with the series X and Y and the scalar S. The page
// is a member, so it exists before SetUp runs and stays until after TearDown.
class FormulaWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        // The expected lists in kWindowCases were computed from these exact numbers, so a change
        // here means regenerating them. The NA values sit at different places, observation 4 in X
        // and 9 in Y, so the two-series windows lose observations to both.
        page.AddSeries("X", {1.5, -2, 0, 4, NA, 0.25, 3, 10, 2, -1, 5, 7});
        page.AddSeries("Y", {2, 2, -1, 3, 5, 0.5, 3, -4, 1, NA, 2, 6});
        // A scalar, so that the error cases can pass a name that exists but is not a series, as in
        // @PCH(S) and @MOVCOR(X, S, 3).
        page.Add(Scalar::ConstructValue(2.0), "S");
    }
    void TearDown() override { ClearError(); }
    FormulaTestPage page{12};
};

// Two families behave differently at the edges. @MOVAV(X, 3) is NA until three observations exist
// and wherever the window holds an NA, so at observations 4 to 6. @MAV(X, 3) uses what is there:
// 1.5 at observation 0, and (0 + 4) / 2 = 2 at observation 4, where X is NA.
TEST_F(FormulaWindows, MovingWindowsAgainstPandas) {
    for (const WindowCase& c : kWindowCases)
        for (int obs = 0; obs < 12; ++obs) {
            int code = 0;
            double value = EvaluateAt(c.text, obs, &code);
            // The code has to be 0 at observations with an expected NA too: a short window or a
            // missing value gives NA as an ordinary result, not as an error.
            EXPECT_EQ(code, 0) << c.text;
            ExpectValue(value, c.expected[obs], 1e-12, std::string(c.text) + " at " + std::to_string(obs));
        }
}

struct ErrorCase {
    const char* text;
    int code;
};

// The limits differ by one between the groups. A lag or seasonal difference of 1200 is already
// refused, while windows fail from 1201. The same kind of mistake also has two codes: @MOVAV and
// @MOVSUM report an illegal length, @MOVMAX and @MOVSTDEV an illegal window.
TEST_F(FormulaWindows, BadArgumentsGiveTheirErrors) {
    const ErrorCase cases[] = {
        {"@LAG(X, 1200)", kErrorIllegalLength},
        {"@MOVAV(X, 0)", kErrorIllegalLength},
        {"@MOVSUM(X, 1201)", kErrorIllegalLength},
        {"D(X, -1)", kErrorIllegalDifference},
        {"D(X, 1, 1200)", kErrorIllegalDifference},
        {"D + 1", kErrorEquationTooComplex},
        {"@PCH(S)", kErrorNotASeriesArgument},
        {"@MOVSTDEV(X, 0)", kErrorIllegalWindow},
        {"@MOVSTDEV(X, -3)", kErrorIllegalWindow},
        {"@MOVMAX(X, 1201)", kErrorIllegalWindow},
        {"@MOVSTDEV(X)", kErrorIllegalWindow},
        {"@MOVCOR(X, S, 3)", kErrorNotASeriesArgument},
        {"@CTDIST(\"a\", 2)", kErrorStringToNumericArgument},
        {"@LEFT(3, 2)", kErrorNumericToStringArgument},
        {"@QNORM(1.5)", kErrorProbabilityRange},
        {"@QCHISQ(-0.1, 2)", kErrorProbabilityRange},
        {"@PV(0.1, 2)", kErrorArgumentCount},
    };
    for (const ErrorCase& c : cases) {
        int code = 0;
        // The returned value is ignored. EvaluateAt reports the code whether it was raised by the
        // compile, the preparation or the evaluation, so the cases need not say which stage
        // refuses them.
        EvaluateAt(c.text, 5, &code);
        EXPECT_EQ(code, c.code) << c.text;
    }
}

// A window longer than the longest one never reads outside the series: the
// body refuses it even when the code was written by hand.
TEST_F(FormulaWindows, OverlongWindowInTheBodyIsAnError) {
    // The formula has the legal length 3, so compiling and preparing succeed and leave a bound
    // equation. The length 5000 appears only in the direct call below, which therefore does not
    // pass through the checks a formula text meets.
    RPNequation eq;
    eq.Compile("@MOVMAX(X, 3)", 0);
    ASSERT_FALSE(ErrorPending());
    ASSERT_TRUE(eq.PrepareEvaluation(true));
    // Clears the state right before the direct call, so that the code checked afterwards can only
    // come from that call.
    ClearError();
    EXPECT_TRUE(IsMissing(WindowFunction(25238, &eq, 0, 11, 5000)));
    EXPECT_EQ(ErrorCode(), kErrorIllegalWindow);
    ClearError();
}

// A pass over consecutive observations slides the window instead of
// summing it afresh; on data with a large mean the sliding values keep the
// direct form's accuracy. Evaluated in reverse order, every call sums its
// window directly.
TEST(FormulaWindowPasses, SlidingAgreesWithTheDirectForm) {
    // Runs each formula forwards and backwards over the same data and compares the two results at
    // every observation. A drift that builds up while the window slides shows as a difference,
    // because the backward values do not depend on a neighbour's sum.
    const int n = 3000;
    FormulaTestPage page(n);
    std::vector<double> x(n);
    // A fixed seed makes the data the same in every run. Unsigned arithmetic wraps around by
    // definition, so the overflowing multiplication below is well defined. The shift by 8 drops
    // the low bits, which repeat quickly in a generator of this kind.
    unsigned state = 12345;
    for (int t = 0; t < n; ++t) {
        state = state * 1103515245u + 12345u;
        // The level is near 1e6, so squares are near 1e12, where neighbouring doubles lie about
        // 1e-4 apart. A plain running sum of squares would lose digits of the much smaller
        // variance, which is what this data brings out. The last term is noise from 0 to 0.9999.
        x[t] = 1e6 + 1e3 * std::sin(t * 0.001) + ((state >> 8) % 10000) / 10000.0;
    }
    // One NA in the middle has to enter the sliding window and leave it again. For @MOVSTDEV(X,
    // 200) it makes observations 1700 to 1899 NA, and from 1900 on the values must be as accurate
    // as before.
    x[1700] = NA;
    page.AddSeries("X", x);
    for (const char* text : {"@MOVSTDEV(X, 200)", "@MOVVAR(X, 37)", "@MOVMAX(X, 200)", "@MOVMIN(X, 50)",
                             "@MOVAV(X, 100)", "@MOVSUM(X(-3), 64)"}) {
        // Two equations are used so that each one sees only its own order of calls and neither
        // pass can continue from where the other stopped.
        RPNequation forward, backward;
        forward.Compile(text, 0);
        backward.Compile(text, 0);
        ASSERT_FALSE(ErrorPending()) << text;
        ASSERT_TRUE(forward.PrepareEvaluation(true));
        ASSERT_TRUE(backward.PrepareEvaluation(true));
        forward.SelectEvaluator(true);
        backward.SelectEvaluator(true);
        std::vector<double> slid(n), direct(n);
        for (int t = 0; t < n; ++t) slid[t] = forward.Evaluate(t);
        for (int t = n - 1; t >= 0; --t) direct[t] = backward.Evaluate(t);
        for (int t = 0; t < n; ++t) ExpectValue(slid[t], direct[t], 1e-12, std::string(text) + " at " + std::to_string(t));
    }
}

// A long moving average or sum of an expression runs over the expression's
// values, computed once when the formula is bound: at every observation it
// equals the same window over a series Z holding those values (X*Y + 1,
// computed here, NA where X is), alone, lagged inside a difference, and
// under another long window; an assignment over the page gives the same.
TEST(FormulaWindowPasses, LongWindowsOfExpressionsEqualWindowsOfTheirValues) {
    // Eighty observations leave room for the nested case: a sum over 16 is first complete at
    // observation 15, and the average of 30 such sums at observation 15 + 29 = 44.
    const int n = 80;
    FormulaTestPage page(n);
    std::vector<double> x(n), y(n), z(n);
    for (int t = 0; t < n; ++t) {
        x[t] = 1 + 0.5 * std::sin(t * 0.3);
        y[t] = t % 7 - 3;
    }
    // The NA splits the page into stretches with and without values. @MOVSUM over 16 has values at
    // 15 to 49 and again from 66. The nested average has them only at 44 to 49, since windows that
    // touch observation 50 reach past the end of the page.
    x[50] = NA;
    // The reference values are computed in plain C++ and not by the formula code, so an error in
    // evaluating the expression cannot appear on both sides. At t = 0, X is 1 and Y is -3, which
    // gives Z = -2.
    for (int t = 0; t < n; ++t) z[t] = IsMissing(x[t]) ? NA : x[t] * y[t] + 1;
    page.AddSeries("X", x);
    page.AddSeries("Y", y);
    page.AddSeries("Z", z);
    // L and R start without values and receive the two assignments below. The returned pointers
    // are kept to read the results back from the page.
    TestSeries* left = page.AddSeries("L", {});
    TestSeries* right = page.AddSeries("R", {});
    // The expansion holds the window over the expression X*Y + 1, and written holds the same
    // window over Z.
    struct WindowPair {
        const char* expansion;
        const char* written;
    };
    const WindowPair cases[] = {
        {"@MOVAV(X*Y + 1, 20)", "@MOVAV(Z, 20)"},
        {"@MOVSUM(X*Y + 1, 16)", "@MOVSUM(Z, 16)"},
        {"D(@MOVAV(X*Y + 1, 20), 1, 4)", "D(@MOVAV(Z, 20), 1, 4)"},
        {"@MOVAV(@MOVSUM(X*Y + 1, 16) / 2, 30)", "@MOVAV(@MOVSUM(Z, 16) / 2, 30)"},
    };
    for (const WindowPair& c : cases) {
        for (int obs = 0; obs < n; ++obs) {
            int code = 0;
            const double value = EvaluateAt(c.expansion, obs, &code);
            EXPECT_EQ(code, 0) << c.expansion;
            ExpectValue(value, EvaluateAt(c.written, obs), 1e-12, std::string(c.expansion) + " at " + std::to_string(obs));
        }
        // The same pair is now run as assignments over the whole page, each into its own target,
        // so the second does not overwrite the first. The check of ErrorCode() after both covers
        // either one failing.
        RPNequation one, other;
        one.Assign((std::string("L = ") + c.expansion).c_str(), nullptr);
        other.Assign((std::string("R = ") + c.written).c_str(), nullptr);
        ASSERT_EQ(ErrorCode(), 0) << c.expansion;
        for (int t = 0; t < n; ++t)
            ExpectValue(left->Value(t), right->Value(t), 1e-12, std::string("L = ") + c.expansion + " at " + std::to_string(t));
    }
}

// Where the expression fails (the log of -1 at observation 10), every window
// that reads that observation is NA with the expression's error, as its
// inline terms would be; the windows before and after it are free of it.
// An assignment over the page ends with the error and NA up to the first
// window that leaves observation 10 behind.
TEST(FormulaWindowPasses, LongWindowOfAFailingExpressionRaisesItsErrorWhereItReadsIt) {
    // X holds t + 1 except at observation 10, so the logs are known numbers everywhere else. A
    // window of 20 reads observation 10 when it ends anywhere from 10 to 29.
    const int n = 60;
    FormulaTestPage page(n);
    std::vector<double> x(n);
    for (int t = 0; t < n; ++t) x[t] = t + 1;
    x[10] = -1;
    page.AddSeries("X", x);
    TestSeries* out = page.AddSeries("R", {});
    // The mean of log(t + 1) for t = 11 ... 30.
    double mean = 0;
    for (int t = 11; t <= 30; ++t) mean += std::log(t + 1.0) / 20;
    int code = 0;
    // The window ending at 9 starts before the page, so it is NA, but it does not reach
    // observation 10 and must not report the log's error.
    EXPECT_TRUE(IsMissing(EvaluateAt("@MOVAV(LOG(X), 20)", 9, &code)));
    EXPECT_EQ(code, 0);
    // These are the first and the last window that read observation 10. The one ending at 10 also
    // starts before the page, and the expression's error is still reported there.
    for (int obs : {10, 29}) {
        EXPECT_TRUE(IsMissing(EvaluateAt("@MOVAV(LOG(X), 20)", obs, &code)));
        EXPECT_EQ(code, kErrorLogNonPositive) << obs;
    }
    // This window covers 11 to 30, the first to leave the failing observation behind, so both its
    // value and its code must be free of it.
    ExpectValue(EvaluateAt("@MOVAV(LOG(X), 20)", 30, &code), mean, 1e-14, "at 30");
    EXPECT_EQ(code, 0);

    ClearError();
    RPNequation eq;
    eq.Assign("R = @MOVAV(LOG(X), 20)", nullptr);
    // The error is raised at an early observation, yet the assignment still fills the later ones:
    // the code is set here, and R at 30 holds the correct mean below.
    EXPECT_EQ(ErrorCode(), kErrorLogNonPositive);
    ClearError();
    // Observations 0 to 9 are NA because their windows are incomplete, and 10 to 29 because they
    // read the failing log.
    for (int t = 0; t < 30; ++t) EXPECT_TRUE(IsMissing(out->Value(t))) << t;
    ExpectValue(out->Value(30), mean, 1e-12, "R at 30");
}

// An assignment over the whole page computes its windows ahead in runs
// (blocks of observations, or a pass when the formula has parts that run
// one by one); every value equals what one evaluation at that observation
// alone gives, on data with a large mean, NA inside and windows that reach
// past the page's start.
TEST(FormulaWindowPasses, AssignmentsGiveEachObservationsOwnWindow) {
    // The page is long enough for the 1200 windows to fill, break and fill again. With NA at 1700
    // and 4100, @MOVMAX(X, 1200) has values at 1199 to 1699 and at 2900 to 4099, and is NA
    // elsewhere.
    const int n = 5000;
    FormulaTestPage page(n);
    std::vector<double> x(n);
    unsigned state = 54321;
    for (int t = 0; t < n; ++t) {
        state = state * 1103515245u + 12345u;
        x[t] = 1e6 + 1e3 * std::cos(t * 0.002) + ((state >> 8) % 10000) / 10000.0;
    }
    x[1700] = NA;
    x[4100] = NA;
    page.AddSeries("X", x);
    // R starts at 0 and not at NA, so an observation the assignment failed to write would stand
    // out where NA is expected.
    series* target = page.AddSeries("R", std::vector<double>(n, 0.0));
    // The list mixes single windows with formulas that combine several. The term 0 * @MOVSKEW(X,
    // 3) leaves the sum's value unchanged but puts another window function into the formula. Its
    // three observations lie inside the 64 of the sum, so it brings no extra NA from X.
    for (const char* text : {"@MOVSTDEV(X, 200)", "@MOVVARS(X, 37)", "@MOVMAX(X, 1200)", "@MOVMIN(X(-3), 50)",
                             "@MOVAV(X, 100) / 2", "@MOVSUM(X, 64) + 0 * @MOVSKEW(X, 3)", "@MOVSTDEVP(X, 7)",
                             "@MOVAV(X, 1200) - @MOVMAX(X, 30) + @MOVMIN(X, 30) * @MOVVAR(X(-1), 12)"}) {
        ClearError();
        RPNequation assignment;
        assignment.Assign((std::string("R = ") + text).c_str(), nullptr);
        ASSERT_FALSE(ErrorPending()) << text << ": " << GetErrorMessage().c_str();
        // A second equation evaluates the same text one observation at a time and serves as the
        // reference for the assignment.
        RPNequation alone;
        alone.Compile(text, 0);
        ASSERT_TRUE(alone.PrepareEvaluation(true));
        alone.SelectEvaluator(true);
        // Backwards, so that no window slides into the next.
        for (int t = n - 1; t >= 0; --t)
            ExpectValue(target->Value(t), alone.Evaluate(t), 1e-12, std::string(text) + " at " + std::to_string(t));
    }
    // A window past the longest still fails as a whole.
    RPNequation overlong;
    // 1201 is one more than the longest window, and the same function with 1200 has just been
    // accepted in the loop above.
    overlong.Assign("R = @MOVMAX(X, 1201)", nullptr);
    EXPECT_EQ(ErrorCode(), kErrorIllegalWindow);
    ClearError();
}

// The shrinking windows keep what lies in the page and skip NA; sliding
// them over a pass, one observation at a time or in an assignment, gives
// what scanning each window by itself gives. The scan is written out here:
// data with a large mean, an NA run longer than the short windows, a lead
// that runs past the page's end.
TEST(FormulaWindowPasses, ShrinkingWindowsScanTheirPartOfThePage) {
    // Each formula is checked along two routes, the assignment over the page and a forward pass of
    // single evaluations, against a scan that shares no code with either.
    const int n = 2000;
    FormulaTestPage page(n);
    std::vector<double> x(n);
    unsigned state = 777;
    for (int t = 0; t < n; ++t) {
        state = state * 1103515245u + 12345u;
        x[t] = 1e6 + 1e3 * std::sin(t * 0.003) + ((state >> 8) % 10000) / 10000.0;
    }
    // Twenty missing values in a row empty the shorter windows completely. @MOBS(X, 10) must give
    // 0 at observations 909 to 919, and @MVAR(X, 12) must give NA at 911 to 919. The single NA at
    // 1500 only thins the windows.
    for (int t = 900; t < 920; ++t) x[t] = NA;
    x[1500] = NA;
    page.AddSeries("X", x);
    series* target = page.AddSeries("R", std::vector<double>(n, 0.0));
    // The scan does not parse the text, so lag and length must repeat what the formula says: X(2)
    // with 7 becomes lag 2 and length 7. A positive lag is a lead.
    struct Case {
        const char* text;
        int lag, length;
        char statistic;  // a average, s sum, d stdev (n - 1), p stdev (n), v variance (n), M max, m min, o obs, n NAs
    };
    const Case cases[] = {
        {"@MAV(X, 50)", 0, 50, 'a'},         {"@MSUM(X(2), 7)", 2, 7, 's'},     {"@MSTDEV(X, 200)", 0, 200, 'd'},
        {"@MSTDEVP(X(-1), 30)", -1, 30, 'p'}, {"@MVAR(X, 12)", 0, 12, 'v'},      {"@MMAX(X(3), 15)", 3, 15, 'M'},
        {"@MMIN(X, 1200)", 0, 1200, 'm'},     {"@MOBS(X, 10)", 0, 10, 'o'},      {"@MNAS(X(1), 25)", 1, 25, 'n'},
    };
    for (const Case& c : cases) {
        // Starting from NA covers both cases that leave the loop body early: a window wholly
        // outside the page, and one without values.
        std::vector<double> want(n, NA);
        for (int t = 0; t < n; ++t) {
            // The window runs from t + lag - length + 1 to t + lag and is cut to the page. For
            // @MSUM(X(2), 7), observation 0 gives -4 to 2, cut to 0 to 2. Observation 1999 gives
            // 1995 to 2001, cut to 1995 to 1999.
            const int lo = std::max(t + c.lag - c.length + 1, 0), hi = std::min(t + c.lag, n - 1);
            // With the lag of -1, observation 0 has its window end at -1, so nothing lies in the
            // page and NA stays.
            if (lo > hi) continue;
            std::vector<double> v;
            for (int k = lo; k <= hi; ++k)
                if (!IsMissing(x[k])) v.push_back(x[k]);
            const double m = static_cast<double>(v.size());
            if (c.statistic == 'o') want[t] = m;
            // Positions outside the page count as missing, because the full length is used and not
            // the part that was cut. @MNAS(X(1), 25) at observation 0 finds two values in the page
            // and gives 25 - 2 = 23.
            if (c.statistic == 'n') want[t] = c.length - m;
            // The two counts are set before this test because they are defined on an empty window:
            // 0 observations and length NAs. The other statistics stay NA there.
            if (v.empty() || c.statistic == 'o' || c.statistic == 'n') continue;
            double sum = 0, ss = 0, mx = v[0], mn = v[0];
            for (double value : v) sum += value, mx = std::max(mx, value), mn = std::min(mn, value);
            // The deviations are taken from the finished mean in a second loop. With values near
            // 1e6 this keeps the digits that a difference of large squares would lose.
            for (double value : v) ss += (value - sum / m) * (value - sum / m);
            switch (c.statistic) {
            case 'a': want[t] = sum / m; break;
            case 's': want[t] = sum; break;
            // A single value has no standard deviation with the n - 1 divisor, so the result is
            // NA, as for @MSTDEV(X, 200) at observation 0. The n divisor below gives 0 for a
            // single value.
            case 'd': want[t] = m > 1 ? std::sqrt(ss / (m - 1)) : NA; break;
            case 'p': want[t] = std::sqrt(ss / m); break;
            case 'v': want[t] = ss / m; break;
            case 'M': want[t] = mx; break;
            case 'm': want[t] = mn; break;
            }
        }
        ClearError();
        RPNequation assignment;
        assignment.Assign((std::string("R = ") + c.text).c_str(), nullptr);
        ASSERT_FALSE(ErrorPending()) << c.text << ": " << GetErrorMessage().c_str();
        RPNequation forward;
        forward.Compile(c.text, 0);
        ASSERT_TRUE(forward.PrepareEvaluation(true));
        forward.SelectEvaluator(true);
        for (int t = 0; t < n; ++t) {
            const std::string where = std::string(c.text) + " at " + std::to_string(t);
            // The assignment is compared first and the forward pass second. The words "one by one"
            // in the message show which of the two routes failed.
            ExpectValue(target->Value(t), want[t], 1e-11, where);
            ExpectValue(forward.Evaluate(t), want[t], 1e-11, where + " one by one");
        }
    }
}

// The expansion uses the built-in function, and written spells the same calculation out with lags
// and arithmetic.
struct ExpansionCase {
    const char* expansion;
    const char* written;
};

// Each expansion gives, at every observation, what the formula it stands
// for gives (both evaluated in checked mode on positive quarterly data).
TEST(FormulaExpansions, EqualTheFormulasTheyStandFor) {
    FormulaTestPage page(16);
    // The current access is copied and only its Frequency is replaced, so everything else still
    // reaches the test page. The page therefore has to be built before this line.
    CurrentPageAccess quarterly = GetCurrentPageAccess();
    quarterly.Frequency = [](viewObject*) { return 1; };
    // The hook object needs a name to live until the end of the test. An unnamed temporary would
    // be destroyed at the end of this statement. Under this frequency @PCA raises to the fourth
    // power and @PCY goes back four observations.
    ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess> scopedPage(quarterly);
    // The values are positive so that every log and ratio exists. For example D(X, 1, 4) at
    // observation 5 is 7 - 9 - 5 + 3 = -4, and @PCA(X) at observation 1 is ((5/3)^4 - 1) * 100,
    // about 671.6.
    page.AddSeries("X", {3, 5, 4, 8, 9, 7, 12, 11, 15, 14, 18, 16, 21, 19, 25, 23});
    page.AddSeries("Y", {1, 2, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987});
    const ExpansionCase cases[] = {
        {"D(X, 1, 4)", "X - X(-1) - X(-4) + X(-5)"},
        {"D(X)", "X - X(-1)"},
        {"D(X, 2)", "X - 2*X(-1) + X(-2)"},
        {"D(X, 0, 12)", "X - X(-12)"},
        {"DLOG(X)", "LOG(X) - LOG(X(-1))"},
        {"@D(X, 2)", "X - 2*X(-1) + X(-2)"},
        {"@DLOG(X)", "LOG(X) - LOG(X(-1))"},
        {"D(LOG(X))", "LOG(X) - LOG(X(-1))"},
        {"D(X(-2))", "X(-2) - X(-3)"},
        {"D(X*Y, 1, 2)", "X*Y - X(-1)*Y(-1) - X(-2)*Y(-2) + X(-3)*Y(-3)"},
        {"@PCH(X)", "X/X(-1) - 1"},
        {"@PC(X)", "(X/X(-1) - 1)*100"},
        {"@PCA(X)", "((X/X(-1))^4 - 1)*100"},
        {"@PCHA(X)", "(X/X(-1))^4 - 1"},
        {"@PCY(X)", "(X/X(-4) - 1)*100"},
        {"@PCHY(X+Y)", "(X+Y)/(X(-4)+Y(-4)) - 1"},
        {"@LAG(X, 3)", "X(-3)"},
        {"@MOVSUM(X, 3)", "X + X(-1) + X(-2)"},
        {"@MOVAV(X+Y, 3)", "((X+Y) + (X(-1)+Y(-1)) + (X(-2)+Y(-2)))/3"},
        {"@MOVAVC(X, 4)", "(0.5*X(2) + X(1) + X + X(-1) + 0.5*X(-2))/4"},
        {"@MOVAVC(X, 3)", "(X(1) + X + X(-1))/3"},
        {"2*D(X) + @MOVAV(Y, 2)", "2*(X - X(-1)) + (Y + Y(-1))/2"},
    };
    // The first observations matter as much as the later ones: where a lag or lead leaves the
    // page, the function must be NA exactly where the written formula is, and without an error
    // code.
    for (const ExpansionCase& c : cases)
        for (int obs = 0; obs < 16; ++obs) {
            int code = 0;
            double value = EvaluateAt(c.expansion, obs, &code);
            EXPECT_EQ(code, 0) << c.expansion;
            double want = EvaluateAt(c.written, obs);
            ExpectValue(value, want, 1e-14, std::string(c.expansion) + " at " + std::to_string(obs));
        }
}

struct TextCase {
    const char* text;
    const char* expected;
};

// Positions count from 1: @MID("abcdef", 2, 3) gives "bcd", and @INSERT with position 3 puts the
// new text before the third character. A start of 0 or one past the end gives an empty string, and
// @LEFT with more characters than there are gives the whole text.
TEST(FormulaFunctions, StringFunctions) {
    FormulaTestPage page(1);
    const TextCase cases[] = {
        {"@LEFT(\"abc\", 5)", "abc"},
        {"@LEFT(\"abc\", 2)", "ab"},
        {"@RIGHT(\"abcdef\", 2)", "ef"},
        {"@LEFT(\"abc\", NA)", ""},
        {"@MID(\"abcdef\", 0)", ""},
        {"@MID(\"abcdef\", 3)", "cdef"},
        {"@MID(\"abcdef\", 2, 3)", "bcd"},
        {"@MID(\"abcdef\", 9, 3)", ""},
        {"@INSERT(\"abcd\", \"XY\", 3)", "abXYcd"},
        {"@REPLACE(\"aXbXc\", \"X\", \"--\")", "a--b--c"},
        {"@REPLACE(\"aXbXc\", \"X\", \"\", 1)", "abXc"},
        {"@LTRIM(\"  a b \")", "a b "},
        {"@RTRIM(\"  a b \")", "  a b"},
        {"@STR(1.5)", "1.5"},
        {"@STR(-20)", "-20"},
        {"@UPPER(@LEFT(\"abc\", 2)) + @MID(\"xyz\", 3)", "ABz"},
    };
    for (const TextCase& c : cases) {
        ClearError();
        RPNequation eq;
        // The kind of the equation is left to the type of the formula's result, and the check of
        // targetKind below confirms that it was taken as text before any result is read.
        eq.Compile(c.text, kCompileResultDecidesKind);
        ASSERT_FALSE(ErrorPending()) << c.text << " " << ErrorCode();
        ASSERT_EQ(eq.targetKind, kTargetAlphaSeries) << c.text;
        ASSERT_TRUE(eq.PrepareEvaluation(true));
        eq.SelectEvaluator(true);
        // The returned number is not used. The text of the evaluation is read through
        // LastStringResult() afterwards.
        eq.Evaluate(0);
        EXPECT_STREQ(LastStringResult().c_str(), c.expected) << c.text;
    }
    // The third argument of @INSTR picks the occurrence, not a starting position: "bc" stands at 2
    // and 5 in "abcabc", and the argument 2 gives 5. A text that is not found gives 0, and @VAL of
    // a text that is no number gives NA.
    const ScalarCase numbers[] = {
        {"@INSTR(\"abcabc\", \"bc\")", 2},
        {"@INSTR(\"abcabc\", \"bc\", 2)", 5},
        {"@INSTR(\"abcabc\", \"x\")", 0},
        {"@VAL(\"2.5e1\")", 25},
        {"@VAL(\" -3 \")", -3},
        {"@VAL(\"abc\")", NA},
        {"@LEN(@STR(123.25))", 6},
    };
    // The tolerance of 0 asks for these results exactly.
    for (const ScalarCase& c : numbers) ExpectValue(EvaluateAt(c.text, 0), c.expected, 0, c.text);
}

// The rules the table's rows state for themselves.
TEST(FormulaFunctions, EdgeRulesOfTheTable) {
    // Halves round away from zero, so -2.5 gives -3 and 2.5 gives 3. @RECODE returns NA for a
    // missing condition and does not treat it as false. Correlations of exactly 1 and -1 give NA
    // in @CBVNORM. At a rate of 0, @NPER is the plain quotient 100 / 10.
    FormulaTestPage page(1);
    const ScalarCase cases[] = {
        {"@CBVNORM(0, 0, 0)", 0.25},
        {"@CBVNORM(0.5, 0.5, 1)", NA},
        {"@CBVNORM(0.5, 0.5, -1)", NA},
        {"@CBVNORM(NA, 0.5, 0.2)", NA},
        {"@ROUND(-2.5)", -3},
        {"@ROUND(2.5)", 3},
        {"@NAN(NA, 5)", 5},
        {"@RECODE(NA, 1, 2)", NA},
        {"@RECODE(0, 1, 2)", 2},
        {"@LOGX(8, 2)", 3},
        {"@CFDIST(NA, 2, 3)", NA},
        {"@NPER(0, 10, 100)", 10},
        {"@PV(0.1, 0, 100)", NA},
        {"@NPER(0.1, 0, 100)", NA},
    };
    for (const ScalarCase& c : cases) ExpectValue(EvaluateAt(c.text, 0), c.expected, 1e-15, c.text);
}

// Row statistics of member values (the group reference is the caller's).
TEST(FormulaFunctions, RowStatistics) {
    // The NA at position 3 separates two ways of counting. Statistics skip it, so the mean is 16 /
    // 4 = 4, while positions include it, so the minimum -1 is at 5. The maximum 7 occurs twice and
    // RIMAX gives the first place, 2. The squared deviations sum to 44, giving 11 with divisor 4
    // and 14.67 with 3.
    const double values[] = {3, 7, NA, 7, -1};
    // numpy on v = [3, 7, 7, -1]: np.std(v, ddof=1), np.std(v), np.var(v),
    // np.var(v, ddof=1), np.sum(v * v)
    const ScalarCase cases[] = {
        {"COLUMNS", 5}, {"RNAS", 1}, {"ROBS", 4}, {"RFIRST", 3}, {"RLAST", -1}, {"RSUM", 16},
        {"RMEAN", 4}, {"RMIN", -1}, {"RMAX", 7}, {"RIMIN", 5}, {"RIMAX", 2}, {"RIFIRST", 1},
        {"RILAST", 5}, {"RSTDEV", 3.8297084310253524}, {"RSTDEVP", 3.3166247903554}, {"RVAR", 11.0},
        {"RVARS", 14.666666666666666}, {"RSUMSQ", 108},
    };
    // The place of a name in this list is its offset from 25122, so the order must follow the
    // function numbers. RSTDEVS and RVARP have no case of their own but must stay to keep the
    // later names in place.
    const char* order[] = {"COLUMNS", "RNAS", "ROBS", "RFIRST", "RLAST", "RSUM", "RMEAN", "RMIN", "RMAX", "RIMIN",
                           "RIMAX", "RIFIRST", "RILAST", "RSTDEV", "RSTDEVP", "RSTDEVS", "RVAR", "RVARP", "RVARS",
                           "RSUMSQ"};
    for (const ScalarCase& c : cases) {
        // The search below stops only at a match, so every name in cases has to appear in order.
        // RSTDEV, for example, is found at index 13 and calls function 25135.
        int index = 0;
        while (std::string(order[index]) != c.text) ++index;
        ExpectValue(RowFunction(25122 + index, values, 5, 0), c.expected, 1e-12, c.text);
    }
    const double missing[] = {NA, NA, NA};
    // By the numbering above these are RSUM, ROBS and RNAS on a row without values. The sum is NA
    // and not 0, while the two counts stay defined at 0 and 3.
    EXPECT_TRUE(IsMissing(RowFunction(25127, missing, 3, 0)));
    EXPECT_EQ(RowFunction(25124, missing, 3, 0), 0);
    EXPECT_EQ(RowFunction(25123, missing, 3, 0), 3);
    // Here the last argument matters: the result is the number of members equal to it. The row
    // holds 7 twice, and passing NA counts the one missing member.
    EXPECT_EQ(RowFunction(25227, values, 5, 7), 2);
    EXPECT_EQ(RowFunction(25227, values, 5, NA), 1);
}

}  // namespace
