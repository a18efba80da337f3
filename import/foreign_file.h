// The base of the system's own foreign-file readers and writers: the file's
// buffered bytes, the sample of a transfer, the cell store that puts what a
// reader found into the target, and the loops that read a whole file or
// write a whole object.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/files/save_replacement.h"
#include "import/foreign_file_options.h"

class sample;
class ForeignTarget;
class TextObject;

// A cell of the target: (observation, column) for matrices and groups,
// with the cross-section of pools. An observation of -1, or the sample's
// first minus 1, is the header row of names; a column of -1 the label
// column.
struct CellPosition {
    int observation = 0;
    int column = 0;
    int crossSection = 0;
};

// The sample of a group or pool transfer and, while a file is read or
// written, its maps: the included observations in order and, for every
// observation from the first to the last, its index among them (-1 when
// excluded).
struct FFsample {
    std::unique_ptr<sample> range;
    int first = 0;
    int last = -1;
    std::vector<int> included;
    std::vector<int> inverse;

    void BuildMaps();
    void FreeMaps();
    // The k-th included observation; first - 1 (the header row) beyond them.
    int ObservationOfRow(long long k) const;
    // The index among the included observations, -1 when excluded.
    int RowOfObservation(int observation) const;
};

class ForeignFile {
public:
    // The target must outlive the reader. For a group or pool target the
    // sample is built from the options' sample text (the current sample
    // when empty); a bad text leaves its error pending.
    ForeignFile(ForeignFileOptions& options, ForeignTarget& target);
    virtual ~ForeignFile();
    ForeignFile(const ForeignFile&) = delete;
    ForeignFile& operator=(const ForeignFile&) = delete;

    // Opens the path for reading (error 46 when it cannot be opened).
    virtual bool OpenRead(const std::string& path);
    // Opens a temporary beside the path that replaces the file only when
    // the whole write went well (error 46, or 48 when the bytes cannot be
    // written), so that a failed WRITE leaves an existing file as it was.
    bool OpenWrite(const std::string& path);
    // Writes what is buffered and puts the file in place; false (error set)
    // when that fails. Nothing is put in place while an error is pending.
    bool FinishWrite();

    virtual void BeginRead(long long offset);
    virtual void BeginWrite(long long offset);
    // Reads the next cell or record and hands it to the cell store; true at
    // the end of the data or when an error is pending.
    virtual bool ReadAndStoreCell() = 0;
    virtual void WriteNumber(double value, const CellPosition& position) = 0;
    virtual void WriteText(const std::string& text, const CellPosition& position) = 0;
    // The observation's date label of the page, written as text.
    virtual void WriteDateLabel(int observation, const CellPosition& position);
    virtual void WriteHeader() = 0;
    virtual void WriteTrailer() = 0;
    virtual void WriteLineEnd() {}
    virtual void WriteDelimiter() {}
    // Error 147 when the written block would not fit the file's sheet.
    virtual void CheckSheetSize() {}

    // The next byte; past the end error 49 and 0.
    int GetChar() {
        if (position_ < valid_) return buffer_[position_++];
        const int c = RefillAndGetChar();
        return c < 0 ? 0 : c;
    }
    // The next byte, or -1 past the end (error 49 set) or on a read error.
    int NextByte() {
        if (position_ < valid_) return buffer_[position_++];
        return RefillAndGetChar();
    }
    // The bytes buffered and not yet handed out (none once the buffer is
    // used up: NextByte refills it); Consume hands n of them out.
    const unsigned char* BufferedBytes(size_t* n) const {
        *n = valid_ - position_;
        return buffer_ + position_;
    }
    void Consume(size_t n) { position_ += n; }
    // Little-endian integers of the next bytes; error 49 when they run out.
    int ReadInt16();
    int32_t ReadInt32();
    // Skips n bytes (stops at the end without an error of its own).
    void SkipBytes(long long n);
    // The bytes of the source not yet handed out.
    long long UnreadBytes() const { return remaining_ + static_cast<long long>(valid_ - position_); }

    // The cell store.
    void StoreNumber(double value, CellPosition position);
    void StoreText(const std::string& text, CellPosition position);
    void StoreTextCell(const std::string& text, CellPosition position);
    void StoreCell(double value, const std::string& text, CellPosition position);
    void StoreName(const std::string& text, const CellPosition& position);
    bool StoredAnything() const { return storedAnything_; }

    // The whole-file loops.
    void ReadAll();
    void WriteAll();

    // Bytes for the writers.
    void PutByte(int byte) {
        output_.push_back(static_cast<char>(byte));
        if (output_.size() >= kOutputBlock) FlushOutput();
    }
    void PutBytes(const char* bytes, size_t n);
    void PutInt16(int value) {
        PutByte(value & 0xFF);
        PutByte((value >> 8) & 0xFF);
    }

    ForeignFileOptions& Options() const { return options_; }
    ForeignTarget& Target() const { return target_; }
    FFsample* Sample() const { return sample_.get(); }
    int Columns() const { return columns_; }
    const std::string& Path() const { return path_; }

protected:
    // The next block of at most n bytes of the source; the file's by
    // default. 0 at its end; error 47 when it cannot be read.
    virtual size_t ReadBlock(unsigned char* into, size_t n);
    // Moves the source to the offset; false when it cannot.
    virtual bool SeekSource(long long offset);
    // The source's size in bytes.
    virtual long long SourceSize();
    // Sets the count of bytes left to read (a stream inside a file).
    void SetRemaining(long long n) { remaining_ = n; }
    // With the report option, a line of the read report ("READ.LOG").
    void Report(const std::string& line);
    bool Reporting() const { return report_ != nullptr; }
    // The report's lines on the transfer; the text reader adds its own.
    virtual void WriteReportHeader();
    void EmptyBuffer() { position_ = valid_ = 0; }
    static constexpr size_t kBufferSize = 16384;

private:
    int RefillAndGetChar();
    void FlushOutput();
    static constexpr size_t kOutputBlock = 1 << 16;

    ForeignFileOptions& options_;
    ForeignTarget& target_;
    std::unique_ptr<FFsample> sample_;
    std::FILE* file_ = nullptr;
    std::string path_;
    unsigned char buffer_[kBufferSize + 1] = {};
    size_t position_ = 0;
    size_t valid_ = 0;
    long long remaining_ = 0;
    std::vector<unsigned char> touched_;
    bool storedAnything_ = false;
    int columns_ = 0;
    std::unique_ptr<SaveReplacement> replacement_;
    // Owned until the read ends, then handed to its window.
    std::unique_ptr<TextObject> report_;
    std::string output_;
};

// The shortest text of a number that reads back to the same double: the
// "%.12g" form when that does, else the fewest digits that do.
std::string FormatRoundTripNumber(double value);
