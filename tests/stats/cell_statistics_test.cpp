// Statistics of a series by classification cell and at the margins.
#include "stats/cell_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/numbers/sorting.h"
#include "core/text/current_error.h"

namespace {

// R's warpbreaks: breaks by tension (3) and wool (2), observations 5 and 40
// (1-based) missing.
struct Warpbreaks {
    std::vector<double> breaks = {26, 30, 54, 25, 70, 52, 51, 26, 67, 18, 21, 29, 17, 12, 18, 35, 30, 36,
                                  36, 21, 24, 18, 10, 43, 28, 15, 26, 27, 14, 29, 19, 29, 31, 41, 20, 44,
                                  42, 26, 19, 16, 39, 28, 21, 39, 29, 20, 21, 24, 17, 13, 15, 15, 16, 28};
    Classifier classifier{54};

    Warpbreaks() {
        breaks[4] = NA;
        breaks[39] = NA;
        std::vector<int> tension, wool;
        for (int i = 0; i < 54; ++i) {
            tension.push_back((i % 27) / 9);
            wool.push_back(i / 27);
        }
        classifier.AddDimensionCodes(tension, 3);
        classifier.AddDimensionCodes(wool, 2);
    }
};

// Every statistic at the cells, the tension margin, the wool margin and
// the whole, against R (x = warpbreaks$breaks with x[c(5,40)] <- NA):
//   tapply(x, list(tension, wool), FUN); tapply(x, tension, FUN);
//   tapply(x, wool, FUN); FUN(x)
// with FUN mean, sum, var, the variance with divisor n
// (mean((v - mean(v))^2)), min, max and median, all with NA removed. The
// margins are statistics of their own observations, not of the cells'.
TEST(CellStatisticsTest, TableWithMarginsEqualsTapply) {
    Warpbreaks w;
    const struct {
        const char* name;
        int statistic;
        bool sampleDivisor;
        double cells[6], rows[3], columns[2], all;
    } cases[] = {
        {"mean", kCellMean, false,
         {41.375, 24.0, 24.5555555555556, 28.2222222222222, 30.375, 18.7777777777778},
         {34.4117647058824, 27.0, 21.6666666666667}, {29.5384615384615, 25.6153846153846}, 27.5769230769231},
        {"sum", kCellSum, false, {331, 216, 221, 254, 243, 169}, {585, 459, 390}, {768, 666}, 1434},
        {"var", kCellVariance, true,
         {270.2678571428572, 75.0, 105.5277777777778, 97.1944444444444, 75.4107142857143, 23.9444444444444},
         {212.6323529411765, 81.25, 69.7647058823529}, {198.2584615384615, 86.4061538461538}, 143.46455505279},
        {"var n", kCellVariance, false,
         {236.484375, 66.6666666666667, 93.8024691358025, 86.3950617283951, 65.984375, 21.2839506172839},
         {200.1245674740484, 76.4705882352941, 65.8888888888889}, {190.6331360946745, 83.0828402366864},
         140.705621301775},
        {"min", kCellMinimum, false, {25, 12, 10, 14, 19, 13}, {14, 12, 10}, {10, 13}, 10},
        {"max", kCellMaximum, false, {67, 36, 43, 44, 42, 28}, {67, 42, 43}, {67, 44}, 67},
        {"median", kCellMedian, false, {40.5, 21, 24, 29, 28.5, 17}, {29, 28, 20.5}, {26, 25}, 26},
    };
    for (const auto& c : cases) {
        std::vector<double> table;
        StatisticTableWithMargins(table, w.breaks.data(), w.classifier, c.statistic, c.sampleDivisor);
        ASSERT_EQ(table.size(), 12u);
        for (int t = 0; t < 3; ++t)
            for (int k = 0; k < 2; ++k)
                EXPECT_NEAR(table[t + 4 * k], c.cells[t + 3 * k], 1e-10) << c.name << " cell " << t << "," << k;
        for (int t = 0; t < 3; ++t) EXPECT_NEAR(table[t + 8], c.rows[t], 1e-10) << c.name << " row " << t;
        for (int k = 0; k < 2; ++k) EXPECT_NEAR(table[3 + 4 * k], c.columns[k], 1e-10) << c.name << " column " << k;
        EXPECT_NEAR(table[11], c.all, 1e-10) << c.name;
    }
    EXPECT_FALSE(ErrorPending());
}

// The first quartile at the cells and margins under two quantile
// definitions, against R (x as above):
//   q <- function(v) quantile(v, 0.25, type=T, na.rm=TRUE, names=FALSE)
//   tapply(x, list(tension, wool), q); tapply(x, tension, q); tapply(x, wool, q); q(x)
// with type 5 for the rank n p + 1/2 and type 7 for (n - 1) p + 1; the
// per-cell form and the sub-table of tension agree with the table.
TEST(CellStatisticsTest, QuantilesByCellEqualR) {
    Warpbreaks w;
    const struct {
        int method;
        double cells[6], rows[3], columns[2], all;
    } cases[] = {
        {kQuantileRankit, {26, 17.75, 17.25, 19.75, 23.5, 15}, {25.75, 18.75, 15}, {18, 19}, 18.5},
        {kQuantileGumbel, {26, 18, 18, 20, 24.75, 15}, {26, 19, 15.25}, {18.75, 19}, 18.75},
    };
    for (const auto& c : cases) {
        std::vector<double> table, rows;
        StatisticTableWithMargins(table, w.breaks.data(), w.classifier, kCellQuantile, false, 0.25, c.method);
        StatisticBySubTable(rows, w.breaks.data(), w.classifier, {1, 0}, kCellQuantile, false, 0.25, c.method);
        ASSERT_EQ(table.size(), 12u);
        for (int t = 0; t < 3; ++t)
            for (int k = 0; k < 2; ++k) EXPECT_NEAR(table[t + 4 * k], c.cells[t + 3 * k], 1e-12) << c.method;
        for (int t = 0; t < 3; ++t) {
            EXPECT_NEAR(table[t + 8], c.rows[t], 1e-12) << c.method;
            EXPECT_NEAR(rows[t], c.rows[t], 1e-12) << c.method;
        }
        for (int k = 0; k < 2; ++k) EXPECT_NEAR(table[3 + 4 * k], c.columns[k], 1e-12) << c.method;
        EXPECT_NEAR(table[11], c.all, 1e-12) << c.method;
    }
    EXPECT_FALSE(ErrorPending());
}

// Values 1, 2, 3, 4 in one cell: mean 2.5, variance 5/3 and 1.25; one value
// has no sample variance but a zero population one; a cell of NA only has
// NA statistics and counts its missing values.
TEST(CellStatisticsTest, SmallCells) {
    const double values[] = {1, 2, 3, 4, 7, NA, NA};
    Classifier c(7);
    ASSERT_TRUE(c.AddDimensionCodes({0, 0, 0, 0, 1, 2, 2}, 3));
    std::vector<double> out;
    MeanByCell(out, values, c);
    EXPECT_EQ(out[0], 2.5);
    EXPECT_EQ(out[1], 7);
    EXPECT_TRUE(IsNA(out[2]));
    VarianceByCell(out, values, c, true, false);
    EXPECT_NEAR(out[0], 5.0 / 3, 1e-15);
    EXPECT_TRUE(IsNA(out[1]));
    VarianceByCell(out, values, c, false, true);
    EXPECT_NEAR(out[0], std::sqrt(1.25), 1e-15);
    EXPECT_EQ(out[1], 0);
    MedianByCell(out, values, c);
    EXPECT_EQ(out[0], 2.5);
    EXPECT_TRUE(IsNA(out[2]));
    SumByCell(out, values, c);
    EXPECT_TRUE(IsNA(out[2]));
    std::vector<double> missing;
    StatisticTableWithMargins(missing, values, c, kCellMissing, false);
    EXPECT_EQ(missing[2], 2);
    EXPECT_EQ(missing[3], 2);
    std::vector<int64_t> valid;
    CountValidByCell(valid, values, c);
    EXPECT_EQ(valid, (std::vector<int64_t>{4, 1, 0}));
}

// A mean far from zero keeps its digits through the residual pass.
TEST(CellStatisticsTest, MeanOfLargeOffsets) {
    std::vector<double> values;
    for (int i = 0; i < 1000; ++i) values.push_back(1e9 + 0.1 * (i % 3));
    Classifier c(1000);
    std::vector<double> out;
    MeanByCell(out, values.data(), c);
    // 334 of 0, 333 of 0.1, 333 of 0.2.
    EXPECT_NEAR(out[0] - 1e9, (333 * 0.1 + 333 * 0.2) / 1000, 1e-6);
}

}  // namespace
