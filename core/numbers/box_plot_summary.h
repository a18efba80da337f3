// The summary a box plot draws of one set of values: quartiles, median, mean, notches, adjacent values and outliers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The statistics of one box. Every double is NA when the box has no values;
// the outliers keep the values' order.
struct BPStruct {
    double mean;
    double median;
    double firstQuartile;
    double thirdQuartile;
    // The largest value not above the upper inner fence (third quartile +
    // 1.5 IQR) and the smallest not below the lower one.
    double upperAdjacent;
    double lowerAdjacent;
    int32_t count = 0;
    // median +- 1.57 IQR / sqrt(count).
    double upperNotch;
    double lowerNotch;
    double maximum;
    double minimum;
    // The smaller of the lowest near outlier and the lower adjacent value,
    // and the larger of the highest near outlier and the upper adjacent value.
    double lowestShown;
    double highestShown;
    // Between an inner fence (1.5 IQR beyond the quartile) and the outer
    // one (3 IQR); beyond the outer fences.
    std::vector<double> nearOutliers;
    std::vector<double> farOutliers;
    std::string label;
    int32_t valid = 1;

    BPStruct() { Clear(); }
    // Every statistic NA, the count 0, no outliers; the label stays.
    void Clear();
};

// How the boxes are computed: the quantile definition of the quartiles (the
// codes of QuantileDefinitionCode, 0 Rankit) and whether outliers are kept.
struct BoxStatOptions {
    int quantileMethod = 0;
    bool outliers = true;
};

// Fills `out` from the n values (NA values are set aside). With no value
// left the box stays cleared. A user break during the work clears the box
// again and leaves the break pending. An unknown quantile method gives NA
// quartiles and no outliers.
void ComputeBoxStats(BPStruct* out, const double* values, int n, const BoxStatOptions& options, const char* label);

// One box per column over the observations that `included` marks (all when
// null), appended to `list`; column i is labelled labels[i], or "C(i)"
// without labels. Returns at once when an error is pending.
void BoxPlotSummariesOfColumns(std::vector<BPStruct>* list, const std::vector<const double*>& columns, int n,
                               const uint8_t* included, const BoxStatOptions& options,
                               const std::vector<std::string>* labels);
