// TabulationCounts, the cell counts of one classification with the
// percentages, cumulative values, expected counts and per-layer tests of
// independence that the tabulation views print.
//
// Every vector here is indexed by position in the classifier's table with
// margins (dimension 0 the rows, 1 the columns, 2 and up the layers).
#pragma once

#include <cstdint>
#include <vector>

#include "stats/classifier.h"

// The degrees of freedom of mutual independence of dimensions with k(d)
// non-empty categories: product of k less the sum of (k - 1) less 1, 0
// when negative; (r - 1)(c - 1) for two dimensions.
int MutualIndependenceDegrees(const std::vector<int>& nonEmpty);

// The statistics of one layer of a test (margin layers gather every
// category of the layer dimensions they collapse).
struct LayerTest {
    double pearson = 0;         // sum of (O - E)^2 / E over E > 0
    double likelihoodRatio = 0; // 2 sum of O ln(O / E) over O > 0
    int64_t observations = 0;
    int degreesOfFreedom = 0;
    int positiveCells = 0;      // cells with a positive expected count
    int smallCells = 0;         // of those, expected count below 5
    int minimumCategories = 0;  // fewest non-empty categories of a tested dimension

    // NA where the measure is undefined (no observation, df below 1, ...).
    double PearsonProbability() const;
    double LikelihoodRatioProbability() const;
    double Phi() const;
    double CramersV() const;
    double ContingencyCoefficient() const;
};

class TabulationCounts {
public:
    explicit TabulationCounts(const Classifier& classifier);

    const std::vector<int64_t>& Counts() const { return counts_; }
    int64_t Total() const { return total_; }

    // count x 100 / N; all NA when N = 0.
    void OverallPercent(std::vector<double>& out) const;
    // count x 100 / the count of the margin position over dimensions 0 and
    // 1 (table), 1 (row) or 0 (column); NA where that count is below 1.
    void TablePercent(std::vector<double>& out) const;
    void RowPercent(std::vector<double>& out) const;
    void ColumnPercent(std::vector<double>& out) const;
    // One dimension: running counts over the categories, the total at the
    // margin; the percentages divide by the total (NA when it is 0).
    void CumulativeCounts(std::vector<double>& out) const;
    void CumulativePercent(std::vector<double>& out) const;

    // Expected counts under independence of every dimension, and of rows
    // and columns within each layer; computed on first use.
    const std::vector<double>& OverallExpected();
    const std::vector<double>& TableExpected();

    // The tests of every layer of the mask of kept (conditioning)
    // dimensions, in margin radix over the kept dimensions; an empty mask
    // gives one layer, the whole table.
    std::vector<LayerTest> IndependenceTests(const DimensionMask& kept) const;

    // The masks that keep nothing and that keep dimensions 2 and up.
    DimensionMask KeepNothing() const;
    DimensionMask KeepLayers() const;

private:
    void PercentOfCollapsed(std::vector<double>& out, const DimensionMask& kept) const;

    const Classifier& classifier_;
    std::vector<int64_t> counts_;
    int64_t total_ = 0;
    std::vector<double> overallExpected_;
    std::vector<double> tableExpected_;
    bool overallDone_ = false;
    bool tableDone_ = false;
};
