// Category dimension sets, their views and cursors, the selection of one
// cell's observations, and the label providers' texts.
#include "data/categories/category_dims.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/categories/category_labels.h"
#include "data/categories/category_source.h"

namespace {

// Gathers the cell offsets in walking order. InitWhole already stands on a cell and even a set
// without dimensions has one, so the offset is taken before Next is asked. For a view with fixed
// dimensions the offsets count from the view's own base, and the caller adds BaseOffset.
std::vector<int> Offsets(const CategoryDims& dims) {
    CellCursor cursor;
    cursor.InitWhole(dims);
    std::vector<int> offsets;
    do offsets.push_back(cursor.Offset());
    while (cursor.Next());
    return offsets;
}

TEST(CategoryDimsTest, DimensionsStridesAndViews) {
    // Without dimensions the product of the slot counts is the empty product 1, not 0.
    CategoryDims empty;
    EXPECT_EQ(empty.CellCount(), 1);
    const int sizes[] = {3, 4};
    CategoryDims dims = CategoryDims::FromSizes(sizes, 2);
    // kDimInsertFirst puts the new dimension ahead of the two that are there, so the sizes 3 and 4
    // move to positions 1 and 2 and their strides double.
    ASSERT_TRUE(dims.AddDimension(2, kDimInsertFirst, nullptr));
    EXPECT_EQ(dims.Count(), 3);
    const int slots[] = {2, 3, 4}, strides[] = {1, 2, 6, 24};
    for (int d = 0; d < 3; ++d) EXPECT_EQ(dims.SlotCount(d), slots[d]);
    // This loop runs one past the last dimension. A stride is the product of the slot counts
    // before it: 1, then 2, 2 * 3 = 6 and 6 * 4 = 24, so the extra last entry equals the cell
    // count.
    for (int d = 0; d < 4; ++d) EXPECT_EQ(dims.Stride(d), strides[d]);
    EXPECT_EQ(dims.CellCount(), 24);
    // Overflow of the cell count changes nothing.
    EXPECT_FALSE(dims.AddDimension(1 << 30, 0, nullptr));
    // The refused dimension would make 24 * 2^30 = 25769803776 cells, more than a 32-bit int
    // holds.
    EXPECT_EQ(dims.Count(), 3);

    const int small[] = {2, 3};
    const CategoryDims table = CategoryDims::FromSizes(small, 2);
    // The first dimension runs fastest, so a walk over the whole table meets the offsets in
    // ascending order.
    EXPECT_EQ(Offsets(table), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    CellCursor cursor;
    cursor.InitWhole(table);
    EXPECT_FALSE(cursor.IsAtAllSlot());
    // Every entry free: the same table; every entry fixed: one cell.
    EXPECT_EQ(table.FixDimensions({-1, -1}).CellCount(), 6);
    // With strides 1 and 2, slots 1 and 2 give the base offset 1 * 1 + 2 * 2 = 5. Nothing is left
    // free, so one cell remains.
    const CategoryDims one = table.FixDimensions({1, 2});
    EXPECT_EQ(one.CellCount(), 1);
    EXPECT_EQ(one.BaseOffset(), 5);
    // Fixing dimension 0 at slot 1 walks 1, 3, 5 of the full table.
    const CategoryDims column = table.FixDimensions({1, -1});
    std::vector<int> cells;
    // The base is 1 and the free dimension has stride 2, so the relative offsets 0, 2, 4 become 1,
    // 3, 5.
    for (int offset : Offsets(column)) cells.push_back(column.BaseOffset() + offset);
    EXPECT_EQ(cells, (std::vector<int>{1, 3, 5}));
    // A permutation keeps the strides with their dimensions.
    const CategoryDims swapped = table.Permute({1, 0}, false);
    EXPECT_EQ(swapped.SlotCount(0), 3);
    EXPECT_EQ(swapped.Stride(0), 2);
    // The dimension of 3 slots and stride 2 now runs fastest: 0, 2, 4 for slot 0 of the other one,
    // then 1, 3, 5 for its slot 1.
    EXPECT_EQ(Offsets(swapped), (std::vector<int>{0, 2, 4, 1, 3, 5}));
}

TEST(CategoryDimsTest, SelectCellObservationsMatchesFixedDimensionsOnly) {
    // Two dimensions of 2 categories plus an All slot each.
    CategoryCoding coding(6);
    // Three slots are asked for because the count includes the All slot, which is the last one,
    // slot 2.
    coding.dims.AddDimension(3, kDimAllSlot, nullptr);
    coding.dims.AddDimension(3, kDimAllSlot, nullptr);
    const int a[] = {0, 1, 0, 1, 0, 1}, b[] = {0, 0, 1, 1, 1, 0};
    // A cell code is the sum of slot times stride, here with strides 1 and 3, which gives 0, 1, 3,
    // 4, 3, 1. No observation is coded into an All slot, so a match on the plain code would find
    // nothing for a margin; there the dimension at its All slot has to be left out of the
    // comparison.
    for (int i = 0; i < 6; ++i) coding.cells[static_cast<size_t>(i)] = a[i] + 3 * b[i];
    const std::vector<double> values = {10, 11, 12, 13, 14, 15};
    const struct {
        int slotA, slotB;
        std::vector<double> expected;
    } cases[] = {
        {0, 1, {12, 14}},
        {1, 0, {11, 15}},
        {2, 1, {12, 13, 14}},
        {1, 2, {11, 13, 15}},
        {2, 2, {10, 11, 12, 13, 14, 15}},
    };
    for (const auto& c : cases) {
        CellCursor cursor;
        cursor.InitWhole(coding.dims);
        cursor.SetSlot(0, c.slotA);
        cursor.SetSlot(1, c.slotB);
        // One dimension at its All slot, slot 2 here, is enough to make the cell a margin.
        EXPECT_EQ(cursor.IsAtAllSlot(), c.slotA == 2 || c.slotB == 2);
        std::vector<double> out;
        SelectCellObservations(&out, values.data(), 1, coding, cursor);
        EXPECT_EQ(out, c.expected) << c.slotA << "," << c.slotB;
    }
}

// Returns one slot's label as a string of its own. The buffer is read up to its terminator, so
// GetLabel must leave one even when the text does not fit; a small size lets a test ask for that
// case.
std::string Label(const DimLabelInfo& labels, int slot, uint32_t flags = 0, int size = 64) {
    std::vector<char> buffer(static_cast<size_t>(size));
    labels.GetLabel(buffer.data(), size, slot, flags);
    return buffer.data();
}

TEST(CategoryLabelsTest, QuantileAndRangeSlots) {
    ArrayCategorySource x("X", std::vector<double>{1, 2, 3});
    // With the missing slot first, the quantiles start at slot 1 and the All slot stays at the
    // end. Descending order turns round the quantiles alone, and without kDimMissingFirst the NA
    // slot follows them.
    const uint32_t naFirstAll = kDimEmptyMissingSlot | kDimMissingFirst | kDimAllSlot;
    const struct {
        uint32_t flags;
        std::vector<std::string> texts;
    } quantiles[] = {
        {naFirstAll, {"NA", "Q1", "Q2", "Q3", "Q4", "All"}},
        {naFirstAll | kDimDescending, {"NA", "Q4", "Q3", "Q2", "Q1", "All"}},
        {kDimEmptyMissingSlot, {"Q1", "Q2", "Q3", "Q4", "NA"}},
    };
    for (const auto& c : quantiles) {
        SeriesQuantileLabels labels(&x, 4, c.flags);
        for (size_t s = 0; s < c.texts.size(); ++s) EXPECT_EQ(Label(labels, static_cast<int>(s)), c.texts[s]);
    }
    // Nine characters would hold "Q1" and its terminator, yet the label comes out empty: the
    // provider needs more room than the finished text takes.
    EXPECT_EQ(Label(SeriesQuantileLabels(&x, 4, 0), 0, 0, 9), "");

    const struct {
        uint32_t flags;
        std::vector<std::string> texts;
    } ranges[] = {
        {0, {"[-Inf,0)", "[0,10)", "[10,+Inf)"}},
        {kDimClosedRight, {"(-Inf,0]", "(0,10]", "(10,+Inf]"}},
    };
    for (const auto& c : ranges) {
        // The two breaks and the two outer ends make three ranges. Each break belongs to the range
        // above it, or with kDimClosedRight to the one below, and the infinite ends take the same
        // bracket as the finite ones.
        SeriesRangeLabels labels(&x, {0, 10}, -INFINITY, INFINITY, c.flags);
        for (size_t s = 0; s < c.texts.size(); ++s) EXPECT_EQ(Label(labels, static_cast<int>(s)), c.texts[s]);
    }
    char full[32];
    SeriesRangeLabels range(&x, {0, 10}, -INFINITY, INFINITY, 0);
    // The full label puts the source's name before the range; GetLabel gives the range alone.
    range.GetFullLabel(full, sizeof full, 1, 0);
    EXPECT_STREQ(full, "X [0,10)");
}

TEST(CategoryLabelsTest, CaseCodesAndStatisticTitles) {
    const struct {
        const char* text;
        int code;
        const char* expected;
    } cases[] = {{"new york", 4, "New York"}, {"new york", 1, "NEW YORK"}, {"New York", 2, "new york"},
                 {"new york", 0, "new york"}, {"o'neil mc-gee", 4, "O'Neil Mc-Gee"}};
    for (const auto& c : cases) {
        std::string text = c.text;
        // The text is changed in place and keeps its length. Code 1 gives capitals, 2 small
        // letters, 0 no change, and 4 a capital at each word start, where an apostrophe or a
        // hyphen also begins a word, as in "O'Neil Mc-Gee".
        ApplyLabelCase(text.data(), static_cast<int>(text.size()), c.code);
        EXPECT_EQ(text, c.expected);
    }
    char buffer[64];
    // No single name fits a title over two series, so the general word stands in; with one series
    // the title is that series' name.
    NvMatrixColumnLabels two({"X", "Y"}, {"X", "Y"}, 18, 0);
    two.GetTitle(buffer, sizeof buffer, kLabelStatisticWording);
    EXPECT_STREQ(buffer, "Categorization");
    NvMatrixColumnLabels single({"X"}, {"X"}, 18, 0);
    single.GetTitle(buffer, sizeof buffer, kLabelStatisticWording);
    EXPECT_STREQ(buffer, "X");
    // For statistic 10 the last argument is the probability, written as a percentage: 0.25 becomes
    // 25. The title uses the plural, a column's label the singular.
    NvMatrixColumnLabels quartile({"X"}, {"X"}, 10, 0.25);
    quartile.GetTitle(buffer, sizeof buffer, kLabelStatisticWording);
    EXPECT_STREQ(buffer, "25 Quantiles");
    // A probability of 0.5 is still worded as a quantile, not as a median, which has a statistic
    // code of its own.
    NvMatrixColumnLabels median({"X"}, {"X"}, 10, 0.5);
    median.GetLabel(buffer, sizeof buffer, 0, kLabelStatisticWording);
    EXPECT_STREQ(buffer, "50 Quantile of X");
    NvMatrixColumnLabels means({"X"}, {"X"}, 0, 0);
    means.GetLabel(buffer, sizeof buffer, 0, kLabelStatisticWording);
    EXPECT_STREQ(buffer, "Mean of X");
}

TEST(CategoryLabelsTest, CellLabelsAndPanelTitles) {
    // SEX (1, 2) and REGION (1, 2) and the means of one series Y.
    ArrayCategorySource sex("SEX", std::vector<double>{1, 2});
    ArrayCategorySource region("REGION", std::vector<double>{1, 2});
    CategoryDims dims;
    // Slot s is labelled with the source's value at offset s of the list, so the list is what ties
    // slots to observations.
    dims.AddDimension(2, 0, std::make_shared<SeriesOffsetLabels>(&sex, std::vector<int>{0, 1}));
    dims.AddDimension(2, 0, std::make_shared<SeriesOffsetLabels>(&region, std::vector<int>{0, 1}));
    dims.AddDimension(1, 0, std::make_shared<NvMatrixColumnLabels>(std::vector<std::string>{"Y"},
                                                                   std::vector<std::string>{"Y"}, 0, 0.0));
    // Slot 0 of SEX holds the value 1 and slot 1 of REGION the value 2; the third dimension has
    // one slot, the column Y.
    const int slots[] = {0, 1, 0};
    char buffer[128];
    dims.CellLabelAll(buffer, sizeof buffer, slots, 0, 0);
    EXPECT_STREQ(buffer, "SEX=1, REGION=2, Y");
    dims.CellLabelAll(buffer, sizeof buffer, slots, kLabelBlankJoin, 0);
    EXPECT_STREQ(buffer, "SEX=1 REGION=2 Y");
    // Across REGION, within SEX: the panel of region 2.
    const std::vector<uint8_t> across = {0, 1, 0}, within = {1, 0, 1};
    // The two masks split the dimensions between them. An across dimension is named with its
    // current value, a within dimension by its name alone, so the SEX slot does not show in the
    // title.
    dims.CellTitle(buffer, sizeof buffer, slots, &across, true, &within, true, 0, 0);
    EXPECT_STREQ(buffer, "Means by SEX for REGION=2");
    // A text factor shows its values alone unless the title is asked for.
    ArrayCategorySource city("CITY", std::vector<std::string>{"Oslo", "Rome"});
    // The list holds offset 1 alone, so slot 0 is the second value, "Rome".
    SeriesOffsetLabels cities(&city, {1});
    cities.GetFullLabel(buffer, sizeof buffer, 0, 0);
    EXPECT_STREQ(buffer, "Rome");
    cities.GetFullLabel(buffer, sizeof buffer, 0, kLabelShowTitle);
    EXPECT_STREQ(buffer, "CITY=Rome");
}

TEST(CategoryLabelsTest, DistinctNumbersShareOneDecimalLayout) {
    const struct {
        std::vector<double> values;
        std::vector<std::string> texts;
    } cases[] = {
        {{1, 2, 3}, {"1", "2", "3"}},
        {{0.5, 1.25}, {"0.50", "1.25"}},
        {{0, 100, 2000}, {"0", "100", "2000"}},
    };
    for (const auto& c : cases) {
        ArrayCategorySource x("X", c.values);
        std::vector<int> offsets;
        for (size_t i = 0; i < c.values.size(); ++i) offsets.push_back(static_cast<int>(i));
        // The layout is settled over all the listed offsets together: 1.25 needs two decimals, so
        // 0.5 is written "0.50". Whole numbers get no decimals and no padding to a common width.
        SeriesOffsetLabels labels(&x, offsets);
        for (size_t s = 0; s < c.texts.size(); ++s) EXPECT_EQ(Label(labels, static_cast<int>(s)), c.texts[s]);
    }
}

}  // namespace
