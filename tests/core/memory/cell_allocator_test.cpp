// Cells inside blocks and size classes over many blocks: the cell layout,
// merging, the top, the minimum split, blocks kept or given back, and what a
// class at its largest number of blocks does.
#include <gtest/gtest.h>

#include <vector>

#include "core/memory/address_space.h"
#include "core/memory/multi_block_list_allocator.h"
#include "core/memory/single_block_list_allocator.h"
#include "core/text/current_error.h"
#include "heap_walk.h"

namespace {

// Pins down how one size class lays out, merges, splits and releases its cells, using small
// allocators whose offsets can be worked out by hand. A test allocates through the class, then
// reads the block's own counters and header words to see what a call did. A positive header is the
// size of a cell in use and a negative one that of a free cell; cells fill a block upwards from
// its start to the top. Most tests end with CheckClass, which compares the whole chain with the
// counters.
constexpr uint64_t MB = 1048576;

// The error code outlives a single test, so it is cleared on both sides. Each test gets a new
// fixture and with it a new address space, and allocators declared in a test body are destroyed
// before that space.
class CellAllocatorTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }

    // The pointer must lie in one of the allocator's blocks. The result is a reference to the live
    // block, so counters read through it later show the effect of later calls.
    const SingleBlockListAllocator& BlockOf(const MultiBlockListAllocator& allocator, const void* p) {
        int index = allocator.BlockIndexOf(p);
        EXPECT_GE(index, 0);
        return *allocator.Block(index);
    }
    int64_t Offset(const MultiBlockListAllocator& allocator, const void* p) {
        return static_cast<const char*>(p) - BlockOf(allocator, p).base;
    }

    AddressSpace space{std::vector<uint64_t>{128 * MB}};
};

TEST_F(CellAllocatorTest, CellSizesLeaveRoomForHeaderRequestAndFooter) {
    // The numbers are the block size, the granularity, the largest number of blocks and the
    // smallest remainder a split may leave. CellSizeFor is plain arithmetic, so neither allocator
    // has to be started.
    MultiBlockListAllocator strings(space, "String", 65536, 4, 12288, 16);
    MultiBlockListAllocator objects(space, "Object Small (128-16)", 65536, 16, 4096, 64);
    // The last row works out as 130048 + 19 = 130067, which holds 8129 whole units of 16; one more
    // gives 130080. The 32-byte row shows that the 64 given to the object class limits splits, not
    // the size of a cell.
    const struct {
        const MultiBlockListAllocator* allocator;
        size_t n;
        int32_t cell;
    } rows[] = {
        {&strings, 10, 20},        // 4 x (floor(17 / 4) + 1)
        {&strings, 9, 20},         // the smallest string: length word, NUL, no text
        {&strings, 12, 20},        // 4 + 12 + 4 = 20 exactly
        {&strings, 13, 24},
        {&strings, 0, 16},         // never below the smallest free cell
        {&objects, 128, 160},      // 16 x (floor(147 / 16) + 1)
        {&objects, 1, 32},
        {&objects, 130048, 130080},
    };
    for (const auto& row : rows) EXPECT_EQ(row.allocator->CellSizeFor(row.n), row.cell) << row.n;
}

TEST_F(CellAllocatorTest, CellsCarryTheirSizeInHeaderAndFooter) {
    MultiBlockListAllocator strings(space, "String", 65536, 4, 12288, 16);
    ASSERT_TRUE(strings.Start());
    auto* first = static_cast<char*>(strings.Allocate(10));
    auto* second = static_cast<char*>(strings.Allocate(30));
    ASSERT_TRUE(first && second);
    // The first cell starts at offset 4 and the caller's pointer is 4 further.
    EXPECT_EQ(Offset(strings, first), 8);
    EXPECT_EQ(ReadWord(first - 4), 20);
    EXPECT_EQ(ReadWord(first - 4 + 20 - 4), 20);
    EXPECT_EQ(second, first + 20);
    // 30 bytes need 4 + 30 + 4 = 38, rounded up to 40.
    EXPECT_EQ(ReadWord(second - 4), 40);
    EXPECT_EQ(BlockOf(strings, first).Top(), 4 + 20 + 40);
    CheckClass(strings);
}

TEST_F(CellAllocatorTest, AdjacentFreeCellsBecomeOne) {
    MultiBlockListAllocator strings(space, "String", 65536, 4, 12288, 16);
    ASSERT_TRUE(strings.Start());
    // The last two cells stay in use, which keeps the merged cell away from the top; otherwise it
    // would vanish instead of staying in the chain.
    void* cells[5];
    for (void*& cell : cells) cell = strings.Allocate(10);
    const SingleBlockListAllocator& block = BlockOf(strings, cells[0]);

    strings.Free(cells[1]);
    EXPECT_EQ(block.CellSizeAt(cells[1]), -20);
    strings.Free(cells[2]);  // joins the free cell before it
    EXPECT_EQ(block.CellSizeAt(cells[1]), -40);
    EXPECT_EQ(block.freeCells, 1);
    strings.Free(cells[0]);  // joins the free cell after it
    EXPECT_EQ(block.CellSizeAt(cells[0]), -60);
    EXPECT_EQ(block.freeCells, 1);
    // The counter includes free cells: three of the five have merged into one, and two are still
    // in use.
    EXPECT_EQ(block.cells, 3);
    EXPECT_EQ(block.freeBytes, 60);
    CheckClass(strings);
}

TEST_F(CellAllocatorTest, AFreeCellThatReachesTheTopLowersIt) {
    MultiBlockListAllocator strings(space, "String", 65536, 4, 12288, 16);
    ASSERT_TRUE(strings.Start());
    void* a = strings.Allocate(10);
    void* b = strings.Allocate(10);
    void* c = strings.Allocate(10);
    const SingleBlockListAllocator& block = BlockOf(strings, a);
    // The last cell ends at the top, so releasing it moves the top from 64 down to 44 and nothing
    // enters the ring.
    strings.Free(c);
    EXPECT_EQ(block.Top(), 4 + 40);
    EXPECT_EQ(block.freeCells, 0);
    strings.Free(a);  // stays in the ring
    EXPECT_EQ(block.freeCells, 1);
    // The merged cell covers offsets 4 to 44 and so ends at the top. It must leave the ring as the
    // top drops to 4, or the ring would point above the top.
    strings.Free(b);  // joins a, reaches the top
    EXPECT_EQ(block.Top(), 4);
    EXPECT_EQ(block.cells, 0);
    EXPECT_EQ(block.freeCells, 0);
    EXPECT_EQ(block.freeBytes, 0);
    CheckClass(strings);
}

TEST_F(CellAllocatorTest, AFreeCellTooSmallToSplitIsHandedOutWhole) {
    MultiBlockListAllocator strings(space, "String", 65536, 4, 12288, 16);
    ASSERT_TRUE(strings.Start());
    void* big = strings.Allocate(30);  // 40-byte cell
    strings.Allocate(10);              // keeps the top away
    const SingleBlockListAllocator& block = BlockOf(strings, big);
    strings.Free(big);

    // Splitting would leave 12 bytes, less than the 16 a free cell needs, so the caller gets all
    // 40 and the header keeps saying 40.
    void* whole = strings.Allocate(18);  // 28-byte cell: 40 < 28 + 16
    EXPECT_EQ(whole, big);
    EXPECT_EQ(block.CellSizeAt(whole), 40);
    EXPECT_EQ(block.freeCells, 0);
    strings.Free(whole);

    void* split = strings.Allocate(14);  // 24-byte cell: 40 >= 24 + 16
    EXPECT_EQ(split, big);
    EXPECT_EQ(block.CellSizeAt(split), 24);
    // CellSizeAt takes a caller's pointer, so adding the 24 bytes of the first cell gives the
    // pointer of the remainder, now a free cell of 16.
    EXPECT_EQ(block.CellSizeAt(static_cast<char*>(split) + 24), -16);
    EXPECT_EQ(block.freeCells, 1);
    CheckClass(strings);
}

TEST_F(CellAllocatorTest, OnlyBlockIsKeptOtherEmptyBlocksGoBack) {
    MultiBlockListAllocator small(space, "Test", 8192, 4, 8, 16);
    ASSERT_TRUE(small.Start());
    std::vector<void*> cells;
    while (small.BlockCount() < 2) cells.push_back(small.Allocate(1000));
    uint64_t handedOutWithTwo = space.HandedOut();
    char* secondBase = small.Block(1)->base;
    std::vector<void*> inFirst, inSecond;
    // Sorted by block before anything is released, because block indexes can change once a block
    // goes back.
    for (void* cell : cells) (small.BlockIndexOf(cell) == 1 ? inSecond : inFirst).push_back(cell);
    ASSERT_FALSE(inSecond.empty());

    for (void* cell : inSecond) small.Free(cell);
    EXPECT_EQ(small.BlockCount(), 1);
    // Looked up by the address saved earlier, as the block itself is no longer in the class.
    EXPECT_EQ(space.Blocks().Find(secondBase), -1);
    EXPECT_EQ(space.HandedOut(), handedOutWithTwo - 8192);

    for (void* cell : inFirst) small.Free(cell);
    ASSERT_EQ(small.BlockCount(), 1);
    EXPECT_EQ(small.Block(0)->cells, 0);
    CheckClass(small);
}

TEST_F(CellAllocatorTest, EmptiedPagesAboveTheTopAreDecommitted) {
    MultiBlockListAllocator strings(space, "String", 65536, 4, 12288, 16);
    ASSERT_TRUE(strings.Start());
    std::vector<void*> cells;
    for (int index = 0; index < 400; ++index) cells.push_back(strings.Allocate(100));
    const SingleBlockListAllocator& block = *strings.Block(0);
    // 100 bytes take a cell of 108, so the top stands at 4 + 43200, and the last 4 bytes are the 0
    // word that marks it.
    EXPECT_GE(block.committed, 4 + 400 * 108 + 4);
    // Released from the last to the first, so each cell touches the top and lowers it directly.
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) strings.Free(*cell);
    EXPECT_EQ(block.Top(), 4);
    EXPECT_EQ(block.committed, 4096);
    // The pages come back when the top grows again.
    for (int index = 0; index < 400; ++index) ASSERT_NE(strings.Allocate(100), nullptr);
    CheckClass(strings);
}

TEST_F(CellAllocatorTest, TheTopCommitsAheadAndKeepsItsPagesWhileItStaysHigh) {
    MultiBlockListAllocator strings(space, "String", 65536, 4, 12288, 16);
    MultiBlockListAllocator large(space, "Large", 2097152, 16, 64, 2048);
    ASSERT_TRUE(strings.Start() && large.Start());
    std::vector<void*> cells;
    for (int index = 0; index < 400; ++index) cells.push_back(strings.Allocate(100));
    const SingleBlockListAllocator& block = *strings.Block(0);
    // The first growth past the first page committed the rest of the block.
    EXPECT_EQ(block.committed, 65536);
    // A top that falls to half its height and rises again keeps its pages.
    for (int index = 399; index >= 200; --index) strings.Free(cells[index]);
    EXPECT_EQ(block.committed, 65536);
    for (int index = 200; index < 400; ++index) cells[index] = strings.Allocate(100);
    EXPECT_EQ(block.committed, 65536);
    // A large block grows by doubling what it has, never past its size:
    // cells of 2032 bytes from offset 16, the top's end word after them.
    const SingleBlockListAllocator& wide = *large.Block(0);
    // Two cells end at 16 + 4064 + 4 = 4084, inside the first page; the third needs 6116 and
    // brings 65536 more. 34 cells need 69108 of the 69632 then committed, and the 35th needs
    // 71140, so the amount doubles to 139264. Further doubling would pass 2097152 and stops there.
    const struct {
        int cells;
        int64_t committed;
    } steps[] = {{2, 4096}, {3, 4096 + 65536}, {34, 4096 + 65536}, {35, 2 * (4096 + 65536)}, {1000, 2097152}};
    // Carries over from row to row, so the cell counts in the table are totals.
    int made = 0;
    for (const auto& step : steps) {
        for (; made < step.cells; ++made) ASSERT_NE(large.Allocate(2000), nullptr);
        EXPECT_EQ(wide.committed, step.committed) << step.cells << " cells";
    }
    CheckClass(strings);
    CheckClass(large);
}

TEST_F(CellAllocatorTest, ClassAtItsMaximumServesFromFreeCellsWithoutAnError) {
    MultiBlockListAllocator capped(space, "Capped", 8192, 4, 2, 16);
    ASSERT_TRUE(capped.Start());
    std::vector<void*> cells;
    while (void* cell = capped.Allocate(1000)) cells.push_back(cell);
    // Set by the request that ended the loop, when neither of the two blocks had room and no third
    // was allowed.
    EXPECT_EQ(ErrorCode(), kErrorOutOfMemory);
    EXPECT_EQ(capped.BlockCount(), 2);
    ClearError();

    // Both neighbours are in use, so the hole stays exactly one cell wide and is the only place
    // the next request fits.
    capped.Free(cells[1]);
    void* again = capped.Allocate(1000);
    EXPECT_EQ(again, cells[1]);
    EXPECT_EQ(ErrorCode(), 0) << "a request that was served is no error";

    EXPECT_EQ(capped.Allocate(1000), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorOutOfMemory);
    EXPECT_EQ(capped.BlockCount(), 2);
    CheckClass(capped);
}

TEST_F(CellAllocatorTest, FreeIgnoresForeignPointersAndCellsNotInUse) {
    MultiBlockListAllocator strings(space, "String", 65536, 4, 12288, 16);
    ASSERT_TRUE(strings.Start());
    void* a = strings.Allocate(10);
    void* b = strings.Allocate(10);
    // Holds the top above the second cell. Without it the count below would be two cells instead
    // of three.
    strings.Allocate(10);
    int foreign = 0;
    strings.Free(&foreign);
    strings.Free(nullptr);
    strings.Free(a);
    strings.Free(a);  // already free: ignored
    const SingleBlockListAllocator& block = BlockOf(strings, b);
    EXPECT_EQ(block.cells, 3);
    // A second release that was not ignored would count the cell twice or link it into the ring
    // again.
    EXPECT_EQ(block.freeCells, 1);
    CheckClass(strings);
}

TEST_F(CellAllocatorTest, AddressSpaceExhaustedGivesNullAndError4) {
    AddressSpace tiny(std::vector<uint64_t>{16 * MB});
    MultiBlockListAllocator strings(tiny, "String", 65536, 4, 12288, 16);
    ASSERT_TRUE(strings.Start());
    EXPECT_EQ(strings.Allocate(8 * MB), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorOutOfMemory);
    ClearError();
    // The failed request must leave the class working: its first block still has room for a small
    // cell.
    EXPECT_NE(strings.Allocate(10), nullptr);
    EXPECT_EQ(ErrorCode(), 0);
}

}  // namespace
