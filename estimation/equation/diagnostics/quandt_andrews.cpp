// The Quandt-Andrews unknown breakpoint test: a Chow statistic at every
// candidate of the trimmed sample, by running cross products on a linear
// equation (with the White-covariance Wald statistic under "H"), or by
// re-estimating both sides of each candidate otherwise; the maximum,
// exponential and average of the statistics with their approximate
// p-values, and the series of the statistics when asked.

#include <algorithm>
#include <cmath>
#include <memory>

#include "command/command_processor.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/diagnostics/breakpoint_dialog_records.h"
#include "estimation/equation/diagnostics/breakpoint_pvalues.h"
#include "estimation/equation/diagnostics/breakpoint_regimes.h"
#include "estimation/equation/diagnostics/breakpoint_tests.h"
#include "estimation/equation/diagnostics/specification_tests.h"
#include "output/table/dense_table.h"
#include "workfile/pages/workfile.h"

namespace {

using Real = long double;
constexpr uint32_t kFlagNumber = 2;

// The statistics of every candidate and where they go.
struct QuandtRun {
    // u is the number of observations trimmed from each end and also the offset of the first
    // candidate in rows; n and k are the observation and coefficient counts of the equation. With
    // 100 rows and u = 15 the candidates are rows[15] to rows[85], 71 of them.
    int u = 0, n = 0, k = 0;
    // The sum of squared residuals without a break. While it is NA the F-statistic of a candidate
    // is NA too.
    double ssrR = NA;
    bool waldOff = false;   // option "N"
    bool robust = false;    // option "H"
    std::vector<int> rows;  // the observation list
    std::vector<double> lr, wald;
    // Null when no name was given. The page holds the series once made; on failure
    // TestQuandtAndrews removes them through DropStatisticSeries.
    series* lrSeries = nullptr;
    series* waldSeries = nullptr;
    // Counts the candidates stored, including those whose statistics came out NA.
    int computed = 0;
    // The number of restrictions tested, set when a route ends well: the varying regressors on the
    // linear route, the whole coefficient vector on the regime route. The p-values depend on it.
    int m = 0;

    // The candidate counts from 0, so its observation is found u places further on in the row
    // list. A missing statistic is not written to the series, which was filled with NA when it was
    // made.
    void Store(int candidate, double f, double w) {
        lr[static_cast<size_t>(candidate)] = f;
        wald[static_cast<size_t>(candidate)] = w;
        const int obs = rows[static_cast<size_t>(u + candidate)];
        if (lrSeries && !IsMissing(f)) lrSeries->SetValue(obs, f);
        if (waldSeries && !IsMissing(w)) waldSeries->SetValue(obs, w);
        ++computed;
    }
};

// Cholesky of a full symmetric matrix with the last column bordered (the
// residual sum of squares left in its corner); false at a pivot not above
// 1e-12 of its diagonal.
bool FactorBordered(std::vector<Real>& a, int dim) {
    // Works in place on the lower triangle and does not touch the upper one. For X'X = 4, X'y = 6
    // and y'y = 10 the factor is 2, the border becomes 6 / 2 = 3 and the corner 10 - 9 = 1, the
    // residual sum of squares.
    for (int j = 0; j < dim; ++j) {
        const Real diagonal = a[static_cast<size_t>(j) * dim + j];
        Real d = diagonal;
        for (int p = 0; p < j; ++p) d -= a[static_cast<size_t>(j) * dim + p] * a[static_cast<size_t>(j) * dim + p];
        // The corner is left without its square root, since it is wanted as a sum of squares.
        // Rounding can push a perfect fit slightly below zero, hence the clamp.
        if (j == dim - 1) {
            a[static_cast<size_t>(j) * dim + j] = d < 0 ? 0 : d;
            return true;
        }
        // The negated comparison also turns away a NaN pivot, which a plain "less than" would let
        // through.
        if (!(d > 1e-12L * diagonal) || d <= 0) return false;
        const Real root = std::sqrt(d);
        a[static_cast<size_t>(j) * dim + j] = root;
        for (int i = j + 1; i < dim; ++i) {
            Real s = a[static_cast<size_t>(i) * dim + j];
            for (int p = 0; p < j; ++p) s -= a[static_cast<size_t>(i) * dim + p] * a[static_cast<size_t>(j) * dim + p];
            // For the last row this is the forward solution of X'y, which the back substitution
            // for b later starts from.
            a[static_cast<size_t>(i) * dim + j] = s / root;
        }
    }
    return true;
}

// The linear routes. Each row is w = [Z, X, y] (the varying regressors,
// the others, the dependent variable); the unrestricted model of a
// candidate has the coefficients [Z before, Z from the candidate on, X].
// Its cross products come from the running sum of w w' before the
// candidate and the total, held in extended precision.
bool QuandtLinear(Equation& eq, const BreakData& data, QuandtRun& run) {
    // Column 0 of the data is the dependent variable, so regressor j sits in column j + 1.
    std::vector<int> zColumns, xColumns;
    for (size_t j = 0; j < data.varying.size(); ++j)
        (data.varying[j] ? zColumns : xColumns).push_back(static_cast<int>(j + 1));
    const int z = static_cast<int>(zColumns.size()), p = static_cast<int>(xColumns.size());
    // d is the length of a row w, K the number of unrestricted coefficients and dim adds the
    // border for y. Two varying regressors and one fixed give d = 4, K = 5 and dim = 6.
    const int d = z + p + 1, K = 2 * z + p, dim = K + 1;
    const int n = static_cast<int>(data.rows.size());
    std::vector<double> w(static_cast<size_t>(n) * d);
    for (int r = 0; r < n; ++r) {
        const size_t t = static_cast<size_t>(data.rows[static_cast<size_t>(r)]);
        double* row = &w[static_cast<size_t>(r) * d];
        for (int j = 0; j < z; ++j) row[j] = data.columns[static_cast<size_t>(zColumns[static_cast<size_t>(j)])][t];
        for (int j = 0; j < p; ++j) row[z + j] = data.columns[static_cast<size_t>(xColumns[static_cast<size_t>(j)])][t];
        row[z + p] = data.columns[0][t];
    }
    // Both sums hold their lower triangle only, as accumulate fills just j <= i.
    std::vector<Real> total(static_cast<size_t>(d) * d, 0), before(static_cast<size_t>(d) * d, 0);
    auto accumulate = [&](std::vector<Real>& s, int r) {
        const double* row = &w[static_cast<size_t>(r) * d];
        for (int i = 0; i < d; ++i)
            for (int j = 0; j <= i; ++j) s[static_cast<size_t>(i) * d + j] += static_cast<Real>(row[i]) * row[j];
    };
    for (int r = 0; r < n; ++r) accumulate(total, r);
    // The unrestricted positions of w's entries before and after the
    // candidate (the X and y entries share their positions).
    std::vector<int> beforeAt(static_cast<size_t>(d)), afterAt(static_cast<size_t>(d));
    // With one Z and one X, w = [Z, X, y] maps to positions 0, 2, 3 before the candidate and 1, 2,
    // 3 from it on. Both maps keep the order of the entries, so a lower triangle stays a lower
    // triangle.
    for (int i = 0; i < d; ++i) {
        beforeAt[static_cast<size_t>(i)] = i < z ? i : z + i;
        afterAt[static_cast<size_t>(i)] = i < z ? z + i : z + i;
    }
    std::vector<Real> a(static_cast<size_t>(dim) * dim);
    std::vector<double> middle;
    // The candidates run from position u to n - u inclusive, which leaves at least u rows on
    // either side.
    const int candidates = n - 2 * run.u + 1;
    int next = 0;
    for (int c = 0; c < candidates; ++c) {
        // The candidate's own row belongs to the second regime, so the running sum takes the rows
        // below position. It carries over from one candidate to the next, and a row is therefore
        // added to it once.
        const int position = run.u + c;
        while (next < position) accumulate(before, next++);
        // The factorization overwrote the matrix for the previous candidate. The zeros also matter
        // in themselves: the product of Z before with Z after is not written below and must be
        // zero, because no row lies in both regimes.
        std::fill(a.begin(), a.end(), 0);
        for (int i = 0; i < d; ++i)
            for (int j = 0; j <= i; ++j) {
                const Real sb = before[static_cast<size_t>(i) * d + j], st = total[static_cast<size_t>(i) * d + j];
                // Products among X and y do not depend on where the break falls, so they come
                // whole from the total.
                if (i >= z && j >= z) {
                    a[static_cast<size_t>(beforeAt[static_cast<size_t>(i)]) * dim + beforeAt[static_cast<size_t>(j)]] = st;
                    continue;
                }
                // At least one Z entry: the two sides apart.
                auto put = [&](const std::vector<int>& at, Real value) {
                    const int hi = std::max(at[static_cast<size_t>(i)], at[static_cast<size_t>(j)]);
                    const int lo = std::min(at[static_cast<size_t>(i)], at[static_cast<size_t>(j)]);
                    a[static_cast<size_t>(hi) * dim + lo] = value;
                };
                put(beforeAt, sb);
                // The second regime is the total less the first, which saves a second running sum.
                // The subtraction is one reason for keeping the sums in extended precision.
                put(afterAt, st - sb);
            }
        // The factorization needs just the lower triangle; the mirrored half is for the copy
        // below, which is later read as a full matrix.
        for (int i = 0; i < dim; ++i)
            for (int j = 0; j < i; ++j) a[static_cast<size_t>(j) * dim + i] = a[static_cast<size_t>(i) * dim + j];
        std::vector<Real> crossProducts;
        // Copied before factoring, which destroys the cross products the robust statistic still
        // needs.
        if (run.robust) crossProducts = a;
        // One candidate with a singular side ends the whole test with an error; it is not skipped.
        if (!FactorBordered(a, dim)) {
            SetError(kErrorSingularSubsample);
            return false;
        }
        const double ssrU = static_cast<double>(a[static_cast<size_t>(K) * dim + K]);
        // The usual F form, ((ssrR - ssrU) / z) / (ssrU / (n - K)). With n = 100, K = 5, z = 2,
        // ssrR = 120 and ssrU = 100 it is 20 * 95 / 200 = 9.5.
        const double f = IsMissing(run.ssrR) ? NA : (run.ssrR - ssrU) * (n - K) / (z * ssrU);
        // Without the White covariance the Wald statistic is the F-statistic times its
        // restrictions, the chi-square form: 9.5 with z = 2 gives 19.
        double wald = run.waldOff || IsMissing(f) ? NA : z * f;
        if (run.robust && !IsMissing(f)) {
            // b from the factor, the White middle matrix over the rows, and
            // the Wald statistic of equal Z coefficients on both sides.
            std::vector<Real> b(static_cast<size_t>(K));
            // Solves L'b = l from the last coefficient up, where l is the border row left by
            // FactorBordered. The index [q, i] with q > i reads the lower triangle as its
            // transpose.
            for (int i = K - 1; i >= 0; --i) {
                Real s = a[static_cast<size_t>(K) * dim + i];
                for (int q = i + 1; q < K; ++q) s -= a[static_cast<size_t>(q) * dim + i] * b[static_cast<size_t>(q)];
                b[static_cast<size_t>(i)] = s / a[static_cast<size_t>(i) * dim + i];
            }
            middle.assign(static_cast<size_t>(K) * K, 0);
            std::vector<double> x(static_cast<size_t>(K));
            for (int r = 0; r < n; ++r) {
                const double* row = &w[static_cast<size_t>(r) * d];
                // Rows below position belong to the first regime and use its Z coefficients; the X
                // positions are the same in both maps.
                const std::vector<int>& at = r < position ? beforeAt : afterAt;
                double e = row[d - 1];
                for (int i = 0; i < d - 1; ++i) e -= static_cast<double>(b[static_cast<size_t>(at[static_cast<size_t>(i)])]) * row[i];
                const double e2 = e * e;
                for (int i = 0; i < d - 1; ++i) {
                    const int ai = at[static_cast<size_t>(i)];
                    const double xi = e2 * row[i];
                    // Adds e squared times x x' in the unrestricted positions. The block between
                    // the Z of the two regimes stays zero, as a row contributes to one regime's Z.
                    for (int j = 0; j <= i; ++j) middle[static_cast<size_t>(ai) * K + at[static_cast<size_t>(j)]] += xi * row[j];
                }
            }
            for (int i = 0; i < K; ++i)
                for (int j = 0; j < i; ++j) {
                    // Entries filled on one side of the diagonal only.
                    const double v = middle[static_cast<size_t>(i) * K + j] + middle[static_cast<size_t>(j) * K + i];
                    middle[static_cast<size_t>(i) * K + j] = middle[static_cast<size_t>(j) * K + i] = v;
                }
            std::vector<double> xx(static_cast<size_t>(K) * K);
            // Drops the border of y, leaving the K by K cross products of the regressors.
            for (int i = 0; i < K; ++i)
                for (int j = 0; j < K; ++j)
                    xx[static_cast<size_t>(i) * K + j] = static_cast<double>(crossProducts[static_cast<size_t>(i) * dim + j]);
            // The last argument is the degrees-of-freedom factor n / (n - K): 100 rows and 5
            // coefficients give about 1.053.
            wald = WhiteWaldOfRegimes(xx, middle, b, K, z, 2, static_cast<double>(n) / (n - K));
            if (ErrorPending()) return false;
        }
        run.Store(c, f, wald);
    }
    // Only the Z coefficients are restricted to be equal across the break, so p does not count.
    run.m = z;
    (void)eq;
    return true;
}

// The regime route: each candidate's two sides estimated in turn.
bool QuandtByRegimes(Equation& eq, QuandtRun& run) {
    SampleRuns runs;
    if (!ReadSampleRuns(eq.sampleText, runs)) return false;
    if (runs.runs.empty()) {
        SetError(kErrorInvalidBreakpoints);
        return false;
    }
    const int n = run.n, k = run.k;
    // The regimes' covariances are White's only when the equation's are.
    const bool robust = EquationHasOption(eq, "H");
    const EquationOptions options = RegimeOptions(eq);
    // The outer ends of the sample, which stay fixed while the candidate moves the inner boundary
    // between the two regimes.
    const int first = runs.runs.front().first, last = runs.runs.back().second;
    const int candidates = static_cast<int>(run.rows.size()) - 2 * run.u + 1;
    ResidSeriesGuard resid;
    SavedCoefficients saved;
    // Estimating the regimes disturbs the coefficient objects. Every return below this line is
    // preceded by RestoreCoefs, and a new exit must do the same.
    eq.UpdateCoefs(2, &saved);
    for (int c = 0; c < candidates; ++c) {
        const int obs = run.rows[static_cast<size_t>(run.u + c)];
        if (!BreakpointInRuns(runs, obs)) {
            Equation::RestoreCoefs(saved);
            SetError(kErrorBreakpointOutsideSample);
            return false;
        }
        // The first regime ends at the observation before the candidate and the second starts at
        // the candidate, the same split as on the linear route.
        RegimeFit one, two;
        if (!EstimateRegime(eq, options, RegimeSampleText(runs, first, obs - 1, ""), one) ||
            !EstimateRegime(eq, options, RegimeSampleText(runs, obs, last, ""), two)) {
            Equation::RestoreCoefs(saved);
            // A near-singular regime is reported as a singular subsample, and the pending error is
            // cleared first so that the new one takes its place. Other errors go to the caller as
            // they are.
            if (ErrorCode() == kErrorNearSingular) {
                ClearError();
                SetError(kErrorSingularSubsample);
            }
            return false;
        }
        const double ssrU = one.ssr + two.ssr;
        const double scale = static_cast<double>(n) / (n - 2 * k);
        auto weight = [&](const RegimeFit& fit) {
            return robust ? scale * (fit.n - fit.k) / fit.n : 1 / (fit.s * fit.s);
        };
        const double a1 = weight(one), a2 = weight(two);
        std::vector<double> d(static_cast<size_t>(k)), j(static_cast<size_t>(k) * k);
        // d is the difference of the two coefficient vectors and j the weighted sum of their
        // covariances, the middle of the quadratic form d' inverse(j) d.
        for (int p = 0; p < k; ++p) {
            d[static_cast<size_t>(p)] = one.b[static_cast<size_t>(p)] - two.b[static_cast<size_t>(p)];
            for (int q = 0; q < k; ++q)
                j[static_cast<size_t>(p) * k + q] = a1 * one.covariance[static_cast<size_t>(p) * k + q] +
                                                    a2 * two.covariance[static_cast<size_t>(p) * k + q];
        }
        // Here the whole coefficient vector may change, so there are k restrictions and n - 2k
        // degrees of freedom. With n = 100, k = 2, ssrR = 120 and ssrU = 100 it is 96 * 20 / 200 =
        // 9.6.
        const double f = IsMissing(run.ssrR) ? NA : (n - 2 * k) * (run.ssrR - ssrU) / (ssrU * k);
        double wald = NA;
        if (!run.waldOff) {
            const double form = QuadraticFormOfInverse(j, d, k);
            // Without White covariances the weights have divided out each regime's own error
            // variance; this factor brings in the pooled one, ssrU / (n - 2k), in their place.
            const double g = robust ? static_cast<double>(n - 2 * k) / n : (n - 2 * k) / ssrU;
            wald = IsMissing(form) ? NA : form * g;
        }
        run.Store(c, f, wald);
        ShowStatusText(("Calculating breakpoint " + PageObsLabel(obs)).c_str());
    }
    Equation::RestoreCoefs(saved);
    ShowStatusText("");
    run.m = k;
    return true;
}

// The maximum (by absolute value) with its candidate, the exponential
// average log((1/N) sum exp(x/2)) formed without overflow, and the mean;
// NA elements are left out.
struct Summary {
    // An at of -1 means that no statistic was a number; max, exp and ave are then NA as well.
    double max = NA, exp = NA, ave = NA;
    int at = -1;
};
Summary Summarise(const std::vector<double>& x) {
    Summary s;
    int count = 0;
    double sum = 0;
    for (size_t j = 0; j < x.size(); ++j) {
        if (IsMissing(x[j])) continue;
        // The comparison is strict, so the earliest candidate wins a tie.
        if (s.at < 0 || std::fabs(x[j]) > std::fabs(s.max)) {
            s.max = x[j];
            s.at = static_cast<int>(j);
        }
        sum += x[j];
        ++count;
    }
    if (count == 0) return s;
    s.ave = sum / count;
    // Taking the maximum out of the exponent keeps exp from overflowing on large statistics. For 2
    // and 4 the tail is exp(-1) + 1 = 1.368, and the result 2 - log 2 + log 1.368 = 1.620 equals
    // log((e + e^2) / 2).
    double tail = 0;
    for (double v : x)
        if (!IsMissing(v)) tail += std::exp((v - s.max) / 2);
    s.exp = s.max / 2 - std::log(static_cast<double>(count)) + std::log(tail);
    // A negative average becomes NA, which also leaves its row out of the table.
    if (s.exp < 0) s.exp = NA;
    return s;
}

// Exp of the chi-square forms m x_j, which the p-value surfaces take.
double ExpOfScaled(const std::vector<double>& x, int m) {
    // Unlike the maximum and the mean, the exponential average does not scale with its elements,
    // so it is formed anew from the scaled ones. For 1 and 2 with m = 2 it is 1.620, whereas twice
    // the unscaled average would be 1.562.
    std::vector<double> scaled;
    for (double v : x)
        if (!IsMissing(v)) scaled.push_back(m * v);
    return Summarise(scaled).exp;
}

// Returns null for an empty name or without a page, and sets no error of its own for either. The
// series gets the name that GetFreeName returns, which need not be the one asked for.
series* MakeStatisticSeries(const std::string& name) {
    if (name.empty()) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) return nullptr;
    const vstring free = page->GetFreeName(UpperAscii(name).c_str(), true);
    if (ErrorPending()) return nullptr;
    auto* made = new series(free.c_str(), 1, 1, kSeriesStored);
    // The trimmed ends and the observations outside the sample get no statistic and keep this NA.
    for (int t = 0; t < made->Count(); ++t) made->SetValue(t, NA);
    page->AddObject(made);
    return made;
}

// Looks the series up by the name it was really given. Null is accepted, so the caller need not
// know which of the two series were made.
void DropStatisticSeries(series* made) {
    if (!made) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) return;
    const std::string name = made->GetNameChars();
    page->RemoveObject(name.c_str(), 0, false);
}

// The rows an estimation used (where its residuals are numbers).
bool EstimationRows(Equation& eq, std::vector<int>& rows) {
    // The residuals are recomputed from the equation, and their positions become the observation
    // numbers that the candidates are taken from. The coefficient objects are put back before the
    // error check, so a failure restores them too.
    std::vector<double> residuals;
    SavedCoefficients saved;
    eq.UpdateCoefs(2, &saved);
    {
        // The inner block ends the handler's life before the coefficients are restored.
        EqHandler handler(eq);
        if (!ErrorPending()) handler.ComputeResiduals(residuals);
    }
    Equation::RestoreCoefs(saved);
    if (ErrorPending()) return false;
    rows.clear();
    for (size_t t = 0; t < residuals.size(); ++t)
        if (!IsMissing(residuals[t])) rows.push_back(static_cast<int>(t));
    return true;
}

// An undated page gives bare observation numbers, which the prefix makes readable as such.
std::string CandidateLabel(int obs, bool dated) { return (dated ? "" : "Obs. ") + PageObsLabel(obs); }

}  // namespace

// Returns false without setting an error for a bad specification; TestQuandtAndrews then asks
// again or raises the error itself. It also writes trimmingIndex into the specification.
bool QuandtSpecIsValid(QuandtSpec& spec, bool showMessage) {
    if (ErrorPending()) return false;
    int position = -1;
    for (int i = 0; i < kQuandtTrimmingCount; ++i)
        if (kQuandtTrimmings[i] == spec.trimming) position = i;
    if (position < 0) return false;
    spec.trimmingIndex = position - 1;
    // The remaining checks concern the choice of varying regressors, which a nonlinear equation
    // does not have.
    if (!spec.linear) return true;
    // The trimming is cut from both ends, hence 0.02 for a percentage: 100 observations at 15
    // leave 70.
    if (spec.observations * (1 - 0.02 * spec.trimming) < 1) {
        // Said where the dialog of a linear equation could follow.
        if (showMessage && !IsProgramRunning() && HasDialog("EQ_TEST_QUANDT_VARY"))
            ShowBreakpointMessage("Trimming leads to zero breakpoints");
        return false;
    }
    const std::vector<std::string> names = SplitLabelWords(UpperAscii(spec.varying));
    if (names.empty()) return false;
    // The blanks around the list and the name make this a whole-word match, so X is not found
    // inside X1. Both sides are in upper case, so the typed case does not matter.
    const std::string all = " " + UpperAscii(spec.allRegressors) + " ";
    for (const std::string& name : names)
        if (all.find(" " + name + " ") == std::string::npos) return false;
    return true;
}

// Checks the equation, builds the specification from the options and the text, lets the dialog
// complete it where possible, and then runs QuandtLinear or QuandtByRegimes over the candidates.
// Both routes fill the same QuandtRun, from which the summaries, p-values and table are made. The
// result is null when an error is pending or the dialog was cancelled, and otherwise a table the
// caller receives.
DenseTable* TestQuandtAndrews(Equation& eq, const std::string& specification, const OptionList& options,
                              bool fromMenu) {
    if (ErrorPending()) return nullptr;
    if (eq.IsPanel()) {
        SetError(kErrorNotForPanelEquations);
        return nullptr;
    }
    const int method = eq.coarseMethod;
    if (method == kMethodCensored || method == kMethodOrdered || method == kMethodCount || method == kMethodBinary ||
        method == kMethodQuantile) {
        SetError(kErrorNotWithThisMethod);
        return nullptr;
    }
    if (!eq.estimated || !eq.estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    const SummaryStatList& stats = eq.estimates->statistics;
    QuandtRun run;
    run.n = static_cast<int>(stats.GetStat(16));
    run.k = static_cast<int>(stats.GetStat(15));
    run.ssrR = stats.GetStat(6);
    run.robust = EquationHasOption(eq, "H") || options.Has("H");
    run.waldOff = EquationHasOption(eq, "N");
    QuandtSpec spec;
    spec.observations = run.n;
    spec.linear = IsLinearListEquation(eq);
    spec.allRegressors = AllRegressorText(eq);
    // Without a list after "@" the break is tested in the coefficients of all regressors.
    spec.varying = spec.allRegressors;
    spec.waldEnabled = !run.waldOff;
    // Items without "=" and unknown keys are passed over here, and a repeated key takes the later
    // value. Names are cut to the length the specification allows.
    for (int i = 0; i < options.count; ++i) {
        const std::string item = options.items[i].c_str();
        const size_t equals = item.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = UpperAscii(TrimmedBlanks(item.substr(0, equals)));
        const std::string value = TrimmedBlanks(item.substr(equals + 1)).substr(0, QuandtSpec::kNameChars - 1);
        if (key == "LFNAME") spec.lrName = value;
        else if (key == "WFNAME") spec.waldName = value;
    }
    // The text is a trimming percentage, then optionally "@" and the varying regressors: "15 @ c
    // x" gives 15 and "c x". An "@" with nothing after it leaves the list empty, which the
    // validation refuses for a linear equation.
    const size_t at = specification.find('@');
    const std::string trimmingText = TrimmedBlanks(at == std::string::npos ? specification : specification.substr(0, at));
    if (!trimmingText.empty()) spec.trimming = std::atoi(trimmingText.c_str());
    if (at != std::string::npos) {
        if (!spec.linear) {
            SetError(kErrorNonVaryingNotAllowed);
            return nullptr;
        }
        spec.varying = TrimmedBlanks(specification.substr(at + 1));
    }
    auto canAsk = [&spec] {
        return spec.linear ? HasDialog("EQ_TEST_QUANDT_VARY") : HasDialog("EQ_TEST_QUANDT_CONST");
    };
    // Asks until the specification is valid, the user cancels or an error arises. A valid
    // specification opens no dialog, and where none may be shown the loop is skipped and the check
    // below raises the error.
    while (!QuandtSpecIsValid(spec, true) && !ErrorPending() && (fromMenu || CanShowDialog()) && canAsk()) {
        if (static_cast<int>(spec.varying.size()) >= QuandtSpec::kVaryingChars) {
            SetError(kErrorSpecificationTooLongForDialog);
            return nullptr;
        }
        QuandtDialogRecord record(spec);
        const int answer =
            spec.linear ? RunDialog("EQ_TEST_QUANDT_VARY", record) : RunDialog("EQ_TEST_QUANDT_CONST", record);
        if (answer < 0 || ErrorPending()) return nullptr;
        if (answer == kDialogCancel) return nullptr;
        if (!QuandtSpecIsValid(spec, true)) ShowBreakpointMessage("Invalid Specification");
    }
    if (ErrorPending()) return nullptr;
    if (!QuandtSpecIsValid(spec, false)) {
        SetError(kErrorInvalidSpecification);
        return nullptr;
    }
    const int t = spec.trimming;
    // Rounded up, so at least the stated share goes from each end: 50 observations at 15 percent
    // give 7.5, hence u = 8 and 35 candidates.
    run.u = static_cast<int>(std::ceil(run.n * t / 100.0));
    BreakData data;
    if (spec.linear) {
        if (!ReadBreakData(eq, data) || !MarkVaryingRegressors(spec.varying, data)) return nullptr;
        run.rows = data.rows;
    } else if (!EstimationRows(eq, run.rows)) {
        return nullptr;
    }
    const int listCount = static_cast<int>(run.rows.size());
    // The row list can be shorter than the trimming of both ends needs; the floor keeps a negative
    // count out of the vector sizes.
    const int candidates = std::max(0, listCount - 2 * run.u + 1);
    run.lr.assign(static_cast<size_t>(candidates), NA);
    run.wald.assign(static_cast<size_t>(candidates), NA);
    // Made before the routes run, because Store writes to them candidate by candidate. The second
    // is not attempted once the first has failed.
    run.lrSeries = MakeStatisticSeries(spec.lrName);
    if (!ErrorPending()) run.waldSeries = MakeStatisticSeries(spec.waldName);
    bool ok = !ErrorPending();
    if (ok && candidates > 0) ok = spec.linear ? QuandtLinear(eq, data, run) : QuandtByRegimes(eq, run);
    // Also reached with no candidates at all, when neither route was run.
    if (ok && run.computed == 0) {
        SetError(kErrorInvalidBreakpoints);
        ok = false;
    }
    // A failed test leaves no half-filled series on the page.
    if (!ok || ErrorPending()) {
        DropStatisticSeries(run.lrSeries);
        DropStatisticSeries(run.waldSeries);
        return nullptr;
    }

    const Summary lr = Summarise(run.lr), wald = Summarise(run.wald);
    const double pi = t / 100.0;
    const int m = run.m;
    // The surfaces are those of the chi-square forms: the LR F forms times
    // the number of restrictions; the Wald statistics are in that form
    // already (scale 1).
    auto sup = [&](const Summary& s, int scale) {
        return IsMissing(s.max) ? NA : BreakTestPValueSup(scale * s.max, m, pi);
    };
    auto expP = [&](const std::vector<double>& x, const Summary& s, int scale) {
        return IsMissing(s.exp) ? NA : BreakTestPValueExp(ExpOfScaled(x, scale), m, pi);
    };
    auto ave = [&](const Summary& s, int scale) {
        return IsMissing(s.ave) ? NA : BreakTestPValueAve(scale * s.ave, m, pi);
    };

    auto table = std::make_unique<DenseTable>(4, 100, 110, 0);
    table->SetColumnWidth(0, 248);
    table->SetColumnWidth(2, 24);
    table->SetColumnWidth(3, 56);
    int row = 0;
    table->SetTextCharsAndFlags(0, row++, "Quandt-Andrews unknown breakpoint test", 0);
    table->SetTextCharsAndFlags(0, row++, ("Null Hypothesis: No breakpoints within " + std::to_string(t) + "% trimmed data").c_str(), 0);
    if (spec.linear) {
        const bool all = UpperAscii(TrimmedBlanks(spec.varying)) == UpperAscii(TrimmedBlanks(spec.allRegressors));
        table->WriteWrappedText(row, vstring(("Varying regressors: " +
                                              (all ? std::string("All equation variables") : UpperAscii(TrimmedBlanks(spec.varying))))
                                                 .c_str()));
        ++row;
    }
    ++row;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    std::string sampleText = eq.sampleText;
    // The sample is reformatted for display. If that fails, the equation's own text stays and the
    // error is dropped, since it concerns the heading alone.
    if (page) {
        sample range(page, eq.sampleText.empty() ? "@ALL" : eq.sampleText.c_str());
        if (!ErrorPending()) sampleText = range.FormatText(true, nullptr, true).c_str();
        ClearError();
    }
    table->SetTextCharsAndFlags(0, row++, ("Equation Sample: " + sampleText).c_str(), 0);
    const bool dated = PageIsDated();
    // The first and last candidates, not the ends of the trimmed data: with 100 rows and u = 15
    // these are rows[15] and rows[85].
    table->SetTextCharsAndFlags(0, row++, ("Test Sample: " + PageObsLabel(run.rows[static_cast<size_t>(run.u)]) + " " +
                                           PageObsLabel(run.rows[static_cast<size_t>(listCount - run.u)]))
                                              .c_str(), 0);
    table->SetTextCharsAndFlags(0, row++, ("Number of breaks compared: " + std::to_string(run.computed)).c_str(), 0);
    table->SetRowRule(row++);
    table->SetTextCharsAndFlags(0, row, "Statistic", 0);
    table->SetTextCharsAndFlags(1, row, "Value  ", kFlagNumber);
    table->SetTextCharsAndFlags(3, row++, "Prob.  ", kFlagNumber);
    table->SetRowRule(row++);
    // A missing statistic takes up no row, so a test without Wald statistics lists just the LR
    // ones.
    auto statisticRow = [&](const std::string& label, double value, double probability) {
        if (IsMissing(value)) return;
        table->SetTextCharsAndFlags(0, row, label.c_str(), 0);
        table->SetNumberSpecAndFlags(1, row, value, -9, kFlagNumber);
        table->SetNumberSpecAndFlags(3, row, probability, 6.4, kFlagNumber);
        ++row;
    };
    auto maxLabel = [&](const char* head, const Summary& s) {
        // The position of the maximum counts candidates, so u is added to reach its row.
        return std::string(head) + " (" +
               (s.at < 0 ? std::string() : CandidateLabel(run.rows[static_cast<size_t>(run.u + s.at)], dated)) + ")";
    };
    statisticRow(maxLabel("Maximum LR F-statistic", lr), lr.max, sup(lr, m));
    statisticRow(maxLabel("Maximum Wald F-statistic", wald), wald.max, sup(wald, 1));
    ++row;
    statisticRow("Exp LR F-statistic", lr.exp, expP(run.lr, lr, m));
    statisticRow("Exp Wald F-statistic", wald.exp, expP(run.wald, wald, 1));
    ++row;
    statisticRow("Ave LR F-statistic", lr.ave, ave(lr, m));
    statisticRow("Ave Wald F-statistic", wald.ave, ave(wald, 1));
    table->SetRowRule(row++);
    if (BreakHasMaNote(eq)) {
        table->WriteWrappedText(row, vstring("WARNING: the MA backcasts differ for the original and test equation. "
                                             "Under the null hypothesis, the impact of this difference vanishes "
                                             "asymptotically."));
        ++row;
    }
    table->SetTextCharsAndFlags(0, row++, "Note: probabilities calculated using Hansen's (1997) method", 0);
    SampleRuns runs;
    if (ReadSampleRuns(eq.sampleText, runs) && runs.runs.size() > 1) {
        table->WriteWrappedText(row, vstring("Warning: estimation sample is non-continuous (probabilities calculated "
                                             "assuming a continuous sample)"));
        ++row;
    }
    // An error left by reading the sample for the warning must not accompany a finished table.
    ClearError();
    // The table was created with more rows than it uses; those after the last note are hidden.
    table->HideRowsFrom(row);
    return table.release();
}
