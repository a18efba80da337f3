// Medians and quantiles against R's quantile() and median().
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "core/numbers/na.h"
#include "core/numbers/sorting.h"

namespace {

// The index functions take this array by mutable pointer and may reorder it, so each call that
// must start from natural order gets a new one.
std::vector<int> Identity(int n) {
    std::vector<int> index(n);
    std::iota(index.begin(), index.end(), 0);
    return index;
}

// Data and expected values: R 4.x, quantile(x, p, type = t) with the types
// 5, 4, 6, 9, 8, 7 for the definitions Rankit, Ordinary, Van der Waerden,
// Blom, Tukey and Gumbel; every rank here lies inside the sample.
const std::vector<double> kSample = {4.2,  -1.5, 3.3,  8.0,  4.2, 0.0, 12.5, -7.25, 3.3,  5.5, 9.75, 4.2,
                                     2.0,  -0.5, 6.0,  11.0, 1.25, 3.3, 7.5, -2.0,  10.0, 0.75, 5.0};
const double kProbabilities[] = {0.05, 0.1, 0.25, 0.5, 0.75, 0.9, 0.95};
// Rows follow the definition number c, columns follow kProbabilities. For c = 1 and p = 0.5 the
// rank is 23 * 0.5 = 11.5, halfway between the 11th smallest value 3.3 and the 12th 4.2, hence
// 3.75.
const double kExpected[6][7] = {
    {-3.8374999999999995, -1.5999999999999999, 0.875, 4.2000000000000002, 7.125, 10.199999999999999,
     11.524999999999997},
    {-6.4624999999999986, -1.8499999999999999, 0.5625, 3.75, 6.375, 9.9250000000000007, 10.849999999999998},
    {-6.1999999999999993, -1.7999999999999998, 0.75, 4.2000000000000002, 7.5, 10.600000000000001,
     12.199999999999996},
    {-4.4281249999999996, -1.6499999999999999, 0.84375, 4.2000000000000002, 7.21875, 10.300000000000001,
     11.693749999999998},
    {-4.625, -1.6666666666666665, 0.83333333333333348, 4.2000000000000002, 7.2499999999999982, 10.333333333333336,
     11.75},
    {-1.95, -1.2999999999999998, 1, 4.2000000000000002, 6.75, 9.9499999999999993, 10.899999999999999},
};

// Four routes must agree for each definition: one quantile from values, one through an index, and
// the two batch versions with a stride.
TEST(QuantilesTest, AgreeWithTheReferenceForEveryDefinition) {
    const int n = static_cast<int>(kSample.size());
    for (int c = 0; c < 6; ++c) {
        for (int j = 0; j < 7; ++j) {
            const double p = kProbabilities[j];
            // QuantileOfDoubles works on the array it is given, so it receives a copy and kSample
            // stays intact for the next probability.
            std::vector<double> values = kSample;
            int rank = -1;
            EXPECT_NEAR(kExpected[c][j], QuantileOfDoubles(n, values.data(), p, c, false, &rank), 1e-13)
                << QuantileDefinitionName(c) << " p=" << p;
            // The rank handed back is the whole part of the fractional rank; the fraction only
            // weights the two neighbouring values.
            EXPECT_EQ(static_cast<int>(std::floor(RankOfProbability(c, n, p))), rank);
            std::vector<int> index = Identity(n);
            EXPECT_NEAR(kExpected[c][j], QuantileOfIndexed(n, index.data(), kSample.data(), p, c, false), 1e-13);
        }
        std::vector<int> index = Identity(n);
        // Seven results at stride 2 occupy the even positions of 14. The odd positions are never
        // read, as they are not part of the result.
        double out[14];
        QuantilesOfIndexed(7, out, 2, n, index.data(), kSample.data(), kProbabilities, c, false);
        for (int j = 0; j < 7; ++j) EXPECT_NEAR(kExpected[c][j], out[2 * j], 1e-13) << c << " " << j;
        std::vector<double> values = kSample;
        QuantilesOfDoubles(7, out, 2, n, values.data(), kProbabilities, c, false);
        for (int j = 0; j < 7; ++j) EXPECT_NEAR(kExpected[c][j], out[2 * j], 1e-13) << c << " " << j;
    }
    std::vector<int> index = Identity(n);
    EXPECT_DOUBLE_EQ(4.2, MedianOfIndexed(n, index.data(), kSample.data(), false));  // R: median(x)
}

TEST(QuantilesTest, ManyQuantilesBySuccessiveSelection) {
    // y_i = (37 i mod 101) + (i mod 3) / 4 for i = 1 .. 1000: many ties, and
    // n >= 50 k so that the quantiles come from selections, not a sort.
    std::vector<double> y(1000);
    for (int i = 1; i <= 1000; ++i) y[i - 1] = (37 * i) % 101 + 0.25 * (i % 3);
    // The probabilities are deliberately out of order: results must come back in the order asked,
    // not in ascending order. Only 0.0125 separates the definitions. With c = 1 its rank is 12.5,
    // between 1 and 1.25, giving 1.125; with c = 0 the rank is 13 and the result 1.25.
    const double p[] = {0.1, 0.5, 0.9, 0.37, 0.999, 0.0125};
    // R: quantile(y, p, type = t) for the types 5, 4, 6, 9, 8, 7.
    const double expected[6][6] = {
        {10, 50.25, 90.5, 37.25, 100.5, 1.25},
        {10, 50.25, 90.5, 37.25, 100.5, 1.125},
        {10, 50.25, 90.5, 37.25, 100.5, 1.1281250000000003},
        {10, 50.25, 90.5, 37.25, 100.5, 1.2195312500000002},
        {10, 50.25, 90.5, 37.25, 100.5, 1.2093750000000001},
        {10, 50.25, 90.5, 37.25, 100.5, 1.25},
    };
    for (int c = 0; c < 6; ++c) {
        std::vector<int> index = Identity(1000);
        double out[6];
        QuantilesOfIndexed(6, out, 1, 1000, index.data(), y.data(), p, c, false);
        for (int j = 0; j < 6; ++j) {
            EXPECT_NEAR(expected[c][j], out[j], 1e-12) << c << " " << p[j];
            std::vector<int> single = Identity(1000);
            // Exact equality, not a tolerance: the batch and the single call must pick the same
            // order statistics and interpolate them identically.
            EXPECT_EQ(QuantileOfIndexed(1000, single.data(), y.data(), p[j], c, false), out[j]);
        }
    }
    std::vector<int> index = Identity(1000);
    EXPECT_DOUBLE_EQ(50.25, MedianOfIndexed(1000, index.data(), y.data(), false));  // R: median(y)
    // 999 values have a single middle one, whereas 1000 need the mean of two, so both parities are
    // covered.
    index = Identity(999);
    EXPECT_DOUBLE_EQ(50.25, MedianOfIndexed(999, index.data(), y.data(), false));  // R: median(y[1:999])
}

TEST(QuantilesTest, RanksOutsideTheSampleAreMissing) {
    std::vector<double> one_to_ten(10);
    std::iota(one_to_ten.begin(), one_to_ten.end(), 1.0);
    struct Case {
        double p;
        int c;
        double expected;  // NaN: missing
    };
    // With ten values a rank below 1 or above 10 is missing. Ordinary at p = 0 has rank 0, Van der
    // Waerden at p = 1 has rank 11, and Blom at 0.01 has 10.25 * 0.01 + 0.375 = 0.4775. Gumbel
    // uses 1 + 9p, which stays within 1 to 10. Definition 6 does not exist, and an NA probability
    // gives a missing result.
    const Case cases[] = {
        {0.5, kQuantileRankit, 5.5},       {0.5, kQuantileOrdinary, 5},
        {0, kQuantileOrdinary, NAN},       {1, kQuantileVanDerWaerden, NAN},
        {0, kQuantileGumbel, 1},           {1, kQuantileGumbel, 10},
        {0.5, 6, NAN},                     {NA, kQuantileRankit, NAN},
        {0.01, kQuantileBlom, NAN},        {1, kQuantileOrdinary, 10},
    };
    for (const Case& c : cases) {
        std::vector<double> v = one_to_ten;
        double got = QuantileOfDoubles(10, v.data(), c.p, c.c, false, nullptr);
        // NaN compares unequal even to itself, so a missing result needs its own check.
        if (std::isnan(c.expected)) EXPECT_TRUE(std::isnan(got)) << c.p << " " << c.c;
        else EXPECT_EQ(c.expected, got) << c.p << " " << c.c;
    }
    double none = 0;
    EXPECT_TRUE(std::isnan(QuantileOfDoubles(0, &none, 0.5, 0, false, nullptr)));
    double out[3];
    std::vector<int> index = Identity(10);
    const double p[] = {0, 0.5, 1};
    // A missing quantile must not spoil the rest of the batch: p = 0 is missing while 0.5 and 1
    // still give 5 and 10.
    QuantilesOfIndexed(3, out, 1, 10, index.data(), one_to_ten.data(), p, kQuantileOrdinary, false);
    EXPECT_TRUE(std::isnan(out[0]));
    EXPECT_EQ(5, out[1]);
    EXPECT_EQ(10, out[2]);
}

TEST(QuantilesTest, MediansOfSmallSets) {
    struct Case {
        std::vector<double> values;
        double median;
    };
    // An even count averages the two middle values: 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5.
    const Case cases[] = {{{3, 1, 2}, 2}, {{4, 1, 3, 2}, 2.5}, {{5, 5}, 5}, {{7}, 7}};
    for (const Case& c : cases) {
        std::vector<int> index = Identity(static_cast<int>(c.values.size()));
        EXPECT_EQ(c.median, MedianOfIndexed(static_cast<int>(index.size()), index.data(), c.values.data(), false));
    }
    // With a count of zero the pointers may be null.
    EXPECT_TRUE(std::isnan(MedianOfIndexed(0, nullptr, nullptr, false)));
}

TEST(QuantilesTest, SkipMissingValues) {
    const double data[] = {NA, 4, 1, NA, 3, 2, INFINITY};
    std::vector<int> index = Identity(7);
    int missing = -1;
    // Infinities are numbers: the median of (4, 1, 3, 2, inf) is 3.
    EXPECT_EQ(3, MedianSkippingNA(7, index.data(), data, &missing));
    EXPECT_EQ(2, missing);
    index = Identity(7);
    // A count of 6 leaves the infinity out, so 1, 2, 3, 4 remain. The rank is 1 + 3 * 0.25 = 1.75,
    // which interpolates to 1 + 0.75 * (2 - 1).
    EXPECT_EQ(1.75, QuantileSkippingNA(6, index.data(), data, 0.25, kQuantileGumbel, &missing));  // R: type 7 of 4,1,3,2
    double out[2];
    const double p[] = {0.5, 1};
    index = Identity(6);
    // The missing count is optional; a null pointer is accepted for it.
    QuantilesSkippingNA(2, out, 1, 6, index.data(), data, p, kQuantileGumbel, nullptr);
    EXPECT_EQ(2.5, out[0]);
    EXPECT_EQ(4, out[1]);
}

}  // namespace
