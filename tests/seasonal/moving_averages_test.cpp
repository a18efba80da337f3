// The Henderson weights and trends, the centred average and the seasonal
// filters of the X-11 engine.
#include "seasonal/x11/moving_averages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The first half of the symmetric weights (lags -M .. 0), from the closed
// formula in numpy 1.24:
//   m=(L-1)//2; n=m+2; j=np.arange(-m,m+1.)
//   w=315*((n-1)**2-j**2)*(n**2-j**2)*((n+1)**2-j**2)*(3*n**2-16-11*j**2)
//     /(8*n*(n**2-1)*(4*n**2-1)*(4*n**2-9)*(4*n**2-25))
struct HendersonCase {
    int length;
    // Holds length / 2 + 1 weights with the centre last. For length 5 the full set sums to 2 *
    // (-0.073427 + 0.293706) + 0.559441 = 1.
    std::vector<double> half;
};
const HendersonCase kHenderson[] = {
    {5, {-0.07342657342657342, 0.2937062937062937, 0.5594405594405595}},
    {9, {-0.04072398190045249, -0.009872480460715755, 0.11846976552858905, 0.26655697243932536, 0.3311394487865076}},
    {13,
     {-0.01934984520123839, -0.02786377708978328, 0.0, 0.06549178375803763, 0.14735651345558468, 0.21433674684448678,
      0.2400571564658252}},
    {23,
     {-0.004278257893385813, -0.010918114143920596, -0.015686945609081314, -0.014527475716236174,
      -0.004947898259307071, 0.013430009560976336, 0.038932890874661924, 0.06830331732396829, 0.09739547099899182,
      0.12194895108277128, 0.1383179378052909, 0.14406022795054085}},
};

TEST(HendersonWeights, EqualTheClosedFormulaSumToOneAndPassCubics) {
    for (const HendersonCase& row : kHenderson) {
        const std::vector<double> w = x11::HendersonWeights(row.length);
        ASSERT_EQ(static_cast<int>(w.size()), row.length);
        const int m = row.length / 2;
        double sum = 0, first = 0, second = 0, third = 0;
        for (int j = -m; j <= m; ++j) {
            const double weight = w[static_cast<size_t>(j + m)];
            // The index m - |j| folds both sides onto the stored half, so the weights at lags -2
            // and 2 are compared with the same number and symmetry is tested too.
            EXPECT_NEAR(weight, row.half[static_cast<size_t>(m - std::abs(j))], 1e-14) << row.length << " lag " << j;
            sum += weight;
            first += j * weight;
            second += j * j * weight;
            third += j * j * j * weight;
        }
        EXPECT_NEAR(sum, 1.0, 1e-14) << row.length;
        // A cubic passes unchanged when the first three moments vanish.
        EXPECT_NEAR(first, 0.0, 1e-13) << row.length;
        // The tolerance is wider than for the sum because rounding errors are multiplied by the
        // squared or cubed lag, up to 11 * 11 * 11 = 1331 for length 23.
        EXPECT_NEAR(second, 0.0, 1e-12) << row.length;
        EXPECT_NEAR(third, 0.0, 1e-12) << row.length;
    }
}

TEST(HendersonTrend, ReproducesACubicInsideAndSumsToOneAtTheEnds) {
    std::vector<double> x;
    for (int t = 0; t < 60; ++t) x.push_back(2 + 0.5 * t - 0.02 * t * t + 0.0003 * t * t * t);
    const std::vector<double> trend = x11::HendersonTrend(x, 13, 3.5);
    // Thirteen terms need six neighbours on either side, so of the 60 points only 6 to 53 get the
    // symmetric weights that pass a cubic.
    for (int t = 6; t < 54; ++t) EXPECT_NEAR(trend[static_cast<size_t>(t)], x[static_cast<size_t>(t)], 1e-11) << t;
    const std::vector<double> w = x11::HendersonWeights(13);
    for (int q = 0; q < 6; ++q) {
        double sum = 0;
        for (double u : x11::HendersonEndWeights(w, q, 3.5)) sum += u;
        // End weights that didn't sum to 1 would shift the level of the trend at the ends.
        EXPECT_NEAR(sum, 1.0, 1e-14) << q;
    }
    // A constant stays constant to the last point.
    const std::vector<double> flat = x11::HendersonTrend(std::vector<double>(30, 7.0), 23, 4.5);
    // With 23 terms on 30 points, only positions 11 to 18 have a full span; the other 22 values
    // test the end weights.
    for (double v : flat) EXPECT_NEAR(v, 7.0, 1e-13);
}

TEST(CentredMovingAverage, AveragesAFullYearAndLeavesTheEndsMissing) {
    std::vector<double> x;
    // Any full year sums to 10 + 2 + 2 + 2 = 16, an average of 4. Centring an even span uses five
    // points with half weight on the outer two: at t = 2 that is 10/8 + 3 * 2/4 + 10/8 = 4. Hence
    // two points are missing at each end.
    for (int t = 0; t < 16; ++t) x.push_back(t % 4 == 0 ? 10.0 : 2.0);
    const std::vector<double> average = x11::CentredMovingAverage(x, 4);
    for (int t = 0; t < 16; ++t) {
        if (t < 2 || t > 13) EXPECT_TRUE(std::isnan(average[static_cast<size_t>(t)])) << t;
        else EXPECT_NEAR(average[static_cast<size_t>(t)], 4.0, 1e-15) << t;
    }
}

TEST(SeasonalFilter, Weights3x3AndKeepsConstants) {
    // Inside, 3x3 is (1 2 3 2 1) / 9.
    const std::vector<double> unit = {0, 0, 0, 0, 9, 0, 0, 0, 0};
    // A single 9 among zeros makes the output show the filter's weights times 9.
    const std::vector<double> spread = x11::SeasonalFilter(unit, x11::SeasonalFilterKind::k3x3);
    const double expected[] = {0, 0, 1, 2, 3, 2, 1, 0, 0};
    for (size_t k = 0; k < unit.size(); ++k) EXPECT_NEAR(spread[k], expected[k], 1e-15) << k;
    // Five values are fewer than the 7 terms of 3x5 and the 17 of 3x15, so these filters must keep
    // the level even where their full span doesn't fit.
    for (auto kind : {x11::SeasonalFilterKind::k3x1, x11::SeasonalFilterKind::k3x5, x11::SeasonalFilterKind::k3x15,
                      x11::SeasonalFilterKind::kStable})
        for (double v : x11::SeasonalFilter(std::vector<double>(5, 1.25), kind)) EXPECT_NEAR(v, 1.25, 1e-15);
}

}  // namespace
