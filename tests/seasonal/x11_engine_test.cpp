// The X-11 engine on series made of a linear trend and a fixed seasonal
// pattern without noise: the final factors are the pattern and the adjusted
// series the trend, away from the ends that the end filters disturb.
#include "seasonal/x11/x11_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Builds each series as a trend of 100 + 0.5 t joined with a repeating pattern, runs the engine
// and expects d10 to give back the pattern and d11 the trend. The table of cases sets the mode,
// the periods in a year and the length. The second test covers input that RunX11 refuses by
// returning false.
struct EngineCase {
    const char* name;
    x11::AdjustmentMode mode;
    int periods;
    int years;
    int margin;  // years left out at each end
};

const EngineCase kCases[] = {
    {"monthly additive", x11::AdjustmentMode::kAdditive, 12, 30, 8},
    {"monthly multiplicative", x11::AdjustmentMode::kMultiplicative, 12, 30, 8},
    {"monthly log-additive", x11::AdjustmentMode::kLogAdditive, 12, 30, 8},
    {"quarterly additive", x11::AdjustmentMode::kAdditive, 4, 20, 4},
    {"quarterly multiplicative", x11::AdjustmentMode::kMultiplicative, 4, 20, 4},
};

TEST(X11Engine, RecoversTheTrendAndTheFixedPattern) {
    const double monthlyShape[12] = {-3, 1, 4, -2, 5, -1, 2, -6, 3, 0, -4, 1};
    const double quarterlyShape[4] = {3, -1, 2, -4};
    for (const EngineCase& row : kCases) {
        const int s = row.periods;
        const double* shape = s == 12 ? monthlyShape : quarterlyShape;
        const bool additive = row.mode == x11::AdjustmentMode::kAdditive;
        // Additive patterns sum to 0; ratios average 1 (multiplicative) or
        // multiply to 1 (log-additive).
        std::vector<double> pattern(static_cast<size_t>(s));
        // The shapes sum to 0, which gives the sums and averages above. In the multiplicative case
        // a shape of 5 becomes the ratio 1.10 and -6 becomes 0.88.
        for (int p = 0; p < s; ++p)
            pattern[static_cast<size_t>(p)] = additive ? shape[p] : row.mode == x11::AdjustmentMode::kLogAdditive
                                                                         ? std::exp(0.02 * shape[p])
                                                                         : 1 + 0.02 * shape[p];
        x11::X11Request request;
        request.periodsPerYear = s;
        // Periods count from 0, so the series starts in the third month or quarter; the (t + 2) %
        // s below must use the same shift.
        request.firstPeriod = 2;
        request.mode = row.mode;
        const int n = row.years * s;
        std::vector<double> trend;
        for (int t = 0; t < n; ++t) {
            trend.push_back(100 + 0.5 * t);
            const double factor = pattern[static_cast<size_t>((t + 2) % s)];
            request.values.push_back(additive ? trend.back() + factor : trend.back() * factor);
        }
        x11::X11Tables tables;
        std::string error;
        ASSERT_TRUE(x11::RunX11(request, &tables, &error)) << row.name << ": " << error;
        // Monthly cases have 360 values and check t from 96 to 263; quarterly ones have 80 and
        // check 16 to 63.
        for (int t = row.margin * s; t < n - row.margin * s; ++t) {
            const double factor = pattern[static_cast<size_t>((t + 2) % s)];
            EXPECT_NEAR(tables.d10[static_cast<size_t>(t)], factor, 1e-6) << row.name << " t=" << t;
            // Dividing by the trend makes the tolerance relative.
            EXPECT_NEAR(tables.d11[static_cast<size_t>(t)] / trend[static_cast<size_t>(t)], 1.0, 1e-6)
                << row.name << " t=" << t;
        }
        ASSERT_EQ(static_cast<int>(tables.yearAhead.size()), s);
    }
}

TEST(X11Engine, RefusesShortAndNonPositiveSeries) {
    x11::X11Request request;
    request.values.assign(35, 1.0);
    x11::X11Tables tables;
    std::string error;
    EXPECT_FALSE(x11::RunX11(request, &tables, &error));
    request.values.assign(48, 1.0);
    request.values[10] = 0;
    EXPECT_FALSE(x11::RunX11(request, &tables, &error));
    // Only the mode changes from the call before, so the zero at index 10 was what that call
    // refused; an additive adjustment takes no ratios or logs and accepts it.
    request.mode = x11::AdjustmentMode::kAdditive;
    EXPECT_TRUE(x11::RunX11(request, &tables, &error)) << error;
}

}  // namespace
