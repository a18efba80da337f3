// Spacing of observations along the observation axis.
#include "graph/axes/observation_spacing.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ObservationSpacing, EvenAndCentred) {
    const ObservationSpacing even = ComputeObservationSpacing(9, 1000, 50, false);
    EXPECT_DOUBLE_EQ(even.first, 50);
    EXPECT_DOUBLE_EQ(even.step, (900 + 0.01) / 9);
    const ObservationSpacing centred = ComputeObservationSpacing(9, 1000, 50, true);
    EXPECT_DOUBLE_EQ(centred.first, 95);
    EXPECT_DOUBLE_EQ(centred.step, (810 + 0.01) / 9);
    const ObservationSpacing single = ComputeObservationSpacing(0, 1000, 50, false);
    EXPECT_DOUBLE_EQ(single.first, 50);
    EXPECT_TRUE(std::isinf(single.step));
}

TEST(ObservationSpacing, StepsBySampleMode) {
    // 10 included observations in a span of 14 with 2 gaps.
    EXPECT_EQ(ObservationSteps(10, 2, 14, false, false), 9);
    EXPECT_EQ(ObservationSteps(10, 2, 14, true, false), 7);
    EXPECT_EQ(ObservationSteps(10, 2, 14, false, true), 13);
}
