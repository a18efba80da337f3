// The exact and approximate bounds trackers against numpy's and R's
// quantiles of the same values.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "model/quantile_filter.h"

namespace {

// Distinct values in no order: ((i * 7919) mod 1000) / 10 + 0.001 i.
double Value(int i) { return ((i * 7919) % 1000) / 10.0 + 0.001 * i; }

struct ExactCase {
    int repetitions;  // R, and the number of values added
    int k;            // the heap capacity
    double lower, upper;
};

// numpy 1.24: i=np.arange(1,m+1); x=((i*7919)%1000)/10+0.001*i;
//   np.quantile(x, [0.025, 0.975], method="hazen")
// R 4.2: quantile(x, c(0.025, 0.975), type=5) gives the same digits.
TEST(QuantileFilterTest, TheExactTrackerGivesHazenQuantiles) {
    const ExactCase cases[] = {
        {1000, 26, 2.975, 97.9145},  // e = 25.5: the mean of the 25th and 26th
        {100, 3, 2.812, 97.525},     // e = 3: the 3rd smallest and largest
        {20, 1, 2.812, 94.713},      // e = 1: the minimum and maximum
    };
    for (const ExactCase& c : cases) {
        SampleQuantileFilter tracker(2, 0.025, c.repetitions);
        EXPECT_EQ(tracker.HeapCapacity(), c.k);
        for (int i = 1; i <= c.repetitions; ++i) {
            tracker.Add(1, Value(i));
            tracker.Add(0, 5.0);
        }
        double upper = 0, lower = 0;
        tracker.GetBounds(1, &upper, &lower);
        EXPECT_NEAR(lower, c.lower, 1e-12) << c.repetitions;
        EXPECT_NEAR(upper, c.upper, 1e-12) << c.repetitions;
        // Asking again gives the same, and equal values give themselves.
        tracker.GetBounds(1, &upper, &lower);
        EXPECT_NEAR(lower, c.lower, 1e-12) << c.repetitions;
        tracker.GetBounds(0, &upper, &lower);
        EXPECT_EQ(lower, 5.0);
        EXPECT_EQ(upper, 5.0);
    }
}

TEST(QuantileFilterTest, BoundsAreNAUntilEnoughValuesCame) {
    SampleQuantileFilter exact(1, 0.025, 1000);
    UpdateQuantileFilter approximate(1, 0.025);
    double upper = 0, lower = 0;
    for (int i = 1; i <= 19; ++i) {
        exact.Add(0, Value(i));
        if (i <= 6) approximate.Add(0, Value(i));
    }
    exact.GetBounds(0, &upper, &lower);  // m p = 0.475 < 0.5
    EXPECT_TRUE(IsMissing(upper) && IsMissing(lower));
    approximate.GetBounds(0, &upper, &lower);
    EXPECT_TRUE(IsMissing(upper) && IsMissing(lower));
    exact.Add(0, Value(20));
    exact.GetBounds(0, &upper, &lower);
    EXPECT_NEAR(lower, 2.812, 1e-12);
}

TEST(QuantileFilterTest, AddingAfterBoundsContinuesTheSameTracker) {
    // After 100 values and a GetBounds, 900 more give the bounds of 1000.
    SampleQuantileFilter tracker(1, 0.025, 1000);
    double upper = 0, lower = 0;
    for (int i = 1; i <= 100; ++i) tracker.Add(0, Value(i));
    tracker.GetBounds(0, &upper, &lower);
    for (int i = 101; i <= 1000; ++i) tracker.Add(0, Value(i));
    tracker.GetBounds(0, &upper, &lower);
    EXPECT_NEAR(lower, 2.975, 1e-12);
    EXPECT_NEAR(upper, 97.9145, 1e-12);
}

TEST(QuantileFilterTest, SevenValuesStartTheMarkers) {
    UpdateQuantileFilter tracker(1, 0.025);
    for (double x : {4.0, 7.0, 1.0, 3.0, 6.0, 2.0, 5.0}) tracker.Add(0, x);
    const double* h = tracker.Heights(0);
    // e = min(0.475 x 2.331..., 0.99) = 0.99: h2 = 0.01 x 4 + 0.99 x 1.
    const double expected[7] = {1, 1.015, 1.03, 4, 6.97, 6.985, 7};
    for (int k = 0; k < 7; ++k) EXPECT_NEAR(h[k], expected[k], 1e-12) << k;
    double upper = 0, lower = 0;
    tracker.GetBounds(0, &upper, &lower);
    EXPECT_NEAR(lower, 1.03, 1e-12);
    EXPECT_NEAR(upper, 6.97, 1e-12);
}

TEST(QuantileFilterTest, TheApproximateTrackerStaysNearTheExactBounds) {
    // 1000 values: the marker estimates of the 2.5% and 97.5% points lie
    // within 1.5 of the exact ones (2.975, 97.9145) on this range of 0..100,
    // about the Monte Carlo spread of the exact quantile at R = 1000.
    UpdateQuantileFilter tracker(1, 0.025);
    for (int i = 1; i <= 1000; ++i) tracker.Add(0, Value(i));
    double upper = 0, lower = 0;
    tracker.GetBounds(0, &upper, &lower);
    EXPECT_NEAR(lower, 2.975, 1.5);
    EXPECT_NEAR(upper, 97.9145, 1.5);
    UpdateQuantileFilter equal(1, 0.025);
    for (int i = 0; i < 50; ++i) equal.Add(0, 3.5);
    equal.GetBounds(0, &upper, &lower);
    EXPECT_EQ(upper, 3.5);
    EXPECT_EQ(lower, 3.5);
}

}  // namespace
