// SysHandler, the work of one estimation of a system: its equations
// compiled with their samples, coefficients, instruments and derivatives,
// the weight steps and Gauss-Newton coefficient iterations of LS, WLS,
// SUR, TSLS, WTSLS, 3SLS and GMM, and the results it leaves in the system.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct ArchHistory;
class BorderedMatrix;
class MVArchVarSpec;
struct ArchUnivariateStart;
class RPNequation;
class Table;
class SpecificationDerivatives;
class System;
class workfile;

// One equation of the system over its own sample. Derivatives and
// instruments are held per equation block: n rows by the equation's own
// coefficients (or instruments), column-major.
struct SystemEquation {
    SystemEquation();
    ~SystemEquation();
    SystemEquation(SystemEquation&&) noexcept;
    SystemEquation& operator=(SystemEquation&&) noexcept;

    std::string text;            // the line as written, without instruments
    std::string left, right;     // the two sides of the assignment
    std::string instrumentText;  // after "@", or the INST list
    std::unique_ptr<RPNequation> dependent;
    std::unique_ptr<RPNequation> fitted;
    std::unique_ptr<SpecificationDerivatives> derivatives;
    std::vector<int> coefficients;  // positions in the system's coefficient list
    // The instruments: the s stacked ones first (this equation's member of
    // each @STACKINST instrument), then its own.
    std::vector<std::string> instrumentWords;
    std::vector<std::unique_ptr<RPNequation>> instruments;  // null for the constant
    std::vector<int> rows;       // page observations of the equation's sample
    std::vector<int> positions;  // position of each row in the estimation sample
    std::vector<double> y, residuals;
    std::vector<double> x;           // n x k_i derivatives
    std::vector<double> projected;   // n x k_i projections on the instruments
    std::vector<double> z;           // n x L_i instruments
    std::vector<bool> derivativeFixed;  // a column that does not change with the coefficients
    bool linear = true;

    // AR terms: u(t) = r(t) - sum_j rho_j r(t - l_j) with r = y - f the raw
    // residual. The AR coefficients follow the regression coefficients in
    // `coefficients` (and in the columns of x); the raw residuals and the
    // untransformed derivatives live on arRows, the rows of the sample
    // widened by the lags, where rowIndex[r] and lagIndex[r * p + j] find
    // row r of the sample and its lag j.
    std::vector<int> arLags;
    std::vector<std::string> arCoefNames;
    std::vector<int> arRows, rowIndex, lagIndex;
    std::vector<double> arY, rawResiduals;

    int ArCount() const { return static_cast<int>(arLags.size()); }
    int RegressionCount() const { return CoefCount() - ArCount(); }

    int Count() const { return static_cast<int>(rows.size()); }
    int CoefCount() const { return static_cast<int>(coefficients.size()); }
    int InstrumentCount() const { return static_cast<int>(instrumentWords.size()); }
};

// A formula compiled as the handler compiles the data it reads once (lags
// before the page's start give NA; the interpreter evaluates it); null with
// the error pending.
std::unique_ptr<RPNequation> CompileSystemFormula(const std::string& text);

class SysHandler {
public:
    // internal: a sub-estimation whose notes are not the system's own;
    // allowIdentities admits equations without coefficients.
    SysHandler(System& system, bool internal, bool allowIdentities);
    ~SysHandler();
    SysHandler(const SysHandler&) = delete;
    SysHandler& operator=(const SysHandler&) = delete;

    // The whole estimation of the system's method; the results go into the
    // system. False with the error pending.
    bool Estimate();

    // --- views (system_gradients.cpp) -----------------------------------------------------
    // What a view needs of an estimation without running it: the options,
    // equations, coefficients, instruments, derivative formulas and samples
    // (the PARAM values too when readParams). False with the error pending.
    bool PrepareForViews(bool readParams);
    // g = the gradient of the method's objective at the current
    // coefficients (identity weighting but for GMM's S), and its cross
    // products H (k x k, row-major) when asked. False with the error pending.
    bool ComputeObjectiveGradient(std::vector<double>& gradient, std::vector<double>* crossProducts);
    // The GRADS and DERIVS tables (owned by the caller), null with the
    // error pending.
    Table* ShowGradientsView();
    Table* ShowDerivativesView();
    // The first observation of the estimation sample; -1 before the samples
    // are set up.
    int FirstEstimationRow() const { return estimationRows_.empty() ? -1 : estimationRows_.front(); }

    // Long-run covariance of GMM moment series (exposed for the tests of
    // the kernels): the bandwidth the rules give for T observations.
    static double NeweyWestBandwidth(int observations);
    // The kernel weight at lag j for bandwidth b (Bartlett or quadratic
    // spectral).
    static double KernelWeight(int j, double b, bool quadratic);

    // --- multivariate ARCH (system_arch.cpp) -------------------------------------------
    // The log-likelihood contribution of each position of the estimation
    // sample at the current coefficients (after PrepareForViews on an ARCH
    // system); false with the error pending.
    bool ArchContributions(std::vector<double>& contributions);
    MVArchVarSpec* ArchSpec() { return archVarSpec_.get(); }
    // The page observations of the estimation sample.
    const std::vector<int>& EstimationRows() const { return estimationRows_; }
    // Scores of the likelihood (k x T, coefficient-major) at the current
    // coefficients: analytic where the model allows it unless `numeric`.
    bool ArchScores(bool numeric, std::vector<double>& scores);

    // --- residual views (system_residuals.cpp) ------------------------------------------
    // After PrepareForViews: the residuals at the current coefficients,
    // equation-major over the positions of the estimation sample (NA where
    // an equation's own sample lacks the position). False with the error
    // pending.
    bool ResidualsByPosition(std::vector<double>& residuals);
    // The same for the dependent side of each equation (after the
    // residuals were evaluated).
    bool DependentByPosition(std::vector<double>& dependent) const;
    // After PrepareForViews on an ARCH system: the conditional covariance
    // H(t) of every position at the current coefficients, packed lower by
    // columns ((1,1), (2,1), ..., (n,1), (2,2), ...; n(n + 1)/2 values each),
    // and the presample matrix packed the same way. False with the error
    // pending (77 for other methods).
    bool ConditionalCovariances(std::vector<double>& packed, std::vector<double>& presample);
    int EquationCount() const { return static_cast<int>(equations_.size()); }
    // The dependent variable that equation e's left side names, in upper
    // case: the left side when it is one plain name, else empty (an
    // expression such as LOG(Y) names no variable). A view that selects
    // equations takes this word beside the equation's name.
    std::string DependentName(int e) const;

private:
    // --- set-up (system_handler.cpp) ----------------------------------------------------
    bool PrepareSpecification();
    bool ReadLines();
    bool BuildCoefficientList();
    bool BuildInstrumentLists();
    // One @STACKINST statement (the text after the keyword): one more
    // stacked instrument per word, its member for each equation appended
    // to stackedWords_. False with 877 or 878 pending.
    bool ParseStackedInstruments(const std::string& statement);
    // The position of instrument p of equation i in the joint layout: the
    // s stacked instruments first, shared by every equation, then each
    // equation's own instruments in equation order.
    int JointIndex(int equation, int p) const {
        return p < stackedCount_ ? p : jointOffsets_[static_cast<size_t>(equation)] + p - stackedCount_;
    }
    int JointSize() const { return jointOffsets_.empty() ? 0 : jointOffsets_.back(); }
    bool ProjectOnJointInstruments();
    bool SetupSamples();
    bool ReadParamStatements();
    void ParseEstimationOptions();
    void SetIterationLimits();
    void ReportEstimationHeader();
    void ReportMessage(const std::string& line);

    // --- full-information maximum likelihood (system_fiml.cpp) ---------------------------
    friend class FimlClient;
    bool EstimateFIML();
    bool PrepareFIML();
    // The sum over positions of log|det J_t|; NA when a Jacobian cannot be
    // evaluated.
    double SumLogJacobian(std::vector<double>* perPosition);
    double FIMLLogLikelihood();
    // Per-position contributions with Sigma held at the last objective's.
    bool FIMLContributions(std::vector<double>* contributions);
    void FIMLCrossProducts(BorderedMatrix& result);

    // --- multivariate ARCH (system_arch.cpp) -------------------------------------------
    friend class ArchClient;
    // The variance specification from the system's text and options, the
    // variance coefficients appended to the coefficient list, the checks of
    // the set-up; false with the error pending.
    bool PrepareArch();
    bool CheckArchSample();
    bool CheckNoContemporaneousVariables();
    bool SetArchStartingValues();
    // Drops the positions marked in `drop` (one flag per position) from
    // every equation's sample and from the estimation sample.
    void ExcludeArchPositions(const std::vector<bool>& drop);
    bool MakeArchResidualSeries(std::vector<std::string>& names);
    bool FitUnivariateGarch(const std::vector<std::string>& residuals, ArchUnivariateStart& start);
    bool FitBivariateArch(const std::vector<std::string>& residuals, ArchUnivariateStart& start);
    std::string ArchSampleText() const;
    // The residuals at the current mean coefficients and their presample
    // matrices (given to the specification); evaluated only when the mean
    // coefficients moved since the last call.
    bool ArchResidualsAndPresample();
    bool EstimateArch();
    void GetResidualColumn(int position, double* out) const;
    // Each equation's residual array when every equation has a row at
    // every position (row p is position p); empty otherwise. Valid until
    // the samples change.
    std::vector<const double*> DirectResidualColumns() const;
    // The residual vector at a position through those arrays, or through
    // GetResidualColumn when there are none.
    void ReadResidualColumn(const std::vector<const double*>& direct, int position, double* out) const {
        if (direct.empty()) return GetResidualColumn(position, out);
        for (size_t i = 0; i < direct.size(); ++i) out[i] = direct[i][position];
    }
    // S = (1/T) sum e e', Q = lambda^T S + (1 - lambda) sum lambda^(t-1)
    // e e' (packed), and the presample residual level u when asked.
    void ComputeBackcast(std::vector<double>& s, std::vector<double>& q, double lambda, std::vector<double>* u);
    std::vector<double> VarianceCoefficients() const;
    double ArchLogLikelihood(std::vector<double>* perObservation);
    double ArchLogLikelihoodByWorkspace(std::vector<double>* perObservation);
    double ArchObjective();
    bool ComputeArchScores(bool fast, bool analytic);
    bool ArchAnalyticScores(bool meanColumns);
    void ArchGradientInfo(BorderedMatrix& matrix);
    bool ComputeBollerslevWooldridge(bool fast);
    void ArchObservationCovariance(ArchHistory& h1, ArchHistory& h2, ArchHistory& h3, const double* e,
                                   const std::vector<double>& internal, int t, double* out);

    // --- iterations (system_iterations.cpp) --------------------------------------------
    bool EvaluateResiduals();
    bool ComputeDerivatives();
    // The AR equation's raw residuals on its widened rows and the
    // innovations (or, with the filter off, the raw residuals) on its own.
    bool EvaluateArResiduals(SystemEquation& equation);
    bool ComputeArDerivatives(SystemEquation& equation);
    // One least-squares step over the regression coefficients with the AR
    // terms left out, for starting values of the AR estimation.
    bool RunArPreliminaryIteration();
    bool ProjectOnInstruments();
    void BuildWeightMatrix();
    void AccumulateWeightedCrossProducts();
    bool Accumulate3SLSCrossProducts();
    bool AccumulateGMMCrossProducts();
    double CoefficientIteration(int flag);
    double WeightStepChange(double measure) const;
    bool RunWeightedIterations();
    void RunPreliminaryIterations();
    void ComputeResidualCovariance();
    bool UpdateGMMWeighting();
    bool ComputeSandwichCovariance();
    void ComputeEquationStatistics();
    void ScaleLeastSquaresCovariance();
    void ReportIterationSummary(bool converged);
    void StoreResults();

    System& system_;
    bool internal_;
    bool allowIdentities_;
    workfile* page_ = nullptr;

    std::vector<SystemEquation> equations_;
    std::vector<std::string> commonInstruments_;
    std::vector<std::string> paramLines_;
    std::vector<std::string> stackedStatements_;  // the @STACKINST lines, read once M is known
    std::vector<std::vector<std::string>> stackedWords_;  // per equation, its stacked instruments
    int stackedCount_ = 0;
    std::vector<int> jointOffsets_;  // offset_0 = s, ..., offset_M = the joint layout's size
    // The coefficient list: names ("C(1)") and where each value lives.
    std::vector<std::string> coefNames_;
    std::vector<double*> coefValues_;
    std::vector<int> estimationRows_;  // the positions: page observations of the estimation sample
    std::vector<std::vector<int>> slots_;  // per equation, the row index at each position (-1 outside)

    // Options.
    int iterationMode_ = 0;
    int preliminaryIterations_ = 0;
    bool showOptions_ = false;
    bool fastDerivatives_ = false;
    bool analyticDerivatives_ = true;
    double tolerance_ = 1e-4;
    int maxIterations_ = 500;
    bool usesInstruments_ = false;
    bool isLinear_ = true;
    bool hasArTerms_ = false;
    bool arActive_ = true;     // residuals and derivatives through the AR filter
    bool arLagInstruments_ = true;  // lagged instruments for the AR equations (off with NOEXINST)
    int regressionCount_ = 0;  // coefficients before the AR ones in the list
    bool balanced_ = true;

    // Iteration state.
    int weightStep_ = 0;
    int stepCoefIterations_ = 0;
    int totalCoefIterations_ = 0;
    int maxWeightSteps_ = 2, minWeightSteps_ = 2, maxCoefIterations_ = 1;
    std::vector<double> crossProducts_;  // k x k full
    std::vector<double> rightHandSide_;
    std::vector<double> savedCoefficients_;
    std::vector<double> weightMatrix_;     // M x M, or L x L for GMM
    std::vector<double> residualCovariance_;  // M x M (L x L holding S during GMM)
    std::vector<double> crossFactor_;      // Cholesky factor of the last cross products
    double jStatistic_;
    double bandwidthUsed_ = 0.0;
    bool momentWeighting_ = false;  // the GMM weight matrix holds S^-1
    std::vector<double> fimlSigmaInverse_;  // Sigma^-1 of the last objective evaluation
    double fimlLogDeterminant_ = 0.0;
    std::unique_ptr<MVArchVarSpec> archVarSpec_;
    int varianceCoefCount_ = 0;
    bool analyticArch_ = false;
    std::vector<double> scoreMatrix_;  // k x T, coefficient-major
    std::vector<std::vector<double>> archExogValues_;
    // Observations left out because a variance regressor is NA there (the
    // least-squares start then runs over what is left).
    bool archExogExcluded_ = false;
    // The residuals and their backcast presample depend on the mean
    // coefficients only: kept with the values they were made at, and
    // dropped by any other evaluation of the residuals.
    std::vector<double> archMeanKey_, archUnconditional_, archPresample_, archPresampleLevel_;
    bool archResidualsCurrent_ = false;
};
