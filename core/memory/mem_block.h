// Block descriptors: the owners of address-space blocks (`Allocator`), the
// descriptor of one run of whole pages (`MemBlock`) and the owner of holes
// between reserved regions (`WinBlocks`).
#pragma once

#include <cstddef>
#include <cstdint>

// Everything that owns blocks. The name is what the memory report shows.
class Allocator {
public:
    virtual ~Allocator() = default;
    virtual const char* Name() const = 0;
};

// The owner of the address ranges between two reserved regions; they are
// entered as blocks so that the block table covers the block space without
// gaps, and they are never given back.
class WinBlocks final : public Allocator {
public:
    const char* Name() const override { return "Windows OS"; }
};
WinBlocks& TheWinBlocks();

// One block of the address space. Descriptors live in the descriptor pool of
// their address space (never on the heap): make them with
// AddressSpace::NewDescriptor and destroy them with
// AddressSpace::DeleteDescriptor.
//
// Sizes are 64-bit: on a 64-bit reservation free blocks merge into runs far
// beyond 2 GB and the holes between regions can be larger still.
class MemBlock {
public:
    virtual ~MemBlock() = default;

    // The block's pages are committed from its start up to `bytes` (rounded
    // up to whole pages). False when the system refuses; nothing changes then.
    bool CommitTo(int64_t bytes);
    // Decommits every committed page from `offset` (rounded up to whole pages)
    // on.
    void DecommitFrom(int64_t offset);

    bool IsFree() const { return owner == nullptr; }
    bool Contains(const void* address) const {
        auto* at = static_cast<const char*>(address);
        return at >= base && at < base + size;
    }

    char* base = nullptr;     // first byte; null while no room was found
    int64_t size = 0;         // bytes, a multiple of the page size
    int64_t committed = 0;    // bytes committed from the start (whole pages)
    // For a cell block: the top (offset of the first byte never handed out);
    // for a single-object block: the request plus its 16-byte prefix; -1 for
    // a block that holds a block table; for a hole: the hole's size.
    int64_t used = 0;
    int64_t freeBytes = 0;    // bytes in free cells
    int32_t cells = 0;        // cells in use and free; 1 for a single object or a hole
    int32_t freeCells = 0;
    Allocator* owner = nullptr;  // null while the block is free
    MemBlock* next = nullptr;    // ring of free blocks
    MemBlock* prev = nullptr;
};

// A table of descriptors sorted by block start. Its storage is either part of
// the descriptor area (the address space's own table) or a block of its own,
// committed whole when the table is made (`holder`, whose used field is -1).
class AddressSpace;
class BlockArray {
public:
    // Makes the storage for at least `entries` descriptors in a block of the
    // address space owned by `owner`; the capacity is rounded up to fill
    // whole pages. False when the space has no room left.
    bool Make(AddressSpace& space, int entries, Allocator* owner);
    // Gives the storage block back to the address space.
    void GiveBack(AddressSpace& space);
    // Uses storage that belongs to someone else.
    void Adopt(MemBlock** storage, int capacity);

    // Index of the block whose range holds address, -1 when none.
    int Find(const void* address) const;
    // The same, trying `hint` first and then searching only on the side of it
    // where the address lies.
    int FindFrom(const void* address, int hint) const;
    // Enters a block at its place by address and gives its index. The caller
    // keeps the count within the capacity.
    int Insert(MemBlock* block);
    void Remove(int index);
    // Index of the entry that is exactly `block`, -1 when absent.
    int IndexOf(const MemBlock* block) const;

    MemBlock* operator[](int index) const { return entries_[index]; }
    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    MemBlock* Holder() const { return holder_; }
    bool Ready() const { return entries_ != nullptr; }

private:
    int SearchRange(const void* address, int low, int high) const;

    MemBlock** entries_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
    MemBlock* holder_ = nullptr;
};
