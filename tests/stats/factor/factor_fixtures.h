// Shared inputs of the factor analysis tests: R's ability.cov (112
// observations) and its correlation matrix.
#pragma once

#include <cmath>

#include "matrix/dense/dense_views.h"

// Rscript -e 'print(ability.cov$cov)'
inline PackedSymMatrix AbilityCovariance() {
    // The table is written out in full so that it can be checked against R's printout, but only
    // the entries with i >= j are read below.
    static const double kCov[6][6] = {{24.641, 5.991, 33.520, 6.023, 20.755, 29.701},
                                      {5.991, 6.700, 18.137, 1.782, 4.936, 7.204},
                                      {33.520, 18.137, 149.831, 19.424, 31.430, 50.753},
                                      {6.023, 1.782, 19.424, 12.711, 4.757, 9.075},
                                      {20.755, 4.936, 31.430, 4.757, 52.604, 66.762},
                                      {29.701, 7.204, 50.753, 9.075, 66.762, 135.292}};
    PackedSymMatrix s;
    s.Allocate(6);
    // At is called with the row no smaller than the column, so each pair of variables is stored
    // once.
    for (int j = 0; j < 6; ++j)
        for (int i = j; i < 6; ++i) *s.At(i, j) = kCov[i][j];
    return s;
}

inline PackedSymMatrix AbilityCorrelation() {
    // The quotients go into a clone because every divisor needs the variances on s's diagonal: the
    // first step already writes 1 at (0, 0). Entry (1, 0) becomes 5.991 / sqrt(24.641 * 6.700),
    // about 0.466.
    PackedSymMatrix s = AbilityCovariance();
    PackedSymMatrix r = s.Clone();
    for (int j = 0; j < 6; ++j)
        for (int i = j; i < 6; ++i) *r.At(i, j) = *s.At(i, j) / std::sqrt(*s.At(i, i) * *s.At(j, j));
    return r;
}
