// Spools, the byte sinks that output filters write documents into: a
// DiskSpool writes straight into a file, a RamSpool keeps the bytes in a
// growable buffer for documents that stay in memory.
#pragma once

#include <cstdio>
#include <vector>

class vstring;

class Spool {
public:
    virtual ~Spool() = default;
    // The string's stored length; the empty string writes nothing.
    virtual int WriteString(const vstring& text) = 0;
    // Every byte of the counted string, embedded NULs included.
    virtual int WriteRaw(const char* bytes, int n) = 0;
    // The characters before the terminating NUL.
    virtual int WriteChars(const char* chars) = 0;
    virtual int Write(const void* bytes, int n) = 0;
    virtual void PutChar(char c) = 0;
    // Appends the named file's bytes as upper-case hexadecimal digit pairs,
    // high nibble first; a file that cannot be opened appends nothing.
    virtual void AppendFile(const vstring& path) = 0;
    // The offset at which the last occurrence of the text begins, -1 when
    // there is none. The search reads backwards in blocks, so that memory
    // stays bounded for large files.
    virtual long FindLast(const char* text) = 0;
    // Moves the write position to the offset from the start; 1 on success.
    virtual int Seek(long offset) = 0;
    virtual int IsInMemory() const = 0;
};

class DiskSpool : public Spool {
public:
    // Opens the file with the C stream mode ("wb+" new, "rb+" extended).
    // The stream is null when the open failed: callers test IsOpen first.
    DiskSpool(const char* path, const char* mode);
    // Takes over a descriptor open for reading and writing ("rb+"); the
    // spool closes it.
    explicit DiskSpool(int descriptor);
    ~DiskSpool() override;
    DiskSpool(const DiskSpool&) = delete;
    DiskSpool& operator=(const DiskSpool&) = delete;

    bool IsOpen() const { return stream_ != nullptr; }
    int WriteString(const vstring& text) override;
    int WriteRaw(const char* bytes, int n) override;
    int WriteChars(const char* chars) override;
    int Write(const void* bytes, int n) override;
    void PutChar(char c) override;
    // A line end after every full 256-byte chunk read (512 digits a line).
    void AppendFile(const vstring& path) override;
    // Searches the whole file and restores the stream position after; a
    // read error stops it with error 998 "Error reading RTF spool file.".
    long FindLast(const char* text) override;
    // Always 1: the file is not truncated, later writes overwrite.
    int Seek(long offset) override;
    int IsInMemory() const override { return 0; }
    int SeekFile(long offset, int origin);
    // The write position (-1 when closed).
    long Tell() const;
    // Writes out what the stream buffers; false when that or any write
    // before it failed (a full disk, a file-size limit).
    bool Flush();
    // The file's descriptor, -1 when closed.
    int Descriptor() const;
    // Drops what the stream buffers without writing it, so that closing
    // writes nothing more (after a failed write is taken back).
    void DropUnwritten();

private:
    FILE* stream_ = nullptr;
};

class RamSpool : public Spool {
public:
    // A zeroed buffer of the size, 100 bytes when the size is 0 or less.
    explicit RamSpool(int size);

    int WriteString(const vstring& text) override;
    int WriteRaw(const char* bytes, int n) override;
    int WriteChars(const char* chars) override;
    int Write(const void* bytes, int n) override;
    void PutChar(char c) override;
    // The digits without line breaks.
    void AppendFile(const vstring& path) override;
    long FindLast(const char* text) override;
    // Grows to the offset first; 0 (length kept) when the offset is not
    // below the capacity then.
    int Seek(long offset) override;
    int IsInMemory() const override { return 1; }

    // Length 0, capacity kept (the buffer is zeroed for reuse).
    void Clear();
    int Length() const { return length_; }
    int Capacity() const { return static_cast<int>(buffer_.size()); }
    const char* Bytes() const { return buffer_.data(); }

private:
    // Doubles the capacity until length + n bytes fit; added bytes are zero.
    void MakeRoom(long n);

    std::vector<char> buffer_;
    int length_ = 0;
};
