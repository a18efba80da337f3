// The builder and cursor of records, and the hooks through which objects of
// the lower layers write and read their own records.
#include "workfile/file/disk_buffer.h"

#include <string>

#include "core/files/byte_order.h"
#include "core/files/record_types.h"
#include "core/objects/record_reader_access.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "workfile/file/data_records.h"
#include "workfile/file/group_spec_record.h"
#include "workfile/file/object_factory.h"
#include "workfile/file/work_io_file.h"

namespace {

// Builds records in memory and reads them back field by field, over one byte vector and a cursor
// that moves on by the size of each field. A builder gets its full prefix size at the start, is
// filled by Append calls in layout order and is written by Flush; a reader is loaded from a record
// header and must read in that same order. Nested records go to the file at once and leave only
// their header in the prefix. Fields are kept little-endian, and numbers from a swapped file are
// turned round as they are read. Once an error is pending, appends and reads do nothing and the
// reads return zeros or empty values.
bool Swap(const workIOFile* file) { return file && file->Swapped(); }

}  // namespace

// The buffer starts as zeros at its final size and Flush writes all of it, so a field that is
// never appended reaches the file as zeros. A negative capacity counts as 0.
diskBuffer::diskBuffer(workIOFile* file, int recordType, int capacity)
    : file_(file), recordType_(recordType), bytes_(static_cast<size_t>(capacity > 0 ? capacity : 0), 0) {}

// Leaves the byte vector empty and keeps only the file, which is all that HookWriteRecord needs of
// a stream.
diskBuffer::diskBuffer(Sink, workIOFile* file) : file_(file) {}

// Loads the prefix alone: a record of total 150 with a bulk of 14 loads 136 bytes. A bulk larger
// than the total gives a negative length, which LoadRecordBytes refuses. After a failed load the
// vector is empty and the error is pending.
diskBuffer::diskBuffer(const RecordHeader& header, workIOFile* file) : file_(file), header_(header) {
    if (ErrorPending()) return;
    LoadRecordBytes(file, header, 0, static_cast<int64_t>(header.total) - header.bulk, &bytes_);
}

// Loads prefix and bulk as one run, so that a reader can go on from the one into the other.
diskBuffer::diskBuffer(Whole, const RecordHeader& header, workIOFile* file) : file_(file), header_(header) {
    if (ErrorPending()) return;
    LoadRecordBytes(file, header, 0, header.total, &bytes_);
}

bool LoadRecordBytes(workIOFile* file, const RecordHeader& header, int64_t offset, int64_t n,
                     std::vector<unsigned char>* out) {
    out->clear();
    if (ErrorPending()) return false;
    // The 32 bits of the position are taken as unsigned, so 0x80000000 means 2147483648 and not a
    // negative offset.
    const int64_t start = static_cast<int64_t>(static_cast<uint32_t>(header.position)) + offset;
    // The length is checked against the file before the vector is resized, so a damaged length
    // allocates nothing. With a file of 1000 bytes and a start of 900, 100 bytes pass and 101 are
    // refused. A start beyond the end makes the difference negative, so that even a length of 0
    // fails.
    if (n < 0 || n > kLargestPrefix + static_cast<int64_t>(INT32_MAX) || n > file->FileSize() - start ||
        start < 0) {
        SetErrorWithChars(kErrorRecordLength, "", "- impossible record length");
        return false;
    }
    if (n == 0) return true;
    out->resize(static_cast<size_t>(n));
    if (!file->ReadAt(start, out->data(), n)) {
        out->clear();
        return false;
    }
    return true;
}

// A total of at least 1 is required first, because the last byte is dropped without looking at it.
// The six bytes a, b, c, 0, x, 0 lose the final zero and are then cut at the first one left, which
// gives "abc".
std::string ReadStringRecordText(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending() || header.total < 1) return std::string();
    std::vector<unsigned char> bytes;
    if (!LoadRecordBytes(file, header, 0, header.total, &bytes)) return std::string();
    // The terminator is read and dropped; a text stops at its first zero.
    std::string text(bytes.begin(), bytes.end() - 1);
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

// --- builder ---------------------------------------------------------------------------

void diskBuffer::Append(const void* bytes, int n) {
    if (ErrorPending()) return;
    // The builder never grows, so the capacity given at the start must cover the whole layout.
    // With a capacity of 72 and the cursor at 70, an append of 4 bytes is refused, copies nothing
    // and leaves the cursor at 70. The sum is made in 64 bits so that it cannot wrap.
    if (n < 0 || static_cast<int64_t>(cursor_) + n > Capacity()) {
        const std::string detail = "-  (" + std::to_string(cursor_ + n) + "-" + std::to_string(Capacity()) + "-" +
                                   std::to_string(n) + ")   obType: " + std::to_string(recordType_) +
                                   "\n\nPlease report this error message to HNS";
        SetErrorWithChars(kErrorRecordCapacity, "", detail.c_str());
        return;
    }
    if (n > 0) std::memcpy(bytes_.data() + cursor_, bytes, static_cast<size_t>(n));
    cursor_ += n;
}

void diskBuffer::AppendInt(int32_t v) {
    unsigned char b[4];
    PutLE32(b, static_cast<uint32_t>(v));
    Append(b, 4);
}
void diskBuffer::AppendShort(int16_t v) {
    unsigned char b[2];
    PutLE16(b, v);
    Append(b, 2);
}
// Takes the bit pattern instead of a float, so the value passes through unconverted; ReadFloat
// hands back the same bits.
void diskBuffer::AppendFloat(uint32_t bits) {
    unsigned char b[4];
    PutLE32(b, bits);
    Append(b, 4);
}
void diskBuffer::AppendDouble(double v) {
    unsigned char b[8];
    PutDoubleLE(b, v);
    Append(b, 8);
}
void diskBuffer::AppendByte(uint8_t v) { Append(&v, 1); }
void diskBuffer::AppendRangeDescriptor(const RangeDescriptor& range) {
    unsigned char b[kRangeDescriptorBytes];
    PutRangeDescriptor(b, range);
    Append(b, kRangeDescriptorBytes);
}
void diskBuffer::AppendRecordRef(const RecordHeader& header) {
    unsigned char b[kRecordHeaderBytes];
    PutRecordHeader(b, header);
    Append(b, kRecordHeaderBytes);
}

// The text is written as a record of its own before the prefix that refers to it, since the
// reference needs its position. The length includes the terminator, which ReadStringRecordText
// drops again. An empty text writes no record and leaves an empty reference, so the prefix keeps
// its size.
RecordHeader diskBuffer::AppendStringRecord(const std::string& text) {
    RecordHeader header;
    if (ErrorPending()) return header;
    if (!text.empty())
        file_->WriteRecord(&header, kRecordString, nullptr, 0, text.c_str(), static_cast<int64_t>(text.size()) + 1);
    if (ErrorPending()) header = RecordHeader();
    AppendRecordRef(header);
    return header;
}

// A null object still appends an empty reference, which keeps the fields after it in their places.
RecordHeader diskBuffer::AppendObjectRecord(object* stored) {
    RecordHeader header;
    if (!ErrorPending() && stored) WriteObjectRecord(file_, stored, &header);
    if (ErrorPending()) header = RecordHeader();
    AppendRecordRef(header);
    return header;
}

RecordHeader diskBuffer::AppendTextArrayRecord(const fstringArray* part) {
    RecordHeader header;
    if (!ErrorPending() && part) WriteTextArrayPartRecord(file_, *part, &header);
    if (ErrorPending()) header = RecordHeader();
    AppendRecordRef(header);
    return header;
}

// Writes the whole buffer, not just the part up to the cursor, followed by the bulk. With an error
// pending it returns 0 and leaves the header empty.
int diskBuffer::Flush(RecordHeader* header, const void* bulk, int64_t bulkLength) {
    *header = RecordHeader();
    if (ErrorPending()) return 0;
    return file_->WriteRecord(header, recordType_, bytes_.data(), Capacity(), bulk, bulkLength);
}

// --- cursor ----------------------------------------------------------------------------

bool diskBuffer::Take(int n) {
    if (ErrorPending()) return false;
    // The check comes before the cursor moves, so a refused read consumes nothing.
    if (n < 0 || n > Remaining()) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- read past the end of the record");
        return false;
    }
    return true;
}

// The bytes are swapped in a local copy, so the loaded record stays as it lies in the file.
int32_t diskBuffer::ReadInt() {
    if (!Take(4)) return 0;
    unsigned char b[4];
    std::memcpy(b, bytes_.data() + cursor_, 4);
    cursor_ += 4;
    SwapByteOrderIf(4, Swap(file_), b, 1);
    return GetLE32(b);
}
int16_t diskBuffer::ReadShort() {
    if (!Take(2)) return 0;
    unsigned char b[2];
    std::memcpy(b, bytes_.data() + cursor_, 2);
    cursor_ += 2;
    SwapByteOrderIf(2, Swap(file_), b, 1);
    return GetLE16(b);
}
uint32_t diskBuffer::ReadFloat() { return static_cast<uint32_t>(ReadInt()); }
double diskBuffer::ReadDouble() {
    if (!Take(8)) return 0;
    unsigned char b[8];
    std::memcpy(b, bytes_.data() + cursor_, 8);
    cursor_ += 8;
    SwapByteOrderIf(8, Swap(file_), b, 1);
    return GetDoubleLE(b);
}
uint8_t diskBuffer::ReadByte() {
    if (!Take(1)) return 0;
    return bytes_[static_cast<size_t>(cursor_++)];
}
bool diskBuffer::ReadBytes(void* destination, int n) {
    if (!Take(n)) return false;
    if (n > 0) std::memcpy(destination, bytes_.data() + cursor_, static_cast<size_t>(n));
    cursor_ += n;
    return true;
}
// Times of a swapped file go through SwapTimesFromMac and not through the plain swap of ReadInt,
// so a time field has to be read with this call. The value is first put back into file order,
// because that routine works on the raw bytes.
uint32_t diskBuffer::ReadTime() {
    if (!Take(4)) return 0;
    uint32_t time = GetLE32u(bytes_.data() + cursor_);
    cursor_ += 4;
    if (Swap(file_)) {
        unsigned char b[4];
        PutLE32(b, time);
        SwapTimesFromMac(true, reinterpret_cast<uint32_t*>(b), 1);
        std::memcpy(&time, b, 4);
    }
    return time;
}
RecordHeader diskBuffer::ReadRecordHeader() {
    if (!Take(kRecordHeaderBytes)) return RecordHeader();
    unsigned char b[kRecordHeaderBytes];
    std::memcpy(b, bytes_.data() + cursor_, kRecordHeaderBytes);
    cursor_ += kRecordHeaderBytes;
    SwapRecordHeader(Swap(file_), b);
    return GetRecordHeader(b);
}
RangeDescriptor diskBuffer::ReadRangeDescriptor() {
    if (!Take(kRangeDescriptorBytes)) return RangeDescriptor();
    unsigned char b[kRangeDescriptorBytes];
    std::memcpy(b, bytes_.data() + cursor_, kRangeDescriptorBytes);
    cursor_ += kRangeDescriptorBytes;
    SwapShortsAndLongs(Swap(file_), b);
    return GetRangeDescriptor(b);
}
// The offset counts from the cursor, which stays where it is. The bytes come as they lie in the
// file, so a caller that peeks at a number must see to the byte order itself.
bool diskBuffer::PeekBytes(void* destination, int n, int offset) {
    if (ErrorPending()) return false;
    if (n < 0 || offset < 0 || static_cast<int64_t>(cursor_) + offset + n > Capacity()) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- read past the end of the record");
        return false;
    }
    std::memcpy(destination, bytes_.data() + cursor_ + offset, static_cast<size_t>(n));
    return true;
}
// The reference is consumed even when it is empty, so the next field is read from its right place.
std::string diskBuffer::ReadStringRecord() {
    const RecordHeader header = ReadRecordHeader();
    if (ErrorPending() || header.total < 1) return std::string();
    return ReadStringRecordText(file_, header);
}
object* diskBuffer::ReadObjectRecord() {
    const RecordHeader header = ReadRecordHeader();
    if (ErrorPending()) return nullptr;
    return file_->FileSize() >= 0 ? ReadObject(file_, header, nullptr) : nullptr;
}

// --- the hooks of the objects' own writers and readers ---------------------------------

namespace {

// How much of a record written as one run of bytes is its prefix: the
// texts are all bulk, the numeric objects carry a 22-byte shape prefix, the
// others are all prefix.
int64_t PrefixLengthOfType(int recordType, int64_t n) {
    switch (recordType) {
        case kRecordString: case kRecordCommand: case kRecordDoubleArray: return 0;
        // A run shorter than the shape prefix is all prefix: 10 bytes split into 10 and 0, 100
        // bytes into 22 and 78.
        case kRecordCoef: case kRecordMatrix: case kRecordVector: case kRecordSym: return n < 22 ? n : 22;
        default: return n;
    }
}

// The return value carries only the total, so the header of the new record is left in the stream's
// written member. Each further write through the same stream replaces it.
int HookWriteRecord(diskBuffer* stream, int recordType, const void* bytes, int n) {
    if (ErrorPending() || !stream) return 0;
    const auto* begin = static_cast<const unsigned char*>(bytes);
    const int64_t prefix = PrefixLengthOfType(recordType, n);
    RecordHeader header;
    const int total = stream->File()->WriteRecord(&header, recordType, begin, prefix, begin + prefix, n - prefix);
    stream->written = header;
    return total;
}

long HookRemaining(diskBuffer* stream) { return stream ? stream->Remaining() : 0; }
int HookVersion(diskBuffer* stream) { return stream && stream->File() ? stream->File()->GetVersion() : kWorkfileVersion; }
int HookReadBytes(diskBuffer* stream, void* buffer, long n) {
    // The length is compared as a long before it is narrowed to int, so an oversized one cannot
    // shrink into a valid one. An error that is already pending is kept and not replaced.
    if (!stream || n < 0 || n > stream->Remaining()) {
        if (!ErrorPending()) SetErrorWithChars(kErrorRecordOverrun, "", "- read past the end of the record");
        return 0;
    }
    return stream->ReadBytes(buffer, static_cast<int>(n)) ? 1 : 0;
}

}  // namespace

// The lower layers reach this code only through the pointers registered here, so this has to run
// before any object is written or read through them.
void RegisterRecordHooks() {
    RegisterRecordWriterAccess(RecordWriterAccess{&HookWriteRecord});
    RegisterRecordReaderAccess(RecordReaderAccess{&HookRemaining, &HookVersion, &HookReadBytes});
    // A group stored with its member series, or as its definition only, is
    // read by this layer itself.
    RegisterRecordTypeReader(kRecordGroupWithMembers, ReadGroupWithMembersRecord);
    RegisterRecordTypeReader(kRecordGroupDefinition, ReadGroupDefinitionRecord);
}
