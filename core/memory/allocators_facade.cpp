// The entry points of string and object memory, served by the system's own
// allocators (a build with OSTREL_SYSTEM_MALLOC serves them from malloc).
#ifndef OSTREL_SYSTEM_MALLOC

#include "core/memory/allocator_lock.h"
#include "core/memory/allocators.h"
#include "core/memory/memory_globals.h"
#include "core/memory/multi_block_list_allocator.h"
#include "core/memory/object_allocator.h"

void* StringCellAllocate(uint32_t n) {
    MultiBlockListAllocator& strings = StringAllocator();
    AllocatorLockScope lock;
    return strings.AllocateUnlocked(n);
}

void StringCellFree(void* p) {
    if (!p) return;
    MultiBlockListAllocator& strings = StringAllocator();
    AllocatorLockScope lock;
    strings.FreeUnlocked(p);
}

void* ObjectMemoryAllocate(size_t n) { return ObjectAllocator().Allocate(n); }

void ObjectMemoryFree(void* p) {
    if (p) ObjectAllocator().Free(p);
}

void* ObjectMemoryReallocate(void* p, size_t n) { return ObjectAllocator().Reallocate(p, n); }

size_t ObjectMemorySize(const void* p) { return OstrelObjectAllocator::SizeOf(p); }

#endif
