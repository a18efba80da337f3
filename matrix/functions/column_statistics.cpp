// Per-column statistics, covariances and correlations of matrix objects.
#include "matrix/functions/column_statistics.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "matrix/objects/scalar.h"

namespace {

// One column's statistic over the positions t = 0 .. rows - 1 + offset
// whose row t - offset exists and holds a valid value.
double StatisticOfColumn(const MatrixElements& m, int column, int code, int rowOffset) {
    // A single pass gathers what all the codes need, and the switch then picks one result. The
    // extremes and the first and last marks are kept as positions, that is, after the offset has
    // been applied, so the index codes report shifted positions, not rows of m.
    const int rows = m.rows;
    int count = 0, first = -1, last = -1, smallestAt = -1, largestAt = -1;
    long double total = 0.0L;
    double smallest = 0.0, largest = 0.0;
    const int firstPosition = rowOffset > 0 ? rowOffset : 0;
    // The smaller of rows and rows + rowOffset. With 5 rows, offset 2 visits positions 2 to 4
    // (rows 0 to 2), and offset -1 visits positions 0 to 3 (rows 1 to 4).
    const int endPosition = rows + rowOffset < rows ? rows + rowOffset : rows;
    for (int position = firstPosition; position < endPosition; ++position) {
        const int row = position - rowOffset;
        const double x = m.At(row, column);
        if (IsMissing(x)) continue;
        if (first < 0) first = position;
        last = position;
        // Strict comparisons: the first of equal extremes wins.
        if (smallestAt < 0 || x < smallest) smallest = x, smallestAt = position;
        if (largestAt < 0 || x > largest) largest = x, largestAt = position;
        total += x;
        ++count;
    }
    auto valueAt = [&](int position) { return m.At(position - rowOffset, column); };
    switch (code) {
    case kColumnSum: return static_cast<double>(total);
    case kColumnMean: return count ? static_cast<double>(total / count) : NA;
    case kColumnObs: return count;
    // Rows that the offset pushes out of range count as missing too: 5 valid rows with offset 2
    // give 2.
    case kColumnNAs: return rows - count;
    case kColumnMin: return count ? smallest : NA;
    case kColumnMax: return count ? largest : NA;
    // The -1 that stands for no valid row becomes 0 here, and a real position becomes 1-based.
    case kColumnIndexMin: return smallestAt + 1;
    case kColumnIndexMax: return largestAt + 1;
    case kColumnFirst: return first >= 0 ? valueAt(first) : NA;
    case kColumnLast: return last >= 0 ? valueAt(last) : NA;
    case kColumnIndexFirst: return first + 1;
    case kColumnIndexLast: return last + 1;
    default: return NA;
    }
}

// The rows at which every column is valid.
std::vector<int> CompleteRows(const MatrixElements& m) {
    std::vector<int> kept;
    for (int row = 0; row < m.rows; ++row) {
        bool complete = true;
        for (int column = 0; column < m.columns && complete; ++column) complete = !IsMissing(m.At(row, column));
        if (complete) kept.push_back(row);
    }
    return kept;
}

// A 1 x 1 object does not count as a row vector, so it passes as a column of length one.
bool IsRowVector(const MatrixElements& v) { return v.rows == 1 && v.columns != 1; }

}  // namespace

RealVector ColumnStatistics::ColumnStatistic(const MatrixElements& m, int code, int rowOffset, RealVector* target) {
    RealVector result;
    if (ErrorPending()) return result;
    if (target) {
        result = *target;
    } else if (!result.Allocate(m.columns)) {
        return RealVector();
    }
    for (int column = 0; column < m.columns; ++column) {
        if (BreakRequested()) break;
        // Checked inside the loop, so an unknown code leaves the elements of a given target
        // untouched and a user break is still honoured between columns.
        if (code < kColumnSum || code > kColumnIndexLast) {
            SetErrorWithChars(kErrorInternal, "", "column statistic");
            continue;
        }
        result[column] = StatisticOfColumn(m, column, code, rowOffset);
    }
    // A vector allocated here is dropped on error, since some of its elements may never have been
    // set; with a target the caller gets the vector back even then.
    if (ErrorPending() && !target) return RealVector();
    return result;
}

double ColumnStatistics::GetStatisticByCode(const MatrixElements& vector, int code, int rowOffset) {
    if (ErrorPending()) return 0.0;
    // Computes the statistic for every column and keeps the first. The 0 returned on failure looks
    // like a genuine zero, so callers must check the pending error to tell them apart.
    RealVector values = ColumnStatistic(vector, code, rowOffset, nullptr);
    if (ErrorPending() || values.length == 0) return 0.0;
    return values[0];
}

PackedSymMatrix ColumnStatistics::GetCovariance(const MatrixElements& source, int divisorN) {
    PackedSymMatrix result;
    if (ErrorPending()) return result;
    // Declared at function level so that the expanded storage outlives m, which is built from it
    // below.
    RealMatrix expanded;
    MatrixElements m = source;
    if (source.IsSymmetric()) {
        expanded = ExpandToFullMatrix(source);
        if (ErrorPending()) return result;
        m = MatrixElements::OfMatrix(expanded);
    }
    const int c = m.columns;
    if (!result.Allocate(c)) return PackedSymMatrix();
    result.Fill(NA);
    const std::vector<int> kept = CompleteRows(m);
    const double n = static_cast<double>(kept.size());
    const double divisor = divisorN ? n : n - 1.0;
    // Leaves the NA fill in place, and also keeps the divisions by n below from meeting zero. One
    // complete row gives NA with divisor n - 1 but goes on with divisor n, where every covariance
    // is 0.
    if (divisor < 1.0) return result;
    std::vector<double> means(static_cast<size_t>(c)), residualSums(static_cast<size_t>(c));
    for (int i = 0; i < c; ++i) {
        long double total = 0.0L;
        for (int row : kept) total += m.At(row, i);
        means[i] = static_cast<double>(total / n);
        // The mean is rounded to double, so the deviations need not sum to exactly zero. Their sum
        // is kept to correct the cross products below.
        long double deviations = 0.0L;
        for (int row : kept) deviations += m.At(row, i) - means[i];
        residualSums[i] = static_cast<double>(deviations);
    }
    for (int i = 0; i < c; ++i)
        for (int j = i; j < c; ++j) {
            // Two-pass covariance: the product of the residual sums over n takes out the error
            // left by the rounded means. Only j >= i is computed, as the packed result stores the
            // lower triangle. A column {1, 2, 3} has cross = 2, so its variance is 1 with divisor
            // n - 1 and 2/3 with divisor n.
            long double cross = 0.0L;
            for (int row : kept)
                cross += static_cast<long double>(m.At(row, j) - means[j]) * (m.At(row, i) - means[i]);
            *result.At(j, i) = static_cast<double>((cross - residualSums[j] * residualSums[i] / n) / divisor);
        }
    return result;
}

PackedSymMatrix ColumnStatistics::ToCorrelation(const PackedSymMatrix& s) {
    PackedSymMatrix r;
    if (ErrorPending() || !r.Allocate(s.order)) return PackedSymMatrix();
    for (int j = 0; j < s.order; ++j)
        for (int i = j; i < s.order; ++i) {
            // Variances 4 and 9 with covariance 3 give 3 / 6 = 0.5. The diagonal takes the same
            // path, so a constant column gets NA there as well, not 1.
            const double product = *s.At(i, i) * *s.At(j, j);
            *r.At(i, j) = !IsMissing(product) && product > 0.0 ? *s.At(i, j) / std::sqrt(product) : NA;
        }
    return r;
}

PackedSymMatrix ColumnStatistics::GetCorrelation(const MatrixElements& m) {
    if (ErrorPending()) return PackedSymMatrix();
    // The divisor cancels in the ratio. Using n lets a single complete row through with zero
    // variances, which ToCorrelation then turns into NA.
    PackedSymMatrix covariance = GetCovariance(m, 1);
    if (ErrorPending()) return PackedSymMatrix();
    return ToCorrelation(covariance);
}

Scalar* ColumnStatistics::CovarianceWith(const MatrixElements& vector, const MatrixElements& other, int correlation,
                                          int divisorN) {
    if (ErrorPending()) return nullptr;
    // The order of the checks decides which error is reported: a length mismatch comes before a
    // wrong type. Only the type of other is tested.
    if (vector.StoredCount() != other.StoredCount()) {
        SetError(kErrorSizeMismatch);
        return nullptr;
    }
    if (other.typeCode != kTypeVector) {
        SetError(kErrorTypeMismatch);
        return nullptr;
    }
    if (IsRowVector(vector) || IsRowVector(other)) {
        SetError(kErrorSizeMismatch);
        return nullptr;
    }
    const int n = static_cast<int>(vector.StoredCount());
    // Lays the two vectors end to end as the columns of an n x 2 matrix, so the general routines
    // do the work and a pair with a missing value on either side is dropped. The buffer must stay
    // alive until the result is computed.
    std::vector<double> pair(2 * static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        pair[k] = vector.data[k];
        pair[n + k] = other.data[k];
    }
    MatrixElements both = MatrixElements::Full(pair.data(), n, 2);
    PackedSymMatrix result = correlation ? GetCorrelation(both) : GetCovariance(both, divisorN);
    if (ErrorPending()) return nullptr;
    // Element (1, 0) is the cross term of the two columns.
    return Scalar::ConstructValue(result.data ? *result.At(1, 0) : NA);
}

void ColumnStatistics::LaggedCrossCovariance(const MatrixElements& m, RealMatrix& target, int lag) {
    if (ErrorPending()) return;
    // The sign of lag is discarded, so lag and -lag give the same matrix.
    const int c = m.columns, r = m.rows, shift = std::abs(lag);
    if (!target.Allocate(c, c)) return;
    target.Fill(NA);
    std::vector<int> marked;
    // Starting at shift keeps t - shift from going below row 0; when shift is at least r the loop
    // does not run and the target stays NA.
    for (int t = shift; t < r; ++t) {
        bool complete = true;
        for (int j = 0; j < c && complete; ++j) complete = !IsMissing(m.At(t, j)) && !IsMissing(m.At(t - shift, j));
        if (complete) marked.push_back(t);
    }
    const double n = static_cast<double>(marked.size());
    if (marked.empty()) return;
    // Each column needs two means, because its leading and lagged values come from different rows.
    // For {1, 2, 4} with lag 1 the leading values are 2 and 4 (mean 3) and the lagged ones 1 and 2
    // (mean 1.5).
    std::vector<double> leadMeans(c), lagMeans(c), leadSums(c), lagSums(c);
    for (int j = 0; j < c; ++j) {
        long double lead = 0.0L, lagged = 0.0L;
        for (int t : marked) lead += m.At(t, j), lagged += m.At(t - shift, j);
        leadMeans[j] = static_cast<double>(lead / n);
        lagMeans[j] = static_cast<double>(lagged / n);
        long double h = 0.0L, g = 0.0L;
        for (int t : marked) h += m.At(t, j) - leadMeans[j], g += m.At(t - shift, j) - lagMeans[j];
        leadSums[j] = static_cast<double>(h);
        lagSums[j] = static_cast<double>(g);
    }
    // Every marked row enters the cross sum: it is valid at both t and
    // t - |lag| by construction, and the means are over the same rows.
    for (int j = 0; j < c; ++j)
        for (int k = 0; k < c; ++k) {
            // Every (j, k) is computed, since swapping the columns changes which one is lagged and
            // the matrix is in general not symmetric. For {1, 2, 4} with lag 1, cross = 0.5 + 0.5
            // = 1, and dividing by n = 2 gives 0.5.
            long double cross = 0.0L;
            for (int t : marked)
                cross += static_cast<long double>(m.At(t, j) - leadMeans[j]) * (m.At(t - shift, k) - lagMeans[k]);
            target(j, k) = static_cast<double>((cross - lagSums[k] * leadSums[j] / n) / n);
        }
}
