// Distribution functions far in both tails and at large shapes and degrees
// of freedom, where forming a probability as 1 minus its complement, or
// differencing the log-gammas of huge shapes, would lose the digits.
#include <gtest/gtest.h>

#include <functional>

#include "numerics/continuous/closed_form_distributions.h"
#include "numerics/discrete/discrete_distributions.h"
#include "numerics/sampling/sampling_distributions.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "numerics/special/beta_family.h"
#include "numerics/special/gamma_family.h"
#include "tests/numerics/reference_values.h"

namespace {

using DistributionTailsTest = DistributionTest;

struct TailCase {
    const char* call;
    std::function<double()> compute;
    double expected;
    double relative;
};

// The expected values are mpmath's at 30 digits (mp.dps = 30):
//   P(a, x)   gammainc(a, 0, x, regularized=True), and for a >= 1e4 the
//             integral quad(lambda t: exp((a-1)*log(t) - t - loggamma(a)), ...)
//             at mp.dps = 50 with breakpoints x -+ 1, 10, 60 sqrt(a);
//   Q(a, x)   gammainc(a, x, inf, regularized=True), or the same integral;
//   I_x(a, b) betainc(a, b, 0, x, regularized=True) (upper: betainc(a, b, x, 1)),
//             and for max(a, b) >= 1e3 the integral of
//             exp((a-1)*log(t) + (b-1)*log(1-t) - logbeta(a, b)) at mp.dps = 50
//             with breakpoints at the mode -+ 1, 3, 10, 30, 60 standard deviations;
//   F         I_w(d1/2, d2/2), w = d1 x / (d1 x + d2), or its upper tail;
//   extreme   -expm1(-exp(x)) and exp(-exp(x)).
// The wider allowances are for results whose condition number is large:
// near the centre of a distribution with a shape of 10^5 and more, a unit
// in the last place of x (or of the beta weight w = d2 / (d2 + d1 x), which
// the F distribution rounds before use) moves the probability by hundreds
// of units, and a probability of 1e-238 is exp of an exponent of -546,
// whose own rounding is 546 units of 2^-53.
const TailCase kTailCases[] = {
    // Shapes around 1000 and above (Poisson, gamma and chi-square with large
    // parameters): @cpoisson(1000, 1100), @cgamma(1100, 1, 1001), @cchisq(100500, 1e5).
    {"PoissonCdf(1000, 1100)", [] { return PoissonCdf(1000, 1100); }, 0.0011752305681365552962, 2e-14},
    {"GammaCdf(1100, 1, 1001)", [] { return GammaCdf(1100, 1, 1001); }, 0.9988247694318634447, 2e-15},
    {"ChiSquareCdf(100500, 1e5)", [] { return ChiSquareCdf(100500, 1e5, 0); }, 0.86814518839661622151, 2e-14},
    {"ChiSquareCdf(100500, 1e5, upper)", [] { return ChiSquareCdf(100500, 1e5, 1); }, 0.13185481160338377849, 5e-14},
    {"P(2000, 2000)", [] { return IncompleteGamma(2000, 2000); }, 0.50297354844420253466, 5e-15},
    {"Q(1e5, 1.01e5)", [] { return IncompleteGammaComplement(1e5, 1.01e5); }, 0.00080842151292559073247, 1e-13},
    {"P(1e5, 0.98e5)", [] { return IncompleteGamma(1e5, 0.98e5); }, 9.6908351581604864458e-11, 1e-13},
    {"P(5e6, 5e6 - 4000)", [] { return IncompleteGamma(5e6, 5e6 - 4000); }, 0.036792710391922616497, 1e-13},
    {"Q(5e6, 5e6 + 9000)", [] { return IncompleteGammaComplement(5e6, 5e6 + 9000); }, 0.000028772392232347937439, 1e-13},
    {"P(2e7, 2e7 - 1e4)", [] { return IncompleteGamma(2e7, 2e7 - 1e4); }, 0.012663895814131886883, 1e-13},
    {"Q(2e7, 2e7 + 2.5e4)", [] { return IncompleteGammaComplement(2e7, 2e7 + 2.5e4); }, 1.149047592663555347e-8, 1e-13},
    {"P(1e9, 1e9)", [] { return IncompleteGamma(1e9, 1e9); }, 0.50000420522087005696, 5e-15},
    {"Q(1e9, 1e9 + 2e5)", [] { return IncompleteGammaComplement(1e9, 1e9 + 2e5); }, 1.273198655320308472e-10, 1e-13},
    {"Q(1e14, 1e14 + 1e7)", [] { return IncompleteGammaComplement(1e14, 1e14 + 1e7); }, 0.15865525393145664813, 1e-13},
    {"P(1e14, 1e14 - 1e8)", [] { return IncompleteGamma(1e14, 1e14 - 1e8); }, 7.6195991064461094504e-24, 1e-13},
    {"ChiSquareCdf(2e14 + 2e7, 2e14, upper)", [] { return ChiSquareCdf(2e14 + 2e7, 2e14, 1); }, 0.15865525393145664813, 1e-13},
    // Far tails at small shapes.
    {"P(50, 10)", [] { return IncompleteGamma(50, 10); }, 1.8547268838697993006e-19, 5e-15},
    {"Q(50, 120)", [] { return IncompleteGammaComplement(50, 120); }, 1.6008226793344828707e-13, 5e-15},
    {"Q(0.5, 30)", [] { return IncompleteGammaComplement(0.5, 30); }, 9.4857375710738483885e-15, 5e-15},
    {"P(3, 1e-5)", [] { return IncompleteGamma(3, 1e-5); }, 1.6666541667166669368e-16, 5e-15},
    {"Q(12, 600)", [] { return IncompleteGammaComplement(12, 600); }, 2.4538111019311925365e-238, 2e-13},
    // F: a tiny statistic (1 minus an upper tail near 1 would cancel), both
    // degrees of freedom at a million and more, and the far upper tail.
    {"FDistCdf(1e-6, 5, 7)", [] { return FDistCdf(1e-6, 5, 7, 0); }, 4.6849764327348635036e-15, 5e-15},
    {"FDistCdf(1.001, 1e6, 1e6)", [] { return FDistCdf(1.001, 1e6, 1e6, 0); }, 0.69137445042890252804, 3e-13},
    {"FDistCdf(1.001, 1e6, 1e6, upper)", [] { return FDistCdf(1.001, 1e6, 1e6, 1); }, 0.30862554957109747196, 3e-13},
    {"FDistProb(1, 2e6, 3e6)", [] { return FDistProb(1, 2e6, 3e6); }, 0.49996566451330287166, 3e-13},
    {"FDistProb(1000, 5, 7)", [] { return FDistProb(1000, 5, 7); }, 7.9161430276318423484e-10, 1e-14},
    {"FDistCdf(1e-3, 2, 40)", [] { return FDistCdf(1e-3, 2, 40, 0); }, 0.00099947519244466955053, 5e-15},
    {"FDistProb(3, 4, 9)", [] { return FDistProb(3, 4, 9); }, 0.078876282690762998524, 5e-15},
    {"FDistCdf(0.99, 3e5, 2e5)", [] { return FDistCdf(0.99, 3e5, 2e5, 0); }, 0.0068907415794782983017, 1e-13},
    // The incomplete beta at large equal shapes in both tails, and with one
    // large shape.
    {"I(0.49, 1e4, 1e4)", [] { return IncompleteBeta(0.49, 1e4, 1e4, 0); }, 0.0023370593301101495056, 1e-13},
    {"I(0.52, 1e4, 1e4, upper)", [] { return IncompleteBeta(0.52, 1e4, 1e4, 1); }, 7.6107391134265217776e-9, 1e-13},
    {"I(1e-3, 0.5, 3e4, upper)", [] { return IncompleteBeta(1e-3, 0.5, 3e4, 1); }, 9.3445296320380761287e-15, 1e-13},
    {"I(0.999, 30, 2, upper)", [] { return IncompleteBeta(0.999, 30, 2, 1); }, 0.00045610371902168341258, 5e-15},
    // Extreme value (minimum): the lower tail is about e^x far out.
    {"ExtremeCdf(-40)", [] { return ExtremeCdf(-40); }, 4.2483542552915889863e-18, 5e-15},
    {"ExtremeCdf(-1e-3)", [] { return ExtremeCdf(-1e-3); }, 0.63175267944868414184, 5e-15},
    {"ExtremeUpperTail(3)", [] { return ExtremeUpperTail(3); }, 1.8921786948382926336e-9, 5e-15},
};

TEST_F(DistributionTailsTest, KeepTheirDigitsAgainstMpmath) {
    for (const TailCase& c : kTailCases) {
        ClearError();
        EXPECT_TRUE(CloseTo(c.compute(), c.expected, c.relative)) << c.call;
        EXPECT_EQ(ErrorCode(), 0) << c.call;
    }
}

}  // namespace
