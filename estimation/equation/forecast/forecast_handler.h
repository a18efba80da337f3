// The FORECAST and FIT procedures of an estimated equation: the options and
// forms of one forecast, and the handler that fills the forecast series, its
// standard errors and the forecast errors over the forecast sample.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "estimation/equation/core/equation.h"

class ARMAstruct;
class DenseTable;
class EqHandler;
class Graph;
class RPNequation;
class series;
class workfile;
struct OptionList;

// The forms of the dependent side of the forecasting equation.
enum ForecastFormKind : int {
    // The dependent side is the dependent series itself.
    kForecastFormSeries = 0,
    // An expression of the dependent series (LOG(Y), D(Y)) that is solved
    // for the series at each observation.
    kForecastFormExpression = 1,
    // The equation cannot be solved for its dependent series (the series
    // stands on both sides): the expression itself is forecast.
    kForecastFormImplicit = 2,
};

// The option record of one forecast: filled from the command's words and
// options, edited by the forecast dialog, and the analysis of the equation's
// forecasting form (labels, kind, default name) that both use.
struct ForecastOptions {
    int secondTarget = 0;  // forecast the dependent expression ("D")
    int dynamic = 1;
    int structural = 0;    // "S": ignore ARMA terms
    int graph = 0;         // "G"
    int evaluation = 0;    // "E"
    int insertActuals = 1; // "F=A" (default) or "F=N"
    int adjustSample = 1;
    int coefUncertainty = 1;  // cleared by "N"
    int maBackcast = 0;       // "B=FA": 1
    // Binary, count and censored equations: "I" (or "D") forecasts the
    // index in place of the probability or expected value.
    int index = 0;
    std::string forecastName, seName, varianceName, sampleText;

    // The analysis of the forecasting form.
    int kind = kForecastFormSeries;
    int formHasDynamics = 0;  // lagged dependent terms
    int hasArma = 0;
    int seriesCreated = 0;    // the dependent series does not exist
    std::string dependentExpression;
    std::string dependentName;
    std::string firstLabel, secondLabel;
    std::string defaultName;

    // Reads the command: words are the forecast, S.E. and variance names;
    // the options are the letters above. FIT is static. The sample is the
    // current page's.
    void ReadCommand(bool fit, const std::string& words, const OptionList& options);
    // Analyses the equation's forecasting form: kind, dynamics, labels and
    // the default forecast name (the first 10 characters of the dependent
    // series' name and "F"). An equation without dynamics is forecast
    // statically; an implicit form forecasts its expression. Errors stay
    // pending (1763 for a dependent with a lead or only lags).
    void AnalyseForm(Equation& equation);
};

// One FORECAST or FIT run; lives for the command.
class ForecastHandler {
public:
    explicit ForecastHandler(Equation& equation);
    ~ForecastHandler();
    ForecastHandler(const ForecastHandler&) = delete;
    ForecastHandler& operator=(const ForecastHandler&) = delete;

    // Reads the options, forecasts, and writes the standard errors, the
    // forecast errors and the series outside the sample. The result is the
    // evaluation table with option "E", else null; errors stay pending.
    viewObject* RunForecast(int procedureCode, const std::string& words, const OptionList& options);
    // Runs with an option record already filled (the dialog's).
    viewObject* RunWithOptions(bool fit, const ForecastOptions& options);

private:
    bool PrepareTargets();
    bool CompileFormulas();
    void AdjustForecastSample();
    bool ComputeForecast();
    double SolveDependent(int t, double target);
    // ARMA error terms (forecast_arma.cpp): the estimated terms, the
    // structural residuals and innovations they start from, and the
    // component they add to the formula's value at each observation.
    bool PrepareArmaTerms();
    bool ArmaStartUsable(int t) const;
    // B=FA: the innovations from the MA filter run, with its backcast, over
    // the data before the forecast's start; the last row filled, or -1.
    int BackcastFromAvailableData(EqHandler& handler);
    void ComputeArmaComponent();
    double ArmaComponent(int t) const;
    // The gradient of the forecast at t with respect to the coefficients
    // (regressors, then AR, then MA), given the derivative of the formula
    // without its ARMA terms, term(i, s), of regressor i at observation s;
    // k counts the observations since the forecast's start. False when an
    // entry is missing.
    bool ArmaGradient(int t, int k, const std::function<double(int, int)>& term, std::vector<double>& z) const;
    void ForecastDependentExpression();
    void StoreForecastErrors();
    void RecordForecastCommand(bool fit);
    void FillOutsideSample();
    // The forecast with its band of two standard errors over the forecast
    // sample (forecast_graph.cpp); null with the error pending.
    Graph* MakeForecastGraph();
    // Standard errors (forecast_standard_errors.cpp).
    void ComputeStandardErrors();
    bool CoefficientVariance(std::vector<double>& variance);
    void DynamicForecastVariance(const std::vector<double>* coefficientPart, std::vector<double>& variance);
    double ExpressionDerivative(int t);
    void TransformStandardErrors();
    bool Included(int t) const { return t >= first_ && t <= last_ && mask_[static_cast<size_t>(t)]; }

    Equation& equation_;
    ForecastOptions options_;
    workfile* page_ = nullptr;
    int observations_ = 0;
    SavedCoefficients savedCoefficients_;

    series* dependent_ = nullptr;
    series* forecast_ = nullptr;
    series* standardErrors_ = nullptr;
    // ARCH equations: the variance forecast series when named, and the
    // conditional variances by observation (forecasts from a dynamic
    // forecast's start on).
    series* variance_ = nullptr;
    std::vector<double> archVariance_;
    // ARCH in mean: the kind of term (0 none, 1 standard deviation, 2
    // variance, 3 log variance) and its coefficient; the term reads the
    // variance forecast, which the forecasting text has no series for.
    int archInMean_ = 0;
    double archInMeanCoefficient_ = 0;
    std::string rightSide_;
    // The right side of the forecasting equation, and the dependent
    // expression with the forecast series in place of the dependent series
    // (kind 1), both compiled with the estimates in the coefficients.
    std::unique_ptr<RPNequation> formula_;
    std::unique_ptr<RPNequation> expression_;
    // Lags of the dependent series on the right side (1, 2 ...).
    std::vector<int> dependentLags_;
    // With ARMA terms forecast (not structural): the terms at the
    // estimates, the structural residuals (actual before a dynamic
    // forecast's start, forecast within it), the innovations (zero within a
    // dynamic forecast) and the component by observation.
    std::unique_ptr<ARMAstruct> arma_;
    int armaRegressors_ = 0;
    std::vector<double> armaResiduals_, armaInnovations_, armaComponent_;
    bool expressionHasLags_ = false;
    // The dynamic standard errors of such an expression are formed on the
    // series' scale (no conversion afterwards).
    bool seriesScale_ = false;
    // The actual values the forecast is compared with: the dependent series,
    // or the dependent expression's values when that is forecast.
    std::vector<double> actual_;
    // The current sample and the forecast sample within it.
    std::vector<unsigned char> localMask_;
    int localFirst_ = 0, localLast_ = -1;
    std::vector<unsigned char> mask_;
    int first_ = 0, last_ = -1;
    // The note that the standard errors leave out coefficient uncertainty,
    // or that none could be formed, also written onto the S.E. series.
    std::string seNote_;
};

// Writes the evaluation table's rows onto the forecast graph as one text to
// the right of it (long labels cut with "..."); nothing without a table.
void AddForecastEvaluationText(Graph* graph, DenseTable* evaluation);

// The "Forecast Evaluation" table of forecast against actual over the
// forecast sample (observations where both are present), or null when there
// are none or every error is 0. Mean absolute percentage error leaves out
// the terms of zero actuals but keeps them in the count.
DenseTable* MakeForecastEvaluation(const std::vector<double>& actual, const std::vector<double>& forecast,
                                   const std::vector<unsigned char>& forecastMask, const std::string& forecastName,
                                   const std::string& actualName, const std::string& localSampleText,
                                   const std::string& forecastSampleText, bool samplesDiffer);
