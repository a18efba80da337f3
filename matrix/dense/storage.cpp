// Blocks, the heap and object allocators, the sizing rules and the error
// reporting of the dense core.
#include "matrix/dense/storage.h"

#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

#include "core/memory/allocators.h"
#include "core/text/current_error.h"
#include "core/text/error_display.h"

namespace {

// Large work matrices (a design of observations by regressors) are written
// once right after they are taken; in pages of 4 KiB the first touch of
// each page costs more than the writing itself, so blocks from 2 MiB on are
// aligned to 2 MiB, rounded up to whole huge pages and advised as such
// (where the kernel allows them on request; elsewhere the advice is
// ignored).
class CrtHeapAllocator final : public IAllocator {
public:
    constexpr CrtHeapAllocator() = default;
    void* Allocate(size_t bytes) override {
        constexpr size_t kHugePage = size_t{2} << 20;
        if (bytes < kHugePage) return std::malloc(bytes);
        const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* block = std::aligned_alloc(kHugePage, rounded);
        if (block) madvise(block, rounded, MADV_HUGEPAGE);
        return block;
    }
    void Free(void* pointer) override { std::free(pointer); }
};

// Draws on the object allocator, so that dense workspace and results count
// with every other object's data.
class OstrelHeapAllocator final : public IAllocator {
public:
    constexpr OstrelHeapAllocator() = default;
    void* Allocate(size_t bytes) override { return ObjectMemoryAllocate(bytes); }
    void Free(void* pointer) override { ObjectMemoryFree(pointer); }
};

constinit CrtHeapAllocator crtHeapAllocator;
constinit OstrelHeapAllocator ostrelHeapAllocator;
constinit TempStackAllocator tempStackAllocator(kTempStackUnits);

// Count 1 from the start: every view that takes it adds one, so it never
// reaches zero.
constinit StorageBlock sharedEmptyBlock{1, 0, nullptr};

}  // namespace

IAllocator* const CrtMatrixAllocator = &crtHeapAllocator;
IAllocator* const DefaultMatrixAllocator = &ostrelHeapAllocator;
IAllocator* const TempMatrixAllocator = &tempStackAllocator;

StorageBlock* SharedEmptyBlock() { return &sharedEmptyBlock; }

// ---- error reporting --------------------------------------------------------------

void RaiseMatpackError(int type, const char* /*text*/) {
    switch (type) {
    case kMatpackNoError:
        return;
    case kMatpackTooLarge:
        SetError(kErrorTooLarge);
        return;
    case kMatpackOutOfMemory:
        SetError(kErrorOutOfMemory);
        return;
    case kMatpackSingular:
    case kMatpackNearSingular:
        SetError(kErrorNearSingular);
        return;
    case kMatpackEigenIterations:
        SetErrorWithChars(kErrorIterations, "", " (Eigenvalue Decomposition)");
        return;
    case kMatpackSvdIterations:
        SetErrorWithChars(kErrorIterations, "", " (Singular Value Decomposition)");
        return;
    default:
        SetError(kErrorInternal);
        return;
    }
}

bool BreakRequested() {
    PumpMessages();
    return ErrorPending();
}

// ---- sizing -----------------------------------------------------------------------

namespace {

constexpr int64_t kMaxDoubles = 268435455;
constexpr int64_t kMaxInts = 536870911;

int64_t TooLarge() {
    RaiseMatpackError(kMatpackTooLarge);
    return 0;
}

}  // namespace

int64_t MatrixByteSize(int64_t rows, int64_t columns) {
    if (rows < 0 || columns < 0 || rows > kMaxDoubles || columns > kMaxDoubles) return TooLarge();
    int64_t elements = rows * columns;  // below 2^56: no overflow
    if (elements > kMaxDoubles) return TooLarge();
    return elements * 8;
}

int64_t PackedByteSize(int64_t n) {
    // n is bounded first so that n x n cannot overflow; every n from 23,170
    // up then fails the element limit.
    if (n < 0 || n > kMaxInts || n * n > kMaxInts - n) return TooLarge();
    return n * (n + 1) / 2 * 8;
}

int64_t DoubleArrayBytes(int64_t n) {
    if (n < 0 || n > kMaxDoubles) return TooLarge();
    return n * 8;
}

int64_t IntArrayByteSize(int64_t n) {
    if (n < 0 || n > kMaxInts) return TooLarge();
    return n * 4;
}

int64_t CheckNonNegativeCount(int64_t n) {
    if (n < 0) return TooLarge();
    return n;
}

// ---- blocks and views -------------------------------------------------------------

BlockReference::BlockReference() : block_(&sharedEmptyBlock) { ++block_->referenceCount; }

BlockReference::BlockReference(const BlockReference& other) : block_(other.block_) { ++block_->referenceCount; }

BlockReference& BlockReference::operator=(const BlockReference& other) {
    StorageBlock* incoming = other.block_;
    ++incoming->referenceCount;  // first, so that self-assignment is harmless
    ReleaseStorage(*this);
    --block_->referenceCount;    // the shared empty block ReleaseStorage left
    block_ = incoming;
    return *this;
}

BlockReference::~BlockReference() {
    StorageBlock* block = block_;
    if (--block->referenceCount == 0 && block->allocator) block->allocator->Free(block);
}

void ReleaseStorage(BlockReference& view) {
    StorageBlock* block = view.block_;
    if (--block->referenceCount == 0 && block->allocator) block->allocator->Free(block);
    view.block_ = &sharedEmptyBlock;
    ++sharedEmptyBlock.referenceCount;
}

namespace {

// A fresh block for the bytes under the three rules, or the shared empty
// block (with the error raised when the request was too large or failed).
// Returns the block with one reference taken, and whether it succeeded.
StorageBlock* NewBlock(int64_t bytes, IAllocator* allocator, bool* ok) {
    *ok = true;
    if (bytes < 1) {
        ++sharedEmptyBlock.referenceCount;
        return &sharedEmptyBlock;
    }
    if (bytes > kLargestBlockBytes) {
        RaiseMatpackError(kMatpackTooLarge);
        *ok = false;
        ++sharedEmptyBlock.referenceCount;
        return &sharedEmptyBlock;
    }
    if (!allocator) allocator = DefaultMatrixAllocator;
    size_t request = sizeof(StorageBlock) + 16 * ((static_cast<size_t>(bytes) + 15) / 16);
    auto* block = static_cast<StorageBlock*>(allocator->Allocate(request));
    if (!block) {
        RaiseMatpackError(kMatpackOutOfMemory);
        *ok = false;
        ++sharedEmptyBlock.referenceCount;
        return &sharedEmptyBlock;
    }
    block->referenceCount = 1;
    block->reserved = 0;
    block->allocator = allocator;
    return block;
}

}  // namespace

bool AllocateStorage(BlockReference& view, int64_t bytes, IAllocator* allocator) {
    ReleaseStorage(view);
    bool ok;
    StorageBlock* block = NewBlock(bytes, allocator, &ok);
    --sharedEmptyBlock.referenceCount;  // the one ReleaseStorage gave the view
    view.block_ = block;
    return ok;
}

bool ResizeStorage(BlockReference& view, const void* source, int64_t oldBytes, int64_t newBytes,
                   IAllocator* allocator) {
    bool ok;
    StorageBlock* block = NewBlock(newBytes, allocator, &ok);
    if (ok && block != &sharedEmptyBlock && source) {
        int64_t keep = oldBytes < newBytes ? oldBytes : newBytes;
        if (keep > 0) std::memmove(block->Data(), source, static_cast<size_t>(keep));
    }
    ReleaseStorage(view);
    --sharedEmptyBlock.referenceCount;
    view.block_ = block;
    return ok;
}

