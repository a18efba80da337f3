// The plain sample range: frequency functions, constructors, calendar set-up,
// observation labels and tokens, and the date texts of ranges.
#include "data/samples/vsample.h"

#include <cstdlib>
#include <cstring>

#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/vstring.h"
#include "data/dates/date_picture.h"
#include "data/dates/date_settings.h"
#include "data/dates/date_text.h"
#include "data/samples/sample.h"
#include "core/text/error_codes.h"

namespace {

// Highest frequency code covered by the lookup tables in this file. A new code beyond it needs an
// entry in each of those tables, or the guards treat it as unknown.
constexpr int kMaxFrequency = kFrequencySemiannual;

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The signed integer after a keyword of length n; 0 when the token is at
// most one character longer than the keyword ("@FIRST5" carries none).
long long KeywordOffset(const char* token, int n) {
    // For "@FIRST+2" with n = 6 the length 8 passes the test, and the conversion starts at the
    // sign, giving 2.
    int length = static_cast<int>(std::strlen(token));
    if (length <= n + 1) return 0;
    return std::strtoll(token + n, nullptr, 10);
}

}  // namespace

char FrequencyLetter(int frequency) {
    static const char kLetters[] = {'A', 'Q', 'M', 'W', 'D', '7', 'U', 'S'};
    if (frequency < 0 || frequency > kMaxFrequency) {
        SetError(kErrorInternal);
        return 0;
    }
    return kLetters[frequency];
}

// Ranks the codes from the longest period to the shortest, with undated last. The codes themselves
// are not in that order, since semiannual has the last code but rank 1. An unknown code gives -1.
int FrequencyOrder(int frequency) {
    static const int kOrders[] = {0, 2, 3, 4, 5, 6, 7, 1};
    return frequency >= 0 && frequency <= kMaxFrequency ? kOrders[frequency] : -1;
}

// The inverse of FrequencyOrder: rank 2 gives quarterly, which ranks 2 there. The two tables must
// be changed together.
int FrequencyFromOrder(int order) {
    static const int kFrequencies[] = {kFrequencyAnnual,  kFrequencySemiannual, kFrequencyQuarterly,
                                       kFrequencyMonthly, kFrequencyWeekly,     kFrequencyDaily5,
                                       kFrequencyDaily7,  kFrequencyUndated};
    return order >= 0 && order <= 7 ? kFrequencies[order] : kFrequencyNone;
}

// Looks at the first character only and expects a capital. A null or empty text, like an unknown
// letter, gives kFrequencyNone without raising an error.
int FrequencyFromLetter(const char* text) {
    switch (text ? text[0] : 0) {
    case '5':
    case 'D': return kFrequencyDaily5;
    case '7': return kFrequencyDaily7;
    case 'A': return kFrequencyAnnual;
    case 'M': return kFrequencyMonthly;
    case 'Q': return kFrequencyQuarterly;
    case 'S': return kFrequencySemiannual;
    case 'U': return kFrequencyUndated;
    case 'W': return kFrequencyWeekly;
    default: return kFrequencyNone;
    }
}

// Any frequency without a year-and-period form gets a full date, with the day first when dateOrder
// is not zero.
const char* DisplayPicture(int frequency, int dateOrder) {
    switch (frequency) {
    case kFrequencyAnnual: return "YYYY";
    case kFrequencySemiannual: return "YYYYFS";
    case kFrequencyQuarterly: return "YYYYFQ";
    case kFrequencyMonthly: return "YYYYFMM";
    default: return dateOrder ? "DD/MM/YYYY" : "MM/DD/YYYY";
    }
}

unsigned DateTextFlagsOfOrder(int dateOrder) { return dateOrder ? 0x4000024u : 0x4000012u; }

// Returns the date just as it was parsed, whereas ParseCalendarPeriodText also moves it to the
// start or end of its period. Both raise the illegal date error and return a missing date on
// failure.
DateValue ParseCalendarDateText(const DateCalendar& calendar, const char* text, int dateOrder) {
    DateValue date;
    if (!ParseDate(&date, text, -1, nullptr, false, false, &calendar, DateTextFlagsOfOrder(dateOrder)) ||
        date.IsMissing()) {
        SetErrorWithChars(kErrorIllegalDate, "", text);
        return DateValue::Missing();
    }
    return date;
}

DateValue ParseCalendarPeriodText(const DateCalendar& calendar, const char* text, bool atEnd, int dateOrder) {
    DateValue date;
    if (!ParseDate(&date, text, -1, nullptr, false, atEnd, &calendar, DateTextFlagsOfOrder(dateOrder)) ||
        date.IsMissing()) {
        SetErrorWithChars(kErrorIllegalDate, "", text);
        return DateValue::Missing();
    }
    return calendar.ConvertDate(date, false, atEnd);
}

// --- construction ------------------------------------------------------------------

vsample::vsample() { InitCalendar(kFrequencyUndated, "1", DateFormatSetting()); }

// The delegated constructor sets up an undated calendar first. With n = 0, last becomes -1, which
// is how an empty range looks throughout.
vsample::vsample(int n) : vsample() {
    count = included = n;
    last = n - 1;
}

vsample::vsample(const vsample& other) : basedate() { *this = other; }

vsample& vsample::operator=(const vsample& other) {
    if (this == &other) return *this;
    frequency = other.frequency;
    // A source without a frequency has no calendar worth taking, so this object keeps its own
    // while the frequency and the bounds are still copied.
    if (other.frequency != kFrequencyNone) calendar = other.calendar;
    first = other.first;
    last = other.last;
    count = other.count;
    gaps = other.gaps;
    included = other.included;
    return *this;
}

// Covers the same span at another frequency by converting the start of the period just after the
// range into an index, which is then the count. For 1990Q1 to 1991Q4 at annual frequency that
// start is in 1992, index 2, so count is 2.
vsample::vsample(int newFrequency, const vsample& range) {
    SetFromUnitAndDate(FrequencyToDateUnit(newFrequency), range.GetPeriodStart(range.first));
    DateValue after = range.GetPeriodStart(static_cast<long long>(range.last) + 1);
    count = included = after.IsMissing() ? 0 : static_cast<int32_t>(calendar.DateToIndex(after, false));
    last = count - 1;
}

vsample::vsample(int newFrequency, const DateValue& startDate, const DateValue& endDate) {
    SetFromUnitAndDate(FrequencyToDateUnit(newFrequency), startDate);
    // The end date belongs to the range, so its index is last and not count. A missing end gives
    // -1 and therefore an empty range.
    last = endDate.IsMissing() ? -1 : static_cast<int32_t>(calendar.DateToIndex(endDate, false));
    count = included = last + 1;
}

vsample::~vsample() = default;

// --- range operations ------------------------------------------------------------------

const unsigned char* vsample::GetMask(long long) const {
    // Every observation of a plain range is included, so one shared byte answers for any index.
    // Callers may read only that byte and not step on to its neighbours.
    static const unsigned char kIncluded = 1;
    return &kIncluded;
}

// The caller owns the result. A negative section means the whole range; otherwise the span is
// built as a masked sample, which ReduceToRange deletes and replaces by a plain range when the
// mask carries no information.
vsample* vsample::CopySpan(int section, bool allSections) const {
    if (section < 0) return new vsample(*this);
    return ReduceToRange(MakeSpanSample(section, allSections));
}

sample* vsample::MakeSpanSample(int section, bool allSections) const {
    sample whole(*this);
    return whole.MakeSpanSample(section, allSections);
}

sample* vsample::MakeSectionSample(int section) const {
    sample whole(*this);
    return whole.MakeSectionSample(section);
}

// A plain range has no sections, so the same bounds answer for any section number.
bool vsample::GetBounds(int, int* firstObs, int* lastObs) const {
    *firstObs = first;
    *lastObs = last;
    return true;
}

// Changes only the length: the calendar and first stay as they are, and every observation counts
// as included.
void vsample::SetObsCount(int n) {
    count = included = n;
    last = n - 1;
}

// The index is not limited to the range, so "@LAST+3" gives count + 2. Zero is also returned on an
// error, so callers have to look at ErrorPending.
long long vsample::ParseObsToken(vstring& token, int dateOrder, bool atEnd) {
    token.Unquote();
    token.ToUpper();
    const char* t = token.c_str();
    long long result;
    if (StartsWith(t, "@FIRST")) {
        // "@FIRSTALL" begins with "@FIRST" too, so the longer keyword is tested to skip the right
        // number of characters; the offset would otherwise be read from "ALL" and come out as 0.
        result = KeywordOffset(t, StartsWith(t, "@FIRSTALL") ? 9 : 6);
        if (ErrorPending()) return 0;
    } else if (StartsWith(t, "@LAST")) {
        result = count - 1 + KeywordOffset(t, StartsWith(t, "@LASTALL") ? 8 : 5);
        if (ErrorPending()) return count - 1;
    } else {
        DateValue date = ParseCalendarPeriodText(calendar, t, atEnd, dateOrder);
        if (ErrorPending()) return 0;
        return calendar.DateToIndex(date, false);
    }
    // Only keyword tokens are replaced by the label they stand for: with annual data from 1990,
    // "@FIRST+2" becomes "1992". Date tokens have already returned above.
    token = FormatObsLabel(result, 0, 0, DateFormatSetting(), FrequencyLettersSetting());
    return result;
}

// --- frequency queries ------------------------------------------------------------------

int vsample::GetDateKind() const {
    // Says how many parts a date needs: 0 for a single number, 1 for a year and a period, 2 for
    // year, month and day. ObsToDateParts relies on it to decide how much it writes.
    static const int kKinds[] = {0, 1, 1, 2, 2, 2, 0, 1};
    return frequency >= 0 && frequency <= kMaxFrequency ? kKinds[frequency] : 2;
}

int vsample::GetSeasonalFrequency() const {
    static const int kSeasons[] = {1, 4, 12, 5, 5, 7, 1, 2};
    return frequency >= 0 && frequency <= kMaxFrequency ? kSeasons[frequency] : 1;
}

int vsample::GetPeriodsPerYear() const {
    // Whole-number figures for the weekly and daily frequencies, where years differ in length, so
    // they do not suit exact date arithmetic.
    static const int kPeriods[] = {1, 4, 12, 52, 261, 365, 1, 2};
    return frequency >= 0 && frequency <= kMaxFrequency ? kPeriods[frequency] : 1;
}

// --- calendar set-up ----------------------------------------------------------------------

void vsample::InitCalendar(int newFrequency, const char* text, int dateOrder) {
    // Parsing needs a calendar of the right unit before the object has one, hence the scratch
    // calendar. If the text cannot be read, the object still takes the frequency and that bare
    // calendar, and the error is left pending.
    int unit = FrequencyToDateUnit(newFrequency);
    DateCalendar scratch;
    scratch.Init(unit, 1, 0);
    DateValue date;
    if (!ParseDate(&date, text, -1, nullptr, false, false, &scratch, DateTextFlagsOfOrder(dateOrder)) ||
        date.IsMissing()) {
        frequency = newFrequency;
        calendar = scratch;
        SetErrorWithChars(kErrorIllegalDate, "", text);
        return;
    }
    date = scratch.ConvertDate(date, false, false);
    SetFromUnitAndDate(unit, date);
}

// Takes the period's start apart into numbers and lets SetCalendarFromParts build the calendar
// from them. The parts are a running number, year with month and day, or year with period,
// depending on the frequency.
int vsample::SetFromUnitAndDate(int unit, const DateValue& date) {
    frequency = DateUnitToFrequency(unit);
    DateCalendar scratch;
    scratch.Init(unit, 1, 0);
    DateValue start = scratch.ConvertDate(date, false, false);
    int a = 0, b = 0, c = 0;
    switch (frequency) {
    case kFrequencyUndated: a = start.ms; break;
    case kFrequencyWeekly:
    case kFrequencyDaily5:
    case kFrequencyDaily7: DayToYmd(start.day, &a, &b, &c); break;
    default: scratch.DateToYearPeriod(start, &a, &b); break;
    }
    return SetCalendarFromParts(a, b, c);
}

// Expects frequency to be set already, since it decides how a, b and c are read. Returns the new
// calendar offset.
int vsample::SetCalendarFromParts(int a, int b, int c) {
    int unit = FrequencyToDateUnit(frequency);
    calendar.Init(unit, 1, 0);
    DateValue start;
    switch (frequency) {
    case kFrequencyUndated:
        // A day of -1 marks an undated value whose number is in ms, so the start number goes
        // straight into the base and no offset is needed.
        calendar.base = DateValue(-1, a);
        return calendar.offset = 0;
    case kFrequencyWeekly: {
        int day;
        YmdToDay(a, b, c, false, &day);
        // Among the dated frequencies only weekly moves the base to the start day; the others keep
        // the base from Init and express the start through the offset alone.
        calendar.base = start = DateValue(day, 0);
        break;
    }
    case kFrequencyDaily5:
    case kFrequencyDaily7: {
        int day;
        YmdToDay(a, b, c, false, &day);
        start = DateValue(day, 0);
        break;
    }
    case kFrequencyAnnual: {
        int day;
        YearDayToDay(a, 1, &day);
        start = DateValue(day, 0);
        break;
    }
    default: calendar.YearPeriodToDate(a, b, false, false, &start); break;
    }
    if (start.IsMissing()) return calendar.offset;
    // DateToIndex works with the calendar as it stands, so the start has to be measured before the
    // new offset is assigned.
    calendar.offset = static_cast<int32_t>(calendar.DateToIndex(start, false));
    return calendar.offset;
}

// The caller must supply as many ints as the frequency needs: one for undated and annual, two for
// semiannual, quarterly and monthly, three for weekly and daily. Parts that form no date give a
// missing one, without an error raised here.
DateValue vsample::PartsToDate(const int* parts) const {
    DateValue date;
    switch (frequency) {
    case kFrequencyUndated: return DateValue(-1, parts[0]);
    case kFrequencyAnnual: {
        int day;
        if (!YearDayToDay(parts[0], 1, &day)) return DateValue::Missing();
        return DateValue(day, 0);
    }
    case kFrequencyWeekly:
    case kFrequencyDaily5:
    case kFrequencyDaily7: {
        int day;
        if (!YmdToDay(parts[0], parts[1], parts[2], false, &day)) return DateValue::Missing();
        return DateValue(day, 0);
    }
    case kFrequencySemiannual:
    case kFrequencyQuarterly:
    case kFrequencyMonthly:
        if (!calendar.YearPeriodToDate(parts[0], parts[1], false, false, &date)) return DateValue::Missing();
        return date;
    default: return DateValue::Missing();
    }
}

long long vsample::PartsToObs(const int* parts) const {
    if (ErrorPending()) return 0;
    DateValue date = PartsToDate(parts);
    // Zero and small negative numbers can be real indexes, so parts that form no date get a value
    // far outside them. An error pending on entry gives 0 instead.
    if (date.IsMissing() || ErrorPending()) return -999999;
    return calendar.DateToIndex(date, false);
}

// Returns only the frequency and the shifted calendar; the count and bounds of the range are not
// carried over.
basedate vsample::RebaseAt(long long index) const {
    basedate rebased;
    rebased.frequency = frequency;
    rebased.calendar = calendar;
    rebased.calendar.offset = static_cast<int32_t>(calendar.offset + index);
    return rebased;
}

long long vsample::DaysFromBase(const int* parts) const {
    DateValue from = GetPeriodStart(0), to = PartsToDate(parts);
    // The first day is widened before the subtraction, so the difference cannot overflow an int.
    return static_cast<long long>(to.day) - from.day;
}

// --- labels ------------------------------------------------------------------------------------

long long vsample::UndatedStart() const {
    // The number shown for observation 0. When the calendar cannot give it, it is worked out from
    // the base and the offset.
    DateValue zero = calendar.IndexToDate(0, false);
    return zero.IsMissing() ? static_cast<long long>(calendar.base.ms) - calendar.offset : zero.ms;
}

// The text lives in a string from NextTempString, which the caller does not own. An undated range
// that starts at 1 labels index 4 as "5"; a date that is missing or cannot be formatted gives an
// empty label.
vstring& vsample::FormatObsLabel(long long index, int, int, int dateOrder, bool frequencyLetters) const {
    vstring& out = NextTempString();
    if (frequency == kFrequencyUndated || calendar.unit == kUnitUndated) {
        out = IntToString(UndatedStart() + index);
        return out;
    }
    char buffer[64];
    int written = 0;
    DateValue date = GetPeriodStart(index);
    if (date.IsMissing() ||
        !FormatDate(date, DisplayPicture(frequency, dateOrder), buffer, sizeof buffer, &written, &calendar,
                    frequencyLetters)) {
        out = "";
        return out;
    }
    out.AssignFromBytes(buffer, written);
    return out;
}

vstring& vsample::FormatObsLabel(long long index) const {
    return FormatObsLabel(index, 0, 0, DateFormatSetting(), FrequencyLettersSetting());
}

vstring& vsample::FormatObsDateWithPicture(long long index, const char* picture) const {
    vstring& out = NextTempString();
    char buffer[31];
    int written = 0;
    // Setting written to 0 on failure makes the result empty, so what is left in the buffer is
    // never used.
    if (!FormatDate(GetPeriodStart(index), picture, buffer, 30, &written, &calendar, false)) written = 0;
    out.AssignFromBytes(buffer, written);
    return out;
}

vstring& vsample::FormatObsDateByStyle(long long index, int style, int separatorMode, bool dayFirst) const {
    vstring& out = NextTempString();
    if (frequency == kFrequencyUndated) {
        out = IntToString(UndatedStart() + index);
        return out;
    }
    // The style number holds two choices: its remainder by 2 picks a year of four or two digits,
    // and its half picks the layout, with 0 leaving that to the frequency. Style 5 gives form 2
    // with a short year, so "YY:Q".
    const char* year = style % 2 == 0 ? "YYYY" : "YY";
    const char* dayMonth = dayFirst ? "dd/MM" : "mm/DD";
    vstring picture;
    char letter = 0;
    int form = style / 2;
    if (form == 0) {
        switch (frequency) {
        case kFrequencyAnnual: form = 1; break;
        case kFrequencyMonthly: form = 3; break;
        case kFrequencyQuarterly: form = 2; break;
        case kFrequencySemiannual: form = -1; break;
        default: form = 4; break;
        }
    }
    switch (form) {
    case -1:
        picture = year;
        picture.AppendChars(":S");
        letter = 'S';
        break;
    case 1: picture = year; break;
    case 2:
        picture = year;
        picture.AppendChars(":Q");
        letter = 'Q';
        break;
    case 3:
        picture = year;
        picture.AppendChars(":MM");
        letter = 'M';
        break;
    case 5: picture = dayMonth; break;
    default:
        picture = dayMonth;
        picture.AppendChar('/');
        picture.AppendChars(year);
        break;
    }
    // Mode 2 always puts in the letter, mode 0 follows the user setting, and other modes keep the
    // colon. Layouts without a period letter are not affected.
    bool useLetter = letter != 0 && (separatorMode == 2 || (separatorMode == 0 && FrequencyLettersSetting()));
    char buffer[33];
    int written = 0;
    if (!FormatDate(GetPeriodStart(index), picture.c_str(), buffer, 32, &written, &calendar, false)) written = 0;
    // The picture is formatted with a colon first, which is then easy to find: "1990:2" becomes
    // "1990Q2".
    for (int i = 0; i < written; ++i)
        if (buffer[i] == ':' && useLetter) buffer[i] = letter;
    out.AssignFromBytes(buffer, written);
    return out;
}

// The reverse of PartsToDate, with the same layout of parts. With an error pending or a missing
// date nothing is written, so the caller should set the parts beforehand.
void vsample::ObsToDateParts(long long index, int* parts) const {
    if (ErrorPending()) return;
    DateValue date = GetPeriodStart(index);
    if (frequency == kFrequencyUndated) {
        parts[0] = static_cast<int>(UndatedStart() + index);
        return;
    }
    if (date.IsMissing()) return;
    if (GetDateKind() == 2) {
        DayToYmd(date.day, &parts[0], &parts[1], &parts[2]);
    } else {
        int year, period;
        if (calendar.DateToYearPeriod(date, &year, &period)) {
            parts[0] = year;
            if (GetDateKind() == 1) parts[1] = period;
        }
    }
}

int vsample::GetPeriodWithinUnit(long long index, int unit) const {
    if (frequency == kFrequencyUndated) return 0;
    DateValue date = GetPeriodStart(index);
    if (date.IsMissing()) return 0;
    // A unit of 0 means the range's own. For the year unit the year itself is returned instead of
    // a period number, and 0 stands for no answer.
    if (unit == 0) unit = FrequencyToDateUnit(frequency);
    DateCalendar scratch;
    scratch.Init(unit, 1, 0);
    scratch.base = date;
    int year, period;
    if (!scratch.DateToYearPeriod(date, &year, &period)) return 0;
    return unit == kUnitYear ? year : period;
}

bool vsample::HasIncludedObs(int section) const {
    int firstObs, lastObs;
    if (!GetBounds(section, &firstObs, &lastObs)) return false;
    // Stops at the first included observation. A section whose last index lies below its first has
    // none, so the loop does not run and the result is false.
    for (int i = firstObs; i <= lastObs; ++i)
        if (IsIncluded(i)) return true;
    return false;
}

// --- date texts ------------------------------------------------------------------------

DateValue vsample::ParseDateText(const char* text) const {
    return ParseCalendarDateText(calendar, text, DateFormatSetting());
}

long long vsample::DateTextToObs(const char* text, int dateOrder, bool atEnd) const {
    vstring unquoted(text);
    unquoted.Unquote();
    DateValue date = ParseCalendarPeriodText(calendar, unquoted.c_str(), atEnd, dateOrder);
    if (ErrorPending()) return 0;
    // The index may be negative or beyond the last observation, since the range is not consulted.
    // The 0 returned on an error looks like the first observation, so ErrorPending must be
    // checked.
    return calendar.DateToIndex(date, false);
}

// Takes over the object it is given: the caller must go on with the returned pointer only, as the
// old one may have been deleted. A null or a range without a mask comes back unchanged.
vsample* vsample::ReduceToRange(vsample* range) {
    if (!range || !range->HasMask()) return range;
    sample* masked = static_cast<sample*>(range);
    const SampleStructure& structure = masked->Structure();
    // The mask can be dropped only if it includes everything and the structure has no identifiers,
    // because a plain range can hold neither.
    if (masked->included != masked->count || structure.HasIdentifiers() || structure.HasDatedIdentifiers())
        return range;
    // Only the plain part is copied, and that has to happen before the delete. The structure
    // reference was obtained through the masked object, so it is not used after this point.
    vsample* plain = new vsample(static_cast<const vsample&>(*masked));
    delete masked;
    return plain;
}

// Makes the same choice as ReduceToRange but leaves the source alone and returns a new object that
// the caller owns.
vsample* vsample::CloneRange(const vsample& range) {
    if (range.HasMask()) {
        const sample& masked = static_cast<const sample&>(range);
        const SampleStructure& structure = masked.Structure();
        if (masked.included != masked.count || structure.HasIdentifiers() || structure.HasDatedIdentifiers())
            return new sample(masked);
    }
    return new vsample(range);
}
