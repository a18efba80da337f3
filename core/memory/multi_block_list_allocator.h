// A size class of cells spread over many blocks of one address space: the
// "String" allocator and the three classes of object memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/memory/mem_block.h"

class AddressSpace;
class SingleBlockListAllocator;

// What the memory report shows of an allocator.
struct AllocatorStatistics {
    int blocks = 0;
    int64_t blockBytes = 0;  // bytes of address space in its blocks
    int64_t committed = 0;
    int64_t used = 0;        // bytes below the tops of its blocks
    int64_t freeBytes = 0;   // bytes in free cells below the tops
    int64_t cells = 0;
    int64_t freeCells = 0;
};

class MultiBlockListAllocator final : public Allocator {
public:
    // name: at most 31 characters. Nothing is taken from the address space
    // until Start.
    MultiBlockListAllocator(AddressSpace& space, const char* name, int32_t blockSize, int32_t granularity,
                            int32_t maxBlocks, int16_t minimumSplit);
    ~MultiBlockListAllocator() override;
    MultiBlockListAllocator(const MultiBlockListAllocator&) = delete;
    MultiBlockListAllocator& operator=(const MultiBlockListAllocator&) = delete;

    // Makes the block table and the first block. False when the address
    // space has no room; requests then fail.
    bool Start();

    const char* Name() const override { return name_; }

    // A cell for n bytes at the caller's pointer, or null with error 4 set.
    // Allocate takes AllocatorLock while render contexts are live;
    // AllocateUnlocked is for callers that already hold it.
    void* Allocate(size_t n);
    void* AllocateUnlocked(size_t n);
    // Gives a cell back; a pointer that lies in no block of this class, or a
    // cell not in use, is ignored.
    void Free(void* p);
    void FreeUnlocked(void* p);

    // Whole cell size for n bytes: g x (floor((n + g + 3) / g) + 1), room for
    // the header, n bytes at offset g and the footer; never below the
    // smallest free cell. 0 when n is too large for any cell.
    int32_t CellSizeFor(size_t n) const;

    int BlockCount() const { return blocks_.Count(); }
    const SingleBlockListAllocator* Block(int index) const;
    int MaxBlocks() const { return maxBlocks_; }
    int32_t BlockSize() const { return blockSize_; }
    int32_t Granularity() const { return granularity_; }
    int32_t MinimumSplit() const { return minimumSplit_; }
    int CurrentIndex() const { return currentIndex_; }
    // The block that holds the table of this class's blocks.
    const MemBlock* TableBlock() const { return blocks_.Holder(); }
    // The index of the block that holds p, -1 when none.
    int BlockIndexOf(const void* p) const { return blocks_.FindFrom(p, currentIndex_); }
    AllocatorStatistics Statistics() const;

private:
    SingleBlockListAllocator* BlockAt(int index) const;
    // Makes a block of at least size bytes and gives its index, -1 when
    // there is no room or no descriptor slot.
    int NewBlock(int64_t size);
    void* TryBlock(int index, int32_t cellSize, int lookLimit);

    AddressSpace* space_;
    BlockArray blocks_;
    int32_t blockSize_;
    int32_t granularity_;
    int32_t granularityPlus4_;
    int granularityShift_ = -1;  // log2 of the granularity when it is a power of two
    int16_t minimumSplit_;
    int currentIndex_ = 0;
    int maxBlocks_;
    int rovingIndex_ = 0;
    char name_[32];
};
