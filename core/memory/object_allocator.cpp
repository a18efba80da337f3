// Object memory by size class, and single-object blocks for large requests.
#include "core/memory/object_allocator.h"

#include <cassert>
#include <cstring>

#include "core/memory/address_space.h"
#include "core/memory/allocator_lock.h"
#include "core/text/current_error.h"

namespace {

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

void* OstrelObjectAllocator::AllocateSingle(size_t n) {
    if (n > kLargestRequest) {
        SetError(kErrorOutOfMemory);
        return nullptr;
    }
    auto* block = space_->NewDescriptor<OstrelSingleObjectBlock>();
    if (!block) {
        SetError(kErrorOutOfMemory);
        return nullptr;
    }
    block->owner = this;
    int64_t total = static_cast<int64_t>(n) + OstrelSingleObjectBlock::kPrefix;
    if (!space_->TakeBlock(total, block)) {
        space_->DeleteDescriptor(block);
        SetError(kErrorOutOfMemory);
        return nullptr;
    }
    // Exactly the pages of the request are committed.
    block->DecommitFrom(total);
    if (!block->CommitTo(total)) {
        space_->ReleaseBlock(block);
        SetError(kErrorOutOfMemory);
        return nullptr;
    }
    block->used = total;
    block->cells = 1;
    MemBlock* self = block;
    std::memcpy(block->base, &self, sizeof self);
    ++singleBlocks_;
    singleBlockBytes_ += block->size;
    return block->base + OstrelSingleObjectBlock::kPrefix;
}

void OstrelObjectAllocator::FreeSingle(void* p) {
    char* start = static_cast<char*>(p) - OstrelSingleObjectBlock::kPrefix;
    MemBlock* block;
    std::memcpy(&block, start, sizeof block);
    bool valid = space_->IsDescriptorSlot(block) && block->base == start && block->owner == this;
    assert(valid && "not a single-object block");
    if (!valid) return;
    --singleBlocks_;
    singleBlockBytes_ -= block->size;
    space_->ReleaseBlock(block);
}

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
