// The concrete distribution classes: parameters, names and checks, the
// evaluating operations over the special-function library, the moments and
// the score and Hessian terms of the log density.
#include "numerics/classes/dist_families.h"

#include <cmath>
#include <cstdio>

#include "core/text/current_error.h"
#include "numerics/continuous/closed_form_distributions.h"
#include "numerics/random/rnd_gen.h"
#include "numerics/sampling/sampling_distributions.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "numerics/special/conventions.h"
#include "numerics/special/gamma_family.h"
#include "numerics/special/normal_family.h"

namespace {

// The value prints to 12 significant digits, so a sigma of -1 reads "(sigma = -1)". The text goes
// through a 64-byte buffer, and snprintf would cut a longer one instead of overrunning it.
std::string Described(const char* name, double value) {
    char text[64];
    if (IsMissing(value)) std::snprintf(text, sizeof text, "(%s = NA)", name);
    else std::snprintf(text, sizeof text, "(%s = %.12g)", name, value);
    return text;
}

// Euler's constant from the derivative of the gamma function at 1.
double EulerGamma() { return -GammaDerivative(1.0); }

// The check inside a validity test leaves no error behind (one pending
// before it goes too).
bool PositiveQuietly(double x) {
    // The check returns nonzero for a rejected value, hence the inverted result. It is kept in a
    // local because the error it raises is cleared before the return.
    const bool bad = CheckPositiveArg(x);
    ClearError();
    return !bad;
}

}  // namespace

// --- normal ----------------------------------------------------------------

normal_dist::normal_dist(double mu, double sigma, int mark) : location_scale_dist(mu, sigma, mark) {}

// The names stand in parameter order, location first. The table is static, so the pointer stays
// usable after the call.
const char* const* normal_dist::ParamNames() const {
    static const char* const kNames[] = {"mu", "sigma"};
    return kNames;
}

std::string normal_dist::DescribeParams() const {
    if (IsMissing(location)) return Described("mu", location);
    // A negative sigma is as unusable as a missing one and is named too.
    if (IsMissing(scale) || scale < 0) return Described("sigma", scale);
    return "()";
}

// Standardize turns a missing or negative scale into NA, which is passed on before the library
// function is called.
double normal_dist::Cdf(double x) const {
    const double z = Standardize(x);
    return IsMissing(z) ? NA : NormalCdf(z, 0);
}

// The division by scale turns the density of z into the density of x, so the area stays 1: at x =
// mu with sigma 2 the result is 0.3989 / 2 = 0.1995.
double normal_dist::Density(double x) const {
    const double z = Standardize(x);
    return IsMissing(z) ? NA : NormalDensity(z) / scale;
}

double normal_dist::Quantile(double p) const { return location + NormalQuantile(p) * scale; }
// Although const, the method takes its variate from the current generator, so repeated calls give
// different values.
double normal_dist::Draw() const { return location + scale * CurrentRndGen().Normal(); }
// The log density is -z^2/2 plus a constant, and its derivative by z is -z.
double normal_dist::LogDensitySlope(double x) const { return -Standardize(x); }

// --- logistic --------------------------------------------------------------

const char* const* logistic_dist::ParamNames() const {
    static const char* const kNames[] = {"mu", "s"};
    return kNames;
}

// The parameter s is not the standard deviation: s = 1 gives a variance of pi^2/3, about 3.29.
double logistic_dist::GetVariance() const { return scale * scale * M_PI * M_PI / 3; }

double logistic_dist::Cdf(double x) const {
    const double z = Standardize(x);
    return IsMissing(z) ? NA : LogisticCdf(z);
}

double logistic_dist::Density(double x) const {
    const double z = Standardize(x);
    return IsMissing(z) ? NA : LogisticDensity(z) / scale;
}

double logistic_dist::Quantile(double p) const { return location + LogisticQuantile(p) * scale; }
double logistic_dist::Draw() const { return location + LogisticDraw() * scale; }
// The standard logistic density is F(1 - F), whose log has the slope 1 - 2F. The slope is 0 at the
// location and stays between -1 and 1, so distant observations have a bounded pull on the
// location.
double logistic_dist::LogDensitySlope(double x) const { return 1 - 2 * Cdf(x); }

// With c the log density slope and k = -dc/dz, the three terms are k, kz - c and kz^2 - 2zc - 1;
// here k = 2g. At z = 0, g is 0.25 and c is 0, giving 0.5, 0 and -1. A single observation can
// therefore contribute a negative scale term.
void logistic_dist::Curvatures(double z, double* ll, double* ls, double* ss) const {
    const double g = LogisticDensity(z), c = 1 - 2 * LogisticCdf(z);
    *ll = 2 * g;
    *ls = 2 * g * z - c;
    *ss = 2 * g * z * z - 2 * z * c - 1;
}

// --- exponential -----------------------------------------------------------

const char* const* exponential_dist::ParamNames() const {
    // The location prints as "a" and the scale as "mu". The scale is the mean distance above a,
    // not the mean of the distribution unless a is 0.
    static const char* const kNames[] = {"a", "mu"};
    return kNames;
}

// Solves 1 - exp(-(x - a)/mu) = 0.5 for x: a = 1 and mu = 2 give 1 + 2 * 0.693 = 2.386.
double exponential_dist::GetMedian() const { return location + scale * std::log(2.0); }
// The library function knows only a scale, so the location is taken off x here; the quantile and
// the draw add it back.
double exponential_dist::Cdf(double x) const { return ExponentialCdf(x - location, scale); }
double exponential_dist::Density(double x) const { return ExponentialDensity(x - location, scale); }
double exponential_dist::Quantile(double p) const { return location + ExponentialQuantile(p, scale); }
double exponential_dist::Draw() const { return location + ExponentialDraw(scale); }

// --- extreme value ---------------------------------------------------------

const char* const* extreme_min_dist::ParamNames() const {
    static const char* const kNames[] = {"m", "s"};
    return kNames;
}

// The long tail of the minimum form points left, so the mean lies below the location: m = 0 and s
// = 1 give -0.577.
double extreme_min_dist::GetMean() const { return location - EulerGamma() * scale; }
double extreme_min_dist::GetVariance() const { return scale * scale * M_PI * M_PI / 6; }
// The median solves exp(z) = ln 2, so z = ln(ln 2), about -0.367. The inner log is below 1, which
// makes the outer one negative and puts the median below the location.
double extreme_min_dist::GetMedian() const { return location + scale * std::log(std::log(2.0)); }

double extreme_min_dist::Cdf(double x) const {
    const double z = Standardize(x);
    return IsMissing(z) ? NA : ExtremeCdf(z);
}

double extreme_min_dist::Density(double x) const {
    const double z = Standardize(x);
    return IsMissing(z) ? NA : ExtremeDensity(z) / scale;
}

double extreme_min_dist::Quantile(double p) const { return location + ExtremeQuantile(p) * scale; }
double extreme_min_dist::Draw() const { return location + ExtremeDraw() * scale; }
// The log of the standard density is z - exp(z), hence this slope. It falls without bound as z
// grows, so large observations weigh heavily.
double extreme_min_dist::LogDensitySlope(double x) const { return 1 - std::exp(Standardize(x)); }

// The same scheme as for the logistic class, with slope 1 - e and k = e. At z = 0 the terms are 1,
// 0 and -1.
void extreme_min_dist::Curvatures(double z, double* ll, double* ls, double* ss) const {
    const double e = std::exp(z);
    *ll = e;
    *ls = e * (1 + z) - 1;
    *ss = z * z * e - 2 * z * (1 - e) - 1;
}

// Inverts the moment formulas: the variance s^2 pi^2/6 gives s0, and the mean then gives the
// location. A mean of 10 and an sd of 2 start at s0 = 1.559 and location 10 + 0.577 * 1.559 =
// 10.90. A fixed parameter keeps its given value.
void extreme_min_dist::StartFromMoments(double mean, double sd) {
    const double s0 = std::sqrt(6.0) * sd / M_PI;
    if (scaleEstimated) scale = s0;
    if (locationEstimated) location = mean + EulerGamma() * s0;
}

const char* const* extreme_max_dist::ParamNames() const {
    static const char* const kNames[] = {"m", "s"};
    return kNames;
}

double extreme_max_dist::GetMean() const { return location + EulerGamma() * scale; }
double extreme_max_dist::GetVariance() const { return scale * scale * M_PI * M_PI / 6; }
double extreme_max_dist::GetMedian() const { return location - scale * std::log(std::log(2.0)); }

// The maximum form is the mirror image of the minimum form: if X follows one, -X follows the
// other. The sign of z is turned and the tail swapped, so the same Extreme functions serve both
// classes.
double extreme_max_dist::Cdf(double x) const {
    const double z = Standardize(x);
    return IsMissing(z) ? NA : 1 - ExtremeCdf(-z);
}

// Reflection leaves the height of the density unchanged, so only z changes sign; the division by
// scale stays.
double extreme_max_dist::Density(double x) const {
    const double z = Standardize(x);
    return IsMissing(z) ? NA : ExtremeDensity(-z) / scale;
}

// Mirroring swaps the tails, so the p quantile comes from 1 - p with its sign turned. Changing
// only one of the two would break the match with Cdf.
double extreme_max_dist::Quantile(double p) const { return location - ExtremeQuantile(1 - p) * scale; }
double extreme_max_dist::Draw() const { return location - ExtremeDraw() * scale; }
// The log of the standard density is -z - exp(-z); here it is the small observations that give a
// large slope.
double extreme_max_dist::LogDensitySlope(double x) const { return std::exp(-Standardize(x)) - 1; }

// Here e is exp(-z), the slope is e - 1 and k is again e. Compared with the minimum form, the
// cross term changes sign when z does, while the other two terms keep their values.
void extreme_max_dist::Curvatures(double z, double* ll, double* ls, double* ss) const {
    const double e = std::exp(-z);
    *ll = e;
    *ls = 1 - e + z * e;
    *ss = z * z * e + 2 * z * (1 - e) - 1;
}

// The location lies below the mean in this family, so the Euler term is subtracted: a mean of 10
// and an sd of 2 start the location at 9.10.
void extreme_max_dist::StartFromMoments(double mean, double sd) {
    const double s0 = std::sqrt(6.0) * sd / M_PI;
    if (scaleEstimated) scale = s0;
    if (locationEstimated) location = mean - EulerGamma() * s0;
}

// --- Weibull ---------------------------------------------------------------

const char* const* weibull_dist::ParamNames() const {
    static const char* const kNames[] = {"m", "s", "a"};
    return kNames;
}

double weibull_dist::GetMean() const { return location + scale * GammaFunction(1 + 1 / shape); }

// The second moment about the location minus the square of the first. For shape 1 this is 2s^2 -
// s^2 = s^2, the exponential variance.
double weibull_dist::GetVariance() const {
    if (ErrorPending()) return NA;
    const double first = scale * GammaFunction(1 + 1 / shape);
    return scale * scale * GammaFunction(1 + 2 / shape) - first * first;
}

double weibull_dist::Cdf(double x) const { return WeibullCdf(x - location, scale, shape); }
double weibull_dist::Density(double x) const { return WeibullDensity(x - location, scale, shape); }
double weibull_dist::Quantile(double p) const { return location + WeibullQuantile(p, scale, shape); }
double weibull_dist::Draw() const { return location + WeibullDraw(scale, shape); }

// Derivatives of ln a - ln s + (a - 1) ln z - z^a. At z = 1 the scale term is 0 and the shape term
// 1/a. The location has no term here and gives NA. A negative i never matches, whatever the
// position getters return.
double weibull_dist::ScoreTerm(int i, double x) const {
    const double z = Standardize(x), a = shape, s = scale;
    if (IsMissing(z)) return NA;
    const double w = std::pow(z, a);
    if (i >= 0 && i == GetScaleIndex()) return -(a / s) * (1 - w);
    // The shape term needs ln z, so an observation at or below the location gives NA.
    if (i >= 0 && i == GetShapeIndex()) return z > 0 ? 1 / a + std::log(z) * (1 - w) : NA;
    return NA;
}

double weibull_dist::HessianTerm(int i, int j, double x) const {
    if (IsMissing(x)) return NA;
    // A non-positive x raises the error of the check, while a missing one gives NA quietly.
    if (CheckPositiveArg(x)) return NA;
    const double z = Standardize(x), a = shape, s = scale;
    if (IsMissing(z) || !(z > 0)) return NA;
    const double w = std::pow(z, a), lz = std::log(z);
    const int S = GetScaleIndex(), A = GetShapeIndex();
    if (i < 0 || j < 0) return NA;
    // These are minus the derivatives of the terms in ScoreTerm, so a change there must be carried
    // over here. At z = 1 they are a^2/s^2 for the scale, 0 for the pair and 1/a^2 for the shape.
    if (i == S && j == S) return (a * (w - 1) + a * a * w) / (s * s);
    if ((i == S && j == A) || (i == A && j == S)) return ((1 - w) - a * w * lz) / s;
    if (i == A && j == A) return 1 / (a * a) + w * lz * lz;
    return NA;
}

// --- gamma -----------------------------------------------------------------

const char* const* gamma_dist::ParamNames() const {
    static const char* const kNames[] = {"m", "s", "r"};
    return kNames;
}

double gamma_dist::GetVariance() const { return ErrorPending() ? NA : scale * scale * shape; }
double gamma_dist::Cdf(double x) const { return GammaCdf(x - location, scale, shape); }
double gamma_dist::Density(double x) const { return GammaDensity(x - location, scale, shape); }
double gamma_dist::Quantile(double p) const { return location + GammaQuantile(p, scale, shape); }
double gamma_dist::Draw() const { return location + GammaDraw(scale, shape); }

// The scale term is 0 where z equals r, that is at the mean m + s r. The shape term is ln z -
// Digamma(r), with the log written as a difference and therefore guarded against a non-positive
// argument.
double gamma_dist::ScoreTerm(int i, double x) const {
    const double z = Standardize(x), s = scale, r = shape;
    if (IsMissing(z)) return NA;
    if (i >= 0 && i == GetScaleIndex()) return (z - r) / s;
    if (i >= 0 && i == GetShapeIndex()) {
        if (!(x - location > 0) || !(s > 0)) return NA;
        return std::log(x - location) - std::log(s) - Digamma(r);
    }
    return NA;
}

double gamma_dist::HessianTerm(int i, int j, double x) const {
    const double z = Standardize(x), s = scale, r = shape;
    if (IsMissing(z) || i < 0 || j < 0) return NA;
    const int S = GetScaleIndex(), R = GetShapeIndex();
    // Depends on x and is negative for z below r/2; at z = r it is r/s^2. The pair term and the
    // shape term below are the same for every observation.
    if (i == S && j == S) return (2 * z - r) / (s * s);
    if ((i == S && j == R) || (i == R && j == S)) return 1 / s;
    if (i == R && j == R) return Trigamma(r);
    return NA;
}

// --- scaled-shifted t ------------------------------------------------------

const char* const* shiftedt_dist::ParamNames() const {
    static const char* const kNames[] = {"mu", "sigma", "v"};
    return kNames;
}

// The variance is finite only above 2 degrees of freedom, and sigma is not the standard deviation:
// sigma = 1 and v = 5 give 5/3.
double shiftedt_dist::GetVariance() const { return shape > 2 ? scale * scale * shape / (shape - 2) : NA; }
double shiftedt_dist::Cdf(double x) const { return TDistCdf((x - location) / scale, shape, 0); }
double shiftedt_dist::Density(double x) const { return TDistDensity((x - location) / scale, shape) / scale; }
double shiftedt_dist::Quantile(double p) const { return location + TDistQuantile(p, shape) * scale; }
double shiftedt_dist::Draw() const { return location + TDistDraw(shape) * scale; }

double shiftedt_dist::ScoreTerm(int i, double x) const {
    if (IsMissing(x) || i < 0) return NA;
    // q gathers the squared distance and v sigma^2, so no term divides by h: at x = mu the
    // location term is 0 and the scale term -1/sigma. Since q grows with h^2, the location term
    // fades for distant observations.
    const double v = shape, sigma = scale, h = x - location, q = h * h + v * sigma * sigma;
    if (i == GetLocationIndex()) return (v + 1) * h / q;
    if (i == GetScaleIndex()) return ((v + 1) * h * h / q - 1) / sigma;
    if (i == GetShapeIndex())
        return 0.5 * (Digamma((v + 1) / 2) - Digamma(v / 2) - 1 / v - std::log(q / (v * sigma * sigma)) +
                      (v + 1) * h * h / (v * q));
    return NA;
}

double shiftedt_dist::HessianTerm(int i, int j, double x) const {
    if (IsMissing(x) || i < 0 || j < 0) return NA;
    const double v = shape, sigma = scale, h = x - location, s2 = sigma * sigma, h2 = h * h;
    const double q = h2 + v * s2, q2 = q * q;
    const int L = GetLocationIndex(), S = GetScaleIndex(), V = GetShapeIndex();
    // Matches a pair in either order, which keeps the Hessian symmetric.
    auto is = [&](int a, int b) { return (i == a && j == b) || (i == b && j == a); };
    // Positive only while x lies within sqrt(v) sigma of the location; farther out an observation
    // contributes negative curvature.
    if (i == L && j == L) return (v + 1) * (v * s2 - h2) / q2;
    if (i == S && j == S) return ((v + 1) * h2 / q - 1) / s2 + 2 * v * (v + 1) * h2 / q2;
    if (i == V && j == V)
        return 0.25 * Trigamma(v / 2) - 0.25 * Trigamma((v + 1) / 2) - (h2 * (v - 1) / q + 1) / (2 * v * v) +
               (v + 1) * s2 * h2 / (2 * v * q2);
    if (is(L, S)) return 2 * v * (v + 1) * sigma * h / q2;
    if (is(L, V)) return h * (s2 - h2) / q2;
    if (is(S, V)) return h2 * (s2 - h2) / (sigma * q2);
    return NA;
}

// --- chi-square ------------------------------------------------------------

chisq_dist::chisq_dist(double degrees, int mark) : basic_dist(1, mark), nu(degrees), nuEstimated(IsMissing(degrees) ? 1 : 0) {
    // The check also clears any error pending before the construction.
    valid_ = chisq_dist::IsValid();
}

double chisq_dist::NotAParameter() { return NA; }

std::string chisq_dist::GetParamName(int i, int markFixed) const {
    std::string name = i == 0 ? "nu" : "<bad param>";
    if (markFixed && !nuEstimated) name += "*";
    return name;
}

std::string chisq_dist::DescribeParams() const {
    // The form !(nu > 0) also catches a NaN, which nu <= 0 would let through.
    if (IsMissing(nu) || !(nu > 0)) return Described("nu", nu);
    return "()";
}

int chisq_dist::IsValid() const { return PositiveQuietly(nu); }
double chisq_dist::Cdf(double x) const { return ChiSquareCdf(x, nu, 0); }
double chisq_dist::Density(double x) const { return ChiSquareDensity(x, nu); }
double chisq_dist::Quantile(double p) const { return ChiSquareQuantile(p, nu); }
double chisq_dist::Draw() const { return ChiSquareDraw(nu); }

void chisq_dist::EstimatedPositions(std::vector<int>* positions) const {
    positions->clear();
    if (nuEstimated) positions->push_back(0);
}

// A pending error or an empty vector leaves nu as it was, as does a nu that was given.
void chisq_dist::SetParamsFromCoefs(const std::vector<double>& coefficients) {
    if (ErrorPending()) return;
    if (nuEstimated && !coefficients.empty()) nu = coefficients[0];
}

// The x/2 part of the log density does not contain nu and drops out. The summed score is 0 where
// the mean of ln x equals ln 2 + Digamma(nu/2).
double chisq_dist::ScoreTerm(int i, double x) const {
    if (i != 0 || !nuEstimated) return NA;
    if (CheckPositiveArg(x) || CheckPositiveArg(nu)) return NA;
    return 0.5 * std::log(x) - 0.5 * std::log(2.0) - 0.5 * Digamma(nu / 2);
}

double chisq_dist::HessianTerm(int i, int j, double x) const {
    if (i != 0 || j != 0 || !nuEstimated) return NA;
    if (CheckPositiveArg(x) || CheckPositiveArg(nu)) return NA;
    // Free of x, so n observations sum to n times this value. It is positive, which makes the log
    // likelihood concave in nu. The observation is still checked above, so an unusable one gives
    // NA.
    return Trigamma(nu / 2) / 4;
}

// --- Pareto ----------------------------------------------------------------

pareto_dist::pareto_dist(double k, double a, int mark) : location_scale_base_dist(k, a, 2, mark) {
    valid_ = pareto_dist::IsValid();
}

std::string pareto_dist::GetParamName(int i, int markFixed) const {
    if (i < 0 || i > 1) return "<bad param>";
    std::string name = i == 0 ? "k" : "a";
    // The star needs a markFixed of exactly 1.
    if (markFixed == 1 && !(i == 0 ? locationEstimated : scaleEstimated)) name += "*";
    return name;
}

std::string pareto_dist::DescribeParams() const {
    // The base members hold the bound k in location and the exponent a in scale, so scale is no
    // scale here and z = (x - location)/scale has no meaning for this family.
    if (IsMissing(location) || !(location > 0)) return Described("k", location);
    if (IsMissing(scale) || !(scale > 0)) return Described("a", scale);
    return "()";
}

int pareto_dist::IsValid() const { return PositiveQuietly(location) && PositiveQuietly(scale); }

double pareto_dist::GetMean() const {
    if (CheckPositiveArg(scale)) return NA;
    // The mean is finite only for a > 1: k = 2 and a = 3 give 3 * 2 / 2 = 3.
    return scale > 1 ? scale * location / (scale - 1) : NA;
}

double pareto_dist::GetVariance() const {
    if (CheckPositiveArg(scale)) return NA;
    const double a = scale, k = location;
    // The variance needs a > 2: k = 2 and a = 3 give 3 * 4 / (4 * 1) = 3.
    return a > 2 ? a * k * k / ((a - 1) * (a - 1) * (a - 2)) : NA;
}

// Solves 1 - (k/x)^a = 0.5: k = 1 and a = 2 give 1.414.
double pareto_dist::GetMedian() const { return location * std::pow(2.0, 1 / scale); }
double pareto_dist::Cdf(double x) const { return ParetoCdf(x, location, scale); }
double pareto_dist::Density(double x) const { return ParetoDensity(x, location, scale); }
double pareto_dist::Quantile(double p) const { return ParetoQuantile(p, location, scale); }
double pareto_dist::Draw() const { return ParetoDraw(location, scale); }
// Fitted in closed form; the iteration never asks.
double pareto_dist::ScoreTerm(int, double) const { return NA; }

// --- uniform ---------------------------------------------------------------

uniform_dist::uniform_dist(double a, double b, int mark) : location_scale_base_dist(a, b, 2, mark) {
    valid_ = uniform_dist::IsValid();
}

std::string uniform_dist::GetParamName(int i, int markFixed) const {
    if (i < 0 || i > 1) return "<bad param>";
    std::string name = i == 0 ? "a" : "b";
    if (markFixed == 1 && !(i == 0 ? locationEstimated : scaleEstimated)) name += "*";
    return name;
}

std::string uniform_dist::DescribeParams() const {
    const double a = location, b = scale;
    // Bounds in the wrong order are reported under a: a = 3 and b = 1 give "(a = 3)". The test of
    // b below therefore fires only when a is given and b is missing.
    if (!(!IsMissing(a) && (IsMissing(b) || a < b))) return Described("a", a);
    if (!(!IsMissing(b) && (IsMissing(a) || b > a))) return Described("b", b);
    return "()";
}

// Equal bounds are unusable too, since the width must be positive.
int uniform_dist::IsValid() const { return !IsMissing(location) && !IsMissing(scale) && location < scale; }
double uniform_dist::Cdf(double x) const { return UniformCdf(x, location, scale); }
double uniform_dist::Density(double x) const { return UniformDensity(x, location, scale); }
double uniform_dist::Quantile(double p) const { return UniformQuantile(p, location, scale); }
double uniform_dist::Draw() const { return UniformDraw(location, scale); }
double uniform_dist::ScoreTerm(int, double) const { return NA; }

void uniform_dist::SetParamsFromCoefs(const std::vector<double>& coefficients) {
    if (ErrorPending() || coefficients.empty()) return;
    const int mask = GetEstimatedMask();
    if (mask & 1) location = coefficients[0];
    // The coefficients hold estimated parameters only, so a lone upper bound sits at position 0:
    // mask 2 with {7} sets b to 7. With both estimated it sits at position 1, and a vector of one
    // element then changes only a.
    if (mask == 2) scale = coefficients[0];
    if (mask == 3 && coefficients.size() > 1) scale = coefficients[1];
}
