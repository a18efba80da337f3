// The date @-functions: parsing and formatting date numbers, date parts,
// building dates from fields, periods, date arithmetic and the clock.
#include <cmath>
#include <ctime>
#include <initializer_list>

#include "command/eval/functions/argument_checks.h"
#include "command/eval/functions/function_families.h"
#include "command/eval/functions/function_table.h"
#include "command/keyword_tables.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "data/dates/date_kinds.h"
#include "data/dates/date_picture.h"
#include "data/dates/date_settings.h"
#include "data/dates/date_text.h"
#include "data/dates/date_value.h"

namespace {

// The calendar of the current page; the plain calendar until pages carry
// one.
const DateCalendar* PageCalendar() { return nullptr; }

// Puts the two ways a number can fail to be a date, NA and a number FromNumber refuses, into one
// false result. On NA the date passed in is left untouched, so callers must not use it after
// false.
bool DateOf(double x, DateValue* date) {
    if (IsMissing(x)) return false;
    return date->FromNumber(x);
}

// The way back from DateOf: a missing date becomes NA, so bodies can hand over a computed date
// without testing it first.
FunctionValue DateNumber(const DateValue& date) {
    return FunctionValue::Number(date.IsMissing() ? NA : date.ToNumber());
}

// A unit word as the date arithmetic reads it; an unknown word is error
// 1083 with the word in single quotes.
int UnitOf(const vstring& word) {
    const int unit = ParseDateUnit(word.c_str(), word.Length());
    // The error is set but kUnitNone is still returned, so callers test ErrorPending before they
    // use the unit.
    if (unit == kUnitNone) {
        vstring detail("'");
        detail.Append(word);
        detail.AppendChar('\'');
        SetErrorWithText(kErrorBadDateFormat, vstring(), detail);
    }
    return unit;
}

// Reads a text as a date number. A given picture decides how the text is read; without one
// ParseDateText works out the form from the text and the flags. Text that cannot be read gives NA
// rather than an error, unless the parser itself set one.
FunctionValue DateVal(int, FunctionArguments& args) {
    vstring s = TextOf(args[0]);
    if (ErrorPending()) return {};
    DateValue date;
    bool ok;
    if (args.Has(1)) {
        vstring picture = TextOf(args[1]);
        if (ErrorPending()) return {};
        ok = ParseDateByPicture(picture.c_str(), s.c_str(), -1, nullptr, PageCalendar(), &date);
    } else {
        // The flags follow the same setting that makes Clock write DD/MM/YY instead of MM/DD/YY,
        // so reading and writing of dates change together.
        const unsigned flags = DateFormatSetting() ? 0x4000024u : 0x4000012u;
        ok = ParseDateText(s.c_str(), -1, nullptr, true, PageCalendar(), flags, &date);
    }
    if (ErrorPending()) return {};
    return ok ? DateNumber(date) : FunctionValue::Number(NA);
}

// The result is a text, so a missing or refused date gives "" here, where the numeric date
// functions give NA.
FunctionValue DateStr(int, FunctionArguments& args) {
    const double x = ToNumber(args[0]);
    vstring picture;
    if (args.Has(1)) picture = TextOf(args[1]);
    if (ErrorPending()) return {};
    DateValue date;
    if (!DateOf(x, &date)) return FunctionValue::Text("");
    // An empty picture counts as none: both reach Format as null, together with the frequency
    // letters setting.
    vstring text = date.Format(picture.IsEmpty() ? nullptr : picture.c_str(), PageCalendar(),
                               FrequencyLettersSetting());
    if (ErrorPending()) return {};
    return FunctionValue::Text(text);
}

// GetPart signals a part it cannot give by a negative number, which becomes NA here.
FunctionValue DatePart(int, FunctionArguments& args) {
    const double x = ToNumber(args[0]);
    vstring picture = TextOf(args[1]);
    if (ErrorPending()) return {};
    DateValue date;
    if (!DateOf(x, &date)) return FunctionValue::Number(NA);
    const int part = date.GetPart(picture.c_str(), PageCalendar());
    if (ErrorPending()) return {};
    return FunctionValue::Number(part < 0 ? NA : part);
}

// Rounds a date by building a temporary calendar whose period is `step` units long and converting
// the date through it. The unit is checked before the step and the date, so an unknown word is an
// error even when the date is NA.
FunctionValue DateFloor(int, FunctionArguments& args) {
    const double x = ToNumber(args[0]);
    vstring word = TextOf(args[1]);
    const double step = NumberArgument(args, 2, 1);
    if (ErrorPending()) return {};
    const int unit = UnitOf(word);
    if (ErrorPending()) return {};
    // Tested on the double, before the cut to an integer: 0.5 would become a period of 0 units and
    // is refused, while 2.9 passes and counts as 2.
    if (IsMissing(step) || step < 1) return FunctionValue::Number(NA);
    DateValue date;
    if (!DateOf(x, &date)) return FunctionValue::Number(NA);
    DateCalendar calendar;
    calendar.Init(unit, static_cast<int>(step), 0);
    return DateNumber(calendar.ConvertDate(date, false, false));
}

// Shared by @DATEADD and @DATEDIFF, told apart by the id. The second argument is a number of
// periods for the first and a date for the other, which is why it is read as a plain number before
// the branch.
FunctionValue DateArithmetic(int id, FunctionArguments& args) {
    const double first = ToNumber(args[0]);
    const double second = ToNumber(args[1]);
    vstring word = TextOf(args[2]);
    if (ErrorPending()) return {};
    const int unit = UnitOf(word);
    if (ErrorPending()) return {};
    if (id == kFunctionDateadd) return FunctionValue::Number(AddDatePeriods(first, second, unit));
    DateValue date;
    if (!DateOf(first, &date) || IsMissing(second)) return FunctionValue::Number(NA);
    DateValue other;
    if (!DateOf(second, &other)) return FunctionValue::Number(NA);
    bool ok = false;
    // The difference is a count of whole units, cut by kRoundTruncate; when `ok` stays false the
    // result is NA.
    const int units = DateDiffUnits(date, other, unit, kRoundTruncate, &ok);
    return FunctionValue::Number(ok ? units : NA);
}

// @MAKEDATE(x1[, x2[, x3]], picture): the picture names the fields that
// the numbers before it carry (a year; a year and a period; a year, a month
// and a day ...). Fields the picture does not use count as 1.
FunctionValue MakeDate(int, FunctionArguments& args) {
    // The picture is the last argument, whatever the count. The registered range of 2 to 4 leaves
    // 1 to 3 numbers, which fits `parts`. With (2020, 5, picture) the count is 3, so numbers is 2,
    // the picture is args[2] and parts[2] stays 1.
    const int numbers = args.count - 1;
    double parts[3] = {1, 1, 1};
    for (int i = 0; i < numbers; ++i) parts[i] = NumberArgument(args, i, 1);
    vstring picture = TextOf(args[numbers]);
    if (ErrorPending()) return {};
    const int kind = ParseDateKindWord(picture.c_str(), numbers, nullptr);
    if (ErrorPending()) return {};
    // Comes after the picture has been read, so a bad picture is reported even when a number is
    // NA.
    for (int i = 0; i < numbers; ++i)
        if (IsMissing(parts[i])) return FunctionValue::Number(NA);
    DateValue date;
    if (!NumberToDateByKind(&date, kind, parts[0], parts[1], parts[2])) return FunctionValue::Number(NA);
    return DateNumber(date);
}

// The local time to the second. tm_year counts from 1900 and tm_mon from 0, hence the two
// additions; the milliseconds are 0.
DateValue Now() {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    int day = 0, ms = 0;
    YmdToDay(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, false, &day);
    TimeToMs(local.tm_hour, local.tm_min, local.tm_sec, 0, &ms);
    return DateValue(day, ms);
}

// Takes one reading of the clock before the switch. The default branch serves @NOWSTR, whose
// registration requires one argument, so args[0] exists there.
FunctionValue Clock(int id, FunctionArguments& args) {
    const DateValue now = Now();
    switch (id) {
    case kFunctionNow: return DateNumber(now);
    case kFunctionDate:
        return FunctionValue::Text(now.Format(DateFormatSetting() ? "DD/MM/YY" : "MM/DD/YY", nullptr, false));
    case kFunctionTime: return FunctionValue::Text(now.Format("HH:MI", nullptr, false));
    default: {
        vstring picture = TextOf(args[0]);
        if (ErrorPending()) return {};
        return FunctionValue::Text(now.Format(picture.c_str(), nullptr, false));
    }
    }
}

}  // namespace

// @DATE and @TIME are registered with up to 20 arguments, which Clock does not read; a call that
// passes some gives the same result as one without.
void RegisterDateFunctions() {
    RegisterFunctionBody(kFunctionDateval, 1, 2, DateVal);
    RegisterFunctionBody(kFunctionDatestr, 1, 2, DateStr);
    RegisterFunctionBody(kFunctionDatepart, 2, 2, DatePart);
    RegisterFunctionBody(kFunctionDatefloor, 2, 3, DateFloor);
    RegisterFunctionBody(kFunctionDateadd, 3, 3, DateArithmetic);
    RegisterFunctionBody(kFunctionDatediff, 3, 3, DateArithmetic);
    RegisterFunctionBody(kFunctionMakedate, 2, 4, MakeDate);
    RegisterFunctionBody(kFunctionNow, 0, 0, Clock);
    RegisterFunctionBody(kFunctionDate, 0, 20, Clock);
    RegisterFunctionBody(kFunctionTime, 0, 20, Clock);
    RegisterFunctionBody(kFunctionNowstr, 1, 1, Clock);
}
