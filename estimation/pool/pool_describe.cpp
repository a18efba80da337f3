// DESCRIBE of pool series: the statistics of the stacked values (with or
// without the cross-section means), of every cross-section's series, or of
// each period across the cross-sections, over individual, common or
// balanced samples.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/lists/var_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_commands.h"
#include "estimation/pool/pool_dialog_records.h"
#include "estimation/pool/pool_series_lists.h"
#include "matrix/functions/sample_moments.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "output/table/dense_table.h"
#include "stats/group_statistics_table.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// Describes pool series by collecting their values per cross-section and observation and reducing
// them in one of four organisations. The options, or the dialog record when no series are typed,
// settle organisation and sample mode; the items then become a grid of series, and the masks
// present and inSample decide which values count. Stacked values, with or without means, go
// through StatisticsTable, cross-section series through the group statistics table, and period
// statistics into new series shown as a sheet. A cancelled dialog, an empty list or an error gives
// null.
constexpr uint32_t kNumberFlags = 2;

// One column of the table: its title and the values its statistics take.
struct StatisticsColumn {
    std::string title;
    std::vector<double> values;
    int crossSections = -1;  // contributing cross-sections; -1: no such row
};

SampleMoments MomentsOf(const std::vector<double>& values, bool meansRemoved) {
    SampleMoments m;
    m.Clear();
    // With no values the record goes back as Clear left it, and the two routines never see an
    // empty buffer.
    if (values.empty()) return m;
    ColumnMoments(m, values.data(), static_cast<int>(values.size()));
    ColumnOrderStatistics(m, values.data(), static_cast<int>(values.size()));
    // Means taken out leave only rounding in the mean and the sum.
    if (meansRemoved) {
        if (std::fabs(m.mean) < 1e-6) m.mean = 0.0;
        if (std::fabs(m.sum) < 1e-6) m.sum = 0.0;
    }
    return m;
}

// The statistics rows under the header lines, one column per entry.
DenseTable* StatisticsTable(const std::vector<std::string>& header, const std::vector<StatisticsColumn>& columns,
                            bool meansRemoved) {
    // The position in this list fixes the row: entry r stands at h + 1 + r, and the empty entries
    // are spacer rows. The offsets below are written out by hand, so inserting or moving a label
    // means changing them too. With three header lines the titles are in row 3, the mean in row 4,
    // Jarque-Bera in row 12 and the cross-section count in row 19.
    static const char* const kLabels[] = {" Mean",      " Median",      " Maximum", " Minimum", " Std. Dev.",
                                          " Skewness",  " Kurtosis",    "",         " Jarque-Bera",
                                          " Probability", "",           " Sum",     " Sum Sq. Dev.",
                                          "",           " Observations", " Cross sections"};
    constexpr int kLabelCount = static_cast<int>(sizeof kLabels / sizeof kLabels[0]);
    const int h = static_cast<int>(header.size());
    auto table = std::make_unique<DenseTable>(static_cast<int>(columns.size()) + 1, h + 1 + kLabelCount, 110, 0);
    table->SetColumnWidth(0, 140);
    for (int r = 0; r < h; ++r) table->SetTextChars(0, r, header[static_cast<size_t>(r)].c_str());
    bool crossRow = false;
    for (const StatisticsColumn& column : columns) crossRow = crossRow || column.crossSections >= 0;
    // The cross-section label is last so that it can be dropped by shortening the count; the table
    // still has its row, which HideRowsFrom then hides.
    const int labels = crossRow ? kLabelCount : kLabelCount - 1;
    for (int r = 0; r < labels; ++r) table->SetTextChars(0, h + 1 + r, kLabels[r]);
    for (size_t u = 0; u < columns.size(); ++u) {
        const int c = static_cast<int>(u) + 1;
        const StatisticsColumn& column = columns[u];
        const SampleMoments m = MomentsOf(column.values, meansRemoved);
        table->SetTextChars(c, h, column.title.c_str());
        const double values[] = {m.mean, m.median, m.maximum, m.minimum, m.stdDev, m.skewness, m.kurtosis};
        for (int r = 0; r < 7; ++r) table->SetNumberSpecAndFlags(c, h + 1 + r, values[r], -9, kNumberFlags);
        table->SetNumberSpecAndFlags(c, h + 9, m.jarqueBera, -9, kNumberFlags);
        // Under normality Jarque-Bera is asymptotically chi-squared with two degrees of freedom,
        // hence the 2. A missing statistic passes on as NA instead of entering the probability
        // function.
        table->SetNumberSpecAndFlags(c, h + 10, IsMissing(m.jarqueBera) ? NA : ChiSquareProb(m.jarqueBera, 2), 9.6,
                                     kNumberFlags);
        // A column without observations shows NA for both sums, while its count is still written.
        table->SetNumberSpecAndFlags(c, h + 12, m.count > 0 ? m.sum : NA, -9, kNumberFlags);
        table->SetNumberSpecAndFlags(c, h + 13, m.count > 0 ? m.sumSqDev : NA, -9, kNumberFlags);
        table->SetTextChars(c, h + 15, std::to_string(m.count).c_str());
        if (column.crossSections >= 0) table->SetTextChars(c, h + 16, std::to_string(column.crossSections).c_str());
    }
    if (ErrorPending()) return nullptr;
    table->HideRowsFrom(h + 1 + labels);
    return table.release();
}

}  // namespace

viewObject* Pool::ViewDescriptiveStatistics(const std::string& typed, const OptionList& options) {
    if (ErrorPending()) return nullptr;
    // The first option's letter sets the organisation and the sample
    // together; the next two change one of them each.
    int organisation = 0, mode = kPoolSampleCommon;
    // Only the first letter of each of the first three options counts. Each known letter changes
    // one setting, a later one overrides an earlier one of the same kind, and others change
    // nothing: "T,I" gives periods over individual samples, "C,M" ends with means removed over the
    // common sample.
    for (int o = 0; o < options.count && o < 3; ++o) {
        const std::string word = UpperAscii(TrimmedBlanks(options.items[o].c_str()));
        const char letter = word.empty() ? ' ' : word[0];
        if (o == 0) {
            switch (letter) {
                case 'B': mode = kPoolSampleBalanced; break;
                case 'C': organisation = 2; break;
                case 'I': mode = kPoolSampleIndividual; break;
                case 'M': organisation = 1; break;
                case 'T': organisation = 3; break;
                default: break;
            }
            continue;
        }
        switch (letter) {
            case 'B': mode = kPoolSampleBalanced; break;
            case 'I': mode = kPoolSampleIndividual; break;
            case 'C': organisation = 2; break;
            case 'M': organisation = 1; break;
            case 'T': organisation = 3; break;
            default: break;
        }
    }
    std::string text = UpperAscii(TrimmedBlanks(typed));
    if (text.empty()) {
        PoolStatSettings& record = PoolStatRecord();
        // The record is shared with the MAKESTATS dialog, so its earlier choices must go before
        // the defaults are filled in.
        record.Clear();
        record.seriesText = PoolDefaultSeriesList(*this);
        record.SetOrganisation(organisation);
        record.SetSampleMode(mode);
        // Where no dialog exists or may be shown, the test falls through and the record is read
        // back as just filled: the default list with the organisation and sample of the options.
        if (HasDialog("Pool_Stats") && CanShowDialog() && RunDialog("Pool_Stats", record) != kDialogOk) return nullptr;
        text = UpperAscii(TrimmedBlanks(record.seriesText));
        organisation = record.Organisation();
        mode = record.SampleMode();
    }
    if (text.empty()) return nullptr;
    // Remembered before the series are looked up, so the list is kept even when one of them is not
    // found.
    seriesListText = text;
    const std::vector<std::string> items = PoolWords(text);
    // found[k][i]: item k's series of cross-section i.
    std::vector<std::vector<series*>> found;
    workfile* page = PoolItemSeries(*this, items, found);
    if (!page) return nullptr;
    const size_t n = IdentifierList().size();
    const int rows = page->ObservationCount();
    sample& current = *page->pageSample;
    // present[i][t]: every listed series of cross-section i is there.
    std::vector<std::vector<char>> present(n, std::vector<char>(static_cast<size_t>(rows), 1));
    for (size_t i = 0; i < n; ++i)
        for (int t = 0; t < rows; ++t)
            for (const auto& column : found)
                if (IsNA(column[i]->Value(t))) present[i][static_cast<size_t>(t)] = 0;
    std::vector<char> inSample(static_cast<size_t>(rows), 0);
    for (int t = 0; t < rows; ++t) {
        bool keep = current.IsIncluded(t);
        // A single cross-section with a gap takes the whole observation out for all of them.
        if (keep && mode == kPoolSampleBalanced)
            for (size_t i = 0; i < n; ++i) keep = keep && present[i][static_cast<size_t>(t)];
        inSample[static_cast<size_t>(t)] = keep;
    }
    // Whether cross-section i's value of a series counts at row t.
    auto counts = [&](size_t i, int t, double x) {
        // The value's own NA test is needed because individual samples do not consult present.
        // Take X? complete and Y? with one gap, for 3 cross-sections over 10 observations:
        // individual samples count 30 and 29 values, the common sample 29 and 29, the balanced
        // sample 27 and 27.
        if (!inSample[static_cast<size_t>(t)] || IsNA(x)) return false;
        return mode == kPoolSampleIndividual || present[i][static_cast<size_t>(t)];
    };

    std::vector<std::string> header{FormatDateTimeHeader(0).c_str(),
                                    std::string("Sample: ") + current.GetText(false).c_str()};
    header.push_back(mode == kPoolSampleCommon     ? "Common sample"
                     : mode == kPoolSampleBalanced ? "Balanced sample"
                                                   : "Individual samples");
    std::vector<StatisticsColumn> columns;
    if (organisation == 0 || organisation == 1) {
        if (organisation == 1) header.push_back("Cross section specific means subtracted");
        for (size_t k = 0; k < items.size(); ++k) {
            StatisticsColumn column;
            column.title = items[k];
            // Starting from 0 instead of -1 is what turns on the table's cross-section row.
            column.crossSections = 0;
            for (size_t i = 0; i < n; ++i) {
                std::vector<double> own;
                for (int t = 0; t < rows; ++t) {
                    const double x = found[k][i]->Value(t);
                    if (counts(i, t, x)) own.push_back(x);
                }
                double mean = 0.0;
                // The mean is taken over the counted values of this item and cross-section only,
                // which is why they are gathered before any is stacked. Values 1, 3 and 10, 14 of
                // two cross-sections have means 2 and 12 and stack as -1, 1, -2, 2. Plain stacking
                // subtracts 0.
                if (organisation == 1 && !own.empty()) {
                    for (double x : own) mean += x;
                    mean /= static_cast<double>(own.size());
                }
                for (double x : own) column.values.push_back(x - mean);
                if (!own.empty()) ++column.crossSections;
            }
            columns.push_back(std::move(column));
        }
    } else if (organisation == 2) {
        // Every cross-section's series as a group, described as groups are:
        // over their common sample unless samples are individual.
        auto group = std::make_unique<series_list>(30);
        group->AddItems(ExpandPoolSeriesList(*this, text).c_str(), false, false, kItemExpressions, false, nullptr);
        if (ErrorPending()) return nullptr;
        sample range(current);
        // Common and balanced both pass true: the group holds the series of every cross-section,
        // so its common sample is already the balanced one.
        return MakeGroupStatisticsTable(*group, range, mode != kPoolSampleIndividual);
    } else {
        // One unnamed series per item and statistic ("Mean X?" ...): at each
        // observation of the sample, the statistic across the
        // cross-sections.
        static const char* const kNames[] = {"Mean", "Med", "Max", "Min", "Sd"};
        auto group = std::make_unique<series_list>(static_cast<int>(items.size()) * 5 + 1);
        std::vector<series*> made;
        for (size_t k = 0; k < items.size(); ++k)
            for (int s = 0; s < 5; ++s) {
                auto* member = new series(kSeriesStored);
                if (ErrorPending()) {
                    // The series is not yet in the group, so nothing else would free it here.
                    delete member;
                    return nullptr;
                }
                const std::string label = std::string(kNames[s]) + " " + items[k];
                member->SetDisplayName(label.c_str());
                // Observations outside the sample are skipped by the loop below and keep this NA.
                for (int r = 0; r < member->Count(); ++r) member->SetValue(r, NA);
                group->AddSeries(member, 0, true, -1, true, label.c_str());
                made.push_back(member);
            }
        for (int t = 0; t < rows; ++t) {
            if (!inSample[static_cast<size_t>(t)]) continue;
            for (size_t k = 0; k < items.size(); ++k) {
                std::vector<double> across;
                for (size_t i = 0; i < n; ++i) {
                    const double x = found[k][i]->Value(t);
                    if (counts(i, t, x)) across.push_back(x);
                }
                const SampleMoments m = MomentsOf(across, false);
                // The order must match kNames, since made is filled item by item with five
                // statistics each: the Sd series of the second item is made[1 * 5 + 4].
                const double values[] = {m.mean, m.median, m.maximum, m.minimum, m.stdDev};
                for (int s = 0; s < 5; ++s) made[k * 5 + static_cast<size_t>(s)]->SetValue(t, values[s]);
            }
        }
        if (ErrorPending()) return nullptr;
        // The sheet takes over the group; made held only borrowed pointers for filling it.
        return MakeOwnedGroupSheet(std::move(group));
    }
    // Only the stacked organisations arrive here, the other two have returned their own views.
    return StatisticsTable(header, columns, organisation == 1);
}
