// ClipboardTable, the reader of pasted and delimited text: lines of fields
// separated by tabs, commas, semicolons or blanks, possibly quoted, with a
// possible header line of names and possible date columns. It reads field
// by field, works out the delimiter and the layout by itself, and converts
// fields to numbers or dates by the type decided for their column
// (ColumnProfile). Nothing here sets an error code: missing fields give
// null or NA, and the callers report their own errors.
#pragma once

#include <string>
#include <vector>

#include "data/dates/date_calendar.h"
#include "data/dates/date_format_guess.h"

// Column types a profile decides.
enum ColumnTypeCode {
    kColumnText = 2,
    kColumnInt8 = 7,
    kColumnUInt8 = 8,
    kColumnInt16 = 9,
    kColumnUInt16 = 10,
    kColumnInt32 = 11,
    kColumnUInt32 = 12,
    kColumnFloat = 20,
    kColumnDate = 30
};

// The delimiter modes of SetDelimiters.
enum DelimiterMode {
    kDelimitNone = 0,
    kDelimitComma = 1,
    kDelimitSemicolon = 2,
    kDelimitTab = 3,
    kDelimitBlank = 4,
    kDelimitDoubleBlank = 5,  // a field ends only at two or more blanks or tabs
    kDelimitAny = 6,
    kDelimitDetect = 7
};

// The values of one column, counted by what they read as.
class ColumnProfile {
public:
    // One value (null: empty). With trim, blanks around it go and matching
    // outer double or single quotes are stripped. Unless noNumbers, a value
    // may count as a number; a longer date reading counts as a date.
    void AddValue(const char* text, int length, bool trim, bool noNumbers);
    // Decides the type and flags at the threshold (a share of the values);
    // false when nothing reached it and the column falls back to text.
    bool Decide(double threshold, bool preferIntegers, bool forceDate);

    int type = kColumnText;
    unsigned flags = 0x1000000;
    int width = 0;  // longest trimmed length
    // The number format of the column's reader: 0x8000, or 0x8020 with
    // decimal commas.
    unsigned numberSetting = 0x8000;

    int values = 0, longestRaw = 0, longestTrimmed = 0, quoted = 0, numbers = 0, dates = 0, texts = 0, empty = 0,
        decimalCommas = 0;
    double smallest = 0, largest = 0;
    bool allIntegers = true;
    DateFormatGuess guess;
    struct KeptText {
        std::string text;
        int count = 0;
    };
    std::vector<KeptText> kept;  // up to three distinct texts of at most 22 characters
};

class ClipboardTable {
public:
    // Takes a copy of the text (a UTF-8 byte order mark at its start is not
    // part of the first field) and resets the reader; csvFormat says the
    // text came as the "CSV" format. False for null text.
    bool Open(const char* text, int length, bool csvFormat);
    void Close();
    // Back to the first line: commas for "CSV" text, else tabs.
    void Reset();
    void SetDelimiters(int mode);
    // False when a set is too long (31, 31 and 7 characters).
    bool SetCharacterSets(const char* delimiters, const char* blanks, const char* quotes, bool stripQuotes,
                          bool spanLines);

    // The next field of the line (unquoted, trimmed), valid until the next
    // call; null when the line has no more fields.
    const char* NextField(int* length);
    // On to the next line; false at the end of the text.
    bool NextLine();
    bool SkipLine();
    // The next field into the buffer (cut to its size, terminated when room
    // remains); false when there is none.
    bool ReadText(char* buffer, int size);
    // The next field by its column's type: a date column gives the date as
    // a number, others the number reader's value; NA and false for a
    // missing field.
    bool ReadNumber(double* value);

    // Chooses and sets the delimiter mode from the text; returns it.
    int DetectDelimiter();
    // Profiles the observations and decides each series' type and the
    // header code (0 data, 1 data that fits nothing, 2 names over every
    // series, 3 names with empty ends, 4 mixed header). Header mode 0 no
    // header, 2 a header line, any other automatic.
    void DetectLayout(int headerMode, int observations, double threshold);

    // The calendar of a date column's values (rows after the header): a
    // regular unit and step where the dates follow one; false when the
    // column is not a date column or holds no dates.
    bool DetectColumnCalendar(int column, DateCalendar* calendar);

    void SetByLines(bool byLines) { byLines_ = byLines; }
    int DelimiterModeInUse() const { return mode_; }
    int HeaderCode() const { return headerCode_; }
    int SeriesCount() const { return seriesCount_; }
    int LineCount() const { return lineCount_; }
    int WidestLine() const { return widestLine_; }
    int LineNumber() const { return lineNumber_; }
    const ColumnProfile& Profile(int series) const { return profiles_[static_cast<size_t>(series)]; }

private:
    bool AtLineBreak() const;
    bool IsDelimiter(char c) const;
    bool IsBlank(char c) const;
    ColumnProfile& ProfileFor(int series);
    // Every line as its fields, read from the first line.
    std::vector<std::vector<std::string>> ReadAll();
    bool FitsSeries(const std::string& field, const ColumnProfile& profile) const;

    std::string text_;
    size_t position_ = 0;
    bool csv_ = false;
    int mode_ = kDelimitTab;
    std::string delimiters_, blanks_, quotes_ = "\"'";
    bool stripQuotes_ = true, spanLines_ = false, twoDelimiters_ = false;
    int lineNumber_ = 0, fieldNumber_ = 0;
    bool endOfLine_ = false;
    std::string field_;
    bool byLines_ = false;
    int headerCode_ = 0, lineCount_ = 0, widestLine_ = 0, seriesCount_ = 0;
    std::vector<ColumnProfile> profiles_;
};

// Reads a number with the column's number setting (0x8000 or 0x8020);
// false and NA when the whole field is not a number.
bool ReadColumnNumber(const char* text, int length, unsigned numberSetting, double* value);
