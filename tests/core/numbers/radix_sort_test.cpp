// The radix sorts of doubles against comparison sorts of the same data:
// the same values in the same order, -0.0/+0.0, infinities, subnormals,
// ties, and the stability of the index sort.
#include "core/numbers/radix_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "core/numbers/sorting.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

uint64_t Bits(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Data that a sort of bit patterns could get wrong: signs, zeros of both
// signs, infinities, subnormals, the largest and smallest magnitudes, and
// many ties; n values drawn from them and from a narrow and a wide range.
std::vector<double> TrickyValues(int n, unsigned seed) {
    const double specials[] = {0.0,  -0.0, kInf, -kInf, 5e-324, -5e-324, std::numeric_limits<double>::max(),
                               -std::numeric_limits<double>::max(), 1.0, -1.0, 1e-37, 2.5, -2.5};
    std::mt19937_64 draws(seed);
    std::uniform_int_distribution<int> pick(0, 3);
    std::uniform_int_distribution<int> special(0, static_cast<int>(std::size(specials)) - 1);
    std::uniform_int_distribution<int> small(-20, 20);
    std::normal_distribution<double> normal(0.0, 1e6);
    std::vector<double> v(static_cast<size_t>(n));
    for (double& x : v) {
        switch (pick(draws)) {
        case 0: x = specials[special(draws)]; break;
        case 1: x = small(draws) * 0.5; break;
        case 2: x = normal(draws); break;
        default: x = std::ldexp(normal(draws), small(draws) * 50); break;
        }
    }
    return v;
}

TEST(RadixSortTest, DoublesComeOutAsAComparisonSortLeavesThem) {
    for (int n : {2, 3, 1024, 5000, 70000}) {
        std::vector<double> values = TrickyValues(n, static_cast<unsigned>(n));
        std::vector<double> reference = values;
        std::sort(reference.begin(), reference.end());
        std::vector<uint64_t> bitsBefore;
        for (double x : values) bitsBefore.push_back(Bits(x));
        ASSERT_TRUE(RadixSortDoubles(n, values.data())) << n;
        for (int i = 0; i < n; ++i) ASSERT_EQ(values[i], reference[i]) << "n " << n << " at " << i;
        // The same bit patterns (so both zeros keep their signs), the
        // negative zeros before the positive ones.
        std::vector<uint64_t> bitsAfter;
        for (double x : values) bitsAfter.push_back(Bits(x));
        std::sort(bitsBefore.begin(), bitsBefore.end());
        std::sort(bitsAfter.begin(), bitsAfter.end());
        EXPECT_EQ(bitsAfter, bitsBefore) << n;
        for (int i = 1; i < n; ++i) {
            if (values[i] == 0 && values[i - 1] == 0) {
                ASSERT_FALSE(!std::signbit(values[i - 1]) && std::signbit(values[i])) << "n " << n << " at " << i;
            }
        }
    }
}

TEST(RadixSortTest, IndexSortIsTheStableSortOfTheKeys) {
    struct Case {
        const char* what;
        std::vector<double> data;
    };
    std::vector<double> sorted(3000), reversed(3000), zeros(3000);
    for (int i = 0; i < 3000; ++i) {
        sorted[i] = i;
        reversed[i] = 3000 - i;
        zeros[i] = i % 3 ? 0.0 : -0.0;  // equal keys: their order must stay
    }
    const Case cases[] = {
        {"tricky", TrickyValues(20000, 7)},
        {"already sorted", sorted},
        {"reversed", reversed},
        {"signed zeros only", zeros},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.data.size());
        std::vector<int> index(static_cast<size_t>(n));
        // A shuffled start, so that stability is not just observation order.
        for (int i = 0; i < n; ++i) index[i] = i;
        std::shuffle(index.begin(), index.end(), std::mt19937(11));
        std::vector<int> reference = index;
        std::stable_sort(reference.begin(), reference.end(),
                         [&](int a, int b) { return c.data[a] < c.data[b]; });
        ASSERT_TRUE(RadixSortIndexByDouble(n, index.data(), c.data.data())) << c.what;
        EXPECT_EQ(index, reference) << c.what;
    }
}

TEST(RadixSortTest, LargeSortsGiveTheQuicksortsValues) {
    // Past the radix threshold the public sorts must order exactly as
    // below it: by value, with descending the reverse.
    const int n = 4 * kRadixSortFrom;
    std::vector<double> data = TrickyValues(n, 3);
    for (bool descending : {false, true}) {
        std::vector<double> values = data;
        SortDoubles(n, values.data(), descending);
        std::vector<double> reference = data;
        std::sort(reference.begin(), reference.end());
        if (descending) std::reverse(reference.begin(), reference.end());
        for (int i = 0; i < n; ++i) ASSERT_EQ(values[i], reference[i]) << descending << " at " << i;

        std::vector<int> index(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) index[i] = i;
        SortIndexByDouble(n, index.data(), data.data(), descending);
        for (int i = 0; i < n; ++i) ASSERT_EQ(data[index[i]], reference[i]) << descending << " at " << i;
    }
}

}  // namespace
