// The weight steps and Gauss-Newton coefficient iterations of LS, WLS,
// SUR, TSLS, WTSLS and 3SLS (GMM's weighting is in system_gmm.cpp), the
// residual covariance, the per-equation statistics, the final coefficient
// covariance and the iteration lines of the notes.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/specification_derivatives.h"
#include "estimation/system/system.h"
#include "estimation/system/system_dense.h"
#include "estimation/system/system_handler.h"
#include "expr/eval/rpn_equation.h"

namespace {

// Maps row i, column j of a row-major matrix with n columns to its flat offset: i = 2, j = 1, n =
// 4 gives 9. Both factors are widened before the multiplication, so a large matrix does not
// overflow int. The per-equation data columns do not use it; they are stored column by column.
inline size_t Index(int i, int j, int n) {
    return static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j);
}

}  // namespace

// Residuals y - f at the current coefficients over every equation's rows.
bool SysHandler::EvaluateResiduals() {
    // The residuals are about to change, so the flag for the ARCH residuals is dropped first, and
    // it stays dropped even when an equation fails below.
    archResidualsCurrent_ = false;
    for (SystemEquation& equation : equations_) {
        // Equations with AR lags need residuals on more rows than they estimate on, so they take
        // their own path.
        if (!equation.arLags.empty()) {
            if (!EvaluateArResiduals(equation)) return false;
            continue;
        }
        const int n = equation.Count();
        // The fitted values are written into the residual buffer itself and turned into residuals
        // in place below. After a failure the buffer therefore holds no usable residuals.
        if (!EvaluateFormulaAtRows(*equation.fitted, equation.rows, equation.residuals.data())) {
            // The general message is set only when evaluation has not already left an error, so a
            // more specific one survives.
            if (!ErrorPending()) SetErrorWithChars(kErrorMissingValue, "", ("in equation \"" + equation.text + "\"").c_str());
            return false;
        }
        for (int r = 0; r < n; ++r) {
            double& e = equation.residuals[static_cast<size_t>(r)];
            e = equation.y[static_cast<size_t>(r)] - e;
        }
    }
    return true;
}

// r = y - f on the widened rows; u(t) = r(t) - sum_j rho_j r(t - l_j) on
// the equation's own rows, or r(t) itself with the filter off.
bool SysHandler::EvaluateArResiduals(SystemEquation& equation) {
    if (!EvaluateFormulaAtRows(*equation.fitted, equation.arRows, equation.rawResiduals.data())) {
        if (!ErrorPending()) SetErrorWithChars(kErrorMissingValue, "", ("in equation \"" + equation.text + "\"").c_str());
        return false;
    }
    // rawResiduals held the fitted values until here. From now on it holds y - f over arRows,
    // which both the filter below and the AR columns of ComputeArDerivatives read.
    for (size_t r = 0; r < equation.arRows.size(); ++r) equation.rawResiduals[r] = equation.arY[r] - equation.rawResiduals[r];
    const int n = equation.Count(), p = equation.ArCount(), first = equation.RegressionCount();
    for (int r = 0; r < n; ++r) {
        // rowIndex gives the place of the equation's row r inside the wider arRows list. Rows of
        // the two lists do not line up by number, so indexing rawResiduals with r directly would
        // pick the wrong observation.
        double u = equation.rawResiduals[static_cast<size_t>(equation.rowIndex[static_cast<size_t>(r)])];
        if (arActive_)
            for (int j = 0; j < p; ++j) {
                // The AR coefficients follow the regression coefficients in the equation's list,
                // hence first + j.
                const double rho = *coefValues_[static_cast<size_t>(equation.coefficients[static_cast<size_t>(first + j)])];
                // lagIndex holds p entries per row: with p = 2, row 3 and j = 1 it is entry 7. For
                // one AR term with rho = 0.5, raw residuals of 2 at the lag and 3 now give u = 3 -
                // 0.5 * 2 = 2.
                u -= rho * equation.rawResiduals[static_cast<size_t>(equation.lagIndex[static_cast<size_t>(r * p + j)])];
            }
        equation.residuals[static_cast<size_t>(r)] = u;
    }
    return true;
}

// The derivatives of the filtered fit y - u: for a regression coefficient
// D(t) - sum_j rho_j D(t - l_j), D taken on the widened rows; for the AR
// coefficient j the raw residual r(t - l_j). With the filter off the
// regression columns are D(t) and the AR columns 0.
bool SysHandler::ComputeArDerivatives(SystemEquation& equation) {
    // Needs rawResiduals at the current coefficients, so EvaluateArResiduals must have run since
    // they last changed. CoefficientIteration keeps this true by ending with EvaluateResiduals.
    const int n = equation.Count(), p = equation.ArCount(), first = equation.RegressionCount();
    const size_t wide = equation.arRows.size();
    // One derivative column over the widened rows, reused for each regression coefficient. The
    // lagged values of D are taken from it, which is why D cannot be computed on the equation's
    // own rows alone.
    std::vector<double> column(wide);
    for (int c = 0; c < first; ++c) {
        if (equation.derivatives->Kind(c) == DerivativeCellKind::kNumeric) {
            double& b = *coefValues_[static_cast<size_t>(equation.coefficients[static_cast<size_t>(c)])];
            // The step is relative to the coefficient with a floor for values near zero: b = 2
            // gives h = 2e-5, while b = 0 gives 1e-9 instead of a zero step.
            const double h = std::max(1e-5 * std::fabs(b), 1e-9);
            if (!NumericDerivativeColumn(*equation.fitted, b, equation.arRows, h, !fastDerivatives_, column.data())) {
                if (!ErrorPending()) SetErrorWithChars(kErrorMissingValue, "", "in derivatives");
                return false;
            }
        } else if (!equation.derivatives->EvaluateColumn(c, equation.arRows, column.data())) {
            if (!ErrorPending()) SetErrorWithChars(kErrorMissingValue, "", "in derivatives");
            return false;
        }
        // x is stored by column with n values each, so column c starts at c * n; with n = 50,
        // column 2 starts at 100.
        double* out = equation.x.data() + static_cast<size_t>(c) * static_cast<size_t>(n);
        for (int r = 0; r < n; ++r) {
            double d = column[static_cast<size_t>(equation.rowIndex[static_cast<size_t>(r)])];
            if (arActive_)
                for (int j = 0; j < p; ++j) {
                    const double rho = *coefValues_[static_cast<size_t>(equation.coefficients[static_cast<size_t>(first + j)])];
                    // The same filter as in EvaluateArResiduals, with the same rho and lag
                    // positions. The two must stay in step, or the Gauss-Newton step would no
                    // longer belong to the residuals it is meant to reduce.
                    d -= rho * column[static_cast<size_t>(equation.lagIndex[static_cast<size_t>(r * p + j)])];
                }
            out[r] = d;
        }
    }
    for (int j = 0; j < p; ++j) {
        double* out = equation.x.data() + static_cast<size_t>(first + j) * static_cast<size_t>(n);
        for (int r = 0; r < n; ++r)
            out[r] = arActive_ ? equation.rawResiduals[static_cast<size_t>(equation.lagIndex[static_cast<size_t>(r * p + j)])] : 0.0;
    }
    return true;
}

// The derivative columns of every equation: fixed columns once, the others
// at every call (formulas, or central differences where no formula exists).
bool SysHandler::ComputeDerivatives() {
    for (SystemEquation& equation : equations_) {
        if (!equation.arLags.empty()) {
            if (!ComputeArDerivatives(equation)) return false;
            continue;
        }
        const int n = equation.Count();
        for (int c = 0; c < equation.CoefCount(); ++c) {
            const bool fixed = equation.derivativeFixed[static_cast<size_t>(c)];
            // A fixed column does not depend on the coefficients, so the values left in x by the
            // first iteration stay valid. This relies on nothing else overwriting x, which is why
            // projections go to a separate array. RunWeightedIterations resets the counter to 0,
            // so the first main iteration fills these columns again.
            if (fixed && totalCoefIterations_ > 0) continue;
            double* out = equation.x.data() + static_cast<size_t>(c) * static_cast<size_t>(n);
            if (equation.derivatives->Kind(c) == DerivativeCellKind::kNumeric) {
                // A reference to the live coefficient, not a copy, is handed to the numeric
                // derivative.
                double& b = *coefValues_[static_cast<size_t>(equation.coefficients[static_cast<size_t>(c)])];
                const double h = std::max(1e-5 * std::fabs(b), 1e-9);
                if (!NumericDerivativeColumn(*equation.fitted, b, equation.rows, h, !fastDerivatives_, out)) {
                    if (!ErrorPending()) SetErrorWithChars(kErrorMissingValue, "", "in derivatives");
                    return false;
                }
            } else if (!equation.derivatives->EvaluateColumn(c, equation.rows, out)) {
                if (!ErrorPending()) SetErrorWithChars(kErrorMissingValue, "", "in derivatives");
                return false;
            }
        }
    }
    return true;
}

// Each equation's derivative columns projected on its own instruments:
// x^ = Z (Z'Z)^-1 Z'x over the equation's rows; collinear instruments
// (pivots below 1e-9) are left out of the projection.
bool SysHandler::ProjectOnInstruments() {
    if (stackedCount_ > 0) return ProjectOnJointInstruments();
    for (SystemEquation& equation : equations_) {
        const int n = equation.Count(), l = equation.InstrumentCount(), k = equation.CoefCount();
        std::vector<double> zz(static_cast<size_t>(l) * static_cast<size_t>(l), 0.0);
        // Z'Z is symmetric, so the sums are formed for b <= a and written to both halves.
        for (int a = 0; a < l; ++a)
            for (int b = 0; b <= a; ++b) {
                const double* za = equation.z.data() + static_cast<size_t>(a) * static_cast<size_t>(n);
                const double* zb = equation.z.data() + static_cast<size_t>(b) * static_cast<size_t>(n);
                double s = 0.0;
                for (int r = 0; r < n; ++r) s += za[r] * zb[r];
                zz[Index(a, b, l)] = zz[Index(b, a, l)] = s;
            }
        SystemCholesky(zz, l, 1e-9, true, nullptr);
        // The projections of k columns lie in the space of l instruments, so with k > l they would
        // be linearly dependent and the coefficients not identified. For example, 3 coefficients
        // with 2 instruments is an error.
        if (k > l) {
            SetErrorWithChars(kErrorOrderCondition, "", ("in equation \"" + equation.text + "\"").c_str());
            return false;
        }
        equation.projected.assign(static_cast<size_t>(n) * static_cast<size_t>(k), 0.0);
        std::vector<double> pi(static_cast<size_t>(l));
        for (int c = 0; c < k; ++c) {
            const double* x = equation.x.data() + static_cast<size_t>(c) * static_cast<size_t>(n);
            for (int a = 0; a < l; ++a) {
                const double* za = equation.z.data() + static_cast<size_t>(a) * static_cast<size_t>(n);
                double s = 0.0;
                for (int r = 0; r < n; ++r) s += za[r] * x[r];
                pi[static_cast<size_t>(a)] = s;
            }
            // zz now holds the Cholesky factor of Z'Z. The forward and back solves together turn
            // Z'x into the first-stage coefficients (Z'Z)^-1 Z'x, in place.
            SystemForwardSolve(zz, l, pi.data());
            SystemBackSolve(zz, l, pi.data());
            double* out = equation.projected.data() + static_cast<size_t>(c) * static_cast<size_t>(n);
            for (int a = 0; a < l; ++a) {
                const double p = pi[static_cast<size_t>(a)];
                // Zero first-stage coefficients add nothing to the fitted column, so the pass over
                // the rows is skipped.
                if (p == 0.0) continue;
                const double* za = equation.z.data() + static_cast<size_t>(a) * static_cast<size_t>(n);
                for (int r = 0; r < n; ++r) out[r] += p * za[r];
            }
        }
    }
    return true;
}

// With stacked instruments the projection is joint: Q = sum over every
// equation and its rows of z z' in the joint layout (a stacked instrument
// is one column for all equations), one pi_c = Q^-1 sum z x_c per
// coefficient of the whole system, and equation i's projected column c is
// pi_c'z_i(t). A coefficient that an equation does not hold may then have
// a projected column there, so `projected` holds all k columns.
bool SysHandler::ProjectOnJointInstruments() {
    const int k = static_cast<int>(coefValues_.size());
    const int size = JointSize();
    const int m = static_cast<int>(equations_.size());
    std::vector<double> q(static_cast<size_t>(size) * static_cast<size_t>(size), 0.0);
    // g collects Z'X for the whole system: one row per joint instrument and one column per system
    // coefficient, not per equation coefficient.
    std::vector<double> g(static_cast<size_t>(size) * static_cast<size_t>(k), 0.0);  // size x k
    for (int i = 0; i < m; ++i) {
        const SystemEquation& equation = equations_[static_cast<size_t>(i)];
        const int n = equation.Count(), l = equation.InstrumentCount();
        for (int a = 0; a < l; ++a) {
            const double* za = equation.z.data() + static_cast<size_t>(a) * static_cast<size_t>(n);
            const int ja = JointIndex(i, a);
            for (int b = 0; b < l; ++b) {
                const double* zb = equation.z.data() + static_cast<size_t>(b) * static_cast<size_t>(n);
                double sum = 0.0;
                for (int r = 0; r < n; ++r) sum += za[r] * zb[r];
                // Added, not assigned: a stacked instrument has the same joint index in several
                // equations, and its sums over their rows must pile up in one entry. The loop over
                // b covers the full range, so both halves are filled without mirroring.
                q[Index(ja, JointIndex(i, b), size)] += sum;
            }
            for (int c = 0; c < equation.CoefCount(); ++c) {
                const double* x = equation.x.data() + static_cast<size_t>(c) * static_cast<size_t>(n);
                double sum = 0.0;
                for (int r = 0; r < n; ++r) sum += za[r] * x[r];
                // The equation's local column c goes to its system-wide coefficient number. A
                // coefficient shared by equations thus gets one first-stage regression over all of
                // them.
                g[Index(ja, equation.coefficients[static_cast<size_t>(c)], k)] += sum;
            }
        }
    }
    SystemCholesky(q, size, 1e-9, true, nullptr);
    std::vector<double> pi(static_cast<size_t>(size) * static_cast<size_t>(k));  // k x size
    for (int c = 0; c < k; ++c) {
        double* column = pi.data() + static_cast<size_t>(c) * static_cast<size_t>(size);
        // g is row-major while the solver works on a contiguous vector, so the column is gathered
        // first. In pi the coefficients of one c lie next to each other.
        for (int r = 0; r < size; ++r) column[r] = g[Index(r, c, k)];
        SystemForwardSolve(q, size, column);
        SystemBackSolve(q, size, column);
    }
    for (int i = 0; i < m; ++i) {
        SystemEquation& equation = equations_[static_cast<size_t>(i)];
        const int n = equation.Count(), l = equation.InstrumentCount();
        // Here projected has k columns, numbered by system coefficient, whereas
        // ProjectOnInstruments leaves CoefCount columns in the equation's own order.
        // AccumulateWeightedCrossProducts makes the same distinction by testing stackedCount_, and
        // the two tests must agree.
        equation.projected.assign(static_cast<size_t>(n) * static_cast<size_t>(k), 0.0);
        for (int c = 0; c < k; ++c) {
            const double* column = pi.data() + static_cast<size_t>(c) * static_cast<size_t>(size);
            double* out = equation.projected.data() + static_cast<size_t>(c) * static_cast<size_t>(n);
            for (int a = 0; a < l; ++a) {
                const double p = column[JointIndex(i, a)];
                if (p == 0.0) continue;
                const double* za = equation.z.data() + static_cast<size_t>(a) * static_cast<size_t>(n);
                for (int r = 0; r < n; ++r) out[r] += p * za[r];
            }
        }
    }
    return true;
}

// W: the identity in the first weight step, for LS and TSLS, or without a
// residual covariance; diag(1/sigma_ii) for WLS and WTSLS; the inverse of
// the residual covariance for SUR and 3SLS (GMM: of the moment covariance
// S). A covariance that is not positive definite is error 15.
void SysHandler::BuildWeightMatrix() {
    const int method = system_.methodCode;
    const int m = static_cast<int>(equations_.size());
    // Cleared before the early returns, so that an identity or diagonal W is never taken for a
    // moment weighting left over from an earlier step.
    momentWeighting_ = false;
    weightMatrix_.assign(static_cast<size_t>(m) * static_cast<size_t>(m), 0.0);
    for (int i = 0; i < m; ++i) weightMatrix_[Index(i, i, m)] = 1.0;
    // Returning here leaves the identity set above. Weight step 0 and the -1 used by the
    // preliminary iterations both end here, as does the cleared covariance at the start of a run.
    if (weightStep_ <= 0 || method == kSystemLS || method == kSystemTSLS || residualCovariance_.empty()) return;
    if (method == kSystemWLS || method == kSystemWTSLS) {
        for (int i = 0; i < m; ++i) {
            const double s = residualCovariance_[Index(i, i, m)];
            // Written as a negated test so that NaN is rejected together with zero and negative
            // variances.
            if (!(s > 0)) {
                SetErrorWithChars(kErrorNearSingular, "", "in the residual covariance");
                return;
            }
            // The weight is the reciprocal variance: a residual variance of 4 gives 0.25.
            weightMatrix_[Index(i, i, m)] = 1.0 / s;
        }
        return;
    }
    // The matrix to invert has one row per equation, except under GMM, where residualCovariance_
    // is read as a matrix with one row per instrument of each equation. Two equations with 3 and 4
    // instruments give order 7, and weightMatrix_ then no longer has m rows.
    int order = m;
    if (method == kSystemGMM) {
        order = 0;
        for (const SystemEquation& equation : equations_) order += equation.InstrumentCount();
    }
    if (!SystemSymmetricInverse(residualCovariance_, order, &weightMatrix_)) {
        SetErrorWithChars(kErrorNearSingular, "", "in the residual covariance");
        return;
    }
    momentWeighting_ = method == kSystemGMM;
}

// crossProducts = sum_t X_t' W X_t, rightHandSide = sum_t X_t' W e(t), the
// pairs of equations met at the positions both include.
void SysHandler::AccumulateWeightedCrossProducts() {
    const int k = static_cast<int>(coefValues_.size());
    const int m = static_cast<int>(equations_.size());
    crossProducts_.assign(static_cast<size_t>(k) * static_cast<size_t>(k), 0.0);
    rightHandSide_.assign(static_cast<size_t>(k), 0.0);
    // The columns of each equation's matrix: its own coefficients, or all
    // k after a joint projection.
    const bool joint = usesInstruments_ && stackedCount_ > 0;
    // The identity list of column numbers, so that the loops below can use one lookup whether an
    // equation's columns are numbered locally or by system coefficient.
    std::vector<int> every(static_cast<size_t>(k));
    for (int c = 0; c < k; ++c) every[static_cast<size_t>(c)] = c;
    for (int i = 0; i < m; ++i) {
        const SystemEquation& a = equations_[static_cast<size_t>(i)];
        // With instruments, the projected columns replace the derivatives on both sides of the
        // product, while the residuals stay unprojected.
        const std::vector<double>& xa = usesInstruments_ ? a.projected : a.x;
        const std::vector<int>& columnsA = joint ? every : a.coefficients;
        const int na = a.Count(), ka = static_cast<int>(columnsA.size());
        for (int j = 0; j < m; ++j) {
            const double w = weightMatrix_[Index(i, j, m)];
            // With an identity or diagonal W this leaves just the pairs i = j, so the cost of the
            // cross pairs is paid only when W really links equations.
            if (w == 0.0) continue;
            const SystemEquation& b = equations_[static_cast<size_t>(j)];
            const std::vector<double>& xb = usesInstruments_ ? b.projected : b.x;
            const std::vector<int>& columnsB = joint ? every : b.coefficients;
            const int nb = b.Count(), kb = static_cast<int>(columnsB.size());
            const std::vector<int>& slot = slots_[static_cast<size_t>(j)];
            for (int c = 0; c < ka; ++c) {
                const double* column = xa.data() + static_cast<size_t>(c) * static_cast<size_t>(na);
                const int gc = columnsA[static_cast<size_t>(c)];
                double rhs = 0.0;
                std::vector<double> row(static_cast<size_t>(kb), 0.0);
                for (int r = 0; r < na; ++r) {
                    // Row r of equation i is matched to equation j through the common position. If
                    // j includes positions 1 and 2 but not 0, its slots are -1, 0, 1, and a row of
                    // i at position 0 is skipped. Within one equation the rows match directly.
                    const int s = i == j ? r : slot[static_cast<size_t>(a.positions[static_cast<size_t>(r)])];
                    if (s < 0) continue;
                    const double v = column[r];
                    // The right-hand side pairs the derivatives of equation i with the residuals
                    // of equation j. Using the residuals of i would lose the cross-equation part
                    // of X'We.
                    rhs += v * b.residuals[static_cast<size_t>(s)];
                    for (int d = 0; d < kb; ++d) row[static_cast<size_t>(d)] += v * xb[static_cast<size_t>(d) * static_cast<size_t>(nb) + static_cast<size_t>(s)];
                }
                // Summed into the system position, since several equation pairs, and equations
                // that share a coefficient, contribute to the same entry.
                rightHandSide_[static_cast<size_t>(gc)] += w * rhs;
                for (int d = 0; d < kb; ++d)
                    crossProducts_[Index(gc, columnsB[static_cast<size_t>(d)], k)] += w * row[static_cast<size_t>(d)];
            }
        }
    }
}

// The 3SLS normal equations from the second weight step on: V the moment
// covariance with blocks sigma_ij Z_i'Z_j over the positions both
// equations include, A = Z'X and d = Z'e with the unprojected derivatives;
// crossProducts = A' V^-1 A and rightHandSide = A' V^-1 d through one
// Cholesky factor of V (collinear columns dropped at 1e-9).
bool SysHandler::Accumulate3SLSCrossProducts() {
    const int k = static_cast<int>(coefValues_.size());
    const int m = static_cast<int>(equations_.size());
    const int l = JointSize();
    std::vector<double> v(static_cast<size_t>(l) * static_cast<size_t>(l), 0.0);
    for (int i = 0; i < m; ++i) {
        const SystemEquation& a = equations_[static_cast<size_t>(i)];
        for (int j = 0; j <= i; ++j) {
            // This is the covariance computed at the end of the previous weight step. It stays the
            // same during the coefficient iterations of one step, although the residuals used for
            // d change with each of them.
            const double sigma = residualCovariance_[Index(i, j, m)];
            const SystemEquation& b = equations_[static_cast<size_t>(j)];
            const std::vector<int>& slot = slots_[static_cast<size_t>(j)];
            for (int p = 0; p < a.InstrumentCount(); ++p) {
                const double* zp = a.z.data() + static_cast<size_t>(p) * static_cast<size_t>(a.Count());
                for (int q = 0; q < b.InstrumentCount(); ++q) {
                    const double* zq = b.z.data() + static_cast<size_t>(q) * static_cast<size_t>(b.Count());
                    double s = 0.0;
                    for (int r = 0; r < a.Count(); ++r) {
                        const int t = i == j ? r : slot[static_cast<size_t>(a.positions[static_cast<size_t>(r)])];
                        // Positions that equation j does not include have a negative slot and add
                        // nothing to the moment sum.
                        if (t >= 0) s += zp[r] * zq[t];
                    }
                    // Stacked positions of both equations fall on the
                    // same entries, so blocks add up; the pair (j, i) is
                    // the transpose of (i, j).
                    const int row = JointIndex(i, p), column = JointIndex(j, q);
                    v[Index(row, column, l)] += sigma * s;
                    // When two stacked instruments map to one diagonal entry, it receives sigma *
                    // s twice. That is intended, because both the (i, j) and the (j, i) block
                    // contribute to that entry.
                    if (i != j) v[Index(column, row, l)] += sigma * s;
                }
            }
        }
    }
    SystemCholesky(v, l, 1e-9, true, nullptr);
    // A (l x k, row-major) and d.
    std::vector<double> a(static_cast<size_t>(l) * static_cast<size_t>(k), 0.0), d(static_cast<size_t>(l), 0.0);
    for (int i = 0; i < m; ++i) {
        const SystemEquation& equation = equations_[static_cast<size_t>(i)];
        const int n = equation.Count();
        for (int p = 0; p < equation.InstrumentCount(); ++p) {
            const double* z = equation.z.data() + static_cast<size_t>(p) * static_cast<size_t>(n);
            const int row = JointIndex(i, p);
            double s = 0.0;
            for (int r = 0; r < n; ++r) s += z[r] * equation.residuals[static_cast<size_t>(r)];
            d[static_cast<size_t>(row)] += s;
            for (int c = 0; c < equation.CoefCount(); ++c) {
                const double* x = equation.x.data() + static_cast<size_t>(c) * static_cast<size_t>(n);
                double t = 0.0;
                for (int r = 0; r < n; ++r) t += z[r] * x[r];
                // Accumulated for the same reason as V: instruments and coefficients may both be
                // shared between equations.
                a[Index(row, equation.coefficients[static_cast<size_t>(c)], k)] += t;
            }
        }
    }
    // With V = LL', forward solving alone gives L^-1 d and, below, L^-1 A. Their plain products
    // are already A'V^-1 d and A'V^-1 A, so no back solve and no explicit inverse of V are needed.
    SystemForwardSolve(v, l, d.data());
    std::vector<double> column(static_cast<size_t>(l));
    for (int c = 0; c < k; ++c) {
        for (int r = 0; r < l; ++r) column[static_cast<size_t>(r)] = a[Index(r, c, k)];
        SystemForwardSolve(v, l, column.data());
        for (int r = 0; r < l; ++r) a[Index(r, c, k)] = column[static_cast<size_t>(r)];
    }
    crossProducts_.assign(static_cast<size_t>(k) * static_cast<size_t>(k), 0.0);
    rightHandSide_.assign(static_cast<size_t>(k), 0.0);
    for (int c = 0; c < k; ++c) {
        double s = 0.0;
        for (int r = 0; r < l; ++r) s += a[Index(r, c, k)] * d[static_cast<size_t>(r)];
        rightHandSide_[static_cast<size_t>(c)] = s;
        // The product is symmetric, so half of it is computed and mirrored.
        for (int e = 0; e <= c; ++e) {
            double t = 0.0;
            for (int r = 0; r < l; ++r) t += a[Index(r, c, k)] * a[Index(r, e, k)];
            crossProducts_[Index(c, e, k)] = crossProducts_[Index(e, c, k)] = t;
        }
    }
    return true;
}

// One Gauss-Newton step with full length; returns the largest relative
// change max |step_c| / max(|b_c|, 0.1). A near-singular cross-product
// matrix is error 15.
double SysHandler::CoefficientIteration(int flag) {
    // The residuals must be current on entry, because the right-hand side is built from them. A
    // flag of 0 builds the normal equations from weightMatrix_, and 1 uses the moment form of 3SLS
    // or GMM. NA is returned on failure, in which case the iteration counters are not advanced.
    const int k = static_cast<int>(coefValues_.size());
    if (!ComputeDerivatives()) return NA;
    const int method = system_.methodCode;
    if (flag == 1) {
        if (method == kSystem3SLS) Accumulate3SLSCrossProducts();
        else AccumulateGMMCrossProducts();
    } else {
        // The projection reads the derivative columns just computed, so it has to follow
        // ComputeDerivatives and be repeated whenever they may have changed.
        if (usesInstruments_ && !ProjectOnInstruments()) return NA;
        AccumulateWeightedCrossProducts();
    }
    if (ErrorPending()) return NA;
    // With the AR filter off only the regression coefficients move (their
    // AR columns are 0): the leading block of the normal equations.
    const int q = hasArTerms_ && !arActive_ ? regressionCount_ : k;
    if (q < k) {
        std::vector<double> block(static_cast<size_t>(q) * static_cast<size_t>(q));
        for (int a = 0; a < q; ++a)
            for (int b = 0; b < q; ++b) block[Index(a, b, q)] = crossProducts_[Index(a, b, k)];
        crossProducts_ = std::move(block);
        rightHandSide_.resize(static_cast<size_t>(q));
    }
    // The factor is made in a copy that outlives this call. RunWeightedIterations inverts the last
    // one for the coefficient covariance, which therefore belongs to the derivatives taken before
    // the final step.
    crossFactor_ = crossProducts_;
    // Unlike the instrument matrices, a small pivot here is not dropped but ends the estimation,
    // since a coefficient would have no determined step.
    if (!SystemCholesky(crossFactor_, q, 1e-11, false, nullptr)) {
        SetError(kErrorNearSingular);
        return NA;
    }
    std::vector<double> step = rightHandSide_;
    SystemForwardSolve(crossFactor_, q, step.data());
    // This has to sit between the two solves: after the forward solve the sum of squares equals
    // g'C^-1 g, the fall in the linearised objective from a full step. With C = 4 and g = 6 the
    // forward solve gives 3, the decrease is 9 = 36 / 4, and the back solve then gives the step
    // 1.5.
    if (method == kSystemGMM && flag == 1 && !IsNA(jStatistic_)) {
        double decrease = 0.0;
        for (double v : step) decrease += v * v;
        jStatistic_ -= decrease / static_cast<double>(estimationRows_.size());
    }
    SystemBackSolve(crossFactor_, q, step.data());
    double measure = 0.0;
    for (int c = 0; c < q; ++c) {
        double& b = *coefValues_[static_cast<size_t>(c)];
        // Measured against the value before the update. A step of 0.02 counts as 0.01 for b = 2
        // but as 0.2 for b = 0, where the floor of 0.1 avoids dividing by zero.
        measure = std::max(measure, std::fabs(step[static_cast<size_t>(c)]) / std::max(std::fabs(b), 0.1));
        b += step[static_cast<size_t>(c)];
    }
    // The next iteration, the residual covariance and the statistics all read the stored
    // residuals, so these must follow the coefficients at once.
    if (!EvaluateResiduals()) return NA;
    ++stepCoefIterations_;
    ++totalCoefIterations_;
    return measure;
}

// Chooses the number that decides convergence of the weight steps. Identity mode, and the last
// allowed weight step outside the simultaneous and sequential modes, use the measure of the last
// coefficient iteration. Otherwise it is the largest relative change since the copy made at the
// start of the weight step. It is called after weightStep_ has been advanced.
double SysHandler::WeightStepChange(double measure) const {
    if (savedCoefficients_.empty() || iterationMode_ == kIterateIdentity ||
        (weightStep_ >= maxWeightSteps_ && iterationMode_ != kIterateSimultaneous &&
         iterationMode_ != kIterateSequential))
        return measure;
    double change = 0.0;
    for (size_t c = 0; c < coefValues_.size(); ++c) {
        const double b = *coefValues_[c];
        // Relative to the new value, unlike the measure in CoefficientIteration. A move from 0.05
        // to 0.06 gives 0.01 / 0.1 = 0.1.
        change = std::max(change, std::fabs(savedCoefficients_[c] - b) / std::max(std::fabs(b), 0.1));
    }
    return change;
}

// sigma_ij = sum over positions of e_i e_j / max(n_i, n_j); no
// degrees-of-freedom correction.
void SysHandler::ComputeResidualCovariance() {
    const int m = static_cast<int>(equations_.size());
    residualCovariance_.assign(static_cast<size_t>(m) * static_cast<size_t>(m), 0.0);
    for (int i = 0; i < m; ++i) {
        const SystemEquation& a = equations_[static_cast<size_t>(i)];
        for (int j = 0; j <= i; ++j) {
            const SystemEquation& b = equations_[static_cast<size_t>(j)];
            const std::vector<int>& slot = slots_[static_cast<size_t>(j)];
            double s = 0.0;
            for (int r = 0; r < a.Count(); ++r) {
                const int t = i == j ? r : slot[static_cast<size_t>(a.positions[static_cast<size_t>(r)])];
                if (t >= 0) s += a.residuals[static_cast<size_t>(r)] * b.residuals[static_cast<size_t>(t)];
            }
            // The divisor is the larger row count, not the size of the overlap. Equations with 10
            // and 8 rows that share 8 positions have their 8 products divided by 10. On the
            // diagonal it is simply n_i.
            const double v = s / std::max(a.Count(), b.Count());
            residualCovariance_[Index(i, j, m)] = residualCovariance_[Index(j, i, m)] = v;
        }
    }
}

// L= coefficient iterations by least squares with identity weights before
// the weight steps: better starting values for a nonlinear specification
// whose own (not PARAM) values may be far off. LS, TSLS and GMM start from
// their own first step, which needs no such help.
void SysHandler::RunPreliminaryIterations() {
    const int method = system_.methodCode;
    // Skipped as well when PARAM lines supply starting values, and for a linear specification
    // without AR terms, where least squares does not depend on the starting point.
    if (preliminaryIterations_ <= 0 || method == kSystemLS || method == kSystemTSLS || method == kSystemGMM ||
        !paramLines_.empty() || (isLinear_ && !hasArTerms_))
        return;
    const bool instruments = usesInstruments_;
    // Instruments are switched off for plain least squares and restored after the loop, including
    // when it stops early.
    usesInstruments_ = false;
    // Any value up to 0 makes BuildWeightMatrix return the identity. The caller sets the counter
    // back to 0 before the real weight steps.
    weightStep_ = -1;
    BuildWeightMatrix();
    // Runs the requested number of iterations without a convergence test. A failure is left as a
    // pending error, which the caller checks.
    for (int i = 0; i < preliminaryIterations_ && !ErrorPending(); ++i)
        if (IsNA(CoefficientIteration(0))) break;
    usesInstruments_ = instruments;
}

// Starting values for the AR estimation: one identity-weighted step of the
// regression coefficients with the AR terms left out (the AR coefficients
// keep their values), then the filter is put back. The sequential mode
// starts from the filtered residuals directly.
bool SysHandler::RunArPreliminaryIteration() {
    if (!hasArTerms_ || iterationMode_ == kIterateSequential) return true;
    arActive_ = false;
    stepCoefIterations_ = 0;
    weightStep_ = 0;
    BuildWeightMatrix();
    // The residuals held so far were filtered, so they are recomputed with the filter off.
    // Otherwise the step would combine unfiltered derivatives with filtered residuals.
    bool ok = !ErrorPending() && EvaluateResiduals();
    if (ok) ok = !IsNA(CoefficientIteration(0)) && !ErrorPending();
    // Restored before the result is examined, so a failed step does not leave the filter off. The
    // residuals are then evaluated again to match it.
    arActive_ = true;
    return ok && EvaluateResiduals();
}

// Runs the whole estimation: starting values, then weight steps that each hold a loop of
// coefficient iterations, then the coefficient covariance and the notes. The weights of a step
// come from the residuals left by the step before, so the first step is unweighted. Returns false
// when an error is pending or a stage fails.
bool SysHandler::RunWeightedIterations() {
    const int method = system_.methodCode;
    const int k = static_cast<int>(coefValues_.size());
    if (!EvaluateResiduals()) return false;
    // An empty covariance makes BuildWeightMatrix use the identity, so nothing from an earlier run
    // can weight the first step.
    residualCovariance_.clear();
    // With no coefficients there is nothing to iterate; the residuals are y - f as they stand, and
    // just their covariance is needed.
    if (k == 0) {
        ComputeResidualCovariance();
        return true;
    }
    if (!RunArPreliminaryIteration()) return false;
    RunPreliminaryIterations();
    if (ErrorPending()) return false;
    // The starting-value iterations are not counted in the notes. The reset also makes
    // ComputeDerivatives fill the fixed columns anew.
    totalCoefIterations_ = 0;
    weightStep_ = 0;
    // Starting above the tolerance keeps the convergence test from succeeding before a step has
    // been made, as does the initial measure of the inner loop.
    double change = 1.0;
    int flag = 0;
    while (weightStep_ < maxWeightSteps_) {
        if (weightStep_ >= minWeightSteps_ && change <= tolerance_) break;
        savedCoefficients_.resize(static_cast<size_t>(k));
        // Values are copied, not pointers, because the coefficients are updated in place and
        // WeightStepChange needs the old ones.
        for (int c = 0; c < k; ++c) savedCoefficients_[static_cast<size_t>(c)] = *coefValues_[static_cast<size_t>(c)];
        // From its second weight step 3SLS takes residualCovariance_ directly into
        // Accumulate3SLSCrossProducts, so W would not be used.
        if (!(method == kSystem3SLS && weightStep_ >= 1)) BuildWeightMatrix();
        if (ErrorPending()) return false;
        stepCoefIterations_ = 0;
        double measure = 1.0;
        while (stepCoefIterations_ < maxCoefIterations_) {
            if (measure <= tolerance_) break;
            // A nonzero return leaves just the inner loop. If no error is pending, the weight step
            // is completed with the coefficients reached so far.
            if (PumpMessages() != 0 || ErrorPending()) break;
            measure = CoefficientIteration(flag);
            if (ErrorPending()) return false;
        }
        if (ErrorPending()) return false;
        if (method == kSystemGMM) {
            if (!UpdateGMMWeighting()) return false;
        } else {
            // Done after the inner loop, so that the next weight step uses residuals at the
            // coefficients this step ended with.
            ComputeResidualCovariance();
        }
        ++weightStep_;
        change = WeightStepChange(measure);
        // In this mode the first weight step iterates up to the original limit, and the steps
        // after it make a single coefficient iteration. The lowered limit stays in the member.
        if (iterationMode_ == kIterateOneCoefStep) maxCoefIterations_ = 1;
        // The first step of these methods uses projected derivatives with identity weights.
        // Afterwards a covariance estimate exists and the moment form takes over.
        if (method == kSystem3SLS || method == kSystemGMM) flag = 1;
    }
    // Coefficients from identity weights are not matched to the moment covariance, so the inverse
    // cross-products alone would not describe their variance and the sandwich form is used.
    if (iterationMode_ == kIterateIdentity) {
        if (!ComputeSandwichCovariance()) return false;
    } else {
        system_.results.coefCovariance = SystemInverseFromFactor(crossFactor_, k);
    }
    ReportIterationSummary(change < tolerance_);
    // Under GMM residualCovariance_ serves as a matrix of instrument order during the steps. It is
    // replaced here by the equation-by-equation residual covariance, which StoreResults copies.
    if (method == kSystemGMM) ComputeResidualCovariance();
    return !ErrorPending();
}

// Fills one row of statistics per equation from its final residuals, along with the observation
// totals. Entries start as NA and stay so when their conditions fail. It must run before
// ScaleLeastSquaresCovariance, which reads the sum of squares and the standard error from here.
void SysHandler::ComputeEquationStatistics() {
    const int m = static_cast<int>(equations_.size());
    std::vector<double>& stats = system_.results.equationStats;
    stats.assign(static_cast<size_t>(m) * kStatColumns, NA);
    int total = 0;
    for (int i = 0; i < m; ++i) {
        const SystemEquation& equation = equations_[static_cast<size_t>(i)];
        const int n = equation.Count();
        total += n;
        double ssr = 0.0, numerator = 0.0;
        int pairs = 0;
        for (int r = 0; r < n; ++r) {
            const double e = equation.residuals[static_cast<size_t>(r)];
            ssr += e * e;
            // Differences are taken only between neighbouring sample rows, so a gap does not pair
            // residuals from distant dates.
            if (r > 0 && equation.rows[static_cast<size_t>(r)] == equation.rows[static_cast<size_t>(r) - 1] + 1) {
                const double d = e - equation.residuals[static_cast<size_t>(r) - 1];
                numerator += d * d;
                ++pairs;
            }
        }
        const int p = pairs + 1;
        double* row = stats.data() + static_cast<size_t>(i) * kStatColumns;
        row[kStatSsr] = ssr;
        // The factor n / p allows for gaps. Without them pairs is n - 1, p equals n and the factor
        // is 1. Rows 1, 2, 3, 7, 8 have 3 pairs, so p = 4 and the ratio is scaled by 5 / 4.
        if (numerator != 0.0 && ssr != 0.0) row[kStatDurbinWatson] = (numerator / ssr) * n / p;
        row[kStatCoefficients] = equation.RegressionCount();
        row[kStatObservations] = n;
        // Degrees of freedom use CoefCount, while the count stored above is RegressionCount.
        const double df = n - equation.CoefCount();
        double sum = 0.0, squares = 0.0;
        for (double y : equation.y) {
            sum += y;
            squares += y * y;
        }
        const double mean = sum / n;
        row[kStatMeanDependent] = mean;
        // Sum of squares about the mean from running totals: y = 1, 2, 3 gives 14 - 2 * 6 = 2. A
        // constant y gives no positive value apart from rounding, and the R2 entries then stay NA.
        const double tss = squares - mean * sum;
        if (n > 1 && tss > 0) {
            row[kStatSdDependent] = std::sqrt(tss / (n - 1));
            row[kStatR2] = 1 - ssr / tss;
            if (df > 0) row[kStatAdjustedR2] = 1 - (ssr / df) / (tss / (n - 1));
            for (int column : {kStatR2, kStatAdjustedR2})
                if (row[column] > -1e-15 && row[column] < 0) row[column] = 0;
        }
        if (df > 0 && n > 1) row[kStatSe] = std::sqrt(ssr / df);
    }
    system_.results.totalObs = total;
    system_.results.includedObs = static_cast<int>(estimationRows_.size());
    system_.results.balanced = balanced_ ? 1 : 0;
}

// LS and TSLS: the covariance of the last step scaled by each equation's
// s_i^2 in its own block (zero between blocks), or, when equations share
// a coefficient, the whole matrix by sum SSR_i / (sum n_i - k).
void SysHandler::ScaleLeastSquaresCovariance() {
    const int method = system_.methodCode;
    if (method != kSystemLS && method != kSystemTSLS) return;
    const int k = static_cast<int>(coefValues_.size());
    if (k == 0) return;
    std::vector<double>& covariance = system_.results.coefCovariance;
    int sum = 0;
    for (const SystemEquation& equation : equations_) sum += equation.CoefCount();
    const int m = static_cast<int>(equations_.size());
    // When no coefficient is shared, the equations' counts add up to k. Lists {0, 1} and {1, 2}
    // add up to 4 with k = 3, which reveals the shared one and calls for a single pooled variance.
    if (sum != k) {
        double ssr = 0.0;
        int n = 0;
        for (int i = 0; i < m; ++i) {
            ssr += system_.results.Stat(i, kStatSsr);
            n += equations_[static_cast<size_t>(i)].Count();
        }
        // The pooled variance has no meaning without spare observations, so n <= k gives NA.
        const double scale = n > k ? ssr / (n - k) : NA;
        for (double& v : covariance) v *= scale;
        return;
    }
    std::vector<int> owner(static_cast<size_t>(k), 0);
    // No coefficient is shared at this point, so each has exactly one owner and the last
    // assignment is not ambiguous.
    for (int i = 0; i < m; ++i)
        for (int c : equations_[static_cast<size_t>(i)].coefficients) owner[static_cast<size_t>(c)] = i;
    for (int a = 0; a < k; ++a)
        for (int b = 0; b < k; ++b) {
            double& v = covariance[Index(a, b, k)];
            const int i = owner[static_cast<size_t>(a)];
            if (owner[static_cast<size_t>(b)] != i) {
                // After a joint projection an equation can contribute to coefficients it does not
                // hold, so entries between blocks may be nonzero until they are cleared here.
                v = 0.0;
                continue;
            }
            const double se = system_.results.Stat(i, kStatSe);
            v *= se * se;
        }
}

// Writes the notes under the results: the GMM weighting, the way weights and coefficients were
// iterated, and the convergence line. The counters are read as the loops left them, so it is
// called after the last weight step.
void SysHandler::ReportIterationSummary(bool converged) {
    const int method = system_.methodCode;
    auto note = [&](const std::string& line) {
        ReportMessage(line);
    };
    if (method == kSystemGMM) {
        if (iterationMode_ == kIterateIdentity) note("Identity matrix estimation weights - 2SLS coefs with GMM standard errors");
        if (system_.whiteCovariance) {
            note("White Covariance");
        } else {
            std::string line = std::string("Kernel: ") + (system_.kernel ? "Quadratic" : "Bartlett") + ",  Bandwidth: ";
            char number[48];
            if (system_.bandwidthMethod == 1) {
                std::snprintf(number, sizeof number, "%.2f", bandwidthUsed_);
                line += std::string("Andrews (") + number + ")";
            } else {
                // The bandwidth is shown as a whole number here, rounded down: 4.7 appears as 4.
                // The Andrews value keeps two decimals.
                std::snprintf(number, sizeof number, "%d", static_cast<int>(std::floor(bandwidthUsed_)));
                line += std::string(system_.bandwidthMethod == 2 ? "Variable Newey-West (" : "Fixed (") + number + ")";
            }
            line += system_.prewhiten ? ",  Prewhitening" : ",  No prewhitening";
            note(line);
        }
    }
    const bool linearLine = isLinear_ && !hasArTerms_;
    if (method != kSystemLS && method != kSystemTSLS && method != kSystemFIML && method != kSystemARCH) {
        switch (iterationMode_) {
            case kIterateOneStep:
                note(linearLine ? "Linear estimation after one-step weighting matrix"
                                : "Iterate coefficients after one-step weighting matrix");
                break;
            case kIterateSimultaneous: note("Simultaneous weighting matrix & coefficient iteration"); break;
            case kIterateSequential: note("Sequential weighting matrix & coefficient iteration"); break;
            case kIterateOneCoefStep:
                note(linearLine ? "Linear estimation after one-step weighting matrix"
                                : "One-step final coefficients from consistent one-step weighting matrix");
                break;
            default: break;
        }
    }
    // Short runs, such as a linear model with one weight update, get no convergence line.
    if (maxWeightSteps_ > 2 || totalCoefIterations_ > 2) {
        std::string line = std::string("Convergence ") + (converged ? "" : "not ") + "achieved after";
        if (method != kSystemLS && method != kSystemTSLS && iterationMode_ != kIterateIdentity) {
            // The first weight step used the identity and is not counted as a weight matrix. With
            // weightStep_ = 2 and 5 coefficient iterations the line reads "Convergence achieved
            // after: 1 weight matrix, 5 total coef iterations".
            line += ": " + std::to_string(weightStep_ - 1) + (weightStep_ > 2 ? " weight matrices, " : " weight matrix, ") +
                    std::to_string(totalCoefIterations_) + " total coef iteration" + (totalCoefIterations_ > 1 ? "s" : "");
        } else {
            line += " " + std::to_string(weightStep_) + " iteration" + (weightStep_ > 1 ? "s" : "");
        }
        note(line);
    }
}

// Copies the final state into the system's results, so it has to run after the estimation. The
// coefficients are stored by value, and later changes to the live ones do not alter the results.
void SysHandler::StoreResults() {
    SystemResults& results = system_.results;
    const int k = static_cast<int>(coefValues_.size());
    results.coefCount = k;
    results.coefNames.clear();
    results.coefValues.resize(static_cast<size_t>(k));
    for (int c = 0; c < k; ++c) {
        // Names are joined with a space after each one, including the last.
        results.coefNames += coefNames_[static_cast<size_t>(c)] + " ";
        results.coefValues[static_cast<size_t>(c)] = *coefValues_[static_cast<size_t>(c)];
    }
    results.residCovariance = residualCovariance_;
    results.equationCount = static_cast<int>(equations_.size());
    // The J statistic belongs to GMM alone; for the other methods NA is stored in its place.
    results.jStatistic = system_.methodCode == kSystemGMM ? jStatistic_ : NA;
    results.bandwidth = bandwidthUsed_;
    int instruments = 0;
    std::string copy;
    for (const SystemEquation& equation : equations_) {
        // Summed over equations, so an instrument used in two equations counts twice.
        instruments += equation.InstrumentCount();
        copy += equation.text;
        // The copy gives one line per equation, with its instruments after " @ " when the method
        // uses them.
        if (usesInstruments_ && !equation.instrumentText.empty()) copy += " @ " + equation.instrumentText;
        copy += "\n";
    }
    results.instrumentCount = usesInstruments_ ? instruments : 1;
    results.specTextCopy = copy;
    results.hasSpecTextCopy = true;
}
