// Powers of ten, decimal exponents and mantissas, and integer powers.
#include "core/numbers/powers_of_ten.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(PowerOfTenTest, ExactWhereADoubleHoldsThePowerAndBoundedBeyond) {
    const double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    for (int n = 0; n <= 22; ++n) EXPECT_EQ(PowerOfTen(n), exact[n]) << n;
    EXPECT_EQ(PowerOfTen(-3), 1.0 / 1000);
    EXPECT_NEAR(PowerOfTen(308) / 1e308, 1.0, 4 * DBL_EPSILON);
    EXPECT_NEAR(PowerOfTen(-300) / 1e-300, 1.0, 4 * DBL_EPSILON);
    EXPECT_EQ(PowerOfTen(309), kInf);
    EXPECT_EQ(PowerOfTen(512), kInf);
    EXPECT_EQ(PowerOfTen(-512), 0.0);
}

TEST(ScaleByPowerOfTenTest, Cases) {
    EXPECT_EQ(ScaleByPowerOfTen(1.5, 0), 1.5);
    EXPECT_EQ(ScaleByPowerOfTen(2.5, 3), 2500);
    EXPECT_EQ(ScaleByPowerOfTen(2.5, -1), 0.25);
    EXPECT_EQ(ScaleByPowerOfTen(kInf, -5), kInf);
    EXPECT_TRUE(std::isnan(ScaleByPowerOfTen(std::nan(""), 5)));
    // Large shifts go in steps, so the intermediate neither overflows nor
    // underflows when the result is in range.
    EXPECT_NEAR(ScaleByPowerOfTen(1e-300, 600) / 1e300, 1.0, 8 * DBL_EPSILON);
    EXPECT_NEAR(ScaleByPowerOfTen(1e300, -600) / 1e-300, 1.0, 8 * DBL_EPSILON);
    EXPECT_EQ(ScaleByPowerOfTen(1, 400), kInf);
    EXPECT_EQ(ScaleByPowerOfTen(1, -400), 0.0);
}

TEST(DecimalExponentTest, Cases) {
    struct Case {
        double x;
        int expected;
    };
    const Case cases[] = {
        {1, 0},      {9.999, 0},         {10, 1},       {0.1, -1},      {0.09999, -2},
        {-123, 2},   {1e22, 22},
        {1e23, 22},  // the double nearest 1e23 lies below it
        {1e308, 308}, {DBL_MAX, 308},    {DBL_MIN, -308},
        {1e-310, -311},  // the nearest denormal is 9.99999999999999694e-311
        {5e-324, -324},
        {0, -309},   {kInf, 309},        {std::nan(""), 309},
    };
    for (const Case& c : cases) EXPECT_EQ(DecimalExponent(c.x), c.expected) << c.x;
}

TEST(DecimalMantissaExponentTest, Cases) {
    struct Case {
        double x;
        int digits;
        double mantissa;
        int exponent;
        int result;
    };
    const Case cases[] = {
        {123.456, 5, 12345.6, 3, 0},
        {-0.00123, 3, -123, -2, 0},
        {1.0 / 3, 15, 333333333333333.3, 0, 0},
        // The double nearest 1e23 is 99999999999999991611392: 16 digits of it
        // round up to the next power of ten in double precision.
        {1e23, 16, 1e15, 24, 0},
        {1e23, 3, 999.99999999999991611392, 23, 0},
        {0, 15, 0, 0, 0},
        {kInf, 15, kInf, 1, 1},
    };
    for (const Case& c : cases) {
        double mantissa = -1;
        int exponent = -1;
        EXPECT_EQ(DecimalMantissaExponent(&mantissa, &exponent, c.x, c.digits), c.result) << c.x;
        EXPECT_DOUBLE_EQ(mantissa, c.mantissa) << c.x;
        EXPECT_EQ(exponent, c.exponent) << c.x;
    }
}

TEST(IntPowerTest, Cases) {
    EXPECT_EQ(IntPower(2, 10), 1024);
    EXPECT_EQ(IntPower(2, -2), 0.25);
    EXPECT_EQ(IntPower(-2, 3), -8);
    EXPECT_EQ(IntPower(0, 0), 1);
    EXPECT_EQ(IntPower(std::nan(""), 0), 1);
    EXPECT_EQ(IntPower(0, -1), kInf);
    EXPECT_EQ(IntPower(10, -3), 0.001);
    // Python's Decimal of the double 1.1, to the 50th power.
    EXPECT_DOUBLE_EQ(IntPower(1.1, 50), 117.39085287969579);
    EXPECT_EQ(IntPowerOf(3, 4), 81);
    EXPECT_EQ(Floor(-2.5), -3);
}

}  // namespace
