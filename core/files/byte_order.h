// Byte-order conversion of values and of the fixed records of workfiles
// written on machines of the other byte order. Offsets are in bytes from the
// record's start; every converter works in place.
#pragma once

#include <cstdint>

// Reverses the bytes of each of count elements of elementSize bytes; nothing
// for a count below 1.
void SwapByteOrder(int elementSize, void* elements, long count);
// The same, only when the file's byte order differs.
void SwapByteOrderIf(int elementSize, bool differs, void* elements, long count);
// Reverses each of count 32-bit times (when the order differs) and adds
// the 2,082,826,800 seconds between the 1904 and 1970 epochs to each.
void SwapTimesFromMac(bool differs, uint32_t* times, long count);

// The 18-byte record header: 16-bit at 0; 32-bit at 2, 6, 10, 14.
void SwapRecordHeader(bool differs, unsigned char* record);
// The first 60 bytes of a directory entry: the record header at 0; 32-bit
// at 50 and 54; 16-bit at 58; then, for an entry of the other byte order,
// the 1904 epoch offset is added to the modification time at 54.
void SwapDirectoryEntryStart(bool differs, unsigned char* entry);
// A 20-byte block of five 32-bit values.
void SwapFiveLongs(bool differs, unsigned char* block);
// An 18-byte block: 16-bit at 0, 2, 4; 32-bit at 6, 10, 14.
void SwapShortsAndLongs(bool differs, unsigned char* block);
// The 148-byte workfile header: 16-bit at 34, 36, 46; 32-bit at 38, 42, 114,
// 118, 140; the record header at 70; an 18-byte block at 122.
void SwapWorkfileHeader(bool differs, unsigned char* header);
