// The reader and writer of plain text data files: the character stream cut
// into cells by delimiters, quotes, comments and line ends, each cell a
// number, NA or a text placed by its line and column; on output values
// separated by a delimiter, a line per row.
#pragma once

#include <string>
#include <string_view>

#include "import/foreign_file.h"

class AsciiFile : public ForeignFile {
public:
    AsciiFile(ForeignFileOptions& options, ForeignTarget& target);

    // What ReadCell found.
    struct CellRead {
        bool numeric = false;
        bool endOfFile = false;
        bool hadCharacters = false;
    };
    // Reads one cell into CellText and CellValue and sets its position.
    CellRead ReadCell();
    // Classifies the text as a number or NA (true, value set) or a text.
    // Reads only the options, so threads may call it at once.
    bool ParseCellValue(std::string_view text, double* value) const;
    // Off: ReadCell leaves every cell a text (numeric false) for the caller
    // to classify by ParseCellValue later. Not with dropped strings, which
    // need the class while reading.
    void SetClassifyCells(bool classify) { classify_ = classify; }
    // Which bytes delimit cells (line ends included), 256 entries.
    const bool* DelimiterTable() const { return delimiter_; }
    const std::string& CellText() const { return cell_; }
    double CellValue() const { return value_; }
    const CellPosition& LastPosition() const { return last_; }
    int LineIndex() const { return line_; }

    bool ReadAndStoreCell() override;
    void WriteNumber(double value, const CellPosition& position) override;
    void WriteText(const std::string& text, const CellPosition& position) override;
    void WriteHeader() override {}
    void WriteTrailer() override {}
    void WriteLineEnd() override { PutByte('\n'); }
    void WriteDelimiter() override;

protected:
    void WriteReportHeader() override;

private:
    // Stores a text cell read as UTF-8, converted to Windows-1252.
    void StoreUtf8Text(const std::string& cell);
    // The push-back character, else the next byte; -1 at the end.
    int NextChar() {
        if (pushBack_) {
            const int c = pushBack_;
            pushBack_ = 0;
            return c;
        }
        return NextByte();
    }
    bool MoreInput() const { return pushBack_ != 0 || UnreadBytes() > 0; }
    bool IsDelimiter(int c) const { return delimiter_[c & 0xFF]; }
    void NextSequentialPosition();
    void EndOfValue(const CellPosition& position);

    bool delimiter_[256] = {};
    bool special_[256] = {};  // delimiters, the quote and line ends
    bool comment_[256] = {};
    bool currency_[256] = {};
    std::string cell_;
    double value_;
    int pushBack_ = 0;
    bool classify_ = true;
    int column_ = 0;
    int line_ = 0;         // records: a quoted text may span lines of the file
    int physicalLine_ = 0;  // line ends of the file read so far
    bool nulWarned_ = false;  // a NUL byte was read as a blank and named
    bool replacedWarned_ = false;  // a cell lost characters and was named
    long long counter_ = 0;
    CellPosition last_;
    int observations_ = 0;  // data rows of the target
    int lastObservation_ = -1;
    int series_ = 0;
};

// The pre-scan of a text file on the READ road: keeps the first 16,383
// bytes as the options' preview and sets exactly one delimiter, the comma
// when one occurs, else the tab, else the blank with many-as-one. A file
// that cannot be opened is ignored.
void ScanTextFileDelimiters(ForeignFileOptions& options, const std::string& path);
// Whether a cell of the file's first data row holds text that is not a
// number (the row then holds names). Always false for matrix and pool
// targets.
bool FirstDataRowHasText(const std::string& path, const ForeignFileOptions& options);
