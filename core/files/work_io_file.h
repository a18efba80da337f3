// workIOFile, the one reader and writer of the workfile layout: a chain of
// pages, each a 148-byte page header, the page's directory (NobTable of
// 82-byte entries) and the page's records, all at 32-bit absolute
// positions of one file.
//
// Writing: CreateForWrite starts page 1; per page the caller writes records
// and entries, marks the last page and calls EndPage, then BeginPage for the
// next. Reading: OpenForRead reads the first header and directory; NextPage
// steps along the chain. Every read is bounded by the file's size and every
// write by the 32-bit positions of the format (error 412). Every operation
// does nothing while an error is pending.
//
// The same layout holds one object as a named record of a database
// (CreateForRecord, OpenRecordForRead): in the database variant the page
// header carries the object's one directory entry (bytes 48-111) and no
// directory is written. The record name "xxxx_Size_xxxx" selects the
// size-only stream, which writes nothing and measures (LargestPosition).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <memory>

#include "core/files/positional_io_specification.h"
#include "core/files/record_layout.h"

class workIOFile {
public:
    workIOFile();
    ~workIOFile();
    workIOFile(const workIOFile&) = delete;
    workIOFile& operator=(const workIOFile&) = delete;

    // Creates the file and begins its first page with room for n entries;
    // the magic says whether series may be compressed. A file that Finish
    // will sync (durable) sends its bytes to the disk while it is written.
    bool CreateForWrite(const std::string& path, int entries, bool compressed, bool durable = false);
    // Opens the file and reads its first header and directory: 51 or 1094
    // for a file that is no workfile.
    bool OpenForRead(const std::string& path);
    // Reads from a block of bytes held by the caller in place of a file
    // (the fuzz target and tests of damaged files).
    bool OpenForReadFromBytes(const std::string& name, std::vector<unsigned char> bytes);
    // A stream on the database record of the name (the size-only stream for
    // kSizePassRecordName, when store may be null), made with room for size
    // bytes, and its first page begun with one entry; inDatabase selects the
    // database variant of the layout.
    bool CreateForRecord(DatabaseRecordStore* store, const std::string& recordName, int64_t size, bool inDatabase,
                         bool compressed);
    // Opens the database record of the name and reads its header.
    bool OpenRecordForRead(DatabaseRecordStore* store, const std::string& recordName);
    // Flushes and closes a written file (fsync when sync is set).
    bool Finish(bool sync);
    void Close();

    // The object named in the header of the page (the workbook of a file,
    // the object of a database record): its type code and modification time.
    void SetStoredObject(int typeCode, uint32_t time) {
        storedTypeCode_ = typeCode;
        storedTime_ = time;
    }
    bool InDatabase() const { return inDatabase_; }
    // The largest position written: the size the stream needs.
    int64_t LargestPosition() const { return end_; }
    int MapObjectTypeCode(int stored) const { return stream_ ? stream_->MapObjectTypeCode(stored) : stored; }

    int GetVersion() const { return version_; }
    int GetByteOrder() const { return header_[PageHeader::kByteOrder]; }
    bool Swapped() const { return GetByteOrder() != 0; }
    const std::string& Path() const { return path_; }
    // The file the bytes come from, as messages name it: the path, or for a
    // database record the database's file when its store names one.
    const std::string& SourceFile() const { return sourceFile_.empty() ? path_ : sourceFile_; }

    // --- pages ---------------------------------------------------------------------
    bool BeginPage(int entries);
    // Completes the page: directory and header rewritten, the link to the
    // next page (0 on the last page) filled in.
    bool EndPage();
    void SetLastPage(bool last) { lastPage_ = last; }
    bool IsLastPage() const { return lastPage_; }
    // Reads the header (and directory) at the position of the next page.
    bool NextPage();
    // The current page header (148 bytes, little-endian, converted).
    unsigned char* Header() { return header_; }
    const unsigned char* Header() const { return header_; }

    // --- records -------------------------------------------------------------------
    // Appends prefix then bulk at the end of the file and fills the header
    // (type, total, bulk length, position, chain 0); a total of 0 writes
    // nothing. The total length, or 0 with an error.
    int WriteRecord(RecordHeader* header, int type, const void* prefix, int64_t prefixLength, const void* bulk,
                    int64_t bulkLength);
    // The same with a bulk produced piece by piece into a reused buffer, so
    // that long columns go to the file without a copy of their own: produce
    // gives the n bytes of the bulk from offset on, either filled into out
    // or, when the source's own bytes are already what the file holds, a
    // pointer to them (written from there with no copy at all).
    using BulkProducer = const unsigned char* (*)(const void* source, int64_t offset, unsigned char* out, int64_t n);
    // For a bulk whose bytes are mostly the source's own, byte for byte at
    // the same offsets: whether any of the n bytes from offset on is stored
    // otherwise than as the source holds it.
    using BulkChangeTest = bool (*)(const void* source, int64_t offset, int64_t n);
    // With a change test, a piece after an unchanged one is written
    // straight from the source and tested after the write, which has just
    // brought it through the caches (a test ahead of the write would read it
    // from memory in a pass of its own); where the test finds a change, the
    // produced bytes are written over it. A piece after a changed one is
    // produced and written, then tested for the choice of the next.
    int WriteRecordInPieces(RecordHeader* header, int type, const void* prefix, int64_t prefixLength,
                            int64_t bulkLength, BulkProducer produce, const void* source,
                            BulkChangeTest changes = nullptr);
    // Appends the 18-byte header itself; its position, or 0 with an error.
    int32_t AppendRecordHeader(const RecordHeader& header);
    // Exactly n bytes at the position, within the file: 49 otherwise.
    bool ReadAt(int64_t position, void* buffer, int64_t n);
    // Reads that several threads may share, for large blocks of a file
    // opened for reading: whether the stream allows them; the read (0 or
    // the error code, the range checked as ReadAt checks it, the error state
    // untouched); and the error a failed one returned, set on the calling
    // thread as ReadAt would have set it.
    bool ReadsFromAnyThread() const;
    int ReadFromAnyThread(int64_t position, void* buffer, int64_t n) const;
    void ReportReadFailure(int code);
    // The n bytes at the position where a file opened for reading lies
    // mapped in memory (or the bytes of OpenForReadFromBytes), valid while
    // the file is open: a large block read at once needs no copy. Null with
    // no error where they are not in memory, also while an error is
    // pending: the caller then reads with ReadAt.
    const unsigned char* BytesAt(int64_t position, int64_t n) const;
    // A record header stored at the position, converted for the byte order.
    bool ReadRecordHeaderAt(int64_t position, RecordHeader* header);
    int64_t FileSize() const;
    int64_t EndOfStream() const { return end_; }

    // --- the directory -------------------------------------------------------------
    // Copies the entry into the first free slot: its index, or 0 with error
    // 509 when none is free.
    int AddDirectoryEntry(const unsigned char* entry);
    // The entry of the index (82 bytes), or null with error 504; in the
    // database variant the one entry rebuilt from the header, whatever the
    // index.
    const unsigned char* GetDirectoryEntry(int index);
    int FirstIndex() const { return firstIndex_; }
    int LastIndex() const { return lastIndex_; }

    // The description written last for the stored object (header 38, 42).
    void SetDescriptionRecord(int32_t position, int32_t length) {
        descriptionPosition_ = position;
        descriptionLength_ = length;
    }

private:
    bool ReadHeader();
    bool ReadDirectory(int64_t position);
    bool WriteDirectory(int64_t position);
    // Refuses a file that would pass the 32-bit positions (error 412).
    bool FitsPositions(int64_t end);
    bool WriteAt(int64_t position, const void* bytes, int64_t n);
    // Sends the combined small writes to the stream.
    bool FlushCombined();
    // Reserves the stream's room up to end ahead of the writes (see
    // reserved_).
    void ReserveThrough(int64_t end);

    // The database variant: the one entry lives in header bytes 48-111.
    void CopyEntryIntoHeader();
    void RebuildEntryFromHeader();
    // Refuses a database record opened as a workfile file.
    bool RefuseDatabaseVariant();

    std::unique_ptr<PositionalIOSpecification> stream_;
    bool writing_ = false;
    bool inDatabase_ = false;
    int storedTypeCode_ = 33;  // a file stores the workbook
    uint32_t storedTime_ = 0;
    std::string path_;
    std::string sourceFile_;
    unsigned char header_[kPageHeaderBytes] = {};
    std::vector<unsigned char> entries_;  // 82 bytes per entry
    int nextFree_ = 0;                    // no free slot lies before it
    int firstIndex_ = 1, lastIndex_ = 0, entrySize_ = kDirectoryEntryBytes;
    int64_t pagePosition_ = 0;  // where the current page header lies
    int64_t nextPage_ = 0;
    int64_t end_ = 0;           // end of stream while writing
    // The stream's room is reserved ahead of the writes up to here: every
    // byte of a written file lies in reserved room, so that the file system
    // never defers an allocation (which it would force out to the disk when
    // the file is closed); Finish gives back what lies past the end.
    int64_t reserved_ = 0;
    bool lastPage_ = false;
    bool compressed_ = false;
    int version_ = kWorkfileVersion;
    int32_t descriptionPosition_ = 0, descriptionLength_ = -1;
    std::vector<int64_t> visitedPages_;  // the chain must not loop
    std::vector<unsigned char> pieces_;  // the buffer of WriteRecordInPieces
    // A written file gathers its small writes that follow one another (a
    // record's header, prefix and bulk, the next record) into one write of
    // the stream: a page of 10^5 small series is a few hundred writes, not
    // four system calls a series. Any other write, a read, EndPage of the
    // last page, Finish and Close send them first.
    bool combine_ = false;
    int64_t combinedAt_ = 0;
    std::vector<unsigned char> combined_;
};
