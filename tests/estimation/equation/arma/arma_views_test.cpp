// The kernels of the ARMA structure view against R: impulse responses
// (ARMAtoMA), model correlograms (ARMAacf, pacf=FALSE and TRUE) and the
// inverse roots of the companion matrix (1/polyroot).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/text/current_error.h"
#include "estimation/equation/arma/arma_views.h"

namespace {

// AR polynomials as the structure builds them: 1, then -phi at each lag.
const std::vector<double> kAr = {1, -0.5, 0.3}, kMa = {1, 0.4, 0.2};

TEST(ArmaViewKernels, PsiWeightsAgainstARMAtoMA) {
    // ARMAtoMA(c(0.5,-0.3), c(0.4,0.2), 6)
    const double expected[] = {0.9, 0.35, -0.095, -0.1525, -0.04775, 0.021875};
    const std::vector<double> psi = ArmaPsiWeights(kAr, kMa, 6);
    ASSERT_EQ(psi.size(), 7u);
    EXPECT_EQ(psi[0], 1.0);
    for (int j = 1; j <= 6; ++j) EXPECT_NEAR(psi[static_cast<size_t>(j)], expected[j - 1], 1e-14) << j;
}

TEST(ArmaViewKernels, CorrelogramsAgainstARMAacf) {
    const struct {
        std::vector<double> ar, ma, acf, pacf;
    } cases[] = {
        // ARMAacf(c(0.5,-0.3), c(0.4,0.2), 5) and with pacf=TRUE.
        {kAr, kMa,
         {1, 0.611290322580645085, 0.107258064516129029, -0.129758064516129035, -0.097056451612903216,
          -0.009600806451612896},
         {1, 0.61129032258064508, -0.42536727598968244, 0.07175352081389635, 0.05570894485362362,
          -0.03656280733246871}},
        // ARMAacf(numeric(0), 0.6, 3): an MA(1) cuts off after lag 1.
        {{1}, {1, 0.6}, {1, 0.4411764705882353, 0, 0}, {}},
        // ARMAacf(0.9, numeric(0), 3).
        {{1, -0.9}, {1}, {1, 0.9, 0.81, 0.729}, {}},
    };
    for (const auto& c : cases) {
        const int lags = static_cast<int>(c.acf.size()) - 1;
        const std::vector<double> acf = ArmaTheoreticalAutocorrelations(c.ar, c.ma, lags);
        for (int k = 0; k <= lags; ++k) EXPECT_NEAR(acf[static_cast<size_t>(k)], c.acf[static_cast<size_t>(k)], 1e-13) << k;
        if (c.pacf.empty()) continue;
        const std::vector<double> pacf = PartialAutocorrelations(acf);
        for (int k = 0; k <= lags; ++k) EXPECT_NEAR(pacf[static_cast<size_t>(k)], c.pacf[static_cast<size_t>(k)], 1e-13) << k;
    }
}

TEST(ArmaViewKernels, CompanionRootsAgainstPolyroot) {
    ClearError();
    // 1/polyroot(c(1,-0.5,0.6)) = 0.25 +- 0.7331439149307593i, modulus
    // sqrt(0.6); one real root for degree 1.
    std::vector<double> re, im, modulus;
    ASSERT_TRUE(CompanionRoots({1, -0.5, 0.6}, re, im, modulus));
    ASSERT_EQ(re.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(re[static_cast<size_t>(i)], 0.25, 1e-14);
        EXPECT_NEAR(std::fabs(im[static_cast<size_t>(i)]), 0.7331439149307593, 1e-14);
        EXPECT_NEAR(modulus[static_cast<size_t>(i)], std::sqrt(0.6), 1e-14);
    }
    ASSERT_TRUE(CompanionRoots({1, -0.5}, re, im, modulus));
    ASSERT_EQ(re.size(), 1u);
    EXPECT_EQ(re[0], 0.5);
    EXPECT_EQ(im[0], 0.0);
}

}  // namespace
