// Normal and Student's t log densities of one observation with their
// analytic derivatives: closed forms for orders 1 and 2, a packed Cholesky
// factor for larger orders; and the digamma function of the t density.
#include "estimation/system/arch/arch_densities.h"

#include <cmath>
#include <limits>

#include "core/numbers/na.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/packed_factorisations.h"
#include "numerics/special/log_gamma_rational.h"

namespace {

// Evaluates the log density of one residual vector given its covariance and, on request,
// overwrites the inputs with the gradient. The two multivariate entry points hand orders 1 and 2
// to scalar routines and factor larger matrices in place. Each path gets the log determinant and
// the quadratic form first, then the value, and touches derivatives last, because the inputs and
// the outputs share the same storage. The t versions weight the normal gradient by a factor w and
// add slopes for nu and s, which need the digamma function at the end.
const double kLogTwoPi = std::log(2.0 * 3.141592653589793);

// ln(1 + z), by the two-term series below 1e-5.
double LogOnePlus(double z) { return std::fabs(z) < 1e-5 ? z - z * z / 2 : std::log(1.0 + z); }

// The terms of the t density that depend only on nu and the order n.
double StudentConstant(double nu, int n) {
    // The sum is minus twice the log of the constant, since callers multiply their total by -0.5.
    // For very large nu the two log gammas nearly cancel, so their limit is used: n ln nu less n
    // ln(nu/2) leaves n ln 2, and with n ln pi the result is the normal constant n ln(2 pi).
    double a = 0;
    if (nu <= n * 1e7)
        a += n * std::log(nu) + 2 * ArchLogGamma(nu / 2) - 2 * ArchLogGamma((nu + n) / 2);
    else
        a += n * LogTwo;
    return a + n * LogPi;
}

// Slope in nu of the sum in StudentConstant: each 2 ln Gamma(nu/2) term gives a plain digamma
// because the 2 cancels the inner one half.
double StudentConstantDerivative(double nu, int n) { return ArchDigamma(nu / 2) + n / nu - ArchDigamma((nu + n) / 2); }

// After the derivative of the quadratic form: D = -(Hinv - w v v'), halved
// on the diagonal, the packed-element convention of the derivatives.
void FinishCovarianceDerivative(PackedSymMatrix& h) {
    // On entry h must already hold Hinv - w v v'. The diagonal takes half the factor because h_ii
    // fills one position of the full matrix, while h_ij fills two.
    const int n = h.order;
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) *h.At(i, j) = (i == j ? -0.5 : -1.0) * *h.At(i, j);
}

}  // namespace

double LogDetFromCholesky(const PackedSymMatrix& l, int order) {
    double mantissa = 0;
    int exponent = 0;
    // The determinant comes back as mantissa times 2^exponent, so its log is the sum of two
    // moderate terms.
    PackedCholeskyDeterminant(&mantissa, &exponent, l, order);
    return std::log(mantissa) + exponent * LogTwo;
}

double NormalLogDensity2(double* e1, double* e2, double* h11, double* h21, double* h22, bool derivatives,
                         bool constants, double tol) {
    const double a = *h11, b = *h21, c = *h22, x = *e1, y = *e2;
    const double det = a * c - b * b;
    // With a > 0, a c > 0 forces c > 0, and the last test asks that one minus the squared
    // correlation exceed tol. The conditions are written negated so that a NaN, which fails each
    // comparison, also returns NA.
    if (!(a > 0) || !(a * c > 0) || !(det > tol * a * c)) return NA;
    // For H = (4, 2; 2, 9) and e = (2, 3), det is 32 and q = (36 - 24 + 36) / 32 = 1.5.
    const double q = (c * x * x - 2 * b * x * y + a * y * y) / det;
    double value = -0.5 * (std::log(det) + q);
    if (constants) value -= kLogTwoPi;
    if (derivatives && std::isfinite(value)) {
        const double g11 = c / det, g21 = -b / det, g22 = a / det;
        // p and r are the elements of H^-1 e, formed from the local copies because the pointers
        // are overwritten next. With H = (4, 2; 2, 9) and e = (2, 3) they are 0.375 and 0.25, so
        // dl/dh21 = 0.09375 + 0.0625 = 0.15625.
        const double p = g11 * x + g21 * y, r = g21 * x + g22 * y;
        *e1 = -p;
        *e2 = -r;
        *h11 = 0.5 * (p * p - g11);
        *h22 = 0.5 * (r * r - g22);
        *h21 = p * r - g21;
    }
    return value;
}

double MVNormalLogDensity(RealVector& e, PackedSymMatrix& h, bool derivatives, bool constants, double tol) {
    const int n = h.order;
    if (n == 1) return NormalLogDensity1(&e[0], h.data, derivatives, constants);
    if (n == 2) return NormalLogDensity2(&e[0], &e[1], h.At(0, 0), h.At(1, 0), h.At(1, 1), derivatives, constants, tol);
    // From here on h holds the Cholesky factor and e is transformed too, even when derivatives is
    // false. Callers that need their inputs again must keep copies; orders 1 and 2 leave them
    // intact in that case.
    if (PackedCholeskyWithTolerance(h, 0, false, tol) != 0) return NA;
    const double d = LogDetFromCholesky(h, -1);
    // Solving L u = e turns the quadratic form e' H^-1 e into the sum of squares u'u.
    PackedLowerSolve(e, h);
    const double q = e.SumOfSquares();
    const double value = -0.5 * (d + q + (constants ? n * kLogTwoPi : 0.0));
    if (derivatives && std::isfinite(value)) {
        // This solve needs the factor, so it must precede the inversion that replaces the factor
        // in h.
        PackedLowerTransposeSolve(e, h);  // e = v = H^-1 e
        PackedCholeskyInverse(h);
        h.RankOneUpdate(e, -1.0);
        FinishCovarianceDerivative(h);
        e.Scale(-1.0);
    }
    return value;
}

double StudentTLogDensity1(double* e, double* h, double* nu, double* s, bool derivatives, bool constants) {
    const double hv = *h, ev = *e, v = *nu, sv = *s;
    if (IsNA(v) || IsNA(sv) || IsNA(hv) || !(v > 0) || !(sv > 0) || hv < 0) return NA;
    // z is the squared standardised residual over nu: e = 2, h = 1, s = 0.5 and nu = 4 give z = 4
    // / 2 = 2.
    const double z = ev * ev / (hv * sv * v);
    const double l1 = LogOnePlus(z);
    double a = std::log(hv * sv) + (v + 1) * l1;
    if (constants) a += StudentConstant(v, 1);
    const double value = -0.5 * a;
    if (derivatives && std::isfinite(value)) {
        // The weight shrinks as the residual grows, which bounds the pull of outliers. With e = 2,
        // h = 1, s = 0.5 and nu = 4 it is 5 / (2 + 4) = 0.833, so dl/de is -1.667 where the normal
        // density would give -2.
        const double w = (v + 1) / (v * sv + ev * ev / hv);
        *e = -w * ev / hv;
        *h = -0.5 * (1 / hv - w * ev * ev / (hv * hv));
        *s = -0.5 * (1 / sv - w * v * z);
        *nu = -0.5 * (l1 - w * sv * z + (constants ? StudentConstantDerivative(v, 1) : 0.0));
    }
    return value;
}

double StudentTLogDensity2(double* e1, double* e2, double* h11, double* h21, double* h22, double* nu, double* s,
                           bool derivatives, bool constants, double tol) {
    const double a = *h11, b = *h21, c = *h22, x = *e1, y = *e2, v = *nu, sv = *s;
    const double det = a * c - b * b;
    if (!(a > 0) || !(a * c > 0) || !(det > tol * a * c) || IsNA(v) || IsNA(sv) || !(v > 0) || !(sv > 0)) return NA;
    const double q = (c * x * x - 2 * b * x * y + a * y * y) / det;
    const double z = q / (v * sv);
    const double l1 = LogOnePlus(z);
    double total = std::log(det) + (2 + v) * l1;
    // The scale matrix is s H, so its log determinant adds 2 ln s; at s = 1 that term is zero and
    // the logarithm is saved.
    if (sv != 1.0) total += 2 * std::log(sv);
    if (constants) total += StudentConstant(v, 2);
    const double value = -0.5 * total;
    if (derivatives && std::isfinite(value)) {
        // This equals (2 + nu) / (nu s (1 + z)); it multiplies the outer products in the gradient
        // but not the elements of the inverse.
        const double w = (2 + v) / (v * sv + q);
        const double g11 = c / det, g21 = -b / det, g22 = a / det;
        const double p = g11 * x + g21 * y, r = g21 * x + g22 * y;
        *e1 = -w * p;
        *e2 = -w * r;
        *h11 = 0.5 * (w * p * p - g11);
        *h22 = 0.5 * (w * r * r - g22);
        *h21 = w * p * r - g21;
        *s = -0.5 * (2 / sv - w * v * z);
        *nu = -0.5 * (l1 - w * sv * z + (constants ? StudentConstantDerivative(v, 2) : 0.0));
    }
    return value;
}

double MVStudentTLogDensity(RealVector& e, PackedSymMatrix& h, double* nu, double* s, bool derivatives,
                            bool constants, double tol) {
    const int n = h.order;
    if (n == 1) return StudentTLogDensity1(&e[0], h.data, nu, s, derivatives, constants);
    if (n == 2)
        return StudentTLogDensity2(&e[0], &e[1], h.At(0, 0), h.At(1, 0), h.At(1, 1), nu, s, derivatives, constants, tol);
    const double v = *nu, sv = *s;
    // Checked before the factorisation, so a bad nu or s leaves e and h unchanged.
    if (IsNA(v) || IsNA(sv) || !(v > 0) || !(sv > 0)) return NA;
    if (PackedCholeskyWithTolerance(h, 0, false, tol) != 0) return NA;
    const double d = LogDetFromCholesky(h, -1);
    PackedLowerSolve(e, h);
    const double q = e.SumOfSquares();
    const double z = q / (v * sv);
    const double l1 = LogOnePlus(z);
    double a = d + (n + v) * l1;
    if (sv != 1.0) a += n * std::log(sv);
    if (constants) a += StudentConstant(v, n);
    const double value = -0.5 * a;
    if (derivatives && std::isfinite(value)) {
        const double w = (n + v) / (v * sv + q);
        PackedLowerTransposeSolve(e, h);
        PackedCholeskyInverse(h);
        // The update needs the unweighted v = H^-1 e, so e is scaled by -w only afterwards;
        // scaling first would bring w squared into the outer product.
        h.RankOneUpdate(e, -w);
        FinishCovarianceDerivative(h);
        e.Scale(-w);
        *s = -0.5 * (n / sv - w * v * z);
        *nu = -0.5 * (l1 - w * sv * z + (constants ? StudentConstantDerivative(v, n) : 0.0));
    }
    return value;
}

// W. J. Cody's PSI on [0.5, 3] (the rational approximation about the
// positive root); above 3 the recurrence and the asymptotic series; the reflection psi(1 - x) = psi(x) +
// pi cot(pi x) below one half with the cotangent reduced to the first
// quadrant. Poles and |x| below 2.23e-308 give -inf for positive and +inf
// for non-positive arguments.
double ArchDigamma(double xx) {
    static const double p1[9] = {4.5104681245762934160e-03, 5.4932855833000385356e+00, 3.7646693175929276856e+02,
                                 7.9525490849151998065e+03, 7.1451595818951933210e+04, 3.0655976301987365674e+05,
                                 6.3606997788964458797e+05, 5.8041312783537569993e+05, 1.6585695029761022321e+05};
    static const double q1[8] = {9.6141654774222358525e+01, 2.6287715790581193330e+03, 2.9862497022250277920e+04,
                                 1.6206566091533671639e+05, 4.3487880712768329037e+05, 5.4256384537269993733e+05,
                                 2.4242185002017985252e+05, 6.4155223783576225996e-08};
    const double piOver4 = 7.8539816339744830962e-01, x01 = 187.0, x01d = 128.0, x02 = 6.9464496836234126266e-04;
    const double xmax1 = 4.5e15, xmin1 = 2.23e-308, xsmall = 5.8e-9, xlarge = 2.71e14;
    const double inf = std::numeric_limits<double>::infinity();
    if (IsNA(xx)) return NA;
    double x = xx;
    double w = std::fabs(x);
    double aug = 0;
    // Beyond 4.5e15, close to 2^52, a double has almost no fractional bits left, so the distance
    // to the nearest pole cannot be resolved.
    if (-x >= xmax1 || w < xmin1) return x > 0 ? -inf : inf;
    if (x < 0.5) {
        if (w <= xsmall) {
            // For tiny x, pi cot(pi x) is 1/x to working precision, which avoids the reduction
            // below.
            aug = -1 / x;
        } else {
            double sign = x < 0 ? piOver4 : -piOver4;
            // The cotangent has period 1 in x, so only the fraction matters. nq is its quarter, 0
            // to 3; odd quarters are mirrored so that z stays within 0 to pi/4, and the parity
            // tests pick the sign and tangent or cotangent. For x = 0.25, nq = 1, z = pi/4 and aug
            // = -pi.
            w -= std::trunc(w);
            int nq = static_cast<int>(w * 4);
            w = 4 * (w - nq * 0.25);
            int n = nq / 2;
            if (n + n != nq) w = 1 - w;
            const double z = piOver4 * w;
            int m = n / 2;
            if (m + m != n) sign = -sign;
            n = (nq + 1) / 2;
            m = n / 2;
            m += m;
            if (m == n) {
                // A zero angle in the cotangent branch means x is a whole number, hence a pole; x
                // = -2 arrives here.
                if (z == 0) return x > 0 ? -inf : inf;
                aug = sign * ((std::cos(z) / std::sin(z)) * 4);
            } else {
                aug = sign * ((std::sin(z) / std::cos(z)) * 4);
            }
        }
        // The argument is now at least 0.5, and aug carries the reflection term to whichever
        // return follows.
        x = 1 - x;
    }
    if (x <= 3) {
        double den = x, upper = p1[0] * x;
        for (int i = 0; i < 7; ++i) {
            den = (den + q1[i]) * x;
            upper = (upper + p1[i + 1]) * x;
        }
        den = (upper + p1[8]) / (den + q1[7]);
        // The root, about 1.461632, is subtracted in two parts, the first being the exact fraction
        // 187/128, so that digits survive when x lies close to it. The polynomials above must have
        // used x before this change.
        x = (x - x01 / x01d) - x02;
        return den * x + aug;
    }
    // Above 3: the recurrence up to 10 and the asymptotic series
    // ln x - 1/(2x) - sum B_2k / (2k x^2k) through x^-14.
    while (x < 10) {
        // Uses psi(x) = psi(x + 1) - 1/x; x = 3.5 takes seven steps to reach 10.5, where the
        // series is accurate.
        aug -= 1 / x;
        x += 1;
    }
    // Above this limit 0.5/x is below half a unit in the last place of ln x, so the logarithm
    // alone suffices.
    if (x < xlarge) {
        const double w2 = 1 / (x * x);
        const double series =
            w2 * (1.0 / 12 - w2 * (1.0 / 120 - w2 * (1.0 / 252 - w2 * (1.0 / 240 - w2 * (1.0 / 132 - w2 * (691.0 / 32760 - w2 / 12))))));
        aug -= 0.5 / x + series;
    }
    return aug + std::log(x);
}
