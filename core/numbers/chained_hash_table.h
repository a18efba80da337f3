// A chained hash table of 8 to 65,536 power-of-two buckets that the
// compressed-block encoders use to find the distinct values of a column.
#pragma once

#include <cstdint>

// One entry: the chain link and the full hash come first, the payload after.
// Numeric entries use value; text entries use text and length. index is the
// entry's position in order of first occurrence.
struct ChainedHashNode {
    ChainedHashNode* next;
    uint32_t hash;
    uint32_t index;
    double value;
    const char* text;
    int length;
};

// Buckets and nodes come from the object allocator; a failed allocation
// sets error 4 there and the operation reports false (or null).
class ChainedHashTable {
public:
    ChainedHashTable() = default;
    ~ChainedHashTable();
    ChainedHashTable(const ChainedHashTable&) = delete;
    ChainedHashTable& operator=(const ChainedHashTable&) = delete;

    // Empty table sized for n entries: 8 buckets below 8, 65,536 above
    // 65,536, else the smallest power of two not below n.
    bool Init(int n);
    // Doubles the buckets (nothing at 65,536); nodes whose hash has the new
    // bit set move from bucket i to bucket i + old size.
    bool Grow();
    // Deletes every node and returns to 8 empty buckets.
    bool Clear();

    // The entry holding exactly this 64-bit pattern, or null.
    ChainedHashNode* FindDouble(double value, uint32_t hash) const;
    // The entry holding the same bytes, or null.
    ChainedHashNode* FindText(const char* text, int length, uint32_t hash) const;
    // A new entry in front of its bucket (the table grows first when full);
    // null on allocation failure.
    ChainedHashNode* Insert(uint32_t hash);

    int Count() const { return count_; }
    int BucketCount() const { return size_; }

private:
    void FreeNodes();
    ChainedHashNode** buckets_ = nullptr;
    int size_ = 0;
    int count_ = 0;
};

// K t(w) with K = 4256657 and t(w) = w K + ((w K) mod 1021), in unsigned
// 32-bit arithmetic.
uint32_t HashWord(uint32_t w);
// K (t(low word) + t(high word)) of the double's bit pattern.
uint32_t HashDouble(double x);
