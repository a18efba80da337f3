// Whole-object statistics of matrix objects over their stored doubles.
#include "matrix/functions/element_statistics.h"

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/factorisations.h"
#include "matrix/dense/packed_factorisations.h"
#include "matrix/objects/object_linear_algebra.h"
#include "matrix/functions/sample_moments.h"
#include "matrix/functions/value_quantiles.h"

namespace {

// Weight of stored element k: 2 for an off-diagonal element of a symmetric
// matrix, else 1. Calls back for every stored double with its weight.
template <typename Visit>
void ForEachWeighted(const MatrixElements& m, Visit visit) {
    // Without data nothing is visited, so counts and sums over such an object come out as 0.
    if (!m.data) return;
    if (!m.IsSymmetric()) {
        const int64_t n = m.StoredCount();
        for (int64_t k = 0; k < n; ++k) visit(m.data[k], 1);
        return;
    }
    const double* column = m.data;
    // Packed storage holds the lower triangle column by column, each column starting at its
    // diagonal element. At order 3 the columns have 3, 2 and 1 doubles and the weights run 1, 2,
    // 2, 1, 2, 1, which add up to the 9 elements of the full matrix.
    for (int j = 0; j < m.rows; ++j) {
        const int length = m.rows - j;
        visit(column[0], 1);
        for (int i = 1; i < length; ++i) visit(column[i], 2);
        column += length;
    }
}

// The valid elements of the full matrix, in no particular order.
std::vector<double> ValidFullValues(const MatrixElements& m) {
    // Off-diagonal elements are entered twice so that order statistics and moments see the full
    // matrix: [1 2; 2 5] yields 1, 2, 2, 5.
    std::vector<double> values;
    ForEachWeighted(m, [&](double x, int weight) {
        if (IsMissing(x)) return;
        for (int copy = 0; copy < weight; ++copy) values.push_back(x);
    });
    return values;
}

// Weights are not needed here, since repeating a value cannot change an extreme.
double FlatExtreme(const MatrixElements& m, bool largest) {
    if (ErrorPending() || !m.data) return NA;
    const int64_t n = m.StoredCount();
    // The scan starts from the first valid element rather than from a limit value; if there is
    // none, the result is NA.
    int64_t k = 0;
    while (k < n && IsMissing(m.data[k])) ++k;
    if (k == n) return NA;
    double extreme = m.data[k];
    for (; k < n; ++k) {
        double x = m.data[k];
        if (IsMissing(x)) continue;
        if (largest ? x > extreme : x < extreme) extreme = x;
    }
    return extreme;
}

bool HoldsMissing(const MatrixElements& m) {
    const int64_t n = m.StoredCount();
    for (int64_t k = 0; k < n; ++k)
        if (IsMissing(m.data[k])) return true;
    return false;
}

// The determinant of the symmetric matrix in work, which is overwritten:
// Cholesky first, Bunch-Kaufman when the matrix is not positive definite.
// Source is the original for the second attempt.
double PackedDeterminantInPlace(PackedSymMatrix& work, const MatrixElements& source) {
    int n = work.order, info = 0;
    double mantissa = 0.0;
    int exponent = 0;
    if (PackedCholesky(work, nullptr) == 0) {
        // The determinant comes as mantissa times a power of two, so that a long product of pivots
        // need not overflow or underflow before ldexp puts it together.
        PackedCholeskyDeterminant(&mantissa, &exponent, work, -1);
        return std::ldexp(mantissa, exponent);
    }
    // The failed Cholesky attempt worked in place, so the matrix must be loaded again before the
    // second factorisation.
    work.CopyFrom(ViewAsPackedSym(source));
    IntVector pivots;
    if (!pivots.Allocate(n, TempMatrixAllocator)) return NA;
    info = BunchKaufmanFactor(work, pivots, nullptr);
    if (info > 0) return 0.0;  // an exactly singular block: the determinant is 0
    if (info < 0) return NA;
    PackedLDLDeterminant(&mantissa, &exponent, work, pivots);
    return std::ldexp(mantissa, exponent);
}

double SymmetricDeterminant(const MatrixElements& m, PackedSymMatrix* work) {
    const int n = m.rows;
    // The determinant of an order-0 matrix is 1, the empty product.
    if (n == 0) return 1.0;
    // This must come before the closed forms and the factorisations, which do not test for NA
    // themselves or are not shown one.
    if (HoldsMissing(m)) return NA;
    if (n == 1) return m.data[0];
    // The three packed doubles are a(0,0), a(1,0) and a(1,1): [4 1; 1 3] is stored as 4, 1, 3 and
    // gives 4 * 3 - 1 * 1 = 11.
    if (n == 2) return m.data[0] * m.data[2] - m.data[1] * m.data[1];
    PackedSymMatrix local;
    // The caller's buffer, if given, is resized and overwritten with factors. Orders up to 2 and
    // matrices with an NA return earlier and leave it untouched.
    PackedSymMatrix& target = work ? *work : local;
    if (!target.ResizeDiscard(n)) return NA;
    target.CopyFrom(ViewAsPackedSym(m));
    return PackedDeterminantInPlace(target, m);
}

}  // namespace

double ElementStatistics::GetMax(const MatrixElements& m) { return FlatExtreme(m, true); }
double ElementStatistics::GetMin(const MatrixElements& m) { return FlatExtreme(m, false); }

double ElementStatistics::CountValid(const MatrixElements& m) {
    if (ErrorPending()) return NA;
    double count = 0.0;
    ForEachWeighted(m, [&](double x, int weight) {
        if (!IsMissing(x)) count += weight;
    });
    return count;
}

// With no valid element the sum is 0, not NA; GetMean tells the two cases apart by the count.
double ElementStatistics::GetSum(const MatrixElements& m) {
    if (ErrorPending()) return NA;
    long double total = 0.0L;
    ForEachWeighted(m, [&](double x, int weight) {
        if (!IsMissing(x)) total += static_cast<long double>(weight) * x;
    });
    return static_cast<double>(total);
}

double ElementStatistics::GetSumSq(const MatrixElements& m) {
    if (ErrorPending()) return NA;
    long double total = 0.0L;
    ForEachWeighted(m, [&](double x, int weight) {
        if (!IsMissing(x)) total += static_cast<long double>(weight) * x * x;
    });
    return static_cast<double>(total);
}

double ElementStatistics::GetMean(const MatrixElements& m) {
    if (ErrorPending()) return NA;
    double count = CountValid(m);
    // Written as a negation so that an NA count is caught as well as a count of 0.
    if (!(count > 0.0)) return NA;
    return GetSum(m) / count;
}

double ElementStatistics::GetMedian(const MatrixElements& m) {
    if (ErrorPending()) return NA;
    std::vector<double> values = ValidFullValues(m);
    return MedianOfValues(values);
}

double ElementStatistics::GetVariance(const MatrixElements& m, int divisorKind) {
    if (ErrorPending()) return NA;
    std::vector<double> values = ValidFullValues(m);
    const double n = static_cast<double>(values.size());
    if (values.empty()) return NA;
    long double total = 0.0L;
    for (double x : values) total += x;
    const double mean = static_cast<double>(total / n);
    // The sum of deviations d1 would be 0 with an exact mean; subtracting d1 * d1 / n removes the
    // error that rounding the mean brings into d2. For 1, 2, 4, 5 the mean is 3 and d2 is 10.
    long double d1 = 0.0L, d2 = 0.0L;
    for (double x : values) {
        long double d = x - mean;
        d1 += d;
        d2 += d * d;
    }
    // Kind 0 divides by n - 1, any other kind by n: with d2 = 10 and n = 4 that is 3.33 or 2.5. A
    // single value gives NA under kind 0 and 0 otherwise.
    const double divisor = divisorKind == 0 ? n - 1.0 : n;
    if (divisor < 1.0) return NA;
    double variance = static_cast<double>((d2 - d1 * d1 / n) / divisor);
    // Rounding can leave a tiny negative number, which would break the square root in GetStdev.
    return variance < 0.0 ? 0.0 : variance;
}

double ElementStatistics::GetStdev(const MatrixElements& m, int divisorKind) {
    double variance = GetVariance(m, divisorKind);
    return IsMissing(variance) ? NA : std::sqrt(variance);
}

double ElementStatistics::GetQuantile(const MatrixElements& m, double p, int method) {
    // A missing p has to be caught here, since both range comparisons below are false for an NA
    // and would let it through.
    if (ErrorPending() || IsMissing(p)) return NA;
    if (p < 0.0 || p > 1.0) {
        SetError(kErrorProbabilityRange);
        return NA;
    }
    std::vector<double> values = ValidFullValues(m);
    return QuantileOfValues(values, p, method);
}

double ElementStatistics::GetSkewness(const MatrixElements& m) {
    if (ErrorPending()) return NA;
    std::vector<double> values = ValidFullValues(m);
    SampleMoments moments;
    ColumnMoments(moments, values.data(), static_cast<int>(values.size()));
    return moments.skewness;
}

double ElementStatistics::GetKurtosis(const MatrixElements& m) {
    if (ErrorPending()) return NA;
    std::vector<double> values = ValidFullValues(m);
    SampleMoments moments;
    ColumnMoments(moments, values.data(), static_cast<int>(values.size()));
    return moments.kurtosis;
}

double ElementStatistics::GetProduct(const MatrixElements& m) {
    if (ErrorPending()) return NA;
    std::vector<double> values = ValidFullValues(m);
    // Unlike GetSum, no valid values means NA, not the empty product 1. Off-diagonal elements of a
    // symmetric matrix enter twice: [2 3; 3 1] gives 18.
    if (values.empty()) return NA;
    double product = 1.0;
    for (double x : values) product *= x;
    return product;
}

double ElementStatistics::GetGeometricMean(const MatrixElements& m) {
    if (ErrorPending()) return NA;
    std::vector<double> values = ValidFullValues(m);
    if (values.empty()) return NA;
    // A zero is only noted, so that a negative value further on still gives NA: (0, -1) is NA, (0,
    // 4) is 0. Past this loop all values are positive and log is defined.
    bool zero = false;
    for (double x : values) {
        if (x < 0.0) return NA;
        if (x == 0.0) zero = true;
    }
    if (zero) return 0.0;
    long double logs = 0.0L;
    for (double x : values) logs += std::log(x);
    return std::exp(static_cast<double>(logs / values.size()));
}

double ElementStatistics::GetNorm(const MatrixElements& m, int normType) {
    if (ErrorPending()) return NA;
    if (m.IsVectorType()) return VectorNormOfType(m.data, static_cast<int>(m.StoredCount()), normType);
    if (m.IsSymmetric()) {
        // The norm needs the rows and columns of the full matrix, which packed storage does not
        // hold. If the expansion fails the result is 0, so the pending error, not the value, shows
        // the failure.
        RealMatrix full = ExpandToFullMatrix(m);
        if (ErrorPending()) return 0.0;
        return MatrixNormOfType(full, normType);
    }
    return MatrixNormOfType(ViewAsRealMatrix(m), normType);
}

double ElementStatistics::GetCondition(const MatrixElements& m, int normType) {
    if (ErrorPending()) return NA;
    // The inversion overwrites this matrix while the norm of m is taken afterwards, so the
    // expansion must have storage of its own.
    RealMatrix inverse = ExpandToFullMatrix(m);
    if (ErrorPending()) return m.IsSymmetric() ? 0.0 : NA;
    if (!InvertGeneralInPlace(inverse)) return NA;
    // The inverse is held in full even when m is symmetric; carrying over m's type code would make
    // GetNorm read it as packed.
    MatrixElements inverseElements = MatrixElements::OfMatrix(inverse, m.IsSymmetric() ? 41 : m.typeCode);
    double normA = GetNorm(m, normType);
    double normInverse = GetNorm(inverseElements, normType);
    if (ErrorPending()) return NA;
    return normA * normInverse;
}

double ElementStatistics::GetDeterminant(const MatrixElements& m) {
    if (ErrorPending()) return NA;
    // Symmetric objects branch off first, as they are square by nature and their packed doubles
    // cannot be viewed as a full matrix.
    if (m.IsSymmetric()) return SymmetricDeterminant(m, nullptr);
    if (m.rows != m.columns) {
        SetError(kErrorNotSquare);
        return NA;
    }
    if (HoldsMissing(m)) return NA;
    double mantissa = 0.0;
    int exponent = 0;
    GeneralDeterminant(&mantissa, &exponent, ViewAsRealMatrix(m));
    if (ErrorPending()) return NA;
    return std::ldexp(mantissa, exponent);
}

double ElementStatistics::GetDeterminantWithWork(const MatrixElements& m, PackedSymMatrix& work) {
    if (ErrorPending()) return NA;
    return SymmetricDeterminant(m, &work);
}

double ElementStatistics::GetRank(const MatrixElements& m, double tolerance) {
    if (ErrorPending()) return 0.0;
    if (m.IsVectorType()) {
        if (m.StoredCount() == 0) {
            SetError(kErrorInvalidMatrix);
            return 0.0;
        }
        return 1.0;
    }
    RealMatrix full = ExpandToFullMatrix(m);
    if (ErrorPending()) return 0.0;
    std::vector<double> values;
    if (!SingularValuesOf(full, values)) return 0.0;
    // A negative tolerance asks for a relative one. It takes the first singular value as the
    // largest, so that order matters: for (100, 3, 1e-11) the limit is 1e-10 and the rank 2. A
    // tolerance of 0 or more is used as an absolute limit.
    if (tolerance < 0.0) tolerance = (values.empty() ? 0.0 : values.front()) * 1e-12;
    int rank = 0;
    for (double s : values)
        if (!IsMissing(s) && std::fabs(s) > tolerance) ++rank;
    return rank;
}

double ElementStatistics::GetTrace(const MatrixElements& m) {
    if (ErrorPending()) return NA;
    if (m.IsVectorType()) {
        if (m.StoredCount() == 0) {
            SetError(kErrorInvalidMatrix);
            return 0.0;
        }
        return m.data[0];
    }
    // The matrix need not be square: a 2 by 3 one sums its two diagonal elements. A missing
    // diagonal element makes the trace NA, whereas GetSum skips missing ones.
    const int n = m.rows < m.columns ? m.rows : m.columns;
    long double total = 0.0L;
    for (int i = 0; i < n; ++i) {
        double x = m.At(i, i);
        if (IsMissing(x)) return NA;
        total += x;
    }
    return static_cast<double>(total);
}
