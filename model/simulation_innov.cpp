// The innovation covariance from residuals and its factor, and the normal
// draws of one repetition.
#include "model/simulation_innov.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/decompositions.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "numerics/random/rnd_gen.h"

// Holds what a stochastic solve draws its innovations from, and makes the draws. SetResiduals and
// SetCovariance each put the object in one mode by setting bootstrap_ and emptying the factor;
// DrawRepetition reads that flag to choose between picking residuals and multiplying normal
// deviates by the factor. One of the two therefore has to run before drawing, and the later call
// decides. InnovationCovariance keeps no state and returns a full symmetric matrix in the layout
// SetCovariance reads.
void SimulationInnov::SetResiduals(bool independent, int n, int m, const std::vector<int>& counts,
                                   const std::vector<double>& residuals) {
    n_ = n;
    r_ = 0;
    m_ = m;
    factor_.clear();
    bootstrap_ = true;
    independent_ = independent;
    counts_ = counts;
    residuals_ = residuals;
}

bool SimulationInnov::SetCovariance(const std::vector<double>& covariance, int n) {
    n_ = n;
    r_ = 0;
    bootstrap_ = false;
    factor_.clear();
    if (n <= 0) {
        SetErrorWithChars(kErrorInternal, "", "Matrix has rank 0\n");
        return false;
    }
    PackedSymMatrix packed;
    RealVector w;
    RealMatrix z;
    if (!packed.Allocate(n) || !w.Allocate(n) || !z.Allocate(n, n)) return false;
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) *packed.At(i, j) = covariance[static_cast<size_t>(i) * n + j];
    if (SymEigen(w, z, packed, 0) != 0 || ErrorPending()) {
        if (!ErrorPending()) SetError(kErrorNearSingular);
        return false;
    }
    // This relies on eigenvalues in descending order, w[0] the largest. With n = 3 and eigenvalues
    // 4, 1 and 1e-16 the tolerance is about 2.7e-15 and the rank 2. The separate test against 0
    // matters for an all-zero matrix, whose tolerance is 0 and would let its zero eigenvalues
    // count.
    const double tolerance = n * w[0] * 2.220446e-16;
    while (r_ < n && !IsMissing(w[r_]) && w[r_] >= tolerance && w[r_] > 0) ++r_;
    if (r_ == 0) {
        SetErrorWithChars(kErrorInternal, "", "Matrix has rank 0\n");
        return false;
    }
    factor_.assign(static_cast<size_t>(n) * r_, 0.0);
    for (int k = 0; k < r_; ++k) {
        // An eigenvalue 9 with eigenvector (1, 0) gives the column (3, 0), whose outer product
        // puts the 9 back.
        const double root = std::sqrt(w[k]);
        for (int i = 0; i < n; ++i) factor_[static_cast<size_t>(k) * n + i] = z(i, k) * root;
    }
    return true;
}

void SimulationInnov::DrawRepetition(RndGen& generator, int periods, std::vector<double>& out, int repetitions) {
    // The repetitions' periods are one run of columns, in the generator's
    // order either way.
    periods = std::max(periods, 0) * std::max(repetitions, 1);
    // Zeros come first because rows without residuals, and a factor of rank 0, are skipped below
    // and keep 0 as their innovation.
    out.assign(static_cast<size_t>(n_) * periods, 0.0);
    if (bootstrap_) {
        auto pick = [&](int count) {
            const int index = static_cast<int>(generator.Uniform() * count);
            // Keeps the index in range should the product reach count. U = 0.74 with count 4 gives
            // 2.96, hence index 2.
            return std::min(index, count - 1);
        };
        for (int t = 0; t < periods; ++t) {
            double* column = out.data() + static_cast<size_t>(t) * n_;
            if (!independent_) {
                if (n_ == 0 || counts_[0] <= 0) continue;
                const int index = pick(counts_[0]);
                for (int i = 0; i < n_; ++i) column[i] = residuals_[static_cast<size_t>(i) * m_ + index];
                continue;
            }
            for (int i = 0; i < n_; ++i) {
                const int count = counts_[static_cast<size_t>(i)];
                if (count > 0) column[i] = residuals_[static_cast<size_t>(i) * m_ + pick(count)];
            }
        }
        return;
    }
    // Leaves before dgemm_, which refuses a leading dimension of 0.
    if (n_ == 0 || r_ == 0 || periods <= 0) return;
    z_.resize(static_cast<size_t>(r_) * periods);
    for (double& value : z_) value = generator.Normal();
    const double one = 1.0, zero = 0.0;
    dgemm_("N", "N", &n_, &periods, &r_, &one, factor_.data(), &n_, z_.data(), &r_, &zero, out.data(), &n_, 1, 1);
}

std::vector<double> InnovationCovariance(const std::vector<double>& residuals, int n, int periods, bool diagonal,
                                         std::vector<int>* counts) {
    std::vector<double> s(static_cast<size_t>(n) * n, 0.0);
    std::vector<int> c(static_cast<size_t>(n), 0);
    auto e = [&](int i, int t) { return residuals[static_cast<size_t>(i) * periods + t]; };
    for (int t = 0; t < periods; ++t)
        for (int i = 0; i < n; ++i) {
            const double a = e(i, t);
            if (IsMissing(a)) continue;
            ++c[static_cast<size_t>(i)];
            s[static_cast<size_t>(i) * n + i] += a * a;
            if (diagonal) continue;
            for (int k = i + 1; k < n; ++k) {
                const double b = e(k, t);
                if (!IsMissing(b)) s[static_cast<size_t>(i) * n + k] += a * b;
            }
        }
    for (int i = 0; i < n; ++i)
        for (int k = i; k < n; ++k) {
            // Rows with 10 and 8 numbers that share 8 periods have their 8 products divided by 10,
            // not by 8.
            const int most = std::max(c[static_cast<size_t>(i)], c[static_cast<size_t>(k)]);
            double& value = s[static_cast<size_t>(i) * n + k];
            value = most > 1 ? value / most : 0.0;
            // The sums above fill just the upper triangle, so each value is mirrored here.
            s[static_cast<size_t>(k) * n + i] = value;
        }
    if (counts) *counts = c;
    return s;
}
