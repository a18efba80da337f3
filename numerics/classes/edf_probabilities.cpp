// The distributions of the EDF statistics: the classical series of
// Kolmogorov, Kuiper, Anderson and Darling (W2 through the modified Bessel
// function K of orders 1/4, 3/4 and 5/4, A2 with its inner integral by a
// 100-point Gauss-Hermite rule) and Watson, with their 1/n corrections.
#include "numerics/classes/edf_probabilities.h"

#include <cmath>

#include "core/text/current_error.h"
#include "numerics/special/bessel_functions.h"
#include "numerics/special/conventions.h"
#include "numerics/special/gamma_family.h"

namespace {

// Computes limiting probabilities of goodness-of-fit statistics by summing series, some then
// adjusted for a finite sample size n. Most of the functions settle unusable or extreme arguments
// first, add terms until one is negligible, and clamp the result to a probability. A series that
// does not settle within the term limit, or meets a missing term, generally ends in TooManyTerms
// and returns NA. The Watson tails rest on the Kolmogorov ones, which choose between two series,
// and the Anderson-Darling terms need an integral from a quadrature table built on first use.
constexpr int kTermLimit = 1000;
// An absolute bound, far below the rounding error of a double near 1, so later terms of a decaying
// series could not alter the sum.
constexpr double kSmallestTerm = 1e-32;

// Rounding can carry a sum slightly past 0 or 1; a missing value is passed on and not turned into
// a probability.
double Clamped(double p) {
    if (IsMissing(p)) return NA;
    return p < 0 ? 0 : p > 1 ? 1 : p;
}

// An error already pending is kept, so the first cause is the one reported. Some callers also use
// this for a missing argument.
double TooManyTerms() {
    if (!ErrorPending()) SetError(kErrorPositiveArgumentExpected);
    return NA;
}

// True when the argument is unusable (missing, or negative with 603).
bool BadArgument(double x) { return CheckNonNegativeArg(x, 0); }

// e^-u K_nu(u), from the scaled function so that no factor overflows.
double ExpBesselK(double nu, double u) {
    // The scaled function carries a factor e^u, so multiplying by e^(-2u) leaves e^(-u) K. For
    // large u the result fades to 0.
    const double scaled = BesselK(nu, u, 1);
    return IsMissing(scaled) ? NA : scaled * std::exp(-2 * u);
}

// The 50 positive nodes and weights of the 100-point Gauss-Hermite rule
// (weight e^-t^2), by Newton's method on the orthonormal recurrence.
struct HermiteRule {
    double nodes[50];
    double weights[50];
    HermiteRule() {
        const int n = 100;
        const double pim4 = 0.7511255444649425;  // pi^(-1/4)
        double z = 0;
        // Runs from the largest root downwards, and the order matters: each starting guess is
        // built from roots already found. From the fifth on it is a linear extrapolation of the
        // last two.
        for (int i = 0; i < n / 2; ++i) {
            if (i == 0) z = std::sqrt(2.0 * n + 1) - 1.85575 * std::pow(2.0 * n + 1, -0.16667);
            else if (i == 1) z -= 1.14 * std::pow(static_cast<double>(n), 0.426) / z;
            else if (i == 2) z = 1.86 * z - 0.86 * nodes[0];
            else if (i == 3) z = 1.91 * z - 0.91 * nodes[1];
            else z = 2.0 * z - nodes[i - 2];
            double pp = 0;
            for (int iteration = 0; iteration < 100; ++iteration) {
                double p1 = pim4, p2 = 0;
                // After the loop p1 holds the degree-100 polynomial at z and p2 the degree-99 one.
                // The orthonormal scaling keeps the values in range, where the plain Hermite
                // polynomials would become enormous.
                for (int j = 1; j <= n; ++j) {
                    const double p3 = p2;
                    p2 = p1;
                    p1 = z * std::sqrt(2.0 / j) * p2 - std::sqrt((j - 1.0) / j) * p3;
                }
                // The derivative follows from the polynomial one degree lower, so the Newton step
                // and the weight below need no second recurrence.
                pp = std::sqrt(2.0 * n) * p2;
                const double previous = z;
                z = previous - p1 / pp;
                if (std::fabs(z - previous) <= 1e-15) break;
            }
            nodes[i] = z;
            weights[i] = 2.0 / (pp * pp);
        }
    }
};

const HermiteRule& Hermite() {
    // Built on the first call and shared afterwards; the language runs this initialisation once,
    // even with concurrent first calls.
    static const HermiteRule rule;
    return rule;
}

}  // namespace

double KolmogorovOneSidedTail(double x) {
    if (BadArgument(x)) return NA;
    return Clamped(std::exp(-2 * x * x));
}

double KolmogorovCdfSeries(double x) {
    if (BadArgument(x)) return NA;
    // Handled before the loop, which divides by x.
    if (x == 0) return 0;
    double sum = 0;
    for (int k = 1; k <= kTermLimit; ++k) {
        const double odd = 2.0 * k - 1;
        // Converges fastest for small x. At x = 1 the first term is 0.2912 and the next about
        // 0.000015; times sqrt(2 pi) this gives 0.730.
        const double term = std::exp(-odd * odd * M_PI * M_PI / (8 * x * x));
        if (IsMissing(term) || ErrorPending()) break;
        sum += term;
        if (std::fabs(term) <= kSmallestTerm) return Clamped(std::sqrt(2 * M_PI) / x * sum);
    }
    return TooManyTerms();
}

double KolmogorovTailSeries(double x) {
    if (BadArgument(x)) return NA;
    // At 0 the terms would alternate between 1 and -1 without shrinking.
    if (x == 0) return 1;
    double sum = 0;
    for (int k = 1; k <= kTermLimit; ++k) {
        const double term = (k % 2 ? 1.0 : -1.0) * std::exp(-2.0 * k * k * x * x);
        if (IsMissing(term) || ErrorPending()) break;
        sum += term;
        if (std::fabs(term) <= kSmallestTerm) return Clamped(2 * sum);
    }
    return TooManyTerms();
}

double KolmogorovTail(double x) {
    if (BadArgument(x)) return NA;
    // The two series are complementary: one converges quickly for large x, the other for small. At
    // 1.15 they need about six and five terms, so neither comes near the term limit.
    return Clamped(x >= 1.15 ? KolmogorovTailSeries(x) : 1 - KolmogorovCdfSeries(x));
}

double KuiperTail(double x) {
    if (BadArgument(x)) return NA;
    // The shortcuts cover ranges where the tail is 1 or 0 to many digits; at x = 5 the leading
    // term is already about 2e-20.
    if (x == 0 || x < 0.4) return 1;
    if (x > 5) return 0;
    double sum = 0;
    for (int k = 1; k <= kTermLimit; ++k) {
        const double k2x2 = static_cast<double>(k) * k * x * x;
        const double term = (4 * k2x2 - 1) * std::exp(-2 * k2x2);
        if (IsMissing(term) || ErrorPending()) break;
        sum += term;
        if (std::fabs(term) <= kSmallestTerm) return Clamped(2 * sum);
    }
    return TooManyTerms();
}

double CramerVonMisesCdf(double x) {
    if (ErrorPending() || IsMissing(x)) return TooManyTerms();
    if (x <= 0) return 0;
    // The running factor a equals Gamma(k + 1/2) / k!, starting at sqrt(pi) for k = 0. Its update
    // at the end of the loop multiplies by (k + 1/2) / (k + 1), so it must come after the term is
    // used.
    double a = std::sqrt(M_PI), sum = 0;
    for (int k = 0; k < kTermLimit; ++k) {
        const double m = 4.0 * k + 1;
        const double u = m * m / (16 * x);
        const double term = a * std::sqrt(m) * ExpBesselK(0.25, u);
        if (IsMissing(term) || ErrorPending()) break;
        sum += term;
        if (std::fabs(term) <= kSmallestTerm) return Clamped(sum / (std::pow(M_PI, 1.5) * std::sqrt(x)));
        a *= 1 - 0.5 / (k + 1);
    }
    return TooManyTerms();
}

// One term of the 1/n correction, without its division by k!, which CramerVonMisesCdfN applies. An
// x of 0 is refused because the Bessel arguments divide by it.
double CramerVonMisesCorrectionTerm(int k, double x) {
    if (k < 0 || !(x > 0)) {
        if (!ErrorPending()) SetError(kErrorPositiveArgumentExpected);
        return NA;
    }
    const double m1 = 4.0 * k + 1, m3 = 4.0 * k + 3, m5 = 4.0 * k + 5;
    const double u1 = m1 * m1 / (16 * x), u3 = m3 * m3 / (16 * x), u5 = m5 * m5 / (16 * x);
    auto eK = [](double nu, double u) { return ExpBesselK(nu, u); };
    const double t1 = std::sqrt(m1) * (eK(0.75, u1) + eK(0.25, u1)) * (-28.0 * k - 7);
    const double t2 = std::sqrt(m3) * (-64.0 * k - 48) * (eK(0.75, u3) + eK(0.25, u3));
    const double t3 = std::sqrt(m5) * (eK(0.75, u5) + eK(0.25, u5)) * (-28.0 * k - 35);
    const double t4 = std::sqrt(m1) * (eK(1.25, u1) - 3 * eK(0.75, u1) - 2 * eK(0.25, u1)) * m1 * m1;
    const double t5 = std::sqrt(m5) * (eK(1.25, u5) - 3 * eK(0.75, u5) - 2 * eK(0.25, u5)) * (k + 1.5) * (k + 0.5) *
                      m5 * m5 * 24;
    const double result = std::exp(LogGamma(k + 0.5)) * ((t5 + t4) / (4 * x) + (t3 + t2 + t1) * (k + 0.5)) /
                          (576 * std::pow(x, 1.5));
    // An error raised inside one of the Bessel or gamma calls shows up here, so the caller sees NA
    // and not a partly valid number.
    return ErrorPending() ? NA : result;
}

double CramerVonMisesCdfN(double x, double n) {
    if (!(n > 0) || IsMissing(x)) return TooManyTerms();
    // For a sample of n the statistic lies between 1 / (12n) and n / 3. With n = 10, an x up to
    // 0.00833 gives 0 and one from 3.33 gives 1, without summing.
    if (12 * n * x <= 1) return 0;
    if (3 * x >= n) return 1;
    double sum = 0, factorial = 1;
    bool done = false;
    for (int k = 0; k < kTermLimit; ++k) {
        if (k > 0) factorial *= k;
        const double term = CramerVonMisesCorrectionTerm(k, x) / factorial;
        if (IsMissing(term) || ErrorPending()) break;
        sum += term;
        if (std::fabs(term) <= kSmallestTerm) {
            done = true;
            break;
        }
    }
    if (!done) return TooManyTerms();
    const double limit = CramerVonMisesCdf(x);
    // The adjustment to the limiting distribution is divided by n and so fades as the sample
    // grows. It can push the sum outside 0 to 1, hence the clamp.
    return Clamped(limit + (sum * std::pow(M_PI, -1.5) + limit / 12) / n);
}

double WatsonTail(double x) {
    if (BadArgument(x)) return NA;
    if (x == 0) return 1;
    // Watson's limiting distribution is Kolmogorov's under a change of variable: x = 0.1 becomes
    // 0.9935, with a tail of about 0.277.
    return KolmogorovTail(M_PI * std::sqrt(x));
}

double WatsonTailN(double x, double n) {
    if (n < 1 && !ErrorPending()) SetError(kErrorPositiveArgumentExpected);
    if (BadArgument(x)) return NA;
    if (x == 0) return 1;
    const double tail = WatsonTail(x);
    // Close to 0 the correction series decays slowly, so the limiting tail is returned without it.
    if (x < 0.001) return tail;
    double sum = 0;
    for (int i = 1; i <= kTermLimit; ++i) {
        const double i2 = static_cast<double>(i) * i;
        const double term = (i % 2 ? -1.0 : 1.0) * i2 * std::exp(-2 * M_PI * M_PI * i2 * x) *
                            (5 * x - 4 * M_PI * M_PI * i2 * x * x - 1.0 / 12);
        if (IsMissing(term) || ErrorPending()) break;
        sum += term;
        if (std::fabs(term) <= kSmallestTerm) break;
    }
    return Clamped(tail - sum * (M_PI * M_PI / 3) / n);
}

double AndersonDarlingIntegrand(double w, double z, int j) {
    if (IsMissing(w) || IsMissing(z) || w < 0 || z < 0) return NA;
    const double m = 4.0 * j + 1, c = m * m * M_PI * M_PI / 8;
    // The factor e^(-w^2) is left out because the quadrature weights already contain it. The value
    // falls from e^(z/8) at w = 0 towards 1, so it stays below e for the z up to 8 that
    // AndersonDarlingCdf passes.
    return std::exp(z * c / (8 * (c + z * w * w)));
}

double AndersonDarlingIntegral(double z, int j) {
    if (IsMissing(z) || z < 0) return NA;
    if (j < 0) {
        if (!ErrorPending()) SetError(kErrorPositiveArgumentExpected);
        return NA;
    }
    const HermiteRule& rule = Hermite();
    double sum = 0;
    // Summing the positive nodes alone gives the integral from 0 to infinity. At z = 0 the
    // integrand is 1 and the sum is sqrt(pi) / 2, about 0.886.
    for (int i = 0; i < 50; ++i) sum += rule.weights[i] * AndersonDarlingIntegrand(rule.nodes[i], z, j);
    return sum;
}

double AndersonDarlingCdf(double z) {
    if (ErrorPending() || IsMissing(z) || z < 0) return NA;
    if (z == 0) return 0;
    if (z > 8) return 1;
    double sum = 0;
    for (int j = 0; j < kTermLimit; ++j) {
        const double m = 4.0 * j + 1, c = m * m * M_PI * M_PI / 8;
        // The gamma ratio is formed from logarithms because both parts grow too fast to be
        // computed separately. Dividing by sqrt(c) belongs to the substitution that gave the inner
        // integral its e^(-t^2) weight.
        const double term = (j % 2 ? -1.0 : 1.0) * std::exp(LogGamma(j + 0.5) - LogFactorial(j)) * m *
                            std::exp(-c / z) / std::sqrt(c) * AndersonDarlingIntegral(z, j);
        if (IsMissing(term) || ErrorPending()) break;
        sum += term;
        if (std::fabs(term) <= kSmallestTerm) return std::sqrt(2 / z) * sum;
        if (j == 999) break;
    }
    return TooManyTerms();
}

double LillieforsProbability(double d, double n) {
    if (ErrorPending()) return NA;
    double dd = d, m = n;
    // The formula is used for n up to 100; beyond that, d is rescaled and n held at 100. With n =
    // 400, d = 0.04 becomes about 0.0789.
    if (n > 100) {
        dd = d * std::pow(0.01 * n, 0.49);
        m = 100;
    }
    // The exponential is returned unclamped, so a small d can give a value above 1. With d = 0.09
    // and n = 100 the result is about 0.044.
    return std::exp(-7.01256 * dd * dd * (m + 2.78019) + 2.99587 * dd * std::sqrt(m + 2.78019) - 0.122119 +
                    0.974598 / std::sqrt(m) + 1.67997 / m);
}
