// Bin grids and the binning of sorted weighted data: bin counts and edges,
// validation errors, closedness at the edges, labels, fitting to data, and
// counts and bin values against R's cut on one fixture.
#include "data/binning/bin_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/binning/weighted_sorted_data.h"
#include "data/keys/key_index.h"

namespace {

// The vector gets its full length up front because the loop writes by index and does not append.
// An empty list gives a vector of length 0.
RealVector Column(const std::vector<double>& values) {
    RealVector v;
    v.Allocate(static_cast<int64_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) v[static_cast<int>(i)] = values[i];
    return v;
}

std::vector<double> Values(const RealVector& v) {
    std::vector<double> out;
    for (int i = 0; i < v.length; ++i) out.push_back(v[i]);
    return out;
}

// Constructing a std::string from a null pointer is undefined, so a null detail is read as the
// empty string. The result is a copy, so clearing the error afterwards does not change it.
std::string Detail() { return CurrentError().detail.c_str() ? CurrentError().detail.c_str() : ""; }

class BinGridTest : public ::testing::Test {
protected:
    // The error state is shared and outlives a test body. An error left pending by one test, such
    // as the size mismatch that ends the label test, would otherwise make the ErrorPending checks
    // of a later test fail.
    void TearDown() override { ClearError(); }
};

TEST_F(BinGridTest, EqualSpacedGridCountsItsBinsAndLetsTheLastEdgePassTheEnd) {
    // Bins are whole steps from the start until the end is covered. Start 0, step 3 and end 10
    // give edges 0, 3, 6, 9, 12, so 4 bins whose last edge lies 2 past the end. A step longer than
    // the range still gives one bin, 5 to 15. For -1 to 1 by 0.1 the quotient is a rounded 20, and
    // rounding must not add a 21st bin.
    const struct {
        double start, step, end;
        int bins;
        double lastEdge;
    } cases[] = {
        {0, 3, 10, 4, 12},
        {0, 2.5, 10, 4, 10},
        {-1, 0.1, 1, 20, 1},
        {5, 10, 6, 1, 15},
    };
    for (const auto& c : cases) {
        EqualSpacedGrid grid(c.start, c.step, c.end, 0, 0, 0);
        ASSERT_FALSE(ErrorPending()) << c.start << " " << c.step << " " << c.end;
        EXPECT_EQ(grid.BinCount(), c.bins) << c.step;
        // Edge takes 0 to BinCount, one more edge than there are bins, so this reads the right
        // edge of the last bin. The tolerance allows for steps such as 0.1 that binary numbers do
        // not hold exactly.
        EXPECT_NEAR(grid.Edge(grid.BinCount()), c.lastEdge, 1e-12) << c.step;
    }
}

TEST_F(BinGridTest, InvalidGridsSetTheirErrors) {
    const struct {
        double start, step, end;
        int code;
        const char* detail;
    } cases[] = {
        {NA, 1, 10, kErrorMissingValue, "in grid specification"},
        {0, 0, 10, kErrorInvalidArgument, "for grid stepsize (must be greater than 0)"},
        {3, 1, 3, kErrorInvalidArgument, "for grid start value (3 is greater than or equal to grid end value value of 3)"},
        {4, 1, 2.5, kErrorInvalidArgument, "for grid start value (4 is greater than grid end value value of 2.5)"},
        // More bins than a 32-bit count holds is refused, never wrapped.
        {0, 1e-9, 1e3, kErrorTooManyCategories, "defined by grid"},
    };
    for (const auto& c : cases) {
        // The constructor reports failure through the shared error state, and a refused grid has 0
        // bins. In the last case 1e3 / 1e-9 is 1e12 bins, far above the 32-bit limit of about
        // 2.1e9.
        EqualSpacedGrid grid(c.start, c.step, c.end, 0, 0, 0);
        EXPECT_EQ(ErrorCode(), c.code) << c.detail;
        EXPECT_EQ(Detail(), c.detail);
        EXPECT_EQ(grid.BinCount(), 0);
        ClearError();
    }
    // The StepCount tag selects the constructor that takes a number of steps where the other one
    // takes a step size. A count of zero has its own error code, different from that of a zero
    // step.
    EqualSpacedGrid none(EqualSpacedGrid::StepCount{}, 0, 1, 0, 0, 0, 0);
    EXPECT_EQ(ErrorCode(), kErrorIllegalSpecification);
    EXPECT_EQ(Detail(), "for grid (number of steps must be > 0)");
}

TEST_F(BinGridTest, ClosednessDecidesTheBinOfAnEdgeValue) {
    // The fourth argument selects closedness: 0 makes bins [0, 1), [1, 2) and so on, 1 makes them
    // (0, 1], (1, 2]. Bin indexes count from 0 and -1 means no bin. So 1 falls in bin 1 on the
    // left-closed grid and in bin 0 on the right-closed one, while each grid leaves out the outer
    // edge that is open.
    const EqualSpacedGrid left(0, 1, 4, 0, 0, 0), right(0, 1, 4, 1, 0, 0);
    const struct {
        double x;
        int leftBin, rightBin;
    } cases[] = {
        {0, 0, -1}, {4, -1, 3}, {1, 1, 0}, {0.5, 0, 0}, {3.999999, 3, 3}, {-0.1, -1, -1}, {NA, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(left.BinIndexOf(c.x), c.leftBin) << c.x;
        EXPECT_EQ(right.BinIndexOf(c.x), c.rightBin) << c.x;
    }
    // Edge 43 of a step of 0.1 is 43 x 0.1, whose quotient by the step
    // rounds to 42.99999999999999: the edge test puts it back into bin 43.
    const EqualSpacedGrid tenths(0, 0.1, 10, 0, 0, 0), tenthsRight(0, 0.1, 10, 1, 0, 0);
    EXPECT_EQ(tenths.BinIndexOf(43 * 0.1), 43);
    // The same value is the closed right end of bin 42 here, so the edge test has to respect
    // closedness and not simply round up.
    EXPECT_EQ(tenthsRight.BinIndexOf(43 * 0.1), 42);
}

TEST_F(BinGridTest, RangeCheckReportsOnlyWithRangeErrors) {
    // Both grids are equal except for the last argument, which makes a failed range check set an
    // error. Without it the caller learns of the failure from the return value 0 alone.
    const EqualSpacedGrid quiet(0, 1, 4, 0, 0, 0), strict(0, 1, 4, 0, 0, 1);
    EXPECT_EQ(quiet.CheckDataRange(0, 3.5), 1);
    // The maximum 4 equals the end of a left-closed grid, which belongs to no bin, so the check
    // fails although the value does not exceed the end.
    EXPECT_EQ(quiet.CheckDataRange(0, 4), 0);
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(strict.CheckDataRange(-2, 3), 0);
    EXPECT_EQ(ErrorCode(), kErrorInvalidArgument);
    EXPECT_EQ(Detail(), "for grid start value (0 is greater than data minimum value of -2)");
    ClearError();
    EXPECT_EQ(strict.CheckDataRange(0, 4), 0);
    EXPECT_EQ(Detail(), "for grid end value (4 is less than or equal to data maximum value of 4)");
    ClearError();
    // Comparisons with a NaN are false, so a missing minimum would pass a plain range comparison.
    // It is reported as a missing value instead.
    EXPECT_EQ(strict.CheckDataRange(NA, 4), 0);
    EXPECT_EQ(ErrorCode(), kErrorMissingValue);
}

TEST_F(BinGridTest, LabelsShowClosednessAndOpenEnds) {
    // The open-end limits at both ends turn the outer bins into one-sided ones, so their labels
    // show only the inner limit.
    RealVector limits = Column({-kOpenEndLimit, 2, 5, kOpenEndLimit});
    std::vector<std::string> labels;
    const UnEqualSpacedGrid left(limits, 0, 1, 0, nullptr);
    ASSERT_TRUE(left.MakeLabels(labels, true, "g.10"));
    EXPECT_EQ(labels, (std::vector<std::string>{"NA", "< 2", "[2, 5)", ">= 5"}));
    const UnEqualSpacedGrid right(limits, 1, 0, 0, nullptr);
    // The vector still holds the four labels of the left-closed grid. With the second argument
    // true it is resized to the three bins of this grid, which has no NA bin. With false, as
    // below, a vector of the wrong size is refused.
    ASSERT_TRUE(right.MakeLabels(labels, true, "g.10"));
    EXPECT_EQ(labels, (std::vector<std::string>{"<= 2", "(2, 5]", "> 5"}));
    std::vector<std::string> wrongSize(1);
    EXPECT_FALSE(right.MakeLabels(wrongSize, false, "g.10"));
    EXPECT_EQ(ErrorCode(), kErrorSizeMismatch);
}

TEST_F(BinGridTest, LimitGridsRefuseMissingLimitsAndTooFewOfThem) {
    // Limits are edges, so n of them bound n - 1 bins and a single one bounds none.
    RealVector one = Column({1});
    UnEqualSpacedGrid single(one, 0, 0, 0, nullptr);
    EXPECT_EQ(ErrorCode(), kErrorTooFewCategories);
    EXPECT_EQ(Detail(), "defined by limit values");
    ClearError();
    RealVector missing = Column({1, NA, 3});
    UnEqualSpacedGrid withNA(missing, 0, 0, 0, nullptr);
    EXPECT_EQ(ErrorCode(), kErrorMissingValue);
    EXPECT_EQ(Detail(), "in limit values");
}

TEST_F(BinGridTest, FitToDataTrimsAndExtendsInWholeSteps) {
    EqualSpacedGrid grid(0, 1, 100, 0, 0, 0);
    // Fitting changes start and end in place and keeps both on the grid of steps. The data end at
    // 9.7, so the end drops from 100 to 10, the first edge above them.
    EXPECT_EQ(grid.FitToData(0.3, 9.7), 1);
    EXPECT_DOUBLE_EQ(grid.start, 0);
    EXPECT_DOUBLE_EQ(grid.end, 10);
    EqualSpacedGrid narrow(2, 0.5, 3, 0, 0, 0);
    // Fitting also widens: four steps of 0.5 below 2 reach 0, the first edge at or below 0.2.
    EXPECT_EQ(narrow.FitToData(0.2, 4), 1);
    EXPECT_DOUBLE_EQ(narrow.start, 0);
    // 4 on a left-closed grid needs one step past it.
    EXPECT_DOUBLE_EQ(narrow.end, 4.5);
    // A minimum above the maximum returns 0 and sets an error.
    EXPECT_EQ(narrow.FitToData(5, 1), 0);
    EXPECT_EQ(ErrorCode(), kErrorInternal);
}

// The fixture and its counts:
//   x <- c(0.3,1.7,2.0,2.0,3.9,4.0,5.5,7.2,8.8,9.99,10,NA,-0.5,6)
//   w <- c(1,2,3,1,0,4,2,2,1,1,5,1,1,3); b <- seq(0,10,2)
//   as.vector(table(cut(x,b,right=FALSE,include.lowest=FALSE)))   # 2 3 2 2 2
//   as.vector(tapply(w,cut(x,b,right=FALSE,include.lowest=FALSE),sum))  # 3 4 6 5 2
//   as.vector(table(cut(x,b,right=TRUE,include.lowest=FALSE)))    # 4 2 2 1 3
//   as.vector(tapply(w,cut(x,b,right=TRUE,include.lowest=FALSE),sum))   # 7 4 5 2 7
// (R 4.2, Debian 12). 10 lies on the end of a left-closed grid and 0 on the
// start of a right-closed one: both in no bin, as cut leaves them NA.
const std::vector<double> kData = {0.3, 1.7, 2.0, 2.0, 3.9, 4.0, 5.5, 7.2, 8.8, 9.99, 10, NA, -0.5, 6};
// Weights match kData by position. The 0 on 3.9 separates the two kinds of count: that value
// counts as an observation but adds nothing to a weighted bin. The weights total 27, and the
// left-closed bins hold 20, since 10, NA and -0.5 carry the other 7.
const std::vector<double> kWeights = {1, 2, 3, 1, 0, 4, 2, 2, 1, 1, 5, 1, 1, 3};

TEST_F(BinGridTest, CountsEqualCutOnSortedAndUnsortedIndexes) {
    const struct {
        int rightClosed;
        bool weighted;
        std::vector<double> counts;
    } cases[] = {
        {0, false, {2, 3, 2, 2, 2}},
        {0, true, {3, 4, 6, 5, 2}},
        {1, false, {4, 2, 2, 1, 3}},
        {1, true, {7, 4, 5, 2, 7}},
    };
    RealVector data = Column(kData), weights = Column(kWeights);
    for (const auto& c : cases)
        for (const bool sorted : {false, true}) {
            KeyIndex index;
            index.Init(static_cast<int>(kData.size()), 0);
            // Without a key the index keeps observation order, so both orders must give the same
            // counts.
            if (sorted) index.AddVectorKey(data, false, kTieOrderObservation);
            const EqualSpacedGrid grid(0, 2, 10, c.rightClosed, 0, 0);
            const WeightedSortedData binned(data, index, c.weighted ? &weights : nullptr);
            RealVector counts;
            // CountBins sizes the result itself, as counts is passed in without being allocated.
            binned.CountBins(counts, grid);
            ASSERT_FALSE(ErrorPending());
            EXPECT_EQ(Values(counts), c.counts) << c.rightClosed << c.weighted << sorted;
        }
}

TEST_F(BinGridTest, BinValuesByIndexEdgesAndMidpointsWithTheNABin) {
    RealVector data = Column(kData);
    const struct {
        // Encoding 0 writes the bin number counted from 1, 1 the left edge, 2 the right edge and 3
        // the midpoint. The value 0.3 lies in [0, 2) and gives 1, 0, 2 and 1; the fourth value,
        // 2.0, lies in [2, 4) and gives 2, 2, 4 and 3.
        int encoding;
        double first, fourth, eleventh, twelfth;
    } cases[] = {
        {0, 1, 2, NA, 0},
        {1, 0, 2, NA, NA},
        {2, 2, 4, NA, NA},
        {3, 1, 3, NA, NA},
    };
    for (const auto& c : cases)
        for (const bool sorted : {false, true}) {
            KeyIndex index;
            index.Init(static_cast<int>(kData.size()), 0);
            if (sorted) index.AddVectorKey(data, false, kTieOrderObservation);
            const WeightedSortedData binned(data, index, nullptr);
            RealVector out;
            out.Allocate(data.length);
            // The NA bin (value 0 for a missing value) goes with the index
            // encoding.
            const EqualSpacedGrid grid(0, 2, 10, 0, c.encoding == 0, 0);
            ASSERT_TRUE(binned.AssignBins(out, grid, c.encoding));
            // Results are stored by observation, not by sorted position, so the same elements are
            // checked for both indexes.
            EXPECT_EQ(out[0], c.first);
            EXPECT_EQ(out[3], c.fourth);
            EXPECT_TRUE(std::isnan(out[10]));
            // A NaN is unequal to itself, so an expected missing result needs isnan and cannot go
            // through EXPECT_EQ.
            if (std::isnan(c.twelfth)) EXPECT_TRUE(std::isnan(out[11]));
            else EXPECT_EQ(out[11], c.twelfth);
            EXPECT_TRUE(std::isnan(out[12]));
        }
}

TEST_F(BinGridTest, EdgeWalkOverUnsortedLimitsLeavesEqualLimitsEmpty) {
    // Limits 3, 1, 2, 2 in storage order, ordered through an index.
    RealVector limits = Column({3, 1, 2, 2});
    KeyIndex limitOrder;
    limitOrder.Init(4, 0);
    limitOrder.AddVectorKey(limits, false, kTieOrderObservation);
    // Read through the index the limits are 1, 2, 2, 3, which makes the bins [1, 2), [2, 2) and
    // [2, 3). The empty middle bin still counts and keeps its number.
    const UnEqualSpacedGrid grid(limits, 0, 0, 0, limitOrder.Observations());
    ASSERT_EQ(grid.BinCount(), 3);
    RealVector data = Column({1, 1.5, 2, 2.5, 3, 0.5, 2, NA});
    // The walk over sorted values and the search in observation order.
    for (const bool sorted : {true, false}) {
        KeyIndex index;
        index.Init(data.length, 0);
        if (sorted) index.AddVectorKey(data, false, kTieOrderObservation);
        const WeightedSortedData binned(data, index, nullptr);
        RealVector out;
        out.Allocate(data.length);
        ASSERT_TRUE(binned.AssignBinsByEdges(out, grid, 0));
        const std::vector<double> got = Values(out);
        EXPECT_EQ(got[0], 1) << sorted;
        EXPECT_EQ(got[1], 1) << sorted;
        // The value 2 skips the empty bin [2, 2) and gets number 3, the bin that really contains
        // it.
        EXPECT_EQ(got[2], 3) << sorted;
        EXPECT_EQ(got[3], 3) << sorted;
        EXPECT_TRUE(std::isnan(got[4])) << sorted;  // 3 is the end of a left-closed grid
        EXPECT_TRUE(std::isnan(got[5])) << sorted;
        EXPECT_EQ(got[6], 3) << sorted;
        EXPECT_TRUE(std::isnan(got[7])) << sorted;
        const UnEqualSpacedGrid right(limits, 1, 1, 0, limitOrder.Observations());
        ASSERT_TRUE(binned.AssignBinsByEdges(out, right, 2));
        // Right-closed (1, 2], (2, 2], (2, 3]: right edges 2, 2, 3, the
        // missing value 0 in the NA bin.
        const std::vector<double> rightEdges = Values(out);
        // The value 1 lies on the open start of the first right-closed bin, so it is in no bin. It
        // stays missing even though this grid has an NA bin, which takes only missing values.
        EXPECT_TRUE(std::isnan(rightEdges[0])) << sorted;
        EXPECT_EQ(rightEdges[1], 2) << sorted;
        EXPECT_EQ(rightEdges[2], 2) << sorted;
        EXPECT_EQ(rightEdges[4], 3) << sorted;
        EXPECT_EQ(rightEdges[7], 0) << sorted;
    }
}

TEST_F(BinGridTest, WeightsMustBeWholeNonNegativeAndNotAllZero) {
    RealVector data = Column({1, 2, 3});
    KeyIndex index;
    index.Init(3, 0);
    const struct {
        std::vector<double> weights;
        int code;
    } cases[] = {
        {{1, 1.5, 1}, kErrorNotAllowed}, {{1, -1, 1}, kErrorPositiveArgumentExpected}, {{0, 0, 0}, kErrorInsufficientObservations},
    };
    for (const auto& c : cases) {
        RealVector weights = Column(c.weights);
        // The constructor checks the weights, so the error is set before any counting method is
        // called. A single zero weight is allowed, as in the fixture above; only a total of zero
        // is refused.
        const WeightedSortedData binned(data, index, &weights);
        EXPECT_EQ(ErrorCode(), c.code);
        if (c.code == kErrorNotAllowed) {
            vstring message(GetErrorMessage());
            EXPECT_STREQ(message.c_str(), "Non-integer frequency weight values are not allowed");
        }
        ClearError();
    }
}

TEST_F(BinGridTest, DistinctValuesAndQuantileCutPoints) {
    RealVector data = Column({4, 1, 4, 2, 1, 3});
    KeyIndex index;
    index.Init(6, 0);
    index.AddVectorKey(data, false, kTieOrderObservation);
    const WeightedSortedData binned(data, index, nullptr);
    RealVector distinct;
    binned.CopyDistinctValues(distinct, 0);
    EXPECT_EQ(Values(distinct), (std::vector<double>{1, 2, 3, 4}));
    // Ordinary positions of 2 cut points among 6: (f - 0) x 6 / 2 = 3 and 6,
    // the 3rd and 6th sorted values (1 1 2 3 4 4).
    RealVector cuts;
    binned.QuantileCutPoints(cuts, 2, 1);
    EXPECT_EQ(Values(cuts), (std::vector<double>{2, 4}));
    // Rankit: 0.5 + (f - 0.5) x 3 = 2 and 5: values 1 and 4; with weights
    // 1 1 1 1 1 3 on the observations (the 3 on the value 3) the sorted
    // values weigh 1 1 1 3 1 1 over 8: positions 0.5 + (f - 0.5) x 4 = 2.5
    // and 6.5, between ranks 2-3 (1 and 2) and 6-7 (3 and 4).
    binned.QuantileCutPoints(cuts, 2, 0);
    EXPECT_EQ(Values(cuts), (std::vector<double>{1, 4}));
    // The weights follow observation order. The 3 belongs to the sixth observation, whose value 3
    // is fourth in sorted order, so the expanded sorted list is 1 1 2 3 3 3 4 4.
    RealVector weights = Column({1, 1, 1, 1, 1, 3});
    const WeightedSortedData weighted(data, index, &weights);
    weighted.QuantileCutPoints(cuts, 2, 0);
    // A position halfway between two ranks gives the mean of their values: (1 + 2) / 2 and (3 + 4)
    // / 2.
    EXPECT_EQ(Values(cuts), (std::vector<double>{1.5, 3.5}));
}

}  // namespace
