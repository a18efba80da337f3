// The smoothing kernels: unit mass and their values at known points, the
// names and keys, the quantile-definition keys, and the refusal of an
// unknown kernel code.
#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "numerics/kernels/kernel_functions.h"

namespace {

TEST(KernelFunctionsTest, ValuesAndUnitMass) {
    // K(0), K(0.5) by the closed forms: 3/4 (1 - u^2), 1/2, 1 - |u|,
    // 15/16 (1 - u^2)^2, 35/32 (1 - u^2)^3, dnorm(u), pi/4 cos(pi u / 2).
    const struct {
        int kernel;
        double at0, atHalf;
    } kCases[] = {
        {kKernelEpanechnikov, 0.75, 0.5625},
        {kKernelUniform, 0.5, 0.5},
        {kKernelTriangular, 1.0, 0.5},
        {kKernelBiweight, 0.9375, 0.52734375},
        {kKernelTriweight, 1.09375, 0.46142578125},
        {kKernelNormal, 0.398942280401432678, 0.352065326764299523},  // R: dnorm(c(0, 0.5))
        {kKernelCosinus, std::numbers::pi / 4, std::numbers::pi / 4 * std::cos(std::numbers::pi / 4)},
    };
    for (const auto& c : kCases) {
        EXPECT_NEAR(KernelValue(c.kernel, 0.0), c.at0, 1e-15) << KernelName(c.kernel);
        EXPECT_NEAR(KernelValue(c.kernel, -0.5), c.atHalf, 1e-15) << KernelName(c.kernel);
        // Midpoint rule over [-8, 8]: every kernel has mass one.
        double mass = 0.0;
        const int steps = 160000;
        for (int i = 0; i < steps; ++i) mass += KernelValue(c.kernel, -8.0 + 16.0 * (i + 0.5) / steps) * 16.0 / steps;
        EXPECT_NEAR(mass, 1.0, 1e-6) << KernelName(c.kernel);
        if (c.kernel != kKernelNormal) {
            EXPECT_EQ(KernelValue(c.kernel, 1.5), 0.0);
        }
        EXPECT_EQ(KernelFromKey(std::string(KernelKey(c.kernel))), c.kernel);
    }
    EXPECT_STREQ(KernelName(kKernelNormal), "Normal");
    EXPECT_STREQ(KernelName(kKernelEpanechnikov, true), "Epanech.");
    EXPECT_EQ(KernelFromKey("N"), kKernelNormal);
    EXPECT_EQ(KernelFromKey("x"), -1);
}

TEST(KernelFunctionsTest, WeightsAtABandwidthAndUnknownCode) {
    const double x[] = {0.0, 1.0, NA};
    double out[3] = {0, 0, 0};
    ClearError();
    ASSERT_TRUE(ComputeKernelWeights(kKernelEpanechnikov, x, 3, 2.0, out));
    EXPECT_DOUBLE_EQ(out[0], 0.375);
    EXPECT_DOUBLE_EQ(out[1], 0.28125);
    EXPECT_TRUE(IsMissing(out[2]));
    EXPECT_FALSE(ComputeKernelWeights(7, x, 3, 2.0, out));
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
}

TEST(KernelFunctionsTest, QuantileMethodKeys) {
    QuantileMethodSpec spec;
    EXPECT_EQ(spec.GetCode(), "q=r");
    spec.Parse("V");
    EXPECT_EQ(spec.choice, 2);
    spec.Parse("x");
    EXPECT_EQ(spec.choice, 2);
    EXPECT_STREQ(QuantileMethodSpec::GetName(2), "Van der Waerden");
}

}  // namespace
