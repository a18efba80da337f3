// bufferObject: an object that owns one data block from the object allocator
// and is shared through a 16-bit reference count; the base of the arrays and
// lists of the core and of every named object.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/objects/object.h"

// Ownership: an object with the auto-delete bit belongs to its reference
// holders and is deleted by the last Release; one without it belongs to its
// creator, which deletes it or calls Dispose. Objects are made with new.
//
// The reference count saturates: once it reaches kSaturatedReferenceCount it
// stays there, no release lowers it and the object is never deleted through
// its references. More holders than the count can tell apart must not lead
// to a live object being deleted; the price is that such an object lives
// until its creator or page deletes it.
class bufferObject : public object {
public:
    static constexpr int kSaturatedReferenceCount = INT16_MAX;
    static constexpr uint16_t kAutoDeleteFlag = 1;

    bufferObject() = default;
    bufferObject(const bufferObject&) = delete;
    bufferObject& operator=(const bufferObject&) = delete;
    // Returns the block to the object allocator.
    ~bufferObject() override;

    int IsBufferObject() const override { return 1; }
    // Adds a reference, brings the object up to date and returns the count.
    int AddRef() override;
    // Drops a reference (never below 0). With the auto-delete bit set and no
    // reference left, clears the flag word, deletes the object and returns 1;
    // otherwise returns 0.
    int Release() override;

    // Brings derived content up to date before use; nonzero when something
    // changed. Nothing derives here.
    virtual int BringUpToDate() { return 0; }

    // For the creator that no longer needs the object: with the auto-delete
    // bit set, drops a reference and returns 0 while references remain;
    // otherwise (and without the bit even while referenced) deletes the
    // object and returns 1.
    int Dispose();
    // Sets the flag word to 1 unless the auto-delete bit is already set.
    void EnableAutoDelete();
    // The object is no longer deleted by its last release.
    void ClearFlags() { flags_ = 0; }
    void SetFlags(uint16_t value) { flags_ = value; }
    uint16_t Flags() const { return flags_; }
    bool IsAutoDelete() const { return (flags_ & kAutoDeleteFlag) != 0; }

    // Adds a reference without bringing the object up to date.
    int TakeReference();
    // Drops a reference (never below 0) and returns the count; never deletes.
    int DropReference();
    int ReferenceCount() const { return refCount_; }

    // Exchanges the data blocks and class-data pointers of the two objects.
    void SwapData(bufferObject& other);
    // Resizes the block to n 32-bit words keeping the contents up to the
    // smaller size; added words are 0. The block, or null with error 4 (the
    // old block then stays as it was).
    void* ResizeWords(int n);
    // A new block of n bytes, every byte 0 (the old block is given back).
    // Returns the address just past the last byte, or null when no block was
    // obtained (n = 0, or error 4).
    void* AllocateZeroed(size_t n);

    // The block from the object allocator, null when the object has none.
    void* DataBlock() const { return block_; }
    // Where the class data starts: just behind the header of a named object,
    // the block itself otherwise; null without a block.
    void* ClassData() const { return classData_; }
    // The size of the block in bytes, 0 without one.
    size_t DataBlockSize() const;

private:
    friend class OstrelObjectAllocator;

    void* block_ = nullptr;
    void* classData_ = nullptr;
    uint16_t flags_ = 0;
    int16_t refCount_ = 0;
};
