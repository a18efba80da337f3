// Dense Cholesky factor, solves, inverse and determinant of the system
// estimators.
#include "estimation/system/system_dense.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "core/numbers/na.h"

namespace {

inline double& At(std::vector<double>& a, int n, int i, int j) {
    return a[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j)];
}
inline double At(const std::vector<double>& a, int n, int i, int j) {
    return a[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j)];
}

}  // namespace

// Works column by column and reads the lower triangle alone. On a false return the matrix is
// partly overwritten, so a caller that still needs it must pass a copy.
bool SystemCholesky(std::vector<double>& a, int n, double tolerance, bool drop, std::vector<bool>* dropped) {
    if (dropped) dropped->assign(static_cast<size_t>(n), false);
    for (int j = 0; j < n; ++j) {
        const double original = At(a, n, j, j);
        double d = original;
        for (int k = 0; k < j; ++k) d -= At(a, n, j, k) * At(a, n, j, k);
        // The pivot is what remains of the diagonal after the earlier columns. For rows (4, 2) and
        // (2, 1) the first pivot is 2 and the entry below it 1, leaving 1 - 1 = 0 for the second
        // column, which is collinear. The negated comparisons also catch NaN.
        if (!(d > tolerance * std::fabs(original)) || !(d > 0)) {
            if (!drop) return false;
            if (dropped) (*dropped)[static_cast<size_t>(j)] = true;
            // With its row and column zero, the dropped variable contributes nothing to the sums
            // of later columns, and the solves recognise it by the zero pivot.
            for (int i = 0; i < n; ++i) {
                At(a, n, i, j) = 0.0;
                At(a, n, j, i) = 0.0;
            }
            continue;
        }
        const double pivot = std::sqrt(d);
        At(a, n, j, j) = pivot;
        for (int i = j + 1; i < n; ++i) {
            double v = At(a, n, i, j);
            for (int k = 0; k < j; ++k) v -= At(a, n, i, k) * At(a, n, j, k);
            At(a, n, i, j) = v / pivot;
        }
        // The upper part still holds the input values; they are cleared so that the result is L
        // itself.
        for (int i = 0; i < j; ++i) At(a, n, i, j) = 0.0;
    }
    return true;
}

void SystemForwardSolve(const std::vector<double>& factor, int n, double* b) {
    for (int i = 0; i < n; ++i) {
        const double pivot = At(factor, n, i, i);
        // An exact comparison is enough, since SystemCholesky stores exactly 0.0 for a dropped
        // column and a positive root otherwise.
        if (pivot == 0.0) {
            b[i] = 0.0;
            continue;
        }
        double v = b[i];
        for (int k = 0; k < i; ++k) v -= At(factor, n, i, k) * b[k];
        b[i] = v / pivot;
    }
}

// Solves with L' without forming it, by reading the factor with row and column exchanged. It runs
// upwards because b[i] needs the entries after it already solved.
void SystemBackSolve(const std::vector<double>& factor, int n, double* b) {
    for (int i = n - 1; i >= 0; --i) {
        const double pivot = At(factor, n, i, i);
        if (pivot == 0.0) {
            b[i] = 0.0;
            continue;
        }
        double v = b[i];
        for (int k = i + 1; k < n; ++k) v -= At(factor, n, k, i) * b[k];
        b[i] = v / pivot;
    }
}

// Each unit vector is solved through L and then L', which gives one column of the inverse.
std::vector<double> SystemInverseFromFactor(const std::vector<double>& factor, int n) {
    std::vector<double> inverse(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
    std::vector<double> column(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) column[static_cast<size_t>(i)] = i == j ? 1.0 : 0.0;
        SystemForwardSolve(factor, n, column.data());
        SystemBackSolve(factor, n, column.data());
        for (int i = 0; i < n; ++i) At(inverse, n, i, j) = column[static_cast<size_t>(i)];
    }
    // Symmetric by construction; average away the rounding.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j) {
            const double v = 0.5 * (At(inverse, n, i, j) + At(inverse, n, j, i));
            At(inverse, n, i, j) = At(inverse, n, j, i) = v;
        }
    return inverse;
}

bool SystemSymmetricInverse(const std::vector<double>& a, int n, std::vector<double>* inverse) {
    // The factorisation overwrites its matrix, so it runs on a copy. After a failure *inverse is
    // untouched.
    std::vector<double> factor = a;
    if (!SystemCholesky(factor, n, 1e-11, false, nullptr)) return false;
    *inverse = SystemInverseFromFactor(factor, n);
    return true;
}

// The determinant is the product of the pivots, with the sign turned at each row exchange: rows
// (0, 1) and (1, 0) need one exchange and give -1. The matrix is taken by value because
// elimination destroys it.
double SystemDeterminant(std::vector<double> a, int n) {
    if (n <= 0) return NA;
    double det = 1.0;
    for (int j = 0; j < n; ++j) {
        int pivot = j;
        for (int i = j + 1; i < n; ++i)
            if (std::fabs(At(a, n, i, j)) > std::fabs(At(a, n, pivot, j))) pivot = i;
        // The largest candidate is zero, so the matrix is singular; returning here also avoids
        // dividing by that pivot.
        if (At(a, n, pivot, j) == 0.0) return 0.0;
        if (pivot != j) {
            for (int k = 0; k < n; ++k) std::swap(At(a, n, j, k), At(a, n, pivot, k));
            det = -det;
        }
        det *= At(a, n, j, j);
        for (int i = j + 1; i < n; ++i) {
            const double factor = At(a, n, i, j) / At(a, n, j, j);
            for (int k = j; k < n; ++k) At(a, n, i, k) -= factor * At(a, n, j, k);
        }
    }
    return det;
}
