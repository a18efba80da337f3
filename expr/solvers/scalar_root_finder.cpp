// The safeguarded Newton iteration with its switch to Brent's method.
#include "expr/solvers/scalar_root_finder.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "expr/solvers/brent_step.h"

namespace {

// Finds a zero of a function of one value, one Step at a time. Start evaluates the function and
// its slope at the starting value and resets the state; each Step then runs a Newton step while
// newtonPhase is set and a Brent step afterwards, until status leaves kRootRunning. The Newton
// phase keeps xa and xb as one point until it sees a sign change, then as a bracket that it hands
// to the Brent phase. Init must run before Start, and only Start returns to Newton.
constexpr double kEps = 2.220446049250313e-16;
// The forward-difference step factor 8 sqrt(eps).
const double kH0 = 8 * std::sqrt(kEps);

inline bool SameSign(double a, double b) { return (a >= 0) == (b >= 0); }

}  // namespace

void ScalarRootFinder::Init(ScalarFunction* f) {
    function = f;
    hasDerivative = f->HasDerivative();
    xTolerance = 1e-12;
    fTolerance = 0;
    maxIterations = 100;
}

bool ScalarRootFinder::Value(double at, double* value) {
    ++functionEvaluations;
    if (IsMissing(at)) return false;
    double v = NA;
    if (function->Evaluate(&v, at) || IsMissing(v)) return false;
    *value = v;
    return true;
}

bool ScalarRootFinder::SlopeAt(double at, double value, double* out) {
    if (hasDerivative) {
        ++derivativeEvaluations;
        double dv = NA;
        // Derivative reports success with true, the reverse of Evaluate, hence the negation.
        if (!function->Derivative(&dv, at) || IsMissing(dv)) return false;
        *out = dv;
        return true;
    }
    // The step scales with the point: about 1.2e-7 at 1 and 2.4e-7 at 2. If the point ahead cannot
    // be evaluated, the one on the other side is tried, so the edge of the function's domain can
    // still give a slope.
    double h = kH0 * at;
    if (h == 0) h = kH0;
    double f1;
    if (!Value(at + h, &f1)) {
        h = -h;
        if (!Value(at + h, &f1)) return false;
    }
    *out = (f1 - value) / h;
    return true;
}

int ScalarRootFinder::Start(double x0, double factor) {
    status = kRootRunning;
    iterations = functionEvaluations = derivativeEvaluations = 0;
    x = x0;
    if (IsMissing(x0)) return status = kRootStartMissing;
    if (!Value(x0, &f)) return status = kRootStartNotEvaluable;
    if (!SlopeAt(x0, f, &slope)) return status = kRootSlopeNotEvaluable;
    newtonPhase = true;
    stallCount = 0;
    bracketed = false;
    xa = xb = x0;
    fa = fb = f;
    // With factor 1.5 a start at 4 gives a radius of 6; a start at 0 gives 1.5, since a relative
    // radius would be zero there.
    delta = x0 == 0 ? factor : factor * std::fabs(x0);
    ratio = 1;
    d = e = 0;
    return status;
}

bool ScalarRootFinder::Solve(double x0) {
    Start(x0, 1.5);
    while (status == kRootRunning && iterations < maxIterations) Step();
    // Running out of iterations leaves the status at kRootRunning, which counts as failure here.
    return status >= 7 && status <= 9;
}

// Called only with a bracket. x moves to xb, so the first BrentStep finds f and fb of equal sign
// and takes xa as the opposite end.
void ScalarRootFinder::EndNewtonPhase() {
    newtonPhase = false;
    x = xb;
    f = fb;
    d = e = x - xa;
}

int ScalarRootFinder::Step() {
    if (status != kRootRunning) return status;
    ++iterations;
    if (newtonPhase) NewtonStep();
    else BrentStep();
    return status;
}

void ScalarRootFinder::NewtonStep() {
    // A rejected step without a bracket repeats the loop within the same iteration; each repeat
    // has halved delta and raised stallCount, so there are at most 20 passes.
    for (;;) {
        if (std::fabs(f) <= fTolerance) {
            status = kRootConvergedValue;
            return;
        }
        if (slope == 0 || (x != 0 && std::fabs(f) * xTolerance > std::fabs(slope * x))) {
            if (bracketed) EndNewtonPhase();
            else status = kRootNoProgress;
            return;
        }
        double s, fraction = 1;
        double newton = -f / slope;
        if (!bracketed) {
            if (std::fabs(f) < std::fabs(slope) * delta) {
                s = newton;
            } else {
                s = newton > 0 ? delta : -delta;
                // The share of the full Newton step that the radius allows: radius 6 and Newton
                // step 8 give 0.75.
                fraction = delta * std::fabs(slope / f);
            }
        } else {
            double point = x + newton;
            if (ratio <= 0.0001 || point < std::min(xa, xb) || point > std::max(xa, xb)) {
                EndNewtonPhase();
                return;
            }
            s = newton;
        }
        double floor = std::fabs(x) * std::max(xTolerance, kEps);
        if (std::fabs(s) <= floor) {
            status = kRootConvergedStep;
            return;
        }
        double xn = x + s, fn = NA;
        // The linear model expects f squared to fall by 1 - (1 - fraction)^2: by all of it for a
        // full step, by 0.9375 for fraction 0.75.
        double predicted = fraction * (2 - fraction);
        bool evaluated = Value(xn, &fn);
        // Stays -1, which rejects the step, when the value is missing or has grown tenfold; f = 4
        // and fn = 1 give 0.9375.
        double actual = -1;
        if (evaluated && 10 * std::fabs(f) > std::fabs(fn)) actual = 1 - (fn / f) * (fn / f);
        ratio = predicted > 0 ? actual / predicted : 0;
        bool accepted = evaluated && ratio >= 0.0001;
        if (!accepted) {
            delta = std::min(delta, std::fabs(s)) / 2;
        } else if (ratio < 0.1) {
            delta = std::min(std::fabs(s), delta) / 2;
        } else if (ratio >= 0.5) {
            delta = std::fabs(ratio - 1) < 0.0001 ? std::max(delta, 10 * std::fabs(s)) : std::max(delta, 2 * std::fabs(s));
        }
        if (evaluated) {
            // Rejected points narrow the bracket too; each replaces the end of its own sign, so fa
            // and fb keep opposite signs.
            if (bracketed) {
                if (SameSign(fn, fa)) xa = xn, fa = fn;
                else xb = xn, fb = fn;
            } else if (!SameSign(fn, fa)) {
                bracketed = true;
                if (xn < xa) xa = xn, fa = fn;
                else xb = xn, fb = fn;
                // With a sign change the bracketing method takes over unless
                // Newton's model is still excellent.
                if (!(ratio >= 0.95 && ratio <= 1.05)) {
                    EndNewtonPhase();
                    return;
                }
            } else if (std::fabs(fa) > std::fabs(fn)) {
                xa = xb = xn;
                fa = fb = fn;
            }
        }
        double newSlope = 0;
        if (accepted && !SlopeAt(xn, fn, &newSlope)) {
            accepted = false;
            delta = std::min(std::fabs(s), delta) / 2;
            ++stallCount;
        } else if (!evaluated || actual < 0.001) {
            ++stallCount;
        } else {
            stallCount = 0;
        }
        if (bracketed && stallCount >= 10) {
            EndNewtonPhase();
            return;
        }
        if (actual == 0) {
            if (bracketed) EndNewtonPhase();
            else status = kRootNoProgress;
            return;
        }
        if (delta <= std::fabs(x) * std::max(xTolerance, kEps) || stallCount >= 20) {
            if (bracketed) EndNewtonPhase();
            else status = kRootNoProgress;
            return;
        }
        if (accepted) {
            x = xn;
            f = fn;
            slope = newSlope;
            return;
        }
        if (bracketed) {
            EndNewtonPhase();
            return;
        }
        // Rejected without a bracket: try again from the same point with the
        // smaller radius.
    }
}

void ScalarRootFinder::BrentStep() {
    // x, f: the newest point; xb, fb: a point of the other sign; xa, fa: the
    // previous point.
    if (SameSign(f, fb)) {
        // The newest point has crossed to xb's side, so the previous point, which has the other
        // sign, becomes xb and the step history restarts.
        xb = xa;
        fb = fa;
        d = e = x - xa;
    }
    if (std::fabs(fb) < std::fabs(f)) {
        xa = x, fa = f;
        x = xb, f = fb;
        xb = xa, fb = fa;
    }
    double tol1 = 2 * kEps * std::fabs(x) + 0.5 * xTolerance;
    double m = (xb - x) / 2;
    if (std::fabs(f) <= fTolerance || std::fabs(m) <= tol1) {
        status = kRootConvergedStep;
        return;
    }
    if (std::fabs(e) >= tol1 || std::fabs(fa) > std::fabs(f)) {
        BrentInterpolate(x, f, xa, fa, xb, fb, m, tol1, &d, &e);
    } else {
        d = e = m;
    }
    xa = x;
    fa = f;
    x += std::fabs(d) > tol1 ? d : (m > 0 ? tol1 : -tol1);
    double previous = f, fn;
    if (!Value(x, &fn)) {
        ++stallCount;
        x = xa;
        f = fa;
    } else {
        f = fn;
        if (std::fabs(fn) >= 10 * std::fabs(previous) || 1 - (fn / previous) * (fn / previous) < 0.001) ++stallCount;
        else stallCount = 0;
    }
    if (stallCount >= 20) status = kRootNoProgress;
}
