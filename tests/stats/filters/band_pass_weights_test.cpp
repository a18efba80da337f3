// The band-pass kernels against R's mFilter (bkfilter, cffilter) and
// statsmodels (bkfilter, cffilter) on the unemployment rate, and the
// properties the closed forms and projections share.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "stats/filters/band_pass_weights.h"
#include "tests/stats/filters/unemp_data.h"

namespace {

// Positions (0-based) at which the peers' cycles were printed.
constexpr int kPositions[7] = {0, 1, 12, 83, 155, 166, 167};
// The peer has no value where we have one (mFilter writes NA at the ends
// of its symmetric filter); our NA is checked where the table says NA.
constexpr double kNoPeer = std::numeric_limits<double>::infinity();

std::vector<double> Unemployment() { return std::vector<double>(kUnemploymentRate, kUnemploymentRate + 168); }

struct PeerCase {
    const char* name;
    int type;
    int integrated;
    int detrend;
    std::vector<double> theta;
    double cycle[7];
};

// Rscript -e 'library(mFilter); data(unemp); y <- as.numeric(unemp); th <- c(1, 0.5, 0.25)
//   i <- c(1, 2, 13, 84, 156, 167, 168); f <- function(v) sprintf("%.17g", v[i])
//   f(bkfilter(y, pl=6, pu=32, nfix=12, type="fixed")$cycle)
//   f(cffilter(y, pl=6, pu=32, root=R, drift=D, type=T, nfix=12, theta=TH)$cycle)'
// with (R, D, T, TH) as each row says. mFilter writes NA at the first and
// last three positions of its symmetric filter, where ours has values.
// statsmodels 0.13.5 agrees with the BK row (bkfilter(y, 6, 32, 12)) to
// 2e-15 and with the drift row (cffilter(y, 6, 32, drift=True)) to 1e-15.
const PeerCase kPeerCases[] = {
    {"bk", kFilterBaxterKing, 0, kDetrendNone, {1.0},
     {NA, NA, 0.026419310526079237, -0.95819327461195325, -0.10094087505415006, NA, NA}},
    {"cffix i0", kFilterCFFixed, 0, kDetrendNone, {1.0},
     {NA, NA, -0.93750757167781318, -2.1990242647203662, -0.92368309697781059, NA, NA}},
    {"cffix i1", kFilterCFFixed, 1, kDetrendNone, {1.0},
     {NA, NA, -0.02094586582629876, -0.62492916119170672, -0.10390119857620128, NA, NA}},
    {"cfasym i0", kFilterCFAsymmetric, 0, kDetrendNone, {1.0},
     {0.55838209517837323, 1.6857265713150991, -0.50088887395509329, -1.1069114241932798, -0.10661682949198104,
      1.33752971551653, 0.43302599857917018}},
    {"cfasym i1 drift", kFilterCFAsymmetric, 1, kDetrendDrift, {1.0},
     {-0.2454896333932059, -0.37635716127938262, -0.014779076447356517, -0.93171647593338136, 0.19923445328761979,
      -0.050971843216242707, -0.086250860856923892}},
    {"cfsym i0", kFilterCFSymmetric, 0, kDetrendNone, {1.0},
     {NA, kNoPeer, -0.93750757167781318, -1.1175401584812545, -0.92368309697781059, kNoPeer, NA}},
    {"cfsym i1", kFilterCFSymmetric, 1, kDetrendNone, {1.0},
     {NA, kNoPeer, -0.02094586582629876, -0.9312968472407066, -0.10390119857620128, kNoPeer, NA}},
    {"ma cffix i0", kFilterCFFixed, 0, kDetrendNone, {1, 0.5, 0.25},
     {NA, NA, -0.88426732161026844, -2.1082609479728074, -0.87717680737932746, NA, NA}},
    {"ma cffix i1", kFilterCFFixed, 1, kDetrendNone, {1, 0.5, 0.25},
     {NA, NA, 0.029369402978879022, -0.57311208398853342, -0.092628518233592139, NA, NA}},
    {"ma cfasym i0", kFilterCFAsymmetric, 0, kDetrendNone, {1, 0.5, 0.25},
     {1.1736033503177026, 1.8211719852808548, -0.46715608021996352, -1.0796538396168134, -0.081181988708151853,
      1.4238432131780128, 0.83303729919076563}},
    {"ma cfasym i1", kFilterCFAsymmetric, 1, kDetrendNone, {1, 0.5, 0.25},
     {-0.36538430794609411, -0.60784642891759344, 0.033489516370383943, -0.92045681132307744,
      0.20009606221560722, -0.057758209877821098, -0.097116596629120658}},
    {"ma cfsym i0", kFilterCFSymmetric, 0, kDetrendNone, {1, 0.5, 0.25},
     {NA, NA, -0.88426732161026844, -1.0965852846544883, -0.87717680737932746, NA, NA}},
    {"ma cfsym i1", kFilterCFSymmetric, 1, kDetrendNone, {1, 0.5, 0.25},
     {NA, NA, 0.029369402978879022, -0.92000467658699359, -0.092628518233591584, NA, NA}},
};

BandPassSpec SpecOf(int type, int integrated, const std::vector<double>& theta) {
    BandPassSpec spec;
    spec.type = type;
    spec.integrated = integrated;
    spec.low = 6;
    spec.high = 32;
    spec.lag = 12;
    spec.theta = theta;
    return spec;
}

std::vector<double> Filter(const BandPassSpec& spec, int detrend, const std::vector<double>& source,
                           std::vector<double>* fixed = nullptr) {
    std::vector<double> x(source.size()), cycle, weights;
    DetrendForBandPass(source.data(), static_cast<int>(source.size()), detrend, x.data());
    EXPECT_TRUE(RunBandPassKernel(spec, x, cycle, weights, nullptr));
    if (fixed) *fixed = weights;
    return cycle;
}

TEST(BandPassKernelTest, CyclesMatchPeers) {
    for (const PeerCase& row : kPeerCases) {
        const std::vector<double> cycle =
            Filter(SpecOf(row.type, row.integrated, row.theta), row.detrend, Unemployment());
        for (int k = 0; k < 7; ++k) {
            const double expected = row.cycle[k], actual = cycle[static_cast<size_t>(kPositions[k])];
            if (expected == kNoPeer) continue;
            if (IsMissing(expected)) {
                EXPECT_TRUE(IsMissing(actual)) << row.name << " at " << kPositions[k];
            } else {
                EXPECT_NEAR(actual, expected, 1e-9) << row.name << " at " << kPositions[k];
            }
        }
    }
}

TEST(BandPassKernelTest, ProjectionsWithWhiteNoiseGiveTheClosedForms) {
    const std::vector<double> y = Unemployment();
    for (int type : {kFilterCFFixed, kFilterCFAsymmetric, kFilterCFSymmetric})
        for (int integrated : {0, 1}) {
            BandPassSpec spec = SpecOf(type, integrated, {1.0});
            const std::vector<double> closed = Filter(spec, kDetrendNone, y);
            spec.forceProjection = true;
            const std::vector<double> projected = Filter(spec, kDetrendNone, y);
            for (size_t t = 0; t < y.size(); ++t) {
                if (IsMissing(closed[t])) {
                    EXPECT_TRUE(IsMissing(projected[t])) << type << "/" << integrated << " at " << t;
                    continue;
                }
                EXPECT_NEAR(projected[t], closed[t], 1e-10) << type << "/" << integrated << " at " << t;
            }
        }
}

TEST(BandPassKernelTest, RandomWalkWeightsRemoveConstantsAndTrends) {
    // Under I(1) every set of weights sums to 0: a constant filters to 0
    // at every position, with or without moving-average innovations; the
    // symmetric fixed weights also remove a linear trend in the interior.
    std::vector<double> constant(60, 3.5), line(60);
    for (size_t t = 0; t < line.size(); ++t) line[t] = 2 + 0.25 * static_cast<double>(t);
    for (int type : {kFilterCFFixed, kFilterCFAsymmetric, kFilterCFSymmetric})
        for (const std::vector<double>& theta : {std::vector<double>{1.0}, std::vector<double>{1, -0.4, 0.3}}) {
            const std::vector<double> cycle = Filter(SpecOf(type, 1, theta), kDetrendNone, constant);
            for (size_t t = 0; t < cycle.size(); ++t) {
                if (IsMissing(cycle[t])) continue;
                EXPECT_NEAR(cycle[t], 0, 1e-9) << type << " at " << t;
            }
        }
    const std::vector<double> trendCycle = Filter(SpecOf(kFilterCFFixed, 1, {1.0}), kDetrendNone, line);
    for (int t = 12; t < 48; ++t) EXPECT_NEAR(trendCycle[static_cast<size_t>(t)], 0, 1e-9) << t;
    const std::vector<double> plain = Filter(SpecOf(kFilterCFFixed, 0, {1.0}), kDetrendNone, line);
    EXPECT_GT(std::fabs(plain[30]), 1e-3);
}

TEST(BandPassKernelTest, LongSymmetricWindowsUnderMovingAverages) {
    // CFSYM solves one dense system per window, up to order T - 1; a
    // constant of 400 observations still filters to 0 everywhere.
    const std::vector<double> constant(400, 2.0);
    const std::vector<double> cycle = Filter(SpecOf(kFilterCFSymmetric, 1, {1, 0.5, 0.25}), kDetrendNone, constant);
    for (size_t t = 2; t < 398; ++t) EXPECT_NEAR(cycle[t], 0, 1e-8) << t;
}

TEST(BandPassKernelTest, BaxterKingWeightSumsByBandKind) {
    // Band-pass and high-pass weights sum to 0 over the 2K + 1 taps, so
    // the gain at frequency 0 is 0; low-pass weights sum to 1.
    const struct {
        int bandKind;
        double low, high, sum;
    } kRows[] = {{kBandPass, 6, 32, 0}, {kLowPass, 6, -1, 1}, {kHighPass, -1, 32, 0}};
    for (const auto& row : kRows) {
        BandPassSpec spec = SpecOf(kFilterBaxterKing, 0, {1.0});
        spec.bandKind = row.bandKind;
        spec.low = row.low;
        spec.high = row.high;
        std::vector<double> weights;
        Filter(spec, kDetrendNone, Unemployment(), &weights);
        ASSERT_EQ(weights.size(), 13u);
        double sum = weights[0];
        for (size_t j = 1; j < weights.size(); ++j) sum += 2 * weights[j];
        EXPECT_NEAR(sum, row.sum, 1e-12) << row.bandKind;
    }
}

TEST(BandPassKernelTest, WeightMatrixColumnsReproduceTheCycle) {
    // Column t of the time-varying filters' weight matrix applied to the
    // data gives the cycle at t.
    const std::vector<double> y(kUnemploymentRate, kUnemploymentRate + 40);
    for (int type : {kFilterCFAsymmetric, kFilterCFSymmetric}) {
        const BandPassSpec spec = SpecOf(type, 1, {1, 0.5});
        std::vector<double> matrix(40 * 40, 0.0), cycle, fixed;
        const BandPassWeightMatrix weights{matrix.data(), 40};
        ASSERT_TRUE(RunBandPassKernel(spec, y, cycle, fixed, &weights));
        for (int t = 0; t < 40; ++t) {
            if (IsMissing(cycle[static_cast<size_t>(t)])) continue;
            double sum = 0;
            for (int s = 0; s < 40; ++s) sum += weights.At(s, t) * y[static_cast<size_t>(s)];
            EXPECT_NEAR(sum, cycle[static_cast<size_t>(t)], 1e-12) << type << " at " << t;
        }
    }
}

TEST(BandPassKernelTest, MatrixSizesAreCheckedInSixtyFourBits) {
    EXPECT_EQ(SquareMatrixBytes(50000), 20000000000ULL);
    EXPECT_EQ(SquareMatrixBytes(int64_t{1} << 32), 0u);  // the count overflows
    EXPECT_FALSE(CheckFitsInMemory(SquareMatrixBytes(int64_t{1} << 32)));
    EXPECT_EQ(ErrorCode(), kErrorOutOfMemory);
    ClearError();
    EXPECT_TRUE(CheckFitsInMemory(SquareMatrixBytes(100)));
}

TEST(BandPassKernelTest, DegenerateRandomWalkSystemIsNearSingular) {
    // MA coefficients of zero give zero autocovariances: the normal
    // equations vanish and the system cannot be solved.
    const std::vector<double> y(kUnemploymentRate, kUnemploymentRate + 40);
    for (int type : {kFilterCFFixed, kFilterCFAsymmetric, kFilterCFSymmetric}) {
        BandPassSpec spec = SpecOf(type, 1, {0, 0});
        std::vector<double> cycle, fixed;
        EXPECT_FALSE(RunBandPassKernel(spec, y, cycle, fixed, nullptr)) << type;
        EXPECT_EQ(ErrorCode(), kErrorNearSingular) << type;
        ClearError();
    }
}

}  // namespace
