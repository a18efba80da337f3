// The argument checks and their error codes, log(1 + x) and the checked
// elementary functions.
#include "numerics/special/conventions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/numerics/reference_values.h"

namespace {

using ConventionsTest = DistributionTest;
// Stands for a value that is not finite; the checks below reject it silently, as they do NA.
const double kInfinity = std::numeric_limits<double>::infinity();

// The checks return true when the argument must be refused. Bad values set a code, while missing
// and infinite ones are refused without one.
TEST_F(ConventionsTest, PositiveCheckRejectsZeroWithACodeAndMissingWithout) {
    EXPECT_FALSE(CheckPositiveArg(1e-300));
    EXPECT_TRUE(CheckPositiveArg(NA));
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(CheckPositiveArg(kInfinity));
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(CheckPositiveArg(0.0));
    EXPECT_EQ(ErrorCode(), kErrorPositiveArgumentExpected);
    // 603 never replaces a pending code.
    SetError(kErrorProbabilityRange);
    EXPECT_TRUE(CheckPositiveArg(-2.0));
    EXPECT_EQ(ErrorCode(), kErrorProbabilityRange);
}

TEST_F(ConventionsTest, NonNegativeCheckAsksForWholeNumbers) {
    // The second argument switches on the test for whole numbers: 2.5 passes with 0 and fails with
    // 1.
    EXPECT_FALSE(CheckNonNegativeArg(0.0, 1));
    EXPECT_FALSE(CheckNonNegativeArg(2.5, 0));
    EXPECT_TRUE(CheckNonNegativeArg(-1.0, 1));
    EXPECT_EQ(ErrorCode(), kErrorPositiveArgumentExpected);  // negative comes before whole
    // 606 replaces whatever is pending.
    EXPECT_TRUE(CheckNonNegativeArg(2.5, 1));
    // The code from -1.0 is still pending here on purpose. Clearing it in between would no longer
    // show that this error overwrites it.
    EXPECT_EQ(ErrorCode(), kErrorIntegerArgumentExpected);
    ClearError();
    // Minus infinity is negative too, but it counts as missing first, so no code is set.
    EXPECT_TRUE(CheckNonNegativeArg(-kInfinity, 1));
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(ConventionsTest, ProbabilityCheckAcceptsTheClosedUnitInterval) {
    EXPECT_FALSE(CheckProbabilityArg(0.0));
    EXPECT_FALSE(CheckProbabilityArg(1.0));
    EXPECT_TRUE(CheckProbabilityArg(NA));
    EXPECT_EQ(ErrorCode(), 0);
    // The next double above 1 is 1 + 2.2e-16, so the upper limit has no slack for rounding in the
    // caller.
    EXPECT_TRUE(CheckProbabilityArg(std::nextafter(1.0, 2.0)));
    EXPECT_EQ(ErrorCode(), kErrorProbabilityRange);
    ClearError();
    EXPECT_TRUE(CheckProbabilityArg(-1e-300));
    EXPECT_EQ(ErrorCode(), kErrorProbabilityRange);
    EXPECT_TRUE(IsMissingSum(1.0, NA));
    // A large finite sum is not missing; only the missing operand above makes it so.
    EXPECT_FALSE(IsMissingSum(1.0, -1e308));
}

TEST_F(ConventionsTest, LogOnePlusMatchesTheReferenceOnBothSidesOfItsSwitch) {
    // mpmath log1p at 40 digits.
    struct Row {
        // The rows sit on and just past 0.375 in size. At 1e-10, taking log(1 + x) directly would
        // lose about ten digits, while x - x^2/2 gives 9.9999999995e-11.
        double x, expected;
    } rows[] = {{-0.375, -0.47000362924573555}, {-0.1, -0.1053605156578263},  {1e-10, 9.9999999995e-11},
                {0.2, 0.18232155679395463},     {0.375, 0.31845373111853462}, {0.3750001, 0.3184538038458047},
                {3.5, 1.5040773967762741}};
    for (const Row& row : rows) EXPECT_TRUE(CloseTo(LogOnePlus(row.x), row.expected, 4e-16)) << row.x;
    EXPECT_TRUE(IsMissing(LogOnePlus(NA)));
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(IsMissing(LogOnePlus(-1.0)));
    EXPECT_EQ(ErrorCode(), kErrorLogNonPositive);
}

TEST_F(ConventionsTest, CheckedFunctionsSetTheMathErrorCodes) {
    struct Call {
        // All calls share the two-argument form of the power function; the lambdas for the others
        // ignore y.
        double (*function)(double, double);
        double x, y;
        int code;
    } calls[] = {{[](double x, double) { return CheckedLog(x); }, 0.0, 0.0, kErrorLogNonPositive},
                 {[](double x, double) { return CheckedLog(x); }, -3.0, 0.0, kErrorLogNonPositive},
                 {[](double x, double) { return CheckedSqrt(x); }, -1.0, 0.0, kErrorSqrtOfNegative},
                 {CheckedPow, -8.0, 0.5, kErrorNegativeToNonInteger},
                 {[](double x, double) { return CheckedExp(x); }, 710.0, 0.0, kErrorMathOverflow},
                 {CheckedPow, 10.0, 400.0, kErrorMathOverflow}};
    for (const Call& call : calls) {
        ClearError();
        EXPECT_TRUE(IsMissing(call.function(call.x, call.y))) << call.x;
        EXPECT_EQ(ErrorCode(), call.code) << call.x << " " << call.y;
    }
    ClearError();
    EXPECT_EQ(CheckedExp(-800.0), 0.0);  // underflow is silent
    // A negative base is refused only with a fractional exponent; a whole one keeps its sign,
    // (-8)^3 = -512.
    EXPECT_EQ(CheckedPow(-8.0, 3.0), -512.0);
    // A missing argument stays missing and adds no code of its own.
    EXPECT_TRUE(IsMissing(CheckedLog(NA)));
    EXPECT_EQ(ErrorCode(), 0);
}

}  // namespace
