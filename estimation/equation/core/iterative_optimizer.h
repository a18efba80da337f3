// The one iterative maximiser of the estimators: Gauss-Newton-type steps on
// a bordered cross-product matrix, made safe by a Marquardt adjustment of
// the curvature diagonal or by a search on the step length.
//
// The optimiser knows nothing of the model. Its client owns the parameters
// (reached through pointers, so they need not lie together), takes the
// messages and says how large a parameter typically is; the estimator
// supplies an objective function and a derivative function. The iteration
// limit and tolerance are copied in at construction and belong to this run
// alone, so that an estimation nested inside another (starting values)
// cannot change the outer run's settings.
//
// A run converges only where the full, undamped step is small: a damped
// step is short because of its adjustment, not because the optimum is
// near, so its size alone proves nothing. Every iteration also solves the
// unadjusted curvature for the undamped step from its starting point; the
// run stops as converged when, besides the small damped step, that step's
// relative size and the relative gain in the objective it promises are
// both below the tolerance (or the gain is lost in the rounding of the
// objective, where no step can be told from another). Otherwise it ends
// with the iteration limit ("not achieved") or a failure to improve.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// The limit and tolerance of one run.
struct IterationSettings {
    int maxIterations = 500;
    double tolerance = 0.0001;
};

// A symmetric matrix of order n + 1 as a packed lower triangle. Row and
// column 0 are the border: (0,0) a scalar of the caller's choosing, (i,0)
// the ascent direction g, (i,j) for i,j >= 1 the curvature matrix C.
class BorderedMatrix {
public:
    void Resize(int order);
    int Order() const { return order_; }
    double& operator()(int i, int j) { return i >= j ? values_[Index(i, j)] : values_[Index(j, i)]; }
    double operator()(int i, int j) const { return i >= j ? values_[Index(i, j)] : values_[Index(j, i)]; }
    void Fill(double value);
    std::vector<double>& Values() { return values_; }
    const std::vector<double>& Values() const { return values_; }

private:
    size_t Index(int i, int j) const { return static_cast<size_t>(i) * static_cast<size_t>(i + 1) / 2 + static_cast<size_t>(j); }
    int order_ = 0;
    std::vector<double> values_;
};

// What the optimiser uses of the estimation that runs it.
class OptimizerClient {
public:
    virtual ~OptimizerClient() = default;
    // The n parameters, read and written in place.
    virtual std::vector<double*> Parameters() = 0;
    // 2 for two-stage estimation, which re-evaluates at the start of the
    // first iteration.
    virtual int MethodCode() const { return 0; }
    // Appends a line to the estimation output (final message, warnings).
    virtual void ReportMessage(const std::string& text) = 0;
    // The typical magnitude of parameter index, for the convergence measure:
    // max(0.5, (|new| + |old|) / 2).
    virtual double ParameterScale(double newValue, double oldValue, int index) const;
    // The status-bar line after every iteration (when status output is
    // on); empty text clears it.
    virtual void ShowStatus(const std::string& text);
    // Handles pending events (the break key raises error 1); returns the
    // current error code afterwards.
    virtual int PumpMessages();
};

class IterativeOptimizer {
public:
    // Stores the value to maximise in *value and returns the objective as
    // the user knows it (shown in the status line). A failure is signalled
    // through the current error: the trial then counts as -1e200.
    using ObjectiveFunction = std::function<double(OptimizerClient&, double* value)>;
    // Fills the bordered matrix at the current parameters; may set the
    // optimiser's derivative-failure flag.
    using DerivativeFunction = std::function<void(OptimizerClient&, BorderedMatrix&)>;

    IterativeOptimizer(OptimizerClient& client, ObjectiveFunction objective, DerivativeFunction derivatives,
                       IterationSettings settings);

    // Marquardt iterations from adjustment lambda0 with probe threshold T
    // until a stop, then the report. Returns the result code: 0 converged,
    // 1 converged with a singular covariance, 2 failure to improve, 3 not
    // converged (also a start that failed: error 704 for an NA parameter,
    // 1739 for an NA objective, with the error pending and no report).
    int RunMarquardt(double lambda0, double probeThreshold);
    // Line-search iterations from step length t0.
    int RunLineSearch(double t0);
    // Least-squares mode ("SSR" in the messages): the Marquardt run with
    // adjustment lambda0, scale term b0 and the always-accept flag.
    int MinimizeSSR(double lambda0, double b0, double probeThreshold, bool alwaysAccept);
    // The Marquardt run that accepts a trial equal to the best, with an
    // iteration history: with trace the text gets the settings and start,
    // every periodth iteration's step, adjustment and objective, and the
    // final values. Its report adds to a singular final curvature error 998
    // ("Hessian matrix is near singular at final iteration parameter
    // values.") unless quiet. The caller reads ResultCode().
    void RunMarquardtTraced(double lambda0, double probeThreshold, int period, bool trace, bool quiet);
    // The history of the traced run ("\r\n" ends each line).
    const std::string& TraceText() const { return trace_; }

    // Read by handlers to choose numeric-derivative increments.
    int Iteration() const { return iteration_; }
    double ConvergenceMeasure() const { return measure_; }
    const std::vector<double>& Step() const { return step_; }
    void SetDerivativeFailure() { derivativeFailure_ = true; }
    int ResultCode() const { return result_; }
    // n x n row-major: the inverse of the final curvature matrix, or NA
    // when it was singular or the derivatives failed; empty before a report.
    const std::vector<double>& Covariance() const { return covariance_; }
    // The final message ("Convergence achieved after 7 iterations").
    const std::string& FinalMessage() const { return finalMessage_; }
    // Counts of calls, for the callers' diagnostics and tests.
    int DerivativeCalls() const { return derivativeCalls_; }
    double Adjustment() const { return lambda_; }

private:
    bool Start();
    void ComputeHessian();
    void SolveStep();
    void AdjustDiagonal();
    void TryStep(double length);
    void Evaluate();
    bool HandleEvalError();
    bool AcceptStep();
    bool RejectStep();
    void EndIteration(const std::string& extra);
    void SearchStepLength();
    void ReportResult();
    void EndTrace(bool trace, bool quiet);
    void TraceLine(const std::string& line) { trace_ += line + "\r\n"; }
    std::string TraceValues(const std::vector<double>& values) const;
    // Inverts the curvature block of the iteration's copy into the
    // covariance; false (covariance NA) when it is singular at 1e-11.
    bool InvertCurvature();
    void RestoreBordered() { bordered_.Values() = copy_.Values(); }
    bool Pump();
    void SetParameters(const std::vector<double>& values);
    // The convergence measure of a step from the base point (TryStep's).
    double StepMeasure(const std::vector<double>& step, double length) const;
    // The undamped step from the base point, from the unadjusted copy: its
    // measure and the gain g's it promises.
    void MeasureUndampedStep();

    OptimizerClient& client_;
    ObjectiveFunction objective_;
    DerivativeFunction derivatives_;
    IterationSettings settings_;
    std::vector<double*> parameters_;
    int n_ = 0;

    int result_ = 3;
    double measure_ = 1.0;
    double acceptFactor_ = 0.3;
    double probeThreshold_ = 0.0;
    int iteration_ = 1;
    bool noProbe_ = false, failed_ = false, alwaysAccept_ = false, continue_ = true;
    bool previousConverged_ = true, derivativeFailure_ = false;
    // Set by the stop test when the run has converged; read by the reports.
    bool converged_ = false;
    int singularCount_ = 0;
    BorderedMatrix bordered_, copy_;
    // Work space of the undamped step: its factor and the columns it keeps.
    BorderedMatrix undampedFactor_;
    std::vector<char> kept_;
    std::vector<double> base_, lastAccepted_, step_, weights_, undamped_;
    double current_ = 0.0, best_ = 0.0, reference_ = 0.0, shown_ = 0.0;
    double lambda_ = 0.0, scaleTerm_ = 1e-6, stepLength_ = 1.0, saved_ = 0.0;
    // At the base point of the iteration: the objective, the measure of the
    // undamped step and the gain it promises.
    double baseObjective_ = 0.0, undampedMeasure_ = HUGE_VAL, undampedGain_ = HUGE_VAL;
    std::string objectiveName_ = "Likelihood";
    std::vector<double> covariance_;
    std::string finalMessage_;
    std::string trace_;
    int derivativeCalls_ = 0;
};

// Whether an error code is a failed evaluation that the iterations recover
// from (missing values, math errors, a near-singular step); any other error
// (out of memory, an internal error, a break) ends the run with it pending.
bool IsEvaluationFailure(int code);

// Cholesky factorisation of rows and columns first..first+n-1 of a packed
// symmetric matrix in place (lower factor). A pivot must exceed tolerance
// times its own diagonal element and be positive; false when one fails.
bool FactorCholesky(BorderedMatrix& matrix, int first, int n, double tolerance);
// Solves L L' x = b in place with the factor that FactorCholesky left in
// rows and columns first..first+n-1; x holds n values.
void SolveWithCholeskyFactor(const BorderedMatrix& factor, int first, int n, double* x);
