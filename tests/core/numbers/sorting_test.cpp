// Sorts, selections, missing partitions, ordered lists, gathers and bins.
#include "core/numbers/sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <optional>
#include <set>
#include <vector>

#include "core/numbers/data_text_access.h"
#include "core/numbers/na.h"
#include "core/numbers/sort_engine.h"
#include "core/objects/object.h"
#include "core/objects/vmatrix.h"
#include "core/text/current_error.h"
#include "support/scoped_hook.h"

namespace {

// A reproducible stream of doubles with many ties.
std::vector<double> TiedValues(int n) {
    std::vector<double> v(n);
    unsigned state = 12345;
    for (int i = 0; i < n; ++i) {
        // Unsigned arithmetic wraps by definition, so the stream is the same on each run and has
        // no signed overflow.
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat quickly, so the upper ones are used. The
        // remainder gives whole numbers from -18 to 18: at most 37 distinct values, hence the
        // ties.
        v[i] = static_cast<double>((state >> 16) % 37) - 18.0;
    }
    return v;
}

TEST(SortingTest, SortsDoublesOfEveryShape) {
    struct Case {
        const char* what;
        std::vector<double> values;
    };
    std::vector<double> ascending(1000), reversed(1000);
    std::iota(ascending.begin(), ascending.end(), 0.0);
    // Filling through reverse iterators puts 0 in the last place and 999 in the first.
    std::iota(reversed.rbegin(), reversed.rend(), 0.0);
    const Case cases[] = {
        {"17 equal values", std::vector<double>(17, 2.5)},
        {"already sorted", ascending},
        {"reversed", reversed},
        {"many ties", TiedValues(5000)},
        {"short", {3, -1, 2}},
        {"with infinities", {INFINITY, 1, -INFINITY, 0, 1e300, -1e-300}},
    };
    for (const Case& c : cases) {
        std::vector<double> expected = c.values;
        std::sort(expected.begin(), expected.end());
        std::vector<double> got = c.values;
        SortDoubles(static_cast<int>(got.size()), got.data(), false);
        EXPECT_EQ(expected, got) << c.what;
        got = c.values;
        SortDoubles(static_cast<int>(got.size()), got.data(), true);
        // Equal doubles in these cases cannot be told apart, so reversing the ascending reference
        // is a valid descending one.
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(expected, got) << c.what << " descending";
    }
}

TEST(SortingTest, SortsIndexesAndIntegers) {
    std::vector<double> data = TiedValues(3000);
    std::vector<int> index(data.size());
    std::iota(index.begin(), index.end(), 0);
    SortIndexByDouble(static_cast<int>(index.size()), index.data(), data.data(), false);
    std::vector<int> seen = index;
    std::sort(seen.begin(), seen.end());
    // The order check below would also pass for an index that repeats one entry; this one makes
    // sure that no entry was lost or duplicated.
    for (size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(static_cast<int>(i), seen[i]);  // still a permutation
    for (size_t i = 1; i < index.size(); ++i) ASSERT_LE(data[index[i - 1]], data[index[i]]);

    std::vector<int> ints = {5, -3, 9, 0, 5, 2, 2, 7, -8, 1, 4, 6, 3, 3, 11, -1, 0, 12, 10, 9};
    std::vector<int> expected = ints;
    std::sort(expected.begin(), expected.end(), std::greater<int>());
    SortInts(static_cast<int>(ints.size()), ints.data(), true);
    EXPECT_EQ(expected, ints);
}

TEST(SortingTest, SortsFixedTextsInTheUserCollation) {
    // Slots of width 6; "b" and "B" differ by case only, so lower comes first.
    const char slots[] = "pear\0\0Apple\0b\0\0\0\0\0apple\0B\0\0\0\0\0\xe9t\xe9\0\0\0";
    // Each text starts at a multiple of 6 and is padded with zero bytes. The byte 0xe9 is an
    // accented e in Latin-1; byte order would put that text last, but the collation places it
    // between "B" and "pear".
    FixedText texts{slots, 6};
    int index[] = {0, 1, 2, 3, 4, 5};
    SortIndexByFixedText(6, index, texts, false);
    const int expected[] = {3, 1, 2, 4, 5, 0};  // apple Apple b B été pear
    for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], index[i]) << i;
}

TEST(SortingTest, SelectionPlacesTheOrderStatistic) {
    std::vector<double> base = TiedValues(2001);
    std::vector<double> sorted = base;
    std::sort(sorted.begin(), sorted.end());
    // The positions cover both ends, a few near the start, and the middle.
    for (int k : {0, 1, 5, 6, 7, 1000, 1999, 2000}) {
        std::vector<double> v = base;
        SelectDouble(static_cast<int>(v.size()), v.data(), k);
        ASSERT_EQ(sorted[k], v[k]) << k;
        // Selection promises only a partition: nothing larger before k, nothing smaller after it.
        // Ties may fall on either side, so the comparisons allow equality.
        for (int i = 0; i < k; ++i) ASSERT_LE(v[i], v[k]) << k;
        for (size_t i = k + 1; i < v.size(); ++i) ASSERT_GE(v[i], v[k]) << k;
        std::vector<int> index(base.size());
        std::iota(index.begin(), index.end(), 0);
        SelectIndexByDouble(static_cast<int>(index.size()), index.data(), base.data(), k);
        ASSERT_EQ(sorted[k], base[index[k]]) << k;
    }
}

// The inputs that defeat a quicksort without a depth limit, at a size where
// the quadratic cost shows in the comparison count.
std::vector<double> Adversarial(const char* what, int n) {
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) {
        if (!std::strcmp(what, "sorted")) v[i] = i;
        else if (!std::strcmp(what, "reversed")) v[i] = n - i;
        else if (!std::strcmp(what, "organ-pipe")) v[i] = i < n / 2 ? i : n - i;
        else if (!std::strcmp(what, "all equal")) v[i] = 7;
        else v[i] = i % 100;  // sawtooth
    }
    return v;
}

const char* const kAdversarial[] = {"sorted", "reversed", "organ-pipe", "all equal", "sawtooth"};

TEST(SortingTest, AdversarialInputsSortInNLogNComparisons) {
    constexpr int n = 20000;
    // For n = 20000 this is about 1.7 million comparisons; comparing each pair once would take
    // about 200 million, so a quadratic sort cannot pass.
    const double bound = 6 * n * std::log2(n);  // without the depth limit, reversed takes 140 n log2 n
    for (const char* what : kAdversarial) {
        const std::vector<double> values = Adversarial(what, n);
        std::vector<double> expected = values;
        std::sort(expected.begin(), expected.end());
        long comparisons = 0;
        // The counter is captured by reference, so copies of the comparator made inside the engine
        // still add to the same total.
        auto less = [&comparisons](double x, double y) {
            ++comparisons;
            return x < y;
        };
        std::vector<double> got = values;
        sort_engine::QuickSort(got.data(), n, less);
        EXPECT_EQ(expected, got) << what;
        EXPECT_LT(comparisons, bound) << what;
        got = values;
        SortDoubles(n, got.data(), true);
        // Ascending when read backwards means descending, the order just requested.
        EXPECT_TRUE(std::is_sorted(got.rbegin(), got.rend())) << what;

        std::vector<int> index(n);
        std::iota(index.begin(), index.end(), 0);
        SortIndexByDouble(n, index.data(), values.data(), false);
        std::vector<double> byIndex;
        for (int i : index) byIndex.push_back(values[i]);
        EXPECT_EQ(expected, byIndex) << what;
        std::vector<int> ints(values.begin(), values.end());
        SortInts(n, ints.data(), false);
        EXPECT_TRUE(std::is_sorted(ints.begin(), ints.end())) << what;

        // k starts at 1 because position k - 1 is checked as well.
        for (int k : {1, n / 3, n / 2, n - 1}) {
            comparisons = 0;
            got = values;
            // Both bounds are inclusive, so the whole array is 0 to n - 1.
            sort_engine::SelectInRange(got.data(), 0, n - 1, k, less);
            EXPECT_EQ(got[k], expected[k]) << what << " " << k;
            // A plain partition would leave any smaller value just before k. Selection also puts
            // the next lower order statistic there, so a caller can average or interpolate two
            // neighbours after one selection.
            EXPECT_EQ(got[k - 1], expected[k - 1]) << what << " " << k;
            EXPECT_LT(comparisons, bound) << what << " " << k;
        }
    }
}

TEST(SortingTest, SelectionLeavesTheKthSmallestBeforePositionK) {
    // The pivot lands exactly on k = 500 here: position 499 must still hold
    // the 500th smallest of 1, ..., 1000.
    std::vector<double> v(1000);
    for (int i = 0; i < 1000; ++i) v[i] = 1000 - i;
    SelectDouble(1000, v.data(), 500);
    EXPECT_EQ(v[500], 501);
    EXPECT_EQ(v[499], 500);
    std::vector<double> data(1000);
    for (int i = 0; i < 1000; ++i) data[i] = 1000 - i;
    std::vector<int> index(1000);
    std::iota(index.begin(), index.end(), 0);
    SelectIndexByDouble(1000, index.data(), data.data(), 500);
    EXPECT_EQ(data[index[500]], 501);
    EXPECT_EQ(data[index[499]], 500);
    // Every k of a tied stream.
    std::vector<double> base = TiedValues(301);
    std::vector<double> sorted = base;
    std::sort(sorted.begin(), sorted.end());
    // Ties make pivots land on and around k in many ways, so each k with a predecessor is tried,
    // on a fresh copy.
    for (int k = 1; k < 301; ++k) {
        std::vector<double> w = base;
        SelectDouble(301, w.data(), k);
        ASSERT_EQ(w[k - 1], sorted[k - 1]) << k;
    }
}

TEST(SortingTest, PartitionsMissingValues) {
    // Only NA counts as missing; the infinity stays among the numbers.
    const double data[] = {1, NA, 3, NA, INFINITY};
    int front[] = {0, 1, 2, 3, 4};
    EXPECT_EQ(2, PartitionMissing(5, front, data, true));
    EXPECT_TRUE(std::isnan(data[front[0]]) && std::isnan(data[front[1]]));
    // The order within the remaining entries is not promised, so they are compared as a multiset.
    EXPECT_EQ(std::multiset<int>({0, 2, 4}), std::multiset<int>(front + 2, front + 5));
    int back[] = {0, 1, 2, 3, 4};
    EXPECT_EQ(2, PartitionMissing(5, back, data, false));
    EXPECT_TRUE(std::isnan(data[back[3]]) && std::isnan(data[back[4]]));

    // Four slots of width 2: "ab", empty, "cd", empty. The literal's own terminator supplies the
    // eighth byte. A text that fills its slot has no terminator, so the width must limit the
    // reading.
    const char slots[] = "ab\0\0cd\0";
    FixedText texts{slots, 2};
    int idx[] = {0, 1, 2, 3};
    EXPECT_EQ(2, PartitionEmptyText(4, idx, &texts, true));
    EXPECT_EQ(1, idx[0]);
    EXPECT_EQ(3, idx[1]);
    // Without texts each entry counts as empty.
    EXPECT_EQ(4, PartitionEmptyText(4, idx, nullptr, true));
}

TEST(SortingTest, OrderedValueListsKeepTheSmallestFirst) {
    // The two sizes fall on either side of the switch at ten entries: 6 stays a sorted list, 25
    // grows into a heap.
    for (int count : {6, 25}) {
        std::vector<double> values;
        std::vector<int> ids;
        const double stream[] = {5, 3, 3, 9, 1, 1, 7, 2, 8, 1, 6, 4, 0.5, 3, 2, 9, 0.5, 7, 1, 5, 3, 2, 8, 6, 4};
        for (int t = 0; t < count; ++t) {
            values.push_back(stream[t]);
            // Falling ids let a newcomer with an equal value overtake the front: the second 1
            // arrives with id 95 and must displace id 96.
            ids.push_back(100 - t);  // later entries carry lower ids
            // The new entry is appended first, and SiftUp then moves it from the last position to
            // its place, carrying value and id together.
            ValueHeap::SiftUp(values.data(), ids.data(), static_cast<int>(values.size()),
                              static_cast<int>(values.size()) - 1);
            double best = *std::min_element(values.begin(), values.end());
            // Larger than any id used here, so the first match replaces it.
            int bestId = 1 << 30;
            for (size_t i = 0; i < values.size(); ++i)
                if (values[i] == best) bestId = std::min(bestId, ids[i]);
            ASSERT_EQ(best, values[0]) << count << " " << t;
            ASSERT_EQ(bestId, ids[0]) << count << " " << t;
        }
        auto less = [&](size_t x, size_t y) {
            return values[x] < values[y] || (values[x] == values[y] && ids[x] < ids[y]);
        };
        auto wellOrdered = [&]() {
            for (size_t i = 1; i < values.size(); ++i) {
                // Below ten entries each must follow its direct neighbour; from ten on, only its
                // heap parent. Entry 5 has parent 6 / 2 - 1 = 2, and so has entry 6, as 7 / 2
                // rounds down to 3. A sorted list already meets the heap rule, so growing past
                // nine needs no rebuilding.
                size_t before = values.size() < 10 ? i - 1 : (i + 1) / 2 - 1;
                if (less(i, before)) return false;
            }
            return true;
        };
        EXPECT_TRUE(wellOrdered()) << count;
        // A front entry that grows moves back to its place.
        values[0] = 100;
        // SiftDown starts at the changed position and must restore the order in both arrays,
        // whichever layout the count implies.
        ValueHeap::SiftDown(values.data(), ids.data(), count, 0);
        EXPECT_TRUE(wellOrdered()) << count;
        EXPECT_NE(100, values[0]);
    }
}

TEST(SortingTest, OrderedTextListsUseTheCollation) {
    const char* texts[12];
    int ids[12];
    const char* words[] = {"pear", "Apple", "apple", "fig", "kiwi", "date", "lime", "plum", "cherry", "apple",
                           "banana", "grape"};
    for (int t = 0; t < 12; ++t) {
        texts[t] = words[t];
        // Ids follow arrival, so the two "apple" entries carry 2 and 9, and "Apple" carries 1.
        // Although that id is lower, "Apple" must not win: the collation decides first and the id
        // only settles equal texts.
        ids[t] = t;
        TextHeap::SiftUp(texts, 8, ids, t + 1, t);
    }
    EXPECT_STREQ("apple", texts[0]);
    EXPECT_EQ(2, ids[0]);  // the lower id of the two "apple"
}

TEST(SortingTest, GathersScattersAndReverses) {
    const double src[] = {10, 11, 12, 13, 14, 15};
    const int index[] = {5, 0, 3, 1, 4};
    double dst[5];
    // Gathering reads src at index[i] into dst[i]; scattering below does the inverse. Index 2 is
    // not listed, so the scatter must leave back[2] at 0.
    GatherDoublesByIndex(dst, src, index, 5);
    const double gathered[] = {15, 10, 13, 11, 14};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(gathered[i], dst[i]);
    double back[6] = {0, 0, 0, 0, 0, 0};
    ScatterDoublesByIndex(back, dst, index, 5);
    EXPECT_EQ(15, back[5]);
    EXPECT_EQ(0, back[2]);

    const char texts[] = "abc\0de\0\0fghi";
    char out[8];
    // The filler shows whether the padding zeros are copied too, not just the characters before
    // them.
    std::memset(out, 'x', sizeof out);
    const int order[] = {1, 2};
    // Two texts of width 4 are copied. "fghi" fills its slot with no terminator, so whole slots
    // must be copied rather than C strings.
    GatherTextsByIndex(out, texts, order, 2, 4);
    EXPECT_EQ(0, std::memcmp(out, "de\0\0fghi", 8));

    double strided[] = {1, -1, 2, -1, 3, -1};
    // Only each second element takes part; the -1 values between them must stay where they are.
    ReverseStrided(3, strided, 2);
    EXPECT_EQ(3, strided[0]);
    EXPECT_EQ(2, strided[2]);
    EXPECT_EQ(1, strided[4]);
    EXPECT_EQ(-1, strided[1]);
}

TEST(SortingTest, FindsBins) {
    const double edges[] = {1, 5, 10};
    struct Case {
        double x;
        int n;
        int bin;
    };
    // The bin is 1 plus the number of edges at or below x, so a value on an edge belongs to the
    // bin above it: 5 passes the edges 1 and 5 and gives 3. With no edges the bin is 1. Bin 0 is
    // kept for values that are not finite.
    const Case cases[] = {{5, 3, 3}, {0.5, 3, 1}, {10, 3, 4}, {NA, 3, 0}, {INFINITY, 3, 0}, {1, 3, 2},
                          {7, 0, 1}, {4.99, 3, 2}};
    for (const Case& c : cases) EXPECT_EQ(c.bin, FindBin(c.x, edges, c.n)) << c.x;
}

// Counts upwards: the number of draws ScriptedDraw has served since the last reset.
int drawsLeft = 0;
int ScriptedDraw(int upper) {
    ++drawsLeft;
    // Drawing the upper bound swaps a position with itself.
    return upper;  // always the identity swap
}

TEST(SortingTest, ShufflesEveryPermutationOfThree) {
    // A generator scripted through every pair of draws reaches every
    // permutation: the first draw over 0 .. 2, the second over 0 .. 1.
    static int script[12];
    // Static storage lets the lambda below use the script and its position without capturing
    // anything.
    static int next;
    // The draws are counted afresh each time the test runs.
    next = 0;
    drawsLeft = 0;
    // The six trials get the pairs (0,0), (1,0), (2,0), (0,1), (1,1), (2,1), each a different
    // choice of swaps.
    for (int t = 0; t < 6; ++t) {
        script[2 * t] = t % 3;
        script[2 * t + 1] = t / 3;
    }
    RandomIntegerAccess access;
    // The requested bound is ignored, so the script fits only while ShuffleInts draws over 0 to 2
    // first and 0 to 1 second. Six trials of two draws use the twelve entries exactly once.
    access.RandomInteger = [](int) { return script[next++ % 12]; };
    ScopedHook<RegisterRandomIntegerAccess, GetRandomIntegerAccess> scopedDraws(access);
    std::set<std::vector<int>> seen;
    for (int trial = 0; trial < 6; ++trial) {
        std::vector<int> v = {0, 1, 2};
        ShuffleInts(v.data(), 3);
        seen.insert(v);
    }
    // Three distinct values have 3! = 6 orders, so six different results from six trials mean that
    // none is unreachable.
    EXPECT_EQ(6u, seen.size());
    int one[] = {42};
    ShuffleInts(one, 1);
    EXPECT_EQ(42, one[0]);

    access.RandomInteger = ScriptedDraw;
    ScopedHook<RegisterRandomIntegerAccess, GetRandomIntegerAccess> identityDraws(access);
    int four[] = {1, 2, 3, 4};
    ShuffleInts(four, 4);
    EXPECT_EQ(3, drawsLeft);  // one draw for each of positions 3, 2, 1
}

// An alphanumeric series as far as CompareElements sees it.
class AlphaStandIn : public object {
public:
    // The type code makes CompareElements take the text route rather than read numbers.
    int GetTypeCode() const override { return kTypeAlpha; }
    const char* texts[3] = {"beta", "Alpha", "alpha"};
};

const char* AlphaText(object* series, int i, int* width) {
    *width = 8;
    // The cast is unchecked: it holds because the only object compared while this hook is
    // installed is an AlphaStandIn.
    return static_cast<AlphaStandIn*>(series)->texts[i];
}

TEST(SortingTest, ComparesElementsOfObjects) {
    ClearError();
    dblArray values(3);
    values.Values()[0] = 2;
    values.Values()[1] = NA;
    values.Values()[2] = 2;
    EXPECT_EQ(0, CompareElements(&values, 0, 2));
    EXPECT_EQ(1, CompareElements(&values, 0, 1));  // NA orders first
    // The mirror of the previous comparison: swapping the arguments must flip the sign.
    EXPECT_EQ(-1, CompareElements(&values, 1, 2));

    DataTextAccess access;
    access.TextAt = AlphaText;
    ScopedHook<RegisterDataTextAccess, GetDataTextAccess> scopedTexts(access);
    AlphaStandIn alpha;
    EXPECT_EQ(1, CompareElements(&alpha, 0, 1));
    // Byte order would put "Alpha" before "alpha" and give -1; the expected 1 shows that the
    // collation is used.
    EXPECT_EQ(1, CompareElements(&alpha, 1, 2));  // case decides last, lower first
}

}  // namespace
