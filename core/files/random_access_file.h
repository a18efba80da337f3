// RandomAccessFile, a file read and written at absolute positions with
// pread and pwrite. Saves write it as the temporary of a SaveReplacement
// (save_replacement.h), which puts it in place.
//
// Every operation sets the current error on failure (46 open, 47 read, 48
// write, 49 unexpected end, 9 not found) and answers false; nothing is done
// while an error is pending. The descriptor is closed by Close or by the
// destructor.
#pragma once

#include <cstdint>
#include <string>

class RandomAccessFile {
public:
    RandomAccessFile() = default;
    ~RandomAccessFile();
    RandomAccessFile(const RandomAccessFile&) = delete;
    RandomAccessFile& operator=(const RandomAccessFile&) = delete;

    // Opens an existing file for reading: 9 when it does not exist, 46 when
    // it cannot be opened.
    bool OpenRead(const std::string& path);
    // Creates (or truncates) the file for reading and writing: 46, also
    // when the name is a symbolic link, which is never written through (the
    // file opened is a temporary whose name a link may have been planted at).
    bool Create(const std::string& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Exactly n bytes at the position; a read past the end is 49. A file
    // opened for reading serves small reads from its mapping (MappedBytes)
    // when it has one; large ones are read by the system into the buffer.
    bool ReadAt(int64_t position, void* buffer, int64_t n);
    // The same read straight into the buffer, leaving the error state as it
    // is, so that several threads may read one open file at once (each its
    // own range): 0, or the error ReadAt would set (47, 49).
    int ReadAtFromAnyThread(int64_t position, void* buffer, int64_t n) const;
    // The n bytes at the position where they lie in a read-only mapping of
    // the whole file, made when the file is opened for reading: no copy is
    // made. Null, with no error set, for a file opened for writing, a file
    // the system would not map or a range outside the file. The bytes stay
    // valid until Close. A file cut short by another program while it is
    // mapped stops this one (SIGBUS) when bytes past the new end are
    // touched, as it does any reader of a mapped file; our own saves replace
    // a file by renaming and never cut it.
    const unsigned char* MappedBytes(int64_t position, int64_t n) const;
    bool WriteAt(int64_t position, const void* buffer, int64_t n);
    // Allocates the n bytes at the position before they are written,
    // without changing the file's size. Bytes written into reserved blocks
    // cost the file system one allocation instead of one per page, and
    // closing or replacing the file does not force their write-out to the
    // disk (as it would for a file truncated and rewritten, or renamed over
    // another, with delayed allocation). Unreserve frees the reserved blocks
    // past the end of the file that were never written. Failures of both
    // are ignored.
    void Reserve(int64_t position, int64_t n);
    void Unreserve();
    // For a file that will be synced when it is complete: the bytes written
    // are sent to the disk as they come, a few megabytes behind the writes,
    // so that the device works while the program still writes and Sync is
    // left only the last of them (instead of every byte at once, after all
    // the writes). Sync is still what makes the file durable: this only
    // starts the write-out early and keeps the dirty pages few.
    void SetWriteBehind(bool on) { writeBehind_ = on; }
    // The size of the file (at open, grown by the writes since).
    int64_t Size() const { return size_; }
    // Flushes the file's data to the disk: 48 when that fails.
    bool Sync();
    const std::string& Path() const { return path_; }

private:
    int fd_ = -1;
    int64_t size_ = 0;
    const unsigned char* mapping_ = nullptr;  // files opened for reading
    int64_t mappedSize_ = 0;
    bool writeBehind_ = false;
    int64_t sentThrough_ = 0;    // write-out started for the bytes before this
    int64_t waitedThrough_ = 0;  // and finished for those before this
    void WriteBehind();
    std::string path_;
};

// Test support of the file layer: after this many more bytes have been
// written by RandomAccessFile (in total, from now on), every further write
// fails as a full disk would (error 48). A negative count switches the
// fault off, which is the state at start-up.
void SetWriteFaultAfter(int64_t bytes);
