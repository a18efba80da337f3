// Log-beta and beta, the incomplete beta function by its continued
// fraction, its inverse by AS 109 with remark R83, binomial coefficients and
// the derivative routines.
#include <algorithm>
#include <cmath>

#include "core/text/current_error.h"
#include "numerics/special/beta_family.h"
#include "numerics/special/conventions.h"
#include "numerics/special/gamma_family.h"
#include "numerics/special/shape_memo.h"
#include "numerics/special/stirling_terms.h"

namespace {

// The continued fraction needs the most steps near the switch point with
// huge equal shapes (about 2.3 million at 10^16; larger shapes round its
// terms away). Past this many it reports non-convergence instead of running
// on, as it does when a step overflows to a missing value.
constexpr int kMaxFractionSteps = 10000000;
// Newton steps of the inverse, and step-halvings (by thirds) within one
// step; a converging solve needs a few dozen at most.
constexpr int kMaxNewtonSteps = 1000;
constexpr int kMaxStepReductions = 2000;

// -log B(a, b) as the incomplete beta forms it, of the shapes this thread
// evaluated last.
thread_local ShapeMemoEntry logBetaMemo[kShapeMemoSlots];

// log Gamma(a + b) - log Gamma(a) - log Gamma(b) for shapes a, b > 0; NA
// when a log-gamma is missing.
double LogBetaScaleOf(double a, double b) {
    ShapeMemoEntry& entry = logBetaMemo[ShapeMemoSlot(a, b)];
    if (entry.a == a && entry.b == b) return entry.value;
    double lab = LogGamma(a + b), la = LogGamma(a), lb = LogGamma(b);
    if (IsMissing(lab) || IsMissing(la) || IsMissing(lb)) return NA;
    entry = ShapeMemoEntry{a, b, lab - la - lb, 0.0};
    return entry.value;
}

}  // namespace

double LogBetaFunction(double a, double b) {
    if (ErrorPending()) return NA;
    double la = LogGamma(a);
    double lb = LogGamma(b);
    double lab = LogGamma(a + b);
    if (IsMissing(la) || IsMissing(lb) || IsMissing(lab)) return NA;
    return la + lb - lab;
}

double BetaFunction(double a, double b) {
    double l = LogBetaFunction(a, b);
    if (IsMissing(l) || ErrorPending()) return NA;
    if (l < kExpUnderflowBound) return 0.0;
    if (l > kExpOverflowBound) {
        SetError(kErrorMathOverflow);
        double value = std::exp(l);
        return std::isinf(value) ? NA : value;
    }
    return std::exp(l);
}

double BetaContinuedFraction(double x, double a, double b) {
    // The convergents A_n / B_n of the fraction by the three-term
    // recurrence, two terms (d1, d2) per step. A and B are left unnormalised
    // and rescaled only when B leaves [1e-100, 1e100], so that a step costs
    // no division on its critical path; successive convergents are compared
    // by cross-multiplying.
    constexpr double kTolerance = 4.0 * 2.220446049250313e-16;
    double am = 1.0, bm = 1.0, az = 1.0;
    double bz = 1.0 - (a + b) * x / (a + 1.0);
    // The value the first convergent is compared with.
    double previousA = 1.0, previousB = 1.0;
    for (int step = 1; step <= kMaxFractionSteps; ++step) {
        double m = step;
        double low = a - 1.0 + 2.0 * m, mid = a + 2.0 * m, high = a + 1.0 + 2.0 * m;
        // d1 = m (b - m) x / (low mid), d2 = -(a + m)(a + b + m) x / (mid high).
        double q = x / (low * mid * high);
        double d1 = m * (b - m) * high * q;
        double d2 = -(a + m) * (a + b + m) * low * q;
        double ap = az + d1 * am;
        double bp = bz + d1 * bm;
        double app = ap + d2 * az;
        double bpp = bp + d2 * bz;
        am = ap;
        bm = bp;
        az = app;
        bz = bpp;
        if (IsMissing(az) || IsMissing(bz)) break;
        // |A/B - A'/B'| <= tol |A/B|, multiplied through by |B B'|.
        double scaled = az * previousB;
        if (std::fabs(scaled - previousA * bz) <= kTolerance * std::fabs(scaled)) return az / bz;
        double size = std::fabs(bz);
        if (size > 1e100 || (size < 1e-100 && size > 0)) {
            double scale = 1.0 / size;
            am *= scale;
            bm *= scale;
            az *= scale;
            bz *= scale;
        }
        previousA = az;
        previousB = bz;
    }
    SetError(kErrorLossOfPrecision);
    return NA;
}

namespace {

// From this shape on, a shape's log-gammas are taken apart into their
// Stirling terms in the power term of the incomplete beta.
constexpr double kStirlingShape = 15.0;

// log(x^a y^b / B(a, b)) with y = 1 - x given exactly. With both shapes
// large, x0 = a / (a + b) and u = (b x - a y) / a, v = (a y - b x) / b (so
// that x = x0 (1 + u), y = y0 (1 + v)), it is
//   -(a D(u) + b D(v)) + log sqrt(a b / (2 pi (a + b)))
//   + S(a + b) - S(a) - S(b),
// D the deficit d - log(1 + d) and S the Stirling error: every term is
// small where the probability is not, where the plain sum of log-gammas
// and logarithms loses about log10(a + b) digits. With one large shape b
// and a small one,
//   a log((a + b) x) + b log y + (b - 1/2) log(1 + a / b) - a
//   + S(a + b) - S(b) - log Gamma(a),
// and the mirror image for a large a.
double LogBetaPowerTerm(double x, double y, double a, double b) {
    constexpr double kHalfLogTwoPi = 0.91893853320467274178;
    if (a >= kStirlingShape && b >= kStirlingShape) {
        const double cross = b * x - a * y;
        const double u = cross / a, v = -cross / b;
        return -(a * LogOnePlusDeficit(u) + b * LogOnePlusDeficit(v)) +
               0.5 * (std::log(a) + std::log(b) - std::log(a + b)) - kHalfLogTwoPi + StirlingError(a + b) -
               StirlingError(a) - StirlingError(b);
    }
    if (a >= kStirlingShape) std::swap(x, y), std::swap(a, b);
    if (b >= kStirlingShape) {
        return a * std::log((a + b) * x) + b * std::log(y) + (b - 0.5) * std::log1p(a / b) - a +
               StirlingError(a + b) - StirlingError(b) - LogGamma(a);
    }
    const double logScale = LogBetaScaleOf(a, b);
    return logScale + b * std::log(y) + a * std::log(x);
}

}  // namespace

double IncompleteBetaPair(double x, double y, double a, double b, int upper) {
    if (CheckPositiveArg(a) || CheckPositiveArg(b) || CheckProbabilityArg(x) || CheckProbabilityArg(y)) return NA;
    if (x == 0) return upper ? 1.0 : 0.0;
    if (y == 0) return upper ? 0.0 : 1.0;
    double logPower = LogBetaPowerTerm(x, y, a, b);
    if (IsMissing(logPower)) return NA;
    double bt = logPower < kExpUnderflowBound ? 0.0 : std::exp(logPower);
    // The fraction is taken on the side of the switch point where it
    // converges and gives the smaller tail, which is then never formed as
    // 1 minus its complement.
    if (x < (a + 1.0) / (a + b + 2.0)) {
        double fraction = BetaContinuedFraction(x, a, b);
        if (IsMissing(fraction)) return NA;
        double r = bt * fraction / a;
        return upper ? 1.0 - r : r;
    }
    double fraction = BetaContinuedFraction(y, b, a);
    if (IsMissing(fraction)) return NA;
    double r = bt * fraction / b;
    return upper ? r : 1.0 - r;
}

double IncompleteBeta(double x, double a, double b, int upper) {
    if (CheckPositiveArg(a) || CheckPositiveArg(b) || CheckProbabilityArg(x)) return NA;
    return IncompleteBetaPair(x, 1.0 - x, a, b, upper);
}

double IncompleteBetaInverse(double p, double a, double b, int* swappedOut) {
    if (swappedOut) *swappedOut = 0;
    if (CheckPositiveArg(a) || CheckPositiveArg(b) || CheckProbabilityArg(p)) return NA;
    if (p == 0 || p == 1) return p;
    const double fpu = std::pow(10.0, -308.0);

    // Work on the lower half of the probabilities.
    bool mirrored = p > 0.5;
    double alpha = mirrored ? 1.0 - p : p;
    double pp = mirrored ? b : a;
    double qq = mirrored ? a : b;
    double beta = LogBetaFunction(pp, qq);
    if (IsMissing(beta) || ErrorPending()) return NA;

    // The published starting approximation, with sqrt(-log alpha^2) formed
    // as sqrt(-2 log alpha): alpha^2 underflows below 1.5e-154.
    double r = std::sqrt(-2.0 * std::log(alpha));
    double y = r - (2.30753 + 0.27061 * r) / (1.0 + (0.99229 + 0.04481 * r) * r);
    double x;
    if (pp > 1 && qq > 1) {
        r = (y * y - 3.0) / 6.0;
        double s = 1.0 / (pp + pp - 1.0);
        double t = 1.0 / (qq + qq - 1.0);
        double h = 2.0 / (s + t);
        double w = y * std::sqrt(h + r) / h - (t - s) * (r + 5.0 / 6.0 - 2.0 / (3.0 * h));
        x = pp / (pp + qq * std::exp(w + w));
    } else {
        r = qq + qq;
        double t = 1.0 / (9.0 * qq);
        t = r * std::pow(1.0 - t + y * std::sqrt(t), 3.0);
        if (t <= 0) {
            x = 1.0 - std::exp((std::log((1.0 - alpha) * qq) + beta) / qq);
        } else {
            t = (4.0 * pp + r - 2.0) / t;
            if (t <= 1) x = std::exp((std::log(alpha * pp) + beta) / pp);
            else x = 1.0 - 2.0 / (t + 1.0);
        }
    }
    if (IsMissing(x)) return NA;

    // The accuracy sought falls with the shape and the probability (R83).
    int exponent = static_cast<int>(std::max(-5.0 / (pp * pp) - 1.0 / (alpha * alpha) - 13.0, -308.0));
    double acu = 1.0;
    for (int k = exponent; k < 0; ++k) acu *= 0.1;

    x = std::clamp(x, 1e-8, 0.99999999);
    double rr = 1.0 - pp, tt = 1.0 - qq;
    double yprev = 0.0, sq = 1.0, prev = 1.0;
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        double value = IncompleteBeta(x, pp, qq, 0);
        if (ErrorPending() || IsMissing(value)) return NA;
        y = (value - alpha) * std::exp(beta + rr * std::log(x) + tt * LogOnePlus(-x));
        if (IsMissing(y)) return NA;
        if (y * yprev <= 0) prev = std::max(sq, fpu);
        double g = 1.0;
        bool solved = false, moved = false;
        for (int reduction = 0; reduction < kMaxStepReductions; ++reduction, g /= 3.0) {
            double adj = g * y;
            sq = adj * adj;
            if (sq >= prev && sq != 0) continue;
            double tx = x - adj;
            if (tx < 0 || tx > 1) continue;
            if (prev <= acu || std::fabs(y) <= acu) {
                solved = true;
                break;
            }
            if (tx == 0 || tx == 1) continue;
            if (tx == x) {
                solved = true;
                break;
            }
            x = tx;
            yprev = y;
            moved = true;
            break;
        }
        if (solved) {
            if (mirrored && swappedOut) {
                *swappedOut = 1;
                return x;
            }
            return mirrored ? 1.0 - x : x;
        }
        if (!moved) break;
    }
    SetError(kErrorLossOfPrecision);
    return NA;
}

double LogBinomialCoefficient(double n, double k) {
    if (CheckNonNegativeArg(n, 1) || CheckNonNegativeArg(k, 1)) return NA;
    if (k > n) {
        SetError(kErrorIllegalFunctionCall);
        return NA;
    }
    if (k == 0 || k == n) return 0.0;
    if (k == 1 || k == n - 1) return std::log(n);
    double value = LogFactorial(n) - LogFactorial(k) - LogFactorial(n - k);
    return IsMissing(value) ? NA : value;
}

double BinomialCoefficient(double n, double k) {
    double l = LogBinomialCoefficient(n, k);
    if (IsMissing(l)) return NA;
    double value = CheckedExp(l);
    return IsMissing(value) ? NA : std::floor(value + 0.5);
}

double LogBetaDerivative(double a, double b, int type) {
    if (ErrorPending()) return NA;
    double result;
    switch (type) {
    case 1: result = Digamma(a) - Digamma(a + b); break;
    case 2: result = Digamma(b) - Digamma(a + b); break;
    case 3: result = Trigamma(a) - Trigamma(a + b); break;
    case 4: result = -Trigamma(a + b); break;
    case 5: result = Trigamma(b) - Trigamma(a + b); break;
    default:
        SetErrorWithChars(kErrorInvalidParameter, "", "derivative type");
        return NA;
    }
    if (ErrorPending() || IsMissing(result)) return NA;
    return result;
}

double BetaDerivative(double a, double b, int type) {
    if (ErrorPending()) return NA;
    if (type < 1 || type > 5) {
        SetErrorWithChars(kErrorInvalidParameter, "", "derivative type");
        return NA;
    }
    double beta = BetaFunction(a, b);
    double result;
    switch (type) {
    case 1: result = LogBetaDerivative(a, b, 1) * beta; break;
    case 2: result = LogBetaDerivative(a, b, 2) * beta; break;
    case 3: {
        double d1 = LogBetaDerivative(a, b, 1);
        result = (LogBetaDerivative(a, b, 3) + d1 * d1) * beta;
        break;
    }
    case 4: result = (-Trigamma(a + b) + LogBetaDerivative(a, b, 1) * LogBetaDerivative(a, b, 2)) * beta; break;
    default: {
        double d2 = LogBetaDerivative(a, b, 2);
        result = (Trigamma(b) - Trigamma(a + b) + d2 * d2) * beta;
        break;
    }
    }
    if (ErrorPending() || IsMissing(result)) return NA;
    return result;
}

double BetaCdfDerivative(double x, double a, double b, int type) {
    if (CheckPositiveArg(a) || CheckPositiveArg(b) || CheckProbabilityArg(x)) return NA;
    if (x == 0 || x == 1) return 0.0;
    double result;
    auto density = [&]() { return std::pow(1.0 - x, b - 1.0) * std::pow(x, a - 1.0) / BetaFunction(a, b); };
    auto at = [&](double shapeA, double shapeB) { return IncompleteBeta(x, shapeA, shapeB, 0); };
    switch (type) {
    case 1: result = density(); break;
    case 4: result = density() * ((a - 1.0) / x - (b - 1.0) / (1.0 - x)); break;
    case 5: result = density() * (std::log(x) - LogBetaDerivative(a, b, 1)); break;
    case 6: result = density() * (std::log(1.0 - x) - LogBetaDerivative(a, b, 2)); break;
    case 2: {
        double h = std::max(a, 1e-8) * 1e-8;
        result = (at(a + h, b) - at(a - h, b)) / (2.0 * h);
        break;
    }
    case 3: {
        double h = std::max(b, 1e-8) * 1e-8;
        result = (at(a, b + h) - at(a, b - h)) / (2.0 * h);
        break;
    }
    case 7: {
        double s = 2.0 * std::sqrt(std::max(a, 1e-8) * 1e-8);
        double centre = at(a, b);
        result = ((at(a + s, b) - centre) / s - (centre - at(a - s, b)) / s) / s;
        break;
    }
    case 9: {
        double s = 2.0 * std::sqrt(std::max(b, 1e-8) * 1e-8);
        double centre = at(a, b);
        result = ((at(a, b + s) - centre) / s - (centre - at(a, b - s)) / s) / s;
        break;
    }
    case 8: {
        double ha = std::sqrt(std::max(a, 1e-8) * 1e-8);
        double hb = std::sqrt(std::max(b, 1e-8) * 1e-8);
        result = ((at(a + ha, b + hb) - at(a + ha, b - hb)) / (2.0 * hb) -
                  (at(a - ha, b + hb) - at(a - ha, b - hb)) / (2.0 * hb)) /
                 (2.0 * ha);
        break;
    }
    default:
        SetErrorWithChars(kErrorInvalidParameter, "", "derivative type");
        return NA;
    }
    if (ErrorPending() || IsMissing(result)) return NA;
    return result;
}
