// The simulated panel unit-root tables: the committed file is the one the
// generator wrote (its checksum), and its telling rows agree with the
// published tables within three standard errors of the difference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/text/current_error.h"
#include "estimation/panel/unit_root/panel_root_tables.h"
#include "estimation/panel/unit_root/panel_unit_root.h"

namespace {

std::uint64_t Fnv(std::uint64_t h, const double* values, int count) {
    for (int i = 0; i < count; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "%.6f", values[i]);
        for (const char* c = text; *c; ++c) {
            h ^= static_cast<unsigned char>(*c);
            h *= 1099511628211ULL;
        }
    }
    return h;
}

// The published tables rest on fewer replications than ours; their
// standard error is ours scaled by sqrt(ours / theirs). Im, Pesaran and
// Shin's tables are taken to rest on 50,000 replications, Levin, Lin and
// Chu's on 10,000 (the papers' designs; the counts are our reading).
double Tolerance(double ourError, long theirs) {
    const double ratio = static_cast<double>(SimulatedPanelRootTables().replications) / static_cast<double>(theirs);
    return 3 * ourError * std::sqrt(1 + ratio);
}

TEST(PanelRootTables, ChecksumOfTheGeneratedFile) {
    const PanelRootTables& t = SimulatedPanelRootTables();
    std::uint64_t h = 1469598103934665603ULL;
    h = Fnv(h, t.llcMean, 36);
    h = Fnv(h, t.llcSd, 36);
    h = Fnv(h, t.ipsMean, 198);
    h = Fnv(h, t.ipsVar, 198);
    h = Fnv(h, t.tbar, 528);
    EXPECT_EQ(h, t.checksum);
    EXPECT_GE(t.replications, 100000);
}

// Levin, Lin and Chu (2002) Table 2 at T = 25 and 250, deterministic
// codes 0, 1, 2 (the telling rows of the table).
TEST(PanelRootTables, LevinLinChuTellingRows) {
    const PanelRootTables& t = SimulatedPanelRootTables();
    const struct {
        int row, code;
        double mean, sd;
    } kRows[] = {{0, 0, 0.004, 1.049},  {0, 1, -0.554, 0.919}, {0, 2, -0.703, 1.003},
                 {11, 0, 0.0, 1.001},   {11, 1, -0.509, 0.742}, {11, 2, -0.533, 0.603}};
    for (const auto& r : kRows) {
        const int at = r.row * 3 + r.code;
        EXPECT_NEAR(t.llcMean[at], r.mean, Tolerance(t.llcMeanSe[at], 10000)) << r.row << " " << r.code;
        EXPECT_NEAR(t.llcSd[at], r.sd, Tolerance(t.llcSdSe[at], 10000)) << r.row << " " << r.code;
    }
}

// Im, Pesaran and Shin (2003) Table 3: the rows T = 10 and 100 of both
// cases and T = 15 with a trend, lags 0 to 4 (T = 5 has one value for
// every lag; its variance with a trend has no useful error).
TEST(PanelRootTables, ImPesaranShinMomentsTellingRows) {
    const PanelRootTables& t = SimulatedPanelRootTables();
    const struct {
        int trend, row;
        double mean[5], variance[5];
    } kRows[] = {
        {0, 1, {-1.504, -1.488, -1.319, -1.306, -1.171}, {1.069, 1.255, 1.421, 1.759, 2.080}},
        {0, 10, {-1.532, -1.530, -1.514, -1.512, -1.495}, {0.735, 0.745, 0.754, 0.761, 0.771}},
        {1, 1, {-2.166, -2.173, -1.914, -1.922, -1.750}, {1.132, 1.453, 1.627, 2.482, 3.947}},
        {1, 2, {-2.167, -2.169, -1.999, -1.977, -1.823}, {0.869, 0.975, 1.036, 1.214, 1.332}},
        {1, 10, {-2.177, -2.179, -2.158, -2.158, -2.135}, {0.597, 0.605, 0.613, 0.625, 0.629}},
    };
    for (const auto& r : kRows)
        for (int p = 0; p < 5; ++p) {
            const int at = (r.trend * 11 + r.row) * 9 + p;
            EXPECT_NEAR(t.ipsMean[at], r.mean[p], Tolerance(t.ipsMeanSe[at], 50000)) << r.trend << r.row << p;
            EXPECT_NEAR(t.ipsVar[at], r.variance[p], Tolerance(t.ipsVarSe[at], 50000)) << r.trend << r.row << p;
        }
    // Where the published table has no entry the row repeats its last
    // value: T = 10 stops at lag 4, T = 15 at lag 5.
    EXPECT_EQ(t.ipsMean[(0 * 11 + 1) * 9 + 8], t.ipsMean[(0 * 11 + 1) * 9 + 4]);
    EXPECT_EQ(t.ipsVar[(1 * 11 + 2) * 9 + 8], t.ipsVar[(1 * 11 + 2) * 9 + 5]);
}

// Table 2's example: intercept, N = 5, T = 10: -2.66, -2.28 and -2.10,
// printed to two decimals.
TEST(PanelRootTables, TbarCriticalValuesExample) {
    const double published[3] = {-2.66, -2.28, -2.10};
    const int levels[3] = {1, 5, 10};
    for (int l = 0; l < 3; ++l) {
        const PanelRootTables& t = SimulatedPanelRootTables();
        const int at = ((0 * 3 + l) * 8 + 0) * 11 + 1;
        EXPECT_NEAR(IpsTbarCriticalValue(10, 5, false, levels[l]), published[l], 0.005 + Tolerance(t.tbarSe[at], 50000))
            << levels[l];
    }
}

// The lookups between rows: linear in T, and above the last row of N and
// T the last values.
TEST(PanelRootTables, LookupsInterpolate) {
    double e12 = 0, v12 = 0, e10 = 0, v10 = 0, e15 = 0, v15 = 0;
    ASSERT_TRUE(IpsMomentsLookup(12, 1, false, &e12, &v12));
    ASSERT_TRUE(IpsMomentsLookup(10, 1, false, &e10, &v10));
    ASSERT_TRUE(IpsMomentsLookup(15, 1, false, &e15, &v15));
    EXPECT_NEAR(e12, e10 + (e15 - e10) * 2 / 5, 1e-12);
    EXPECT_NEAR(v12, v10 + (v15 - v10) * 2 / 5, 1e-12);
    double e9 = 0, v9 = 0, e8 = 0, v8 = 0;
    IpsMomentsLookup(60, 9, true, &e9, &v9);
    IpsMomentsLookup(60, 8, true, &e8, &v8);
    EXPECT_EQ(e9, e8);
    EXPECT_EQ(IpsTbarCriticalValue(500, 300, true, 5), IpsTbarCriticalValue(100, 100, true, 5));
    double e = 0, v = 0;
    EXPECT_FALSE(IpsMomentsLookup(3, 0, false, &e, &v));
    EXPECT_EQ(ErrorCode(), kErrorInsufficientObservations);
    ClearError();
}

}  // namespace
