// The tidy-grid rules and the histogram, frequency-polygon and average
// shifted histogram tables: worked values of the rules and small fixtures
// whose bins can be counted by hand.
#include "data/binning/histogram_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/keys/key_index.h"

namespace {

RealVector Column(const std::vector<double>& values) {
    RealVector v;
    v.Allocate(static_cast<int64_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) v[static_cast<int>(i)] = values[i];
    return v;
}

class HistogramTablesTest : public ::testing::Test {
protected:
    void TearDown() override { ClearError(); }
};

TEST_F(HistogramTablesTest, NiceStepRoundsToOneTwoAndAHalfOrFive) {
    const struct {
        double width, step;
    } cases[] = {{0.37, 0.5}, {7, 5}, {9.6, 10}, {10, 10}, {1.4, 1}, {2.6, 2.5}, {25, 25}, {0.0123, 0.01}, {380, 500}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(NiceStep(c.width), c.step) << c.width;
    EXPECT_TRUE(std::isnan(NiceStep(NA)));
    EXPECT_FALSE(ErrorPending());
    EXPECT_TRUE(std::isnan(NiceStep(0)));
    EXPECT_EQ(ErrorCode(), kErrorPositiveArgumentExpected);
}

TEST_F(HistogramTablesTest, WidthRulesAndTheirArguments) {
    EXPECT_DOUBLE_EQ(ScaleOverPower(0, 5, 2), 1);
    EXPECT_DOUBLE_EQ(ScaleOverPower(8, 2, 3), 1);
    EXPECT_DOUBLE_EQ(RuleOfThumbBinWidth(2, 3.49, 8, 1.0 / 3), 3.49);
    EXPECT_TRUE(std::isnan(ScaleOverPower(-1, 2, 3)));
    EXPECT_EQ(ErrorCode(), kErrorPositiveArgumentExpected);
    ClearError();
    EXPECT_TRUE(std::isnan(RuleOfThumbBinWidth(2, 3.49, NA, 0.2)));
    EXPECT_FALSE(ErrorPending());
}

TEST_F(HistogramTablesTest, AutomaticGridsCoverTheRange) {
    double start = NA;
    int bins = 0;
    EXPECT_DOUBLE_EQ(AutoEqualSpacedGrid(10, 0, 100, &start, &bins), 0.25);
    EXPECT_DOUBLE_EQ(start, 0);
    EXPECT_EQ(bins, 40);
    EXPECT_TRUE(std::isnan(AutoEqualSpacedGrid(3, 3, 100, &start, &bins)));
    // Negative data: the start lies at or below the minimum.
    const double step = AutoEqualSpacedGrid(-1.2, -7.9, 30, &start, &bins);
    EXPECT_LE(start, -7.9);
    EXPECT_GE(start + bins * step, -1.2);
    const double within = AutoGridWithinTolerance(9.7, 0.3, 50, &start, &bins);
    EXPECT_LE(0.3 - start, (9.7 - 0.3) * 0.125);
    EXPECT_LE(start + bins * within - 9.7, (9.7 - 0.3) * 0.125);
}

TEST_F(HistogramTablesTest, HistogramTableWidensTheFittedGridByAStep) {
    RealVector data = Column({0.1, 0.4, 0.6, 0.9});
    KeyIndex index;
    index.Init(4, 0);
    RealMatrix table;
    HistogramTable(data, table, 0, 0.25, 0.1, 0.9, index, 0, 0);
    ASSERT_FALSE(ErrorPending());
    const double expected[6][3] = {{-0.25, 0, 0}, {0, 0.25, 1}, {0.25, 0.5, 1},
                                   {0.5, 0.75, 1}, {0.75, 1, 1}, {1, 1.25, 0}};
    ASSERT_EQ(table.rows, 6);
    ASSERT_EQ(table.columns, 3);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(table(i, j), expected[i][j]) << i << "," << j;
    // A NA data range leaves the table as it was.
    HistogramTable(data, table, 0, 0.25, NA, 0.9, index, 0, 0);
    EXPECT_EQ(ErrorCode(), kErrorMissingValue);
    EXPECT_EQ(table.rows, 6);
}

TEST_F(HistogramTablesTest, FrequencyPolygonEdgeModeHalvesTheCountsAtTheEdges) {
    RealVector data = Column({0.2, 0.4, 0.6, 0.8});
    KeyIndex index;
    index.Init(4, 0);
    RealMatrix table;
    FrequencyPolygonTable(data, table, 0, 1, 0.2, 0.8, index, 0, 1, 1);
    ASSERT_EQ(table.rows, 1);
    EXPECT_DOUBLE_EQ(table(0, 0), 0);
    EXPECT_DOUBLE_EQ(table(0, 1), 2);
    FrequencyPolygonTable(data, table, 0, 1, 0.2, 0.8, index, 0, 1, 0);
    // One step below, the data bin, two above: left edges -1, 0, 1, 2.
    ASSERT_EQ(table.rows, 4);
    const double heights[] = {0, 2, 2, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(table(i, 0), i - 1.0);
        EXPECT_DOUBLE_EQ(table(i, 1), heights[i]);
    }
    FrequencyPolygonTable(data, table, 0, 0.5, 0.2, 0.8, index, 0, 0, 0);
    ASSERT_EQ(table.rows, 4);
    const double midpoints[] = {-0.25, 0.25, 0.75, 1.25}, counts[] = {0, 2, 2, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(table(i, 0), midpoints[i]);
        EXPECT_DOUBLE_EQ(table(i, 1), counts[i]);
    }
}

TEST_F(HistogramTablesTest, AverageShiftedOrdinatesAreWindowSums) {
    // m = 1: every window is one fine bin.
    RealVector out;
    out.Allocate(3);
    RealVector fine = Column({0, 4, 1, 3});
    AverageShiftedOrdinates(out, fine, 1);
    EXPECT_DOUBLE_EQ(out[0], 0);
    EXPECT_DOUBLE_EQ(out[1], 4);
    EXPECT_DOUBLE_EQ(out[2], 1);
    // m = 2 over v = 0 0 2 4 6 0 (L = 2): S = 0 2 6 10, out = (0 + 2) / 2
    // and (6 + 10) / 2.
    out.Allocate(2);
    fine = Column({0, 0, 2, 4, 6, 0});
    AverageShiftedOrdinates(out, fine, 2);
    EXPECT_DOUBLE_EQ(out[0], 1);
    EXPECT_DOUBLE_EQ(out[1], 8);
}

TEST_F(HistogramTablesTest, AverageShiftedHistogramKeepsTheMassOfTheData) {
    RealVector data = Column({0.1, 0.2, 0.35, 0.5, 0.55, 0.9, 1.3, 1.4});
    KeyIndex index;
    index.Init(data.length, 0);
    RealMatrix table;
    AverageShiftedHistogramTable(data, table, 0, 0.5, 0.1, 1.4, 4, index, 0, 0);
    ASSERT_FALSE(ErrorPending());
    double mass = 0;
    for (int i = 0; i < table.rows; ++i) mass += table(i, 1);
    // Every fine count enters m window sums, and the ordinates divide their
    // window sums by m: they add up to the number of observations.
    EXPECT_NEAR(mass, 8, 1e-12);
    AverageShiftedHistogramTable(data, table, 0, 0.5, 0.1, 1.4, 0, index, 0, 0);
    EXPECT_EQ(ErrorCode(), kErrorIllegalSpecification);
}

TEST_F(HistogramTablesTest, AverageShiftedHistogramCentresOnTheBinMidpoints) {
    RealVector data = Column({0.1, 0.2, 0.35, 0.5, 0.55, 0.9, 1.3, 1.4});
    KeyIndex index;
    index.Init(data.length, 0);
    // One shift is the histogram itself, row by row.
    RealMatrix ash, histogram;
    AverageShiftedHistogramTable(data, ash, 0, 0.5, 0.1, 1.4, 1, index, 0, 1);
    HistogramTable(data, histogram, 0, 0.5, 0.1, 1.4, index, 0, 1);
    ASSERT_FALSE(ErrorPending());
    ASSERT_EQ(ash.rows, histogram.rows);
    for (int i = 0; i < ash.rows; ++i) {
        EXPECT_DOUBLE_EQ(ash(i, 0), 0.5 * (histogram(i, 0) + histogram(i, 1))) << i;
        EXPECT_DOUBLE_EQ(ash(i, 1), histogram(i, 2)) << i;
    }
    // One observation at 0.6 with three shifts over bins of 0.5 (the grid
    // widened to 0 .. 2): fine bins of 1/6 from -1/6, the observation in
    // fine bin 4. The ordinate at a midpoint weighs fine bins by
    // 1 - |offset| / 3 from the fine bin centred on it (bins 2 and 5, at
    // 0.25 and 0.75): 1/3 at 0.25, 2/3 at 0.75, nothing elsewhere.
    RealVector point = Column({0.6});
    KeyIndex one;
    one.Init(1, 0);
    AverageShiftedHistogramTable(point, ash, 0, 0.5, 0.6, 0.6, 3, one, 0, 0);
    ASSERT_FALSE(ErrorPending());
    ASSERT_EQ(ash.rows, 4);
    const double midpoints[] = {0.25, 0.75, 1.25, 1.75}, heights[] = {1.0 / 3, 2.0 / 3, 0, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(ash(i, 0), midpoints[i]) << i;
        EXPECT_NEAR(ash(i, 1), heights[i], 1e-15) << i;
    }
}

}  // namespace
