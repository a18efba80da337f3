// Object memory by size class, and single-object blocks for large requests.
#include "core/memory/object_allocator.h"

#include <cassert>
#include <cstring>

#include "core/memory/address_space.h"
#include "core/memory/allocator_lock.h"
#include "core/text/current_error.h"
#include "platform/virtual_memory.h"

namespace {

// Routes each object request by size to one of three cell classes or to a block of its own, and
// records the size in front of the piece. Free reads that word to find the way back, so both
// directions must use the same limits. Freed large blocks may stay committed in a list, oldest
// first, from which AllocateSingle serves requests of the same page count before it takes new
// space. Allocate, Free, Reallocate and SetKeepLimit take the allocator lock; the helpers below
// them rely on it.
constexpr int64_t kPage = static_cast<int64_t>(platform::kPageSize);

// For a single-object block this is offset 12, clear of the descriptor address in the first 8
// bytes. The word holds 32 bits, which is why AllocateSingle refuses anything above
// kLargestRequest.
void WriteSize(void* p, size_t n) {
    uint32_t size = static_cast<uint32_t>(n);
    std::memcpy(static_cast<char*>(p) - 4, &size, 4);
}

}  // namespace

OstrelObjectAllocator::OstrelObjectAllocator(AddressSpace& space)
    : space_(&space),
      small_(space, "Object Small (128-16)", 65536, 16, 4096, 64),
      medium_(space, "Object Medium (4096-512)", 131072, 16, 6144, 128),
      large_(space, "Object Large (130040-16256)", 2097152, 16, 6144, 2048) {}

// Each class is started even when an earlier one failed, because the call stands before the && in
// every step.
bool OstrelObjectAllocator::Start() {
    bool started = small_.Start();
    started = medium_.Start() && started;
    return large_.Start() && started;
}

size_t OstrelObjectAllocator::SizeOf(const void* p) {
    uint32_t size;
    std::memcpy(&size, static_cast<const char*>(p) - 4, 4);
    return size;
}

// A request of 200000 bytes has a total of 200016 and needs 49 pages, 200704 bytes; only a kept
// block with exactly that much committed is taken.
MemBlock* OstrelObjectAllocator::TakeKeptBlock(int64_t total) {
    const int64_t pages = (total + kPage - 1) / kPage * kPage;
    int best = -1;
    // By its committed pages, not its size: a block that took a whole free
    // block may be larger than the pages its first request committed.
    for (int index = keptCount_ - 1; index >= 0 && best < 0; --index)
        if (kept_[index]->committed == pages) best = index;  // the most recently freed first
    if (best < 0) return nullptr;
    MemBlock* block = kept_[best];
    // Closing the gap by shifting keeps the list in order of age, which ReleaseOldestKeptBlock
    // depends on.
    for (int index = best; index + 1 < keptCount_; ++index) kept_[index] = kept_[index + 1];
    kept_[--keptCount_] = nullptr;
    // keptBytes_ counts address space, so the size is subtracted and not the committed bytes.
    keptBytes_ -= block->size;
    return block;
}

// The list must not be empty; the callers test keptCount_ first.
void OstrelObjectAllocator::ReleaseOldestKeptBlock() {
    MemBlock* oldest = kept_[0];
    for (int index = 0; index + 1 < keptCount_; ++index) kept_[index] = kept_[index + 1];
    kept_[--keptCount_] = nullptr;
    keptBytes_ -= oldest->size;
    space_->ReleaseBlock(oldest);
}

void OstrelObjectAllocator::ReleaseKeptBlocks() {
    while (keptCount_ > 0) ReleaseOldestKeptBlock();
}

// A negative limit counts as 0, which empties the list.
void OstrelObjectAllocator::SetKeepLimit(int64_t bytes) {
    AllocatorLockScope lock;
    keepLimit_ = bytes < 0 ? 0 : bytes;
    while (keptCount_ > 0 && keptBytes_ > keepLimit_) ReleaseOldestKeptBlock();
}

void* OstrelObjectAllocator::AllocateSingle(size_t n) {
    if (n > kLargestRequest) {
        SetError(kErrorOutOfMemory);
        return nullptr;
    }
    int64_t total = static_cast<int64_t>(n) + OstrelSingleObjectBlock::kPrefix;
    // A kept block of the same pages is committed already.
    MemBlock* block = TakeKeptBlock(total);
    if (!block) {
        block = space_->NewDescriptor<OstrelSingleObjectBlock>();
        if (!block) {
            SetError(kErrorOutOfMemory);
            return nullptr;
        }
        // FreeSingle compares this owner before it accepts a block.
        block->owner = this;
        bool taken = space_->TakeBlock(total, block) != nullptr;
        if (!taken && keptCount_ > 0) {
            // The address space is full: the kept blocks go back first.
            ReleaseKeptBlocks();
            taken = space_->TakeBlock(total, block) != nullptr;
        }
        if (!taken) {
            space_->DeleteDescriptor(block);
            SetError(kErrorOutOfMemory);
            return nullptr;
        }
        // Exactly the pages of the request are committed.
        block->DecommitFrom(total);
        // Together with the step above this leaves the request's pages committed whether the block
        // arrived with more or fewer.
        if (!block->CommitTo(total)) {
            space_->ReleaseBlock(block);
            SetError(kErrorOutOfMemory);
            return nullptr;
        }
        MemBlock* self = block;
        // Written once per block: a kept block still has its address at the start when it is used
        // again.
        std::memcpy(block->base, &self, sizeof self);
        // A large object is written whole soon after it is made (a series
        // is filled at once): its fresh pages are faulted in on another
        // core meanwhile.
        platform::PrefaultInBackground(block->base, static_cast<size_t>(block->committed));
    }
    // Set for new and kept blocks alike, since FreeSingle cleared both fields when it kept the
    // block.
    block->used = total;
    block->cells = 1;
    ++singleBlocks_;
    singleBlockBytes_ += block->size;
    return block->base + OstrelSingleObjectBlock::kPrefix;
}

void OstrelObjectAllocator::FreeSingle(void* p) {
    char* start = static_cast<char*>(p) - OstrelSingleObjectBlock::kPrefix;
    MemBlock* block;
    std::memcpy(&block, start, sizeof block);
    // The slot test must come first, as the value read from memory may be used as a pointer only
    // once it passes.
    bool valid = space_->IsDescriptorSlot(block) && block->base == start && block->owner == this;
    assert(valid && "not a single-object block");
    // With assertions compiled out, a piece that fails the test is ignored.
    if (!valid) return;
    --singleBlocks_;
    singleBlockBytes_ -= block->size;
    // A block larger than the whole limit would push out all the others and still not fit. With
    // the limit at 0 every block leaves here.
    if (block->size > keepLimit_) {
        space_->ReleaseBlock(block);
        return;
    }
    // Kept: still owned and committed, but holding no object.
    while (keptCount_ > 0 && (keptCount_ == kMaxKeptBlocks || keptBytes_ + block->size > keepLimit_))
        ReleaseOldestKeptBlock();
    block->used = 0;
    block->cells = 0;
    kept_[keptCount_++] = block;
    keptBytes_ += block->size;
}

// Requests of 128 bytes go to the small class, 129 to the medium one, and 130049 get their own
// block.
void* OstrelObjectAllocator::Allocate(size_t n) {
    AllocatorLockScope lock;
    void* p;
    if (n <= kSmallLimit) {
        p = small_.AllocateUnlocked(n);
    } else if (n <= kMediumLimit) {
        p = medium_.AllocateUnlocked(n);
    } else if (n <= kLargeLimit) {
        p = large_.AllocateUnlocked(n);
    } else {
        p = AllocateSingle(n);
    }
    if (!p) {
        SetError(kErrorOutOfMemory);
        return nullptr;
    }
    WriteSize(p, n);
    return p;
}

void OstrelObjectAllocator::Free(void* p) {
    if (!p) return;
    AllocatorLockScope lock;
    // The size must be read before the piece is freed, and a changed word would send it to the
    // wrong class.
    size_t n = SizeOf(p);
    if (n <= kSmallLimit) {
        small_.FreeUnlocked(p);
    } else if (n <= kMediumLimit) {
        medium_.FreeUnlocked(p);
    } else if (n <= kLargeLimit) {
        large_.FreeUnlocked(p);
    } else {
        FreeSingle(p);
    }
}

// Always moves the contents, even when the size hardly changes. Allocate and Free take the lock
// again inside this scope, so the lock has to allow nesting. A size of 0 yields a small piece
// rather than freeing p.
void* OstrelObjectAllocator::Reallocate(void* p, size_t n) {
    if (!p) return Allocate(n);
    AllocatorLockScope lock;
    void* fresh = Allocate(n);
    if (!fresh) return nullptr;
    size_t old = SizeOf(p);
    std::memcpy(fresh, p, old < n ? old : n);
    Free(p);
    return fresh;
}
