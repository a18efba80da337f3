// Sorting, ranking, group numbers, distinct values, quantile groups, the
// empirical distribution function and quantiles of a column of numbers,
// each built on one sorted observation index over the values.
//
// Two forms, told apart by the sample argument. Without a sample (the
// form of vectors) every element takes part, NAs included: they sort as
// the lowest value, first ascending and last descending. With a sample
// (the form of series: the observation numbers of the working sample, in
// observation order) only those observations take part; the ranking,
// grouping, distinct-value, distribution and quantile operations leave out
// the observations whose value is NA, the sorts keep them. Results per
// observation are written only at the observations that take part.
//
// Failures set the current error and write nothing: 16 when a result per
// observation is shorter than the values, 19 when a sort key is shorter.
#pragma once

#include "matrix/dense/dense_views.h"

class KeyIndex;

// The index of the values over the elements or the sample, ordered by the
// values (tie order as sorted); excludeMissing leaves NA observations out
// of a sample's index. False with the error set.
bool BuildValueIndex(KeyIndex& index, const RealVector& values, const IntVector* sample, bool descending,
                     bool excludeMissing);

// Ranks with a tie rule (RankTieRuleCode) and optional frequency weights
// (by their integer parts); the number of distinct values, 0 on failure.
int RankValues(RealVector& result, const RealVector& values, const IntVector* sample, int tieRule, bool descending,
               const RealVector* weights);
// The number of the distinct value of every element in sort order, from 1
// with fromOne, else from 0; the number of distinct values.
int GroupNumberValues(RealVector& result, const RealVector& values, const IntVector* sample, bool descending,
                      bool fromOne);
// Quantile groups 1 .. g by a quantile definition (nothing for g < 2 or g
// above the count; error 29 and NA when the definition leaves no room).
bool QuantileGroupValues(RealVector& result, int groupCount, const RealVector& values, const IntVector* sample,
                         int tieRule, int quantileDefinition, const RealVector* weights);
// The distinct values in sort order; result resized to their number.
bool DistinctValues(RealVector& result, const RealVector& values, const IntVector* sample, bool descending);
// The empirical distribution function at each distinct value; result
// resized to their number.
bool EmpiricalCdfValues(RealVector& result, const RealVector& values, const IntVector* sample,
                        int quantileDefinition, bool descending, const RealVector* weights);
// q quantiles: for f = 1 .. q the order statistic at rank a + (f - a) d(N) /
// d(q), interpolated. Error 29 for d(N) <= 0, 703 for d(q) <= 0.
bool QuantileValues(RealVector& result, int q, const RealVector& values, const IntVector* sample,
                    int quantileDefinition);

// The values reordered by themselves or by a key of the same length; with
// a sample, the i-th sample observation receives the i-th value in key
// order and the others stay.
bool SortValues(RealVector& values, const IntVector* sample, bool descending);
bool SortByKey(RealVector& values, const RealVector& key, const IntVector* sample, bool descending);
