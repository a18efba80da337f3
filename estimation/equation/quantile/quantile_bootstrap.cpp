// The quantile regression bootstrap: the four resampling schemes and the
// covariance of their draws.
#include "estimation/equation/quantile/quantile_bootstrap.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "estimation/equation/quantile/quantile_simplex.h"
#include "numerics/random/rnd_gen.h"

namespace {

// Estimates the covariance of quantile regression coefficients from the spread of resampled
// estimates. BootstrapQregCovariance seeds one generator, which then serves the whole run, and
// provides storage for the draws if the caller has none. RunQregReplications fills that storage
// with a row for each replication and a column for each coefficient, leaving NA where no estimate
// was found. DrawsCovariance then uses the complete rows and returns how many there were. Matrices
// are flat column-major vectors, so with 10 rows element (3, 2) sits at position 23.
size_t At(int i, int j, int n) { return static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(i); }

// "Bootstrap replication: r" at most twice a second.
class Progress {
public:
    void Report(int replication, int total) {
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < std::chrono::milliseconds(500)) return;
        last_ = now;
        char text[96];
        std::snprintf(text, sizeof text, "Bootstrap replication: %d of %d", replication, total);
        ShowStatusText(text);
    }

private:
    // Starting at the time of construction means that a run shorter than half a second shows no
    // progress text.
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// After a replication: a break ends the loop (true); any other error only
// spoils the replication.
bool BreakOrClear() {
    // The break stays pending because BootstrapQregCovariance tests for it after the replications.
    // Other errors are cleared so that they do not carry into the next replication.
    if (ErrorCode() == kErrorUserBreak) return true;
    if (ErrorPending()) ClearError();
    return false;
}

// The weighted rows y_i w_i and x_i w_i, column-major.
struct WeightedRows {
    std::vector<double> y, x;
    // Scaling y and x by the same weight makes a row's residual w times the original one, so the
    // code that follows can work on these rows without passing weights along.
    WeightedRows(const QregProblem& problem) : y(static_cast<size_t>(problem.n)), x(problem.x.size()) {
        for (int i = 0; i < problem.n; ++i) {
            const double w = problem.W(i);
            y[static_cast<size_t>(i)] = w * problem.y[static_cast<size_t>(i)];
            for (int j = 0; j < problem.k; ++j) x[At(i, j, problem.n)] = w * problem.X(i, j);
        }
    }
};

// One Markov chain marginal bootstrap replication over the (weighted or
// transformed) rows: each coefficient in turn becomes the weighted
// quantile of the partial-residual ratios that balances its resampled
// score. state holds the chain on entry and on return (NA where no
// position was found).
void McmbReplication(std::vector<double>& state, const std::vector<double>& y, const std::vector<double>& x, int n,
                     int k, const std::vector<double>& psi, const std::vector<double>& meanScore,
                     const std::vector<double>& thresholds, const std::vector<int>& draws, std::vector<int>& index,
                     std::vector<double>& ratios, std::vector<double>& weights, std::vector<double>& fitted) {
    // fitted_i = x_i'state, kept current as coefficients change.
    std::fill(fitted.begin(), fitted.end(), 0.0);
    // Missing coefficients count as zero here and below; both places must agree, or fitted would
    // no longer match the chain.
    for (int l = 0; l < k; ++l) {
        const double bl = IsMissing(state[static_cast<size_t>(l)]) ? 0.0 : state[static_cast<size_t>(l)];
        for (int i = 0; i < n; ++i) fitted[static_cast<size_t>(i)] += x[At(i, l, n)] * bl;
    }
    for (int j = 0; j < k; ++j) {
        const double bj = IsMissing(state[static_cast<size_t>(j)]) ? 0.0 : state[static_cast<size_t>(j)];
        for (int i = 0; i < n; ++i) {
            const double xij = x[At(i, j, n)];
            // Takes the coefficient's own part out of the fit. With y 5, fitted 4, xij 2 and bj 1,
            // r is 5 - (4 - 2) = 3 and the ratio 1.5, the coefficient at which this row fits
            // exactly.
            const double r = y[static_cast<size_t>(i)] - (fitted[static_cast<size_t>(i)] - xij * bj);
            // The test for zero avoids 0/0 when xij is zero as well. Otherwise a zero xij gives an
            // infinite ratio, which carries weight zero.
            ratios[static_cast<size_t>(i)] = r == 0.0 ? 0.0 : r / xij;
            weights[static_cast<size_t>(i)] = std::fabs(xij);
            // The selection works through this list, so it is set back to row order for each
            // coefficient.
            index[static_cast<size_t>(i)] = i;
        }
        // d is the resampled score less its expected value: n rows drawn with replacement, each
        // less the mean score, so it varies around zero. Coefficient j reads its own block of n
        // draws, which is why draws must hold n * k entries.
        double d = 0.0;
        for (int c = 0; c < n; ++c) {
            const int row = draws[static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(c)];
            d += x[At(row, j, n)] * psi[static_cast<size_t>(row)] - meanScore[static_cast<size_t>(j)];
        }
        // Shifting the threshold by d is what makes the new coefficient differ from the estimate;
        // with d at zero the plain weighted quantile would be selected. The result is a position
        // in index, not a row, and n or more means that none was found.
        const int q = WeightedSelect(n, index.data(), ratios.data(), weights.data(),
                                     thresholds[static_cast<size_t>(j)] - d, nullptr);
        const double updated = q < n ? ratios[static_cast<size_t>(index[static_cast<size_t>(q)])] : NA;
        const double newValue = IsMissing(updated) ? 0.0 : updated;
        // Updating by the change alone costs one pass over the rows, where a recomputation would
        // cost k. Later coefficients in this replication already see the new value.
        for (int i = 0; i < n; ++i) fitted[static_cast<size_t>(i)] += x[At(i, j, n)] * (newValue - bj);
        state[static_cast<size_t>(j)] = updated;
    }
}

// The chain over rows y, x from the start b with residuals e.
void McmbChain(const QregDraws& draws, int replications, const std::vector<double>& y, const std::vector<double>& x,
               int n, int k, const std::vector<double>& b, const std::vector<double>& e, double tau,
               RndGen& generator, int firstColumn, Progress& progress) {
    std::vector<double> psi(static_cast<size_t>(n)), meanScore(static_cast<size_t>(k), 0.0),
        thresholds(static_cast<size_t>(k), 0.0);
    for (int i = 0; i < n; ++i) {
        const double r = e[static_cast<size_t>(i)];
        // The slope of the quantile loss at the residual: with tau 0.25 a positive residual gives
        // 0.25, a negative one -0.75 and an exact fit 0. The size of the residual does not matter,
        // just its sign.
        psi[static_cast<size_t>(i)] = r > 0.0 ? tau : r < 0.0 ? tau - 1.0 : 0.0;
    }
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < n; ++i) {
            const double xij = x[At(i, j, n)];
            meanScore[static_cast<size_t>(j)] += psi[static_cast<size_t>(i)] * xij / n;
            // Dividing by a negative xij reverses the order of the ratios, so such rows count with
            // 1 - tau. With tau 0.25, an xij of 2 adds 0.5 and one of -2 adds 1.5.
            thresholds[static_cast<size_t>(j)] += xij > 0.0 ? tau * xij : (1.0 - tau) * -xij;
        }
    std::vector<double> state = b, ratios(static_cast<size_t>(n)), weights(static_cast<size_t>(n)),
                        fitted(static_cast<size_t>(n));
    std::vector<int> index(static_cast<size_t>(n)), drawn;
    for (int r = 0; r < replications; ++r) {
        progress.Report(r + 1, replications);
        // A break leaves the remaining rows of draws at the NA they were filled with beforehand.
        if (PumpMessages() == kErrorUserBreak) return;
        // The seed argument -1 continues the generator's stream; reseeding here would give every
        // replication the same rows.
        DrawIntegers(drawn, n * k, n - 1, generator, -1);
        // The replication works on a copy so that a missing coefficient can be recorded as NA in
        // draws while the chain goes on from its last known value.
        std::vector<double> next = state;
        McmbReplication(next, y, x, n, k, psi, meanScore, thresholds, drawn, index, ratios, weights, fitted);
        for (int j = 0; j < k; ++j) {
            draws(r, firstColumn + j) = next[static_cast<size_t>(j)];
            if (!IsMissing(next[static_cast<size_t>(j)])) state[static_cast<size_t>(j)] = next[static_cast<size_t>(j)];
        }
    }
}

}  // namespace

void DrawIndicesFrom(std::vector<int>& out, int count, const std::vector<int>& source, RndGen& generator,
                     long long seed) {
    // A seed of -1 leaves the stream where it is; another value restarts it before drawing.
    if (seed != -1) generator.Seed(static_cast<uint32_t>(seed));
    out.resize(static_cast<size_t>(count));
    const double size = static_cast<double>(source.size());
    for (int c = 0; c < count; ++c) {
        // Draws with replacement: with 5 entries a uniform value of 0.63 gives 3.15 and so
        // position 3. The source must not be empty, since the correction below would then wrap
        // around.
        size_t position = static_cast<size_t>(std::floor(generator.Uniform() * size));
        if (position >= source.size()) position = source.size() - 1;
        out[static_cast<size_t>(c)] = source[position];
    }
}

void DrawIntegers(std::vector<int>& out, int count, int top, RndGen& generator, long long seed) {
    if (seed != -1) generator.Seed(static_cast<uint32_t>(seed));
    out.resize(static_cast<size_t>(count));
    for (int c = 0; c < count; ++c) {
        int value = static_cast<int>(std::floor(generator.Uniform() * (top + 1.0)));
        // The range is 0 to top inclusive. The cap matters if the product reaches top + 1: with
        // top 9, a uniform value of 1 would give 10.
        out[static_cast<size_t>(c)] = value > top ? top : value;
    }
}

void RunQregReplications(const QregDraws& draws, const QregBootstrapSpec& spec, const qreg_results& results,
                         const std::vector<double>& residuals, const QregProblem& problem, RndGen& generator) {
    const int n = problem.n, k = problem.k, replications = spec.replications;
    // Filled before anything can fail, so replications that are skipped, spoiled or not reached
    // read as missing.
    for (int r = 0; r < replications; ++r)
        for (int j = 0; j < k; ++j) draws(r, j) = NA;
    if (spec.method < 0 || spec.method > 3) {
        SetError(kErrorInternal);
        return;
    }
    Progress progress;
    const WeightedRows rows(problem);
    const double tau = results.tau;
    if (spec.method == kQregResidual || spec.method == kQregPair) {
        const bool pair = spec.method == kQregPair;
        // The smaller sample applies to the pair scheme alone; a size of zero, or of n and above,
        // means all n rows.
        const int m = pair && spec.sampleSize > 0 && spec.sampleSize < n ? spec.sampleSize : n;
        std::vector<double> fitted(static_cast<size_t>(n), 0.0);
        if (!pair)
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < k; ++j)
                    fitted[static_cast<size_t>(i)] += rows.x[At(i, j, n)] * results.coefficients[static_cast<size_t>(j)];
        std::vector<int> all(static_cast<size_t>(n)), drawn;
        std::iota(all.begin(), all.end(), 0);
        // One index list and one tableau serve every replication.
        std::vector<double> y(static_cast<size_t>(m)), x(static_cast<size_t>(m) * static_cast<size_t>(k)), b;
        for (int r = 0; r < replications; ++r) {
            progress.Report(r + 1, replications);
            DrawIndicesFrom(drawn, m, all, generator, -1);
            for (int c = 0; c < m; ++c) {
                const int i = drawn[static_cast<size_t>(c)];
                // The pair scheme moves y and x of a drawn row together. The residual scheme keeps
                // the regressors in place and adds a drawn residual to the row's own fitted value.
                const int row = pair ? i : c;
                y[static_cast<size_t>(c)] = pair ? rows.y[static_cast<size_t>(i)]
                                                 : fitted[static_cast<size_t>(c)] + residuals[static_cast<size_t>(i)];
                for (int j = 0; j < k; ++j) x[At(c, j, m)] = rows.x[At(row, j, n)];
            }
            // The call writes its estimates into b, so each replication gets a fresh copy instead
            // of the previous result.
            b = results.coefficients;
            const int status = QuantileSimplexBR(b.data(), y.data(), x.data(), m, k, tau, spec.iterationLimit, false,
                                                 nullptr, nullptr, nullptr);
            if (BreakOrClear()) return;
            // A status below 1 leaves the row at NA, and DrawsCovariance then passes over it.
            if (status >= 1)
                for (int j = 0; j < k; ++j) draws(r, j) = b[static_cast<size_t>(j)];
        }
        if (pair && m < n) {
            // Estimates from m rows vary more than those from n, their variance being roughly n/m
            // times as large. With m 100 and n 400 the factor is 0.5 and the covariance shrinks to
            // a quarter. Scaling the draws themselves is enough because the covariance is taken
            // about their mean, but the stored draws are then no longer on the scale of the
            // coefficients.
            const double factor = std::sqrt(static_cast<double>(m) / n);
            for (int r = 0; r < replications; ++r)
                for (int j = 0; j < k; ++j)
                    if (!IsMissing(draws(r, j))) draws(r, j) *= factor;
        }
        return;
    }
    if (spec.method == kQregMcmb) {
        McmbChain(draws, replications, rows.y, rows.x, n, k, results.coefficients, residuals, tau, generator, 0,
                  progress);
        return;
    }
    // Preconditioned: the chain runs on x L^-T with L L' = sum w^2 x x', so
    // that the coordinates it updates one at a time are orthogonal.
    std::vector<double> l = WeightedCrossProducts(problem);
    // Regressors that are collinear within the tolerance end the run here, with the draws still at
    // NA.
    if (!CholeskyWithTolerance(l, k, 1e-12)) return;
    std::vector<double> xt(rows.x.size()), bt(static_cast<size_t>(k), 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < k; ++j) {
            // Row i of X L^-T solves L z = x_i.
            double s = rows.x[At(i, j, n)];
            // Forward substitution: column j needs the finished columns before it, so j must
            // ascend.
            for (int m = 0; m < j; ++m) s -= l[At(j, m, k)] * xt[At(i, m, n)];
            xt[At(i, j, n)] = s / l[At(j, j, k)];
        }
    // The start is transformed as L'b so that the fit is unchanged. With one regressor, L 2, x 6
    // and b 3, the new x is 3, the new b 6, and the product is 18 either way.
    for (int j = 0; j < k; ++j)
        for (int m = j; m < k; ++m) bt[static_cast<size_t>(j)] += l[At(m, j, k)] * results.coefficients[static_cast<size_t>(m)];
    std::vector<double> e(static_cast<size_t>(n));
    const std::vector<char> basis = results.BasisMask(n);
    for (int i = 0; i < n; ++i) {
        double fit = 0.0;
        for (int j = 0; j < k; ++j) fit += xt[At(i, j, n)] * bt[static_cast<size_t>(j)];
        // Rows in the basis get an exact zero, because a rounding remainder would have a sign and
        // turn their psi from 0 into tau or tau - 1.
        e[static_cast<size_t>(i)] = basis[static_cast<size_t>(i)] ? 0.0 : rows.y[static_cast<size_t>(i)] - fit;
    }
    McmbChain(draws, replications, rows.y, xt, n, k, bt, e, tau, generator, 0, progress);
    // Back: b = L^-T b~.
    for (int r = 0; r < replications; ++r) {
        std::vector<double> z(static_cast<size_t>(k));
        for (int j = 0; j < k; ++j) z[static_cast<size_t>(j)] = draws(r, j);
        // Back substitution in place: the entries after j must already be final, so j descends.
        for (int j = k - 1; j >= 0; --j) {
            double s = z[static_cast<size_t>(j)];
            for (int m = j + 1; m < k; ++m) s -= l[At(m, j, k)] * z[static_cast<size_t>(m)];
            z[static_cast<size_t>(j)] = s / l[At(j, j, k)];
        }
        for (int j = 0; j < k; ++j) draws(r, j) = z[static_cast<size_t>(j)];
    }
}

int DrawsCovariance(std::vector<double>& v, const QregDraws& draws, int replications, int columns) {
    // Stays NA when fewer than two replications are complete, since the divisor rv - 1 needs at
    // least two.
    v.assign(static_cast<size_t>(columns) * static_cast<size_t>(columns), NA);
    std::vector<int> valid;
    for (int r = 0; r < replications; ++r) {
        bool complete = true;
        // One missing coefficient drops the whole replication, so that all entries of the matrix
        // rest on the same set of draws.
        for (int j = 0; j < columns && complete; ++j) complete = !IsMissing(draws(r, j));
        if (complete) valid.push_back(r);
    }
    const int rv = static_cast<int>(valid.size());
    if (rv < 2) return rv;
    std::vector<double> mean(static_cast<size_t>(columns), 0.0);
    for (int r : valid)
        for (int j = 0; j < columns; ++j) mean[static_cast<size_t>(j)] += draws(r, j) / rv;
    for (int j = 0; j < columns; ++j)
        for (int l = j; l < columns; ++l) {
            double sum = 0.0;
            for (int r : valid) sum += (draws(r, j) - mean[static_cast<size_t>(j)]) * (draws(r, l) - mean[static_cast<size_t>(l)]);
            // Just the upper triangle is computed and then mirrored. Draws of 1 and 3 for a
            // coefficient have mean 2 and squared deviations summing to 2, so the variance is 2 /
            // 1 = 2.
            v[At(j, l, columns)] = v[At(l, j, columns)] = sum / (rv - 1);
        }
    return rv;
}

std::string QregBootstrapWarning(int valid, int replications) {
    // No text when no replication was lost. Otherwise 1 of 100 reads "Only 1 bootstrap replication
    // was valid", and 0 takes the singular form too.
    if (valid < 0 || valid >= replications) return std::string();
    return "Warning: Only " + std::to_string(valid) + " bootstrap replication" + (valid < 2 ? " was" : "s were") +
           " valid";
}

int BootstrapQregCovariance(std::vector<double>& v, const QregBootstrapSpec& spec, const qreg_results& results,
                            const std::vector<double>& residuals, const QregProblem& problem, QregDraws draws) {
    const int k = problem.k;
    v.assign(static_cast<size_t>(k) * static_cast<size_t>(k), NA);
    // An error from before the call must end it here, or the tests after the replications would
    // take it for one of their own.
    if (ErrorPending()) return 0;
    std::unique_ptr<RndGen> generator(CreateRndGen(spec.generator));
    if (!generator) {
        SetError(kErrorInternal);
        return 0;
    }
    // The mask keeps a random seed within 0 to 2147483647, so it cannot turn out negative.
    const long long seed = spec.seed == -1 ? static_cast<long long>(MakeRandomSeed() & 0x7FFFFFFFu) : spec.seed;
    generator->Seed(static_cast<uint32_t>(seed));
    std::vector<double> temporary;
    // draws is a copy, so pointing it at the temporary storage does not reach the caller. The
    // vector is declared outside this block because it must live until the covariance is computed.
    if (!draws.data) {
        temporary.assign(static_cast<size_t>(spec.replications) * static_cast<size_t>(k), NA);
        draws = QregDraws{temporary.data(), k, 1};
    }
    RunQregReplications(draws, spec, results, residuals, problem, *generator);
    // A break or an internal error stays pending for the caller. Other errors are cleared below
    // and become a status text; in both cases the covariance is NA and the count 0.
    if (ErrorCode() == kErrorUserBreak || ErrorCode() == kErrorInternal) return 0;
    if (ErrorPending()) {
        ClearError();
        ShowStatusText("Unable to compute boostrap covariances\n");
        return 0;
    }
    return DrawsCovariance(v, draws, spec.replications, k);
}
