// The byte streams under workIOFile: a file read and written at absolute
// positions (WinFileSpecification), a block of bytes held in memory (damaged
// files in tests and the fuzz target), the size-only stream of the
// size pass (DummySpec: writes nothing and keeps the largest position), and
// a named record of an open database (DatabaseRecordStream).
//
// Databases are reached through DatabaseRecordStore, the least a database
// must offer to hold stored objects: records by name, of a size fixed when
// the record is made, read and written at positions inside them. The
// database library's endpoint (DBIOSpecification) is such a store; the
// record stream here only carries the reader's and writer's positions to
// it.
//
// Every operation sets the current error on failure (46 open, 47 read, 48
// write, 49 unexpected end, 9 not found) and answers false; nothing is done
// while an error is pending.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files/random_access_file.h"
#include "core/text/error_codes.h"

// Positional, unlike the stream endpoint of the core (core/files/
// io_specification.h): the workfile reader and writer address absolute
// offsets, which pread and pwrite serve directly.
class PositionalIOSpecification {
public:
    virtual ~PositionalIOSpecification() = default;
    // Exactly n bytes at the position, inside the stream (49 otherwise).
    virtual bool ReadAt(int64_t position, void* buffer, int64_t n) = 0;
    virtual bool WriteAt(int64_t position, const void* buffer, int64_t n) = 0;
    // The n bytes at the position where the stream holds them in memory,
    // valid until Close; null (no error) where it does not, and the caller
    // reads with ReadAt.
    virtual const unsigned char* BytesAt(int64_t, int64_t) const { return nullptr; }
    // Whether ReadFromAnyThread serves the stream, so that a large block can
    // be read by several threads at once: files only.
    virtual bool ReadsFromAnyThread() const { return false; }
    // Exactly n bytes at the position, the error state untouched: 0, or the
    // error code a ReadAt would set.
    virtual int ReadFromAnyThread(int64_t, void*, int64_t) const { return kErrorFileRead; }
    // The length of the stream.
    virtual int64_t GetSize() const = 0;
    // Room for n bytes at the position ahead of the writes that fill it,
    // and the room past the last write given back (hints: nothing for
    // streams that are not files).
    virtual void Reserve(int64_t, int64_t) {}
    virtual void Unreserve() {}
    // Flushes what was written to its medium.
    virtual bool Sync() { return true; }
    // The stream will be synced when it is complete: a file starts sending
    // its bytes to the disk as they are written (a hint; nothing elsewhere).
    virtual void SyncAsWritten() {}
    virtual void Close() {}
    // The last page of a stored object was written: a database updates its
    // windows; a file has nothing to do.
    virtual void NotifyWritten() {}
    // The object type word stored in a directory entry as the loaded object
    // carries it; identity for files.
    virtual int MapObjectTypeCode(int stored) const { return stored; }
    const std::string& GetPath() const { return path_; }

protected:
    std::string path_;
};

class WinFileSpecification : public PositionalIOSpecification {
public:
    // Open an existing file for reading (9, 46), or create (truncate) one
    // for reading and writing (46).
    bool OpenRead(const std::string& path);
    bool OpenReadWrite(const std::string& path);
    bool ReadAt(int64_t position, void* buffer, int64_t n) override { return file_.ReadAt(position, buffer, n); }
    bool WriteAt(int64_t position, const void* buffer, int64_t n) override {
        return file_.WriteAt(position, buffer, n);
    }
    const unsigned char* BytesAt(int64_t position, int64_t n) const override { return file_.MappedBytes(position, n); }
    bool ReadsFromAnyThread() const override { return file_.IsOpen(); }
    int ReadFromAnyThread(int64_t position, void* buffer, int64_t n) const override {
        return file_.ReadAtFromAnyThread(position, buffer, n);
    }
    int64_t GetSize() const override { return file_.Size(); }
    void Reserve(int64_t position, int64_t n) override { file_.Reserve(position, n); }
    void Unreserve() override { file_.Unreserve(); }
    bool Sync() override { return file_.Sync(); }
    void SyncAsWritten() override { file_.SetWriteBehind(true); }
    void Close() override { file_.Close(); }

private:
    RandomAccessFile file_;
};

// A stream over bytes held by the caller; read only.
class MemorySpecification : public PositionalIOSpecification {
public:
    MemorySpecification(const std::string& name, std::vector<unsigned char> bytes);
    bool ReadAt(int64_t position, void* buffer, int64_t n) override;
    bool WriteAt(int64_t position, const void* buffer, int64_t n) override;
    const unsigned char* BytesAt(int64_t position, int64_t n) const override;
    int64_t GetSize() const override { return static_cast<int64_t>(bytes_.size()); }

private:
    std::vector<unsigned char> bytes_;
};

// The stream of the size-only pass: every write only moves the largest
// position, which is the size the written object needs.
class DummySpec : public PositionalIOSpecification {
public:
    DummySpec() { path_ = "xxxx_Size_xxxx"; }
    bool ReadAt(int64_t position, void* buffer, int64_t n) override;
    bool WriteAt(int64_t position, const void* buffer, int64_t n) override;
    int64_t GetSize() const override { return largest_; }
    int64_t LargestPosition() const { return largest_; }

private:
    int64_t largest_ = 0;
};

// The records of a database, as the workfile writer and reader need them.
class DatabaseRecordStore {
public:
    virtual ~DatabaseRecordStore() = default;
    // Makes (or replaces) the record of the name with room for size bytes,
    // all zero; false with the error.
    virtual bool CreateRecord(const std::string& name, int64_t size) = 0;
    // Whether a record of that name exists.
    virtual bool HasRecord(const std::string& name) const = 0;
    // Exactly n bytes inside the record (49 past its end; 48 for a write
    // past the size it was made with).
    virtual bool ReadRecord(const std::string& name, int64_t position, void* buffer, int64_t n) = 0;
    virtual bool WriteRecord(const std::string& name, int64_t position, const void* buffer, int64_t n) = 0;
    virtual int64_t RecordSize(const std::string& name) const = 0;
    // The record was written whole (the database refreshes its windows).
    virtual void RecordWritten(const std::string&) {}
    // The object type word of an entry as a loaded object carries it.
    virtual int MapObjectTypeCode(int stored) const { return stored; }
    // The file that holds the records, for messages; empty when none does.
    virtual std::string FilePath() const { return std::string(); }
};

// One record of a store as the reader and writer address it.
class DatabaseRecordStream : public PositionalIOSpecification {
public:
    DatabaseRecordStream(DatabaseRecordStore* store, const std::string& recordName);
    // The record made with room for size bytes, for writing.
    bool OpenReadWrite(int64_t size);
    // An existing record for reading: error 9 when there is none.
    bool OpenRead();
    bool ReadAt(int64_t position, void* buffer, int64_t n) override;
    bool WriteAt(int64_t position, const void* buffer, int64_t n) override;
    int64_t GetSize() const override;
    void NotifyWritten() override;
    int MapObjectTypeCode(int stored) const override;

private:
    DatabaseRecordStore* store_;
};

// The record name that selects the size-only stream.
inline constexpr char kSizePassRecordName[] = "xxxx_Size_xxxx";
