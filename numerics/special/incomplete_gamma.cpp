// The regularized incomplete gamma function (AS 239), its inverse (the
// starting values and Schroeder iteration of DiDonato and Morris), its
// derivatives (AS 187) and the error functions built on it.
#include <algorithm>
#include <cmath>

#include "core/text/current_error.h"
#include "numerics/special/conventions.h"
#include "numerics/special/gamma_family.h"
#include "numerics/special/normal_family.h"
#include "numerics/special/shape_memo.h"
#include "numerics/special/stirling_terms.h"

namespace {

constexpr double kEuler = 0.5772156649015329;
constexpr int kMaxFractionSteps = 100000;

}  // namespace

namespace {

// log Gamma(a) (value) and log Gamma(a + 1) (second) of the shapes this
// thread evaluated last.
thread_local ShapeMemoEntry logGammaMemo[kShapeMemoSlots];

// The memo entry of shape a > 0, filled on a miss; null when a log-gamma is
// missing (a shape too large for it).
const ShapeMemoEntry* LogGammasOf(double a) {
    ShapeMemoEntry& entry = logGammaMemo[ShapeMemoSlot(a, 0.0)];
    if (entry.a == a) return &entry;
    double logGamma = LogGamma(a), logGammaNext = LogGamma(a + 1.0);
    if (IsMissing(logGamma) || IsMissing(logGammaNext)) return nullptr;
    entry = ShapeMemoEntry{a, 0.0, logGamma, logGammaNext};
    return &entry;
}

// The shape from which the prefactor x^a e^-x / Gamma(a + 1) is formed
// from its Stirling terms, and the shape from which Temme's uniform
// expansion replaces the series and the continued fraction (whose steps
// grow as the square root of the shape near x = a).
constexpr double kStirlingShape = 10.0;
constexpr double kTemmeShape = 1e7;

// log(x^a e^-x / Gamma(a + 1)) for a >= kStirlingShape, as
//   -a (d - log(1 + d)) - StirlingError(a) - log(2 pi a) / 2, d = (x - a) / a,
// whose terms are small where the probability is not: the plain
// a log x - x - log Gamma(a + 1) loses about log10(a x) digits.
double LogScaledPowerTerm(double a, double x) {
    constexpr double kHalfLogTwoPi = 0.91893853320467274178;
    return -a * LogOnePlusDeficit((x - a) / a) - StirlingError(a) - kHalfLogTwoPi - 0.5 * std::log(a);
}

// Temme's uniform asymptotic expansion (DLMF 8.12.3-8.12.8) for a >=
// kTemmeShape: with lambda = x / a and eta = sign(lambda - 1)
// sqrt(2 (lambda - 1 - log lambda)),
//   Q(a, x) = erfc(eta sqrt(a/2)) / 2 + R,  P(a, x) = erfc(-eta sqrt(a/2)) / 2 - R,
//   R = exp(-a eta^2 / 2) / sqrt(2 pi a) (c0(eta) + c1(eta) / a),
// c0 = 1/(lambda - 1) - 1/eta, c1 = 1/eta^3 - 1/(lambda-1)^3 - 1/(lambda-1)^2
// - 1/(12 (lambda - 1)), taken from their Taylor series near eta = 0 where
// the differences cancel. The next term is below 1e-17 of the result at
// this shape, and each tail is formed directly, so both keep their digits.
double TemmeTail(double a, double x, bool upper) {
    constexpr double kInverseSqrtTwoPi = 0.39894228040143267794;
    const double d = (x - a) / a;
    const double deficit = LogOnePlusDeficit(d);
    const double eta = std::copysign(std::sqrt(2.0 * deficit), d);
    double c0, c1;
    if (std::fabs(eta) < 0.01) {
        c0 = -1.0 / 3.0 + eta * (1.0 / 12.0 + eta * (-2.0 / 135.0 + eta * (1.0 / 864.0 + eta * (1.0 / 2835.0))));
        c1 = -1.0 / 540.0 + eta * (-1.0 / 288.0 + eta * (1.0 / 378.0 + eta * (-77.0 / 77760.0)));
    } else {
        c0 = 1.0 / d - 1.0 / eta;
        c1 = 1.0 / (eta * eta * eta) - 1.0 / (d * d * d) - 1.0 / (d * d) - 1.0 / (12.0 * d);
    }
    const double exponent = -a * deficit;
    const double r =
        exponent < kExpUnderflowBound ? 0.0 : std::exp(exponent) * kInverseSqrtTwoPi / std::sqrt(a) * (c0 + c1 / a);
    const double z = eta * std::sqrt(a);
    return upper ? NormalCdf(z, 1) + r : NormalCdf(z, 0) - r;
}

// P(a, x), or Q(a, x) = 1 - P(a, x) when upper is set. The series gives P
// and the continued fraction Q, and each tail is formed from the one that is
// computed, so the continued fraction's side keeps its relative accuracy
// far out (Q(a, x) of about 1e-300); the series' side meets P near 1 only for
// shapes below 1 and x <= 1, where Q is above 0.2 a.
double IncompleteGammaTail(double a, double x, bool upper) {
    if (CheckPositiveArg(a)) return NA;
    if (IsMissing(x)) return NA;
    if (x < 0) {
        if (!ErrorPending()) SetError(kErrorPositiveArgumentExpected);
        return NA;
    }
    if (x == 0) return upper ? 1.0 : 0.0;
    if (a >= kTemmeShape) return TemmeTail(a, x, upper);
    const ShapeMemoEntry* logGammas = LogGammasOf(a);
    if (!logGammas) return NA;
    const bool stirling = a >= kStirlingShape;
    if (x <= 1 || x < a) {
        // Series: the terms x^k / ((a+1)...(a+k)) fall since x < a + k.
        double arg = stirling ? LogScaledPowerTerm(a, x) : a * std::log(x) - x - logGammas->second;
        double c = 1.0, s = 1.0, shape = a;
        do {
            shape += 1.0;
            c *= x / shape;
            s += c;
        } while (c >= 1e-17 * s);
        arg += std::log(s);
        double lower = arg < kExpUnderflowBound ? 0.0 : std::exp(arg);
        return upper ? 1.0 - lower : lower;
    }
    // Continued fraction for the upper tail.
    double arg = stirling ? LogScaledPowerTerm(a, x) + std::log(a) : a * std::log(x) - x - logGammas->value;
    double pa = 1.0 - a, pb = pa + x + 1.0, pc = 0.0;
    double pn1 = 1.0, pn2 = x, pn3 = x + 1.0, pn4 = x * pb;
    double g = pn3 / pn4;
    for (int step = 0; step < kMaxFractionSteps; ++step) {
        pa += 1.0;
        pb += 2.0;
        pc += 1.0;
        double an = pa * pc;
        double pn5 = pb * pn3 - an * pn1;
        double pn6 = pb * pn4 - an * pn2;
        if (pn6 != 0) {
            double r = pn5 / pn6;
            if (std::fabs(g - r) <= 4.0 * 2.220446049250313e-16 * r) {
                arg += std::log(g);
                double tail = arg < kExpUnderflowBound ? 0.0 : std::exp(arg);
                return upper ? tail : 1.0 - tail;
            }
            g = r;
        }
        pn1 = pn3;
        pn2 = pn4;
        pn3 = pn5;
        pn4 = pn6;
        if (std::fabs(pn5) >= 1e150) {
            pn1 *= 1e-150;
            pn2 *= 1e-150;
            pn3 *= 1e-150;
            pn4 *= 1e-150;
        }
    }
    // The unfinished fraction is no probability: give NA, not its value.
    SetError(kErrorLossOfPrecision);
    return NA;
}

}  // namespace

double IncompleteGamma(double a, double x) { return IncompleteGammaTail(a, x, false); }

double IncompleteGammaComplement(double a, double x) { return IncompleteGammaTail(a, x, true); }

namespace {

// The asymptotic start of the inverse in y = -log of the scaled tail, with
// s and z = log y of the caller's branch.
double AsymptoticStart(double a, double s, double y, double z) {
    double c1 = -s * z;
    double c2 = -s * (1.0 + c1);
    double c3 = s * ((0.5 * c1 + (2.0 - a)) * c1 + (2.5 - 1.5 * a));
    double c4 = -s * (((c1 / 3.0 + (2.5 - 1.5 * a)) * c1 + ((a - 6.0) * a + 7.0)) * c1 +
                      ((11.0 * a - 46.0) * a + 47.0) / 6.0);
    double c5 = -s * ((((-c1 / 4.0 + (11.0 * a - 17.0) / 6.0) * c1 + ((-3.0 * a + 13.0) * a - 13.0)) * c1 +
                       0.5 * (((2.0 * a - 25.0) * a + 72.0) * a - 61.0)) *
                          c1 +
                      (((25.0 * a - 195.0) * a + 477.0) * a - 379.0) / 12.0);
    return ((((c5 / y + c4) / y + c3) / y + c2) / y + c1) + y;
}

enum class StartResult { kIterate, kAnswer, kFailed };

// The starting value for a < 1; onUpper tells whether the iteration works
// on q = 1 - p.
StartResult StartBelowOne(double a, double p, double q, double& x0, bool& onUpper) {
    double g = GammaFunction(a + 1.0);
    if (ErrorPending() || IsMissing(g)) return StartResult::kFailed;
    double qg = q * g;
    if (qg == 0) {
        SetError(kErrorLossOfPrecision);
        return StartResult::kFailed;
    }
    double b = qg / a;
    bool smallB = false;
    if (qg > 0.6 * a) {
        smallB = true;
    } else if (a < 0.3 && b >= 0.35) {
        double t = std::exp(-(b + kEuler));
        double u = t * std::exp(t);
        x0 = t * std::exp(u);
        onUpper = p > 0.5;
        return StartResult::kIterate;
    } else if (b <= 0) {
        SetError(kErrorIllegalFunctionCall);
        return StartResult::kFailed;
    } else if (b >= 0.45) {
        smallB = true;
    }
    if (!smallB) {
        onUpper = true;
        double y = -std::log(b);
        double s = 0.5 + (0.5 - a);
        double z = std::log(y);
        double t = y - s * z;
        if (b >= 0.15) {
            double u = ((t + 2.0 * (3.0 - a)) * t + (2.0 - a) * (3.0 - a)) / ((t + (5.0 - a)) * t + 2.0);
            if (t <= 0 || u <= 0) {
                SetError(kErrorLogNonPositive);
                return StartResult::kFailed;
            }
            x0 = y - s * std::log(t) - std::log(u);
        } else if (b > 0.01) {
            x0 = y - s * std::log(t) - LogOnePlus(s / (t + 1.0));
        } else {
            x0 = AsymptoticStart(a, s, y, z);
            if (b <= 1e-28) return StartResult::kAnswer;
        }
        return IsMissing(x0) ? StartResult::kFailed : StartResult::kIterate;
    }
    if (b * q < 1e-8) x0 = std::exp(-(q / a + kEuler));
    else if (p > 0.9) x0 = std::exp((LogOnePlus(-q) + LogGamma(a + 1.0)) / a);
    else x0 = std::exp(std::log(p * g) / a);
    if (x0 == 0) {
        SetError(kErrorIllegalFunctionCall);
        return StartResult::kFailed;
    }
    if (IsMissing(x0)) return StartResult::kFailed;
    x0 = x0 / (0.5 + (0.5 - x0 / (a + 1.0)));
    onUpper = p > 0.5;
    return StartResult::kIterate;
}

// The starting value for a > 1.
StartResult StartAboveOne(double a, double p, double q, double& x0, bool& onUpper) {
    constexpr double a0 = 3.31125922108741, a1 = 11.6616720288968, a2 = 4.28342155967104, a3 = 0.213623493715853;
    constexpr double b1 = 6.61053765625462, b2 = 6.40691597760039, b3 = 1.27364489782223, b4 = 0.036117081018842;
    double w = p < 0.5 ? std::log(p) : std::log(q);
    double t = std::sqrt(-2.0 * w);
    double s = t - (((a3 * t + a2) * t + a1) * t + a0) / ((((b4 * t + b3) * t + b2) * t + b1) * t + 1.0);
    if (q > 0.5) s = -s;
    double rta = std::sqrt(a);
    double s2 = s * s;
    x0 = a + s * rta + (s2 - 1.0) / 3.0 + s * (s2 - 7.0) / (36.0 * rta) - ((3.0 * s2 + 7.0) * s2 - 16.0) / (810.0 * a) +
         s * ((9.0 * s2 + 256.0) * s2 - 433.0) / (38880.0 * a * rta);
    x0 = std::max(x0, 0.0);
    if (a >= 500 && std::fabs(0.5 + (0.5 - x0 / a)) < 1e-6) return StartResult::kAnswer;
    onUpper = false;
    if (p > 0.5) {
        if (x0 <= 3.0 * a) return StartResult::kIterate;
        double y = -(w + LogGamma(a));
        double d = std::max(2.0, a * (a - 1.0));
        if (y >= 2.302585092994046 * d) {
            x0 = AsymptoticStart(a, 1.0 - a, y, std::log(y));
            onUpper = true;
        } else {
            x0 = y + (a - 1.0) * std::log(x0) - LogOnePlus(-(a - 1.0) / (x0 + 1.0));
        }
        return IsMissing(x0) ? StartResult::kFailed : StartResult::kIterate;
    }
    double ap1 = a + 1.0;
    if (x0 > 0.7 * ap1) return StartResult::kIterate;
    w += LogGamma(ap1);
    if (x0 <= 0.15 * ap1) {
        double ap2 = a + 2.0, ap3 = a + 3.0;
        double x = std::exp(w / a);
        x = std::exp((w + x - std::log(1.0 + (x / ap1) * (1.0 + x / ap2))) / a);
        x = std::exp((w + x - std::log(1.0 + (x / ap1) * (1.0 + x / ap2))) / a);
        x = std::exp((w + x - std::log(1.0 + (x / ap1) * (1.0 + (x / ap2) * (1.0 + x / ap3)))) / a);
        x0 = x;
        if (x0 <= 0.002 * ap1) return StartResult::kAnswer;
    }
    double n = ap1;
    t = x0 / ap1;
    double sum = 1.0 + t;
    while (t > 1e-4) {
        n += 1.0;
        t = t * x0 / n;
        sum += t;
    }
    t = w - std::log(sum);
    x0 = std::exp((x0 + t) / a);
    x0 = x0 * (1.0 - (a * std::log(x0) - x0 - t) / (a - x0));
    return IsMissing(x0) ? StartResult::kFailed : StartResult::kIterate;
}

}  // namespace

double IncompleteGammaInverse(double a, double p) {
    if (CheckPositiveArg(a) || CheckProbabilityArg(p)) return NA;
    if (ErrorPending()) return NA;
    if (p == 1) {
        SetError(kErrorMathOverflow);
        return NA;
    }
    if (p == 0) return 0.0;
    if (a == 1) return -LogOnePlus(-p);
    double q = 1.0 - p;
    // The machine constant of the published routine, chosen so that its
    // derived bounds stay inside the double range.
    constexpr double e = 1.7e-154;
    constexpr double amax = 0.4e-10 / (e * e);
    constexpr double e2 = 2.0 * e;

    double x = 0.0;
    bool onUpper = false;
    StartResult start = a < 1 ? StartBelowOne(a, p, q, x, onUpper) : StartAboveOne(a, p, q, x, onUpper);
    if (start == StartResult::kFailed) return NA;
    if (start == StartResult::kAnswer) return x;

    double target = onUpper ? q : p;
    if (target < 1.7e-170) {
        SetError(kErrorLossOfPrecision);
        return NA;
    }
    for (int step = 0; step < 24; ++step) {
        if (a > amax && std::fabs(1.0 - x / a) <= e2) {
            SetError(kErrorLossOfPrecision);
            return NA;
        }
        double lower = IncompleteGamma(a, x);
        if (ErrorPending() || IsMissing(lower)) return NA;
        if (lower == 0 || lower == 1) {
            SetError(kErrorLossOfPrecision);
            return NA;
        }
        double logGamma = LogGamma(a);
        if (ErrorPending() || IsMissing(logGamma)) return NA;
        double r = std::exp(a * std::log(x) - x - logGamma);
        if (r == 0) {
            SetError(kErrorLossOfPrecision);
            return NA;
        }
        double value = onUpper ? 1.0 - lower : lower;
        double t = (value - target) / r;
        if (onUpper) t = -t;
        double w = 0.5 * (a - 1.0 - x);
        double d;
        if (std::fabs(t) <= 0.1 && std::fabs(w * t) <= 0.1) {
            double h = t * (1.0 + w * t);
            x = x * (1.0 - h);
            if (x <= 0) {
                SetError(kErrorIllegalFunctionCall);
                return NA;
            }
            if (std::fabs(w) >= 1.0 && std::fabs(w) * t * t <= 1e-16) return x;
            d = std::fabs(h);
        } else {
            x = x * (1.0 - t);
            if (x <= 0) {
                SetError(kErrorIllegalFunctionCall);
                return NA;
            }
            d = std::fabs(t);
        }
        if (d <= 1e-12) break;
    }
    return x;
}

double IncompleteGammaDerivative(double a, double x, int type) {
    if (IsMissingSum(a, x)) return NA;
    if (CheckPositiveArg(a)) return NA;
    if (x < 0) {
        if (!ErrorPending()) SetError(kErrorPositiveArgumentExpected);
        return NA;
    }
    if (type == 1 || type == 3 || type == 4) {
        double logX = CheckedLog(x);
        double f = CheckedExp((a - 1.0) * logX - LogGamma(a) - x);
        if (IsMissing(f)) return NA;
        if (type == 1) return f;
        if (type == 3) return f * ((a - 1.0) / x - 1.0);
        double psi = Digamma(a);
        return IsMissing(psi) ? NA : f * (logX - psi);
    }
    if (type != 2 && type != 5 && type != 6) return NA;
    // P(a, 0) is 0 for every shape, and so are its derivatives in a.
    if (x == 0) return 0.0;
    double logX = std::log(x);
    if (x < 1 || x < a) {
        // Series P = f S, f = x^a e^-x / Gamma(a + 1), S = sum of the terms
        // c_k = x^k / ((a+1)...(a+k)), differentiated term by term in a.
        double f = std::exp(a * logX - LogGamma(a + 1.0) - x);
        double psi1 = Digamma(a + 1.0), trig1 = Trigamma(a + 1.0);
        if (ErrorPending() || IsMissing(psi1) || IsMissing(trig1)) return NA;
        double df = f * (logX - psi1);
        double ddf = f * ((logX - psi1) * (logX - psi1) - trig1);
        double c = 1.0, s = 1.0, cp = 0.0, cpp = 0.0, dsp = 0.0, dspp = 0.0, shape = a;
        for (;;) {
            shape += 1.0;
            if (shape > a + 250.0) {
                SetError(kErrorLossOfPrecision);
                return NA;
            }
            double logSlope = cp / c;           // d log c_(k-1) / da
            double curvature = cpp / c - logSlope * logSlope;
            logSlope -= 1.0 / shape;
            curvature += 1.0 / (shape * shape);
            c = c * x / shape;
            cp = logSlope * c;
            cpp = c * (curvature + logSlope * logSlope);
            s += c;
            dsp += cp;
            dspp += cpp;
            if (c <= 1e-12 * s) break;
        }
        if (type == 6) return s * f;
        if (type == 2) return s * df + f * dsp;
        return s * ddf + 2.0 * df * dsp + f * dspp;
    }
    // Continued fraction for the upper tail Q = F H, F = x^a e^-x / Gamma(a),
    // with the recurrences of the convergents differentiated in a.
    double logGamma = LogGamma(a);
    if (ErrorPending() || IsMissing(logGamma)) return NA;
    double factor = std::exp(a * logX - x - logGamma);
    if (factor == 0) return type == 6 ? 1.0 : 0.0;
    double psi = Digamma(a), trig = Trigamma(a);
    if (ErrorPending() || IsMissing(psi) || IsMissing(trig)) return NA;
    double dfactor = factor * (logX - psi);
    double ddfactor = factor * ((logX - psi) * (logX - psi) - trig);

    double pa = 1.0 - a, pb = pa + x + 1.0, pc = 0.0;
    double pn[4] = {1.0, x, x + 1.0, x * pb};
    double dp[4] = {0.0, 0.0, 0.0, -x};
    double ddp[4] = {0.0, 0.0, 0.0, 0.0};
    double h = pn[2] / pn[3];
    double dh = (dp[2] - h * dp[3]) / pn[3];
    double ddh = (ddp[2] - 2.0 * dh * dp[3] - h * ddp[3]) / pn[3];
    bool converged = false;
    for (int step = 0; step < 250 && !converged; ++step) {
        pa += 1.0;
        pb += 2.0;
        pc += 1.0;
        double an = pa * pc;  // d(an)/da = -pc, d(pb)/da = -1
        double pn5 = pb * pn[2] - an * pn[0];
        double pn6 = pb * pn[3] - an * pn[1];
        double dp5 = pb * dp[2] - pn[2] - an * dp[0] + pc * pn[0];
        double dp6 = pb * dp[3] - pn[3] - an * dp[1] + pc * pn[1];
        double ddp5 = pb * ddp[2] - 2.0 * dp[2] - an * ddp[0] + 2.0 * pc * dp[0];
        double ddp6 = pb * ddp[3] - 2.0 * dp[3] - an * ddp[1] + 2.0 * pc * dp[1];
        if (!IsMissing(pn6) && std::fabs(pn6) >= 1e-30) {
            double newH = pn5 / pn6;
            double newDh = (dp5 - newH * dp6) / pn6;
            double newDdh = (ddp5 - 2.0 * newDh * dp6 - newH * ddp6) / pn6;
            converged = std::fabs(newH - h) <= 1e-12 * std::fabs(newH) &&
                        std::fabs(newDh - dh) <= 1e-12 * std::fabs(newDh) + 1e-300 &&
                        std::fabs(newDdh - ddh) <= 1e-12 * std::fabs(newDdh) + 1e-300;
            h = newH;
            dh = newDh;
            ddh = newDdh;
        }
        pn[0] = pn[2], pn[1] = pn[3], pn[2] = pn5, pn[3] = pn6;
        dp[0] = dp[2], dp[1] = dp[3], dp[2] = dp5, dp[3] = dp6;
        ddp[0] = ddp[2], ddp[1] = ddp[3], ddp[2] = ddp5, ddp[3] = ddp6;
        if (std::fabs(pn5) >= 1e30) {
            for (int k = 0; k < 4; ++k) {
                pn[k] *= 9.999999999999999e-31;
                dp[k] *= 9.999999999999999e-31;
                ddp[k] *= 9.999999999999999e-31;
            }
        }
    }
    if (!converged) {
        SetError(kErrorLossOfPrecision);
        return NA;
    }
    if (type == 6) return 1.0 - factor * h;
    if (type == 2) return -(dfactor * h + factor * dh);
    return -(ddfactor * h + 2.0 * dfactor * dh + factor * ddh);
}

// erf is odd: erf(-x) = -erf(x), and P(1/2, x^2) is erf(|x|).
double Erf(double x) {
    const double magnitude = IncompleteGamma(0.5, x * x);
    return x < 0 && !IsMissing(magnitude) ? -magnitude : magnitude;
}

// erfc(-x) = 2 - erfc(x) = 1 + erf(|x|); the upper tail keeps its relative
// accuracy through Q(1/2, x^2) for positive x.
double Erfc(double x) {
    if (x < 0) {
        const double magnitude = IncompleteGamma(0.5, x * x);
        return IsMissing(magnitude) ? NA : 1.0 + magnitude;
    }
    return IncompleteGammaComplement(0.5, x * x);
}
