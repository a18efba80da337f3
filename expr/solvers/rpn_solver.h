// The model solvers: RPNsolver walks a model's blocks in solution order for
// one observation, evaluating recursive blocks once and iterating
// simultaneous ones by Gauss-Seidel, Newton or Broyden; CreateRPNSolver
// makes one by type.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "expr/solvers/hybrid_root_finder.h"
#include "expr/solvers/solver_model.h"

// The solve options a model passes to its solver.
struct SolveSpec {
    double tolerance = 1e-8;
    int maxIterations = 5000;
    int stopOnMissing = 1;
    int startFromActuals = 1;
    int solveMode = 1;  // 0: fit, every equation at the actuals of the others
    int terminalType = 0;  // forward solutions: 0 user, 1 levels, 2 differences, 3 growth
    int analyticDerivatives = 1;
    int minimumFeedback = 1;
    int solverType = 2;  // 0 Gauss-Seidel, 1 Newton, 2 Broyden
};

class RPNsolver {
public:
    RPNsolver(SolverModel* model, const SolveSpec& spec);
    virtual ~RPNsolver();
    RPNsolver(const RPNsolver&) = delete;
    RPNsolver& operator=(const RPNsolver&) = delete;

    // Solves every block at obs. Returns 1 when some block had missing
    // data, else 0; errors travel through the error channel (1023 when a
    // block reaches the iteration limit, 52 on missing data under
    // stopOnMissing, the concrete solver's own). messageLevel 0 is silent,
    // 1 gives the summary, 2 a line per block.
    int Solve(int obs, int initialise, int messageLevel);
    // Prepares the trace table before a solve over a sample.
    void InitTrace();

    virtual const char* Name() const = 0;
    virtual double DefaultStartValue() const = 0;
    virtual bool UsesAnalyticDerivatives() const = 0;
    virtual double Objective() const = 0;

    // Options, copied from the spec.
    int solveMode;
    int startFromActuals;
    int terminalType;
    int analyticDerivatives;
    int minimumFeedback;
    double tolerance;
    int maxIterations;
    int stopOnMissing;

    // Per block, valid between StartBlock and ReportBlock.
    int block = 0;
    int obs = 0;
    int iteration = 0;
    int converged = 0;
    int missingData = 0;
    int currentEquation = -1;
    int messageLevel = 2;

protected:
    virtual void SetupBlock() = 0;
    // 0 when the block needs no iteration (solved directly, or missing
    // data), 1 otherwise.
    virtual int StartBlock() = 0;
    // Nonzero while the block has not converged; 0 when it has or an error
    // is pending.
    virtual int Iterate() = 0;

    void Prepare();
    void AddMessage(const std::string& text, int level);
    std::string ObsLabel() const { return model_->ObsLabel(obs); }
    // The starting value of equation e's variable at obs, stored there.
    double InitialValue(int e);
    void InitialiseStartValues(int at);
    // Evaluates the positions first..last in order (all of the current
    // block when first is negative).
    void SolveRecursiveBlock(int first = -1, int last = -1);
    void ReportBlock(int level);
    void TraceRow();
    // Chooses the checked or fast evaluator of equation e at obs from its
    // lags and leads; true when one of them is outside the page.
    bool SelectEvaluatorAt(int e);
    // Solves implicit equation e for its variable from its current value;
    // false (with 1023 and the message) when it cannot.
    bool SolveImplicit(int e);
    // The "NA generated for" line of equation e.
    void ReportMissing(int e);
    // The numeric derivative at obs of e's implicit form with respect to
    // variable v: central differences with relative step eps^(1/3), at
    // least sqrt(eps), Richardson-extrapolated when asked.
    double ImplicitDerivative(int e, int v, bool extrapolate);
    // The Jacobian entries of the positions in list (numeric where the
    // entry has no formula, or everywhere without analytic derivatives).
    bool FillJacobianRows(const std::vector<int>& list, bool extrapolate);

    SolverModel* model_;
    ModelBlockStructure* structure_ = nullptr;
    const std::vector<int>* order_ = nullptr;
    int blockCount_ = -1;
    std::vector<double> fitValues_;
    bool prepared_ = false;
    bool tracing_ = false;
    std::vector<int> tracedEquations_, tracedCounts_, tracedStarts_;
    int tracedBlocks_ = 0;
    int firstTraceColumn_ = 0;
    int traceRow_ = 0;
    int lastTracedObs_ = -1, lastTracedBlock_ = -1;
    // Lag and lead extents already found good or bad in this block.
    int goodLag_ = 0, badLag_ = -1000000000, goodLead_ = 0, badLead_ = 1000000000;
    // When this solver last showed its status (steady clock, ms): updates
    // come at most every 50 ms, and a solver's first always shows, however
    // soon after another solver's it comes.
    long long lastStatusUpdate_ = 0;
};

class GSRPNSolver : public RPNsolver {
public:
    GSRPNSolver(SolverModel* model, const SolveSpec& spec) : RPNsolver(model, spec) {}
    const char* Name() const override { return "Gauss-Seidel"; }
    double DefaultStartValue() const override { return 0.00001; }
    bool UsesAnalyticDerivatives() const override { return false; }
    double Objective() const override;
    double damping = 0;

protected:
    void SetupBlock() override;
    int StartBlock() override;
    int Iterate() override;

private:
    std::vector<int> sortedOrder_;
    const std::vector<int>* sweepOrder_ = nullptr;
    int first_ = 0, last_ = -1, blockFeedback_ = 0;
    std::vector<int> sweepList_;
    std::vector<double> previousValues_;
    double maxChange_ = 0, previousMaxChange_ = 0, sumSquares_ = 0;
};

class NewtonRPNSolver : public RPNsolver {
public:
    NewtonRPNSolver(SolverModel* model, const SolveSpec& spec) : RPNsolver(model, spec) {}
    const char* Name() const override { return "Newton"; }
    double DefaultStartValue() const override { return 1.0; }
    bool UsesAnalyticDerivatives() const override { return analyticDerivatives != 0; }
    double Objective() const override;

protected:
    void SetupBlock() override;
    int StartBlock() override;
    int Iterate() override;

private:
    void WriteX();
    bool EvaluateResiduals();
    int first_ = 0, last_ = -1, blockFeedback_ = 0;
    std::vector<int> activeList_;  // positions
    int nonFeedbackCount_ = 0, listFeedback_ = 0;
    bool sparseWarningShown_ = false;
    std::vector<double> x_, residuals_, newtonStep_, savedX_, work_;
    std::vector<int> pivots_;
    double objective_ = 0;
    int stallCount_ = 0;
    double maxRelativeStep_ = 0;
};

class BroydenRPNSolver : public RPNsolver, public VectorFunction {
public:
    BroydenRPNSolver(SolverModel* model, const SolveSpec& spec) : RPNsolver(model, spec) {}
    ~BroydenRPNSolver() override;
    const char* Name() const override { return "Broyden"; }
    double DefaultStartValue() const override { return 1.0; }
    bool UsesAnalyticDerivatives() const override { return analyticDerivatives != 0; }
    double Objective() const override;

    // The vector function of the feedback values: the block's other
    // equations solved in turn, the feedback equations' residuals.
    int Evaluate(const double* x, double* f) override;
    void Dimensions(int* n, int* m) override { *n = *m = listFeedback_; }
    int Jacobian(const double* x, const double* f, double* j, int* provided) override;

protected:
    void SetupBlock() override;
    int StartBlock() override;
    int Iterate() override;

private:
    int first_ = 0, last_ = -1, blockFeedback_ = 0;
    std::vector<int> activeList_;
    int nonFeedbackCount_ = 0, listFeedback_ = 0;
    std::unique_ptr<HybridRootFinder> engine_;
    std::vector<double> work_;
};

// Type 0 Gauss-Seidel, 1 Newton, 2 Broyden, owned by the caller; any other
// type: error 500 "Unknown solver type" and null.
std::unique_ptr<RPNsolver> CreateRPNSolver(int type, SolverModel* model, const SolveSpec& spec);
