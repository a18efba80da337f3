// Box statistics: quartiles by the Rankit definition, notches, adjacent values and outliers, checked against R.
#include "core/numbers/box_plot_summary.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"

namespace {

// R's warpbreaks$breaks by tension (L, M, H), 18 values each.
const std::vector<double> kLow{26, 30, 54, 25, 70, 52, 51, 26, 67, 27, 14, 29, 19, 29, 31, 41, 20, 44};
const std::vector<double> kMedium{18, 21, 29, 17, 12, 18, 35, 30, 36, 42, 26, 19, 16, 39, 28, 21, 39, 29};
const std::vector<double> kHigh{36, 21, 24, 18, 10, 43, 28, 15, 26, 20, 21, 24, 17, 13, 15, 15, 16, 28};

TEST(BoxPlotSummary, WarpbreaksByTensionAgreeWithR) {
    // Rscript: x <- warpbreaks$breaks[warpbreaks$tension == t]; q <- quantile(x, c(.25,.5,.75), type=5);
    // iqr <- q[3]-q[1]; q[2] + c(1,-1)*1.57*iqr/sqrt(18); range(x[x >= q[1]-1.5*iqr & x <= q[3]+1.5*iqr]);
    // near: x[(x < q[1]-1.5*iqr & x >= q[1]-3*iqr) | (x > q[3]+1.5*iqr & x <= q[3]+3*iqr)]; mean(x)
    struct Case {
        const std::vector<double>* values;
        double q1, median, q3, mean, upperNotch, lowerNotch, lowerAdjacent, upperAdjacent;
        // Values past 1.5 but within 3 interquartile ranges of the box. For tension H the range is
        // 11, so the fences lie at 42.5 and 59: 43 is a near outlier, and 36 becomes the upper
        // adjacent value.
        std::vector<double> near;
    } cases[] = {
        {&kLow, 26, 29.5, 51, 36.388888888888886, 38.751313720523996, 20.248686279476004, 14, 70, {}},
        {&kMedium, 18, 27, 35, 26.388888888888889, 33.290893329956319, 20.709106670043681, 12, 42, {}},
        {&kHigh, 15, 20.5, 26, 21.666666666666668, 24.570578037030558, 16.429421962969442, 10, 36, {43}},
    };
    for (const Case& c : cases) {
        BPStruct box;
        ComputeBoxStats(&box, c.values->data(), 18, BoxStatOptions{}, "t");
        EXPECT_EQ(box.count, 18);
        EXPECT_DOUBLE_EQ(box.firstQuartile, c.q1);
        EXPECT_DOUBLE_EQ(box.median, c.median);
        EXPECT_DOUBLE_EQ(box.thirdQuartile, c.q3);
        EXPECT_DOUBLE_EQ(box.mean, c.mean);
        EXPECT_DOUBLE_EQ(box.upperNotch, c.upperNotch);
        EXPECT_DOUBLE_EQ(box.lowerNotch, c.lowerNotch);
        // Adjacent values are members of the data, not computed numbers, so they are compared
        // exactly, while the quartiles and notches get the few-ulp tolerance of EXPECT_DOUBLE_EQ.
        EXPECT_EQ(box.lowerAdjacent, c.lowerAdjacent);
        EXPECT_EQ(box.upperAdjacent, c.upperAdjacent);
        EXPECT_EQ(box.nearOutliers, c.near);
        EXPECT_TRUE(box.farOutliers.empty());
        EXPECT_EQ(box.label, "t");
    }
}

TEST(BoxPlotSummary, FarOutliersAndTheOutlierFlag) {
    // 1..9: quartiles 2.75, 5, 7.25 (R quantile(1:9, c(.25,.5,.75), type=5)); 100 lies beyond 7.25 + 3 x 4.5.
    std::vector<double> values{1, 2, 3, 4, 5, 6, 7, 8, 9};
    BPStruct plain;
    ComputeBoxStats(&plain, values.data(), 9, BoxStatOptions{}, nullptr);
    EXPECT_DOUBLE_EQ(plain.firstQuartile, 2.75);
    EXPECT_DOUBLE_EQ(plain.thirdQuartile, 7.25);
    EXPECT_DOUBLE_EQ(plain.upperNotch, 5 + 1.57 * 4.5 / 3);
    EXPECT_EQ(plain.upperAdjacent, 9);
    EXPECT_EQ(plain.lowerAdjacent, 1);
    // Ten values move the quartiles to the 3rd and 8th, which are 3 and 8, so the far fence is 8 +
    // 3 x 5 = 23 and 100 still lies beyond it. The append may move the storage, so the calls below
    // take data() afresh.
    values.push_back(100);
    BPStruct far;
    ComputeBoxStats(&far, values.data(), 10, BoxStatOptions{}, nullptr);
    EXPECT_EQ(far.farOutliers, std::vector<double>{100});
    // A far outlier counts towards the maximum but does not stretch the shown range.
    EXPECT_EQ(far.highestShown, 9);
    EXPECT_EQ(far.maximum, 100);
    BPStruct without;
    // With the outlier flag off, 100 is not listed and the shown range ends at the adjacent value.
    ComputeBoxStats(&without, values.data(), 10, BoxStatOptions{0, false}, nullptr);
    EXPECT_TRUE(without.farOutliers.empty());
    EXPECT_EQ(without.highestShown, without.upperAdjacent);
}

TEST(BoxPlotSummary, MissingValuesAndLabelsOfColumns) {
    const std::vector<double> missing{NA, NA};
    const std::vector<double> some{NA, 4};
    std::vector<BPStruct> boxes;
    // NA values are left out of the count: the first column has nothing to summarise and gets an
    // NA median without raising an error, and the second is a box of the single value 4. Without
    // labels, columns are named by their position from 0.
    BoxPlotSummariesOfColumns(&boxes, {missing.data(), some.data()}, 2, nullptr, BoxStatOptions{}, nullptr);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].count, 0);
    EXPECT_TRUE(IsNA(boxes[0].median));
    EXPECT_EQ(boxes[0].label, "C(0)");
    EXPECT_EQ(boxes[1].label, "C(1)");
    EXPECT_EQ(boxes[1].count, 1);
    EXPECT_EQ(boxes[1].median, 4);
    EXPECT_FALSE(ErrorPending());
}

}  // namespace
