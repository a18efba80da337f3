// GMM of systems: the moment series z_ij e_i, the normal equations with
// their objective J, the White and kernel (HAC) long-run covariance S with
// the Bartlett and quadratic spectral kernels, the fixed, Andrews and
// variable Newey-West bandwidths, prewhitening, and the sandwich
// covariance of identity weighting.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/system/system.h"
#include "estimation/system/system_dense.h"
#include "estimation/system/system_handler.h"
#include "workfile/pages/workfile.h"

namespace {

// Row-major position in a matrix with n columns. S, W, Q and the cross products use it, while z, x
// and the moment series are column-major and index as column * n + row instead. The casts come
// before the product so that large dimensions can't overflow int.
inline size_t Index(int i, int j, int n) {
    return static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j);
}

// The moment series of every equation, n_i x L_i column-major, with the
// row index of each page observation (-1 outside the equation).
struct MomentSeries {
    // One vector per equation; moment p at equation row r sits at p * n_i + r, the same layout as
    // equation.z.
    std::vector<std::vector<double>> values;
    // Indexed by page observation rather than by equation row, which lets two equations with
    // different samples be matched on the same date.
    std::vector<std::vector<int>> rowOf;
    // Equation i owns rows and columns offset[i] to offset[i] + L_i - 1 of the stacked L x L
    // matrices. With 3 and 2 instruments the offsets are 0 and 3 and count is 5.
    std::vector<int> offset;  // first moment of each equation
    int count = 0;
};

enum class LongRunMode { kWhite, kKernel, kLagPower };

}  // namespace

// The 4 (T / 100)^(2/9) rule, unrounded: 100 observations give 4 and 200 give about 4.67. Callers
// take the floor where they need a whole number of lags.
double SysHandler::NeweyWestBandwidth(int observations) { return 4.0 * std::pow(observations / 100.0, 2.0 / 9.0); }

// Bartlett 1 - x, quadratic spectral 25 / (12 pi^2 x^2) (sin(6 pi x / 5) /
// (6 pi x / 5) - cos(6 pi x / 5)), with x = j / b.
double SysHandler::KernelWeight(int j, double b, bool quadratic) {
    // Needs j > 0 and b > 0, since the quadratic spectral form divides by x. At j = b the Bartlett
    // weight is 0 and the quadratic spectral one about 0.138. Beyond b Bartlett turns negative, so
    // the caller has to stop its lags at b.
    const double x = j / b;
    if (!quadratic) return 1.0 - x;
    const double pi = 4.0 * std::atan(1.0);
    const double a = 6.0 * pi * x / 5.0;
    return 25.0 / (12.0 * pi * pi * x * x) * (std::sin(a) / a - std::cos(a));
}

namespace {

// S = Gamma0 + sum_j w(j) (Gamma_j + Gamma_j'): Gamma_j's (a, b) entry sums
// g_a(t) g_b(t - j) over the observations t where both equations include t
// and t - j (lags count page observations), divided by max(n_i, n_l).
// kWhite: Gamma0 alone; kKernel: lags 1 to J with kernel weights;
// kLagPower: lags 1 to J with weight j^q.
std::vector<double> LongRunCovariance(const std::vector<SystemEquation>& equations, const MomentSeries& moments,
                                      LongRunMode mode, int lags, double bandwidth, bool quadratic, double power) {
    const int l = moments.count, m = static_cast<int>(equations.size());
    std::vector<double> s(static_cast<size_t>(l) * static_cast<size_t>(l), 0.0);
    // White mode runs the j = 0 pass alone, whatever lags holds.
    for (int j = 0; j <= (mode == LongRunMode::kWhite ? 0 : lags); ++j) {
        double weight = 1.0;
        // Lag 0 keeps weight 1 and never reaches KernelWeight, whose quadratic spectral branch
        // would compute 0 / 0 there.
        if (j > 0) weight = mode == LongRunMode::kKernel ? SysHandler::KernelWeight(j, bandwidth, quadratic) : std::pow(j, power);
        // Bartlett gives exactly 0 at j = b when b is whole, so that lag is dropped before its
        // loops over the data.
        if (j > 0 && weight == 0.0) continue;
        for (int i = 0; i < m; ++i) {
            const SystemEquation& a = equations[static_cast<size_t>(i)];
            const int na = a.Count(), la = a.InstrumentCount();
            for (int e = 0; e < m; ++e) {
                // Gamma0 is symmetric, so lag 0 visits only the blocks with e <= i and mirrors
                // them when storing. Later lags visit every ordered pair of equations.
                if (j == 0 && e > i) continue;
                const SystemEquation& b = equations[static_cast<size_t>(e)];
                const int nb = b.Count(), lb = b.InstrumentCount();
                const std::vector<int>& rowA = moments.rowOf[static_cast<size_t>(i)];
                const std::vector<int>& rowB = moments.rowOf[static_cast<size_t>(e)];
                // The larger sample divides even when the overlap is smaller: equations with 100
                // and 80 rows that share 80 observations are divided by 100.
                const double divisor = std::max(na, nb);
                std::vector<double> block(static_cast<size_t>(la) * static_cast<size_t>(lb), 0.0);
                for (int r = 0; r < na; ++r) {
                    const int obs = a.rows[static_cast<size_t>(r)];
                    // The row of the same page observation in the second equation; an observation
                    // that only one of the two equations has adds nothing to their block.
                    const int sb = rowB[static_cast<size_t>(obs)];
                    if (sb < 0) continue;
                    if (j == 0) {
                        for (int p = 0; p < la; ++p) {
                            const double gp = moments.values[static_cast<size_t>(i)][static_cast<size_t>(p) * na + static_cast<size_t>(r)];
                            for (int q = 0; q < lb; ++q)
                                block[Index(p, q, lb)] += gp * moments.values[static_cast<size_t>(e)][static_cast<size_t>(q) * nb + static_cast<size_t>(sb)];
                        }
                        continue;
                    }
                    if (obs - j < 0) continue;
                    // The lag is looked up by date, not by taking row r - j. If an equation has
                    // observations 4, 5 and 8, then at j = 1 observation 8 looks for 7, gets -1
                    // and is skipped instead of being paired with 5.
                    const int ra = rowA[static_cast<size_t>(obs - j)], rb = rowB[static_cast<size_t>(obs - j)];
                    if (ra < 0 || rb < 0) continue;
                    for (int p = 0; p < la; ++p) {
                        const double* gp = moments.values[static_cast<size_t>(i)].data() + static_cast<size_t>(p) * na;
                        for (int q = 0; q < lb; ++q) {
                            const double* gq = moments.values[static_cast<size_t>(e)].data() + static_cast<size_t>(q) * nb;
                            // The first product is g_a(t) g_b(t - j), the second g_a(t - j)
                            // g_b(t), so one pass builds the block of Gamma_j + Gamma_j'. Adding a
                            // transpose later would count every lag twice.
                            block[Index(p, q, lb)] += gp[r] * gq[rb] + gp[ra] * gq[sb];
                        }
                    }
                }
                for (int p = 0; p < la; ++p)
                    for (int q = 0; q < lb; ++q) {
                        const int row = moments.offset[static_cast<size_t>(i)] + p;
                        const int column = moments.offset[static_cast<size_t>(e)] + q;
                        const double v = weight * block[Index(p, q, lb)] / divisor;
                        if (j == 0) {
                            // Assignment, not addition: within a diagonal block (i = e) each
                            // off-diagonal entry is reached twice, as (p, q) and (q, p), and
                            // adding would double it. Lag 0 runs first, so nothing accumulated is
                            // overwritten.
                            s[Index(row, column, l)] = v;
                            s[Index(column, row, l)] = v;
                        } else {
                            s[Index(row, column, l)] += v;
                        }
                    }
            }
        }
    }
    if (mode != LongRunMode::kWhite && lags > 0) {
        // Each lag added Gamma_j + Gamma_j' to both triangles; keep it
        // symmetric against rounding.
        for (int r = 0; r < l; ++r)
            for (int c = 0; c < r; ++c) {
                const double v = 0.5 * (s[Index(r, c, l)] + s[Index(c, r, l)]);
                s[Index(r, c, l)] = s[Index(c, r, l)] = v;
            }
    }
    return s;
}

// AR(p = 1) of each moment series on its lag over the equation's rows
// from start on, without a constant: the coefficient and the residual
// variance sum e^2 / (n_i - start). With replace the series become the
// residuals (earlier rows keep their values). Error 15 for a series that
// is zero throughout.
bool FitMomentAutoregressions(const std::vector<SystemEquation>& equations, MomentSeries& moments, int start,
                              bool replace, std::vector<double>* rho, std::vector<double>* variance) {
    rho->assign(static_cast<size_t>(moments.count), 0.0);
    variance->assign(static_cast<size_t>(moments.count), 0.0);
    for (size_t i = 0; i < equations.size(); ++i) {
        const int n = equations[i].Count();
        for (int p = 0; p < equations[i].InstrumentCount(); ++p) {
            double* g = moments.values[i].data() + static_cast<size_t>(p) * static_cast<size_t>(n);
            double sxy = 0.0, sxx = 0.0;
            // start must be at least 1 because g[r - 1] is read. The lag here is the previous row
            // of the equation.
            for (int r = start; r < n; ++r) {
                sxy += g[r] * g[r - 1];
                sxx += g[r - 1] * g[r - 1];
            }
            // Written as a negated comparison so that a NaN sum also fails, as does a series with
            // no rows from start on, where sxx stays 0.
            if (!(sxx > 0)) {
                SetError(kErrorNearSingular);
                return false;
            }
            const double a = sxy / sxx;
            double ssr = 0.0;
            // Residuals go to a separate vector because each one needs the original g[r - 1];
            // writing them into g at once would feed residuals into the next row's lag.
            std::vector<double> residual(static_cast<size_t>(n));
            for (int r = 0; r < n; ++r) residual[static_cast<size_t>(r)] = r >= start ? g[r] - a * g[r - 1] : g[r];
            for (int r = start; r < n; ++r) ssr += residual[static_cast<size_t>(r)] * residual[static_cast<size_t>(r)];
            const size_t m = static_cast<size_t>(moments.offset[i] + p);
            (*rho)[m] = a;
            (*variance)[m] = n > start ? ssr / (n - start) : NA;
            if (replace)
                for (int r = 0; r < n; ++r) g[r] = residual[static_cast<size_t>(r)];
        }
    }
    return true;
}

// Multiplies each instrument by the residuals the equations hold at the time of the call, so the
// residuals must be up to date first. Every entry of equation.rows must lie in 0 to
// pageObservations - 1, as it indexes rowOf directly.
MomentSeries MakeMomentSeries(const std::vector<SystemEquation>& equations, int pageObservations) {
    MomentSeries moments;
    for (const SystemEquation& equation : equations) {
        const int n = equation.Count(), l = equation.InstrumentCount();
        moments.offset.push_back(moments.count);
        moments.count += l;
        std::vector<double> values(static_cast<size_t>(n) * static_cast<size_t>(l));
        for (int p = 0; p < l; ++p)
            for (int r = 0; r < n; ++r)
                values[static_cast<size_t>(p) * n + static_cast<size_t>(r)] =
                    equation.z[static_cast<size_t>(p) * n + static_cast<size_t>(r)] * equation.residuals[static_cast<size_t>(r)];
        moments.values.push_back(std::move(values));
        std::vector<int> rowOf(static_cast<size_t>(pageObservations), -1);
        for (int r = 0; r < n; ++r) rowOf[static_cast<size_t>(equation.rows[static_cast<size_t>(r)])] = r;
        moments.rowOf.push_back(std::move(rowOf));
    }
    return moments;
}

}  // namespace

// G (L x k): G[(i, j)][c] = sum_t z_ij x_c / sqrt(n_i); g likewise with e;
// crossProducts = G'WG, rightHandSide = G'Wg and J = g'Wg / T.
bool SysHandler::AccumulateGMMCrossProducts() {
    const int k = static_cast<int>(coefValues_.size());
    int l = 0;
    for (const SystemEquation& equation : equations_) l += equation.InstrumentCount();
    std::vector<double> g(static_cast<size_t>(l) * static_cast<size_t>(k), 0.0), moment(static_cast<size_t>(l), 0.0);
    // row runs on across the equations, giving the stacked moment number in the same order as the
    // offsets of MakeMomentSeries. The weight matrix has to follow that order too.
    int row = 0;
    for (const SystemEquation& equation : equations_) {
        const int n = equation.Count();
        const double scale = 1.0 / std::sqrt(static_cast<double>(n));
        for (int p = 0; p < equation.InstrumentCount(); ++p, ++row) {
            const double* z = equation.z.data() + static_cast<size_t>(p) * n;
            double s = 0.0;
            for (int r = 0; r < n; ++r) s += z[r] * equation.residuals[static_cast<size_t>(r)];
            moment[static_cast<size_t>(row)] = s * scale;
            for (int c = 0; c < equation.CoefCount(); ++c) {
                const double* x = equation.x.data() + static_cast<size_t>(c) * n;
                double t = 0.0;
                for (int r = 0; r < n; ++r) t += z[r] * x[r];
                // coefficients maps the equation's own column c to the system-wide coefficient.
                // Coefficients that the equation doesn't use keep a 0 in this row of G.
                g[Index(row, equation.coefficients[static_cast<size_t>(c)], k)] = t * scale;
            }
        }
    }
    // The weight matrix must already be L x L for the current instruments. The test comes before
    // any member is written, so a failure leaves the previous cross products and J in place.
    if (weightMatrix_.size() != static_cast<size_t>(l) * static_cast<size_t>(l)) {
        SetError(kErrorInternal);
        return false;
    }
    // WG and Wg.
    std::vector<double> wg(static_cast<size_t>(l) * static_cast<size_t>(k), 0.0), wm(static_cast<size_t>(l), 0.0);
    for (int r = 0; r < l; ++r)
        for (int q = 0; q < l; ++q) {
            const double w = weightMatrix_[Index(r, q, l)];
            // Skipping zeros saves the inner loop over k for weights with empty off-diagonal
            // blocks.
            if (w == 0.0) continue;
            wm[static_cast<size_t>(r)] += w * moment[static_cast<size_t>(q)];
            for (int c = 0; c < k; ++c) wg[Index(r, c, k)] += w * g[Index(q, c, k)];
        }
    crossProducts_.assign(static_cast<size_t>(k) * static_cast<size_t>(k), 0.0);
    rightHandSide_.assign(static_cast<size_t>(k), 0.0);
    for (int c = 0; c < k; ++c) {
        double s = 0.0;
        for (int r = 0; r < l; ++r) s += g[Index(r, c, k)] * wm[static_cast<size_t>(r)];
        rightHandSide_[static_cast<size_t>(c)] = s;
        for (int e = 0; e < k; ++e) {
            double t = 0.0;
            for (int r = 0; r < l; ++r) t += g[Index(r, c, k)] * wg[Index(r, e, k)];
            crossProducts_[Index(c, e, k)] = t;
        }
    }
    double j = 0.0;
    for (int r = 0; r < l; ++r) j += moment[static_cast<size_t>(r)] * wm[static_cast<size_t>(r)];
    // The moments carry 1 / sqrt(n_i), so dividing by T leaves J in terms of mean moments, without
    // a factor T. With one equation, n = T = 100, a moment sum of 20 and W = 1, the scaled moment
    // is 2, g'Wg is 4 and J is 0.04 = 0.2^2.
    jStatistic_ = j / static_cast<double>(estimationRows_.size());
    return true;
}

// A new S at the end of a weight step: White (Gamma0), or the kernel form
// with the bandwidth of the chosen rule, prewhitened by an AR(1) of each
// moment series when asked.
bool SysHandler::UpdateGMMWeighting() {
    MomentSeries moments = MakeMomentSeries(equations_, page_->ObservationCount());
    const int l = moments.count;
    const int t = static_cast<int>(estimationRows_.size());
    const bool quadratic = system_.kernel != 0;
    std::vector<double> d(static_cast<size_t>(l), 1.0);
    if (!system_.whiteCovariance) {
        std::vector<double> rho, variance;
        int start = 1;
        if (system_.prewhiten) {
            for (const SystemEquation& equation : equations_)
                if (equation.rows.back() - equation.rows.front() + 1 != equation.Count()) {
                    SetErrorWithChars(kErrorNoBreaksInSample, "", "(GMM prewhitening)");
                    return false;
                }
            if (!FitMomentAutoregressions(equations_, moments, 1, true, &rho, &variance)) return false;
            // Taken now because the Andrews branch refits and overwrites rho, while the
            // recolouring at the end needs the prewhitening coefficients.
            for (int m = 0; m < l; ++m) d[static_cast<size_t>(m)] = 1.0 - rho[static_cast<size_t>(m)];
            // Row 0 has no lag and keeps its raw value after prewhitening. Starting at 2 makes row
            // 1, the first true residual, the earliest lag used by the second fit.
            start = 2;
        }
        const int method = system_.bandwidthMethod;
        if (method == 0) {
            // Computed even when a fixed bandwidth follows, since it is the default for a negative
            // fixedBandwidth and the figure quoted in the error message.
            bandwidthUsed_ = NeweyWestBandwidth(t);
            if (system_.fixedBandwidth >= 0) {
                if (system_.fixedBandwidth >= t) {
                    SetErrorWithChars(kErrorBandwidthTooLarge, "",
                                      (" Newey-West suggests " + std::to_string(static_cast<int>(std::floor(bandwidthUsed_)))).c_str());
                    return false;
                }
                bandwidthUsed_ = system_.fixedBandwidth;
            }
        } else if (method == 1) {
            // The series are left unreplaced here, because the kernel sum below still needs them.
            if (!FitMomentAutoregressions(equations_, moments, start, false, &rho, &variance)) return false;
            double a1 = 0, a2 = 0, below = 0;
            for (int m = 0; m < l; ++m) {
                const double r = rho[static_cast<size_t>(m)], s2 = variance[static_cast<size_t>(m)];
                // s2 is already a variance, so s2 * s2 is sigma^4. a1 serves the Bartlett rule and
                // a2 the quadratic spectral one. For one series with rho = 0.5 and t = 100, s2
                // cancels, a1 / below is 28.44 / 16 = 1.78 and the Bartlett bandwidth is 1.1447 *
                // 177.8^(1/3), about 6.44.
                a1 += 4 * r * r * s2 * s2 / (std::pow(1 - r, 6) * std::pow(1 + r, 2));
                a2 += 4 * r * r * s2 * s2 / std::pow(1 - r, 8);
                below += s2 * s2 / std::pow(1 - r, 4);
            }
            bandwidthUsed_ = quadratic ? 1.3221 * std::pow(a2 / below * t, 0.2) : 1.1447 * std::pow(a1 / below * t, 1.0 / 3.0);
        } else {
            // The pilot lag count is the floor of the Newey-West rule, for example 4 for 200
            // observations.
            const int lags = static_cast<int>(std::floor(NeweyWestBandwidth(t)));
            double sigma[3];
            for (int q = 0; q < 3; ++q) {
                const std::vector<double> sq = LongRunCovariance(equations_, moments, LongRunMode::kLagPower, lags, 0, false, q);
                sigma[q] = 0.0;
                // Summing every entry is 1'S1, which reduces the L x L matrix to the one number
                // the bandwidth ratio needs.
                for (double v : sq) sigma[q] += v;
            }
            bandwidthUsed_ = quadratic ? 1.3221 * std::pow(std::pow(sigma[2] / sigma[0], 2) * t, 0.2)
                                       : 1.1447 * std::pow(std::pow(sigma[1] / sigma[0], 2) * t, 1.0 / 3.0);
        }
    }
    std::vector<double> s;
    if (system_.whiteCovariance) {
        s = LongRunCovariance(equations_, moments, LongRunMode::kWhite, 0, 0, false, 0);
    } else {
        // Outside the Andrews rule one is added so that the last wanted Bartlett lag keeps a
        // positive weight: bandwidth 4 gives b = 5 and weights 0.8, 0.6, 0.4 and 0.2 for lags 1 to
        // 4. A fixed bandwidth of 0 gives b = 1, which under Bartlett leaves Gamma0 alone.
        const double b = system_.bandwidthMethod == 1 ? bandwidthUsed_ : std::floor(bandwidthUsed_) + 1.0;
        // The quadratic spectral weight doesn't vanish beyond b, so it runs over lags up to t - 1.
        // Bartlett stops at floor(b), which keeps its weights from going negative.
        const int lags = quadratic ? t - 1 : static_cast<int>(std::floor(b));
        s = LongRunCovariance(equations_, moments, LongRunMode::kKernel, lags, b, quadratic, 0);
    }
    // Recolouring: the long-run covariance of the AR(1) residuals is divided by (1 - rho_a)(1 -
    // rho_c) to return to the original moments. With both coefficients at 0.5 an entry is
    // multiplied by 4.
    if (system_.prewhiten && !system_.whiteCovariance)
        for (int a = 0; a < l; ++a)
            for (int c = 0; c < l; ++c) s[Index(a, c, l)] /= d[static_cast<size_t>(a)] * d[static_cast<size_t>(c)];
    residualCovariance_ = s;
    return true;
}

// Identity weighting: H = the inverse of the TSLS cross products, Q the
// block-diagonal Z_i'Z_i / n_i (collinear columns zero in its inverse),
// W~ = Q^-1 S Q^-1 and the covariance H (G'W~G) H.
bool SysHandler::ComputeSandwichCovariance() {
    const int k = static_cast<int>(coefValues_.size());
    const std::vector<double> h = SystemInverseFromFactor(crossFactor_, k);
    int l = 0;
    for (const SystemEquation& equation : equations_) l += equation.InstrumentCount();
    std::vector<double> q(static_cast<size_t>(l) * static_cast<size_t>(l), 0.0);
    int offset = 0;
    for (const SystemEquation& equation : equations_) {
        const int n = equation.Count(), li = equation.InstrumentCount();
        std::vector<double> block(static_cast<size_t>(li) * static_cast<size_t>(li), 0.0);
        for (int a = 0; a < li; ++a)
            for (int b = 0; b < li; ++b) {
                double s = 0.0;
                for (int r = 0; r < n; ++r)
                    s += equation.z[static_cast<size_t>(a) * n + static_cast<size_t>(r)] * equation.z[static_cast<size_t>(b) * n + static_cast<size_t>(r)];
                // Divided by n_i to match the 1 / sqrt(n_i) scaling of G. In G'Q^-1 S Q^-1 G the
                // factors then combine to n_i S, the plain sum of moment products, so the final
                // covariance needs no further division.
                block[Index(a, b, li)] = s / n;
            }
        SystemCholesky(block, li, 1e-9, true, nullptr);
        // block was factored in place by the call above, so it no longer holds Z_i'Z_i / n_i here.
        const std::vector<double> inverse = SystemInverseFromFactor(block, li);
        for (int a = 0; a < li; ++a)
            for (int b = 0; b < li; ++b) q[Index(offset + a, offset + b, l)] = inverse[Index(a, b, li)];
        // Moves to the next diagonal block; entries between different equations keep the zeros q
        // started with.
        offset += li;
    }
    std::vector<double> qs(static_cast<size_t>(l) * static_cast<size_t>(l), 0.0);
    weightMatrix_.assign(static_cast<size_t>(l) * static_cast<size_t>(l), 0.0);
    for (int a = 0; a < l; ++a)
        for (int b = 0; b < l; ++b) {
            double s = 0.0;
            for (int c = 0; c < l; ++c) s += q[Index(a, c, l)] * residualCovariance_[Index(c, b, l)];
            qs[Index(a, b, l)] = s;
        }
    for (int a = 0; a < l; ++a)
        for (int b = 0; b < l; ++b) {
            double s = 0.0;
            for (int c = 0; c < l; ++c) s += qs[Index(a, c, l)] * q[Index(c, b, l)];
            weightMatrix_[Index(a, b, l)] = s;
        }
    // W~ was put in weightMatrix_ so that the usual accumulation yields G'W~G in crossProducts_,
    // which is why it must be complete before this call. On failure the stored coefficient
    // covariance is still untouched.
    if (!ComputeDerivatives() || !AccumulateGMMCrossProducts()) return false;
    std::vector<double> middle(static_cast<size_t>(k) * static_cast<size_t>(k), 0.0);
    for (int a = 0; a < k; ++a)
        for (int b = 0; b < k; ++b) {
            double s = 0.0;
            for (int c = 0; c < k; ++c) s += h[Index(a, c, k)] * crossProducts_[Index(c, b, k)];
            middle[Index(a, b, k)] = s;
        }
    std::vector<double>& covariance = system_.results.coefCovariance;
    // Assigned only after the middle product is finished; H is symmetric, so the same h serves on
    // both sides of the sandwich.
    covariance.assign(static_cast<size_t>(k) * static_cast<size_t>(k), 0.0);
    for (int a = 0; a < k; ++a)
        for (int b = 0; b < k; ++b) {
            double s = 0.0;
            for (int c = 0; c < k; ++c) s += middle[Index(a, c, k)] * h[Index(c, b, k)];
            covariance[Index(a, b, k)] = s;
        }
    weightStep_ = totalCoefIterations_;
    return true;
}
