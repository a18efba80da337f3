// Serves string cells and object pieces from malloc with the same layouts as
// the system's own allocators, so that sanitizers and valgrind see every block.
#ifdef OSTREL_SYSTEM_MALLOC

#include "core/memory/allocators.h"

#include <cstdlib>
#include <cstring>

#include "core/text/current_error.h"

namespace {

// Serves each request with its own malloc block, laid out so that the size word sits in the four
// bytes before the returned pointer. The free functions step back by the same prefix to reach the
// address malloc gave, so both sides must use the same constant. A refused malloc sets the
// out-of-memory error and returns null.
constexpr uint32_t kStringGranularity = 4;
constexpr size_t kObjectPrefix = 16;  // keeps pieces 16-byte aligned

// Rounds n up to whole units of 4 and adds 4 bytes each for header and footer: 5 gives 4 * (12 / 4
// + 1) = 16, and 0 gives 8.
uint32_t StringCellSize(uint32_t n) {
    return kStringGranularity * ((n + kStringGranularity + 3) / kStringGranularity + 1);
}

void WriteWord(unsigned char* at, uint32_t value) { std::memcpy(at, &value, 4); }

}  // namespace

void* StringCellAllocate(uint32_t n) {
    uint32_t cellSize = StringCellSize(n);
    auto* cell = static_cast<unsigned char*>(std::malloc(cellSize));
    if (!cell) {
        SetError(kErrorOutOfMemory);
        return nullptr;
    }
    WriteWord(cell, cellSize);
    WriteWord(cell + cellSize - 4, cellSize);
    return cell + kStringGranularity;
}

void StringCellFree(void* p) {
    if (p) std::free(static_cast<unsigned char*>(p) - kStringGranularity);
}

void* ObjectMemoryAllocate(size_t n) {
    auto* base = static_cast<unsigned char*>(std::malloc(n + kObjectPrefix));
    if (!base) {
        SetError(kErrorOutOfMemory);
        return nullptr;
    }
    WriteWord(base + kObjectPrefix - 4, static_cast<uint32_t>(n));
    return base + kObjectPrefix;
}

void ObjectMemoryFree(void* p) {
    if (p) std::free(static_cast<unsigned char*>(p) - kObjectPrefix);
}

size_t ObjectMemorySize(const void* p) {
    uint32_t size;
    std::memcpy(&size, static_cast<const unsigned char*>(p) - 4, 4);
    return size;
}

// The old piece is freed only after its bytes are copied, so a failed allocation leaves it
// untouched.
void* ObjectMemoryReallocate(void* p, size_t n) {
    if (!p) return ObjectMemoryAllocate(n);
    void* fresh = ObjectMemoryAllocate(n);
    if (!fresh) return nullptr;
    size_t old = ObjectMemorySize(p);
    std::memcpy(fresh, p, old < n ? old : n);
    ObjectMemoryFree(p);
    return fresh;
}

#endif
