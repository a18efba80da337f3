// Missing in, missing out: every routine gives NA for a missing or infinite
// argument and leaves no error code behind.
#include <gtest/gtest.h>

#include <limits>

#include "core/numbers/na.h"
#include "numerics/continuous/closed_form_distributions.h"
#include "numerics/discrete/discrete_distributions.h"
#include "numerics/sampling/sampling_distributions.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "numerics/special/beta_family.h"
#include "numerics/special/gamma_family.h"
#include "numerics/special/normal_family.h"
#include "tests/numerics/reference_values.h"

namespace {

using MissingValuesTest = DistributionTest;

// One table row: a routine reduced to a function of a single double, so that routines with one to
// four parameters can share one loop. The row fixes the other arguments at valid values, which
// means a missing result can only come from the argument under test. A row covers one argument
// position; checking another position of the same routine takes a row of its own.
struct Routine {
    // Used only in the failure messages, since a function pointer would not tell the reader which
    // routine failed.
    const char* name;
    // A plain function pointer, so the lambda in a row must capture nothing: the fixed arguments
    // are written as literals, and an output such as the z of ZStatProbability is a local of the
    // lambda. That output is dropped; only the returned value is tested.
    double (*call)(double missing);
};

// Each routine with the missing value in one argument and valid values in
// the others.
const Routine kRoutines[] = {
    {"ComplementaryErrorFunction", [](double m) { return ComplementaryErrorFunction(m); }},
    {"NormalDensity", [](double m) { return NormalDensity(m); }},
    {"NormalCdf", [](double m) { return NormalCdf(m, 0); }},
    {"NormalQuantile", [](double m) { return NormalQuantile(m); }},
    {"BivariateNormalDensity", [](double m) { return BivariateNormalDensity(0.5, m, 0.2); }},
    {"LognormalDensity", [](double m) { return LognormalDensity(1.0, m, 1.0); }},
    {"LognormalCdf", [](double m) { return LognormalCdf(m, 0.0, 1.0); }},
    {"LognormalQuantile", [](double m) { return LognormalQuantile(0.3, 0.0, m); }},
    {"LogGamma", [](double m) { return LogGamma(m); }},
    {"GammaFunction", [](double m) { return GammaFunction(m); }},
    {"Digamma", [](double m) { return Digamma(m); }},
    {"Trigamma", [](double m) { return Trigamma(m); }},
    {"IncompleteGamma", [](double m) { return IncompleteGamma(2.0, m); }},
    {"IncompleteGammaInverse", [](double m) { return IncompleteGammaInverse(m, 0.4); }},
    {"IncompleteGammaDerivative", [](double m) { return IncompleteGammaDerivative(2.0, m, 2); }},
    {"Factorial", [](double m) { return Factorial(m); }},
    {"Erf", [](double m) { return Erf(m); }},
    {"LogBetaFunction", [](double m) { return LogBetaFunction(m, 2.0); }},
    {"BetaFunction", [](double m) { return BetaFunction(2.0, m); }},
    {"IncompleteBeta", [](double m) { return IncompleteBeta(m, 2.0, 3.0, 0); }},
    {"IncompleteBetaInverse", [](double m) { return IncompleteBetaInverse(0.4, m, 3.0, nullptr); }},
    {"LogBinomialCoefficient", [](double m) { return LogBinomialCoefficient(m, 2.0); }},
    {"BetaCdfDerivative", [](double m) { return BetaCdfDerivative(0.3, 2.0, m, 2); }},
    {"TDistDensity", [](double m) { return TDistDensity(m, 4.0); }},
    {"TDistQuantile", [](double m) { return TDistQuantile(0.3, m); }},
    {"TDistCdf", [](double m) { return TDistCdf(m, 4.0, 0); }},
    {"TDistProb", [](double m) { return TDistProb(1.0, m); }},
    {"ZStatProbability", [](double m) { double z; return ZStatProbability(1.0, m, &z, 0); }},
    {"TStatProbability", [](double m) { double t; return TStatProbability(m, 1.0, 9.0, &t, 0); }},
    {"FDistDensity", [](double m) { return FDistDensity(m, 3.0, 4.0); }},
    {"FDistQuantile", [](double m) { return FDistQuantile(0.3, m, 4.0); }},
    {"FDistProb", [](double m) { return FDistProb(m, 3.0, 4.0); }},
    {"ChiSquareDensity", [](double m) { return ChiSquareDensity(m, 3.0); }},
    {"ChiSquareQuantile", [](double m) { return ChiSquareQuantile(m, 3.0); }},
    {"ChiSquareCdf", [](double m) { return ChiSquareCdf(m, 3.0, 0); }},
    {"GammaDensity", [](double m) { return GammaDensity(m, 2.0, 3.0); }},
    {"GammaCdf", [](double m) { return GammaCdf(m, 2.0, 3.0); }},
    {"GammaQuantile", [](double m) { return GammaQuantile(0.4, 2.0, m); }},
    {"BetaDensity", [](double m) { return BetaDensity(m, 2.0, 3.0); }},
    {"BetaQuantile", [](double m) { return BetaQuantile(m, 2.0, 3.0); }},
    {"ExponentialDensity", [](double m) { return ExponentialDensity(m, 2.0); }},
    {"ExponentialCdf", [](double m) { return ExponentialCdf(1.0, m); }},
    {"ExponentialQuantile", [](double m) { return ExponentialQuantile(m, 2.0); }},
    {"LogisticCdf", [](double m) { return LogisticCdf(m); }},
    {"LogisticQuantile", [](double m) { return LogisticQuantile(m); }},
    {"LaplaceDensity", [](double m) { return LaplaceDensity(m); }},
    {"LaplaceCdf", [](double m) { return LaplaceCdf(m); }},
    {"ExtremeCdf", [](double m) { return ExtremeCdf(m); }},
    {"ExtremeQuantile", [](double m) { return ExtremeQuantile(m); }},
    {"WeibullDensity", [](double m) { return WeibullDensity(m, 2.0, 1.5); }},
    {"WeibullQuantile", [](double m) { return WeibullQuantile(0.3, m, 1.5); }},
    {"ParetoDensity", [](double m) { return ParetoDensity(m, 1.0, 2.0); }},
    {"ParetoCdf", [](double m) { return ParetoCdf(2.0, 1.0, m); }},
    {"UniformDensity", [](double m) { return UniformDensity(0.5, m, 1.0); }},
    {"UniformCdf", [](double m) { return UniformCdf(m, 0.0, 1.0); }},
    {"GEDDensity", [](double m) { return GEDDensity(m, 1.5); }},
    {"GEDCdf", [](double m) { return GEDCdf(0.4, m); }},
    {"GEDQuantile", [](double m) { return GEDQuantile(m, 1.5); }},
    {"BinomialDensity", [](double m) { return BinomialDensity(m, 5.0, 0.3); }},
    {"BinomialCdf", [](double m) { return BinomialCdf(2.0, 5.0, m); }},
    {"BinomialQuantile", [](double m) { return BinomialQuantile(m, 5.0, 0.3); }},
    {"BinomialDraw", [](double m) { return BinomialDraw(m, 0.3); }},
    {"PoissonDensity", [](double m) { return PoissonDensity(m, 2.0); }},
    {"PoissonCdf", [](double m) { return PoissonCdf(3.0, m); }},
    {"PoissonQuantile", [](double m) { return PoissonQuantile(m, 2.0); }},
    {"PoissonDraw", [](double m) { return PoissonDraw(m); }},
    {"NegBinomialDensity", [](double m) { return NegBinomialDensity(m, 3.0, 0.4); }},
    {"NegBinomialCdf", [](double m) { return NegBinomialCdf(2.0, m, 0.4); }},
    {"NegBinomialQuantile", [](double m) { return NegBinomialQuantile(0.4, 3.0, m); }},
    {"NegBinomialDraw", [](double m) { return NegBinomialDraw(3.0, m); }},
    {"RandomInteger", [](double m) { return RandomInteger(m); }},
    {"ExponentialDraw", [](double m) { return ExponentialDraw(m); }},
    {"GammaDraw", [](double m) { return GammaDraw(m, 2.0); }},
};

// Runs each row with each of the three values and checks two things per call: the result is
// missing and the error code is still 0. The second check fixes an order inside the routines,
// because the missing test has to win over the range tests. NormalQuantile(1.5) reports
// kErrorProbabilityRange, yet an infinite probability must report nothing; LognormalQuantile with
// a third argument of 0 reports kErrorPositiveArgumentExpected, yet minus infinity there must not.
TEST_F(MissingValuesTest, MissingAndInfiniteArgumentsGiveNAWithoutACode) {
    // Infinities count as missing rather than as limits. ComplementaryErrorFunction(30.5) is 0 and
    // at -31 it is 2, but at plus or minus infinity NA is expected. Both signs are listed because
    // a routine that tests only one side would let the other reach its tail or range branch.
    const double missing[] = {NA, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const Routine& routine : kRoutines) {
        for (double m : missing) {
            // The fixture clears the code only around the whole test, so it is cleared again here.
            // Otherwise a code left by one call would also fail the later rows and hide which
            // routine set it.
            ClearError();
            // The call is made here, between the clearing and the reading of the code. An EXPECT,
            // not an ASSERT, lets the loop go on after a failure, so one run names every failing
            // pair of routine and value.
            EXPECT_TRUE(IsMissing(routine.call(m))) << routine.name << " with " << m;
            // Checked apart from the result, since a routine can return NA and still set a code,
            // as NormalQuantile does for 1.5.
            EXPECT_EQ(ErrorCode(), 0) << routine.name << " with " << m;
        }
    }
}

}  // namespace
