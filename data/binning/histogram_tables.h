// Histogram grids and binned tables for the distribution graphs: the rules
// that choose a tidy grid for a data range (steps of 1, 2.5 or 5 times a
// power of ten), the rule-of-thumb bin width, and the tables of bin edges,
// midpoints and heights of histograms, frequency polygons and average
// shifted histograms.
//
// The value operations return NA, and the others return at once, while an
// error is pending. Bad arguments give NA, with error 603 where a positive
// value is required and none without it for a NA argument.
#pragma once

#include "data/binning/bin_grid.h"

class KeyIndex;

// a / b^c; 1 when a is 0; NA for a NA or negative a (603 when negative) or
// a NA or non-positive b or c (603 when not positive).
double ScaleOverPower(double a, double b, double c);
// scale x factor / count^power; NA (603 for a non-positive one) when any
// argument is NA or not positive.
double RuleOfThumbBinWidth(double scale, double factor, double count, double power);
// The width rounded to 1, 2.5 or 5 times a power of ten: the mantissa m in
// [1, 10], r = floor(m + 0.5); 2-3 give 2.5, 4-8 give 5, 9 and up give 10.
// NA for NA, 603 and NA for w <= 0.
double NiceStep(double width);
// The tidy grid of the range for count observations: from
// k = min(count / 3 + 5, 40) bins down to 5, the first whose tidy step
// covers [minimum, maximum] in at most 1.1 k bins (and 40). Returns the
// step, with the start and bin count written out; NA (603 for a count that
// is not positive) for a NA or empty range.
double AutoEqualSpacedGrid(double maximum, double minimum, double count, double* start, int* binCount);
// AutoEqualSpacedGrid with doubling bin counts from max(count / 2, 3) x 2
// until the grid overhangs the range by at most 1/8 of it at either end;
// from 120 the step is halved when it still overhangs.
double AutoGridWithinTolerance(double maximum, double minimum, double count, double* start, int* binCount);

// The (weighted) count of each bin of the data listed by the index into out.
void BinCounts(RealVector& out, const EqualSpacedGrid& grid, const RealVector& data, const KeyIndex& index,
               const RealVector* weights);

// The tables (out reshaped, zero-filled, when its shape differs; one row per
// bin): the grid from start by step fitted to [dataMin, dataMax] and,
// unless keepRange, widened by a step at each end. On a grid error the table
// stays as it was.
// Columns: left edge, right edge, count.
void HistogramTable(const RealVector& data, RealMatrix& out, double start, double step, double dataMin,
                    double dataMax, const KeyIndex& index, int rightClosed, int keepRange);
// Columns: midpoint and count; in edge mode the left edge and the mean of
// the counts of the two bins meeting there (one more step at the top).
void FrequencyPolygonTable(const RealVector& data, RealMatrix& out, double start, double step, double dataMin,
                           double dataMax, const KeyIndex& index, int rightClosed, int edgeMode, int keepRange);
// Columns: midpoint and the average shifted count of the given shifts;
// unless keepRange the grid starts a step lower and ends two steps higher.
void AverageShiftedHistogramTable(const RealVector& data, RealMatrix& out, double start, double step,
                                  double dataMin, double dataMax, int shifts, const KeyIndex& index, int rightClosed,
                                  int keepRange);
// out[j] = (1/m) x sum of the window sums S(i), i = jm .. jm + m - 1, where
// S(i) = v(i) + ... + v(i + m - 1) and the first m fine counts lie below
// the first output bin (and are 0). fineCounts holds at least m(L + 1).
void AverageShiftedOrdinates(RealVector& out, const RealVector& fineCounts, int shifts);
