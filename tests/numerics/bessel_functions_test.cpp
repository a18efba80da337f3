// The modified Bessel functions against scipy on both sides of the large
// argument series, and their errors.
#include "numerics/special/bessel_functions.h"

#include <gtest/gtest.h>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "tests/numerics/reference_values.h"

namespace {

using BesselTest = DistributionTest;

TEST_F(BesselTest, ValuesMatchScipy) {
    // from scipy import special as s: s.iv, s.kv, s.ive, s.kve (order first).
    struct Row {
        char kind;
        double nu, x;
        int scaled;
        double expected;
    } rows[] = {
        {'I', 0, 1, 0, 1.2660658777520084},        {'K', 0, 1, 0, 0.42102443824070834},
        {'I', 2, 1.5, 0, 0.33783461833568074},     {'K', 2, 1.5, 1, 2.615764551364966},
        {'I', 2.5, 2.7, 0, 1.0441140517568361},    {'K', 0.25, 0.3, 0, 1.4480426307073662},
        {'I', 0, 1e-5, 0, 1.000000000025},         {'K', 1.5, 5e-5, 0, 3544907.6973800454},
        {'K', 3, 20, 0, 7.148966692015483e-10},    {'I', 3, 20, 1, 0.0713002842499892},
        {'I', 0.5, 700, 0, 1.5293200350315732e+302},
        // Past 700 the scaled values come from the asymptotic series.
        {'I', 0, 710, 1, 0.014974675005024161},    {'I', 1.5, 5000, 1, 0.005640767456310467},
        {'K', 1.5, 5000, 1, 0.01772808341675697},  {'K', 0.5, 800, 1, 0.04431134627263791},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(CloseTo(BesselFunction(row.nu, row.x, row.scaled, row.kind), row.expected, 1e-13))
            << row.kind << " " << row.nu << " " << row.x << " " << row.scaled;
        EXPECT_EQ(ErrorCode(), 0);
    }
    // Where x eps exceeds 1 the scaled K is its leading term.
    EXPECT_DOUBLE_EQ(BesselK(0, 1e16, 1), 1 / (0.7978845608028654 * 1e8));
}

TEST_F(BesselTest, ArgumentsOutsideTheDomain) {
    struct Row {
        char kind;
        double nu, x;
        int scaled;
        int error;
    } rows[] = {
        {'I', 0, 710, 0, kErrorLossOfPrecision},   // e^710 overflows
        {'I', 0, 2e4, 1, kErrorLossOfPrecision},   // beyond the scaled range
        {'K', 1, 0, 0, kErrorPositiveArgumentExpected},
        {'K', -1, 1, 0, kErrorPositiveArgumentExpected},
        {'I', 0, -2, 0, kErrorPositiveArgumentExpected},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(IsMissing(BesselFunction(row.nu, row.x, row.scaled, row.kind))) << row.kind << row.x;
        EXPECT_EQ(ErrorCode(), row.error) << row.kind << " " << row.nu << " " << row.x;
        ClearError();
    }
    // A missing order is NA without an error.
    EXPECT_TRUE(IsMissing(BesselI(NA, 1, 0)));
    EXPECT_EQ(ErrorCode(), 0);
}

}  // namespace
