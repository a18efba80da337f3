// Array<T>, the typed array on a bufferObject block from which the lists and
// index arrays of the core are built: the elements lie one after another
// from the start of the block and their number follows from its size.
#pragma once

#include <cstddef>
#include <type_traits>

#include "core/objects/buffer_object.h"
#include "core/objects/object_allocator.h"

// The block holds nothing but the elements, so T must be a plain value
// (integers, floating point, pointers, small records without destructors).
// Texts live in lists of heap strings (StringList), not in arrays.
template <typename T>
class Array : public bufferObject {
    static_assert(std::is_trivially_copyable_v<T>, "array elements are plain values kept in raw block memory");

public:
    Array() = default;
    // A block of n elements, every element 0. When the allocator refuses,
    // the array has no block (0 elements) and error 4 is pending.
    explicit Array(int n) { Allocate(n); }

    // The number of elements: the block's size over the element size; 0
    // without a block.
    int GetCount() const { return static_cast<int>(DataBlockSize() / sizeof(T)); }
    T* Data() const { return static_cast<T*>(DataBlock()); }
    T& operator[](int index) const { return Data()[index]; }

    // A fresh block of n zero elements; the old contents are not kept. 0 on
    // failure (error 4, no block).
    int Allocate(int n) {
        size_t bytes = n > 0 ? static_cast<size_t>(n) * sizeof(T) : 0;
        if (!OstrelObjectAllocator::AllocateBuffer(bytes, this)) return 0;
        for (int index = 0; index < n; ++index) Data()[index] = T{};
        return 1;
    }
};

// Every byte of the block takes the value.
inline void FillBytes(Array<unsigned char>& array, unsigned char value) {
    for (int index = 0; index < array.GetCount(); ++index) array[index] = value;
}
