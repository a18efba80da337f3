// The lag counts the correlogram views keep and use.
#include <gtest/gtest.h>

#include "core/text/current_error.h"
#include "stats/cross_correlogram.h"
#include "stats/statistical_views.h"

namespace {

class ViewSettingsTest : public ::testing::Test {
protected:
    void TearDown() override { ClearError(); }
};

// A typed count equal to the default is kept as 0, so that the default
// follows later changes of the sample; large counts are kept as 200.
TEST_F(ViewSettingsTest, StoredLagCounts) {
    const struct {
        int typed, defaultLags, stored;
    } cases[] = {{300, 36, 200}, {200, 36, 200}, {36, 36, 0}, {12, 36, 12}, {0, 12, 0}, {-4, 12, 0}, {3, 3, 0}};
    for (const auto& c : cases) EXPECT_EQ(StoredLagCount(c.typed, c.defaultLags), c.stored) << c.typed;
}

// Without a stored count: 12 + 4 ((n - 20) / 10) up to 36, at most n - 2;
// 45 common observations show lags 0 to 20, and a count that leaves one lag
// or none is error 29.
TEST_F(ViewSettingsTest, CrossCorrelogramLagCounts) {
    const struct {
        int stored, n, lags;
    } cases[] = {{0, 45, 20}, {0, 10, 8}, {0, 29, 12}, {0, 80, 36}, {0, 500, 36}, {4, 30, 4}, {50, 30, 28}};
    for (const auto& c : cases) EXPECT_EQ(CrossCorrelogramLagCount(c.stored, c.n), c.lags) << c.stored << " " << c.n;
    EXPECT_FALSE(ErrorPending());
    for (int stored : {1, 0}) {
        CrossCorrelogramLagCount(stored, stored == 1 ? 40 : 3);
        EXPECT_EQ(ErrorCode(), kErrorInsufficientObservations) << stored;
        ClearError();
    }
}

}  // namespace
