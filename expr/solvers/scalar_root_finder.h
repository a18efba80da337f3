// The one-dimensional zero finder: ScalarFunction, the interface of a
// function of one value, and ScalarRootFinder, a safeguarded Newton
// iteration with a trust radius that turns into Brent's bracketing method
// once a sign change has been found.
#pragma once

class ScalarFunction {
public:
    virtual ~ScalarFunction() = default;
    // Sets f = f(x); returns true when the evaluation failed.
    virtual bool Evaluate(double* f, double x) = 0;
    // Relative precision of f.
    virtual double Precision() { return 2.220446049250313e-16; }
    virtual bool HasDerivative() = 0;
    // Sets d = f'(x); returns true when it produced a value.
    virtual bool Derivative(double* /*d*/, double /*x*/) { return false; }
};

// Status values of ScalarRootFinder.
enum RootFinderStatus {
    kRootRunning = 1,
    kRootStartMissing = 2,
    kRootStartNotEvaluable = 3,
    kRootSlopeNotEvaluable = 4,
    kRootConvergedStep = 7,
    kRootConvergedValue = 8,
    kRootNoProgress = 13,
};

class ScalarRootFinder {
public:
    void Init(ScalarFunction* f);
    // Start(x0, 1.5), then Step until it stops or maxIterations; true when
    // the status is 7 to 9. The root is x, its value f.
    bool Solve(double x0);
    int Start(double x0, double factor);
    int Step();

    ScalarFunction* function = nullptr;
    bool hasDerivative = false;
    double xTolerance = 1e-12;
    double fTolerance = 0;
    int maxIterations = 100;
    int status = 0;
    int iterations = 0;
    int functionEvaluations = 0;
    int derivativeEvaluations = 0;
    bool newtonPhase = false;
    int stallCount = 0;
    bool bracketed = false;
    double xa = 0, xb = 0, fa = 0, fb = 0;
    double x = 0, f = 0, slope = 0;
    double delta = 0, ratio = 0;
    double d = 0, e = 0;

private:
    // f at x; false when the function failed or gave NA.
    bool Value(double at, double* value);
    // The slope at x (with f(x) = value): the derivative or a forward
    // difference; false when it cannot be had.
    bool SlopeAt(double at, double value, double* out);
    void NewtonStep();
    void BrentStep();
    void EndNewtonPhase();
};
