// The panel unit-root tables: the simulated file is the one the generator
// wrote (its checksum), the published tables the lookups read agree with
// it entry by entry, and the lookups interpolate between rows.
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

// Every published entry the lookups read agrees with our simulation of
// the same design: a slip in copying a table shows as an entry many
// standard errors away. The published values are rounded (to 0.0005 in
// the moments, 0.005 in the critical values), and rest on fewer
// replications than ours: Im, Pesaran and Shin's on 50,000, Levin, Lin
// and Chu's on 10,000 (the papers' designs; the counts are our reading).
// Entries that repeat the one to their left stand where the published
// table has none, and the T = 5 variances have no useful error.
TEST(PanelRootTables, EveryPublishedEntryAgreesWithTheSimulation) {
    const PanelRootTables& sim = SimulatedPanelRootTables();
    const PanelRootTables& pub = PublishedPanelRootTables();
    int checked = 0;
    auto check = [&](const char* table, const double* p, const double* s, const double* se, int at, long theirs,
                     double rounding) {
        EXPECT_NEAR(p[at], s[at], rounding + Tolerance(se[at], theirs) * 4.0 / 3.0) << table << " entry " << at;
        ++checked;
    };
    for (int at = 0; at < 36; ++at) {
        check("LLC mean", pub.llcMean, sim.llcMean, sim.llcMeanSe, at, 10000, 0.0005);
        check("LLC sd", pub.llcSd, sim.llcSd, sim.llcSdSe, at, 10000, 0.0005);
    }
    for (int trend = 0; trend < 2; ++trend)
        for (int row = 0; row < 11; ++row)
            for (int lag = 0; lag < 9; ++lag) {
                const int at = (trend * 11 + row) * 9 + lag;
                if (lag > 0 && pub.ipsMean[at] == pub.ipsMean[at - 1] && pub.ipsVar[at] == pub.ipsVar[at - 1]) continue;
                check("IPS mean", pub.ipsMean, sim.ipsMean, sim.ipsMeanSe, at, 50000, 0.0005);
                if (row > 0) check("IPS variance", pub.ipsVar, sim.ipsVar, sim.ipsVarSe, at, 50000, 0.0005);
            }
    for (int at = 0; at < 528; ++at) check("t-bar", pub.tbar, sim.tbar, sim.tbarSe, at, 50000, 0.005);
    EXPECT_GT(checked, 900);
}

// The papers' telling rows, as the lookups give them: Levin, Lin and Chu
// at T = 25 and 250; Im, Pesaran and Shin at T = 5 and 100.
TEST(PanelRootTables, LookupsGiveThePublishedRows) {
    const struct {
        int T, code;
        double mean, sd;
    } kLlc[] = {{25, 0, 0.004, 1.049}, {25, 1, -0.554, 0.919}, {25, 2, -0.703, 1.003},
                {250, 0, 0.0, 1.001},  {250, 1, -0.509, 0.742}, {250, 2, -0.533, 0.603}};
    for (const auto& r : kLlc) {
        double mean = 0, sd = 0;
        LlcAdjustmentFactors(r.code, r.T, &mean, &sd);
        EXPECT_DOUBLE_EQ(mean, r.mean) << r.T << " " << r.code;
        EXPECT_DOUBLE_EQ(sd, r.sd) << r.T << " " << r.code;
    }
    const struct {
        int T, lag;
        bool trend;
        double mean, variance;
    } kIps[] = {{5, 7, false, -1.558, 2.648},  {5, 0, true, -2.463, 13.859}, {100, 4, false, -1.495, 0.771},
                {100, 8, true, -2.088, 0.670}, {15, 8, true, -1.804, 1.590},  {10, 6, false, -1.171, 2.080}};
    for (const auto& r : kIps) {
        double mean = 0, variance = 0;
        ASSERT_TRUE(IpsMomentsLookup(r.T, r.lag, r.trend, &mean, &variance));
        EXPECT_DOUBLE_EQ(mean, r.mean) << r.T << " " << r.lag << " " << r.trend;
        EXPECT_DOUBLE_EQ(variance, r.variance) << r.T << " " << r.lag << " " << r.trend;
    }
}

// Table 2's example: intercept, N = 5, T = 10: -2.66, -2.28 and -2.10,
// printed to two decimals.
TEST(PanelRootTables, TbarCriticalValuesExample) {
    const double published[3] = {-2.66, -2.28, -2.10};
    const int levels[3] = {1, 5, 10};
    for (int l = 0; l < 3; ++l) EXPECT_DOUBLE_EQ(IpsTbarCriticalValue(10, 5, false, levels[l]), published[l]) << levels[l];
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
