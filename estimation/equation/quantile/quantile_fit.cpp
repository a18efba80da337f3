// One quantile's fit, its sparsity and sandwich moment matrix, and the
// ordinary and sandwich covariances.
#include "estimation/equation/quantile/quantile_fit.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/numbers/na.h"
#include "core/numbers/sorting.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "estimation/equation/quantile/quantile_simplex.h"
#include "numerics/kernels/kernel_functions.h"
#include "numerics/special/normal_family.h"

namespace {

// Fits one quantile by the simplex and derives from that fit the sparsity, the sandwich moment
// matrix and the two analytic covariances. FitQuantile is the centre: it solves through
// QregLinearFit, forms residuals, then estimates the sparsity by refitting at nearby quantiles, by
// a kernel or from residual quantiles. For the sandwich it leaves the Cholesky factor, not the
// matrix, in results.moment, and SandwichQregCovariance relies on that. Numerical trouble is
// mostly recorded as flags in qreg_results, which QregStatusNotes turns into text. Square matrices
// are full k x k arrays stored by column.
size_t At(int i, int j, int k) { return static_cast<size_t>(j) * static_cast<size_t>(k) + static_cast<size_t>(i); }

void Show(bool showStatus, const char* text) {
    if (showStatus) ShowStatusText(text);
}

// The fit at another quantile from the given start, over every row.
int RefitAt(std::vector<double>& b, const QregProblem& problem, double tau, int limit) {
    // Updates b in place and hands back only the status; rank, objective and basis of the refit
    // are not wanted.
    return QregLinearFit(b, problem, nullptr, problem.n, tau, limit, false, nullptr, nullptr, nullptr);
}

// The rows other than the basis rows.
std::vector<int> NonBasisRows(const qreg_results& results, int n) {
    // Basis rows are left out because their residuals are zero by construction, which would pile
    // up mass at zero in the sparsity estimates.
    const std::vector<char> mask = results.BasisMask(n);
    std::vector<int> rows;
    rows.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        if (!mask[static_cast<size_t>(i)]) rows.push_back(i);
    return rows;
}

// The kernel bandwidth: (Qnorm(tau + h) - Qnorm(tau - h)) times the smaller
// of the residuals' standard deviation over every row and their
// interquartile range off the basis divided by 1.34. NA when either is.
double KernelScaleBandwidth(const std::vector<double>& e, std::vector<int>& offBasis, double tau, double h,
                            int definition) {
    const int n = static_cast<int>(e.size());
    // One row gives no standard deviation (the divisor is n - 1), and without rows off the basis
    // there are no quartiles.
    if (n < 2 || offBasis.empty()) return NA;
    const double mean = std::accumulate(e.begin(), e.end(), 0.0) / n;
    double ss = 0.0;
    for (double v : e) ss += (v - mean) * (v - mean);
    const double sd = std::sqrt(ss / (n - 1));
    const int count = static_cast<int>(offBasis.size());
    const double q75 = QuantileOfIndexed(count, offBasis.data(), e.data(), 0.75, definition, false);
    const double q25 = QuantileOfIndexed(count, offBasis.data(), e.data(), 0.25, definition, false);
    if (IsMissing(q75) || IsMissing(q25)) return NA;
    // The smaller spread limits the effect of outliers: with a standard deviation of 5 and an
    // interquartile range of 2.68, the scale is 2.
    const double scale = std::min(sd, (q75 - q25) * 0.7462686567164178);
    // Defined only for tau - h and tau + h inside (0, 1); FitQuantile checks that before it calls.
    return (NormalQuantile(tau + h) - NormalQuantile(tau - h)) * scale;
}

// Adds f_i x_i x_i' into the lower triangle of H, then mirrors it.
void AccumulateMoment(std::vector<double>& h, const QregProblem& problem, const std::vector<double>& f) {
    const int k = problem.k;
    // Fills but does not size h, so the caller must pass it with k * k entries already.
    std::fill(h.begin(), h.end(), 0.0);
    for (int j = 0; j < k; ++j)
        for (int l = j; l < k; ++l) {
            double sum = 0.0;
            // The columns of x are n long, so here the leading dimension is problem.n, while the
            // result uses k.
            const double* xj = &problem.x[At(0, j, problem.n)];
            const double* xl = &problem.x[At(0, l, problem.n)];
            for (int i = 0; i < problem.n; ++i) sum += f[static_cast<size_t>(i)] * xj[i] * xl[i];
            h[At(l, j, k)] = h[At(j, l, k)] = sum;
        }
}

}  // namespace

qreg_results::qreg_results(int k, double quantile) : tau(quantile) {
    coefficients.assign(static_cast<size_t>(k), NA);
    basis.assign(static_cast<size_t>(k), -1);
    Reset();
}

// Clears what a fit produces but leaves tau and the coefficients alone; moment and basis keep
// their size and only their values are reset.
void qreg_results::Reset() {
    std::fill(moment.begin(), moment.end(), NA);
    std::fill(basis.begin(), basis.end(), -1);
    objective = NA;
    status = kQuantileNotRun;
    sparsity = NA;
    rank = -1;
    flags = 0;
    crossings = 0;
}

// Unused basis slots hold -1 and are skipped, so a fit of lower rank marks fewer than k rows.
std::vector<char> qreg_results::BasisMask(int n) const {
    std::vector<char> mask(static_cast<size_t>(n), 0);
    for (int row : basis)
        if (row >= 0 && row < n) mask[static_cast<size_t>(row)] = 1;
    return mask;
}

double QuantileBandwidth(int method, double tau, int n, double alpha) {
    if (ErrorPending()) return 0.0;
    const double z = NormalQuantile(1.0 - alpha / 2.0), q = NormalQuantile(tau);
    const double density = NormalDensity(q);
    switch (method) {
        case 0:
            return std::pow(n, -1.0 / 3.0) * std::pow(z, 2.0 / 3.0) *
                   std::pow(1.5 * density * density / (2.0 * q * q + 1.0), 1.0 / 3.0);
        case 1: {
            const double d = 2.0 * q * q + 1.0;
            return std::pow(n, -0.2) * std::pow(4.5 * std::pow(density, 4.0) / (d * d), 0.2);
        }
        case 2: return z * std::sqrt(tau * (1.0 - tau) / n);
        default: return NA;
    }
}

// Code 3 bypasses the formulas and returns the user's number as given, so callers still have to
// check that tau - h and tau + h are usable.
double SettingsBandwidth(const QregSettings& settings, double tau, int n) {
    return settings.bandwidthMethod == 3 ? settings.userBandwidth
                                         : QuantileBandwidth(settings.bandwidthMethod, tau, n, settings.alpha);
}

// Solves over the listed rows, or the first count rows when rows is null. Each row is multiplied
// by W(i) in local copies, so problem is untouched whatever the solver does to its arrays. b holds
// the start on entry and the solver's coefficients on return; rank, objective and basis may be
// null.
int QregLinearFit(std::vector<double>& b, const QregProblem& problem, const int* rows, int count, double tau,
                  int iterationLimit, bool trace, int* rank, double* objective, std::vector<int>* basis) {
    if (ErrorPending()) return kQuantileNotRun;
    const int k = problem.k;
    std::vector<double> y(static_cast<size_t>(count)), x(static_cast<size_t>(count) * static_cast<size_t>(k));
    for (int c = 0; c < count; ++c) {
        const int i = rows ? rows[c] : c;
        const double w = problem.W(i);
        y[static_cast<size_t>(c)] = w * problem.y[static_cast<size_t>(i)];
        for (int j = 0; j < k; ++j) x[At(c, j, count)] = w * problem.X(i, j);
    }
    // Resizing keeps the values already there and gives new entries zero; NA entries become zero
    // too, so the solver starts from numbers.
    b.resize(static_cast<size_t>(k), 0.0);
    for (double& v : b)
        if (IsMissing(v)) v = 0.0;
    std::vector<int> positions(static_cast<size_t>(k), -1);
    int fitRank = 0;
    const int status = QuantileSimplexBR(b.data(), y.data(), x.data(), count, k, tau, iterationLimit, trace, &fitRank,
                                         objective, positions.data());
    if (rank) *rank = fitRank;
    if (basis) {
        basis->assign(static_cast<size_t>(k), -1);
        // The solver reports positions within the subset, and these are translated to rows of the
        // problem: with rows 4, 7, 9, position 2 becomes row 9. Entries past the rank stay -1.
        for (int q = 0; q < fitRank && q < k; ++q) {
            const int position = positions[static_cast<size_t>(q)];
            (*basis)[static_cast<size_t>(q)] = rows ? rows[position] : position;
        }
    }
    return status;
}

void QregResiduals(std::vector<double>& e, const std::vector<double>& b, const QregProblem& problem,
                   const std::vector<int>& basis) {
    // The residuals are multiplied by W(i), on the same scale as the data the solver saw.
    e.assign(static_cast<size_t>(problem.n), 0.0);
    for (int i = 0; i < problem.n; ++i) {
        double fit = 0.0;
        for (int j = 0; j < problem.k; ++j) fit += problem.X(i, j) * b[static_cast<size_t>(j)];
        e[static_cast<size_t>(i)] = problem.W(i) * (problem.y[static_cast<size_t>(i)] - fit);
    }
    // The fit passes through the basis rows exactly, but the sum above can leave rounding noise
    // there, so their residuals are set to exact zero.
    for (int row : basis)
        if (row >= 0 && row < problem.n) e[static_cast<size_t>(row)] = 0.0;
}

// Gives the sum of W(i) squared times x x', the middle matrix of the sandwich and, inverted, the
// core of the ordinary covariance.
std::vector<double> WeightedCrossProducts(const QregProblem& problem) {
    std::vector<double> f(static_cast<size_t>(problem.n));
    for (int i = 0; i < problem.n; ++i) f[static_cast<size_t>(i)] = problem.W(i) * problem.W(i);
    std::vector<double> j(static_cast<size_t>(problem.k) * static_cast<size_t>(problem.k));
    AccumulateMoment(j, problem, f);
    return j;
}

// Replaces a by its lower factor L with L L' = a, reading only the lower triangle: 4, 2, 5 becomes
// 2, 1, 2. On false, a is left partly overwritten and can't be used as either matrix or factor.
bool CholeskyWithTolerance(std::vector<double>& a, int k, double tolerance) {
    for (int j = 0; j < k; ++j) {
        const double diagonal = a[At(j, j, k)];
        double d = diagonal;
        for (int l = 0; l < j; ++l) d -= a[At(j, l, k)] * a[At(j, l, k)];
        // The pivot is compared with the original diagonal, so the test does not depend on the
        // scale of the regressor: a diagonal of 4 with tolerance 1e-12 needs more than 4e-12 left.
        // The negated form also rejects NaN.
        if (!(d > tolerance * std::fabs(diagonal)) || !(d > 0.0)) return false;
        const double root = std::sqrt(d);
        a[At(j, j, k)] = root;
        for (int i = j + 1; i < k; ++i) {
            double s = a[At(i, j, k)];
            for (int l = 0; l < j; ++l) s -= a[At(i, l, k)] * a[At(j, l, k)];
            a[At(i, j, k)] = s / root;
        }
    }
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < j; ++i) a[At(i, j, k)] = 0.0;
    return true;
}

namespace {

// X := A^-1 X for the k x k column-major X, with L the factor of A.
void SolveWithFactor(std::vector<double>& x, const std::vector<double>& l, int k) {
    // Each column is solved in place in two passes: forward with L, then backward with L', whose
    // entry (i, m) is read as L(m, i).
    for (int c = 0; c < k; ++c) {
        double* col = &x[At(0, c, k)];
        for (int i = 0; i < k; ++i) {
            double s = col[i];
            for (int m = 0; m < i; ++m) s -= l[At(i, m, k)] * col[m];
            col[i] = s / l[At(i, i, k)];
        }
        for (int i = k - 1; i >= 0; --i) {
            double s = col[i];
            for (int m = i + 1; m < k; ++m) s -= l[At(m, i, k)] * col[m];
            col[i] = s / l[At(i, i, k)];
        }
    }
}

}  // namespace

// Takes the Cholesky factors of A and C but B itself. For k = 1 with A = 2, B = 8 and C = 4 the
// result is 8 / (2 * 4) = 1.
std::vector<double> InverseSandwich(const std::vector<double>& factorA, const std::vector<double>& b,
                                    const std::vector<double>& factorC, int k) {
    // A^-1 B C^-1 = A^-1 (C^-1 (A^-1 B)')' for symmetric C.
    std::vector<double> m = b;
    SolveWithFactor(m, factorA, k);
    // The solver works on columns only, so multiplying by the inverse of C from the right is done
    // on the transpose and turned back afterwards.
    std::vector<double> t(m.size());
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) t[At(j, i, k)] = m[At(i, j, k)];
    SolveWithFactor(t, factorC, k);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) m[At(i, j, k)] = t[At(j, i, k)];
    return m;
}

void FitQuantile(qreg_results& results, std::vector<double>& residuals, const QregProblem& problem,
                 const QregSettings& settings, bool showStatus) {
    const int n = problem.n, k = problem.k;
    const double tau = results.tau;
    // The incoming coefficients are the start and must be copied before the lines below set them
    // to NA. A vector of the wrong length is replaced by zeros.
    std::vector<double> start = results.coefficients;
    if (start.size() != static_cast<size_t>(k)) start.assign(static_cast<size_t>(k), 0.0);
    results.coefficients.assign(static_cast<size_t>(k), NA);
    results.basis.assign(static_cast<size_t>(k), -1);
    results.moment.clear();
    results.Reset();
    if (ErrorPending()) return;
    const double h = SettingsBandwidth(settings, tau, n);
    if (showStatus) {
        char text[96];
        std::snprintf(text, sizeof text, "Estimating equation (tau = %.12g)...", tau);
        ShowStatusText(text);
    }
    std::vector<double> b = start;
    results.status = QregLinearFit(b, problem, nullptr, n, tau, settings.iterationLimit, showStatus, &results.rank,
                                   &results.objective, &results.basis);
    // A solve that never ran, or was broken off, has no estimates of its
    // own: its start (perhaps another quantile's estimates) must not pass
    // for them.
    if (results.status == kQuantileNotRun || results.status == kQuantileBreak) {
        results.objective = NA;
        return;
    }
    results.coefficients = b;
    // Residuals are written only from here on; after an early return above, the caller's vector is
    // as it was passed in.
    QregResiduals(residuals, b, problem, results.basis);

    Show(showStatus, "Estimating sparsity...");
    // Both neighbouring quantiles must lie strictly inside (0, 1): tau = 0.05 with h = 0.098
    // fails, as tau - h is negative.
    const bool bandwidthFits = tau - h > 0.0 && tau + h < 1.0;
    const bool sandwich = settings.covariance == 1;
    std::vector<double> upper, lower;
    // The fits at tau + h and tau - h that the Siddiqui estimates share.
    auto siddiquiFits = [&]() {
        // The neighbouring fits start from the estimates at tau, which should be close to theirs.
        // Both are run before either status is tested.
        upper = b;
        lower = b;
        const int upperStatus = RefitAt(upper, problem, tau + h, settings.iterationLimit);
        const int lowerStatus = RefitAt(lower, problem, tau - h, settings.iterationLimit);
        return upperStatus >= 1 && lowerStatus >= 1;
    };
    // The slope of the fitted quantile at the mean of the W(i)-scaled regressors. With a constant
    // alone, unit weights, estimates of 3 and 1 and h = 0.1, it is 2 / 0.2 = 10.
    auto siddiquiSparsity = [&]() {
        double s = 0.0;
        for (int j = 0; j < k; ++j) {
            double mean = 0.0;
            for (int i = 0; i < n; ++i) mean += problem.W(i) * problem.X(i, j);
            s += mean / n * (upper[static_cast<size_t>(j)] - lower[static_cast<size_t>(j)]);
        }
        return s / (2.0 * h);
    };
    std::vector<int> offBasis = NonBasisRows(results, n);
    switch (settings.sparsity) {
        case 0:
            // For the sandwich, the two refits are made in the block below, which also sets the
            // sparsity, so doing them here would double the work.
            if (sandwich) break;
            if (!bandwidthFits) {
                results.flags |= kQregSparsityBandwidth;
            } else if (!siddiquiFits()) {
                // A pending error, such as a user break, ends the fit, while a solver failure
                // without one only raises a flag and leaves the sparsity NA.
                if (ErrorPending()) return;
                results.flags |= kQregSparsityError;
            } else {
                results.sparsity = siddiquiSparsity();
            }
            break;
        case 1:
            if (sandwich) break;
            if (!bandwidthFits) {
                results.flags |= kQregSparsityBandwidth;
            } else if (!offBasis.empty()) {
                const double c = KernelScaleBandwidth(residuals, offBasis, tau, h, settings.quantileDefinition);
                std::vector<double> u, f(offBasis.size());
                for (int row : offBasis) u.push_back(residuals[static_cast<size_t>(row)]);
                if (!ComputeKernelWeights(settings.kernel, u.data(), static_cast<int>(u.size()), c, f.data())) return;
                // The mean kernel weight estimates the residual density at zero, and the sparsity
                // is its reciprocal: a mean of 0.25 gives 4. A zero or missing mean leaves the
                // sparsity NA.
                const double mean = std::accumulate(f.begin(), f.end(), 0.0) / static_cast<double>(f.size());
                if (!IsMissing(mean) && mean > 0.0) results.sparsity = 1.0 / mean;
            }
            break;
        case 2:
            if (!bandwidthFits) {
                results.flags |= kQregSparsityBandwidth;
            } else if (!offBasis.empty()) {
                const int count = static_cast<int>(offBasis.size());
                // The difference quotient of the residuals' own quantiles: 0.9 and -0.3 with h =
                // 0.1 give 1.2 / 0.2 = 6. No refit is needed.
                const double hi = QuantileOfIndexed(count, offBasis.data(), residuals.data(), tau + h,
                                                    settings.quantileDefinition, false);
                const double lo = QuantileOfIndexed(count, offBasis.data(), residuals.data(), tau - h,
                                                    settings.quantileDefinition, false);
                if (!IsMissing(hi) && !IsMissing(lo)) results.sparsity = (hi - lo) / (2.0 * h);
            }
            break;
        default: SetError(kErrorInternal); return;
    }
    if (!sandwich) return;

    Show(showStatus, "Forming sandwich moment matrix...");
    // Sized here because AccumulateMoment only fills; the NA entries remain when the bandwidth or
    // the refits fail.
    results.moment.assign(static_cast<size_t>(k) * static_cast<size_t>(k), NA);
    std::vector<double> f(static_cast<size_t>(n), 0.0);
    if (!bandwidthFits) {
        results.flags |= kQregSandwichBandwidth;
    } else if (settings.sparsity == 0) {
        if (!siddiquiFits()) {
            if (ErrorPending()) return;
            results.flags |= kQregSandwichError;
        } else {
            // A small positive shift, about 3.7e-11, that keeps the division below from meeting a
            // zero difference.
            const double eps = std::pow(2.220446049250313e-16, 2.0 / 3.0);
            for (int i = 0; i < n; ++i) {
                double d = 0.0;
                for (int j = 0; j < k; ++j)
                    d += problem.X(i, j) * (upper[static_cast<size_t>(j)] - lower[static_cast<size_t>(j)]);
                d *= problem.W(i);
                // A negative difference means that the fitted line at tau + h lies below the one
                // at tau - h for this row. It is counted for the notes.
                if (d < 0.0) ++results.crossings;
                // The density at row i: h = 0.1 and d = 0.5 give about 0.4. For d = 0 the shift
                // makes the quotient negative, and the next line turns it into 0, so the row adds
                // nothing to the moment.
                double fi = 2.0 * h / (d - eps);
                if (fi < 0.0) fi = 0.0;
                // The moment is built from unscaled regressors, so the two factors W(i) of x x'
                // are put into the density.
                f[static_cast<size_t>(i)] = fi * problem.W(i) * problem.W(i);
            }
            if (results.crossings > 0) results.flags |= kQregCrossings;
            AccumulateMoment(results.moment, problem, f);
            results.sparsity = siddiquiSparsity();
        }
    } else if (settings.sparsity == 1) {
        const double c = KernelScaleBandwidth(residuals, offBasis, tau, h, settings.quantileDefinition);
        if (!ComputeKernelWeights(settings.kernel, residuals.data(), n, c, f.data())) return;
        // Taken before the densities are multiplied by the squared weights, because the sparsity
        // needs their plain mean. Unlike the ordinary case above, this one runs over all n rows,
        // basis included.
        const double mean = std::accumulate(f.begin(), f.end(), 0.0) / n;
        for (int i = 0; i < n; ++i) f[static_cast<size_t>(i)] *= problem.W(i) * problem.W(i);
        AccumulateMoment(results.moment, problem, f);
        if (!IsMissing(mean) && mean > 0.0) results.sparsity = 1.0 / mean;
    } else {
        // Residual quantiles give one overall sparsity and no density for each row, so they can't
        // supply a sandwich moment.
        SetError(kErrorInternal);
        return;
    }
    // Tested ahead of the factoring, which would also refuse NaN but report it as a singular
    // matrix.
    if (std::any_of(results.moment.begin(), results.moment.end(), [](double v) { return std::isnan(v); })) {
        results.flags |= kQregSandwichInvalid;
        return;
    }
    Show(showStatus, "Factoring sandwich moment matrix...");
    // The factor overwrites the moment matrix in place. Code that wants the matrix itself must
    // take it before this point.
    if (!CholeskyWithTolerance(results.moment, k, 1e-12)) results.flags |= kQregSandwichSingular;
}

// Computes tau (1 - tau) s^2 times the inverse of the weighted cross products: with tau = 0.5 and
// s = 4 the multiplier is 4. Unlike trouble in the sandwich, a singular matrix here leaves an
// error pending and returns false, which ends the estimation.
bool IidQregCovariance(std::vector<double>& v, const qreg_results& results, const QregProblem& problem) {
    const int k = problem.k;
    v.assign(static_cast<size_t>(k) * static_cast<size_t>(k), NA);
    std::vector<double> l = WeightedCrossProducts(problem);
    if (!CholeskyWithTolerance(l, k, 1e-12)) {
        SetErrorWithChars(kErrorNearSingular, "", "in computation of coefficient covariance matrix");
        return false;
    }
    // Solving against the identity yields the whole inverse, both triangles included.
    std::vector<double> identity(v.size(), 0.0);
    for (int j = 0; j < k; ++j) identity[At(j, j, k)] = 1.0;
    SolveWithFactor(identity, l, k);
    const double s = results.sparsity, factor = results.tau * (1.0 - results.tau) * s * s;
    for (size_t i = 0; i < v.size(); ++i) v[i] = factor * identity[i];
    return true;
}

void SandwichQregCovariance(std::vector<double>& v, const qreg_results& results, const QregProblem& problem) {
    const int k = problem.k;
    v.assign(static_cast<size_t>(k) * static_cast<size_t>(k), NA);
    // With one of these flags set, results.moment is not a finished factor, so v stays NA without
    // an error and the notes explain why.
    if (results.flags & (kQregSandwichBandwidth | kQregSandwichError | kQregSandwichSingular | kQregSandwichInvalid))
        return;
    // A fit made without the sandwich setting has an empty moment and also ends with NA.
    if (results.moment.size() != v.size()) return;
    const std::vector<double> j = WeightedCrossProducts(problem);
    // The stored factor serves on both sides, giving H^-1 J H^-1 for the moment matrix H.
    std::vector<double> m = InverseSandwich(results.moment, j, results.moment, k);
    const double factor = results.tau * (1.0 - results.tau);
    for (size_t i = 0; i < v.size(); ++i) v[i] = factor * m[i];
}

std::vector<std::string> QregStatusNotes(const qreg_results& results, int k) {
    std::vector<std::string> notes;
    // The three trouble states come first and hide the rank note; rank is looked at only for the
    // other states, where a shortfall takes the place of the success messages.
    switch (results.status) {
        case kQuantileBreak: notes.emplace_back("WARNING: Estimation terminated prematurely (results may not be valid)"); break;
        case kQuantileIterationLimit: notes.emplace_back("WARNING: Maximum iterations exceeded (results may not be valid)"); break;
        case kQuantileRounding: notes.emplace_back("Solution may be invalid due to numeric rounding problems/poor scaling"); break;
        default:
            if (results.rank < k)
                notes.emplace_back("WARNING: Linear dependencies found in regressors (some coefficients set to initial values)");
            else if (results.status == kQuantileUnique)
                notes.emplace_back("Estimation successfully identifies unique optimal solution");
            else if (results.status == kQuantileNotUnique)
                notes.emplace_back("Estimation successful but solution may not be unique");
            break;
    }
    const int flags = results.flags;
    // Both flags share one sentence, joined by "and" when the bandwidth was too large for the
    // sparsity as well as the sandwich.
    if (flags & (kQregSparsityBandwidth | kQregSandwichBandwidth)) {
        std::string note = "Bandwith too large in ";
        if (flags & kQregSparsityBandwidth) note += "sparsity";
        if ((flags & kQregSparsityBandwidth) && (flags & kQregSandwichBandwidth)) note += " and ";
        if (flags & kQregSandwichBandwidth) note += "sandwich covariance";
        notes.push_back(note + " estimation");
    }
    if (flags & kQregCrossings)
        notes.push_back("Note: " + std::to_string(results.crossings) + " crossing" + (results.crossings > 1 ? "s" : "") +
                        " observed in sandwich covariance estimation");
    // Error and singularity exclude each other in the notes, with the error taking precedence.
    if (flags & (kQregSandwichError | kQregSandwichInvalid))
        notes.emplace_back("Error in sandwich covariance estimation");
    else if (flags & kQregSandwichSingular)
        notes.emplace_back("Singularity in sandwich covariance estimation");
    if (flags & kQregSparsityError) notes.emplace_back("Error in sparsity estimation");
    return notes;
}
