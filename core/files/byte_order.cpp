// Byte-order conversion of values and fixed records.
#include "core/files/byte_order.h"

#include <cstring>
#include <initializer_list>

namespace {

constexpr uint32_t kMacEpochOffset = 2082826800u;

// The indexes meet in the middle: 01 02 03 04 becomes 04 03 02 01. A length below 2 changes
// nothing.
void Reverse(unsigned char* bytes, int n) {
    for (int low = 0, high = n - 1; low < high; ++low, --high) {
        unsigned char t = bytes[low];
        bytes[low] = bytes[high];
        bytes[high] = t;
    }
}

// Fields are reached as bytes, so an offset need not be aligned for the field's type.
void Swap16At(bool differs, unsigned char* record, int offset) {
    if (differs) Reverse(record + offset, 2);
}
void Swap32At(bool differs, unsigned char* record, int offset) {
    if (differs) Reverse(record + offset, 4);
}

}  // namespace

void SwapByteOrder(int elementSize, void* elements, long count) {
    // Elements of one byte have no order to reverse.
    if (count < 1 || elementSize < 2) return;
    auto* bytes = static_cast<unsigned char*>(elements);
    for (long index = 0; index < count; ++index) Reverse(bytes + index * elementSize, elementSize);
}

void SwapByteOrderIf(int elementSize, bool differs, void* elements, long count) {
    if (differs) SwapByteOrder(elementSize, elements, count);
}

void SwapTimesFromMac(bool differs, uint32_t* times, long count) {
    for (long index = 0; index < count; ++index) {
        // The reversal comes before the addition, which needs the value in this machine's order.
        // The addition itself does not depend on differs.
        if (differs) SwapByteOrder(4, &times[index], 1);
        times[index] += kMacEpochOffset;
    }
}

void SwapRecordHeader(bool differs, unsigned char* record) {
    // Every record read passes here, nearly always in the file's own order.
    if (!differs) return;
    Swap16At(differs, record, 0);
    for (int offset : {2, 6, 10, 14}) Swap32At(differs, record, offset);
}

void SwapDirectoryEntryStart(bool differs, unsigned char* entry) {
    SwapRecordHeader(differs, entry);
    Swap32At(differs, entry, 50);
    Swap32At(differs, entry, 54);
    Swap16At(differs, entry, 58);
    // Only entries written on the other byte order carry the 1904 epoch;
    // entries of this machine's order keep their time as stored.
    if (!differs) return;
    uint32_t time;
    // The time was already reversed above, so it can be added to as a number. It is copied out and
    // back because entry + 54 need not be aligned for a uint32_t.
    std::memcpy(&time, entry + 54, 4);
    time += kMacEpochOffset;
    std::memcpy(entry + 54, &time, 4);
}

void SwapFiveLongs(bool differs, unsigned char* block) {
    for (int offset = 0; offset < 20; offset += 4) Swap32At(differs, block, offset);
}

void SwapShortsAndLongs(bool differs, unsigned char* block) {
    for (int offset : {0, 2, 4}) Swap16At(differs, block, offset);
    for (int offset : {6, 10, 14}) Swap32At(differs, block, offset);
}

// The fields and blocks do not overlap: the block at 122 ends where the 32-bit value at 140
// begins. This matters because a field reversed twice would be back in the file's order. A new
// field must keep clear of the ranges that the two block converters cover.
void SwapWorkfileHeader(bool differs, unsigned char* header) {
    for (int offset : {34, 36, 46}) Swap16At(differs, header, offset);
    for (int offset : {38, 42, 114, 118, 140}) Swap32At(differs, header, offset);
    SwapRecordHeader(differs, header + 70);
    SwapShortsAndLongs(differs, header + 122);
}
