// Comparison of computed values with reference values from an independent
// source, and a fixture that leaves no error pending between tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

#include "core/text/current_error.h"

// |actual - expected| <= relative |expected| + absolute.
inline ::testing::AssertionResult CloseTo(double actual, double expected, double relative, double absolute = 0.0) {
    double allowed = relative * std::fabs(expected) + absolute;
    if (std::fabs(actual - expected) <= allowed || actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << std::scientific << std::setprecision(17) << actual
                                         << ", expected " << expected << " (allowed difference " << allowed
                                         << ")";
}

class DistributionTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};
