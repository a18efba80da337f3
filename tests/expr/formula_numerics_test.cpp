// The small numeric routines of the expression engine: NA-aware operators,
// rounding to significant digits, complex arithmetic and polynomial roots,
// numeric derivatives of formulas, the scalar root finder, the line search
// that solves a formula for one value, and one-shot evaluation of texts.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/eval/complex_arithmetic.h"
#include "expr/eval/na_operators.h"
#include "expr/eval/numeric_derivative.h"
#include "expr/eval/one_shot_evaluation.h"
#include "expr/eval/rpn_equation.h"
#include "expr/solvers/scalar_root_finder.h"
#include "tests/expr/formula_page.h"

namespace {

// Each row pairs an operator with two operands and its fixed answer. A known 1 settles an OR with
// a missing operand (NA, 1 gives 1), but a 0 does not settle an AND (0, NA gives NA). The
// TreatingNA forms compare NA like an ordinary value, so NA equals NA and differs from 1. The
// infinite row expects NA, not the ordering that plain doubles would give.
TEST(NAOperators, FixedRulesForMissingValues) {
    struct Case {
        double (*op)(double, double);
        double a, b, expected;
    };
    const double inf = INFINITY;
    const Case cases[] = {
        {OrWithNA, NA, 1, 1},          {OrWithNA, NA, 0, NA},         {OrWithNA, 0, 0, 0},
        {AndOrNA, 0, NA, NA},          {AndOrNA, 2, 3, 1},            {AndOrNA, 2, 0, 0},
        {EqualTreatingNA, NA, NA, 1},  {EqualTreatingNA, NA, 1, 0},   {EqualOrNA, NA, NA, NA},
        {NotEqualTreatingNA, NA, NA, 0}, {NotEqualTreatingNA, 1, NA, 1}, {NotEqualOrNA, 1, 2, 1},
        {GreaterOrNA, 2, 1, 1},        {LessEqualOrNA, 2, NA, NA},    {GreaterEqualOrNA, inf, -inf, NA},
    };
    for (const Case& c : cases) {
        double r = c.op(c.a, c.b);
        // A missing result is asked for through IsMissing, so the check does not rest on how NA
        // compares with itself.
        if (IsMissing(c.expected)) EXPECT_TRUE(IsMissing(r)) << c.a << " " << c.b;
        else EXPECT_EQ(r, c.expected) << c.a << " " << c.b;
    }
    EXPECT_EQ(IsGreaterNotNA(NA, 1), 0);
    EXPECT_EQ(IsLessNotNA(0, 1), 1);
    EXPECT_EQ(IsEqualTreatingNA(NA, NA), 1);
    EXPECT_EQ(IsNotEqualTreatingNA(NA, 2), 1);
}

// Decimal halves go away from zero: 45.05 to three digits is 45.1, and -7.25e-5 to two is -7.3e-5.
// Rounding may carry into a new digit (999.5 gives 1000), zero digits leaves 0.5 as it is, and
// 1e-9 under a tolerance of 1e-8 becomes 0.
TEST(NAOperators, RoundToSignificantDigits) {
    struct Case {
        double x;
        int digits;
        double tolerance, expected;
    };
    const Case cases[] = {
        {123456, 2, 0, 120000}, {-0.5678, 2, 0, -0.57},  {0.0012345, 3, 0, 0.00123}, {0.0012355, 3, 0, 0.00124},
        {1000, 2, 0, 1000},     {999.5, 3, 0, 1000},     {0.5, 0, 0, 0.5},           {1e-9, 3, 1e-8, 0},
        {45.05, 3, 0, 45.1},    {-7.25e-5, 2, 0, -7.3e-5},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundToSignificantDigits(c.x, c.digits, c.tolerance), c.expected) << c.x;
    EXPECT_TRUE(IsMissing(RoundToSignificantDigits(NA, 3, 0)));
}

TEST(ComplexArithmetic, SmithsFormsAndSquareRoots) {
    ComplexValue r;
    // Swapping the larger part between the two calls covers both branches of Smith's method:
    // 1/(1+2i) = (1-2i)/5, then 1/(2+i) = (2-i)/5.
    ComplexReciprocal({1, 2}, &r);
    EXPECT_DOUBLE_EQ(r.re, 0.2);
    EXPECT_DOUBLE_EQ(r.im, -0.4);
    ComplexReciprocal({2, 1}, &r);
    EXPECT_DOUBLE_EQ(r.re, 0.4);
    EXPECT_DOUBLE_EQ(r.im, -0.2);
    // Python: (3+1j)/(1-2j) = (0.2+1.4j)
    ComplexDivide({3, 1}, {1, -2}, &r);
    EXPECT_NEAR(r.re, 0.2, 1e-15);
    EXPECT_NEAR(r.im, 1.4, 1e-15);
    ComplexSqrt({-4, 0}, &r);
    EXPECT_EQ(r.re, 0);
    EXPECT_EQ(r.im, 2);
    // The negative real axis is the branch cut: an imaginary part of 0 gives +2i, while even
    // -1e-300 must put the root below the axis, near -2i.
    ComplexSqrt({-4, -1e-300}, &r);
    EXPECT_LT(r.im, 0);
    EXPECT_DOUBLE_EQ(ComplexModulus({3, -4}), 5);
    // The error state outlives a call, so it is cleared first to make the code read below come
    // from this multiplication.
    ClearError();
    ComplexMultiply({NA, 1}, {1, 1}, &r);
    EXPECT_TRUE(IsMissing(r.re));
    EXPECT_EQ(ErrorCode(), kErrorComplexNA);
    ClearError();
}

// Roots against numpy.roots (coefficients highest power first there):
//   /usr/bin/python3 -c "import numpy as np; print(np.roots([1, -3, 0, 2, 5]))"
TEST(ComplexArithmetic, PolynomialRootsAgainstNumpy) {
    using C = std::complex<double>;
    // Coefficients start with the constant term: {-6, 11, -6, 1} is x^3 - 6x^2 + 11x - 6, with
    // roots 1, 2 and 3.
    struct Case {
        std::vector<C> lowestFirst;
        std::vector<C> roots;
    };
    const Case cases[] = {
        {{1, 0, 1}, {{0, -1}, {0, 1}}},
        {{-6, 11, -6, 1}, {1, 2, 3}},
        {{5, 2, 0, -3, 1},
         {{-0.6740511334901269, -0.7627649931866385}, {-0.6740511334901269, 0.7627649931866385},
          {2.1740511334901287, -0.3146948152703149}, {2.1740511334901287, 0.3146948152703149}}},
        {{1, -3, 0, 0, -1, 2},
         {-1.0761894637332714, {0.037162381367785574, -1.0931145389434944},
          {0.037162381367785574, 1.0931145389434944}, 0.3319728337078489, 1.169891867289848}},
        {{{2, -1}, {0, 1}, 1}, {{-0.32574104012929195, -2.0349616364015457}, {0.325741040129292, 1.0349616364015464}}},
    };
    for (const Case& c : cases) {
        ClearError();
        std::vector<ComplexValue> coefficients;
        for (C z : c.lowestFirst) coefficients.push_back({z.real(), z.imag()});
        int degree = static_cast<int>(coefficients.size()) - 1;
        std::vector<ComplexValue> roots(degree);
        ASSERT_TRUE(PolynomialRoots(coefficients.data(), degree, roots.data(), true));
        // Roots must come back with real parts that do not decrease. The order within a conjugate
        // pair is left open, which is why the values are matched by distance below.
        for (int i = 1; i < degree; ++i) EXPECT_LE(roots[i - 1].re, roots[i].re);
        for (C want : c.roots) {
            double best = 1e300;
            // The wanted roots of a case lie much farther apart than 1e-6, so one found root
            // cannot satisfy two of them.
            for (const ComplexValue& got : roots) best = std::min(best, std::abs(C(got.re, got.im) - want));
            // Laguerre's iteration stops once the residual is within 1e-7 of
            // its round-off estimate, which leaves roots good to about 1e-7.
            EXPECT_LT(best, 1e-6) << want;
        }
    }
    ClearError();
}

class FormulaNumerics : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        x = page.AddSeries("X", {1, 0.7, 0, NA, 2});
        y = page.AddSeries("Y", {0, 0, 0, 0, 0});
    }
    void TearDown() override { ClearError(); }
    // Differentiates the formula with respect to X at one observation. The equation must be
    // compiled, then prepared, then given its evaluator before it can be evaluated. The checks are
    // EXPECT because gtest's fatal ASSERT forms need a function returning void.
    double Derivative(const char* text, int obs, bool centralOnly) {
        RPNequation eq;
        eq.Compile(text, 0);
        EXPECT_FALSE(ErrorPending()) << text;
        EXPECT_TRUE(eq.PrepareEvaluation(true));
        eq.SelectEvaluator(true);
        // The Newton solver's steps: cube root and square root of epsilon.
        return NumericDerivative(&eq, {x->Data(), 0}, obs, 6.055454452393343e-06, 1.4901161193847656e-08,
                                 centralOnly);
    }
    // The page owns both series, so x and y stay valid only while it lives. Its five observations
    // match the five values given in SetUp.
    FormulaTestPage page{5};
    TestSeries* x = nullptr;
    TestSeries* y = nullptr;
};

TEST_F(FormulaNumerics, NumericDerivativesMatchTheAnalyticOnes) {
    struct Case {
        const char* text;
        int obs;
        double analytic, tolerance;
    };
    // The analytic values use X at the given observation: at obs 1, X is 0.7, so LOG(1 + X^2) has
    // slope 2*0.7/(1 + 0.49) = 1.4/1.49. X(-1)*X has slope X(-1) = 1 there, since the lagged
    // factor stays fixed.
    const Case cases[] = {
        {"2.5*X + 3", 0, 2.5, 1e-9},
        {"X^3", 0, 3, 1e-8},
        {"EXP(X)*X", 1, std::exp(0.7) * 1.7, 1e-8},
        {"LOG(1 + X^2)", 1, 1.4 / 1.49, 1e-8},
        {"SIN(X)", 2, 1, 1e-8},  // at 0 the step is the minimum step
        {"X(-1)*X", 1, 1, 1e-8}, // only the current value is moved
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Derivative(c.text, c.obs, false), c.analytic, c.tolerance) << c.text;
        EXPECT_NEAR(Derivative(c.text, c.obs, true), c.analytic, 1e3 * c.tolerance) << c.text;
    }
    // Richardson's extrapolation beats the plain central difference on a cube.
    double richardson = Derivative("X^3", 0, false), central = Derivative("X^3", 0, true);
    // For X^3 at 1 the central difference is 3 + h^2 before round-off, an error that extrapolation
    // can cancel.
    EXPECT_LT(std::fabs(richardson - 3), std::fabs(central - 3));
    // The value is restored after the perturbations.
    EXPECT_EQ(x->Data()[1], 0.7);
}

// X is NA at observation 3, so there is no point to step from.
TEST_F(FormulaNumerics, DerivativeAtAMissingValueIsAnError) {
    EXPECT_TRUE(IsMissing(Derivative("X^2", 3, false)));
    EXPECT_EQ(ErrorCode(), kErrorMissingValue);
    ClearError();
}

// A function of one value given as a plain function pointer.
class PlainFunction : public ScalarFunction {
public:
    explicit PlainFunction(double (*f)(double)) : f_(f) {}
    // The return value signals failure: true means the function is missing at x, false means *f
    // can be used.
    bool Evaluate(double* f, double x) override {
        *f = f_(x);
        return IsMissing(*f);
    }
    bool HasDerivative() override { return false; }

private:
    double (*f_)(double);
};

TEST(ScalarRootFinder, SolvesATableOfFunctions) {
    struct Case {
        double (*f)(double);
        double start;
        bool solves;
        double root;
    };
    // Where solves is false the root column is only a filler and is not compared. For atan from 3,
    // a full Newton step lands near -9.5, farther from the root than the start, so the step has to
    // be held back.
    const Case cases[] = {
        {[](double x) { return x * x - 2; }, 1, true, std::sqrt(2.0)},
        {[](double x) { return std::cos(x) - x; }, 0, true, 0.7390851332151607},  // mpmath findroot
        {[](double x) { return std::exp(x) - 10; }, 0, true, std::log(10.0)},
        {[](double x) { return x * x * x - 2 * x - 5; }, 2, true, 2.0945514815423265},  // mpmath findroot
        {[](double x) { return std::atan(x); }, 3, true, 0},  // Newton alone diverges from 3
        {[](double x) { return x < 0 ? NA : std::sqrt(x) - 3; }, 1, true, 9},
        {[](double x) { return x * x + 1; }, 1, false, 0},
        {[](double x) { return std::exp(x); }, 0, false, 0},
    };
    for (const Case& c : cases) {
        PlainFunction f(c.f);
        ScalarRootFinder finder;
        // The finder is handed the function's address, so the function is declared first and
        // outlives it.
        finder.Init(&f);
        bool solved = finder.Solve(c.start);
        EXPECT_EQ(solved, c.solves) << c.start << " status " << finder.status;
        if (c.solves) {
            EXPECT_NEAR(finder.x, c.root, 1e-10) << c.start;
        }
    }
    // Without a sign change the trust radius shrinks until it stops.
    PlainFunction positive([](double x) { return x * x + 1; });
    ScalarRootFinder finder;
    finder.Init(&positive);
    EXPECT_FALSE(finder.Solve(1));
    EXPECT_EQ(finder.status, kRootNoProgress);
}

TEST_F(FormulaNumerics, SolveForValueMovesTheSeries) {
    // Y = X^2 - 2 with Y = 0 at obs 4: X moves from 2 to sqrt(2).
    RPNequation eq;
    eq.Compile("Y = X^2 - 2", kCompileAssignment);
    ASSERT_FALSE(ErrorPending());
    // X is changed in place at observation 4 only, until the right side equals the stored Y of 0.
    SolveForValue(&eq, x, 4);
    EXPECT_FALSE(ErrorPending());
    EXPECT_NEAR(x->Data()[4], std::sqrt(2.0), 1e-12);
    // Y = X^2 + 1 has no zero: no interval can be found.
    RPNequation none;
    none.Compile("Y = X^2 + 1", kCompileAssignment);
    ASSERT_FALSE(ErrorPending());
    // X^2 + 1 is at least 1, so no value of X can bring it to the stored Y of 0.
    SolveForValue(&none, x, 0);
    EXPECT_EQ(ErrorCode(), kErrorNoInterval);
    ClearError();
}

TEST_F(FormulaNumerics, TextsEvaluatedOnce) {
    struct Case {
        const char* text;
        int expected, code;
    };
    // Fractions go down to the next lower integer, so 2.7 gives 2 but -2.5 gives -3. Leading zeros
    // do not mean octal, and NA gives 0 without an error, whereas 2^40 gives 0 with one. X(1)*10
    // reads one observation past the first: 0.7 * 10 = 7.
    const Case cases[] = {
        {"0012", 12, 0}, {" -3", -3, 0}, {"1e3", 1000, 0}, {"2.7", 2, 0}, {"-2.5", -3, 0},
        {"2^40", 0, kErrorOverflowOrIllegalCall}, {"NA", 0, 0}, {"X(1)*10", 7, 0},
        // Plain digits beyond 32 bits are refused as well, not wrapped.
        {"99999999999", 0, kErrorOverflowOrIllegalCall}, {"-2147483648", -2147483648, 0},
    };
    for (const Case& c : cases) {
        ClearError();
        EXPECT_EQ(EvaluateTextAsInteger(c.text), c.expected) << c.text;
        EXPECT_EQ(ErrorCode(), c.code) << c.text;
    }
    ClearError();
    // Starting from -1, a value the checks below do not expect, shows that the calls really write
    // the flag.
    int usesData = -1;
    EXPECT_TRUE(IsMissing(EvaluateTextAsNumber("", &usesData)));
    EXPECT_FALSE(ErrorPending());
    // The page has five observations, so the sum is 5 + 2, and the flag stays 0 because no series
    // is read.
    EXPECT_EQ(EvaluateTextAsNumber("@OBSRANGE + 2", &usesData), 7);
    EXPECT_EQ(usesData, 0);
    // The lag reaches before the first observation, so the result is missing, yet the flag still
    // reports that the text reads data.
    EXPECT_TRUE(IsMissing(EvaluateTextAsNumber("X(-1)*2", &usesData)));
    EXPECT_EQ(usesData, 1);
    ClearError();
}

}  // namespace
