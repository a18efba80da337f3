// The estimation of a QREG equation: its options, data and start, the
// restricted fit, the option echo, the fit with its covariance, and the
// quantile statistics of the results.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/nobject.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/samples/sample.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/option_records.h"
#include "estimation/equation/quantile/quantile_bootstrap.h"
#include "estimation/equation/quantile/quantile_estimation.h"
#include "estimation/equation/quantile/quantile_fit.h"
#include "estimation/equation/quantile/quantile_simplex.h"
#include "matrix/objects/matrix_objects.h"
#include "numerics/kernels/kernel_functions.h"
#include "numerics/random/rnd_gen.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "workfile/pages/workfile.h"

namespace {

// Takes a quantile regression from option text to finished results. LoadQregSettings resolves the
// options, PrepareQuantileProblem copies the sample's data into plain column arrays, and
// EstimateQuantileReg drives both before it fits the constant-only model, picks a start, writes
// the option notes, calls FitQuantile and forms the chosen covariance. The least squares
// statistics are computed first and SetQuantileStatistics then deletes or overwrites those that
// don't apply, so that order matters. Failures travel as a pending error, which the steps test
// before they go on.
const char* const kCovarianceNames[] = {"Ordinary (IID)", "Huber Sandwich", "Bootstrap"};
// Indexed directly by the method code, like the other name tables here, so the order of the
// entries must follow the codes (0 residual, 1 XY-pair, 2 MCMB, 3 MCMB-A).
const char* const kBootstrapNames[] = {"Residual", "XY-pair", "MCMB", "MCMB-A"};
const char* const kBandwidthNames[] = {"Hall-Sheather", "Bofinger", "Chamberlain", "User-specified"};
const char* const kGeneratorNames[] = {"kn4", "mt4", "le", "kn", "mt"};

std::string Formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The whole text must be a number: "0.25" gives 0.25, while "0.25x" leaves the end pointer on the
// x and gives NA, as does an empty text.
double NumberOfText(const std::string& text) {
    if (text.empty()) return NA;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end && *end == '\0' ? value : NA;
}

// The mask keeps the low 31 bits, so a drawn seed lies in 0 to 2147483647 and can't collide with
// the -1 that stands for no seed.
long long DrawSeed() { return static_cast<long long>(MakeRandomSeed() & 0x7FFFFFFFu); }

// Compares the part before '=' in upper case, so "btseed=12" and a bare "BTSEED" both match the
// key "BTSEED". The key itself must be passed in upper case.
bool HasItemWithKey(const EquationOptions& options, const std::string& key) {
    for (const std::string& item : options.items) {
        std::string upper;
        for (char c : item.substr(0, item.find('='))) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper == key) return true;
    }
    return false;
}

// Takes the first empty slot and does not grow the list; when no slot is empty the options stay as
// they are.
void AppendItem(EquationOptions& options, const std::string& item) {
    for (std::string& slot : options.items)
        if (slot.empty()) {
            slot = item;
            return;
        }
}

}  // namespace

bool LoadQregSettings(const Equation& equation, QregOptionsTran& options, QregSettings& settings,
                      QregBootstrapSpec& bootstrap) {
    if (ErrorPending()) return false;
    options.Init();
    options.ParseOptions(equation.options);
    // Validation comes before any code is copied, because the codes later serve as indexes into
    // the name tables and select cases in the fit.
    if (ErrorPending() || !ValidateQregOptions(options, true)) return false;
    EqOptionsTran general;
    general.ParseIterationOptions(&equation.options);
    if (ErrorPending()) return false;
    settings.covariance = options.covariance;
    settings.sparsity = options.sparsity;
    settings.bandwidthMethod = options.bandwidth;
    settings.alpha = NumberOfText(options.bandwidthSizeText);
    // An absent or unreadable size falls back to 0.05, so the bandwidth formulas get a number. The
    // user bandwidth below has no such fallback and can stay NA.
    if (IsMissing(settings.alpha)) settings.alpha = 0.05;
    settings.userBandwidth = NumberOfText(options.userBandwidthText);
    settings.kernel = options.kernel;
    settings.quantileDefinition = options.quantileDefinition;
    settings.iterationLimit = general.Iterations().maxIterations;
    bootstrap.method = options.bootstrap.method;
    bootstrap.replications = options.bootstrap.GetReplications();
    bootstrap.generator = options.bootstrap.seed.generator;
    const long long seed = options.bootstrap.seed.GetSeed();
    // Translates the options' own no-seed marker into the -1 that QregBootstrapSpec uses.
    bootstrap.seed = seed == RngSeedOptions::kNoSeed ? -1 : seed;
    // The replications run under the same iteration limit as the main fit.
    bootstrap.iterationLimit = settings.iterationLimit;
    return true;
}

// Fills problem, rows, interceptIndex and dependent together and returns false with an error
// pending when the equation has ARMA terms, no coefficients or no usable rows. The outputs are
// meaningful only after true.
bool EqHandler::PrepareQuantileProblem(QregProblem& problem, std::vector<int>& rows, int& interceptIndex,
                                       std::vector<double>& dependent, const char* nonlinearSubject) {
    if (ErrorPending()) return false;
    if (HasArmaTerms() || formulaArma_) {
        SetError(kErrorArmaNotInProcedure);
        return false;
    }
    if (coefficientCount_ == 0) {
        SetError(kErrorNoCoefficients);
        return false;
    }
    LinearFitData data;
    // An equation given by formula needs its sample evaluated here, and nonlinearSubject goes
    // along to its preparation; a list equation takes the other path.
    if (formula_) {
        sample estimationSample(page_, sampleText_.c_str());
        if (ErrorPending()) return false;
        if (!PrepareIndexFormulaData(data, rows, estimationSample, nonlinearSubject)) return false;
    } else if (!PrepareData(data, rows)) {
        return false;
    }
    const int n = static_cast<int>(rows.size());
    if (n == 0) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    // Column 0 holds the dependent variable and the regressors follow, which is why k is one less
    // than the column count and regressor j is read from column j + 1.
    const DesignColumns z = data.Design();
    problem.n = n;
    problem.k = z.Count() - 1;
    problem.y.resize(static_cast<size_t>(n));
    problem.x.resize(static_cast<size_t>(n) * static_cast<size_t>(problem.k));
    dependent.resize(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        problem.y[static_cast<size_t>(r)] = z(r, 0);
        // The solver works on column 0 as it stands, while the statistics need the dependent
        // variable with its offset added back: a value of 3 with an offset of 2 is reported as 5.
        dependent[static_cast<size_t>(r)] = z(r, 0) + (data.offset.empty() ? 0.0 : data.offset[static_cast<size_t>(r)]);
        // Stored a column at a time: with n = 100, row 5 of regressor 2 sits at 205.
        for (int j = 0; j < problem.k; ++j) problem.x[static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(r)] = z(r, j + 1);
    }
    // An empty vector is the mark of an unweighted problem; the estimation below tests for that,
    // so weights left from an earlier use must go.
    problem.weights.clear();
    if (data.weights.length > 0)
        for (int r = 0; r < n; ++r) problem.weights.push_back(data.weights[r]);
    interceptIndex = data.interceptIndex;
    return true;
}

void EqHandler::EstimateQuantileReg() {
    if (ErrorPending()) return;
    Equation& eq = equation_;
    QregOptionsTran options;
    QregSettings settings;
    QregBootstrapSpec bootstrap;
    if (!LoadQregSettings(eq, options, settings, bootstrap)) return;
    QregProblem problem;
    std::vector<int> rows;
    std::vector<double> dependent;
    int interceptIndex = -1;
    if (!PrepareQuantileProblem(problem, rows, interceptIndex, dependent,
                                "Unable to estimate quantile regression: Specification"))
        return;
    const int n = problem.n, k = problem.k;
    const double tau = NumberOfText(options.quantileText);

    // A drawn seed and the generator go into the options, so that
    // re-estimation repeats the draws.
    if (settings.covariance == 2) {
        // The seed must be settled before it is read back, written into the options and handed to
        // the spec, so that all three hold the same number.
        options.bootstrap.seed.EnsureSeed(DrawSeed);
        bootstrap.seed = options.bootstrap.seed.GetSeed();
        // An item that is already there is left alone; only what the user did not give is added.
        if (!HasItemWithKey(eq.options, "BTRNG"))
            AppendItem(eq.options, "BTRNG=" + UpperAscii(kGeneratorNames[bootstrap.generator]));
        if (!HasItemWithKey(eq.options, "BTSEED")) AppendItem(eq.options, "BTSEED=" + std::to_string(bootstrap.seed));
        // Needs n and k, so it can't be resolved in LoadQregSettings, which runs before the data
        // are loaded.
        bootstrap.sampleSize = options.bootstrap.GetSampleSize(n, k);
    }

    // The restricted fit: the constant alone, unweighted and weighted.
    std::vector<double> ones(static_cast<size_t>(n), 1.0);
    std::vector<int> work(static_cast<size_t>(n));
    double quantile = NA, restricted = NA, unweightedQuantile = NA;
    // With a column of ones as the only regressor, the fitted coefficient is the tau-quantile of
    // the dependent variable, and the objective at that point is the restricted value used for the
    // pseudo R-squared.
    QregConstantOnlySolver(&quantile, problem.y.data(), ones.data(), n, work.data(), tau);
    restricted = QregObjectiveAt(nullptr, nullptr, problem.y.data(), ones.data(), false, nullptr, n, tau, quantile);
    if (!problem.weights.empty()) {
        // Saved before the weighted solve overwrites quantile; it is reported later among the
        // unweighted statistics.
        unweightedQuantile = quantile;
        std::vector<double> wy(static_cast<size_t>(n));
        // Weighting turns the constant-only model into a regression of W(i) y on the weights
        // themselves, so the weights replace the column of ones in both calls below.
        for (int i = 0; i < n; ++i) wy[static_cast<size_t>(i)] = problem.W(i) * problem.y[static_cast<size_t>(i)];
        QregConstantOnlySolver(&quantile, wy.data(), problem.weights.data(), n, work.data(), tau);
        restricted = QregObjectiveAt(nullptr, nullptr, wy.data(), problem.weights.data(), false, nullptr, n, tau, quantile);
    }

    // Start: zeros, a fraction of least squares ("S=x"), or the current
    // coefficient values (a bare "S").
    qreg_results results(k, tau);
    // The constructor leaves the coefficients NA, so zeros are put in as the default start; they
    // remain wherever the cases below supply nothing.
    results.coefficients.assign(static_cast<size_t>(k), 0.0);
    if (eq.options.Has("S")) {
        const std::string text = eq.options.Value("S");
        // A bare "S" is coded as -1 and leads to the stored coefficient values. "S=0.5" gives half
        // of least squares and "S=0" keeps the zeros.
        double fraction = text.empty() ? -1.0 : NumberOfText(text);
        // A negative or unreadable number counts as 1, the full least squares start. The test on
        // text keeps the -1 of a bare "S" out of this rule.
        if (IsMissing(fraction) || (fraction < 0 && !text.empty())) fraction = 1.0;
        if (fraction > 1.0) fraction = 1.0;
        if (fraction < 0) {
            auto* c = page_ ? dynamic_cast<nvMatrix*>(page_->FindObject("C", 0, false)) : nullptr;
            // A failed lookup of C is no reason to stop: the error is dropped and the start stays
            // at zeros.
            if (ErrorPending()) ClearError();
            // Stops at the shorter of k and the length of C; coefficients past its end keep zero.
            for (int j = 0; c && j < k && j < c->GetRowCount(); ++j) {
                const double v = c->Data()[j];
                results.coefficients[static_cast<size_t>(j)] = IsMissing(v) ? 0.0 : v;
            }
        } else if (fraction > 0) {
            LinearFitData start;
            if (start.design.Allocate(n, k + 1, CrtMatrixAllocator)) {
                for (int r = 0; r < n; ++r) {
                    start.design(r, 0) = problem.y[static_cast<size_t>(r)];
                    for (int j = 0; j < k; ++j) start.design(r, j + 1) = problem.X(r, j);
                }
                LinearFit fit;
                // With fraction 0.5, a least squares estimate of 4 starts the solver at 2. If
                // least squares fails, its error is cleared and the zeros stay, since a start is
                // only a convenience for the simplex.
                if (EstimateLinearFit(start, fit))
                    for (int j = 0; j < k; ++j) results.coefficients[static_cast<size_t>(j)] = fraction * fit.coefficients[j];
                else
                    ClearError();
            }
        }
    }

    // The option echo.
    LinearFit fit;
    // Computed here for the note only. FitQuantile calls the same function with the same settings,
    // tau and n, so the bandwidth shown is the one used.
    const double h = SettingsBandwidth(settings, tau, n);
    fit.notes.push_back(std::string(kCovarianceNames[settings.covariance]) + " Standard Errors & Covariance");
    if (settings.covariance == 2) {
        std::string line = std::string("Bootstrap method: ") + kBootstrapNames[bootstrap.method] +
                           ", reps=" + std::to_string(bootstrap.replications) + ", rng=" +
                           kGeneratorNames[bootstrap.generator] + ", seed=" + std::to_string(bootstrap.seed);
        // The row count is worth a mention only for XY-pair resampling with a size other than the
        // n rows of the sample.
        if (bootstrap.method == kQregPair && bootstrap.sampleSize != n)
            line += ", obs=" + std::to_string(bootstrap.sampleSize);
        fit.notes.push_back(line);
    }
    fit.notes.push_back(std::string("Sparsity method: ") +
                        (settings.sparsity == 0   ? std::string("Siddiqui using fitted quantiles")
                         : settings.sparsity == 1 ? std::string("Kernel (") + KernelName(settings.kernel) + ") using residuals"
                                                  : std::string("Siddiqui using residuals")));
    std::string bandwidthLine = std::string("Bandwidth method: ") + kBandwidthNames[settings.bandwidthMethod];
    // Alpha enters the Hall-Sheather and Chamberlain formulas but not Bofinger's, and the default
    // 0.05 goes unmentioned.
    if ((settings.bandwidthMethod == 0 || settings.bandwidthMethod == 2) && settings.alpha != 0.05)
        bandwidthLine += ", alpha=" + Formatted("%.3g", settings.alpha);
    bandwidthLine += ", bw=" + Formatted("%.5g", h);
    fit.notes.push_back(bandwidthLine);
    // With SHOWOPTS, the tolerance and where the solver started.
    EqOptionsTran general;
    general.ParseIterationOptions(&eq.options);
    // Must come before FitQuantile, which replaces the start in results.coefficients with the
    // estimates.
    if (general.display) {
        fit.notes.push_back("Estimation settings: tol=" + Formatted("%.8g", general.Iterations().tolerance));
        std::vector<std::string> names = CoefficientNames();
        std::string line = "Initial Values: ";
        for (int j = 0; j < k; ++j) {
            // Names are used only when there is one for each coefficient; otherwise all of them
            // fall back to C(1), C(2) and so on.
            const std::string name = static_cast<int>(names.size()) == k ? names[static_cast<size_t>(j)]
                                                                          : "C(" + std::to_string(j + 1) + ")";
            line += (j ? ", " : "") + name + "=" + Formatted("%.8g", results.coefficients[static_cast<size_t>(j)]);
        }
        fit.notes.push_back(line);
    }

    std::vector<double> residuals;
    // results carries the start in and the estimates out. Residuals come back multiplied by W(i),
    // with exact zeros on the basis rows.
    FitQuantile(results, residuals, problem, settings, true);
    if (ErrorPending()) return;

    // The covariance, when the fit has full rank.
    std::vector<double> covariance(static_cast<size_t>(k) * static_cast<size_t>(k), NA);
    int valid = -1;
    Matrix* drawsMatrix = nullptr;
    if (results.rank == k) {
        if (settings.covariance == 0) {
            if (!IidQregCovariance(covariance, results, problem)) return;
        } else if (settings.covariance == 1) {
            ShowStatusText("Computing sandwich estimator of coefficient covariance...");
            SandwichQregCovariance(covariance, results, problem);
        } else {
            QregDraws draws;
            if (!options.bootstrap.outputName.empty()) {
                const std::string name = UpperAscii(options.bootstrap.outputName);
                nobject* existing = page_->FindObject(name.c_str(), 0, false);
                if (ErrorPending()) ClearError();
                drawsMatrix = dynamic_cast<Matrix*>(existing);
                // A Vector is turned down even if it also passes the cast to Matrix, and so is an
                // object of another type, so a name in use for something else is not overwritten.
                if (existing && (!drawsMatrix || dynamic_cast<Vector*>(existing))) {
                    SetErrorWithChars(kErrorDifferentType, name.c_str(), "");
                    return;
                }
                if (!drawsMatrix) {
                    drawsMatrix = dynamic_cast<Matrix*>(FinishNewObject(new Matrix(bootstrap.replications, k),
                                                                        name.c_str(), false, false, nullptr, nullptr,
                                                                        false));
                    if (!drawsMatrix || ErrorPending()) return;
                }
                // Also run for an existing matrix, which may have the shape of an earlier
                // bootstrap. It must come before Data() is taken, as the draws keep a raw pointer
                // into the storage.
                drawsMatrix->Resize(bootstrap.replications, k, NA, false);
                if (ErrorPending()) return;
                // k rows stored a column at a time: replication r is column r.
                draws = QregDraws{drawsMatrix->Data(), k, 1};
            }
            ShowStatusText("Bootstrapping coefficient covariances...");
            valid = BootstrapQregCovariance(covariance, bootstrap, results, residuals, problem, draws);
            // A break ends the command: the estimate is not finished.
            if (ErrorPending()) return;
            // Reached only after the replications ended without a pending error.
            if (drawsMatrix) drawsMatrix->MarkModified();
        }
    }

    // Notes and statistics.
    for (const std::string& note : QregStatusNotes(results, k)) fit.notes.push_back(note);
    if (settings.covariance == 2 && results.rank == k) {
        const std::string warning = QregBootstrapWarning(valid, bootstrap.replications);
        if (!warning.empty()) fit.notes.push_back(warning);
    }

    fit.coefficients.Allocate(k, CrtMatrixAllocator);
    for (int j = 0; j < k; ++j) fit.coefficients[j] = results.coefficients[static_cast<size_t>(j)];
    // Only the entries with i >= j are copied, from column j of the full k x k array.
    fit.covariance.Allocate(k, CrtMatrixAllocator);
    for (int j = 0; j < k; ++j)
        for (int i = j; i < k; ++i) *fit.covariance.At(i, j) = covariance[static_cast<size_t>(j) * static_cast<size_t>(k) + static_cast<size_t>(i)];
    fit.residuals.Allocate(n, CrtMatrixAllocator);
    std::vector<double> plain(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        fit.residuals[i] = residuals[static_cast<size_t>(i)];
        double xb = 0.0;
        for (int j = 0; j < k; ++j) xb += problem.X(i, j) * results.coefficients[static_cast<size_t>(j)];
        // Plain y - xb, without W(i) and without the zeros forced on basis rows, because the
        // statistics call receives the weights separately.
        plain[static_cast<size_t>(i)] = problem.y[static_cast<size_t>(i)] - xb;
    }
    RegressionStatsInput input;
    input.dependent = dependent.data();
    input.residuals = plain.data();
    input.weights = problem.weights.empty() ? nullptr : problem.weights.data();
    input.observations = &rows;
    input.rows = n;
    input.coefficientCount = k;
    input.interceptIndex = interceptIndex;
    input.method = kMethodLS;
    input.secondStageSSR = NA;
    ComputeRegressionStats(fit.statistics, input);
    // Has to follow ComputeRegressionStats, whose least squares entries it removes or replaces.
    SetQuantileStatistics(fit.statistics, results, quantile, restricted, n, interceptIndex >= 0);
    if (!problem.weights.empty()) {
        input.unweightedSet = true;
        ComputeRegressionStats(fit.unweightedStatistics, input);
        fit.hasUnweighted = true;
        // The second, unweighted set keeps only what remains after these codes are dropped, plus
        // the quantile found before weighting.
        for (int code : {6, 11, 4, 10, 12, 0, 2, 5, 7, 8, 9}) fit.unweightedStatistics.RemoveStat(code);
        fit.unweightedStatistics.SetStat(unweightedQuantile, 108);
    }
    ClearStatusText();
    FinishResults(fit, rows);
}

// With S = 30 and R = 40 the pseudo R-squared is 1 - 30/40 = 0.25; with n = 101 and rank 3 the
// adjusted form is 1 - 30 * 100 / (40 * 98), about 0.235.
void SetQuantileStatistics(SummaryStatList& list, const qreg_results& results, double quantile, double restricted,
                           int n, bool hasIntercept) {
    // Least squares' own measures of fit mean nothing for this objective.
    for (int code : {6, 11, 10, 12, 5, 7, 8, 9}) list.RemoveStat(code);
    const double s = results.objective, r = restricted, sparsity = results.sparsity, tau = results.tau;
    const int rank = results.rank;
    const bool present = !IsMissing(s) && !IsMissing(r);
    list.SetStat(present && r != 0.0 ? 1.0 - s / r : NA, 0, 109);
    // Needs a positive restricted objective and more rows than the rank; otherwise the adjusted
    // figure is NA.
    list.SetStat(present && r > 0.0 && n - rank > 0 ? 1.0 - s * (n - 1) / (r * (n - rank)) : NA, 2);
    list.SetStat(s, 113);
    list.SetStat(quantile, 108);
    list.SetStat(r, 114);
    list.SetStat(sparsity, 112);
    list.SetStat(rank, 115);
    // Both are cleared first, so that the list holds no quasi-LR figure when one of the conditions
    // below fails.
    list.RemoveStat(110);
    list.RemoveStat(111);
    if (hasIntercept && present && !IsMissing(sparsity)) {
        // For S = 30, R = 40, tau = 0.5 and sparsity 2 this is 20 / (0.25 * 2) = 40.
        const double qlr = 2.0 * (r - s) / (tau * (1.0 - tau) * sparsity);
        // The chi-square has rank - 1 degrees of freedom, so a rank of 1 leaves nothing to test.
        if (!IsMissing(qlr) && qlr > 0.0 && rank > 1) {
            list.SetStat(qlr, 110);
            list.SetStat(ChiSquareProb(qlr, rank - 1), 111);
        }
    }
}
