// Reference-counted storage of the dense core: the block header, the three
// allocators that hand blocks out, the shared empty block, the sizing rules
// with their limits, and the error reporting of the core.
#pragma once

#include <cstddef>
#include <cstdint>

// An allocator of dense-core blocks. Allocate returns null when it cannot
// serve the request; Free takes only pointers that Allocate returned.
class IAllocator {
public:
    virtual void* Allocate(size_t bytes) = 0;
    virtual void Free(void* pointer) = 0;

protected:
    ~IAllocator() = default;
};

// The header in front of every block's data: the data begin 16 bytes after
// the start of the block. A block lives while any view holds it and goes back
// to its allocator when the last view lets go.
struct alignas(16) StorageBlock {
    int32_t referenceCount;
    int32_t reserved;
    IAllocator* allocator;  // none for the shared empty block

    unsigned char* Data() { return reinterpret_cast<unsigned char*>(this) + sizeof(StorageBlock); }
};
static_assert(sizeof(StorageBlock) == 16, "block data must start 16 bytes into the block");

// The one block of no bytes that stands for every empty request, every failed
// allocation and every view over memory owned elsewhere. Its count starts at 1
// and never falls to zero, so it is never freed.
StorageBlock* SharedEmptyBlock();

// The allocators: the C heap (offered to callers, used by no operation by
// default), the object allocator (every allocation that names none), and the
// last-in first-out stack of workspace that lives for one call.
extern IAllocator* const CrtMatrixAllocator;
extern IAllocator* const DefaultMatrixAllocator;
extern IAllocator* const TempMatrixAllocator;

// The error types of the dense core and the program errors they become:
// 1 -> 1769, 2 -> 4, 3 and 4 -> 15, 5 and 6 -> 122 (with the name of the
// decomposition as detail), anything above 6 -> 500.
enum MatpackErrorType {
    kMatpackNoError = 0,
    kMatpackTooLarge = 1,
    kMatpackOutOfMemory = 2,
    kMatpackSingular = 3,
    kMatpackNearSingular = 4,
    kMatpackEigenIterations = 5,
    kMatpackSvdIterations = 6,
    kMatpackInternal = 7,
};
// Sets the program error of an error type and returns; the caller goes on
// with a harmless result. The text is accepted for the record, not shown.
void RaiseMatpackError(int type, const char* text = nullptr);
// Pumps window messages; true when an error (a user break) is pending after.
bool BreakRequested();
// Shows the text in the status bar while status output is on (the core's
// one status road).
void ShowStatusText(const char* text);

// Sizing rules. Each returns the byte count in 64 bits, or 0 after raising
// error type 1 when a limit is exceeded; a negative count always fails.
// MatrixByteSize: rows x columns doubles, at most 268,435,455 of them.
int64_t MatrixByteSize(int64_t rows, int64_t columns);
// PackedByteSize: n(n + 1)/2 doubles with n x n <= 536,870,911 - n.
int64_t PackedByteSize(int64_t n);
// DoubleArrayBytes: n doubles, n <= 268,435,455.
int64_t DoubleArrayBytes(int64_t n);
// IntArrayByteSize: n 32-bit integers, n <= 536,870,911.
int64_t IntArrayByteSize(int64_t n);
// CheckNonNegativeCount: n (the byte count of a byte vector).
int64_t CheckNonNegativeCount(int64_t n);

// Requests above this many bytes fail with error type 1 before reaching an
// allocator.
constexpr int64_t kLargestBlockBytes = 2147483616;

// The first word of every view: one reference to a block. Copying shares
// the block and adds a reference; destruction releases it.
class BlockReference {
public:
    BlockReference();
    BlockReference(const BlockReference& other);
    BlockReference& operator=(const BlockReference& other);
    ~BlockReference();

    StorageBlock* Block() const { return block_; }
    bool OwnsStorage() const { return block_ != SharedEmptyBlock(); }
    unsigned char* Data() const { return block_->Data(); }

private:
    friend bool AllocateStorage(BlockReference&, int64_t, IAllocator*);
    friend void ReleaseStorage(BlockReference&);
    friend bool ResizeStorage(BlockReference&, const void*, int64_t, int64_t, IAllocator*);
    StorageBlock* block_;
};

// Gives the view a new block for the bytes (null allocator: the default one).
// Fewer than 1 byte: the shared empty block and success. Too many bytes:
// error type 1; no block from the allocator: error type 2; the view then
// holds the shared empty block and the result is false. The old block is
// released first.
bool AllocateStorage(BlockReference& view, int64_t bytes, IAllocator* allocator);
// Releases the view's block (the view then holds the shared empty block).
void ReleaseStorage(BlockReference& view);
// A new block of newBytes holding the first min(oldBytes, newBytes) bytes of
// source, then the old block released. On failure the view holds the shared
// empty block, the old block is released all the same, and the result is
// false (the error is pending).
bool ResizeStorage(BlockReference& view, const void* source, int64_t oldBytes, int64_t newBytes,
                   IAllocator* allocator);

// The last-in first-out stack of 16-byte units behind TempMatrixAllocator.
// Blocks must be released in the reverse order of their allocation; a
// release out of order is reported as an internal error and the block's
// units are held until every block above them is gone, so nothing is lost
// or overwritten. A request that does not fit spills to the default
// allocator and goes back there on release.
class TempStackAllocator final : public IAllocator {
public:
    // A stack of the given number of units with its own buffer from the
    // general heap (capacity 0 when the buffer cannot be had).
    explicit constexpr TempStackAllocator(int32_t capacityUnits) : requestedCapacity_(capacityUnits) {}
    ~TempStackAllocator();
    TempStackAllocator(const TempStackAllocator&) = delete;
    TempStackAllocator& operator=(const TempStackAllocator&) = delete;

    void* Allocate(size_t bytes) override;
    void Free(void* pointer) override;

    int32_t Capacity() const;
    int32_t Top() const { return top_; }

private:
    void EnsureBuffer();

    struct alignas(16) Unit {
        unsigned char bytes[16];
    };
    Unit* buffer_ = nullptr;
    int32_t capacity_ = 0;
    int32_t requestedCapacity_ = 0;
    int32_t top_ = 0;
    int32_t lastStart_ = -1;  // header unit of the topmost block, -1 when none
    bool bufferTried_ = false;
};

// Capacity of the process-wide temporary stack, in 16-byte units.
constexpr int32_t kTempStackUnits = 16384;
