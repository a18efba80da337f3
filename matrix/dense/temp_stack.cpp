// The temporary stack: workspace of one call served last-in first-out from
// a fixed buffer of 16-byte units, spilling to the default allocator.
//
// Each stack block is one header unit followed by its data units. The header
// holds the block's unit count, a state word, and the header position of the
// block below it, so that a block released out of order can be held until
// the blocks above it are gone. A spilled block has the negated unit count
// in its first word and lives in the default allocator.
#include <cstdlib>
#include <cstring>

#include "matrix/dense/storage.h"

namespace {

constexpr uint32_t kLiveBlock = 0x4C495645;      // allocated from the stack
constexpr uint32_t kReleasedBlock = 0x52454C53;  // released out of order, units held

struct StackHeader {
    int32_t units;        // header unit included; negative for a spilled block
    uint32_t state;       // kLiveBlock or kReleasedBlock
    int32_t below;        // header unit of the block below, -1 for none
    int32_t reserved;
};
static_assert(sizeof(StackHeader) == 16, "the header is one unit");

StackHeader ReadHeader(const void* at) {
    StackHeader header;
    std::memcpy(&header, at, sizeof header);
    return header;
}

void WriteHeader(void* at, const StackHeader& header) { std::memcpy(at, &header, sizeof header); }

}  // namespace

TempStackAllocator::~TempStackAllocator() { std::free(buffer_); }

void TempStackAllocator::EnsureBuffer() {
    if (bufferTried_) return;
    bufferTried_ = true;
    if (requestedCapacity_ > 0)
        buffer_ = static_cast<Unit*>(std::malloc(static_cast<size_t>(requestedCapacity_) * sizeof(Unit)));
    capacity_ = buffer_ ? requestedCapacity_ : 0;
}

int32_t TempStackAllocator::Capacity() const {
    if (!bufferTried_) const_cast<TempStackAllocator*>(this)->EnsureBuffer();
    return capacity_;
}

void* TempStackAllocator::Allocate(size_t bytes) {
    EnsureBuffer();
    // One unit more than the data need, for the header in front of them.
    size_t dataUnits = (bytes + sizeof(Unit) - 1) / sizeof(Unit);
    if (dataUnits < static_cast<size_t>(capacity_) && static_cast<int64_t>(top_) + 1 +
            static_cast<int64_t>(dataUnits) <= capacity_) {
        int32_t units = static_cast<int32_t>(dataUnits) + 1;
        int32_t start = top_;
        WriteHeader(&buffer_[start], StackHeader{units, kLiveBlock, lastStart_, 0});
        top_ += units;
        lastStart_ = start;
        return &buffer_[start + 1];
    }
    // Spill: units x 16 bytes from the default allocator, header in front.
    if (dataUnits + 1 > static_cast<size_t>(INT32_MAX)) return nullptr;
    int32_t units = static_cast<int32_t>(dataUnits) + 1;
    void* spilled = DefaultMatrixAllocator->Allocate(static_cast<size_t>(units) * sizeof(Unit));
    if (!spilled) return nullptr;
    WriteHeader(spilled, StackHeader{-units, kLiveBlock, -1, 0});
    return static_cast<unsigned char*>(spilled) + sizeof(Unit);
}

void TempStackAllocator::Free(void* pointer) {
    if (!pointer) return;
    auto* headerAddress = static_cast<unsigned char*>(pointer) - sizeof(Unit);
    StackHeader header = ReadHeader(headerAddress);
    if (header.units < 0) {
        DefaultMatrixAllocator->Free(headerAddress);
        return;
    }
    auto* first = reinterpret_cast<unsigned char*>(buffer_);
    auto* end = first + static_cast<size_t>(top_) * sizeof(Unit);
    bool insideStack = buffer_ && headerAddress >= first && headerAddress < end &&
                       (headerAddress - first) % sizeof(Unit) == 0;
    if (!insideStack || header.state != kLiveBlock) {
        // Not a live block of this stack (released twice, or never ours):
        // touch nothing.
        RaiseMatpackError(kMatpackInternal, "temporary block released twice or not from the stack");
        return;
    }
    int32_t start = static_cast<int32_t>((headerAddress - first) / sizeof(Unit));
    if (start != lastStart_) {
        // Out of order: blocks above this one are still in use. Hold its
        // units until they are released, so that the top never drops below
        // live workspace.
        header.state = kReleasedBlock;
        WriteHeader(headerAddress, header);
        RaiseMatpackError(kMatpackInternal, "temporary block released out of order");
        return;
    }
    top_ = start;
    lastStart_ = header.below;
    // Blocks below that were released out of order go now too.
    while (lastStart_ >= 0) {
        StackHeader below = ReadHeader(&buffer_[lastStart_]);
        if (below.state != kReleasedBlock) break;
        top_ = lastStart_;
        lastStart_ = below.below;
    }
    WriteHeader(headerAddress, StackHeader{header.units, 0, -1, 0});
}
