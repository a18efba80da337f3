// StateSpace (type 13), the workfile object that holds a linear
// state-space model as the text of its specification, the names and counts
// of its last scan, the options of its last estimation and the results of
// that estimation. It never computes itself: every estimation, view,
// procedure and member builds an SSHandler for that one computation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"

class SSHandler;
class Table;
class series_list;

// A row-major matrix of results; absent when it has no rows.
class SimulationCoef;

struct SSMatrix {
    int rows = 0;
    int columns = 0;
    std::vector<double> values;

    bool Present() const { return rows > 0 && columns > 0; }
    void Reset(int r, int c, double fill);
    void Clear() { *this = SSMatrix(); }
    double& operator()(int i, int j) { return values[static_cast<size_t>(i) * static_cast<size_t>(columns) + static_cast<size_t>(j)]; }
    double operator()(int i, int j) const {
        return values[static_cast<size_t>(i) * static_cast<size_t>(columns) + static_cast<size_t>(j)];
    }
};

// The view and procedure codes of a state-space object (the codes of its
// keyword table: views below 200, procedures from 200).
enum StateSpaceViewCode : int {
    kSSViewSpecification = 0,
    kSSViewOutput = 1,
    kSSViewStructure = 2,
    kSSViewCoefCov = 6,
    kSSViewWald = 7,
    kSSViewGradients = 8,
    kSSViewResidualGraphs = 10,
    kSSViewResidCorrelation = 11,
    kSSViewResidCovariance = 12,
    kSSViewEndog = 13,
    kSSViewSignalGraph = 15,
    kSSViewGradientSummary = 16,
    kSSViewStateFinal = 16,
    kSSViewStateInit = 17,
    kSSViewStateGraph = 18,
    kSSViewInitialVector = 20,
    kSSViewInitialCovariance = 21,
    kSSViewFinalVector = 22,
    kSSViewFinalCovariance = 23,
    kSSViewUpdateCoefs = 33,
    kSSViewAutoSpecify = 34,
    kSSViewEllipse = 39,
    kSSProcML = 201,
    kSSProcMakeSignals = 202,
    kSSProcMakeStates = 203,
    kSSProcMakeResids = 204,
    kSSProcMakeEndog = 205,
    kSSProcMakeFilter = 206,
    kSSProcAppend = 207,
    kSSProcForecast = 208,
    kSSProcMakeGrads = 209,
    kSSProcMakeModel = 210,
};

// Kinds of the accepted specification lines.
enum SSLineKind : int { kSSLineSignal = 0, kSSLineState = 1, kSSLineEvar = 2, kSSLineEname = 3 };

class StateSpace : public nobject {
public:
    static constexpr int kOptionCount = 20;
    static constexpr int kMaxMessages = 15;

    StateSpace();
    ~StateSpace() override;
    StateSpace(const StateSpace&) = delete;
    StateSpace& operator=(const StateSpace&) = delete;

    int GetTypeCode() const override { return kTypeSspace; }
    // Record 49 (ss_record.cpp); 0 with the error pending.
    int Write(diskBuffer* stream, void* context) override;

    // --- the specification (ss_scan.cpp) -------------------------------------------------------
    // Rescans the text: the lists, counts, flags and line tables. Errors 14,
    // 84, 701, 702, 711, 713 with their details.
    void ParseSpecification();
    // The signal names of the text as ParseSpecification would find them,
    // scanned on a scratch object so that the compiled counts and the
    // coefficient names of an estimated object stay; errors as there.
    std::vector<std::string> ScannedSignalNames() const;
    void ClearSpecification();
    // The text line of the i-th signal, state or @EVAR line; -1 when none.
    int GetSignalLine(int i) const;
    int GetStateLine(int i) const;
    int GetVarianceLine(int i) const;
    int FindNamedError(const std::string& name) const;
    // The text's lines as the scan reads them.
    std::vector<std::string> Lines() const;

    // --- results -----------------------------------------------------------------------------
    void ClearEstimates();
    bool IsEstimated() const { return estimated != 0; }
    // Reads the option strings into the flags and the iteration settings.
    void ApplyEstimationOptions();
    double GetAkaike() const;
    double GetSchwarz() const;
    double GetHannanQuinn() const;
    // Copies text, names, counts, options and results of the source.
    void CopyFrom(const StateSpace& source);

    // --- procedures ---------------------------------------------------------------------------
    // ML: options copied in, estimates cleared, the page's sample taken, a
    // handler estimates; the object keeps what the estimation stored.
    // sample: the estimation sample's text (null: the page's current one).
    void EstimateML(const std::vector<std::string>* optionItems, const std::string* sample = nullptr);
    // ML through the options dialog (not while a program runs: then the
    // stored options as they are). 1 when it estimated.
    int EstimateWithDialog();
    // APPEND: one line added; the estimates are discarded.
    void AppendLine(const std::string& line);
    // Takes back the text edited in the object's window. An estimated
    // object asks first, outside a program, whether the edits may discard
    // its estimates: Yes clears them and commits, No drops the edits,
    // Cancel keeps them in the editor. 1 committed (or nothing to commit),
    // 0 refused (the caller sets 999).
    int CommitEdits();
    // MAKESIGNALS (states false) and MAKESTATES (ss_procedures.cpp): the
    // chosen output of every signal or state into named series, gathered
    // in a group named by "N=". Options and names null: not given.
    void MakeSelectedSeries(bool states, const OptionList* options, const vstring* namesText);
    // MAKEGRADS: the derivatives of each observation's log likelihood with
    // respect to each parameter; names past the given ones from "GRAD".
    void MakeGradients(const std::string& namesText, const OptionList& options);
    // MAKEENDOG: the group of the signal series.
    // The group of the signal series (expressions among them) from a fresh
    // scan of the text; the caller owns it. Null with the error set.
    series_list* MakeSignalGroup();
    void MakeEndogGroup(const std::string& name);
    // UPDATECOEF: the estimates written into the coefficient objects.
    void UpdateCoefficients();
    // The auto-specification's text replaces the specification; the
    // estimates are discarded (ss_autospec.cpp writes the text).
    void GenerateAutoSpecification(const struct SSAutoSpecRecord& record);
    // The auto-specification sheet, then the text on OK: 1 when the
    // specification was replaced, 0 on Cancel (the object unchanged).
    int AutoSpecify();
    // MAKERESIDS: refused with a pointer to MAKESIGNALS(T=RESID).
    void RefuseMakeResiduals();
    // The one-step-ahead or smoothed output of an engine member (name upper
    // case) over the estimation sample: a vector of T for one value per
    // observation, else values-per-observation rows by T columns.
    object* EvaluateEngineMember(const std::string& name);

    // --- members and views (ss_views.cpp) ---------------------------------------------------
    const KeywordEntry* GetMemberTable() const override;
    vstring& EvaluateMember(const vstring& memberName) override;
    object* EvaluateMemberObject(const vstring& memberName) override;
    object* GetDataMember(const std::string& text);
    const ObjectClassInfo* GetClassInfo() const override;
    viewObject* MakeView(int viewCode, int flag) override;
    viewObject* RunProc(int* code, const OptionList& options, const vstring& arguments) override;
    // The views a command gives options or arguments (STRUCTURE, WALD,
    // GRADS, ENDOG, the graph views, STATEFINAL/STATEINIT, ELLIPSE) are
    // made by RunProc.
    int ViewTakesArguments(int viewCode) const override;
    nobject* Copy(const vstring& nameCommand) override;
    int CanMakeModel() const override;
    int GetEstimationMethod() override { return estimated; }
    int GetObservationCount() override { return nobs; }
    int GetParameterCount() override { return k; }
    // The estimation output.
    Table* MakeOutputTable();
    // GRAD without options: the sum, mean and Newton direction of the
    // log likelihood's gradient at the estimates (or at the coefficients'
    // current values when the estimates are not valid).
    Table* MakeGradientSummaryTable();
    // RESIDCOV and RESIDCOR: the moments of the standardized one-step
    // signal residuals.
    Table* MakeResidualMomentTable(bool correlation);
    // STATEINIT and STATEFINAL: the vector or the covariance; the initial
    // state of an object never estimated from its priors or defaults.
    Table* MakeStateTable(bool vector, bool initial);
    // STRUCTURE: the system's coefficients (d, T, c, Z) or covariances (Q,
    // H, G), as formula texts or as values; a time-varying system's values
    // at the observation the text names (or the one asked for).
    Table* MakeStructureView(bool coefficientsView, bool description, const std::string& observationText);
    // --- graph, gradient, signal and test views (ss_graph_views.cpp) ----------------------
    // RESIDS: the one-step-ahead actual, predicted and residual graphs.
    viewObject* MakeResidualGraphView();
    // SIGNALGRAPH and STATEGRAPH: the chosen output's graphs; without an
    // option list (null) and outside a program the selection dialog asks.
    viewObject* MakeSelectedGraph(bool states, const OptionList* options);
    // GRAD(T) and GRAD(G): the per-observation gradients as a sheet over
    // the estimation sample or as line graphs.
    viewObject* MakeGradientView(bool table);
    // ENDOG: the signal series as a spreadsheet, or (graphs) line graphs.
    viewObject* MakeSignalView(bool graphs);
    // WALD: the restrictions tested at the estimates.
    Table* MakeWaldView(const std::string& restrictions);
    // ELLIPSE: confidence ellipses of coefficient expressions (all the
    // coefficients when the text is empty).
    viewObject* MakeEllipseView(const OptionList& options, const std::string& expressions);
    // The model lines of the specification with the estimates in place of
    // the coefficients; error 635 when not estimated.
    vstring* GetSpecificationText() override;
    // The same lines with @COEF(i) for the i-th coefficient, to be read
    // from the vector of MakeSimulationCoefficients (a model's link).
    vstring* GetIndexedSpecificationText();
    // The estimates with their covariance, from which a stochastic solve
    // draws; null when not estimated. The caller owns it.
    SimulationCoef* MakeSimulationCoefficients() const;

    // --- fields ------------------------------------------------------------------------------
    std::string text;
    int16_t textWord = 0;
    std::string options[kOptionCount];
    std::string sampleText;
    std::vector<std::string> coefficientNames, equationNames, signalNames, stateNames, laggedStateNames, namedErrors;
    std::string priorMeanName, priorVarianceName;
    int nobs = 0, nused = 0, npartial = 0, k = 0, nevar = 0, m = 0, n = 0, ndiffuse = 0, nnamed = 0, nename = 0,
        ninline = 0;
    int bhhh = 0, showOptions = 0, fastDerivatives = 0;
    int maxIterations = 500;
    double convergence = 0.0001;
    int duplicateSignal = 0, expressionSignal = 0;
    int estimated = 0;
    uint32_t estimationTime = 0;
    std::vector<std::string> messages;
    double logLikelihood;
    SSMatrix statistics;       // n x 20, by the summary statistic codes (column c at c)
    SSMatrix coefficients;     // k x 1
    SSMatrix initialState;     // m x 1
    SSMatrix finalState;       // m x 1
    SSMatrix coefficientCovariance;  // k x k
    SSMatrix residualCovariance;     // n x n
    SSMatrix initialStateVariance;   // m x m
    SSMatrix finalStateVariance;     // m x m
    std::vector<int> lineKinds, lineNumbers;
    // The dependent text of each signal and the statement of each line, by
    // kind, in text order (kept by the scan for the compiler).
    std::vector<std::string> signalStatements, stateStatements, evarStatements;
    std::vector<std::string> signalLines, stateLines, evarLines;

private:
    void ScanSpecificationLines();
};

// SPLITS "ss1.ml(options)" style option items of a procedure into strings.
std::vector<std::string> OptionItems(const OptionList& options);
