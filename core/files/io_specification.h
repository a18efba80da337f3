// Byte-stream endpoints: IOSpecification, the abstract endpoint that record
// readers and writers work through, and FileSpecification, the endpoint over
// a C stream with the system's file error codes and its formatted text
// output and input.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/text/vstring.h"

// The abstract endpoint. Every operation sets the current error on failure
// and answers 0; nothing happens while an error is pending. Objects that
// implement it belong to their creator; Clone gives a new one owned by the
// caller.
class IOSpecification {
public:
    IOSpecification() = default;
    virtual ~IOSpecification() = default;
    IOSpecification(const IOSpecification&) = delete;
    IOSpecification& operator=(const IOSpecification&) = delete;

    virtual void Close() {}
    virtual int OpenRead(bool binary) = 0;
    // Opens for reading and writing, creating the endpoint when missing.
    virtual int OpenReadWrite(bool binary) = 0;
    virtual int Write(const void* buffer, long n) = 0;
    virtual int Read(void* buffer, long n) = 0;
    // Origin as for fseek (SEEK_SET, SEEK_CUR, SEEK_END).
    virtual int SeekWrite(long offset, int origin) = 0;
    virtual int SeekRead(long offset, int origin) = 0;
    virtual long GetSize() = 0;
    virtual int64_t Size64() { return GetSize(); }
    virtual void SetObjectName(const vstring& /*name*/) {}
    virtual void NotifyWritten() {}
    virtual const vstring& GetPath() const { return path_; }
    virtual void GetPath(vstring& out) const { out.Assign(path_); }
    virtual void SetPath(const vstring& path) { path_.Assign(path); }
    virtual IOSpecification* Clone() const = 0;
    virtual int MapObjectTypeCode(int code) const { return code; }

    const vstring& Stem() const { return stem_; }
    int Flag() const { return flag_; }

protected:
    vstring path_;
    vstring stem_;
    int flag_ = 0;
};

// The endpoint over a C stream (null while closed). Destroying it closes the
// stream.
class FileSpecification : public IOSpecification {
public:
    FileSpecification() = default;
    explicit FileSpecification(const vstring& path) { path_.Assign(path); }
    ~FileSpecification() override;

    // Attaches the path, as its detail, to a pending file error (codes 40 to
    // 49) that has none yet, then closes the stream.
    void Close() override;
    // Closes any open stream and opens the path for reading: error 9 with the
    // path when the file does not exist, 46 when it cannot be opened. In
    // text mode a CR LF pair reads as one line end (see vstring::ReadLine).
    int OpenRead(bool binary) override;
    int OpenReadAs(const vstring& path, bool binary);
    // Opens for writing, replacing the file: without overwrite an existing
    // file gives error 802 with the path; failure gives 46.
    int OpenWrite(bool binary, bool overwrite);
    int OpenWriteAs(const vstring& path, bool binary, bool overwrite);
    int OpenReadWrite(bool binary) override;

    int Write(const void* buffer, long n) override;
    int Read(void* buffer, long n) override;
    int SeekWrite(long offset, int origin) override;
    int SeekRead(long offset, int origin) override;
    // Positions at the end and gives the position; 0 while an error is
    // pending.
    long GetSize() override;
    IOSpecification* Clone() const override;

    bool IsOpen() const { return stream_ != nullptr; }
    bool IsTextMode() const { return textMode_; }
    bool AtEnd();
    // The next byte without taking it; EOF at the end or when closed.
    int PeekChar();
    // Closes the file and deletes it from disk; 1 on success.
    int RemoveFile();
    // The current position; 0 while an error is pending.
    long Tell();

    // kind: 0 open, 1 read, 2 write. Gives 1, with the file closed, when an
    // error is pending, when no stream is open (error 46) or when the
    // stream's error flag is set (46, 47 or 48 by kind); else 0. The end of
    // the file alone is no error.
    int CheckStreamError(int kind);

    // --- formatted text output and input (formatted_io.cpp) ----------------
    // No separator is written between values. Each gives 1 when the value
    // was written or read; stream errors set 48 (writing) or 47 (reading)
    // and close the file; without an open stream error 46.
    int WriteNumber(double x);        // "%.12g"
    int WriteShort(int16_t n);        // "%hd"
    int WriteLong(int32_t n);         // decimal
    int WriteFloat(float x);          // "%f"
    int WriteDouble(double x);        // "%f"
    int WriteChar(char c);
    int WriteString(const vstring& text);
    int ReadShort(int16_t* n);
    int ReadLong(int32_t* n);
    int ReadUnsignedLong(uint32_t* n);
    int ReadFloat(float* x);
    int ReadDouble(double* x);
    // Reads characters until a comma has been read, the end of the file, or
    // an error; *last is the last character read (EOF when none).
    int ReadToComma(int* last);
    // The value with its bytes reversed.
    int WriteShortSwapped(int16_t n);
    int WriteLongSwapped(int32_t n);

    // The stream for the line reader and writer; null while closed.
    FILE* Stream() const { return stream_; }

private:
    int OpenMode(const char* mode, bool textMode);
    FILE* stream_ = nullptr;
    bool textMode_ = false;
};
