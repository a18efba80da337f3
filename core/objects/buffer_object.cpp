// Reference counting, ownership and the data block of bufferObject.
#include "core/objects/buffer_object.h"

#include <cstring>
#include <utility>

#include "core/memory/allocators.h"
#include "core/objects/object_allocator.h"

// Implements a shared object that owns one data block. AddRef, Release and Dispose all count
// through TakeReference and DropReference, so the saturation rule sits in those two, and the
// auto-delete bit decides whether losing the last reference deletes the object. Blocks come from
// and go back to the object allocator, which is handed the object itself along with the size.
bufferObject::~bufferObject() {
    ReleaseSharedPages(block_, false);
    ObjectMemoryFree(block_);
    block_ = nullptr;
    classData_ = nullptr;
}

int bufferObject::TakeReference() {
    if (refCount_ < kSaturatedReferenceCount) ++refCount_;
    return refCount_;
}

int bufferObject::DropReference() {
    // A saturated count no longer tells how many holders there are.
    if (refCount_ > 0 && refCount_ < kSaturatedReferenceCount) --refCount_;
    return refCount_;
}

int bufferObject::AddRef() {
    int count = TakeReference();
    BringUpToDate();
    return count;
}

int bufferObject::Release() {
    // A count already at 0 stays 0, so an auto-delete object that nobody holds is deleted here
    // too.
    if (DropReference() > 0 || !IsAutoDelete()) return 0;
    flags_ = 0;
    delete this;
    return 1;
}

int bufferObject::Dispose() {
    if (IsAutoDelete() && DropReference() > 0) return 0;
    delete this;
    return 1;
}

void bufferObject::EnableAutoDelete() {
    if (!IsAutoDelete()) flags_ = kAutoDeleteFlag;
}

void bufferObject::SwapData(bufferObject& other) {
    std::swap(block_, other.block_);
    std::swap(classData_, other.classData_);
}

size_t bufferObject::DataBlockSize() const { return block_ ? ObjectMemorySize(block_) : 0; }

void* bufferObject::ResizeWords(int n) {
    size_t oldBytes = DataBlockSize();
    size_t newBytes = n > 0 ? 4 * static_cast<size_t>(n) : 0;
    void* block = OstrelObjectAllocator::ResizeBuffer(newBytes, this);
    // Growing from 2 words to 5 clears bytes 8 to 19; shrinking clears nothing. The old size is
    // taken before the call because the resize may replace the block.
    if (block && newBytes > oldBytes) std::memset(static_cast<char*>(block) + oldBytes, 0, newBytes - oldBytes);
    return block;
}

void* bufferObject::AllocateZeroed(size_t n) {
    void* block = OstrelObjectAllocator::AllocateBuffer(n, this);
    if (!block) return nullptr;
    std::memset(block, 0, n);
    return static_cast<char*>(block) + n;
}
