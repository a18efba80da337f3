// Encoding of the record header and the range descriptor.
#include "core/files/record_layout.h"

// Turns record headers and range descriptors into 18 little-endian bytes and back, at fixed
// offsets without padding. Each Put and its Get must use the same offsets, so a field moved in one
// has to move in the other. Neither direction checks lengths or values.
void PutRecordHeader(unsigned char* p, const RecordHeader& header) {
    PutLE16(p, header.type);
    PutLE32(p + 2, static_cast<uint32_t>(header.total));
    PutLE32(p + 6, static_cast<uint32_t>(header.bulk));
    PutLE32(p + 10, static_cast<uint32_t>(header.position));
    PutLE32(p + 14, static_cast<uint32_t>(header.chain));
}

RecordHeader GetRecordHeader(const unsigned char* p) {
    RecordHeader header;
    header.type = GetLE16(p);
    header.total = GetLE32(p + 2);
    // Signed as stored: bytes FF FF FF FF here give a bulk of -1.
    header.bulk = GetLE32(p + 6);
    header.position = GetLE32(p + 10);
    header.chain = GetLE32(p + 14);
    return header;
}

void PutRangeDescriptor(unsigned char* p, const RangeDescriptor& range) {
    PutLE16(p, range.frequency);
    PutLE16(p + 2, range.periodsPerCycle);
    PutLE16(p + 4, range.dateKind);
    // The three 2-byte fields end at 6; three 4-byte ones fill up to 18.
    PutLE32(p + 6, static_cast<uint32_t>(range.startYear));
    PutLE32(p + 10, static_cast<uint32_t>(range.startPeriod));
    PutLE32(p + 14, static_cast<uint32_t>(range.startDay));
}

RangeDescriptor GetRangeDescriptor(const unsigned char* p) {
    RangeDescriptor range;
    range.frequency = GetLE16(p);
    range.periodsPerCycle = GetLE16(p + 2);
    range.dateKind = GetLE16(p + 4);
    range.startYear = GetLE32(p + 6);
    range.startPeriod = GetLE32(p + 10);
    range.startDay = GetLE32(p + 14);
    return range;
}
