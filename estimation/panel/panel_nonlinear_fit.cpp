// The panel fit of a formula specification (LEFT = RIGHT): the formula's
// rows over the equation's sample, its derivatives with respect to the
// coefficients, and the Gauss-Newton fit with the fixed effects of the
// options.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/specification_derivatives.h"
#include "estimation/panel/estimator_settings.h"
#include "core/objects/current_page.h"
#include "estimation/panel/panel_ar.h"
#include "estimation/panel/panel_driver.h"
#include "estimation/panel/panel_gmm_terms.h"
#include "estimation/panel/panel_handler.h"
#include "estimation/panel/panel_nonlinear.h"
#include "estimation/panel/panel_options.h"
#include "estimation/panel/panel_pdl.h"
#include "estimation/panel/panel_sample_structure.h"
#include "expr/eval/rpn_equation.h"
#include "core/objects/type_codes.h"
#include "data/lists/var_list.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/pages/workfile.h"

namespace {

// The equation's own parser reads the formula, its coefficients and its
// representations; it leaves an equation whose texts hold panel words to
// the panel handler, so it is shown the formula without the instruments,
// which the panel handler reads itself.
std::unique_ptr<EqHandler> FormulaHandler(Equation& eq) {
    std::unique_ptr<std::string> instruments = std::move(eq.instruments);
    auto handler = std::make_unique<EqHandler>(eq);
    eq.instruments = std::move(instruments);
    return handler;
}

// The residuals y - f(b) of a compiled formula at its rows, and its
// derivatives: the analytic ones where the symbolic library forms them,
// central differences otherwise.
class FormulaSpec : public PanelIterativeSpec {
public:
    FormulaSpec(RPNequation& formula, SpecificationDerivatives& derivatives, std::vector<double*> cells,
                const std::vector<int>& rows, const std::vector<double>& dependent, bool linear)
        : formula_(formula), derivatives_(derivatives), cells_(std::move(cells)), rows_(rows),
          dependent_(dependent), linear_(linear), work_(rows.size()) {}

    int CoefficientCount() const override { return static_cast<int>(cells_.size()); }
    bool IsLinear() const override { return linear_; }

    bool FillResiduals(const std::vector<double>& b, std::vector<double>& residuals) override {
        SetCoefficients(b);
        if (!EvaluateFormulaAtRows(formula_, rows_, work_.data())) return false;
        for (size_t r = 0; r < rows_.size(); ++r) {
            if (IsMissing(work_[r])) return MissingAt();
            residuals[static_cast<size_t>(rows_[r])] = dependent_[static_cast<size_t>(rows_[r])] - work_[r];
        }
        return true;
    }

    bool FillDerivatives(const std::vector<double>& b, const std::vector<double>&,
                         std::vector<std::vector<double>>& columns) override {
        SetCoefficients(b);
        for (size_t j = 0; j < cells_.size(); ++j) {
            const int i = static_cast<int>(j);
            bool ok = false;
            if (derivatives_.Kind(i) != DerivativeCellKind::kNumeric) {
                ok = derivatives_.EvaluateColumn(i, rows_, work_.data());
            } else {
                const double h = std::fmax(std::fabs(*cells_[j]) * 1e-5, 1e-9);
                ok = NumericDerivativeColumn(formula_, *cells_[j], rows_, h, true, work_.data());
            }
            if (!ok) return ErrorPending() ? false : MissingAt();
            for (size_t r = 0; r < rows_.size(); ++r) {
                if (IsMissing(work_[r])) return MissingAt();
                columns[j][static_cast<size_t>(rows_[r])] = work_[r];
            }
        }
        return true;
    }

private:
    void SetCoefficients(const std::vector<double>& b) {
        for (size_t j = 0; j < cells_.size(); ++j) *cells_[j] = b[j];
    }
    static bool MissingAt() {
        SetErrorWithChars(kErrorMissingData, "", "");
        return false;
    }

    RPNequation& formula_;
    SpecificationDerivatives& derivatives_;
    std::vector<double*> cells_;
    const std::vector<int>& rows_;
    const std::vector<double>& dependent_;
    bool linear_;
    std::vector<double> work_;
};

// A formula with AR terms: u = y - f(b) over the rows and their lags, the
// residual r(t) = u(t) - sum rho_j u(t - lag_j) at the rows. Coefficients:
// the formula's, then the AR coefficients.
class FormulaArSpec : public PanelIterativeSpec {
public:
    FormulaArSpec(FormulaSpec& formula, const std::vector<int>& rows, const std::vector<int>& lags,
                  std::vector<double*> arCells, int pageLength)
        : formula_(formula), rows_(rows), lags_(lags), arCells_(std::move(arCells)),
          k_(formula.CoefficientCount()), u_(static_cast<size_t>(pageLength), NA) {
        derivatives_.assign(static_cast<size_t>(k_), std::vector<double>(static_cast<size_t>(pageLength), NA));
    }

    int CoefficientCount() const override { return k_ + static_cast<int>(lags_.size()); }

    bool FillResiduals(const std::vector<double>& b, std::vector<double>& residuals) override {
        if (!Structural(b)) return false;
        for (int t : rows_) {
            double r = u_[static_cast<size_t>(t)];
            for (size_t j = 0; j < lags_.size(); ++j) r -= b[static_cast<size_t>(k_) + j] * u_[static_cast<size_t>(t - lags_[j])];
            residuals[static_cast<size_t>(t)] = r;
        }
        return true;
    }

    bool FillDerivatives(const std::vector<double>& b, const std::vector<double>& residuals,
                         std::vector<std::vector<double>>& columns) override {
        if (!Structural(b) || !formula_.FillDerivatives(Head(b), residuals, derivatives_)) return false;
        for (int t : rows_) {
            const size_t at = static_cast<size_t>(t);
            for (int v = 0; v < k_; ++v) {
                const std::vector<double>& g = derivatives_[static_cast<size_t>(v)];
                double value = g[at];
                for (size_t j = 0; j < lags_.size(); ++j)
                    value -= b[static_cast<size_t>(k_) + j] * g[static_cast<size_t>(t - lags_[j])];
                columns[static_cast<size_t>(v)][at] = value;
            }
            for (size_t j = 0; j < lags_.size(); ++j)
                columns[static_cast<size_t>(k_) + j][at] = u_[static_cast<size_t>(t - lags_[j])];
        }
        return true;
    }

    double EffectScale(const std::vector<double>& b) const override {
        double scale = 1.0;
        for (size_t j = 0; j < lags_.size(); ++j) scale -= b[static_cast<size_t>(k_) + j];
        return scale;
    }

private:
    std::vector<double> Head(const std::vector<double>& b) const {
        return std::vector<double>(b.begin(), b.begin() + k_);
    }
    // u = y - f at the evaluation rows (the rows and their lags), the AR
    // cells holding their values.
    bool Structural(const std::vector<double>& b) {
        for (size_t j = 0; j < arCells_.size(); ++j) *arCells_[j] = b[static_cast<size_t>(k_) + j];
        return formula_.FillResiduals(Head(b), u_);
    }

    FormulaSpec& formula_;
    const std::vector<int>& rows_;
    const std::vector<int>& lags_;
    std::vector<double*> arCells_;
    int k_;
    std::vector<double> u_;
    std::vector<std::vector<double>> derivatives_;
};

// The AR items of a formula's bracket ("[AR(1)=C(5), AR(2)=C(6)]"): their
// lags and coefficient cells, in the order written. False with the error
// set when a cell is no element of a coefficient vector.
bool ReadFormulaArItems(const std::string& specification, std::vector<int>& lags, std::vector<double*>& cells,
                        std::vector<std::string>* names = nullptr) {
    const size_t open = specification.rfind('[');
    const size_t close = open == std::string::npos ? open : specification.find(']', open);
    if (close == std::string::npos) return true;
    std::string items = specification.substr(open + 1, close - open - 1);
    size_t from = 0;
    while (from <= items.size()) {
        const size_t comma = items.find(',', from);
        const std::string item =
            UpperAscii(TrimmedBlanks(items.substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
        from = comma == std::string::npos ? items.size() + 1 : comma + 1;
        const size_t sign = item.find('=');
        if (item.rfind("AR(", 0) != 0 || sign == std::string::npos) continue;
        const int lag = std::atoi(item.c_str() + 3);
        const std::string coefficientText = TrimmedBlanks(item.substr(sign + 1));
        const size_t paren = coefficientText.find('(');
        const int element = paren == std::string::npos ? 0 : std::atoi(coefficientText.c_str() + paren + 1);
        auto* vector = dynamic_cast<coefficient*>(FindPageObject(coefficientText.substr(0, paren).c_str(), 0));
        if (lag < 1 || !vector || element < 1 || element > vector->GetLength()) {
            SetErrorWithChars(kErrorSyntax, "", item.c_str());
            return false;
        }
        lags.push_back(lag);
        cells.push_back(vector->Data() + element - 1);
        if (names) names->push_back(coefficientText);
    }
    return true;
}

// The formula's rows and dependent values over the equation's sample where
// the formula's own data are present: the handler of an instrumental
// equation also drops the rows where an instrument is missing (reading a
// lag across cross-sections), which an AR term's lag does not need.
bool FormulaDataRows(Equation& eq, std::vector<int>& rows, std::vector<double>& dependent) {
    rows.clear();
    dependent.clear();
    if (ErrorPending()) return false;
    std::unique_ptr<std::string> instruments = std::move(eq.instruments);
    const std::string text = eq.estimationEquation;
    eq.estimationEquation.clear();
    bool ok = false;
    {
        EqHandler plain(eq);
        std::vector<double*> cells;
        LinearFitData linear;
        bool isLinear = false;
        ok = !ErrorPending() && plain.ArchFormulaRows(rows, dependent, cells, linear, isLinear);
    }
    eq.instruments = std::move(instruments);
    eq.estimationEquation = text;
    return ok;
}


// The fit of a formula specification, step by step: the formula with its
// coefficients and AR terms, the instruments, the estimation rows with the
// formula's derivatives, the fit's data and structure, the settings and
// the start of the iteration, and the Gauss-Newton fit. What a step leaves
// for the later ones is a member, named as the steps use it; what the fit
// keeps lies in the PanelFit. Each step that can fail returns false with
// the error pending.
struct PanelFormulaFit {
    PanelFormulaFit(Equation& equation, workfile* pageOfFit, PanelFit& panelFit, const PanelEqTran& eqOptions)
        : eq(equation), page(pageOfFit), fit(panelFit), options(eqOptions), method(equation.coarseMethod),
          instrumented(method == kMethodTSLS || method == kMethodGMM), arLags(panelFit.arLags), rows(panelFit.rows),
          count(pageOfFit->ObservationCount()) {}

    // The formula, its coefficients and AR terms, through the equation's
    // own parser, with its rows over the equation's sample.
    bool ReadFormula();
    // The instruments as the list estimators read them (C first under
    // effects), by page observation; rows where one is missing go.
    bool ReadInstruments();
    // The rows that have their AR lags, the formula's derivatives, and the
    // lagged regressors among the instruments.
    bool SelectRows();
    // The dependent variable by page observation, the estimation sample
    // and its panel structure.
    bool LayOutData();
    // The settings of the options, the coefficients the iteration starts
    // from, and the notes of the derivatives and settings.
    bool PrepareIteration();
    // The Gauss-Newton fit (or the derivatives at given coefficients), the
    // estimates left in the coefficient vector.
    bool Iterate();

    Equation& eq;
    workfile* page;
    PanelFit& fit;
    const PanelEqTran& options;
    const int method;
    const bool instrumented;
    int effectsCase = 0;
    std::unique_ptr<EqHandler> formulaHandler;
    std::vector<int>& arLags;
    std::vector<double*> arCells;
    std::vector<std::string> arNames;
    std::vector<int>& rows;
    std::vector<double> dependentAtRows;
    std::vector<double*> cells;
    LinearFitData linear;
    bool isLinear = false;
    RPNequation* formula = nullptr;
    const int count;
    // An AR term's lag needs the formula's values there, not the
    // instruments: the instruments are read at the estimation rows only.
    std::vector<int> formulaRows;
    std::vector<double> formulaDependent;
    std::vector<std::vector<double>> instrumentColumns;
    // The instrument terms with the term of every list member: period
    // dummies become one column per period once the rows are known.
    std::vector<PanelTerm> instrumentTerms;
    std::vector<int> instrumentTermOf;
    // With AR terms a row needs its lags among the formula's rows, in its
    // own cross-section; the formula is evaluated at both.
    std::vector<int> evaluationRows;
    SpecificationDerivatives derivatives;
    bool hasConstant = false;
    // The dependent values at the lags (the formula's rows before the cut).
    std::vector<double> evaluationDependent;
    IterationSettings iteration;
    std::vector<double> b;
};

bool PanelFormulaFit::ReadFormula() {
    if (instrumented && (!eq.instruments || TrimmedBlanks(*eq.instruments).empty())) {
        SetError(kErrorNoInstrumentList);
        return false;
    }
    effectsCase = options.GetEffectsCase();
    if (ErrorPending()) return false;
    // The equation's own parser reads the formula, its coefficients and
    // its representations.
    eq.estimationEquation.clear();
    formulaHandler = FormulaHandler(eq);
    if (ErrorPending()) return false;
    EqHandler& handler = *formulaHandler;
    if (handler.HasFormulaArTerms() && !ReadFormulaArItems(eq.specification, arLags, arCells, &arNames)) return false;
    if (!handler.ArchFormulaRows(rows, dependentAtRows, cells, linear, isLinear)) return false;
    formula = handler.Formula();
    if (!formula || cells.empty()) {
        SetError(kErrorNoCoefficients);
        return false;
    }
    return true;
}

bool PanelFormulaFit::ReadInstruments() {
    formulaRows = rows;
    formulaDependent = dependentAtRows;
    if (instrumented && !arLags.empty() && !FormulaDataRows(eq, formulaRows, formulaDependent)) return false;
    if (instrumented) {
        std::string text = BuildPanelInstrumentText(*eq.instruments, eq.specification, options);
        // A formula holds no PDL terms for PDL(*) to copy.
        std::string kept;
        for (const std::string& word : SpecificationWords(text)) {
            if (word == "PDL(*)") continue;
            if (!kept.empty()) kept += ' ';
            kept += word;
        }
        text = kept;
        PDL_list instrumentPdl;
        std::vector<std::string> pdlWords;
        if (!ExtractPanelPdlTerms(text, instrumentPdl, pdlWords)) return false;
        if (!ParsePanelTerms(text, true, instrumentTerms)) return false;
        auto list = std::make_unique<series_list>(30);
        ListItemSettings settings;
        settings.duplicates = true;
        for (size_t i = 0; i < instrumentTerms.size() && !ErrorPending(); ++i) {
            // Only differenced models keep their lagged-level instruments,
            // and the specification check refuses those for a formula.
            if (instrumentTerms[i].dynamic) continue;
            list->AddItem(instrumentTerms[i].text.c_str(), settings);
            while (static_cast<int>(instrumentTermOf.size()) < list->Count())
                instrumentTermOf.push_back(static_cast<int>(i));
        }
        if (ErrorPending()) return false;
        int constantIndex = -1;
        instrumentColumns = ListColumns(*list, count, constantIndex);
        if (instrumentPdl.TermCount() > 0) {
            std::vector<int> crossKeys, periodKeys;
            PanelSampleStructure::PageKeys(*page, crossKeys, periodKeys);
            if (!AppendPanelPdlColumns(instrumentPdl, crossKeys, instrumentColumns)) return false;
        }
        if (instrumentColumns.empty()) {
            SetError(kErrorNoInstrumentList);
            return false;
        }
        // Missing as the page's samples read them: a lag at the start of a
        // cross-section has no value (nor has a PDL variable there).
        sample present(page, "@ALL");
        present.ExcludeMissing(*list, nullptr, 0);
        if (ErrorPending()) return false;
        std::vector<int> keptRows;
        std::vector<double> keptDependent;
        for (size_t r = 0; r < rows.size(); ++r) {
            if (!present.IsIncluded(rows[r])) continue;
            bool complete = true;
            for (size_t a = static_cast<size_t>(list->Count()); a < instrumentColumns.size() && complete; ++a)
                complete = !IsMissing(instrumentColumns[a][static_cast<size_t>(rows[r])]);
            if (!complete) continue;
            keptRows.push_back(rows[r]);
            keptDependent.push_back(dependentAtRows[r]);
        }
        rows = keptRows;
        dependentAtRows = keptDependent;
    }
    return true;
}

bool PanelFormulaFit::SelectRows() {
    EqHandler& handler = *formulaHandler;
    evaluationRows = rows;
    if (!arLags.empty()) {
        std::vector<int> crossKeys, periodKeys;
        PanelSampleStructure::PageKeys(*page, crossKeys, periodKeys);
        std::vector<std::vector<double>> defined(1, std::vector<double>(static_cast<size_t>(count), NA));
        for (int t : formulaRows) defined[0][static_cast<size_t>(t)] = 1.0;
        const std::vector<int> kept = RowsWithArLags(rows, crossKeys, defined, arLags);
        std::vector<double> keptDependent;
        for (size_t r = 0, q = 0; r < rows.size(); ++r)
            if (q < kept.size() && rows[r] == kept[q]) {
                keptDependent.push_back(dependentAtRows[r]);
                ++q;
            }
        rows = kept;
        dependentAtRows = keptDependent;
    }
    const size_t at = SpecificationAssignmentSign(eq.specification);
    // A bracket of AR terms is no part of the formula.
    std::string right = eq.specification.substr(at + 1);
    if (const size_t open = right.rfind('['); open != std::string::npos) {
        right.resize(open);
        while (!right.empty() && (right.back() == ' ' || right.back() == '+')) right.pop_back();
    }
    derivatives.Build(eq.specification.substr(0, at), right, handler.FormulaCoefficientNames(), true);
    if (ErrorPending()) return false;
    // A formula linear in its coefficients with AR terms takes, unless
    // NOEXINST, the dependent variable and every regressor it multiplies a
    // coefficient by (the derivatives that are not constants) lagged by each
    // AR lag among its instruments, as a list does; a row then needs them
    // too.
    if (instrumented && isLinear && !arLags.empty() && options.laggedRegressorInstruments) {
        std::vector<std::vector<double>> lagged(1, std::vector<double>(static_cast<size_t>(count), NA));
        for (size_t r = 0; r < formulaRows.size(); ++r)
            lagged[0][static_cast<size_t>(formulaRows[r])] = formulaDependent[r];
        std::vector<double> work(formulaRows.size());
        for (int j = 0; j < derivatives.Count(); ++j) {
            if (derivatives.Kind(j) == DerivativeCellKind::kConstant) continue;
            if (!derivatives.EvaluateColumn(j, formulaRows, work.data())) {
                if (ErrorPending()) return false;
                continue;
            }
            std::vector<double> column(static_cast<size_t>(count), NA);
            for (size_t r = 0; r < formulaRows.size(); ++r) column[static_cast<size_t>(formulaRows[r])] = work[r];
            lagged.push_back(std::move(column));
        }
        std::vector<int> crossKeys, periodKeys;
        PanelSampleStructure::PageKeys(*page, crossKeys, periodKeys);
        if (!AppendLaggedInstruments(lagged, crossKeys, rows, arLags, options, instrumentColumns)) return false;
        std::vector<int> kept;
        std::vector<double> keptDependent;
        for (size_t r = 0; r < rows.size(); ++r) {
            bool present = true;
            for (size_t a = 0; a < instrumentColumns.size() && present; ++a)
                present = !IsMissing(instrumentColumns[a][static_cast<size_t>(rows[r])]);
            if (!present) continue;
            kept.push_back(rows[r]);
            keptDependent.push_back(dependentAtRows[r]);
        }
        rows = kept;
        dependentAtRows = keptDependent;
    }
    if (rows.empty()) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    // Period dummies of the periods the rows hold.
    if (std::any_of(instrumentTerms.begin(), instrumentTerms.end(), [](const PanelTerm& t) { return t.periodDummy; })) {
        std::unique_ptr<PanelSampleStructure> periods(PanelSampleStructure::BuildForRows(*page, rows));
        if (!periods) return false;
        std::vector<int> crossKeys, periodKeys;
        PanelSampleStructure::PageKeys(*page, crossKeys, periodKeys);
        ExpandPeriodDummyColumns(instrumentTerms, instrumentTermOf, *periods, periodKeys, instrumentColumns);
    }
    return true;
}

bool PanelFormulaFit::LayOutData() {
    // A coefficient whose derivative is a number enters as an intercept:
    // the fixed effects are normalised against it.
    hasConstant = false;
    for (int j = 0; j < derivatives.Count() && !hasConstant; ++j)
        hasConstant = derivatives.Kind(j) == DerivativeCellKind::kConstant && derivatives.Text(j) != "0";

    fit.method = method;
    fit.iterative = true;
    fit.hasConstant = hasConstant;
    fit.columns.assign(1, std::vector<double>(static_cast<size_t>(count), NA));
    std::vector<double>& dependent = fit.columns[0];
    for (size_t r = 0; r < rows.size(); ++r) dependent[static_cast<size_t>(rows[r])] = dependentAtRows[r];
    evaluationDependent.assign(static_cast<size_t>(count), NA);
    for (size_t r = 0; !arLags.empty() && r < formulaRows.size(); ++r)
        evaluationDependent[static_cast<size_t>(formulaRows[r])] = formulaDependent[r];
    fit.estimationSample = std::make_unique<sample>(page, eq.sampleText.c_str());
    if (ErrorPending()) return false;
    sample& estimationSample = *fit.estimationSample;
    for (int t = 0; t < count; ++t) estimationSample.Mask()[t] = 0;
    for (int t : rows) estimationSample.Mask()[t] = 1;
    estimationSample.UpdateBounds();
    fit.structure.reset(PanelSampleStructure::BuildForRows(*page, rows));
    if (!fit.structure) return false;
    return true;
}

bool PanelFormulaFit::PrepareIteration() {
    EqHandler& handler = *formulaHandler;
    const PanelSampleStructure& structure = *fit.structure;
    TsCxEstimatorSettings& settings = fit.settings;
    settings.InitFromPanelOptions(structure, effectsCase, options.GetWeightType(), options.gmmWeighting, eq.options);
    if (ErrorPending()) return false;
    PanelSpecificationFlags flags;
    flags.isExplicit = true;
    flags.hasConstant = hasConstant;
    flags.hasArTerms = !arLags.empty();
    if (!CheckPanelSpecification(settings, structure, flags, true)) return false;

    iteration.maxIterations = std::max(1, std::atoi(options.maxIterationsText.c_str()));
    iteration.tolerance = std::strtod(options.convergenceText.c_str(), nullptr);
    if (!(iteration.tolerance > 0)) iteration.tolerance = IterationSettings().tolerance;
    // The iteration starts from the coefficients' current values.
    for (double* cell : cells) {
        if (IsMissing(*cell)) {
            SetErrorWithChars(kErrorMissingValue, "", "in coefficient vector");
            return false;
        }
        b.push_back(*cell);
    }
    fit.weighted = settings.weightType != kWeightNone;
    fit.iteratesCoefficients = !isLinear || !arLags.empty();
    int analytic = 0;
    for (int j = 0; j < derivatives.Count(); ++j)
        if (derivatives.Kind(j) != DerivativeCellKind::kNumeric) ++analytic;
    const std::string speed = options.fastDerivatives ? "fast " : "accurate ";
    fit.derivativeNotes.clear();
    if (analytic > 0) {
        fit.derivativeNotes.push_back("Computed using analytic derivatives");
        if (analytic < derivatives.Count())
            fit.derivativeNotes.push_back("Use " + speed + "numeric derivatives where necessary");
    } else {
        fit.derivativeNotes.push_back("Computed using " + speed + "numeric derivatives");
    }
    if (isLinear) fit.derivativeNotes.push_back("Equation specification is linear");
    if (options.showOptions) {
        // The derivatives are named when the options choose them: analytic
        // where the symbolic library formed every one.
        std::string derivs;
        if (!eq.options.Value("DERIV").empty()) {
            derivs = analytic == derivatives.Count() ? "analytic"
                     : analytic == 0                ? speed + "numeric"
                                                    : speed + "mixed";
            if (isLinear) derivs += " (linear)";
        }
        std::vector<std::string> names;
        std::vector<double> start = b;
        if (!isLinear || !arLags.empty()) {
            names = handler.FormulaCoefficientNames();
            names.resize(cells.size());
            names.insert(names.end(), arNames.begin(), arNames.end());
            for (double* cell : arCells) start.push_back(IsMissing(*cell) ? 0.0 : *cell);
        }
        fit.settingsNotes = PanelEstimationSettingsNotes(iteration.tolerance, derivs, names, start);
    }
    return true;
}

bool PanelFormulaFit::Iterate() {
    const PanelSampleStructure& structure = *fit.structure;
    TsCxEstimatorSettings& settings = fit.settings;
    std::vector<double>& dependent = fit.columns[0];
    PanelIterativeGradients gradients;
    gradients.at = fit.gradientsAt;
    PanelIterativeGradients* request = fit.withGradients ? &gradients : nullptr;
    bool ok = false;
    if (arLags.empty()) {
        FormulaSpec spec(*formula, derivatives, cells, rows, dependent, isLinear);
        if (fit.derivativesAt) {
            return PanelIterativeDerivatives(spec, structure, settings.fixedBits, 0, *fit.derivativesAt,
                                             fit.derivatives, fit.gradients);
        }
        if (fit.gradientsAt && fit.gradientsAt->size() == b.size()) b = *fit.gradientsAt;
        ok = EstimateIterativePanel(spec, structure, dependent, settings, iteration, b, fit.weights, fit.results,
                                    fit.weighted ? &fit.unweighted : nullptr, fit.transformedResiduals,
                                    instrumented ? &instrumentColumns : nullptr, request);
    } else {
        // The formula is evaluated over the rows and their lags.
        std::vector<char> used(static_cast<size_t>(count), 0);
        for (int t : rows) {
            used[static_cast<size_t>(t)] = 1;
            for (int lag : arLags) used[static_cast<size_t>(t - lag)] = 1;
        }
        evaluationRows.clear();
        for (int t = 0; t < count; ++t)
            if (used[static_cast<size_t>(t)]) evaluationRows.push_back(t);
        for (double* cell : arCells) b.push_back(IsMissing(*cell) ? 0.0 : *cell);
        if (fit.gradientsAt && fit.gradientsAt->size() == b.size()) b = *fit.gradientsAt;
        FormulaSpec structural(*formula, derivatives, cells, evaluationRows, evaluationDependent, false);
        FormulaArSpec spec(structural, rows, arLags, arCells, count);
        if (fit.derivativesAt)
            return PanelIterativeDerivatives(spec, structure, settings.fixedBits, static_cast<int>(arLags.size()),
                                             *fit.derivativesAt,
                                             fit.derivatives, fit.gradients);
        ok = EstimateIterativePanel(spec, structure, dependent, settings, iteration, b, fit.weights, fit.results,
                                    fit.weighted ? &fit.unweighted : nullptr, fit.transformedResiduals,
                                    instrumented ? &instrumentColumns : nullptr, request);
        if (ok && request && gradients.at) b = *gradients.at;
        for (size_t j = 0; ok && j < arCells.size(); ++j) *arCells[j] = b[cells.size() + j];
    }
    if (ok && request) {
        if (gradients.at && arLags.empty()) b = *gradients.at;
        fit.gradients = std::move(gradients.columns);
    }
    // The coefficient vector holds the estimates (or, after a failure, the
    // last values tried).
    for (size_t j = 0; ok && j < cells.size(); ++j) *cells[j] = b[j];
    return ok;
}

}  // namespace

bool RefuseCoefficientMembers(var_list& list) {
    for (int i = 1; i < list.Count(); ++i) {
        const VarListEntry& entry = list.Entry(i);
        if (entry.object->IsSeries() && entry.object->HasName()) continue;
        const std::string text = UpperAscii(TrimmedBlanks(entry.writtenText.c_str()));
        if (text == "C") continue;
        bool refers = entry.object->GetTypeCode() == kTypeCoef;
        if (!refers) {
            SavedError kept;
            RPNequation compiled;
            compiled.Compile(entry.writtenText.c_str(), 0);
            if (ErrorPending()) ClearError();
            else refers = !compiled.coefficients.empty();
        }
        if (refers) {
            SetErrorWithChars(kErrorListHasCoefficients, "", entry.writtenText.c_str());
            return false;
        }
    }
    return true;
}

bool PanelHandler::FitExplicit(PanelFit& fit, const PanelEqTran& options) {
    if (ErrorPending()) return false;
    Equation& eq = equation_;
    PanelFormulaFit formulaFit(eq, page_, fit, options);
    if (!formulaFit.ReadFormula() || !formulaFit.ReadInstruments() || !formulaFit.SelectRows()) return false;
    // Known before a set-up-only fit returns, so that callers that only lay
    // the data out can tell a formula fit.
    fit.iterative = true;
    if (fit.setupOnly && !fit.derivativesAt) {
        fit.instrumentColumns = static_cast<int>(formulaFit.instrumentColumns.size());
        // Forecasts from stored effects ask the sample's shape.
        fit.structure.reset(PanelSampleStructure::BuildForRows(*page_, fit.rows));
        return fit.structure != nullptr;
    }
    if (!formulaFit.LayOutData() || !formulaFit.PrepareIteration()) return false;
    return formulaFit.Iterate();
}

bool PanelHandler::FormulaSides(const std::vector<double>& coefficients, std::vector<double>& left,
                                std::vector<double>& right, std::vector<std::vector<double>>* derivatives) {
    left.clear();
    right.clear();
    if (ErrorPending()) return false;
    Equation& eq = equation_;
    const int count = page_->ObservationCount();
    // The handler reads its rows over the equation's sample: over the whole
    // page here, so that the actual values of every observation a forecast
    // or its lags reach are known.
    const std::string kept = eq.sampleText;
    eq.sampleText = "@ALL";
    eq.estimationEquation.clear();
    std::unique_ptr<EqHandler> formulaHandler = FormulaHandler(eq);
    eq.sampleText = kept;
    if (ErrorPending()) return false;
    EqHandler& handler = *formulaHandler;
    std::vector<int> arLags;
    std::vector<double*> arCells;
    if (handler.HasFormulaArTerms() && !ReadFormulaArItems(eq.specification, arLags, arCells)) return false;
    std::vector<int> rows;
    std::vector<double> dependentAtRows;
    std::vector<double*> cells;
    LinearFitData linear;
    bool isLinear = false;
    if (!handler.ArchFormulaRows(rows, dependentAtRows, cells, linear, isLinear)) return false;
    RPNequation* formula = handler.Formula();
    if (!formula || cells.size() + arCells.size() != coefficients.size()) {
        SetError(kErrorInternal);
        return false;
    }
    for (size_t j = 0; j < cells.size(); ++j) *cells[j] = coefficients[j];
    for (size_t j = 0; j < arCells.size(); ++j) *arCells[j] = coefficients[cells.size() + j];
    left.assign(static_cast<size_t>(count), NA);
    for (size_t r = 0; r < rows.size(); ++r) left[static_cast<size_t>(rows[r])] = dependentAtRows[r];
    std::vector<int> everyRow(static_cast<size_t>(count));
    for (int t = 0; t < count; ++t) everyRow[static_cast<size_t>(t)] = t;
    right.assign(static_cast<size_t>(count), NA);
    if (count > 0 && !EvaluateFormulaAtRows(*formula, everyRow, right.data())) return false;
    if (!derivatives) return true;
    // Central differences with one extrapolation, where the formula has a
    // value.
    std::vector<int> defined;
    for (int t = 0; t < count; ++t)
        if (!IsMissing(right[static_cast<size_t>(t)])) defined.push_back(t);
    derivatives->assign(cells.size(), std::vector<double>(static_cast<size_t>(count), NA));
    std::vector<double> work(defined.size());
    for (size_t j = 0; j < cells.size() && !defined.empty(); ++j) {
        const double h = std::fmax(std::fabs(*cells[j]) * 1e-5, 1e-9);
        if (!NumericDerivativeColumn(*formula, *cells[j], defined, h, true, work.data())) {
            if (ErrorPending()) return false;
            continue;
        }
        for (size_t r = 0; r < defined.size(); ++r)
            (*derivatives)[j][static_cast<size_t>(defined[r])] = work[r];
    }
    return true;
}
