// The impulse-response settings of a VAR (ImpRsp) and the IMPULSE and
// DECOMP views built on them: responses to shocks under seven
// factorisations of the innovations, their accumulation, the variance
// decomposition, their standard errors, the result table and the saved
// matrices.
#pragma once

#include <string>
#include <vector>

class VAR;
class Graph;
class Table;
class viewObject;
class diskBuffer;
struct ImpulseDialogRecord;
struct VDecompDialogRecord;
class workIOFile;
struct OptionList;
struct RecordHeader;

// The factorisations of the innovations, as the settings and record 51
// code them.
enum ImpulseFactorKind : int {
    kImpulseCholesky = 0,        // Cholesky factor of the d.f.-adjusted covariance
    kImpulseNonorthogonal = 1,   // one residual standard deviation, no factorisation
    kImpulseGeneralised = 2,     // Pesaran and Shin's generalised impulses
    kImpulseUser = 3,            // rows of a user matrix
    kImpulseUnit = 4,            // one unit of each residual
    kImpulseStructural = 5,      // the structural factor of an SVAR
    kImpulseCholeskyMle = 6,     // Cholesky without the d.f. adjustment
};

// The standard-error methods.
enum ImpulseErrorKind : int { kImpulseErrorsNone = 0, kImpulseErrorsAnalytic = 1, kImpulseErrorsMonteCarlo = 2,
                              kImpulseErrorsBootstrap = 3 };

// Dense column-major m x n work matrix of the computations.
struct ImpulseMatrix {
    int rows = 0;
    int columns = 0;
    std::vector<double> values;

    ImpulseMatrix() = default;
    ImpulseMatrix(int r, int c) : rows(r), columns(c), values(static_cast<size_t>(r) * static_cast<size_t>(c), 0.0) {}
    double& operator()(int i, int j) { return values[static_cast<size_t>(j) * static_cast<size_t>(rows) + static_cast<size_t>(i)]; }
    double operator()(int i, int j) const {
        return values[static_cast<size_t>(j) * static_cast<size_t>(rows) + static_cast<size_t>(i)];
    }
};

class ImpRsp {
public:
    // Defaults for the VAR; the variable names are the words of its
    // endogenous text.
    ImpRsp(VAR* var, int decomposition);
    void CopyFrom(const ImpRsp& other);

    // The option list (null: none given) and the argument text "responses
    // @ impulses @ ordering"; true when the settings are ready, false with
    // the error pending.
    bool ParseOptions(const std::string& arguments, const OptionList* options);
    // Completes and checks the settings against the VAR (errors 635, 998,
    // 182, 8).
    bool Validate();

    // The view: the table (display 2) or the graphs of the responses or of
    // the decomposition, with the requested matrices saved; null with the
    // error pending.
    viewObject* Compute();

    // The ordering (entry i: the VAR variable at position i) from the
    // ordering text, the identity for factorisations other than the two
    // Cholesky ones; error 81 for a text that is not a permutation of the
    // variables. The residual covariance in ordering positions goes to
    // sigma.
    bool BuildOrdering(std::vector<int>* ordering, ImpulseMatrix* sigma) const;
    // The impact matrix in ordering positions: column k holds the impacts
    // of shock k on the m variables (the transposed P of the tables).
    // Error 15 when the Cholesky factor does not exist.
    bool BuildImpulseMatrix(const ImpulseMatrix& sigma, ImpulseMatrix* impact) const;
    // Responses of every variable to every shock over the periods, m*m
    // rows (row k*m + v: variable at position v, shock k) by periods,
    // accumulated when asked.
    bool ComputeResponses(const std::vector<int>& ordering, const ImpulseMatrix& impact, ImpulseMatrix* responses) const;
    // Ordering positions from a responses or impulses text; names by the
    // variable at each position, numbers j the VAR's j-th endogenous
    // variable wherever the ordering put it. Error 82.
    bool ParseVariableList(const std::string& text, const std::vector<int>& ordering, std::vector<int>* list) const;
    // R into percentages of each variable's forecast-error variance, the
    // forecast standard errors into forecastErrors (m x periods, VAR
    // order).
    void VarianceDecomposition(ImpulseMatrix* responses, ImpulseMatrix* forecastErrors,
                               const std::vector<int>& ordering) const;
    // Standard errors of the responses (same shape) by the error method.
    bool ComputeStandardErrors(const std::vector<int>& ordering, const ImpulseMatrix& sigma,
                               const ImpulseMatrix& impact, ImpulseMatrix* errors) const;
    // The m x m impact matrix (@IMPFACT, rows shocks) and the accumulated
    // long-run responses (@LRRSP, element (k, v) the response of variable
    // v to shock k).
    bool ImpulseFactor(ImpulseMatrix* target) const;
    bool LongRunResponses(ImpulseMatrix* target) const;
    // The analytic standard errors of the long-run responses (@LRRSPSE),
    // laid out as @LRRSP; NA for the structural factorisation.
    bool LongRunErrors(ImpulseMatrix* target) const;

    // The dialogs' records: filled from the settings, and read back (error
    // 849 from the impulse sheet when the responses or impulses are blank).
    void ToImpulseDialog(ImpulseDialogRecord& record) const;
    bool FromImpulseDialog(const ImpulseDialogRecord& record);
    void ToDecompDialog(VDecompDialogRecord& record) const;
    void FromDecompDialog(const VDecompDialogRecord& record);

    // Record 51 and its reader; the reader takes the owner's neq names.
    RecordHeader WriteRecord(workIOFile* file) const;
    bool ReadRecord(workIOFile* file, const RecordHeader& header);

    VAR* owner = nullptr;
    std::string orderingText;
    std::string responsesText;
    std::string impulsesText;
    int periods = 10;
    int display = 1;  // 0 combined graphs, 1 multiple graphs, 2 table
    int decomposition = 0;
    int replications = 100;
    int errorMethod = kImpulseErrorsAnalytic;
    int factorisation = kImpulseCholesky;
    int accumulate = 0;
    std::string userMatrixName;
    std::string shockMatrixName;
    std::string responseMatrixName;
    std::string shockSelectionName;
    std::string responseSelectionName;
    std::vector<std::string> variableNames;
    // The user factorisation's rows (shocks) by neq, found by validation.
    ImpulseMatrix userMatrix;

    // The name of the VAR's variable v; empty for a position the names do
    // not reach (a record whose names disagree with its VAR).
    const std::string& VariableName(int v) const;

private:
    bool MonteCarloErrors(const std::vector<int>& ordering, const ImpulseMatrix& sigma, ImpulseMatrix* errors) const;
    bool AnalyticErrors(const std::vector<int>& ordering, const ImpulseMatrix& sigma, const ImpulseMatrix& impact,
                        ImpulseMatrix* errors) const;
    Table* MakeTable(const ImpulseMatrix& responses, const ImpulseMatrix& errors, const ImpulseMatrix& forecastErrors,
                     const std::vector<int>& ordering, const std::vector<int>& responseList,
                     const std::vector<int>& impulseList) const;
    // Multiple graphs (display 1, or more than ten impulses) or combined
    // graphs (display 0); a multiple graph holds them when there are
    // several.
    Graph* MakeGraph(const ImpulseMatrix& responses, const ImpulseMatrix& errors, const std::vector<int>& ordering,
                     const std::vector<int>& responseList, const std::vector<int>& impulseList) const;
    bool SaveMatrices(const ImpulseMatrix& responses, const ImpulseMatrix& errors,
                      const ImpulseMatrix& forecastErrors, const std::vector<int>& responseList,
                      const std::vector<int>& impulseList);
};

// The IMPULSE (decomposition 0) and DECOMP (1) views of the VAR: the
// settings stored in the VAR, changed by the arguments and options, are
// computed; on success they replace the stored ones. The table or graph,
// or null with the error pending (the stored settings unchanged).
viewObject* RunImpulseView(VAR& var, const std::string& arguments, const OptionList* options, int decomposition);
