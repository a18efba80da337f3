// Singular values, general inverses, symmetric eigen decompositions and norms
// for the matrix objects' statistics and solvers.
#include "matrix/objects/object_linear_algebra.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/factorisations.h"
#include "matrix/dense/lapack_blas.h"

namespace {
constexpr double kSmallestReciprocalCondition = 2.220446e-16;
}

bool SingularValuesOf(const RealMatrix& a, std::vector<double>& values) {
    values.clear();
    int m = a.rows, n = a.columns;
    int smaller = std::min(m, n), larger = std::max(m, n);
    // An empty matrix succeeds with no values, which MatrixNormOfType turns into a norm of 0.
    if (smaller <= 0) return true;
    // dgesvd overwrites its input, so it works on a copy.
    RealMatrix copy = a.Clone();
    if (!copy.data) return false;
    values.assign(static_cast<size_t>(smaller), 0.0);
    // The smallest workspace dgesvd accepts: 10 x 4 needs max(22, 20) = 22 doubles, 4 x 4 needs
    // max(16, 20) = 20.
    int lwork = std::max(3 * smaller + larger, 5 * smaller);
    std::vector<double> work(static_cast<size_t>(lwork));
    int one = 1, info = 0;
    double dummy = 0.0;
    // No singular vectors are asked for, so one dummy double with leading dimension 1 stands in
    // for both. The closing 1, 1 are the lengths of the two option strings.
    dgesvd_("N", "N", &m, &n, copy.data, &copy.ld, values.data(), &dummy, &one, &dummy, &one, work.data(), &lwork,
            &info, 1, 1);
    if (info > 0) {
        SetError(kErrorIterations);
        return false;
    }
    return info == 0;
}

bool InvertGeneralInPlace(RealMatrix& a) {
    if (a.rows != a.columns) {
        SetError(kErrorNotSquare);
        return false;
    }
    if (a.rows == 0) return true;
    IntVector pivots;
    if (!pivots.Allocate(a.rows)) return false;
    double rcond = 0.0;
    int info = LUFactor(a, pivots, &rcond);
    // The negated comparison also refuses a NaN rcond, which a plain "less than" would let
    // through.
    if (info != 0 || !(rcond >= kSmallestReciprocalCondition)) {
        SetError(kErrorNearSingular);
        return false;
    }
    // Takes the factors that LUFactor left in a, so the pivots must come from that same call.
    LUInverse(a, pivots);
    return !ErrorPending();
}

bool SymmetricEigenDecreasing(const PackedSymMatrix& a, std::vector<double>& values, RealMatrix* vectors) {
    int n = a.order;
    values.assign(static_cast<size_t>(n > 0 ? n : 0), 0.0);
    if (vectors && !vectors->Allocate(n, n)) return false;
    if (n <= 0) return true;
    PackedSymMatrix copy = a.Clone();
    if (!copy.data) return false;
    std::vector<double> work(3 * static_cast<size_t>(n));
    RealMatrix z;
    // z must share the storage of *vectors, since dspev writes the eigenvectors through z.
    if (vectors) z = *vectors;
    int ldz = n, info = 0;
    dspev_(vectors ? "V" : "N", "L", &n, copy.data, values.data(), vectors ? z.data : work.data(), &ldz, work.data(),
           &info, 1, 1);
    if (info != 0) {
        SetErrorWithChars(kErrorIterations, "", " (Eigenvalue Decomposition)");
        return false;
    }
    // LAPACK gives them ascending.
    std::reverse(values.begin(), values.end());
    // The columns are reversed along with the values, so column k still belongs to value k.
    if (vectors) vectors->ReverseColumns();
    return true;
}

double MatrixNormOfType(const RealMatrix& a, int type) {
    switch (type) {
    case 0: {
        long double total = 0.0L;
        for (int j = 0; j < a.columns; ++j)
            for (int i = 0; i < a.rows; ++i) total += static_cast<long double>(a(i, j)) * a(i, j);
        return std::sqrt(static_cast<double>(total));
    }
    case 1:
    case -1: {
        // Type 1 is the largest column sum of absolute values, type -1 the largest row sum. For
        // rows (1, -2) and (3, 4) they give 6 and 7.
        bool byColumn = type == 1;
        int outer = byColumn ? a.columns : a.rows, inner = byColumn ? a.rows : a.columns;
        double largest = 0.0;
        for (int k = 0; k < outer; ++k) {
            double total = 0.0;
            for (int l = 0; l < inner; ++l) total += std::fabs(byColumn ? a(l, k) : a(k, l));
            // A column or row whose sum is missing is passed over; if none is left, the norm is 0.
            if (!IsMissing(total) && total > largest) largest = total;
        }
        return largest;
    }
    case 2: {
        std::vector<double> values;
        if (!SingularValuesOf(a, values)) return NA;
        // dgesvd returns the values in decreasing order, so the first is the largest.
        return values.empty() ? 0.0 : values.front();
    }
    default:
        SetErrorWithChars(kErrorIterations, "", " - Matrix norms only defined to L2");
        return 0.0;
    }
}

double VectorNormOfType(const double* values, int n, int p) {
    if (p < -1) {
        SetErrorWithChars(kErrorIterations, "", " - Invalid vector norm type");
        return 0.0;
    }
    // The largest absolute value; unlike the sums below, it skips missing elements.
    if (p == -1) {
        double largest = 0.0;
        for (int k = 0; k < n; ++k)
            if (!IsMissing(values[k]) && std::fabs(values[k]) > largest) largest = std::fabs(values[k]);
        return largest;
    }
    // Types 0 and 2 are both the Euclidean norm.
    if (p == 0 || p == 2) {
        long double total = 0.0L;
        for (int k = 0; k < n; ++k) total += static_cast<long double>(values[k]) * values[k];
        return std::sqrt(static_cast<double>(total));
    }
    long double total = 0.0L;
    for (int k = 0; k < n; ++k) {
        long double term = 1.0L, magnitude = std::fabs(values[k]);
        // Repeated multiplication gives the p-th power: for (3, -4) and p = 3 the total is 27 + 64
        // = 91, and the norm about 4.498.
        for (int power = 0; power < p; ++power) term *= magnitude;
        total += term;
    }
    return std::pow(static_cast<double>(total), 1.0 / p);
}
