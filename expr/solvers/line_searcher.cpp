// Bracketing and Brent's zero search over a caller's variable.
#include "expr/solvers/line_searcher.h"

#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/solvers/brent_step.h"

namespace {

// The error's detail: the message of an error pending before, then CR LF.
void SetSearchError(int code) {
    vstring detail;
    if (ErrorPending()) {
        detail.Assign(CurrentError().detail);
        detail.AppendChars("\r\n");
    }
    // The pending detail has to be copied before this call, because clearing the error would
    // otherwise lose the earlier message. The new code then becomes the only pending error.
    ClearError();
    SetErrorWithText(code, vstring(), detail);
}

}  // namespace

// The caller's variable is left at the value just tried, so after any call it holds the last point
// evaluated, and whoever needs x0 again has to put it back.
double LineSearcher::At(double value, void* context) {
    *variable_ = value;
    return Evaluate(context);
}

bool LineSearcher::Expand(double* lo, double* hi, double* x, void* context, bool byMagnitude) {
    const double x0 = *x;
    double a = 0.9999 * x0, b = 1.0001 * x0;
    // For x0 = 0 both products are 0, so b becomes 0.0001; without a width the expansion below
    // would multiply zero and never move.
    if (a == b) b += 0.0001;
    // A negative x0 turns the ends round: -10 gives a = -9.999 and b = -10.001, which are swapped
    // here.
    if (a > b) std::swap(a, b);
    double fa = At(a, context), fb = At(b, context);
    for (int attempt = 0; attempt < 500 && !IsMissing(fa) && !IsMissing(fb); ++attempt) {
        if (fa * fb < 0) {
            *lo = a;
            *hi = b;
            *x = *variable_;
            return true;
        }
        // Both values have the same sign here, or one is 0. With fa = 1 and fb = 2 the function
        // falls towards the left, so a moves. The two rules differ on ties: fa = fb = -1 moves a
        // by slope but b by magnitude.
        bool moveLo = byMagnitude ? std::fabs(fb) > std::fabs(fa) : ((fb > fa && fb > 0) || (fb <= fa && fb <= 0));
        // The moving end goes outward by 1.6 times the width, by a quarter
        // of that while the function is NA there.
        double& end = moveLo ? a : b;
        double& value = moveLo ? fa : fb;
        // The width is signed, so one formula serves both ends: on [1, 2] a moves by 1.6 * -1 to
        // -0.6, and b would move by 1.6 * 1 to 3.6.
        const double old = end, width = old - (moveLo ? b : a);
        double step = 1.6;
        do {
            end = old + step * width;
            ClearError();
            value = At(end, context);
            // The factors tried are 1.6, 0.4, 0.1 and 0.025; if the function is still NA after the
            // fourth, the outer loop ends and the bracketing fails.
            step /= 4;
        } while (IsMissing(value) && step > 0.01);
    }
    return false;
}

bool LineSearcher::Bracket(double* lo, double* hi, double* x, void* context) {
    const double x0 = *x;
    if (Expand(lo, hi, x, context, false)) return true;
    *x = x0;
    *variable_ = x0;
    ClearError();
    if (Expand(lo, hi, x, context, true)) return true;
    *x = *lo = *hi = NA;
    *variable_ = x0;
    SetSearchError(kErrorNoInterval);
    return false;
}

bool LineSearcher::FindZero(double a, double b, double* x, void* context, double tolerance) {
    double fa = At(a, context), fb = At(b, context);
    double c = a, fc = fa, d = b - a, e = d;
    for (int iteration = 0; iteration < 5000 && !IsMissing(fa) && !IsMissing(fb); ++iteration) {
        // b is kept as the best estimate and c as the other end of the bracket; a is the previous
        // estimate.
        if (std::fabs(fb) > std::fabs(fc)) {
            a = b, b = c, c = a;
            fa = fb, fb = fc, fc = fa;
        }
        double tol1 = 2e-15 * std::fabs(b) + tolerance / 2;
        double m = (c - b) / 2;
        if (std::fabs(m) <= tol1 || fb == 0) {
            *x = b;
            *variable_ = b;
            return true;
        }
        if (std::fabs(e) >= tol1 && std::fabs(fb) < std::fabs(fa)) {
            BrentInterpolate(b, fb, a, fa, c, fc, m, tol1, &d, &e);
        } else {
            d = e = m;
        }
        // A move shorter than tol1 would not produce a distinguishable point, so b moves at least
        // that far.
        if (std::fabs(d) < tol1) d = d < 0 ? -tol1 : tol1;
        a = b;
        fa = fb;
        b += d;
        fb = At(b, context);
        // Where the function cannot be had at the new b, half of the move is taken back and tried
        // once; a second NA ends the loop.
        if (IsMissing(fb) || ErrorPending()) {
            ClearError();
            b -= d / 2;
            fb = At(b, context);
        }
        // If b has landed on c's side, the previous point a becomes the other end, so that b and c
        // go on enclosing the sign change.
        if (!IsMissing(fb) && (fb > 0) == (fc > 0)) {
            c = a;
            fc = fa;
            e = d = b - a;
        }
    }
    *x = NA;
    SetSearchError(kErrorNoSolution);
    return false;
}
