// Reservation and layout of the address space, the descriptor pool, and
// taking and giving back blocks.
#include "core/memory/address_space.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/virtual_memory.h"

namespace {

constexpr uint64_t kPage = platform::kPageSize;
constexpr uint64_t kMB = 1048576;

uint64_t RoundUp(uint64_t n, uint64_t unit) { return (n + unit - 1) / unit * unit; }
uint64_t RoundDown(uint64_t n, uint64_t unit) { return n / unit * unit; }

// Reserves size bytes, or as much below it as the system grants, down to
// 1 MB. The step shrinks with the size so that a refusal of many gigabytes
// ends after a few dozen tries rather than a walk of 32 KB steps.
ReservedRegion ReserveShrinking(uint64_t size) {
    size = RoundDown(size, kPage);
    while (size > kMB - 1) {
        if (void* start = platform::ReserveAddressSpace(size)) return {static_cast<char*>(start), size};
        uint64_t step = std::max<uint64_t>(32768, RoundDown(size / 16, kPage));
        if (size <= step) break;
        size = RoundDown(size - step, kPage);
    }
    return {};
}

}  // namespace

AddressSpace::AddressSpace(const std::vector<uint64_t>& regionSizes, int maxDescriptors) {
    std::vector<ReservedRegion> reserved;
    for (uint64_t size : regionSizes) {
        if (reserved.size() == kMaxRegions) break;
        ReservedRegion region = ReserveShrinking(size);
        if (region.start) reserved.push_back(region);
    }
    LayOut(std::move(reserved), maxDescriptors);
}

AddressSpace::AddressSpace(std::vector<ReservedRegion> reserved, int maxDescriptors) {
    LayOut(std::move(reserved), maxDescriptors);
}

AddressSpace::~AddressSpace() {
    for (const ReservedRegion& region : regions_) platform::ReleaseAddressSpace(region.start, region.size);
}

void AddressSpace::LayOut(std::vector<ReservedRegion> reserved, int maxDescriptors) {
    // Regions that touch become one.
    std::sort(reserved.begin(), reserved.end(),
              [](const ReservedRegion& a, const ReservedRegion& b) { return a.start < b.start; });
    for (const ReservedRegion& region : reserved) {
        if (!regions_.empty() && regions_.back().start + regions_.back().size == region.start) {
            regions_.back().size += region.size;
        } else {
            regions_.push_back(region);
        }
    }

    maxSlots_ = maxDescriptors;
    uint64_t poolBytes = static_cast<uint64_t>(maxDescriptors) * kDescriptorSlotSize;
    uint64_t tableBytes = static_cast<uint64_t>(maxDescriptors) * sizeof(MemBlock*);
    descriptorAreaSize_ = RoundUp(poolBytes + tableBytes, kPage);

    // The first region holds the descriptor area and at least a page of block
    // space; smaller regions in front of it are of no use and go back.
    while (!regions_.empty() && regions_.front().size < descriptorAreaSize_ + kPage) {
        platform::ReleaseAddressSpace(regions_.front().start, regions_.front().size);
        regions_.erase(regions_.begin());
    }
    if (regions_.empty()) return;

    rangeStart_ = regions_.front().start;
    span_ = static_cast<uint64_t>(regions_.back().start + regions_.back().size - rangeStart_);
    char* tableStart = rangeStart_ + poolBytes;
    if (!platform::CommitPages(rangeStart_, kPage) ||
        !platform::CommitPages(tableStart - (reinterpret_cast<uintptr_t>(tableStart) % kPage),
                               RoundUp(tableBytes + reinterpret_cast<uintptr_t>(tableStart) % kPage, kPage))) {
        return;  // not Ready(): every request fails
    }
    poolCommitted_ = kPage;
    table_.Adopt(reinterpret_cast<MemBlock**>(tableStart), maxDescriptors);
    blockSpaceStart_ = rangeStart_ + descriptorAreaSize_;
    blockSpaceSize_ = span_ - descriptorAreaSize_;

    // Every region but the last gives a free block of its space and a hole up
    // to the next region; the last region's space is the untouched top.
    for (size_t index = 0; index + 1 < regions_.size(); ++index) {
        char* freeStart = index == 0 ? blockSpaceStart_ : regions_[index].start;
        char* regionEnd = regions_[index].start + regions_[index].size;
        if (regionEnd > freeStart) {
            MemBlock* freeBlock = NewDescriptor<MemBlock>();
            if (!freeBlock) return;
            freeBlock->base = freeStart;
            freeBlock->size = regionEnd - freeStart;
            table_.Insert(freeBlock);
            AddToRing(freeBlock);
            handedOut_ += static_cast<uint64_t>(freeBlock->size);
            freeBlockBytes_ += static_cast<uint64_t>(freeBlock->size);
        }
        MemBlock* hole = NewDescriptor<MemBlock>();
        if (!hole) return;
        hole->base = regionEnd;
        hole->size = regions_[index + 1].start - regionEnd;
        hole->used = hole->committed = hole->size;
        hole->cells = 1;
        hole->owner = &TheWinBlocks();
        table_.Insert(hole);
        handedOut_ += static_cast<uint64_t>(hole->size);
    }
}

// --- descriptor pool -------------------------------------------------------------

void* AddressSpace::TakeSlot() {
    if (!rangeStart_) return nullptr;
    if (freeSlotHead_) {
        void* slot = freeSlotHead_;
        std::memcpy(&freeSlotHead_, slot, sizeof(void*));
        --freeSlots_;
        return slot;
    }
    if (slotsEverUsed_ >= maxSlots_) return nullptr;
    uint64_t needed = static_cast<uint64_t>(slotsEverUsed_ + 1) * kDescriptorSlotSize;
    if (needed > poolCommitted_) {
        uint64_t grown = RoundUp(needed, kPage);
        if (!platform::CommitPages(rangeStart_ + poolCommitted_, grown - poolCommitted_)) return nullptr;
        poolCommitted_ = grown;
    }
    return rangeStart_ + static_cast<uint64_t>(slotsEverUsed_++) * kDescriptorSlotSize;
}

void AddressSpace::FreeSlot(void* slot) {
    std::memcpy(slot, &freeSlotHead_, sizeof(void*));
    freeSlotHead_ = slot;
    ++freeSlots_;
}

void AddressSpace::DeleteDescriptor(MemBlock* descriptor) {
    if (!descriptor) return;
    descriptor->~MemBlock();
    FreeSlot(descriptor);
}

// --- the ring of free blocks ----------------------------------------------------------

// Enters a block just after the head and makes it the head, so that the walk
// backwards from the head meets the most recently freed block first.
void AddressSpace::AddToRing(MemBlock* block) {
    if (!freeHead_) {
        block->next = block->prev = block;
    } else {
        block->prev = freeHead_;
        block->next = freeHead_->next;
        freeHead_->next->prev = block;
        freeHead_->next = block;
    }
    freeHead_ = block;
    ++freeCount_;
}

void AddressSpace::RemoveFromRing(MemBlock* block) {
    if (block->next == block) {
        freeHead_ = nullptr;
    } else {
        block->prev->next = block->next;
        block->next->prev = block->prev;
        if (freeHead_ == block) freeHead_ = block->next;
    }
    block->next = block->prev = nullptr;
    --freeCount_;
}

// --- taking and giving back blocks ----------------------------------------------------

MemBlock* AddressSpace::TakeFromFreeBlock(MemBlock* freeBlock, int64_t n, MemBlock* descriptor) {
    descriptor->base = freeBlock->base;
    int index = table_.IndexOf(freeBlock);
    assert(index >= 0 && "free block missing from the block table");
    if (freeBlock->size - n <= 8192) {
        // A remainder this small would only be a splinter: the new block
        // takes the whole free block in its place.
        descriptor->size = freeBlock->size;
        RemoveFromRing(freeBlock);
        table_.Remove(index);
        DeleteDescriptor(freeBlock);
    } else {
        descriptor->size = n;
        freeBlock->base += n;
        freeBlock->size -= n;
    }
    freeBlockBytes_ -= static_cast<uint64_t>(descriptor->size);
    descriptor->committed = 0;
    descriptor->CommitTo(static_cast<int64_t>(kPage));
    table_.Insert(descriptor);
    return descriptor;
}

MemBlock* AddressSpace::TakeBlock(int64_t n, MemBlock* descriptor) {
    assert(descriptor && descriptor->owner && "a block is taken for an owner");
    descriptor->base = nullptr;
    if (!Ready() || n <= 0) return nullptr;
    n = static_cast<int64_t>(RoundUp(static_cast<uint64_t>(n), kPage));
    int64_t acceptable = n >= static_cast<int64_t>(10 * kMB) ? INT64_MAX : std::max<int64_t>(8 * n, 2 * kMB);

    MemBlock* remembered = nullptr;
    int oversized = 0;
    MemBlock* candidate = freeHead_;
    for (int visited = 0; candidate && visited < freeCount_; ++visited, candidate = candidate->prev) {
        if (candidate->size < n) continue;
        if (candidate->size <= acceptable) return TakeFromFreeBlock(candidate, n, descriptor);
        if (!remembered || candidate->size < remembered->size) remembered = candidate;
        if (++oversized >= 16) break;
    }

    uint64_t top = UntouchedTop();
    bool topFits = top > static_cast<uint64_t>(n);
    if (remembered && !(topFits && top < static_cast<uint64_t>(remembered->size))) {
        return TakeFromFreeBlock(remembered, n, descriptor);
    }
    if (handedOut_ + static_cast<uint64_t>(n) > blockSpaceSize_) return nullptr;
    descriptor->base = blockSpaceStart_ + handedOut_;
    descriptor->size = n;
    descriptor->committed = 0;
    handedOut_ += static_cast<uint64_t>(n);
    table_.Insert(descriptor);
    return descriptor;
}

void AddressSpace::ReleaseBlock(MemBlock* descriptor) {
    if (!descriptor) return;
    int index = table_.IndexOf(descriptor);
    assert(index >= 0 && "released block missing from the block table");
    if (index < 0) return;
    descriptor->owner = nullptr;
    descriptor->DecommitFrom(0);
    descriptor->used = descriptor->freeBytes = 0;
    descriptor->cells = descriptor->freeCells = 0;
    freeBlockBytes_ += static_cast<uint64_t>(descriptor->size);
    AddToRing(descriptor);

    MemBlock* block = descriptor;
    if (index > 0 && table_[index - 1]->IsFree()) {
        MemBlock* before = table_[index - 1];
        before->size += block->size;
        RemoveFromRing(block);
        table_.Remove(index);
        DeleteDescriptor(block);
        block = before;
        --index;
    }
    if (index + 2 < table_.Count() && table_[index + 1]->IsFree()) {
        MemBlock* after = table_[index + 1];
        block->size += after->size;
        RemoveFromRing(after);
        table_.Remove(index + 1);
        DeleteDescriptor(after);
    }
    // Free blocks at the end of the table go back to the untouched top.
    while (table_.Count() > 0 && table_[table_.Count() - 1]->IsFree()) {
        MemBlock* last = table_[table_.Count() - 1];
        RemoveFromRing(last);
        table_.Remove(table_.Count() - 1);
        handedOut_ -= static_cast<uint64_t>(last->size);
        freeBlockBytes_ -= static_cast<uint64_t>(last->size);
        DeleteDescriptor(last);
    }
}
