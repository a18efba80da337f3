// Structuring a page by identifiers or by a series of dates on behalf of
// the commands that made or filled it.
#include "workfile/restructure/identifier_structure.h"

#include <vector>

#include "core/numbers/display_format.h"
#include "core/numbers/na.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "data/samples/vsample.h"
#include "data/series/series.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"
#include "workfile/restructure/identifier_checks.h"
#include "workfile/restructure/page_restructure.h"
#include "workfile/restructure/structure_questions.h"

namespace {

// Day numbers of 1 January 1900 and 31 December 2099.
constexpr double kFirstDayOf1900 = 693595;
// The last day counts in full: the range test below compares with this value plus one, so a time
// of day on it still passes.
constexpr double kLastDayOf2099 = 766643;

// NA needs its own test because a NaN is not equal to itself under ==.
bool SameValue(double a, double b) { return (IsNA(a) && IsNA(b)) || a == b; }

}  // namespace

int ApplyIdentifiers(workfile* page, const std::string& crossText, const std::string& dateText, int frequency,
                     bool ask) {
    // Fields not set here keep the defaults of IdentifierRequest. The switch scope has to stay
    // alive until SetIdentifierStructure returns, since the questions are asked inside it.
    IdentifierRequest request;
    request.crossText = crossText;
    request.dateText = dateText;
    request.frequency = frequency;
    QuestionSwitchScope questions(ask);
    return SetIdentifierStructure(page, request);
}

namespace {

// Whether day numbers can order a page at all: none missing, strictly
// rising or strictly falling, both ends within 1900-2099. Sets which way
// they run.
bool MayOrderPage(const std::vector<double>& values, bool* rising, bool* falling) {
    *rising = true;
    *falling = true;
    // The range test reads front() and back(), which an empty vector does not have.
    if (values.empty()) return false;
    for (double x : values)
        if (IsNA(x)) return false;
    // Equal neighbours clear both flags, so a repeated date disqualifies the page. For 5, 7, 6 the
    // first step clears falling and the second clears rising. A single value leaves both set.
    for (size_t i = 1; i < values.size() && (*rising || *falling); ++i) {
        *rising = *rising && values[i] > values[i - 1];
        *falling = *falling && values[i] < values[i - 1];
    }
    if (!*rising && !*falling) return false;
    // In a strictly monotone run the other values lie between the two ends, so testing the ends is
    // enough.
    for (double x : {values.front(), values.back()})
        if (x < kFirstDayOf1900 || x >= kLastDayOf2099 + 1) return false;
    return true;
}

int DetectFromDates(workfile* page, series* dates) {
    const int n = page->obsCount;
    std::vector<double> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        values[static_cast<size_t>(i)] = dates->Value(i);
        if (IsNA(values[static_cast<size_t>(i)])) return 0;
    }
    bool rising = true, falling = true;
    if (!MayOrderPage(values, &rising, &falling)) return 0;
    std::vector<int> order(static_cast<size_t>(n));
    // Lists the observations by ascending date: falling dates on a page of three give 2, 1, 0. The
    // same order serves the detection and the later sort.
    for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = rising ? i : n - 1 - i;
    DateSeriesOrder dateOrder;
    dateOrder.count = n;
    dateOrder.index = order.data();
    DateCalendar calendar;
    unsigned char regular = 0;
    int duplicates = 0, missing = 0, minGap = 0, maxGap = 0;
    if (!calendar.DetectFromDates(values.data(), n, &dateOrder, &regular, &duplicates, &missing, &minGap, &maxGap))
        return 0;
    const int frequency = DateUnitToFrequency(calendar.unit);
    // Only a step of one unit at a known, dated frequency can become a regular page; anything else
    // returns before the page is touched.
    if (duplicates > 0 || calendar.step != 1 || frequency == kFrequencyNone || frequency == kFrequencyUndated)
        return 0;
    // A regular range has no room for gaps, so the series itself becomes the date identifier, with
    // the questions switched off.
    if (missing > 0)
        return ApplyIdentifiers(page, "", dates->GetNameChars(), kFrequencyNone, false);
    CurrentPageScope current(page);
    // The sort must come before the first date is read: only then does observation 0 hold the
    // earliest date, from which the start label is made.
    if (falling && !page->SortPage(order, false)) return 0;
    DateValue first;
    first.FromNumber(dates->Value(0));
    vsample range;
    range.frequency = frequency;
    range.calendar.Init(FrequencyToDateUnit(frequency), 1, 0);
    // The date goes through the period index of the detected frequency, so the label names the
    // period that contains it.
    const std::string start = range.FormatObsLabel(range.calendar.DateToIndex(first, false)).c_str();
    return SetRegularFrequency(page, frequency, start, "@LAST", false) ? 1 : 0;
}

}  // namespace

int DetectDateStructure(series* dates) {
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (ErrorPending() || !page || !dates || dates->IsTextValued()) return 0;
    const int n = page->obsCount;
    if (n < 1) return 0;
    // A series with a date display format is used directly and no helper series is made.
    if (((dates->cellFormat.part0.word & DisplayFormat::kModeMask) >> 4) >= 7) return DetectFromDates(page, dates);
    // Values without a date format may still be dates written as numbers
    // (years, yyyymmdd codes): read into a series of their own, which stays
    // only when it became the page's date identifier.
    std::vector<double> values;
    // This test comes first because GuessDateValues would take day numbers for date codes. The
    // share of 1.0 then demands that every observation reads as a date.
    if (HoldsDayNumbers(*dates, n)) {
        values.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) values[static_cast<size_t>(i)] = dates->Value(i);
    } else if (!GuessDateValues({dates}, n, 1.0, &values)) {
        return 0;
    }
    // Values that cannot order the page would make a series only to
    // remove it again.
    bool rising = true, falling = true;
    if (!MayOrderPage(values, &rising, &falling)) return 0;
    series* made = MakeDateIdSeries(page, values, DisplayFormat::kDefaultDate);
    if (!made) return 0;
    const int result = DetectFromDates(page, made);
    const WFStructure* structure = page->structure;
    // The pointer tests run before the identifier array is indexed. Only the branch for dates with
    // gaps hands the series over as an identifier, so after a regular structure the helper is
    // removed although the result is 1.
    const bool identifier = structure && structure->hasIds && structure->ids && structure->datedById &&
                            structure->ids->idSeries[structure->ids->dateDim] == made;
    if (!identifier) {
        // The name is copied because the object that holds it is about to be removed. The error
        // state is saved first, so that clearing after the removal concerns the removal alone.
        const std::string name = made->GetNameChars();
        SavedError saved;
        page->RemoveObject(name.c_str(), 0, false);
        ClearError();
    }
    return result;
}

series* FindObservationDateSeries(workfile* page) {
    if (!page || !page->objects) return nullptr;
    const int n = page->obsCount;
    for (int index = 0; index < page->objects->Count(); ++index) {
        object* member = page->objects->At(index);
        // The type code is checked before the cast to series, since the object list holds other
        // kinds of object too.
        if (!member->IsNamedObject() || static_cast<nobject*>(member)->GetTypeCode() != kTypeSeries) continue;
        auto* candidate = static_cast<series*>(static_cast<nobject*>(member));
        if (candidate->Kind() != kSeriesStored && candidate->Kind() != 1) continue;
        // The comparison stops at the first difference. On a page without observations nothing can
        // differ, so the first candidate is returned.
        bool matches = true;
        for (int i = 0; i < n && matches; ++i)
            matches = SameValue(candidate->Value(i), page->GetObservationDate(i, false));
        if (matches) return candidate;
    }
    return nullptr;
}
