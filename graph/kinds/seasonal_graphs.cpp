// Seasonal split and stacked graphs of a dated series, with the season names under the split graph's blocks.
#include "graph/kinds/seasonal_graphs.h"

#include <memory>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/groups/series_list.h"
#include "data/samples/vsample.h"
#include "data/series/series.h"
#include "graph/graph.h"

namespace {

// Rearranges a dated series by season and year and binds the result to a line layer. The builder
// masks out missing values, demands enough observations, then lays the rest out either as season
// blocks side by side with a line of means, or as one row per season with a column per year. Both
// layouts take their years from the span between the first and last included observation, and
// their number of seasons from the length of the name list. Cells that receive no observation stay
// NA.
struct IncludedSpan {
    int first = -1, last = -1, count = 0;
};

// With nothing included, first and last stay -1 and count 0. Excluded observations inside the span
// make count smaller than last - first + 1.
IncludedSpan SpanOf(const std::vector<uint8_t>& included) {
    IncludedSpan span;
    for (int i = 0; i < static_cast<int>(included.size()); ++i) {
        if (!included[static_cast<size_t>(i)]) continue;
        if (span.first < 0) span.first = i;
        span.last = i;
        ++span.count;
    }
    return span;
}

// Year and season (0-based) of observation i.
void YearAndSeason(const vsample& range, int i, int* year, int* season) {
    // The second date part counts from 1, so a monthly observation in March has part 3 and season
    // 2.
    int parts[3] = {0, 0, 0};
    range.ObsToDateParts(i, parts);
    *year = parts[0];
    *season = parts[1] - 1;
}

// The years from the first included observation's to the last's, both
// counted; the first year goes to *firstYear.
int YearsSpanned(const vsample& range, const IncludedSpan& span, int* firstYear) {
    // Needs a span with at least one observation, since first and last are used as indexes;
    // callers test the count beforehand. Calendar years are counted, not full ones: 1990Q3 to
    // 1992Q1 gives 3.
    int lastYear, season;
    YearAndSeason(range, span.first, firstYear, &season);
    YearAndSeason(range, span.last, &lastYear, &season);
    return lastYear - *firstYear + 1;
}

}  // namespace

// The order of the names is the season index used for blocks and rows, and an empty list is how
// callers recognise a frequency they cannot split.
std::vector<std::string> SeasonNames(int frequency) {
    switch (frequency) {
    case kFrequencySemiannual: return {"S1", "S2"};
    case kFrequencyQuarterly: return {"Q1", "Q2", "Q3", "Q4"};
    case kFrequencyMonthly:
        return {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    default: return {};
    }
}

SeasonalMatrix SeasonalSplitMatrix(const double* values, const vsample& range, const std::vector<uint8_t>& included,
                                   int* years, int* gap) {
    const int seasons = static_cast<int>(SeasonNames(range.frequency).size());
    const IncludedSpan span = SpanOf(included);
    SeasonalMatrix matrix;
    *years = *gap = 0;
    if (span.count == 0 || seasons == 0) return matrix;
    int firstYear;
    // Integer division widens the gap with the block: 14 years give 1 empty column, 15 give 2, 30
    // give 3.
    const int y = YearsSpanned(range, span, &firstYear), g = y / 15 + 1;
    *years = y;
    *gap = g;
    matrix.rows = 2;
    // The last block has no gap after it. Quarterly data over 20 years has a gap of 2 and 4 x 22 -
    // 2 = 86 columns.
    matrix.columns = seasons * (y + g) - g;
    matrix.cells.assign(static_cast<size_t>(2) * matrix.columns, NA);
    std::vector<double> sums(static_cast<size_t>(seasons), 0.0);
    std::vector<int> counts(static_cast<size_t>(seasons), 0);
    for (int i = span.first; i <= span.last; ++i) {
        if (!included[static_cast<size_t>(i)]) continue;
        int year, k;
        YearAndSeason(range, i, &year, &k);
        if (k < 0 || k >= seasons) continue;
        const double value = values[i];
        // Blocks start every y + g columns. With 20 years from 1990 and a gap of 2, 1992Q3 lands
        // in column 2 x 22 + 2 = 46.
        matrix.At(0, k * (y + g) + (year - firstYear)) = value;
        if (IsNA(value)) continue;
        sums[static_cast<size_t>(k)] += value;
        ++counts[static_cast<size_t>(k)];
    }
    for (int k = 0; k < seasons; ++k) {
        // A season without values keeps NA in the means row, which also avoids dividing by zero.
        if (counts[static_cast<size_t>(k)] == 0) continue;
        const double mean = sums[static_cast<size_t>(k)] / counts[static_cast<size_t>(k)];
        // The mean fills the block's y columns and leaves the gap NA, including years in which the
        // season has no observation.
        for (int column = 0; column < y; ++column) matrix.At(1, k * (y + g) + column) = mean;
    }
    return matrix;
}

SeasonalMatrix SeasonalStackMatrix(const double* values, const vsample& range, const std::vector<uint8_t>& included) {
    const int seasons = static_cast<int>(SeasonNames(range.frequency).size());
    const IncludedSpan span = SpanOf(included);
    SeasonalMatrix matrix;
    if (span.count == 0 || seasons == 0) return matrix;
    int firstYear;
    matrix.rows = seasons;
    matrix.columns = YearsSpanned(range, span, &firstYear);
    matrix.cells.assign(static_cast<size_t>(matrix.rows) * matrix.columns, NA);
    for (int i = span.first; i <= span.last; ++i) {
        if (!included[static_cast<size_t>(i)]) continue;
        int year, k;
        YearAndSeason(range, i, &year, &k);
        // Seasons missing from the first or last year leave NA cells at the ends of their rows.
        if (k >= 0 && k < seasons) matrix.At(k, year - firstYear) = values[i];
    }
    return matrix;
}

// Accepts a series, or a group, of which the first member is shown. A null return leaves an error
// pending; the checks on data, frequency and length come before a layer is added, so failing them
// leaves the graph's layers alone.
GraphLayer* Graph::BuildSeasonalGraph(uint32_t type, uint32_t flags, nobject* data, const vsample& range, int offset) {
    (void)flags;
    series* shown = dynamic_cast<series*>(data);
    if (!shown)
        if (auto* group = dynamic_cast<series_list*>(data); group && group->Count() > 0) shown = group->GetMemberSeries(0);
    if (!shown) {
        SetError(kErrorNeedsSeriesOrGroup);
        return nullptr;
    }
    const std::vector<std::string> names = SeasonNames(range.frequency);
    if (names.empty()) {
        SetError(kErrorSeasonalGraphFrequency);
        return nullptr;
    }
    // The graph's own sample: the range's included observations from the
    // offset on where the series has a value.
    const int count = range.count;
    std::vector<double> values(static_cast<size_t>(std::max(count, 0)), NA);
    std::vector<uint8_t> included(values.size(), 0);
    // A negative offset starts at observation 0. One at or past the end includes nothing and fails
    // the length check below.
    const int from = offset < 1 ? 0 : offset;
    for (int i = from; i < count; ++i) {
        values[static_cast<size_t>(i)] = shown->Value(i);
        // Excluding missing values here makes the span begin and end on real values, so leading
        // and trailing NAs add no empty years.
        included[static_cast<size_t>(i)] = range.IsIncluded(i) && !IsNA(values[static_cast<size_t>(i)]);
    }
    const int seasons = static_cast<int>(names.size());
    // Values are counted, not calendar years: monthly data needs 24, wherever they fall. Passing
    // this also guarantees the non-empty span used further down.
    if (SpanOf(included).count < 2 * seasons) {
        SetError(kErrorSeasonalGraphTwoYears);
        return nullptr;
    }
    // Bits 20 to 27 carry the special kind: 0x3000000 gives 0x30, the split graph. Other values
    // take the stacked branch.
    const uint32_t kind = (type >> 20) & 0xFF;
    const uint32_t layerType = (type & 0x7000000) | kLayerLine;
    GraphLayer* layer = nullptr;
    if (kind == 0x30) {
        int years = 0, gap = 0;
        const SeasonalMatrix matrix = SeasonalSplitMatrix(values.data(), range, included, &years, &gap);
        // No date range is passed, because neighbouring columns here are not successive periods of
        // one calendar.
        layer = AddDataLayers(kLayerLine, 0, {matrix.Row(0), matrix.Row(1)}, matrix.columns, nullptr);
        if (!layer || ErrorPending()) return nullptr;
        GraphAxisAttributes& bottom = attributes->axes[2];
        bottom.tickMarks = 3;
        bottom.labelAngle = 7;
        attributes->labelInterval = 2;
        attributes->horizontalIndent = 0;
        attributes->verticalIndent = 0;
        AllocObsLabels(1);
        // A block of even length has no middle column, so its name goes on the left of the two
        // middle ones, with leading spaces that shrink as the block grows: 9 for 2 years, 1 for
        // 10, none from 12 on.
        const std::string lead = years % 2 == 0 && years < 12 ? std::string(static_cast<size_t>(11 - years), ' ') : "";
        for (int k = 0; k < seasons; ++k) {
            // With 10 years and a gap of 1, the second season's name goes to column 4 + 11 = 15.
            const size_t at = static_cast<size_t>((years - 1) / 2 + k * (years + gap));
            if (at < obsLabels->size()) (*obsLabels)[at] = lead + names[static_cast<size_t>(k)];
        }
        // Only the means line carries a legend text.
        SetElementName(0, "");
        SetElementName(1, "Means by Season");
        layer->SetType(layerType, 0);
    } else {
        const SeasonalMatrix matrix = SeasonalStackMatrix(values.data(), range, included);
        std::vector<const double*> rows;
        // The pointers lead into matrix.cells, so the matrix must stay alive and unchanged until
        // the layer has been added.
        for (int k = 0; k < matrix.rows; ++k) rows.push_back(matrix.Row(k));
        layer = AddDataLayers(kLayerLine, 0, rows, matrix.columns, nullptr);
        if (!layer || ErrorPending()) return nullptr;
        const IncludedSpan span = SpanOf(included);
        // Each column is one year, so the layer is dated annually whatever the series' frequency:
        // 1990Q2 to 1994Q3 gives five columns and the years 1990 to 1994.
        layer->dateRange = std::make_shared<vsample>(kFrequencyAnnual, range.GetPeriodStart(span.first),
                                                     range.GetPeriodDate(span.last, true));
        layer->frequency = kFrequencyAnnual;
        for (int k = 0; k < seasons; ++k) SetElementName(k, names[static_cast<size_t>(k)].c_str());
        layer->SetType(layerType, 0);
    }
    return layer;
}
