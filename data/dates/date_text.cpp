// Tokenizing and interpreting free-form date text.
#include "data/dates/date_text.h"

#include <cstring>

#include "core/text/text_case.h"
#include "data/dates/date_calendar.h"
#include "data/dates/date_kinds.h"
#include "data/dates/date_settings.h"

namespace {

// Turns free-form text into a date in two stages. TokenizeDateText only splits the text into
// numbers, month names and a time, without deciding which number is the year. ParseDateText then
// picks a reading from the number of parts, their digit counts, the separator, the flag bits and
// the calendar, and also reports the unit of what was written, such as a quarter or a minute.
// ParseDate uses that unit to move a date to the end of its period.
inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The test for 0 is needed because strchr also finds the terminating zero of its string, so the
// end of the text would pass as a unit letter.
inline bool IsUnitLetter(char c) { return c != 0 && std::strchr("AYSQMTFWDBHU", c >= 'a' ? c - 32 : c) != nullptr; }

// Holds no position; the callers keep their own indexes and can look ahead without having to go
// back. At gives 0 outside the text, so tests one or two characters ahead need no length check.
class Scanner {
public:
    Scanner(const char* text, int length) : text_(text), length_(length) {}
    char At(int i) const { return i >= 0 && i < length_ ? text_[i] : 0; }
    int length() const { return length_; }
    const char* From(int i) const { return text_ + i; }
    int SkipBlanks(int i) const {
        while (i < length_ && text_[i] == ' ') ++i;
        return i;
    }
    // A run of digits at i (value capped so that long runs do not overflow).
    int Digits(int i, long long* value) const {
        int count = 0;
        long long result = 0;
        while (i + count < length_ && IsDigit(text_[i + count])) {
            // Digits past the cap are still counted, so the caller moves over the whole run
            // although the value stops growing.
            if (result < 1000000000000LL) result = result * 10 + (text_[i + count] - '0');
            ++count;
        }
        *value = result;
        return count;
    }

private:
    const char* text_;
    int length_;
};

const char* OrdinalSuffixOf(long long value) {
    // The teens of each hundred take "th": 11 and 112 do, while 21 takes "st".
    if (value % 100 >= 10 && value % 100 <= 19) return "th";
    switch (value % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
    }
}

// am (1) or pm (2) written directly at i in one of the accepted forms.
int MarkerAt(const Scanner& s, int i) {
    char a = s.At(i), m = s.At(i + 1);
    if ((a == 'a' || a == 'A' || a == 'p' || a == 'P') && (m == 'm' || m == 'M')) {
        if (a >= 'a' && m == 'M') return 0;  // "aM" and "pM" are not markers
        return a == 'a' || a == 'A' ? 1 : 2;
    }
    return 0;
}

// Hours on the 12-hour clock made into the 24-hour clock.
int ApplyMarker(int hours, int marker) {
    // Any marker other than 1 counts as pm, so callers make sure there is one. 12 am gives 0, 12
    // pm stays 12, 3 pm gives 15.
    if (marker == 1) return hours == 12 ? 0 : hours;
    return hours == 12 ? 12 : hours + 12;
}

}  // namespace

unsigned DefaultDateTextFlags() { return DateFormatSetting() == 0 ? 0x4000012u : 0x4000024u; }

// Date parts go to parts[0] to parts[2] and the time to parts[3] onwards, so a count above 3 means
// that a time is present. digits holds the length of each number, or -1 for a month name. used is
// -1 when the text cannot be a date at all, and 0 when it does not start with one. A time on its
// own gets the date parts 1, 1, 1 in front.
DateTokens TokenizeDateText(const char* text, int length, bool allowBlanks) {
    DateTokens tokens;
    if (!text) text = "";
    if (length < 0) length = static_cast<int>(std::strlen(text));
    Scanner s(text, length);
    int at = 0;
    int end = 0;  // just after the last part read
    bool separatorFixed = false;
    // Date parts.
    while (tokens.count < 3) {
        char c = s.At(at);
        if (IsDigit(c)) {
            long long value;
            int digits = s.Digits(at, &value);
            at += digits;
            if (digits <= 2) {
                // An ordinal suffix is dropped when it fits the number: "4th" is read as 4, but in
                // "4st" the letters are left in place.
                const char* suffix = OrdinalSuffixOf(value);
                if (LowerAscii(s.At(at)) == suffix[0] && LowerAscii(s.At(at + 1)) == suffix[1]) at += 2;
            }
            // Cut to the largest int, so that an overlong number cannot wrap round to a plausible
            // one.
            tokens.parts[tokens.count] = static_cast<int>(value > 2147483647LL ? 2147483647LL : value);
            tokens.digits[tokens.count] = digits;
        } else if (IsLetter(c)) {
            int used;
            int month = ParseMonthName(s.From(at), length - at, &used);
            if (month < 0) break;
            // A second month name makes the whole text invalid instead of ending the date before
            // it.
            if (tokens.sawMonthName) {
                tokens.used = -1;
                return tokens;
            }
            tokens.sawMonthName = true;
            at += used;
            tokens.parts[tokens.count] = month;
            tokens.digits[tokens.count] = -1;
        } else {
            break;
        }
        ++tokens.count;
        // Remembers the end of the last complete part. The look ahead below may pass blanks or a
        // separator that turn out not to belong to the date.
        end = at;
        if (tokens.count == 3) break;
        // Between parts: blanks, one optional comma, blanks.
        int next = at;
        // A comma is accepted only where blanks are, so "July 4, 2001" needs allowBlanks.
        if (allowBlanks) {
            next = s.SkipBlanks(next);
            if (s.At(next) == ',') next = s.SkipBlanks(next + 1);
        }
        if (next >= length) break;
        char sep = s.At(next);
        char found;
        int after;
        // A digit or two letters in a row start the next part without a separator, as in "4 July".
        // A letter followed by something else may be a unit letter, as the Q in "2001Q3", and is
        // tried further down.
        if (IsDigit(sep) || (IsLetter(sep) && IsLetter(s.At(next + 1)))) {
            found = 0;
            after = next;
        } else if (sep == '/' || sep == '-') {
            found = sep;
            after = next + 1;
        } else if (!tokens.sawMonthName && (sep == ':' || sep == '.' || (IsLetter(sep) && IsUnitLetter(sep)))) {
            // Unit letters are stored in uppercase, so that "2001q3" and "2001Q3" give the same
            // separator.
            found = sep >= 'a' && sep <= 'z' ? static_cast<char>(sep - 32) : sep;
            after = next + 1;
        } else {
            break;
        }
        bool isPeriod = found == ':' || found == '.' || IsLetter(found);
        if (separatorFixed) {
            // Both gaps must use the same separator: "2001-07/04" stops after 2001 and 07 and
            // leaves "/04" unread.
            if (found != tokens.separator) break;
            if (isPeriod) {
                // A period separator repeats only as ":" in a time such as 10:30:15.
                if (found != ':' || tokens.sawMonthName || tokens.digits[tokens.count - 1] > 2 ||
                    tokens.digits[0] > 2)
                    break;
            }
        }
        if (allowBlanks && found != 0) after = s.SkipBlanks(after);
        char following = s.At(after);
        // A period separator needs a number after it; "2001.July" is refused as a whole.
        if (isPeriod && IsLetter(following)) {
            tokens.used = -1;
            return tokens;
        }
        // A separator with no part after it is not consumed, so "2001-" gives one part and used =
        // 4.
        if (!IsDigit(following) && !(IsLetter(following) && found != 0 && !isPeriod) &&
            !(IsLetter(following) && found == 0)) {
            break;
        }
        tokens.separator = found;
        separatorFixed = true;
        at = after;
    }
    // Goes back to the end of the last part, giving up what was only looked at.
    at = end;
    if (tokens.count == 0) {
        tokens.used = 0;
        return tokens;
    }
    // A single number counts as joined too, so that "3pm" is read as a time like "3:15pm".
    bool colonJoined = tokens.count == 1 || (tokens.separator == ':' && !tokens.sawMonthName);
    // A bare time with am or pm written directly after it.
    int marker = MarkerAt(s, at);
    if (colonJoined && marker != 0 && tokens.parts[0] <= 12 && !tokens.sawMonthName) {
        int timeParts = tokens.count;
        // Copies the numbers before the date parts are overwritten below. "10:30pm" becomes 22,
        // 30, 0 in parts 3 to 5, with a count of 2 + 3 = 5.
        for (int i = 0; i < 3; ++i) tokens.parts[3 + i] = i < timeParts ? tokens.parts[i] : 0;
        tokens.parts[3] = ApplyMarker(tokens.parts[3], marker);
        tokens.parts[0] = tokens.parts[1] = tokens.parts[2] = 1;
        // Four digits make ParseDateText take the 1 as the full year 1; with one or two it would
        // be given a century.
        tokens.digits[0] = 4;
        tokens.digits[1] = tokens.digits[2] = 1;
        tokens.count += 3;
        tokens.used = at + 2;
        return tokens;
    }
    int timeCount = 0;
    int time[4] = {0, 0, 0, 0};
    // Two numbers joined by ":" are left as they are, since "10:30" may also be a year and a
    // period; ParseDateText decides that by its flags.
    if (tokens.count == 3 && tokens.separator == ':' && !tokens.sawMonthName) {
        // Three numbers joined by ":" are a time of day.
        for (int i = 0; i < 3; ++i) time[i] = tokens.parts[i];
        timeCount = 3;
        tokens.parts[0] = tokens.parts[1] = tokens.parts[2] = 1;
        tokens.digits[0] = 4;
        tokens.digits[1] = tokens.digits[2] = 1;
    } else if (tokens.count == 3) {
        // A time after the date: optional "T", up to three numbers of at
        // most two digits joined by ":".
        int next = at;
        if (allowBlanks) next = s.SkipBlanks(next);
        // The "T" is optional and is consumed only if a number follows, because timeEnd moves on
        // after a number and not before.
        if (s.At(next) == 'T' || s.At(next) == 't') next = allowBlanks ? s.SkipBlanks(next + 1) : next + 1;
        int timeEnd = at;
        while (timeCount < 3) {
            long long value;
            int digits = s.Digits(next, &value);
            // A run of three or more digits is not a time part. The position then stays after the
            // last good number, before any colon.
            if (digits == 0 || digits > 2) break;
            time[timeCount++] = static_cast<int>(value);
            next += digits;
            timeEnd = next;
            int colon = allowBlanks ? s.SkipBlanks(next) : next;
            // A colon with no usable number after it stays unread for the same reason.
            if (timeCount == 3 || s.At(colon) != ':') break;
            next = allowBlanks ? s.SkipBlanks(colon + 1) : colon + 1;
        }
        at = timeEnd;
    }
    // A fraction is accepted only after hours, minutes and seconds, and a point without a digit
    // after it is left alone.
    if (timeCount == 3 && s.At(at) == '.' && IsDigit(s.At(at + 1))) {
        long long value;
        int digits = s.Digits(at + 1, &value);
        long long scaled = value;
        // Scales the fraction to milliseconds: ".5" becomes 500, and ".1234" is cut to 123 without
        // rounding.
        for (int i = digits; i < 3; ++i) scaled *= 10;
        for (int i = digits; i > 3; --i) scaled /= 10;
        time[3] = static_cast<int>(scaled);
        timeCount = 4;
        at += 1 + digits;
    }
    if (timeCount > 0) {
        int next = allowBlanks ? s.SkipBlanks(at) : at;
        char a = LowerAscii(s.At(next));
        // Here the "m" may be missing and blanks may come first, unlike the marker written
        // directly after a bare time above.
        if (a == 'a' || a == 'p') {
            int markerKind = a == 'a' ? 1 : 2;
            if (time[0] > 12) {
                // An hour past noon with a marker keeps only the hour.
                timeCount = 1;
            } else {
                time[0] = ApplyMarker(time[0], markerKind);
                at = next + 1;
                if (LowerAscii(s.At(at)) == 'm') ++at;
                // A count of -1 gets a lone hour past the next test, which would drop it, and is
                // turned back into 1 after it. So "2001-07-04 3 pm" keeps hour 15.
                if (timeCount == 1) timeCount = -1;  // hours alone, kept because of the marker
            }
        }
        // With the time dropped, the position returns to the end of the date: "2001-07-04 10"
        // gives three parts and used = 10. An hour above 12 followed by a marker arrives here with
        // a count of 1 as well.
        if (timeCount == 1) {
            // Hours alone without a marker are not a time.
            timeCount = 0;
            at = end;
        }
        if (timeCount == -1) timeCount = 1;
        for (int i = 0; i < timeCount; ++i) tokens.parts[3 + i] = time[i];
        if (timeCount > 0) tokens.count = 3 + timeCount;
    }
    tokens.used = at;
    return tokens;
}

namespace {

// Returns false so that callers can fail in one statement. The unit and count outputs keep the
// values set at the start of ParseDateText.
bool Fail(DateValue* date, int* consumed) {
    *date = DateValue::Missing();
    if (consumed) *consumed = 0;
    return false;
}

// Takes tabs as blanks too, while the Scanner skips only spaces. An empty range is blank.
bool Blank(const char* text, int length) {
    for (int i = 0; i < length; ++i)
        if (text[i] != ' ' && text[i] != '\t') return false;
    return true;
}

// Year and period by the flag bits; false when no bit chooses a reading.
bool YearPeriodByFlags(unsigned flags, int year, int period, DateValue* date, int* unit) {
    // The first bit set wins, in the order quarter, month, half year, week, day of year. True
    // means only that a bit was found: a period out of range gives true with a missing date, so
    // the caller has to test the date as well. When no bit is set, *date and *unit are left alone.
    DateValue result;
    bool ok;
    if (flags & kTextYearQuarter) ok = result.SetFromParts(kKindYearQuarterDay, year, period, 1, true), *unit = kUnitQuarter;
    else if (flags & kTextYearMonth) ok = result.SetFromParts(kKindYearMonthDay, year, period, 1, true), *unit = kUnitMonth;
    else if (flags & kTextYearHalf) ok = result.SetFromParts(kKindYearHalfDay, year, period, 1, true), *unit = kUnitHalfYear;
    else if (flags & kTextYearWeek) ok = result.SetFromParts(kKindYearWeekWeekday, year, period, 1, true), *unit = kUnitWeek;
    else if (flags & kTextYearDayOfYear) ok = result.SetFromParts(kKindYearDayOfYear, year, period, 1, true), *unit = kUnitDay;
    else return false;
    *date = ok ? result : DateValue::Missing();
    return true;
}

}  // namespace

// Outputs for the unit and count are written only on success; until then they hold kUnitNone and
// 1. As with pictures, passing consumed allows text after the date, and passing null demands that
// only blanks follow.
bool ParseDateText(const char* text, int length, int* consumed, bool allowBlanks, const DateCalendar* calendar,
                   unsigned flags, DateValue* date, int* periodUnit, int* periodCount) {
    int unitOut = kUnitDay, countOut = 1;
    if (periodUnit) *periodUnit = kUnitNone;
    if (periodCount) *periodCount = 1;
    if (!text) text = "";
    if (length < 0) length = static_cast<int>(std::strlen(text));
    if (Blank(text, length)) return Fail(date, consumed);
    int start = 0;
    while (start < length && (text[start] == ' ' || text[start] == '\t')) ++start;
    DateTokens tokens = TokenizeDateText(text + start, length - start, allowBlanks);
    if (tokens.used < 0) return Fail(date, consumed);
    // Text that is not blank but starts with neither a number nor a month name gives true with a
    // missing date, no unit and nothing consumed. Callers cannot take true to mean that there is a
    // date.
    if (tokens.count == 0) {
        *date = DateValue::Missing();
        if (consumed) *consumed = 0;
        return true;
    }
    // The tokenizer started after the leading blanks, so they are added back to the count.
    int used = start + tokens.used;
    if (!consumed && !Blank(text + used, length - used)) return Fail(date, consumed);
    const int* p = tokens.parts;
    const int* digits = tokens.digits;
    // The count includes the time parts, which must not affect the choice of the date form.
    int dateCount = tokens.count > 3 ? 3 : tokens.count;
    DateValue result;
    int day = -1;
    if (dateCount == 1) {
        if (tokens.sawMonthName) return Fail(date, consumed);
        long long value = p[0];
        // For an undated calendar the number is not a date: the day stays -1 and the number goes
        // into ms.
        if (calendar && calendar->unit == kUnitUndated) {
            if (value > kMsPerDay) return Fail(date, consumed);
            result = DateValue(-1, static_cast<int>(value));
            unitOut = kUnitUndated;
        } else if (flags & (kTextYearQuarter | kTextYearMonth | kTextYearHalf | kTextYearWeek | kTextYearDayOfYear)) {
            // One number holds year and period, and the period takes the last digits: one for a
            // quarter or half year, two for a month or week, three for a day of the year. So 20013
            // is quarter 3 of 2001, and 2001185 is day 185. The bits are tried in the same order
            // as in YearPeriodByFlags.
            int kind, unit;
            int year, period;
            if (flags & kTextYearQuarter) kind = kKindYearQuarterDay, unit = kUnitQuarter, year = p[0] / 10, period = p[0] % 10;
            else if (flags & kTextYearMonth) kind = kKindYearMonthDay, unit = kUnitMonth, year = p[0] / 100, period = p[0] % 100;
            else if (flags & kTextYearHalf) kind = kKindYearHalfDay, unit = kUnitHalfYear, year = p[0] / 10, period = p[0] % 10;
            else if (flags & kTextYearWeek) kind = kKindYearWeekWeekday, unit = kUnitWeek, year = p[0] / 100, period = p[0] % 100;
            else kind = kKindYearDayOfYear, unit = kUnitDay, year = p[0] / 1000, period = p[0] % 1000;
            if (!result.SetFromParts(kind, year, period, 1, true)) return Fail(date, consumed);
            unitOut = unit;
        } else {
            int n = digits[0];
            int v = p[0];
            bool ok = false;
            // Up to four digits are a year alone and give its 1 January; "01" becomes 2001 first.
            if (n <= 4) {
                ok = YmdToDay(n <= 2 ? ExpandTwoDigitYear(v) : v, 1, 1, false, &day);
                unitOut = kUnitYear;
            } else if (n <= 6 && (flags & kTextYearMonth)) {
                ok = YmdToDay(ExpandTwoDigitYear(v / 100), v % 100, 1, false, &day);
                unitOut = kUnitMonth;
            } else if (n == 6) {
                // Six digits split into pairs: 070401 with month first is 4 July 2001, and so is
                // 040701 with day first. With none of the three order bits ok stays false and the
                // text is refused.
                int a = v / 10000, b = v / 100 % 100, c = v % 100;
                if (flags & kTextMonthFirst) ok = YmdToDay(ExpandTwoDigitYear(c), a, b, false, &day);
                else if (flags & kTextDayFirst) ok = YmdToDay(ExpandTwoDigitYear(c), b, a, false, &day);
                else if (flags & kTextYearFirst) ok = YmdToDay(ExpandTwoDigitYear(a), b, c, false, &day);
            } else if (n == 7 || n == 8) {
                // MMDDYYYY or DDMMYYYY by the order, YYYYMMDD without one.
                // Eight digits whose first two cannot open the ordered
                // reading (a month 01-12, a day 01-31) are YYYYMMDD when they
                // are one, so that "20010704" is 4 July 2001 also with month
                // first; a date that the order gives is never reread.
                const int lead = v / 1000000, middle = v / 10000 % 100, lastFour = v % 10000;
                const bool monthFirst = (flags & kTextMonthFirst) != 0, dayFirst = (flags & kTextDayFirst) != 0;
                if (monthFirst) ok = YmdToDay(lastFour, lead, middle, false, &day);
                else if (dayFirst) ok = YmdToDay(lastFour, middle, lead, false, &day);
                // Only the leading pair decides about the second reading. With month first,
                // 02302001 has lead 2, which fits, so it is never tried as YYYYMMDD, whatever the
                // first reading gave.
                const bool leadFitsOrder = lead >= 1 && lead <= (monthFirst ? 12 : 31);
                if (!(monthFirst || dayFirst) || (n == 8 && !leadFitsOrder))
                    ok = YmdToDay(v / 10000, v / 100 % 100, v % 100, false, &day);
            }
            if (!ok) return Fail(date, consumed);
            result = DateValue(day, 0);
        }
    } else if (dateCount == 2) {
        if (tokens.sawMonthName) {
            // A negative digit count tells which part is the name. The number beside it is always
            // the year, never a day: "July 4" is July 2004.
            int month = digits[0] < 0 ? p[0] : p[1];
            int yearIndex = digits[0] < 0 ? 1 : 0;
            int year = digits[yearIndex] <= 2 ? ExpandTwoDigitYear(p[yearIndex]) : p[yearIndex];
            if (!YmdToDay(year, month, 1, false, &day)) return Fail(date, consumed);
            result = DateValue(day, 0);
            unitOut = kUnitMonth;
        } else if ((flags & kTextColonIsTime) && tokens.separator == ':') {
            int ms;
            if (!TimeToMs(p[0], p[1], 0, 0, &ms)) return Fail(date, consumed);
            // A time without a date is placed on day 0, so that the value has a day and is not
            // undated.
            result = DateValue(0, ms);
            unitOut = kUnitMinute;
        } else {
            // The year comes first, as in "2001Q3", unless the flags put the period first, as in
            // "3Q2001".
            int yearIndex = (flags & kTextPeriodFirst) ? 1 : 0;
            int year = digits[yearIndex] <= 2 ? ExpandTwoDigitYear(p[yearIndex]) : p[yearIndex];
            int period = p[1 - yearIndex];
            char sep = tokens.separator;
            // A letter in the text names the unit and outranks the flags; the calendar is asked
            // last, when neither the letter nor a flag bit gives a reading.
            if (IsLetter(sep)) {
                int unit = ParseDateUnit(&sep, 1);
                if (!PeriodOfYearToDate(year, unit, period, &result)) return Fail(date, consumed);
                unitOut = unit;
            } else if (!YearPeriodByFlags(flags, year, period, &result, &unitOut)) {
                if (!calendar || calendar->unit == kUnitUndated ||
                    !calendar->YearPeriodToDate(year, period, false, false, &result))
                    return Fail(date, consumed);
                unitOut = calendar->unit;
                // A calendar period may span several units, so its step is passed on for ParseDate
                // to find the end.
                countOut = calendar->step;
            }
            // Catches a period that a flag bit chose but that does not exist in the year, for
            // which YearPeriodByFlags returns true.
            if (result.IsMissing()) return Fail(date, consumed);
        }
    } else {
        int year, month, dayOfMonth;
        if (tokens.sawMonthName) {
            int monthIndex = digits[0] < 0 ? 0 : (digits[2] < 0 ? 2 : 1);
            month = p[monthIndex];
            // a and c are the two number positions in text order: 1 and 2 when the name is first,
            // 0 and 2 when it is in the middle, 0 and 1 when it is last.
            int a = monthIndex == 0 ? 1 : 0;
            int c = monthIndex == 0 ? 2 : (monthIndex == 2 ? 1 : 2);
            // The year is normally the later number. It is the first when only that one has three
            // or more digits, as in "2001 July 4", or when the name is in the middle and the flags
            // put the year first.
            bool yearFirst = (digits[a] >= 3 && digits[c] < 3) || (monthIndex == 1 && (flags & kTextYearFirst));
            int yearIndex = yearFirst ? a : c;
            int dayIndex = yearFirst ? c : a;
            year = digits[yearIndex] <= 2 ? ExpandTwoDigitYear(p[yearIndex]) : p[yearIndex];
            dayOfMonth = p[dayIndex];
        } else if ((flags & kTextColonIsTime) && tokens.separator == ':' && tokens.count == 3) {
            int ms;
            if (!TimeToMs(p[0], p[1], p[2], 0, &ms)) return Fail(date, consumed);
            result = DateValue(0, ms);
            year = month = dayOfMonth = 0;
        } else if (digits[0] >= 3) {
            // A long first number is the year whatever the order flags say. The placeholder date
            // 1, 1, 1 of a bare time also comes through here, as its first digit count is 4.
            year = p[0], month = p[1], dayOfMonth = p[2];
        } else if (digits[2] <= 2) {
            // With short numbers at both ends only the flags can tell: 07/04/01 is 4 July 2001
            // with month first, 7 April 2001 with day first, and 1 April 2007 with neither.
            if (flags & kTextMonthFirst) year = ExpandTwoDigitYear(p[2]), month = p[0], dayOfMonth = p[1];
            else if (flags & kTextDayFirst) year = ExpandTwoDigitYear(p[2]), month = p[1], dayOfMonth = p[0];
            else year = ExpandTwoDigitYear(p[0]), month = p[1], dayOfMonth = p[2];
        } else if (flags & (kTextMonthFirst | kTextMonthFirstLongYear)) {
            year = p[2], month = p[0], dayOfMonth = p[1];
        } else {
            // Day before month is the default when a long year stands last: 4/7/2001 is 4 July.
            year = p[2], month = p[1], dayOfMonth = p[0];
        }
        // result is still missing unless a branch above has already filled it with a time; only
        // then are year, month and day in use.
        if (result.IsMissing()) {
            if (!YmdToDay(year, month, dayOfMonth, false, &day)) return Fail(date, consumed);
            result = DateValue(day, 0);
            unitOut = kUnitDay;
        } else {
            unitOut = kUnitSecond;
        }
    }
    if (tokens.count > 3) {
        int timeParts = tokens.count - 3;
        int ms;
        // Parts that were not written count as 0, and a value out of range fails the whole text,
        // even when its date is good.
        if (!TimeToMs(p[3], timeParts > 1 ? p[4] : 0, timeParts > 2 ? p[5] : 0, timeParts > 3 ? p[6] : 0, &ms))
            return Fail(date, consumed);
        result.ms = ms;
        // The smallest part written sets the unit: "2001-07-04 10:30" has two time parts and is a
        // minute, so its end is 10:30:59.999.
        static const int kUnits[] = {kUnitHour, kUnitMinute, kUnitSecond, kUnitMillisecond};
        unitOut = kUnits[timeParts - 1];
    }
    *date = result;
    if (consumed) *consumed = used;
    if (periodUnit) *periodUnit = unitOut;
    if (periodCount) *periodCount = countOut;
    return true;
}

// With atEnd the date moves to the last millisecond of the period that was written, by adding the
// period and taking one millisecond off. "2001Q3" starts on 1 July, moves to 1 October and ends on
// 30 September at 23:59:59.999. Undated numbers and missing dates are left as they are.
bool ParseDate(DateValue* date, const char* text, int length, int* consumed, bool allowBlanks, bool atEnd,
               const DateCalendar* calendar, unsigned flags) {
    int unit, count;
    if (!ParseDateText(text, length, consumed, allowBlanks, calendar, flags, date, &unit, &count)) return false;
    if (atEnd && unit != kUnitUndated && !date->IsMissing()) {
        if (date->day >= 0) {
            // Kept from before the addition, so that the range test after a failed one looks at
            // the date as it was read.
            const DateValue start = *date;
            if (!DateAddUnits(*date, unit, count)) {
                // A period that reaches past 31 December 9999 (the last
                // day itself, or 9999Q4) ends on that day's last
                // millisecond: there is no next period to count back from.
                if (start.day < 0 || start.day > kLastValidDay) return false;
                // Returns at once, since this is already the last millisecond and the step below
                // would take off another.
                date->day = kLastValidDay;
                date->ms = kMsPerDay - 1;
                return true;
            }
        }
        DateAddUnits(*date, kUnitRawMillisecond, -1);
    }
    return true;
}
