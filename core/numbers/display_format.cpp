// The display format word and cell format: parsing of display format text,
// and writing and reading values by a word.
#include "core/numbers/display_format.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/numbers/data_text_access.h"
#include "core/numbers/date_pictures.h"
#include "core/numbers/na.h"
#include "core/numbers/number_format.h"
#include "core/numbers/number_format_spec.h"
#include "core/numbers/number_parse.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"

namespace {

// The text limit leaves out the terminator, so the buffer below has one cell more.
constexpr int kDisplayCharacters = 30;
constexpr int kMillisecondsPerDay = 86400000;

const DataTextAccess& Access() { return GetDataTextAccess(); }

// The hook may be unset; the answer is then false and the pictures without bracketed letters are
// chosen.
bool FrequencyLetters() { return Access().FrequencyInDateFormat && Access().FrequencyInDateFormat(); }

// One buffer per thread, shared by every writer in this file, so a later call overwrites the text
// an earlier one returned.
char* DisplayBuffer() {
    thread_local char buffer[kDisplayCharacters + 1];
    return buffer;
}

// The count is clamped to 0 through 30 before the fill, so callers may pass a width derived from a
// precision without checking it.
const char* Hashes(int count) {
    char* buffer = DisplayBuffer();
    if (count > kDisplayCharacters) count = kDisplayCharacters;
    if (count < 0) count = 0;
    std::memset(buffer, '#', count);
    buffer[count] = 0;
    return buffer;
}

// A day number with the fraction of a day, rounded to the millisecond; a
// value outside the calendar's range is the missing date (-1, -1).
void DateFromNumber(double x, int* day, int* milliseconds) {
    *day = -1;
    *milliseconds = -1;
    // The range test comes before the rounding, so neither a NaN, an infinity nor a huge value
    // reaches llround. Exactly -1 passes and gives day -1 with 0 milliseconds, which differs from
    // the missing pair (-1, -1); callers must therefore test both numbers.
    if (!std::isfinite(x) || x < -1 || x >= 3652059) return;
    long long total = std::llround(x * kMillisecondsPerDay);
    // Division rounds toward zero, so negative totals are rounded down by hand to keep the
    // milliseconds non-negative. For x = -0.25 the total is -21600000, whole becomes -1 and the
    // milliseconds 64800000, that is 18:00 on day -1.
    long long whole = total >= 0 ? total / kMillisecondsPerDay : -((-total + kMillisecondsPerDay - 1) / kMillisecondsPerDay);
    *day = static_cast<int>(whole);
    *milliseconds = static_cast<int>(total - whole * kMillisecondsPerDay);
}

// An unset hook and a picture the hook refuses end alike, in eight hash signs.
const char* WriteDate(int day, int milliseconds, const std::string& picture) {
    char* buffer = DisplayBuffer();
    buffer[0] = 0;
    if (!Access().FormatDate ||
        !Access().FormatDate(day, milliseconds, picture.c_str(), buffer, kDisplayCharacters, FrequencyLetters()))
        return Hashes(8);
    // Closes a text that takes all 30 characters.
    buffer[kDisplayCharacters] = 0;
    return buffer;
}

// The time suffix of a date whose time of day shows in full: as fine as its
// non-zero parts, nothing at midnight.
std::string FullTimeSuffix(int milliseconds) {
    if (milliseconds <= 0) return "";
    // The finest part is tested first, since a time with milliseconds may also have seconds.
    // 3605250 ms shows milliseconds, 3605000 shows seconds and 3600000 only hours and minutes.
    if (milliseconds % 1000 != 0) return " hh:MI:SS.SSS";
    if ((milliseconds / 1000) % 60 != 0) return " hh:MI:SS";
    return " hh:MI";
}

std::string YearPicture(uint16_t word) { return (word & DisplayFormat::kTwoDigitYear) ? "YY" : "YYYY"; }

// Writes x as a label of its period. The picture comes from the variant in the word's low four
// bits, or from the frequency of the current page when that variant is 0.
const char* FormatPeriodLabel(double x, uint16_t word, bool full) {
    int day = 0;
    int milliseconds = 0;
    DateFromNumber(x, &day, &milliseconds);
    if (day == -1 && milliseconds == -1) return "######";
    if (full) {
        int startDay = day;
        int startMilliseconds = milliseconds;
        // The copies are handed over for adjustment and then compared. If they changed, x does not
        // lie on the start of its period and a label would hide that, so the full date, with its
        // time if there is one, is written instead.
        CurrentPagePeriodStart(&startDay, &startMilliseconds);
        if (startDay != day || startMilliseconds != milliseconds) {
            std::string picture = DatesDayFirst() ? "dd/mm/YYYY" : "mm/dd/YYYY";
            return WriteDate(day, milliseconds, picture + FullTimeSuffix(milliseconds));
        }
    }
    int variant = word & DisplayFormat::kDigitsMask;
    // Variant 0 leaves the choice to the page: frequency 1, for example, gives variant 4 (year and
    // ":Q"), or 5 when frequency letters are on. Frequencies not listed go to variant 12, which
    // the page formats itself.
    if (variant == 0) {
        int frequency = CurrentPageFrequency();
        bool letters = FrequencyLetters();
        switch (frequency) {
            case 0: variant = 1; break;
            case 7: variant = letters ? 3 : 2; break;
            case 1: variant = letters ? 5 : 4; break;
            case 2: variant = letters ? 7 : 6; break;
            case 3: case 4: case 5: variant = 11; break;
            default: variant = 12; break;
        }
    }
    // Variants 12 to 15 all take this path, so the picture switch below sees only 1 to 11 and its
    // default stands for 11.
    if (variant >= 12) {
        char* buffer = DisplayBuffer();
        if (!FormatCurrentPageDate(day, milliseconds, 0, buffer, kDisplayCharacters))
            return Hashes(6);
        buffer[kDisplayCharacters] = 0;
        return buffer;
    }
    std::string year = YearPicture(word);
    std::string picture;
    switch (variant) {
        case 1: picture = year; break;
        case 2: picture = year + ":S"; break;
        case 3: picture = year + "[S]S"; break;
        case 4: picture = year + ":Q"; break;
        case 5: picture = year + "[Q]Q"; break;
        case 6: picture = year + ":MM"; break;
        case 7: picture = year + "[M]MM"; break;
        case 8: picture = year + "Mon"; break;
        case 9: picture = year + "-Mon"; break;
        case 10: picture = "Mon-" + year; break;
        default: picture = ((word & DisplayFormat::kDayFirst) ? "dd/MM/" : "mm/DD/") + year; break;
    }
    return WriteDate(day, milliseconds, picture);
}

// Takes the variant, raised by 16 for day-first words, and the year picture. Forms that start with
// the year and a month name ignore the day order, hence the shared cases 8/24 and 9/25. Unassigned
// numbers fall back to the form of variant 0.
std::string DatePicture(int u, const std::string& y) {
    switch (u) {
        case 0: return "mm/dd/" + y;
        case 1: return "mm/DD/" + y;
        case 2: return "MM/DD/" + y;
        case 3: return y + "-MM-DD";
        case 4: return "Mon dd " + y;
        case 5: return "Mon dd, " + y;
        case 6: return "Month dd " + y;
        case 7: return "Month dd, " + y;
        case 8: case 24: return y + " Mon dd";
        case 9: case 25: return y + " Month dd";
        case 16: return "dd/mm/" + y;
        case 17: return "dd/MM/" + y;
        case 18: return "DD/MM/" + y;
        case 19: return y + "/MM/DD";
        case 20: return "dd Mon " + y;
        case 21: return "dd Mon, " + y;
        case 22: return "dd Month " + y;
        case 23: return "dd Month, " + y;
        default: return "mm/dd/" + y;
    }
}

// Indexed by style ("hh" or "HH") and then by level: minutes, seconds, milliseconds.
const char* kTimeLevels[2][3] = {{" hh:MI", " hh:MI:SS", " hh:MI:SS.SSS"}, {" HH:MI", " HH:MI:SS", " HH:MI:SS.SSS"}};

// Builds one picture from the word and hands it to WriteDate. Under full, detail is only added
// where x has a time part that the chosen picture would drop.
const char* FormatDateMode(double x, uint16_t word, bool full) {
    int day = 0;
    int milliseconds = 0;
    DateFromNumber(x, &day, &milliseconds);
    if (day == -1 && milliseconds == -1) return "########";
    int mode = word & DisplayFormat::kModeMask;
    std::string y = YearPicture(word);
    int u = word & DisplayFormat::kDigitsMask;
    // Word 0x2081 gives 1 + 16 = 17, "dd/MM/" and the year. Time mode is left out because its
    // variants index the table of time pictures directly, and a raised value would miss it.
    if (mode != DisplayFormat::kModeTime && (word & DisplayFormat::kDayFirst)) u += 16;
    bool hasTime = milliseconds > 0;
    bool fractionalSeconds = hasTime && milliseconds % 1000 != 0;
    bool wholeSeconds = hasTime && (milliseconds / 1000) % 60 != 0;

    std::string picture;
    if (mode == DisplayFormat::kModeDate) {
        picture = DatePicture(u, y);
        if (full) picture += FullTimeSuffix(milliseconds);
    } else if (mode == DisplayFormat::kModeDateTime) {
        std::string datePart;
        int level = 0;
        int style = 0;  // 0 "hh", 1 "HH"
        // Each date form owns three consecutive variants, one per level of time detail. Word 0x94
        // has u = 4, so the date is "mm/DD/YYYY", the level 1 and the style "HH", which gives "
        // HH:MI:SS".
        if (u <= 2) { datePart = "mm/dd/" + y; level = u; }
        else if (u <= 5) { datePart = "mm/DD/" + y; level = u - 3; style = 1; }
        else if (u <= 8) { datePart = y + "-MM-DD"; level = u - 6; style = 1; }
        else if (u >= 16 && u <= 18) { datePart = "dd/mm/" + y; level = u - 16; }
        else if (u >= 19 && u <= 21) { datePart = "dd/MM/" + y; level = u - 19; style = 1; }
        else if (u >= 22 && u <= 24) { datePart = y + "-MM-DD"; level = u - 22; style = 1; }
        else { datePart = "mm/dd/" + y; level = 0; style = 1; }
        std::string timePart = kTimeLevels[style][level];
        if (full && hasTime) {
            // Replaces the time part only if its level is too coarse: milliseconds need level 2,
            // whole seconds at least level 1.
            if (fractionalSeconds && level < 2) timePart = " hh:MI:SS.SSS";
            else if (!fractionalSeconds && wholeSeconds && level == 0) timePart = " hh:MI:SS";
        }
        picture = datePart + timePart;
    } else {
        // The time pictures come in threes (0-2, 3-5, 6-8) with rising detail, and each step up
        // stays within its three. A time of 10:15:30 under variant 3 moves to 4, "HH:MI:SS".
        if (full && hasTime) {
            if (fractionalSeconds) {
                if (u == 0 || u == 1) u = 2;
                else if (u == 3 || u == 4) u = 5;
                else if (u == 6 || u == 7) u = 8;
            } else if (wholeSeconds) {
                if (u == 0) u = 1;
                else if (u == 3) u = 4;
                else if (u == 6) u = 7;
            }
        }
        static const char* kTimePictures[] = {"hh:MI",    "hh:MI:SS",    "hh:MI:SS.SSS",
                                              "HH:MI",    "HH:MI:SS",    "HH:MI:SS.SSS",
                                              "hm:MI am", "hm:MI:SS am", "hm:MI:SS.SSS am"};
        // The bound keeps variants 9 to 15 from reading past the nine pictures; they show the
        // year.
        picture = u <= 8 ? kTimePictures[u] : y;
        // A value below 1 is a bare time of day and gets no date in front.
        if (full && day > 0) picture = (DatesDayFirst() ? "dd/mm/YYYY " : "mm/dd/YYYY ") + picture;
    }
    return WriteDate(day, milliseconds, picture);
}

}  // namespace

// Replaces the whole word, so earlier digits and flags are lost.
void DisplayFormat::InitDateDefault() { word = DatesDayFirst() ? 0x2080 : kDefaultDate; }

// The whole word is rebuilt, which clears every flag. For n = -9 the result is 9 | 0x10 = 25, the
// same as kDefaultNumber.
void DisplayFormat::SetDigitsAndMode(int n) {
    int digits = n < 0 ? -n : n;
    if (digits > 15) digits = 15;
    word = static_cast<uint16_t>(digits | (n < 0 ? kModeCompact : kModeFixed));
}

// Unlike SetDigitsAndMode, this keeps mode and flags and ignores the sign of n. The clipping to 15
// keeps the number within its four bits.
void DisplayFormat::SetDigits(int n) {
    int digits = n < 0 ? -n : n;
    if (digits > 15) digits = 15;
    word = static_cast<uint16_t>((word & ~kDigitsMask) | digits);
}

// Overwrites precision, width and flags of the caller's spec; the letter changes only for the six
// modes in the switch.
void DisplayFormat::ToNumberFormatSpec(NumberFormatSpec& spec) const {
    spec.precision = Digits();
    spec.width = 0;
    spec.flags = FmtSpaceSign;
    switch (Mode()) {
        case kModeCompact: spec.letter = 'C'; break;
        case kModeSignificant: spec.letter = 'G'; break;
        case kModeFixed: spec.letter = 'F'; break;
        case kModeExponent: spec.letter = 'E'; break;
        case kModePercent: spec.letter = 'P'; break;
        case kModeFraction: spec.letter = 'R'; break;
        default: break;
    }
    // This assigns the flags rather than adding to them, so it must stay ahead of the lines below
    // or it would erase what they set.
    if (word & kGroupSeparators) spec.flags = FmtThousands | FmtSpaceSign;
    if (word & kParenNegative) spec.flags |= FmtParenNegative;
    if (word & kDecimalComma) spec.flags |= FmtDecimalComma;
    if (word & kPercentSign) spec.flags |= FmtPercent;
}

// Tries the text as a number specification first and as a date picture only when that fails. 'F.2'
// ends as 2 | 0x30 = 0x32.
void DisplayFormat::Parse(const char* text) {
    vstring copy(text ? text : "");
    copy.Unquote();
    // Only the copy is folded to capitals. The date parser further down gets the text as passed,
    // because case matters in pictures: "mm/dd" and "MM/DD" are different forms.
    copy.MakeUpperAll();
    NumberFormatSpec spec;
    if (ParseNumberFormatSpec(copy.c_str(), spec)) {
        // Leaves before word is assigned, so a refused width does not disturb the current format.
        if (spec.width != 0) {
            SetError(kErrorPadWidth);
            return;
        }
        int digits = spec.precision < 0 ? -spec.precision : spec.precision;
        if (digits > 15) digits = 15;
        int mode = 0;
        switch (spec.letter) {
            case 'C': mode = kModeCompact; break;
            case 'G': mode = kModeSignificant; break;
            case 'F': mode = kModeFixed; break;
            case 'E': mode = kModeExponent; break;
            case 'P': mode = kModePercent; break;
            case 'R': mode = kModeFraction; break;
            default:
                SetErrorWithChars(kErrorMessageInSubject, "Incomplete format specified", "");
                break;
        }
        uint16_t result = static_cast<uint16_t>(digits | mode);
        if (spec.flags & FmtThousands) result |= kGroupSeparators;
        if (spec.flags & FmtParenNegative) result |= kParenNegative;
        if (spec.flags & FmtDecimalComma) result |= kDecimalComma;
        if (spec.flags & FmtPercent) result |= kPercentSign;
        word = result;
        return;
    }
    unsigned short pictureWord = kDefaultNumber;
    // The word is replaced only on success; a null text is handed over as an empty one.
    if (ParseDateFormatPicture(text ? text : "", &pictureWord)) word = pictureWord;
}

int DisplayFormat::GetDateParseCode() const {
    int mode = Mode();
    if (mode < kModePeriod) return 0x2000000;
    // The fallback follows the day-first date option, not the word. It serves period labels, the
    // modes above time, and variants without a code of their own.
    int base = DatesDayFirst() ? 0x4000024 : 0x4000012;
    int c = word & kDigitsMask;
    if (mode != kModeTime && (word & kDayFirst)) c += 16;
    switch (mode) {
        case kModeDate:
            // The cases mirror DatePicture: one code for forms with the month first, one for the
            // day first and one for the year first. A change to the variants there has to be
            // repeated here.
            switch (c) {
                case 0: case 1: case 2: case 4: case 5: case 6: case 7: return 0x4000012;
                case 16: case 17: case 18: case 20: case 21: case 22: case 23: return 0x4000024;
                case 3: case 8: case 9: case 19: case 24: case 25: return 0x4000008;
                default: return base;
            }
        case kModeDateTime:
            if (c <= 5) return 0x4010012;
            if ((c >= 6 && c <= 8) || (c >= 16 && c <= 24)) return 0x4010024;
            return base;
        case kModeTime:
            // Swaps the date bit for the time bit and keeps the order bits, so 0x4000012 becomes
            // 0x8000012. ParseByDisplayFormat accepts either bit.
            if (c <= 8) return (base & ~0x4000000) | 0x8000000;
            return base;
        default:
            return base;
    }
}

CellFormat::CellFormat(int n) {
    if (n == 0) {
        *this = GlobalDefaultCellFormat();
        return;
    }
    part0.SetDigitsAndMode(n);
    part1 = part0;
    // 0x8000 | 0x30 | 2: percent sign, fixed mode, two digits.
    part2.word = 0x8032;
}

DisplayFormat CellFormat::GetPart(int whichKind) const {
    switch (whichKind) {
        // Parts 0 and 1 may differ after construction. When part 0 has been given a period, date
        // or time form, kinds 1 and 2 take part 1 instead.
        case 1: case 2: return part0.Mode() >= DisplayFormat::kModePeriod ? part1 : part0;
        case 3: case 4: case 5: return part2;
        case 6: case 7: return part1;
        default: return part0;
    }
}

// Built on the first call. The -9 must not become 0: the constructor would then call this function
// while its own static is still being built.
CellFormat& GlobalDefaultCellFormat() {
    static CellFormat format(-9);
    return format;
}

// Splits by mode: number modes go through FormatDoubleCore, the others through a date picture. The
// missing value is caught in both branches before any formatting.
const char* FormatByDisplayFormat(double x, DisplayFormat format, bool full) {
    int mode = format.Mode();
    if (mode < DisplayFormat::kModePeriod) {
        if (IsMissing(x)) return " NA";
        NumberFormatSpec spec;
        // Full display ignores the word's mode, digits and flags altogether and asks for 16
        // digits.
        if (full) {
            spec.letter = 'g';
            spec.precision = 16;
            spec.flags = 0;
            spec.width = 0;
        } else {
            format.ToNumberFormatSpec(spec);
        }
        char* buffer = DisplayBuffer();
        int written = 0;
        int code = FormatDoubleCore(x, spec, buffer, kDisplayCharacters, nullptr, &written);
        // A text with fewer digits than asked still counts as a result. Any other code gives
        // precision + 1 hash signs, 10 for a precision of 9.
        if (code != kFormatWritten && code != kFormatFewerDigits) return Hashes(spec.precision + 1);
        // The terminator goes at the reported length, capped at index 30, the last cell of the
        // buffer.
        buffer[written < kDisplayCharacters ? written : kDisplayCharacters] = 0;
        return buffer;
    }
    if (IsMissing(x)) return " NA";
    if (mode == DisplayFormat::kModePeriod) return FormatPeriodLabel(x, format.word, full);
    if (mode == DisplayFormat::kModeDate || mode == DisplayFormat::kModeDateTime || mode == DisplayFormat::kModeTime)
        return FormatDateMode(x, format.word, full);
    // The modes above the time of day write the year alone.
    int day = 0;
    int milliseconds = 0;
    DateFromNumber(x, &day, &milliseconds);
    if (day == -1 && milliseconds == -1) return "########";
    return WriteDate(day, milliseconds, YearPicture(format.word));
}

// The parse code of the word decides between the date reader and the number reader; a null text is
// read as an empty one.
double ParseByDisplayFormat(const char* text, DisplayFormat format) {
    int code = format.GetDateParseCode();
    if (code & (0x4000000 | 0x8000000)) {
        if (!Access().ParseDate) return NA;
        int day = -1;
        int milliseconds = -1;
        Access().ParseDate(text ? text : "", code, &day, &milliseconds);
        // Either a day or a time is enough to count as read. Day 10 with 43200000 ms gives 10.5,
        // and a time left at -1 adds nothing.
        if (day >= 0 || milliseconds != -1) return day + (milliseconds > 0 ? milliseconds : 0) / 86400000.0;
        return NA;
    }
    NumberFormatSpec spec;
    spec.letter = 'g';
    spec.flags = FmtThousands;
    spec.precision = kPrecisionNotGiven;
    double value = NA;
    bool failed = true;
    ParseNumberText(spec, text ? text : "", -1, nullptr, &value, &failed);
    return failed ? NA : value;
}
