// Guessing how a column of dates is written: statistics over every part of
// every value (could it be a year, a month, a day; does it change; is it
// sorted) decide the part order, year-and-period forms, times of day, or
// that the values are not dates; and columns are converted by that decision.
// Nothing here sets an error code.
#pragma once

#include <cstdint>

#include "data/dates/date_value.h"

// Flag bits the guess adds to those of free-form date text.
constexpr unsigned kGuessNotADate = 0x80000000u;
constexpr unsigned kGuessPositions = 0x10000000u;
constexpr unsigned kGuessHasTime = 0x10000u;
constexpr unsigned kGuessSeconds = 0x20000u;
constexpr unsigned kGuessMilliseconds = 0x40000u;
constexpr unsigned kGuessTimeOnly = 0x8000000u;
constexpr unsigned kGuessHoursMinutes = 0x8010000u;

class DateFormatGuess {
public:
    DateFormatGuess() { Reset(); }
    void Reset();
    // One text value; blank text is ignored. False when it does not read as
    // date parts.
    bool AddText(const char* text, int length);
    // One row of one to seven numbers.
    void AddNumbers(const double* values, int count);
    bool Decide(bool preferNumbers, double threshold, int* failCount, unsigned* flags, int* kind);
    void GetResult(int* kind, int order[3]) const;
    int PartCount() const { return partCount_; }
    unsigned Flags() const { return flags_; }

private:
    void AddParts(int partCount, const long long* parts, const int* digits, char separator, bool haveTime,
                  const int* time);

    int maxParts_;
    uint32_t maxSingle_, minSingle_;
    int notYear_[3], notMonth_[3], notDay_[3];
    long long last_[3], max_[3], min_[3];
    int changes_[3];
    bool ascending_[3], descending_[3];
    int scale_;
    int splitNumbers_;
    int validTimes_, nonzeroSeconds_, nonzeroMilliseconds_;
    int count_, failures_;
    bool letterSeparator_;
    bool separatorSet_;
    char separator_;
    unsigned flags_;
    int kind_;
    int partCount_;
    int order_[3];
};

int DateFormatFlagsToKind(unsigned flags, int partCount, int scale, int splitNumbers, int order[3]);
// A date from one to seven numbers under a decided kind and part order.
DateValue ComposeDateFromParts(int kind, int count, const int order[3], const double* values);

// Column conversions: decide over the whole column, then store each value
// as a date number (NA where it does not read). False, with the output
// untouched, when no decision reaches the threshold. A column of 2048 rows
// or more at threshold 1 is decided from its first 256 rows and 256 spread
// over the rest: false when they decide on no dates, else every row is read
// under their decision, and a row that does not read (blank text and
// missing numbers aside) sends the column to the decision over every row.
bool ConvertTextColumnToDates(const char* const* texts, int rowCount, bool preferNumbers, double threshold,
                              double* out, unsigned* decidedFlags = nullptr);
// Rows of columnCount numbers (columns[c][row]), one to seven columns.
bool ConvertNumberColumnsToDates(const double* const* columns, int columnCount, int rowCount, bool preferNumbers,
                                 double threshold, double* out, int* decidedKind = nullptr);
