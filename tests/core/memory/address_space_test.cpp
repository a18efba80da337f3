// Taking and giving back blocks of an address space: layout, reuse of free
// blocks, merging, return to the untouched top, holes and the descriptor pool.
#include "core/memory/address_space.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>

#include "platform/virtual_memory.h"

namespace {

constexpr int64_t kPage = 4096;
constexpr uint64_t MB = 1048576;

class TestOwner final : public Allocator {
public:
    const char* Name() const override { return "test"; }
};
TestOwner owner;

MemBlock* Take(AddressSpace& space, int64_t n) {
    MemBlock* block = space.NewDescriptor<MemBlock>();
    block->owner = &owner;
    if (!space.TakeBlock(n, block)) {
        space.DeleteDescriptor(block);
        return nullptr;
    }
    return block;
}

TEST(AddressSpace, LaysOutDescriptorAreaAndTop) {
    AddressSpace space(std::vector<uint64_t>{64 * MB});
    ASSERT_TRUE(space.Ready());
    // 90,112 slots of 128 bytes and a table of 8-byte pointers.
    EXPECT_EQ(space.DescriptorAreaSize(), 12255232u);
    EXPECT_EQ(space.BlockSpaceStart(), space.RangeStart() + 12255232);
    EXPECT_EQ(space.UntouchedTop(), 64 * MB - 12255232);
    EXPECT_EQ(space.Blocks().Count(), 0);
    EXPECT_EQ(space.FreeBlockCount(), 0);
}

TEST(AddressSpace, BlocksFromTheTopAreWholePagesInAddressOrder) {
    AddressSpace space(std::vector<uint64_t>{64 * MB});
    MemBlock* first = Take(space, 1);
    MemBlock* second = Take(space, 5000);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->base, space.BlockSpaceStart());
    EXPECT_EQ(first->size, kPage);
    EXPECT_EQ(second->base, first->base + kPage);
    EXPECT_EQ(second->size, 2 * kPage);
    EXPECT_EQ(first->committed, 0);
    EXPECT_EQ(space.HandedOut(), 3u * kPage);
    EXPECT_EQ(space.Blocks().Find(second->base + 5000), 1);
    EXPECT_EQ(space.Blocks().Find(second->base + 2 * kPage), -1);
}

TEST(AddressSpace, NoRoomGivesNullAndLeavesBaseUnset) {
    AddressSpace space(std::vector<uint64_t>{32 * MB});
    MemBlock* block = space.NewDescriptor<MemBlock>();
    block->owner = &owner;
    EXPECT_EQ(space.TakeBlock(64 * MB, block), nullptr);
    EXPECT_EQ(block->base, nullptr);
    space.DeleteDescriptor(block);
    EXPECT_EQ(space.HandedOut(), 0u);
}

TEST(AddressSpace, ReleasedBlocksMergeAndReturnToTheTop) {
    AddressSpace space(std::vector<uint64_t>{64 * MB});
    MemBlock* a = Take(space, 4 * kPage);
    MemBlock* b = Take(space, 4 * kPage);
    MemBlock* c = Take(space, 4 * kPage);
    MemBlock* d = Take(space, 4 * kPage);
    char* bStart = b->base;
    space.ReleaseBlock(b);
    space.ReleaseBlock(c);  // merges into b's free block
    ASSERT_EQ(space.FreeBlockCount(), 1);
    EXPECT_EQ(space.FreeRingHead()->base, bStart);
    EXPECT_EQ(space.FreeRingHead()->size, 8 * kPage);
    EXPECT_EQ(space.FreeBlockBytes(), 8u * kPage);
    EXPECT_EQ(space.Blocks().Count(), 3);

    // Freeing the block next to the top takes every free block below it back.
    space.ReleaseBlock(d);
    EXPECT_EQ(space.FreeBlockCount(), 0);
    EXPECT_EQ(space.FreeBlockBytes(), 0u);
    EXPECT_EQ(space.HandedOut(), 4u * kPage);
    EXPECT_EQ(space.Blocks().Count(), 1);
    space.ReleaseBlock(a);
    EXPECT_EQ(space.HandedOut(), 0u);
    EXPECT_EQ(space.Blocks().Count(), 0);
}

TEST(AddressSpace, FreeBlocksAreReusedSplitOrWhole) {
    AddressSpace space(std::vector<uint64_t>{64 * MB});
    Take(space, kPage);
    MemBlock* middle = Take(space, 16 * kPage);
    Take(space, kPage);
    char* start = middle->base;
    space.ReleaseBlock(middle);

    // A fitting free block is split: the new block takes its front and gets
    // its first page committed.
    MemBlock* front = Take(space, 4 * kPage);
    EXPECT_EQ(front->base, start);
    EXPECT_EQ(front->size, 4 * kPage);
    EXPECT_EQ(front->committed, kPage);
    ASSERT_EQ(space.FreeBlockCount(), 1);
    EXPECT_EQ(space.FreeRingHead()->base, start + 4 * kPage);
    EXPECT_EQ(space.FreeRingHead()->size, 12 * kPage);

    // Within 8,192 bytes of the request the whole free block is taken.
    MemBlock* rest = Take(space, 10 * kPage);
    EXPECT_EQ(rest->base, start + 4 * kPage);
    EXPECT_EQ(rest->size, 12 * kPage);
    EXPECT_EQ(space.FreeBlockCount(), 0);
    EXPECT_EQ(space.FreeBlockBytes(), 0u);
}

TEST(AddressSpace, OversizedFreeBlockIsUsedBeforeALargerTop) {
    AddressSpace space(std::vector<uint64_t>{64 * MB});
    Take(space, kPage);
    MemBlock* big = Take(space, 4 * MB);
    Take(space, kPage);
    char* start = big->base;
    space.ReleaseBlock(big);
    // 4 MB is beyond the acceptable 2 MB for one page, but the top is larger
    // still, so the smallest oversized free block serves.
    MemBlock* small = Take(space, kPage);
    EXPECT_EQ(small->base, start);
}

TEST(AddressSpace, HolesBetweenRegionsBelongToTheSystem) {
    // Three pieces of one reservation, the middle one given back: two
    // regions with a hole between them.
    uint64_t total = 64 * MB;
    auto* start = static_cast<char*>(platform::ReserveAddressSpace(total));
    ASSERT_NE(start, nullptr);
    platform::ReleaseAddressSpace(start + 32 * MB, 8 * MB);
    AddressSpace space({{start + 40 * MB, 24 * MB}, {start, 32 * MB}}, AddressSpace::kDefaultMaxDescriptors);
    ASSERT_TRUE(space.Ready());
    ASSERT_EQ(space.RegionCount(), 2);
    EXPECT_EQ(space.RangeStart(), start);
    EXPECT_EQ(space.Span(), total);
    ASSERT_EQ(space.Blocks().Count(), 2);
    MemBlock* freeBlock = space.Blocks()[0];
    MemBlock* hole = space.Blocks()[1];
    EXPECT_TRUE(freeBlock->IsFree());
    EXPECT_EQ(freeBlock->size, static_cast<int64_t>(32 * MB - space.DescriptorAreaSize()));
    EXPECT_STREQ(hole->owner->Name(), "Windows OS");
    EXPECT_EQ(hole->base, start + 32 * MB);
    EXPECT_EQ(hole->size, static_cast<int64_t>(8 * MB));
    EXPECT_EQ(hole->used, hole->size);
    EXPECT_EQ(space.UntouchedTop(), 24 * MB);

    // The first region's free block serves first and is usable memory.
    MemBlock* block = Take(space, kPage);
    EXPECT_EQ(block->base, space.BlockSpaceStart());
    ASSERT_TRUE(block->CommitTo(kPage));
    block->base[kPage - 1] = 7;
    // Giving it back leaves a free block before the hole, not the top.
    space.ReleaseBlock(block);
    EXPECT_EQ(space.FreeBlockCount(), 1);
    EXPECT_EQ(space.Blocks().Count(), 2);
    EXPECT_EQ(space.UntouchedTop(), 24 * MB);
}

TEST(AddressSpace, DescriptorSlotsAreReusedMostRecentFirstAndRunOut) {
    AddressSpace space(std::vector<uint64_t>{32 * MB}, 4);
    MemBlock* slots[4];
    for (MemBlock*& slot : slots) slot = space.NewDescriptor<MemBlock>();
    for (MemBlock* slot : slots) ASSERT_NE(slot, nullptr);
    EXPECT_EQ(space.NewDescriptor<MemBlock>(), nullptr);
    space.DeleteDescriptor(slots[1]);
    space.DeleteDescriptor(slots[3]);
    EXPECT_EQ(space.NewDescriptor<MemBlock>(), slots[3]);
    EXPECT_EQ(space.NewDescriptor<MemBlock>(), slots[1]);
}

TEST(AddressSpace, CommittedPagesHoldDataAndDecommitToZero) {
    AddressSpace space(std::vector<uint64_t>{32 * MB});
    MemBlock* block = Take(space, 3 * kPage);
    ASSERT_TRUE(block->CommitTo(3 * kPage));
    block->base[2 * kPage + 5] = 42;
    block->DecommitFrom(2 * kPage);
    EXPECT_EQ(block->committed, 2 * kPage);
    ASSERT_TRUE(block->CommitTo(3 * kPage));
    EXPECT_EQ(block->base[2 * kPage + 5], 0);
}

}  // namespace

namespace {

// The permissions of the mapping that holds address, from /proc/self/maps.
std::string MappingPermissions(const void* address) {
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return "";
    char line[512];
    std::string found;
    auto at = reinterpret_cast<uintptr_t>(address);
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long long low, high;
        char permissions[8];
        if (std::sscanf(line, "%llx-%llx %7s", &low, &high, permissions) == 3 && at >= low && at < high) {
            found = permissions;
            break;
        }
    }
    std::fclose(maps);
    return found;
}

TEST(AddressSpace, ReservedMemoryIsNeverExecutable) {
    AddressSpace space(std::vector<uint64_t>{32 * MB});
    MemBlock* block = Take(space, 2 * kPage);
    EXPECT_EQ(MappingPermissions(block->base + kPage), "---p");
    ASSERT_TRUE(block->CommitTo(2 * kPage));
    EXPECT_EQ(MappingPermissions(block->base + kPage), "rw-p");
    EXPECT_EQ(MappingPermissions(space.RangeStart()), "rw-p");  // the descriptor pool
    block->DecommitFrom(kPage);
    EXPECT_EQ(MappingPermissions(block->base + kPage), "---p");
}

}  // namespace

namespace {

// Pages of [start, start + size) now resident.
size_t ResidentPages(void* start, size_t size) {
    std::vector<unsigned char> resident(size / kPage);
    if (mincore(start, size, resident.data()) != 0) return SIZE_MAX;
    size_t count = 0;
    for (unsigned char page : resident) count += page & 1;
    return count;
}

constexpr size_t kPrefaulted = 32 * MB;

TEST(Prefault, PagesFaultedInAheadKeepWhatTheWriterWrote) {
    void* range = platform::ReserveAddressSpace(kPrefaulted);
    ASSERT_NE(range, nullptr);
    ASSERT_TRUE(platform::CommitPages(range, kPrefaulted));
    platform::PrefaultInBackground(range, kPrefaulted);
    auto* values = static_cast<uint64_t*>(range);
    const size_t count = kPrefaulted / sizeof(uint64_t);
    for (size_t k = 0; k < count; ++k) values[k] = k * 2654435761u + 1;
    // The helper comes down from the end, so it reaches every page the
    // writer had not yet touched.
    for (int wait = 0; wait < 500 && ResidentPages(range, kPrefaulted) < kPrefaulted / kPage; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ResidentPages(range, kPrefaulted), kPrefaulted / kPage);
    size_t wrong = 0;
    for (size_t k = 0; k < count; ++k) wrong += values[k] != k * 2654435761u + 1;
    EXPECT_EQ(wrong, 0u);
    ASSERT_TRUE(platform::DecommitPages(range, kPrefaulted));
    EXPECT_EQ(ResidentPages(range, kPrefaulted), 0u);
    platform::ReleaseAddressSpace(range, kPrefaulted);
}

TEST(Prefault, PagesGivenBackOrMappedOverAtOnceAreLeftAlone) {
    void* range = platform::ReserveAddressSpace(kPrefaulted);
    ASSERT_NE(range, nullptr);
    const uint64_t one = 0x3FF0000000000000u;
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(platform::CommitPages(range, kPrefaulted));
        platform::PrefaultInBackground(range, kPrefaulted);
        if (round % 2) {
            // Shared pages of one value: a fault the helper took after the
            // mapping would have copied them.
            ASSERT_TRUE(platform::MapRepeatedValue(range, kPrefaulted, one));
            EXPECT_EQ(static_cast<uint64_t*>(range)[kPrefaulted / 8 - 1], one);
            platform::UnmapRepeatedValue(range, kPrefaulted);
        } else {
            // Written from the start: the helper joins in.
            std::fill_n(static_cast<char*>(range), 4 * MB, 'x');
        }
        ASSERT_TRUE(platform::DecommitPages(range, kPrefaulted));
        // Committed again for some other use, the pages stay untouched: the
        // helper left them when they were given back.
        ASSERT_TRUE(platform::CommitPages(range, kPrefaulted));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(ResidentPages(range, kPrefaulted), 0u) << "round " << round;
        ASSERT_TRUE(platform::DecommitPages(range, kPrefaulted));
    }
    platform::ReleaseAddressSpace(range, kPrefaulted);
}

TEST(Prefault, ARangeNotWrittenFromItsStartIsNotFaultedIn) {
    void* range = platform::ReserveAddressSpace(kPrefaulted);
    ASSERT_NE(range, nullptr);
    ASSERT_TRUE(platform::CommitPages(range, kPrefaulted));
    platform::PrefaultInBackground(range, kPrefaulted);
    // Its first page alone written, as a block left shared would have.
    static_cast<char*>(range)[16] = 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_LE(ResidentPages(range, kPrefaulted), 2 * MB / kPage);
    ASSERT_TRUE(platform::DecommitPages(range, kPrefaulted));
    platform::ReleaseAddressSpace(range, kPrefaulted);
}

}  // namespace

namespace {

// Whether the mapping that holds address asks for huge pages: its VmFlags
// in /proc/self/smaps hold "hg".
bool AsksForHugePages(const void* address) {
    FILE* smaps = std::fopen("/proc/self/smaps", "r");
    if (!smaps) return false;
    char line[512];
    bool inside = false, asks = false;
    const auto at = reinterpret_cast<uintptr_t>(address);
    while (std::fgets(line, sizeof line, smaps)) {
        unsigned long long low, high;
        if (std::sscanf(line, "%llx-%llx ", &low, &high) == 2 && std::strchr(line, '-') < std::strchr(line, ' ')) {
            inside = at >= low && at < high;
        } else if (inside && std::strncmp(line, "VmFlags:", 8) == 0) {
            asks = std::strstr(line, " hg") != nullptr;
            break;
        }
    }
    std::fclose(smaps);
    return asks;
}

TEST(SmallPagesScope, RangesCommittedWhileItLivesAskForNoHugePages) {
    constexpr size_t kRange = 8 * MB;
    void* before = platform::ReserveAddressSpace(kRange);
    void* during = platform::ReserveAddressSpace(kRange);
    void* after = platform::ReserveAddressSpace(kRange);
    ASSERT_TRUE(before && during && after);
    ASSERT_TRUE(platform::CommitPages(before, kRange));
    if (!AsksForHugePages(before)) {
        for (void* range : {before, during, after}) platform::ReleaseAddressSpace(range, kRange);
        GTEST_SKIP() << "the system takes no advice of huge pages";
    }
    {
        platform::SmallPagesScope small;
        ASSERT_TRUE(platform::CommitPages(during, kRange));
    }
    ASSERT_TRUE(platform::CommitPages(after, kRange));
    EXPECT_FALSE(AsksForHugePages(during));
    EXPECT_TRUE(AsksForHugePages(after));
    for (void* range : {before, during, after}) platform::ReleaseAddressSpace(range, kRange);
}

}  // namespace
