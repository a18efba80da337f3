// Bracketing and Brent's zero search over a caller's variable.
#include "expr/solvers/line_searcher.h"

#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"

namespace {

// The error's detail: the message of an error pending before, then CR LF.
void SetSearchError(int code) {
    vstring detail;
    if (ErrorPending()) {
        detail.Assign(CurrentError().detail);
        detail.AppendChars("\r\n");
    }
    ClearError();
    SetErrorWithText(code, vstring(), detail);
}

}  // namespace

double LineSearcher::At(double value, void* context) {
    *variable_ = value;
    return Evaluate(context);
}

bool LineSearcher::Expand(double* lo, double* hi, double* x, void* context, bool byMagnitude) {
    const double x0 = *x;
    double a = 0.9999 * x0, b = 1.0001 * x0;
    if (a == b) b += 0.0001;
    if (a > b) std::swap(a, b);
    double fa = At(a, context), fb = At(b, context);
    for (int attempt = 0; attempt < 500 && !IsMissing(fa) && !IsMissing(fb); ++attempt) {
        if (fa * fb < 0) {
            *lo = a;
            *hi = b;
            *x = *variable_;
            return true;
        }
        bool moveLo = byMagnitude ? std::fabs(fb) > std::fabs(fa) : ((fb > fa && fb > 0) || (fb <= fa && fb <= 0));
        double step = 1.6;
        if (moveLo) {
            double old = a, width = old - b;
            do {
                a = old + step * width;
                ClearError();
                fa = At(a, context);
                step /= 4;
            } while (IsMissing(fa) && step > 0.01);
        } else {
            double old = b, width = old - a;
            do {
                b = old + step * width;
                ClearError();
                fb = At(b, context);
                step /= 4;
            } while (IsMissing(fb) && step > 0.01);
        }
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
            double p, q, s = fb / fa;
            if (a == c) {
                p = 2 * m * s;
                q = 1 - s;
            } else {
                double qq = fa / fc, r = fb / fc;
                p = s * (2 * m * qq * (qq - r) - (b - a) * (r - 1));
                q = (qq - 1) * (r - 1) * (s - 1);
            }
            if (p > 0) q = -q;
            else p = -p;
            if (2 * p < 3 * m * q - std::fabs(tol1 * q) && 2 * p < std::fabs(e * q)) {
                e = d;
                d = p / q;
            } else {
                d = e = m;
            }
        } else {
            d = e = m;
        }
        if (std::fabs(d) < tol1) d = d < 0 ? -tol1 : tol1;
        a = b;
        fa = fb;
        b += d;
        fb = At(b, context);
        if (IsMissing(fb) || ErrorPending()) {
            ClearError();
            b -= d / 2;
            fb = At(b, context);
        }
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
