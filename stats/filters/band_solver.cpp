// Banded LU with partial pivoting (compact storage, pivot floor) and its
// forward and back substitution.
#include "stats/filters/band_solver.h"

#include <cassert>
#include <cmath>
#include <new>
#include <utility>

bool BandLU::Reset(int order, int bandWidth) {
    assert(order >= 0 && bandWidth >= 0 && "band order and width are not negative");
    n = order;
    q = bandWidth;
    try {
        band.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(Width()), 0.0);
        multipliers.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(q), 0.0);
        pivots.assign(static_cast<std::size_t>(n), 0);
    } catch (const std::bad_alloc&) {
        // Drops whatever was allocated before the failure. n and q already hold the new sizes, so
        // after a false return the object must not be factored or solved.
        band.clear();
        multipliers.clear();
        pivots.clear();
        return false;
    }
    return true;
}

// Works in place: band ends up holding the upper factor, with each row starting at its diagonal
// element, while multipliers and pivots record the steps that BandLUSolve repeats.
void BandLUFactor(BandLU& lu) {
    const int n = lu.n, q = lu.q, w = lu.Width();
    double* a = lu.band.data();
    auto row = [&](int i) { return a + static_cast<std::ptrdiff_t>(i) * w; };
    // The first q rows have elements left of the matrix: shift them so that
    // each row starts with its leftmost element inside the matrix.
    for (int i = 0; i < q && i < n; ++i) {
        double* r = row(i);
        const int shift = q - i;
        for (int j = 0; j + shift < w; ++j) r[j] = r[j + shift];
        for (int j = w - shift; j < w; ++j) r[j] = 0.0;
    }
    int last = q - 1;  // the last row that can hold a non-zero in column k
    for (int k = 0; k < n; ++k) {
        // last becomes min(k + q, n - 1). With n = 5 and q = 2 it is 2, 3, 4, 4, 4 for k = 0 to 4.
        if (last < n - 1) ++last;
        int pivot = k;
        double largest = row(k)[0];
        for (int i = k + 1; i <= last; ++i)
            if (std::fabs(row(i)[0]) > std::fabs(largest)) {
                largest = row(i)[0];
                pivot = i;
            }
        lu.pivots[static_cast<std::size_t>(k)] = pivot;
        if (std::fabs(largest) < kBandPivotFloor) row(k)[0] = kBandPivotFloor;
        if (pivot != k)
            for (int j = 0; j < w; ++j) std::swap(row(k)[j], row(pivot)[j]);
        const double* pivotRow = row(k);
        for (int i = k + 1; i <= last; ++i) {
            double* r = row(i);
            const double m = r[0] / pivotRow[0];
            lu.multipliers[static_cast<std::size_t>(k) * q + (i - k - 1)] = m;
            // Eliminates and shifts left in one pass, so the next column's element lands in r[0],
            // where the pivot search looks for it.
            for (int j = 1; j < w; ++j) r[j - 1] = r[j] - m * pivotRow[j];
            r[w - 1] = 0.0;
        }
    }
}

void BandLUSolve(const BandLU& lu, double* b) {
    const int n = lu.n, q = lu.q, w = lu.Width();
    const double* a = lu.band.data();
    int last = q - 1;
    for (int k = 0; k < n; ++k) {
        const int pivot = lu.pivots[static_cast<std::size_t>(k)];
        // Each exchange must come just before its own elimination step. The factorisation does not
        // permute the multipliers of earlier columns, so doing all exchanges first would pair them
        // with the wrong rows.
        if (pivot != k) std::swap(b[k], b[pivot]);
        if (last < n - 1) ++last;
        for (int i = k + 1; i <= last; ++i) b[i] -= lu.multipliers[static_cast<std::size_t>(k) * q + (i - k - 1)] * b[k];
    }
    // Counts the stored elements that lie inside the matrix: 1 for the last row, then one more per
    // row up to the full width. This keeps b[i + j] within the vector.
    int used = 1;
    for (int i = n - 1; i >= 0; --i) {
        const double* r = a + static_cast<std::ptrdiff_t>(i) * w;
        double sum = b[i];
        for (int j = 1; j < used; ++j) sum -= r[j] * b[i + j];
        b[i] = sum / r[0];
        if (used < w) ++used;
    }
}
