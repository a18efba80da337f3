// Committing and decommitting a block's pages, and the sorted block table.
#include "core/memory/mem_block.h"

#include "core/memory/address_space.h"
#include "platform/virtual_memory.h"

namespace {

// Keeps the committed part of a block as one run of whole pages from its start, and keeps tables
// of blocks sorted by address. A table's storage is either lent to it through Adopt or taken by
// Make as a block of the address space, which GiveBack returns. Lookups are binary searches, so
// they depend on Insert and Remove keeping the order.
constexpr int64_t kPage = static_cast<int64_t>(platform::kPageSize);
int64_t RoundUpToPage(int64_t n) { return (n + kPage - 1) / kPage * kPage; }

}  // namespace

WinBlocks& TheWinBlocks() {
    static WinBlocks instance;
    return instance;
}

bool MemBlock::CommitTo(int64_t bytes) {
    int64_t wanted = RoundUpToPage(bytes);
    // Limits the request to the block, so that pages of the following block are never committed.
    if (wanted > size) wanted = size;
    if (wanted <= committed) return true;
    // Only the part beyond the committed run is requested, and the count moves only after success.
    if (!platform::CommitPages(base + committed, static_cast<size_t>(wanted - committed))) return false;
    committed = wanted;
    return true;
}

// The page holding offset stays unless offset is its first byte: with 4096-byte pages, offset 5000
// keeps 8192 bytes.
void MemBlock::DecommitFrom(int64_t offset) {
    int64_t keep = RoundUpToPage(offset < 0 ? 0 : offset);
    if (keep >= committed) return;
    platform::DecommitPages(base + keep, static_cast<size_t>(committed - keep));
    committed = keep;
}

// --- BlockArray ----------------------------------------------------------------

bool BlockArray::Make(AddressSpace& space, int entries, Allocator* owner) {
    MemBlock* holder = space.NewDescriptor<MemBlock>();
    if (!holder) return false;
    holder->owner = owner;
    int64_t bytes = RoundUpToPage(static_cast<int64_t>(entries) * static_cast<int64_t>(sizeof(MemBlock*)));
    if (!space.TakeBlock(bytes, holder)) {
        // No block has been taken at this point, so only the descriptor is undone; after TakeBlock
        // succeeds, failure goes through ReleaseBlock instead.
        space.DeleteDescriptor(holder);
        return false;
    }
    if (!holder->CommitTo(holder->size)) {
        space.ReleaseBlock(holder);
        return false;
    }
    holder->used = -1;
    holder->cells = 1;
    holder_ = holder;
    entries_ = reinterpret_cast<MemBlock**>(holder->base);
    // Counts the entries that fit the whole block: with 4096-byte pages and 8-byte pointers, a
    // request for 100 gives 512.
    capacity_ = static_cast<int32_t>(holder->size / static_cast<int64_t>(sizeof(MemBlock*)));
    count_ = 0;
    return true;
}

void BlockArray::GiveBack(AddressSpace& space) {
    if (holder_) space.ReleaseBlock(holder_);
    holder_ = nullptr;
    entries_ = nullptr;
    capacity_ = count_ = 0;
}

void BlockArray::Adopt(MemBlock** storage, int capacity) {
    entries_ = storage;
    capacity_ = capacity;
    count_ = 0;
    // With no holder, GiveBack forgets the borrowed storage without releasing it.
    holder_ = nullptr;
}

// Needs entries sorted and not overlapping. Both bounds are inclusive, so an empty table, searched
// from 0 to -1, gives -1 at once.
int BlockArray::SearchRange(const void* address, int low, int high) const {
    auto* at = static_cast<const char*>(address);
    while (low <= high) {
        int middle = low + (high - low) / 2;
        MemBlock* block = entries_[middle];
        if (at < block->base) {
            high = middle - 1;
        } else if (at >= block->base + block->size) {
            low = middle + 1;
        } else {
            return middle;
        }
    }
    return -1;
}

int BlockArray::Find(const void* address) const { return SearchRange(address, 0, count_ - 1); }

int BlockArray::FindFrom(const void* address, int hint) const {
    // A hint left over from a larger table may lie out of range; the whole table is searched then.
    if (hint < 0 || hint >= count_) return Find(address);
    MemBlock* block = entries_[hint];
    if (block->Contains(address)) return hint;
    if (static_cast<const char*>(address) < block->base) return SearchRange(address, 0, hint - 1);
    return SearchRange(address, hint + 1, count_ - 1);
}

// Finds the first entry whose base is not below the new one: with bases 10, 30 and 50, a block at
// 40 gets index 2. Later entries move up by one, so indexes held for them go stale.
int BlockArray::Insert(MemBlock* block) {
    int low = 0, high = count_;
    while (low < high) {
        int middle = low + (high - low) / 2;
        if (entries_[middle]->base < block->base) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    for (int index = count_; index > low; --index) entries_[index] = entries_[index - 1];
    entries_[low] = block;
    ++count_;
    return low;
}

// Closes the gap but leaves the descriptor alive. The index must be valid, as the count drops
// regardless.
void BlockArray::Remove(int index) {
    for (int at = index; at + 1 < count_; ++at) entries_[at] = entries_[at + 1];
    --count_;
}

int BlockArray::IndexOf(const MemBlock* block) const {
    int index = Find(block->base);
    return index >= 0 && entries_[index] == block ? index : -1;
}
