// The eigen decomposition of a covariance-type matrix for principal
// components: eigenvalues in descending order with sign-normalised unit
// eigenvectors, the centres, scales and partial coefficients that scoring
// needs, the selection of the retained count, the derived proportions,
// and loadings and scores under the scaling of the component options.
// The results own deep copies of everything they hold.
#pragma once

#include <string>
#include <vector>

#include "matrix/dense/dense_views.h"

class CovarDataSet;
class CovarResults;
class PrCompTran;

class EigenResults {
public:
    int n = 0;
    PackedSymMatrix matrix;
    // Length p + n (p conditioning variables first) when present.
    std::vector<double> centres, scales;
    RealMatrix partial;  // p x n regression of the analysis on the conditioning variables
    bool decomposed = false;
    double total = 0;
    std::vector<double> eigenvalues;
    RealMatrix eigenvectors;  // n x n, column j for eigenvalue j

    // The analysis block of the statistic (adjusted as the record says),
    // with the means or rank means as centres, the variances as scales for
    // correlations, and the partial coefficients; then Decompose.
    bool FromCovariance(CovarResults& results, const PrCompTran& spec);
    bool FromSymmetric(const PackedSymMatrix& source, const std::vector<double>* centreValues,
                       const std::vector<double>* scaleValues, const RealMatrix* partialCoefficients);
    // Error 704 for a missing element, 122 when the decomposition fails.
    // Every eigenvector whose elements sum below zero is negated.
    bool Decompose();

    // The retained count for a maximum, a minimum eigenvalue and a target
    // cumulative proportion; all n when they do not restrict.
    int SelectCount(int maximum, double minimum, double target) const;
    std::vector<double> Proportions() const;
    std::vector<double> CumulativeProportions() const;
    std::vector<double> Differences() const;
    std::vector<double> CumulativeValues() const;
    // The selected eigenvectors, column j times (d eigenvalue_j)^(w/2).
    RealMatrix Loadings(double weight, double divisor, const std::vector<int>& positions) const;
    // Scores of the observations (rows of target) for the positions with
    // score weight s: sum_i (x_oi - c_i) / sd_i R_ij, R the loadings of
    // weight s - 1, after removing the part the conditioning variables
    // predict. ranks replaces the analysis data by their ranks.
    bool ScoresFromData(RealMatrix& target, const std::vector<int>& observations, const CovarDataSet& data,
                        bool ranks, double scoreWeight, double divisor, const std::vector<int>& positions) const;
};

// The positions 0 .. count - 1.
std::vector<int> FirstPositions(int count);
