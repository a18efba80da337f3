// Statistics of a series by classification cell: counts, sums, extremes,
// means, variances, medians and quantiles per cell, per sub-table cell and
// at every position of a table with margins.
//
// values hold one double per observation, indexed like the classifier's
// cell numbers; observations with cell -1 never count and NA values are
// skipped (the missing counts alone count them). A cell without values
// gives NA for every statistic but the counts. Margins pool the raw
// observations of their combination: the variance or median of a margin is
// that of its observations, never a combination of cell statistics.
#pragma once

#include <cstdint>
#include <vector>

#include "stats/classifier.h"

enum CellStatisticCode {
    kCellMean = 0,
    kCellMedian = 1,
    kCellMaximum = 2,
    kCellMinimum = 3,
    kCellSum = 4,
    kCellVariance = 6,        // divisor as the sample-divisor flag says
    kCellStandardDeviation = 7,
    kCellQuantile = 10,
    kCellObservations = 11,
    kCellMissing = 12,
};

// Per cell (cell-count entries).
void CountValidByCell(std::vector<int64_t>& out, const double* values, const Classifier& classifier);
void SumByCell(std::vector<double>& out, const double* values, const Classifier& classifier);
// The mean with a second pass adding the mean residual, so that large
// offsets cost no digits.
void MeanByCell(std::vector<double>& out, const double* values, const Classifier& classifier);
// (S2 - S1^2 / n) / divisor over the deviations from the cell mean; the
// divisor n - 1 with sampleDivisor, else n; NA for a divisor of 0 or less.
void VarianceByCell(std::vector<double>& out, const double* values, const Classifier& classifier,
                    bool sampleDivisor, bool root);
void MedianByCell(std::vector<double>& out, const double* values, const Classifier& classifier);

// One statistic per cell of the sub-table of the mask (SubTableCellCount
// entries). probability and quantileMethod serve the quantile only.
void StatisticBySubTable(std::vector<double>& out, const double* values, const Classifier& classifier,
                         const DimensionMask& mask, int statistic, bool sampleDivisor, double probability = 0.5,
                         int quantileMethod = 0);
// The statistic at every position of the table with margins
// (MarginCellCount entries).
void StatisticTableWithMargins(std::vector<double>& out, const double* values, const Classifier& classifier,
                               int statistic, bool sampleDivisor, double probability = 0.5, int quantileMethod = 0);
