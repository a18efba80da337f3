// The vector root finder: VectorFunction, the interface of F: R^n -> R^n,
// and HybridRootFinder, Powell's hybrid method (a trust region, a dogleg
// between the Gauss-Newton and the scaled steepest-descent step from a QR
// factorisation of the Jacobian, and Broyden rank-one updates of that
// factorisation between Jacobian evaluations).
#pragma once

#include <vector>

class VectorFunction {
public:
    virtual ~VectorFunction() = default;
    // Relative precision of F.
    virtual double Precision() { return 2.220446049250313e-16; }
    // F := F(x); nonzero on failure.
    virtual int Evaluate(const double* x, double* f) = 0;
    // Number of variables and of equations.
    virtual void Dimensions(int* n, int* m) = 0;
    // Fills the columns of the column-major n x n J it can compute and marks
    // them in provided (one int per column, 0 on entry); nonzero on failure.
    virtual int Jacobian(const double* /*x*/, const double* /*f*/, double* /*j*/, int* /*provided*/) { return 0; }

    // Kinds of differences for the columns Jacobian leaves.
    static constexpr int kForward = 1;
    static constexpr int kCentral = 2;
    static constexpr int kRichardson = 3;
    // Jacobian, then every column it did not provide by differences of the
    // kind: forward with s = sqrt(p), central with s = p^(1/3), Richardson
    // (4 D(h) - D(2h)) / 3 of central differences with s = p^(1/5); the step
    // is |x_j| s (s when x_j is 0), p the precision (at least 2^-52). x is
    // restored after each column. Nonzero when any evaluation failed.
    int NumericJacobian(double* x, const double* f, double* j, int type);
};

// Status codes of HybridRootFinder; 7 to 9 are success.
enum HybridStatusCode {
    kHybridRunning = 1,
    kHybridStartMissing = 2,
    kHybridResidualsFailed = 3,
    kHybridJacobianFailed = 4,
    kHybridZeroJacobian = 5,
    kHybridSingular = 6,
    kHybridConvergedStep = 7,
    kHybridConvergedValue = 8,
    kHybridNoProgress = 13,
};
// Mode bit: the scaling follows the column norms of the Jacobian.
constexpr int kHybridScaleByColumns = 0x0200;

class HybridRootFinder {
public:
    explicit HybridRootFinder(VectorFunction* function);

    void SetTolerances(double fTol, double xTol, int iterations) {
        fTolerance = fTol;
        xTolerance = xTol;
        maxIterations = iterations;
    }
    // Evaluates F and the Jacobian at x0 and factorises; returns the status
    // (1 when the iteration may go on).
    int Start(const double* x0, int mode);
    // Trial steps until one is accepted or the run ends; returns the status.
    // The iteration limit is the caller's.
    int Iterate();
    // One trial step of Iterate; true when it was accepted. The status
    // tells whether the run ended.
    bool Trial();
    bool Succeeded() const { return status >= 7 && status <= 9; }

    VectorFunction* function;
    int n = 0;
    std::vector<double> x, f;
    std::vector<double> q;  // n x n column-major: Q of the factorisation
    std::vector<double> r;  // n x n column-major, upper triangular
    std::vector<double> qtf, columnNorms, diag;
    double fTolerance = 0;
    double xTolerance = 1e-12;
    int maxIterations = 500;
    int mode = 0;
    int status = 0;
    int iteration = -1;
    int functionEvaluations = 0;
    int jacobianEvaluations = 0;
    double fnorm = 0;  // ||F(x)||
    double xnorm = 0;  // ||diag .* x||
    double delta = 0;  // trust radius
    int successes = 0, failures = 0, slowSteps = 0;
    bool jacobianFailed = false;
    bool jacobianFresh = false;
    // Of the last trial: the actual reduction (-1 for a failed trial or a
    // tenfold growth of ||F||) and its ratio to the predicted one.
    double actred = 0, ratio = 0;

private:
    // J (in q) := the Jacobian at x by the kind of differences; false on
    // failure or a missing column norm.
    bool EvaluateJacobian(int type);
    // Householder QR of the Jacobian in q: R into r, Q formed in q,
    // qtf = Q^T F; with checkCondition the reciprocal condition of R, false
    // when it is exactly 0.
    bool Factorise(bool checkCondition);
    // The dogleg step for delta into step; returns ||D step||.
    double Dogleg(std::vector<double>& step);
    // Q R := Q (R + u v^T) by Givens rotations.
    void RankOneUpdate(std::vector<double>& u, const std::vector<double>& v);
    void ScaleFromColumnNorms(bool initial);

    std::vector<double> xTrial_, fTrial_, step_, work_, work2_, tau_;
};
