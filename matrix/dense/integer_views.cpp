// Storage and views of IntVector, ByteVector, BitVector and IntMatrix.
#include <cstring>

#include "matrix/dense/dense_views.h"
#include "matrix/dense/numeric_kernels.h"

namespace {
// The integer kernels take counts and strides by address, so a stride of 1 needs an object to
// point at.
const int kOne = 1;
}

// A byte count of 0 for a non-zero n means the size was refused, and the short circuit then skips
// the allocation. An n of 0 is let through and leaves data null. Any failure ends as an empty
// vector with null data, length 0 and stride 1, so callers may test the result or the length.
bool IntVector::Allocate(int64_t n, IAllocator* allocator) {
    int64_t bytes = IntArrayByteSize(n);
    bool ok = (bytes > 0 || n == 0) && AllocateStorage(block, bytes, allocator);
    if (!ok) ReleaseStorage(block);
    data = ok && bytes > 0 ? reinterpret_cast<int*>(block.Data()) : nullptr;
    stride = 1;
    length = ok ? static_cast<int>(n) : 0;
    return ok;
}

// Only the pointer and length are set and no storage is attached, so the memory stays the caller's
// and must outlive the view.
IntVector IntVector::Wrap(int* pointer, int n) {
    IntVector view;
    view.data = pointer;
    view.length = n;
    return view;
}

// The old contents are described as length * 4 bytes starting at data, which is a contiguous run,
// so the vector is expected to have stride 1. On failure the storage is released and the vector
// left empty.
bool IntVector::Resize(int64_t n, IAllocator* allocator) {
    int64_t bytes = IntArrayByteSize(n);
    bool ok = (bytes > 0 || n == 0) &&
              ResizeStorage(block, data, static_cast<int64_t>(length) * 4, bytes, allocator);
    if (!ok) ReleaseStorage(block);
    data = ok && bytes > 0 ? reinterpret_cast<int*>(block.Data()) : nullptr;
    stride = 1;
    length = ok ? static_cast<int>(n) : 0;
    return ok;
}

bool IntVector::ResizeDiscard(int64_t n, IAllocator* allocator) {
    // An equal length keeps the storage, the stride and the old values; any other length goes
    // through Allocate, so callers must not count on the contents either way.
    if (n == length) return true;
    return Allocate(n, allocator);
}

IntVector IntVector::Clone() const {
    IntVector copy;
    // The copy is contiguous whatever the source stride: with stride 2 and length 3, elements 0, 2
    // and 4 from data land at 0, 1 and 2. If the allocation fails, an empty vector is returned.
    if (copy.Allocate(length)) IntCopy(&length, data, &stride, copy.data, &kOne);
    return copy;
}

IntVector IntVector::FromRange(const IndexRange& range, IAllocator* allocator) {
    IntVector result;
    if (result.Allocate(range.Count(), allocator)) result.FillRange(range);
    return result;
}

// The vector's own length drives the loop, not the range's count. First 5 and step -2 over length
// 3 give 5, 3, 1.
void IntVector::FillRange(const IndexRange& range) {
    for (int k = 0; k < length; ++k) (*this)[k] = range.first + k * range.step;
}

// The view addresses the same elements, so writes through it show in the source. Strides multiply:
// stride 2 with first 1 and step 3 gives data + 2 and stride 6. The range is not checked against
// length here.
IntVector IntVector::Slice(const IndexRange& range) const {
    IntVector view(*this);
    view.data = data + static_cast<ptrdiff_t>(range.first) * stride;
    view.stride = stride * range.step;
    view.length = range.Count();
    return view;
}

bool ByteVector::Allocate(int64_t n, IAllocator* allocator) {
    int64_t bytes = CheckNonNegativeCount(n);
    // The sign of n is tested again here so that a negative count never reaches the allocation.
    bool ok = n >= 0 && AllocateStorage(block, bytes, allocator);
    if (!ok) ReleaseStorage(block);
    data = ok && bytes > 0 ? block.Data() : nullptr;
    stride = 1;
    length = ok ? static_cast<int>(n) : 0;
    return ok;
}

bool BitVector::Allocate(uint32_t bits, IAllocator* allocator) {
    // Rounds up to whole 32-bit words: 33 bits give 2 words, 8 bytes. The sum is done in 64 bits
    // because adding 31 to a count near 2^32 would wrap.
    int64_t bytes = static_cast<int64_t>((static_cast<uint64_t>(bits) + 31) / 32) * 4;
    bool ok = AllocateStorage(block, bytes, allocator);
    words = ok && bytes > 0 ? reinterpret_cast<uint32_t*>(block.Data()) : nullptr;
    bitCount = ok ? bits : 0;
    return ok;
}

void BitVector::ClearAll() {
    if (words) std::memset(words, 0, static_cast<size_t>(WordCount()) * 4);
}

bool IntMatrix::Allocate(int64_t rowCount, int64_t columnCount, IAllocator* allocator) {
    int64_t bytes = 0;
    // Bounding both dimensions keeps their product below 2^58, so the 64-bit multiplications that
    // follow cannot overflow.
    bool sized = rowCount >= 0 && columnCount >= 0 && rowCount <= 536870911 && columnCount <= 536870911;
    if (sized) bytes = IntArrayByteSize(rowCount * columnCount);
    // A matrix with one zero dimension is valid: 0 x 5 keeps its 5 columns and has null data.
    bool ok = sized && (bytes > 0 || rowCount * columnCount == 0) && AllocateStorage(block, bytes, allocator);
    if (!sized) RaiseMatpackError(kMatpackTooLarge);
    if (!ok) ReleaseStorage(block);
    data = ok && bytes > 0 ? reinterpret_cast<int*>(block.Data()) : nullptr;
    rows = ld = ok ? static_cast<int>(rowCount) : 0;
    columns = ok ? static_cast<int>(columnCount) : 0;
    return ok;
}

bool IntMatrix::Resize(int64_t rowCount, int64_t columnCount, IAllocator* allocator) {
    bool sized = rowCount >= 0 && columnCount >= 0 && rowCount <= 536870911 && columnCount <= 536870911;
    int64_t bytes = sized ? IntArrayByteSize(rowCount * columnCount) : 0;
    if (!sized) RaiseMatpackError(kMatpackTooLarge);
    // A refused size empties the matrix, so the old elements are gone after a false return.
    if (!sized || (bytes == 0 && rowCount * columnCount != 0)) {
        ReleaseStorage(block);
        data = nullptr;
        rows = ld = columns = 0;
        return false;
    }
    const int r = static_cast<int>(rowCount), c = static_cast<int>(columnCount);
    const int keepColumns = columns < c ? columns : c;
    // Fewer rows: the columns must move together while the old storage is still whole, before it
    // is resized. Column 0 is already in place.
    if (r < rows) {
        // Compact the kept columns to the new row count first; every
        // destination lies before its source.
        for (int j = 1; j < keepColumns; ++j)
            std::memmove(data + static_cast<ptrdiff_t>(j) * r, data + static_cast<ptrdiff_t>(j) * ld,
                         static_cast<size_t>(r) * 4);
    }
    int64_t oldBytes = static_cast<int64_t>(rows) * columns * 4;
    const int oldRows = rows, oldLd = ld;
    bool ok = ResizeStorage(block, data, oldBytes, bytes, allocator);
    data = ok && bytes > 0 ? reinterpret_cast<int*>(block.Data()) : nullptr;
    if (ok && data && r > oldRows) {
        // More rows: the columns spread out only once the larger storage exists, and from the last
        // to the first. Going from 2 to 3 rows, column 1 moves from offset 2 to 3 and column 2
        // from 4 to 6; in ascending order column 1 would overwrite offset 4 before column 2 was
        // read. The added rows are not set here.
        for (int j = keepColumns - 1; j >= 1; --j)
            std::memmove(data + static_cast<ptrdiff_t>(j) * r, data + static_cast<ptrdiff_t>(j) * oldLd,
                         static_cast<size_t>(oldRows) * 4);
    }
    rows = ld = ok ? r : 0;
    columns = ok ? c : 0;
    return ok;
}

void IntMatrix::Fill(int value) {
    if (rows <= 0 || columns <= 0) return;
    int64_t count = static_cast<int64_t>(rows) * columns;
    // One call covers the matrix only when no gap separates the columns and the count fits the
    // kernel's int. Otherwise each column is filled alone, which leaves the elements between rows
    // and ld untouched.
    if (ld == rows && count <= INT32_MAX) {
        int whole = static_cast<int>(count);
        IntFill(&whole, &value, data, &kOne);
        return;
    }
    for (int j = 0; j < columns; ++j) IntFill(&rows, &value, data + static_cast<ptrdiff_t>(j) * ld, &kOne);
}
