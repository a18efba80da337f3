// Nested key passes: sorting within groups, missing keys in groups of their
// own, break bytes raised per level, text keys and shifted series keys.
#include "matrix/dense/key_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <vector>

#include "core/numbers/na.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/observation_views.h"
#include "tests/matrix/dense/view_test_sources.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Each break byte belongs to a position in the sorted list, not to an observation. Zero means the
// next entry has the same key and nonzero ends a group, so the return value 3 is the number of
// nonzero bytes.
TEST(RefineGroupsTest, OnePassWithMissingKeysLastOrFirst) {
    const double keys[] = {3, 1, 3, NA};
    // With flags 0 the sorted keys read 1, 3, 3, NA, which gives breaks 1, 0, 1 and 2 for the end
    // of the list. Descending order also turns ties around, so observation 2 comes before 0, yet
    // the missing key stays at the back.
    struct Case {
        int flags;
        std::vector<int> indices;
        Bytes breaks;
    } cases[] = {
        {0, {1, 0, 2, 3}, {1, 0, 1, 2}},
        {kKeyMissingFirst, {3, 1, 0, 2}, {1, 1, 0, 2}},
        {kKeyDescending, {2, 0, 1, 3}, {0, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        std::vector<int> indices = {0, 1, 2, 3};
        Bytes breaks = {7, 7, 7, 7};  // single-group mode ignores what is there
        // Starts at a value that no count can take, so the check below proves the call wrote it.
        int missing = -1;
        EXPECT_EQ(RefineGroupsByDoubleNA(4, indices.data(), breaks.data(), keys, c.flags, &missing), 3) << c.flags;
        EXPECT_EQ(indices, c.indices) << c.flags;
        EXPECT_EQ(breaks, c.breaks) << c.flags;
        EXPECT_EQ(missing, 1);
    }
}

// The first pass leaves observations 1, 3, 5, 7 ahead of 0, 2, 4, 6 with a break between the
// halves. The second pass must read those bytes, so the two calls cannot change places or use
// separate arrays.
TEST(RefineGroupsTest, SecondKeyRefinesOnlyInsideTheFirstKeysGroups) {
    // Keys (a, b) over 8 observations; the result must be the lexicographic
    // order with breaks 2 where a changes and 1 where only b changes.
    const double a[] = {2, 1, 2, 1, 2, 1, 2, 1};
    const double b[] = {5, 6, 4, 6, 5, 3, 4, 9};
    std::vector<int> indices = {0, 1, 2, 3, 4, 5, 6, 7};
    Bytes breaks(8, 0);
    EXPECT_EQ(RefineGroupsByDouble(8, indices.data(), breaks.data(), a, 0), 2);
    // Without kKeyRefineGroups the list would be sorted as one group by b alone and the order by a
    // would be lost. The five groups are (1,3), (1,6), (1,9), (2,4) and (2,5).
    EXPECT_EQ(RefineGroupsByDouble(8, indices.data(), breaks.data(), b, kKeyRefineGroups), 5);
    std::vector<std::pair<double, double>> sorted;
    for (int i : indices) sorted.emplace_back(a[i], b[i]);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    // Each pass raises the breaks that were already there by one. The boundary between the two
    // values of a goes from 1 to 2 and the end of the list from 2 to 3, while breaks new in this
    // pass start at 1.
    EXPECT_EQ(breaks, (Bytes{1, 0, 1, 2, 0, 1, 0, 3}));
}

// At most 41 distinct keys over 1000 observations force many ties. Only key values are compared
// here, so the order among tied observations is left open.
TEST(RefineGroupsTest, LargeListsSortLikeAStableReference) {
    std::mt19937 generator(3);
    std::uniform_int_distribution<int> key(0, 40);
    std::vector<double> keys(1000);
    for (double& k : keys) k = key(generator);
    std::vector<int> indices(1000);
    for (int i = 0; i < 1000; ++i) indices[i] = i;
    Bytes breaks(1000, 0);
    const int groups = RefineGroupsByDouble(1000, indices.data(), breaks.data(), keys.data(), kKeyDescending);
    std::vector<double> order;
    for (int i : indices) order.push_back(keys[i]);
    // Walking the descending result backwards must give an ascending sequence, which lets the
    // default comparison do the check.
    EXPECT_TRUE(std::is_sorted(order.rbegin(), order.rend()));
    std::vector<double> distinct = keys;
    std::sort(distinct.begin(), distinct.end());
    // The expected count is derived from the keys themselves, because the draws of
    // uniform_int_distribution may differ between standard libraries even with a fixed seed.
    EXPECT_EQ(groups, std::unique(distinct.begin(), distinct.end()) - distinct.begin());
}

TEST(RefineGroupsTest, InputsThatDefeatAPlainQuicksortSortThroughTheHeapSortFallback) {
    // Reversed and organ-pipe keys defeat the median of three; past the
    // depth limit the ranges left are heap sorted.
    constexpr int n = 3000;
    // The lambdas below capture nothing, since n is a constexpr whose value alone is used, and so
    // they convert to this plain function pointer.
    const struct {
        const char* what;
        double (*key)(int i);
    } patterns[] = {
        {"reversed", [](int i) { return static_cast<double>(n - i); }},
        {"organ-pipe", [](int i) { return static_cast<double>(i < n / 2 ? i : n - i); }},
        {"sorted", [](int i) { return static_cast<double>(i); }},
        {"all equal", [](int) { return 4.0; }},
    };
    for (const auto& pattern : patterns) {
        std::vector<double> keys(n);
        for (int i = 0; i < n; ++i) keys[i] = pattern.key(i);
        std::vector<int> indices(n);
        for (int i = 0; i < n; ++i) indices[i] = i;
        Bytes breaks(n, 0);
        const int groups = RefineGroupsByDouble(n, indices.data(), breaks.data(), keys.data(), 0);
        std::vector<double> order;
        for (int i : indices) order.push_back(keys[i]);
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << pattern.what;
        // Ordered keys alone would not reveal an index that was written twice while another was
        // lost, so the sorted indices must be exactly 0 to n - 1.
        std::vector<int> seen = indices;
        std::sort(seen.begin(), seen.end());
        for (int i = 0; i < n; ++i) ASSERT_EQ(seen[i], i) << pattern.what;  // still a permutation
        std::vector<double> distinct = keys;
        std::sort(distinct.begin(), distinct.end());
        // Reversed and sorted keys give 3000 groups, equal keys give 1, and the organ pipe gives
        // 1501, because its values cover 0 to 1500.
        EXPECT_EQ(groups, std::unique(distinct.begin(), distinct.end()) - distinct.begin()) << pattern.what;
    }
}

TEST(RefineGroupsTest, LargeGroupsWithMissingKeysMatchAStableReference) {
    // A group large enough for the radix sort, with NA, ties, both zeros
    // and infinities: the missing keys gathered (in their order) at the
    // front or back, the others in stable key order, reversed whole for
    // descending, and a break wherever the key changes.
    constexpr int n = 5000;
    const double pool[] = {NA, -0.0, 0.0, INFINITY, -INFINITY, 1.5, -1.5, 7.0, 1e300, -1e-300};
    std::mt19937 generator(5);
    // The distribution includes both bounds, hence the size less one.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(pool)) - 1);
    std::vector<double> keys(n);
    for (double& k : keys) k = pool[pick(generator)];
    for (int flags : {0, kKeyMissingFirst, kKeyDescending}) {
        std::vector<int> indices(n);
        for (int i = 0; i < n; ++i) indices[i] = i;
        Bytes breaks(n, 0);
        int missing = -1;
        const int groups = RefineGroupsByDoubleNA(n, indices.data(), breaks.data(), keys.data(), flags, &missing);

        std::vector<int> present, absent;
        for (int i = 0; i < n; ++i) (IsNA(keys[i]) ? absent : present).push_back(i);
        // The comparison finds -0.0 and 0.0 equal, so stable sorting leaves them mixed in
        // observation order. A sort on raw bit patterns would have to merge the two zeros to match
        // this.
        std::stable_sort(present.begin(), present.end(), [&](int a, int b) { return keys[a] < keys[b]; });
        // Reversing the whole present list also reverses ties, whereas sorting stably with a
        // greater-than comparison would keep them in observation order. The absent list is not
        // reversed.
        if (flags & kKeyDescending) std::reverse(present.begin(), present.end());
        std::vector<int> expected = flags & kKeyMissingFirst ? absent : present;
        const std::vector<int>& after = flags & kKeyMissingFirst ? present : absent;
        expected.insert(expected.end(), after.begin(), after.end());
        EXPECT_EQ(indices, expected) << "flags " << flags;
        EXPECT_EQ(missing, static_cast<int>(absent.size())) << "flags " << flags;
        // Eight distinct present keys (the zeros are one) and the NA group.
        EXPECT_EQ(groups, 9) << "flags " << flags;
        for (int p = 0; p + 1 < n; ++p) {
            const double a = keys[expected[p]], b = keys[expected[p + 1]];
            // NA is a NaN and compares unequal even to itself, so missing keys are tested first.
            // Otherwise every pair of neighbours in the missing group would count as a change.
            const bool change = IsNA(a) != IsNA(b) || (!IsNA(a) && a != b);
            ASSERT_EQ(breaks[p], change ? 1 : 0) << "flags " << flags << " at " << p;
        }
        EXPECT_EQ(breaks[n - 1], 2) << "flags " << flags;
    }
}

TEST(RefineGroupsTest, TextKeysWithEmptyTextsMissing) {
    const char texts[] = "b\0\0" "a\0\0" "\0\0\0" "b\0x" "ab\0";  // width 3; "b\0x" equals "b"
    std::vector<int> indices = {0, 1, 2, 3, 4};
    Bytes breaks(5, 0);
    int missing = 0;
    // The order is a, ab, the two texts equal to b, then the empty text, which makes four groups.
    EXPECT_EQ(RefineGroupsByTextNA(5, indices.data(), breaks.data(), texts, 3, 0, &missing), 4);
    EXPECT_EQ(missing, 1);
    // Only positions 0, 1 and 4 are pinned. Positions 2 and 3 hold observations 0 and 3, whose
    // keys are equal, in either order.
    EXPECT_EQ(indices[0], 1);
    EXPECT_EQ(indices[1], 4);
    EXPECT_EQ(indices[4], 2);
    EXPECT_EQ(breaks, (Bytes{1, 1, 0, 1, 2}));
}

// A text ends at its first null byte or at its given width, whichever comes first. The bytes xy
// after the null therefore do not count, and a text that is a prefix of another sorts before it.
TEST(FixedTextTest, EqualityUpToTheEndOfEachText) {
    EXPECT_TRUE(FixedTextEquals("AB", 2, "AB\0xy", 5));
    EXPECT_FALSE(FixedTextEquals("AB", 2, "ABC", 3));
    EXPECT_LT(FixedTextCompare("AB", 2, "ABC", 3), 0);
}

TEST(RefineGroupsTest, ShiftedSeriesKeysTreatMissingShiftsAsMissing) {
    // Key x(-1) over 5 observations: observation 0 has no lag.
    std::vector<double> x = {9, 2, 1, 2, 0};
    view_test::Data series(44, {x.data()}, 5);
    SeriesView view;
    // With a shift of -1 the key of observation i is x[i - 1], so the keys are none, 9, 2, 1, 2
    // and the last element of x is not used as a key.
    SeriesView::Attach(view, series, -1, nullptr);
    std::vector<int> storage = {0, 1, 2, 3, 4};
    IntVector indices = IntVector::Wrap(storage.data(), 5);
    ByteVector breaks;
    ASSERT_TRUE(breaks.Allocate(5));
    int missing = 0;
    EXPECT_EQ(RefineGroupsBySeries({&indices, &breaks, &view, 0, &missing}), 4);
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(storage, (std::vector<int>{3, 2, 4, 1, 0}));  // lagged values 1, 2, 2, 9, then none

    std::vector<int> again = {0, 1, 2, 3, 4};
    IntVector obs = IntVector::Wrap(again.data(), 5);
    // The same keys from a fresh list, this time with the shift given directly instead of through
    // an attached view. Observation 0 is the one without a key, so it must now lead.
    EXPECT_EQ(SelectObsForSeries(obs, breaks, series, -1, kKeyMissingFirst, &missing), 4);
    EXPECT_EQ(again[0], 0);
}

TEST(IntVectorSortTest, ByValuesAndWithinGroups) {
    std::vector<double> v = {0.5, -1, 3, 2};
    RealVector values;
    values.data = v.data();
    values.length = 4;
    std::vector<int> storage = {0, 1, 2, 3};
    IntVector idx = IntVector::Wrap(storage.data(), 4);
    // The values are looked up through the indices and stay where they are. Only the index list is
    // rearranged, in the memory that storage owns.
    IntVector::SortByValues(idx, values, 0);
    EXPECT_EQ(storage, (std::vector<int>{1, 0, 3, 2}));
    ByteVector breaks;
    ASSERT_TRUE(breaks.Allocate(4));
    // A nonzero byte closes a group, so positions 0 and 1 form one group and positions 2 and 3 the
    // other.
    const unsigned char groups[] = {0, 1, 0, 1};
    for (int k = 0; k < 4; ++k) breaks[k] = groups[k];
    // The entries are sorted by the indices themselves, not by the values. Both pairs are already
    // descending, so this call must leave the list as it is, and the ascending call after it turns
    // each pair around.
    IntVector::SortWithinGroups(idx, breaks, kKeyDescending);
    EXPECT_EQ(storage, (std::vector<int>{1, 0, 3, 2}));
    IntVector::SortWithinGroups(idx, breaks, 0);
    EXPECT_EQ(storage, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
