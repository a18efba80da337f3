// The fixed pieces of the workfile layout: little-endian fields, the 18-byte
// record header, the 18-byte range descriptor, the 82-byte directory entry
// and the 148-byte page header, with the version numbers that gate fields.
#pragma once

#include <cstdint>
#include <cstring>

// Files written here carry 8.551: major x 100000 + minor.
constexpr int kWorkfileVersionMajor = 8;
constexpr int kWorkfileVersionMinor = 551;
constexpr int kWorkfileVersion = kWorkfileVersionMajor * 100000 + kWorkfileVersionMinor;

constexpr int kPageHeaderBytes = 148;
constexpr int kRecordHeaderBytes = 18;
constexpr int kRangeDescriptorBytes = 18;
constexpr int kDirectoryEntryBytes = 82;
// The part of an entry stored in the first block of the directory body.
constexpr int kDirectoryEntryHeadBytes = 70;
constexpr int kDirectoryHeadBytes = 30;
// The constant every entry carries at offset 60.
constexpr int32_t kDirectoryEntryConstant = 0x00100260;
// Record prefixes are refused beyond this length (error 512).
constexpr int64_t kLargestPrefix = 200000000;

// The three magics, each written with its terminator.
inline constexpr char kMagicPlain[] = "New Brenholt Workfile";
inline constexpr char kMagicCompressed[] = "Ostrel File V01";
inline constexpr char kMagicDatabase[] = "Ostrel File";

// Page header offsets.
namespace PageHeader {
constexpr int kByteOrder = 32, kInDatabase = 33, kVersionMajor = 34, kVersionMinor = 36;
constexpr int kDescriptionPosition = 38, kDescriptionLength = 42, kStoredTypeCode = 46;
constexpr int kDatabaseEntry = 48, kDirectoryRecord = 70, kDateOrder = 113, kPageRecordIndex = 114;
constexpr int kModificationTime = 118, kRange = 122, kObservationCount = 140, kNextPage = 144;
}  // namespace PageHeader

// Directory entry offsets.
namespace EntryField {
constexpr int kRecord = 0, kName = 18, kNameBytes = 30, kStoredType = 48, kDescription = 50, kTime = 54;
constexpr int kTypeCode = 58, kConstant = 60, kState = 64, kOldView = 65, kFlags = 66, kViewSource = 71;
constexpr int kView = 72, kAuxiliary = 78;
}  // namespace EntryField

inline void PutLE16(unsigned char* p, int v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(static_cast<unsigned>(v) >> 8);
}
inline void PutLE32(unsigned char* p, uint32_t v) {
    for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>(v >> (8 * k));
}
inline void PutLE64(unsigned char* p, uint64_t v) {
    for (int k = 0; k < 8; ++k) p[k] = static_cast<unsigned char>(v >> (8 * k));
}
inline int16_t GetLE16(const unsigned char* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }
inline uint32_t GetLE32u(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
inline int32_t GetLE32(const unsigned char* p) { return static_cast<int32_t>(GetLE32u(p)); }
inline uint64_t GetLE64(const unsigned char* p) {
    return static_cast<uint64_t>(GetLE32u(p)) | static_cast<uint64_t>(GetLE32u(p + 4)) << 32;
}
inline void PutDoubleLE(unsigned char* p, double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    PutLE64(p, bits);
}
inline double GetDoubleLE(const unsigned char* p) {
    uint64_t bits = GetLE64(p);
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// What a record is and where it lies. A total of 0 stands for no record.
struct RecordHeader {
    int16_t type = 0;
    int32_t total = 0;     // prefix + bulk
    int32_t bulk = 0;
    int32_t position = 0;  // first byte of the prefix
    int32_t chain = 0;     // header of the first attached sub-record, 0 = none

    // Computed wide and held to the 32-bit range: a damaged header (a large
    // total with a negative bulk) must give a length the readers refuse,
    // not an overflow.
    int32_t PrefixLength() const {
        const int64_t length = static_cast<int64_t>(total) - bulk;
        return length > INT32_MAX ? INT32_MAX : length < INT32_MIN ? INT32_MIN : static_cast<int32_t>(length);
    }
    bool IsEmpty() const { return total == 0; }
};
void PutRecordHeader(unsigned char* p, const RecordHeader& header);
// Decodes 18 little-endian bytes (already converted for the byte order).
RecordHeader GetRecordHeader(const unsigned char* p);

// The frequency and first date of a range: frequency code (50 none),
// periods per cycle, date kind, then year, period (or month) and day of the
// first observation.
struct RangeDescriptor {
    int16_t frequency = 50;
    int16_t periodsPerCycle = 0;
    int16_t dateKind = 0;
    int32_t startYear = 0;
    int32_t startPeriod = 0;
    int32_t startDay = 0;
};
void PutRangeDescriptor(unsigned char* p, const RangeDescriptor& range);
RangeDescriptor GetRangeDescriptor(const unsigned char* p);
