// SEAS: seasonal adjustment by the ratio to (difference from) a centred
// moving average, computed in the process.
#pragma once

#include <vector>

class DenseTable;
class series;
class vstring;
struct AdjustmentSample;

// The s seasonal factors (0-based period of the year) of x over the sample:
// each period's mean ratio x(m) s / t (difference x(m) - t/s) to the
// centred total t = 0.5 x(m-h) + x(m-h+1) + ... + x(m+h-1) + 0.5 x(m+h),
// h = s/2, over the observations with a full window, then divided by their
// geometric mean (less their mean). Error 405 with fewer than 4 s
// observations; multiplicative, error 404 for a value not above 0 in the
// sample. False with the error pending.
bool MovingAverageFactors(const std::vector<double>& x, int s, int firstPeriod, bool additive,
                          std::vector<double>* factors);

// The whole procedure: the factors over the sample, the adjusted series
// over the sample, the factor series (when given) over the whole page, and
// the output table (owned by the caller), or null with the error pending.
DenseTable* AdjustByMovingAverage(series& source, series& adjusted, series* factor, bool additive,
                                  const AdjustmentSample& range, const vstring& adjustedName);
