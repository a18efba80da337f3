// Group and series views: offsets from member lags, columns, slices, shifted
// vectors, products with a vector and private pointer tables.
#include "matrix/dense/observation_views.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "tests/matrix/dense/view_test_sources.h"

namespace {

// Element t holds the value t, so a number read through a shifted pointer names the observation it
// came from.
std::vector<double> Iota(int n) {
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) v[i] = i;
    return v;
}

TEST(GroupViewTest, OffsetsColumnsAndSlices) {
    // x, x(-1), x(2) over a page of 10; x lies inside padding so that the
    // lagged pointers stay within the array.
    std::vector<double> padded(14);
    for (int i = 0; i < 14; ++i) padded[i] = i - 2;  // padded[2 + t] = t
    // Indices -2 to 11 are valid through x. The lag of 1 reaches back to x[-1] at observation 0
    // and the lead of 2 reaches x[11] at observation 9.
    double* x = padded.data() + 2;
    // All three members start from the same x, so any difference between the rows of the table
    // comes from the offsets alone.
    view_test::Data group(38, {x, x, x}, 10, {0, -1, 2});
    view_test::Page page(10);
    GroupView view;
    ASSERT_TRUE(GroupView::Attach(view, group, &page));
    EXPECT_EQ(view.offsets[0], 0);
    EXPECT_EQ(view.offsets[1], -1);
    EXPECT_EQ(view.offsets[2], 2);
    EXPECT_EQ(view.largestOffset, 2);
    EXPECT_EQ(view.smallestOffset, -1);
    EXPECT_EQ(view.page, &page);
    EXPECT_FALSE(view.block.OwnsStorage());  // the table is borrowed
    EXPECT_EQ(view.table[2][3], 5.0);        // x at observation 3 + 2

    // The extra shift adds to the offset the series already has. Series 1 carries -1, so a shift
    // of 3 gives 2, and element 0 reads x at observation 2.
    SeriesView column = GroupView::Column(view, 1, 3);
    EXPECT_EQ(column.offset, 2);
    EXPECT_EQ(column[0], 2.0);

    // Both ends of the range are included, so series 1 and 2 remain and are renumbered from 0. The
    // slice makes no copy: its table points into the table of view and it holds the same offsets
    // block.
    GroupView slice = GroupView::SliceSeries(view, IndexRange(1, 2));
    EXPECT_EQ(slice.pointerCount, 2);
    EXPECT_EQ(slice.offsets[0], -1);
    EXPECT_EQ(slice.offsets[1], 2);
    EXPECT_EQ(slice.largestOffset, 2);
    EXPECT_EQ(slice.smallestOffset, -1);
    EXPECT_EQ(slice.table, view.table + 1);
    EXPECT_EQ(slice.offsetsBlock.Block(), view.offsetsBlock.Block());

    GroupView pair;
    // Series 2 and 1 are taken in that order and both move by 1: 2 + 1 = 3 and -1 + 1 = 0.
    ASSERT_TRUE(GroupView::PairShifted(pair, view, 2, 1, 1));
    EXPECT_EQ(pair.offsets[0], 3);
    EXPECT_EQ(pair.offsets[1], 0);
    EXPECT_EQ(pair.table[1][4], 4.0);  // x(-1) shifted by 1: x at 4
    GroupView::Release(pair);

    // A matrix object has no page and no offsets, shifted or not.
    view_test::Data matrix(41, {x, x}, 10);
    GroupView shifted;
    // The page passed in is not kept for a matrix object. The shifted pointers differ from those
    // the matrix holds, so the view needs a table of its own, where the plain Attach above could
    // borrow one.
    ASSERT_TRUE(GroupView::AttachShifted(shifted, matrix, 2, &page));
    EXPECT_EQ(shifted.page, nullptr);
    EXPECT_EQ(shifted.largestOffset, 2);
    EXPECT_EQ(shifted.table[0][0], 2.0);
    EXPECT_TRUE(shifted.block.OwnsStorage());
    GroupView::Release(shifted);
    GroupView::Release(view);
}

TEST(GroupViewTest, SetSeriesFromWritesEveryStepAndWidensOffsets) {
    std::vector<double> a = Iota(20);
    // Starting at a[5] leaves room on both sides: the lag of 3 begins at a[2] and the lead of 1
    // ends at a[15], both within the 20 elements.
    view_test::Data group(38, {a.data() + 5, a.data() + 5, a.data() + 5}, 10, {0, -3, 1});
    GroupView source;
    ASSERT_TRUE(GroupView::Attach(source, group, nullptr));
    GroupView target;
    // 10 is the number of observations and 7 the number of row pointers, so the offsets need 7
    // entries as well.
    ASSERT_TRUE(RowPointerMatrix::Allocate(target, 10, 7));
    std::vector<int> offsets(7, 0);
    target.offsets = offsets.data();
    // The range runs from 2 to 6 in steps of 2, so source series 0, 1 and 2 land in rows 2, 4 and
    // 6. Offsets go to the same positions: the -3 of source series 1 is found at offsets[4], and
    // the extremes of target widen to take it in.
    GroupView::SetSeriesFrom(target, IndexRange(2, 6, 2), source, nullptr);
    EXPECT_EQ(target.table[2], source.table[0]);
    EXPECT_EQ(target.table[4], source.table[1]);
    EXPECT_EQ(target.table[6], source.table[2]);
    EXPECT_EQ(offsets[4], -3);
    EXPECT_EQ(target.smallestOffset, -3);
    EXPECT_EQ(target.largestOffset, 1);
    // The vector offsets is declared after target and so is destroyed first. Clearing the pointer
    // keeps target from holding an address that is no longer valid.
    target.offsets = nullptr;
    GroupView::Release(source);
}

TEST(SeriesViewTest, ToVectorMarksObservationsThatDoNotExist) {
    std::vector<double> values = Iota(12);
    view_test::Data series(44, {values.data() + 1}, 10);  // observations 0 .. 9 hold 1 .. 10
    view_test::Page page(10);
    SeriesView lead;
    // With a lead of 2, observation t reads observation t + 2, which holds t + 3. Observations 8
    // and 9 would need 10 and 11, beyond the 10 that exist. Memory does go on to values[11], so it
    // is the observation count that decides what is missing.
    SeriesView::Attach(lead, series, 2, &page);
    RealVector ahead = SeriesView::ToVector(lead, false);
    ASSERT_EQ(ahead.length, 10);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ahead[i], i + 3.0);
    EXPECT_TRUE(IsMissing(ahead[8]) && IsMissing(ahead[9]));

    SeriesView lag;
    // Observation 0 would need observation -1 and comes back missing, although values[0] lies just
    // before the series in memory. The rule holds without a page too.
    SeriesView::Attach(lag, series, -1, nullptr);
    RealVector behind = SeriesView::ToVector(lag, false);
    EXPECT_TRUE(IsMissing(behind[0]));
    EXPECT_EQ(behind[1], 1.0);

    SeriesView plain;
    SeriesView::Attach(plain, series, 0, &page);
    // With true, the vector of an unshifted series points at the data of the series itself, so it
    // must not outlive them and writing to it changes them. With false the vector has its own
    // copy.
    RealVector shared = SeriesView::ToVector(plain, true);
    EXPECT_EQ(shared.data, values.data() + 1);
    RealVector copied = SeriesView::ToVector(plain, false);
    EXPECT_NE(copied.data, values.data() + 1);
    EXPECT_EQ(copied[9], 10.0);

    // Observations 0 and 9 hold 1 and 10, so their mean is 11 / 2 = 5.5.
    std::vector<int> listStorage = {0, 9};
    EXPECT_EQ(MeanAtObs(plain, IntVector::Wrap(listStorage.data(), 2)), 5.5);
}

TEST(GroupViewTest, MultiplyVectorAtListedObservations) {
    // Column 0 holds t and column 1 holds 1, so with b = (2, -1) the product at observation t is
    // 2t - 1.
    std::vector<double> x0 = Iota(500), x1(500, 1.0);
    view_test::Data matrix(41, {x0.data(), x1.data()}, 500);
    GroupView view;
    ASSERT_TRUE(GroupView::Attach(view, matrix, nullptr));
    std::vector<double> bStorage = {2.0, -1.0};
    RealVector b;
    b.data = bStorage.data();
    b.length = 2;
    // beta = 0 does not read y: the NA already there disappears.
    std::vector<double> y(300, NA);
    RealVector yv;
    yv.data = y.data();
    yv.length = 300;
    std::vector<int> observations;
    // The list starts at 100, so positions in y and observations in the matrix differ and a mix-up
    // of the two shows.
    for (int t = 0; t < 300; ++t) observations.push_back(t + 100);
    IntVector xObs = IntVector::Wrap(observations.data(), 300);
    // Without a list of positions, results fill y in the order of xObs: y[t] belongs to
    // observation t + 100. For t = 0 this gives 0.5 * (200 - 1) = 99.5.
    GroupView::MultiplyVector(yv, nullptr, view, &xObs, b, 0.5, 0.0);
    for (int t = 0; t < 300; ++t) ASSERT_EQ(y[t], 0.5 * (2.0 * (t + 100) - 1.0)) << t;
    // beta = 1 adds to the old y at the listed positions only.
    std::vector<int> positions = {299, 0};
    IntVector yPos = IntVector::Wrap(positions.data(), 2);
    // Only the first two entries are wrapped, observations 100 and 101. They pair with positions
    // 299 and 0 in turn, so y[299] grows by 199 to 597.5 and y[0] by 201 to 300.5.
    IntVector twoObs = IntVector::Wrap(observations.data(), 2);
    GroupView::MultiplyVector(yv, &yPos, view, &twoObs, b, 1.0, 1.0);
    EXPECT_EQ(y[299], 0.5 * (2.0 * 399 - 1.0) + (2.0 * 100 - 1.0));
    EXPECT_EQ(y[0], 0.5 * (2.0 * 100 - 1.0) + (2.0 * 101 - 1.0));
    GroupView::Release(view);
}

TEST(RowPointerMatrixTest, MakePrivateCopiesABorrowedTableOnce) {
    std::vector<double> a = Iota(3), b = Iota(3);
    view_test::Data matrix(41, {a.data(), b.data()}, 3);
    RowPointerMatrix view;
    RowPointerMatrix::FromObject(view, matrix, false);
    double* const* borrowed = matrix.GetDataPointers();
    EXPECT_EQ(view.table, borrowed);
    // Only the pointers are copied: the new table still leads to the same columns, so values
    // written through it reach the matrix.
    ASSERT_TRUE(RowPointerMatrix::MakePrivate(view));
    EXPECT_NE(view.table, borrowed);
    EXPECT_EQ(view.table[1], b.data());
    double** privateTable = view.table;
    // A table that the view alone holds is left as it is, so a repeated call succeeds without
    // another copy.
    ASSERT_TRUE(RowPointerMatrix::MakePrivate(view));
    EXPECT_EQ(view.table, privateTable);
    // A copy of the view shares the table: making it private copies again.
    RowPointerMatrix copy = view;
    ASSERT_TRUE(RowPointerMatrix::MakePrivate(copy));
    EXPECT_NE(copy.table, view.table);

    RowPointerMatrix joined;
    // The result has 2 + 2 pointers. Both inputs list a and then b, so the last one is b again.
    ASSERT_TRUE(RowPointerMatrix::Concatenate(joined, view, copy));
    EXPECT_EQ(joined.pointerCount, 4);
    EXPECT_EQ(joined.table[3], b.data());
}

TEST(GroupViewTest, CommonMissingPattern) {
    std::vector<double> a = {1, NA, 3, NA}, b = {2, NA, NA, NA};
    view_test::Data matrix(41, {a.data(), b.data()}, 4);
    GroupView view;
    ASSERT_TRUE(GroupView::Attach(view, matrix, nullptr));
    // A row agrees when its columns are all present or all missing. Row 2 has 3 against NA and is
    // the one that breaks the pattern, so the answer depends on whether it is listed.
    std::vector<int> agreeing = {0, 1, 3}, all = {0, 1, 2, 3};
    EXPECT_TRUE(view.HasCommonMissingPattern(IntVector::Wrap(agreeing.data(), 3)));
    EXPECT_FALSE(view.HasCommonMissingPattern(IntVector::Wrap(all.data(), 4)));
    GroupView::Release(view);
}

TEST(FilterObsUsableTest, PresentAndExistingShiftedObservations) {
    std::vector<double> values = {1, 2, NA, 4, 5};
    view_test::Data series(41, {values.data()}, 5);  // no page: tested on its length
    std::vector<int> storage = {0, 1, 2, 3, 4};
    IntVector obs = IntVector::Wrap(storage.data(), 5);
    // The list is reduced in place and keeps its order. What counts is the value at t + 1, not at
    // t: observation 2 is itself missing but stays, because observation 3 holds 4.
    FilterObsUsable(obs, series, 1);
    // Observation 4 has no lead; observation 1 leads to the missing value.
    ASSERT_EQ(obs.length, 3);
    EXPECT_EQ(obs[0], 0);
    EXPECT_EQ(obs[1], 2);
    EXPECT_EQ(obs[2], 3);
}

}  // namespace
