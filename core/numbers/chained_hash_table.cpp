// The chained hash table of the compressed-block encoders.
#include "core/numbers/chained_hash_table.h"

#include <cstring>

#include "core/memory/allocators.h"

namespace {

// Hashes words and doubles and keeps nodes in chains under a power-of-two number of buckets, so
// that a mask of the hash picks the bucket. The caller computes the hash, looks for an equal entry
// with FindDouble or FindText, and calls Insert when there is none. Insert creates the bucket
// array on first use and doubles it as nodes accumulate.
constexpr uint32_t kHashFactor = 4256657u;
constexpr int kSmallestTable = 8;
constexpr int kLargestTable = 65536;

uint32_t Spread(uint32_t w) {
    const uint32_t product = w * kHashFactor;
    return product + product % 1021u;
}

ChainedHashNode** NewBuckets(int size) {
    void* memory = ObjectMemoryAllocate(static_cast<size_t>(size) * sizeof(ChainedHashNode*));
    if (!memory) return nullptr;
    std::memset(memory, 0, static_cast<size_t>(size) * sizeof(ChainedHashNode*));
    return static_cast<ChainedHashNode**>(memory);
}

}  // namespace

uint32_t HashWord(uint32_t w) { return kHashFactor * Spread(w); }

// Works on the bit pattern, as FindDouble does, so 0.0 and -0.0 are separate keys and a NaN
// matches another with the same bits.
uint32_t HashDouble(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return kHashFactor * (Spread(static_cast<uint32_t>(bits)) + Spread(static_cast<uint32_t>(bits >> 32)));
}

ChainedHashTable::~ChainedHashTable() {
    FreeNodes();
    ObjectMemoryFree(buckets_);
}

void ChainedHashTable::FreeNodes() {
    for (int b = 0; b < size_; ++b) {
        ChainedHashNode* node = buckets_[b];
        while (node) {
            ChainedHashNode* next = node->next;
            ObjectMemoryFree(node);
            node = next;
        }
        buckets_[b] = nullptr;
    }
    count_ = 0;
}

// Drops all nodes and rounds n up to a power of two between the two limits: 0 gives 8 buckets, 100
// gives 128.
bool ChainedHashTable::Init(int n) {
    FreeNodes();
    int size = kSmallestTable;
    if (n > kLargestTable) size = kLargestTable;
    else
        while (size < n) size *= 2;
    // The new array is obtained before the old one is released, so a failure leaves an empty table
    // that still has its former buckets.
    ChainedHashNode** buckets = NewBuckets(size);
    if (!buckets) return false;
    ObjectMemoryFree(buckets_);
    buckets_ = buckets;
    size_ = size;
    return true;
}

bool ChainedHashTable::Clear() { return Init(0); }

bool ChainedHashTable::Grow() {
    // Success without growth: at the limit, inserts go on and the chains get longer.
    if (size_ >= kLargestTable) return true;
    if (!buckets_) return Init(0);
    const int oldSize = size_;
    ChainedHashNode** buckets = NewBuckets(oldSize * 2);
    if (!buckets) return false;
    for (int b = 0; b < oldSize; ++b) {
        // Walk the old chain keeping its order within each of the two halves.
        ChainedHashNode** lowTail = &buckets[b];
        ChainedHashNode** highTail = &buckets[b + oldSize];
        for (ChainedHashNode* node = buckets_[b]; node;) {
            ChainedHashNode* next = node->next;
            node->next = nullptr;
            // Doubling brings one more hash bit into the mask. Going from 8 to 16 buckets, hashes
            // 5 and 13 both come from bucket 5; 13 has bit 8 set and moves to bucket 13, while 5
            // stays.
            if (node->hash & static_cast<uint32_t>(oldSize)) {
                *highTail = node;
                highTail = &node->next;
            } else {
                *lowTail = node;
                lowTail = &node->next;
            }
            node = next;
        }
    }
    ObjectMemoryFree(buckets_);
    buckets_ = buckets;
    size_ = oldSize * 2;
    return true;
}

ChainedHashNode* ChainedHashTable::FindDouble(double value, uint32_t hash) const {
    if (!buckets_) return nullptr;
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (ChainedHashNode* node = buckets_[hash & static_cast<uint32_t>(size_ - 1)]; node; node = node->next) {
        if (node->hash != hash) continue;
        uint64_t nodeBits;
        std::memcpy(&nodeBits, &node->value, sizeof nodeBits);
        if (nodeBits == bits) return node;
    }
    return nullptr;
}

ChainedHashNode* ChainedHashTable::FindText(const char* text, int length, uint32_t hash) const {
    if (!buckets_) return nullptr;
    for (ChainedHashNode* node = buckets_[hash & static_cast<uint32_t>(size_ - 1)]; node; node = node->next) {
        // Comparing hash and length first spares most memcmp calls, and an empty text matches
        // without its pointer being read.
        if (node->hash == hash && node->length == length &&
            (length == 0 || std::memcmp(node->text, text, static_cast<size_t>(length)) == 0))
            return node;
    }
    return nullptr;
}

// Does not look for an equal entry. The returned node is zeroed apart from its hash and link, and
// the caller fills in the key.
ChainedHashNode* ChainedHashTable::Insert(uint32_t hash) {
    if (!buckets_ && !Init(0)) return nullptr;
    // Growing must come before the bucket is chosen, since the mask depends on the size. In a
    // table of 8 the ninth node triggers it.
    if (count_ >= size_ && !Grow()) return nullptr;
    auto* node = static_cast<ChainedHashNode*>(ObjectMemoryAllocate(sizeof(ChainedHashNode)));
    if (!node) return nullptr;
    std::memset(node, 0, sizeof *node);
    node->hash = hash;
    ChainedHashNode*& bucket = buckets_[hash & static_cast<uint32_t>(size_ - 1)];
    node->next = bucket;
    bucket = node;
    ++count_;
    return node;
}
