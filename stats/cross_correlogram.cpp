// Cross-correlations of two series and their table.
#include "stats/cross_correlogram.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "output/table/dense_table.h"
#include "stats/observation_span.h"
#include "stats/view_tables.h"

int CrossCorrelogramLagCount(int stored, int n) {
    int lags = stored;
    // n = 50 gives 12 + 4 * 3 = 24 lags and n = 100 gives 44, cut to 36. Below 20 the division
    // truncates toward zero, so n = 10 gives 12 - 4 = 8.
    if (lags == 0) lags = std::min(12 + 4 * ((n - 20) / 10), 36);
    if (n - 2 < std::max(lags, 1)) lags = n - 2;
    // A stored count of 1 or a negative one also ends here, however many observations there are.
    // With n = 3 the cap leaves 1 lag and fails; n = 4 is the smallest that passes.
    if (lags <= 1) {
        SetError(kErrorInsufficientObservations);
        return 0;
    }
    return lags;
}

bool ComputeCrossCorrelations(const ObservationSpan& x, const ObservationSpan& y, int storedLags,
                              CrossCorrelations& result) {
    if (ErrorPending()) return false;
    // The common sample is a copy of y's span less x's missing observations. y itself stays
    // untouched because its own included flags are needed for the deviations below.
    ObservationSpan common = y;
    common.ExcludeMissingOf(x);
    const int n = common.observations;
    result = CrossCorrelations();
    result.observations = n;
    if (n < 1) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    const int lags = CrossCorrelogramLagCount(storedLags, n);
    // The lag count reports failure through the pending error, so that is tested instead of the
    // returned number.
    if (ErrorPending()) return false;
    // Summed in extended precision to limit rounding in the means, on which all the deviations
    // depend.
    long double sumX = 0.0L, sumY = 0.0L;
    for (int t = common.first; t <= common.last; ++t) {
        if (!common.included[static_cast<size_t>(t)]) continue;
        sumX += x.values[static_cast<size_t>(t)];
        sumY += y.values[static_cast<size_t>(t)];
    }
    const double mx = static_cast<double>(sumX / n), my = static_cast<double>(sumY / n);
    // Deviations wherever the series itself is present (0 elsewhere), so
    // that lag pairs may use observations outside the common sample.
    const size_t count = x.values.size();
    std::vector<double> dx(count, 0.0), dy(count, 0.0);
    for (size_t t = 0; t < count; ++t) {
        if (x.included[t]) dx[t] = x.values[t] - mx;
        if (y.included[t]) dy[t] = y.values[t] - my;
    }
    // The sums of squares cover only the common sample and are taken once, so every lag is divided
    // by the same D even though longer lags have fewer pairs.
    double sxx = 0.0, syy = 0.0;
    for (int t = common.first; t <= common.last; ++t) {
        if (!common.included[static_cast<size_t>(t)]) continue;
        sxx += dx[static_cast<size_t>(t)] * dx[static_cast<size_t>(t)];
        syy += dy[static_cast<size_t>(t)] * dy[static_cast<size_t>(t)];
    }
    const double d = std::sqrt(sxx * syy);
    result.lag.resize(static_cast<size_t>(lags + 1));
    result.lead.resize(static_cast<size_t>(lags + 1));
    for (int i = 0; i <= lags; ++i) {
        // Each lag is a pass over the sample: Ctrl-C is looked for between
        // them, so that a break shows no table.
        if (i % 8 == 7 && PumpMessages()) return false;
        double lagSum = 0.0, leadSum = 0.0;
        // Starting at first + i keeps t - i from falling before the first common observation.
        for (int t = common.first + i; t <= common.last; ++t) {
            const size_t now = static_cast<size_t>(t), before = static_cast<size_t>(t - i);
            // Skips pairs that reach back into the previous cross-section: if a section starts at
            // 20, then t = 21 with i = 3 would pair with 18.
            if (t - i < common.sectionStart[now]) continue;
            // A missing value has a deviation of 0, so its pair adds nothing and needs no test
            // here. At i = 0 both sums are the same.
            lagSum += dx[now] * dy[before];
            leadSum += dx[before] * dy[now];
        }
        // A constant series makes D zero, and its correlations are shown as NA instead of being
        // divided by zero.
        result.lag[static_cast<size_t>(i)] = d > 0 ? lagSum / d : NA;
        result.lead[static_cast<size_t>(i)] = d > 0 ? leadSum / d : NA;
    }
    return true;
}

namespace {

// The heading of Y with i lags (sign '-') or leads ('+'): "Y(-i)", or for a
// series written with its own shift k, "Y(k-i)".
std::string ShiftedHeading(series_list& group, char sign) {
    std::string text = group.GetMemberName(1).c_str();
    const int shift = group.GetMemberLag(1);
    series* member = group.GetMemberSeries(1);
    // The shift's own sign is kept in front: shift -1 with '-' gives "Y(-1-i)", shift 2 with '+'
    // gives "Y(2+i)". Without a shift or a name, the member's display text is used.
    if (shift != 0 && member && member->HasName())
        return std::string(member->GetNameChars()) + "(" + std::to_string(shift) + sign + "i)";
    return text + "(" + sign + "i)";
}

}  // namespace

ActiveDenseTable* MakeCrossCorrelogramTable(series_list& group, int storedLags, sample& range) {
    if (ErrorPending()) return nullptr;
    if (group.Count() < 2) {
        SetErrorWithChars(kErrorRequiresTwoSeries, "Cross Correlogram", nullptr);
        return nullptr;
    }
    // Only the first two members are checked and used; a larger group is accepted and the rest
    // ignored.
    for (int m = 0; m < 2; ++m) {
        nobject* member = group.GetMember(m);
        if (!member || !RequireNumericSeries(member, 1, 0)) return nullptr;
    }
    series* x = group.GetMemberSeries(0);
    series* y = group.GetMemberSeries(1);
    if (!x || !y) return nullptr;
    ObservationSpan sx, sy;
    // Each member is loaded with its own lag, so the correlations refer to the series as written
    // in the group, shift included.
    sx.Load(*x, group.GetMemberLag(0), range);
    sy.Load(*y, group.GetMemberLag(1), range);
    CrossCorrelations result;
    if (!ComputeCrossCorrelations(sx, sy, storedLags, result)) return nullptr;
    // The vectors also hold lag 0, so their size is one more than the lag count.
    const int lags = static_cast<int>(result.lag.size()) - 1;
    const int n = result.observations;

    // Seven rows precede the numbers, lags + 1 rows hold them and one takes the closing rule. With
    // 24 lags the rule falls on row 32 of 34, and the spare last row is hidden at the end. A new
    // heading line needs a larger count.
    auto table = std::make_unique<ActiveDenseTable>(5, lags + 10, 60, 0);
    if (ErrorPending()) return nullptr;
    const std::string xText = group.GetMemberName(0).c_str();
    const std::string yText = group.GetMemberName(1).c_str();
    table->SetTitle(vstring(("Cross Correlogram of " + xText + " and " + yText).c_str()));
    table->SetColumnWidth(0, 220);
    table->SetColumnWidth(1, 220);
    table->SetColumnWidth(2, 30);
    int row = 0;
    table->SetTextAndFlags(0, row, FormatDateTimeHeader(0), kCellLeft);
    ++row;
    vstring line("Sample: ");
    line.Append(SampleTextOf(range));
    table->WriteWrappedText(row, line);
    ++row;
    vstring included("Included observations: ");
    included.Append(IntToString(n));
    table->SetTextAndFlags(0, row++, included, kCellLeft);
    table->SetTextCharsAndFlags(0, row++, "Correlations are asymptotically consistent approximations", kCellLeft);
    table->SetRowRule(row++);
    table->SetTextCharsAndFlags(0, row, (xText + "," + ShiftedHeading(group, '-')).c_str(), kCellCentred);
    table->SetTextCharsAndFlags(1, row, (xText + "," + ShiftedHeading(group, '+')).c_str(), kCellCentred);
    table->SetTextCharsAndFlags(2, row, "i ", kCellLeft);
    table->SetTextCharsAndFlags(3, row, " lag", kCellCentred);
    table->SetTextCharsAndFlags(4, row, " lead", kCellCentred);
    ++row;
    table->SetRowRule(row++);
    for (int i = 0; i <= lags; ++i, ++row) {
        const size_t k = static_cast<size_t>(i);
        WriteCorrelationBar(*table, 0, row, result.lag[k], n);
        WriteCorrelationBar(*table, 1, row, result.lead[k], n);
        table->SetNumberSpecAndFlags(2, row, i, 3.0, kCellRight);
        table->SetNumberSpecAndFlags(3, row, result.lag[k], 7.4, kCellRight);
        table->SetNumberSpecAndFlags(4, row, result.lead[k], 7.4, kCellRight);
    }
    table->SetRowRule(row);
    table->HideRowsFrom(row + 1);
    // Until here the smart pointer frees the table on an early return; now the caller takes
    // ownership.
    return table.release();
}
