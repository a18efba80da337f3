// The variance specification of a system estimated by multivariate ARCH:
// the abstract MVArchVarSpec with the diagonal VECH / diagonal BEKK and the
// constant-correlation models. It parses the variance text, counts and maps
// coefficients (estimated to internal and back for derivatives), starts
// them, runs the variance recursion through its history matrices or an
// evaluation workspace, and writes its coefficient table and equations.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "estimation/system/arch/arch_matrix_utilities.h"
#include "estimation/system/arch/arch_param_blocks.h"

class CccWorkspace;
class VechWorkspace;

// A history matrix: rows x columns, column-major; column 0 is the newest.
// It holds its own values once shaped, or is a view of one cell of a
// history grid (a slice of a RealCube, which must outlive it).
struct ArchHistory {
    int rows = 0, columns = 0;
    std::vector<double> values;
    double* data = nullptr;

    ArchHistory() = default;
    ArchHistory(const ArchHistory&) = delete;
    ArchHistory& operator=(const ArchHistory&) = delete;
    void Shape(int r, int c) {
        rows = r;
        columns = c;
        values.assign(static_cast<size_t>(r) * static_cast<size_t>(c), 0.0);
        data = values.data();
    }
    // Cell z of a grid.
    static void ViewCell(ArchHistory& out, const RealCube& grid, int z);
    double* Column(int j) { return data + static_cast<size_t>(j) * static_cast<size_t>(rows); }
    const double* Column(int j) const { return data + static_cast<size_t>(j) * static_cast<size_t>(rows); }
    // Every column one place older; column 0 keeps its old contents.
    void Shift();
};

// The univariate GARCH(1,1) fits that start a model: row i of roots holds
// the square roots of the absolute constant, ARCH and GARCH coefficients of
// equation i's fit (the constant 0 under variance targeting), row i of
// regressors its coefficients of the variance regressors, individual names
// then common ones (regressorCount columns; both row-major).
// With FLEXM the bivariate fits of every pair of equations add `pairs`:
// three packed n x n matrices one after the other (constant, first ARCH,
// first GARCH), the diagonal the squared roots and element (i, j) that of
// the fit of equations i and j; empty without them. The constant-correlation
// model's only pair coefficient is its correlation: `correlations` holds
// the pair fits' ones in the order (1,2), (1,3), ..., (n-1,n).
struct ArchUnivariateStart {
    std::vector<double> roots;
    std::vector<double> regressors;
    int regressorCount = 0;
    std::vector<double> pairs;
    std::vector<double> correlations;
    // Some univariate fit ended at a negative ARCH or GARCH coefficient or
    // at an explosive variance (their sum 1 or more): its magnitudes are a
    // poor start.
    bool explosive = false;
};

// One row of a coefficient table: value, standard error, z-statistic,
// probability (NA where undefined), and its name.
struct ArchCoefficientRow {
    std::string name;
    double value, se, z, probability;
};

class MVArchVarSpec {
public:
    virtual ~MVArchVarSpec();

    // Makes the specification of a variance text by its first word
    // ("@CCC", "@DIAGVECH", "@DIAGBEKK", any case) and feeds every word of
    // an upper-cased copy to ParseOption; null with error 1401 (the word as
    // subject) or 711 when the text has fewer than two words.
    static std::unique_ptr<MVArchVarSpec> Make(const std::string& text, int equations);

    virtual void ParseOption(const std::string& word) = 0;
    // The rules of the model; the last error raised stays pending. False
    // when any rule failed.
    virtual bool Validate() = 0;
    virtual void CountCoefficients() = 0;
    // Starting values of the estimated variance coefficients (length
    // EstimatedCount) from the unconditional covariance and, when given,
    // the univariate GARCH fits of the equations.
    virtual void StartingValues(std::vector<double>& out, const ArchUnivariateStart* earlier) = 0;
    // Internal parameters from the estimated coefficients and the
    // unconditional covariance P (packed); false with the error pending.
    virtual bool ExpandCoefficients(std::vector<double>& internal, const std::vector<double>& estimated) = 0;
    // Derivatives for the internal parameters to derivatives for the
    // estimated coefficients.
    virtual void ChainRule(std::vector<double>& dEstimated, const std::vector<double>& dInternal,
                           const std::vector<double>& estimated) = 0;

    // The history recursion. h1 is the variance history (its column 0
    // receives vech H(t)), h2 the residual products (VECH) or residuals
    // (CCC), h3 the threshold products (VECH) or the presample variances
    // (CCC).
    virtual void InitHistory(ArchHistory& h1, ArchHistory& h2, ArchHistory& h3) = 0;

    // The grids of the robust covariance, where many coefficient vectors
    // run their recursions side by side: one cell (slice) per coefficient
    // vector. SizeHistory shapes the three history grids with `count`
    // cells each.
    // InitHistoryByColumn primes cell i with column i of slice z of the
    // presample grid (vech Q of each vector), as InitHistory would.
    // ExpandCells fills column i of every slice of the internal grid from
    // the estimated grid, each column with the unconditional covariance of
    // its own column of the S grid. All three leave the model's presample
    // matrices as they found them.
    void SizeHistory(RealCube& b1, RealCube& b2, RealCube& b3, int count);
    void InitHistoryByColumn(RealCube& b1, RealCube& b2, RealCube& b3, const RealCube& presample, int z);
    bool ExpandCells(RealCube& out, const RealCube& in, const RealCube& presample, int count);
    virtual void PushHistory(ArchHistory& h1, ArchHistory& h2, const double* residuals, ArchHistory& h3) = 0;
    virtual void ConditionalCovariance(ArchHistory& h1, ArchHistory& h2, ArchHistory& h3,
                                       const std::vector<double>& internal, int position) = 0;

    // The workspace evaluation of the models without threshold and
    // exogenous terms: primed with the presample covariance (and the
    // presample residual level u when mean derivatives are wanted).
    virtual void PrepareEvaluation(const double* presampleResiduals) = 0;
    virtual double ObservationLogLikelihood(const double* residuals, const std::vector<double>& internal) = 0;
    // After PrepareEvaluation: the sum of ObservationLogLikelihood over the
    // t residuals of a one-equation model in one loop, when the model has
    // one for it (the contributions into perObservation when given); false
    // to go observation by observation.
    virtual bool OneEquationPass(const double* /*residuals*/, int /*t*/, const std::vector<double>& /*internal*/,
                                 double* /*perObservation*/, long double* /*sum*/) {
        return false;
    }
    // The log density; fills the internal-parameter gradient and, when
    // given, the derivatives with respect to a shift of each equation's mean.
    virtual double ObservationDerivatives(const double* residuals, const std::vector<double>& internal,
                                          std::vector<double>& gradient, double* meanShift) = 0;

    // After PrepareEvaluation: the scores of a one-equation model in the
    // estimated coefficients in one loop, when the model has one for it and
    // its coefficients are its internal parameters (ChainRule copies):
    // rows[c][at] for coefficient c, mean[at] (when given) for the mean
    // shift. False to go observation by observation.
    virtual bool OneEquationScores(const double* /*residuals*/, int /*t*/, const std::vector<double>& /*internal*/,
                                   double* const* /*rows*/, double* /*mean*/) {
        return false;
    }

    // The substituted coefficients with delta-method standard errors from
    // the covariance (row-major, EstimatedCount square) of the estimated ones.
    virtual std::vector<ArchCoefficientRow> CoefficientTable(const std::vector<double>& estimated,
                                                             const std::vector<double>& covariance) = 0;
    // The matrix-kind lines of the VECH models (empty for CCC).
    virtual std::vector<std::string> MatrixText() const { return {}; }
    // The variance equations: compact (the output's block: the specification
    // and its general equation) or full (the representations view: also one
    // equation per element of the covariance, with the coefficients' names
    // and with their estimates from the table's rows).
    virtual std::vector<std::string> RepresentationText(const std::vector<ArchCoefficientRow>& rows, bool full) = 0;

    virtual double BackcastWeight() const = 0;
    virtual bool IsTDist() const = 0;
    virtual bool IsVarianceTarget() const = 0;
    virtual bool HasAsymmetric() const = 0;
    virtual bool HasExogenous() const = 0;
    bool IsIntegrated() const { return false; }
    int EstimatedCount() const { return estimatedCount_; }
    int InternalCount() const { return internalCount_; }
    // Regressor names of the variance equations (individual, then common).
    virtual std::vector<std::string> ExogNames() const = 0;
    virtual std::vector<std::string> CommonExogNames() const { return {}; }
    // Values of the regressors at the positions of the estimation sample,
    // in the order of ExogNames then CommonExogNames.
    void SetExogenousValues(std::vector<std::vector<double>> values) { exogValues_ = std::move(values); }

    void SetEquationCount(int n) { n_ = n; }
    int EquationCount() const { return n_; }
    // The unconditional (P) and presample (Q) covariances, packed of order n.
    void SetPresample(const std::vector<double>& p, const std::vector<double>& q) {
        unconditional_ = p;
        presample_ = q;
    }
    const std::vector<double>& Unconditional() const { return unconditional_; }
    const std::vector<double>& Presample() const { return presample_; }

protected:
    int n_ = 0;
    int estimatedCount_ = 0, internalCount_ = 0;
    std::vector<double> unconditional_, presample_;
    std::vector<std::vector<double>> exogValues_;
    int M() const { return n_ * (n_ + 1) / 2; }
};

class MVArchVarSpecDiagVech2 : public MVArchVarSpec {
public:
    explicit MVArchVarSpecDiagVech2(bool bekk);
    ~MVArchVarSpecDiagVech2() override;
    void ParseOption(const std::string& word) override;
    bool Validate() override;
    void CountCoefficients() override;
    void StartingValues(std::vector<double>& out, const ArchUnivariateStart* earlier) override;
    bool ExpandCoefficients(std::vector<double>& internal, const std::vector<double>& estimated) override;
    void ChainRule(std::vector<double>& dEstimated, const std::vector<double>& dInternal,
                   const std::vector<double>& estimated) override;
    void InitHistory(ArchHistory& h1, ArchHistory& h2, ArchHistory& h3) override;
    void PushHistory(ArchHistory& h1, ArchHistory& h2, const double* residuals, ArchHistory& h3) override;
    void ConditionalCovariance(ArchHistory& h1, ArchHistory& h2, ArchHistory& h3, const std::vector<double>& internal,
                               int position) override;
    void PrepareEvaluation(const double* presampleResiduals) override;
    double ObservationLogLikelihood(const double* residuals, const std::vector<double>& internal) override;
    bool OneEquationPass(const double* residuals, int t, const std::vector<double>& internal, double* perObservation,
                         long double* sum) override;
    bool OneEquationScores(const double* residuals, int t, const std::vector<double>& internal, double* const* rows,
                           double* mean) override;
    double ObservationDerivatives(const double* residuals, const std::vector<double>& internal,
                                  std::vector<double>& gradient, double* meanShift) override;
    std::vector<ArchCoefficientRow> CoefficientTable(const std::vector<double>& estimated,
                                                     const std::vector<double>& covariance) override;
    std::vector<std::string> MatrixText() const override;
    std::vector<std::string> RepresentationText(const std::vector<ArchCoefficientRow>& rows, bool full) override;
    double BackcastWeight() const override { return params_.backcastWeight; }
    bool IsTDist() const override { return params_.studentT; }
    bool IsVarianceTarget() const override { return params_.varianceTarget; }
    bool HasAsymmetric() const override { return params_.TarchCount(true) > 0; }
    bool HasExogenous() const override { return params_.ExogCount(true) > 0; }
    std::vector<std::string> ExogNames() const override { return exogNames_; }
    const VechParams& Params() const { return params_; }
    // The internal matrices (packed, M() each) of the constant, the first
    // ARCH and the first GARCH term, one after the other; zeros for a term
    // the model lacks.
    std::vector<double> LeadingMatrices(const std::vector<double>& internal) const;

private:
    // The internal matrix of term i from the estimated values at the cursor.
    void ExpandTerm(int term, CoefficientCursor& cursor, double* out) const;
    // The full representation's element equations, by name and by value.
    void ElementEquations(const std::vector<ArchCoefficientRow>& rows, std::vector<std::string>* named,
                          std::vector<std::string>* substituted) const;
    bool bekk_;
    VechParams params_;
    std::vector<std::string> exogNames_;
    std::vector<int> exogTermName_;  // the regressor of each exogenous term
    std::vector<std::string> kindWords_;  // the matrix-kind line of each term, in parse order
    std::unique_ptr<VechWorkspace> workspace_;
    std::vector<double> chainScratch_;  // ChainRule's targeted derivatives
};

class MVArchVarSpecCCC : public MVArchVarSpec {
public:
    MVArchVarSpecCCC();
    ~MVArchVarSpecCCC() override;
    void ParseOption(const std::string& word) override;
    bool Validate() override;
    void CountCoefficients() override;
    void StartingValues(std::vector<double>& out, const ArchUnivariateStart* earlier) override;
    bool ExpandCoefficients(std::vector<double>& internal, const std::vector<double>& estimated) override;
    void ChainRule(std::vector<double>& dEstimated, const std::vector<double>& dInternal,
                   const std::vector<double>& estimated) override;
    void InitHistory(ArchHistory& h1, ArchHistory& h2, ArchHistory& h3) override;
    void PushHistory(ArchHistory& h1, ArchHistory& h2, const double* residuals, ArchHistory& h3) override;
    void ConditionalCovariance(ArchHistory& h1, ArchHistory& h2, ArchHistory& h3, const std::vector<double>& internal,
                               int position) override;
    void PrepareEvaluation(const double* presampleResiduals) override;
    double ObservationLogLikelihood(const double* residuals, const std::vector<double>& internal) override;
    double ObservationDerivatives(const double* residuals, const std::vector<double>& internal,
                                  std::vector<double>& gradient, double* meanShift) override;
    std::vector<ArchCoefficientRow> CoefficientTable(const std::vector<double>& estimated,
                                                     const std::vector<double>& covariance) override;
    std::vector<std::string> RepresentationText(const std::vector<ArchCoefficientRow>& rows, bool full) override;
    double BackcastWeight() const override { return params_.backcastWeight; }
    bool IsTDist() const override { return params_.studentT; }
    bool IsVarianceTarget() const override { return params_.varianceTarget; }
    bool HasAsymmetric() const override;
    bool HasExogenous() const override { return !individual_.empty() || !common_.empty(); }
    std::vector<std::string> ExogNames() const override { return individual_; }
    std::vector<std::string> CommonExogNames() const override { return common_; }
    const CccParams& Params() const { return params_; }
    // The correlation R(1,2) of a two-equation model's estimated
    // coefficients (NA when they are too few).
    double PairCorrelation(const std::vector<double>& estimated) const;

private:
    // The full representation's equations, by name and by value.
    void ElementEquations(const std::vector<ArchCoefficientRow>& rows, std::vector<std::string>* named,
                          std::vector<std::string>* substituted) const;
    // Internal parameters per equation: M, the ARCH, TARCH and GARCH lags
    // present, the individual regressors.
    int BlockLength() const;
    CccParams params_;
    std::vector<int> archLags_, tarchLags_, garchLags_;
    std::vector<std::string> individual_, common_;
    std::unique_ptr<CccWorkspace> workspace_;
};

// The full representation's closing blocks: under the heading, each
// element's equation by coefficient name, then with the estimates
// substituted, a blank line after each.
void AppendElementEquations(std::vector<std::string>& lines, const char* heading, const char* rule,
                            const std::vector<std::string>& named, const std::vector<std::string>& substituted);
// The words of a text, a parenthesised group kept with its word
// ("ARCH(1, INDEF)" is one word).
std::vector<std::string> ArchSpecWords(const std::string& text);
// NAME(ARG1,ARG2,...) split into the name and its arguments (trimmed);
// false for a word without parentheses.
bool SplitArchTerm(const std::string& word, std::string* name, std::vector<std::string>* arguments);
