// The normal family: Cody's erfc, Wichura's AS 241 quantile, the bivariate
// normal density and the lognormal distribution.
#include "numerics/special/normal_family.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numerics/random/rnd_gen.h"
#include "numerics/special/conventions.h"

namespace {

constexpr double kInvSqrt2Pi = 0.3989422804014327;

// Cody's CALERF tables: erf on [0, 0.46875], erfc on (0.46875, 4] and the
// asymptotic form on (4, 30].
constexpr double A[5] = {3.16112374387056560e00, 1.13864154151050156e02, 3.77485237685302021e02,
                         3.20937758913846947e03, 1.85777706184603153e-1};
constexpr double B[4] = {2.36012909523441209e01, 2.44024637934444173e02, 1.28261652607737228e03,
                         2.84423683343917062e03};
constexpr double C[9] = {5.64188496988670089e-1, 8.88314979438837594e00, 6.61191906371416295e01,
                         2.98635138197400131e02, 8.81952221241769090e02, 1.71204761263407058e03,
                         2.05107837782607147e03, 1.23033935479799725e03, 2.15311535474403846e-8};
constexpr double D[8] = {1.57449261107098347e01, 1.17693950891312499e02, 5.37181101862009858e02,
                         1.62138957456669019e03, 3.29079923573345963e03, 4.36261909014324716e03,
                         3.43936767414372164e03, 1.23033935480374942e03};
constexpr double P[6] = {3.05326634961232344e-1, 3.60344899949804439e-1, 1.25781726111229246e-1,
                         1.60837851487422766e-2, 6.58749161529837803e-4, 1.63153871373020978e-2};
constexpr double Q[5] = {2.56852019228982242e00, 1.87295284992346725e00, 5.27905102951428412e-1,
                         6.05183413124413191e-2, 2.33520497626869185e-3};

// exp(-s^2) for s = k / 16, k = 0 ... 480 (s up to 30, the last argument
// erfc does not round to 0), each the value std::exp gives, made once: the
// first of the two exponentials of GaussianFactor becomes a load.
constexpr int kSixteenths = 481;
const double* SquaredSixteenthExps() {
    static const auto table = [] {
        struct Table {
            double values[kSixteenths];
        } made{};
        for (int k = 0; k < kSixteenths; ++k) {
            const double s = k / 16.0;
            made.values[k] = std::exp(-s * s);
        }
        return made;
    }();
    return table.values;
}

// exp(-y^2) formed as exp(-s^2) exp(-(y - s)(y + s)) with s = y rounded down
// to sixteenths, which keeps the product accurate for large y; y lies in
// (0.46875, 30]. exp(-s^2) comes from the table: s = k / 16 exactly, so it is
// the number std::exp(-s * s) would give.
inline double GaussianFactor(double y, const double* sixteenthExps) {
    double s = std::floor(y * 16.0) / 16.0;
    double del = (y - s) * (y + s);
    return sixteenthExps[static_cast<int>(s * 16.0)] * std::exp(-del);
}

// erfc(x) for a number x (not NA), the one body of the scalar and the
// many-value forms.
inline double Erfc(double x, const double* sixteenthExps) {
    double y = std::fabs(x);
    double result;
    if (y <= 0.46875) {
        double ysq = y * y;
        double num = A[4] * ysq, den = ysq;
        for (int i = 0; i < 3; ++i) {
            num = (num + A[i]) * ysq;
            den = (den + B[i]) * ysq;
        }
        double erf = x * (num + A[3]) / (den + B[3]);
        return 1.0 - erf;
    }
    if (y <= 4.0) {
        double num = C[8] * y, den = y;
        for (int i = 0; i < 7; ++i) {
            num = (num + C[i]) * y;
            den = (den + D[i]) * y;
        }
        result = (num + C[7]) / (den + D[7]) * GaussianFactor(y, sixteenthExps);
    } else if (y <= 30.0) {
        double z = 1.0 / (y * y);
        double num = P[5] * z, den = z;
        for (int i = 0; i < 4; ++i) {
            num = (num + P[i]) * z;
            den = (den + Q[i]) * z;
        }
        double r = z * (num + P[4]) / (den + Q[4]);
        double invSqrtPi = 1.0 / std::sqrt(3.141592653589793);
        result = (invSqrtPi - r) / y * GaussianFactor(y, sixteenthExps);
    } else {
        result = 0.0;
    }
    return x < -0.46875 ? 2.0 - result : result;
}

// The many-value form works through batches of this many values in passes:
// the rational functions of the two inner ranges for every value, four
// values at a time, then the exponential only for the values of the middle
// range, gathered by index so that no branch depends on the data (on normal
// draws half the values lie on each side of 0.46875, and a branch on that
// would be mispredicted half the time).
constexpr int kBatch = 256;
constexpr int kLanes = 4;
using Lanes = double __attribute__((vector_size(8 * kLanes)));
using LaneBits = uint64_t __attribute__((vector_size(8 * kLanes)));

// erfc of n <= kBatch numbers, none NA, all with |x| <= 4: the same
// operations in the same order as Erfc, value by value (each lane of a
// vector operation is the scalar operation), so each result is the scalar
// one to the bit. Made for the processors with 256-bit vectors and for the
// rest.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void InnerErfcBatch(const double* x, double* out, int n, const double* sixteenthExps) {
    alignas(32) double xs[kBatch], y[kBatch], low[kBatch], ratio[kBatch];
    int middle[kBatch];
    // The last vector's lanes past n hold 0, whose results are not used.
    const int padded = (n + kLanes - 1) / kLanes * kLanes;
    std::copy_n(x, n, xs);
    std::fill(xs + n, xs + padded, 0.0);
    const LaneBits magnitude = {~0ull >> 1, ~0ull >> 1, ~0ull >> 1, ~0ull >> 1};
    for (int l = 0; l < padded; l += kLanes) {
        Lanes xl;
        std::memcpy(&xl, xs + l, sizeof xl);
        const Lanes yl = reinterpret_cast<Lanes>(reinterpret_cast<LaneBits>(xl) & magnitude);
        // |x| <= 0.46875: 1 - erf, kept for every value and replaced below
        // for those of the middle range.
        const Lanes ysq = yl * yl;
        Lanes num = A[4] * ysq, den = ysq;
        for (int i = 0; i < 3; ++i) {
            num = (num + A[i]) * ysq;
            den = (den + B[i]) * ysq;
        }
        const Lanes lowl = 1.0 - xl * (num + A[3]) / (den + B[3]);
        // 0.46875 < |x| <= 4.
        num = C[8] * yl;
        den = yl;
        for (int i = 0; i < 7; ++i) {
            num = (num + C[i]) * yl;
            den = (den + D[i]) * yl;
        }
        const Lanes ratiol = (num + C[7]) / (den + D[7]);
        std::memcpy(y + l, &yl, sizeof yl);
        std::memcpy(low + l, &lowl, sizeof lowl);
        std::memcpy(ratio + l, &ratiol, sizeof ratiol);
    }
    std::copy_n(low, n, out);
    int count = 0;
    for (int l = 0; l < n; ++l) {
        middle[count] = l;
        count += y[l] > 0.46875 ? 1 : 0;
    }
    for (int m = 0; m < count; ++m) {
        const int l = middle[m];
        const double result = ratio[l] * GaussianFactor(y[l], sixteenthExps);
        out[l] = xs[l] < -0.46875 ? 2.0 - result : result;
    }
}

// AS 241 (PPND16) tables: numerator of degree 7, then the denominator with
// constant term 1.
constexpr double kCentralTable[16] = {
    3.3871328727963666080e0, 1.3314166789178437745e+2, 1.9715909503065514427e+3, 1.3731693765509461125e+4,
    4.5921953931549871457e+4, 6.7265770927008700853e+4, 3.3430575583588128105e+4, 2.5090809287301226727e+3,
    1.0, 4.2313330701600911252e+1, 6.8718700749205790830e+2, 5.3941960214247511077e+3,
    2.1213794301586595867e+4, 3.9307895800092710610e+4, 2.8729085735721942674e+4, 5.2264952788528545610e+3};
constexpr double kIntermediateTable[16] = {
    1.42343711074968357734e0, 4.63033784615654529590e0, 5.76949722146069140550e0, 3.64784832476320460504e0,
    1.27045825245236838258e0, 2.41780725177450611770e-1, 2.27238449892691845833e-2, 7.74545014278341407640e-4,
    1.0, 2.05319162663775882187e0, 1.67638483018380384940e0, 6.89767334985100004550e-1,
    1.48103976427480074590e-1, 1.51986665636164571966e-2, 5.47593808499534494600e-4, 1.05075007164441684324e-9};
constexpr double kTailTable[16] = {
    6.65790464350110377720e0, 5.46378491116411436990e0, 1.78482653991729133580e0, 2.96560571828504891230e-1,
    2.65321895265761230930e-2, 1.24266094738807843860e-3, 2.71155556874348757815e-5, 2.01033439929228813265e-7,
    1.0, 5.99832206555887937690e-1, 1.36929880922735805310e-1, 1.48753612908506148525e-2,
    7.86869131145613259100e-4, 1.84631831751005468180e-5, 1.42151175831644588870e-7, 2.04426310338993978564e-15};

}  // namespace

double ComplementaryErrorFunction(double x) {
    if (IsMissing(x)) return NA;
    return Erfc(x, SquaredSixteenthExps());
}

double NormalDensity(double x) {
    if (IsMissing(x)) return NA;
    double t = -x * x / 2.0;
    if (t <= kExpUnderflowBound) return 0.0;
    return kInvSqrt2Pi * std::exp(t);
}

double NormalCdf(double x, int upper) {
    if (IsMissing(x)) return NA;
    static const double kInvSqrt2 = 1.0 / std::sqrt(2.0);
    double y = x * kInvSqrt2;
    return upper ? 0.5 * ComplementaryErrorFunction(y) : 0.5 * ComplementaryErrorFunction(-y);
}

void NormalCdfs(const double* x, double* out, int64_t n, int upper) {
    static const double kInvSqrt2 = 1.0 / std::sqrt(2.0);
    const double* sixteenthExps = SquaredSixteenthExps();
    const double sign = upper ? 1.0 : -1.0;
    for (int64_t first = 0; first < n; first += kBatch) {
        const int count = static_cast<int>(std::min<int64_t>(kBatch, n - first));
        // The erfc argument of each value as NormalCdf forms it: sign *
        // (x kInvSqrt2) is its y or -y, exactly. A batch with a value that
        // is NA or lies beyond 4 (past 5.6 standard deviations) is taken
        // value by value.
        double y[kBatch];
        bool inner = true;
        for (int l = 0; l < count; ++l) {
            y[l] = sign * (x[first + l] * kInvSqrt2);
            inner &= std::fabs(y[l]) <= 4.0;  // false for NA
        }
        if (!inner) {
            for (int l = 0; l < count; ++l) out[first + l] = NormalCdf(x[first + l], upper);
            continue;
        }
        InnerErfcBatch(y, out + first, count, sixteenthExps);
        for (int l = 0; l < count; ++l) out[first + l] = 0.5 * out[first + l];
    }
}

double RationalRatio(const double* table, double factor, double r) {
    double num = table[7], den = table[15];
    for (int k = 6; k >= 0; --k) {
        num = num * r + table[k];
        den = den * r + table[8 + k];
    }
    return factor * num / den;
}

double NormalQuantile(double p) {
    if (CheckProbabilityArg(p)) return NA;
    if (p == 0 || p == 1) return NA;
    double q = p - 0.5;
    if (std::fabs(q) <= 0.425) return RationalRatio(kCentralTable, q, 0.180625 - q * q);
    double r = q < 0 ? p : 1.0 - p;
    if (r <= 0) return NA;
    r = std::sqrt(-std::log(r));
    double result = r <= 5.0 ? RationalRatio(kIntermediateTable, 1.0, r - 1.6)
                             : RationalRatio(kTailTable, 1.0, r - 5.0);
    return q < 0 ? -result : result;
}

double BivariateNormalDensity(double x, double y, double rho) {
    if (IsMissing(x) || IsMissing(y) || IsMissing(rho)) return NA;
    if (rho <= -1 || rho >= 1) return NA;
    double d = 1.0 - rho * rho;
    return std::exp(-(x * x + y * y - 2.0 * rho * x * y) / (2.0 * d)) * 0.3183098861837907 * 0.5 / std::sqrt(d);
}

double NormalDensityDerivative(double x) {
    if (IsMissing(x)) return NA;
    return -x * NormalDensity(x);
}

double NormalDensitySecondDerivative(double x) {
    if (IsMissing(x)) return NA;
    double f = NormalDensity(x);
    return -(f - x * x * f);
}

double LognormalDensity(double x, double mu, double sigma) {
    if (IsMissing(x)) return NA;
    if (CheckPositiveArg(sigma)) return NA;
    if (IsMissing(mu)) return NA;
    if (x <= 0) return 0.0;
    double z = (std::log(x) - mu) / sigma;
    return kInvSqrt2Pi * std::exp(-z * z / 2.0) / (x * sigma);
}

double LognormalCdf(double x, double mu, double sigma) {
    if (IsMissing(x)) return NA;
    if (CheckPositiveArg(sigma)) return NA;
    if (IsMissing(mu)) return NA;
    if (x <= 0) return 0.0;
    return NormalCdf((std::log(x) - mu) / sigma, 0);
}

double LognormalQuantile(double p, double mu, double sigma) {
    if (CheckPositiveArg(sigma)) return NA;
    double z = NormalQuantile(p);
    if (IsMissing(z) || IsMissing(mu)) return NA;
    return CheckedExp(sigma * z + mu);
}

double LognormalDraw(double mu, double sigma) {
    double l = mu + sigma * CurrentRndGen().Normal();
    // An infinite mu or sigma is missing: NA, not an infinity or 0.
    return IsMissing(l) ? NA : CheckedExp(l);
}
