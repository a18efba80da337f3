// The function-code dispatch of the distribution and special functions:
// which function each code of the command language calls, with which of the
// user's arguments in which place.
#include "numerics/dispatch/distribution_dispatch.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/numbers/checked_math.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "numerics/continuous/closed_form_distributions.h"
#include "numerics/discrete/discrete_distributions.h"
#include "numerics/random/rnd_gen.h"
#include "numerics/sampling/sampling_distributions.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "numerics/special/beta_family.h"
#include "numerics/special/bessel_functions.h"
#include "numerics/special/bivariate_normal.h"
#include "numerics/special/gamma_family.h"
#include "numerics/special/normal_family.h"

namespace {

// Shared default of the entry points for zero to three arguments: it sets the error and returns NA
// in one expression, so a switch can end in it. Code 999 gives the detail text
// "distribution(999)".
double UnknownCode(int code) {
    std::string detail = "distribution(" + std::to_string(code) + ")";
    SetErrorWithChars(kErrorBadDistribution, "", detail.c_str());
    return NA;
}

// The elementary functions keep NA without asking the C library.
double Elementary(double (*function)(double), double x) { return IsMissing(x) ? NA : function(x); }

// Halves go away from zero: 2.5 becomes floor(3.0) = 3 and -2.5 becomes ceil(-3.0) = -3. One
// floor(x + 0.5) for both signs would turn -2.5 into -2.
double Round(double x) {
    if (IsMissing(x)) return NA;
    return x >= 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
}

// Arc sine and cosine outside [-1, 1], NA included, are out of range.
double ArcInRange(double (*function)(double), double x) {
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused here
    // and does not reach the function.
    if (!(x >= -1 && x <= 1)) {
        SetError(kErrorArgumentOutOfRange);
        return NA;
    }
    return function(x);
}

// The missing test comes before the sign test, so NA passes through without an error, while zero
// and negative numbers set one.
double Log(double x, bool decimal) {
    if (IsMissing(x)) return NA;
    if (!(x > 0)) {
        SetError(kErrorLogNonPositive);
        return NA;
    }
    // The decimal logarithm is a quotient of natural logarithms. std::log10 can differ from it in
    // the last bit, so swapping it in may change results.
    return decimal ? std::log(x) / std::log(10.0) : std::log(x);
}

// The square root refuses a negative argument and NA alike.
double SquareRoot(double x) {
    // Zero passes and gives zero; the negated comparison also catches a NaN, which x < 0 would let
    // through.
    if (!(x >= 0)) {
        SetError(kErrorLogOrSqrtOfNegative);
        return NA;
    }
    return std::sqrt(x);
}

// The logarithm of x to base y.
double LogToBase(double x, double y) {
    // Only two missing arguments give NA without an error; with one missing, the range tests below
    // decide.
    if (IsMissing(x) && IsMissing(y)) return NA;
    if (!(x > 0)) {
        SetError(kErrorLogNonPositive);
        return NA;
    }
    // A base of 1 would divide by ln 1 = 0. Bases between 0 and 1 are refused as well, so 0.5 sets
    // the error.
    if (!(y > 1)) {
        SetErrorWithChars(kErrorInvalidArgument, "", "for base of logarithm");
        return NA;
    }
    return std::log(x) / std::log(y);
}

}  // namespace

// Where two codes share a line they are synonyms, and both must stay. The draws advance the
// process-wide generator, so repeated calls give successive values of one sequence.
double DistributionFunction0(int code) {
    switch (code) {
    case 1319: case 628: return CurrentRndGen().Uniform();
    case 1313: case 616: return CurrentRndGen().Normal();
    // Draw by inversion: a uniform deviate is taken as the probability and the quantile function
    // turns it into a value.
    case 1305: case 607: return ExtremeQuantile(CurrentRndGen().Uniform());
    case 1309: case 612: return LaplaceDraw();
    case 1310: case 613: return LogisticDraw();
    // The step through uint32_t keeps the result from being negative: a count with all 32 bits set
    // reads as 4294967295, not -1.
    case 1601: return static_cast<double>(static_cast<uint32_t>(ErrorLog::Count()));
    default: return UnknownCode(code);
    }
}

// Elementary functions get their NA test here, inline or through a helper; distribution and
// special functions receive x as it stands and deal with NA themselves.
double DistributionFunction1(int code, double x) {
    switch (code) {
    case 700: return IsMissing(x) ? NA : std::fabs(x);
    // The lambda picks the double version of the overloaded std::acos and gives it the plain
    // function pointer type the helper takes.
    case 701: return ArcInRange([](double v) { return std::acos(v); }, x);
    case 702: return ArcInRange([](double v) { return std::asin(v); }, x);
    case 703: return Elementary(CheckedAtan, x);
    case 715: return Elementary([](double v) { return std::ceil(v); }, x);
    case 717: return Elementary(CheckedCos, x);
    case 724: return ExtremeCdf(x);
    case 728: return LaplaceCdf(x);
    case 729: return LogisticCdf(x);
    case 732: return NormalCdf(x, 0);
    case 742: return ExtremeDensity(x);
    case 747: return Digamma(x);
    case 748: return LaplaceDensity(x);
    case 749: return LogisticDensity(x);
    case 752: return NormalDensity(x);
    case 758: return Erf(x);
    case 759: return Erfc(x);
    case 760: return Elementary(CheckedExp, x);
    case 762: return Factorial(x);
    case 763: return LogFactorial(x);
    case 764: return Elementary([](double v) { return std::floor(v); }, x);
    case 765: return GammaFunction(x);
    case 766: return LogGamma(x);
    case 767: return GammaDerivative(x);
    case 771: return Log(x, false);
    case 773: return Log(x, true);
    case 780: return ExtremeQuantile(x);
    case 784: return LaplaceQuantile(x);
    case 785: return LogisticQuantile(x);
    case 788: return NormalQuantile(x);
    case 794: return Round(x);
    case 796: return Elementary(CheckedSin, x);
    case 797: return SquareRoot(x);
    case 799: return Elementary(CheckedTan, x);
    case 800: return Trigamma(x);
    // Also a draw by inversion: the uniform stands in the probability place and the user's x in
    // the second place, where code 778 puts y.
    case 1303: case 602: return ChiSquareQuantile(CurrentRndGen().Uniform(), x);
    case 1304: case 605: return ExponentialDraw(x);
    case 1308: case 610: return GEDDraw(x);
    case 1315: case 618: return PoissonDraw(x);
    case 1316: case 619: return RandomInteger(x);
    case 1317: case 626: return TDistDraw(x);
    case 1550: return IsMissing(x) ? NA : -x;
    default: return UnknownCode(code);
    }
}

// For the cdf, density and quantile codes x is the point or probability and y the parameter; the
// draws from 1301 on have no point, so x and y are both parameters.
double DistributionFunction2(int code, double x, double y) {
    switch (code) {
    case 706: return BetaFunction(x, y);
    case 708: return LogBetaFunction(x, y);
    case 713: return BinomialCoefficient(x, y);
    case 714: return LogBinomialCoefficient(x, y);
    case 716: return ChiSquareProb(x, y);
    case 722: return ChiSquareCdf(x, y, 0);
    case 723: return ExponentialCdf(x, y);
    case 727: return GEDCdf(x, y);
    case 734: return PoissonCdf(x, y);
    case 735: return TDistCdf(x, y, 0);
    case 740: return ChiSquareDensity(x, y);
    case 741: return ExponentialDensity(x, y);
    case 745: return GEDDensity(x, y);
    case 746: return LogGEDDensity(x, y);
    case 754: return PoissonDensity(x, y);
    case 755: return TDistDensity(x, y);
    // The second argument is the shape.
    case 768: return IncompleteGamma(y, x);
    // Swapped in the same way as 768, so the two stay inverse to each other for the same user
    // order of arguments.
    case 770: return IncompleteGammaInverse(y, x);
    case 772: return LogToBase(x, y);
    // The remainder takes the sign of x, not of y: -7 and 3 give -1. A zero y gives NaN.
    case 774: return IsMissing(x) || IsMissing(y) ? NA : std::fmod(x, y);
    case 775: return IsMissing(x) || IsMissing(y) ? NA : CheckedPow(x, y);
    case 778: return ChiSquareQuantile(x, y);
    case 779: return ExponentialQuantile(x, y);
    case 783: return GEDQuantile(x, y);
    case 790: return PoissonQuantile(x, y);
    case 791: return TDistQuantile(x, y);
    case 798: return TDistProb(x, y);
    case 1301: case 600: return BetaDraw(x, y);
    case 1302: case 601: return BinomialDraw(x, y);
    case 1306: case 608: return FDistDraw(x, y);
    case 1307: case 609: return GammaDraw(x, y);
    case 1311: case 614: return LognormalDraw(x, y);
    case 1312: case 615: return NegBinomialDraw(x, y);
    case 1314: case 617: return ParetoDraw(x, y);
    case 1318: case 627: return UniformDraw(x, y);
    case 1320: case 629: return WeibullDraw(x, y);
    default: return UnknownCode(code);
    }
}

// For most codes x is the point or probability and y and z are the parameters in the callee's
// order; the binomial codes take y as the trials and z as the success probability.
double DistributionFunction3(int code, double x, double y, double z) {
    switch (code) {
    // The user's second argument goes first. Any nonzero z switches the flag on, 0.5 and -1
    // included, so a missing z must be caught before the comparison.
    case 704: return IsMissing(z) ? NA : BesselI(y, x, z != 0);
    case 705: return IsMissing(z) ? NA : BesselK(y, x, z != 0);
    // The whole number handed on is z cut toward zero, not rounded: 1.9 gives 1.
    case 707: return BetaDerivative(x, y, static_cast<int>(std::trunc(z)));
    case 709: return LogBetaDerivative(x, y, static_cast<int>(std::trunc(z)));
    case 710: return IncompleteBeta(x, y, z, 0);
    case 712: return IncompleteBetaInverse(x, y, z, nullptr);
    case 718: return BinomialCdf(x, y, z);
    case 719: return BetaCdf(x, y, z);
    case 720: return BivariateNormalCdf(x, y, z);
    case 721: return BivariateNormalDensity(x, y, z);
    // The complement of what code 761 returns. Once that probability falls below about 1e-16 this
    // difference is exactly 1, so small upper tails keep their digits only through 761.
    case 725: return 1 - FDistProb(x, y, z);
    case 726: return GammaCdf(x, y, z);
    case 730: return LognormalCdf(x, y, z);
    case 731: return NegBinomialCdf(x, y, z);
    case 733: return ParetoCdf(x, y, z);
    case 736: return UniformCdf(x, y, z);
    case 737: return WeibullCdf(x, y, z);
    case 738: return BetaDensity(x, y, z);
    case 739: return BinomialDensity(x, y, z);
    case 743: return FDistDensity(x, y, z);
    case 744: return GammaDensity(x, y, z);
    case 750: return LognormalDensity(x, y, z);
    case 751: return NegBinomialDensity(x, y, z);
    case 753: return ParetoDensity(x, y, z);
    case 756: return UniformDensity(x, y, z);
    case 757: return WeibullDensity(x, y, z);
    case 761: return FDistProb(x, y, z);
    // The shape y goes first here too, as in 768 and 770; z is cut to a whole number as in 707.
    case 769: return IncompleteGammaDerivative(y, x, static_cast<int>(std::trunc(z)));
    case 776: return BetaQuantile(x, y, z);
    case 777: return BinomialQuantile(x, y, z);
    case 781: return FDistQuantile(x, y, z);
    case 782: return GammaQuantile(x, y, z);
    case 786: return LognormalQuantile(x, y, z);
    case 787: return NegBinomialQuantile(x, y, z);
    case 789: return ParetoQuantile(x, y, z);
    case 792: return UniformQuantile(x, y, z);
    case 793: return WeibullQuantile(x, y, z);
    default: return UnknownCode(code);
    }
}

// With a single valid code a test replaces the switch. The detail text is built here and has no
// parentheses: code 712 gives "distribution 712".
double DistributionFunction4(int code, double x, double y, double z, double w) {
    if (code != 711) {
        std::string detail = "distribution " + std::to_string(code);
        SetErrorWithChars(kErrorBadDistribution, "", detail.c_str());
        return NA;
    }
    return BetaCdfDerivative(x, y, z, static_cast<int>(std::trunc(w)));
}
