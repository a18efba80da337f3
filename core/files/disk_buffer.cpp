// The builder and cursor of records, and the sink through which objects
// write their own records.
#include "core/files/disk_buffer.h"

#include <cassert>
#include <cstring>
#include <string>

#include "core/files/byte_order.h"
#include "core/files/object_record_access.h"
#include "core/files/record_types.h"
#include "core/files/work_io_file.h"
#include "core/text/current_error.h"

namespace {

// A buffer without a file is read as being in this machine's order.
bool Swap(const workIOFile* file) { return file && file->Swapped(); }

ObjectRecordAccess objectFactory;

}  // namespace

void RegisterObjectRecordAccess(const ObjectRecordAccess& access) { objectFactory = access; }
const ObjectRecordAccess& GetObjectRecordAccess() { return objectFactory; }

// A capacity below zero counts as zero. The bytes start as zeros, so whatever the builder leaves
// unfilled is written as zeros by Flush.
diskBuffer::diskBuffer(workIOFile* file, int recordType, int capacity)
    : file_(file), recordType_(recordType), bytes_(static_cast<size_t>(capacity > 0 ? capacity : 0), 0) {}

diskBuffer::diskBuffer(Sink, workIOFile* file) : file_(file) {}

diskBuffer::diskBuffer(const RecordHeader& header, workIOFile* file) : file_(file), header_(header) {
    if (ErrorPending()) return;
    // Only the prefix is loaded: a record of 100 bytes with 60 of bulk gives a buffer of 40. The
    // Whole constructor below loads all 100.
    LoadRecordBytes(file, header, 0, static_cast<int64_t>(header.total) - header.bulk, &bytes_);
}

diskBuffer::diskBuffer(Whole, const RecordHeader& header, workIOFile* file) : file_(file), header_(header) {
    if (ErrorPending()) return;
    LoadRecordBytes(file, header, 0, header.total, &bytes_);
}

bool LoadRecordBytes(workIOFile* file, const RecordHeader& header, int64_t offset, int64_t n,
                     std::vector<unsigned char>* out) {
    out->clear();
    if (ErrorPending()) return false;
    // The stored position is taken as an unsigned 32-bit number, so a record that starts beyond 2
    // GB does not get a negative start.
    const int64_t start = static_cast<int64_t>(static_cast<uint32_t>(header.position)) + offset;
    // The length is held against the rest of the file before any memory is taken for it. With a
    // file of 1000 bytes and a start at 900, a length of 200 exceeds the 100 that remain and sets
    // the error.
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

std::string ReadStringRecordText(workIOFile* file, const RecordHeader& header) {
    // The terminator is dropped below with end() - 1, which needs at least one byte.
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
    // The sum is made in 64 bits so that it cannot overflow. With a capacity of 10 and the cursor
    // at 8, 4 more bytes would reach 12 and set the error; nothing is copied and the cursor stays.
    // Later appends return at once while the error is pending, so a caller can append a whole
    // record and check once at the end.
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

// The typed appends build their bytes in a small array and leave the capacity and error checks to
// Append.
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
// The float travels as its bit pattern, and ReadFloat gives the same pattern back; neither
// converts a number.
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

RecordHeader diskBuffer::AppendStringRecord(const std::string& text) {
    RecordHeader header;
    if (ErrorPending()) return header;
    // The text goes into the file as a record of its own before the reference is appended, because
    // its header is known only after the write. The extra byte is the terminator: "abc" takes 4.
    // An empty text writes no record, yet its blank reference is still appended, so the fields
    // after it keep their places.
    if (!text.empty())
        file_->WriteRecord(&header, kRecordString, nullptr, 0, text.c_str(), static_cast<int64_t>(text.size()) + 1);
    if (ErrorPending()) header = RecordHeader();
    AppendRecordRef(header);
    return header;
}

RecordHeader diskBuffer::AppendObjectRecord(object* stored) {
    RecordHeader header;
    // A null object is no error: it gets a blank reference, which keeps the layout.
    if (!ErrorPending() && stored) {
        if (objectFactory.WriteObject) objectFactory.WriteObject(file_, stored, &header);
        else SetErrorWithChars(kErrorNoRecordHook, "", "- no object factory to write a record's object with");
    }
    // After a failure the caller gets a blank header, not a half-filled one, and the append below
    // does nothing because the error is pending.
    if (ErrorPending()) header = RecordHeader();
    AppendRecordRef(header);
    return header;
}

int diskBuffer::Flush(RecordHeader* header, const void* bulk, int64_t bulkLength) {
    *header = RecordHeader();
    if (ErrorPending()) return 0;
    // The full capacity is written, not just the bytes up to the cursor, so the record's prefix
    // has the size given to the constructor.
    return file_->WriteRecord(header, recordType_, bytes_.data(), Capacity(), bulk, bulkLength);
}

// --- cursor ----------------------------------------------------------------------------

bool diskBuffer::Take(int n) {
    if (ErrorPending()) return false;
    // This only checks; the reader moves the cursor itself. After a failure the readers return
    // zero or a blank value, which looks like stored data, so callers must ask ErrorPending to
    // tell them apart.
    if (n < 0 || n > Remaining()) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- read past the end of the record");
        return false;
    }
    return true;
}

int32_t diskBuffer::ReadInt() {
    if (!Take(4)) return 0;
    unsigned char b[4];
    std::memcpy(b, bytes_.data() + cursor_, 4);
    cursor_ += 4;
    // The reversal works on the copy, so the buffer keeps the file's own bytes and a later
    // PeekBytes of the same place sees them unchanged.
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
// The bytes come as they stand in the file, with no order conversion; a caller that reads numbers
// this way must convert them. On failure the destination is untouched.
bool diskBuffer::ReadBytes(void* destination, int n) {
    if (!Take(n)) return false;
    if (n > 0) std::memcpy(destination, bytes_.data() + cursor_, static_cast<size_t>(n));
    cursor_ += n;
    return true;
}
uint32_t diskBuffer::ReadTime() {
    if (!Take(4)) return 0;
    uint32_t time = GetLE32u(bytes_.data() + cursor_);
    cursor_ += 4;
    // Only a time from a file of the other byte order is reversed and moved by the epoch offset;
    // others are returned as stored.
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
    // The header mixes 16-bit and 32-bit fields, so each is reversed in its own place; reversing
    // the 18 bytes as one run would also exchange the fields.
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
bool diskBuffer::PeekBytes(void* destination, int n, int offset) {
    if (ErrorPending()) return false;
    // The offset counts from the cursor, which does not move. Take cannot serve here because it
    // knows nothing of an offset.
    if (n < 0 || offset < 0 || static_cast<int64_t>(cursor_) + offset + n > Capacity()) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- read past the end of the record");
        return false;
    }
    std::memcpy(destination, bytes_.data() + cursor_ + offset, static_cast<size_t>(n));
    return true;
}
std::string diskBuffer::ReadStringRecord() {
    // The cursor moves past the reference only; the text is loaded from the place in the file that
    // the reference names.
    const RecordHeader header = ReadRecordHeader();
    if (ErrorPending() || header.total < 1) return std::string();
    return ReadStringRecordText(file_, header);
}
object* diskBuffer::ReadObjectRecord() {
    const RecordHeader header = ReadRecordHeader();
    // Type 0 marks a reference to no object, so null comes back without an error. A failed read
    // gives null too, with the error pending.
    if (ErrorPending() || header.type == 0) return nullptr;
    if (!objectFactory.ReadObject) {
        SetErrorWithChars(kErrorNoRecordHook, "", "- no object factory to build a record's object with");
        return nullptr;
    }
    return objectFactory.ReadObject(file_, header);
}

int diskBuffer::FileVersion() const { return file_ ? file_->GetVersion() : kWorkfileVersion; }

// --- sink ------------------------------------------------------------------------------

namespace {

// How much of a record written as one run of bytes is its prefix: the
// texts are all bulk, the numeric objects carry a 22-byte shape prefix, the
// others are all prefix.
int64_t PrefixLengthOfType(int recordType, int64_t n) {
    switch (recordType) {
        case kRecordString: case kRecordCommand: case kRecordDoubleArray: return 0;
        // A matrix written as 100 bytes has a prefix of 22 and a bulk of 78. One of only 10 bytes
        // is all prefix, so the bulk length never falls below zero.
        case kRecordCoef: case kRecordMatrix: case kRecordVector: case kRecordSym: return n < 22 ? n : 22;
        default: return n;
    }
}

}  // namespace

int diskBuffer::WriteRecord(int recordType, const void* bytes, int n) {
    if (ErrorPending()) return 0;
    assert(file_ && "a record is written into the file of its sink");
    const auto* begin = static_cast<const unsigned char*>(bytes);
    const int64_t prefix = PrefixLengthOfType(recordType, n);
    RecordHeader header;
    // Prefix and bulk are neighbouring parts of the same run: the bulk starts where the prefix
    // ends, and together they cover all n bytes.
    const int total = file_->WriteRecord(&header, recordType, begin, prefix, begin + prefix, n - prefix);
    // The header of the latest write is kept for the caller. When the method returns early on a
    // pending error, this still holds the header of an earlier record.
    written = header;
    return total;
}
