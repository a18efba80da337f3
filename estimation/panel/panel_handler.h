// PanelHandler, the handler of one estimation of an equation on a panel
// page: it reads the specification and options into the regression text
// with its effect terms, assembles the data of the estimation sample by
// cross-section and period, runs the linear panel estimator and leaves the
// panel estimates with their header notes in the equation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "estimation/equation/core/pdl_list.h"
#include "estimation/panel/panel_ar.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_fit_results.h"
#include "estimation/panel/panel_sample_structure.h"
#include "estimation/panel/panel_transform_spec.h"

class Equation;
class FixedEffectSpec;
class PanelEqTran;
struct PanelTerm;
class Table;
class sample;
class series_list;
class workfile;

// One panel fit of an equation: the data by page observation (column 0 the
// dependent variable, then the regressors in coefficient order), the rows
// and their panel structure, the settings and the results.
struct PanelFit {
    PanelFit();
    ~PanelFit();
    int method = 0;
    std::unique_ptr<series_list> regressors;
    std::unique_ptr<sample> estimationSample;
    std::vector<std::vector<double>> columns;
    std::vector<int> rows;
    std::unique_ptr<PanelSampleStructure> structure;
    // A differenced fit's data rows: the estimation rows with the
    // observation each cross-section differences from (null otherwise).
    std::unique_ptr<PanelSampleStructure> dataStructure;
    // A differenced fit's residuals of the transformed equation by page
    // observation (NA off the estimation rows); empty otherwise.
    std::vector<double> transformedResiduals;
    TsCxEstimatorSettings settings;
    PanelFitResults results, unweighted;
    bool hasConstant = false;
    bool weighted = false;
    // Set before the fit: stop once the data matrices are laid out,
    // leaving the instrument matrix's column count.
    bool setupOnly = false;
    int instrumentColumns = 0;
    // Set before the fit: the gradient contributions of the objective at
    // the estimates, one page-length column per coefficient in the
    // specification's order (0 off the estimation rows).
    bool withGradients = false;
    std::vector<std::vector<double>> gradients;
    // Set before the fit: an iterative fit is not estimated; its
    // derivatives (-dr/db, one page-length column per coefficient) and
    // gradient contributions are formed at these coefficients instead (the
    // stored estimates; PanelIterativeDerivatives).
    const std::vector<double>* derivativesAt = nullptr;
    // Set before the fit with withGradients: an iterative fit starts from
    // these coefficients (the stored estimates), and its gradient
    // contributions are formed at them with the weights and instrument
    // weighting the estimation leaves (a formula's coefficient vector then
    // holds them).
    const std::vector<double>* gradientsAt = nullptr;
    std::vector<std::vector<double>> derivatives;
    // The weights and instrument weighting the estimation left.
    RandomEffectsComponents weights;
    PackedSymMatrix instrumentWeighting;
    // The lags of the AR terms (empty without), and whether the fit was
    // iterative (AR terms or a formula): its residuals are then those of
    // transformedResiduals, and its fitted values no product of columns
    // and coefficients (a formula's columns hold the dependent variable
    // only).
    std::vector<int> arLags;
    // The lags of SAR terms of a list (empty without); their coefficients
    // follow the AR coefficients.
    std::vector<int> sarLags;
    PanelArFilter ArFilter() const { return PanelArFilter(arLags, sarLags); }
    bool iterative = false;
    // Whether the fit steps its coefficients (AR terms or a formula that is
    // not linear in them) rather than solving once per weighting.
    bool iteratesCoefficients = false;
    // The estimation-settings notes the options ask for (SHOWOPTS), in the
    // order the output shows them; empty without.
    std::vector<std::string> settingsNotes;
    // A formula's derivative lines of the gradients view: how its
    // derivatives are computed and whether it is linear in its
    // coefficients; empty for a list.
    std::vector<std::string> derivativeNotes;
    // The PDL terms; their regressors follow the other regressors in
    // columns (and coefficients), before the AR coefficients.
    PDL_list pdl;
};

// The output's method title of the coarse method with the settings' weight
// type ("Panel EGLS (Cross-section weights)").
std::string PanelMethodTitle(int coarseMethod, const TsCxEstimatorSettings& settings);

// The specification as the estimator reads it: with cross-section or
// period effects (fixed or random) C is inserted as the second word unless
// a constant term is written; under first differences or orthogonal
// deviations every C goes and period fixed effects append "@SYSPER" (or
// "@LEV(@SYSPER)" with LEVELPER); otherwise the words are upper-cased and
// "@LEV(X)" reads X. The words are joined by single blanks.
std::string BuildPanelRegressionText(const std::string& specification, const PanelEqTran& options);
// The same for the instrument text of TSLS and GMM (regressionText is the
// text above): C is inserted as the first word; without differencing the
// "@DYN(...)" words are dropped.
std::string BuildPanelInstrumentText(const std::string& instruments, const std::string& regressionText,
                                     const PanelEqTran& options);

// The words of a specification at parenthesis depth 0.
std::vector<std::string> SpecificationWords(const std::string& text);
// Whether an (upper-cased) word is a constant term: C, @SYSPER, or either
// inside @LEV(), @PER() or @CROSS().
bool IsPanelConstantWord(const std::string& word);

class var_list;

// The page-length values of every member of a list (the constant C as
// ones, a lagged member shifted, NA outside the page), with the position
// of the first constant in constantIndex (-1 without one).
std::vector<std::vector<double>> ListColumns(var_list& list, int count, int& constantIndex);
// A list of the words, duplicates kept; errors of a word stay pending.
std::unique_ptr<series_list> ListOfWords(const std::vector<std::string>& words);
// The column of ones of each period-dummy member (termOf gives each
// member's term) replaced by one column per period of the structure, in its
// period order: 1 at every page observation of that period, 0 elsewhere.
void ExpandPeriodDummyColumns(const std::vector<PanelTerm>& terms, const std::vector<int>& termOf,
                              const PanelSampleStructure& structure, const std::vector<int>& periodKeys,
                              std::vector<std::vector<double>>& columns);
// Error 450 naming the first member (from the second on: the dependent
// variable is no regressor) that refers to coefficients (C(1)*X); false
// then.
bool RefuseCoefficientMembers(var_list& list);
// The values (one per page observation of the structure) less their fixed
// effects of the bits (1 cross-section, 2 period, 3 both: the projection
// on both sets of dummies), in place; 0 off the sample observations.
// False with the error pending.
bool SweepFixedEffects(const PanelSampleStructure& structure, int fixedBits, std::vector<double>& values);
// Whether the settings hold a random effect (one-way, mixed or two-way).
bool HasRandomEffects(const TsCxEstimatorSettings& settings);

// The estimated effects of one dimension of a panel fit, in the order of
// its groups (ascending identifiers): their values, the first sample
// observation of each group (whose identifier values name it), and whether
// they are random effects.
struct PanelEffects {
    bool random = false;
    std::vector<double> values;
    std::vector<int> firstObservation;
};

class PanelHandler {
public:
    explicit PanelHandler(Equation& equation);
    PanelHandler(const PanelHandler&) = delete;
    PanelHandler& operator=(const PanelHandler&) = delete;
    ~PanelHandler();

    // Estimates the equation; on success it is estimated and holds panel
    // estimates, on failure the error is pending and the equation holds
    // none.
    void RunEstimation();
    // The level residuals of the specification (y - Xb less the fixed
    // effects) by page observation, NA off the estimation rows, from a
    // fresh fit; false with the error pending.
    bool ComputeResiduals(std::vector<double>& residuals);
    // The fitted values of the estimates over the page's current sample:
    // x'b plus the fixed effects of the observation's cross-section and
    // period (NA where a regressor is missing or the group was not
    // estimated), by page observation; false with the error pending.
    // With standardErrors, also the forecast standard errors:
    // sqrt(s^2 + x'Vx), s the S.E. of regression (of a weighted fit its
    // weighted one) and V the coefficient covariance (the fixed effects
    // taken as known).
    // insertActuals: outside the forecast sample the dependent variable's
    // actual values (F=A), else NA (F=NA).
    // AR terms and formulas: the fitted value is the formula (or x'b) at
    // the stored coefficients plus the fixed effects, and the AR terms add
    // sum rho_j u(t - lag_j), u the structural residual y - fitted, the
    // lags taken in the observation's own cross-section only (NA before
    // its first observation). dynamic (FORECAST): from each
    // cross-section's first forecast observation on, u is the forecast's
    // own (the innovations set to 0), so the recursion restarts in every
    // cross-section; otherwise (FIT) the actual residuals. ignoreAr (S):
    // the structural part alone. Their standard errors add the AR terms'
    // share (IterativeForecastErrors).
    // sampleText: the forecast sample (the page's current sample when null).
    bool ComputeForecast(std::vector<double>& values, std::vector<double>* standardErrors = nullptr,
                         bool insertActuals = true, bool dynamic = true, bool ignoreAr = false,
                         const std::string* sampleText = nullptr);

    // The data set-up of an estimation without the estimation: the number
    // of columns of the instrument matrix (dynamic instruments one per
    // period and lag) and of included observations. False with the error
    // pending.
    bool CountInstrumentColumns(int& columns, int& observations);

    // The effects of dimension 1 (cross-sections) or 2 (periods) of a fresh
    // fit, or with 0 the cross-section effects followed by the period
    // effects: fixed effects are the group means of y - Xb (the constant's
    // deviations), random effects their shrunken predictions. False with
    // the error pending: 1738 when the estimation has no such effects, 639
    // (subject "Equation") for dimension 0 without any.
    bool ComputeEffects(int dimension, PanelEffects& effects);
    // The effects of one dimension of the fit (1 cross-section, 2 period,
    // 0 both in the estimator's order); false with error 1738 (639 for 0)
    // when it has none.
    static bool EffectsOfFit(const PanelFit& fit, int dimension, PanelEffects& effects);
    // The spec of one dimension's effects of a fresh fit (the
    // MakeEffectSpecOfFit of panel_effects_view.h); null with the error
    // pending.
    FixedEffectSpec* MakeEffectSpec(int dimension);

    // The gradient contributions of the objective (gradient set) or the
    // derivatives of the specification, the regressors, of a fresh fit:
    // one page-length column per coefficient, NA off the estimation rows,
    // with the number of those rows. False with the error pending: 53 when
    // the equation is not estimated, 77 for GMM.
    // notes, when given, receives the fit's derivative lines.
    bool ComputeGradientColumns(bool gradient, std::vector<std::vector<double>>& columns, int& observations,
                                std::vector<std::string>* notes = nullptr);
    // GRADS: the sums and means of the gradient contributions by
    // coefficient. A new table owned by the caller; null with the error
    // pending (29 without observations).
    Table* ShowGradients();

private:
    // Parses, assembles the data and estimates; false with the error
    // pending. The equation's representations are rebuilt on the way
    // (panel_list_fit.cpp).
    bool Fit(PanelFit& fit);
    // The same for a formula specification (panel_nonlinear_fit.cpp).
    bool FitExplicit(PanelFit& fit, const PanelEqTran& options);
    void LevelResiduals(const PanelFit& fit, std::vector<double>& residuals) const;
    // A formula fit's two sides at the coefficients (the formula's, then
    // its AR coefficients, written into their cells) by page observation:
    // left the dependent side where the formula's data are present over the
    // whole page, right the formula wherever it evaluates (NA elsewhere).
    // False with the error pending (panel_nonlinear_fit.cpp).
    // ComputeForecast of an iterative fit from its coefficients and the
    // fixed effects of every page observation (formula: the specification
    // has the form LEFT = RIGHT); u receives the structural residuals the
    // AR terms read (the forecast's own from each cross-section's first
    // forecast observation on in a dynamic forecast), regressors the
    // columns the fitted value is linear in at the coefficients (a list's
    // regressors, a formula's derivatives) when asked for (not empty).
    bool IterativeForecast(const PanelFit& fit, bool formula, const std::vector<double>& coefficients,
                           const std::vector<double>& effects, const sample& forecastSample, bool insertActuals,
                           bool dynamic, bool ignoreAr, std::vector<double>& values, std::vector<double>& u,
                           std::vector<std::vector<double>>& regressors);
    // The forecast standard errors of an iterative fit (values the
    // forecast, regressors as IterativeForecast leaves them): sqrt of the
    // coefficient part x'Vx, x the AR-filtered regressors and the lagged
    // residuals, plus s^2, accumulated through
    // the psi weights of the AR polynomial from each cross-section's first
    // forecast observation in a dynamic forecast.
    bool IterativeForecastErrors(const PanelFit& fit, const std::vector<double>& coefficients,
                                 const PackedSymMatrix& covariance, double s, const sample& forecastSample,
                                 bool dynamic, bool ignoreAr, const std::vector<double>& values,
                                 const std::vector<double>& u, const std::vector<std::vector<double>>& regressors,
                                 std::vector<double>& standardErrors);
    // With derivatives, also df/db_j of the formula's coefficients (not the
    // AR ones) wherever the formula has a value.
    bool FormulaSides(const std::vector<double>& coefficients, std::vector<double>& left,
                      std::vector<double>& right, std::vector<std::vector<double>>* derivatives = nullptr);
    // The checks of a regression text the handler cannot estimate (errors
    // 3 and 1303); false with the error set.
    bool CheckSpecificationWords(const std::string& regressionText);

    Equation& equation_;
    workfile* page_ = nullptr;
};
