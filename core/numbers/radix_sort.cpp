// Radix sorts of doubles and of indexes by doubles, one byte per pass.
#include "core/numbers/radix_sort.h"

#include <bit>
#include <cstring>
#include <utility>

#include "core/memory/scratch_block.h"

namespace {

constexpr int kDigits = 8;
constexpr int kBuckets = 256;

using Scratch = ScratchBlock;

using Histograms = size_t[kDigits][kBuckets];

inline void Count(Histograms& counts, uint64_t key) {
    for (int d = 0; d < kDigits; ++d) ++counts[d][(key >> (8 * d)) & 0xFF];
}

// A digit that every key shares moves nothing: its pass is skipped.
inline bool Shared(const size_t* counts, size_t n) {
    for (int b = 0; b < kBuckets; ++b)
        if (counts[b] != 0) return counts[b] == n;
    return true;
}

// Bucket counts into starting offsets.
inline void Offsets(size_t* counts) {
    size_t sum = 0;
    for (int b = 0; b < kBuckets; ++b) {
        const size_t c = counts[b];
        counts[b] = sum;
        sum += c;
    }
}

// The scatter passes over the digits that not every key shares, from and
// to swapped after each; keyOf gives an element's key. The sorted
// elements end in the block returned.
template <class T, class KeyOf>
T* ScatterByDigits(T* from, T* to, size_t count, Histograms& counts, KeyOf keyOf) {
    for (int d = 0; d < kDigits; ++d) {
        size_t* offsets = counts[d];
        if (Shared(offsets, count)) continue;
        Offsets(offsets);
        const int shift = 8 * d;
        for (size_t i = 0; i < count; ++i) {
            const T held = from[i];
            to[offsets[(keyOf(held) >> shift) & 0xFF]++] = held;
        }
        std::swap(from, to);
    }
    return from;
}

}  // namespace

bool RadixSortDoubles(int n, double* values) {
    if (n < 2) return true;
    const size_t count = static_cast<size_t>(n);
    Scratch scratch(count * sizeof(double));
    if (!scratch.Data()) return false;
    // The keys live in the values' own block and one scratch block of the
    // same size, passed back and forth; they are carried in doubles' clothing
    // so that neither block is read through a pointer of another type.
    double* from = values;
    double* to = static_cast<double*>(scratch.Data());
    static thread_local Histograms counts;
    std::memset(counts, 0, sizeof counts);
    for (size_t i = 0; i < count; ++i) {
        const uint64_t key = KeyOfDouble(values[i]);
        values[i] = std::bit_cast<double>(key);
        Count(counts, key);
    }
    from = ScatterByDigits(from, to, count, counts, [](double held) { return std::bit_cast<uint64_t>(held); });
    for (size_t i = 0; i < count; ++i) values[i] = DoubleOfKey(std::bit_cast<uint64_t>(from[i]));
    return true;
}

namespace {

struct KeyedIndex {
    uint64_t key;
    int64_t index;
};

}  // namespace

namespace {

// The stable sort of index by key(index[i]) shared by the index sorts.
template <class Key>
bool SortIndexByKeys(int n, int* index, Key key) {
    if (n < 2) return true;
    const size_t count = static_cast<size_t>(n);
    // Indexes already in order stay as they are, as a stable sort leaves them.
    int ordered = 1;
    while (ordered < n && !(key(index[ordered]) < key(index[ordered - 1]))) ++ordered;
    if (ordered == n) return true;
    Scratch scratch(2 * count * sizeof(KeyedIndex));
    if (!scratch.Data()) return false;
    KeyedIndex* from = static_cast<KeyedIndex*>(scratch.Data());
    KeyedIndex* to = from + count;
    static thread_local Histograms counts;
    std::memset(counts, 0, sizeof counts);
    for (size_t i = 0; i < count; ++i) {
        const uint64_t k = key(index[i]);
        from[i] = {k, index[i]};
        Count(counts, k);
    }
    from = ScatterByDigits(from, to, count, counts, [](const KeyedIndex& entry) { return entry.key; });
    for (size_t i = 0; i < count; ++i) index[i] = static_cast<int>(from[i].index);
    return true;
}

}  // namespace

bool RadixSortIndexByDouble(int n, int* index, const double* data) {
    return SortIndexByKeys(n, index, [data](int i) { return KeyOfDoubleForTies(data[i]); });
}

bool RadixSortIndexByKey(int n, int* index, const uint64_t* keys) {
    return SortIndexByKeys(n, index, [keys](int i) { return keys[i]; });
}
