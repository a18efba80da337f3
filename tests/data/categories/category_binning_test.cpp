// Binning factors into category dimensions: quantile groups with ties and
// closing, range bins over user and automatic edges (negative edges too),
// distinct values with missing-value slots, and the automatic choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/categories/category_dims.h"
#include "data/categories/category_labels.h"
#include "data/categories/category_source.h"

namespace {

struct Binned {
    bool added = false;
    std::vector<int> cells;  // the slot of every observation
    std::vector<std::string> labels;
    uint32_t flags = 0;
};

Binned Bin(const CategorySource& source, int n, int type, int count, const std::vector<double>* user, uint32_t flags) {
    CategoryCoding coding(n);
    std::vector<int> map(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) map[static_cast<size_t>(i)] = i;
    std::vector<int> positions = map;
    Binned out;
    out.flags = flags;
    out.added = coding.AddSeriesDimension(source, positions, map.data(), type, count, user, &out.flags);
    if (!out.added) return out;
    out.cells = coding.cells;
    for (int s = 0; s < coding.dims.SlotCount(0); ++s) {
        char buffer[64];
        coding.dims.Labels(0)->GetFullLabel(buffer, sizeof buffer, s, coding.dims.Flags(0));
        out.labels.push_back(buffer);
    }
    return out;
}

std::vector<int> SlotSizes(const Binned& b) {
    std::vector<int> sizes(b.labels.size(), 0);
    for (int cell : b.cells) ++sizes[static_cast<size_t>(cell)];
    return sizes;
}

std::vector<double> Range(int from, int to) {
    std::vector<double> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

TEST(CategoryBinningTest, QuantileGroupsNeverSplitATie) {
    const struct {
        std::vector<double> values;
        int groups;
        uint32_t flags;
        std::vector<int> sizes;
    } cases[] = {
        // Cuts at 3, 5.5 and 8: the value at an exact cut rank goes up when
        // closed on the left, down when closed on the right.
        {Range(1, 10), 4, kDimMissingNotApart, {2, 3, 2, 3}},
        {Range(1, 10), 4, kDimMissingNotApart | kDimClosedRight, {3, 2, 3, 2}},
        // The cut at 3.5 is the middle rank of the block of 2s.
        {{1, 2, 2, 2, 2, 3}, 2, kDimMissingNotApart, {1, 5}},
        {{1, 2, 2, 2, 2, 3}, 2, kDimMissingNotApart | kDimClosedRight, {5, 1}},
        // Descending: the highest group first.
        {Range(1, 10), 4, kDimMissingNotApart | kDimDescending, {3, 2, 3, 2}},
    };
    for (const auto& c : cases) {
        ArrayCategorySource x("X", c.values);
        const Binned b = Bin(x, static_cast<int>(c.values.size()), kBinQuantiles, c.groups, nullptr, c.flags);
        ASSERT_TRUE(b.added);
        EXPECT_EQ(SlotSizes(b), c.sizes);
    }
    // Descending puts value 10 in the first slot, labelled from the top.
    ArrayCategorySource x("X", Range(1, 10));
    const Binned down = Bin(x, 10, kBinQuantiles, 4, nullptr, kDimMissingNotApart | kDimDescending);
    EXPECT_EQ(down.cells[9], 0);
    EXPECT_EQ(down.labels[0], "X Q4");
}

// Many values are grouped by selections around the cuts, not by a full
// sort: every observation must still land in the group a sort gives it.
// The reference sorts the values, counts the groups of the sorted values
// and, as a tied block is never split, gives each value one group.
TEST(CategoryBinningTest, QuantileGroupsOfManyValuesMatchASortedReference) {
    const struct {
        int n;
        int distinct;  // 0: continuous values
        int groups;
        std::vector<double> fractions;
        uint32_t flags;
    } cases[] = {
        {5000, 0, 7, {}, kDimMissingNotApart},
        {5000, 12, 5, {}, kDimMissingNotApart},
        {5000, 12, 5, {}, kDimMissingNotApart | kDimClosedRight},
        {4000, 3, 10, {}, kDimMissingNotApart},
        {6000, 40, 0, {0.1, 0.25, 0.5, 0.9}, kDimMissingNotApart | kDimDescending},
        {6000, 40, 0, {0.9, 0.5, 0.1}, kDimMissingNotApart},
    };
    std::mt19937 generator(20261217);
    for (const auto& c : cases) {
        std::vector<double> values(static_cast<size_t>(c.n));
        for (double& v : values)
            v = c.distinct > 0 ? static_cast<double>(generator() % static_cast<unsigned>(c.distinct))
                               : static_cast<double>(generator()) / 4294967296.0;
        ArrayCategorySource x("X", values);
        const std::vector<double>* user = c.fractions.empty() ? nullptr : &c.fractions;
        const Binned b = Bin(x, c.n, kBinQuantiles, c.groups, user, c.flags);
        ASSERT_TRUE(b.added);
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> counts = QuantileGroupCounts(sorted.data(), c.n, c.groups, user, c.flags);
        // Descending or top-down groups count from the highest value.
        const bool fromTop = c.fractions.size() >= 2 && c.fractions[1] < c.fractions[0];
        const bool down = fromTop != ((c.flags & kDimDescending) != 0);
        if (down) std::reverse(sorted.begin(), sorted.end());
        std::map<double, int> groupOf;
        size_t at = 0;
        for (int g = 0; g < static_cast<int>(counts.size()); ++g)
            for (int k = 0; k < counts[static_cast<size_t>(g)]; ++k, ++at) {
                const auto [it, added] = groupOf.emplace(sorted[at], g);
                ASSERT_TRUE(added || it->second == g) << "the reference split a tie";
            }
        int wrong = 0;
        for (int i = 0; i < c.n; ++i) wrong += b.cells[static_cast<size_t>(i)] != groupOf[values[static_cast<size_t>(i)]];
        EXPECT_EQ(wrong, 0) << "n " << c.n << ", distinct " << c.distinct << ", groups " << c.groups;
    }
}

TEST(CategoryBinningTest, MissingValuesFormASlotOrAnEmptyOne) {
    std::vector<double> values = Range(1, 8);
    values.push_back(NA);
    ArrayCategorySource x("X", values);
    // Missing values without the empty-slot flag: an NA slot holding them.
    const Binned withNA = Bin(x, 9, kBinQuantiles, 4, nullptr, 0);
    ASSERT_TRUE(withNA.added);
    EXPECT_TRUE(withNA.flags & kDimMissingIsCategory);
    EXPECT_EQ(withNA.labels, (std::vector<std::string>{"X Q1", "X Q2", "X Q3", "X Q4", "X NA"}));
    EXPECT_EQ(withNA.cells[8], 4);
    // No missing value, with the empty-slot flag: five slots, the last empty.
    ArrayCategorySource full("X", Range(1, 8));
    const Binned empty = Bin(full, 8, kBinQuantiles, 4, nullptr, kDimEmptyMissingSlot);
    EXPECT_EQ(SlotSizes(empty), (std::vector<int>{2, 2, 2, 2, 0}));
    // Distinct values with the NA slot first and an All slot.
    const Binned distinct = Bin(x, 9, kBinDistinct, 0, nullptr, kDimMissingFirst | kDimAllSlot);
    EXPECT_EQ(distinct.labels.front(), "X=NA");
    EXPECT_EQ(distinct.labels[3], "X=3");
    EXPECT_EQ(distinct.labels.back(), "X=All");
    EXPECT_EQ(distinct.cells[8], 0);
    EXPECT_EQ(distinct.cells[2], 3);
}

TEST(CategoryBinningTest, RangeBinsOverUserEdges) {
    const std::vector<double> edges = {0, 10};
    const struct {
        std::vector<double> values;
        uint32_t flags;
        std::vector<int> sizes;
        std::vector<std::string> labels;
    } cases[] = {
        {{-5, 0, 5, 10, 15}, kDimMissingNotApart, {1, 2, 2}, {"X [-Inf,0)", "X [0,10)", "X [10,+Inf)"}},
        {{-5, 0, 5, 10, 15}, kDimMissingNotApart | kDimClosedRight, {2, 2, 1}, {"X (-Inf,0]", "X (0,10]", "X (10,+Inf]"}},
    };
    for (const auto& c : cases) {
        ArrayCategorySource x("X", c.values);
        const Binned b = Bin(x, 5, kBinRanges, 3, &edges, c.flags);
        ASSERT_TRUE(b.added);
        EXPECT_EQ(SlotSizes(b), c.sizes);
        EXPECT_EQ(b.labels, c.labels);
    }
}

TEST(CategoryBinningTest, EdgeToleranceFollowsTheEdgesSide) {
    // A value a rounding above a negative edge still counts with the edge
    // when the bins close on the right, and one a rounding below it with
    // the upper bin when they close on the left.
    const double edge = -0.3;
    const double above = std::nextafter(edge, 1.0), below = std::nextafter(edge, -1.0);
    const struct {
        double value;
        bool closedRight;
        int lowerCount;
    } cases[] = {{edge, true, 1}, {above, true, 1}, {edge, false, 0}, {below, false, 0},
                 {-0.2, true, 0}, {-0.4, false, 1}};
    for (const auto& c : cases) {
        int position = 0;
        double value = c.value;
        EXPECT_EQ(PartitionAtEdge(1, &position, &value, edge, c.closedRight, 3 * std::ldexp(1.0, -52)), c.lowerCount)
            << c.value << (c.closedRight ? " right" : " left");
    }
}

TEST(CategoryBinningTest, AutomaticBinning) {
    // 30 observations: distinct values up to (30 + 1) / 2 = 15, else five
    // quantile groups of six.
    std::vector<double> twelve, twenty;
    for (int i = 0; i < 30; ++i) {
        twelve.push_back(i % 12);
        twenty.push_back(i % 20);
    }
    ArrayCategorySource a("A", twelve), b("B", twenty);
    EXPECT_EQ(Bin(a, 30, kBinAutomatic, 0, nullptr, kDimMissingNotApart).labels.size(), 12u);
    const Binned q = Bin(b, 30, kBinAutomatic, 0, nullptr, kDimMissingNotApart);
    EXPECT_EQ(q.labels.front(), "B Q1");
    EXPECT_EQ(q.labels.size(), 5u);
    // Texts take distinct values whatever their number.
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) names.push_back("n" + std::to_string(i));
    ArrayCategorySource t("T", names);
    EXPECT_EQ(Bin(t, 30, kBinAutomatic, 0, nullptr, kDimMissingNotApart).labels.size(), 30u);
    // Automatic range bins of 0 .. 99 into at most 5: widths of 20.
    ArrayCategorySource r("R", Range(0, 99));
    const Binned ranges = Bin(r, 100, kBinRanges, 5, nullptr, kDimMissingNotApart);
    EXPECT_EQ(ranges.labels.front(), "R [0,20)");
    EXPECT_EQ(SlotSizes(ranges), (std::vector<int>{20, 20, 20, 20, 20}));
}

TEST(CategoryBinningTest, DistinctValuesInEitherOrder) {
    const struct {
        uint32_t flags;
        std::vector<int> cells;
        std::vector<std::string> labels;
    } cases[] = {
        {kDimMissingNotApart, {2, 0, 1, 0, 2, 1}, {"X=1", "X=2", "X=3"}},
        {kDimMissingNotApart | kDimDescending, {0, 2, 1, 2, 0, 1}, {"X=3", "X=2", "X=1"}},
    };
    ArrayCategorySource x("X", std::vector<double>{3, 1, 2, 1, 3, 2});
    for (const auto& c : cases) {
        const Binned b = Bin(x, 6, kBinDistinct, 0, nullptr, c.flags);
        EXPECT_EQ(b.cells, c.cells);
        EXPECT_EQ(b.labels, c.labels);
    }
}

TEST(CategoryBinningTest, EmptyTextsKeptAsACategoryReadBlank) {
    // With missing values not set apart the empty text is one of the
    // values; texts show no title by default.
    ArrayCategorySource t("T", std::vector<std::string>{"b", "", "a", ""});
    const Binned b = Bin(t, 4, kBinDistinct, 0, nullptr, kDimMissingNotApart);
    ASSERT_TRUE(b.added);
    EXPECT_EQ(b.labels, (std::vector<std::string>{"<blank>", "a", "b"}));
    EXPECT_EQ(b.cells, (std::vector<int>{2, 0, 1, 0}));
    // Set apart, they are the NA slot.
    EXPECT_EQ(Bin(t, 4, kBinDistinct, 0, nullptr, 0).labels, (std::vector<std::string>{"a", "b", "NA"}));
}

TEST(CategoryBinningTest, TextsCannotBeBinnedByValue) {
    ArrayCategorySource t("T", std::vector<std::string>{"a", "b"});
    for (int type : {kBinQuantiles, kBinRanges}) {
        EXPECT_FALSE(Bin(t, 2, type, 2, nullptr, 0).added);
        EXPECT_EQ(ErrorCode(), kErrorAlphaNotBinnable);
        ClearError();
    }
}

}  // namespace

namespace {

TEST(CategoryBinningTest, CategoriesUseTheValuesThemselves) {
    // Values closer than a 16-bit step of their range stay apart, and a
    // range edge splits them where the values lie.
    ArrayCategorySource x("X", std::vector<double>{0, 1e-9, 2e-9, 1});
    EXPECT_EQ(Bin(x, 4, kBinDistinct, 0, nullptr, kDimMissingNotApart).labels.size(), 4u);
    const std::vector<double> edge = {1.5e-9};
    EXPECT_EQ(SlotSizes(Bin(x, 4, kBinRanges, 2, &edge, kDimMissingNotApart)), (std::vector<int>{2, 2}));
}

}  // namespace
