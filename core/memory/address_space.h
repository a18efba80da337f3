// The one large range of reserved address space from which the allocators
// take their blocks: the descriptor pool, the block table, the ring of free
// blocks and the untouched top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "core/memory/mem_block.h"

// A range of reserved address space.
struct ReservedRegion {
    char* start = nullptr;
    uint64_t size = 0;
};

class AddressSpace {
public:
    static constexpr int kDefaultMaxDescriptors = 90112;
    // Every descriptor class fits a slot. The slots are sized for 8-byte
    // pointers and 64-bit sizes; the table beside the pool holds one 8-byte
    // pointer per slot.
    static constexpr size_t kDescriptorSlotSize = 128;
    static constexpr int kMaxRegions = 24;

    // Reserves regions of the given sizes (each rounded down to whole pages;
    // a region the system refuses is tried again smaller, down to 1 MB) and
    // lays them out. Check Ready(): with nothing reserved every request fails.
    AddressSpace(const std::vector<uint64_t>& regionSizes, int maxDescriptors = kDefaultMaxDescriptors);
    // Lays out regions that the caller has already reserved; the address
    // space owns them from now on.
    AddressSpace(std::vector<ReservedRegion> reserved, int maxDescriptors);
    ~AddressSpace();
    AddressSpace(const AddressSpace&) = delete;
    AddressSpace& operator=(const AddressSpace&) = delete;

    bool Ready() const { return blockSpaceStart_ != nullptr; }

    // Gives the descriptor a range of n bytes rounded up to whole pages and
    // enters it in the block table. The caller sets the descriptor's owner
    // first. A block taken from a free block has its first page committed,
    // one taken from the top has nothing committed. Null when no room is
    // left (the descriptor's base stays null and the caller deletes it).
    MemBlock* TakeBlock(int64_t n, MemBlock* descriptor);
    // Gives a block back: decommitted, merged with free neighbours and, at
    // the end of the table, returned to the untouched top. The descriptor may
    // be deleted by it.
    void ReleaseBlock(MemBlock* descriptor);

    // A descriptor of class T in a pool slot, or null when the pool is full.
    template <class T, class... Args>
    T* NewDescriptor(Args&&... args) {
        static_assert(sizeof(T) <= kDescriptorSlotSize, "descriptor outgrows its slot");
        static_assert(alignof(T) <= 16, "descriptor needs more alignment than a slot gives");
        void* slot = TakeSlot();
        if (!slot) return nullptr;
        return new (slot) T(std::forward<Args>(args)...);
    }
    void DeleteDescriptor(MemBlock* descriptor);
    // Whether p is the start of a slot of this pool that has been handed out
    // at some time (so that a descriptor read from memory can be checked
    // before it is followed).
    bool IsDescriptorSlot(const void* p) const {
        auto* at = static_cast<const char*>(p);
        if (!rangeStart_ || at < rangeStart_) return false;
        auto offset = static_cast<uint64_t>(at - rangeStart_);
        return offset < static_cast<uint64_t>(slotsEverUsed_) * kDescriptorSlotSize && offset % kDescriptorSlotSize == 0;
    }

    // What the memory report reads.
    const BlockArray& Blocks() const { return table_; }
    MemBlock* FreeRingHead() const { return freeHead_; }
    int FreeBlockCount() const { return freeCount_; }
    uint64_t Span() const { return span_; }
    char* RangeStart() const { return rangeStart_; }
    char* BlockSpaceStart() const { return blockSpaceStart_; }
    uint64_t BlockSpaceSize() const { return blockSpaceSize_; }
    uint64_t HandedOut() const { return handedOut_; }
    uint64_t FreeBlockBytes() const { return freeBlockBytes_; }
    uint64_t UntouchedTop() const { return blockSpaceSize_ - handedOut_; }
    uint64_t DescriptorAreaSize() const { return descriptorAreaSize_; }
    uint64_t PoolCommitted() const { return poolCommitted_; }
    int SlotsEverUsed() const { return slotsEverUsed_; }
    int FreeSlots() const { return freeSlots_; }
    int MaxSlots() const { return maxSlots_; }
    int RegionCount() const { return static_cast<int>(regions_.size()); }
    const ReservedRegion& Region(int index) const { return regions_[index]; }
    // The piece of address space set aside for the system when the regions
    // were chosen; zero size when none.
    void SetOutsidePiece(uint64_t start, uint64_t size) { outsideStart_ = start; outsideSize_ = size; }
    uint64_t OutsidePieceStart() const { return outsideStart_; }
    uint64_t OutsidePieceSize() const { return outsideSize_; }

private:
    void LayOut(std::vector<ReservedRegion> reserved, int maxDescriptors);
    void* TakeSlot();
    void FreeSlot(void* slot);
    void AddToRing(MemBlock* block);
    void RemoveFromRing(MemBlock* block);
    MemBlock* TakeFromFreeBlock(MemBlock* freeBlock, int64_t n, MemBlock* descriptor);

    BlockArray table_;
    MemBlock* freeHead_ = nullptr;
    int freeCount_ = 0;
    uint64_t span_ = 0;
    char* rangeStart_ = nullptr;
    char* blockSpaceStart_ = nullptr;
    uint64_t blockSpaceSize_ = 0;
    uint64_t handedOut_ = 0;
    uint64_t freeBlockBytes_ = 0;
    uint64_t descriptorAreaSize_ = 0;
    uint64_t poolCommitted_ = 0;
    int slotsEverUsed_ = 0;
    int freeSlots_ = 0;
    int maxSlots_ = 0;
    void* freeSlotHead_ = nullptr;
    std::vector<ReservedRegion> regions_;
    uint64_t outsideStart_ = 0;
    uint64_t outsideSize_ = 0;
};
