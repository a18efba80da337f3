// The stored rotation: chained histories end at ten with error 1318, the
// loadings and factor correlation follow the rotation's type, copies are
// whole; and the object reports its estimation method, not its flag.
#include <gtest/gtest.h>

#include <cmath>

#include "core/text/current_error.h"
#include "stats/factor/factor_analysis.h"
#include "stats/factor/factor_estimator.h"
#include "stats/factor/factor_rotate_results.h"

namespace {

TEST(FactorRotateResultsTest, HistoryRotationAndCopies) {
    FactorRotateResults r(2);
    for (int i = 0; i < 10; ++i) r.AppendHistory("method=quartimax");
    EXPECT_FALSE(ErrorPending());
    r.AppendHistory("prior=previous");
    EXPECT_EQ(ErrorCode(), 1318);
    ClearError();
    EXPECT_EQ(r.history.size(), 10u);
    // An oblique T with unit columns: Phi = T'T, L = A (T^-1)'.
    r.rotated = 1;
    r.oblique = 1;
    r.rotation(0, 0) = 1, r.rotation(1, 0) = 0, r.rotation(0, 1) = 0.6, r.rotation(1, 1) = 0.8;
    const PackedSymMatrix phi = r.FactorCorrelation();
    EXPECT_NEAR(phi(1, 0), 0.6, 1e-15);
    RealMatrix a;
    a.Allocate(1, 2);
    a(0, 0) = 1, a(0, 1) = 2;
    const RealMatrix l = r.RotatedLoadings(a);
    // (T^-1)' = [[1, 0], [-0.75, 1.25]]: row (1, 2) gives (1 - 1.5, 2.5).
    EXPECT_NEAR(l(0, 0), -0.5, 1e-15);
    EXPECT_NEAR(l(0, 1), 2.5, 1e-15);
    const FactorRotateResults copy = r;
    EXPECT_EQ(copy.history.size(), 10u);
    EXPECT_EQ(copy.rotation(0, 1), 0.6);
    // Reset keeps the history; Clear drops it.
    r.Reset(2);
    EXPECT_EQ(r.history.size(), 10u);
    EXPECT_EQ(r.rotated, 0);
    r.Clear(2);
    EXPECT_TRUE(r.history.empty());
}

TEST(FactorRotateResultsTest, EstimationMethodIsTheMethod) {
    FactorAnalysis f;
    EXPECT_EQ(f.GetEstimationMethod(), -1);
    f.estimated = 1;
    f.results.method = kFactorGLS;
    EXPECT_EQ(f.GetEstimationMethod(), kFactorGLS);
}

}  // namespace
