// Coded layer series: coding against an independent reference, NA, lookups and positions.
#include "graph/gr_series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/numbers/na.h"
#include "graph/graph_attributes.h"

namespace {

// One flag for each observation; 1 lets it into the series.
GraphSampleMask AllIncluded(size_t n) {
    GraphSampleMask mask;
    mask.included.assign(n, 1);
    return mask;
}

// Expected codes from numpy 1.24:
//   v = np.array([3.25, -1.5, np.nan, 7.0, 0.1, 1e6, -2e5, 4.4]); ok = ~np.isnan(v)
//   mn, mx = v[ok].min(), v[ok].max(); st = (mx - mn) / 61439
//   np.where(ok, np.floor((v - mn) / st + 0.5), 61440)   # rounded codes
//   np.where(ok, np.floor((v - mn) / st), 61440)         # truncated codes
//   v[ok].mean(), np.std(v[ok], ddof=1)
const double kFixture[] = {3.25, -1.5, NA, 7.0, 0.1, 1e6, -2e5, 4.4};
// The step is 1200000 / 61439, about 19.53. For 3.25 the quotient is 200003.25 / 19.53 =
// 10239.9997, which rounds to 10240 but truncates to 10239; for 7.0 it is 10240.19 and both give
// 10240. The missing value has the code 61440, one above the largest real code.
const uint16_t kRoundedCodes[] = {10240, 10240, 61440, 10240, 10240, 61439, 0, 10240};
const uint16_t kTruncatedCodes[] = {10239, 10239, 61440, 10240, 10239, 61438, 0, 10240};

TEST(GrSeriesTest, CodesMatchTheReference) {
    GraphSampleMask mask = AllIncluded(8);
    GrSeries series;
    // LoadData rounds to the nearest code, while LoadValues further down truncates, hence the two
    // tables.
    series.LoadData(mask, kFixture);
    ASSERT_EQ(series.codeCount, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(series.codes[static_cast<size_t>(i)], kRoundedCodes[i]) << i;
    EXPECT_EQ(series.minimum, -200000.0);
    EXPECT_EQ(series.maximum, 1000000.0);
    EXPECT_DOUBLE_EQ(series.valueStep, 19.531567896612902);
    // The mean and deviation come from the seven values present, not from the decoded codes.
    EXPECT_DOUBLE_EQ(series.mean, 114287.60714285714);
    EXPECT_DOUBLE_EQ(series.standardDeviation, 397611.28422453464);
    EXPECT_EQ(series.integral, 0);
    EXPECT_TRUE(IsNA(series.GetValue(2)));

    GrSeries values;
    values.LoadValues(kFixture, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(values.codes[static_cast<size_t>(i)], kTruncatedCodes[i]) << i;
}

TEST(GrSeriesTest, ConstantAllNAAndExcludedObservations) {
    const double constant[] = {2.5, 2.5, 2.5};
    GraphSampleMask mask = AllIncluded(3);
    GrSeries flat;
    flat.LoadData(mask, constant);
    // The range is 0, and a step of 0 would mean dividing by it. With step 1 each code is 0 and
    // decodes to the minimum, 2.5.
    EXPECT_EQ(flat.valueStep, 1);
    for (uint16_t code : flat.codes) EXPECT_EQ(code, 0);
    EXPECT_EQ(flat.GetValue(1), 2.5);
    // The deviation falls back to 1, so normalising by it stays defined.
    EXPECT_EQ(flat.standardDeviation, 1);  // no spread

    const double missing[] = {NA, NA, NA};
    GrSeries none;
    none.LoadData(mask, missing);
    EXPECT_TRUE(IsNA(none.minimum));
    EXPECT_TRUE(IsNA(none.maximum));
    EXPECT_EQ(none.standardDeviation, 1);
    for (uint16_t code : none.codes) EXPECT_EQ(code, kSeriesCodeNA);

    // An excluded observation takes no slot and its value (even an extreme) counts for nothing.
    GraphSampleMask partial;
    // The codes are packed: observation 2 has the second slot and observation 3 the third, and
    // lookups still go by the observation's own index.
    partial.included = {1, 0, 1, 1};
    const double values[] = {1, 1e9, 3, 2};
    GrSeries series;
    series.LoadData(partial, values);
    EXPECT_EQ(series.codeCount, 3);
    EXPECT_EQ(series.maximum, 3);
    // The values left, 1, 3 and 2, are all whole.
    EXPECT_EQ(series.integral, 1);
    EXPECT_TRUE(IsNA(series.GetValue(1)));
    EXPECT_NEAR(series.GetValue(2), 3, 1e-12);
    // With a step of 2 / 61439 the value 2 falls at code 30719.5, is rounded to 30720 and decodes
    // about 0.000016 too high. The maximum has a code of its own and comes back almost exactly.
    EXPECT_NEAR(series.GetValue(3), 2, 1e-4);
    EXPECT_EQ(series.GetDevicePosition(1), kDevicePositionNA);
}

TEST(GrSeriesTest, DecodedValuesAreWithinHalfAStep) {
    // The fixed seed repeats the same draws on every run with the same library.
    std::mt19937_64 generator(20261216);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (int s = 0; s < 1000; ++s) {
        size_t n = 5 + static_cast<size_t>(uniform(generator) * 300);
        std::vector<double> values(n);
        // The spread runs from 1e-6 to 1e6, and the centre can lie hundreds of spreads away from
        // zero, where doubles are coarse against the step.
        double scale = std::pow(10.0, uniform(generator) * 12 - 6);
        double centre = normal(generator) * scale * 100;
        for (double& v : values) {
            double draw = uniform(generator);
            if (draw < 0.05) v = NA;
            else if (draw < 0.07) v = centre + normal(generator) * scale * 1e4;  // outliers
            else v = centre + normal(generator) * scale;
        }
        GraphSampleMask mask = AllIncluded(n);
        GrSeries series;
        series.LoadData(mask, values.data());
        double magnitude = std::max(std::fabs(series.minimum), std::fabs(series.maximum));
        // Rounding to a code costs at most half a step. The second term allows for the rounding of
        // the doubles themselves, which grows with the size of the values.
        double tolerance = series.valueStep / 2 + 8 * 2.220446049250313e-16 * magnitude;
        for (size_t i = 0; i < n; ++i) {
            double decoded = series.GetValue(static_cast<int32_t>(i));
            if (IsNA(values[i])) {
                ASSERT_TRUE(IsNA(decoded)) << s << " " << i;
                continue;
            }
            ASSERT_LE(std::fabs(decoded - values[i]), tolerance) << s << " " << i;
            // A real value must never take a code above this limit, or it would be read back as
            // missing.
            ASSERT_LE(series.codes[i], kSeriesCodeMax);
        }
    }
}

TEST(GrSeriesTest, BackwardLookupsMatchFreshOnes) {
    GraphSampleMask mask;
    mask.included = {1, 0, 1, 1, 0, 1, 1};
    const double values[] = {5, 6, NA, 8, 9, 10, -4};
    GrSeries series;
    series.LoadData(mask, values);
    std::vector<double> fresh;
    for (int32_t i = 0; i < 7; ++i) {
        GrSeries lookup;
        // A new copy for each index has no earlier lookup behind it, so its answers are the
        // measure for the shared series below.
        lookup.CopyFrom(&mask, series);
        fresh.push_back(lookup.GetValue(i));
    }
    // Going backwards over the excluded observations 1 and 4 fails if a lookup relies on a
    // position left by the one before.
    for (int32_t i = 6; i >= 0; --i) {
        double backwards = series.GetValue(i);
        if (IsNA(fresh[static_cast<size_t>(i)])) EXPECT_TRUE(IsNA(backwards)) << i;
        else EXPECT_EQ(backwards, fresh[static_cast<size_t>(i)]) << i;
    }
    // Indexes outside the sample give NA on both sides.
    EXPECT_TRUE(IsNA(series.GetValue(-1)));
    EXPECT_TRUE(IsNA(series.GetValue(7)));
}

TEST(GrSeriesTest, DeviceMappingAndNormalisedAxes) {
    const double values[] = {0, 1, 2, 3};
    GraphSampleMask mask = AllIncluded(4);
    GrSeries series;
    series.LoadData(mask, values);
    GraphAxisAttributes axis;
    series.SetupScaling(axis, 100, 10);
    EXPECT_EQ(series.scalingMode, 0);
    // The position is the value times 100 plus 10, so 0 goes to 10 and 3 to 310.
    EXPECT_EQ(series.GetDevicePosition(0), 10);
    EXPECT_EQ(series.GetDevicePosition(3), 310);
    // Normalised: (v - mean) / sd, with sd 1.2909944487358056 from
    // numpy: np.std([0., 1., 2., 3.], ddof=1)
    axis.scale = 3;
    series.SetupScaling(axis, 1, 0);
    EXPECT_EQ(series.scalingMode, 2);
    EXPECT_DOUBLE_EQ(series.standardDeviation, 1.2909944487358056);
    // GetMin and GetMax follow the scaling in force. The mean is 1.5, so the ends 0 and 3 lie 1.5
    // below and above it, divided by the deviation.
    EXPECT_DOUBLE_EQ(series.GetMin(), -1.5 / 1.2909944487358056);
    EXPECT_DOUBLE_EQ(series.GetMax(), 1.5 / 1.2909944487358056);
    // The scale goes back to 0, so the new mode is due to the range alone.
    axis.range = std::make_unique<GraphAxisRange>();
    axis.scale = 0;
    series.SetupScaling(axis, 0, 0);
    EXPECT_EQ(series.scalingMode, 4);
}

TEST(GrSeriesTest, LowerFrequencyPointsSitMidPeriod) {
    GrSeries quarterly;
    // A quarter spans months 3, 4 and 5 of a monthly axis: its point is at month 4.
    EXPECT_NEAR(quarterly.GetObservationX(3, 3, 1.0, 0.0), 4.0, 1e-4);
    // The same month 4, stretched by 10 and moved by 5: 4 x 10 + 5 = 45.
    EXPECT_NEAR(quarterly.GetObservationX(3, 3, 10.0, 5.0), 45.0, 1e-3);
    EXPECT_EQ(quarterly.GetObservationX(3, 1, 1.0, 0.0), 3.0);  // same frequency
    // With placement 0 the point stays at the first month of its period.
    quarterly.periodPlacement = 0;
    EXPECT_EQ(quarterly.GetObservationX(3, 3, 1.0, 0.0), 3.0);
}

}  // namespace
