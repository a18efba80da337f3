// The cross-correlogram of a group: the correlations of its first member X
// with lags and leads of its second member Y, as numbers and bars.
#pragma once

#include <vector>

class ActiveDenseTable;
class sample;
class series_list;
struct ObservationSpan;

// The lag count for n common observations: the stored count, or without
// one 12 + 4 ((n - 20) / 10) (truncated toward zero) up to 36; at most n -
// 2. Error 29 when that leaves 1 or less.
int CrossCorrelogramLagCount(int stored, int n);

// The lag correlations sum dx(t) dy(t - i) / D and the lead correlations
// sum dx(t - i) dy(t) / D for i = 0 .. lags, D = sqrt(Sxx Syy) over the
// common sample (where both are present), the means taken over it; a lag
// pair counts where X is present at its own observation and Y at its own,
// within one cross-section.
struct CrossCorrelations {
    int observations = 0;
    std::vector<double> lag, lead;
};
bool ComputeCrossCorrelations(const ObservationSpan& x, const ObservationSpan& y, int storedLags,
                              CrossCorrelations& result);

// The view: error 93 "requires 2 series" (subject "Cross Correlogram") for
// a group of fewer than two members, 1719 or 1720 for a member that is not
// a numeric series, 29 for too few observations. The caller owns the table.
ActiveDenseTable* MakeCrossCorrelogramTable(series_list& group, int storedLags, sample& range);
