// The matrices of a factor estimation that the views and @-members share:
// the thirteen matrix kinds, the rotated loadings and the factor
// structure, and the stored factor names.
#include <cctype>
#include <cmath>
#include <sstream>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "stats/factor/factor_estimator.h"
#include "stats/factor/factor_results.h"
#include "stats/factor/factor_routines.h"

namespace {

// out_ij = x_ij (x_ii x_jj)^q.
void ScaleByDiagonal(PackedSymMatrix& out, const PackedSymMatrix& x, double q) {
    // The loops cover the lower triangle. With q = -0.5, variances 4 and 9 and covariance 3 give 3
    // / sqrt(36) = 0.5 and a unit diagonal. With q = -1 the diagonal becomes 1 / x_ii. The output
    // must not share elements with x, because diagonals already overwritten would still be read
    // for later elements.
    const int p = x.order;
    for (int j = 0; j < p; ++j)
        for (int i = j; i < p; ++i) *out.At(i, j) = *x.At(i, j) * std::pow(*x.At(i, i) * *x.At(j, j), q);
}

}  // namespace

// Kinds 0 to 7 and 12 are finished inside the switch. Kinds 8 to 11 leave it by the default branch
// and build on one another: inverse, anti-image covariance, then anti-image or partial
// correlation.
void FactorEstResults::MatrixOfKind(int kind, PackedSymMatrix& out, bool* generalized) const {
    if (ErrorPending() || kind < 0 || kind > 12) return;
    const int p = VariableCount();
    if (!out.Allocate(p)) return;
    if (generalized) *generalized = false;
    auto subtractDiagonal = [&](const RealVector& psi) {
        for (int i = 0; i < p; ++i) *out.At(i, i) -= psi[i];
    };
    switch (kind) {
        case 0: out.CopyFrom(covariance); return;
        case 1: ScaleByDiagonal(out, covariance, -0.5); return;
        case 2: out.CopyFrom(NewFittedTotalCovariance(loadings, uniqueness)); return;
        case 3: out.CopyFrom(NewFittedCommonCovariance(loadings)); return;
        case 4:
        case 5: {
            const PackedSymMatrix fitted =
                kind == 4 ? NewFittedTotalCovariance(loadings, uniqueness) : NewFittedCommonCovariance(loadings);
            if (ErrorPending()) return;
            // The packed elements can be subtracted one for one because both matrices have order p
            // and the same layout.
            for (int64_t k = 0; k < out.ElementCount(); ++k) out.data[k] = covariance.data[k] - fitted.data[k];
            return;
        }
        case 6:
        case 7:
            out.CopyFrom(covariance);
            // Just the diagonal changes, so the off-diagonal covariances stay those of S.
            subtractDiagonal(kind == 6 ? initialUniqueness : uniqueness);
            return;
        case 12: {
            const bool pairwise = pairwiseCounts.order == p && p > 0;
            // A single observation count wins over the pairwise ones. The pairwise matrix is used
            // when its order matches p, and otherwise the elements are NA.
            for (int64_t k = 0; k < out.ElementCount(); ++k)
                out.data[k] = !IsMissing(observations) ? observations : pairwise ? pairwiseCounts.data[k] : NA;
            return;
        }
        default: break;
    }
    // Kinds 8-11 rest on S^-1, which the estimator gives with its
    // generalized-inverse fallback.
    FactorEstimator estimator(covariance, NA, nullptr);
    if (ErrorPending()) return;
    estimator.EnsureInverse();
    if (ErrorPending()) return;
    // The flag is copied before the kinds part, so that each kind built on the inverse reports the
    // fallback.
    if (generalized) *generalized = estimator.generalizedInverse;
    const PackedSymMatrix& inverse = estimator.inverse;
    if (kind == 8) {
        out.CopyFrom(inverse);
        return;
    }
    // With inverse diagonals 2 and 4 and off-diagonal 1, this gives diagonals 0.5 and 0.25 and
    // off-diagonal 1 / 8 = 0.125.
    ScaleByDiagonal(out, inverse, -1);
    if (kind == 9) return;
    // The copy is needed because the scaling reads the diagonal while it writes. Continuing the
    // example, 0.125 / sqrt(0.5 * 0.25) is about 0.354, and kind 11 turns it into -0.354 with the
    // diagonal left at 1.
    const PackedSymMatrix anti = out.Clone();
    ScaleByDiagonal(out, anti, -0.5);
    if (kind == 11)
        for (int j = 0; j < p; ++j)
            for (int i = j + 1; i < p; ++i) *out.At(i, j) = -*out.At(i, j);
}

RealMatrix FactorEstResults::Loadings(bool rotated) const {
    if (!rotated) return loadings.Clone();
    return rotation.RotatedLoadings(loadings);
}

RealMatrix FactorEstResults::Structure(bool rotated) const {
    RealMatrix l = Loadings(rotated);
    // Without an oblique rotation the factors are uncorrelated, so the structure equals the
    // loadings and the product can be skipped.
    if (ErrorPending() || !rotated || !rotation.rotated || !rotation.oblique) return l;
    const int m = FactorCount();
    const PackedSymMatrix phi = rotation.FactorCorrelation();
    RealMatrix full, out;
    if (!full.Allocate(m, m) || !out.Allocate(l.rows, m)) return out;
    // The packed factor correlation is spread into a full square because Multiply is given
    // RealMatrix operands.
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i) full(i, j) = phi(i, j);
    RealMatrix::Multiply(out, l, full, 1, 0);
    return out;
}

bool FactorEstResults::ObservableScoresBlocked() const {
    // The unset codes of -1 left by Reset also count as blocked, since -1 is not among the
    // accepted covariance methods.
    return statistic == 2 || !(covarianceMethod == 0 || covarianceMethod == 1 || covarianceMethod == 6);
}

void FactorEstResults::SetFactorNames(const std::string& typed) {
    std::string text = typed;
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const size_t a = text.find_first_not_of(" \t");
    text = a == std::string::npos ? std::string() : text.substr(a, text.find_last_not_of(" \t") - a + 1);
    // The comparison includes default names. With two unnamed factors, typing "f1 f2" matches "F1
    // F2" and nothing is stored, so the names stay defaults.
    if (text == FactorNames("F")) return;
    if (text.empty()) {
        hasFactorNames = false;
        factorNames.clear();
        return;
    }
    std::istringstream words(text);
    std::string word, kept;
    // The count is tested before a word is taken, and runs of blanks shrink to one. With two
    // factors, "price  size extra" is kept as "PRICE SIZE"; "price" alone is kept as it is and
    // FactorName supplies F2 for the second.
    for (int j = 0; j < FactorCount() && words >> word; ++j) kept += (j ? " " : "") + word;
    hasFactorNames = true;
    factorNames = kept;
}
