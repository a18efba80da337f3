// The chained hash table of the block encoders: sizing, growth that keeps
// every entry findable, exact-pattern lookup and clearing.
#include "core/numbers/chained_hash_table.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/numbers/na.h"

namespace {

TEST(ChainedHashTableTest, SizesAreClampedPowersOfTwo) {
    const struct {
        int request, buckets;
    } cases[] = {{0, 8}, {7, 8}, {9, 16}, {1000, 1024}, {65536, 65536}, {100000, 65536}};
    for (const auto& c : cases) {
        ChainedHashTable table;
        ASSERT_TRUE(table.Init(c.request));
        EXPECT_EQ(table.BucketCount(), c.buckets) << c.request;
    }
}

TEST(ChainedHashTableTest, GrowsAndFindsByExactBitPattern) {
    ChainedHashTable table;
    ASSERT_TRUE(table.Init(0));
    for (int i = 0; i < 100; ++i) {
        const double x = i * 0.5 - 10;
        ChainedHashNode* node = table.Insert(HashDouble(x));
        ASSERT_NE(node, nullptr);
        node->value = x;
        node->index = static_cast<uint32_t>(i);
    }
    EXPECT_EQ(table.BucketCount(), 128);  // doubled whenever the count reached the size
    for (int i = 0; i < 100; ++i) {
        const double x = i * 0.5 - 10;
        ChainedHashNode* node = table.FindDouble(x, HashDouble(x));
        ASSERT_NE(node, nullptr) << i;
        EXPECT_EQ(node->index, static_cast<uint32_t>(i));
    }
    // -0.0 and another NaN pattern are different values.
    EXPECT_EQ(table.FindDouble(-0.0, HashDouble(-0.0)), nullptr);
    ChainedHashNode* na = table.Insert(HashDouble(NA));
    na->value = NA;
    const double other = std::nan("7");
    EXPECT_EQ(table.FindDouble(other, HashDouble(other)), nullptr);
    EXPECT_NE(table.FindDouble(NA, HashDouble(NA)), nullptr);

    ASSERT_TRUE(table.Clear());
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.BucketCount(), 8);
    EXPECT_EQ(table.FindDouble(0.0, HashDouble(0.0)), nullptr);
}

}  // namespace
