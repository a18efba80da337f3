// The system object (type 9): a multi-equation specification with its
// estimation settings and, once estimated, the results that its views,
// @-members and procedures read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/type_codes.h"
#include "expr/symbolic/rpn_equation_list.h"

class DenseTable;
class Equation;
class Graph;
class MVArchVarSpec;
struct ArchCoefficientRow;
struct ArchOutputText;
class series_list;
class SysHandler;
class Table;
struct OptionList;

// The method codes of a system: the procedure code of the method minus 200.
enum SystemMethodCode : int {
    kSystemLS = 0,
    kSystemWLS = 1,
    kSystemSUR = 2,
    kSystemTSLS = 3,
    kSystemWTSLS = 4,
    kSystem3SLS = 5,
    kSystemGMM = 6,
    kSystemFIML = 7,
    kSystemARCH = 8,
};

// The iteration modes: one weight update then coefficients to convergence,
// simultaneous ("I"), sequential ("S"), one step each ("C"), identity
// weighting ("E", GMM only).
enum SystemIterationCode : int {
    kIterateOneStep = 0,
    kIterateSimultaneous = 1,
    kIterateSequential = 2,
    kIterateOneCoefStep = 3,
    kIterateIdentity = 4,
};

// Columns of the per-equation statistics (M rows, 20 columns).
enum SystemStatColumn : int {
    kStatR2 = 0,
    kStatMeanDependent = 1,
    kStatAdjustedR2 = 2,
    kStatSdDependent = 3,
    kStatSe = 4,
    kStatAic = 5,
    kStatSsr = 6,
    kStatSchwarz = 7,
    kStatLogL = 8,
    kStatF = 9,
    kStatDurbinWatson = 10,
    kStatFProbability = 11,
    kStatJ = 12,
    kStatCoefficients = 15,
    kStatObservations = 16,
    kStatColumns = 20,
};

// Everything one estimation leaves in a system. Kept together so that an
// estimation can set the previous results aside and put them back when it
// fails. Matrices are row-major and full (the symmetric ones both halves).
struct SystemResults {
    int estimated = 0;
    int64_t estimationTime = 0;
    int coefCount = 0;
    int equationCount = 0;
    int totalObs = 0;
    int includedObs = -1;
    int balanced = 0;
    int instrumentCount = 1;
    double bandwidth = 0.0;
    double jStatistic;
    double logLikelihood;
    std::string coefNames;      // "C(1) C(2) ", each name followed by a blank
    std::string equationNames;  // one word per equation, each followed by a blank
    std::vector<double> coefValues;      // coefCount
    std::vector<double> coefCovariance;  // coefCount x coefCount
    std::vector<double> residCovariance; // equationCount x equationCount
    std::vector<double> equationStats;   // equationCount x kStatColumns
    std::vector<std::string> notes;      // at most kMaxNotes
    // The leading notes that are the estimation header (method, sample and
    // observation counts); not stored.
    int headerNoteCount = 0;
    // The specification as estimated: one line per equation, instruments
    // after " @ "; empty when none was left.
    std::string specTextCopy;
    bool hasSpecTextCopy = false;
    // ARCH: the unconditional and presample (backcast) covariances at the
    // estimates, packed lower, of order equationCount.
    std::vector<double> archSampleCov, archPresampleCov;

    SystemResults();
    // Deletes every result; the counts, names and settings-like fields
    // stay, as the system's clearing keeps them.
    void Clear();
    bool HasStats() const { return !equationStats.empty(); }
    double Stat(int equation, int column) const {
        return equationStats[static_cast<size_t>(equation) * kStatColumns + static_cast<size_t>(column)];
    }
};

class System : public RPNModel {
public:
    static constexpr int kMaxNotes = 10;
    static constexpr int kOptionCount = 20;

    // An empty system; gmmEquation is the equation whose single-equation GMM
    // estimation the system carries out (null for workfile systems).
    explicit System(int capacity = 1, Equation* gmmEquation = nullptr);
    ~System() override;
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    int GetTypeCode() const override { return kTypeSystem; }
    // Shown through its views (the specification is view 0), not as the
    // text object it is.
    int IsViewObject() const override { return 0; }
    // Record type 37 (108 for ARCH) with its sub-records; 0 with the error
    // pending (system_record.cpp).
    int Write(diskBuffer* stream, void* context) override;
    int RecordType() const override { return methodCode == kSystemARCH ? 108 : 37; }

    // --- estimation ------------------------------------------------------------------
    // Clears the results (keeping counts and names, as a fresh estimation
    // starts).
    void ClearResults();
    // The specification edited in the system's window taken back. With
    // estimates, outside a program, the user is asked first: Yes clears the
    // results and takes the text, No drops the edits (the window shows the
    // stored text again), Cancel leaves them in the editor. 1 taken (or
    // nothing to take), 0 refused.
    int CommitEdits();
    // The estimation of one procedure: stores the method and the current
    // sample, replaces the options when given, sets the previous results
    // aside and estimates. A failure leaves the error pending and puts the
    // previous results back. True on success.
    // For ARCH a non-empty archText replaces the variance specification
    // text (its first word must name a model: error 1912 otherwise).
    bool EstimateByProc(int method, const OptionList* options, const std::string* archText = nullptr);
    // The estimation with the settings the system holds (method, sample,
    // GMM settings, ARCH text and option strings), as the window's Estimate
    // runs it: the results are cleared first, so a failure leaves the
    // system without estimates and the error pending. True on success.
    bool EstimateWithStoredSettings();
    // The System Estimation sheet over the system's settings (through the
    // kit's hook): true on OK with the choices stored in the system.
    bool EditEstimationOptions();
    // The window's Estimate: the sheet, then the estimation. A failure is
    // shown and the sheet opens again over the settings that failed; Cancel
    // after a failure puts back the settings and estimates the system had
    // before the first sheet. True when the system was estimated.
    bool EstimateWithDialog();
    static const char* GetMethodName(int method);
    bool IsEstimated() const { return results.estimated != 0; }
    // The option strings in use (non-empty).
    std::vector<std::string> OptionWords() const;

    // --- members (system_members.cpp) -------------------------------------------------
    const KeywordEntry* GetMemberTable() const override;
    vstring& EvaluateMember(const vstring& memberName) override;
    object* EvaluateMemberObject(const vstring& memberName) override;
    // The member's value as a new Scalar, Vector, TriangularMatrix or text;
    // null with the error pending.
    object* GetDataMember(const std::string& text);

    // --- views and procedures (system_views.cpp) ---------------------------------------
    const ObjectClassInfo* GetClassInfo() const override;
    int GetViewMenuIndex() const override;
    int GetProcMenuIndex() const override;
    int GetCurrentViewCode() const override;
    viewObject* MakeView(int viewCode, int flag) override;
    int ViewTakesArguments(int viewCode) const override;
    int ViewReadsOptions(int viewCode) const override;
    viewObject* RunProc(int* code, const OptionList& options, const vstring& arguments) override;
    nobject* Copy(const vstring& nameCommand) override;
    int GetEstimationMethod() override { return results.estimated; }
    int GetObservationCount() override { return results.totalObs; }
    int GetParameterCount() override { return results.coefCount; }
    int IsLikelihoodBased() override { return methodCode == kSystemFIML || methodCode == kSystemARCH ? 1 : 0; }
    int CanMakeModel() const override;
    // The estimated equations with the estimates in place of their
    // coefficients, one line and an empty line each ("\r\n" line ends;
    // owned by the caller); null with error 635 when not estimated.
    vstring* GetSpecificationText() override;
    // The same lines with the coefficients as @COEF(i) of the estimated
    // vector (in the order of coefNames) rather than their values.
    vstring* GetIndexedSpecificationText();
    // The scale of equation i's innovations: its S.E. of regression, or
    // sqrt(SSR / n_i) when that is missing; NA when not estimated or for an
    // index out of range.
    double GetInnovationScale(int equation) const;

    // A spreadsheet of the series of the list on the current page (the
    // caller keeps the list alive while the sheet is shown), and a multiple
    // graph of them, one line graph per series over the page's sample, which
    // keeps the list and follows it; both owned by the caller, null with an
    // error pending or without a list.
    viewObject* MakeGroupSheet(series_list* list);
    Graph* MakeGraphOfList(std::unique_ptr<series_list> list);

    // The estimation output (view 1; system_output.cpp), owned by the caller.
    Table* MakeOutputTable();
    // The residual covariance (correlation) table.
    Table* MakeResidualMatrixTable(bool correlation);
    // The coefficient covariance table.
    Table* MakeCoefCovarianceTable();
    // A duplicate with the same text, settings and results (its own
    // matrices), unnamed.
    System* Duplicate() const;
    // The estimation settings and results of another system (its text
    // stays this system's own).
    void TakeSettingsAndResults(const System& source);

    // --- views at the estimates (system_coefficients.cpp, system_wald.cpp,
    // system_gradients.cpp, system_representations.cpp) --------------------------------
    // The estimates into the coefficient vectors their names refer to; with
    // keep the values they held are kept for RestoreCoefficients (names
    // whose vector is gone are passed over).
    void LoadCoefficients(bool keep);
    // The kept values back into their vectors; nothing kept, nothing done.
    void RestoreCoefficients();
    // WALD: the restriction test at the estimates; null with the error
    // pending (635 without estimates).
    Table* MakeWaldTest(const std::string& restrictions);
    // ELLIPSE: the joint confidence ellipses of the coefficient expressions
    // (comma-separated; every coefficient when empty) at the estimates, by
    // the chi-square and normal intervals. Null with the error pending (635
    // without estimates, the ellipse options' errors).
    Graph* MakeEllipseGraph(const std::string& expressions, const OptionList* options);
    // JACOBIAN: the derivatives of the equations with respect to their
    // endogenous variables, as formula texts (description) or as values at
    // the observation the text names (the first of the estimation sample
    // when empty, or when every cell is constant). Null with the error
    // pending (41 for an observation outside the page).
    Table* MakeJacobianTable(bool description, const std::string& observation);
    // GRADS (gradients, flag 1) or DERIVS (derivatives, flag 0) on a fresh
    // handler at the estimates (or at the current values when not
    // estimated); the system's results are left as they are.
    Table* ShowGradientsOrDerivatives(bool gradients);
    // REPRESENTATIONS: the command that reproduces the estimates and the
    // equations, as written and with the estimates substituted.
    TextObject* MakeRepresentationsText();
    // The estimation command of the representations: the method keyword and
    // the options that re-create the settings ("SUR(S)").
    std::string EstimationCommandText() const;
    // MAKESYSTEM (code 237): replaces the specification by the lines the
    // builder makes of the argument's lists; null arguments take the
    // estimated equations' names with a constant each. False with the error
    // pending; the system is unchanged then.
    bool MakeSystemFromSpec(const std::string* arguments, const OptionList* options);

    // --- multivariate ARCH (system_arch_output.cpp) -------------------------------------
    // The variance specification of the ARCH text and options, counted;
    // null with the error pending (1401, 711 and the model's errors).
    std::unique_ptr<MVArchVarSpec> MakeArchVarSpec() const;
    // The texts of the output tail at the estimates (nothing for other
    // methods); false with the error pending (500 without the presample
    // covariance).
    // The variance lines are the output's compact block, or with
    // fullRepresentation the representations view's element equations.
    bool ArchOutputTexts(ArchOutputText& out, bool fullRepresentation = false) const;
    // Writes the tail from row on; returns the next free row.
    int WriteArchOutputTail(DenseTable& table, int row, const ArchOutputText& text) const;
    // The log-likelihood contribution of each observation of the
    // estimation sample (rows: their page observations); 635 without
    // estimates, 77 for other methods.
    bool MakeLikelihoodContributions(std::vector<double>& contributions, std::vector<int>& rows);
    // MAKELOGLIKE: the contributions as a series named by the first word of
    // the arguments, or the next free name from LOGLIKE.
    bool StoreLikelihoodContributions(const std::string& arguments);
    // LOGLIKE (view 31): the contributions as a line graph, owned by the
    // caller; null with the error pending.
    viewObject* MakeLikelihoodGraph();
    // The contributions as a one-series spreadsheet over the estimation
    // sample, titled "Likelihood Contribution" (the system keeps the group
    // the sheet shows).
    viewObject* MakeLikelihoodSheet();
    // The residual graph (view 3): a line graph of each equation's residuals
    // over the estimation sample with bands of its standard error of
    // regression; null with the error pending.
    viewObject* MakeResidualGraph();

    // --- residual series and tests (system_residual_tests.cpp, system_garch_output.cpp)
    // MAKERESIDS: the residual series (ordinary or standardised) named by
    // the argument's words, then the base name's free names, as a group
    // named by the first option starting with N. Returns that group; an
    // unnamed one that no window shows is deleted and the result is null.
    nobject* MakeResiduals(const std::string& arguments, const OptionList& options);
    // QSTATS, CORREL and JBARA with their option words (null: from the
    // menu); null with the error pending, or without error after a cancel.
    Table* ShowPortmanteauTest(const OptionList* options);
    viewObject* ShowResidualCorrelogram(const OptionList* options);
    Table* ShowNormalityTest(const OptionList* options);
    // GARCH (procedure 0) and MAKEGARCH (procedure 1): the conditional
    // covariances of an ARCH system as a view or as workfile objects.
    viewObject* MakeConditionalVarianceView(const std::string& arguments, const OptionList* options, int procedure);

    // --- settings ---------------------------------------------------------------------
    int methodCode = kSystemLS;
    int iterationMode = kIterateOneStep;
    std::string sampleText;
    std::string options[kOptionCount];
    int whiteCovariance = 0;
    int prewhiten = 0;
    int bandwidthMethod = 0;  // 0 fixed, 1 Andrews, 2 variable Newey-West
    int kernel = 0;           // 0 Bartlett, else quadratic spectral
    int fixedBandwidth = -1;  // -1: the Newey-West rule
    int momentColumns = 1;
    std::string archSpecText;
    // The 16-bit word of the text part, kept as read.
    int textWord = 0;
    Equation* gmmEquation = nullptr;

    SystemResults results;

private:
    // The lines of GetSpecificationText, the coefficients as values or as
    // @COEF(i).
    vstring* EstimatedSpecificationText(bool indexed);
    viewObject* MakeEndogenousSheet();
    // The group behind the endogenous spreadsheet and the text it was made
    // of; groups replaced while a sheet may still show them stay alive.
    std::unique_ptr<series_list> endogenousGroup_;
    std::unique_ptr<series_list> likelihoodGroup_;
    std::vector<std::unique_ptr<series_list>> retiredGroups_;
    std::string endogenousText_;
    struct KeptCoefficient {
        double* element;
        double value;
    };
    std::vector<KeptCoefficient> keptCoefficients_;
};

// The texts an ARCH system adds to its output: the variance equations, the
// matrix kinds and the transformed variance coefficients.
struct ArchOutputText {
    std::vector<std::string> varianceLines, matrixLines;
    std::vector<ArchCoefficientRow> coefficients;
};

// The class descriptor with the view and procedure words.
const ObjectClassInfo& SystemClassInfo();
