// Scratch blocks for large temporary arrays (sort keys, permuted copies):
// taken from the platform with huge pages advised rather than from the
// general heap, whose fresh 4 KiB pages cost a fault each, and kept by the
// thread for its next requests up to kKeptBytes each.
#pragma once

#include <cstddef>

class ScratchBlock {
public:
    // Two freed blocks of at most this size are kept per thread.
    static constexpr size_t kKeptBytes = size_t{128} << 20;

    // At least bytes bytes, contents undefined (zero when fresh); Data() is
    // null when the system has no room.
    explicit ScratchBlock(size_t bytes);
    ~ScratchBlock();
    ScratchBlock(const ScratchBlock&) = delete;
    ScratchBlock& operator=(const ScratchBlock&) = delete;

    void* Data() const { return block_; }

private:
    size_t bytes_;
    void* block_ = nullptr;
};
