// Filling the descriptive-statistics table of a group.
#include "stats/group_statistics_table.h"

#include <memory>

#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "matrix/functions/sample_moments.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "output/table/dense_table.h"
#include "stats/view_tables.h"

namespace {

// Builds a table with one column of descriptive statistics per group member beside a column of
// labels. The sample is settled first, narrowed to observations complete for the whole group when
// commonSample is set; then each member's moments are computed and written at fixed offsets from
// the row of member names. The labels here use the same offsets, so adding or moving one needs the
// matching change in the value rows.
constexpr const char* kLabels[] = {" Mean",     " Median", " Maximum", " Minimum", " Std. Dev.",
                                   " Skewness", " Kurtosis", "",        " Jarque-Bera", " Probability",
                                   "",          " Sum",    " Sum Sq. Dev.", "",     " Observations"};

}  // namespace

ActiveDenseTable* MakeGroupStatisticsTable(series_list& group, sample& range, bool commonSample) {
    if (ErrorPending() || group.Count() < 1) return nullptr;
    if (!group.RequireNumericSeries(true, false)) return nullptr;
    // Taken before ExcludeMissing narrows the range, so the heading names the sample that was
    // asked for.
    const vstring sampleText(SampleTextOf(range));
    if (commonSample) range.ExcludeMissing(group, nullptr, 0);
    if (ErrorPending()) return nullptr;
    if (range.included < 1) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    const int members = group.Count();
    auto table = std::make_unique<ActiveDenseTable>(members + 1, 23, 100, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 140);
    int row = 0;
    table->SetTextAndFlags(0, row, FormatDateTimeHeader(0), kCellLeft);
    ++row;
    vstring line("Sample: ");
    line.Append(sampleText);
    table->WriteWrappedText(row, line);
    ++row;
    const int r = row;
    // Label i goes to row r + 1 + i. The empty labels 7, 10 and 13 are gaps that the values skip:
    // Jarque-Bera is label 8, so its value belongs in row r + 9.
    for (int i = 0; i < 15; ++i) table->SetTextCharsAndFlags(0, r + 1 + i, kLabels[i], kCellLeft);
    for (int g = 0; g < members; ++g) {
        series* member = group.GetMemberSeries(g);
        if (!member) return nullptr;
        SampleMoments moments;
        moments.Clear();
        member->ComputeMoments(moments, &range, group.GetMemberLag(g));
        if (ErrorPending()) return nullptr;
        const int column = g + 1;
        table->SetTextAndFlags(column, r, group.GetMemberName(g), kCellRight);
        const double values[] = {moments.mean,     moments.median,   moments.maximum, moments.minimum,
                                 moments.stdDev,   moments.skewness, moments.kurtosis};
        for (int i = 0; i < 7; ++i) table->SetNumberSpecAndFlags(column, r + 1 + i, values[i], -9, kCellRight);
        table->SetNumberSpecAndFlags(column, r + 9, moments.jarqueBera, -9, kCellRight);
        // For normal data the statistic is asymptotically chi-square with 2 degrees of freedom,
        // one for skewness and one for kurtosis.
        table->SetNumberSpecAndFlags(column, r + 10, ChiSquareProb(moments.jarqueBera, 2), 9.6, kCellRight);
        table->SetNumberSpecAndFlags(column, r + 12, moments.sum, -9, kCellRight);
        table->SetNumberSpecAndFlags(column, r + 13, moments.sumSqDev, -9, kCellRight);
        table->SetNumberSpecAndFlags(column, r + 15, moments.count, 9.0, kCellRight);
    }
    table->HideRowsFrom(r + 16);
    return table.release();
}
