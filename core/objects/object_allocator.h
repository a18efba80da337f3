// How bufferObjects get and resize their data blocks: the object allocator's
// block operations that keep an object's block and class-data pointers in
// step with the block.
#pragma once

#include <cstddef>

class bufferObject;

class OstrelObjectAllocator {
public:
    // Frees the object's block, then gives it a new block of n bytes
    // (contents undefined) or, for n = 0, none. Sets the block and
    // class-data pointers and returns the block; on failure the object has
    // no block and error 4 is set.
    static void* AllocateBuffer(size_t n, bufferObject* object);
    // Resizes the block to n bytes keeping the contents up to the smaller
    // size; an object without a block gets a fresh one, n = 0 leaves none.
    // Returns the block. On failure null with error 4, and the object keeps
    // its old block and contents untouched (a named object keeps its name
    // and everything its header owns).
    static void* ResizeBuffer(size_t n, bufferObject* object);

    // Bytes in front of the class data of the object's block: the header of
    // a named object, none otherwise.
    static size_t HeaderBytes(const bufferObject* object);
};
