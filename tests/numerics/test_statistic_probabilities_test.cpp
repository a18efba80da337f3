// The probabilities of z, t, chi-square and F statistics that estimation
// output shows, against R, with their normal approximations and blends at
// very large degrees of freedom.
#include "numerics/sampling/test_statistic_probabilities.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/numbers/na.h"
#include "numerics/sampling/sampling_distributions.h"
#include "numerics/special/beta_family.h"
#include "numerics/special/normal_family.h"
#include "tests/numerics/reference_values.h"

namespace {

using TestStatisticTest = DistributionTest;

TEST_F(TestStatisticTest, ZStatisticProbabilities) {
    double z = 0.0;
    // R: 2 * pnorm(-1.96), pnorm(1.96, lower.tail = FALSE), pnorm(1.96).
    EXPECT_TRUE(CloseTo(ZStatProbability(1.96, 1.0, &z, 0), 0.049995790296440857, 1e-14));
    EXPECT_EQ(z, 1.96);
    EXPECT_TRUE(CloseTo(ZStatProbability(3.92, 2.0, &z, 1), 0.024997895148220428, 1e-14));
    EXPECT_TRUE(IsMissing(ZStatProbability(-0.98, -0.5, &z, 2)));
    EXPECT_EQ(ErrorCode(), kErrorPositiveArgumentExpected);  // a negative standard error
    EXPECT_TRUE(IsMissing(z));
    ClearError();
    EXPECT_TRUE(CloseTo(ZStatProbability(1.96, 1.0, &z, 2), 0.97500210485177963, 1e-14));
    EXPECT_EQ(ZStatProbability(0, 0, &z, 0), 1.0);
    EXPECT_TRUE(IsMissing(z));
    EXPECT_EQ(ZStatProbability(1.5, 0, &z, 0), 0.0);
    EXPECT_TRUE(IsMissing(ZStatProbability(NA, 1, &z, 0)));
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(IsMissing(ZStatProbability(1.96, 1.0, &z, 3)));
    EXPECT_EQ(ErrorCode(), kErrorInternal);
}

TEST_F(TestStatisticTest, TStatisticProbabilities) {
    double t = 0.0;
    // R: 2 * pt(-2.2, 7.5), pt(-2.2, 7.5, lower.tail = FALSE), pt(-2.2, 7.5).
    EXPECT_TRUE(CloseTo(TStatProbability(-4.4, 2.0, 7.5, &t, 0), 2 * 0.030599732953058022, 1e-13));
    EXPECT_EQ(t, -2.2);
    EXPECT_TRUE(CloseTo(TStatProbability(-4.4, 2.0, 7.5, &t, 1), 0.96940026704694193, 1e-13));
    EXPECT_TRUE(CloseTo(TStatProbability(-4.4, 2.0, 7.5, &t, 2), 0.030599732953058022, 1e-13));
    // R: pt(50, 30, lower.tail = FALSE): the upper tail far out.
    EXPECT_TRUE(CloseTo(TStatProbability(100, 2.0, 30, &t, 1), 9.3577088296114218e-31, 1e-13));
    EXPECT_TRUE(IsMissing(TStatProbability(-4.4, 2.0, 7.5, &t, 3)));
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(TStatProbability(0, 0, 7.5, &t, 0), 1.0);
}

TEST_F(TestStatisticTest, TDistributionFunctionMatchesTheReference) {
    // R: pt(t, v) and pt(t, v, lower.tail = FALSE).
    struct Row {
        double t, v, lower, upper, tolerance;
    } rows[] = {
        {0.5, 3, 0.67427601757592448, 0.32572398242407552, 1e-13},
        {-2.2, 7.5, 0.030599732953058022, 0.96940026704694193, 1e-13},
        {2, 1, 0.85241638234956674, 0.14758361765043321, 1e-13},
        {1.96, 30, 0.9703288435519748, 0.029671156448025263, 1e-13},
        {-8, 4, 0.00066194845460858384, 0.99933805154539135, 1e-12},
        {30, 2, 0.99944536865902012, 0.00055463134097982942, 1e-12},
        {0.02, 0.5, 0.50539244775950043, 0.49460755224049957, 1e-13},
        {-45, 100, 1.7463631899037633e-68, 1, 1e-10},
        // Far tails keep their relative accuracy on either side.
        {50, 30, 1, 9.3577088296114218e-31, 1e-13},
        {-40, 12, 1.9256147903860184e-14, 1, 1e-13},
        {1e5, 3, 1, 1.1026577904466253e-15, 1e-13},
        // Capped at 100000 t^2 = 400000 degrees of freedom and blended
        // toward the normal limit; the shape of 200000 carries the rounding
        // of its log-gammas, some 1e-11.
        {2, 400000, 0.97724953060787945, 0.02275046939212062, 1e-10},
        {2, 1e9, 0.97724986791684332, 0.022750132083156665, 1e-10},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(CloseTo(TDistCdf(row.t, row.v, 0), row.lower, row.tolerance)) << row.t << " " << row.v;
        EXPECT_TRUE(CloseTo(TDistCdf(row.t, row.v, 1), row.upper, row.tolerance)) << row.t << " " << row.v;
    }
    EXPECT_TRUE(CloseTo(TDistProb(-1.96, 30), 2 * 0.029671156448025263, 1e-13));
    EXPECT_EQ(TDistCdf(0, 0, 0), 0.5);
}

TEST_F(TestStatisticTest, TDistributionKeepsFullPrecisionNearTheCentre) {
    // R: 2 * pt(-0.0117, 27) = 0.990750988475708; the rest mpmath
    // (mp.dps = 260): x = v / (v + t^2), p = betainc(v/2, 1/2, 0, x,
    // regularized=True) / 2, lower = 1 - p for t > 0 (p for t < 0); at
    // 1e300 degrees of freedom mp.ncdf(t). Near 0 neither a straight line
    // through the density at 0, nor z = t^2 / (v + t^2) taken as 1 - w,
    // nor a blend toward the normal limit keeps these digits.
    struct Row {
        double t, v, lower, upper;
    } const rows[] = {
        {0.0117, 27, 0.50462450576214582, 0.49537549423785418},
        {0.005, 10, 0.50194553300280649, 0.49805446699719351},
        {-0.05, 27, 0.48024522341938885, 0.51975477658061115},
        {1e-9, 3, 0.5000000003675526, 0.4999999996324474},
        {0.02, 0.5, 0.50539244775950043, 0.49460755224049957},
        {0.5, 1e5, 0.69146191117279098, 0.30853808882720902},
        {-1, 1e9, 0.15865525405244241, 0.84134474594755759},
        {1.5, 1e15, 0.93319279873114178, 0.066807201268858224},
        {0.3, 1e300, 0.61791142218895263, 0.38208857781104737},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(CloseTo(TDistCdf(row.t, row.v, 0), row.lower, 5e-15)) << row.t << " " << row.v;
        EXPECT_TRUE(CloseTo(TDistCdf(row.t, row.v, 1), row.upper, 5e-15)) << row.t << " " << row.v;
    }
    EXPECT_TRUE(CloseTo(TDistProb(0.0117, 27), 0.99075098847570836, 2e-15));
    EXPECT_TRUE(CloseTo(TDistProb(-0.0117, 27), 0.99075098847570836, 2e-15));
}

TEST_F(TestStatisticTest, TDistributionBlendIsLinearInTheInverseDegreesOfFreedom) {
    double exact = IncompleteBeta(400000.0 / 400004.0, 200000.0, 0.5, 0) / 2.0;  // upper tail at the cap
    double normal = NormalCdf(2.0, 1);
    EXPECT_TRUE(CloseTo(TDistCdf(2, 1e9, 1), normal + (exact - normal) * 400000 / 1e9, 1e-15));
}

TEST_F(TestStatisticTest, TDistributionChecksItsDegreesOfFreedom) {
    EXPECT_TRUE(IsMissing(TDistCdf(1.5, -1, 0)));
    EXPECT_EQ(ErrorCode(), kErrorPositiveArgumentExpected);
    ClearError();
    EXPECT_TRUE(IsMissing(TDistCdf(1.5, 0, 0)));
    EXPECT_EQ(ErrorCode(), kErrorPositiveArgumentExpected);
    ClearError();
    EXPECT_TRUE(IsMissing(TDistCdf(NA, 3, 0)));
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(TestStatisticTest, ChiSquareProbabilities) {
    // R: pchisq(x, v) and pchisq(x, v, lower.tail = FALSE).
    struct Row {
        double x, v, lower, upper, tolerance;
    } rows[] = {
        {3.84, 1, 0.94995647875129474, 0.050043521248705224, 1e-13},
        {0.001, 2, 0.0004998750208307295, 0.99950012497916929, 1e-13},
        {10, 10, 0.55950671493478754, 0.44049328506521246, 1e-13},
        {25, 8, 0.99844544215698894, 0.0015545578430110672, 1e-12},
        {150, 100, 0.99909606795764594, 0.00090393204235400938, 1e-10},
        {0.5, 0.3, 0.84395083290313799, 0.15604916709686201, 1e-13},
        // The upper tail directly, not as 1 minus the lower one.
        {150, 1, 1, 1.733643245717827e-34, 1e-13},
        {200, 40, 1, 3.7648935760014743e-23, 1e-13},
        {1000, 10, 1, 1.8702907209159495e-208, 1e-13},
        {1e-05, 0.05, 0.74734419415168729, 0.25265580584831271, 1e-13},
        // Above 2000 degrees of freedom the prefactor of the series comes
        // from its Stirling terms and keeps its digits.
        {1900, 2100, 0.0007376531744852573, 0.99926234682551485, 1e-13},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(CloseTo(ChiSquareCdf(row.x, row.v, 0), row.lower, row.tolerance)) << row.x << " " << row.v;
        EXPECT_TRUE(CloseTo(ChiSquareProb(row.x, row.v), row.upper, row.tolerance)) << row.x << " " << row.v;
    }
    EXPECT_EQ(ChiSquareCdf(0, 3, 0), 0.0);
    EXPECT_TRUE(IsMissing(ChiSquareCdf(-1, 3, 0)));
    EXPECT_EQ(ErrorCode(), kErrorPositiveArgumentExpected);
    ClearError();
    EXPECT_TRUE(IsMissing(ChiSquareProb(2, 0)));
    EXPECT_EQ(ErrorCode(), kErrorPositiveArgumentExpected);
    ClearError();
    // 2e14 degrees of freedom: the skewness still shows in the 13th digit,
    // where a normal approximation would not. mpmath, mp.dps = 50:
    // 1 - quad(lambda t: exp((a-1)*log(t) - t - loggamma(a)), [x, ..., inf])
    // with a = 1e14, x = 1e14 + 1e7.
    EXPECT_TRUE(CloseTo(ChiSquareCdf(2e14 + 2e7, 2e14, 0), 0.84134474606854335187, 1e-13));
}

TEST_F(TestStatisticTest, ValuesDoNotDependOnWhatWasEvaluatedBefore) {
    // What depends on the degrees of freedom alone is kept per thread in a
    // table of 512 slots; 10 and 522 degrees of freedom, and the shapes
    // (1, 129) and (129, 1), share a slot. Evaluated in turn, each keeps its
    // own value. R: pt(2.5, v, lower.tail = FALSE), pchisq(x, v,
    // lower.tail = FALSE), pbeta(x, a, b).
    struct Row {
        double (*function)(double, double, double);
        double x, p1, p2, expected;
    } rows[] = {
        {[](double t, double v, double) { return TDistCdf(t, v, 1); }, 2.5, 10, 0, 0.015723422118304388},
        {[](double t, double v, double) { return TDistCdf(t, v, 1); }, 2.5, 522, 0, 0.0063625293228611627},
        {[](double x, double v, double) { return ChiSquareProb(x, v); }, 12, 10, 0, 0.28505650031663121},
        {[](double x, double v, double) { return ChiSquareProb(x, v); }, 530, 522, 0, 0.39475435835801376},
        {[](double x, double a, double b) { return IncompleteBeta(x, a, b, 0); }, 0.01, 1, 129, 0.72651084897778351},
        {[](double x, double a, double b) { return IncompleteBeta(x, a, b, 0); }, 0.99, 129, 1, 0.27348915102221627},
    };
    for (int pass = 0; pass < 2; ++pass)
        for (const Row& row : rows)
            EXPECT_TRUE(CloseTo(row.function(row.x, row.p1, row.p2), row.expected, 1e-12))
                << pass << ": " << row.x << " " << row.p1 << " " << row.p2;
}

TEST_F(TestStatisticTest, FProbabilities) {
    // R: pf(x, d1, d2, lower.tail = FALSE).
    struct Row {
        double x, d1, d2, expected, tolerance;
    } rows[] = {
        {1, 3, 10, 0.4323372030216972, 1e-13},
        {2.5, 5, 20, 0.064927046100945157, 1e-13},
        {0.3, 2, 2, 0.76923076923076927, 1e-13},
        {4, 1, 50, 0.050947068737693259, 1e-12},
        {0.8, 7.5, 1000, 0.59523215216590519, 1e-11},
        {200, 3, 10, 3.1831481745761725e-09, 1e-13},
        {1e4, 5, 50, 9.8521388654689892e-74, 1e-12},
        // Both above 10^6: mpmath, mp.dps = 50, the integral of the beta
        // density exp((a-1)*log(t) + (b-1)*log(1-t) - logbeta(a, b)) over
        // [0.4, 1] with a = 1e6, b = 1.5e6 and breakpoints every standard
        // deviation around the mode (scipy's stats.f.sf, 0.49996213227506076,
        // is off in the sixth digit here).
        {1, 2e6, 3e6, 0.49996566451330287166, 3e-13},
        // One above 100000 times the other: blended with the chi-square limit.
        {2, 3, 1e6, 0.11161095482937519, 1e-9},
        {1.2, 2e6, 30, 0.274969026820984, 3e-9},
    };
    for (const Row& row : rows)
        EXPECT_TRUE(CloseTo(FDistProb(row.x, row.d1, row.d2), row.expected, row.tolerance))
            << row.x << " " << row.d1 << " " << row.d2;
    EXPECT_EQ(FDistProb(0, 3, 10), 1.0);
    EXPECT_EQ(FDistProb(-2, 3, 10), 1.0);
    EXPECT_TRUE(CloseTo(FDistCdf(1, 3, 10, 0), 1 - 0.4323372030216972, 1e-13));
    EXPECT_TRUE(IsMissing(FDistProb(1, 0, 10)));
    EXPECT_EQ(ErrorCode(), kErrorPositiveArgumentExpected);
}

}  // namespace
