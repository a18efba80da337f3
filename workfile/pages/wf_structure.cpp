// The page structure: its queries, labels and range text, and the
// maintenance of its identifier index.
#include "workfile/pages/wf_structure.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "workfile/pages/workfile.h"
#include "workfile/restructure/identifier_keys.h"

namespace {

// The display form flag byte of an identifier series.
constexpr int kIdentifierFlagByte = 4;
// SetDimensions writes this mark to a series that becomes an identifier, and ClearIdentifiers puts
// the byte back to 0.
constexpr int kIdentifierMark = 135;
constexpr int kIntegerIdentifierFormat = 47;

// SetCalendar builds a dated page sample for calendars that pass here; others, such as one with
// step 2, fall back to integer dates.
bool IsSupportedCalendar(const DateCalendar& calendar) {
    return calendar.step == 1 && calendar.innerLength == 0 && calendar.outerLength == 0 &&
           DateUnitToFrequency(calendar.unit) != kFrequencyNone;
}

// A number that is no date becomes the missing date, so callers have one test, IsMissing, for both
// cases.
DateValue DateOfNumber(double x) {
    DateValue date;
    if (!date.FromNumber(x)) return DateValue::Missing();
    return date;
}

// Whole numbers below 1e15 are written without an exponent: 3 gives "3" and 2.5 gives "2.5", while
// 1e15 itself takes the second format and gives "1e+15".
std::string NumberText(double x) {
    if (IsNA(x)) return "NA";
    char buffer[40];
    if (x == std::floor(x) && std::fabs(x) < 1e15)
        std::snprintf(buffer, sizeof buffer, "%.0f", x);
    else
        std::snprintf(buffer, sizeof buffer, "%.15g", x);
    return buffer;
}

}  // namespace

// --- WFIrregular ---------------------------------------------------------------------------

WFIrregular::WFIrregular(WFStructure* owner) : structure(owner), obsCount(owner->count) {}

// Bit 1 of flags marks a series owned by this index. SetDimensions leaves it clear, so the series
// it stores are not deleted here.
WFIrregular::~WFIrregular() {
    for (int d = 0; d < dimCount; ++d)
        if (flags[d] & 1) delete idSeries[d];
}

// identifiers come outermost first but are stored in reverse, so dimension 0 is the innermost.
// {crossId, dateId} puts dateId at 0 and crossId at 1; dateDimension uses this stored numbering,
// with -1 for no dates.
void WFIrregular::SetDimensions(const std::vector<series*>& identifiers, int dateDimension) {
    dimCount = static_cast<int>(identifiers.size());
    dateDim = dateDimension;
    for (int i = 0; i < dimCount; ++i) {
        const int d = dimCount - 1 - i;
        idSeries[d] = identifiers[static_cast<size_t>(i)];
        names[d] = idSeries[d]->GetNameChars();
        flags[d] = d == dateDim ? 2 : 0;
        idSeries[d]->SetFlagByte(kIdentifierFlagByte, kIdentifierMark);
    }
}

// Gives each observation a cell number in mixed radix: its rank in dimension d times the product
// of the category counts of the dimensions below d. With 3 dates inside 2 cross-sections, date
// rank 2 in cross-section rank 1 is cell 2 + 1 * 3 = 5. The structure's calendar and count must be
// current, since dates are ranked by calendar period.
void WFIrregular::BuildIndex() {
    if (ErrorPending()) return;
    obsCount = structure->count;
    const size_t n = static_cast<size_t>(obsCount);
    cells.assign(n, 0);
    long long radix = 1;
    std::vector<int> order(n);
    std::vector<long long> rank(n);
    for (int d = 0; d < dimCount; ++d) {
        const double* values = idSeries[d]->Data();
        // The key of an observation: the period of its date for the date
        // dimension, its value otherwise (the rank of its text in the
        // user's collation for an alphanumeric series); NA sorts after
        // every value.
        std::vector<double> keys(n);
        const bool text = d != dateDim && idSeries[d]->IsTextValued();
        const KeyCodes textRanks = text ? CodeSeries(*idSeries[d], obsCount) : KeyCodes();
        for (size_t obs = 0; obs < n; ++obs) {
            double x = text ? textRanks.code[obs] : values[obs];
            // Two dates in one period get the same key and so share a category; a number that is
            // no date is treated as NA.
            if (d == dateDim && !IsNA(x)) {
                DateValue date = DateOfNumber(x);
                x = date.IsMissing() ? NA : static_cast<double>(structure->calendar.DateToIndex(date, false));
            }
            keys[obs] = x;
        }
        std::iota(order.begin(), order.end(), 0);
        // Testing x for NA first makes two NAs equivalent, which the sort needs for a consistent
        // order; a plain x < y could not place them.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const double x = keys[static_cast<size_t>(a)], y = keys[static_cast<size_t>(b)];
            if (IsNA(x)) return false;
            if (IsNA(y)) return true;
            return x < y;
        });
        long long category = -1;
        double previous = 0;
        for (size_t k = 0; k < n; ++k) {
            const double x = keys[static_cast<size_t>(order[k])];
            // Ranks are dense, and NAs are matched by IsNA because NaN never equals itself. Keys
            // 5, NA, 2, 5 get ranks 1, 2, 0, 1, so the dimension has 3 categories with NA as the
            // last.
            const bool same = k > 0 && ((IsNA(x) && IsNA(previous)) || x == previous);
            if (!same) ++category;
            rank[static_cast<size_t>(order[k])] = category;
            previous = x;
        }
        categoryCount[d] = static_cast<int>(category + 1);
        for (size_t obs = 0; obs < n; ++obs) cells[obs] += rank[obs] * radix;
        // On an empty page a dimension has no categories, and the radix is then left as it is
        // instead of becoming 0.
        radix *= categoryCount[d] > 0 ? categoryCount[d] : 1;
    }
    // As the innermost category count, this is the divisor that strips the innermost rank from a
    // cell: with 3 periods, cell 5 gives 5 / 3 = 1.
    periodsPerCross = dimCount > 0 && categoryCount[0] > 0 ? categoryCount[0] : 1;
    FindCrossSectionEnds();
}

// Records the last observation of each run of equal cross-sections. Sections 0, 0, 0, 1, 1 give
// ends 2 and 4. A section's observations must be adjacent, because one that comes back later is
// counted as a new run.
void WFIrregular::FindCrossSectionEnds() {
    crossEnds.clear();
    const int n = static_cast<int>(cells.size());
    for (int k = 0; k + 1 < n; ++k)
        if (GetCrossSection(k + 1) != GetCrossSection(k)) crossEnds.push_back(k);
    // The last run has no following observation to close it, so its end is added here. An empty
    // page gets the single end 0 and thus a crossCount of 1.
    crossEnds.push_back(n > 0 ? n - 1 : 0);
    crossCount = static_cast<int>(crossEnds.size());
}

// Sets regularWithin when each cross-section spans as many periods as it has rows. Four rows from
// 2000 to 2003 pass, as 3 == 3; four rows from 2000 to 2004 do not. Only the two end dates are
// compared, which relies on dates that are distinct and ascending inside a section. A page with
// one cross-section keeps 0.
void WFIrregular::CheckRegularWithinCrossSections() {
    regularWithin = 0;
    if (dateDim < 0 || !idSeries[dateDim] || crossCount == 1) return;
    regularWithin = 1;
    if (crossCount < 1) return;
    const double* dates = idSeries[dateDim]->Data();
    for (int i = 0; i < crossCount; ++i) {
        int first = 0, last = 0;
        structure->GetCrossSectionRange(i, &first, &last);
        DateValue a = DateOfNumber(dates[first]), b = DateOfNumber(dates[last]);
        if (a.IsMissing() || b.IsMissing() ||
            last - first != structure->calendar.DateToIndex(b, false) - structure->calendar.DateToIndex(a, false)) {
            regularWithin = 0;
            return;
        }
    }
}

// The first end at or after obs closes its section, and the end before it plus one opens it. With
// ends 2 and 4, observation 3 is row 0 and observation 4 is row 1.
int WFIrregular::GetRowInCrossSection(int obs) const {
    auto end = std::lower_bound(crossEnds.begin(), crossEnds.end(), obs);
    int first = end == crossEnds.begin() ? 0 : *(end - 1) + 1;
    return obs - first;
}

// Positions outside the page belong to no cross-section, so a lag that runs off either edge gives
// false. With no cells built, the page counts as one section.
bool WFIrregular::IsSameCrossSection(long long obs, long long offset) const {
    const long long target = obs + offset;
    if (target < 0 || target >= obsCount || obs < 0 || obs >= obsCount) return false;
    if (cells.empty()) return true;
    return GetCrossSection(static_cast<int>(obs)) == GetCrossSection(static_cast<int>(target));
}

// --- WFStructure: construction ---------------------------------------------------------------

WFStructure::WFStructure(workfile* owner, int frequencyCode, const DateCalendar& pageCalendar, int observationCount)
    : SampleStructure(frequencyCode, pageCalendar, observationCount), page(owner) {
    SetRegularRangeDates();
    RenewStamp();
}

// Deleting ids frees just the identifier series that it owns; see the flags in WFIrregular.
WFStructure::~WFStructure() { delete ids; }

// The copy has the range but not the identifiers. With identifiers present its calendar is rebuilt
// from the unit with firstDate as base, so the copy counts regular periods from the page's
// earliest date.
SampleStructure* WFStructure::Clone() const {
    DateCalendar copied;
    copied.Init(calendar.unit, 1, 0);
    copied.base = firstDate;
    auto* clone = new WFStructure(page, frequency, hasIds ? copied : calendar, count);
    clone->unstructured = unstructured;
    return clone;
}

// The single range has one start and one end, so each pair of dates is equal. The end date is
// taken at the end of the last period.
void WFStructure::SetRegularRangeDates() {
    firstDate = latestStart = GetObsDate(0, false);
    lastDate = earliestEnd = GetObsDate(count - 1, true);
}

// --- queries ---------------------------------------------------------------------------------

bool WFStructure::GetCrossSectionRange(int section, int* firstObs, int* lastObs) const {
    *firstObs = 0;
    *lastObs = count - 1;
    // Section -1 stands for the whole page. The outputs are set to the whole page beforehand, and
    // they also hold that when an invalid section returns false.
    if (section == -1) return true;
    const int sections = hasIds && ids ? ids->crossCount : 1;
    if (section < 0 || section >= sections) return false;
    if (hasIds && ids && !ids->crossEnds.empty()) {
        *firstObs = section == 0 ? 0 : ids->crossEnds[static_cast<size_t>(section) - 1] + 1;
        *lastObs = ids->crossEnds[static_cast<size_t>(section)];
    }
    return true;
}

bool WFStructure::IsSameCrossSection(long long obs, long long offset) const {
    if (hasIds && ids) return ids->IsSameCrossSection(obs, offset);
    return SampleStructure::IsSameCrossSection(obs, offset);
}

// On a page dated by an identifier the date is read from that series, so gaps and repeated dates
// show. Otherwise the calendar computes it from the index.
DateValue WFStructure::GetObsDate(long long index, bool atEnd) const {
    if (!datedById || !ids || ids->dateDim < 0 || !ids->idSeries[ids->dateDim])
        return calendar.IndexToDate(index, atEnd);
    // Before the page there is no stored date, so the page's first date is moved back: index -1 is
    // one unit before firstDate.
    if (index < 0) {
        DateValue date = firstDate;
        if (!DateAddUnits(date, calendar.unit, index)) return DateValue::Missing();
        return atEnd ? calendar.ConvertDate(date, false, true) : date;
    }
    // Past the end, index count is one unit after lastDate. In a panel that is the latest date of
    // any cross-section, not the date in the last row.
    if (index >= count) {
        DateValue date = lastDate;
        if (!DateAddUnits(date, calendar.unit, index - count + 1)) return DateValue::Missing();
        return atEnd ? date : calendar.ConvertDate(date, false, false);
    }
    DateValue date = DateOfNumber(ids->idSeries[ids->dateDim]->Data()[index]);
    return date.IsMissing() ? date : calendar.ConvertDate(date, false, atEnd);
}

// earliestEnd is stored at the end of its period; the conversion returns the period's start, to
// match the GetObsDate call for a page without identifiers.
DateValue WFStructure::EarliestLastDate() const {
    return hasIds ? calendar.ConvertDate(earliestEnd, false, false) : GetObsDate(count - 1, false);
}

DateValue WFStructure::LatestLastDate() const {
    return hasIds ? calendar.ConvertDate(lastDate, false, false) : GetObsDate(count - 1, false);
}

// Integer dates, told by the undated unit or a negative day, are printed from ms. Others are
// turned into an index of the page calendar and labelled as that observation.
std::string WFStructure::FormatDate(const DateValue& date) const {
    if (date.IsMissing()) return "";
    if (calendar.unit == kUnitUndated || date.day < 0) return std::to_string(date.ms);
    vsample range;
    range.frequency = frequency;
    range.calendar = calendar;
    return range.FormatObsLabel(calendar.DateToIndex(date, false)).c_str();
}

// Needs ids to be set. The date dimension is shown as a period label of the page rather than as
// the number in its series.
std::string WFStructure::DimensionPart(int dimension, long long obs) const {
    if (dimension == ids->dateDim) return FormatDate(GetObsDate(obs, false));
    series* identifier = ids->idSeries[dimension];
    if (!identifier) return std::string();
    if (identifier->IsTextValued()) return identifier->GetText(static_cast<int>(obs)).c_str();
    return NumberText(identifier->Data()[obs]);
}

// Joins the identifiers from the outermost in: cross-section 2 in 2001 of an annual panel reads "2
// - 2001", and skipInner leaves "2".
std::string WFStructure::GetObsLabel(long long obs, bool skipInner) const {
    if (!hasIds || !ids) {
        vsample range;
        range.frequency = frequency;
        range.calendar = calendar;
        range.count = count;
        return range.FormatObsLabel(obs).c_str();
    }
    std::string label;
    for (int d = ids->dimCount - 1; d >= (skipInner ? 1 : 0); --d) {
        // Testing d as well as the label keeps the separator after an outermost part that is
        // empty.
        if (!label.empty() || d != ids->dimCount - 1) label += " - ";
        label += DimensionPart(d, obs);
    }
    return label;
}

// Observations of a section differ in the innermost identifier alone, so the first one's label
// without it names the section. A page with a single section has no such label.
std::string WFStructure::GetCrossSectionLabel(int section) const {
    if (!hasIds || !ids || ids->crossCount < 2) return "";
    int first = 0, last = 0;
    if (!GetCrossSectionRange(section, &first, &last)) return "";
    return GetObsLabel(first, true);
}

std::string WFStructure::GetRangeText() const {
    std::string text = FormatDate(firstDate) + " " + FormatDate(lastDate);
    if (!hasIds || !ids) return text;
    if (datedById) {
        text += ids->crossCount > 1 ? " x " + std::to_string(ids->crossCount) : std::string(" (irregular)");
    } else if (ids->dimCount == 1) {
        text += " (indexed)";
    }
    // The date dimension is not counted here, so a panel with one cross-section identifier shows "
    // x 3" without Dim, and one with two adds Dim with the category counts, outermost first and
    // the dates included.
    if (ids->dimCount - datedById > 1) {
        text += "   Dim(";
        for (int d = ids->dimCount - 1; d >= 0; --d) {
            text += std::to_string(ids->categoryCount[d]);
            if (d > 0) text += ",";
        }
        text += ")";
    }
    return text;
}

// The flag alone is not enough: the page must also be undated and label its first observation "1".
bool WFStructure::IsUnstructured() const {
    return frequency == kFrequencyUndated && GetObsLabel(0, false) == "1" && unstructured;
}

void WFStructure::GetIdentifierNames(std::string* dateNames, std::string* otherNames) const {
    dateNames->clear();
    otherNames->clear();
    if (!hasIds || !ids) return;
    // Going down from the outermost dimension gives the names in the order in which SetIdentifiers
    // received them.
    for (int d = ids->dimCount - 1; d >= 0; --d) {
        if (d == ids->dateDim) {
            *dateNames = ids->names[d];
        } else {
            if (!otherNames->empty()) *otherNames += " ";
            *otherNames += ids->names[d];
        }
    }
}

std::string WFStructure::GetIdSeriesName(int i) const {
    if (!hasIds || !ids || i < 0 || i >= ids->dimCount || i >= kMaxIdentifierDimensions) return {};
    return ids->names[i];
}

// --- maintenance -----------------------------------------------------------------------------

void WFStructure::ComputeRangeDates() {
    const series* dates = hasIds && ids && ids->dateDim >= 0 ? ids->idSeries[ids->dateDim] : nullptr;
    // Without date identifiers the range is the integers 1 to count, held as dates with a negative
    // day, which FormatDate prints as plain numbers.
    if (!dates || count < 1) {
        firstDate = latestStart = DateValue(-1, 1);
        earliestEnd = lastDate = DateValue(-1, count);
        return;
    }
    const double* a = dates->Data();
    double smallestFirst = a[0], largestFirst = a[0];
    double smallestLast = a[count - 1], largestLast = a[count - 1];
    for (int i = 1; i < count; ++i) {
        // A change of section at i makes i a first row and i - 1 a last row; the page's own first
        // and last rows were taken as starting values. Sections 2000-2004 and 2001-2003 give
        // firstDate 2000, latestStart 2001, earliestEnd 2003 and lastDate 2004. This needs the
        // cells from BuildIndex.
        if (ids->IsSameCrossSection(i, -1)) continue;
        smallestFirst = std::min(smallestFirst, a[i]);
        largestFirst = std::max(largestFirst, a[i]);
        smallestLast = std::min(smallestLast, a[i - 1]);
        largestLast = std::max(largestLast, a[i - 1]);
    }
    firstDate = calendar.ConvertDate(DateOfNumber(smallestFirst), false, false);
    lastDate = calendar.ConvertDate(DateOfNumber(largestLast), false, true);
    latestStart = calendar.ConvertDate(DateOfNumber(largestFirst), false, false);
    earliestEnd = calendar.ConvertDate(DateOfNumber(smallestLast), false, true);
}

// True when a lone date identifier runs through consecutive periods in row order, so that a plain
// calendar could replace it. A gap, a repeated period or a missing date makes it false; an empty
// page is regular.
bool WFStructure::IsRegularDateSeries() const {
    if (ErrorPending() || !hasIds || !ids || ids->dimCount > 1 || ids->dateDim < 0 || !ids->idSeries[ids->dateDim])
        return false;
    const double* a = ids->idSeries[ids->dateDim]->Data();
    if (count < 1) return true;
    DateValue first = DateOfNumber(a[0]);
    if (first.IsMissing()) return false;
    const long long p0 = calendar.DateToIndex(first, false);
    for (int i = 1; i < count; ++i) {
        DateValue date = DateOfNumber(a[i]);
        if (date.IsMissing() || calendar.DateToIndex(date, false) != p0 + i) return false;
    }
    return true;
}

// Sets the calendar and frequency and gives the page a new sample to match. The date series is
// found through hasIds and ids, so callers must set or clear these first.
void WFStructure::SetCalendar(DateCalendar& newCalendar, int frequencyCode) {
    const series* dates = hasIds && ids && ids->dateDim >= 0 ? ids->idSeries[ids->dateDim] : nullptr;
    DateValue earliest(-1, 1);
    if (dates) {
        earliest = DateValue::Missing();
        for (int i = 0; i < count; ++i) {
            DateValue date = DateOfNumber(dates->Data()[i]);
            if (!date.IsMissing() && (earliest.IsMissing() || date.IsBefore(earliest))) earliest = date;
        }
        calendar = newCalendar;
        // The earliest date is located in the calendar as given, before any shift: if it falls at
        // index 12 there, the page calendar's offset grows by 12.
        if (!earliest.IsMissing()) calendar.offset += static_cast<int32_t>(newCalendar.DateToIndex(earliest, false));
    } else {
        calendar.Init(kUnitUndated, 1, 0);
    }
    sample* replacement;
    // Dates that are all missing also end in the undated branch, since the sample would have no
    // start.
    if (dates && IsSupportedCalendar(newCalendar) && !earliest.IsMissing()) {
        frequency = frequencyCode != kFrequencyNone ? frequencyCode : DateUnitToFrequency(newCalendar.unit);
        replacement = new sample(page, frequency, earliest, count);
    } else {
        // Integer dates stand in for a calendar that pages cannot hold.
        if (dates) unstructured = 0;
        // The caller's calendar is overwritten here, so callers pass one they can afford to lose.
        newCalendar.Init(kUnitUndated, 1, 0);
        frequency = kFrequencyUndated;
        vsample undated;
        undated.InitCalendar(kFrequencyUndated, "1", 0);
        calendar = undated.calendar;
        replacement = new sample(page, kFrequencyUndated, "1", count);
    }
    page->ReplacePageSample(replacement);
    RenewStamp();
}

void WFStructure::SetIdentifiers(const std::vector<series*>& crossSections, series* dateSeries,
                                 const DateCalendar& dateCalendar, int frequencyCode) {
    std::vector<series*> identifiers(crossSections);
    // The date series goes last, which makes it dimension 0 after the reversal in SetDimensions;
    // hence the date dimension 0 passed below.
    if (dateSeries) identifiers.push_back(dateSeries);
    assert(!identifiers.empty() && identifiers.size() <= kMaxIdentifierDimensions && "one to eight identifiers");
    delete ids;
    ids = new WFIrregular(this);
    ids->SetDimensions(identifiers, dateSeries ? 0 : -1);
    hasIds = 1;
    datedById = dateSeries ? 1 : 0;
    DateCalendar given = dateCalendar;
    SetCalendar(given, frequencyCode);
    // The order matters: BuildIndex ranks dates with the calendar just set, and the regularity
    // check and the range dates both need the cross-sections it finds.
    ids->BuildIndex();
    ids->CheckRegularWithinCrossSections();
    unstructured = 0;
    ComputeRangeDates();
    RenewStamp();
}

void WFStructure::ClearIdentifiers(bool destroy) {
    if (!hasIds && frequency == kFrequencyUndated) return;
    // Cleared before SetCalendar runs, so that it sees no date series and makes the page undated.
    hasIds = datedById = 0;
    if (ids) {
        for (int d = 0; d < ids->dimCount; ++d) {
            if (ids->idSeries[d]) ids->idSeries[d]->SetFlagByte(kIdentifierFlagByte, 0);
            if (ids->flags[d] & 1) delete ids->idSeries[d];
            // The pointer and flags are reset so that the destructor of ids does not delete an
            // owned series a second time.
            ids->idSeries[d] = nullptr;
            ids->flags[d] = 0;
        }
    }
    DateCalendar undated;
    undated.Init(kUnitUndated, 1, 0);
    SetCalendar(undated, kFrequencyUndated);
    if (destroy) {
        delete ids;
        ids = nullptr;
        return;
    }
    // When ids is kept, it is left without cells or ends, which its own queries take as one
    // cross-section.
    if (ids) {
        ids->cells.clear();
        ids->crossEnds.clear();
    }
    ComputeRangeDates();
    RenewStamp();
    page->changed = 1;
}

// Copies the calendar, frequency and count from the page, so the page's sample and obsCount must
// already be the new ones when this is called.
void WFStructure::RefreshRange() {
    if (page->pageSample) {
        calendar = page->pageSample->calendar;
        frequency = page->pageSample->frequency;
    }
    count = page->obsCount;
    if (ids) ids->obsCount = count;
    firstDate = latestStart = GetObsDate(0, false);
    // The last observation is read at its period's start and then moved to the period's end, the
    // form in which lastDate is kept.
    lastDate = earliestEnd = calendar.ConvertDate(GetObsDate(count - 1, false), false, true);
    RenewStamp();
}

// Splits the page into equal blocks of n observations. With 12 observations and 3 cross-sections n
// is 4, and observation 5 (i = 1, j = 1) gets cross-section 2 and the second period.
void WFStructure::MakeBalancedPanel(int crossSections) {
    if (crossSections < 1) return;
    const int n = count / crossSections;
    CurrentPageScope current(page);
    vstring dateName = page->GetFreeName("DATEID", true);
    vstring crossName = page->GetFreeName("CROSSID", true);
    auto* dateId = new series(kSeriesStored);
    auto* crossId = new series(kSeriesStored);
    crossId->cellFormat.part0.word = kIntegerIdentifierFormat;
    for (int i = 0; i < crossSections; ++i) {
        for (int j = 0; j < n; ++j) {
            // The period depends on j alone, so the blocks all run over the same dates.
            dateId->Data()[i * n + j] = calendar.IndexToDate(j, false).ToNumber();
            crossId->Data()[i * n + j] = i + 1;
        }
    }
    dateId->Rename(dateName.c_str(), 1, 1);
    crossId->Rename(crossName.c_str(), 1, 1);
    // Both series are dropped on an error, before SetIdentifiers has stored pointers to them.
    if (ErrorPending()) {
        delete dateId;
        delete crossId;
        return;
    }
    DateCalendar periods = calendar;
    SetIdentifiers({crossId}, dateId, periods, frequency);
    RenewStamp();
}
