// PanelMeans, the group means of one panel data matrix that transformation
// specs point at: cross-section means (K x N), period means (K x T), the
// overall means (K), and the two work matrices of the exact two-way within
// transformation on unbalanced data.
#pragma once

#include "matrix/dense/dense_views.h"

class PanelSampleStructure;
class TsCxEstimatorSettings;

class PanelMeans {
public:
    // Clears the record, stores K, makes the overall means and, for bit 1
    // of the effect bits, the K x N cross-section means, for bit 2 the
    // K x T period means (all zero).
    bool Allocate(int effectBits, int crossSections, int periods, int columns);
    void Clear() { *this = PanelMeans(); }
    // W1 of K x (N for dimension 1, else T) and W2 of K x the other count.
    bool AllocateWorkMatrices(int dimension, int crossSections, int periods);
    // The two-way unbalanced effects means from the cross-section, period
    // and overall means already computed: with a the settings' shape and b
    // the other dimension, W1 holds the dimension-b effects after the
    // dimension-a means are removed, and W2, per group of a, the average of
    // W1 over the group's observations. The transformation then gives
    // x - A(a) - W1(b) + W2(a), the residual of x on both sets of dummies.
    // The user break is seen once per group.
    void ComputeTwoWayUnbalanced(const PanelSampleStructure& structure, const TsCxEstimatorSettings& settings);
    // The cross-section means for dimension 1, the period means otherwise.
    const RealMatrix& GetGroupMeans(int dimension) const { return dimension == 1 ? crossSection : period; }

    int columns = 0;
    RealMatrix crossSection;  // K x N; empty when not allocated
    RealMatrix period;        // K x T
    RealVector overall;       // K
    RealMatrix work1;         // K x n_b
    RealMatrix work2;         // K x n_a
};
