// The moving-average seasonal factors, the adjusted series and their table.
#include "seasonal/moving_average_adjustment.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "output/table/dense_table.h"
#include "seasonal/adjustment_sample.h"
#include "stats/view_tables.h"

// Computes seasonal factors by comparing each observation with a centred moving total, then
// removes them from a series and reports them in a table. The adjusting function takes the
// sample's values, gets one factor per period of the year from the factor function, and looks
// factors up by calendar position. Both return at once when an error is already pending, and
// nothing is written to the series unless the factors were computed.
bool MovingAverageFactors(const std::vector<double>& x, int s, int firstPeriod, bool additive,
                          std::vector<double>* factors) {
    if (ErrorPending()) return false;
    const int n = static_cast<int>(x.size());
    // Four years leave at least three full windows for each period, so no entry of terms is zero
    // when the sums are divided below.
    if (n < 4 * s) {
        SetError(kErrorSeasonalFourYears);
        return false;
    }
    // A ratio to an average over a zero or a negative value means nothing,
    // wherever in the sample it stands.
    if (!additive)
        for (double v : x)
            if (!(v > 0)) {
                // The negated test also refuses NaN, which compares false with 0.
                SetError(kErrorMultiplicativePositive);
                return false;
            }
    const int h = s / 2;
    factors->assign(static_cast<size_t>(s), 0.0);
    std::vector<int> terms(static_cast<size_t>(s), 0);
    for (int m = h; m + h < n; ++m) {
        // The half weights keep the total at s whole terms. With s = 4 and h = 2 the five weights
        // are 0.5, 1, 1, 1, 0.5, and the two halves fall on the same quarter.
        double t = 0.5 * x[static_cast<size_t>(m - h)] + 0.5 * x[static_cast<size_t>(m + h)];
        for (int j = m - h + 1; j <= m + h - 1; ++j) t += x[static_cast<size_t>(j)];
        const size_t p = static_cast<size_t>((firstPeriod + m) % s);
        (*factors)[p] += additive ? x[static_cast<size_t>(m)] - t / s : x[static_cast<size_t>(m)] * s / t;
        ++terms[p];
    }
    double centre = 0;
    // Turns the sums into means; the multiplicative centre is a mean of logs, so its exponential
    // is the geometric mean.
    for (int p = 0; p < s; ++p) {
        (*factors)[static_cast<size_t>(p)] /= terms[static_cast<size_t>(p)];
        centre += additive ? (*factors)[static_cast<size_t>(p)] : std::log((*factors)[static_cast<size_t>(p)]);
    }
    centre /= s;
    // Afterwards the factors sum to 0 (additive) or multiply to 1, up to rounding, so they do not
    // shift the level of the series.
    for (double& f : *factors) f = additive ? f - centre : f / std::exp(centre);
    return true;
}

DenseTable* AdjustByMovingAverage(series& source, series& adjusted, series* factor, bool additive,
                                  const AdjustmentSample& range, const vstring& adjustedName) {
    if (ErrorPending()) return nullptr;
    const int s = range.periodsPerYear;
    std::vector<double> factors;
    const int firstPeriod = range.Count() > 0 ? range.PeriodOf(range.first) - 1 : 0;
    if (!MovingAverageFactors(range.Values(source), s, firstPeriod, additive, &factors)) return nullptr;
    // An observation before the sample gives a negative remainder, which is moved up by s. With s
    // = 12 and firstPeriod = 2, five observations before the start give -3, so index 9.
    auto periodIndex = [&](int obs) {
        int p = (firstPeriod + (obs - range.first)) % s;
        return static_cast<size_t>(p < 0 ? p + s : p);
    };
    for (int t = range.first; t <= range.last; ++t) {
        const double f = factors[periodIndex(t)];
        adjusted.SetValue(t, additive ? source.Value(t) - f : source.Value(t) / f);
    }
    if (factor)
        for (int t = 0; t < factor->Count(); ++t) factor->SetValue(t, factors[periodIndex(t)]);

    // The unique_ptr frees the table if an error return follows; release at the end hands it to
    // the caller.
    auto table = std::make_unique<ActiveDenseTable>(3, s + 12, 100, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 90);
    int row = 0;
    table->AddSampleHeader(SampleTextOf(*range.range), range.Count(), row, 0);
    table->SetTextCharsAndFlags(0, row++, additive ? "Difference from Moving Average" : "Ratio to Moving Average",
                                kCellLeft);
    vstring original("Original Series: ");
    original.Append(source.GetNameText());
    table->SetTextAndFlags(0, row++, original, kCellLeft);
    vstring adjustedLine("Adjusted Series: ");
    adjustedLine.Append(adjustedName);
    table->SetTextAndFlags(0, row++, adjustedLine, kCellLeft);
    table->SetRowLine(row++, 0, 2);
    table->SetTextCharsAndFlags(0, row++, "Scaling Factors:", kCellLeft);
    table->SetRowLine(row++, 0, 2);
    for (int p = 0; p < s; ++p) {
        table->SetTextAndFlags(0, row, vstring(std::to_string(p + 1).c_str()), kCellLeft);
        table->SetNumberSpecAndFlags(2, row, factors[static_cast<size_t>(p)], -9.0, kCellCentred);
        ++row;
    }
    table->SetRowLine(row++, 0, 2);
    table->HideRowsFrom(row);
    if (ErrorPending()) return nullptr;
    return table.release();
}
