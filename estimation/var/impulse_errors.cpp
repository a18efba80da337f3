// Standard errors of impulse responses: the asymptotic (delta-method)
// errors of every factorisation but the structural one, built one period
// at a time, and Monte Carlo errors from draws of the residual covariance
// and of the lag coefficients.
#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "estimation/var/impulse_kernels.h"
#include "estimation/var/impulse_response.h"
#include "estimation/var/svar_algebra.h"
#include "estimation/var/svar_results.h"
#include "estimation/var/var.h"
#include "matrix/dense/lapack_blas.h"
#include "numerics/random/rnd_gen.h"

namespace {

// C = A' B for column-major A (k x m) and B (k x n), C m x n.
void MultiplyTransposed(const double* a, const double* b, int k, int m, int n, double* c) {
    const double one = 1, zero = 0;
    dgemm_("T", "N", &m, &n, &k, &one, a, &k, b, &k, &zero, c, &m, 1, 1);
}

// C = A B for column-major A (m x k), B (k x n).
void Multiply(const double* a, const double* b, int m, int k, int n, double* c) {
    const double one = 1, zero = 0;
    dgemm_("N", "N", &m, &n, &k, &one, a, &m, b, &k, &zero, c, &m, 1, 1);
}

// The derivative of vec(impact) (column-major, element (q, k) at k m + q)
// with respect to the lower half-vector of the residual covariance (pairs
// a >= b, column by column), m^2 x m(m+1)/2; empty when the impact does
// not depend on the covariance.
ImpulseMatrix ImpactDerivative(int factorisation, const ImpulseMatrix& sigma, const ImpulseMatrix& impact,
                               double scale) {
    const int m = sigma.rows, s = m * (m + 1) / 2;
    ImpulseMatrix d(m * m, s);
    int column = 0;
    if (factorisation == kImpulseCholesky || factorisation == kImpulseCholeskyMle) {
        // dL = L Phi(L^-1 dSigma L^-T), Phi keeping the strict lower
        // triangle and half the diagonal (L the unscaled factor).
        ImpulseMatrix factor(m, m), inverse(m, m);
        for (size_t i = 0; i < factor.values.size(); ++i) factor.values[i] = impact.values[i] / scale;
        for (int j = 0; j < m; ++j) {
            inverse(j, j) = 1 / factor(j, j);
            for (int i = j + 1; i < m; ++i) {
                double sum = 0;
                for (int k = j; k < i; ++k) sum += factor(i, k) * inverse(k, j);
                inverse(i, j) = -sum / factor(i, i);
            }
        }
        ImpulseMatrix x(m, m);
        for (int b = 0; b < m; ++b)
            for (int a = b; a < m; ++a, ++column) {
                // X = Linv (E_ab + E_ba) Linv' has X(i, j) = Linv(i,a) Linv(j,b) + Linv(i,b) Linv(j,a).
                for (int i = 0; i < m; ++i)
                    for (int j = 0; j <= i; ++j) {
                        double value = inverse(i, a) * inverse(j, b);
                        if (a != b) value += inverse(i, b) * inverse(j, a);
                        x(i, j) = i == j ? value / 2 : value;
                    }
                for (int i = 0; i < m; ++i)
                    for (int j = 0; j <= i; ++j) {
                        double sum = 0;
                        for (int k = j; k <= i; ++k) sum += factor(i, k) * x(k, j);
                        d(j * m + i, column) = scale * sum;
                    }
            }
        return d;
    }
    if (factorisation == kImpulseNonorthogonal) {
        for (int b = 0; b < m; ++b)
            for (int a = b; a < m; ++a, ++column)
                if (a == b) d(b * m + b, column) = 0.5 / std::sqrt(sigma(b, b));
        return d;
    }
    if (factorisation == kImpulseGeneralised) {
        // impact(v, k) = Sigma(v, k) / sqrt(Sigma(k, k)).
        for (int b = 0; b < m; ++b)
            for (int a = b; a < m; ++a, ++column) {
                if (a == b) {
                    const double root = std::sqrt(sigma(b, b));
                    for (int v = 0; v < m; ++v)
                        d(b * m + v, column) = v == b ? 0.5 / root : -0.5 * sigma(v, b) / (root * root * root);
                } else {
                    d(b * m + a, column) = 1 / std::sqrt(sigma(b, b));
                    d(a * m + b, column) = 1 / std::sqrt(sigma(a, a));
                }
            }
        return d;
    }
    return ImpulseMatrix();
}

// (X'X)^-1 of the lag regressors in (lag entry, position) order.
ImpulseMatrix LagCrossInverse(const VAR& var, const std::vector<int>& o, int entries) {
    const int m = var.neq, listed = m * entries;
    ImpulseMatrix w(listed, listed);
    for (int e1 = 0; e1 < entries; ++e1)
        for (int b1 = 0; b1 < m; ++b1)
            for (int e2 = 0; e2 < entries; ++e2)
                for (int b2 = 0; b2 < m; ++b2)
                    w(e1 * m + b1, e2 * m + b2) = var.inverseCrossProducts(
                        o[static_cast<size_t>(b1)] * entries + e1, o[static_cast<size_t>(b2)] * entries + e2);
    return w;
}

// The covariance of vech(Sigma) over T: V(ab, cd) = (Sigma(a,c) Sigma(b,d)
// + Sigma(a,d) Sigma(b,c)) / T, pairs a >= b column by column.
ImpulseMatrix VechCovariance(const ImpulseMatrix& sigma, double T) {
    const int m = sigma.rows, pairs = m * (m + 1) / 2;
    ImpulseMatrix vs(pairs, pairs);
    int i = 0;
    for (int b = 0; b < m; ++b)
        for (int a = b; a < m; ++a, ++i) {
            int j = 0;
            for (int d = 0; d < m; ++d)
                for (int c = d; c < m; ++c, ++j) vs(i, j) = (sigma(a, c) * sigma(b, d) + sigma(a, d) * sigma(b, c)) / T;
        }
    return vs;
}

// f' V f.
double QuadraticForm(const ImpulseMatrix& v, const std::vector<double>& f) {
    double total = 0;
    for (int i = 0; i < v.rows; ++i) {
        if (f[static_cast<size_t>(i)] == 0) continue;
        double row = 0;
        for (int j = 0; j < v.columns; ++j) row += v(i, j) * f[static_cast<size_t>(j)];
        total += f[static_cast<size_t>(i)] * row;
    }
    return total;
}

// The derivative of vec(impact) and the covariance of the parameters the
// impact depends on: the structural factor P = A^-1 B through (vec A,
// vec B) with the estimates' covariance, every other factorisation but the
// user and unit ones through vech(Sigma). Both empty when the impact is
// fixed.
void ImpactCovariance(const VAR& var, int factorisation, const ImpulseMatrix& sigma, const ImpulseMatrix& impact,
                      ImpulseMatrix* dp, ImpulseMatrix* vs) {
    *dp = ImpulseMatrix();
    *vs = ImpulseMatrix();
    if (factorisation == kImpulseUser || factorisation == kImpulseUnit) return;
    if (factorisation != kImpulseStructural) {
        *dp = ImpactDerivative(factorisation, sigma, impact,
                               factorisation == kImpulseCholeskyMle ? impact(0, 0) / std::sqrt(sigma(0, 0)) : 1.0);
        *vs = VechCovariance(sigma, var.nobs);
        return;
    }
    const SVARresults& r = *var.structuralResults;
    const int m = sigma.rows, kk = m * m;
    VarMatrix aInverse;
    if (!SvarInvert(r.aMatrix, &aInverse, nullptr) || r.abCovariance.rows != 2 * kk) return;
    // dP = A^-1 (dB - dA P): element (a, c) of A moves P(v, s) by
    // -A^-1(v, a) P(c, s), element (a, c) of B by A^-1(v, a) when c = s.
    *dp = ImpulseMatrix(kk, 2 * kk);
    for (int c = 0; c < m; ++c)
        for (int a = 0; a < m; ++a)
            for (int s = 0; s < m; ++s)
                for (int v = 0; v < m; ++v) {
                    (*dp)(s * m + v, c * m + a) = -aInverse(v, a) * r.factorMatrix(c, s);
                    if (c == s) (*dp)(s * m + v, kk + c * m + a) = aInverse(v, a);
                }
    *vs = ImpulseMatrix(2 * kk, 2 * kk);
    for (int i = 0; i < 2 * kk; ++i)
        for (int j = 0; j < 2 * kk; ++j) {
            const double x = r.abCovariance(i, j);
            (*vs)(i, j) = IsNA(x) ? 0.0 : x;
        }
}

// The work of the errors in units of the status messages: m^2 periods
// ncoef, times a tenth of the replications for simulations, over 1800,
// at most 30000; 0 without errors.
long long ErrorWorkCost(int method, int m, int periods, int ncoef, int replications) {
    if (method == kImpulseErrorsNone) return 0;
    long long cost = static_cast<long long>(m) * m * periods * ncoef;
    if (method >= kImpulseErrorsMonteCarlo) cost *= replications / 10;
    cost /= 1800;
    return cost > 30000 ? 30000 : cost;
}

}  // namespace

bool ImpRsp::ComputeStandardErrors(const std::vector<int>& ordering, const ImpulseMatrix& sigma,
                                   const ImpulseMatrix& impact, ImpulseMatrix* errors) const {
    switch (errorMethod) {
        case kImpulseErrorsMonteCarlo: return MonteCarloErrors(ordering, sigma, errors);
        case kImpulseErrorsBootstrap: SetError(kErrorNotYetImplemented); return false;
        default: return AnalyticErrors(ordering, sigma, impact, errors);
    }
}

// Theta_t = Phi_t P, with Phi the moving-average matrices in ordering
// positions. The variance of Theta_t(v, k) is the sum of two quadratic
// forms: of the lag coefficients, g' (Sigma x (X'X)^-1) g with g the
// gradient of Theta_t(v, k), and of the covariance, f' V f / T with f its
// derivative with respect to vech(Sigma) and V(ab, cd) = Sigma(a,c)
// Sigma(b,d) + Sigma(a,d) Sigma(b,c). The gradients follow
// g_(t+1) = A g_t + P(:, k) Phi_t(v, :) in the companion form; only the
// gradients of one period are held at a time.
bool ImpRsp::AnalyticErrors(const std::vector<int>& o, const ImpulseMatrix& sigma, const ImpulseMatrix& impact,
                            ImpulseMatrix* errors) const {
    const int m = owner->neq, h = periods;
    const ImpulseLagSystem system = LagSystemOf(*owner, o);
    const int entries = static_cast<int>(system.lags.size());
    const int maxLag = entries ? system.lags.back() : 0;
    const int width = m * maxLag;   // rows of one gradient (lag, variable position)
    const int listed = m * entries; // the rows of listed lags
    if (entries > 0 && !owner->inverseCrossProducts.Present() && !owner->EnsureInverseCrossProducts()) return false;
    const ImpulseMatrix w = LagCrossInverse(*owner, o, entries);
    // [A_1 ... A_P] over every lag up to the largest, zero for lags not listed.
    ImpulseMatrix companionTop(m, width);
    for (int e = 0; e < entries; ++e)
        for (int b = 0; b < m; ++b)
            for (int c = 0; c < m; ++c)
                companionTop(b, (system.lags[static_cast<size_t>(e)] - 1) * m + c) = system.a[static_cast<size_t>(e)](b, c);

    ImpulseMatrix dp, vs;
    ImpactCovariance(*owner, factorisation, sigma, impact, &dp, &vs);
    const int pairs = dp.columns;

    // Phi_t, running sums when accumulating; gradients of all m^2
    // responses, each width x m (row (lag - 1) m + b, column equation q).
    std::vector<ImpulseMatrix> phi(static_cast<size_t>(h), ImpulseMatrix(m, m));
    for (int i = 0; i < m; ++i) phi[0](i, i) = 1;
    for (int t = 1; t < h; ++t)
        for (int e = 0; e < entries; ++e) {
            const int lag = system.lags[static_cast<size_t>(e)];
            if (lag > t) break;
            const ImpulseMatrix& a = system.a[static_cast<size_t>(e)];
            std::vector<double> product(static_cast<size_t>(m * m));
            Multiply(a.values.data(), phi[static_cast<size_t>(t - lag)].values.data(), m, m, m, product.data());
            for (size_t i = 0; i < product.size(); ++i) phi[static_cast<size_t>(t)].values[i] += product[i];
        }
    const size_t gradientSize = static_cast<size_t>(width) * static_cast<size_t>(m);
    const int responseCount = m * m;
    std::vector<double> gradients(gradientSize * static_cast<size_t>(responseCount), 0.0);
    std::vector<double> next(gradients.size(), 0.0);
    std::vector<double> summed(accumulate ? gradients.size() : 0, 0.0);
    std::vector<double> compact(static_cast<size_t>(listed) * static_cast<size_t>(m) * static_cast<size_t>(responseCount));
    std::vector<double> weighted(compact.size());
    ImpulseMatrix phiSum(m, m);

    const long long cost = ErrorWorkCost(errorMethod, m, h, owner->ncoef, replications);
    if (cost > 0) ShowStatusText("Computing impulse response SE...    Hit F1 key to break.");
    for (int t = 0; t < h; ++t) {
        // A break (F1, Esc, Ctrl-C) ends the work with error 1 pending.
        if (PumpMessages() == kErrorUserBreak) return false;
        // The coefficient term needs the gradients of period t.
        if (t > 0 && entries > 0) {
            // next = companion step of the gradients, plus the injection of
            // Phi_(t-1) through the impacts.
            const ImpulseMatrix& previousPhi = phi[static_cast<size_t>(t - 1)];
            // Block 0 of every gradient: [A_1 ... A_P] g, one product over
            // all of them; the blocks below move down one lag.
            const int columns = m * responseCount;
            const double one = 1, zero = 0;
            dgemm_("N", "N", &m, &columns, &width, &one, companionTop.values.data(), &m, gradients.data(), &width, &zero,
                   next.data(), &width, 1, 1);
            for (int k = 0; k < m; ++k)
                for (int v = 0; v < m; ++v)
                    for (int q = 0; q < m; ++q) {
                        const size_t offset = (static_cast<size_t>(k * m + v) * static_cast<size_t>(m) + static_cast<size_t>(q)) *
                                              static_cast<size_t>(width);
                        double* column = next.data() + offset;
                        const double* old = gradients.data() + offset;
                        for (int row = m; row < width; ++row) column[row] = old[row - m];
                        const double injected = previousPhi(v, q);
                        for (int b = 0; b < m; ++b) column[b] += impact(b, k) * injected;
                    }
            gradients.swap(next);
            if (accumulate)
                for (size_t i = 0; i < gradients.size(); ++i) summed[i] += gradients[i];
            const std::vector<double>& source = accumulate ? summed : gradients;
            for (int r = 0; r < responseCount; ++r)
                for (int q = 0; q < m; ++q)
                    for (int e = 0; e < entries; ++e)
                        for (int b = 0; b < m; ++b)
                            compact[(static_cast<size_t>(r) * static_cast<size_t>(m) + static_cast<size_t>(q)) *
                                        static_cast<size_t>(listed) +
                                    static_cast<size_t>(e * m + b)] =
                                source[static_cast<size_t>(r) * gradientSize + static_cast<size_t>(q) * static_cast<size_t>(width) +
                                       static_cast<size_t>((system.lags[static_cast<size_t>(e)] - 1) * m + b)];
            Multiply(w.values.data(), compact.data(), listed, listed, m * responseCount, weighted.data());
        }
        for (int i = 0; i < m * m; ++i)
            phiSum.values[static_cast<size_t>(i)] =
                (accumulate && t > 0 ? phiSum.values[static_cast<size_t>(i)] : 0.0) + phi[static_cast<size_t>(t)].values[static_cast<size_t>(i)];
        const ImpulseMatrix& phiNow = accumulate ? phiSum : phi[static_cast<size_t>(t)];
        std::vector<double> quadratic(static_cast<size_t>(m * m));
        // The covariance term of every response at once: F (m^2 x pairs)
        // with rows k m + v, F_k = Phi dP_k, then the row sums of F .* (F V).
        std::vector<double> factorTerm(static_cast<size_t>(responseCount), 0.0);
        if (!dp.values.empty()) {
            std::vector<double> f(static_cast<size_t>(responseCount) * static_cast<size_t>(pairs));
            std::vector<double> fv(f.size());
            const int squared = m * m;
            const double one = 1, zero = 0;
            for (int k = 0; k < m; ++k)
                dgemm_("N", "N", &m, &pairs, &m, &one, phiNow.values.data(), &m, dp.values.data() + k * m, &squared,
                       &zero, f.data() + k * m, &squared, 1, 1);
            dgemm_("N", "N", &squared, &pairs, &pairs, &one, f.data(), &squared, vs.values.data(), &pairs, &zero,
                   fv.data(), &squared, 1, 1);
            for (int s2 = 0; s2 < pairs; ++s2)
                for (int r = 0; r < responseCount; ++r) {
                    const size_t at = static_cast<size_t>(s2) * static_cast<size_t>(squared) + static_cast<size_t>(r);
                    factorTerm[static_cast<size_t>(r)] += f[at] * fv[at];
                }
        }
        for (int k = 0; k < m; ++k)
            for (int v = 0; v < m; ++v) {
                const int r = k * m + v;
                double variance = 0;
                if (t > 0 && entries > 0) {
                    // g' W g is m x m over equations; its Sigma-weighted trace.
                    const double* g = compact.data() + static_cast<size_t>(r) * static_cast<size_t>(m) * static_cast<size_t>(listed);
                    const double* gw = weighted.data() + static_cast<size_t>(r) * static_cast<size_t>(m) * static_cast<size_t>(listed);
                    MultiplyTransposed(g, gw, listed, m, m, quadratic.data());
                    for (int i = 0; i < m * m; ++i) variance += sigma.values[static_cast<size_t>(i)] * quadratic[static_cast<size_t>(i)];
                }
                variance += factorTerm[static_cast<size_t>(r)];
                (*errors)(r, t) = variance > 0 ? std::sqrt(variance) : 0.0;
            }
    }
    return true;
}

// Each replication draws Sigma* = W^-1 with W = Z Z' / T, Z = C_s N (C_s
// the factor of Sigma^-1, N standard normal m x T), and the lag
// coefficients moved by L* G C_x' (L* the factor of Sigma*, C_x that of
// (X'X)^-1, G standard normal). The draws work on a copy of the
// coefficients, so the VAR's own are never touched. The error is the
// population standard deviation of the simulated responses.
bool ImpRsp::MonteCarloErrors(const std::vector<int>& o, const ImpulseMatrix& sigma, ImpulseMatrix* errors) const {
    const int m = owner->neq, h = periods, k = owner->ncoef, n = owner->nobs;
    const ImpulseLagSystem base = LagSystemOf(*owner, o);
    const int entries = static_cast<int>(base.lags.size());
    if (!owner->inverseCrossProducts.Present() && !owner->EnsureInverseCrossProducts()) return false;
    // (X'X)^-1 in position order (lag regressors by position, then the
    // exogenous ones) and its factor.
    auto column = [&](int j) { return j < m * entries ? o[static_cast<size_t>(j / entries)] * entries + j % entries : j; };
    ImpulseMatrix cx(k, k);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) cx(i, j) = owner->inverseCrossProducts(column(i), column(j));
    if (!CholeskyInPlace(&cx)) return false;
    ImpulseMatrix cs(m, m);
    {
        // Sigma^-1 from the factor of Sigma.
        ImpulseMatrix factor = sigma;
        if (!CholeskyInPlace(&factor)) return false;
        ImpulseMatrix inverse(m, m);
        for (int j = 0; j < m; ++j) {
            inverse(j, j) = 1 / factor(j, j);
            for (int i = j + 1; i < m; ++i) {
                double sum = 0;
                for (int q = j; q < i; ++q) sum += factor(i, q) * inverse(q, j);
                inverse(i, j) = -sum / factor(i, i);
            }
        }
        MultiplyTransposed(inverse.values.data(), inverse.values.data(), m, m, m, cs.values.data());
        if (!CholeskyInPlace(&cs)) return false;
    }
    RndGen& generator = CurrentRndGen();
    ImpulseMatrix sum1(m * m, h), sum2(m * m, h), draw, forecast;
    ImpulseLagSystem moved = base;
    ImpulseMatrix z(m, n), cz(m, n), wishart(m, m), g(m, k), gc(m, k), increments(m, k);
    const long long cost = ErrorWorkCost(errorMethod, m, h, k, replications);
    for (int replication = 0; replication < replications; ++replication) {
        if (PumpMessages() == kErrorUserBreak) return false;
        if (cost > 0 && (cost > 8 || (cost > 3 && replication % 2 == 0) || replication % 5 == 0))
            ShowStatusText(("Computing SE... Simulation " + std::to_string(replication == 0 ? 1 : replication) +
                            ".     Hit F1 key to break.")
                               .c_str());
        for (double& value : z.values) value = generator.Normal();
        Multiply(cs.values.data(), z.values.data(), m, m, n, cz.values.data());
        const double one = 1.0 / n, zero = 0;
        dgemm_("N", "T", &m, &m, &n, &one, cz.values.data(), &m, cz.values.data(), &m, &zero, wishart.values.data(), &m, 1, 1);
        // Sigma* = W^-1 through the factor of W.
        if (!CholeskyInPlace(&wishart)) return false;
        ImpulseMatrix inverse(m, m);
        for (int j = 0; j < m; ++j) {
            inverse(j, j) = 1 / wishart(j, j);
            for (int i = j + 1; i < m; ++i) {
                double s = 0;
                for (int q = j; q < i; ++q) s += wishart(i, q) * inverse(q, j);
                inverse(i, j) = -s / wishart(i, i);
            }
        }
        ImpulseMatrix drawn(m, m);
        MultiplyTransposed(inverse.values.data(), inverse.values.data(), m, m, m, drawn.values.data());
        ImpulseMatrix drawnFactor = drawn;
        if (!CholeskyInPlace(&drawnFactor)) return false;
        for (double& value : g.values) value = generator.Normal();
        const double unit = 1;
        dgemm_("N", "T", &m, &k, &k, &unit, g.values.data(), &m, cx.values.data(), &k, &zero, gc.values.data(), &m, 1, 1);
        Multiply(drawnFactor.values.data(), gc.values.data(), m, m, k, increments.values.data());
        for (int e = 0; e < entries; ++e)
            for (int a = 0; a < m; ++a)
                for (int b = 0; b < m; ++b)
                    moved.a[static_cast<size_t>(e)](a, b) = base.a[static_cast<size_t>(e)](a, b) + increments(a, b * entries + e);
        ImpulseMatrix impact(m, m);
        switch (factorisation) {
            case kImpulseNonorthogonal:
                for (int j = 0; j < m; ++j) impact(j, j) = std::sqrt(drawn(j, j));
                break;
            case kImpulseGeneralised:
                for (int s = 0; s < m; ++s)
                    for (int v = 0; v < m; ++v) impact(v, s) = drawn(v, s) / std::sqrt(drawn(s, s));
                break;
            case kImpulseUser:
                for (int s = 0; s < userMatrix.rows; ++s)
                    for (int v = 0; v < m; ++v) impact(v, s) = userMatrix(s, v);
                break;
            case kImpulseUnit:
                for (int j = 0; j < m; ++j) impact(j, j) = 1;
                break;
            default: impact = drawnFactor; break;
        }
        PropagateImpacts(moved, impact, h, accumulate != 0 && !decomposition, &draw);
        if (decomposition) VarianceDecomposition(&draw, &forecast, o);
        for (size_t i = 0; i < draw.values.size(); ++i) {
            sum1.values[i] += draw.values[i];
            sum2.values[i] += draw.values[i] * draw.values[i];
        }
    }
    const double count = replications;
    for (size_t i = 0; i < errors->values.size(); ++i) {
        const double mean = sum1.values[i] / count;
        const double spread = sum2.values[i] / count - mean * mean;
        errors->values[i] = spread < 0 ? NA : std::sqrt(spread);
    }
    return true;
}

// The long-run responses Psi = M P, M = (I - A_1 - ... - A_p)^-1: the
// gradient of Psi(v, k) with respect to A_d is M(v, :)' Psi(:, k)' for every
// lag, so its coefficient term is (M(v,:) Sigma M(v,:)') (b' W b) with b
// Psi(:, k) repeated over the lags; the covariance term is that of the
// impulse matrix carried through M.
bool ImpRsp::LongRunErrors(ImpulseMatrix* target) const {
    const int m = owner->neq;
    if (factorisation == kImpulseStructural &&
        (!owner->structuralResults || owner->structuralResults->IsLongRun())) {
        *target = ImpulseMatrix(m, m);
        for (double& value : target->values) value = NA;
        return true;
    }
    std::vector<int> o;
    ImpulseMatrix sigma, impact, longRun;
    if (!BuildOrdering(&o, &sigma) || !BuildImpulseMatrix(sigma, &impact)) return false;
    ImpRsp unit(*this);
    unit.factorisation = kImpulseUnit;
    if (!unit.LongRunResponses(&longRun)) return false;  // longRun(k, v) = M(v, k)
    if (!owner->inverseCrossProducts.Present() && !owner->EnsureInverseCrossProducts()) return false;
    const std::vector<int> lags = owner->LagList();
    const int entries = static_cast<int>(lags.size());
    ImpulseMatrix multiplier(m, m), psi(m, m);
    for (int a = 0; a < m; ++a)
        for (int b = 0; b < m; ++b) multiplier(a, b) = longRun(o[static_cast<size_t>(b)], o[static_cast<size_t>(a)]);
    Multiply(multiplier.values.data(), impact.values.data(), m, m, m, psi.values.data());
    const ImpulseMatrix w = LagCrossInverse(*owner, o, entries);
    ImpulseMatrix dp, vs;
    ImpactCovariance(*owner, factorisation, sigma, impact, &dp, &vs);
    const int pairs = dp.columns;
    *target = ImpulseMatrix(m, m);
    std::vector<double> b(static_cast<size_t>(m * entries)), f(static_cast<size_t>(pairs));
    for (int k = 0; k < m; ++k) {
        for (int e = 0; e < entries; ++e)
            for (int l = 0; l < m; ++l) b[static_cast<size_t>(e * m + l)] = psi(l, k);
        double bwb = 0;
        for (int i = 0; i < m * entries; ++i) {
            double row = 0;
            for (int j = 0; j < m * entries; ++j) row += w(i, j) * b[static_cast<size_t>(j)];
            bwb += b[static_cast<size_t>(i)] * row;
        }
        for (int v = 0; v < m; ++v) {
            double asa = 0;
            for (int q1 = 0; q1 < m; ++q1)
                for (int q2 = 0; q2 < m; ++q2) asa += multiplier(v, q1) * sigma(q1, q2) * multiplier(v, q2);
            double variance = asa * bwb;
            if (!dp.values.empty()) {
                for (int s2 = 0; s2 < pairs; ++s2) {
                    double sum = 0;
                    for (int q = 0; q < m; ++q) sum += multiplier(v, q) * dp(k * m + q, s2);
                    f[static_cast<size_t>(s2)] = sum;
                }
                variance += QuadraticForm(vs, f);
            }
            (*target)(k, o[static_cast<size_t>(v)]) = variance > 0 ? std::sqrt(variance) : 0.0;
        }
    }
    return true;
}
