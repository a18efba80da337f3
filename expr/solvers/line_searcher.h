// LineSearcher: the zero of a function of one value stored in a caller's
// variable, bracketed by expanding steps and then located by Brent's
// method. The function reads the variable itself; the searcher moves it.
#pragma once

class LineSearcher {
public:
    explicit LineSearcher(double* variable) : variable_(variable) {}
    virtual ~LineSearcher() = default;
    // f at the value now stored in the variable; NA when it cannot be had.
    virtual double Evaluate(void* context) = 0;

    // Brackets a sign change around the variable's value x0: from
    // [0.9999 x0, 1.0001 x0] the end the slope points to moves outward by
    // 1.6 times the width (a quarter of that while the function is NA there,
    // down to 0.01), up to 500 times; failing that, the end with the smaller
    // |f| moves. On failure lo, hi and x are NA, with error 1007.
    bool Bracket(double* lo, double* hi, double* x, void* context);
    // Brent's method on [a, b]; x the zero. On failure x is NA, with error
    // 1031 (at most 5000 iterations).
    bool FindZero(double a, double b, double* x, void* context, double tolerance);

protected:
    double At(double value, void* context);

private:
    bool Expand(double* lo, double* hi, double* x, void* context, bool byMagnitude);
    double* variable_;
};
