// The date rows of the built-in function table: date numbers (days from
// 1 January of year 1 plus the fraction of the day) read from text, written
// by picture, built from parts, moved by calendar units, floored and
// differenced. A missing or unreadable date gives NA (or the empty text);
// only a bad picture or unit word sets an error (1083 "Bad date format").
#include <cmath>
#include <ctime>
#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/dates/date_kinds.h"
#include "data/dates/date_picture.h"
#include "data/dates/date_settings.h"
#include "data/dates/date_text.h"
#include "data/dates/date_value.h"
#include "data/samples/sample_page_access.h"
#include "core/objects/current_page.h"
#include "core/objects/observation_sample.h"
#include "expr/eval/builtin_functions.h"
#include "expr/eval/rpn_code.h"

namespace {

bool ToDate(double x, DateValue* date) { return !IsMissing(x) && date->FromNumber(x); }

void SetNumber(FormulaCell* a, double x) { a[0].number = x; }

void SetText(FormulaCell* a, const char* text) {
    vstring& out = FormulaResultString();
    out = text;
    a[0].text = &out;
}

// The calendar unit a word names; error 1083 with the word quoted when it
// names none.
int UnitOf(const vstring& word) {
    vstring trimmed(word);
    trimmed.Trim();
    int unit = ParseDateUnit(trimmed.c_str(), trimmed.Length());
    if (unit == kUnitNone) {
        SetBadDateFormatError(trimmed.c_str());
        return -1;
    }
    return unit;
}

// @DATEVAL(text): any date form, day order from the "DateFormat" setting.
void DateVal(FormulaCell* a, int32_t, RPNequation*, int) {
    DateValue date;
    const vstring& text = *a[0].text;
    bool ok = ParseDate(&date, text.c_str(), -1, nullptr, true, false, nullptr, DefaultDateTextFlags());
    SetNumber(a, ok && !date.IsMissing() ? date.ToNumber() : NA);
}

// @DATEVAL(text, picture).
void DateVal2(FormulaCell* a, int32_t, RPNequation*, int) {
    DateValue date;
    bool ok = ParseDateByPicture(a[1].text->c_str(), a[0].text->c_str(), -1, nullptr, nullptr, &date);
    SetNumber(a, ok ? date.ToNumber() : NA);
}

// @DATESTR(date [, picture]): the default picture follows the day order.
void DateStr(FormulaCell* a, int32_t op, RPNequation*, int) {
    DateValue date;
    const char* picture = op == OP_DATESTR2 ? a[1].text->c_str() : nullptr;
    if (!ToDate(a[0].number, &date)) {
        SetText(a, "");
        return;
    }
    vstring& text = date.Format(picture, nullptr, FrequencyLettersSetting());
    SetText(a, text.c_str());
}

bool Now(DateValue* date);

// @STRNOW(picture): the present local time.
void StrNow(FormulaCell* a, int32_t, RPNequation*, int) {
    DateValue date;
    if (!Now(&date)) {
        SetText(a, "");
        return;
    }
    vstring& text = date.Format(a[0].text->c_str(), nullptr, FrequencyLettersSetting());
    SetText(a, text.c_str());
}

// @DATEPART(date, picture): the part the picture names, as a number; NA
// when the picture names no part of a date.
void DatePart2(FormulaCell* a, int32_t, RPNequation*, int) {
    DateValue date;
    if (!ToDate(a[0].number, &date)) {
        SetNumber(a, NA);
        return;
    }
    int part = date.GetPart(a[1].text->c_str(), nullptr);
    SetNumber(a, part < 0 ? NA : part);
}

// @MAKEDATE(x [, y [, z]], format): a date from numbers under a format word
// whose letters name the fields ("YYYYMMDD", "YYYY", "MM DD YYYY" ...).
void MakeDate(FormulaCell* a, int32_t op, RPNequation*, int) {
    const int parts = op == OP_MAKEDATE ? 1 : (op == OP_MAKEDATE3 ? 2 : 3);
    double values[3] = {1, 1, 1};
    for (int i = 0; i < parts; ++i) {
        values[i] = a[i].number;
        if (IsMissing(values[i])) {
            SetNumber(a, NA);
            return;
        }
    }
    bool isDate = true;
    int kind = ParseDateKindWord(a[parts].text->c_str(), parts, &isDate);
    DateValue date(0, 0);
    bool ok = !ErrorPending() && NumberToDateByKind(&date, kind, values[0], values[1], values[2]);
    SetNumber(a, ok ? date.ToNumber() : NA);
}

// @DATEADD(date, n, unit): n whole units later (earlier for n < 0).
void DateAdd(FormulaCell* a, int32_t, RPNequation*, int) {
    int unit = UnitOf(*a[2].text);
    SetNumber(a, unit < 0 ? NA : AddDatePeriods(a[0].number, a[1].number, unit));
}

// @DATEDIFF(date1, date2, unit): whole units from date2 to date1.
void DateDiff(FormulaCell* a, int32_t, RPNequation*, int) {
    DateValue first, second;
    int unit = UnitOf(*a[2].text);
    if (unit < 0 || !ToDate(a[0].number, &first) || !ToDate(a[1].number, &second)) {
        SetNumber(a, NA);
        return;
    }
    bool ok = false;
    int count = DateDiffUnits(first, second, unit, kRoundTruncate, &ok);
    SetNumber(a, ok ? count : NA);
}

// @DATEFLOOR(date, unit [, n]): the start of the period of n units (1
// without n) that holds the date, periods counted from 1 January of year 1.
void DateFloor(FormulaCell* a, int32_t op, RPNequation*, int) {
    DateValue date;
    int unit = UnitOf(*a[1].text);
    double n = 1;
    if (op == OP_DATEFLOOR3) {
        n = IsMissing(a[2].number) ? NA : std::trunc(a[2].number);
        if (IsMissing(n) || n <= 1 || n > 2147483647.0) {
            SetNumber(a, NA);
            return;
        }
    }
    if (unit < 0 || !ToDate(a[0].number, &date)) {
        SetNumber(a, NA);
        return;
    }
    const DateValue origin(0, 0);
    bool ok = false;
    long long periods = DateDiffUnits(date, origin, unit, kRoundFloor, &ok);
    if (!ok) {
        SetNumber(a, NA);
        return;
    }
    long long whole = static_cast<long long>(n);
    long long start = periods >= 0 ? periods / whole * whole : -((-periods + whole - 1) / whole) * whole;
    DateValue floor = origin;
    ok = DateAddUnits(floor, unit, start);
    SetNumber(a, ok ? floor.ToNumber() : NA);
}

// The page's structure and the start date of observation obs; false (and
// no date) without a page or outside it.
const SampleStructure* ObservationDate(int obs, DateValue* date) {
    const SampleStructure* structure = PageStructureOf(GetCurrentPage());
    if (!structure || obs < 0 || obs >= structure->count) return nullptr;
    *date = structure->GetObsDate(obs, false);
    return date->IsMissing() ? nullptr : structure;
}

// @STRDATE(picture): the start date of the observation, by the picture.
void StrDate(FormulaCell* a, int32_t, RPNequation*, int obs) {
    DateValue date;
    const SampleStructure* structure = ObservationDate(obs, &date);
    if (!structure) {
        SetText(a, "");
        return;
    }
    vstring& text = date.Format(a[0].text->c_str(), &structure->calendar, FrequencyLettersSetting());
    SetText(a, text.c_str());
}

// @DATEPART(picture): the part of the observation's start date.
void ObservationDatePart(FormulaCell* a, int32_t, RPNequation*, int obs) {
    DateValue date;
    const SampleStructure* structure = ObservationDate(obs, &date);
    int part = structure ? date.GetPart(a[0].text->c_str(), &structure->calendar) : -1;
    SetNumber(a, part < 0 ? NA : part);
}

// @ISPERIOD(text): 1 when the text, read by the page calendar, is the
// observation's start date; NA when it is no date.
void IsPeriod(FormulaCell* a, int32_t, RPNequation*, int obs) {
    DateValue date, named;
    const SampleStructure* structure = ObservationDate(obs, &date);
    if (!structure ||
        !ParseDate(&named, a[0].text->c_str(), -1, nullptr, true, false, &structure->calendar, DefaultDateTextFlags()) ||
        named.IsMissing()) {
        SetNumber(a, NA);
        return;
    }
    // The text names a period: its start is compared.
    DateValue start = structure->calendar.IndexToDate(structure->calendar.DateToIndex(named, false), false);
    SetNumber(a, start.Equals(date) ? 1 : 0);
}

constexpr BuiltinFunction kDates[] = {
    {OP_STRDATE, "v_v", nullptr, StrDate},      {OP_DATEPART, "d_v", nullptr, ObservationDatePart},
    {OP_ISPERIOD, "d_v", nullptr, IsPeriod},
    {OP_DATEVAL, "d_v", nullptr, DateVal},      {OP_DATEVAL2, "d_vv", nullptr, DateVal2},
    {OP_DATESTR, "v_d", nullptr, DateStr},      {OP_DATESTR2, "v_dv", nullptr, DateStr},
    {OP_STRNOW, "v_v", nullptr, StrNow},       {OP_DATEPART2, "d_dv", nullptr, DatePart2},
    {OP_MAKEDATE, "d_dv", nullptr, MakeDate},    {OP_MAKEDATE3, "d_ddv", nullptr, MakeDate},
    {OP_MAKEDATE4, "d_dddv", nullptr, MakeDate},  {OP_DATEADD, "d_ddv", nullptr, DateAdd},
    {OP_DATEDIFF, "d_ddv", nullptr, DateDiff},   {OP_DATEFLOOR, "d_dv", nullptr, DateFloor},
    {OP_DATEFLOOR3, "d_dvd", nullptr, DateFloor},
};

// The present local time; false when the clock cannot be read.
bool Now(DateValue* date) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    return now != static_cast<std::time_t>(-1) && localtime_r(&now, &local) &&
           YmdToDay(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, false, &date->day) &&
           TimeToMs(local.tm_hour, local.tm_min, local.tm_sec, 0, &date->ms);
}

}  // namespace

double ObservationDateFunction(int32_t opcode, int obs, int lag) {
    viewObject* page = GetCurrentPage();
    const SampleStructure* structure = PageStructureOf(page);
    if (!structure || !IsSameCrossSectionOf(page, obs, lag)) return NA;
    const int t = obs + lag;
    DateValue date = structure->GetObsDate(t, opcode == OP_ENDDATE);
    // Undated pages have positions, not dates.
    if (date.IsMissing() || date.IsTimeOnly()) return NA;
    static const char* const kParts[] = {"YYYY", "Q", "MM", "DD", "W"};
    if (opcode >= OP_YEAR && opcode <= OP_WEEKDAY) {
        int part = date.GetPart(kParts[opcode - OP_YEAR], &structure->calendar);
        return part < 0 ? NA : part;
    }
    return date.ToNumber();
}

double NowDateNumber() {
    DateValue date;
    return Now(&date) ? date.ToNumber() : NA;
}

double CurrentSampleObservationCount() {
    if (!GetCurrentPage()) return NA;
    const ObservationSample* sample = CurrentPageSample();
    return sample ? sample->IncludedCount() : CurrentPageObservationCount();
}

BuiltinFunctionRows DateFunctionRows() {
    return {kDates, static_cast<int>(sizeof kDates / sizeof kDates[0])};
}
