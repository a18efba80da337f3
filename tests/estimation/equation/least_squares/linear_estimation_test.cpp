// Least squares, two-stage least squares, robust covariances and the
// regression statistics against R, and the NIST linear regression problems
// against their certified values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/equation/least_squares/linear_estimation.h"
#include "estimation/equation/core/summary_stats.h"
#include "../equation_data.h"
#include "nist_linear_data.h"

namespace {

constexpr const double (&kData)[40][4] = kEquationData;
constexpr int kRows = 40;

// y, C, x as the design; z (with C) as the instruments; wt / mean(wt) as
// the weights.
LinearFitData MakeData(bool weighted, bool twoStage, CovarianceCode covariance) {
    LinearFitData data;
    data.design.Allocate(kRows, 3);
    for (int i = 0; i < kRows; ++i) {
        data.design(i, 0) = kData[i][0];
        data.design(i, 1) = 1.0;
        data.design(i, 2) = kData[i][1];
    }
    data.interceptIndex = 0;
    data.covariance = covariance;
    if (weighted) {
        double sum = 0.0;
        for (const auto& row : kData) sum += row[3];
        data.weights.Allocate(kRows);
        for (int i = 0; i < kRows; ++i) data.weights[i] = kData[i][3] / (sum / kRows);
    }
    if (twoStage) {
        data.method = 2;
        data.instruments.Allocate(kRows, 2);
        for (int i = 0; i < kRows; ++i) {
            data.instruments(i, 0) = 1.0;
            data.instruments(i, 1) = kData[i][2];
        }
    }
    return data;
}

struct Expected {
    double coef[2], se[2], t[2], prob[2];
    double r2, adjr2, sereg, ssr, ll, f, probf, meandep, sddep, aic, sc, hq, dw, ssr2;
};

struct FitCase {
    const char* name;
    bool weighted, twoStage;
    CovarianceCode covariance;
    Expected expected;
};

// Rscript /tmp/eqref/ref.R: lm(y ~ x), vcovHC(m, type="HC1"),
// NeweyWest(m, lag=3, prewhite=FALSE, adjust=TRUE), lm(y ~ x,
// weights=(wt/mean(wt))^2), AER::ivreg(y ~ x | z); t = b/se and
// prob = 2*pt(-|t|, n-k); ll = -n/2*(log(SSR/n)+1+log(2*pi)) (for lm equal
// to logLik(m); weighted, to logLik(mw) - 0.5*sum(log(w^2))); aic, sc, hq =
// (2k - 2ll)/n, (k log n - 2ll)/n, (2k log log n - 2ll)/n; dw =
// sum(diff(w*e)^2)/SSR; mean and s.d. of w*y; f = (TSS-SSR2)(n-k)/((k-1)SSR)
// (for ivreg equal to summary(mi)$waldtest[1]), SSR2 = the SSR of y on the
// first-stage fit of x.
const FitCase kFitCases[] = {
    {"LS", false, false, CovarianceCode::kOrdinary,
     {{1.9964411194952225, 0.79490756453504585}, {0.65989478118211287, 0.12018655214136549},
      {3.0253931026986853, 6.6139476536448258}, {0.0044373074606148689, 8.2255561007822311e-08},
      0.53513580344210443, 0.52290253511163343, 1.3912890065488803, 73.556033790263271, -68.940901851107569,
      43.744303565153928, 8.2255561007821411e-08, 6.1113, 2.0142519792462501, 3.5470450925553783,
      3.631489065261075, 3.5775773666517017, 1.198220835409096, 73.556033790263271}},
    {"LS(H)", false, false, CovarianceCode::kWhite,
     {{1.9964411194952225, 0.79490756453504585}, {0.80491763887922319, 0.16202178922366831},
      {2.4803048449467333, 4.9061769305466045}, {0.01767260861417104, 1.7790071776140313e-05},
      0.53513580344210443, 0.52290253511163343, 1.3912890065488803, 73.556033790263271, -68.940901851107569,
      43.744303565153928, 8.2255561007821411e-08, 6.1113, 2.0142519792462501, 3.5470450925553783,
      3.631489065261075, 3.5775773666517017, 1.198220835409096, 73.556033790263271}},
    {"LS(N)", false, false, CovarianceCode::kNeweyWest,
     {{1.9964411194952225, 0.79490756453504585}, {0.63714885011341071, 0.13625152119808603},
      {3.1333982932557465, 5.834118823373637}, {0.0033227138259075239, 9.6144219603944864e-07},
      0.53513580344210443, 0.52290253511163343, 1.3912890065488803, 73.556033790263271, -68.940901851107569,
      43.744303565153928, 8.2255561007821411e-08, 6.1113, 2.0142519792462501, 3.5470450925553783,
      3.631489065261075, 3.5775773666517017, 1.198220835409096, 73.556033790263271}},
    {"LS(W=WT)", true, false, CovarianceCode::kOrdinary,
     {{1.97420137091241, 0.81041277941346634}, {0.63716205144830229, 0.11366795502575595},
      {3.098428989022413, 7.1296503858966709}, {0.0036508027825453209, 1.6432321332297849e-08},
      0.57222581365756353, 0.56096859822749945, 1.5121200418667682, 86.887266798575951, -72.272182135433042,
      50.831914625116525, 1.6432321332297965e-08, 6.1747937102783261, 3.1196896962098557, 3.7136091067716519,
      3.7980530794773486, 3.7441413808679753, 1.4250920970728083, 86.887266798575951}},
    {"TSLS", false, true, CovarianceCode::kOrdinary,
     {{1.3523542582103087, 0.91933212759325844}, {0.97936705464215701, 0.1842212966229981},
      {1.3808451609641235, 4.990368347448106}, {0.17539440627830161, 1.3681844699370934e-05},
      0.52202458667956975, 0.50944628632903211, 1.4107728168653952, 75.630637750640233, NA, 24.903776243211922,
      1.3681844699371059e-05, 6.1113, 2.0142519792462501, NA, NA, NA, 1.2670922785246099, 108.66574409280631}},
};

void ExpectClose(double actual, double expected, const char* what, const char* name) {
    if (IsMissing(expected)) {
        EXPECT_TRUE(IsMissing(actual)) << name << " " << what << " should be absent, is " << actual;
        return;
    }
    // Ten significant digits at least.
    EXPECT_NEAR(actual, expected, 1e-10 * std::fabs(expected) + 1e-300) << name << " " << what;
}

class LinearEstimationTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(LinearEstimationTest, FitsAgreeWithR) {
    for (const FitCase& c : kFitCases) {
        LinearFit fit;
        ASSERT_TRUE(EstimateLinearFit(MakeData(c.weighted, c.twoStage, c.covariance), fit)) << c.name;
        const Expected& x = c.expected;
        for (int j = 0; j < 2; ++j) {
            const double se = std::sqrt(fit.covariance(j, j));
            ExpectClose(fit.coefficients[j], x.coef[j], "coefficient", c.name);
            ExpectClose(se, x.se[j], "standard error", c.name);
            ExpectClose(fit.coefficients[j] / se, x.t[j], "t", c.name);
        }
        const SummaryStatList& s = fit.statistics;
        const struct {
            int code;
            double value;
            const char* what;
        } stats[] = {{0, x.r2, "R-squared"},  {2, x.adjr2, "adjusted R-squared"}, {4, x.sereg, "S.E."},
                     {6, x.ssr, "SSR"},       {8, x.ll, "log likelihood"},       {10, x.f, "F"},
                     {12, x.probf, "Prob(F)"}, {1, x.meandep, "mean dep"},        {3, x.sddep, "S.D. dep"},
                     {5, x.aic, "Akaike"},    {7, x.sc, "Schwarz"},               {9, x.hq, "Hannan-Quinn"},
                     {11, x.dw, "Durbin-Watson"}, {17, x.ssr2, "second-stage SSR"}};
        for (const auto& stat : stats) ExpectClose(s.GetStat(stat.code), stat.value, stat.what, c.name);
        EXPECT_EQ(s.GetStat(15), 2) << c.name;
        EXPECT_EQ(s.GetStat(16), kRows) << c.name;
        EXPECT_EQ(s.GetStat(18), kRows) << c.name;
    }
}

// The unweighted set of the weighted fit: R-squared, S.E., SSR and
// Durbin-Watson of the raw residuals, no F, log likelihood or criteria.
// Rscript /tmp/eqref/ref.R, "unweighted set of LS(W=WT)".
TEST_F(LinearEstimationTest, WeightedFitKeepsAnUnweightedSet) {
    LinearFit fit;
    ASSERT_TRUE(EstimateLinearFit(MakeData(true, false, CovarianceCode::kOrdinary), fit));
    ASSERT_TRUE(fit.hasUnweighted);
    const SummaryStatList& u = fit.unweightedStatistics;
    ExpectClose(u.GetStat(0), 0.53408111255954882, "R-squared", "unweighted");
    ExpectClose(u.GetStat(2), 0.52182008920585277, "adjusted R-squared", "unweighted");
    ExpectClose(u.GetStat(4), 1.3928664010659693, "S.E.", "unweighted");
    ExpectClose(u.GetStat(6), 73.722918826301694, "SSR", "unweighted");
    ExpectClose(u.GetStat(1), 6.1113, "mean dep", "unweighted");
    ExpectClose(u.GetStat(11), 1.2016628765420347, "Durbin-Watson", "unweighted");
    for (int code : {5, 7, 8, 9, 10, 12, 17}) EXPECT_TRUE(IsMissing(u.GetStat(code))) << code;
}

// The Longley problem (NIST StRD, certified coefficients). R's lm reaches
// a largest relative error of 1.15e-13 here:
// Rscript -e 'd<-longley; y<-round(d$Employed*1000); X<-cbind(d$GNP.deflator,
//   round(d$GNP*1000), round(d$Unemployed*10), round(d$Armed.Forces*10),
//   round(d$Population*1000), d$Year); m<-lm(y~X); max(abs(coef(m)/cert-1))'
TEST_F(LinearEstimationTest, LongleyIsAtLeastAsAccurateAsR) {
    const double rows[16][7] = {
        {60323, 83.0, 234289, 2356, 1590, 107608, 1947},  {61122, 88.5, 259426, 2325, 1456, 108632, 1948},
        {60171, 88.2, 258054, 3682, 1616, 109773, 1949},  {61187, 89.5, 284599, 3351, 1650, 110929, 1950},
        {63221, 96.2, 328975, 2099, 3099, 112075, 1951},  {63639, 98.1, 346999, 1932, 3594, 113270, 1952},
        {64989, 99.0, 365385, 1870, 3547, 115094, 1953},  {63761, 100.0, 363112, 3578, 3350, 116219, 1954},
        {66019, 101.2, 397469, 2904, 3048, 117388, 1955}, {67857, 104.6, 419180, 2822, 2857, 118734, 1956},
        {68169, 108.4, 442769, 2936, 2798, 120445, 1957}, {66513, 110.8, 444546, 4681, 2637, 121950, 1958},
        {68655, 112.6, 482704, 3813, 2552, 123366, 1959}, {69564, 114.2, 502601, 3931, 2514, 125368, 1960},
        {69331, 115.7, 518173, 4806, 2572, 127852, 1961}, {70551, 116.9, 554894, 4007, 2827, 130081, 1962}};
    const double certified[7] = {-3482258.63459582,    15.0618722713733,     -0.358191792925910E-01,
                                 -2.02022980381683,    -1.03322686717359,    -0.511041056535807E-01,
                                 1829.15146461355};
    const double certifiedSe[7] = {890420.383607373,  84.9149257747669,  0.334910077722432E-01, 0.488399681651699,
                                   0.214274163161675, 0.226073200069370, 455.478499142212};
    LinearFitData data;
    data.design.Allocate(16, 8);
    for (int i = 0; i < 16; ++i) {
        data.design(i, 0) = rows[i][0];
        data.design(i, 1) = 1.0;
        for (int j = 1; j < 7; ++j) data.design(i, j + 1) = rows[i][j];
    }
    data.interceptIndex = 0;
    LinearFit fit;
    ASSERT_TRUE(EstimateLinearFit(data, fit));
    double worst = 0.0;
    for (int j = 0; j < 7; ++j) {
        worst = std::fmax(worst, std::fabs(fit.coefficients[j] / certified[j] - 1.0));
        EXPECT_NEAR(std::sqrt(fit.covariance(j, j)), certifiedSe[j], 1e-10 * certifiedSe[j]) << j;
    }
    EXPECT_LE(worst, 1.15e-13);
    // Certified residual standard deviation 304.854073561965.
    EXPECT_NEAR(fit.statistics.GetStat(4), 304.854073561965, 1e-9);
}

// The log relative error of x against the certified c (the absolute one
// when c is 0), at most 15.
double LogRelativeError(double x, double c) {
    const double error = c == 0 ? std::fabs(x) : std::fabs(x - c) / std::fabs(c);
    return error == 0 ? 15.0 : std::fmin(15.0, -std::log10(error));
}

// Every NIST StRD linear problem at least as accurately as R's lm, in the
// worst coefficient and the worst standard error (digits of R 4.2.2,
// truncated to two decimals):
//   fit <- lm(y ~ X) (lm(y ~ X - 1) for NoInt1, NoInt2), X the powers of x
//   (or Longley's columns); min(-log10(abs(coef(fit) - b) / abs(b))) and the
//   same for sqrt(diag(vcov(fit))) against the certified errors.
// Two rows are not R's. R's lm refuses Filip (it drops a power as
// collinear); there 7 digits are asked for, and the exact least-squares
// solution of the data as doubles (the powers of x rounded) reaches 7.61 and
// 7.62 only. Wampler2 is an exact fit whose y are decimals: the exact
// solution of the data as doubles has 13.20 digits (R's 13.83 is a lucky
// rounding). Both exact solutions by Python's fractions:
//   X = [[Fraction(x**p) for p in range(k)] ...], b = (X'X)^-1 X'y exactly.
// Wampler1 and 2 have certified errors of 0 (not compared).
TEST_F(LinearEstimationTest, NistProblemsAreAtLeastAsAccurateAsR) {
    const struct {
        const char* name;
        double coefficients, errors;  // R's digits; NA: not compared
    } floors[] = {{"Norris", 12.27, 13.71},   {"Pontius", 11.97, 12.32}, {"NoInt1", 14.71, 14.39},
                  {"NoInt2", 15.00, 15.00},   {"Filip", 7.0, 7.0},       {"Longley", 12.94, 14.13},
                  {"Wampler1", 9.26, NA},     {"Wampler2", 13.20, NA},   {"Wampler3", 9.50, 13.52},
                  {"Wampler4", 8.11, 13.70},  {"Wampler5", 6.08, 13.71}};
    for (const NistLinearSet& set : kNistLinearSets) {
        ClearError();
        const int n = set.rows, k = set.coefficients;
        LinearFitData data;
        data.design.Allocate(n, k + 1);
        for (int i = 0; i < n; ++i) {
            const double* row = set.data + i * set.columns;
            data.design(i, 0) = row[0];
            for (int j = 0; j < k; ++j) {
                if (set.degree == 0) data.design(i, j + 1) = j == 0 ? 1.0 : row[j];
                else data.design(i, j + 1) = std::pow(row[1], set.intercept ? j : j + 1);
            }
        }
        data.interceptIndex = set.intercept ? 0 : -1;
        LinearFit fit;
        ASSERT_TRUE(EstimateLinearFit(data, fit)) << set.name << ": error " << ErrorCode();
        double coefficients = 15.0, errors = 15.0;
        for (int j = 0; j < k; ++j) {
            coefficients = std::fmin(coefficients, LogRelativeError(fit.coefficients[j], set.certified[j]));
            errors = std::fmin(errors, LogRelativeError(std::sqrt(fit.covariance(j, j)), set.certifiedErrors[j]));
        }
        bool found = false;
        for (const auto& floor : floors) {
            if (std::string(floor.name) != set.name) continue;
            found = true;
            // A tenth of a digit of slack: the BLAS kernels of another
            // processor move the last bits.
            EXPECT_GE(coefficients, floor.coefficients - 0.1) << set.name << " coefficients";
            if (!IsMissing(floor.errors)) {
                EXPECT_GE(errors, floor.errors - 0.1) << set.name << " standard errors";
            }
        }
        EXPECT_TRUE(found) << set.name;
    }
}

// Regressors that others reproduce exactly, or to within the rounding of
// the data, are near singular: error 15 and no numbers.
TEST_F(LinearEstimationTest, CollinearRegressorsAreNearSingular) {
    const struct {
        const char* name;
        double (*column)(double x);
    } cases[] = {{"a multiple of the constant", [](double) { return 3.0; }},
                 {"a combination of the constant and x", [](double x) { return 0.1 * x + 1.0 / 3.0; }},
                 {"zero", [](double) { return 0.0; }}};
    for (const auto& c : cases) {
        ClearError();
        LinearFitData data = MakeData(false, false, CovarianceCode::kOrdinary);
        LinearFitData wider;
        wider.design.Allocate(kRows, 4);
        for (int i = 0; i < kRows; ++i) {
            for (int j = 0; j < 3; ++j) wider.design(i, j) = data.design(i, j);
            wider.design(i, 3) = c.column(kData[i][1]);
        }
        wider.interceptIndex = 0;
        LinearFit fit;
        EXPECT_FALSE(EstimateLinearFit(wider, fit)) << c.name;
        EXPECT_EQ(ErrorCode(), kErrorNearSingular) << c.name;
        EXPECT_EQ(fit.coefficients.length, 0) << c.name;
    }
}

// Weights on ill-conditioned regressors: the fit with weights w is the
// unweighted fit of (w y, w X). Longley's regressors, weights 1 and 2 by
// turns.
TEST_F(LinearEstimationTest, WeightsOnIllConditionedRegressors) {
    const NistLinearSet& longley = kNistLinearSets[5];
    ASSERT_STREQ(longley.name, "Longley");
    const int n = longley.rows;
    LinearFitData weighted, premultiplied;
    weighted.design.Allocate(n, 8);
    premultiplied.design.Allocate(n, 8);
    weighted.weights.Allocate(n);
    for (int i = 0; i < n; ++i) {
        const double* row = longley.data + i * longley.columns;
        const double w = 1.0 + i % 2;
        weighted.weights[i] = w;
        for (int j = 0; j < 8; ++j) {
            const double v = j == 0 ? row[0] : j == 1 ? 1.0 : row[j - 1];
            weighted.design(i, j) = v;
            premultiplied.design(i, j) = w * v;
        }
    }
    weighted.interceptIndex = 0;
    LinearFit a, b;
    ASSERT_TRUE(EstimateLinearFit(weighted, a));
    ASSERT_TRUE(EstimateLinearFit(premultiplied, b));
    for (int j = 0; j < 7; ++j) {
        EXPECT_NEAR(a.coefficients[j], b.coefficients[j], 1e-11 * std::fabs(b.coefficients[j])) << j;
        EXPECT_NEAR(a.covariance(j, j), b.covariance(j, j), 1e-10 * b.covariance(j, j)) << j;
    }
}

TEST_F(LinearEstimationTest, CountErrors) {
    struct Case {
        int rows, columns, instruments, code;
    } cases[] = {{2, 4, 0, kErrorInsufficientObservations}, {5, 1, 0, kErrorNoCoefficients},
                 {10, 4, 2, kErrorOrderCondition}};
    for (const Case& c : cases) {
        ClearError();
        LinearFitData data;
        data.design.Allocate(c.rows, c.columns);
        for (int j = 0; j < c.columns; ++j)
            for (int i = 0; i < c.rows; ++i) data.design(i, j) = std::sin(1.0 + i * 0.7 + j * j);
        if (c.instruments) {
            data.method = 2;
            data.instruments.Allocate(c.rows, c.instruments);
            for (int j = 0; j < c.instruments; ++j)
                for (int i = 0; i < c.rows; ++i) data.instruments(i, j) = std::cos(2.0 + i * 0.3 + j);
        }
        LinearFit fit;
        EXPECT_FALSE(EstimateLinearFit(data, fit));
        EXPECT_EQ(ErrorCode(), c.code) << c.rows << "x" << c.columns;
    }
}

// A collinear instrument is dropped and the fit goes on with the rest.
TEST_F(LinearEstimationTest, CollinearInstrumentIsDropped) {
    LinearFitData data = MakeData(false, true, CovarianceCode::kOrdinary);
    RealMatrix three;
    three.Allocate(kRows, 3);
    for (int i = 0; i < kRows; ++i) {
        three(i, 0) = 1.0;
        three(i, 1) = 2.0 * kData[i][2] + 1.0;
        three(i, 2) = kData[i][2];
    }
    data.instruments = three;
    LinearFit fit;
    ASSERT_TRUE(EstimateLinearFit(data, fit));
    ASSERT_EQ(fit.droppedInstruments.size(), 1u);
    EXPECT_EQ(fit.droppedInstruments[0], 2);
    ExpectClose(fit.coefficients[1], 0.91933212759325844, "coefficient", "dropped instrument");
}

// With a gap in the sample the pair spanning it is skipped and the sum is
// scaled by n / (n - 1): rows 0-19 and 21-39 of the LS case (row 20 left
// out). Written from the data with numpy (/usr/bin/python3, numpy 1.24):
//   keep = [i for i in range(40) if i != 20]
//   b = lstsq([1, x][keep], y[keep]); e = y[keep] - X @ b
//   D = sum((e[t] - e[t-1])**2 for t in 1..38 if keep[t] == keep[t-1] + 1)
//   D * 39 / (38 * e @ e) = 1.1958970210260902   (D / e @ e = 1.16523...)
TEST_F(LinearEstimationTest, DurbinWatsonSkipsThePairAcrossAGap) {
    LinearFitData full = MakeData(false, false, CovarianceCode::kOrdinary);
    LinearFitData data;
    data.design.Allocate(kRows - 1, 3);
    int r = 0;
    for (int i = 0; i < kRows; ++i) {
        if (i == 20) continue;
        for (int j = 0; j < 3; ++j) data.design(r, j) = full.design(i, j);
        data.observations.push_back(i);
        ++r;
    }
    data.interceptIndex = 0;
    LinearFit fit;
    ASSERT_TRUE(EstimateLinearFit(data, fit));
    ExpectClose(fit.statistics.GetStat(11), 1.1958970210260902, "Durbin-Watson", "one gap");
}

TEST_F(LinearEstimationTest, NeweyWestLagTruncation) {
    const struct {
        int n, lag;
    } cases[] = {{99, 3}, {100, 4}, {40, 3}, {1000000, 30}};
    // floor(4*(n/100)^(2/9)): 3.99..., 4, 3.26..., 30.9...
    for (const auto& c : cases) EXPECT_EQ(NeweyWestLagTruncation(c.n), c.lag) << c.n;
}

// Without a constant there is no F; R-squared may be negative and stays as
// computed.
TEST_F(LinearEstimationTest, NoInterceptMeansNoF) {
    LinearFitData data = MakeData(false, false, CovarianceCode::kOrdinary);
    data.interceptIndex = -1;
    LinearFit fit;
    ASSERT_TRUE(EstimateLinearFit(data, fit));
    EXPECT_TRUE(IsMissing(fit.statistics.GetStat(10)));
    EXPECT_TRUE(IsMissing(fit.statistics.GetStat(12)));
}

}  // namespace
