// The order statistics of numeric series over a sample: ranks, group
// numbers of distinct values and sorts, on the column kernels of
// value_order.h. Observations outside the sample (and, for ranks and group
// numbers, those where the source is NA) keep their result values.
// Without a sample every operation raises error 41 and writes nothing.
#pragma once

class series;
class vsample;

// The number of distinct values, 0 on failure.
int RanksOfSeries(series& result, series& source, const vsample* range, int tieRule, bool descending);
int GroupNumbersOfSeries(series& result, series& source, const vsample* range, bool descending, bool fromOne);
// The i-th sample observation in observation order receives the i-th value
// in key order (the key: the series itself, or another series).
bool SortSeriesValues(series& target, const vsample* range, bool descending);
bool SortSeriesByKey(series& target, series& key, const vsample* range, bool descending);
