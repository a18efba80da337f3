// The covariance engine against R: ordinary, weighted, partial, rank,
// Kendall, pairwise and uncentered statistics over one small fixture, the
// engine's sample preparation errors, and its progress lines.
#include "stats/covariance/covariance_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "platform/event_queue.h"
#include "stats/covariance/covariance_spec.h"
#include "stats/covariance/covariance_statistics.h"
#include "support/scoped_hook.h"

namespace {

// Ten rows; y is missing in row 9 and z in row 10, so the balanced sample
// is rows 1 to 8 and the pairwise samples differ.
const std::vector<double> kX = {1.2, 3.4, 2.2, 5.1, 4.4, 3.3, 6.0, 2.8, 3.9, 4.7};
const std::vector<double> kY = {2.0, 2.5, 1.9, 4.2, 4.0, 2.2, 5.5, 3.1, NA, 3.6};
const std::vector<double> kZ = {0.5, 0.1, 0.9, 0.3, 0.8, 0.2, 0.4, 0.7, 0.6, NA};
const std::vector<double> kW = {1, 2, 1, 3, 1, 2, 2, 1, 2, 1};

enum Layout { kXYZ, kXYonZ, kXYonZTwice };

struct Case {
    const char* source;  // the R call that gives the expected value
    uint32_t mask;
    int weighting;
    bool pairwise;
    Layout layout;
    uint32_t code;
    int adjust;
    int i, j;
    double expected;
};

// R 4.2: x, y, z, w as above; cc <- complete.cases(x, y, z), xb <- x[cc]
// (and yb, zb, wb), n <- 8; rx, ry <- resid(lm(xb ~ zb)), resid(lm(yb ~ zb)).
const Case kCases[] = {
    {"cov(xb,yb)*(n-1)/n", kCovarCovariance, 0, false, kXYZ, kCovarCovariance, 0, 1, 0, 1.6087499999999999},
    {"cov(xb,yb)", kCovarCovariance, 0, false, kXYZ, kCovarCovariance, 4, 1, 0, 1.8385714285714285},
    {"cor(xb,yb)", kCovarCorrelation, 0, false, kXYZ, kCovarCorrelation, 0, 1, 0, 0.91504339773576093},
    {"cor.test(xb,zb)$statistic", kCovarTStatistic, 0, false, kXYZ, kCovarTStatistic, 0, 2, 0, -0.68497335373482038},
    {"cor.test(xb,zb)$p.value", kCovarProbability, 0, false, kXYZ, kCovarProbability, 0, 2, 0, 0.51893181535460631},
    {"cov.wt(cbind(xb,yb),wt=wb/sum(wb),method='ML')$cov[1,2]", kCovarCovariance, kCovarWeightFrequency, false,
     kXYZ, kCovarCovariance, 0, 1, 0, 1.616094674556213},
    {"cov.wt(cbind(xb,yb),wt=wb/sum(wb),method='ML')$cov[1,2]", kCovarCovariance, kCovarWeightVariance, false,
     kXYZ, kCovarCovariance, 0, 1, 0, 1.616094674556213},
    {"cov.wt(cbind(xb,yb),wt=wb/sum(wb),method='ML')$cov[1,1]", kCovarCovariance, kCovarWeightScaledVariance,
     false, kXYZ, kCovarCovariance, 0, 0, 0, 1.9978698224852069},
    {"cov.wt(cbind(xb,yb),wt=wb^2/sum(wb^2),method='ML')$cov[1,2]", kCovarCovariance, kCovarWeightStdDev, false,
     kXYZ, kCovarCovariance, 0, 1, 0, 1.4446720000000002},
    {"cov.wt(cbind(xb,yb),wt=wb^2/sum(wb^2),method='ML')$cov[1,1]", kCovarCovariance, kCovarWeightScaledStdDev,
     false, kXYZ, kCovarCovariance, 0, 0, 0, 1.6335360000000001},
    {"cor(rx,ry)", kCovarCorrelation, 0, false, kXYonZ, kCovarCorrelation, 0, 2, 1, 0.93539758759395775},
    {"r*sqrt(n-3)/sqrt(1-r^2), r = cor(rx,ry)", kCovarTStatistic, 0, false, kXYonZ, kCovarTStatistic, 0, 2, 1,
     5.9152319917655465},
    {"2*pt(-abs(t), n-3)", kCovarProbability, 0, false, kXYonZ, kCovarProbability, 0, 2, 1, 0.0019673307933369892},
    {"cov(rx,ry)*(n-1)/n", kCovarCovariance, 0, false, kXYonZ, kCovarCovariance, 0, 2, 1, 1.5810668789808924},
    // z entered twice: the second copy is dropped by the sweep, so r = 1
    // and the degrees of freedom are those of one conditioning variable.
    {"2*pt(-abs(t), n-3)", kCovarProbability, 0, false, kXYonZTwice, kCovarProbability, 0, 3, 2,
     0.0019673307933369892},
    {"cor(resid(lm(rank(xb)~rank(zb))), resid(lm(rank(yb)~rank(zb))))", kCovarRankCorrelation, 0, false, kXYonZ,
     kCovarRankCorrelation, 0, 2, 1, 0.90779721913655098},
    // k <- cor(cbind(xb,yb,zb), method="kendall"):
    // (k[1,2]-k[1,3]*k[2,3])/sqrt((1-k[1,3]^2)*(1-k[2,3]^2))
    {"partial tau-b of x and y given z", kCovarTauB, 0, false, kXYonZ, kCovarTauB, 0, 2, 1, 0.78107061220338569},
    {"cov(rank(xb),rank(zb))*(n-1)/n", kCovarRankCovariance, 0, false, kXYZ, kCovarRankCovariance, 0, 2, 0, -1.875},
    {"cor(xb,zb,method='spearman')", kCovarRankCorrelation, 0, false, kXYZ, kCovarRankCorrelation, 0, 2, 0,
     -0.35714285714285721},
    {"cor.test(xb,zb,method='spearman',exact=FALSE)$p.value", kCovarRankProbability, 0, false, kXYZ,
     kCovarRankProbability, 0, 2, 0, 0.38512064355625625},
    {"cor(xb,yb,method='kendall')", kCovarTauB, 0, false, kXYZ, kCovarTauB, 0, 1, 0, 0.7857142857142857},
    {"cor.test(xb,zb,method='kendall',exact=FALSE,continuity=TRUE)$p.value", kCovarScoreProbability, 0, false, kXYZ,
     kCovarScoreProbability, 0, 2, 0, 0.53618677190017394},
    {"cor(x,y,use='pairwise')", kCovarCorrelation, 0, true, kXYZ, kCovarCorrelation, 0, 1, 0, 0.90874597362790221},
    {"cor(x,z,use='pairwise')", kCovarCorrelation, 0, true, kXYZ, kCovarCorrelation, 0, 2, 0, -0.25504075895225914},
    {"var(y[ok])*(m-1)/m, ok = !is.na(y)", kCovarCovariance, 0, true, kXYZ, kCovarCovariance, 0, 1, 1,
     1.3017283950617284},
    {"cov(x[ok],y[ok])*(m-1)/m, ok = !is.na(x)&!is.na(y)", kCovarCovariance, 0, true, kXYZ, kCovarCovariance, 0, 1, 0,
     1.4782716049382716},
    {"cor(x,y,use='pairwise',method='spearman')", kCovarRankCorrelation, 0, true, kXYZ, kCovarRankCorrelation, 0, 1,
     0, 0.91666666666666663},
    {"cor(y,z,use='pairwise',method='kendall')", kCovarTauB, 0, true, kXYZ, kCovarTauB, 0, 2, 1,
     -0.14285714285714285},
    {"mean(xb*yb)", kCovarCovariance | kCovarUncentered, 0, false, kXYZ, kCovarCovariance, 0, 1, 0,
     12.879999999999999},
    // The d.f. count of uncentered statistics is 0: DF changes nothing.
    {"mean(xb*yb)", kCovarCovariance | kCovarUncentered, 0, false, kXYZ, kCovarCovariance, 4, 1, 0,
     12.879999999999999},
    {"sum(xb*yb)/sqrt(sum(xb^2)*sum(yb^2))", kCovarCorrelation | kCovarUncentered, 0, false, kXYZ, kCovarCorrelation,
     0, 1, 0, 0.98812031413164358},
    // Frequency weights behave as replicated rows: xr <- rep(xb,wb), ...
    {"cov(rank(xr),rank(yr))*(nr-1)/nr", kCovarRankCovariance, kCovarWeightFrequency, false, kXYZ,
     kCovarRankCovariance, 0, 1, 0, 12.884615384615385},
    {"cor(xr,yr,method='spearman')", kCovarRankCorrelation, kCovarWeightFrequency, false, kXYZ,
     kCovarRankCorrelation, 0, 1, 0, 0.93837535014005613},
    {"cor(xr,yr,method='kendall')", kCovarTauB, kCovarWeightFrequency, false, kXYZ, kCovarTauB, 0, 1, 0,
     0.86111111111111116},
};

std::vector<int> AllRows(int n) {
    std::vector<int> rows(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) rows[static_cast<size_t>(i)] = i;
    return rows;
}

CovarDataSet MakeData(Layout layout, int weighting) {
    CovarDataSet data;
    data.observationCount = static_cast<int>(kX.size());
    if (layout == kXYZ) {
        data.analysis = {kX, kY, kZ};
    } else {
        data.analysis = {kX, kY};
        data.conditioning = {kZ};
        if (layout == kXYonZTwice) data.conditioning.push_back(kZ);
    }
    if (weighting != 0) {
        data.weights = kW;
        data.weightType = weighting;
    }
    return data;
}

class CovarianceEngineTest : public ::testing::Test {
protected:
    void TearDown() override { ClearError(); }
};

TEST_F(CovarianceEngineTest, StatisticsMatchR) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.source);
        CovarDataSet data = MakeData(c.layout, c.weighting);
        CovarResults results;
        ASSERT_TRUE(data.Prepare(AllRows(data.observationCount)));
        ASSERT_TRUE(data.Compute(c.mask, c.pairwise, results, false)) << ErrorCode();
        const PackedSymMatrix* matrix = results.FindMatrix(c.code, c.adjust);
        ASSERT_NE(matrix, nullptr);
        // Adjusted matrices hold the analysis block only.
        const int at = matrix->order == results.k + results.m ? 0 : results.m;
        const double actual = (*matrix)(c.i - at, c.j - at);
        const bool probability = c.code == kCovarProbability || c.code == kCovarRankProbability ||
                                 c.code == kCovarScoreProbability;
        EXPECT_NEAR(actual, c.expected, (probability ? 1e-10 : 1e-12) * std::max(1.0, std::fabs(c.expected)));
    }
}

// The conditioning rank: a conditioning variable that repeats another is
// dropped, so the d.f. count of the partial covariance is r + 1 = 2.
TEST_F(CovarianceEngineTest, DependentConditioningLowersTheRank) {
    CovarDataSet data = MakeData(kXYonZTwice, 0);
    CovarResults results;
    ASSERT_TRUE(data.Prepare(AllRows(10)));
    ASSERT_TRUE(data.Compute(kCovarCovariance | kCovarCorrelation, false, results, false));
    EXPECT_EQ(results.dfCount[static_cast<size_t>(results.FindStatistic(kCovarCovariance))], 2);
}

// Weighted centres: the means are sum w x / sum w over the balanced rows,
// also under the scaled weightings (R: weighted.mean(xb, wb) =
// 3.9461538461538459).
TEST_F(CovarianceEngineTest, WeightedMeansCentreTheMoments) {
    CovarDataSet data = MakeData(kXYZ, kCovarWeightScaledVariance);
    CovarResults results;
    ASSERT_TRUE(data.Prepare(AllRows(10)));
    ASSERT_TRUE(data.Compute(kCovarCovariance, false, results, false));
    EXPECT_NEAR(results.means[0], 3.9461538461538459, 1e-12);
}

struct ErrorCase {
    const char* what;
    std::vector<double> weights;
    int weighting;
    std::vector<int> rows;
    int code;
};

TEST_F(CovarianceEngineTest, SamplePreparationErrors) {
    const ErrorCase cases[] = {
        {"fractional frequency weight", {1, 2, 1.5, 3, 1, 2, 2, 1, 2, 1}, kCovarWeightFrequency, AllRows(10),
         kErrorNotAllowed},
        {"no rows", {}, 0, {}, kErrorInsufficientObservations},
        {"every weight non-positive", {0, -1, 0, 0, 0, 0, 0, 0, 0, 0}, kCovarWeightVariance, AllRows(10),
         kErrorInsufficientObservations},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        CovarDataSet data = MakeData(kXYZ, 0);
        data.weights = c.weights;
        data.weightType = c.weighting;
        EXPECT_FALSE(data.Prepare(c.rows));
        EXPECT_EQ(ErrorCode(), c.code);
        ClearError();
    }
    CovarDataSet empty;
    EXPECT_FALSE(empty.Prepare(AllRows(3)));
    EXPECT_EQ(ErrorCode(), kErrorIsInvalid);
}

// Rows with non-positive weights are dropped and counted; a second
// computation of one data set is an internal error.
TEST_F(CovarianceEngineTest, DroppedWeightsAndSecondComputation) {
    CovarDataSet data = MakeData(kXYZ, kCovarWeightVariance);
    data.weights[0] = 0;
    data.weights[1] = NA;
    CovarResults results;
    ASSERT_TRUE(data.Prepare(AllRows(10)));
    EXPECT_EQ(data.droppedWeights, 2);
    ASSERT_TRUE(data.Compute(kCovarCases, false, results, false));
    EXPECT_EQ(results.cases, 6);  // rows 3 to 8
    EXPECT_FALSE(data.Compute(kCovarCases, false, results, false));
    EXPECT_EQ(ErrorCode(), kErrorInternal);
}

// With rows missing in all variables at once the pairwise request is
// balanced, the drops counted as missing analysis data.
TEST_F(CovarianceEngineTest, UniformMissingPatternIsBalanced) {
    CovarDataSet data;
    data.observationCount = 5;
    data.analysis = {{1, 2, NA, 4, 5}, {2, 1, NA, 3, 5}};
    CovarResults results;
    ASSERT_TRUE(data.Prepare(AllRows(5)));
    ASSERT_TRUE(data.Compute(kCovarCorrelation, true, results, false));
    EXPECT_FALSE(results.pairwiseCounts);
    EXPECT_EQ(results.droppedMissing, 1);
    EXPECT_EQ(results.cases, 4);
}

// Bonferroni multiplies by the 3 pairs (capped at 1), Dunn-Sidak takes
// 1 - (1 - p)^3; p = 0.51893181535460631 is cor.test(xb,zb)$p.value.
TEST_F(CovarianceEngineTest, MultipleComparisonAdjustments) {
    CovarDataSet data = MakeData(kXYZ, 0);
    CovarResults results;
    ASSERT_TRUE(data.Prepare(AllRows(10)));
    ASSERT_TRUE(data.Compute(kCovarProbability, false, results, false));
    const double p = 0.51893181535460631;
    EXPECT_NEAR((*results.FindMatrix(kCovarProbability, 1))(2, 0), 1.0, 1e-12);
    EXPECT_NEAR((*results.FindMatrix(kCovarProbability, 2))(2, 0), 1 - std::pow(1 - p, 3), 1e-10);
}

}  // namespace

namespace {

// A user break during the rank statistics (the break is seen at the first
// variable of the preliminary sorting) ends the computation with the break
// pending.
TEST(CovarianceBreakTest, UserBreakStopsTheRankStatistics) {
    CovarDataSet data = MakeData(kXYZ, 0);
    CovarResults results;
    ASSERT_TRUE(data.Prepare(AllRows(10)));
    platform::NoteInterrupt();
    EXPECT_FALSE(data.Compute(kCovarTauB, false, results, false));
    EXPECT_EQ(ErrorCode(), kErrorUserBreak);
    ClearError();
}

std::vector<std::string>& StatusLines() {
    static std::vector<std::string> lines;
    return lines;
}

// Each long step names itself with its first variable and clears the
// status line when it ends (a fast step shows no later variable: at most
// one line each half second). The Pearson pairs of a pairwise run and the
// rank correlations report only when asked; the sorting and Kendall's
// counts always do.
TEST(CovarianceProgressTest, LongStepsShowTheirProgress) {
    ObjectWindowAccess capture = GetObjectWindowAccess();
    capture.SetStatusMessage = [](const char* text) { StatusLines().push_back(text); };
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> windows(capture);
    const uint32_t mask = kCovarCorrelation | kCovarRankCorrelation | kCovarTauB;
    for (const bool progress : {true, false}) {
        SCOPED_TRACE(progress ? "with progress" : "without");
        CovarDataSet data = MakeData(kXYZ, 0);
        CovarResults results;
        ASSERT_TRUE(data.Prepare(AllRows(10)));
        StatusLines().clear();
        ASSERT_TRUE(data.Compute(mask, true, results, progress)) << ErrorCode();
        std::vector<std::string> expected = {"Preliminary sorting: 1 of 3 (100% remaining)", ""};
        if (progress)
            for (const char* step : {"Computing Pearson correlation statistics: ",
                                     "Computing rank correlation statistics: "}) {
                expected.push_back(std::string(step) + "1 of 3 (100% remaining)");
                expected.push_back("");
            }
        expected.push_back("Computing Kendall's tau statistics: 1 of 3 (100% remaining)");
        expected.push_back("");
        EXPECT_EQ(StatusLines(), expected);
    }
}

}  // namespace
