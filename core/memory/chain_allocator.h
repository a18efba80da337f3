// A chain of heap blocks released all at once: scratch memory whose blocks
// live exactly as long as one task (a parse, a table build).
#pragma once

#include <cstddef>

class ChainAllocator {
public:
    ChainAllocator() = default;
    ~ChainAllocator() { FreeAll(); }
    ChainAllocator(const ChainAllocator&) = delete;
    ChainAllocator& operator=(const ChainAllocator&) = delete;

    // A new block of n bytes, pushed on the chain; null when the heap is
    // exhausted. The block stays valid until FreeAll or destruction.
    void* Allocate(size_t n);
    // Releases every block of the chain.
    void FreeAll();

private:
    struct Link {
        Link* next;
    };
    Link* head_ = nullptr;
};
