// The entry points through which the rest of the system takes memory for
// string text and object data; neither comes from the general heap.
#pragma once

#include <cstddef>
#include <cstdint>

// A cell of the "String" allocator for n bytes. The 32-bit word just before
// the returned pointer is the cell's size in bytes (header and footer
// included), which string storage reads as its capacity. Null on failure
// (the allocator has set error 4). Takes the allocator lock while render
// contexts are live.
void* StringCellAllocate(uint32_t n);
// Returns a cell of the "String" allocator; null is ignored.
void StringCellFree(void* p);

// n bytes of object data; the 32-bit word before the result holds n.
// Null with error 4 set when the request cannot be served.
void* ObjectMemoryAllocate(size_t n);
// Gives a piece back to its size class; null is ignored.
void ObjectMemoryFree(void* p);
// A new piece of n bytes holding the first min(n, old size) bytes of p, p
// freed. On failure null with error 4, and p stays valid.
void* ObjectMemoryReallocate(void* p, size_t n);
// The size recorded in front of a piece from ObjectMemoryAllocate.
size_t ObjectMemorySize(const void* p);
