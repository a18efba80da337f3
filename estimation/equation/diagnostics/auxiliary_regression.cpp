// Least squares of an auxiliary regression from blocked cross products and
// the untitled equation that carries its estimates.

#include "estimation/equation/diagnostics/auxiliary_regression.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/least_squares/linear_estimation.h"
#include "matrix/dense/lapack_blas.h"
#include "workfile/pages/workfile.h"

namespace {

// The status bar's words while a test regression runs over its rows.
constexpr char kProgressText[] = "Test regression: row ";

// A pivot of the scaled cross products at or below this share of its
// diagonal marks a term as a combination of the terms before it.
constexpr double kCollinearTolerance = 1e-11;

// The value of a term at a page observation; NA when a factor is missing
// (or, for zeroMissing terms, 0 and the interior flag).
double TermValue(const AuxiliaryRegression& spec, const AuxiliaryTerm& term, int t, int firstRow, bool& interior) {
    double value = 1.0;
    for (int factor : term.factors) {
        const std::vector<double>& column = spec.columns[static_cast<size_t>(factor)];
        const int at = t - term.lag;
        double x = at >= 0 && at < static_cast<int>(column.size()) ? column[static_cast<size_t>(at)] : NA;
        if (term.zeroMissing) {
            if (at < firstRow) {
                x = 0.0;
            } else if (IsMissing(x)) {
                interior = true;
                x = 0.0;
            }
        }
        if (IsMissing(x)) return NA;
        value *= x;
    }
    return value;
}

}  // namespace

bool FitAuxiliaryRegression(const AuxiliaryRegression& spec, AuxiliaryResult& result) {
    if (ErrorPending()) return false;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    const int k = static_cast<int>(spec.terms.size());
    const int m = k + 1;
    const std::vector<double>& dependent = spec.columns.front();
    const int firstRow = spec.candidateRows.empty() ? 0 : spec.candidateRows.front();

    // The rows: every value of the dependent variable and the terms a number.
    const std::vector<int>& candidates = spec.candidateRows;
    std::vector<char> usable(candidates.size());
    const bool weighted = !spec.rowWeights.empty();
    for (size_t r = 0; r < candidates.size(); ++r)
        usable[r] = !IsMissing(dependent[static_cast<size_t>(candidates[r])]) &&
                    (!weighted || !IsMissing(spec.rowWeights[static_cast<size_t>(candidates[r])]));
    for (const AuxiliaryTerm& term : spec.terms) {
        if (term.zeroMissing) continue;
        for (int factor : term.factors) {
            const std::vector<double>& column = spec.columns[static_cast<size_t>(factor)];
            for (size_t r = 0; r < candidates.size(); ++r) {
                const int at = candidates[r] - term.lag;
                if (usable[r] && (at < 0 || IsMissing(column[static_cast<size_t>(at)]))) usable[r] = 0;
            }
        }
    }
    std::vector<int> rows;
    rows.reserve(candidates.size());
    for (size_t r = 0; r < candidates.size(); ++r)
        if (usable[r]) rows.push_back(candidates[r]);
    // On millions of rows with many lags the passes below take a while:
    // their progress reports pump the messages, so that Ctrl-C or Esc stops
    // the test with its error and no table. The first pass also notes a
    // zero-filled lag missing inside the rows.
    bool interior = false;
    const int n = static_cast<int>(rows.size());
    if (n <= k) {
        SetError(kErrorInsufficientObservations);
        return false;
    }

    // Z'Z of Z = (y, x_1 .. x_k) a block of rows at a time, lower triangle,
    // column-major m x m.
    std::vector<double> cross(static_cast<size_t>(m) * m, 0.0);
    const int blockRows = std::max(1, std::min(n, (1 << 18) / m));
    std::vector<double> block(static_cast<size_t>(blockRows) * m);
    // The rows are known to hold every value, so a block multiplies the
    // factor columns straight; only zero-filled lags look again. The first
    // pass multiplies each row by its weight and notes interior gaps.
    auto fillBlock = [&](int start, int count, bool firstPass) {
        const int* at = rows.data() + start;
        for (int r = 0; r < count; ++r) block[static_cast<size_t>(r)] = dependent[static_cast<size_t>(at[r])];
        for (int j = 0; j < k; ++j) {
            double* out = block.data() + static_cast<size_t>(j + 1) * count;
            const AuxiliaryTerm& term = spec.terms[static_cast<size_t>(j)];
            if (term.zeroMissing) {
                bool unused = false;
                bool& noted = firstPass ? interior : unused;
                for (int r = 0; r < count; ++r) out[r] = TermValue(spec, term, at[r], firstRow, noted);
                continue;
            }
            std::fill(out, out + count, 1.0);
            for (int factor : term.factors) {
                const double* column = spec.columns[static_cast<size_t>(factor)].data() - term.lag;
                for (int r = 0; r < count; ++r) out[r] *= column[at[r]];
            }
        }
        if (weighted && firstPass)
            for (int j = 0; j < m; ++j) {
                double* out = block.data() + static_cast<size_t>(j) * count;
                for (int r = 0; r < count; ++r) out[r] *= spec.rowWeights[static_cast<size_t>(at[r])];
            }
    };
    // Both passes over the rows report how far they are, 2n rows in all; a
    // break stops the test with nothing made.
    long long progressNow = 0, progressLast = 0;
    const double passes = 2.0 * n;
    for (int start = 0; start < n; start += blockRows) {
        ReportWorkProgress(start, passes, progressNow, progressLast, kProgressText);
        if (ErrorPending()) return false;
        const int count = std::min(blockRows, n - start);
        fillBlock(start, count, true);
        const double one = 1.0;
        dsyrk_("L", "T", &m, &count, &one, block.data(), &count, &one, cross.data(), &m, 1, 1);
    }
    auto at = [&](int i, int j) { return cross[static_cast<size_t>(j) * m + i]; };  // i >= j

    // Cholesky of the scaled regressor block, a term whose pivot fails the
    // tolerance being dropped (or refused).
    std::vector<double> scale(static_cast<size_t>(k));
    for (int j = 0; j < k; ++j) {
        const double d = at(j + 1, j + 1);
        scale[static_cast<size_t>(j)] = d > 0 ? std::sqrt(d) : 0.0;
    }
    std::vector<int> kept;
    std::vector<double> factor(static_cast<size_t>(k) * k, 0.0);  // row-major, lower, kept x kept
    for (int j = 0; j < k; ++j) {
        const double dj = scale[static_cast<size_t>(j)];
        const int q = static_cast<int>(kept.size());
        std::vector<double> row(static_cast<size_t>(q) + 1);
        // Row q of the factor for the candidate term j.
        bool ok = dj > 0;
        if (ok) {
            for (int a = 0; a < q; ++a) {
                const int i = kept[static_cast<size_t>(a)];
                double s = at(j + 1, i + 1) / (dj * scale[static_cast<size_t>(i)]);
                for (int b = 0; b < a; ++b) s -= row[static_cast<size_t>(b)] * factor[static_cast<size_t>(a) * k + b];
                row[static_cast<size_t>(a)] = s / factor[static_cast<size_t>(a) * k + a];
            }
            double pivot = 1.0;
            for (int a = 0; a < q; ++a) pivot -= row[static_cast<size_t>(a)] * row[static_cast<size_t>(a)];
            ok = pivot > kCollinearTolerance;
            row[static_cast<size_t>(q)] = ok ? std::sqrt(pivot) : 0.0;
        }
        if (!ok) {
            if (!spec.dropCollinear) {
                SetError(kErrorNearSingular);
                return false;
            }
            continue;
        }
        for (int a = 0; a <= q; ++a) factor[static_cast<size_t>(q) * k + a] = row[static_cast<size_t>(a)];
        kept.push_back(j);
    }
    const int q = static_cast<int>(kept.size());
    if (q == 0) {
        SetError(kErrorNoCoefficients);
        return false;
    }

    // The inverse of the factor, then the scaled inverse cross products and
    // the coefficients.
    std::vector<double> inverseFactor(static_cast<size_t>(q) * q, 0.0);
    for (int c = 0; c < q; ++c) {
        inverseFactor[static_cast<size_t>(c) * q + c] = 1.0 / factor[static_cast<size_t>(c) * k + c];
        for (int r = c + 1; r < q; ++r) {
            double s = 0;
            for (int l = c; l < r; ++l)
                s -= factor[static_cast<size_t>(r) * k + l] * inverseFactor[static_cast<size_t>(l) * q + c];
            inverseFactor[static_cast<size_t>(r) * q + c] = s / factor[static_cast<size_t>(r) * k + r];
        }
    }
    std::vector<double> inverse(static_cast<size_t>(q) * q, 0.0);  // (S_kept)^-1 = L^-T L^-1
    for (int i = 0; i < q; ++i)
        for (int j = 0; j <= i; ++j) {
            double s = 0;
            for (int l = i; l < q; ++l)
                s += inverseFactor[static_cast<size_t>(l) * q + i] * inverseFactor[static_cast<size_t>(l) * q + j];
            inverse[static_cast<size_t>(i) * q + j] = inverse[static_cast<size_t>(j) * q + i] = s;
        }
    std::vector<double> b(static_cast<size_t>(q), 0.0);
    for (int i = 0; i < q; ++i) {
        double s = 0;
        for (int j = 0; j < q; ++j) {
            const int term = kept[static_cast<size_t>(j)];
            s += inverse[static_cast<size_t>(i) * q + j] * at(term + 1, 0) / scale[static_cast<size_t>(term)];
        }
        b[static_cast<size_t>(i)] = s / scale[static_cast<size_t>(kept[static_cast<size_t>(i)])];
    }

    // The residuals from the data again, never from the moments (of the
    // unweighted rows; the weighted ones are their weights times them).
    std::vector<double> y(static_cast<size_t>(n)), u(static_cast<size_t>(n)), w;
    if (weighted) w.resize(static_cast<size_t>(n));
    result.residuals.assign(static_cast<size_t>(page->ObservationCount()), NA);
    for (int start = 0; start < n; start += blockRows) {
        ReportWorkProgress(static_cast<double>(n) + start, passes, progressNow, progressLast, kProgressText);
        if (ErrorPending()) return false;
        const int count = std::min(blockRows, n - start);
        fillBlock(start, count, false);
        for (int r = 0; r < count; ++r) {
            double e = block[static_cast<size_t>(r)];
            y[static_cast<size_t>(start + r)] = e;
            for (int a = 0; a < q; ++a)
                e -= b[static_cast<size_t>(a)] * block[static_cast<size_t>(kept[static_cast<size_t>(a)] + 1) * count + r];
            u[static_cast<size_t>(start + r)] = e;
            const int t = rows[start + r];
            if (weighted) w[static_cast<size_t>(start + r)] = spec.rowWeights[static_cast<size_t>(t)];
            if (t < static_cast<int>(result.residuals.size()))
                result.residuals[static_cast<size_t>(t)] = weighted ? spec.rowWeights[static_cast<size_t>(t)] * e : e;
        }
    }

    auto eq = std::make_unique<Equation>();
    eq->fineMethod = eq->coarseMethod = kMethodLS;
    std::vector<std::string> names;
    std::string labels;
    for (int a = 0; a < q; ++a) labels += (a ? " " : "") + spec.terms[static_cast<size_t>(kept[static_cast<size_t>(a)])].label;
    {
        // The coefficient names of the kept terms.
        std::vector<std::string> all = SplitLabelWords(spec.coefficientNames);
        std::string text;
        for (int a = 0; a < q; ++a) {
            const size_t term = static_cast<size_t>(kept[static_cast<size_t>(a)]);
            text += (a ? " " : "") + (term < all.size() ? all[term] : "C(" + std::to_string(a + 1) + ")");
        }
        eq->coefficientListText = std::make_unique<std::string>(text);
    }
    eq->specification = spec.dependentName + " " + labels;
    eq->dependentText = std::make_unique<std::string>(spec.dependentName);
    eq->labelText = std::make_unique<std::string>(labels);
    eq->sampleText = spec.sampleText;
    eq->hasEquationTexts = true;

    int intercept = -1;
    for (int a = 0; a < q; ++a)
        if (spec.terms[static_cast<size_t>(kept[static_cast<size_t>(a)])].factors.empty()) {
            intercept = a;
            break;
        }
    auto estimates = std::make_unique<EqEstimates>(eq.get(), q);
    RegressionStatsInput input;
    input.dependent = y.data();
    input.residuals = u.data();
    input.observations = &rows;
    input.rows = n;
    input.coefficientCount = q;
    input.interceptIndex = intercept;
    input.method = kMethodLS;
    input.secondStageSSR = NA;
    input.weights = weighted ? w.data() : nullptr;
    ComputeRegressionStats(estimates->statistics, input);
    if (weighted) {
        input.weights = nullptr;
        input.unweightedSet = true;
        estimates->unweighted = std::make_unique<SummaryStatList>();
        ComputeRegressionStats(*estimates->unweighted, input);
    }
    if (ErrorPending()) return false;
    double ssr = 0;
    for (size_t r = 0; r < u.size(); ++r) {
        const double e = weighted ? w[r] * u[r] : u[r];
        ssr += e * e;
    }
    const double s2 = ssr / (n - q);
    if (!estimates->covariance.Allocate(q)) return false;
    for (int i = 0; i < q; ++i) {
        estimates->coefficients[static_cast<size_t>(i)] = b[static_cast<size_t>(i)];
        for (int j = 0; j <= i; ++j)
            *estimates->covariance.At(i, j) = s2 * inverse[static_cast<size_t>(i) * q + j] /
                                              (scale[static_cast<size_t>(kept[static_cast<size_t>(i)])] *
                                               scale[static_cast<size_t>(kept[static_cast<size_t>(j)])]);
    }

    // The sample lines as an estimation writes them: adjusted when the rows
    // do not span the sample's own bounds.
    const int first = spec.candidateRows.front(), last = spec.candidateRows.back();
    const bool adjusted = rows.front() != first || rows.back() != last || n != last - first + 1;
    const std::string span = page->FormatObsLabel(rows.front()) + " " + page->FormatObsLabel(rows.back());
    estimates->sampleText = span;
    estimates->SetSampleLine(0, (adjusted ? "Sample (adjusted): " : "Sample: ") + span);
    estimates->SetSampleLine(1, "Included observations: " + std::to_string(n) + (adjusted ? " after adjustments" : ""));
    estimates->estimationTime = std::time(nullptr);
    eq->estimates = std::move(estimates);
    eq->estimated = 1;

    result.equation = std::move(eq);
    result.droppedTerms = k - q;
    result.interiorMissing = interior;
    result.keptTerms = kept;
    return true;
}

std::string WeightSeriesName(const Equation& eq) {
    std::string weight = eq.options.Value("WEIGHT");
    if (weight.empty()) weight = eq.options.Value("W");
    return UpperAscii(weight);
}

bool SpecificationHasArmaTerms(const std::string& specification, bool* movingAverage) {
    bool arma = false, ma = false;
    for (const std::string& word : SplitLabelWords(UpperAscii(specification))) {
        const size_t open = word.find('(');
        if (open == std::string::npos) continue;
        const std::string name = word.substr(0, open);
        if (name == "AR" || name == "SAR") arma = true;
        if (name == "MA" || name == "SMA") arma = ma = true;
    }
    if (movingAverage) *movingAverage = ma;
    return arma;
}

bool ReadResidualTestData(Equation& eq, ResidualTestData& data) {
    if (ErrorPending()) return false;
    const bool list = SpecificationAssignmentSign(eq.specification) == std::string::npos;
    const bool arma = SpecificationHasArmaTerms(eq.specification, nullptr);
    data.linearList = list && !arma;
    data.armaList = list && arma;
    data.listRegressors.clear();
    data.listLabels.clear();
    int listConstant = -1;
    SavedCoefficients saved;
    eq.UpdateCoefs(2, &saved);
    {
        EqHandler handler(eq);
        if (!ErrorPending() && list && arma) {
            // The innovations regress on their derivatives in every
            // coefficient: those of the ARMA terms belong to the tests'
            // regressions as much as the regressors' do.
            if (handler.BuildArmaDesignMatrix(data.residuals, data.derivatives) &&
                handler.ListColumns(data.listRegressors, listConstant) && !data.listRegressors.empty())
                data.listRegressors.erase(data.listRegressors.begin());
        } else if (!ErrorPending() && handler.ComputeResiduals(data.residuals)) {
            std::vector<int> rows;
            for (size_t t = 0; t < data.residuals.size(); ++t)
                if (!IsMissing(data.residuals[t])) rows.push_back(static_cast<int>(t));
            handler.EstimationWeights(rows, data.weights);
            // A list's regressors are read as they stand; other
            // specifications regress on their derivatives.
            int intercept = -1;
            if (data.linearList && handler.ListColumns(data.derivatives, intercept) &&
                static_cast<int>(data.derivatives.size()) == handler.CoefficientCount() + 1) {
                data.derivatives.erase(data.derivatives.begin());
            } else if (!ErrorPending()) {
                data.linearList = false;
                if (handler.MakeDerivColumns(false, data.derivatives)) {
                    // Derivatives of the residual: those of the
                    // specification have the other sign.
                    for (std::vector<double>& column : data.derivatives)
                        for (double& x : column)
                            if (!IsMissing(x)) x = -x;
                }
            }
        }
    }
    Equation::RestoreCoefs(saved);
    if (ErrorPending()) return false;
    data.rows.clear();
    for (size_t t = 0; t < data.residuals.size(); ++t)
        if (!IsMissing(data.residuals[t])) data.rows.push_back(static_cast<int>(t));
    if (data.rows.empty()) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    const std::vector<std::string> labels = SplitLabelWords(eq.CoefficientLabelText(" ", false));
    if (listConstant >= 0 && listConstant < static_cast<int>(data.listRegressors.size()))
        data.listRegressors.erase(data.listRegressors.begin() + listConstant);
    for (size_t j = 0, label = 0; j < data.listRegressors.size(); ++j, ++label) {
        if (static_cast<int>(label) == listConstant) ++label;
        data.listLabels.push_back(label < labels.size() ? UpperAscii(labels[label]) : "C(" + std::to_string(label + 1) + ")");
    }
    data.labels.clear();
    data.constantIndex = -1;
    for (size_t j = 0; j < data.derivatives.size(); ++j) {
        std::string label = j < labels.size() ? UpperAscii(labels[j]) : "C(" + std::to_string(j + 1) + ")";
        if (data.linearList && label == "C" && data.constantIndex < 0) data.constantIndex = static_cast<int>(j);
        data.labels.push_back(label);
    }
    if (!data.linearList) {
        // Without a list of regressors the derivatives are named for what
        // they are, and a constant is one whose derivative is 1 throughout.
        for (size_t j = 0; j < data.derivatives.size(); ++j) {
            char name[32];
            std::snprintf(name, sizeof name, "GRADF_%02d", static_cast<int>(j + 1));
            data.labels[j] = name;
            // An AR term scales the constant's derivative by the AR
            // polynomial at one, which leaves it the same at every row.
            const double level = arma ? data.derivatives[j][static_cast<size_t>(data.rows.front())] : 1.0;
            bool constant = level != 0;
            for (int t : data.rows)
                if (data.derivatives[j][static_cast<size_t>(t)] != level) {
                    constant = false;
                    break;
                }
            if (constant && data.constantIndex < 0) data.constantIndex = static_cast<int>(j);
        }
    }
    data.hasConstant = arma ? listConstant >= 0 : data.constantIndex >= 0;
    return true;
}
