// DisplayFormat, the 16-bit word that says how a value shows (a number form
// with digits and flags, or a date, time or period-label picture), CellFormat,
// the three-word record that views and numeric objects keep, and the writer
// and reader of values by a word.
#pragma once

#include <cstdint>

struct NumberFormatSpec;

// Bits 0-3 digits (numbers) or variant (dates); 4-7 mode; 8 two-digit years;
// 12 group separators; 13 decimal comma for numbers, day-before-month
// variants for dates; 14 negatives in parentheses; 15 percent sign.
struct DisplayFormat {
    enum : uint16_t {
        kDigitsMask = 0x000F,
        kModeMask = 0x00F0,
        kTwoDigitYear = 0x0100,
        kGroupSeparators = 0x1000,
        kDecimalComma = 0x2000,
        kDayFirst = 0x2000,
        kParenNegative = 0x4000,
        kPercentSign = 0x8000,

        kModeGeneral = 0x00,
        kModeCompact = 0x10,
        kModeSignificant = 0x20,
        kModeFixed = 0x30,
        kModeExponent = 0x40,
        kModePercent = 0x50,
        kModeFraction = 0x60,
        kModePeriod = 0x70,
        kModeDate = 0x80,
        kModeDateTime = 0x90,
        kModeTime = 0xA0,

        kDefaultNumber = 25,  // compact in 9 characters
        kDefaultDate = 0x80,
    };

    uint16_t word = kDefaultNumber;

    int Digits() const { return word & kDigitsMask; }
    int Mode() const { return word & kModeMask; }
    bool IsNumberMode() const { return Mode() < kModePeriod; }

    // 0x80, or 0x2080 when the day-first date option is set.
    void InitDateDefault();
    // min(|n|, 15) digits, compact for n < 0 and fixed otherwise; no flags.
    void SetDigitsAndMode(int n);
    void SetDigits(int n);
    void SetModeAndFlags(uint16_t w) { word = static_cast<uint16_t>((word & kDigitsMask) | w); }
    uint16_t GetModeAndFlags() const { return static_cast<uint16_t>(word & ~kDigitsMask); }
    void SetMode(uint16_t w) { word = static_cast<uint16_t>((word & ~kModeMask) | (w & kModeMask)); }
    void SetFlags(uint16_t w) { word = static_cast<uint16_t>((word & 0x00FF) | (w & 0xFF00)); }
    // The number specification of a number mode; spec's letter is kept for
    // mode 0 (callers preset it, normally g).
    void ToNumberFormatSpec(NumberFormatSpec& spec) const;
    // Sets the word from display format text ('F.2', 'ET(.4)' or a date
    // picture). Error 1520 for a width (word unchanged); error 998 with the
    // subject "Incomplete format specified" for a letter without a display
    // mode (mode 0, the digits kept). A text that is no number specification
    // goes to the date picture parser, which reports its own errors.
    void Parse(const char* text);
    // The code that tells the date reader which order of day, month and
    // year to expect (0x2000000 for number modes).
    int GetDateParseCode() const;
};

// Kinds of CellFormat::GetPart.
struct CellFormat {
    DisplayFormat part0;
    DisplayFormat part1;
    DisplayFormat part2;
    int16_t width = 120;       // tenths of a character
    int16_t viewField = -1;    // kept for the spreadsheet views
    int8_t viewByte = 2;       // kept for the spreadsheet views
    int8_t justification = 1;
    int8_t kind = 8;

    // n = 0: the global default cell format. Otherwise parts 0 and 1 get
    // min(|n|, 15) digits, compact for n < 0 and fixed for n > 0; part 2 is
    // fixed with 2 decimals and the percent sign.
    explicit CellFormat(int n = 0);
    // Kinds 1 and 2: part 0, or part 1 when part 0 holds a date-like mode;
    // 3 to 5: part 2; 6 and 7: part 1; any other kind part 0.
    DisplayFormat GetPart(int whichKind) const;
};

// The default cell format, built at start-up with n = -9; the settings may
// replace its part 0.
CellFormat& GlobalDefaultCellFormat();

// The display text of x under the word. full asks for all digits of a
// number and for the time of day of a date. The text lives in the calling
// thread's display buffer (30 characters) or is a constant, valid until the
// next call on the same thread.
const char* FormatByDisplayFormat(double x, DisplayFormat format, bool full);
// The value of a text shown in the format: a date (day number with the
// fraction of the day) under a date word, a number otherwise; NA when the
// text cannot be read.
double ParseByDisplayFormat(const char* text, DisplayFormat format);
