// Factor score coefficients and their coarse form.
#include "stats/factor/factor_scores.h"

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/lapack_blas.h"

namespace {

// Turns a p x m loading matrix into the weights W of factor scores, rounds such weights to signs,
// and applies weights to rows of data. A method code picks one of several formulas, which share
// the small product, inverse and matrix-root helpers below. Failures travel through a shared error
// state rather than return values: the public steps do nothing while an error is pending, and
// callers must check that state before they use a result.
constexpr double kEpsilon = 2.220446049250313e-16;

// Only the lower triangle is stored, so an element above the diagonal is read from its mirror: (0,
// 1) comes from At(1, 0).
RealMatrix Full(const PackedSymMatrix& s) {
    RealMatrix out;
    if (!out.Allocate(s.order, s.order)) return out;
    for (int j = 0; j < s.order; ++j)
        for (int i = 0; i < s.order; ++i) out(i, j) = i >= j ? *s.At(i, j) : *s.At(j, i);
    return out;
}

RealMatrix Product(const RealMatrix& a, const RealMatrix& b) {
    RealMatrix c;
    if (!c.Allocate(a.rows, b.columns)) return c;
    for (int j = 0; j < b.columns; ++j)
        for (int i = 0; i < a.rows; ++i) {
            double sum = 0;
            for (int k = 0; k < a.columns; ++k) sum += a(i, k) * b(k, j);
            c(i, j) = sum;
        }
    return c;
}

// Forms A'B straight from the columns of both, so no transpose is built; a and b must have the
// same number of rows.
RealMatrix CrossProduct(const RealMatrix& a, const RealMatrix& b) {
    RealMatrix c;
    if (!c.Allocate(a.columns, b.columns)) return c;
    for (int j = 0; j < b.columns; ++j)
        for (int i = 0; i < a.columns; ++i) {
            double sum = 0;
            for (int k = 0; k < a.rows; ++k) sum += a(k, i) * b(k, j);
            c(i, j) = sum;
        }
    return c;
}

// The inverse of a symmetric positive definite m x m matrix; error 15 when
// its reciprocal condition is at most the machine epsilon.
RealMatrix SymmetricInverse(const RealMatrix& x) {
    const int m = x.rows;
    RealMatrix inv = x.Clone();
    int info = 0;
    if (m == 0) return inv;
    // The 1-norm (largest absolute column sum) is taken from x because dpocon needs the norm of
    // the original matrix, and dpotrf overwrites inv with its factor.
    double norm = 0;
    for (int j = 0; j < m; ++j) {
        double col = 0;
        for (int i = 0; i < m; ++i) col += std::fabs(x(i, j));
        norm = std::max(norm, col);
    }
    dpotrf_("L", &m, inv.data, &inv.ld, &info, 1);
    double rcond = 0;
    if (info == 0) {
        std::vector<double> work(static_cast<size_t>(3 * m));
        std::vector<int> iwork(static_cast<size_t>(m));
        dpocon_("L", &m, inv.data, &inv.ld, &norm, &rcond, work.data(), iwork.data(), &info, 1);
    }
    // A failed factorization leaves rcond at 0. The negated comparison also rejects a NaN, which a
    // plain "<=" would let through.
    if (info != 0 || !(rcond > kEpsilon)) {
        SetError(kErrorNearSingular);
        return RealMatrix();
    }
    dpotri_("L", &m, inv.data, &inv.ld, &info, 1);
    // dpotri writes just the lower triangle; the upper one still holds entries of x until it is
    // mirrored here.
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < j; ++i) inv(i, j) = inv(j, i);
    return inv;
}

// V diag(fn(lambda)) V'; lambdas at or below zero fail when `inverse`.
void SymmetricFunction(RealMatrix& out, const RealMatrix& x, bool inverse) {
    if (ErrorPending()) return;
    const int m = x.rows;
    std::vector<double> packed, values(static_cast<size_t>(m)), work(static_cast<size_t>(3 * m));
    // Packs the upper triangle column by column, for m = 2 in the order (0,0), (0,1), (1,1).
    // Averaging the two mirrored entries evens out rounding differences in x.
    for (int j = 0; j < m; ++j)
        for (int i = 0; i <= j; ++i) packed.push_back(0.5 * (x(i, j) + x(j, i)));
    RealMatrix vectors;
    if (!vectors.Allocate(m, m) || !out.Allocate(m, m)) return;
    int info = 0;
    if (m > 0) dspev_("V", "U", &m, packed.data(), values.data(), vectors.data, &vectors.ld, work.data(), &info, 1, 1);
    if (info != 0) {
        SetErrorWithChars(kErrorIterations, "", " (Eigenvalue Decomposition)");
        return;
    }
    for (int k = 0; k < m; ++k) {
        // On this exit out is already sized but not filled, so its contents mean nothing once the
        // error is set.
        if (inverse && !(values[k] > 0)) {
            SetError(kErrorNearSingular);
            return;
        }
        // For the plain root, a tiny negative eigenvalue from rounding, say -1e-17, counts as 0
        // instead of giving NaN.
        values[k] = inverse ? 1 / std::sqrt(values[k]) : std::sqrt(std::max(values[k], 0.0));
    }
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i) {
            double sum = 0;
            for (int k = 0; k < m; ++k) sum += vectors(i, k) * values[k] * vectors(j, k);
            out(i, j) = sum;
        }
}

}  // namespace

void SymmetricSquareRoot(RealMatrix& out, const RealMatrix& x) { SymmetricFunction(out, x, false); }
void SymmetricInverseSquareRoot(RealMatrix& out, const RealMatrix& x) { SymmetricFunction(out, x, true); }

void ScoreCoefficientsRegression(RealMatrix& w, const RealMatrix& l, const PackedSymMatrix& sInverse,
                                 const PackedSymMatrix* phi) {
    if (ErrorPending()) return;
    // W = S^-1 L Phi; a null phi acts as the identity.
    RealMatrix b = phi ? Product(l, Full(*phi)) : l.Clone();
    if (ErrorPending()) return;
    w = Product(Full(sInverse), b);
}

void ScoreCoefficientsIdeal(RealMatrix& w, const RealMatrix& l) {
    if (ErrorPending()) return;
    // W = L (L'L)^-1, which makes W'L the identity.
    RealMatrix inv = SymmetricInverse(CrossProduct(l, l));
    if (ErrorPending()) return;
    w = Product(l, inv);
}

void ScoreCoefficientsBartlett(RealMatrix& w, const RealMatrix& l, const RealVector& uniqueness) {
    if (ErrorPending()) return;
    const int p = l.rows, m = l.columns;
    // Checked before any root or division, so w is left untouched on failure; a NaN uniqueness
    // fails too.
    for (int i = 0; i < p; ++i)
        if (!(uniqueness[i] > 0)) {
            SetErrorWithChars(kErrorZeroUniqueness, "", "in computation of factor scores");
            return;
        }
    // K = Psi^-1/2 L, so K'K is L'Psi^-1 L. The second division by the root, after the product,
    // completes W = Psi^-1 L (L'Psi^-1 L)^-1. With one loading 0.5 and uniqueness 0.25, K = 1, the
    // inverse is 1 and W = 1 / 0.5 = 2, so W times the loading is 1.
    RealMatrix k = l.Clone();
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < p; ++i) k(i, j) /= std::sqrt(uniqueness[i]);
    RealMatrix inv = SymmetricInverse(CrossProduct(k, k));
    if (ErrorPending()) return;
    w = Product(k, inv);
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < p; ++i) w(i, j) /= std::sqrt(uniqueness[i]);
}

void ScoreCoefficientsCorrelationPreserving(RealMatrix& w, const RealMatrix& l, const PackedSymMatrix& sInverse,
                                            bool green, const PackedSymMatrix* phi) {
    if (ErrorPending()) return;
    RealMatrix b = l.Clone(), root;
    if (phi) {
        const RealMatrix full = Full(*phi);
        SymmetricSquareRoot(root, full);
        if (ErrorPending()) return;
        b = Product(b, root);
        // B is now L Phi^3/2 for Green, against L Phi^1/2 for Anderson-Rubin.
        if (green) b = Product(b, full);
    }
    const RealMatrix sb = Product(Full(sInverse), b);
    RealMatrix inverseRoot;
    // With G = B'S^-1 B, W = S^-1 B G^-1/2 gives W'SW = G^-1/2 G G^-1/2 = I. G must be positive
    // definite, so linearly dependent columns in B end in an error.
    SymmetricInverseSquareRoot(inverseRoot, CrossProduct(b, sb));
    if (ErrorPending()) return;
    w = Product(sb, inverseRoot);
    // Green scores end with Phi^1/2 so that W'SW = Phi; Anderson-Rubin
    // scores stop here, uncorrelated with W'SW = I.
    if (phi && green) w = Product(w, root);
}

// Uniqueness is read by Bartlett alone, and sInverse and phi are ignored by the ideal and Bartlett
// methods. An unknown code sets an error and leaves w as it was.
void ScoreCoefficients(RealMatrix& w, int method, const RealMatrix& l, const PackedSymMatrix& sInverse,
                       const PackedSymMatrix* phi, const RealVector& uniqueness) {
    switch (method) {
        case kScoreRegression: ScoreCoefficientsRegression(w, l, sInverse, phi); break;
        case kScoreIdeal: ScoreCoefficientsIdeal(w, l); break;
        case kScoreBartlett: ScoreCoefficientsBartlett(w, l, uniqueness); break;
        case kScoreAnderson: ScoreCoefficientsCorrelationPreserving(w, l, sInverse, false, phi); break;
        case kScoreGreen: ScoreCoefficientsCorrelationPreserving(w, l, sInverse, true, phi); break;
        default: SetError(kErrorInternal); break;
    }
}

void CoarsenScoreCoefficients(RealMatrix& w, const RealMatrix& c, double cutoff, bool absolute, int unique) {
    if (ErrorPending()) return;
    const int p = c.rows, m = c.columns;
    // w is sized and zeroed before c is read, so the two must not share storage.
    if (!w.Allocate(p, m)) return;
    w.Fill(0);
    for (int j = 0; j < m; ++j) {
        double largest = 0;
        for (int i = 0; i < p; ++i) largest = std::max(largest, std::fabs(c(i, j)));
        // The test below is strict. For a column 0.8, -0.5, 0.3 and cutoff 0.5, the relative
        // threshold is 0.4 and gives 1, -1, 0; the absolute one gives 1, 0, 0. A column of zeros
        // has relative threshold 0 and stays unmarked.
        const double threshold = absolute ? cutoff : cutoff * largest;
        for (int i = 0; i < p; ++i)
            if (std::fabs(c(i, j)) > threshold) w(i, j) = c(i, j) >= 0 ? 1 : -1;
    }
    if (unique == kUniqueUnrestricted) return;
    for (int i = 0; i < p; ++i) {
        int marks = 0, largestColumn = 0;
        for (int j = 0; j < m; ++j) {
            if (w(i, j) != 0) ++marks;
            // Size is compared on c, since the marks in w no longer carry it; on a tie the
            // leftmost column wins.
            if (std::fabs(c(i, j)) > std::fabs(c(i, largestColumn))) largestColumn = j;
        }
        // A row with a single mark keeps it, even under drop.
        if (marks <= 1) continue;
        for (int j = 0; j < m; ++j)
            if (unique == kUniqueDrop || j != largestColumn) w(i, j) = 0;
    }
}

void ComputeObservationScores(RealMatrix& scores, const RealMatrix& x, const RealMatrix& w, const RealVector* means,
                              const RealVector* variances) {
    if (ErrorPending()) return;
    const int n = x.rows, p = x.columns, k = w.columns;
    // The working copy of W takes the scaling once, not once per row.
    RealMatrix scaled = w.Clone();
    if (ErrorPending() || !scores.Allocate(n, k)) return;
    if (variances)
        for (int i = 0; i < p; ++i) {
            // Scaling the weights equals scaling the data: for x = 7, mean 5, variance 4 and
            // weight 0.5, the weight becomes 0.25 and the score 2 * 0.25 = 0.5.
            const double factor = 1 / std::sqrt((*variances)[i]);
            for (int j = 0; j < k; ++j) scaled(i, j) *= factor;
        }
    std::vector<double> row(static_cast<size_t>(p));
    for (int r = 0; r < n; ++r) {
        // The row is centred once and reused for all k scores. A NaN in it reaches each of them,
        // even through a zero weight, as NaN times 0 is NaN.
        for (int i = 0; i < p; ++i) row[static_cast<size_t>(i)] = x(r, i) - (means ? (*means)[i] : 0.0);
        for (int j = 0; j < k; ++j) {
            double sum = 0;
            for (int i = 0; i < p; ++i) sum += row[static_cast<size_t>(i)] * scaled(i, j);
            scores(r, j) = sum;
        }
    }
}
