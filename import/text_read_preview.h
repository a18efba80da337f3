// The read preview: the first records of a foreign table read through the
// dataset library with an option string written from a text-read
// specification, every cell kept as display text, and the option string
// the library reported back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/text/vstring.h"

struct DsDataset;
struct TextReadSpec;

class TextReadPreview {
public:
    enum State { kEmpty = 0, kReading = 1, kFailed = 2, kReady = 3 };
    enum ColumnType : unsigned char { kNotImported = 0, kCharacter = 1, kNumber = 2, kDate = 3, kBinary = 4 };

    // The dataset stays the caller's; it must outlive the preview.
    explicit TextReadPreview(DsDataset* dataset) : dataset_(dataset) {}

    // Writes the option string for the spec and flags and reads unless it
    // equals the last one written with the same flag bits 1, 2 and 4. After
    // a good read the library's resolved options are parsed into the spec.
    void Refresh(TextReadSpec& spec, int flags, int rows);
    // The read itself; failures leave error 1708 pending and state 2.
    void Read(const vstring& options, int flags, int rows, int headerCount);
    void Reset();

    // The text of a cell (header rows first), null unless ready.
    const char* CellText(int row, int column);
    int ColumnWidth(int column) const;
    // "L" or "R".
    const char* ColumnAlignment(int column) const;
    int TableCount();
    int DefaultTable();
    // The table's name and description; false (error set) on failure.
    bool TableInfo(int index, vstring& name, vstring& description);

    int GetState() const { return state_; }
    int HeaderRows() const { return headerRows_; }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    // The ColumnType of a column, -1 for none.
    int ColumnTypeOf(int column) const {
        return column >= 0 && column < static_cast<int>(types_.size()) ? types_[static_cast<size_t>(column)] : -1;
    }
    const vstring& ResolvedOptions() const { return resolved_; }
    // How many times the file was read (Read ran).
    int ReadCount() const { return readCount_; }

private:
    void AppendCell(const std::string& text);
    void EndRow() { rowTable_.push_back(used_); }

    DsDataset* dataset_;
    int state_ = kEmpty;
    vstring options_;
    vstring resolved_;
    vstring lastWritten_;
    int flags_ = 0;
    int headerRows_ = 0;
    int columns_ = -1;
    std::vector<int> widths_;
    std::vector<unsigned char> types_;
    int rows_ = 0;
    // Cell records: a 16-bit length, the text and a NUL, row after row.
    std::vector<char> buffer_;
    size_t used_ = 0;
    std::vector<size_t> rowTable_;
    int cursorRow_ = -1;
    int cursorColumn_ = -1;
    size_t cursorPosition_ = 0;
    int readCount_ = 0;
};

// A number in the general format within 12 characters ("NA" when missing).
std::string PreviewNumberText(double value);
// Bytes as the preview's hexadecimal dump: two digits and a blank per
// byte, one more blank after every eighth and after the last, then the
// bytes with those below 32 shown as ".".
std::string PreviewHexDump(const unsigned char* bytes, size_t n);
