// Small matrix routines of factor analysis.
#include "stats/factor/factor_routines.h"

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"

// Derives covariances, variance summaries and fit measures from loadings and symmetric matrices by
// plain loops. The functions share no state but the pending error: those that allocate hand back
// the unfilled object when the allocation fails, so callers check ErrorPending() before they read
// a result. The total covariance builds on the common one, and both the factor order and the
// variance table rest on ColumnSumsOfSquares.
PackedSymMatrix NewFittedCommonCovariance(const RealMatrix& loadings) {
    PackedSymMatrix out;
    const int p = loadings.rows;
    if (!out.Allocate(p)) return out;
    // L L' is symmetric, so computing the lower triangle with its diagonal fills the packed
    // matrix.
    for (int j = 0; j < p; ++j)
        for (int i = j; i < p; ++i) {
            double sum = 0;
            for (int k = 0; k < loadings.columns; ++k) sum += loadings(i, k) * loadings(j, k);
            *out.At(i, j) = sum;
        }
    return out;
}

PackedSymMatrix NewFittedTotalCovariance(const RealMatrix& loadings, const RealVector& uniqueness) {
    PackedSymMatrix out = NewFittedCommonCovariance(loadings);
    if (ErrorPending()) return out;
    // Psi is diagonal, so the off-diagonal elements stay those of the common part. The uniqueness
    // vector needs out.order elements.
    for (int i = 0; i < out.order; ++i) *out.At(i, i) += uniqueness[i];
    return out;
}

RealVector NewRowSumsOfSquares(const RealMatrix& m) {
    RealVector out;
    if (!out.Allocate(m.rows)) return out;
    for (int i = 0; i < m.rows; ++i) {
        double sum = 0;
        for (int j = 0; j < m.columns; ++j) sum += m(i, j) * m(i, j);
        out[i] = sum;
    }
    return out;
}

RealVector ColumnSumsOfSquares(const RealMatrix& m) {
    RealVector out;
    if (!out.Allocate(m.columns)) return out;
    for (int j = 0; j < m.columns; ++j) out[j] = m.Column(j).SumOfSquares();
    return out;
}

void OrderFactors(RealMatrix& loadings) {
    const int m = loadings.columns;
    // With no columns the index range below would run from 0 to -1.
    if (m < 1 || ErrorPending()) return;
    RealVector v = ColumnSumsOfSquares(loadings);
    IntVector order = IntVector::FromRange(IndexRange(0, m - 1));
    if (ErrorPending()) return;
    IntVector::SortByValues(order, v, 1);
    loadings.PermuteColumns(order);
    // A column (-.8, -.7, .1) sums to -1.4 and becomes (.8, .7, -.1); a sum of exactly zero leaves
    // the signs alone.
    for (int j = 0; j < m; ++j) {
        RealVector column = loadings.Column(j);
        if (column.Sum() < 0) column.Scale(-1);
    }
}

RealMatrix FactorVarianceTable(const RealMatrix& loadings) {
    const int m = loadings.columns;
    RealMatrix table;
    if (!table.Allocate(m, 5)) return table;
    RealVector v = ColumnSumsOfSquares(loadings);
    double total = 0;
    for (int j = 0; j < m; ++j) total += v[j];
    double running = 0, share = 0;
    // Column variances 3 and 1 give the rows (3, 3, 2, .75, .75) and (1, 4, NA, .25, 1). The
    // differences are non-negative when OrderFactors has run before.
    for (int j = 0; j < m; ++j) {
        running += v[j];
        const double proportion = v[j] / total;
        share += proportion;
        table(j, 0) = v[j];
        table(j, 1) = running;
        table(j, 2) = j + 1 < m ? v[j] - v[j + 1] : NA;
        table(j, 3) = proportion;
        table(j, 4) = share;
    }
    return table;
}

namespace {

// The full p x p product A B of two symmetric matrices.
std::vector<double> SymmetricProduct(const PackedSymMatrix& a, const PackedSymMatrix& b) {
    // The product of two symmetric matrices is in general not symmetric, so all p x p elements are
    // computed and kept by rows.
    const int p = a.order;
    std::vector<double> out(static_cast<size_t>(p) * p, 0.0);
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < p; ++j) {
            double sum = 0;
            for (int k = 0; k < p; ++k) sum += a(i, k) * b(k, j);
            out[static_cast<size_t>(i) * p + j] = sum;
        }
    return out;
}

}  // namespace

double GoodnessOfFitIndex(const PackedSymMatrix& w, const PackedSymMatrix& s, const PackedSymMatrix& sigma) {
    if (ErrorPending()) return NA;
    const int p = s.order;
    // The subtraction below writes in place, and the unchanged S is needed again for the
    // denominator.
    PackedSymMatrix difference = s.Clone();
    if (ErrorPending()) return NA;
    for (int j = 0; j < p; ++j)
        for (int i = j; i < p; ++i) *difference.At(i, j) -= sigma(i, j);
    double top = 0, bottom = 0;
    for (double x : SymmetricProduct(w, difference)) top += x * x;
    for (double x : SymmetricProduct(w, s)) bottom += x * x;
    if (IsMissing(bottom) || bottom == 0) return NA;
    return 1 - top / bottom;
}

double RootMeanSquareResidual(const PackedSymMatrix& r, const RealVector* d) {
    if (ErrorPending()) return NA;
    const int n = r.order;
    double b = 0;
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) {
            double x = *r.At(i, j);
            if (d) x /= std::sqrt((*d)[i] * (*d)[j]);
            b += x * x;
        }
    // Each off-diagonal pair was visited once, n(n - 1)/2 in all, hence the factor 2. For n = 3, a
    // zero diagonal and residuals .1, .1 and .2, b is .06 and the result sqrt(.02), about .141.
    return std::sqrt(2 * b / (static_cast<double>(n) * (n - 1)));
}

double BartlettCorrectedCount(double n, double a, int p, int m) { return n - a - (2.0 * p + 4.0 * m + 5.0) / 6.0; }

// The pm loadings and p uniquenesses less the m(m - 1)/2 restrictions that fix the rotation: m = 2
// and p = 6 give 12 + 6 - 1 = 17.
int FactorParameterCount(int m, int p) { return p * (m + 1) - m * (m - 1) / 2; }

double SamplingAdequacy(const PackedSymMatrix& r, const PackedSymMatrix& q, RealVector* perVariable) {
    if (ErrorPending()) return NA;
    const int p = r.order;
    double sumA = 0, sumAB = 0;
    for (int i = 0; i < p; ++i) {
        double a = 0, b = 0;
        for (int j = 0; j < p; ++j)
            if (j != i) {
                a += r(i, j) * r(i, j);
                b += q(i, j) * q(i, j);
            }
        // Near 1 when the partial correlations are small beside the plain ones. With a = .75 and b
        // = .25 the measure is .75.
        if (perVariable) (*perVariable)[i] = a / (a + b);
        sumA += a;
        sumAB += a + b;
    }
    return sumA / sumAB;
}
