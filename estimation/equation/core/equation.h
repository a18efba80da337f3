// The equation object: one single-equation model with its method, its
// specification, sample and option items, the pieces of the specification
// that the estimation parsed, and the results of its last estimation.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

// The view and procedure codes are the rows of equation_views.def.
enum EquationViewCode : int {
#define EQUATION_VIEW(code, name) name = code,
#include "estimation/equation/core/equation_views.def"
};
// An estimating procedure's code is this plus its coarse method code.
constexpr int kEquationProcMethodBase = 200;

#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "estimation/equation/core/effects_estimates_base.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/summary_stats.h"
#include "matrix/dense/dense_views.h"
#include "matrix/objects/matrix_objects.h"

class Graph;
class Table;
struct ObjectClassInfo;
struct OptionList;
class viewObject;
class series;
class series_list;

class Equation;
class StepwiseSearchSpec;
class TextObject;
class coef_list;
struct ListItemWords;
struct ListSpecification;

// Coefficient values put aside while the estimates stand in the coefficient
// objects (UpdateCoefs modes 1 and 2), for RestoreCoefs to put back.
struct SavedCoefficients {
    std::unique_ptr<coef_list> list;
    std::vector<double> values;

    SavedCoefficients();
    ~SavedCoefficients();
    SavedCoefficients(const SavedCoefficients&) = delete;
    SavedCoefficients& operator=(const SavedCoefficients&) = delete;
};

// A coefficient of the results that no estimation moves: its name, value
// and standard error (NA when it has none).
struct CoefElem {
    std::string name;
    double value = 0;
    double standardError = 0;
};

// The results of one estimation. The coefficients are in the order of the
// equation's coefficient list text; the polynomial lag coefficients follow
// the estimated ones.
class EqEstimates {
public:
    static constexpr int kNoteLines = 10;
    // Lines 0-2 hold the description of the estimation sample; notes added
    // during estimation start at line 3.
    static constexpr int kFirstNote = 3;

    EqEstimates(Equation* owner, int coefficientCount);
    // A deep copy that still names the source's owner; the caller that keeps
    // the copy sets its own owner (SetOwner).
    EqEstimates(const EqEstimates& other);
    EqEstimates& operator=(const EqEstimates&) = delete;

    Equation* Owner() const { return owner_; }
    void SetOwner(Equation* owner) { owner_ = owner; }

    // A note beyond the tenth line is dropped.
    void AddNote(const std::string& text);
    int NoteCount() const { return noteCount_; }
    const std::string& Note(int line) const { return notes_[line]; }
    void SetSampleLine(int line, const std::string& text) { notes_[line] = text; }
    void Clear();
    // The current values of the coefficients the owner's coefficient list
    // text names, in its order, become the estimates.
    void CaptureCoefs();

    std::vector<double> coefficients;
    // k x k of the estimated coefficients.
    PackedSymMatrix covariance;
    SummaryStatList statistics;
    // Present only for a weighted estimation.
    std::unique_ptr<SummaryStatList> unweighted;
    // Per polynomial lag term: the standard error of each lag, then the sum
    // of lags and its standard error.
    std::vector<double> lagDistribution;
    // Inverted AR and MA roots: rows 0/1 real and imaginary parts of the AR
    // roots, rows 2/3 of the MA roots; empty without ARMA terms.
    std::vector<double> rootRows[4];
    // Restricted coefficients shown with the results but not estimated
    // (IGARCH's implied GARCH term, the variance target's constant).
    std::vector<CoefElem> coefficientElements;
    // Censored models: the numbers of left-censored, uncensored and
    // right-censored observations (empty for other methods); the record
    // keeps them where it keeps the roots of other methods.
    std::vector<double> censoringCounts;
    std::string sampleText;
    time_t estimationTime = 0;
    // The method title of a panel estimation ("Panel Least Squares"); empty
    // for the estimates of an ordinary estimation.
    std::string panelMethodTitle;
    // The effects and weighting results of a panel estimation (null for
    // others); saved with the equation as its own record.
    std::unique_ptr<EffectsEstimatesBase> effectsEstimates;

private:
    Equation* owner_ = nullptr;
    int noteCount_ = kFirstNote;
    std::string notes_[kNoteLines];
};

// The coefficients of an equation for stochastic simulation: the estimates
// as the vector's values, with the centre and the factor of the
// coefficient covariance that draws around them are made from.
class SimulationCoef : public coefficient {
public:
    explicit SimulationCoef(int n) : coefficient(n) {}
    // Keeps a copy of the coefficients as the centre and, with a
    // covariance, its lower Cholesky factor (row-major, n x n); a pivot
    // below 1e-11 of its diagonal element gives a zero column, so a
    // singular covariance still draws in the directions it spans.
    void SetCovariance(const std::vector<double>& coefficients, const PackedSymMatrix* covariance);
    const std::vector<double>& Centre() const { return centre_; }
    // Empty without a covariance.
    const std::vector<double>& Factor() const { return factor_; }

private:
    std::vector<double> centre_;
    std::vector<double> factor_;
};

class Equation : public nobject {
public:
    Equation();
    ~Equation() override;
    Equation(const Equation&) = delete;
    Equation& operator=(const Equation&) = delete;

    int GetTypeCode() const override { return kTypeEquation; }
    // The equation record (type 19, or 102 for quantile and stepwise
    // equations) with its estimates; the record's header goes to the
    // stream's written header. 0 with the error pending.
    int Write(diskBuffer* stream, void* context) override;

    // Least squares, nothing estimated, option stamp 6000.
    void Init();
    void ClearParsedSpec();
    // Deletes the estimates unless the equation is estimated.
    void ReleaseHandler();
    void ClearSpecification();
    void ClearAll();

    // Stores method, specification, options, instruments and sample (the
    // page's current sample when none is given) and estimates. Errors stay
    // pending.
    void SetSpecAndEstimate(int fine, const std::string& specification, const EquationOptions* options,
                            const std::string* instruments, const std::string* sampleText);
    // Stores as SetSpecAndEstimate does and parses the specification into
    // the equation's texts without estimating; errors stay pending.
    void SetSpecAndCheck(int fine, const std::string& specification, const EquationOptions* options,
                         const std::string* instruments, const std::string* sampleText);
    // The storing step of both: the method, the texts (the instruments of
    // an ARCH method are its variance specification), the sample and the
    // options, after clearing everything.
    void SetSpecification(int fine, const std::string& specification, const EquationOptions* options,
                          const std::string* instruments, const std::string* sampleText);
    // Estimates over the stored specification; on success the equation is
    // estimated and holds new estimates; on failure it holds none.
    void Estimate();
    // Writes the estimated coefficients into the coefficient objects that
    // the coefficient list text names (C(1) C(2) ...), so that formulas and
    // statements read the estimates; nothing without estimates. Mode 0 marks
    // the coefficient objects and the page changed (the UPDATECOEFS
    // procedure); modes 1 and 2 first put the current values aside in saved
    // (mode 2 also C(1) to C(99) of the page's C, for tests that
    // re-estimate with those coefficients).
    void UpdateCoefs(int mode = 0, SavedCoefficients* saved = nullptr);
    // Writes saved values back and empties saved; a pending error is kept.
    static void RestoreCoefs(SavedCoefficients& saved);
    // The estimation procedure: like SetSpecAndEstimate, but a failed
    // re-estimation leaves the previous estimated state in place (the
    // error stays pending).
    void EstimateByProc(int fine, const std::string& specification, const EquationOptions* options,
                        const std::string* instruments, const std::string* sampleText);

    // --- estimating by hand and the panel operations (equation_interactive.cpp)
    // The Estimate command of the equation's window: the estimation dialog,
    // then the estimation under the busy cursor; a failed estimation is
    // shown and the dialog opens again over what was given. Cancel, or a
    // dialog that cannot open (its error left pending), puts the whole
    // equation back as it was. true when the equation was estimated; it is
    // then the page's current equation.
    bool EstimateInteractive();
    // Runs the estimation dialog (through the window kit): true when OK
    // wrote the method, texts and options into the equation, an error of
    // their check possibly pending. Error 1750 when a text is too long for
    // the dialog's edits (a specification or stepwise search of 32,768
    // characters, instruments over 24,576, a sample over 4,096).
    bool ShowEstimationDialog();
    // Whether the active page has a panel structure, for the methods that
    // estimate there (LS, TSLS, ARCH, GMM).
    bool IsPanelPage() const;
    // The redundant fixed effects test (view 45) and the Hausman test (view
    // 46), with the re-estimations of copies they rest on: without effects
    // (cross-section, or period with periodEffects) and without the effect
    // terms, filling the three results. They need panel estimates: error 53
    // when not estimated, 1301 off a panel page; null (false) then.
    viewObject* ShowRedundantFixedEffectsTest();
    Equation* EstimateWithoutEffects(bool periodEffects);
    viewObject* ShowHausmanTest();
    // The table of the estimated cross-section (period clear) or period
    // effects (views 31 and 32): error 53 when not estimated, 1738 when the
    // estimates hold no such effects (ordinary estimates among them).
    viewObject* ShowPanelEffects(bool period);
    bool RestrictedEffectsEstimation(std::vector<double>& coefficients, PackedSymMatrix& covariance,
                                     SummaryStatList& statistics);

    // Moves this equation's state into the target (a new equation when
    // null) and returns it; this equation is left unestimated. The moved
    // estimates name the target as their owner.
    Equation* Duplicate(Equation* target);
    // Copies this equation into the target; the target owns its own copy of
    // the estimates.
    void CopyInto(Equation& target) const;

    // The view and procedure sets the equation's window offers.
    int GetViewSetNumber() const;
    int GetProcSetNumber() const;
    int GetViewMenuIndex() const override { return GetViewSetNumber(); }
    int GetProcMenuIndex() const override { return GetProcSetNumber(); }
    // LS, TSLS, ARCH and GMM equations that hold panel estimates or stand
    // on a page of panel structure.
    bool IsPanel() const;

    // What tests, graphs and models ask of an estimated object.
    int GetEstimationMethod() override { return estimated; }
    void SaveCoefficients() override;
    void RestoreCoefficients() override;
    void GetSpecification(command& specificationOut) override;
    int GetObservationCount() override;
    int GetParameterCount() override;
    int IsLikelihoodBased() override;
    void* GetResultsRecord() override;
    int CanMakeModel() const override;
    // The estimated coefficients for simulation, with the factor of their
    // covariance except for an equation with polynomial lags (whose
    // covariance does not cover the lag coefficients); null unless
    // estimated.
    SimulationCoef* MakeSimulationCoefficients() const;
    // The notes of an ARCH estimation that describe its variance equation:
    // the GARCH note into garch, the q note into q (true when there is one).
    bool GetVarianceEquationNotes(std::string& garch, std::string& q) const;
    time_t GetEstimationTime() const { return estimates ? estimates->estimationTime : 0; }
    // The forecasting equation with the estimates in place of the
    // coefficients (indexed: @COEF(i) in their place); empty unless
    // estimated. transformed takes the substituted series formula text
    // when there is one.
    std::string ForecastingText(bool transformed, bool indexed);
    // The forecasting text as one line and an empty line, for a model to
    // take the equation over; null (error pending) when CanMakeModel fails.
    TextObject* SpecificationTextObject(bool indexed);
    vstring* GetSpecificationText() override;

    // @-members: the statistics (@R2 ...), then the coefficient and matrix
    // members (@COEFS ...), then C(i) of the coefficient list.
    const KeywordEntry* GetMemberTable() const override;
    const KeywordEntry* GetExtraMemberTable() const override;
    vstring& EvaluateMember(const vstring& memberName) override;
    object* EvaluateMemberObject(const vstring& memberName) override;
    // The member's value as a new object (Scalar, Vector, symmetric matrix
    // or text); null with the error pending.
    object* GetDataMember(const std::string& name);

    // A copy owning its own estimates, stored under the name when one is
    // given.
    nobject* Copy(const vstring& nameCommand) override;
    // The view a window shows for a requested code: an equation without
    // estimates shows its representations in place of any view of results.
    int WindowViewCode(int requested) const {
        if (estimated || requested == kViewLabel ||
            (requested >= kEquationViewGradients && requested <= kEquationViewHandlerGradients))
            return requested;
        return kEquationViewRepresentations;
    }

    // Views and procedures by their words (RESULTS, UPDATECOEFS ...).
    const ObjectClassInfo* GetClassInfo() const override;
    viewObject* MakeView(int viewCode, int flag) override;
    // The views whose command takes options or an argument text (the
    // residual graph's letters, the tests, the gradient and derivative
    // views, TEST, WALD's restrictions, the ARMA structure's options) run
    // through RunProc.
    int ViewTakesArguments(int viewCode) const override;
    int ViewReadsOptions(int viewCode) const override;
    viewObject* RunViewCommand(int* code, const OptionList& options, const vstring& arguments);
    viewObject* RunProc(int* code, const OptionList& options, const vstring& arguments) override;
    // MAKERESIDS name: the residuals of the estimates into a new series
    // (RESID01 ... without a name) over the estimation rows; with "S" after
    // a weighted estimation divided by the S.E. of regression. The series,
    // or null with the error pending.
    series* MakeResiduals(const std::string& arguments, const OptionList& options);
    // MAKEGARCH name: the conditional variances of an ARCH estimation into
    // a new series (GARCH01 ... without a name) over the estimation rows.
    series* MakeConditionalVariance(const std::string& arguments);
    // GARCH (view 19) and GARCH(V) (view 47): a line graph of the
    // conditional standard deviation or variance over the estimation
    // sample, for the component model with its permanent and transitory
    // components on the right axis about a zero line. Null with the error
    // pending.
    Graph* ShowConditionalVariance(bool standardDeviation);
    // MAKEREGS name: a group of the specification's members that are named
    // series of the page (the dependent first; the constant and
    // expressions left out), untitled without a name. Null with the error
    // pending.
    series_list* MakeRegressorGroup(const std::string& arguments);
    // The derivative (gradient) table of a handler rebuilt at the
    // estimates; null with the error pending.
    Table* ShowGradientOrDerivativeTable(bool gradient);
    // The handler's derivative or gradient columns (EqHandler::MakeDerivColumns).
    std::vector<std::vector<double>> GradientOrDerivativeColumns(bool gradient);
    // The columns as a spreadsheet over the estimation rows, titled; the
    // graph form is not available yet.
    viewObject* ShowDerivativeView(bool gradient, bool graph);
    // MAKEDERIVS and MAKEGRADS: the columns into the named series (created
    // when absent; the next free DERIV or GRAD names when the names run
    // out, extra names ignored), grouped under the "N=" name. A name with a
    // lead or lag is error 706.
    series_list* MakeDerivOrGradSeries(bool gradient, const std::string& names, const OptionList& options);
    // The representations view: the estimation command, the estimation and
    // forecasting equations and the equation with the estimates in place.
    TextObject* ShowRepresentations();
    // The series the dependent variable text names (LOG(Y): Y), or the
    // undefined name it uses; empty when neither.
    std::string DependentSeriesName() const;
    // The WALD view: the restriction test of the estimates (wald_test.cpp);
    // null with error 53 when not estimated, or with the test's error.
    viewObject* ShowWaldTest(const std::string& restrictions, const OptionList& options);
    // FORECAST (dynamic) and FIT (static) by their procedure code
    // (forecast_handler.cpp): the forecast, standard-error and evaluation
    // outputs the words and options ask for; the evaluation table when
    // asked, else null. Error 53 when not estimated, 472 for ordered choice.
    viewObject* Forecast(int procedureCode, const std::string& words, const OptionList& options);
    // The coefficient covariance with the coefficient labels; null with the
    // error pending when not estimated.
    Table* ShowCoefCovariance();

    // An equation read from storage whose forecasting text is its
    // estimation text gets a new estimation text: the dependent variable,
    // " = " and the right side of the forecasting text.
    void RebuildEstimationCommand();
    // A binary or count equation read from storage with only its
    // probability or mean text ("Y = 1-@CNORM(-(...))", "Y = @EXP(...)"):
    // the estimation text becomes the dependent side, " = " and the index
    // inside the distribution's call; the forecasting text keeps the whole.
    // Nothing changes when the text has no such call.
    void RebuildBinaryIndexForm();
    void RestoreCountSpecification();
    // A censored equation read from storage: the index equation (its
    // estimation text) and the forecasting equation come back from the
    // stored expectation text.
    void RebuildIndexEquation();
    // The view "Categorical Descriptive Statistics for Variables" of a
    // censored equation (censored_views.cpp); null with the error pending
    // (77 for another method, 53 without estimates).
    Table* ShowCensoredCategoryStats();

    // Whether residual tables and graphs leave out the standard-error
    // bands: for standardized residuals never; weighted least squares and
    // two-stage least squares, binary and count models do.
    bool OmitResidualBands(bool standardized) const;

    bool HasSpecAndSample() const;
    bool HasCompleteSpec() const;
    // The statistic of the estimates (the unweighted set when asked and
    // present); 0 without estimates.
    double GetEstimateStat(int code, bool unweighted) const;
    // The standard error of the regression (unweighted set first), or
    // sqrt(SSR / n); NA without estimates.
    double GetInnovationScale() const;

    std::string MethodKeywordText() const { return MethodKeyword(fineMethod, coarseMethod, options); }
    std::string MethodTitleText(bool withAlgorithm) const {
        return MethodTitle(fineMethod, coarseMethod, options, withAlgorithm);
    }
    // The labels of the output table's coefficient rows, with the inserted
    // text where the trailing section begins.
    std::string CoefficientLabelText(const std::string& inserted, bool plain) const;

    // The estimation equation text: the specification itself for a formula
    // specification, else the text the parser built.
    const std::string& EstimationEquationText() const {
        return estimationIsSpecification ? specification : estimationEquation;
    }
    const std::string& ForecastingEquationText() const {
        return forecastingIsEstimation ? EstimationEquationText() : forecastingEquation;
    }

    int coarseMethod = kMethodLS;
    int fineMethod = kMethodLS;
    std::string specification;
    std::string sampleText;
    std::unique_ptr<std::string> instruments;
    std::unique_ptr<std::string> varianceSpecification;
    EquationOptions options;

    // Parsed pieces, written by the specification parser.
    std::unique_ptr<std::string> dependentText;
    std::string estimationEquation;
    bool estimationIsSpecification = false;
    std::string forecastingEquation;
    bool forecastingIsEstimation = true;
    bool hasEquationTexts = false;
    // The coefficient list in its text form (C(1) C(2) ...), as the record
    // stores it; SetCoefficientList and SetCoefficientRange set it with its
    // items.
    std::unique_ptr<std::string> coefficientListText;
    std::unique_ptr<std::string> labelText;
    std::unique_ptr<std::string> trailingLabelText;
    // The dependent variable and the forecasting equation with the formula
    // series they use replaced by their formulas; absent when the rewrite
    // failed.
    std::unique_ptr<std::string> dependentSeriesText;
    std::unique_ptr<std::string> substitutedFormulaText;
    // A censored equation: the index equation "I_NAME = x'b", an empty
    // line and the expectation of the dependent variable written over
    // I_NAME; the forecasting equation holds the expectation with the
    // index written out. Stored as the forecasting text of the record.
    std::string expectationText;

    int estimated = 0;
    int optionFormatStamp = 6000;
    std::unique_ptr<EqEstimates> estimates;

    // A stepwise equation: its specification as typed (the dependent
    // variable, the regressors always included, "@ " and the search
    // regressors) and the settings and step history of its last search;
    // the specification then holds the regression finally estimated. Kept
    // across a re-estimation by STEPLS, cleared by any other method.
    std::unique_ptr<std::string> stepwiseSearchText;
    std::unique_ptr<StepwiseSearchSpec> stepwiseSettings;
    // Deletes the stepwise search text and settings.
    void ClearStepwise();

    // The specification and the instrument list (empty without one) read
    // into their terms for the texts they hold now: each text is read once,
    // when its terms are first asked for, and again only after it changed.
    // While an error is pending nothing is read and the terms are empty.
    // The caller's share keeps the terms while it reads them.
    std::shared_ptr<const ListSpecification> SpecificationTerms();
    std::shared_ptr<const ListSpecification> InstrumentTerms();
    // The coefficient list text with its words as items: read from the text
    // once, or for C(1) to C(count) made without reading.
    void SetCoefficientList(const std::string& text);
    void SetCoefficientRange(int count);
    // The items of the coefficient list text, from which the coefficient
    // lists are made (empty without a text); a text set on its own (read
    // from storage) is read once, when its items are first asked for.
    const ListItemWords& CoefficientItems();

    // ARCH options in stored equations. Older records name the variance
    // models by single letters ("T", "E", "C", "A", "V", "M") and know
    // fewer of them; these read the option items and convert them between
    // the two forms.
    // The variance model code (0 GARCH, 1 EGARCH, 2 component, 4 power, 8
    // nonlinear) with the orders and the ARCH-in-mean kind (1 standard
    // deviation, 2 variance, 3 log variance) the items set; outputs no item
    // sets keep the caller's values.
    int ReadArchOptionsFromText(int& asymmetricOrder, int& thresholdOrder, int& garchOrder, int& archOrder,
                                int& inMeanKind) const;
    // Whether the backcast, "VT" and "INTEGRATED" items have a legacy form:
    // the default weight 0.7 without "Z", or "Z" with the weight 1.
    bool ArchOptionsFitLegacyBackcast() const;
    // Whether the whole ARCH specification fits a legacy record.
    bool ArchFitsLegacyRecord() const;
    // The items in their legacy letters (what has no legacy form dropped),
    // the method the plain ARCH code 5.
    void DowngradeArchOptions();
    // Legacy letters become their keywords ("A": "CGARCH" and "THRSH=1").
    void UpgradeArchOptions();
    void StripBackcastOptions();
    // With a "Z" item, "BACKCAST = 1" after the items in use.
    void RestoreZeroBackcastOption();

private:
    void MoveStateInto(Equation& target);
    // The output of an estimating procedure that just ran: the road's view
    // for a window the equation has, else shown now (ProcedureOutput) and
    // null; *code becomes the results view.
    viewObject* EstimationOutput(int* code);
    // The coefficient values SaveCoefficients found in the coefficient
    // objects before it put the estimates there: this equation's alone, so
    // that saving another equation's (a nested estimation) cannot replace
    // them.
    std::unique_ptr<SavedCoefficients> saveSlot_;
    // What the texts were read into, each with the text it was read from;
    // shared with the copies of the equation, since they never change.
    std::shared_ptr<const ListSpecification> specificationTerms_;
    std::shared_ptr<const ListSpecification> instrumentTerms_;
    std::shared_ptr<const ListItemWords> coefficientItems_;
};

// The blank-separated words of a text.
std::vector<std::string> SplitLabelWords(const std::string& text);

// The name a series procedure of an equation stores under: the first word
// of its arguments, else the page's next free name with the prefix. False
// with error kErrorNoWorkfile when no page is active.
bool ProcedureSeriesName(const std::string& arguments, const char* prefix, std::string& name);
// A new stored series of the values under the name, its history the
// equation's name and the procedure's word; null with the error pending.
series* StoreProcedureSeries(Equation& eq, const std::vector<double>& values, const std::string& name,
                             const std::string& procedure);

// Replaces each whole-name occurrence of the coefficients of the list text
// in the text by @COEF(i) (indexed) or by the value (12 significant digits)
// and cleans the sign pairs that values leave.
std::string SubstituteCoefficients(const std::string& text, const std::string& coefficientList,
                                   const std::vector<double>& values, bool indexed);
