// The gamma family against R and mpmath: log-gamma over its branches (both
// the Lanczos form and the rational form shared with the systems
// estimators), digamma and trigamma to the accuracy of AS 103 and AS 121,
// the incomplete gamma function over its series, continued fraction and
// normal approximation, its inverse and its derivatives.
#include "numerics/special/gamma_family.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/numbers/na.h"
#include "numerics/special/log_gamma_rational.h"
#include "tests/numerics/reference_values.h"

namespace {

using GammaFamilyTest = DistributionTest;

// R: lgamma(x).
struct LogGammaRow {
    double x, expected;
} const kLogGammaRows[] = {
    {1e-300, 690.77552789821368},
    {1.0000000000000001e-17, 39.143946580898778},
    {1e-08, 18.420680738180209},
    {0.001, 6.9071788853838534},
    {0.10000000000000001, 2.252712651734206},
    {0.5, 0.57236494292470008},
    {0.59999999999999998, 0.39823385806923489},
    {0.6796875, 0.28624281231900128},
    {0.69999999999999996, 0.2608672465316666},
    {1.2, -0.085374090003315806},
    {1.5, -0.12078223763524518},
    {1.9999, -4.2275208772152816e-05},
    {2.5, 0.28468287047291918},
    {3.7000000000000002, 1.4280723266653881},
    {4, 1.791759469228055},
    {7.2999999999999998, 7.1478925230222492},
    {12, 17.50230784587389},
    {12.5, 18.734347511936448},
    {100.25, 360.28455963776423},
    {10000, 82099.717496442376},
    {10000000, 151180949.36947393},
    {1000000000000000, 33538776394910668},
    {1.0000000000000001e+300, 6.8977552789821374e+302},
};

TEST_F(GammaFamilyTest, LogGammaMatchesTheReference) {
    // The Lanczos sum is good to about 1e-15 absolute near its zeros at 1
    // and 2 and 1e-14 relative elsewhere.
    for (const LogGammaRow& row : kLogGammaRows)
        EXPECT_TRUE(CloseTo(LogGamma(row.x), row.expected, 1e-14, 2e-15)) << row.x;
    EXPECT_EQ(LogGamma(1.0), 0.0);
    EXPECT_EQ(LogGamma(2.0), 0.0);
    EXPECT_EQ(LogGamma(1e-310), -std::log(1e-310));
    EXPECT_TRUE(IsMissing(LogGamma(3e305)));
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(IsMissing(LogGamma(0.0)));
    EXPECT_EQ(ErrorCode(), kErrorPositiveArgumentExpected);
}

TEST_F(GammaFamilyTest, ScaledHalfGammaRatioKeepsItsDigitsAtEveryShape) {
    // mpmath (mp.dps = 60): gamma(a + 0.5) / gamma(a) / sqrt(a). Below 20
    // the recurrence, from 20 the series; a difference of log-gammas would
    // lose 1e-11 at 1e5 and everything at 1e15.
    struct Row {
        double a, expected;
    } const rows[] = {
        {1e-300, 1.772453850905516e-150},
        {0.001, 0.055972356257032048},
        {0.25, 0.67597824006728473},
        {1, 0.88622692545275801},
        {13.5, 0.99078556962173228},
        {19.75, 0.99369154402741769},
        {20, 0.99377013712462888},
        {50, 0.99750316395510509},
        {1e5, 0.99999875000078125},
        {1e15, 0.99999999999999987},
    };
    for (const Row& row : rows) EXPECT_TRUE(CloseTo(ScaledHalfGammaRatio(row.a), row.expected, 2e-15)) << row.a;
    EXPECT_TRUE(IsMissing(ScaledHalfGammaRatio(0)));
    EXPECT_TRUE(IsMissing(ScaledHalfGammaRatio(NA)));
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(GammaFamilyTest, RationalLogGammaMatchesTheReference) {
    for (const LogGammaRow& row : kLogGammaRows)
        EXPECT_TRUE(CloseTo(LogGammaRational(row.x), row.expected, 4e-16, 4e-16)) << row.x;
    EXPECT_TRUE(CloseTo(ArchLogGamma(1.0), 0.0, 0.0, 1e-16));
    EXPECT_TRUE(CloseTo(ArchLogGamma(2.0), 0.0, 0.0, 1e-16));
    EXPECT_TRUE(IsMissing(LogGammaRational(-1.0)) && IsNA(LogGammaRational(-1.0)));
    EXPECT_EQ(LogGammaRational(0.0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(LogGammaRational(2.6e305), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(LogPi, std::log(3.141592653589793));
    EXPECT_EQ(LogTwo, std::log(2.0));
}

TEST_F(GammaFamilyTest, GammaAndFactorials) {
    EXPECT_TRUE(CloseTo(GammaFunction(5.0), 24.0, 1e-14));
    EXPECT_TRUE(CloseTo(GammaFunction(0.5), 1.7724538509055160, 1e-14));
    // R: digamma(3.5) * gamma(3.5).
    EXPECT_TRUE(CloseTo(GammaDerivative(3.5), 3.3233509704478426 * 1.1031566406452431, 1e-9));
    EXPECT_TRUE(CloseTo(Factorial(30.0), 265252859812191058636308480000000.0, 1e-15));
    // R: factorial(31), through the log-gamma formula.
    EXPECT_TRUE(CloseTo(Factorial(31.0), 8.2228386541779228e+33, 1e-13));
    EXPECT_EQ(Factorial(0.0), 1.0);
    EXPECT_EQ(LogFactorial(1.0), 0.0);
    EXPECT_TRUE(CloseTo(LogFactorial(100.0), 363.73937555556347, 1e-14));
    EXPECT_TRUE(IsMissing(Factorial(2.5)));
    EXPECT_EQ(ErrorCode(), kErrorIntegerArgumentExpected);
    ClearError();
    EXPECT_TRUE(IsMissing(GammaFunction(-1.0)));
    EXPECT_EQ(ErrorCode(), kErrorPositiveArgumentExpected);
    // A pending error makes the gamma function refuse at once.
    EXPECT_TRUE(IsMissing(GammaFunction(5.0)));
}

TEST_F(GammaFamilyTest, DigammaAndTrigammaToTheirPublishedAccuracy) {
    // R: digamma(x) and trigamma(x). AS 103 and AS 121 carry constants of
    // about ten digits, so agreement is to about 1e-9.
    struct Row {
        double x, digamma, trigamma;
    } rows[] = {
        {9.9999999999999995e-07, -1000000.57721402, 1000000000001.645},
        {0.01, -100.56088545786866, 10001.621213528313},
        {0.5, -1.9635100260214231, 4.934802200544679},
        {1, -0.57721566490153231, 1.6449340668482264},
        {2.7000000000000002, 0.7967831689911411, 0.44721206891832366},
        {8.4000000000000004, 2.067528531019136, 0.12641419485236854},
        {9, 2.1406414779556102, 0.1175120146940314},
        {30, 3.3844381326855251, 0.03389506035773994},
        {10000, 9.2102903711428503, 0.00010000500016666658},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(CloseTo(Digamma(row.x), row.digamma, 1e-9, 1e-9)) << row.x;
        EXPECT_TRUE(CloseTo(Trigamma(row.x), row.trigamma, 1e-9, 1e-9)) << row.x;
    }
    EXPECT_EQ(Digamma(1e-6), -0.5772156649 - 1e6);
    EXPECT_TRUE(CloseTo(Trigamma(1e-5), 1e10, 1e-15));
    EXPECT_TRUE(IsMissing(Digamma(0.0)));
    EXPECT_EQ(ErrorCode(), kErrorPositiveArgumentExpected);
}

TEST_F(GammaFamilyTest, IncompleteGammaOverItsBranches) {
    // R: pgamma(x, a) and pgamma(x, a, lower.tail = FALSE). Series for
    // x <= 1 or x < a, continued fraction otherwise, Wilson-Hilferty above
    // a = 1000.
    struct Row {
        double a, x, lower, upper, tolerance;
    } rows[] = {
        {0.5, 1e-05, 0.00356823633818045, 0.99643176366181962, 1e-14},
        {0.5, 0.3, 0.56142197391900006, 0.43857802608099994, 1e-14},
        {3, 0.9, 0.062856934297919054, 0.93714306570208095, 1e-14},
        {10, 7, 0.16950406276132657, 0.83049593723867343, 1e-14},
        {2.5, 5, 0.92476475385348778, 0.075235246146512197, 1e-14},
        {0.2, 4, 0.99887368143012567, 0.0011263185698743381, 1e-13},
        {10, 30, 0.99999287824913718, 7.1217508628155784e-06, 1e-13},
        // Large shapes carry the rounding of log-gamma (about 4e-13 at 100).
        {100, 90, 0.15822098918643021, 0.84177901081356976, 1e-12},
        {100, 120, 0.9721362601094794, 0.027863739890520652, 1e-12},
        {999, 1000, 0.51681985552893706, 0.483180144471063, 1e-12},
        // The normal approximation of the cube root is good to about 1e-5.
        {1500, 1480, 0.30499261901585628, 0.69500738098414372, 2e-5},
        // The upper tail of the continued fraction keeps its digits far out.
        {5, 200, 1, 9.4132919911834778e-80, 1e-13},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(CloseTo(IncompleteGamma(row.a, row.x), row.lower, row.tolerance)) << row.a << " " << row.x;
        EXPECT_TRUE(CloseTo(IncompleteGammaComplement(row.a, row.x), row.upper, row.tolerance))
            << row.a << " " << row.x;
    }
    EXPECT_EQ(IncompleteGamma(2.0, 0.0), 0.0);
    EXPECT_EQ(IncompleteGamma(5.0, 2e8), 1.0);
    EXPECT_TRUE(IsMissing(IncompleteGamma(2.0, NA)));
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(IsMissing(IncompleteGamma(2.0, -1.0)));
    EXPECT_EQ(ErrorCode(), kErrorPositiveArgumentExpected);
    ClearError();
    EXPECT_TRUE(IsMissing(IncompleteGamma(0.0, 1.0)));
    EXPECT_EQ(ErrorCode(), kErrorPositiveArgumentExpected);
}

TEST_F(GammaFamilyTest, ErrorFunctionIsOddAndItsComplementReflects) {
    // mpmath: erf(1), erf(0.3), erfc(2.5); the upper tail directly.
    EXPECT_TRUE(CloseTo(Erf(1.0), 0.84270079294971487, 1e-14));
    EXPECT_TRUE(CloseTo(Erf(-0.3), -0.32862675945912742, 1e-14));
    EXPECT_TRUE(CloseTo(Erfc(2.5), 0.00040695201744495894, 1e-10));
    EXPECT_TRUE(CloseTo(Erfc(6.0), 2.1519736712498913e-17, 1e-13));  // mpmath: erfc(6)
    // erf is odd and erfc(-x) = 2 - erfc(x).
    EXPECT_EQ(Erf(-1.0), -Erf(1.0));
    EXPECT_TRUE(CloseTo(Erfc(-1.0), 1.8427007929497148, 1e-14));  // R: 2 * pnorm(sqrt(2))
    EXPECT_TRUE(CloseTo(Erfc(-6.0), 2.0, 1e-15));
}

TEST_F(GammaFamilyTest, IncompleteGammaInverseMatchesTheReference) {
    // R: qgamma(p, a); the rows reach each starting branch (a < 1 with
    // small and large q g, a > 1 in both halves, the asymptotic start).
    struct Row {
        double a, p, expected;
    } rows[] = {
        {0.050000000000000003, 0.01, 5.8446320572865999e-41},
        {0.050000000000000003, 0.90000000000000002, 0.07631711390918848},
        {0.20000000000000001, 0.29999999999999999, 0.0015877907243441176},
        {0.20000000000000001, 0.59999999999999998, 0.053010602975499095},
        {0.69999999999999996, 0.999, 6.0637395638872746},
        {0.5, 0.9, 1.3527717270477078},  // upper-tail start with b >= 0.15
        {0.5, 0.97, 2.3546461234425506}, // and with 0.01 < b < 0.15
        {0.8, 0.6, 0.69127125707610215},
        {0.5, 1e-10, 7.8539816339744674e-21},
        {2.5, 0.050000000000000003, 0.57273811303088451},
        {2.5, 0.94999999999999996, 5.5352488467581757},
        {2.5, 0.999, 10.257502826216438},
        {30, 0.0001, 13.748447020601528},
        {30, 0.5, 29.667333138221224},
        {30, 0.98999999999999999, 44.189709450724656},
        {700, 0.20000000000000001, 677.64114717102211},
        {700, 0.80000000000000004, 722.1644373487627},
        {3, 1e-08, 0.0039187044465822975},
    };
    for (const Row& row : rows)
        EXPECT_TRUE(CloseTo(IncompleteGammaInverse(row.a, row.p), row.expected, 1e-10)) << row.a << " " << row.p;
    EXPECT_EQ(IncompleteGammaInverse(2.0, 0.0), 0.0);
    EXPECT_TRUE(CloseTo(IncompleteGammaInverse(1.0, 0.3), -std::log1p(-0.3), 1e-15));
    EXPECT_TRUE(IsMissing(IncompleteGammaInverse(2.0, 1.0)));
    EXPECT_EQ(ErrorCode(), kErrorMathOverflow);
    // A pending error makes the inverse refuse at once.
    EXPECT_TRUE(IsMissing(IncompleteGammaInverse(2.0, 0.5)));
}

TEST_F(GammaFamilyTest, IncompleteGammaDerivativesMatchNumericalDerivatives) {
    // mpmath (40 digits): P(a, x), dP/da, d2P/da2, dP/dx, d2P/dx2 and
    // d2P/dx da by numerical differentiation of gammainc.
    struct Row {
        double a, x, p, da, daa, dx, dxx, dxa;
    } rows[] = {
        {2.5, 1.5, 0.30001416412137249, -0.25217540042362785, 0.13655403345500949, 0.30836065960753855, 0.0,
         -0.091796357332712645},
        {0.7, 0.4, 0.49498600827167101, -0.62551759157957502, 0.47391373737134493, 0.67978410289340642,
         -1.1896221800634613, 0.20647274380276096},
        {3.0, 8.0, 0.98624603225599701, -0.017791335986496484, -0.017780405958256023, 0.010734804092880379,
         -0.0080511030696602841, 0.012416488515269264},
        {1.5, 4.0, 0.95398829431076863, -0.072358750346507844, -0.072384049144994972, 0.041333970708184108,
         -0.036167224369661094, 0.055792774999877478},
    };
    // Digamma and trigamma enter the a-derivatives with their 1e-9 accuracy.
    for (const Row& row : rows) {
        EXPECT_TRUE(CloseTo(IncompleteGammaDerivative(row.a, row.x, 6), row.p, 1e-12)) << row.a;
        EXPECT_TRUE(CloseTo(IncompleteGammaDerivative(row.a, row.x, 2), row.da, 1e-8, 1e-9)) << row.a;
        EXPECT_TRUE(CloseTo(IncompleteGammaDerivative(row.a, row.x, 5), row.daa, 1e-7, 1e-9)) << row.a;
        EXPECT_TRUE(CloseTo(IncompleteGammaDerivative(row.a, row.x, 1), row.dx, 1e-13)) << row.a;
        EXPECT_TRUE(CloseTo(IncompleteGammaDerivative(row.a, row.x, 3), row.dxx, 1e-13, 1e-15)) << row.a;
        EXPECT_TRUE(CloseTo(IncompleteGammaDerivative(row.a, row.x, 4), row.dxa, 1e-8, 1e-9)) << row.a;
        EXPECT_TRUE(CloseTo(IncompleteGammaDerivative(row.a, row.x, 6), IncompleteGamma(row.a, row.x), 1e-12))
            << row.a;
    }
    EXPECT_TRUE(IsMissing(IncompleteGammaDerivative(NA, 1.0, 2)));
    EXPECT_EQ(ErrorCode(), 0);
    // The series needs more than 250 terms here: it reports the limit.
    EXPECT_TRUE(IsMissing(IncompleteGammaDerivative(5000.0, 4990.0, 2)));
    EXPECT_EQ(ErrorCode(), kErrorLossOfPrecision);
}

}  // namespace
