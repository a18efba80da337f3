// The VAR object (type 10): one vector autoregression or vector
// error-correction model with its specification, its estimates, the
// impulse-response and cointegration settings that its record carries, its
// @-members and its views and procedures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"

class Graph;
class ImpRsp;
class SimulationCoef;
class series_list;
struct JohansenSpec;
struct NormalityDialogRecord;
class SVARresults;
class Table;
class TextObject;
class VAREstimationWork;

// The view and procedure codes of a VAR.
enum VarViewCode : int {
    kVarViewSpecification = 0,
    kVarViewOutput = 1,
    kVarViewResidualCovariance = 2,
    kVarViewResidualGraph = 3,
    kVarViewImpulse = 4,
    kVarViewEndogenous = 5,
    kVarViewDecomposition = 6,
    kVarViewCointegration = 7,
    kVarViewEndogenousGraph = 8,
    kVarViewResidualCorrelation = 9,
    kVarViewLagLength = 15,
    kVarViewArRoots = 17,
    kVarViewMakeCoint = 16,
    kVarViewArRootsGraph = 27,
    kVarViewCointegrationGraph = 28,
    kVarViewGranger = 29,
    kVarViewStructural = 25,
    kVarViewLagExclusion = 40,
    kVarProcLS = 200,
    kVarProcEC = 201,
    kVarProcMakeResiduals = 210,
    kVarProcMakeModel = 211,
    kVarProcMakeEndogenous = 212,
    kVarProcMakeSystem = 213,
    kVarProcMakeCoint = 216,
    kVarProcSVAR = 223,
    kVarProcClearText = 230,
    kVarProcAppend = 231,
};

// A row-major matrix of results; empty (no rows) when absent.
struct VarMatrix {
    int rows = 0;
    int columns = 0;
    std::vector<double> values;

    bool Present() const { return rows > 0 && columns > 0; }
    void Reset(int r, int c) {
        rows = r;
        columns = c;
        values.assign(static_cast<size_t>(r) * static_cast<size_t>(c), 0.0);
    }
    void Clear() { *this = VarMatrix(); }
    double& operator()(int i, int j) { return values[static_cast<size_t>(i) * static_cast<size_t>(columns) + static_cast<size_t>(j)]; }
    double operator()(int i, int j) const {
        return values[static_cast<size_t>(i) * static_cast<size_t>(columns) + static_cast<size_t>(j)];
    }
};

class VAR : public nobject {
public:
    static constexpr int kSampleLines = 5;
    static constexpr int kMaxEndogenous = 30;

    VAR();
    ~VAR() override;
    VAR(const VAR&) = delete;
    VAR& operator=(const VAR&) = delete;

    int GetTypeCode() const override { return kTypeVar; }
    // Record type 36 with its matrices; the header goes to the stream's
    // written header. 0 with the error pending.
    int Write(diskBuffer* stream, void* context) override;

    // --- specification and estimation -----------------------------------------------------
    // Stores the specification (null exogenous text: empty; null sample:
    // the page's current sample) and resets the impulse texts to the
    // endogenous text; results stay as they are.
    void SetSpec(const std::string& endogenous, const std::string& lags, int kind, const std::string* exogenous,
                 int trend, int rankValue, const std::string* sample);
    // Clears the results, estimates the specification through a work area
    // and sets the estimated flag when no error is left. A failure leaves
    // what was computed so far: callers restore their backup.
    void Estimate();
    // Deletes every result and resets the counts; the specification, the
    // estimated flag, nobs and the stamp stay.
    void ClearResults();
    // The target loses its results and receives this VAR's specification,
    // counts, flags and results; this VAR keeps its texts and loses its
    // results (ncoef 0).
    void TakeOver(VAR& target);
    // LS, EST (kind 0) and EC (kind 1) with their argument text and options:
    // true when a complete specification was given; the VAR is estimated
    // when no error is pending afterwards. A failure puts the VAR back as
    // it was, the error kept pending.
    bool EstimateByProc(int kind, const std::string& arguments, const OptionList* options);
    // The VEC options of LS/EC into trend and rank (A, B, D, E, a number,
    // NOCONST, RESTRICT, MAXITER=, CVG=).
    void ParseEstimationOptions(int* trend, int* rankValue, const OptionList* options, std::string* exogenous);
    // The specification dialog through the window kit's hook: true when OK
    // stored a specification. Error 9800 when no dialog kit is registered.
    bool RunSpecDialog();
    // The window's Estimate: the sheet, then the estimation, the sheet
    // again (on the specification that failed) after each failure shown;
    // true once estimated. Cancel puts the VAR back as it was and gives
    // false.
    bool EstimateInteractive();
    // The SVAR procedure: the identifying restrictions from the options
    // (none: those of the last estimation), estimated by scoring; on
    // success the structural results are replaced, on failure the VAR
    // keeps what it had (errors 635 before the VAR is estimated, 400 for a
    // VEC, and those of the restrictions).
    bool EstimateSVAR(const OptionList* options);

    // --- results ------------------------------------------------------------------------------
    bool IsEstimated() const { return estimated != 0; }
    // The Gaussian log likelihood of equation i from its SSR (NA when SSR
    // <= 1e-22 or there are no observations).
    double EquationLogLikelihood(int i) const;
    // The determinant of the residual covariance (divisor n - k).
    double ResidualDeterminant() const;
    // -n/2 (m (1 + ln 2 pi) + ln(D ((n - k)/n)^m)); NA when D <= 0.
    double SystemLogLikelihood() const;
    // The number of estimated parameters: m k, plus r m and the restricted
    // trend terms of a VEC.
    int ParameterCount() const;
    // s^2 (X'X)^-1 of equation i, k x k row-major; the inverse is rebuilt
    // (once) when absent. Empty with error 635 or 998 pending.
    std::vector<double> EquationCoefficientCovariance(int i);
    // (X'X)^-1 of the regressors, rebuilt through a work area when absent
    // (error 15 for collinear regressors).
    bool EnsureInverseCrossProducts();
    // The lag coefficients in their layout (empty lags without any).
    std::vector<int> LagList() const;
    // An estimated VEC as the VAR in levels it implies: k x (k (P + 1)) in
    // the variable-major layout of lags 1 .. P + 1 (VecLevelsCoefficients),
    // with `deterministic` followed by the levels form's deterministic and
    // exogenous columns: the relations' deterministic terms through alpha
    // (constant first, then trend), to which the short-run constant and
    // trend are added, then the exogenous series. lags receives 1 .. P + 1.
    // False (nothing written) for anything but an estimated VEC.
    bool VecToLevels(std::vector<double>* result, int* columns, std::vector<int>* lags, bool deterministic) const;
    // beta alpha' of an estimated VEC (k x k row-major, the transpose of
    // Pi = alpha beta' over the endogenous levels); false otherwise.
    bool LongRunLoadings(std::vector<double>* result) const;
    // Row i of the coefficients for stochastic simulation, with equation
    // i's coefficient covariance to draw around them; null when the VAR is
    // not estimated or i is not an equation (the error of a failed
    // covariance pending).
    SimulationCoef* MakeSimulationCoefficients(int i);
    // The standard error of equation i, sqrt(SSR_i / (nobs - ncoef)); NA
    // with an error pending, before an estimation, or for i not an equation.
    double GetInnovationScale(int i) const;

    // --- members -------------------------------------------------------------------------------
    const KeywordEntry* GetMemberTable() const override;
    vstring& EvaluateMember(const vstring& memberName) override;
    object* EvaluateMemberObject(const vstring& memberName) override;
    // The member's value as a new Scalar, Matrix, symmetric matrix or text;
    // null with the error pending.
    object* GetDataMember(const std::string& text);

    // --- views and procedures (var_views.cpp) ------------------------------------------------
    const ObjectClassInfo* GetClassInfo() const override;
    int GetViewMenuIndex() const override;
    int GetProcMenuIndex() const override;
    int GetCurrentViewCode() const override;
    viewObject* MakeView(int viewCode, int flag) override;
    int ViewTakesArguments(int viewCode) const override;
    viewObject* RunProc(int* code, const OptionList& options, const vstring& arguments) override;
    // A procedure by its code without options (the menu's entries).
    viewObject* RunProcByCode(int code, const std::string& arguments);
    nobject* Copy(const vstring& nameCommand) override;
    int CanMakeModel() const override;
    vstring* GetSpecificationText() override;

    // The estimation output (view 1) and the representations (view 0).
    Table* MakeOutputTable();
    // The structural VAR estimates table; null (no error) without
    // structural results that hold estimates.
    Table* MakeSVAROutput();
    TextObject* MakeSpecificationText();
    // The model's equations with the estimates in place ("@COEF(j)" with
    // placeholders), one line and an empty line each; empty when there are
    // no coefficients.
    std::vector<std::string> SubstitutedEquations(bool placeholders) const;
    // Error correction term "CointEq" n of the estimated VEC written out with
    // its coefficients, "( ... )"; the term itself when there is no such
    // relation.
    std::string ExpandCointEqTerm(const std::string& term) const;
    // The residual covariance (correlation) table.
    Table* MakeResidualMatrixTable(bool correlation);
    // LAGLEN, ARROOTS, TESTLAGS and TESTEXOG (var_lag_views.cpp).
    Table* ShowLagOrderSelection(const OptionList* options);
    // The AR roots table, or with the graph flag (or a G option) the roots
    // against the unit circle.
    viewObject* ShowArRoots(const OptionList* options, bool graph);
    Table* RunLagTests(int kind, const OptionList* options);
    // The residual tests (var_residual_tests.cpp): CORREL, QSTATS, ARLM,
    // JBERA and WHITE with their option words; null with the error pending,
    // or without error when a dialog was cancelled.
    viewObject* ShowResidualCorrelogram(const OptionList* options);
    Table* ShowPortmanteau(const OptionList* options);
    Table* ShowLmSerialCorrelation(const OptionList* options);
    Table* ShowNormality(const OptionList* options);
    Table* ShowWhiteHeteroskedasticity(const OptionList* options, bool cross);
    // The normality dialog's record from normalityFactor and back.
    void GetNormalityFactorChoice(NormalityDialogRecord& record) const;
    void SetNormalityFactorChoice(const NormalityDialogRecord& record);
    // View 3: a line graph of each equation's residuals over the
    // estimation sample, with the zero line and one standard error either
    // side; null with the error pending.
    viewObject* MakeResidualGraph();
    // The endogenous series as a new group (error 636 when there are none);
    // owned by the caller.
    series_list* MakeEndogenousGroup();
    // ENDOG: the endogenous series as a spreadsheet (view 5) or as line
    // graphs over the page's sample (view 8); either works before an
    // estimation.
    viewObject* ShowEndogenousTable();
    viewObject* ShowEndogenousGraph();
    // MAKERESIDS: the residual series of every equation as a group.
    nobject* MakeResiduals(const std::string& arguments, const OptionList& options);
    // The Johansen cointegration test of the VAR's series (view 7) with
    // the COINT options and argument text; null with the error pending.
    Table* ShowCointegrationTest(const std::string& arguments, const OptionList* options, bool restrictionsAllowed);
    // The values of each cointegrating relation over its rows: a VEC's
    // error correction terms over the estimation rows, or the vectors of
    // the last test over the rows where the test's variables are present.
    bool MakeCointegrationSeries(std::vector<std::vector<double>>* values, std::vector<int>* rows);
    // COINTGRAPH (view 28): a line graph per relation; error 635 before an
    // estimation, 998 without a test or a VEC.
    Graph* MakeCointegrationGraph();
    // MAKECOINT: the relations of a VEC as series of a new group under the
    // name (error 635 unless an estimated VEC).
    nobject* MakeCointegrationGroup(const std::string& name);
    void ClearText(const std::string& type);
    void AppendText(const std::string& arguments, const std::string& type);

    // --- specification ----------------------------------------------------------------------
    int type = 0;  // 0 VAR, 1 VEC, 2 the temporary VEC of a Johansen summary
    std::string endogenousText;
    std::string exogenousText = "C";
    std::string sampleText;
    std::string lagText = "1 2";
    int rank = 1;
    int trendCase = 0;
    int estimated = 0;
    // The stored impulse-response settings in summary; filled by the
    // impulse-response views when they come.
    std::string impulseOrdering, impulseResponses, impulseImpulses;
    int impulsePeriods = 10;
    int impulseTable = 0;
    int impulseMultipleGraphs = 0;
    int impulseResponse = 1;
    int impulseErrorMethod = 1;
    int impulseReplications = 100;
    // The settings of the last impulse-response view that succeeded (record
    // 51); null until one has, and again after an estimation.
    std::unique_ptr<ImpRsp> impulseSettings;
    // The structural factorisation of the last SVAR procedure that
    // succeeded (record 52); null until one has, and again after an
    // estimation.
    std::unique_ptr<SVARresults> structuralResults;

    // --- results ------------------------------------------------------------------------------
    VarMatrix coefficients;         // neq x ncoef
    VarMatrix standardErrors;       // neq x ncoef
    VarMatrix equationSums;         // neq x 3: sum y, sum y^2, SSR
    VarMatrix cointegratingVectors; // VEC: r x variables
    VarMatrix cointegratingErrors;
    VarMatrix adjustment;           // VEC: r x neq
    VarMatrix adjustmentErrors;
    VarMatrix residualCovariance;   // neq x neq, divisor nobs - ncoef
    VarMatrix inverseCrossProducts; // ncoef x ncoef, (X'X)^-1
    std::string endogenousNames;
    std::string regressorNames;
    std::string cointegrationNames;
    int ncoef = 0;
    int neq = 0;
    int nobs = 0;
    int64_t stamp = 0;
    int sampleLineCount = 3;
    std::string sampleLines[kSampleLines];
    int totalLagCount = 0;
    int maximumLag = 0;
    // Remembered view settings: the lag-order maximum, the correlogram's
    // display (0 by lags, 1 by variables, 2 graph) and lags, and the highest
    // lags of the portmanteau and LM tables.
    int viewSettings[5] = {0, 2, 12, 12, 12};
    // The normality test's orthogonalisation: 0 Cholesky, 1 square root of
    // the covariance, 2 square root of the correlation, 3 structural.
    int normalityFactor = 0;
    // The cointegration settings of the last Johansen test of a VAR that
    // succeeded (record 50); null until one has.
    std::unique_ptr<JohansenSpec> cointegrationSpec;
    // The restriction texts (structural and cointegration); empty when none.
    std::unique_ptr<std::string> structuralRestrictions;
    std::unique_ptr<std::string> cointegrationRestrictions;
    // Whether a VEC imposes its cointegration restrictions, with the
    // iteration settings of the restricted estimation.
    int imposeRestrictions = 0;
    int restrictionIterations = 0;
    double restrictionConvergence = 0;
    // The work area of the running estimation or view.
    VAREstimationWork* work = nullptr;
};

// The heading of the residual labels and the rows of the cross-correlation
// table (k x k(lags + 1), ordered by variable or by lag) from row on, each
// row labelled by the lagged label, and the asymptotic standard error
// 1/sqrt(observations) when lags >= 1.
void LayOutCrossCorrelations(Table& table, int& row, const VarMatrix& result, const std::vector<std::string>& labels,
                             int lags, bool byVariable, int observations);
// The skewness, kurtosis and Jarque-Bera blocks of a normality table from
// the 4 x (k + 1) statistics, from row on (advanced past them); the joint
// Jarque-Bera is row 0 of column k for the Urzua statistics.
void LayOutNormalityBlocks(Table& table, int& row, const VarMatrix& result, int k, bool urzua);

// The inverse roots (real and imaginary parts, any order) against the
// unit circle, an XY-pair graph on axes from -1.5 to 1.5 (or beyond the
// largest part by 0.1).
Graph* MakeArRootsGraph(const std::vector<double>& real, const std::vector<double>& imaginary);

// The class descriptor with the view and procedure words.
const ObjectClassInfo& VarClassInfo();
// The member words of a VAR.
const KeywordEntry* VarMemberTable();
