// Complex arithmetic with NA checks and polynomial roots by Laguerre.
#include "expr/eval/complex_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"

namespace {
// Does complex arithmetic on pairs of doubles and finds polynomial roots on top of it. The shared
// state is the pending error: once one is set, the checked operations give NA pairs, so
// LaguerreRoot can run a whole loop and test ErrorPending once after it. PolynomialRoots calls
// LaguerreRoot for one root at a time, divides that root out of a working copy, then may refine
// each on the original coefficients and sorts them.
const ComplexValue kNAPair{NA, NA};

// Add and Scale check nothing; their results go on to a checked routine, which reports an NA.
ComplexValue Add(ComplexValue a, ComplexValue b) { return {a.re + b.re, a.im + b.im}; }
ComplexValue Scale(ComplexValue a, double s) { return {a.re * s, a.im * s}; }
}  // namespace

bool ComplexHasNA(ComplexValue z) {
    if (ErrorPending()) return true;
    if (IsMissing(z.re) || IsMissing(z.im)) {
        SetError(kErrorComplexNA);
        return true;
    }
    return false;
}

// With parts up to 1e100 the products in ComplexMultiply stay near 1e200, well inside the range of
// a double.
bool ComplexExceedsRange(ComplexValue z) {
    if (std::fabs(z.re) > 1e100 || std::fabs(z.im) > 1e100) {
        if (!ErrorPending()) SetError(kErrorMathOverflow);
        return true;
    }
    return false;
}

void ComplexSubtract(ComplexValue a, ComplexValue b, ComplexValue* out) {
    if (ComplexHasNA(a) || ComplexHasNA(b)) {
        *out = kNAPair;
        return;
    }
    *out = {a.re - b.re, a.im - b.im};
}

void ComplexMultiply(ComplexValue a, ComplexValue b, ComplexValue* out) {
    if (ComplexHasNA(a) || ComplexHasNA(b) || ComplexExceedsRange(a) || ComplexExceedsRange(b)) {
        *out = kNAPair;
        return;
    }
    *out = {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

void ComplexDivide(ComplexValue a, ComplexValue b, ComplexValue* out) {
    if (ComplexHasNA(a) || ComplexHasNA(b)) {
        *out = kNAPair;
        return;
    }
    // Dividing by the larger part keeps |r| <= 1 and avoids squaring b. (1+2i)/(3+4i) has r =
    // 0.75, d = 6.25 and gives 0.44+0.08i.
    if (std::fabs(b.im) <= std::fabs(b.re)) {
        double r = b.im / b.re, d = b.re + b.im * r;
        *out = {(a.re + a.im * r) / d, (a.im - a.re * r) / d};
    } else {
        double r = b.re / b.im, d = b.im + b.re * r;
        *out = {(a.re * r + a.im) / d, (a.im * r - a.re) / d};
    }
}

void ComplexReciprocal(ComplexValue z, ComplexValue* out) {
    if (ComplexHasNA(z)) {
        *out = kNAPair;
        return;
    }
    if (std::fabs(z.im) <= std::fabs(z.re)) {
        double r = z.im / z.re, d = 1 / (z.re + z.im * r);
        *out = {d, -r * d};
    } else {
        double r = z.re / z.im, d = 1 / (z.im + z.re * r);
        *out = {r * d, -d};
    }
}

double ComplexModulus(ComplexValue z) {
    if (ComplexHasNA(z)) return NA;
    double x = std::fabs(z.re), y = std::fabs(z.im);
    // The two zero cases also keep small / big from becoming 0/0.
    if (z.re == 0) return y;
    if (z.im == 0) return x;
    double big = std::max(x, y), small = std::min(x, y);
    return big * std::sqrt(1 + (small / big) * (small / big));
}

void ComplexSqrt(ComplexValue z, ComplexValue* out) {
    if (ComplexHasNA(z)) {
        *out = kNAPair;
        return;
    }
    // Zero must leave here, since the ratio below would be 0/0.
    if (z.re == 0 && z.im == 0) {
        *out = {0, 0};
        return;
    }
    // w is sqrt((|z| + |re|) / 2) in both branches. For -3+4i, r = 0.75 and w = 2, giving the root
    // 1+2i; the real part is never negative.
    double x = std::fabs(z.re), y = std::fabs(z.im), w;
    if (x >= y) {
        double r = y / x;
        w = std::sqrt(x) * std::sqrt((1 + std::sqrt(1 + r * r)) / 2);
    } else {
        double r = x / y;
        w = std::sqrt(y) * std::sqrt((r + std::sqrt(1 + r * r)) / 2);
    }
    if (z.re >= 0) *out = {w, z.im / (2 * w)};
    else *out = {std::fabs(z.im) / (2 * w), std::signbit(z.im) ? -w : w};
}

void LaguerreRoot(const ComplexValue* a, int m, ComplexValue* root, int* iterations) {
    static const double kFractions[] = {0.0, 0.5, 0.25, 0.75, 0.13, 0.38, 0.62, 0.88, 1.0};
    constexpr int kStepsPerFraction = 10, kMaxIterations = 80;
    constexpr double kTolerance = 1e-7;
    ComplexValue x = *root;
    for (int iter = 1; iter <= kMaxIterations; ++iter) {
        *iterations = iter;
        // b: the value, d: the first derivative, f: half the second.
        ComplexValue b = a[m], d{0, 0}, f{0, 0}, t;
        double err = ComplexModulus(b), abx = ComplexModulus(x);
        // The order f, d, b matters: each update needs the previous value of the next one. For
        // z^2-3z+2 at x = 0 the loop ends with f = 1, d = -3, b = 2.
        for (int j = m - 1; j >= 0; --j) {
            ComplexMultiply(x, f, &t);
            f = Add(t, d);
            ComplexMultiply(x, d, &t);
            d = Add(t, b);
            ComplexMultiply(x, b, &t);
            b = Add(t, a[j]);
            err = ComplexModulus(b) + abx * err;
        }
        if (ErrorPending()) return;
        err *= kTolerance;
        // err grows with the size of the terms summed, so the test is relative. An exact zero of b
        // also leaves here, which keeps b nonzero as a divisor below.
        if (ComplexModulus(b) <= err) {
            *root = x;
            return;
        }
        ComplexValue g, g2, h, sq, gp, gm, dx;
        ComplexDivide(d, b, &g);
        ComplexMultiply(g, g, &g2);
        ComplexDivide(f, b, &t);
        ComplexSubtract(g2, Scale(t, 2), &h);
        ComplexValue inner;
        ComplexSubtract(Scale(h, m), g2, &inner);
        ComplexSqrt(Scale(inner, m - 1), &sq);
        gp = Add(g, sq);
        ComplexSubtract(g, sq, &gm);
        if (ErrorPending()) return;
        double abp = ComplexModulus(gp), abm = ComplexModulus(gm);
        // The larger denominator gives the smaller step. In the example above gp = -1 and gm = -2,
        // so dx = 2 / -2 = -1 and x moves from 0 to the root 1.
        if (abp < abm) gp = gm;
        if (std::max(abp, abm) > 0) ComplexDivide({static_cast<double>(m), 0}, gp, &dx);
        else dx = Scale({std::cos(static_cast<double>(iter)), std::sin(static_cast<double>(iter))}, 1 + abx);
        ComplexValue x1;
        ComplexSubtract(x, dx, &x1);
        if (ErrorPending()) return;
        if (x.re == x1.re && x.im == x1.im) {
            *root = x;
            return;
        }
        // A shortened step every tenth iteration breaks cycles: iteration 10 takes half of dx,
        // iteration 80 all of it. Raising kMaxIterations to 90 needs another entry in kFractions.
        if (iter % kStepsPerFraction != 0) x = x1;
        else ComplexSubtract(x, Scale(dx, kFractions[iter / kStepsPerFraction]), &x);
    }
    *root = x;
    *iterations = 999;
    SetError(kErrorSilent);
}

bool PolynomialRoots(const ComplexValue* coefficients, int degree, ComplexValue* roots, bool polish) {
    std::vector<ComplexValue> deflated(coefficients, coefficients + degree + 1);
    int iterations = 0;
    for (int j = degree; j >= 1; --j) {
        ComplexValue x{0, 0};
        LaguerreRoot(deflated.data(), j, &x, &iterations);
        if (ErrorPending()) return false;
        if (std::fabs(x.im) <= 4e-6 * std::fabs(x.re)) x.im = 0;
        roots[j - 1] = x;
        ComplexValue b = deflated[j], t;
        // Synthetic division in place; c is read before its slot is overwritten. Dividing z^2-3z+2
        // by the root 1 leaves -2, 1 (z-2), and the remainder in b is dropped.
        for (int k = j - 1; k >= 0; --k) {
            ComplexValue c = deflated[k];
            deflated[k] = b;
            ComplexMultiply(x, b, &t);
            b = Add(t, c);
            if (IsMissing(b.re) || IsMissing(b.im)) {
                if (!ErrorPending()) SetError(kErrorComplexNA);
                return false;
            }
        }
        if (ErrorPending()) return false;
    }
    // Deflation carries the error of earlier roots into later ones; restarting from each root on
    // the caller's coefficients removes it.
    if (polish)
        for (int j = 0; j < degree; ++j) {
            LaguerreRoot(coefficients, degree, &roots[j], &iterations);
            if (ErrorPending()) return false;
        }
    // Straight insertion keeps equal real parts in their order.
    for (int j = 1; j < degree; ++j) {
        ComplexValue x = roots[j];
        int i = j - 1;
        for (; i >= 0 && roots[i].re > x.re; --i) roots[i + 1] = roots[i];
        roots[i + 1] = x;
    }
    return true;
}
