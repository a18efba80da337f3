// Reading dates by picture, and DateValue::GetPart, one field of a date
// named by a picture word.
#include <cstring>

#include "core/numbers/roman_numerals.h"
#include "core/text/current_error.h"
#include "core/text/field_writers.h"
#include "core/text/text_case.h"
#include "data/dates/date_calendar.h"
#include "data/dates/date_kinds.h"
#include "data/dates/date_picture.h"

namespace {

// Walks a picture and a text side by side: ParseDateByPicture matches the literals itself and
// hands each letter token to ReadToken, which reads one field through a TextCursor into
// ParsedFields. The fields are put together only when the walk is over, so their order in the
// picture does not matter to BuildDate, which makes the day from them; the time of day is added
// last. DateValue::GetPart goes the other way and takes a finished date apart. Both report a bad
// picture word through SetBadDateFormatError.
inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The defaults decide what a partial picture means. Year, month and day start at 1, so a picture
// with only a year gives 1 January. The other date fields start at a value that BuildDate takes as
// not read: 0 for most, but -1 for period, whose test there is >= 0.
struct ParsedFields {
    int year = 1, month = 1, dayOfMonth = 1, dayOfYear = 0, quarter = 0, half = 0, businessDay = 0, period = -1;
    int hours = 0, minutes = 0, seconds = 0, ms = 0;
    int marker = 0;  // 1 am, 2 pm
    // Set when at most two digits were read for the year, whatever the width of the token;
    // BuildDate then adds the century.
    bool yearShort = false;
    bool twelveHour = false;
};

// A position in a text of known length, which need not end in a zero byte. Peek gives 0 at the
// end, but Here and Advance do no range check, so callers look at Left or Peek first.
class TextCursor {
public:
    TextCursor(const char* text, int length) : text_(text), length_(length) {}
    bool AtEnd() const { return at_ >= length_; }
    char Peek() const { return at_ < length_ ? text_[at_] : 0; }
    int Position() const { return at_; }
    const char* Here() const { return text_ + at_; }
    int Left() const { return length_ - at_; }
    void Advance(int n) { at_ += n; }
    void SkipBlanks() {
        while (at_ < length_ && text_[at_] == ' ') ++at_;
    }
    // A run of 1 to maxDigits digits; false when there is none.
    bool Number(int maxDigits, bool skipBlanks, int* value, int* digits = nullptr) {
        // Blanks skipped here stay skipped even when no digit follows.
        if (skipBlanks) SkipBlanks();
        int count = 0, result = 0;
        // The callers pass a maxDigits of 4 or less, so result cannot overflow an int. The limit
        // also splits digits that run together: YYYYMMDD on 20010704 reads 2001, 07 and 04.
        while (count < maxDigits && at_ < length_ && IsDigit(text_[at_])) {
            result = result * 10 + (text_[at_] - '0');
            ++at_;
            ++count;
        }
        // The count is stored before the test for an empty run, so it is set on failure too, while
        // *value keeps what it had.
        if (digits) *digits = count;
        if (count == 0) return false;
        *value = result;
        return true;
    }

private:
    const char* text_;
    int length_;
    int at_ = 0;
};

// kNoMatch means the text does not fit a good picture and fails quietly; kBadPicture means the
// picture itself cannot be read and also sets the current error.
enum class Read { kOk, kNoMatch, kBadPicture };

// Reads the field of the token at p; advances p past the token.
Read ReadToken(const char*& p, TextCursor& text, ParsedFields& f, const DateCalendar* calendar) {
    char c = p[0];
    // The case of the first letter carries meaning: for the numeric fields a lowercase token
    // allows blanks before the number and an uppercase one does not. With "mm" the text " 7" is
    // July, with "MM" it is no match.
    bool lower = c >= 'a' && c <= 'z';
    int used = 0;
    bool matched = true;
    int digits = 0;
    switch (c) {
    case 'Y':
    case 'y':
        // The longer word is tried before the two-letter one, since "yyyy" also begins with "yy".
        if (StartsWith(p, lower ? "yyyy" : "YYYY") || StartsWith(p, lower ? "year" : "YEAR")) {
            used = 4;
            matched = text.Number(4, lower, &f.year, &digits);
        } else if (p[1] == c) {
            used = 2;
            matched = text.Number(2, lower, &f.year, &digits);
        } else {
            return Read::kBadPicture;
        }
        f.yearShort = digits <= 2;
        break;
    case 'M':
    case 'm': {
        // Month names skip blanks in either case of the token, unlike the numeric months below.
        if (StartsWith(p, "MONTH") || StartsWith(p, "Month") || StartsWith(p, "month")) {
            used = 5;
            text.SkipBlanks();
            int taken;
            f.month = ParseMonthName(text.Here(), text.Left(), &taken);
            matched = f.month > 0;
            text.Advance(taken);
        } else if (p[1] == c) {
            used = 2;
            matched = text.Number(2, lower, &f.month);
        } else if (p[1] == (lower ? 'i' : 'I')) {
            used = 2;
            matched = text.Number(2, lower, &f.minutes);
        } else if ((p[1] == 'o' && p[2] == 'n') || (!lower && (p[1] == 'O' || p[1] == 'N'))) {
            used = 2;
            if ((p[1] == 'O' || p[1] == 'o') && (p[2] == 'N' || p[2] == 'n')) used = 3;
            text.SkipBlanks();
            int taken;
            // The short form shows the name parser at most three characters, so of "July" no more
            // than "Jul" is taken and the "y" is left for the rest of the picture.
            int room = text.Left() < 3 ? text.Left() : 3;
            f.month = ParseMonthName(text.Here(), room, &taken);
            matched = f.month > 0;
            text.Advance(taken);
        } else {
            return Read::kBadPicture;
        }
        break;
    }
    case 'D':
    case 'd':
        // Three letters are tested before two: "ddd" is the day of the year, "dd" the day of the
        // month.
        if (p[1] == c && p[2] == c) {
            used = 3;
            matched = text.Number(3, lower, &f.dayOfYear);
        } else if (p[1] == c) {
            used = 2;
            matched = text.Number(2, lower, &f.dayOfMonth);
        } else if (StartsWith(p, "day")) {
            used = 3;
            matched = text.Number(2, true, &f.dayOfMonth);
            if (matched) {
                int value = f.dayOfMonth;
                const char* suffix =
                    value % 100 >= 10 && value % 100 <= 19
                        ? "th"
                        : (value % 10 == 1 ? "st" : (value % 10 == 2 ? "nd" : (value % 10 == 3 ? "rd" : "th")));
                // The ordinal suffix is optional, and only the one that fits the number is taken:
                // 21 takes "st", 11 takes "th". The loop stops at the first letter that differs,
                // and Peek gives 0 at the end of the text, so it cannot run past it.
                for (int i = 0; i < 2 && LowerAscii(text.Peek()) == suffix[i]; ++i) text.Advance(1);
            }
        } else {
            return Read::kBadPicture;
        }
        break;
    case 'B':
    case 'b':
        if (p[1] != c || p[2] != c) return Read::kBadPicture;
        used = 3;
        matched = text.Number(3, true, &f.businessDay);
        break;
    case 'H':
    case 'h':
        if (p[1] == c) {
            used = 2;
            matched = text.Number(2, lower, &f.hours);
            f.twelveHour = false;
        } else if (p[1] == (lower ? 'm' : 'M')) {
            used = 2;
            // The 12-hour clock has no hour 0 and none above 12, so both fail here rather than in
            // the later time check.
            matched = text.Number(2, lower, &f.hours) && f.hours >= 1 && f.hours <= 12;
            f.twelveHour = true;
        } else {
            return Read::kBadPicture;
        }
        break;
    case 'S':
    case 's':
        if (p[1] == c) {
            used = 2;
            matched = text.Number(2, lower, &f.seconds);
            int fraction = 0;
            if (p[2] == '.')
                while (fraction < 3 && p[3 + fraction] == c) ++fraction;
            // The fraction belongs to the token only when the text has a point here. If the text
            // ends after the seconds, the main loop stops and the rest of the picture is not
            // needed, so "SS.SSS" also accepts plain seconds at the end of the text.
            if (matched && fraction > 0 && text.Peek() == '.') {
                used += 1 + fraction;
                text.Advance(1);
                int value, count;
                if (text.Number(fraction, false, &value, &count)) {
                    // The digits are a decimal fraction, so they are filled up to three places:
                    // ".5" is 500 ms and ".05" is 50 ms.
                    for (int i = count; i < 3; ++i) value *= 10;
                    f.ms = value;
                }
            }
        } else {
            // A single letter is the half year, not a second. Its range of 1 to 2 is checked in
            // BuildDate.
            used = 1;
            matched = text.Number(1, lower, &f.half);
        }
        break;
    case 'Q':
    case 'q':
        if (p[1] == 'R' || p[1] == 'r') {
            used = 2;
            if (lower) text.SkipBlanks();
            // A numeral stands right here: blanks are skipped only where the
            // picture allows them.
            bool blankFirst = text.Left() > 0 && static_cast<unsigned char>(*text.Here()) <= ' ';
            int taken = blankFirst ? 0 : ParseRoman(&f.quarter, text.Here(), text.Left());
            matched = taken > 0;
            text.Advance(taken);
        } else if (p[1] == c) {
            used = 2;
            matched = text.Number(2, lower, &f.quarter);
        } else {
            used = 1;
            matched = text.Number(1, lower, &f.quarter);
        }
        break;
    case 'P':
    case 'p': {
        int width = p[1] == c ? (p[2] == c ? 3 : 2) : 1;
        used = width;
        // A period has no meaning without a calendar, so a missing calendar counts as no match and
        // not as a bad picture.
        matched = calendar != nullptr && text.Number(width, lower, &f.period);
        break;
    }
    case 'A':
    case 'a': {
        if (lower) text.SkipBlanks();
        char first = LowerAscii(text.Peek());
        int marker = first == 'a' ? 1 : (first == 'p' ? 2 : 0);
        if (p[1] == 'M' || p[1] == 'm') {
            used = 2;
            // The two-letter token needs the "m" in the text as well; the single "A" takes just
            // the first letter and leaves an "m" unread.
            matched = marker != 0 && text.Left() >= 2 && LowerAscii(text.Here()[1]) == 'm';
            if (matched) text.Advance(2);
        } else {
            used = 1;
            matched = marker != 0;
            if (matched) text.Advance(1);
        }
        if (matched) f.marker = marker;
        break;
    }
    case 'W':
    case 'w': {
        if (StartsWith(p, "WEEKDAY") || StartsWith(p, "Weekday") || StartsWith(p, "weekday")) used = 7;
        else if (StartsWith(p, "WDY") || StartsWith(p, "Wdy") || StartsWith(p, "wdy")) used = 3;
        else return Read::kBadPicture;
        text.SkipBlanks();
        int taken;
        // The name must be a weekday, but its value is not stored, so it has no influence on the
        // resulting date.
        matched = ParseWeekdayName(text.Here(), text.Left(), &taken) > 0;
        text.Advance(taken);
        break;
    }
    case 'F':
    case 'f':
        used = 1;
        // Passes over one character of the text, whatever it is.
        text.Advance(1);
        break;
    default: return Read::kBadPicture;
    }
    // The picture pointer moves on even when the text did not match; the caller stops on anything
    // but kOk.
    p += used;
    return matched ? Read::kOk : Read::kNoMatch;
}

// The date from the fields that were read, the first kind of field in the
// order period, half year, quarter, day of year, business day, month and day.
bool BuildDate(const ParsedFields& f, const DateCalendar* calendar, DateValue* date) {
    // Without a year field the year stays 1 and yearShort stays false, so the default is not given
    // a century.
    int year = f.yearShort ? ExpandTwoDigitYear(f.year) : f.year;
    int day = -1;
    if (f.period >= 0) {
        DateValue start;
        if (!calendar || !calendar->YearPeriodToDate(year, f.period, false, true, &start)) return false;
        *date = start;
        return true;
    }
    if (f.half > 0) {
        // First month of the half year: 6 * 1 - 5 = 1 and 6 * 2 - 5 = 7.
        if (f.half > 2 || !YmdToDay(year, 6 * f.half - 5, 1, false, &day)) return false;
    } else if (f.quarter > 0) {
        // First month of the quarter: 3 * 4 - 2 = 10 for the fourth.
        if (f.quarter > 4 || !YmdToDay(year, 3 * f.quarter - 2, 1, false, &day)) return false;
    } else if (f.dayOfYear > 0) {
        if (!YearDayToDay(year, f.dayOfYear, &day)) return false;
    } else if (f.businessDay > 0) {
        day = NthBusinessDayOfYear(year, f.businessDay);
        if (day < 0) return false;
    } else if (!YmdToDay(year, f.month, f.dayOfMonth, false, &day)) {
        return false;
    }
    *date = DateValue(day, 0);
    return true;
}

}  // namespace

// With consumed the text may go on after the date and the count of characters read is returned, 0
// on failure. Without it nothing but blanks may follow. On failure *date is missing.
bool ParseDateByPicture(const char* picture, const char* text, int length, int* consumed,
                        const DateCalendar* calendar, DateValue* date) {
    *date = DateValue::Missing();
    if (consumed) *consumed = 0;
    if (!text) text = "";
    if (length < 0) length = static_cast<int>(std::strlen(text));
    TextCursor cursor(text, length);
    ParsedFields f;
    const char* p = picture ? picture : "";
    // The end of the text ends the walk even when picture is left over, and the unread fields keep
    // their defaults: "YYYY-MM-DD" on "2001-07" gives 1 July 2001.
    while (*p && !cursor.AtEnd()) {
        char c = *p;
        if (c == '[') {
            const char* close = std::strchr(p + 1, ']');
            if (!close) return false;
            // Text in brackets must match character for character, with case and blanks as
            // written, so letters in it are not taken for tokens.
            for (const char* q = p + 1; q < close; ++q) {
                if (cursor.Peek() != *q || cursor.AtEnd()) return false;
                cursor.Advance(1);
            }
            p = close + 1;
            continue;
        }
        if (c == '*') {
            while (!cursor.AtEnd() && !IsLetter(cursor.Peek()) && !IsDigit(cursor.Peek())) cursor.Advance(1);
            ++p;
            continue;
        }
        if (c == '?') {
            cursor.Advance(1);
            ++p;
            continue;
        }
        if (!IsLetter(c)) {
            // Blanks before a punctuation mark are passed over, but a blank in the picture stands
            // for exactly one blank, so they must not be skipped for it.
            if (c != ' ') cursor.SkipBlanks();
            if (cursor.AtEnd() || cursor.Peek() != c) return false;
            cursor.Advance(1);
            ++p;
            continue;
        }
        Read read = ReadToken(p, cursor, f, calendar);
        if (read == Read::kBadPicture) {
            SetBadDateFormatError(picture);
            return false;
        }
        if (read == Read::kNoMatch) return false;
    }
    if (consumed) {
        *consumed = cursor.Position();
    } else {
        cursor.SkipBlanks();
        if (!cursor.AtEnd()) return false;
    }
    DateValue result;
    if (!BuildDate(f, calendar, &result)) {
        if (consumed) *consumed = 0;
        return false;
    }
    int hours = f.hours;
    if (f.marker != 0) {
        // 12 is the zero hour of each half day, so it is set to 0 before the 12 for pm is added:
        // 12 am gives 0, 12 pm gives 12, 3 pm gives 15.
        if (hours == 12) hours = 0;
        if (f.marker == 2) hours += 12;
    }
    int time;
    if (!TimeToMs(hours, f.minutes, f.seconds, 0, &time)) {
        if (consumed) *consumed = 0;
        return false;
    }
    result.ms = time;
    // Applied after the time is stored, because that assignment replaces the whole ms field.
    if (f.ms != 0) result.SetFromParts(kKindMsOfSecond, f.ms, 1, 1, false);
    *date = result;
    return true;
}

// The word may be in either case and have blanks around it. The result is -1 for an unknown word,
// for a value without a day, and where the calendar or the ISO week gives no answer.
int DateValue::GetPart(const char* word, const DateCalendar* calendar) const {
    const char* text = word ? word : "";
    while (*text == ' ') ++text;
    int length = 0;
    while (text[length] && text[length] != ' ') ++length;
    // Only blanks may follow the word; in "M M" the second letter makes the length -1, which
    // matches no word.
    for (int rest = length; text[rest]; ++rest) {
        if (text[rest] != ' ') {
            length = -1;
            break;
        }
    }
    char upper[8] = {0};
    // At most seven characters are copied, so the zero-filled array always ends in a zero byte for
    // strcmp. A longer word leaves it empty and matches nothing.
    if (length > 0 && length < 8)
        for (int i = 0; i < length; ++i) upper[i] = text[i] >= 'a' && text[i] <= 'z' ? text[i] - 'a' + 'A' : text[i];
    static const char* const kWords[] = {"YYYY", "YY", "MM", "MI", "DD", "DDD", "Q", "S", "SS", "HH",
                                         "HM", "A", "AM", "W", "WW", "WI", "BBB", "P", "PP", "PPP"};
    int wordIndex = -1;
    for (int i = 0; i < static_cast<int>(sizeof kWords / sizeof kWords[0]); ++i)
        if (length > 0 && std::strcmp(upper, kWords[i]) == 0) wordIndex = i;
    if (wordIndex < 0) {
        SetBadDateFormatError(word);
        return -1;
    }
    // Tested after the word, so a bad word sets the error even for a missing date. A value that
    // has a time but no day gives -1 here too, also for the time words.
    if (day < 0) return -1;
    int year, month, dayOfMonth, dayOfYear, hours, minutes, seconds;
    DayToYmd(day, &year, &month, &dayOfMonth);
    DayToYearDay(day, &year, &dayOfYear);
    MsToTime(ms, &hours, &minutes, &seconds);
    const char* w = kWords[wordIndex];
    if (!std::strcmp(w, "YYYY")) return year;
    if (!std::strcmp(w, "YY")) return year % 100;
    if (!std::strcmp(w, "MM")) return month;
    if (!std::strcmp(w, "MI")) return minutes;
    if (!std::strcmp(w, "DD")) return dayOfMonth;
    if (!std::strcmp(w, "DDD")) return dayOfYear;
    // Months 7 to 9 give quarter 3: (8 - 1) / 3 + 1 = 3.
    if (!std::strcmp(w, "Q")) return (month - 1) / 3 + 1;
    if (!std::strcmp(w, "S")) return (month - 1) / 6 + 1;
    if (!std::strcmp(w, "SS")) return seconds;
    if (!std::strcmp(w, "HH")) return hours;
    // Hours 0 and 12 both show as 12; 13 shows as 1.
    if (!std::strcmp(w, "HM")) return hours % 12 == 0 ? 12 : hours % 12;
    // Noon and after are afternoon: 12:xx gives 1.
    if (!std::strcmp(w, "A") || !std::strcmp(w, "AM")) return hours >= 12 ? 1 : 0;
    if (!std::strcmp(w, "W")) return DayOfWeek(day);
    // Weeks counted in sevens from 1 January, whatever its weekday: day 7 is in week 1, day 8 in
    // week 2. This differs from the ISO week of WI.
    if (!std::strcmp(w, "WW")) return (dayOfYear - 1) / 7 + 1;
    if (!std::strcmp(w, "WI")) {
        int isoYear, isoWeek;
        return DayToIsoWeek(day, &isoYear, &isoWeek) ? isoWeek : -1;
    }
    if (!std::strcmp(w, "BBB")) return BusinessDayOfYear(year, dayOfYear, DayOfWeek(day));
    // Only P, PP and PPP get this far; all three give the same number.
    int periodYear, period;
    if (!calendar || !calendar->DateToYearPeriod(*this, &periodYear, &period)) return -1;
    return period;
}
