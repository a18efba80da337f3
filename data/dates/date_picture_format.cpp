// Formatting dates by picture, the export stamp, and DateValue::Format.
#include <cstdio>
#include <cstring>

#include "core/numbers/roman_numerals.h"
#include "core/text/field_writers.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "data/dates/date_calendar.h"
#include "data/dates/date_kinds.h"
#include "data/dates/date_picture.h"
#include "data/dates/date_settings.h"

namespace {

// Tests ASCII letters only, so digits, punctuation and any byte above 127 in a picture count as
// literal text, while each letter outside brackets has to start a token.
inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A text shorter than the prefix simply does not match, because strncmp stops at its NUL. Tokens
// can therefore be tested at the very end of a picture.
bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The fields of the date being formatted, computed once.
struct DateFields {
    // weekOfYear counts blocks of seven days from 1 January whatever the weekday, and ms holds
    // just the part below one second (0 to 999), not the time of day.
    int year, dayOfYear, month, dayOfMonth, weekday, weekOfYear, hours, minutes, seconds, ms;
};

// The output being built: tokens are all-or-nothing, and when one does not
// fit the text is cut back to the end of the last token.
class PictureWriter {
public:
    PictureWriter(char* buffer, int room) : buffer_(buffer), room_(room) {}
    // at_ is the write position and cut_ the end of the last token. Literals move at_ alone, so a
    // token that does not fit also removes the separators before it: with room for 6, "YYYY-MM"
    // writes "2024-", finds one byte left for "03" and falls back to "2024".
    int Remaining() const { return room_ - at_; }
    int Length() const { return at_; }
    // Does no bounds check; the caller must have seen Remaining() above zero.
    void Literal(char c) { buffer_[at_++] = c; }
    // A whole token; false (and the cut back) when it does not fit.
    bool Token(const char* text, int length) {
        if (length > Remaining()) {
            at_ = cut_;
            return false;
        }
        std::memcpy(buffer_ + at_, text, length);
        at_ += length;
        cut_ = at_;
        return true;
    }
    // A number through the integer writer, which fills the rest with "#"
    // when it does not fit.
    void Field(long long value, int width, int flags) {
        // Unlike Token, this never reports a lack of room, so formatting carries on after it and
        // the field's end becomes the new cut position. Negative values are written as 0.
        at_ += WriteIntegerField(buffer_ + at_, Remaining(), static_cast<unsigned long long>(value < 0 ? 0 : value),
                                 10, width, flags);
        cut_ = at_;
    }
    void Finish(int* written) {
        if (written) *written = at_;
        // The NUL is left out when the text fills the buffer exactly, so callers must rely on the
        // written count rather than on a terminator.
        if (at_ < room_) buffer_[at_] = 0;
    }

private:
    char* buffer_;
    int room_;
    int at_ = 0;
    int cut_ = 0;
};

// Decimal text of a number: zero-padded to width, or unpadded (width 0)
// with at most its last four digits.
int NumberText(char* out, long long value, int width) {
    if (value < 0) value = 0;
    // Only the unpadded form drops leading digits; a padded number longer than its width is
    // written whole. That is why the two-digit year tokens pass year % 100 themselves.
    if (width == 0) value %= 10000;
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    int length = 0;
    // Digits were collected from the lowest up, so the zeros go first and the digits are then
    // copied backwards: 7 at width 3 gives "007". No NUL is added; the returned length marks the
    // end.
    for (int i = count; i < width; ++i) out[length++] = '0';
    while (count > 0) out[length++] = digits[--count];
    return length;
}

// A name in upper case, capitalised or lower case, cut to n letters.
int NameText(char* out, const char* name, int n, int caseForm) {
    // caseForm 0 is upper case, 1 capitalised and 2 lower case; a negative n takes the whole name.
    int length = 0;
    for (; name[length] && (n < 0 || length < n); ++length) {
        char c = name[length];
        out[length] = caseForm == 0   ? UpperAscii(c)
                      : caseForm == 2 ? LowerAscii(c)
                      : length == 0   ? UpperAscii(c)
                                      : LowerAscii(c);
    }
    return length;
}

// kStop means the room ran out and still counts as success. kFail makes FormatDate return false
// without setting an error, and kBadPicture makes it set the bad format error as well.
enum class Step { kDone, kStop, kFail, kBadPicture };

}  // namespace

// ':' marks known units that have no letter, such as half months and anything shorter than an
// hour; '?' is kept for values outside the enum.
char UnitFrequencyLetter(int unit) {
    switch (unit) {
    case kUnitYear: return 'A';
    case kUnitHalfYear: return 'S';
    case kUnitQuarter: return 'Q';
    case kUnitMonth: return 'M';
    case kUnitHalfMonth: return ':';
    case kUnitThirdMonth: return 'T';
    case kUnitFortnight: return 'F';
    case kUnitWeek: return 'W';
    case kUnitDay: return 'D';
    case kUnitBusinessDay: return 'B';
    case kUnitHour: return 'H';
    case kUnitMinute:
    case kUnitSecond:
    case kUnitMillisecond:
    case kUnitRawMillisecond: return ':';
    default: return '?';
    }
}

namespace {

// Formats one token at p: sets its length in the picture and writes it.
Step FormatToken(const char*& p, PictureWriter& out, const DateValue& date, const DateFields& f,
                 const DateCalendar* calendar, bool frequencyLetters) {
    char text[40];
    int n = -1;       // length of a whole token's text, or -1 for fields written directly
    int used = 0;     // picture characters taken
    char c = p[0];
    switch (c) {
    case 'Y':
        // Longer spellings are tested before their own prefixes throughout this switch. If "YY"
        // came first, "YYYY" would be read as two two-digit years.
        if (StartsWith(p, "YYYY") || StartsWith(p, "YEAR")) used = 4, n = NumberText(text, f.year, 4);
        else if (StartsWith(p, "YY")) used = 2, n = NumberText(text, f.year % 100, 2);
        break;
    case 'y':
        if (StartsWith(p, "yyyy") || StartsWith(p, "year")) used = 4, n = NumberText(text, f.year, 0);
        else if (StartsWith(p, "yy")) used = 2, n = NumberText(text, f.year % 100, 0);
        break;
    case 'S':
    case 's': {
        char twin = c;
        if (p[1] == twin) {
            int fraction = 0;
            // p[2] is read only once p[1] has matched, so the lookahead never passes the NUL. A
            // dot with no S after it stays in the picture as a literal.
            if (p[2] == '.')
                while (fraction < 3 && p[3 + fraction] == twin) ++fraction;
            used = 2;
            n = NumberText(text, f.seconds, c == 'S' ? 2 : 0);
            if (fraction > 0) {
                used = 3 + fraction;
                text[n++] = '.';
                // Fractions are truncated, not rounded, and then zero-padded to their width: 987
                // ms gives "9", "98" or "987", and 45 ms under "SS.SS" gives "04" after the dot.
                int scaled = fraction == 1 ? f.ms / 100 : (fraction == 2 ? f.ms / 10 : f.ms);
                n += NumberText(text + n, scaled, fraction);
            }
        } else {
            // A single S is the half-year, not seconds: months 1 to 6 give 1 and months 7 to 12
            // give 2.
            used = 1, n = NumberText(text, (f.month - 1) / 6 + 1, 0);
        }
        break;
    }
    case 'Q':
    case 'q': {
        int quarter = (f.month - 1) / 3 + 1;
        if (p[1] == 'R' || p[1] == 'r') {
            used = 2;
            // The case of the R, not of the Q, selects the form of the Roman numeral.
            n = FormatRoman(text, sizeof text, quarter, p[1] == 'r');
        } else {
            used = 1, n = NumberText(text, quarter, 0);
        }
        break;
    }
    case 'M':
    case 'm': {
        bool upper = c == 'M';
        if (p[1] == c) used = 2, n = NumberText(text, f.month, upper ? 2 : 0);
        else if (p[1] == (upper ? 'I' : 'i')) used = 2, n = NumberText(text, f.minutes, upper ? 2 : 0);
        else if (StartsWith(p, "MONTH")) used = 5, n = NameText(text, MonthName(f.month), -1, 0);
        else if (StartsWith(p, "Month")) used = 5, n = NameText(text, MonthName(f.month), -1, 1);
        else if (StartsWith(p, "month")) used = 5, n = NameText(text, MonthName(f.month), -1, 2);
        else if (StartsWith(p, "MON")) used = 3, n = NameText(text, MonthName(f.month), 3, 0);
        else if (StartsWith(p, "Mon")) used = 3, n = NameText(text, MonthName(f.month), 3, 1);
        else if (StartsWith(p, "mon")) used = 3, n = NameText(text, MonthName(f.month), 3, 2);
        else used = 1, n = NameText(text, MonthName(f.month), 1, upper ? 0 : 2);
        break;
    }
    case 'D':
        if (StartsWith(p, "DDD")) used = 3, n = NumberText(text, f.dayOfYear, 3);
        else if (StartsWith(p, "DD")) used = 2, n = NumberText(text, f.dayOfMonth, 2);
        break;
    case 'd':
        if (StartsWith(p, "ddd")) used = 3, n = NumberText(text, f.dayOfYear, 0);
        else if (StartsWith(p, "dd")) used = 2, n = NumberText(text, f.dayOfMonth, 0);
        else if (StartsWith(p, "day")) used = 3, out.Field(f.dayOfMonth, 0, kFieldOrdinal);
        break;
    case 'W':
    case 'w':
        if (StartsWith(p, "WEEKDAY")) used = 7, n = NameText(text, WeekdayName(f.weekday), -1, 0);
        else if (StartsWith(p, "Weekday")) used = 7, n = NameText(text, WeekdayName(f.weekday), -1, 1);
        else if (StartsWith(p, "weekday")) used = 7, n = NameText(text, WeekdayName(f.weekday), -1, 2);
        else if (StartsWith(p, "WDY")) used = 3, n = NameText(text, WeekdayName(f.weekday), 3, 0);
        else if (StartsWith(p, "Wdy")) used = 3, n = NameText(text, WeekdayName(f.weekday), 3, 1);
        else if (StartsWith(p, "wdy")) used = 3, n = NameText(text, WeekdayName(f.weekday), 3, 2);
        else if (p[1] == c) used = 2, n = NumberText(text, f.weekOfYear, c == 'W' ? 2 : 0);
        else used = 1, n = NumberText(text, f.weekday, 0);
        break;
    case 'B':
    case 'b':
        if (p[1] == c && p[2] == c)
            used = 3, n = NumberText(text, BusinessDayOfYear(f.year, f.dayOfYear, f.weekday), c == 'B' ? 3 : 0);
        break;
    case 'H':
    case 'h': {
        bool upper = c == 'H';
        // On the twelve-hour clock both midnight and noon show as 12: hour 0 gives 12, 12 gives 12
        // and 13 gives 1.
        int twelve = f.hours % 12 == 0 ? 12 : f.hours % 12;
        if (p[1] == c) used = 2, out.Field(f.hours, upper ? 2 : 0, upper ? kFieldZeroPad : 0);
        else if (p[1] == (upper ? 'M' : 'm')) used = 2, out.Field(twelve, upper ? 2 : 0, upper ? kFieldZeroPad : 0);
        break;
    }
    case 'A':
    case 'a': {
        // Noon and after are afternoon: 12:xx is PM.
        bool afternoon = f.hours >= 12;
        bool upper = c == 'A';
        text[0] = upper ? (afternoon ? 'P' : 'A') : (afternoon ? 'p' : 'a');
        n = 1;
        used = 1;
        if (p[1] == 'M' || p[1] == 'm') {
            text[n++] = upper ? 'M' : 'm';
            used = 2;
        }
        break;
    }
    case 'P':
    case 'p': {
        // One to three letters make one token. The upper-case form pads the period to that many
        // digits ("PP" turns 3 into "03"); the lower-case form never pads.
        int width = p[1] == c ? (p[2] == c ? 3 : 2) : 1;
        used = width;
        int year, period;
        if (!calendar || !calendar->DateToYearPeriod(date, &year, &period)) return Step::kFail;
        out.Field(period, c == 'P' ? width : 0, c == 'P' ? kFieldZeroPad : 0);
        break;
    }
    case 'F':
    case 'f': {
        used = 1;
        n = 1;
        char letter = calendar && frequencyLetters ? UnitFrequencyLetter(calendar->unit) : ':';
        text[0] = c == 'f' ? LowerAscii(letter) : letter;
        break;
    }
    default: break;
    }
    // Reached for letters that start no token and for incomplete ones such as a lone "Y" or "D".
    // Plain words in a picture therefore have to stand in square brackets.
    if (used == 0) return Step::kBadPicture;
    p += used;
    if (n >= 0 && !out.Token(text, n)) return Step::kStop;
    return Step::kDone;
}

}  // namespace

// Walks the picture once, copying bracketed text and non-letters as they are and handing each
// letter to FormatToken, which moves p past its token. Finish runs on failure too, so the buffer
// and count may then hold partial text.
bool FormatDate(const DateValue& date, const char* picture, char* buffer, int room, int* written,
                const DateCalendar* calendar, bool frequencyLetters) {
    PictureWriter out(buffer, room);
    // A negative day marks a special value rather than a calendar date: the picture is ignored,
    // and the output is "?" for missing or else the number held in ms.
    if (date.day < 0) {
        char text[16];
        int n = 0;
        if (date.IsMissing()) {
            text[n++] = '?';
        } else {
            n = std::snprintf(text, sizeof text, "%d", static_cast<int>(date.ms));
        }
        out.Token(text, n);
        out.Finish(written);
        return true;
    }
    DateFields f{};
    DayToYmd(date.day, &f.year, &f.month, &f.dayOfMonth);
    int unusedYear;
    DayToYearDay(date.day, &unusedYear, &f.dayOfYear);
    f.weekday = DayOfWeek(date.day);
    // Days 1 to 7 are week 1, day 8 starts week 2 and day 365 falls in week 53.
    f.weekOfYear = (f.dayOfYear - 1) / 7 + 1;
    // A negative ms is formatted as midnight.
    int timeMs = date.ms < 0 ? 0 : date.ms;
    MsToTime(timeMs, &f.hours, &f.minutes, &f.seconds);
    f.ms = timeMs % 1000;

    const char* p = picture ? picture : "";
    bool ok = true;
    while (*p) {
        // A full buffer ends the loop as a success, so the rest of the picture is not checked.
        // This test also guarantees the byte that Literal needs below.
        if (out.Remaining() < 1) break;
        char c = *p;
        if (c == '[') {
            const char* close = std::strchr(p + 1, ']');
            if (!close) {
                ok = false;
                break;
            }
            for (const char* q = p + 1; q < close && out.Remaining() > 0; ++q) out.Literal(*q);
            p = close + 1;
            continue;
        }
        if (!IsLetter(c)) {
            out.Literal(c);
            ++p;
            continue;
        }
        Step step = FormatToken(p, out, date, f, calendar, frequencyLetters);
        if (step == Step::kStop) break;
        if (step == Step::kFail) {
            ok = false;
            break;
        }
        if (step == Step::kBadPicture) {
            SetBadDateFormatError(picture);
            ok = false;
            break;
        }
    }
    out.Finish(written);
    return ok;
}

bool FormatDateStamp(const DateValue& date, char* buffer, int room, int* written) {
    if (date.day < 0) return FormatDate(date, "", buffer, room, written, nullptr, false);
    int at = 0;
    if (date.day != 0) {
        // Picks the longest date that fits whole; below 5 bytes the stamp fails with a count of 0
        // and the buffer untouched.
        const char* picture = room >= 10 ? "YYYY-MM-DD" : (room >= 7 ? "YYYY-MM" : (room >= 5 ? "YY-MM" : nullptr));
        if (!picture) {
            if (written) *written = 0;
            return false;
        }
        FormatDate(date, picture, buffer, room, &at, nullptr, false);
    }
    // Six bytes are the least for a blank and "hh:MI". A date shortened above never leaves that
    // much, so a time follows only a full date or, when day is 0, stands alone.
    if (date.ms > 0 && room - at > 5) {
        if (at > 0) buffer[at++] = ' ';
        int remaining = room - at;
        const char* picture = "hh:MI";
        // The limits are the lengths of the pictures, 12 and 8. With 8 to 11 bytes left, a time
        // with milliseconds drops to whole seconds, since ms % 60000 is then nonzero too.
        if (date.ms % 1000 != 0 && remaining > 11) picture = "hh:MI:SS.SSS";
        else if (date.ms % 60000 != 0 && remaining > 7) picture = "hh:MI:SS";
        int timeLength = 0;
        FormatDate(date, picture, buffer + at, remaining, &timeLength, nullptr, FrequencyLettersSetting());
        at += timeLength;
    }
    if (written) *written = at;
    if (at < room) buffer[at] = 0;
    return true;
}

bool DateValue::FormatTo(const char* picture, char* buffer, int room, int* written, const DateCalendar* calendar,
                         bool frequencyLetters) const {
    return FormatDate(*this, picture, buffer, room, written, calendar, frequencyLetters);
}

vstring& DateValue::Format(const char* picture, const DateCalendar* calendar, bool frequencyLetters) const {
    if (!picture) {
        bool dayFirst = DateFormatSetting() != 0;
        // Without a picture the time is shown only as far as it is needed, and milliseconds are
        // never shown. The lower-case tokens do not pad, so 5 March 2024 reads "5/3/2024" day
        // first and "3/5/2024" month first.
        if (ms <= 0) picture = dayFirst ? "dd/mm/yyyy" : "mm/dd/yyyy";
        else if (ms % 60000 == 0) picture = dayFirst ? "dd/mm/yyyy hh:MI" : "mm/dd/yyyy hh:MI";
        else picture = dayFirst ? "dd/mm/yyyy hh:MI:SS" : "mm/dd/yyyy hh:MI:SS";
    }
    char* buffer = GetThreadTextBuffer();
    vstring& result = NextTempString();
    int written = 0;
    // Any failure returns an empty string, discarding partial output; the result alone does not
    // tell it from an empty picture.
    if (!buffer || !FormatDate(*this, picture, buffer, ScratchBufferSize(), &written, calendar, frequencyLetters)) {
        result.Clear();
        return result;
    }
    result.AssignFromBytes(buffer, written);
    return result;
}
