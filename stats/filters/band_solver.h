// Banded LU factorisation with partial pivoting in compact band storage,
// with a floor under tiny pivots, for the Hodrick-Prescott and the
// Christiano-Fitzgerald systems (LAPACK's banded routines stop at an exactly
// zero pivot; these go on).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// An n x n matrix with q sub- and q super-diagonals. Equation i keeps the
// 2q + 1 elements A(i, i - q) .. A(i, i + q) at band positions 0 .. 2q
// (elements outside the matrix are 0). After BandLUFactor the band holds U,
// shifted left so that each row starts at its diagonal, and `multipliers`
// (q per row) and `pivots` (the row exchanged with row k at step k) hold L.
struct BandLU {
    int n = 0;
    int q = 0;
    std::vector<double> band;         // n rows of 2q + 1
    std::vector<double> multipliers;  // n rows of q
    std::vector<int32_t> pivots;      // n

    // n x n zeros with q sub- and super-diagonals; false (nothing allocated)
    // when the storage would not fit in memory.
    bool Reset(int order, int bandWidth);
    int Width() const { return 2 * q + 1; }
    // A(i, j) for |i - j| <= q, before the factorisation.
    double& At(int i, int j) { return band[static_cast<std::size_t>(i) * Width() + (j - i + q)]; }
};

// Pivots whose magnitude is below this are replaced by it.
inline constexpr double kBandPivotFloor = 1e-20;

// Factors in place. Never fails: a pivot column whose largest candidate is
// below kBandPivotFloor in magnitude gets kBandPivotFloor in place of the
// current row's first element before the exchange.
void BandLUFactor(BandLU& lu);
// Solves A x = b for one right-hand side in place (b has n elements).
void BandLUSolve(const BandLU& lu, double* b);
