// The edge cases of the panel data matrix, its transformations and
// moments on small panels whose values can be followed by hand, and the
// user break inside a group loop.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_data_matrix.h"
#include "estimation/panel/panel_sample_structure.h"
#include "estimation/panel/panel_transform_spec.h"
#include "platform/event_queue.h"

namespace {

using Structure = std::unique_ptr<PanelSampleStructure>;

// A panel given by the cross-section and period of each page row; the
// sample is every row unless listed.
Structure Panel(const std::vector<int>& cross, const std::vector<int>& period, std::vector<int> sample = {}) {
    if (sample.empty())
        for (size_t i = 0; i < cross.size(); ++i) sample.push_back(static_cast<int>(i));
    return Structure(PanelSampleStructure::BuildFromKeys(static_cast<int>(cross.size()), sample, cross.data(),
                                                         period.data()));
}

class PanelDataMatrixTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(PanelDataMatrixTest, OneObservationCrossSectionIsEmptyInDifferenceMode) {
    // Cross-section 1 has a single row; in differences it adds nothing.
    Structure s = Panel({0, 0, 0, 1, 2, 2}, {0, 1, 2, 0, 0, 1});
    const double x[] = {1, 3, 7, 100, 5, 4};
    PanelDataMatrix m({x}, s.get());
    m.SetDifferenceKind(0, kDifferenceFirst);
    EXPECT_EQ(m.Prepare(1), 1);
    RealMatrix block;
    block.Allocate(3, 1);
    EXPECT_EQ(m.BuildBlock(1, 1, block) - m.DropFirst(), 0);
    PackedSymMatrix xx;
    m.CrossProduct(xx, nullptr);
    ASSERT_FALSE(ErrorPending());
    // Differences 2, 4 and -1.
    EXPECT_DOUBLE_EQ(xx(0, 0), 4.0 + 16.0 + 1.0);
    // Every cross-section starts in period 0: that period is not kept.
    EXPECT_EQ(m.PeriodMap(0), -1);
    EXPECT_EQ(m.KeptPeriodCount(), 2);
}

TEST_F(PanelDataMatrixTest, LayoutOfTheColumnKinds) {
    Structure s = Panel({0, 0, 1, 1}, {0, 1, 0, 1});
    const double a[] = {1, 2, 3, 4}, b[] = {5, 6, 7, 8}, c[] = {9, 10, 11, 12};
    PanelDataMatrix common({a, b, c}, s.get());
    EXPECT_EQ(common.Prepare(0), 3);
    for (int kind = 0; kind < 4; ++kind) EXPECT_EQ(common.ColumnStart(kind), 0) << kind;

    PanelDataMatrix mixed({a, b, c}, s.get());
    mixed.SetVariable(1, kColumnCrossSection, 0, 0);
    mixed.SetVariable(2, kColumnPeriod, 0, 0);
    EXPECT_EQ(mixed.Prepare(0), 5);  // 2 cross-section, 2 period, 1 common
    EXPECT_EQ(mixed.ColumnStart(1), 2);
    EXPECT_EQ(mixed.ColumnStart(3), 4);
    RealMatrix block;
    block.Allocate(2, 5);
    // Period 1: rows of cross-sections 0 and 1.
    ASSERT_EQ(mixed.BuildBlock(2, 1, block), 2);
    const double kExpected[2][5] = {{6, 0, 0, 10, 2}, {0, 8, 0, 12, 4}};
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 5; ++col) EXPECT_EQ(block(r, col), kExpected[r][col]) << r << " " << col;
}

TEST_F(PanelDataMatrixTest, DynamicColumnsReachOnlyTheirOwnCrossSection) {
    // Two cross-sections of four periods; the sample leaves out period 0,
    // whose page values lags may still read. The window two back to one
    // back is cut at position group 0 to the one page row before it.
    Structure s = Panel({0, 0, 0, 0, 1, 1, 1, 1}, {0, 1, 2, 3, 0, 1, 2, 3}, {1, 2, 3, 5, 6, 7});
    const double x[] = {10, 11, 12, 13, 20, 21, 22, 23};
    PanelDataMatrix m({x}, s.get());
    m.SetVariable(0, kColumnDynamic, -2, -1);
    ASSERT_EQ(m.Prepare(0), 1 + 2 + 2);
    RealMatrix block;
    block.Allocate(3, 5);
    ASSERT_EQ(m.BuildBlock(1, 1, block), 3);
    // Row k fills only its own group's columns: group 0 column 0 (offset
    // -1), group 1 columns 1-2 and group 2 columns 3-4 (offsets -2, -1).
    const double kExpected[3][5] = {{20, 0, 0, 0, 0}, {0, 20, 21, 0, 0}, {0, 0, 0, 21, 22}};
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(block(k, c), kExpected[k][c]) << k << " " << c;
    ASSERT_EQ(m.BuildBlock(1, 0, block), 3);
    EXPECT_EQ(block(0, 0), 10);
    EXPECT_EQ(block(2, 4), 12);
}

TEST_F(PanelDataMatrixTest, LagWindowsAreCutToTheGroupsTheGridReaches) {
    // One cross-section of five periods, all in the sample: groups 0-4.
    Structure s = Panel({0, 0, 0, 0, 0}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4});
    const double x[] = {1, 2, 3, 4, 5};
    constexpr int kMinusInf = -2147483647 - 1, kPlusInf = 2147483647;
    struct Case {
        int lo, hi, group;
        int low, lowOk, high, highOk;
    } const kCases[] = {
        {kMinusInf, -2, 3, -3, 1, -2, 1},   // every lag from two back
        {kMinusInf, -2, 1, -1, 1, 999999, 0},  // nothing two back of group 1
        {-5, -2, 4, -4, 1, -2, 1},
        {1, kPlusInf, 2, 1, 1, 2, 1},        // leads to the last group
        {1, 3, 4, -999999, 0, 0, 1},         // no lead past the last group
    };
    for (const Case& c : kCases) {
        PanelDataMatrix m({x}, s.get());
        m.SetVariable(0, kColumnDynamic, c.lo, c.hi);
        m.Prepare(0);
        int lowOk = -1, highOk = -1;
        EXPECT_EQ(m.LagWindowLow(0, c.group, &lowOk), c.low) << c.lo << " " << c.hi << " " << c.group;
        EXPECT_EQ(lowOk, c.lowOk);
        const int high = m.LagWindowHigh(0, c.group, &highOk);
        EXPECT_EQ(highOk, c.highOk);
        if (c.highOk) {
            EXPECT_EQ(high, c.high);
        }
    }
}

TEST_F(PanelDataMatrixTest, TooFewInstrumentColumns) {
    Structure s = Panel({0, 0, 1, 1}, {0, 1, 0, 1});
    const double y[] = {1, 2, 3, 4}, a[] = {5, 6, 7, 8}, b[] = {9, 10, 11, 12};
    PanelEstData data;
    data.CreateDataMatrices(y, {a, b}, s.get());
    data.regressors->SetVariable(1, kColumnCrossSection, 0, 0);  // 3 columns
    data.CreateInstrumentMatrix({a, b, y}, s.get());              // 3 variables, 3 columns
    data.SetDifferenceMode(0);
    EXPECT_FALSE(ErrorPending());
    PanelEstData fewer;
    fewer.CreateDataMatrices(y, {a, b}, s.get());
    fewer.regressors->SetVariable(0, kColumnCrossSection, 0, 0);
    fewer.regressors->SetVariable(1, kColumnCrossSection, 0, 0);  // 4 columns
    fewer.CreateInstrumentMatrix({a, b, y}, s.get());
    fewer.SetDifferenceMode(0);
    EXPECT_EQ(ErrorCode(), kErrorOrderCondition);
}

TEST_F(PanelDataMatrixTest, DifferenceKindWithoutDifferenceModeIsInternal) {
    Structure s = Panel({0, 0}, {0, 1});
    const double x[] = {1, 2};
    PanelDataMatrix m({x}, s.get());
    m.SetDifferenceKind(0, kDifferenceOrthogonal);
    m.Prepare(0);
    EXPECT_EQ(ErrorCode(), kErrorInternal);
}

TEST_F(PanelDataMatrixTest, NegativeWeightsActAsTheirMagnitude) {
    Structure s = Panel({0, 0, 1, 1}, {0, 1, 0, 1});
    const double x[] = {1, 2, 3, 4};
    PanelDataMatrix m({x}, s.get());
    m.Prepare(0);
    RealVector w;
    w.Allocate(2);
    w[0] = -4.0, w[1] = 9.0;
    PackedSymMatrix byGroup, byPosition;
    m.WeightedCrossProduct(byGroup, 1, w, nullptr);   // whole cross-section blocks
    m.WeightedCrossProduct(byPosition, 2, w, nullptr);  // each row by its period
    ASSERT_FALSE(ErrorPending());
    EXPECT_DOUBLE_EQ(byGroup(0, 0), 4.0 * (1 + 4) + 9.0 * (9 + 16));
    EXPECT_DOUBLE_EQ(byPosition(0, 0), 4.0 * (1 + 9) + 9.0 * (4 + 16));
}

TEST_F(PanelDataMatrixTest, ResidualCrossProductsOfUnsharedPairsStayZero) {
    // Cross-section 0 in periods 0 and 1, 1 in periods 2 and 3, 2 in all.
    Structure s = Panel({0, 0, 1, 1, 2, 2, 2, 2}, {0, 1, 2, 3, 0, 1, 2, 3});
    const double e[] = {1, 2, 3, 4, 5, 6, 7, 8};
    PanelDataMatrix m({e}, s.get());
    m.Prepare(0);
    PackedSymMatrix cross;
    m.ResidualCrossProducts(2, cross, nullptr);
    ASSERT_EQ(cross.order, 3);
    EXPECT_EQ(cross(1, 0), 0.0);
    EXPECT_DOUBLE_EQ(cross(0, 0), 1 + 4);
    EXPECT_DOUBLE_EQ(cross(2, 0), 1 * 5 + 2 * 6);
    EXPECT_DOUBLE_EQ(cross(2, 1), 3 * 7 + 4 * 8);
    RealVector squares;
    m.SquaresByGroup(2, squares, nullptr);
    EXPECT_DOUBLE_EQ(squares[1], 9 + 16);
    EXPECT_DOUBLE_EQ(squares[2], 25 + 36 + 49 + 64);
    // Sizes of the SUR matrices of 50,000 cross-sections fit in 64 bits.
    EXPECT_EQ(PackedSymmetricSize(50000), int64_t{1250025000});
    EXPECT_EQ(PackedSymmetricIndex(50000, 49999, 49999), int64_t{1250024999});
    EXPECT_EQ(PackedSymmetricIndex(50000, 3, 49999), PackedSymmetricIndex(50000, 49999, 3));
}

TEST_F(PanelDataMatrixTest, TwoWayUnbalancedSweepClearsEveryGroupSum) {
    // Three cross-sections over five periods (shape 2: Q is 3 x 3, W1 3
    // columns, W2 5), with holes: the exact two-way sweep leaves every
    // cross-section and period sum at zero.
    Structure s = Panel({0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2}, {0, 1, 3, 4, 0, 2, 3, 0, 1, 2, 3, 4});
    const double x[] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8};
    PanelEstMatrix m({x}, s.get());
    m.Prepare(0);
    TsCxEstimatorSettings settings;
    settings.InitFromPanelOptions(*s, 5, 0, 0, EquationOptions());
    EXPECT_EQ(settings.shape, 2);
    EXPECT_EQ(settings.balanced, 0);
    m.ComputeEffectsMeans(settings, m.means);
    EXPECT_EQ(m.means.work1.columns, 3);
    EXPECT_EQ(m.means.work2.columns, 5);
    PanelTransformSpec spec;
    spec.SetupFixedEffects(settings, m.means, false);
    RealMatrix block;
    block.Allocate(5, 1);
    double total = 0.0;
    for (int c = 0; c < 3; ++c) {
        const int rows = m.FillBlock(1, c, block, &spec, false);
        double sum = 0.0;
        for (int r = 0; r < rows; ++r) sum += block(r, 0), total += block(r, 0) * block(r, 0);
        EXPECT_NEAR(sum, 0.0, 1e-12) << c;
    }
    for (int t = 0; t < 5; ++t) {
        const int rows = m.FillBlock(2, t, block, &spec, false);
        double sum = 0.0;
        for (int r = 0; r < rows; ++r) sum += block(r, 0);
        EXPECT_NEAR(sum, 0.0, 1e-12) << t;
    }
    EXPECT_GT(total, 1.0);
    // A spec that keeps the intercept's level: a constant becomes its mean.
    const double constant[] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    PanelEstMatrix level({constant}, s.get());
    level.Prepare(0);
    TsCxEstimatorSettings oneWay;
    oneWay.InitFromPanelOptions(*s, 1, 0, 0, EquationOptions());
    level.ComputeEffectsMeans(oneWay, level.means);
    PanelTransformSpec kept, dropped;
    kept.SetupFixedEffects(oneWay, level.means, true);
    dropped.SetupFixedEffects(oneWay, level.means, false);
    ASSERT_EQ(level.FillBlock(1, 1, block, &kept, false), 3);
    EXPECT_DOUBLE_EQ(block(2, 0), 2.0);
    level.FillBlock(1, 1, block, &dropped, false);
    EXPECT_DOUBLE_EQ(block(2, 0), 0.0);
}

TEST_F(PanelDataMatrixTest, SurFactorsThatLoseTooMuchRankAreRefused) {
    // Rank 2 of order 3 is accepted by eigenvalues; rank 1 is not.
    PackedSymMatrix rankTwo, rankOne;
    rankTwo.Allocate(3);
    rankOne.Allocate(3);
    const double u[3] = {1, 2, 3}, v[3] = {1, 0, -1};
    for (int j = 0; j < 3; ++j)
        for (int i = j; i < 3; ++i) {
            *rankOne.At(i, j) = u[i] * u[j];
            *rankTwo.At(i, j) = u[i] * u[j] + v[i] * v[j];
        }
    PanelTransformSpec accepted;
    accepted.SetCrossSectionSur(rankTwo, true, false);
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(accepted.fullWeighting.rows, 3);
    PanelTransformSpec refused;
    refused.SetCrossSectionSur(rankOne, true, false);
    EXPECT_EQ(ErrorCode(), kErrorNearSingular);
    EXPECT_NE(std::string(CurrentError().detail.c_str()).find("in calculation of SUR weights"), std::string::npos);
    EXPECT_EQ(refused.fullWeighting.rows, 0);
    ClearError();
    // Without eigenvalues a singular covariance fails its Cholesky factor.
    PanelTransformSpec cholesky;
    cholesky.SetCrossSectionSur(rankTwo, false, false);
    EXPECT_EQ(ErrorCode(), kErrorNearSingular);
    EXPECT_EQ(cholesky.fullWeighting.rows, 0);
}

TEST_F(PanelDataMatrixTest, PeriodMeansIgnoreDifferences) {
    Structure s = Panel({0, 0, 0, 1, 1, 1}, {0, 1, 2, 0, 1, 2});
    const double x[] = {1, 4, 9, 2, 3, 7};
    PanelDataMatrix m({x}, s.get());
    m.SetDifferenceKind(0, kDifferenceFirst);
    m.Prepare(1);
    RealMatrix periodMeans, crossMeans;
    periodMeans.Allocate(1, 3);
    crossMeans.Allocate(1, 2);
    m.ComputePeriodMeans(periodMeans);
    m.ComputeCrossSectionMeans(crossMeans);
    EXPECT_DOUBLE_EQ(periodMeans(0, 1), 3.5);   // levels 4 and 3
    EXPECT_DOUBLE_EQ(crossMeans(0, 0), 4.0);    // differences 3 and 5
    EXPECT_DOUBLE_EQ(crossMeans(0, 1), 2.5);    // differences 1 and 4
    PanelTransformSpec inactive;
    RealVector added;
    added.Allocate(1);
    added[0] = 5.0;
    inactive.added = &added;
    EXPECT_FALSE(inactive.IsActive());
}

}  // namespace

namespace {

TEST(PanelEmptySampleTest, AnEmptySampleGivesZeroMoments) {
    ClearError();
    const std::vector<int> keys = {0, 0, 1};
    Structure s(PanelSampleStructure::BuildFromKeys(3, {}, keys.data(), keys.data()));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ObservationCount(), 0);
    EXPECT_EQ(s->CrossSectionCount(), 0);
    EXPECT_EQ(s->ExtendedCount(), 0);
    const double x[] = {1, 2, 3};
    PanelEstMatrix m({x, x}, s.get());
    EXPECT_EQ(m.Prepare(0), 2);
    TsCxEstimatorSettings settings;
    settings.InitFromPanelOptions(*s, 5, 0, 0, EquationOptions());
    m.ComputeEffectsMeans(settings, m.means);
    PanelTransformSpec spec;
    spec.SetupFixedEffects(settings, m.means, false);
    PackedSymMatrix xx;
    m.CrossProduct(xx, &spec);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(xx(1, 0), 0.0);
}

TEST(PanelEmptySampleTest, TwoWayUnbalancedSweepWithoutItsMeansIsRefused) {
    ClearError();
    Structure s = Panel({0, 0, 1}, {0, 1, 0});
    const double x[] = {1, 2, 3};
    PanelEstMatrix m({x}, s.get());
    m.Prepare(0);
    TsCxEstimatorSettings settings;
    settings.InitFromPanelOptions(*s, 5, 0, 0, EquationOptions());
    // Means allocated, but not the two-way effects means.
    m.means.Allocate(3, 2, 2, 1);
    PanelTransformSpec spec;
    spec.SetupFixedEffects(settings, m.means, false);
    RealMatrix block;
    block.Allocate(2, 1);
    m.FillBlock(1, 0, block, &spec, false);
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
}

}  // namespace

namespace {

TEST(PanelBreakTest, AUserBreakStopsTheGroupLoopWithPartialSums) {
    ClearError();
    // 100 cross-sections of two periods, x = 1 everywhere.
    std::vector<int> cross, period;
    for (int i = 0; i < 200; ++i) cross.push_back(i / 2), period.push_back(i % 2);
    Structure s = Panel(cross, period);
    const std::vector<double> x(200, 1.0);
    PanelDataMatrix m({x.data()}, s.get());
    m.Prepare(0);
    platform::Event escape;
    escape.message = platform::kMsgKeyDown;
    escape.wParam = platform::kKeyEscape;
    platform::PostEvent(escape);
    PackedSymMatrix xx;
    m.CrossProduct(xx, nullptr);
    EXPECT_EQ(ErrorCode(), kErrorUserBreak);
    // The loop stopped at its first look for a break, after 63 groups.
    EXPECT_DOUBLE_EQ(xx(0, 0), 2.0 * 63);
    ClearError();
    m.CrossProduct(xx, nullptr);
    EXPECT_DOUBLE_EQ(xx(0, 0), 200.0);
}

}  // namespace

namespace {

// A column's observations are those of its own group, and adding b scaled
// to the columns changes each group's observations by its column's entry.
TEST_F(PanelDataMatrixTest, ColumnObservationsAndScaledAdditionFollowTheColumnsGroups) {
    // Two cross-sections of three and two rows; the page has an unused row.
    Structure s = Panel({0, 0, 0, 1, 1, 9}, {0, 1, 2, 0, 1, 0}, {0, 1, 2, 3, 4});
    std::vector<double> a = {1, 2, 3, 4, 5, 6}, c = {10, 20, 30, 40, 50, 60};
    PanelDataMatrix m({a.data(), c.data()}, s.get());
    m.SetWritableRows({a.data(), c.data()});
    m.SetVariable(0, kColumnCrossSection, 0, 0);
    ASSERT_EQ(m.Prepare(0), 3);  // a by cross-section (2 columns), c common
    const int* obs = nullptr;
    const int* periods = nullptr;
    int lag = -1;
    const double* data = nullptr;
    ASSERT_EQ(m.GetColumnObservations(1, &obs, &periods, &lag, &data), 2);
    EXPECT_EQ(std::vector<int>(obs, obs + 2), (std::vector<int>{3, 4}));
    EXPECT_EQ(std::vector<int>(periods, periods + 2), (std::vector<int>{0, 1}));
    EXPECT_EQ(lag, 0);
    EXPECT_EQ(data, a.data());
    ASSERT_EQ(m.GetColumnObservations(2, &obs, nullptr, nullptr, &data), 5);
    EXPECT_EQ(std::vector<int>(obs, obs + 5), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(data, c.data());

    RealVector b;
    ASSERT_TRUE(b.Allocate(3));
    b[0] = 1.0;
    b[1] = 2.0;
    b[2] = 10.0;
    m.AddScaledToColumns(b, -1.0);
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(a, (std::vector<double>{0, 1, 2, 2, 3, 6}));  // the row outside the sample keeps its value
    EXPECT_EQ(c, (std::vector<double>{0, 10, 20, 30, 40, 60}));
}

TEST_F(PanelDataMatrixTest, ScaledAdditionRefusesReadOnlyRows) {
    Structure s = Panel({0, 0, 1, 1}, {0, 1, 0, 1});
    const double x[] = {1, 2, 3, 4};
    PanelDataMatrix m({x}, s.get());
    ASSERT_EQ(m.Prepare(0), 1);
    RealVector b;
    ASSERT_TRUE(b.Allocate(1));
    b[0] = 5.0;
    m.AddScaledToColumns(b, -1.0);
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    EXPECT_EQ(x[0], 1.0);
    ClearError();
    double other[] = {1, 2, 3, 4};
    m.SetWritableRows({other});  // not the matrix's own row
    EXPECT_EQ(ErrorCode(), kErrorInternal);
}

}  // namespace
