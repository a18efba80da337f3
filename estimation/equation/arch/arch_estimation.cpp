// The ARCH estimation run of an equation: its rows (a list or formula mean,
// ARMA terms, variance regressors), the starting values, the iterations
// on the likelihood of arch_model.h, the covariance, the statistics and the
// notes that write out the variance equation; and the conditional
// variances, forecasts and scores of an estimated equation.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "estimation/equation/arch/arch_likelihood.h"
#include "estimation/equation/arch/arch_model.h"
#include "estimation/equation/arma/arma_struct.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/information_criteria.h"
#include "estimation/equation/core/iterative_optimizer.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/option_records.h"
#include "estimation/equation/core/specification_derivatives.h"
#include "estimation/equation/least_squares/linear_estimation.h"
#include "expr/eval/rpn_equation.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/pages/workfile.h"

namespace {

ArchErrorKind ErrorKindOf(int fine) {
    return fine == kMethodArchStudentT ? ArchErrorKind::kStudentT
           : fine == kMethodArchGed    ? ArchErrorKind::kGed
                                       : ArchErrorKind::kNormal;
}

std::string FormatG12(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

}  // namespace

// The starting values of the variance block, the PARCH power and the
// distribution parameter from the residual mean square: v = 0.4 / ((q + p)
// c + 6) (c 2 for the component model, else 1) for every term of the block
// up to the last GARCH one; then beta_1 = 12 v, alpha_1 = 3 v and omega (1
// - (p + 6) v) sigma2, or sigma2 itself when a power or distribution
// parameter follows; the component model rho 0.5, beta 0.4 v, omega
// sigma2 and its permanent regressors 0; EGARCH log sigma2 and 0.01. The
// regressors' coefficients start at 0, the power at 2, nu at 20, the GED
// parameter at 2.
std::vector<double> ArchVarianceStartingValues(const ArchSpec& spec, int fine, double sigma2) {
    const int block = spec.VarianceCoefficients();
    const bool parameter = fine != kMethodArchNormal && fine != kMethodArch && !spec.fixedParameter;
    const bool power = spec.EstimatedPower();
    std::vector<double> start(static_cast<size_t>(block + (power ? 1 : 0) + (parameter ? 1 : 0)), 0.0);
    if (parameter) start.back() = fine == kMethodArchStudentT ? 20.0 : 2.0;
    if (power) start[static_cast<size_t>(block)] = 2.0;
    const int lastGarch = block - spec.m - 1;
    if (spec.model == 1) {
        start[0] = std::log(sigma2);
        for (int i = 1; i <= lastGarch; ++i) start[static_cast<size_t>(i)] = 0.01;
        return start;
    }
    const double v = 0.4 / ((spec.q + spec.p) * (spec.model == 2 ? 2 : 1) + 6);
    for (int i = 1; i <= lastGarch; ++i) start[static_cast<size_t>(i)] = v;
    if (spec.model == 2) {
        for (int l = 0; l < spec.mp; ++l) start[static_cast<size_t>(3 + l)] = 0.0;
        start[1] = 0.5;
        start[static_cast<size_t>(spec.ComponentAlpha() + 1 + (spec.r > 0 ? 1 : 0))] = 0.4 * v;
        start[0] = sigma2;
        return start;
    }
    if (spec.p >= 1) start[static_cast<size_t>(1 + spec.q + spec.PairedOrder())] = 12 * v;
    if (spec.q >= 1) start[1] = 3 * v;
    start[0] = parameter || power ? sigma2 : (1 - (spec.p + 6) * v) * sigma2;
    // IGARCH and variance targeting estimate neither omega nor (IGARCH)
    // beta_p, so beta_1 starts at 12 v only where it is estimated.
    if (spec.integrated) start.erase(start.begin() + 1 + spec.q + spec.r + spec.p - 1);
    if (spec.Restricted()) start.erase(start.begin());
    return start;
}

// The data of one ARCH run and a formula mean equation over its rows
// (named where the handler takes them).

struct ArchRun {
    ArchSpec spec;
    std::vector<std::vector<double>> columns;
    std::vector<const double*> pointers;
    // The variance regressors by page observation, as written, and their
    // first row.
    std::vector<std::vector<double>> varianceColumns;
    std::vector<std::string> varianceNames;
    std::vector<const double*> variancePointers;
    std::vector<int> rows;
    int interceptIndex = -1;
    // The mean equation's ARMA terms (null without).
    std::unique_ptr<ARMAstruct> arma;
};

// A formula mean equation over its rows: the coefficient cells it reads,
// the dependent values and the formula; Residuals writes the coefficients
// into their cells and evaluates y - f(b) at the rows.
// With AR terms the cells end with the AR coefficients' and the residuals
// are r_t - sum_s phi_s r_(t - lag_s) of r = y - f(b), the formula being
// evaluated over the rows from the largest lag before the first one on
// (lagRows, with the dependent values lagDependent there).
struct FormulaMean {
    RPNequation* formula = nullptr;
    std::vector<double*> cells;
    std::vector<int> rows;
    std::vector<double> dependent;
    std::vector<double> fitted;
    std::vector<int> arLags;
    std::vector<int> lagRows;
    std::vector<double> lagDependent;
    void Residuals(const double* b, double* e) {
        for (size_t j = 0; j < cells.size(); ++j) *cells[j] = b[j];
        if (!arLags.empty()) {
            ArResiduals(b, e);
            return;
        }
        fitted.assign(rows.size(), NA);
        // A row where the formula fails is missing, and so the likelihood.
        if (!EvaluateFormulaAtRows(*formula, rows, fitted.data()) && ErrorPending() && IsEvaluationFailure(ErrorCode()))
            ClearError();
        for (size_t r = 0; r < rows.size(); ++r)
            e[r] = IsMissing(fitted[r]) || IsMissing(dependent[r]) ? NA : dependent[r] - fitted[r];
    }
    void ArResiduals(const double* b, double* e) {
        fitted.assign(lagRows.size(), NA);
        if (!EvaluateFormulaAtRows(*formula, lagRows, fitted.data()) && ErrorPending() && IsEvaluationFailure(ErrorCode()))
            ClearError();
        const size_t first = cells.size() - arLags.size();
        const size_t span = lagRows.size() - rows.size();
        for (size_t r = 0; r < rows.size(); ++r) {
            const size_t at = r + span;
            double u = lagDependent[at] - fitted[at];
            for (size_t s = 0; s < arLags.size(); ++s) {
                const size_t lagged = at - static_cast<size_t>(arLags[s]);
                u -= b[first + s] * (lagDependent[lagged] - fitted[lagged]);
            }
            e[r] = IsMissing(u) ? NA : u;
        }
    }
};

// Nonlinear least squares of a formula mean equation for its starting
// values: Marquardt steps on central differences of the formula.
namespace {

class FormulaStartModel : public OptimizerClient {
public:
    explicit FormulaStartModel(FormulaMean& mean) : mean_(mean) {
        e_.assign(mean.rows.size(), 0.0);
        columns_.assign(mean.cells.size(), std::vector<double>(mean.rows.size(), 0.0));
    }
    std::vector<double*> Parameters() override { return mean_.cells; }
    void ReportMessage(const std::string& text) override { messages.push_back(text); }
    double Objective(double* value) {
        std::vector<double> b;
        for (double* cell : mean_.cells) b.push_back(*cell);
        mean_.Residuals(b.data(), e_.data());
        double ssr = 0.0;
        for (double v : e_) ssr += v * v;
        *value = std::isfinite(ssr) ? -ssr : NA;
        return ssr;
    }
    void Fill(BorderedMatrix& m) {
        double unused = 0.0;
        Objective(&unused);
        const size_t k = columns_.size(), n = e_.size();
        if (!mean_.arLags.empty()) {
            // The columns of the AR-filtered residuals by central
            // differences: -(e(b + h) - e(b - h)) / 2h.
            std::vector<double> b, up(n), down(n);
            for (double* cell : mean_.cells) b.push_back(*cell);
            for (size_t j = 0; j < k; ++j) {
                const double saved = b[j], h = std::max(std::fabs(saved) * 1e-5, 1e-9);
                b[j] = saved + h;
                mean_.Residuals(b.data(), up.data());
                b[j] = saved - h;
                mean_.Residuals(b.data(), down.data());
                b[j] = saved;
                for (size_t r = 0; r < n; ++r) {
                    columns_[j][r] = -(up[r] - down[r]) / (2 * h);
                    if (IsMissing(columns_[j][r])) failed = true;
                }
            }
            mean_.Residuals(b.data(), e_.data());
            if (failed) return;
        }
        for (size_t j = 0; j < k && mean_.arLags.empty(); ++j) {
            double& c = *mean_.cells[j];
            const double h = std::max(std::fabs(c) * 1e-5, 1e-9);
            if (!NumericDerivativeColumn(*mean_.formula, c, mean_.rows, h, true, columns_[j].data())) {
                if (ErrorPending() && IsEvaluationFailure(ErrorCode())) ClearError();
                failed = true;
                return;
            }
        }
        failed = false;
        auto dot = [n](const std::vector<double>& a, const std::vector<double>& b) {
            double sum = 0.0;
            for (size_t r = 0; r < n; ++r) sum += a[r] * b[r];
            return sum;
        };
        m(0, 0) = dot(e_, e_);
        for (size_t i = 0; i < k; ++i) {
            m(static_cast<int>(i) + 1, 0) = dot(columns_[i], e_);
            for (size_t j = 0; j <= i; ++j) m(static_cast<int>(i) + 1, static_cast<int>(j) + 1) = dot(columns_[i], columns_[j]);
        }
    }
    std::vector<std::string> messages;
    bool failed = false;
    IterativeOptimizer* optimizer = nullptr;

private:
    FormulaMean& mean_;
    std::vector<double> e_;
    std::vector<std::vector<double>> columns_;
};

// The rows of a formula mean equation that the variance regressors leave
// (they must be present too), kept in the formula's own record.
void KeepFormulaRowsWithRegressors(ArchRun& run, FormulaMean& mean) {
    std::vector<int> rows;
    std::vector<double> dependent;
    for (size_t r = 0; r < mean.rows.size(); ++r) {
        const int t = mean.rows[r];
        bool present = true;
        for (const auto& column : run.varianceColumns) present = present && !IsMissing(column[static_cast<size_t>(t)]);
        if (!present) continue;
        rows.push_back(t);
        dependent.push_back(mean.dependent[r]);
    }
    mean.rows = rows;
    mean.dependent = std::move(dependent);
    run.rows = std::move(rows);
}

// A formula mean with AR terms keeps the rows whose every AR lag has the
// dependent variable and the formula (at the current coefficients), and
// reads those from the largest lag before its first row on. cells gain the
// AR coefficients' cells.
bool KeepFormulaRowsWithArLags(RPNequation& dependentFormula, const std::vector<int>& lags,
                               const std::vector<double*>& arCells, ArchRun& run, FormulaMean& mean) {
    if (lags.empty()) return true;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    const int count = page ? page->ObservationCount() : 0;
    std::vector<int> every(static_cast<size_t>(count));
    for (int t = 0; t < count; ++t) every[static_cast<size_t>(t)] = t;
    std::vector<double> y(static_cast<size_t>(count), NA), f(static_cast<size_t>(count), NA);
    EvaluateFormulaAtRows(dependentFormula, every, y.data());
    EvaluateFormulaAtRows(*mean.formula, every, f.data());
    if (ErrorPending()) {
        if (!IsEvaluationFailure(ErrorCode())) return false;
        ClearError();
    }
    std::vector<int> rows;
    std::vector<double> dependent;
    for (size_t r = 0; r < mean.rows.size(); ++r) {
        bool lagged = true;
        for (int lag : lags) {
            const int t = mean.rows[r] - lag;
            lagged = lagged && t >= 0 && !IsMissing(y[static_cast<size_t>(t)]) && !IsMissing(f[static_cast<size_t>(t)]);
        }
        if (!lagged) continue;
        rows.push_back(mean.rows[r]);
        dependent.push_back(mean.dependent[r]);
    }
    mean.rows = rows;
    mean.dependent = std::move(dependent);
    run.rows = std::move(rows);
    mean.arLags = lags;
    mean.cells.insert(mean.cells.end(), arCells.begin(), arCells.end());
    mean.lagRows.clear();
    mean.lagDependent.clear();
    if (mean.rows.empty()) return true;
    const int largest = *std::max_element(lags.begin(), lags.end());
    for (int t = mean.rows.front() - largest; t <= mean.rows.back(); ++t) {
        mean.lagRows.push_back(t);
        mean.lagDependent.push_back(y[static_cast<size_t>(t)]);
    }
    return true;
}

// The first variance coefficient's number after a formula's coefficients:
// one above the largest number in brackets among their names.
int FirstVarianceNumber(const std::vector<std::string>& names) {
    int largest = 0;
    for (const std::string& name : names) {
        const size_t open = name.find('(');
        if (open == std::string::npos) continue;
        largest = std::max(largest, std::atoi(name.c_str() + open + 1));
    }
    return largest + 1;
}

// With ARMA terms a row needs the mean data at every AR lag of it as well:
// the rows start the largest AR lag after the first one with data.
void KeepRowsWithArLags(ArchRun& run) {
    if (!run.arma || run.arma->ArSlots() == 0) return;
    std::vector<char> present(run.columns.empty() ? 0 : run.columns[0].size(), 1);
    for (const auto& column : run.columns)
        for (size_t t = 0; t < column.size(); ++t)
            if (IsMissing(column[t])) present[t] = 0;
    std::vector<int> kept;
    for (int t : run.rows) {
        bool lagged = true;
        for (int slot = 0; slot < run.arma->ArSlots() && lagged; ++slot) {
            const int from = t - run.arma->Lag(slot);
            lagged = from >= 0 && present[static_cast<size_t>(from)];
        }
        if (lagged) kept.push_back(t);
    }
    run.rows = std::move(kept);
}

// The MA note of an estimation: the observations the backcast pre-sample
// innovations stand for, or OFF (with the reason when the roots were too
// large).
std::string MaBackcastNote(const ARMAstruct& arma, workfile& page, int first) {
    std::string note = "MA Backcast: ";
    const int q = arma.LargestMaLag();
    if (arma.BackcastInEffect()) {
        note += first - q >= 0 ? page.FormatObsLabel(first - q) : std::to_string(first - q + 1);
        if (q > 1) note += " " + (first - 1 >= 0 ? page.FormatObsLabel(first - 1) : std::to_string(first));
    } else {
        note += "OFF";
        if (arma.RootsTooLarge()) note += " (Roots of MA process too large)";
    }
    return note;
}

// The variance regressors of the equation's variance specification (its
// words but C), each series or expression evaluated over the page; their
// number goes into the specification. False with the error pending.
bool ReadVarianceRegressors(const Equation& equation, ArchRun& run) {
    run.varianceColumns.clear();
    run.varianceNames.clear();
    run.variancePointers.clear();
    run.spec.m = 0;
    run.spec.mp = 0;
    int permanent = -1;
    if (!equation.varianceSpecification) return true;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    const int count = page ? page->ObservationCount() : 0;
    // An "@" standing alone ends the component model's permanent
    // regressors; the other models read up to it.
    const std::string& text = *equation.varianceSpecification;
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const bool marker = text[i] == '@' && (i == 0 || text[i - 1] == ' ') && (i + 1 == text.size() || text[i + 1] == ' ');
        if (marker) parts.emplace_back();
        else parts.back() += text[i];
    }
    if (parts.size() > 1 && run.spec.model == 2) parts.resize(2);
    else parts.resize(1);
    for (size_t part = 0; part < parts.size(); ++part) {
        if (part == 1) permanent = static_cast<int>(run.varianceNames.size());
        command words(parts[part].c_str());
        words.ResetCursor();
        while (!words.AtEnd()) {
            const std::string word = UpperAscii(vstring(words.NextWord()).c_str());
            if (word.empty()) break;
            if (word == "C") continue;
            RPNequation formula;
            formula.Compile(word.c_str(), 0);
            if (ErrorPending() || !formula.PrepareEvaluation(true)) return false;
            formula.SelectEvaluator(true);
            std::vector<double> column(static_cast<size_t>(count), NA);
            for (int t = 0; t < count; ++t) {
                column[static_cast<size_t>(t)] = formula.Evaluate(t);
                if (ErrorPending()) {
                    ClearError();
                    column[static_cast<size_t>(t)] = NA;
                }
            }
            run.varianceColumns.push_back(std::move(column));
            run.varianceNames.push_back(word);
        }
    }
    const int read = static_cast<int>(run.varianceNames.size());
    // Without a marker every word of a component model is permanent.
    run.spec.mp = run.spec.model != 2 ? 0 : permanent < 0 ? read : permanent;
    run.spec.m = read - run.spec.mp;
    return true;
}

// The rows of the estimation sample where every column is present; false
// with the sample's error pending.
bool CollectCompleteRows(workfile* page, const char* sampleText, ArchRun& run) {
    const int count = page->ObservationCount();
    sample estimationSample(page, sampleText);
    if (ErrorPending()) return false;
    for (int t = 0; t < count; ++t) {
        if (!estimationSample.IsIncluded(t)) continue;
        bool present = true;
        for (const auto& column : run.columns) present = present && !IsMissing(column[static_cast<size_t>(t)]);
        for (const auto& column : run.varianceColumns) present = present && !IsMissing(column[static_cast<size_t>(t)]);
        if (present) run.rows.push_back(t);
    }
    return true;
}

// The rows of an estimated equation's ARCH model and the pointers to their
// first observation in each column; error 432 when the rows have a gap
// (the model needs a continuous sample).
bool PrepareEstimatedRun(workfile* page, const Equation& equation, ArchRun& run) {
    if (!ReadVarianceRegressors(equation, run)) return false;
    if (!CollectCompleteRows(page, equation.sampleText.c_str(), run)) return false;
    KeepRowsWithArLags(run);
    const int n = static_cast<int>(run.rows.size());
    if (n == 0 || run.rows.back() - run.rows.front() != n - 1) {
        SetError(kErrorArchNeedsContinuousSample);
        return false;
    }
    for (const auto& column : run.columns) run.pointers.push_back(column.data() + run.rows.front());
    for (const auto& column : run.varianceColumns) run.variancePointers.push_back(column.data() + run.rows.front());
    return true;
}

}  // namespace

void EqHandler::EstimateArch() {
    if (ErrorPending()) return;
    ArchRun run;
    if (!run.spec.Read(equation_.options)) return;
    if ((formula_ || formulaArma_) && run.spec.inMean) {
        SetError(kErrorArchInMeanNeedsList);
        return;
    }
    // A formula mean equation: its own rows, residuals and coefficients.
    FormulaMean formulaMean;
    LinearFitData formulaDesign;
    bool linearFormula = false;
    if (formula_) {
        if (!ArchFormulaRows(formulaMean.rows, formulaMean.dependent, formulaMean.cells, formulaDesign, linearFormula))
            return;
        formulaMean.formula = formula_.get();
        if (!ReadVarianceRegressors(equation_, run)) return;
        KeepFormulaRowsWithRegressors(run, formulaMean);
        if (!KeepFormulaRowsWithArLags(*dependentFormula_, formulaArLags_, FormulaArCells(), run, formulaMean)) return;
        // The AR filter makes the formula's least squares no linear one.
        if (!formulaArLags_.empty()) linearFormula = false;
        run.interceptIndex = linearFormula ? formulaDesign.interceptIndex : -1;
    } else {
        if (HasArmaTerms()) {
            run.arma = BuildArmaStruct();
            if (!run.arma) return;
        }
        if (!ReadVarianceRegressors(equation_, run) || !PageColumns(run.columns, run.interceptIndex)) return;
        if (!CollectCompleteRows(page_, equation_.sampleText.c_str(), run)) return;
        KeepRowsWithArLags(run);
    }
    const int n = static_cast<int>(run.rows.size());
    // The ARCH-in-mean coefficient comes first, before the regressors';
    // the ARMA coefficients follow the regressors'.
    const int formulaAr = formula_ ? static_cast<int>(formulaArLags_.size()) : 0;
    const int regressors = formula_ ? coefficientCount_ + formulaAr : static_cast<int>(run.columns.size()) - 1;
    const int offset = run.spec.inMean ? 1 : 0;
    const int armaCount = run.arma ? run.arma->TotalCoefficients() : 0;
    const int k = regressors + offset + armaCount;
    const int fine = equation_.fineMethod == kMethodArch ? kMethodArchNormal : equation_.fineMethod;
    const std::vector<double> varianceStart = ArchVarianceStartingValues(run.spec, fine, 1.0);
    const int total = k + static_cast<int>(varianceStart.size());
    if (n <= total) {
        SetError(kErrorInsufficientObservations);
        return;
    }
    if (run.rows.back() - run.rows.front() != n - 1) {
        SetError(kErrorArchNeedsContinuousSample);
        return;
    }
    // Variance coefficients are numbered after the mean's: C(k + 1) on of a
    // list, one past the formula's largest number otherwise.
    std::vector<std::string> meanNames = formula_ ? CoefficientNames() : std::vector<std::string>{};
    if (formula_)
        for (const CoefficientSlot& slot : formulaArSlots_)
            meanNames.push_back(UpperAscii(slot.vector->GetNameChars()) + "(" + std::to_string(slot.element + 1) + ")");
    const int firstVariance = formula_ ? FirstVarianceNumber(meanNames) : k + 1;
    for (const auto& column : run.columns) run.pointers.push_back(column.data() + run.rows.front());
    for (const auto& column : run.varianceColumns) run.variancePointers.push_back(column.data() + run.rows.front());

    // The variance regressors with a constant must have full rank over the
    // estimation rows (the component model's permanent and transitory ones
    // each as a set).
    const int sets[2][2] = {{0, run.spec.mp}, {run.spec.mp, run.spec.mp + run.spec.m}};
    for (const auto& set : sets) {
        if (set[1] <= set[0]) continue;
        const int m = set[1] - set[0] + 1;
        std::vector<double> cross(static_cast<size_t>(m * m), 0.0);
        for (int r = 0; r < n; ++r)
            for (int a = 0; a < m; ++a) {
                const double xa = a == 0 ? 1.0 : run.variancePointers[static_cast<size_t>(set[0] + a - 1)][r];
                for (int c = 0; c <= a; ++c) {
                    const double xc = c == 0 ? 1.0 : run.variancePointers[static_cast<size_t>(set[0] + c - 1)][r];
                    cross[static_cast<size_t>(a * m + c)] += xa * xc;
                }
            }
        for (int a = 0; a < m; ++a)
            for (int c = 0; c < a; ++c) cross[static_cast<size_t>(c * m + a)] = cross[static_cast<size_t>(a * m + c)];
        if (InverseSymmetric(cross, m).empty()) {
            SetError(kErrorSingularVarianceRegressors);
            return;
        }
    }

    // Starting values: least squares for the mean, then the variance block.
    std::vector<double> b(static_cast<size_t>(total), 0.0);
    std::vector<std::string> startNotes;
    const bool current = equation_.options.Has("S") && equation_.options.Value("S").empty();
    if (current) {
        // The current values: C(1) on for a list; a formula's own cells,
        // then C from its first variance number on.
        auto* c = dynamic_cast<nvMatrix*>(page_->FindObject("C", 0, false));
        const int from = formula_ ? firstVariance - 1 : 0, first = formula_ ? k : 0;
        if (!c || c->GetRowCount() < from + total - first) {
            SetErrorWithChars(kErrorMissingValue, "", "in coefficient vector");
            return;
        }
        for (int j = 0; j < first; ++j) b[static_cast<size_t>(j)] = *formulaMean.cells[static_cast<size_t>(j)];
        for (int j = first; j < total; ++j) b[static_cast<size_t>(j)] = c->Data()[from + j - first];
    } else if (formula_) {
        // Least squares of the formula: from its columns when it is linear
        // (and the variance regressors left its rows), otherwise by
        // Marquardt steps from the current values.
        double sigma2 = 0.0;
        if (linearFormula && formulaDesign.design.rows == n) {
            LinearFit fit;
            if (!EstimateLinearFit(formulaDesign, fit)) return;
            for (int j = 0; j < k; ++j) b[static_cast<size_t>(j)] = fit.coefficients[j];
            for (int r = 0; r < n; ++r) sigma2 += fit.residuals[r] * fit.residuals[r];
        } else {
            for (int j = 0; j < k; ++j) {
                b[static_cast<size_t>(j)] = *formulaMean.cells[static_cast<size_t>(j)];
                if (IsMissing(b[static_cast<size_t>(j)])) {
                    SetErrorWithChars(kErrorMissingValue, "", "in coefficient vector");
                    return;
                }
            }
            FormulaStartModel start(formulaMean);
            EqOptionsTran startOptions;
            startOptions.ParseOptions(equation_.options, equation_.coarseMethod);
            if (ErrorPending()) return;
            IterativeOptimizer optimizer(
                start, [](OptimizerClient& c, double* value) { return static_cast<FormulaStartModel&>(c).Objective(value); },
                [](OptimizerClient& c, BorderedMatrix& m) {
                    auto& self = static_cast<FormulaStartModel&>(c);
                    self.Fill(m);
                    if (self.failed && self.optimizer) self.optimizer->SetDerivativeFailure();
                },
                startOptions.Iterations());
            start.optimizer = &optimizer;
            optimizer.MinimizeSSR(1.0, 0.001, 0.001, false);
            if (ErrorPending()) return;
            for (int j = 0; j < k; ++j) b[static_cast<size_t>(j)] = *formulaMean.cells[static_cast<size_t>(j)];
            std::vector<double> e(static_cast<size_t>(n));
            formulaMean.Residuals(b.data(), e.data());
            for (double v : e) sigma2 += v * v;
            startNotes = start.messages;
            if (!startNotes.empty()) startNotes.back() += " (for starting values)";
        }
        sigma2 /= n;
        const std::vector<double> start = ArchVarianceStartingValues(run.spec, fine, sigma2);
        std::copy(start.begin(), start.end(), b.begin() + k);
    } else {
        double sigma2 = 0.0;
        // The ARCH-in-mean coefficient starts at 0.01, the others from
        // least squares without its term.
        if (offset) b[0] = 0.01;
        if (regressors > 0) {
            LinearFitData start;
            if (!start.design.Allocate(n, regressors + 1, CrtMatrixAllocator)) return;
            for (int j = 0; j <= regressors; ++j)
                for (int r = 0; r < n; ++r) start.design(r, j) = run.pointers[static_cast<size_t>(j)][r];
            LinearFit fit;
            if (!EstimateLinearFit(start, fit)) return;
            for (int j = 0; j < regressors; ++j) b[static_cast<size_t>(j + offset)] = fit.coefficients[j];
            for (int r = 0; r < n; ++r) sigma2 += fit.residuals[r] * fit.residuals[r];
        } else {
            for (int r = 0; r < n; ++r) sigma2 += run.pointers[0][r] * run.pointers[0][r];
        }
        sigma2 /= n;
        // ARMA terms start at 0.005, seasonal ones beside ordinary ones at
        // 0.01.
        for (int c = 0; c < armaCount; ++c)
            b[static_cast<size_t>(offset + regressors + c)] = run.arma->StartingValue(c) == 0.01 ? 0.01 : 0.005;
        const std::vector<double> start = ArchVarianceStartingValues(run.spec, fine, sigma2);
        std::copy(start.begin(), start.end(), b.begin() + k);
    }

    EqOptionsTran options;
    options.ParseOptions(equation_.options, equation_.coarseMethod);
    if (ErrorPending()) return;
    IterationSettings settings = options.Iterations();
    settings.tolerance *= 0.8333333333333334;
    ArchModel model(run.spec, ErrorKindOf(fine), run.pointers, n, b, regressors, !options.fast, run.variancePointers,
                    run.arma.get());
    if (formula_) model.SetFormulaResiduals([&formulaMean](const double* mean, double* e) { formulaMean.Residuals(mean, e); });
    IterativeOptimizer optimizer(
        model, [](OptimizerClient& c, double* value) { return static_cast<ArchModel&>(c).Objective(value); },
        [](OptimizerClient& c, BorderedMatrix& m) { static_cast<ArchModel&>(c).Fill(m); }, settings);
    model.optimizer = &optimizer;
    model.SetTransformed(true);
    if (options.bhhh) optimizer.RunLineSearch(0.2);
    else optimizer.RunMarquardt(1.0, 0.001);
    model.SetTransformed(false);
    if (ErrorPending()) return;
    model.optimizer = nullptr;

    // Results at the estimates.
    std::vector<double> contributions(static_cast<size_t>(n));
    const double logL = model.Evaluate(true, contributions);
    LinearFit fit;
    fit.coefficients.Allocate(total);
    for (int j = 0; j < total; ++j) fit.coefficients[j] = b[static_cast<size_t>(j)];
    fit.residuals.Allocate(n);
    for (int r = 0; r < n; ++r) fit.residuals[r] = model.MeanResiduals()[static_cast<size_t>(r)];
    fit.covariance.Allocate(total);
    std::vector<double> opg = optimizer.Covariance();
    if (run.spec.model == 4 && run.spec.a > 0) {
        // The optimiser's covariance is of tan(pi/2 gamma): the outer
        // product of the scores is formed again in the natural form.
        opg = OuterProductCovariance(model);
        if (ErrorPending() && IsEvaluationFailure(ErrorCode())) ClearError();
        model.Evaluate(true, contributions);
    }
    for (int i = 0; i < total; ++i)
        for (int j = 0; j <= i; ++j)
            fit.covariance(i, j) = static_cast<int>(opg.size()) == total * total ? opg[static_cast<size_t>(i * total + j)] : NA;
    fit.notes = startNotes;
    fit.notes.insert(fit.notes.end(), model.messages.begin(), model.messages.end());
    if (equation_.options.Has("H")) {
        // A refused or failed robust covariance is said in the notes, where
        // the standard errors it would have replaced are shown.
        if (fine != kMethodArchNormal) {
            fit.notes.push_back("Robust standard errors are not available for non-normal distributions");
        } else {
            const std::vector<double> robust = BollerslevWooldridge(model);
            if (ErrorPending() && ErrorCode() != kErrorUserBreak) ClearError();
            if (ErrorPending()) return;
            if (robust.empty()) {
                fit.notes.push_back("Unable to compute robust standard errors");
            } else {
                for (int i = 0; i < total; ++i)
                    for (int j = 0; j <= i; ++j) fit.covariance(i, j) = robust[static_cast<size_t>(i * total + j)];
                fit.notes.push_back("Bollerslev-Wooldridge robust standard errors & covariance");
            }
            model.Evaluate(true, contributions);
        }
    }
    if (run.arma && run.arma->MaCoefficients() > 0) fit.notes.push_back(MaBackcastNote(*run.arma, *page_, run.rows.front()));
    fit.notes.push_back(run.spec.lambda == 1 ? std::string("Presample variance: unconditional")
                                             : "Presample variance: backcast (parameter = " + FormatG12(run.spec.lambda) + ")");

    // The variance equation, its coefficients numbered after the mean's.
    ArchVarianceTexts texts = WriteArchVarianceTexts(run.spec, firstVariance, run.varianceNames,
                                                     model.EstimatedParameter(), fine, model.Sigma2());
    if (formula_) fit.notes.push_back(UpperAscii(equation_.specification));
    if (run.spec.model == 2) fit.notes.push_back(texts.permanent);
    fit.notes.push_back(texts.variance);
    const std::string trailing = texts.labels;
    const bool restricted = run.spec.Restricted();

    // Statistics: the regression set of the mean residuals with the
    // likelihood's own log likelihood and criteria.
    std::vector<double> y(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) y[static_cast<size_t>(r)] = formula_ ? formulaMean.dependent[static_cast<size_t>(r)] : run.pointers[0][r];
    RegressionStatsInput input;
    input.dependent = y.data();
    input.residuals = fit.residuals.data;
    input.rows = n;
    input.coefficientCount = total;
    input.interceptIndex = run.interceptIndex;
    input.method = kMethodLS;
    input.secondStageSSR = NA;
    ComputeRegressionStats(fit.statistics, input);
    fit.statistics.SetStat(logL, 8);
    fit.statistics.SetStat(-2 * logL / n + 2.0 * total / n, 5);
    fit.statistics.SetStat(-2 * logL / n + total * std::log(static_cast<double>(n)) / n, 7);
    fit.statistics.SetStat(-2 * logL / n + 2.0 * total * std::log(std::log(static_cast<double>(n))) / n, 9);
    fit.statistics.RemoveStat(10);
    fit.statistics.RemoveStat(12);

    std::string coefficients;
    for (const std::string& name : meanNames) coefficients += name + " ";
    for (int i = formula_ ? firstVariance : 1; i < firstVariance + total - static_cast<int>(meanNames.size()) - (formula_ ? 0 : k); ++i)
        coefficients += "C(" + std::to_string(i) + ") ";
    equation_.SetCoefficientList(coefficients);
    equation_.trailingLabelText = std::make_unique<std::string>(trailing);
    const int listCount = coefficientCount_;
    coefficientCount_ = total;
    FinishResults(fit, run.rows);
    coefficientCount_ = listCount;
    if (ErrorPending() || !equation_.estimates) return;
    if (run.arma) {
        for (int c = 0; c < armaCount; ++c)
            run.arma->coefficients[static_cast<size_t>(c)] = b[static_cast<size_t>(offset + regressors + c)];
        ArmaRootsTable roots;
        if (ComputeArmaRoots(*run.arma, false, roots))
            for (int row = 0; row < 4; ++row) equation_.estimates->rootRows[row] = roots.rows[row];
    }
    if (formulaAr > 0) StoreFormulaArRoots(coefficientCount_);
    if (!restricted) return;

    // The implied coefficient shown with the results: IGARCH's beta_p with
    // the standard error of 1 - S, the variance target's constant.
    const std::vector<int> summed = ArchRestrictedPositions(run.spec);
    const double implied = 1 - ArchRestrictedSum(run.spec, b.data() + k);
    CoefElem element;
    if (run.spec.integrated) {
        double variance = 0.0;
        for (int a : summed)
            for (int c : summed) variance += fit.covariance(std::max(k + a, k + c), std::min(k + a, k + c));
        element = CoefElem{"IGARCH", implied, IsMissing(variance) || variance < 0 ? NA : std::sqrt(variance)};
    } else {
        element = CoefElem{"VAR_TARGET_C", implied * model.Sigma2(), NA};
    }
    equation_.estimates->coefficientElements.push_back(element);
}

bool EqHandler::PrepareArchEstimatedRun(ArchRun& run, FormulaMean& formulaMean) {
    if (!run.spec.Read(equation_.options)) return false;
    if (!formula_) {
        if (!PageColumns(run.columns, run.interceptIndex)) return false;
        if (HasArmaTerms() && !(run.arma = BuildArmaStruct())) return false;
        return PrepareEstimatedRun(page_, equation_, run);
    }
    LinearFitData design;
    bool linear = false;
    if (!ArchFormulaRows(formulaMean.rows, formulaMean.dependent, formulaMean.cells, design, linear)) return false;
    formulaMean.formula = formula_.get();
    if (!ReadVarianceRegressors(equation_, run)) return false;
    KeepFormulaRowsWithRegressors(run, formulaMean);
    if (!KeepFormulaRowsWithArLags(*dependentFormula_, formulaArLags_, FormulaArCells(), run, formulaMean)) return false;
    const int n = static_cast<int>(run.rows.size());
    if (n == 0 || run.rows.back() - run.rows.front() != n - 1) {
        SetError(kErrorArchNeedsContinuousSample);
        return false;
    }
    for (const auto& column : run.varianceColumns) run.variancePointers.push_back(column.data() + run.rows.front());
    return true;
}

bool EqHandler::ArchFormulaRows(std::vector<int>& rows, std::vector<double>& dependent, std::vector<double*>& cells,
                                LinearFitData& linear, bool& isLinear) {
    if (ErrorPending()) return false;
    if (!formula_ || !page_) {
        SetError(kErrorInternal);
        return false;
    }
    cells.clear();
    for (const CoefficientSlot& slot : formulaCoefficients_) {
        auto* vector = dynamic_cast<nvMatrix*>(slot.vector);
        if (!vector) {
            SetError(kErrorInternal);
            return false;
        }
        cells.push_back(vector->Data() + slot.element);
    }
    sample estimationSample(page_, sampleText_.c_str());
    if (ErrorPending()) return false;
    nonlinear_.reset();
    isLinear = PrepareFormulaData(linear, rows, estimationSample);
    if (ErrorPending()) return false;
    dependent.assign(rows.size(), NA);
    if (isLinear) {
        const DesignColumns z = linear.Design();
        for (size_t r = 0; r < rows.size(); ++r)
            dependent[r] = z(static_cast<int>(r), 0) + (linear.offset.empty() ? 0.0 : linear.offset[r]);
    } else if (nonlinear_) {
        dependent = nonlinear_->dependent;
    } else {
        SetError(kErrorInternal);
        return false;
    }
    return true;
}

bool EqHandler::ComputeArchVariance(std::vector<double>& variance) {
    return ComputeArchSeries(&variance, nullptr, nullptr);
}

bool EqHandler::HasArchInMean() const { return ArchInMeanTerm() != nullptr; }

const char* EqHandler::ArchInMeanTerm() const {
    // Options that do not read are the estimation's to report.
    if (ErrorPending()) return nullptr;
    ArchSpec spec;
    if (!spec.Read(equation_.options)) {
        ClearError();
        return nullptr;
    }
    switch (spec.inMean) {
        case 1: return "@SQRT(GARCH)";
        case 2: return "GARCH";
        case 3: return "LOG(GARCH)";
        default: return nullptr;
    }
}

bool EqHandler::ComputeArchSeries(std::vector<double>* variance, std::vector<double>* residuals,
                                  std::vector<double>* permanent) {
    if (ErrorPending()) return false;
    if (!equation_.estimates) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    ArchRun run;
    FormulaMean formulaMean;
    if (!PrepareArchEstimatedRun(run, formulaMean)) return false;
    const int n = static_cast<int>(run.rows.size());
    const int k = formula_ ? coefficientCount_ + static_cast<int>(formulaArLags_.size())
                           : static_cast<int>(run.columns.size()) - 1;
    std::vector<double> b = equation_.estimates->coefficients;
    const int fine = equation_.fineMethod == kMethodArch ? kMethodArchNormal : equation_.fineMethod;
    ArchModel model(run.spec, ErrorKindOf(fine), run.pointers, n, b, k, true, run.variancePointers, run.arma.get());
    if (formula_) model.SetFormulaResiduals([&formulaMean](const double* mean, double* e) { formulaMean.Residuals(mean, e); });
    std::vector<double> contributions(static_cast<size_t>(n));
    model.Evaluate(true, contributions);
    const size_t count = static_cast<size_t>(page_->ObservationCount());
    const struct {
        std::vector<double>* out;
        const std::vector<double>& values;
    } outputs[] = {{variance, model.Variances()}, {residuals, model.MeanResiduals()}, {permanent, model.PermanentComponent()}};
    for (const auto& output : outputs) {
        if (!output.out) continue;
        output.out->assign(count, NA);
        for (int r = 0; r < n; ++r)
            (*output.out)[static_cast<size_t>(run.rows[static_cast<size_t>(r)])] = output.values[static_cast<size_t>(r)];
    }
    return !ErrorPending();
}

bool EqHandler::ForecastArchVariance(int start, int last, bool dynamic, std::vector<double>& variance) {
    if (ErrorPending()) return false;
    if (!equation_.estimates) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    ArchRun run;
    FormulaMean formulaMean;
    if (!PrepareArchEstimatedRun(run, formulaMean)) return false;
    const int n = static_cast<int>(run.rows.size());
    const int regressors = formula_ ? coefficientCount_ + static_cast<int>(formulaArLags_.size()) : static_cast<int>(run.columns.size()) - 1;
    std::vector<double> b = equation_.estimates->coefficients;
    const int fine = equation_.fineMethod == kMethodArch ? kMethodArchNormal : equation_.fineMethod;
    const ArchErrorKind kind = ErrorKindOf(fine);
    ArchModel model(run.spec, kind, run.pointers, n, b, regressors, true, run.variancePointers, run.arma.get());
    if (formula_) model.SetFormulaResiduals([&formulaMean](const double* mean, double* e) { formulaMean.Residuals(mean, e); });
    std::vector<double> contributions(static_cast<size_t>(n));
    model.Evaluate(true, contributions);
    if (ErrorPending()) return false;
    const int k = model.MeanCount();
    const int offset = run.spec.inMean ? 1 : 0;
    const double presample = model.Presample();
    const int count = page_->ObservationCount();
    // The mean equation's residuals wherever its data are present (the
    // ARCH-in-mean term enters once the variance it reads is known); a
    // formula's at its estimation rows.
    std::vector<double> e(static_cast<size_t>(count), NA);
    if (formula_)
        for (int r = 0; r < n; ++r) e[static_cast<size_t>(run.rows[static_cast<size_t>(r)])] = model.Innovations()[static_cast<size_t>(r)];
    for (int t = 0; t < count && !formula_; ++t) {
        double v = run.columns[0][static_cast<size_t>(t)];
        for (int j = 0; j < regressors && !IsMissing(v); ++j) {
            const double x = run.columns[static_cast<size_t>(j + 1)][static_cast<size_t>(t)];
            v = IsMissing(x) ? NA : v - b[static_cast<size_t>(j + offset)] * x;
        }
        e[static_cast<size_t>(t)] = v;
    }
    if (run.arma) {
        // With ARMA terms: the estimation's innovations on its rows, and
        // after them the filters carried on over the data (NA before).
        const std::vector<double> u = e;
        const ARMAstruct& arma = *run.arma;
        std::fill(e.begin(), e.end(), NA);
        for (int r = 0; r < n; ++r) e[static_cast<size_t>(run.rows[static_cast<size_t>(r)])] = model.Innovations()[static_cast<size_t>(r)];
        for (int t = run.rows.back() + 1; t < count; ++t) {
            double v = u[static_cast<size_t>(t)];
            for (int slot = 0; slot < arma.ArSlots() && !IsMissing(v); ++slot) v -= arma.Value(slot) * u[static_cast<size_t>(t - arma.Lag(slot))];
            for (int slot = arma.ArSlots(); slot < arma.ArSlots() + arma.MaSlots() && !IsMissing(v); ++slot) {
                const int from = t - arma.Lag(slot);
                v -= arma.Value(slot) * (from >= run.rows.front() ? e[static_cast<size_t>(from)] : 0.0);
            }
            e[static_cast<size_t>(t)] = v;
        }
    }
    // The recursion from the estimation's first row: a residual that a
    // dynamic forecast has not seen yet (from its start on) enters by its
    // expectation, e^2 by the variance, e^2 for e < 0 by half of it (the
    // densities are symmetric), |z| by its absolute moment and z by 0.
    const int first = run.rows.front();
    const int end = std::max(last, run.rows.back());
    std::vector<double> whole;
    if (run.spec.Restricted()) ExpandRestrictedBlock(run.spec, b.data() + k, model.Sigma2(), whole);
    const double* block = run.spec.Restricted() ? whole.data() : b.data() + k;
    const ArchSpec& spec = run.spec;
    const double parameter = model.Parameter();
    const double absoluteMoment = ArchAbsoluteMoment(kind, parameter);
    const double delta = model.Power();
    const double halfMoment = spec.model == 4 ? ArchHalfPowerMoment(kind, parameter, delta) : NA;
    variance.assign(static_cast<size_t>(count), NA);
    std::vector<double> permanent(static_cast<size_t>(count), NA);
    auto h = [&](int s) { return s < first ? presample : variance[static_cast<size_t>(s)]; };
    auto qAt = [&](int s) { return s < first ? presample : permanent[static_cast<size_t>(s)]; };
    auto seen = [&](int s) { return !dynamic || s < start; };
    auto regressor = [&](int l, int t) { return run.varianceColumns[static_cast<size_t>(l)][static_cast<size_t>(t)]; };
    ArchInMean inMean;
    inMean.kind = spec.inMean;
    std::vector<double> meanTerms(static_cast<size_t>(count), NA), filteredTerms(static_cast<size_t>(count), 0.0);
    for (int t = first; t <= end && t < count; ++t) {
        double v = NA;
        if (spec.model == 1) {
            double logH = block[0];
            const double* alpha = block + 1;
            const double* gamma = alpha + spec.q;
            const double* beta = gamma + spec.a;
            for (int i = 1; i <= std::max(spec.q, spec.a) && !IsMissing(logH); ++i) {
                const int from = t - i;
                double z = 0, absolute = absoluteMoment;
                if (from >= first && seen(from)) {
                    z = e[static_cast<size_t>(from)] / std::sqrt(h(from));
                    absolute = std::fabs(z);
                }
                if (i <= spec.q) logH += alpha[i - 1] * absolute;
                if (i <= spec.a) logH += gamma[i - 1] * z;
            }
            for (int j = 1; j <= spec.p && !IsMissing(logH); ++j) logH += beta[j - 1] * std::log(h(t - j));
            for (int l = 0; l < spec.m; ++l) logH += beta[spec.p + l] * regressor(l, t);
            v = IsMissing(logH) ? NA : std::exp(logH);
        } else if (spec.model == 2) {
            // In expectation e^2 - h is 0 and e^2 - q is h - q.
            const int alphaAt = spec.ComponentAlpha();
            const double gamma = spec.r > 0 ? block[alphaAt + 1] : 0.0;
            const double beta = block[alphaAt + 1 + (spec.r > 0 ? 1 : 0)];
            const double* theta = block + alphaAt + 2 + (spec.r > 0 ? 1 : 0);
            const int from = t - 1;
            double q = block[0] + block[1] * (qAt(from) - block[0]);
            double transitory = 0.0;
            if (from >= first) {
                const bool actual = seen(from);
                const double residual = e[static_cast<size_t>(from)];
                const double square = actual ? residual * residual : h(from);
                q += block[2] * (square - h(from));
                const double threshold = actual ? (residual < 0 ? gamma : IsMissing(residual) ? NA : 0.0) : 0.5 * gamma;
                transitory = (block[alphaAt] + threshold) * (square - qAt(from)) + beta * (h(from) - qAt(from));
            }
            for (int l = 0; l < spec.mp; ++l) q += block[3 + l] * regressor(l, t);
            permanent[static_cast<size_t>(t)] = q;
            v = q + transitory;
            for (int l = 0; l < spec.m; ++l) v += theta[l] * regressor(spec.mp + l, t);
        } else if (spec.model == 4) {
            const double half = delta / 2;
            const double presamplePower = std::pow(presample, half);
            v = block[0];
            int at = 1;
            for (int i = 1; i <= spec.q; ++i) {
                const int from = t - i;
                const double alpha = block[at++];
                const double gamma = i <= spec.a ? block[at++] : 0.0;
                const double mirrored = i <= spec.a ? std::pow(1 + gamma, delta) + std::pow(1 - gamma, delta) : 2.0;
                if (from < first) {
                    v += alpha * halfMoment * mirrored * presamplePower;
                } else if (seen(from)) {
                    const double residual = e[static_cast<size_t>(from)];
                    v += alpha * std::pow(std::fabs(residual) - gamma * residual, delta);
                } else {
                    v += alpha * halfMoment * mirrored * std::pow(h(from), half);
                }
            }
            const double* beta = block + 1 + spec.q + spec.a;
            for (int j = 1; j <= spec.p; ++j) v += beta[j - 1] * std::pow(h(t - j), half);
            for (int l = 0; l < spec.m; ++l) v += beta[spec.p + l] * regressor(l, t);
            v = IsMissing(v) || !(v > 0) ? NA : std::pow(v, 1 / half);
        } else {
            const bool nonlinear = spec.model == 8;
            const int paired = spec.PairedOrder();
            v = block[0];
            int at = 1;
            for (int i = 1; i <= std::max(spec.q, paired); ++i) {
                const int from = t - i;
                const bool actual = from >= first && seen(from);
                const double residual = actual ? e[static_cast<size_t>(from)] : NA;
                if (nonlinear && i <= paired) {
                    // alpha (e - kappa sqrt(h))^2, in expectation alpha (1 +
                    // kappa^2) h; before the sample as the likelihood has it.
                    const double alpha = block[at], kappa = block[at + 1];
                    at += 2;
                    if (from < first) v += alpha * presample;
                    else if (actual) {
                        const double shifted = residual - kappa * std::sqrt(h(from));
                        v += alpha * shifted * shifted;
                    } else {
                        v += alpha * (1 + kappa * kappa) * h(from);
                    }
                    continue;
                }
                if (i <= spec.q) {
                    const double square = from < first ? presample : actual ? residual * residual : h(from);
                    v += block[at++] * square;
                }
                if (i <= paired) {
                    const double negative =
                        from < first ? 0.0 : actual ? (residual < 0 ? residual * residual : IsMissing(residual) ? NA : 0.0)
                                                    : 0.5 * h(from);
                    v += block[at++] * negative;
                }
            }
            const double* beta = block + 1 + spec.q + paired;
            for (int j = 1; j <= spec.p; ++j) v += beta[j - 1] * h(t - j);
            for (int l = 0; l < spec.m; ++l) v += beta[spec.p + l] * regressor(l, t);
        }
        variance[static_cast<size_t>(t)] = IsMissing(v) || !(v > 0) ? NA : v;
        if (spec.inMean && !IsMissing(e[static_cast<size_t>(t)])) {
            const double floor = 1e-10 * model.Sigma2();
            const double term = inMean.Term(variance[static_cast<size_t>(t)], floor);
            // With ARMA terms the term passes their filters, as in the
            // likelihood: its AR lags before the first row at the
            // presample variance, its MA lags there 0.
            double g = term;
            if (run.arma) {
                const ARMAstruct& arma = *run.arma;
                for (int slot = 0; slot < arma.ArSlots(); ++slot) {
                    const int from = t - arma.Lag(slot);
                    g -= arma.Value(slot) * (from >= first ? meanTerms[static_cast<size_t>(from)] : inMean.Term(presample, floor));
                }
                for (int slot = arma.ArSlots(); slot < arma.ArSlots() + arma.MaSlots(); ++slot) {
                    const int from = t - arma.Lag(slot);
                    if (from >= first) g -= arma.Value(slot) * filteredTerms[static_cast<size_t>(from)];
                }
            }
            meanTerms[static_cast<size_t>(t)] = term;
            filteredTerms[static_cast<size_t>(t)] = g;
            e[static_cast<size_t>(t)] = IsMissing(variance[static_cast<size_t>(t)]) ? NA : e[static_cast<size_t>(t)] - b[0] * g;
        }
    }
    return !ErrorPending();
}

bool EqHandler::ArchScoreColumns(std::vector<std::vector<double>>& columns) {
    if (ErrorPending()) return false;
    if (!equation_.estimated || !equation_.estimates) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    ArchRun run;
    FormulaMean formulaMean;
    if (!PrepareArchEstimatedRun(run, formulaMean)) return false;
    const int n = static_cast<int>(run.rows.size());
    const int k = formula_ ? coefficientCount_ + static_cast<int>(formulaArLags_.size())
                           : static_cast<int>(run.columns.size()) - 1;
    std::vector<double> b = equation_.estimates->coefficients;
    const int fine = equation_.fineMethod == kMethodArch ? kMethodArchNormal : equation_.fineMethod;
    EqOptionsTran options;
    options.ParseOptions(equation_.options, equation_.coarseMethod);
    ArchModel model(run.spec, ErrorKindOf(fine), run.pointers, n, b, k, !options.fast, run.variancePointers,
                    run.arma.get());
    if (formula_) model.SetFormulaResiduals([&formulaMean](const double* mean, double* e) { formulaMean.Residuals(mean, e); });
    if (!model.Scores()) {
        if (!ErrorPending()) SetErrorWithChars(kErrorCannotComputeDerivative, "", "");
        return false;
    }
    const int count = page_->ObservationCount();
    columns.assign(b.size(), std::vector<double>(static_cast<size_t>(count), NA));
    for (size_t j = 0; j < b.size(); ++j)
        for (int r = 0; r < n; ++r)
            columns[j][static_cast<size_t>(run.rows[static_cast<size_t>(r)])] = model.ScoreRows()[j][static_cast<size_t>(r)];
    return !ErrorPending();
}
