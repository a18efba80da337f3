// Object memory: which size class serves a request, single-object blocks,
// the size word, reallocation and the error code on failure.
#include "core/memory/object_allocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/memory/address_space.h"
#include "core/text/current_error.h"
#include "heap_walk.h"

namespace {

constexpr uint64_t MB = 1048576;

class ObjectAllocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        ASSERT_TRUE(objects.Start());
    }
    void TearDown() override { ClearError(); }

    AddressSpace space{std::vector<uint64_t>{256 * MB}};
    OstrelObjectAllocator objects{space};
};

TEST_F(ObjectAllocatorTest, RequestsGoToTheirSizeClass) {
    MultiBlockListAllocator* small = &objects.Small();
    MultiBlockListAllocator* medium = &objects.Medium();
    MultiBlockListAllocator* large = &objects.Large();
    const struct {
        size_t n;
        MultiBlockListAllocator* expected;  // null: a block of its own
    } rows[] = {{1, small},       {128, small},    {129, medium}, {4096, medium},
                {4097, large},    {130048, large}, {130049, nullptr}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.n);
        auto* p = static_cast<unsigned char*>(objects.Allocate(row.n));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(ErrorCode(), 0);
        EXPECT_EQ(OstrelObjectAllocator::SizeOf(p), row.n);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        std::memset(p, 0xA5, row.n);  // every byte is writable
        for (MultiBlockListAllocator* sizeClass : {small, medium, large}) {
            EXPECT_EQ(sizeClass->BlockIndexOf(p) >= 0, sizeClass == row.expected) << sizeClass->Name();
        }
        objects.Free(p);
    }
    EXPECT_STREQ(small->Name(), "Object Small (128-16)");
    EXPECT_STREQ(medium->Name(), "Object Medium (4096-512)");
    EXPECT_STREQ(large->Name(), "Object Large (130040-16256)");
}

TEST_F(ObjectAllocatorTest, LargeRequestGetsABlockOfItsOwn) {
    auto* p = static_cast<char*>(objects.Allocate(130049));
    ASSERT_NE(p, nullptr);
    int index = space.Blocks().Find(p);
    ASSERT_GE(index, 0);
    const MemBlock* block = space.Blocks()[index];
    // 130,049 bytes behind a 16-byte prefix: 130,065, rounded up to pages.
    EXPECT_EQ(block->size, 131072);
    EXPECT_EQ(block->committed, 131072);
    EXPECT_EQ(block->base, p - 16);
    EXPECT_EQ(block->used, 130065);
    EXPECT_EQ(block->owner, &objects);
    const MemBlock* self;
    std::memcpy(&self, block->base, sizeof self);
    EXPECT_EQ(self, block);
    EXPECT_EQ(objects.SingleBlockCount(), 1);

    uint64_t handedOut = space.HandedOut();
    objects.Free(p);
    EXPECT_EQ(objects.SingleBlockCount(), 0);
    EXPECT_EQ(space.Blocks().Find(p), -1);
    EXPECT_EQ(space.HandedOut(), handedOut - 131072);
}

TEST_F(ObjectAllocatorTest, FreedLargeBlocksAreKeptCommittedForReuseUpToTheLimit) {
    objects.SetKeepLimit(1 * MB);
    const uint64_t handedOut = space.HandedOut();
    auto* p = static_cast<char*>(objects.Allocate(300000));
    std::memset(p, 0x5A, 300000);
    const MemBlock* block = space.Blocks()[space.Blocks().Find(p)];
    objects.Free(p);
    // Still in the table, owned and committed, holding no object.
    EXPECT_EQ(objects.SingleBlockCount(), 0);
    EXPECT_EQ(objects.KeptBlockCount(), 1);
    EXPECT_EQ(objects.KeptBlockBytes(), 303104);  // 300,016 bytes in whole pages
    ASSERT_GE(space.Blocks().Find(p), 0);
    EXPECT_EQ(block->owner, &objects);
    EXPECT_EQ(block->committed, 303104);
    EXPECT_EQ(block->cells, 0);
    // A request of the same pages takes it back; another size does not.
    auto* again = static_cast<char*>(objects.Allocate(299000));
    EXPECT_EQ(again, p);
    EXPECT_EQ(OstrelObjectAllocator::SizeOf(again), 299000u);
    EXPECT_EQ(objects.KeptBlockCount(), 0);
    EXPECT_EQ(block->used, 299016);
    auto* other = static_cast<char*>(objects.Allocate(400000));
    objects.Free(again);
    objects.Free(other);
    EXPECT_EQ(objects.KeptBlockCount(), 2);
    EXPECT_EQ(objects.KeptBlockBytes(), 303104 + 401408);

    // Beyond the limit the oldest go back first; a block above the limit is
    // never kept.
    auto* third = objects.Allocate(500000);
    objects.Free(third);
    EXPECT_EQ(objects.KeptBlockCount(), 2);
    EXPECT_EQ(objects.KeptBlockBytes(), 401408 + 503808);
    auto* huge = objects.Allocate(2 * MB);
    objects.Free(huge);
    EXPECT_EQ(objects.KeptBlockCount(), 2);

    // Lowering the limit to 0 gives every kept block back.
    objects.SetKeepLimit(0);
    EXPECT_EQ(objects.KeptBlockCount(), 0);
    EXPECT_EQ(objects.KeptBlockBytes(), 0);
    EXPECT_EQ(space.HandedOut(), handedOut);
}

// A block that took a whole free block rather than leave a splinter spans a
// page more than its request committed; kept, it serves only requests of
// the pages it has committed, never one that would write past them.
TEST_F(ObjectAllocatorTest, AKeptBlockServesOnlyThePagesItHasCommitted) {
    constexpr size_t kPage = 4096;
    constexpr size_t kPrefix = 16;
    // A hole of 177 pages between two blocks in use.
    void* hole = objects.Allocate(177 * kPage - kPrefix);
    void* after = objects.Allocate(130049);
    ASSERT_NE(hole, nullptr);
    ASSERT_NE(after, nullptr);
    objects.Free(hole);

    objects.SetKeepLimit(1 * MB);
    auto* shorter = static_cast<char*>(objects.Allocate(176 * kPage - kPrefix));
    ASSERT_NE(shorter, nullptr);
    const MemBlock* block = space.Blocks()[space.Blocks().Find(shorter)];
    ASSERT_EQ(block->size, static_cast<int64_t>(177 * kPage));
    ASSERT_EQ(block->committed, static_cast<int64_t>(176 * kPage));
    objects.Free(shorter);
    ASSERT_EQ(objects.KeptBlockCount(), 1);

    auto* wider = static_cast<char*>(objects.Allocate(177 * kPage - kPrefix));
    ASSERT_NE(wider, nullptr);
    EXPECT_NE(wider, shorter);
    const MemBlock* widerBlock = space.Blocks()[space.Blocks().Find(wider)];
    ASSERT_GE(widerBlock->committed, widerBlock->used);
    std::memset(wider, 0x5A, 177 * kPage - kPrefix);  // every byte is writable
    auto* same = objects.Allocate(176 * kPage - kPrefix - 100);
    EXPECT_EQ(same, shorter);

    objects.Free(wider);
    objects.Free(same);
    objects.Free(after);
    objects.SetKeepLimit(0);
}

TEST_F(ObjectAllocatorTest, KeptBlocksGoBackWhenTheSpaceIsFull) {
    objects.SetKeepLimit(256 * MB);
    // Two blocks of 100 MB fill most of the 256 MB space; once kept, a
    // request of another size must still find room.
    void* first = objects.Allocate(100 * MB);
    void* second = objects.Allocate(100 * MB);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    objects.Free(first);
    objects.Free(second);
    EXPECT_EQ(objects.KeptBlockCount(), 2);
    void* larger = objects.Allocate(180 * MB);
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(objects.KeptBlockCount(), 0);
    objects.Free(larger);
    objects.SetKeepLimit(0);
}

TEST_F(ObjectAllocatorTest, ReallocateCopiesTheSmallerOfTheTwoSizes) {
    auto* p = static_cast<unsigned char*>(objects.Allocate(100));
    for (int index = 0; index < 100; ++index) p[index] = static_cast<unsigned char>(index + 1);

    auto* shrunk = static_cast<unsigned char*>(objects.Reallocate(p, 40));
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(OstrelObjectAllocator::SizeOf(shrunk), 40u);
    for (int index = 0; index < 40; ++index) ASSERT_EQ(shrunk[index], index + 1);

    auto* grown = static_cast<unsigned char*>(objects.Reallocate(shrunk, 200000));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(OstrelObjectAllocator::SizeOf(grown), 200000u);
    for (int index = 0; index < 40; ++index) ASSERT_EQ(grown[index], index + 1);
    // Both earlier pieces went back.
    EXPECT_EQ(objects.Small().Statistics().cells, 0);
    objects.Free(grown);
    EXPECT_EQ(objects.SingleBlockCount(), 0);
}

TEST_F(ObjectAllocatorTest, FailedReallocateKeepsTheOldPiece) {
    auto* p = static_cast<unsigned char*>(objects.Allocate(3000));
    std::memset(p, 0x3C, 3000);
    EXPECT_EQ(objects.Reallocate(p, 1024 * MB), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorOutOfMemory);
    EXPECT_EQ(OstrelObjectAllocator::SizeOf(p), 3000u);
    for (int index = 0; index < 3000; ++index) ASSERT_EQ(p[index], 0x3C);
    objects.Free(p);
    CheckClass(objects.Medium());
}

TEST_F(ObjectAllocatorTest, RequestBeyondTheSpaceIsError4) {
    EXPECT_EQ(objects.Allocate(512 * MB), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorOutOfMemory);
    ClearError();
    EXPECT_EQ(objects.Allocate(size_t{1} << 33), nullptr);  // beyond the size word
    EXPECT_EQ(ErrorCode(), kErrorOutOfMemory);
    EXPECT_EQ(objects.SingleBlockCount(), 0);
}

TEST_F(ObjectAllocatorTest, FreeingTheOnlyCellOfTheOnlyBlockKeepsTheBlock) {
    void* p = objects.Allocate(64);
    const MemBlock* block = objects.Small().Block(0);
    objects.Free(p);
    ASSERT_EQ(objects.Small().BlockCount(), 1);
    EXPECT_EQ(objects.Small().Block(0), block);
    EXPECT_GE(space.Blocks().Find(block->base), 0);
}

TEST_F(ObjectAllocatorTest, StatisticsAreReadable) {
    std::vector<void*> pieces;
    for (int index = 0; index < 100; ++index) pieces.push_back(objects.Allocate(1000));
    AllocatorStatistics statistics = objects.Medium().Statistics();
    EXPECT_EQ(statistics.blocks, 1);
    EXPECT_EQ(statistics.blockBytes, 131072);
    EXPECT_EQ(statistics.cells, 100);
    EXPECT_EQ(statistics.used, 16 + 100 * objects.Medium().CellSizeFor(1000));
    EXPECT_GE(statistics.committed, statistics.used);
    objects.Free(pieces[10]);
    EXPECT_EQ(objects.Medium().Statistics().freeBytes, objects.Medium().CellSizeFor(1000));
    for (void* piece : pieces) objects.Free(piece);
}

}  // namespace
