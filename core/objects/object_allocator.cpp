// The block operations of bufferObjects over the object allocator.
#include "core/objects/object_allocator.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/memory/allocators.h"
#include "core/objects/buffer_object.h"
#include "core/objects/object_header.h"
#include "platform/virtual_memory.h"

namespace {

// Runs shorter than this are filled as usual: sharing pays for its calls
// only over many pages.
constexpr size_t kSharedFromBytes = size_t{1} << 20;

// A run of whole pages now mapped to a repeated value. The block is the key by which
// ReleaseSharedPages finds it; start and size go back unchanged to UnmapRepeatedValue.
struct SharedRange {
    void* block;
    char* start;
    size_t size;
};

std::mutex sharedLock;
// Mirrors the size of the list and is stored under the lock, so that ReleaseSharedPages can leave
// without locking while nothing is shared.
std::atomic<int> sharedCount{0};

std::vector<SharedRange>& SharedRanges() {
    static std::vector<SharedRange> ranges;
    return ranges;
}

}  // namespace

void FillSharedUntilWritten(bufferObject* owner, double* values, size_t count, double value) {
#ifndef OSTREL_SYSTEM_MALLOC
    const size_t bytes = count * sizeof(double);
    auto* begin = reinterpret_cast<char*>(values);
    const auto address = reinterpret_cast<uintptr_t>(begin);
    if (owner && owner->DataBlock() && bytes >= kSharedFromBytes && address % sizeof(double) == 0) {
        ReleaseSharedPages(owner->DataBlock(), false);
        // Only whole pages can be mapped, so the start rounds up and the end rounds down. With
        // 4096-byte pages, a run of 1048576 bytes at address 5000 gets first 8192 and last
        // 1052672: 255 shared pages, with 399 doubles before them and 113 after them filled in the
        // ordinary way.
        const uintptr_t first = (address + platform::kPageSize - 1) / platform::kPageSize * platform::kPageSize;
        const uintptr_t last = (address + bytes) / platform::kPageSize * platform::kPageSize;
        char* inner = begin + (first - address);
        const size_t innerBytes = last - first;
        if (platform::MapRepeatedValue(inner, innerBytes, std::bit_cast<uint64_t>(value))) {
            std::fill(values, reinterpret_cast<double*>(inner), value);
            std::fill(reinterpret_cast<double*>(inner + innerBytes), values + count, value);
            std::lock_guard<std::mutex> hold(sharedLock);
            // Recorded under the block's address, because AllocateBuffer and ResizeBuffer know
            // only the block when they have to undo the mapping.
            SharedRanges().push_back({owner->DataBlock(), inner, innerBytes});
            sharedCount.store(static_cast<int>(SharedRanges().size()), std::memory_order_relaxed);
            return;
        }
    }
#else
    (void)owner;
#endif
    // Also reached when the mapping is refused, so the run holds the value whichever way was
    // taken.
    std::fill_n(values, count, value);
}

void ReleaseSharedPages(void* block, bool keepValues) {
    if (!block || sharedCount.load(std::memory_order_relaxed) == 0) return;
    std::lock_guard<std::mutex> hold(sharedLock);
    std::vector<SharedRange>& ranges = SharedRanges();
    for (size_t k = 0; k < ranges.size();) {
        if (ranges[k].block != block) {
            ++k;
            continue;
        }
        const SharedRange range = ranges[k];
        // The next entry slides into place k, so k does not advance after an erase.
        ranges.erase(ranges.begin() + static_cast<std::ptrdiff_t>(k));
        if (keepValues) {
            // The values are copied out before the unmapping and written back after it, which for
            // a moment needs a second buffer as large as the range.
            std::vector<char> held(range.start, range.start + range.size);
            platform::UnmapRepeatedValue(range.start, range.size);
            std::memcpy(range.start, held.data(), range.size);
        } else {
            platform::UnmapRepeatedValue(range.start, range.size);
        }
    }
    sharedCount.store(static_cast<int>(ranges.size()), std::memory_order_relaxed);
}

size_t OstrelObjectAllocator::HeaderBytes(const bufferObject* object) {
    return object->IsNamedObject() ? kObjectHeaderSize : 0;
}

// n counts the header too: with a 112-byte header, a named object given 912 bytes has 800 left for
// class data. The old block goes first, so a zero size or a failed allocation leaves the object
// with both pointers null.
void* OstrelObjectAllocator::AllocateBuffer(size_t n, bufferObject* object) {
    // Must come before the free, so that the allocator gets ordinary pages back; the contents are
    // being dropped, so they are not kept.
    ReleaseSharedPages(object->block_, false);
    ObjectMemoryFree(object->block_);
    object->block_ = nullptr;
    object->classData_ = nullptr;
    if (n == 0) return nullptr;

    size_t headerBytes = HeaderBytes(object);
    assert(n >= headerBytes && "a named object's block holds at least its header");
    void* block = ObjectMemoryAllocate(n);
    if (!block) return nullptr;
    object->block_ = block;
    object->classData_ = static_cast<char*>(block) + headerBytes;
    return block;
}

void* OstrelObjectAllocator::ResizeBuffer(size_t n, bufferObject* object) {
    if (!object->block_ || n == 0) return AllocateBuffer(n, object);

    size_t headerBytes = HeaderBytes(object);
    assert(n >= headerBytes && "a named object's block holds at least its header");
    // The values must survive the resize, and the recorded ranges point into the old block, which
    // may move. If the reallocation then fails, the block simply stays on private pages.
    ReleaseSharedPages(object->block_, true);
    void* block = ObjectMemoryReallocate(object->block_, n);
    // The old block is still valid then: dropping it would lose a named
    // object's name while its page lists it, and everything its header owns.
    if (!block) return nullptr;
    // Both pointers are set again even if the size hardly changed, since classData_ points into
    // the block.
    object->block_ = block;
    object->classData_ = static_cast<char*>(block) + headerBytes;
    return block;
}
