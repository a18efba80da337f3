// Object memory: three size classes of cells and, for larger requests,
// blocks of their own. Every piece carries its requested size in the 32-bit
// word just before it, and pieces are 16-byte aligned.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/memory/mem_block.h"
#include "core/memory/multi_block_list_allocator.h"

class AddressSpace;
class bufferObject;

// A block holding one large object. Layout: the descriptor's address at
// offset 0 (8 bytes), the requested size as a 32-bit word at offset 12, the
// object from offset 16.
class OstrelSingleObjectBlock final : public MemBlock {
public:
    static constexpr int64_t kPrefix = 16;
};

class OstrelObjectAllocator final : public Allocator {
public:
    // The largest request of each size class; larger ones get a block.
    static constexpr size_t kSmallLimit = 128;
    static constexpr size_t kMediumLimit = 4096;
    static constexpr size_t kLargeLimit = 130048;
    // The largest request the size word can record.
    static constexpr size_t kLargestRequest = 0xFFFFFFFFu - 4096;

    explicit OstrelObjectAllocator(AddressSpace& space);
    OstrelObjectAllocator(const OstrelObjectAllocator&) = delete;
    OstrelObjectAllocator& operator=(const OstrelObjectAllocator&) = delete;

    // The first block of each class. False when the address space has no room.
    bool Start();

    const char* Name() const override { return "Object"; }

    // n bytes, or null with error 4 set. Takes AllocatorLock while render
    // contexts are live.
    void* Allocate(size_t n);
    // Gives a piece back to the class its recorded size selects; null is
    // ignored.
    void Free(void* p);
    // A new piece of n bytes holding the first min(n, old size) bytes of p,
    // p freed. On failure null with error 4, and p stays valid.
    void* Reallocate(void* p, size_t n);
    // The size recorded in front of a piece.
    static size_t SizeOf(const void* p);

    // The block operations of objects (defined with the object classes):
    // AllocateBuffer frees the object's block, then gives it a new block of
    // n bytes (contents undefined) or, for n = 0, none; it sets the block and
    // class-data pointers and returns the block; on failure the object has
    // no block and error 4 is set. ResizeBuffer resizes the block to n bytes
    // keeping the contents up to the smaller size; an object without a block
    // gets a fresh one, n = 0 leaves none; on failure null with error 4, and
    // the object keeps its old block and contents untouched (a named object
    // keeps its name and everything its header owns). HeaderBytes is the
    // bytes in front of the class data: the header of a named object, none
    // otherwise.
    static void* AllocateBuffer(size_t n, bufferObject* object);
    static void* ResizeBuffer(size_t n, bufferObject* object);
    static size_t HeaderBytes(const bufferObject* object);

    // Freed single-object blocks kept committed for reuse: up to the limit
    // in bytes of address space (0, the default, keeps none) and at most
    // kMaxKeptBlocks of them, the oldest given back first. A request of as
    // many pages as a kept block has committed takes it (the most recently
    // freed first), so its pages need not be faulted in again; a block that
    // took a whole free block rather than leave a splinter spans up to two
    // pages more than it committed, and those are never handed out. When the
    // address space has no room for a new block the kept ones go back first.
    // Lowering the limit gives back the blocks beyond it at once.
    static constexpr int kMaxKeptBlocks = 16;
    static constexpr int64_t kProcessKeepLimit = int64_t{1} << 30;
    void SetKeepLimit(int64_t bytes);
    int64_t KeepLimit() const { return keepLimit_; }
    int KeptBlockCount() const { return keptCount_; }
    int64_t KeptBlockBytes() const { return keptBytes_; }
    // Gives every kept block back to the address space.
    void ReleaseKeptBlocks();

    MultiBlockListAllocator& Small() { return small_; }
    MultiBlockListAllocator& Medium() { return medium_; }
    MultiBlockListAllocator& Large() { return large_; }
    // Single-object blocks now in use, and their bytes (kept blocks not
    // counted).
    int SingleBlockCount() const { return singleBlocks_; }
    int64_t SingleBlockBytes() const { return singleBlockBytes_; }

private:
    void* AllocateSingle(size_t n);
    void FreeSingle(void* p);
    // A kept block for a request of total bytes (prefix included), taken out
    // of the kept list; null when none fits.
    MemBlock* TakeKeptBlock(int64_t total);
    void ReleaseOldestKeptBlock();

    AddressSpace* space_;
    MultiBlockListAllocator small_;
    MultiBlockListAllocator medium_;
    MultiBlockListAllocator large_;
    int singleBlocks_ = 0;
    int64_t singleBlockBytes_ = 0;
    MemBlock* kept_[kMaxKeptBlocks] = {};  // oldest first
    int keptCount_ = 0;
    int64_t keptBytes_ = 0;
    int64_t keepLimit_ = 0;
};
