// TSD time-series text files: blocks of two fixed-column header lines (name
// and description; source, update stamp, range and frequency) followed by
// value lines of five 15-character numbers. The writer works from the
// series of a page, the reader from a whole file held in memory with its
// own line buffer and column, so that blocks are read field by field as
// the fixed layout says.
#pragma once

#include <string>
#include <string_view>

#include "core/files/io_specification.h"
#include "data/dates/date_value.h"

class series;
class workfile;

// The width of one value field, and the most fields a line holds.
constexpr int kTsdFieldWidth = 15;
constexpr int kTsdFieldsPerLine = 5;

// The bytes of a whole file through the file endpoint (errors 9, 46, 47
// with the path); false with the error pending.
bool ReadFileBytes(const std::string& path, std::string* bytes);

// A whole TSD file in memory with the reading position and the value
// reader's line and column. Opening starts afresh at column 1.
class TsdReader {
public:
    // Reads the whole file through the file endpoint (errors 9, 46, 47 with
    // the path); false with the error pending.
    bool Open(const std::string& path);
    // Holds text given directly (tests, replies already in memory).
    void OpenText(std::string text, std::string path);

    // The next line without its end (a line feed alone, CR LF or LF CR);
    // false at the end of the text.
    bool ReadLine(std::string_view* line);
    bool AtEnd() const { return position_ >= text_.size(); }
    size_t Position() const { return position_; }
    // Back to a position taken from Position(); the value column restarts.
    void Seek(size_t position);
    void Rewind() { Seek(0); }
    const std::string& Path() const { return path_; }
    // The 1-based number of the last line read.
    int LineNumber() const { return lineNumber_; }

    // The next value field (ReadTsdValue): error 49 for a field with nothing
    // in it, 47 naming the line for a field that is no number; NA then.
    // After the last value of a block the next block starts a fresh line.
    double ReadValue(bool lastOfBlock);

private:
    std::string text_;
    std::string path_;
    size_t position_ = 0;
    // Line ends before position_, and the number of the last line read.
    int newlines_ = 0;
    int lineNumber_ = 0;
    std::string_view line_;
    int column_ = 1;
};

// One block's header as read (names trimmed, the name upper case).
struct TsdHeader {
    std::string name, description, source;
    // The dates in the text the calendar of the frequency reads
    // (TsdDateToDateText), and the first day of each period.
    std::string start, end;
    DateValue first, last;
    int frequency = 6;  // undated until a header is read

    // Reads and checks one header (TsdHeader::Read): 49 at the end of the
    // file, 252 for a short or unreadable dates line, 250 for an unknown
    // frequency letter, 253, 254 and 255 for the daily switches.
    bool Read(TsdReader& file);
};

// A TSD date (YYYY01, YYYYPP, YYYYMMDD by frequency) as the text the
// frequency's calendar reads: 1990, 1990.3, 1990.03, 03/15/1990 (day first
// with European dates); error 250 and an empty text for other frequencies.
std::string TsdDateToDateText(const std::string& text, int frequency, bool europeanDates);

// Consumes blank lines only when nothing but blank lines is left.
void SkipTrailingBlankLines(TsdReader& file);

// The blocks of a whole file (TsdFileScan::Scan): their count, and, when
// frequencies may not mix, the united frequency and range.
struct TsdFileScan {
    int observations = 0;
    int blocks = 0;
    int frequency = 6;
    DateValue first, last;
    std::string start, end;

    // Rewinds before and after. Error 250 for a second frequency unless
    // mixing is allowed, and the errors of the headers and of short blocks.
    bool Scan(TsdReader& file, bool allowMixedFrequencies);
};

// The number of periods from the first to the last date at the frequency
// (both counted); 0 when the last lies before the first.
int TsdPeriodCount(int frequency, const DateValue& first, const DateValue& last);

// --- writing ---------------------------------------------------------------------------
// The 15 characters of one value: blank or "-", d.dddddddd, "E", the
// exponent's sign and two digits (three-digit exponents keep one mantissa
// digit fewer, so the field never grows); NA and values that are not finite
// are written as 1.0E+15.
void AppendTsdValue(std::string& out, double value);
// The TSD date of observation obs of the page (vsample::FormatTsdDate).
std::string FormatTsdDate(workfile* page, int obs);
// The two header lines for observations first to last of the page
// (series::WriteTsdHeader); error 250 for an undated page.
bool WriteTsdHeader(std::string& out, series* written, workfile* page, int first, int last);
// One block of the series over the page's observations (series::WriteTsd);
// a series without any value writes nothing.
bool WriteTsd(std::string& out, series* written, workfile* page);
// A TSD file being written: blocks gather in a buffer that goes to the
// file a megabyte at a time, so that a large page never holds its whole
// text in memory.
class TsdWriter {
public:
    // Opens the file for writing, replacing it (error 46).
    bool Open(const std::string& path);
    std::string& Buffer() { return buffer_; }
    // Writes the buffer out once it holds a megabyte, or now with force
    // (error 48).
    bool Flush(bool force = false);
    // Flushes and closes.
    bool Close();

private:
    FileSpecification file_;
    std::string buffer_;
    bool open_ = false;
};
// Every series of the page in its object order but RESID and the hidden
// constant (workfile::WriteTsdAllSeries), into the writer's buffer.
bool WriteTsdAllSeries(TsdWriter& file, workfile* page);
// Writes the text to the path, replacing the file (errors 46 and 48).
bool WriteTsdText(const std::string& path, const std::string& text);

// --- reading ---------------------------------------------------------------------------
// Reads the next block into a new series of the page (workfile::ReadTsdSeries):
// the header's name made legal, else a free "SER" name, and a free name
// too when the page already holds a series of that name from an earlier
// block; values 1.0E+15, 9.9999992E+14 and 1.0E-37 read as NA. The series,
// or null with the error.
series* ReadTsdSeries(TsdReader& file, workfile* page);
