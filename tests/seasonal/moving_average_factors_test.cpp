// SEAS's factors against R's decompose() on AirPassengers.
#include "seasonal/moving_average_adjustment.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/text/current_error.h"

namespace {

// AirPassengers 1949M03-1958M07 (R: window(AirPassengers, c(1949,3), c(1958,7))).
const std::vector<double> kPassengers = {
    132, 129, 121, 135, 148, 148, 136, 119, 104, 118, 115, 126, 141, 135, 125, 149, 170, 170, 158, 133,
    114, 140, 145, 150, 178, 163, 172, 178, 199, 199, 184, 162, 146, 166, 171, 180, 193, 181, 183, 218,
    230, 242, 209, 191, 172, 194, 196, 196, 236, 235, 229, 243, 264, 272, 237, 211, 180, 201, 204, 188,
    235, 227, 234, 264, 302, 293, 259, 229, 203, 229, 242, 233, 267, 269, 270, 315, 364, 347, 312, 274,
    237, 278, 284, 277, 317, 313, 318, 374, 413, 405, 355, 306, 271, 306, 315, 301, 356, 348, 355, 422,
    465, 467, 404, 347, 305, 336, 340, 318, 362, 348, 363, 435, 491};

// R 4.2: x <- window(AirPassengers, c(1949,3), c(1958,7)); options(digits=17)
//   decompose(x, "additive")$figure
//   f <- decompose(x, "multiplicative")$figure; f/exp(mean(log(f)))
// R's figures start in March; these are reordered January to December.
const double kAdditive[12] = {-22.5867573302469218, -26.8766878858024576, 4.0660204475308630,  -5.0173128858024691,
                              -5.3766878858024727,  27.0660204475308674,  55.2587287808642031, 51.5868537808641889,
                              14.0012056327160632,  -19.4108314043209873, -48.2117573302469253, -24.4987943672839563};
// Dividing by the geometric mean makes the product of these twelve factors 1, so their plain
// average need not be exactly 1.
const double kMultiplicative[12] = {0.91595422220381073, 0.90295826434773763, 1.03478321308363674,
                                    0.99018157141861696, 0.98496691243349244, 1.11287118467329749,
                                    1.22630746962283910, 1.21227722403931204, 1.06755779392450889,
                                    0.92624501642097923, 0.80556098827387457, 0.90909815289685536};

TEST(MovingAverageFactors, EqualDecomposeOnAirPassengers) {
    std::vector<double> factors;
    // The 2 is the calendar month of the first value, counted from 0: the data start in March,
    // while the factors come back with January at index 0.
    ASSERT_TRUE(MovingAverageFactors(kPassengers, 12, 2, true, &factors));
    // The tolerances are absolute. Additive factors reach about 55 and get 1e-13; the ratios below
    // lie near 1 and get 1e-14.
    for (int p = 0; p < 12; ++p) EXPECT_NEAR(factors[static_cast<size_t>(p)], kAdditive[p], 1e-13) << p;
    ASSERT_TRUE(MovingAverageFactors(kPassengers, 12, 2, false, &factors));
    for (int p = 0; p < 12; ++p) EXPECT_NEAR(factors[static_cast<size_t>(p)], kMultiplicative[p], 1e-14) << p;
}

TEST(MovingAverageFactors, RefusesFewerThanFourYearsAndNonPositiveRatios) {
    struct Case {
        int count;
        int zeroAt;  // -1: none
        bool additive;
        int error;
    };
    // Four years of months are 48 values, so 48 passes and 47 is refused. A zero is refused for
    // ratios but accepted in additive form. Index 0 matters because a centred twelve-month average
    // has no value there, and the zero must be caught all the same.
    const Case kCases[] = {{48, -1, false, 0}, {47, -1, false, kErrorSeasonalFourYears},
                           {60, 30, false, kErrorMultiplicativePositive}, {60, 0, false, kErrorMultiplicativePositive},
                           {60, 30, true, 0}};
    for (const Case& row : kCases) {
        // A copy, since the row may overwrite one value.
        std::vector<double> x(kPassengers.begin(), kPassengers.begin() + row.count);
        if (row.zeroAt >= 0) x[static_cast<size_t>(row.zeroAt)] = 0;
        std::vector<double> factors;
        const bool made = MovingAverageFactors(x, 12, 0, row.additive, &factors);
        EXPECT_EQ(made, row.error == 0) << row.count;
        // The code must also be 0 after a success, so a call that works but leaves an error
        // pending fails.
        EXPECT_EQ(ErrorCode(), row.error) << row.count;
        // Keeps a refused row's error from being read as the next row's.
        ClearError();
    }
}

}  // namespace
