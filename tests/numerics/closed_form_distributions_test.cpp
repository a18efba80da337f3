// The closed-form continuous distributions and the generalized error
// distribution against R and mpmath, with their edge values and errors.
#include "numerics/continuous/closed_form_distributions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/numbers/na.h"
#include "numerics/random/rnd_gen.h"
#include "numerics/special/normal_family.h"
#include "tests/numerics/reference_values.h"

namespace {

using ClosedFormTest = DistributionTest;

// The calls run while the table is initialized, so each row already holds a finished value and the
// label is what identifies a failure. The rows also fix the argument order. The exponential takes
// the mean, not the rate: 1 - exp(-1.3/2.5) = 0.40548. Weibull and Pareto take the scale before
// the shape: 1 - (2/2.7)^3 = 0.59356.
TEST_F(ClosedFormTest, ValuesMatchTheReference) {
    // R: dexp/pexp/qexp with rate 1/2.5; plogis/dlogis/qlogis; dweibull/
    // pweibull/qweibull with shape 1.5 and scale 2; the extreme value for
    // minima as -expm1(-exp(x)) and exp(x - exp(x)); the Laplace closed
    // forms. mpmath: Pareto with scale 2 and shape 3.
    struct Row {
        const char* what;
        // The row with p = 1e-17 needs a quantile that never forms 1 - p, which rounds to exactly
        // 1 and would give 0. The expected value is 2 * (1e-17)^(2/3), about 9.28e-12.
        double actual, expected;
    } rows[] = {
        {"ExponentialDensity", ExponentialDensity(1.3, 2.5), 0.23780821918807776},
        {"ExponentialCdf", ExponentialCdf(1.3, 2.5), 0.40547945202980568},
        {"ExponentialQuantile", ExponentialQuantile(0.4, 2.5), 1.2770640594149767},
        {"LogisticCdf(-40)", LogisticCdf(-40), 4.2483542552915889e-18},
        {"LogisticCdf(-3)", LogisticCdf(-3), 0.047425873177566781},
        {"LogisticCdf(0.7)", LogisticCdf(0.7), 0.66818777216816616},
        {"LogisticCdf(25)", LogisticCdf(25), 0.999999999986112},
        {"LogisticDensity(-3)", LogisticDensity(-3), 0.045176659730912144},
        {"LogisticDensity(0.7)", LogisticDensity(0.7), 0.2217128732931091},
        {"LogisticQuantile", LogisticQuantile(0.3), -0.84729786038720356},
        {"WeibullCdf", WeibullCdf(1.7, 2.0, 1.5), 0.54326927222627808},
        {"WeibullDensity", WeibullDensity(1.7, 2.0, 1.5), 0.31581369372911733},
        {"WeibullQuantile", WeibullQuantile(0.3, 2.0, 1.5), 1.0058774298314368},
        {"WeibullQuantile tiny p", WeibullQuantile(1e-17, 2.0, 1.5), 9.2831776672255725e-12},
        {"ExtremeCdf(-3)", ExtremeCdf(-3), 0.048568007099546597},
        {"ExtremeCdf(0.4)", ExtremeCdf(0.4), 0.77503820645008159},
        {"ExtremeDensity(2)", ExtremeDensity(2), 0.0045662814201279153},
        {"ExtremeDensity(0.4)", ExtremeDensity(0.4), 0.33560355964344496},
        {"LaplaceCdf(-0.8)", LaplaceCdf(-0.8), 0.22466448205861078},
        {"LaplaceCdf(1.3)", LaplaceCdf(1.3), 0.86373410348299373},
        {"ParetoDensity", ParetoDensity(2.7, 2, 3), 0.45160234155814098},
        {"ParetoCdf", ParetoCdf(2.7, 2, 3), 0.59355789259767312},
        {"ParetoQuantile", ParetoQuantile(0.6, 2, 3), 2.7144176165949066},
    };
    // Logistic densities are formed as F - F^2, which cancels for large x.
    for (const Row& row : rows) EXPECT_TRUE(CloseTo(row.actual, row.expected, 2e-14)) << row.what;
    // Doubles just below 1 are about 1.1e-16 apart. Against a density of 1.39e-11 that is a
    // relative error near 8e-6, so the value cannot join the table with its 2e-14 and gets 1e-5
    // here.
    EXPECT_TRUE(CloseTo(LogisticDensity(25), 1.3887943864578269e-11, 1e-5));
}

// The round trip starts from p because both ends then lie in (0, 1) and one tolerance suits every
// distribution. The probabilities stay clear of 0 and 1, where several of these quantiles end in
// an error.
TEST_F(ClosedFormTest, QuantilesInvertTheirDistributionFunctions) {
    struct Case {
        const char* what;
        // Plain function pointers of one argument: the lambdas capture nothing and carry their
        // parameters as constants, so a new distribution must use the same constants in both of
        // its lambdas.
        double (*cdf)(double);
        double (*quantile)(double);
    } cases[] = {
        {"logistic", LogisticCdf, LogisticQuantile},
        {"Laplace", LaplaceCdf, LaplaceQuantile},
        {"extreme", ExtremeCdf, ExtremeQuantile},
        {"exponential", [](double x) { return ExponentialCdf(x, 0.7); }, [](double p) { return ExponentialQuantile(p, 0.7); }},
        {"Weibull", [](double x) { return WeibullCdf(x, 3, 0.6); }, [](double p) { return WeibullQuantile(p, 3, 0.6); }},
        {"Pareto", [](double x) { return ParetoCdf(x, 1.5, 2.2); }, [](double p) { return ParetoQuantile(p, 1.5, 2.2); }},
        {"uniform", [](double x) { return UniformCdf(x, -2, 5); }, [](double p) { return UniformQuantile(p, -2, 5); }},
        {"GED", [](double x) { return GEDCdf(x, 1.3); }, [](double p) { return GEDQuantile(p, 1.3); }},
    };
    for (const Case& c : cases)
        for (double p : {0.001, 0.2, 0.5, 0.77, 0.999})
            EXPECT_TRUE(CloseTo(c.cdf(c.quantile(p)), p, 1e-12)) << c.what << " " << p;
    // With shape 1 the Weibull is the exponential whose mean is the Weibull scale. Both sides are
    // -2.5 * log(0.7), about 0.8917.
    EXPECT_TRUE(CloseTo(WeibullQuantile(0.3, 2.5, 1), ExponentialQuantile(0.3, 2.5), 1e-15));
}

// These comparisons are exact because each result is a limit, a centre or a boundary that must
// come out without rounding. No code is cleared in between, so the last check covers all the calls
// above it.
TEST_F(ClosedFormTest, EdgeValues) {
    EXPECT_EQ(ExponentialDensity(0, 2), 0.5);
    EXPECT_EQ(ExponentialDensity(-1, 2), 0.0);
    EXPECT_EQ(ExponentialCdf(0, 2), 0.0);
    EXPECT_EQ(ExponentialQuantile(0, 2), 0.0);
    // exp overflows just above 709.78, so at 710 a form such as exp(x) / (1 + exp(x)) would be
    // infinity over infinity. The result must still be exactly 1.
    EXPECT_EQ(LogisticCdf(710), 1.0);
    EXPECT_EQ(LogisticQuantile(0.5), 0.0);
    EXPECT_EQ(LaplaceQuantile(0.5), 0.0);
    EXPECT_EQ(LaplaceCdf(0), 0.5);
    EXPECT_EQ(ExtremeDensity(710), 0.0);
    // The mathematical value is near 4.5e-309, below the smallest normal double. Exactly zero is
    // expected, not a subnormal number.
    EXPECT_EQ(ExtremeDensity(-710), 0.0);
    EXPECT_EQ(ExtremeUpperTail(710), 0.0);
    EXPECT_EQ(ExtremeDensityDerivative(710), 0.0);
    EXPECT_EQ(ParetoCdf(2, 2, 3), 0.0);
    // The Pareto support begins at the scale. One step below 2 the density must be 0, although the
    // formula 3 * 2^3 / x^4 is near 1.5 there.
    EXPECT_EQ(ParetoDensity(std::nextafter(2.0, 0.0), 2, 3), 0.0);
    EXPECT_EQ(UniformCdf(2, 0, 1), 1.0);
    EXPECT_EQ(UniformDensity(0.5, 0, 2), 0.5);
    EXPECT_EQ(GEDCdf(0, 1.7), 0.5);
    EXPECT_EQ(GEDQuantile(0.5, 1.7), 0.0);
    EXPECT_EQ(ErrorCode(), 0);
}

// The two codes for an infinite quantile are not interchangeable: some distributions report an
// overflow and others the logarithm of a non-positive number. The logistic at p = 1 is expected to
// be missing with code 0, so callers have to test the value and not only the code.
TEST_F(ClosedFormTest, ErrorsOfTheQuantilesAndParameters) {
    struct Case {
        const char* what;
        // The call is stored and not its result, so that it runs inside the loop, after the
        // pending code has been cleared.
        double (*call)();
        int code;
    } cases[] = {
        {"exponential p = 1", [] { return ExponentialQuantile(1, 2); }, kErrorMathOverflow},
        {"extreme p = 0", [] { return ExtremeQuantile(0); }, kErrorMathOverflow},
        {"extreme p = 1", [] { return ExtremeQuantile(1); }, kErrorMathOverflow},
        {"Weibull p = 1", [] { return WeibullQuantile(1, 2, 1.5); }, kErrorMathOverflow},
        {"logistic p = 0", [] { return LogisticQuantile(0); }, kErrorLogNonPositive},
        {"logistic p = 1", [] { return LogisticQuantile(1); }, 0},
        {"Laplace p = 0", [] { return LaplaceQuantile(0); }, kErrorLogNonPositive},
        {"Laplace p = 1", [] { return LaplaceQuantile(1); }, kErrorLogNonPositive},
        {"uniform bounds", [] { return UniformDensity(0.5, 1, 1); }, kErrorUniformLimits},
        {"uniform quantile bounds", [] { return UniformQuantile(0.5, 3, 1); }, kErrorUniformLimits},
        {"Weibull shape", [] { return WeibullCdf(1, 2, 0); }, kErrorPositiveArgumentExpected},
        {"Pareto scale", [] { return ParetoCdf(1, -2, 3); }, kErrorPositiveArgumentExpected},
        {"exponential probability", [] { return ExponentialQuantile(1.2, 2); }, kErrorProbabilityRange},
        {"GED shape", [] { return GEDDensity(1, 0); }, kErrorPositiveArgumentExpected},
        {"Cauchy scale", [] { return CauchyQuantile(0.3, 0, 0); }, kErrorPositiveArgumentExpected},
        {"missing", [] { return WeibullCdf(NA, 2, 1); }, 0},
    };
    for (const Case& c : cases) {
        // A code left by the previous case could survive, since not every check replaces a pending
        // one, and the comparison below would then see the wrong code.
        ClearError();
        EXPECT_TRUE(IsMissing(c.call())) << c.what;
        EXPECT_EQ(ErrorCode(), c.code) << c.what;
    }
    // The bounds error replaces a pending code.
    ClearError();
    SetError(kErrorProbabilityRange);
    // Only the code matters here, so the result is dropped. The lower bound 2 lies above the upper
    // bound 1.
    UniformCdf(0.5, 2, 1);
    EXPECT_EQ(ErrorCode(), kErrorUniformLimits);
}

TEST_F(ClosedFormTest, GeneralizedErrorDistribution) {
    // mpmath: the GED density, distribution function and log density with
    // shape r and unit variance; and the 0.9 quantile at r = 1.5.
    struct Row {
        // The row with shape 1 can be checked by hand. It is the Laplace density scaled to unit
        // variance, exp(-sqrt(2) * 1.2) / sqrt(2) = 0.12956.
        double x, r, density, cdf, logDensity;
    } rows[] = {
        {0.7, 1.5, 0.29850623300001868, 0.77912568747079313, -1.2089644652953974},
        {-1.2, 1.0, 0.12955757978367468, 0.091611043219153529, -2.0436298651276867},
        {2.5, 3, 0.0096948661464385454, 0.99803654606962703, -4.6361587968357926},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(CloseTo(GEDDensity(row.x, row.r), row.density, 1e-13)) << row.x;
        EXPECT_TRUE(CloseTo(GEDCdf(row.x, row.r), row.cdf, 1e-13)) << row.x;
        EXPECT_TRUE(CloseTo(LogGEDDensity(row.x, row.r), row.logDensity, 1e-13)) << row.x;
    }
    EXPECT_TRUE(CloseTo(GEDQuantile(0.9, 1.5), 1.2380202584527256, 1e-12));
    // Shape 2 is the standard normal.
    EXPECT_TRUE(CloseTo(GEDDensity(0.83, 2), NormalDensity(0.83), 1e-14));
}

TEST_F(ClosedFormTest, LinkKernelsAreTheDerivativesOfTheDensities) {
    // Central differences of the densities.
    const double h = 1e-5;
    // With h = 1e-5 the truncation error is of order h^2 = 1e-10 and the rounding error near 1e-16
    // / h = 1e-11, both well inside 1e-7. At x = 0 both first derivatives vanish, where a purely
    // relative tolerance would leave no room, hence the additional 1e-10.
    for (double x : {-2.5, -0.3, 0.0, 1.1, 3.0}) {
        double logisticSlope = (LogisticDensity(x + h) - LogisticDensity(x - h)) / (2 * h);
        EXPECT_TRUE(CloseTo(LogisticDensityDerivative(x), logisticSlope, 1e-7, 1e-10)) << x;
        // The second derivative is checked by differencing the first-derivative function, which
        // the line above has just compared with the density. Differencing the density twice would
        // divide rounding errors by h^2 and leave only about six digits.
        double logisticCurve = (LogisticDensityDerivative(x + h) - LogisticDensityDerivative(x - h)) / (2 * h);
        EXPECT_TRUE(CloseTo(LogisticDensitySecondDerivative(x), logisticCurve, 1e-7, 1e-10)) << x;
        double extremeSlope = (ExtremeDensity(x + h) - ExtremeDensity(x - h)) / (2 * h);
        EXPECT_TRUE(CloseTo(ExtremeDensityDerivative(x), extremeSlope, 1e-7, 1e-10)) << x;
        double extremeCurve = (ExtremeDensityDerivative(x + h) - ExtremeDensityDerivative(x - h)) / (2 * h);
        EXPECT_TRUE(CloseTo(ExtremeDensitySecondDerivative(x), extremeCurve, 1e-7, 1e-10)) << x;
        // The subtraction 1 - F carries an absolute error of about 1e-16, so the comparison allows
        // that much besides the relative tolerance.
        EXPECT_TRUE(CloseTo(LogisticUpperTail(x), 1 - LogisticCdf(x), 1e-15, 1e-16)) << x;
    }
    // At these arguments exp(|x|) is infinite, and the derivatives must fade to zero instead of
    // becoming infinity times zero.
    EXPECT_EQ(LogisticDensityDerivative(800), 0.0);
    EXPECT_EQ(LogisticDensitySecondDerivative(-800), 0.0);
}

// Each draw must equal the quantile of the next uniform number bit for bit, so the test replays
// the same stream once through the draws and once through the quantiles.
TEST_F(ClosedFormTest, DrawsAreQuantilesOfOneUniform) {
    SetRndGen(kRndGenLecuyer);
    struct Case {
        double (*draw)();
        double (*quantile)(double);
    } cases[] = {
        {[] { return ExponentialDraw(2); }, [](double u) { return ExponentialQuantile(u, 2); }},
        {LogisticDraw, LogisticQuantile},
        {LaplaceDraw, LaplaceQuantile},
        {ExtremeDraw, ExtremeQuantile},
        {[] { return WeibullDraw(2, 3); }, [](double u) { return WeibullQuantile(u, 2, 3); }},
        {[] { return ParetoDraw(1, 4); }, [](double u) { return ParetoQuantile(u, 1, 4); }},
        {[] { return UniformDraw(3, 8); }, [](double u) { return UniformQuantile(u, 3, 8); }},
        {[] { return CauchyDraw(1, 2); }, [](double u) { return CauchyQuantile(u, 1, 2); }},
        {[] { return GEDDraw(1.4); }, [](double u) { return GEDQuantile(u, 1.4); }},
    };
    for (const Case& c : cases) {
        CurrentRndGen().Seed(4242);
        // Two draws are taken to show that one draw consumes exactly one uniform number. If it
        // used two, the first comparison could still hold but the second would be out of step.
        double first = c.draw(), second = c.draw();
        // Seeding again with the same number rewinds the stream to the state before the first
        // draw.
        CurrentRndGen().Seed(4242);
        EXPECT_EQ(first, c.quantile(CurrentRndGen().Uniform()));
        EXPECT_EQ(second, c.quantile(CurrentRndGen().Uniform()));
    }
    // The selected generator outlives this test, so a fixed one is selected again for whatever
    // runs next.
    SetRndGen(kRndGenKnuth02);
}

}  // namespace
