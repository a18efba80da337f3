// WeightedSortedData: the values of a column paired with the observation
// order of a key index and optional frequency weights, and the binning of
// those observations into a grid: bin values per observation, (weighted)
// counts per bin, distinct values, quantile cut points and the average
// shifted histogram.
//
// With a sorted index (one with sort keys, missing values first) the walks
// go tie group by tie group and stop at the first group beyond the grid;
// without keys they go observation by observation. Values, weights and
// outputs are indexed by observation number.
#pragma once

#include "data/binning/bin_grid.h"
#include "data/keys/key_index.h"

class WeightedSortedData {
public:
    // values and weights are views kept for the object's life; the index is
    // borrowed. The total weight is the index's count, or the sum of the
    // weights of its observations: a negative weight is error 603, a
    // fractional one error 706 ("Non-integer frequency weight values are"
    // "not allowed"), a total of 0 error 29. A missing weight counts 0.
    WeightedSortedData(const RealVector& values, const KeyIndex& order, const RealVector* weights);

    double TotalWeight() const { return totalWeight_; }

    // One bin value per indexed observation into output (which must hold
    // every observation number); its other elements become NA. Encoding 0
    // writes bin i as i + 1 and, with the grid's NA bin, a missing value as
    // 0; 1-3 the left edge, right edge or midpoint. Observations in no bin
    // stay NA. The range check of the grid runs on the data's extremes. False
    // with the error pending (a user break included).
    bool AssignBins(RealVector& output, const EqualSpacedGrid& grid, int encoding) const;
    // The same for any grid, the bins found by walking the edges upward with
    // the tie groups of a sorted index, or by a binary search of the edges
    // for each observation of an index without keys (the same bins).
    bool AssignBinsByEdges(RealVector& output, const BaseGrid& grid, int encoding) const;
    // counts (resized to the bin count, one more in front with the NA bin)
    // gets the weighted count of every bin; a value in no bin is not
    // counted. Nothing while an error is pending; CountBinsNow skips that
    // test and stops at a user break.
    void CountBins(RealVector& counts, const EqualSpacedGrid& grid) const;
    void CountBinsNow(RealVector& counts, const EqualSpacedGrid& grid) const;
    // The value of every group of the index at the key level, in key order
    // (output resized to the group count).
    void CopyDistinctValues(RealVector& output, int level) const;
    // count quantile cut points of the weighted data under a plotting-
    // position definition: with (a, b) of the definition for zero
    // observations and W the total weight, point f = 1 .. count sits at
    // position a + (f - a) (W + b) / (count + b) in the cumulative weights,
    // interpolated between its neighbours. Error 29 for W + b <= 0, 703 for
    // count + b <= 0.
    void QuantileCutPoints(RealVector& output, int count, int plottingType) const;
    // The average shifted histogram of m shifts at the midpoints of the
    // first points.length bins of the grid, from fine bins of step / m
    // (with m = 1 the bin counts). 0, or NA with the error pending (713 for
    // a fine step of 2^-52 or less).
    double AverageShiftedHistogram(RealVector& points, const EqualSpacedGrid& grid, int shifts) const;

private:
    double Value(int position) const { return values_[order_.Observation(position)]; }
    double Weight(int position) const;
    // The end (one past) of the finest group that begins at position.
    int GroupEnd(int position) const;
    // The first position past the missing values of a sorted index.
    int FirstPresent() const;
    double GroupWeight(int begin, int end) const;
    bool AssignBinsBySearch(RealVector& output, const BaseGrid& grid, int encoding) const;
    void Count(RealVector& counts, const EqualSpacedGrid& grid) const;

    RealVector values_;
    const KeyIndex& order_;
    RealVector weights_;
    bool weighted_ = false;
    double totalWeight_ = 0;
};

// The positions (0-based) that hold ranks floor(p) and floor(p) + 1 of a
// fractional position p (1-based, in units of weight, clamped to [1, W])
// among count positions of the given weights (none: weight 1 each), and the
// fraction of p past floor(p).
void LocateQuantilePosition(double p, int count, const double* positionWeights, int* lower, int* upper,
                            double* fraction);
