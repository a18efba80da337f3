// Decomposition, selection, loadings and scores of principal components.
#include "stats/pca/eigen_results.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/decompositions.h"
#include "matrix/dense/lapack_blas.h"
#include "stats/covariance/covariance_engine.h"
#include "stats/covariance/covariance_statistics.h"
#include "stats/pca/principal_components_spec.h"

namespace {

// x^p with the exact forms of the common exponents.
double Power(double x, double p) {
    // Loadings passes half the component weight as p, so weight 1 arrives as 0.5 and takes the
    // square root, and weight -1 arrives as -0.5. Only unusual weights reach std::pow.
    if (p == 0) return 1;
    if (p == 1) return x;
    if (p == 2) return x * x;
    if (p == -1) return 1 / x;
    if (p == 0.5) return std::sqrt(x);
    if (p == -2) return 1 / (x * x);
    if (p == -0.5) return 1 / std::sqrt(x);
    return std::pow(x, p);
}

}  // namespace

std::vector<int> FirstPositions(int count) {
    // The size is clamped because a negative count cast to size_t would become huge; such a count
    // gives an empty list.
    std::vector<int> positions(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) positions[static_cast<size_t>(i)] = i;
    return positions;
}

// Collects the centres, scales and partial coefficients that ScoresFromData needs later, then lets
// FromSymmetric copy them and decompose. Vectors over the variables hold the m conditioning
// variables first and the k analysis variables after them.
bool EigenResults::FromCovariance(CovarResults& results, const PrCompTran& spec) {
    if (ErrorPending()) return false;
    const uint32_t code = spec.GetBareStatisticCode();
    PackedSymMatrix block = results.GetAnalysisBlock(code, spec.GetAdjustFlags());
    if (ErrorPending()) return false;
    // Scoring reads centres and scales at p + i for i below the matrix order, so a block of
    // another order would pair variables with the wrong entries.
    if (block.order != results.k) {
        SetError(kErrorInternal);
        return false;
    }
    const int size = results.m + results.k;
    // Methods other than ordinary and rank keep these zeros. The vector is not empty, so
    // ScoresFromData still runs its centring step but subtracts nothing.
    std::vector<double> centreValues(static_cast<size_t>(size), 0.0), scaleValues;
    const bool rank = spec.method == kCovarMethodRank;
    const bool ordinary = spec.method == kCovarMethodOrdinary;
    if (ordinary && !results.means.empty()) centreValues = results.means;
    if (rank && !results.rankMeans.empty()) centreValues = results.rankMeans;
    const bool correlation = spec.statistic == PrCompTran::kCorrelation;
    if (correlation && (ordinary || rank || spec.method == kCovarMethodUncentered)) {
        if (ordinary) scaleValues = results.variances;
        else if (rank) scaleValues = results.rankVariances;
        else scaleValues.assign(static_cast<size_t>(size), 1.0);
        // A correlation over pairwise samples is scaled by each variable's
        // own variance, which the diagonal of the covariance holds.
    }
    RealMatrix coefficients;
    if (results.m > 0) coefficients = results.GetConditioningBlock(code);
    // Empty scales go in as null, which FromSymmetric stores as an empty vector and ScoresFromData
    // reads as "do not divide".
    return FromSymmetric(block, &centreValues, scaleValues.empty() ? nullptr : &scaleValues,
                         results.m > 0 ? &coefficients : nullptr);
}

// A null argument clears the matching member, so a reused object keeps no centres, scales or
// coefficients from an earlier matrix.
bool EigenResults::FromSymmetric(const PackedSymMatrix& source, const std::vector<double>* centreValues,
                                 const std::vector<double>* scaleValues, const RealMatrix* partialCoefficients) {
    if (ErrorPending()) return false;
    matrix = source.Clone();
    n = matrix.order;
    centres = centreValues ? *centreValues : std::vector<double>();
    scales = scaleValues ? *scaleValues : std::vector<double>();
    partial = partialCoefficients ? partialCoefficients->Clone() : RealMatrix();
    return Decompose();
}

bool EigenResults::Decompose() {
    // Reset before any check, so a failure leaves the flag false. The eigenvalue vector may still
    // hold an earlier result then, which makes the flag the thing to test.
    decomposed = false;
    total = NA;
    for (int64_t e = 0; e < matrix.ElementCount(); ++e)
        if (IsNA(matrix.data[e])) {
            SetErrorWithChars(kErrorMissingValue, "", "in covariance/correlation matrix");
            return false;
        }
    // The solver works on a copy because matrix must keep the input: PrincipalComponentsTable
    // prints it below the eigenvalues.
    PackedSymMatrix work = matrix.Clone();
    RealVector values;
    values.Allocate(n);
    eigenvectors.Allocate(n, n);
    // An order of 0 skips the solver and succeeds with no eigenvalues and a total of 0. The
    // general error is set only when the solver has not left its own.
    if (n > 0 && SymEigen(values, eigenvectors, work, 1) != 0) {
        if (!ErrorPending()) SetErrorWithChars(kErrorIterations, "", " (Eigenvalue Decomposition)");
        return false;
    }
    eigenvalues.assign(static_cast<size_t>(n), 0.0);
    total = 0;
    for (int i = 0; i < n; ++i) {
        eigenvalues[static_cast<size_t>(i)] = values[i];
        total += values[i];
    }
    // An eigenvector is determined only up to its sign, so one is fixed here: (-0.8, 0.6) sums to
    // -0.2 and becomes (0.8, -0.6). A sum of exactly 0 is left alone.
    for (int j = 0; j < n; ++j) {
        double sum = 0;
        for (int i = 0; i < n; ++i) sum += eigenvectors(i, j);
        if (sum < 0)
            for (int i = 0; i < n; ++i) eigenvectors(i, j) = -eigenvectors(i, j);
    }
    decomposed = true;
    return true;
}

// Relies on the descending order of the eigenvalues. With 2.5, 1, 0.5 (total 4) and target 0.8 the
// shares run 0.625, 0.875, so 2 is returned: the component that reaches the target is kept. With
// minimum 1 the result is 1, as an eigenvalue equal to the minimum is dropped.
int EigenResults::SelectCount(int maximum, double minimum, double target) const {
    // Without this exit the <= test below would stop at the first zero or negative eigenvalue even
    // though nothing restricts the count.
    if (maximum >= n && minimum == 0 && target == 1) return n;
    const int cap = maximum < n ? maximum : n;
    double cumulative = 0;
    for (int i = 0; i < cap; ++i) {
        if (eigenvalues[static_cast<size_t>(i)] <= minimum) return i;
        cumulative += eigenvalues[static_cast<size_t>(i)];
        if (cumulative / total >= target) return i + 1;
    }
    return cap;
}

std::vector<double> EigenResults::Proportions() const {
    std::vector<double> out(eigenvalues.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = eigenvalues[i] / total;
    return out;
}

// Sums in place from the front. A missing predecessor is not added, so the sum starts again at the
// element after it.
std::vector<double> EigenResults::CumulativeValues() const {
    std::vector<double> out(eigenvalues);
    for (size_t i = 1; i < out.size(); ++i)
        if (!IsNA(out[i - 1])) out[i] += out[i - 1];
    return out;
}

std::vector<double> EigenResults::CumulativeProportions() const {
    std::vector<double> out = Proportions();
    for (size_t i = 1; i < out.size(); ++i)
        if (!IsNA(out[i - 1])) out[i] += out[i - 1];
    return out;
}

std::vector<double> EigenResults::Differences() const {
    std::vector<double> out;
    // Written as i + 1 < size because size() - 1 would wrap round for an empty vector. One
    // eigenvalue or none gives no differences.
    for (size_t i = 0; i + 1 < eigenvalues.size(); ++i) out.push_back(eigenvalues[i] - eigenvalues[i + 1]);
    return out;
}

RealMatrix EigenResults::Loadings(double weight, double divisor, const std::vector<int>& positions) const {
    RealMatrix out;
    out.Allocate(n, static_cast<int64_t>(positions.size()));
    for (size_t c = 0; c < positions.size(); ++c) {
        const int j = positions[c];
        // For weight 1, divisor 1 and eigenvalue 4 the factor is 4^0.5 = 2. Weight 0 never touches
        // the eigenvalue and returns the unit eigenvectors.
        const double factor = weight == 0 ? 1.0 : Power(divisor * eigenvalues[static_cast<size_t>(j)], weight / 2);
        for (int i = 0; i < n; ++i) out(i, static_cast<int>(c)) = eigenvectors(i, j) * factor;
    }
    return out;
}

bool EigenResults::ScoresFromData(RealMatrix& target, const std::vector<int>& observations, const CovarDataSet& data,
                                  bool ranks, double scoreWeight, double divisor,
                                  const std::vector<int>& positions) const {
    if (ErrorPending()) return false;
    const int p = static_cast<int>(data.conditioning.size());
    // Score weight 1 gives loadings weight 0, the plain eigenvectors. Score weight 0 gives -1, so
    // with divisor 1 an eigenvalue of 4 scales its column by 0.5.
    RealMatrix weights = Loadings(scoreWeight - 1, divisor, positions);
    // Dividing the weights once per variable has the same effect as dividing every observation's
    // value. The block below therefore stays in unscaled units, also while the conditioning part
    // is subtracted.
    if (!scales.empty())
        for (int i = 0; i < n; ++i) {
            const double sd = std::sqrt(scales[static_cast<size_t>(p + i)]);
            for (int c = 0; c < weights.columns; ++c) weights(i, c) /= sd;
        }
    RealMatrix rankData;
    if (ranks) {
        // Ranks are laid out with variables as rows, conditioning ones first, and are read by data
        // row, not by position in the observations list.
        rankData.Allocate(p + n, data.observationCount);
        if (!data.RankTransform(rankData)) return false;
    }
    const bool centring = !centres.empty();
    const int observationTotal = static_cast<int>(observations.size());
    const int components = weights.columns;
    target.Allocate(observationTotal, components);
    if (observationTotal == 0 || components == 0) return true;
    // Blocks of rows: the prepared data (centred, corrected for the
    // conditioning variables) times the weights by one dgemm per block.
    const int blockRows = std::max(1, std::min(observationTotal, 4096));
    std::vector<double> block(static_cast<size_t>(blockRows) * n);
    for (int start = 0; start < observationTotal; start += blockRows) {
        const int count = std::min(blockRows, observationTotal - start);
        for (int o = 0; o < count; ++o) {
            // The list entry selects the data row to read, while the result goes to target row
            // start + o, so scores follow the order of the list.
            const int row = observations[static_cast<size_t>(start + o)];
            for (int i = 0; i < n; ++i) {
                double value = ranks ? rankData(p + i, row) : data.analysis[static_cast<size_t>(i)][static_cast<size_t>(row)];
                if (centring) value -= centres[static_cast<size_t>(p + i)];
                // Column-major with count, not blockRows, as the leading dimension. For 10000
                // observations the blocks have 4096, 4096 and 1808 rows, and the last is packed
                // with a stride of 1808, matching what dgemm is told.
                block[static_cast<size_t>(o) + static_cast<size_t>(i) * count] = value;
            }
            // Remove the part of the centred data that the centred
            // conditioning data predict.
            if (p > 0 && partial.rows == p)
                for (int z = 0; z < p; ++z) {
                    double value = ranks ? rankData(z, row) : data.conditioning[static_cast<size_t>(z)][static_cast<size_t>(row)];
                    if (centring) value -= centres[static_cast<size_t>(z)];
                    for (int i = 0; i < n; ++i)
                        block[static_cast<size_t>(o) + static_cast<size_t>(i) * count] -= value * partial(z, i);
                }
        }
        const double one = 1.0, zero = 0.0;
        // The zero beta makes dgemm overwrite the target, and the offset start with target.ld
        // places this block's rows below the earlier ones. The two trailing ones are the lengths
        // of the "N" arguments in the Fortran calling convention.
        dgemm_("N", "N", &count, &components, &n, &one, block.data(), &count, weights.data, &weights.ld, &zero,
               target.data + start, &target.ld, 1, 1);
    }
    return true;
}
