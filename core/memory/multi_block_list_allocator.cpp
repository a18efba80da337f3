// Allocation in a size class: the current block first, then a bounded look
// at other blocks, then a new block, then a last wide search.
#include "core/memory/multi_block_list_allocator.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

#include "core/memory/address_space.h"
#include "core/memory/allocator_lock.h"
#include "core/memory/single_block_list_allocator.h"
#include "core/text/current_error.h"

// Serves cells of one size class from a table of blocks that grows on demand and shrinks as blocks
// empty. A request is turned into a whole cell size and tried on the block that served last, then
// on a few others in rotation, then on a new block, and finally on every block with a deeper look.
// Whichever block succeeds becomes the current one, which is also where the search for a freed
// pointer starts. Start has to succeed before requests can be met, since without a table
// allocation fails and freeing does nothing. The Unlocked variants do the work and expect the
// caller to hold the allocator lock.
MultiBlockListAllocator::MultiBlockListAllocator(AddressSpace& space, const char* name, int32_t blockSize,
                                                 int32_t granularity, int32_t maxBlocks, int16_t minimumSplit)
    : space_(&space),
      blockSize_(blockSize),
      granularity_(granularity),
      granularityPlus4_(granularity + 4),
      minimumSplit_(minimumSplit),
      maxBlocks_(maxBlocks) {
    // A granularity of 16 gives a shift of 4; one of 12 leaves -1 and CellSizeFor divides instead.
    if (granularity > 0 && (granularity & (granularity - 1)) == 0) granularityShift_ = std::countr_zero(static_cast<uint32_t>(granularity));
    std::strncpy(name_, name, sizeof name_ - 1);
    // strncpy writes no terminator when the name fills the 31 characters it may copy.
    name_[sizeof name_ - 1] = 0;
}

// The blocks go before the table, because BlockAt reads their addresses from it.
MultiBlockListAllocator::~MultiBlockListAllocator() {
    for (int index = blocks_.Count() - 1; index >= 0; --index) space_->ReleaseBlock(BlockAt(index));
    blocks_.GiveBack(*space_);
}

// May be called again: an existing table or first block is left alone, so a call after a failure
// makes only what is still absent.
bool MultiBlockListAllocator::Start() {
    if (!blocks_.Ready() && !blocks_.Make(*space_, maxBlocks_, this)) return false;
    if (blocks_.Count() == 0 && NewBlock(blockSize_) < 0) return false;
    return true;
}

// The cast holds because NewBlock fills the table with this type alone.
SingleBlockListAllocator* MultiBlockListAllocator::BlockAt(int index) const {
    return static_cast<SingleBlockListAllocator*>(blocks_[index]);
}

const SingleBlockListAllocator* MultiBlockListAllocator::Block(int index) const { return BlockAt(index); }

// With a granularity of 16, 108 bytes give 127 >> 4 = 7 and a cell of 16 x 8 = 128, exactly 16 in
// front, 108 and a 4-byte footer. One byte more gives 144. A request of 0 bytes still gets a real
// cell, as 0 is the result for failure.
int32_t MultiBlockListAllocator::CellSizeFor(size_t n) const {
    // Cells carry 32-bit signed sizes and live in blocks of 32-bit offsets.
    constexpr size_t kLargestRequest = 0x7FF00000;
    if (n > kLargestRequest) return 0;
    int64_t g = granularity_;
    // Every request passes here: a shift where the granule is a power of two.
    int64_t granules = granularityShift_ >= 0 ? (static_cast<int64_t>(n) + g + 3) >> granularityShift_
                                              : (static_cast<int64_t>(n) + g + 3) / g;
    int64_t size = g * (granules + 1);
    return static_cast<int32_t>(std::max<int64_t>(size, SingleBlockListAllocator::kSmallestCell));
}

// The table's room is checked before anything is taken. Until TakeBlock succeeds only the
// descriptor has to be undone; after that the block itself goes back through ReleaseBlock.
int MultiBlockListAllocator::NewBlock(int64_t size) {
    if (!blocks_.Ready() || blocks_.Count() >= maxBlocks_ || blocks_.Count() >= blocks_.Capacity()) return -1;
    auto* block = space_->NewDescriptor<SingleBlockListAllocator>(granularity_, minimumSplit_);
    if (!block) return -1;
    block->owner = this;
    if (!space_->TakeBlock(size, block)) {
        space_->DeleteDescriptor(block);
        return -1;
    }
    if (!block->Initialise()) {
        space_->ReleaseBlock(block);
        return -1;
    }
    return blocks_.Insert(block);
}

// Moving the current index here makes the next request start at the block that just had room.
void* MultiBlockListAllocator::TryBlock(int index, int32_t cellSize, int lookLimit) {
    void* p = BlockAt(index)->Allocate(cellSize, lookLimit);
    if (p) currentIndex_ = index;
    return p;
}

void* MultiBlockListAllocator::Allocate(size_t n) {
    AllocatorLockScope lock;
    return AllocateUnlocked(n);
}

void* MultiBlockListAllocator::AllocateUnlocked(size_t n) {
    int32_t cellSize = CellSizeFor(n);
    int count = blocks_.Count();
    if (cellSize == 0 || !blocks_.Ready()) {
        SetError(kErrorOutOfMemory);
        return nullptr;
    }
    // A class at its largest number of blocks still serves requests from the
    // free cells it has; only a request that cannot be served is an error.
    bool atMaximum = count >= maxBlocks_;
    // The index is only a starting hint, so resetting it costs search time and nothing else.
    if (currentIndex_ >= count) currentIndex_ = 0;

    if (count > 0) {
        SingleBlockListAllocator* current = BlockAt(currentIndex_);
        // The depth of the look grows with the free cells: 30 of them allow 22 steps.
        if (void* p = current->Allocate(cellSize, current->freeCells / 3 + 12)) return p;

        // With 30 blocks 14 others are tried, with 2 just one, and from 276 blocks on the cap of
        // 96 holds.
        int others = std::min({count - 1, count / 3 + 4, 96});
        for (int tried = 0; tried < others; ++tried) {
            rovingIndex_ = (rovingIndex_ + 1) % count;
            // Skips the block tried above. This needs two blocks or more, and with one block
            // others is 0.
            if (rovingIndex_ == currentIndex_) rovingIndex_ = (rovingIndex_ + 1) % count;
            SingleBlockListAllocator* block = BlockAt(rovingIndex_);
            if (void* p = TryBlock(rovingIndex_, cellSize, block->freeCells / 3 + 8)) return p;
        }
    }

    // A new block must hold the first granule, the cell and the end word.
    int64_t exactBlock = std::max<int64_t>(static_cast<int64_t>(cellSize) + 16,
                                           static_cast<int64_t>(cellSize) + granularityPlus4_);
    if (!atMaximum) {
        int index = NewBlock(std::max<int64_t>(blockSize_, exactBlock));
        if (index >= 0) {
            if (void* p = TryBlock(index, cellSize, 32)) return p;
        }
    }

    // Read again, since a block may just have been added.
    count = blocks_.Count();
    for (int tried = 0; tried < count; ++tried) {
        int index = (rovingIndex_ + tried) % count;
        if (void* p = TryBlock(index, cellSize, 1000)) return p;
    }
    // The usual block size may have found no room where a block just large enough for this cell
    // still fits.
    if (!atMaximum && blocks_.Count() < maxBlocks_) {
        int index = NewBlock(exactBlock);
        if (index >= 0) {
            if (void* p = TryBlock(index, cellSize, 32)) return p;
        }
    }
    SetError(kErrorOutOfMemory);
    return nullptr;
}

void MultiBlockListAllocator::Free(void* p) {
    AllocatorLockScope lock;
    FreeUnlocked(p);
}

// A pointer found in no block is dropped silently.
void MultiBlockListAllocator::FreeUnlocked(void* p) {
    if (!p || !blocks_.Ready()) return;
    int index = blocks_.FindFrom(p, currentIndex_);
    if (index < 0) return;
    SingleBlockListAllocator* block = BlockAt(index);
    block->Free(p);
    // An emptied block goes back to the address space, except the last one, which stays to serve
    // the next request.
    if (block->cells == 0 && blocks_.Count() > 1) {
        // Taken out of the table first, so that the table never names a released block. Removal
        // can leave either index past the end, hence the resets.
        blocks_.Remove(index);
        space_->ReleaseBlock(block);
        if (currentIndex_ >= blocks_.Count()) currentIndex_ = 0;
        if (rovingIndex_ >= blocks_.Count()) rovingIndex_ = 0;
    }
}

// Covers the blocks of cells only; the block that holds the table is not in the sums.
AllocatorStatistics MultiBlockListAllocator::Statistics() const {
    AllocatorStatistics statistics;
    for (int index = 0; index < blocks_.Count(); ++index) {
        const SingleBlockListAllocator* block = BlockAt(index);
        ++statistics.blocks;
        statistics.blockBytes += block->size;
        statistics.committed += block->committed;
        statistics.used += block->used;
        statistics.freeBytes += block->freeBytes;
        statistics.cells += block->cells;
        statistics.freeCells += block->freeCells;
    }
    return statistics;
}
