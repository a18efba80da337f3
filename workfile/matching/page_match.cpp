// Matching between pages: sides and columns read from pages and series,
// handed to the array engine, and the choice of road for a copy.
#include "workfile/matching/page_match.h"

#include <algorithm>
#include <cstring>

#include "core/numbers/na.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "data/samples/sample.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "matrix/dense/dense_views.h"
#include "data/keys/frequency_interpolation.h"
#include "data/keys/match_merge.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr int kCountFirst = 11;  // OBS
constexpr int kCountLast = 12;   // NAS
constexpr int kMethodMean = 0;
constexpr int kMethodNone = 16;

// The values of a series as a column: numbers, or fixed-width texts.
struct SeriesColumn {
    double* values = nullptr;
    char* texts = nullptr;
    int width = 0;
    int count = 0;
    seriesAlpha* alpha = nullptr;

    bool IsText() const { return alpha != nullptr; }
    KeyColumn Key() const {
        KeyColumn key;
        key.values = values;
        key.texts = texts;
        key.width = width;
        return key;
    }
    MatchColumn Values() const {
        MatchColumn column;
        column.values = values;
        column.texts = texts;
        column.width = width;
        return column;
    }
};

bool ReadColumn(nobject* object, SeriesColumn* column) {
    *column = SeriesColumn();
    // A link hands out the series that holds its values; one that has none
    // cannot be read.
    if (object && object->IsSeries()) object = static_cast<series*>(object)->GetValueHolder();
    if (!object || object->GetTypeCode() == kTypeLink) return false;
    if (auto* alpha = dynamic_cast<seriesAlpha*>(object)) {
        // Width 0 (every text empty; a record may hold it) has no text
        // block to hand out: a block one byte wide holds the same texts,
        // so that the column still reads as texts and not as numbers.
        if (alpha->Width() == 0 && alpha->ElementCount() > 0 && !alpha->SetWidth(1)) return false;
        column->alpha = alpha;
        column->width = alpha->Width();
        column->texts = alpha->ElementBytes(0);
        column->count = alpha->ElementCount();
        return true;
    }
    if (auto* numeric = dynamic_cast<series*>(object)) {
        // Formula, link and proxy series keep no values of their own.
        if (numeric->IsFormulaSeries() || numeric->IsDatabaseSeries() || !numeric->Data()) return false;
        column->values = numeric->Data();
        column->count = numeric->Count();
        return true;
    }
    return false;
}

bool WrongSeries(const nobject* object) {
    SetErrorWithChars(kErrorTypeMismatch, "", object ? " (a series that does not fit its page)" : " (the identifiers do not fit the match)");
    return false;
}

// Both series as columns, each as long as its page.
bool ReadColumns(nobject& destination, const workfile& destinationPage, nobject& source, const workfile& sourcePage,
                 SeriesColumn* to, SeriesColumn* from) {
    if (!ReadColumn(&source, from) || from->count != sourcePage.ObservationCount()) return WrongSeries(&source);
    if (!ReadColumn(&destination, to) || to->count != destinationPage.ObservationCount())
        return WrongSeries(&destination);
    return true;
}

const WFStructure* StructureOf(const workfile* page) { return page ? page->structure : nullptr; }

int UnitOf(const workfile& page) {
    const DateCalendar* calendar = page.GetCalendar();
    return calendar ? calendar->unit : kUnitUndated;
}

// The start or end of the period of every observation of the page.
void ObservationDates(const workfile& page, bool atEnd, std::vector<DateValue>& dates) {
    const WFStructure* structure = StructureOf(&page);
    dates.resize(static_cast<size_t>(page.ObservationCount()));
    for (int i = 0; i < page.ObservationCount(); ++i)
        dates[static_cast<size_t>(i)] = structure ? structure->GetObsDate(i, atEnd) : DateValue::Missing();
}

// An identifier structure without a date identifier.
bool UndatedIdentifiers(const workfile& page) {
    const WFStructure* structure = StructureOf(&page);
    return structure && structure->hasIds && structure->ids && structure->ids->dateDim < 0;
}

// The date identifier series of a panel page, or null.
series* DateIdentifier(const workfile& page) {
    const WFStructure* structure = StructureOf(&page);
    if (!structure || !structure->ids || structure->ids->dateDim < 0) return nullptr;
    return structure->ids->idSeries[structure->ids->dateDim];
}

// The cross-section identifier of a panel page: the first identifier that
// is not the date, outermost first.
series* CrossSectionIdentifier(const workfile& page) {
    const WFStructure* structure = StructureOf(&page);
    if (!structure || !structure->ids) return nullptr;
    for (int d = structure->ids->dimCount - 1; d >= 0; --d)
        if (d != structure->ids->dateDim) return structure->ids->idSeries[d];
    return nullptr;
}

int IdentifierLevels(const workfile& page) {
    const WFStructure* structure = StructureOf(&page);
    return structure && structure->ids ? structure->ids->dimCount : 0;
}

// Everything one side of a request needs kept alive.
struct SideData {
    std::vector<SeriesColumn> identifiers;
    std::vector<KeyColumn> keys;
    std::vector<DateValue> starts;
    std::vector<DateValue> ends;
    KeyIndex index;
    bool indexed = false;
};

// The identifier columns of a side, and its dates: the page's own when it
// matches by @DATE, a series of day numbers when the other side does.
bool ReadSide(const PageMatchSide& side, int keyCount, bool otherByDate, int count, SideData* data) {
    const bool suppliesDates = otherByDate && !side.byDate;
    const size_t wanted = static_cast<size_t>(keyCount) + (suppliesDates ? 1 : 0);
    if (side.identifiers.size() != wanted) return WrongSeries(nullptr);
    for (nobject* identifier : side.identifiers) {
        SeriesColumn column;
        if (!ReadColumn(identifier, &column) || column.count != count) return WrongSeries(identifier);
        data->identifiers.push_back(column);
    }
    for (int k = 0; k < keyCount; ++k) data->keys.push_back(data->identifiers[static_cast<size_t>(k)].Key());
    if (side.byDate) {
        ObservationDates(*side.page, false, data->starts);
        ObservationDates(*side.page, true, data->ends);
    } else if (suppliesDates) {
        const SeriesColumn& dates = data->identifiers.back();
        if (dates.IsText()) return WrongSeries(side.identifiers.back());
        data->starts.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) data->starts[static_cast<size_t>(i)].FromNumber(dates.values[i]);
        data->ends = data->starts;
    }
    return true;
}

// Keys and dates take the observations out of page order unless neither
// takes part and the page is a plain range.
bool IndexSide(SideData* data, int count, bool datesTakePart) {
    if (data->keys.empty() && !datesTakePart) return true;
    if (!BuildMatchIndex(data->index, count, data->keys.data(), static_cast<int>(data->keys.size()),
                         datesTakePart ? data->starts.data() : nullptr))
        return false;
    data->indexed = true;
    return true;
}

// A text destination holds at least what the source's texts need.
bool WidenFor(SeriesColumn& destination, const SeriesColumn& source) {
    if (!destination.IsText() || !source.IsText() || destination.width >= source.width) return true;
    if (!destination.alpha->SetMaxLength(std::max(source.width, 1), 0)) return false;
    destination.width = destination.alpha->Width();
    destination.texts = destination.alpha->ElementBytes(0);
    return true;
}

// The page as the frequency conversion sees it: its calendar and count.
FrequencyPage FrequencyPageOf(const workfile& page) {
    FrequencyPage frequency;
    frequency.calendar = page.GetCalendar();
    frequency.count = page.ObservationCount();
    return frequency;
}

RealVector VectorOver(double* values, int count) {
    RealVector vector;
    vector.data = values;
    vector.length = count;
    return vector;
}

// Positional copy of the first values in observation order; from an
// integer-dated source, the observation dated k goes to position k.
bool PositionalCopy(SeriesColumn& destination, const SeriesColumn& source, int destinationStart) {
    if (!WidenFor(destination, source)) return false;
    for (int j = 0; j < source.count; ++j) {
        const int i = destinationStart + j;
        if (i < 0) continue;
        if (i >= destination.count) break;
        if (destination.IsText() && source.IsText()) {
            char* to = destination.texts + static_cast<ptrdiff_t>(i) * destination.width;
            const char* from = source.texts + static_cast<ptrdiff_t>(j) * source.width;
            const int n = std::min(source.width, destination.width);
            std::memcpy(to, from, static_cast<size_t>(n));
            if (n < destination.width) to[n] = 0;
        } else if (!destination.IsText() && !source.IsText()) {
            destination.values[i] = source.values[j];
        } else {
            return WrongSeries(nullptr);
        }
    }
    return true;
}

// A regular run of periods of a panel page's calendar, from its earliest
// date to the period of its latest: the page of distinct dates through
// which a panel converts.
struct DatePeriods {
    FrequencyPage page;
    std::vector<double> starts;  // day numbers of the period starts
    std::vector<double> values;
};

bool MakeDatePeriods(const workfile& panel, DatePeriods* periods) {
    const DateCalendar* calendar = panel.GetCalendar();
    series* dates = DateIdentifier(panel);
    if (!calendar || !dates) return WrongSeries(nullptr);
    long long last = -1;
    for (int i = 0; i < dates->Count(); ++i) {
        DateValue date;
        if (date.FromNumber(dates->Data()[i])) last = std::max(last, calendar->DateToIndex(date, false));
    }
    const int count = static_cast<int>(std::max<long long>(last + 1, 0));
    periods->page.calendar = calendar;
    periods->page.count = count;
    periods->starts.resize(static_cast<size_t>(count));
    for (int p = 0; p < count; ++p) periods->starts[static_cast<size_t>(p)] = calendar->IndexToDate(p, false).ToNumber();
    periods->values.assign(static_cast<size_t>(count), NA);
    return true;
}

// The start of the period that holds each date of a panel's date
// identifier, so that it meets the periods' own starts.
std::vector<double> PeriodStartsOf(const workfile& panel) {
    const DateCalendar* calendar = panel.GetCalendar();
    series* dates = DateIdentifier(panel);
    std::vector<double> starts(static_cast<size_t>(dates->Count()), NA);
    for (int i = 0; i < dates->Count(); ++i) {
        DateValue date;
        if (date.FromNumber(dates->Data()[i]))
            starts[static_cast<size_t>(i)] =
                calendar->IndexToDate(calendar->DateToIndex(date, false), false).ToNumber();
    }
    return starts;
}

// One key over plain arrays: the common step of the panel roads.
bool MatchOneKey(double* destinationValues, const double* destinationKey, int destinationCount,
                 const double* sourceValues, const double* sourceKey, int sourceCount, int method, bool keep,
                 int* matched) {
    KeyColumn sourceColumn;
    sourceColumn.values = sourceKey;
    KeyColumn destinationColumn;
    destinationColumn.values = destinationKey;
    KeyIndex sourceIndex, destinationIndex;
    if (!BuildMatchIndex(sourceIndex, sourceCount, &sourceColumn, 1, nullptr) ||
        !BuildMatchIndex(destinationIndex, destinationCount, &destinationColumn, 1, nullptr))
        return false;
    MatchRequest request;
    request.keyCount = 1;
    request.source.count = sourceCount;
    request.source.keys = &sourceColumn;
    request.source.index = &sourceIndex;
    request.destination.count = destinationCount;
    request.destination.keys = &destinationColumn;
    request.destination.index = &destinationIndex;
    request.sourceValues.values = const_cast<double*>(sourceValues);
    request.destinationValues.values = destinationValues;
    request.method = method;
    request.keep = keep;
    return MatchByKeys(request, matched);
}

// Two panels of two identifier levels match by cross-section and date.
bool MatchByCrossSection(nobject& destination, workfile& destinationPage, nobject& source,
                         workfile& sourcePage, const PageMatchOptions& options, int* matched) {
    PageMatchSide sourceSide{&sourcePage, {CrossSectionIdentifier(sourcePage)}, true};
    PageMatchSide destinationSide{&destinationPage, {CrossSectionIdentifier(destinationPage)}, true};
    PageMatchOptions byCross = options;
    byCross.propagateNA = false;
    byCross.probability = 0;
    return MatchPagesByKeys(destination, destinationSide, source, sourceSide, 1, byCross, matched);
}

}  // namespace

bool MatchPagesByKeys(nobject& destination, const PageMatchSide& destinationSide, nobject& source,
                      const PageMatchSide& sourceSide, int keyCount, const PageMatchOptions& options, int* matched) {
    if (ErrorPending()) return false;
    *matched = 0;
    if (!destinationSide.page || !sourceSide.page || keyCount < 0) return WrongSeries(nullptr);
    SeriesColumn from, to;
    if (!ReadColumns(destination, *destinationSide.page, source, *sourceSide.page, &to, &from)) return false;
    const bool counts = options.method == kCountFirst || options.method == kCountLast;
    if (from.IsText() && !counts && !to.IsText()) return WrongSeries(&destination);
    if ((!from.IsText() || counts) && to.IsText()) return WrongSeries(&destination);

    // The date checks come before anything is read or written.
    const bool sourceUndated = sourceSide.byDate && UndatedIdentifiers(*sourceSide.page);
    const bool destinationUndated = destinationSide.byDate && UndatedIdentifiers(*destinationSide.page);
    if (sourceUndated || destinationUndated) {
        SetError(kErrorDateIdentifierUndated);
        return false;
    }
    if (sourceSide.byDate && destinationSide.byDate &&
        ((UnitOf(*sourceSide.page) == kUnitUndated) != (UnitOf(*destinationSide.page) == kUnitUndated))) {
        SetError(kErrorDateIdentifierMixed);
        return false;
    }
    const bool datesTakePart = sourceSide.byDate || destinationSide.byDate;

    SideData sourceData, destinationData;
    if (!ReadSide(sourceSide, keyCount, destinationSide.byDate, from.count, &sourceData) ||
        !ReadSide(destinationSide, keyCount, sourceSide.byDate, to.count, &destinationData))
        return false;
    if (!IndexSide(&sourceData, from.count, datesTakePart) || !IndexSide(&destinationData, to.count, datesTakePart))
        return false;
    if (!WidenFor(to, from)) return false;

    MatchRequest request;
    request.keyCount = keyCount;
    request.naCategory = options.naCategory;
    auto fill = [&](MatchSide& side, const SideData& data, const PageMatchSide& pageSide, int count) {
        side.count = count;
        side.keys = data.keys.empty() ? nullptr : data.keys.data();
        side.index = data.indexed ? &data.index : nullptr;
        side.starts = data.starts.empty() ? nullptr : data.starts.data();
        side.ends = data.ends.empty() ? nullptr : data.ends.data();
        side.byPageDates = pageSide.byDate;
        side.suppliesDateSeries = !pageSide.byDate && !data.starts.empty();
        side.dateUnit = UnitOf(*pageSide.page);
    };
    fill(request.source, sourceData, sourceSide, from.count);
    fill(request.destination, destinationData, destinationSide, to.count);
    if (options.sourceSample) {
        request.sampleInclude = options.sourceSample->Mask();
        request.sampleFirst = 0;
        request.sampleLast = from.count - 1;
    }
    request.lowerBound = options.lowerBound;
    request.upperBound = options.upperBound;
    request.sourceValues = from.Values();
    request.destinationValues = to.Values();
    request.method = options.method;
    request.propagateNA = options.propagateNA;
    request.probability = options.probability;
    request.keep = options.keep;
    return MatchByKeys(request, matched);
}

bool MatchPagesByDate(nobject& destination, workfile& destinationPage, nobject& source, workfile& sourcePage,
                      const PageMatchOptions& options, int* matched) {
    if (ErrorPending()) return false;
    *matched = 0;
    SeriesColumn from, to;
    if (!ReadColumns(destination, destinationPage, source, sourcePage, &to, &from)) return false;
    if (!destinationPage.GetCalendar() || !sourcePage.GetCalendar()) return WrongSeries(nullptr);
    if (from.IsText() || to.IsText()) {
        // Texts match by the page dates through the general engine.
        PageMatchSide sourceSide{&sourcePage, {}, true};
        PageMatchSide destinationSide{&destinationPage, {}, true};
        PageMatchOptions byDates = options;
        return MatchPagesByKeys(destination, destinationSide, source, sourceSide, 0, byDates, matched);
    }
    RealVector target = VectorOver(to.values, to.count);
    RealVector values = VectorOver(from.values, from.count);
    return MatchByDate(target, FrequencyPageOf(destinationPage), FrequencyPageOf(sourcePage), values,
                       source.GetNameText().c_str(), options.method, options.propagateNA, options.probability,
                       options.highMethod, options.keep, matched);
}

bool CopyBetweenPages(nobject& destination, workfile& destinationPage, nobject& source, workfile& sourcePage,
                      const PageMatchOptions& options, int* matched) {
    if (ErrorPending()) return false;
    *matched = 0;
    SeriesColumn from, to;
    if (!ReadColumns(destination, destinationPage, source, sourcePage, &to, &from)) return false;
    const bool sourceInteger = UnitOf(sourcePage) == kUnitUndated;
    const bool destinationInteger = UnitOf(destinationPage) == kUnitUndated;
    if (sourceInteger != destinationInteger) {
        // One calendar page and one integer-dated page share no dates: the
        // integer dates give the positions.
        int start = 0;
        if (sourceInteger && StructureOf(&sourcePage) && sourcePage.ObservationCount() > 0) {
            const DateValue first = StructureOf(&sourcePage)->GetObsDate(0, false);
            if (!first.IsMissing() && first.day < 0) start = first.ms - 1;
        }
        return PositionalCopy(to, from, start);
    }
    const bool sourcePanel = sourcePage.IsPanel() && DateIdentifier(sourcePage);
    const bool destinationPanel = destinationPage.IsPanel() && DateIdentifier(destinationPage);
    if (!sourcePanel && !destinationPanel) {
        if (UnitOf(sourcePage) == kUnitUndated) return PositionalCopy(to, from, 0);
        return MatchPagesByDate(destination, destinationPage, source, sourcePage, options, matched);
    }
    if (from.IsText() || to.IsText()) {
        if (sourcePanel && destinationPanel && IdentifierLevels(sourcePage) == 2 &&
            IdentifierLevels(destinationPage) == 2) {
            return MatchByCrossSection(destination, destinationPage, source, sourcePage, options, matched);
        }
        return PositionalCopy(to, from, 0);
    }
    if (sourcePanel && !destinationPanel) {
        // The mean of every date's cross-sections, then the conversion of
        // those dates to the destination.
        DatePeriods periods;
        if (!MakeDatePeriods(sourcePage, &periods)) return false;
        std::vector<double> keys = PeriodStartsOf(sourcePage);
        int first = 0;
        if (!MatchOneKey(periods.values.data(), periods.starts.data(), periods.page.count, from.values, keys.data(),
                         from.count, kMethodMean, false, &first))
            return false;
        RealVector target = VectorOver(to.values, to.count);
        RealVector values = VectorOver(periods.values.data(), periods.page.count);
        return MatchByDate(target, FrequencyPageOf(destinationPage), periods.page, values,
                           source.GetNameText().c_str(), options.method, options.propagateNA, options.probability,
                           options.highMethod, options.keep, matched);
    }
    if (!sourcePanel && destinationPanel) {
        // The source converted to the destination's dates, then each date's
        // value given to every cross-section of it.
        DatePeriods periods;
        if (!MakeDatePeriods(destinationPage, &periods)) return false;
        RealVector target = VectorOver(periods.values.data(), periods.page.count);
        RealVector values = VectorOver(from.values, from.count);
        int first = 0;
        if (!MatchByDate(target, periods.page, FrequencyPageOf(sourcePage), values, source.GetNameText().c_str(),
                         options.method, options.propagateNA, options.probability, options.highMethod, false,
                         &first))
            return false;
        std::vector<double> keys = PeriodStartsOf(destinationPage);
        return MatchOneKey(to.values, keys.data(), to.count, periods.values.data(), periods.starts.data(),
                           periods.page.count, kMethodNone, options.keep, matched);
    }
    if (IdentifierLevels(sourcePage) == 2 && IdentifierLevels(destinationPage) == 2) {
        return MatchByCrossSection(destination, destinationPage, source, sourcePage, options, matched);
    }
    return PositionalCopy(to, from, 0);
}
