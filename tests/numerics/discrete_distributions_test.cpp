// The binomial, Poisson and negative binomial distributions against R, the
// integer quantile search, the draws and their refusals.
#include "numerics/discrete/discrete_distributions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/numbers/na.h"
#include "numerics/random/rnd_gen.h"
#include "tests/numerics/reference_values.h"

namespace {

using DiscreteTest = DistributionTest;

TEST_F(DiscreteTest, MassAndDistributionFunctionsMatchTheReference) {
    // R: dbinom/pbinom(x, n, p), dpois/ppois(x, m), dnbinom/pnbinom(x,
    // size = n, prob = p).
    struct Row {
        const char* what;
        // Three arguments fit the two-parameter distributions. The Poisson rows wrap their
        // functions in lambdas that ignore the last one, which the table fills with 0.
        double (*mass)(double, double, double);
        double (*cdf)(double, double, double);
        double x, p1, p2, expectedMass, expectedCdf;
    } rows[] = {
        {"binomial", BinomialDensity, BinomialCdf, 2, 5, 0.5, 0.31249999999999994, 0.5},
        {"binomial", BinomialDensity, BinomialCdf, 7, 20, 0.3, 0.16426198521723651, 0.77227179741816054},
        {"binomial", BinomialDensity, BinomialCdf, 0, 12, 0.1, 0.28242953648100005, 0.28242953648100017},
        {"binomial", BinomialDensity, BinomialCdf, 150, 400, 0.37, 0.040302347635040682, 0.60374074934194755},
        {"binomial", BinomialDensity, BinomialCdf, 3, 1000, 0.001, 0.061282509389840631, 0.9810731665496395},
        {"Poisson", [](double x, double m, double) { return PoissonDensity(x, m); },
         [](double x, double m, double) { return PoissonCdf(x, m); }, 0, 2, 0, 0.1353352832366127, 0.1353352832366127},
        {"Poisson", [](double x, double m, double) { return PoissonDensity(x, m); },
         [](double x, double m, double) { return PoissonCdf(x, m); }, 1, 2, 0, 0.2706705664732254, 0.40600584970983811},
        {"Poisson", [](double x, double m, double) { return PoissonDensity(x, m); },
         [](double x, double m, double) { return PoissonCdf(x, m); }, 4, 3.5, 0, 0.18881228540881964, 0.72544495330960468},
        {"Poisson", [](double x, double m, double) { return PoissonDensity(x, m); },
         [](double x, double m, double) { return PoissonCdf(x, m); }, 40, 25.3, 0, 0.0016808361762730407, 0.99750206854012491},
        {"Poisson", [](double x, double m, double) { return PoissonDensity(x, m); },
         [](double x, double m, double) { return PoissonCdf(x, m); }, 900, 1000, 0, 7.5169543521259532e-05, 0.0006977673277963072},
        {"negative binomial", NegBinomialDensity, NegBinomialCdf, 0, 3, 0.4, 0.064000000000000015, 0.064000000000000029},
        {"negative binomial", NegBinomialDensity, NegBinomialCdf, 5, 3, 0.4, 0.10450943999999998, 0.68460544000000012},
        {"negative binomial", NegBinomialDensity, NegBinomialCdf, 12, 2.5, 0.7, 7.9012266672964938e-06, 0.99999604716256196},
        {"negative binomial", NegBinomialDensity, NegBinomialCdf, 100, 10, 0.1, 0.011324243938679006, 0.67101439455590084},
    };
    // Log-gamma rounding grows with the counts (about 1e-12 at 1000).
    for (const Row& row : rows) {
        EXPECT_TRUE(CloseTo(row.mass(row.x, row.p1, row.p2), row.expectedMass, 2e-12)) << row.what << " " << row.x;
        EXPECT_TRUE(CloseTo(row.cdf(row.x, row.p1, row.p2), row.expectedCdf, 2e-12)) << row.what << " " << row.x;
    }
    // A count that is not whole or lies below the support is an ordinary argument with mass 0, not
    // an error.
    EXPECT_EQ(BinomialDensity(2.5, 5, 0.5), 0.0);
    EXPECT_EQ(PoissonDensity(-1, 2), 0.0);
    EXPECT_EQ(NegBinomialDensity(1.5, 3, 0.4), 0.0);
    // At x = n the whole distribution is covered, so the result must be exactly 1 and not merely
    // close to it.
    EXPECT_EQ(BinomialCdf(5, 5, 0.3), 1.0);
    EXPECT_EQ(BinomialCdf(-1, 5, 0.3), 0.0);
    EXPECT_EQ(PoissonCdf(-0.5, 2), 0.0);
}

TEST_F(DiscreteTest, CertainOutcomesHaveMassOne) {
    // With p = 0 or p = 1 every trial ends the same way: the mass sits on
    // one count (the general formula would take the logarithm of 0).
    EXPECT_EQ(BinomialDensity(0, 5, 0), 1.0);
    EXPECT_EQ(BinomialDensity(2, 5, 0), 0.0);
    EXPECT_EQ(BinomialDensity(5, 5, 1), 1.0);
    // With p = 1 the first three trials are the three successes, so zero failures is the only
    // possible count.
    EXPECT_EQ(NegBinomialDensity(0, 3, 1), 1.0);
    EXPECT_EQ(NegBinomialDensity(4, 3, 1), 0.0);
    EXPECT_EQ(ErrorCode(), 0);
}

// Quantiles are whole counts, so they are compared exactly. For n = 5 and p = 0.3 the distribution
// function is 0.837 at 2 and 0.969 at 3, hence 3 for the probability 0.9. The binomial accepts
// probability 1 because its support ends at n.
TEST_F(DiscreteTest, QuantilesMatchTheReference) {
    // R: qbinom, qpois and qnbinom.
    struct Row {
        const char* what;
        double actual, expected;
    } rows[] = {
        {"binomial 0.5", BinomialQuantile(0.5, 20, 0.3), 6},
        {"binomial 0.01", BinomialQuantile(0.01, 400, 0.37), 126},
        {"binomial 0.999", BinomialQuantile(0.999, 1000, 0.001), 5},
        {"binomial 0.9", BinomialQuantile(0.9, 5, 0.3), 3},
        {"binomial large n", BinomialQuantile(0.1, 1e5, 0.5), 49797},
        {"binomial q = 1", BinomialQuantile(1, 5, 0.3), 5},
        {"Poisson 0.5", PoissonQuantile(0.5, 3.5), 3},
        {"Poisson 0.99", PoissonQuantile(0.99, 25.3), 38},
        {"Poisson 0.001", PoissonQuantile(0.001, 1000), 904},
        {"Poisson small mean", PoissonQuantile(0.3, 0.01), 0},
        {"negative binomial 0.5", NegBinomialQuantile(0.5, 3, 0.4), 4},
        {"negative binomial 0.95", NegBinomialQuantile(0.95, 2.5, 0.7), 3},
        {"negative binomial 0.01", NegBinomialQuantile(0.01, 10, 0.1), 34},
        {"negative binomial p = 1", NegBinomialQuantile(0.4, 10, 1), 0},
    };
    for (const Row& row : rows) EXPECT_EQ(row.actual, row.expected) << row.what;
    EXPECT_EQ(ErrorCode(), 0);
}

// The two numbers after the probability are a starting bracket, upper end first. It need not
// contain the answer: the calls start above it, below it and far away, and must all move to the
// same count.
TEST_F(DiscreteTest, QuantileSearchReturnsTheSmallestCountReachingTheProbability) {
    auto poisson = [](double x, double m, double) { return PoissonCdf(x, m); };
    // For mean 3 this is 8.5 * exp(-3), about 0.4232, and the value at 3 is about 0.6472. A
    // probability of 0.5 therefore belongs to the count 3.
    double atTwo = PoissonCdf(2, 3);
    // The probability equals the distribution function at 2 exactly, and equality counts as
    // reached. One double more, as in the third call, must already give 3.
    EXPECT_EQ(DiscreteQuantileSearch(poisson, atTwo, 9, 8, 3, 0), 2.0);
    EXPECT_EQ(DiscreteQuantileSearch(poisson, atTwo, 1, 0, 3, 0), 2.0);
    EXPECT_EQ(DiscreteQuantileSearch(poisson, std::nextafter(atTwo, 1.0), 1, 0, 3, 0), 3.0);
    EXPECT_EQ(DiscreteQuantileSearch(poisson, 0.5, 500, 400, 3, 0), 3.0);
    EXPECT_EQ(ErrorCode(), 0);
    // The bracket cannot reach a probability the function never attains.
    EXPECT_TRUE(IsMissing(DiscreteQuantileSearch([](double, double, double) { return 0.25; }, 0.5, 1, 0, 0, 0)));
    // The search has to give up with a code, because a constant 0.25 would let the upper end grow
    // without limit.
    EXPECT_EQ(ErrorCode(), kErrorLossOfPrecision);
}

// The same bad parameter does not give the same code everywhere. With p = 0 the negative binomial
// mass and distribution function report the probability range, while the quantile reports an
// overflow, as it does for probability 1, where no finite count is large enough.
TEST_F(DiscreteTest, ErrorsOfTheArguments) {
    struct Case {
        const char* what;
        // Stored as a function so that the call happens after the loop has cleared the code of the
        // case before it.
        double (*call)();
        int code;
    } cases[] = {
        {"binomial n not whole", [] { return BinomialDensity(1, 4.5, 0.3); }, kErrorIntegerArgumentExpected},
        {"binomial p", [] { return BinomialCdf(1, 4, 1.3); }, kErrorProbabilityRange},
        {"Poisson mean", [] { return PoissonDensity(1, 0); }, kErrorPositiveArgumentExpected},
        {"Poisson quantile q = 0", [] { return PoissonQuantile(0, 2); }, kErrorMathOverflow},
        {"Poisson quantile q = 1", [] { return PoissonQuantile(1, 2); }, kErrorMathOverflow},
        {"negative binomial mass p = 0", [] { return NegBinomialDensity(1, 3, 0); }, kErrorProbabilityRange},
        {"negative binomial cdf p = 0", [] { return NegBinomialCdf(1, 3, 0); }, kErrorProbabilityRange},
        {"negative binomial quantile p = 0", [] { return NegBinomialQuantile(0.5, 3, 0); }, kErrorMathOverflow},
        {"negative binomial quantile q = 1", [] { return NegBinomialQuantile(1, 3, 0.5); }, kErrorMathOverflow},
        {"random integer 0", [] { return RandomInteger(0); }, kErrorPositiveArgumentExpected},
        {"missing", [] { return PoissonCdf(NA, 2); }, 0},
    };
    for (const Case& c : cases) {
        ClearError();
        EXPECT_TRUE(IsMissing(c.call())) << c.what;
        EXPECT_EQ(ErrorCode(), c.code) << c.what;
    }
}

TEST_F(DiscreteTest, NegativeBinomialDrawRefusesWhatWouldNeverEnd) {
    // With p = 0 no trial succeeds: the draw would loop for ever.
    EXPECT_TRUE(IsMissing(NegBinomialDraw(3, 0)));
    // The general probability check accepts 0, so the draw needs this refusal of its own.
    EXPECT_EQ(ErrorCode(), kErrorProbabilityRange);
    ClearError();
    // A billion expected trials would run for minutes.
    EXPECT_TRUE(IsMissing(NegBinomialDraw(1e9, 0.5)));
    // Here p is valid and the loop would end, so the refusal concerns the amount of work and
    // carries a different code from the one above.
    EXPECT_EQ(ErrorCode(), kErrorLossOfPrecision);
}

// The mean of many draws, against the distribution's mean.
double MeanOfDraws(double (*draw)(), int count) {
    // The draws are whole numbers of modest size, so this sum is exact in a double and the order
    // of adding does not matter.
    double sum = 0.0;
    for (int k = 0; k < count; ++k) sum += draw();
    // The count must be positive, since zero would divide 0 by 0. The division is done in double
    // because the sum is one.
    return sum / count;
}

// The parameters are chosen so that the binomial and Poisson draws are tried with small and large
// means, and the binomial also with p above one half. The expected means follow from the
// parameters: 200 * 0.4 = 80, and 3 * 0.6 / 0.4 = 4.5 failures for the negative binomial.
TEST_F(DiscreteTest, DrawsHaveTheMeansOfTheirDistributions) {
    SetRndGen(kRndGenMTwister02);
    // A fixed seed makes the outcome repeatable. All cases share one stream, so adding or moving a
    // case changes the numbers that later ones receive.
    CurrentRndGen().Seed(20240601);
    struct Case {
        const char* what;
        double (*draw)();
        // The tolerances are about four to five standard errors of the mean. For 200 trials with p
        // = 0.4 the deviation is sqrt(48) = 6.93, and over 20000 draws the error is 6.93 / 141.4 =
        // 0.049, against 0.2 allowed.
        double mean, tolerance;
    } cases[] = {
        {"binomial by counting", [] { return BinomialDraw(10, 0.7); }, 7.0, 0.05},
        {"binomial by product", [] { return BinomialDraw(100, 0.005); }, 0.5, 0.02},
        {"binomial by rejection", [] { return BinomialDraw(200, 0.4); }, 80.0, 0.2},
        {"binomial above one half", [] { return BinomialDraw(200, 0.9); }, 180.0, 0.15},
        {"Poisson by product", [] { return PoissonDraw(3.5); }, 3.5, 0.05},
        {"Poisson by rejection", [] { return PoissonDraw(40.0); }, 40.0, 0.2},
        {"negative binomial", [] { return NegBinomialDraw(3, 0.4); }, 4.5, 0.1},
        {"random integer", [] { return RandomInteger(9); }, 4.5, 0.1},
    };
    for (const Case& c : cases) EXPECT_NEAR(MeanOfDraws(c.draw, 20000), c.mean, c.tolerance) << c.what;
    // A correct mean does not exclude single draws that are fractional or outside the support, so
    // these are checked one by one.
    for (int k = 0; k < 1000; ++k) {
        // The argument is the largest value and is itself included: 1 gives 0 or 1, and the 9 in
        // the table above gives a mean of 4.5.
        double r = RandomInteger(1);
        // The assertion ends the test at the first bad draw instead of repeating the message up to
        // a thousand times.
        ASSERT_TRUE(r == 0 || r == 1);
        double b = BinomialDraw(10, 0.7);
        ASSERT_TRUE(b >= 0 && b <= 10 && b == std::floor(b));
    }
    // The choice of generator is shared state, so it is set again after the draws.
    SetRndGen(kRndGenKnuth02);
}

}  // namespace
