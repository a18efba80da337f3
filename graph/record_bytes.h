// Little-endian field writers of the graph records, and the checks their readers share.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/files/disk_buffer.h"
#include "core/files/record_layout.h"

struct GraphFont;

namespace graph_records {

// The fields of one record in order, collected before the record is built
// with its exact capacity (sub-records are written first, as they come).
class RecordBytes {
public:
    void Byte(uint8_t v) { bytes.push_back(v); }
    void Short(int16_t v) {
        unsigned char b[2];
        PutLE16(b, v);
        bytes.insert(bytes.end(), b, b + 2);
    }
    void Int(uint32_t v) {
        unsigned char b[4];
        PutLE32(b, v);
        bytes.insert(bytes.end(), b, b + 4);
    }
    void Raw64(uint64_t v) {
        unsigned char b[8];
        PutLE64(b, v);
        bytes.insert(bytes.end(), b, b + 8);
    }
    void Double(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Raw64(bits);
    }
    void Float(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Int(bits);
    }
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + n);
    }
    void Header(const RecordHeader& header) {
        unsigned char b[kRecordHeaderBytes];
        PutRecordHeader(b, header);
        bytes.insert(bytes.end(), b, b + kRecordHeaderBytes);
    }
    // The record of `type` on the file with these bytes as its prefix and
    // `bulk` after them; its header (all zero with an error).
    RecordHeader Write(workIOFile* file, int type, const void* bulk = nullptr, int64_t bulkLength = 0) const;

    std::vector<unsigned char> bytes;
};

// A string record's header (none for an empty text).
RecordHeader WriteString(workIOFile* file, const char* text, size_t length);
// Reads 8 bytes as they lie (pairs and masks are bit patterns, not numbers).
uint64_t ReadRaw64(diskBuffer* cursor);
// Refuses (error 512) a count of items of `itemBytes` each that the rest of
// the record cannot hold, so that no count read from a file sizes an
// allocation beyond the record.
bool CountFits(diskBuffer* cursor, int64_t count, int64_t itemBytes);

// The 50-byte packed font: a null or empty font is 50 zero bytes.
void AppendPackedFont(RecordBytes* bytes, const GraphFont* font);
// A font from its packed block; false (and nothing changed) for a zero height.
bool ReadPackedFont(diskBuffer* cursor, GraphFont* font);

inline constexpr int kMaxRecordDepth = 64;

}  // namespace graph_records
