// diskBuffer, the record builder and read cursor of workfile storage.
//
// As a builder it collects a record's prefix of a declared capacity and
// writes prefix and bulk as one record (Flush); an append past the capacity
// is internal error 508 and appends nothing. As a cursor it loads a
// record's prefix (bounded: a prefix below 0 or above 200,000,000 bytes, or
// one that does not lie inside the file, is error 512) and hands out its
// fields in order, converted for the file's byte order; a read past the
// prefix is error 502, does not advance and answers 0. Every operation does
// nothing while an error is pending.
//
// It is also the stream handed to the objects' own record writers and
// readers (an object's Write and its reading from a record): a sink writes
// the object's record as one run of bytes (WriteRecord) and keeps the
// header of what it wrote, a whole-record cursor reads prefix and bulk as
// one run of bytes. A record that holds other objects writes and builds
// them through the object factory of the workfile layer, reached through
// ObjectRecordAccess (object_record_access.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/files/record_layout.h"

class workIOFile;
class object;

class diskBuffer {
public:
    // A builder of a record of the type with a prefix of exactly capacity
    // bytes.
    diskBuffer(workIOFile* file, int recordType, int capacity);
    // A cursor on the record's prefix.
    diskBuffer(const RecordHeader& header, workIOFile* file);
    // A sink for an object's own writer, or (whole set) a cursor over the
    // record's prefix and bulk together.
    struct Sink {};
    diskBuffer(Sink, workIOFile* file);
    struct Whole {};
    diskBuffer(Whole, const RecordHeader& header, workIOFile* file);

    diskBuffer(const diskBuffer&) = delete;
    diskBuffer& operator=(const diskBuffer&) = delete;

    workIOFile* File() const { return file_; }
    const RecordHeader& Header() const { return header_; }
    int Capacity() const { return static_cast<int>(bytes_.size()); }
    int Cursor() const { return cursor_; }
    int Remaining() const { return Capacity() - cursor_; }
    void SetCursor(int position) { cursor_ = position; }
    const unsigned char* Bytes() const { return bytes_.data(); }

    // --- builder -------------------------------------------------------------------
    void Append(const void* bytes, int n);
    void AppendInt(int32_t v);
    void AppendShort(int16_t v);
    void AppendFloat(uint32_t bits);
    void AppendDouble(double v);
    void AppendByte(uint8_t v);
    void AppendRangeDescriptor(const RangeDescriptor& range);
    void AppendRecordRef(const RecordHeader& header);
    // Writes a string record (type 3; none for an empty text) and appends
    // its header, which is also returned.
    RecordHeader AppendStringRecord(const std::string& text);
    // Writes the object's record through the object factory and appends
    // its header (all zero for a null object or with an error pending;
    // error 590 without a registered factory).
    RecordHeader AppendObjectRecord(object* stored);
    // Writes the whole prefix and the bulk as the record; its total length.
    int Flush(RecordHeader* header, const void* bulk, int64_t bulkLength);

    // --- cursor --------------------------------------------------------------------
    int32_t ReadInt();
    int16_t ReadShort();
    uint32_t ReadFloat();
    double ReadDouble();
    uint8_t ReadByte();
    bool ReadBytes(void* destination, int n);
    uint32_t ReadTime();
    // 18 bytes, converted; all zero on failure.
    RecordHeader ReadRecordHeader();
    RangeDescriptor ReadRangeDescriptor();
    bool PeekBytes(void* destination, int n, int offset);
    // Reads a header and the text of the string record it names; empty for
    // an empty header.
    std::string ReadStringRecord();
    // Reads a header and builds its object through the object factory;
    // null for an empty header or with an error (590 without a registered
    // factory).
    object* ReadObjectRecord();
    // The version number of the file the record comes from (the version
    // written here for a stream without a file).
    int FileVersion() const;

    // --- sink ----------------------------------------------------------------------
    // Writes one record of the type from the n bytes an object laid out
    // whole, split into prefix and bulk as the type stores them (texts all
    // bulk, the numeric matrices a 22-byte shape prefix, the rest all
    // prefix), and keeps its header in written: the total length, or 0 for
    // an empty record or with an error.
    int WriteRecord(int recordType, const void* bytes, int n);
    // What an object's own writer wrote through this sink.
    RecordHeader written;

private:
    bool Take(int n);
    workIOFile* file_;
    int recordType_ = 0;
    std::vector<unsigned char> bytes_;
    int cursor_ = 0;
    RecordHeader header_;
};

// Loads n bytes of a record at position + offset into out, refusing (512)
// a length that is negative, above the largest prefix or past the file.
bool LoadRecordBytes(workIOFile* file, const RecordHeader& header, int64_t offset, int64_t n,
                     std::vector<unsigned char>* out);
// The text of a string record (type 3 or 8): its characters without the
// terminator; empty for an empty header.
std::string ReadStringRecordText(workIOFile* file, const RecordHeader& header);
