// The handler of one estimation run of an equation: it parses a list
// specification into regressors, polynomial lag terms and instruments,
// writes the equation's representation texts, assembles the data over the
// estimation sample of the current page, estimates by the method and
// leaves the results in the equation.
//
// Members of the lists are the items of command text as the variable
// lists read them: series, lags (X(-1)), expressions (LOG(X)), groups and
// the constant C.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "estimation/equation/core/linear_fit_data.h"
#include "expr/eval/rpn_equation.h"
#include "estimation/equation/core/pdl_list.h"

class ARMAstruct;
struct GmmWeightingSettings;
struct OneEquationSystemSpec;
struct ArchRun;
struct CensoredRun;
struct FormulaMean;
struct ChoiceRun;
class Equation;
struct QregProblem;
class Table;
class RPNequation;
class SpecificationDerivatives;
class sample;
class series_list;
class workfile;

// Least squares of the list's first member on the others from their
// moment matrix over the sample (starting values of iterative estimators):
// the k coefficients into storage; error 200 when storage holds fewer
// than k, 15 for a singular regressor set.
bool LeastSquaresByMoments(series_list& list, double* storage, int storageLength, const sample& estimationSample);

// Standardizes the ordinary residuals of a least-squares family equation
// in place: each present one times its estimation weight (after a weighted
// estimation) over the standard error of the regression, so that the
// weighted residuals the estimation minimised have unit scale. False with
// error 53 when the estimates have no standard error.
bool StandardizeResiduals(Equation& equation, std::vector<double>& residuals);

// The text of the current page's sample; empty without a page.
std::string CurrentPageSampleText();

// The position of the "=" of a formula specification (the first outside
// parentheses that is no part of "<=", ">=" or "=="); npos when none.
size_t SpecificationAssignmentSign(const std::string& text);

// The rows of a formula that is nonlinear in its coefficients, with the
// dependent values and the instruments (n x m, empty for least squares).
struct NonlinearFitData {
    std::vector<int> rows;
    std::vector<double> dependent;
    // Per row, the weight over its mean (empty without weights): residuals
    // and derivatives are multiplied by it.
    std::vector<double> weights;
    RealMatrix instruments;
    // AR terms of the formula (empty without): their lags, the rows the
    // formula is evaluated at (the rows and their lags, ascending) with the
    // dependent values there, and per row 1 + lags positions in those (the
    // row's own, then that of each lag). The residuals are then
    // u_t = r_t - sum_s phi_s r_(t - lag_s) of r = y - f.
    std::vector<int> arLags;
    std::vector<int> evaluationRows;
    std::vector<double> evaluationDependent;
    std::vector<int> positions;
};

class EqHandler {
public:
    // Parses the specification and builds the representation texts (errors
    // pending on failure).
    explicit EqHandler(Equation& equation);
    EqHandler(const EqHandler&) = delete;
    EqHandler& operator=(const EqHandler&) = delete;
    ~EqHandler();

    // Prepares the data, estimates by the coarse method code and finishes
    // the results; on success the equation is estimated.
    void RunEstimation();
    // The ordinary residuals of the equation's estimates over the rows the
    // estimation uses (NA elsewhere), one value per page observation; false
    // with the error pending.
    bool ComputeResiduals(std::vector<double>& residuals);
    // The weights of a weighted estimation as its rows are multiplied by
    // them (the weight series over its mean on the rows, or over the
    // SCALE= value), one per page observation, NA off the rows; empty
    // without weights. False with the error pending.
    bool EstimationWeights(const std::vector<int>& rows, std::vector<double>& weights);

    int CoefficientCount() const { return coefficientCount_; }
    // The instruments as written (the constant and, with ARMA terms, the
    // lagged regressors included).
    std::vector<std::string> InstrumentTexts() const;
    // The members of a list specification that are named series of the
    // page, the dependent first, as written (X(-1) keeps its lag); false
    // for a formula specification, whose terms are no list.
    bool NamedSeriesMembers(std::vector<std::string>& members) const;
    // The columns of a list specification by page observation: 0 the
    // dependent variable, then the regressors in coefficient order (the
    // constant as ones); false for a formula specification or with the
    // error pending.
    bool ListColumns(std::vector<std::vector<double>>& columns, int& interceptIndex) {
        return !formula_ && regressors_ && PageColumns(columns, interceptIndex);
    }
    const PDL_list& PdlList() const { return pdl_; }

    // --- ARMA terms (arma_estimation.cpp)
    bool HasArmaTerms() const;
    // A new structure of the specification's ARMA terms (backcasting unless
    // the options hold "Z"); null with error 30 pending past the limits.
    std::unique_ptr<ARMAstruct> BuildArmaStruct() const;
    // The data of an ARMA estimation: the list's columns by page
    // observation (0 the dependent, then the regressors in coefficient
    // order, the constant as ones) and the included rows, each with every
    // lag of the AR part present. Errors 29, 32 pending on failure.
    struct ArmaData {
        int count = 0;
        std::vector<std::vector<double>> columns;
        std::vector<int> rows;
        int interceptIndex = -1;
        // Two-stage least squares: the instruments at the rows, one column
        // each (the constant and the lagged terms ARMA adds included).
        std::vector<std::vector<double>> instruments;
        // A weighted estimation: the weight of each row over its mean (or
        // SCALE=); empty without weights.
        std::vector<double> weights;
    };
    bool PrepareArmaData(ArmaData& data, const ARMAstruct& arma);
    // The instrument list's columns by page observation (its lag terms'
    // variables after its members); false with the error pending.
    bool InstrumentPageColumns(std::vector<std::vector<double>>& columns);
    // Least squares with ARMA terms by the iterative optimiser.
    void EstimateArma();
    // The innovations of the estimates (NA off the estimation rows); with
    // structural, also the structural residuals y - Xb. With the pre-sample,
    // the MA innovations before the first row that the estimation backcast
    // (or took as zero) stand in the q observations before it.
    // A formula specification with AR terms, and its filtered residuals at
    // the estimates by page observation (NA off the estimation rows), with
    // structural the residuals y - f(b) there.
    bool HasFormulaArTerms() const { return formulaArma_ && !formulaArLags_.empty(); }
    bool FormulaArResiduals(std::vector<double>& residuals, std::vector<double>* structural = nullptr);
    bool ComputeArmaResiduals(std::vector<double>& innovations, std::vector<double>* structural,
                              bool withPreSample = false,
                              std::vector<std::vector<double>>* derivatives = nullptr);
    // The innovations and, per coefficient (the regressors', then the ARMA
    // terms'), the page-length column of minus the innovations' derivative
    // at the estimates (NA off the estimation rows): the design of the
    // residual tests' auxiliary regressions.
    bool BuildArmaDesignMatrix(std::vector<double>& innovations, std::vector<std::vector<double>>& columns) {
        return ComputeArmaResiduals(innovations, nullptr, false, &columns);
    }

    // --- ARCH and GARCH (arch_estimation.cpp)
    // Maximum likelihood of a list mean equation with a GARCH, threshold,
    // nonlinear asymmetric, exponential, power or component variance.
    void EstimateArch();
    // The conditional variances of the estimates by page observation (NA
    // off the estimation rows); false with the error pending.
    bool ComputeArchVariance(std::vector<double>& variance);
    // The same with the mean residuals (with the ARCH-in-mean term) and the
    // component model's permanent component (NA for the other models);
    // each output may be null.
    bool ComputeArchSeries(std::vector<double>* variance, std::vector<double>* residuals, std::vector<double>* permanent);
    // Whether the equation's ARCH options put a variance term in the mean,
    // and its name ("@SQRT(GARCH)", "GARCH", "LOG(GARCH)"; null without).
    bool HasArchInMean() const;
    const char* ArchInMeanTerm() const;
    // The conditional variances from the estimation's first row through
    // the page observation last (NA elsewhere): on the actual residuals,
    // except that a dynamic forecast from start on replaces the residuals
    // it has not seen by their expectations.
    bool ForecastArchVariance(int start, int last, bool dynamic, std::vector<double>& variance);
    // The derivative and gradient views of the least-squares family at the
    // equation's estimates (its current coefficients when not estimated):
    // the tables "Derivatives of the Equation Specification" and
    // "Gradients of the Objective Function", null with the error pending
    // (77 for another method or a GMM equation, 24 without coefficients).
    Table* ShowDerivatives();
    Table* ShowGradients();
    // Asks for the second derivatives of the specification too: the
    // derivative formulas are built with them (both flags set), and the
    // derivative table lists them after the first ones.
    void RequestSecondDerivatives(bool first, bool second) { secondRequest_[0] = first, secondRequest_[1] = second; }
    bool SecondDerivativesRequested() const { return secondRequest_[0] && secondRequest_[1]; }
    // One page-length column per coefficient, NA off the estimation rows:
    // the derivative of the residual (minus that of the specification), or
    // each observation's part -2 g_t e_t of the gradient of the (weighted)
    // sum of squared residuals.
    bool MakeDerivColumns(bool gradient, std::vector<std::vector<double>>& columns);

    // A formula mean equation of an ARCH run: its rows over the sample,
    // the dependent values there, the coefficient cells the formula reads,
    // and whether it is linear in them (then linear holds its design for
    // the starting values). False with the error pending.
    bool ArchFormulaRows(std::vector<int>& rows, std::vector<double>& dependent, std::vector<double*>& cells,
                         LinearFitData& linear, bool& isLinear);
    // The run of an estimated ARCH equation: its variance options, rows
    // and mean data (a list's columns and ARMA terms, or its formula).
    bool PrepareArchEstimatedRun(ArchRun& run, FormulaMean& formulaMean);
    // The names of a formula mean equation's coefficients, as written.
    std::vector<std::string> FormulaCoefficientNames() const { return CoefficientNames(); }
    RPNequation* Formula() const { return formula_.get(); }

    // --- binary, count and ordered choice (choice_estimation.cpp)
    // Maximum likelihood of the index model of the coarse method.
    void EstimateChoice();
    // The data, tabulation and model of the method over the estimation
    // rows, the model at the estimates (or at C) when asked; false with
    // the error pending (24, 29, 608, 620, 631).
    bool PrepareChoiceRun(ChoiceRun& run, bool atEstimates);
    // The coefficient names and cells of a choice run's parameters: C(1)
    // ... for a list; a formula's own coefficients, then for the limits or
    // the dispersion the elements of C the formula leaves (error 631 when
    // none is left).
    bool ChoiceCoefficientCells(ChoiceRun& run, int parameters);
    // The residuals of a kind (0 ordinary, 2 generalized, 3 standardized;
    // ordered models always give generalized ones) by page observation.
    bool ComputeChoiceResiduals(std::vector<double>& residuals, int kind);
    // Per observation, the contribution of each coefficient to the
    // gradient of the objective of the index, ARMA and ARCH methods (one
    // page-length column per coefficient, NA off the estimation rows);
    // false with the error pending, 77 for another method.
    bool MethodGradientColumns(std::vector<std::vector<double>>& columns);
    // Whether the gradient views take MethodGradientColumns: the index
    // methods, ARCH and least squares with ARMA terms.
    bool UsesMethodGradients() const;
    // The scores of the ARCH log likelihood at the estimates, one
    // page-length column per coefficient (arch_estimation.cpp).
    bool ArchScoreColumns(std::vector<std::vector<double>>& columns);
    // --- censored and truncated regression (censored_estimation.cpp)
    // Maximum likelihood of the censored or truncated model.
    void EstimateCensored();
    // The set-up of a censored run: the censoring options and limit
    // series, the rows, the limits of every row and the model (at the
    // estimates when asked); false with the error pending (607, 609, 610,
    // 611, 615, 631, 714).
    bool SetupCensored(CensoredRun& run, bool atEstimates);
    // The residuals of a type by page observation (NA off the estimation
    // rows): 0 ordinary, 2 generalized, 3 standardized; false with the
    // error pending (615 for ordinary and standardized residuals of
    // indicator limits, 77 for generalized residuals of another method).
    bool CensoredResiduals(std::vector<double>& residuals, int type);
    // --- Least squares (least_squares_estimation.cpp)
    // Least squares, two-stage least squares or the regression of a
    // stepwise search; an ARMA or AR specification goes to its iterative
    // estimator. Errors pending on failure.
    void EstimateLeastSquares();
    // --- Single-equation GMM through a one-equation system (gmm_estimation.cpp)
    // The estimation through the registered system road; errors pending on
    // failure (76, 1916 and the system's own).
    void EstimateGMM();
    // The system the equation is estimated as: its lines, method, sample,
    // options and GMM weighting. False with error 76 pending when the
    // instruments cannot identify the coefficients.
    bool SetUpOneEquationSystem(OneEquationSystemSpec& spec) const;
    // The GMM weighting settings of the 20 option items.
    GmmWeightingSettings ReadGmmHacOptions() const;
    // --- Quantile regression (quantile_estimation.cpp)
    void EstimateQuantileReg();
    // The rows of a QREG equation over its sample (y, the regressors and
    // the weights), the constant's position, and the dependent variable's
    // values for the statistics. Errors: 31 for ARMA terms, 714 with the
    // subject for a nonlinear formula, 29 without rows.
    bool PrepareQuantileProblem(QregProblem& problem, std::vector<int>& rows, int& interceptIndex,
                                std::vector<double>& dependent, const char* nonlinearSubject);

private:
    struct DerivativeState;
    bool PrepareDerivativeState(DerivativeState& state);
    // The gradients of a formula with AR terms are not shown: error 77.
    bool RefuseFormulaArGradients() const;
    void ParseListSpec();
    static std::vector<int> ExpandedLags(const std::vector<int>& plain, const std::vector<int>& seasonal);
    void ParseFormulaSpec();
    bool PrepareFormulaData(LinearFitData& data, std::vector<int>& rows, const sample& estimationSample);
    // The same for estimators that take only a linear formula: a formula
    // nonlinear in its coefficients is error 714 with the subject and the
    // detail "in the parameters".
    bool PrepareIndexFormulaData(LinearFitData& data, std::vector<int>& rows, const sample& estimationSample,
                                 const char* subject);
    void ParseInstrumentList();
    void BuildListRepresentation();
    bool PrepareData(LinearFitData& data, std::vector<int>& rows);
    // The weight series of the WEIGHT (else W) option by page observation,
    // empty without one; false with the error pending (Newey-West with
    // weights).
    bool ReadWeightSeries(int count, std::vector<double>& weights);
    // The weights of the rows over their mean (or the SCALE option);
    // false with error 1105 for a zero mean.
    bool ScaledWeights(const std::vector<double>& weights, const std::vector<int>& rows, std::vector<double>& out) const;
    // The list's columns by page observation (the constant as ones, the
    // polynomial lag variables after the regressors) and the position of
    // the constant among the regressors (-1 when there is none).
    bool PageColumns(std::vector<std::vector<double>>& columns, int& interceptIndex);
    void FinishResults(const LinearFit& fit, const std::vector<int>& rows);
    // Nonlinear least squares and two-stage least squares by the iterative
    // optimiser (nonlinear_estimation.cpp); errors pending on failure.
    void EstimateNonlinear(const NonlinearFitData& data);
    // A formula with AR terms: nonlinear least squares (or two-stage least
    // squares) of its AR-filtered residuals (formula_ar_estimation.cpp).
    // PrepareFormulaArData keeps in nonlinear_ the rows whose AR lags have
    // data, with their positions.
    void EstimateFormulaAr();
    bool PrepareFormulaArData();
    // The cells of the formula's AR coefficients, and the inverted roots of
    // their estimates (from position first of the estimates) into the
    // estimates.
    std::vector<double*> FormulaArCells() const;
    void StoreFormulaArRoots(int first);
    // The derivative formulas of the specification with respect to its
    // coefficients, built once per handler (again when the analytic choice
    // changes); null with the error pending (707 for a random function).
    SpecificationDerivatives* BuildAnalyticDerivatives(bool analytic);
    // The formula's coefficients as the coefficient list writes them.
    std::vector<std::string> CoefficientNames() const;
    void RewriteRepresentations();
    // The notes of a stepwise estimation over the rows of its final fit.
    void RunStepwiseSearch(const std::vector<int>& rows);
    // The limits of the censored run's rows from its limit series, with
    // the checks of their values (errors with the observation's label).
    bool PrepareCensoringLimits(CensoredRun& run, const std::vector<double>& dependent, const std::vector<double>& left,
                                const std::vector<double>& right);
    // The starting values of the censored model (the option "S").
    bool CensoredStartingValues(CensoredRun& run);
    // The summary statistics, residuals and texts after the fit.
    void CensoredFinalStats(CensoredRun& run, LinearFit& fit);
    // Error "is not available yet" (true) for a specification with ARMA
    // terms.
    bool RefuseArmaEstimation() const;

    Equation& equation_;
    // The estimation sample of this run, taken when the handler is made: a
    // nested estimation that sets the equation's sample cannot move it.
    std::string sampleText_;
    workfile* page_ = nullptr;
    std::unique_ptr<series_list> regressors_;  // member 0 the dependent
    std::unique_ptr<series_list> instruments_;
    std::unique_ptr<series_list> weight_;
    // A formula specification: its two sides and its coefficients.
    std::unique_ptr<RPNequation> dependentFormula_;
    std::unique_ptr<RPNequation> formula_;
    std::vector<CoefficientSlot> formulaCoefficients_;
    PDL_list pdl_;
    // Lag terms among the instruments: their own, and whether PDL(*) takes
    // the regressors' lag variables.
    PDL_list instrumentPdl_;
    bool regressorPdlInstruments_ = false;
    std::string weightText_;
    int coefficientCount_ = 0;
    // The lags of the ARMA terms, in the order they were written.
    std::vector<int> arLags_, maLags_, sarLags_, smaLags_;
    // A formula specification with a bracket of ARMA terms, and its AR
    // terms: their lags and coefficient cells, in the order written.
    bool formulaArma_ = false;
    std::vector<int> formulaArLags_;
    std::vector<CoefficientSlot> formulaArSlots_;
    std::vector<std::string> stepwiseNotes_;
    std::unique_ptr<NonlinearFitData> nonlinear_;
    std::unique_ptr<SpecificationDerivatives> derivatives_;
    bool analyticDerivatives_ = false;
    bool secondRequest_[2] = {false, false};
    // The formula the derivatives are taken of: the specification, or for a
    // list specification its estimation equation text.
    std::string formulaText_;
};
