// Cross products and moments over column tables: blocked results against R
// and against a one-pass loop, with and without observation lists and weights.
#include "matrix/dense/cross_products.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/observation_views.h"

namespace {

constexpr int kObservations = 40000;

// Three columns of multiples of 1/64 and weights of multiples of 1/4, so
// that raw cross products are exact in any order of summation. The same data
// in R: x_i(t) = ((t (i + 3) 7919) %% 1000) / 64 - 7 + i, w(t) = 1 + (t %% 5) / 4,
// t = 0 .. 39999, and the observation list t %% 3 != 2.
struct Fixture {
    std::vector<std::vector<double>> columns;
    std::vector<double*> pointers;
    std::vector<double> weights;
    std::vector<int> observations;
    RowPointerMatrix table;
    RealVector w;
    IntVector obs;

    Fixture() : columns(3, std::vector<double>(kObservations)), weights(kObservations) {
        for (int i = 0; i < 3; ++i)
            for (long long t = 0; t < kObservations; ++t)
                columns[i][t] = static_cast<double>((t * (i + 3) * 7919) % 1000) / 64.0 - 7.0 + i;
        for (int t = 0; t < kObservations; ++t) {
            weights[t] = 1.0 + (t % 5) / 4.0;
            if (t % 3 != 2) observations.push_back(t);
        }
        for (auto& column : columns) pointers.push_back(column.data());
        table.table = pointers.data();
        table.runLength = kObservations;
        table.pointerCount = 3;
        w.data = weights.data();
        w.length = kObservations;
        obs = IntVector::Wrap(observations.data(), static_cast<int>(observations.size()));
    }

    // Weights aligned with the observation list (entry t for list entry t).
    RealVector ListWeights(std::vector<double>& storage) const {
        storage.clear();
        for (int t : observations) storage.push_back(weights[t]);
        RealVector v;
        v.data = storage.data();
        v.length = static_cast<int>(storage.size());
        return v;
    }
};

PackedSymMatrix Packed(int n) {
    PackedSymMatrix c;
    EXPECT_TRUE(c.Allocate(n));
    c.Fill(-99.0);
    return c;
}

void ExpectLowerNear(const PackedSymMatrix& c, const std::vector<double>& expected, double relative) {
    int k = 0;
    for (int j = 0; j < c.order; ++j)
        for (int i = j; i < c.order; ++i, ++k)
            EXPECT_NEAR(*c.At(i, j), expected[k], relative * std::fabs(expected[k])) << i << "," << j;
}

TEST(GroupCrossProductTest, BlockedProductsMatchRWithAndWithoutAList) {
    Fixture f;
    EXPECT_EQ(CrossProductBlockRows(kObservations, 3), 5333);
    PackedSymMatrix c = Packed(3);
    double total = 0;
    // R: crossprod(X) and crossprod(X[obs, ]).
    GroupCrossProduct(c, f.table, nullptr, nullptr, nullptr, 1.0, 0, 1.0, 0.0, &total);
    ExpectLowerNear(c, {839702.1484375, 124609.375, 144067.3828125, 940703.125, 238281.25, 1121459.9609375}, 0);
    EXPECT_EQ(total, kObservations);
    GroupCrossProduct(c, f.table, &f.obs, nullptr, nullptr, 1.0, 0, 1.0, 0.0, &total);
    ExpectLowerNear(c, {559827.74560546875, 83065.63671875, 96177.06298828125, 627344.1953125, 159038.76953125,
                        747630.45654296875},
                    0);
    EXPECT_EQ(total, f.observations.size());
}

TEST(GroupCrossProductTest, ATableThatIsOneMatrixIsMultipliedInPlace) {
    // The fixture's columns in one array at a spacing above the run length,
    // as the columns of a matrix lie: the same products as R's crossprod(X).
    Fixture f;
    constexpr int kSpacing = kObservations + 5;
    std::vector<double> matrix(3 * kSpacing, NA);
    std::vector<double*> pointers;
    for (int i = 0; i < 3; ++i) {
        std::copy(f.columns[i].begin(), f.columns[i].end(), matrix.begin() + i * kSpacing);
        pointers.push_back(matrix.data() + i * kSpacing);
    }
    RowPointerMatrix table = f.table;
    table.table = pointers.data();
    const std::vector<double> expected = {839702.1484375, 124609.375, 144067.3828125, 940703.125, 238281.25,
                                          1121459.9609375};
    PackedSymMatrix c = Packed(3);
    double total = 0;
    GroupCrossProduct(c, table, nullptr, nullptr, nullptr, 1.0, 0, 1.0, 0.0, &total);
    ExpectLowerNear(c, expected, 0);
    EXPECT_EQ(total, kObservations);
    EXPECT_FALSE(ErrorPending());
    // 2 X'X - C_old over the first two columns; the trailing 1 x 1 block stays.
    GroupCrossProduct(c, table, nullptr, nullptr, nullptr, 1.0, 1, 2.0, -1.0, nullptr);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(c.data[k], expected[k]);
    EXPECT_EQ(c.data[5], expected[5]);
    // The same skip over separate columns (gathered blocks, dsyrk and dgemm).
    PackedSymMatrix gathered = Packed(3);
    GroupCrossProduct(gathered, f.table, nullptr, nullptr, nullptr, 1.0, 1, 1.0, 0.0, nullptr);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(gathered.data[k], expected[k]);
    EXPECT_EQ(gathered.data[5], -99.0);
}

TEST(GroupCrossProductTest, WeightsByListOrByIndexGiveTheSameProduct) {
    // R: crossprod(Xo, Xo * wo^2) and sum(wo^2).
    const std::vector<double> expected = {1330034.8312072754, 196919.07141113281, 229479.97787475586,
                                          1489128.0815429688, 376426.32507324219, 1773887.6564025879};
    Fixture f;
    std::vector<double> storage;
    RealVector aligned = f.ListWeights(storage);
    PackedSymMatrix c = Packed(3);
    double total = 0;
    GroupCrossProduct(c, f.table, &f.obs, &aligned, nullptr, 2.0, 0, 1.0, 0.0, &total);
    ExpectLowerNear(c, expected, 0);
    EXPECT_EQ(total, 63334.9375);
    GroupCrossProduct(c, f.table, &f.obs, &f.w, &f.obs, 2.0, 0, 1.0, 0.0, &total);
    ExpectLowerNear(c, expected, 0);
    EXPECT_EQ(total, 63334.9375);

    // alpha and beta: 2 P - C_old, and the trailing skip block left alone.
    PackedSymMatrix twice = Packed(3);
    GroupCrossProduct(twice, f.table, &f.obs, &aligned, nullptr, 2.0, 0, 1.0, 0.0, nullptr);
    GroupCrossProduct(twice, f.table, &f.obs, &aligned, nullptr, 2.0, 1, 2.0, -1.0, nullptr);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(twice.data[k], expected[k]);
    EXPECT_EQ(twice.data[5], expected[5]);
}

TEST(GroupCrossProductTest, EffectiveWeightsArePowered) {
    std::vector<double> x = {3.0, 5.0};
    double* columns[] = {x.data()};
    RowPointerMatrix table;
    table.table = columns;
    table.runLength = 2;
    table.pointerCount = 1;
    std::vector<double> weights = {1.0, 2.0};
    RealVector w;
    w.data = weights.data();
    w.length = 2;
    PackedSymMatrix c = Packed(1);
    double total = 0;
    GroupCrossProduct(c, table, nullptr, &w, nullptr, 2.0, 0, 1.0, 0.0, &total);
    EXPECT_EQ(total, 5.0);
    EXPECT_EQ(c.data[0], 1 * 9.0 + 4 * 25.0);
    EXPECT_FALSE(ErrorPending());  // the workspace went back in order
}

TEST(CrossProductMomentsTest, CentredMomentsMatchRAndAOnePassLoop) {
    Fixture f;
    std::vector<double> storage;
    RealVector aligned = f.ListWeights(storage);
    PackedSymMatrix c = Packed(3);
    RealVector means;
    ASSERT_TRUE(means.Allocate(3));
    // R: crossprod(D, D * wo) / (W - 1) with D the weighted deviations.
    CrossProductMoments(c, f.table, &f.obs, &aligned, nullptr, 1.0, false, nullptr, &means);
    ExpectLowerNear(c, {20.346411637982406, 1.6744704633336087, 1.3812539013205465, 20.351640539121544,
                        1.0210947708531299, 20.341883451130244},
                    1e-13);
    // The means are sums of many terms; BLAS kernels of other processors round
    // them a few units in the last place apart.
    const double expectedMeans[] = {0.8070327196990057, 1.7813337874914845, 2.7734079595382588};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(means[i], expectedMeans[i], 1e-14 * std::fabs(expectedMeans[i]));

    // One pass in long double over the whole table without weights.
    CrossProductMoments(c, f.table, nullptr, nullptr, nullptr, 1.0, false, nullptr, nullptr);
    long double sums[3] = {}, products[3][3] = {};
    for (int t = 0; t < kObservations; ++t)
        for (int i = 0; i < 3; ++i) {
            sums[i] += f.columns[i][t];
            for (int j = 0; j <= i; ++j) products[i][j] += static_cast<long double>(f.columns[i][t]) * f.columns[j][t];
        }
    // R: crossprod(D0) / (N - 1).
    const std::vector<double> fromR = {20.34554037679067,  1.6819268137953449, 1.369968331239531,
                                       20.345235193379835, 1.0168711249031226, 20.345052083333332};
    ExpectLowerNear(c, fromR, 1e-13);
    int k = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = j; i < 3; ++i, ++k) {
            const long double onePass =
                (products[i][j] - sums[i] * sums[j] / kObservations) / (kObservations - 1);
            EXPECT_NEAR(*c.At(i, j), static_cast<double>(onePass), 1e-13 * fromR[k]);
        }
}

TEST(CrossProductMomentsTest, FewObservations) {
    std::vector<double> x = {3.0, 5.0};
    double* columns[] = {x.data(), x.data()};
    RowPointerMatrix table;
    table.table = columns;
    table.runLength = 2;
    table.pointerCount = 2;
    std::vector<int> one = {1};
    IntVector single = IntVector::Wrap(one.data(), 1);
    IntVector none = IntVector::Wrap(one.data(), 0);
    PackedSymMatrix c = Packed(2);

    CrossProductMoments(c, table, &single, nullptr, nullptr, 1.0, false, nullptr, nullptr);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(std::isfinite(c.data[k]));  // 0 / 0
    CrossProductMoments(c, table, &none, nullptr, nullptr, 1.0, false, nullptr, nullptr);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(DoubleBits(c.data[k]), kNABits);
    CrossProductMoments(c, table, &none, nullptr, nullptr, 1.0, true, nullptr, nullptr);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(std::isfinite(c.data[k]));
    double count = -1;
    CrossProductMoments(c, table, nullptr, nullptr, nullptr, 1.0, true, &count, nullptr);
    EXPECT_EQ(count, 2.0);
    EXPECT_EQ(c.data[0], 34.0);
}

TEST(GroupPartialCrossProductTest, MatchesRAndRefusesSingularInstruments) {
    Fixture f;
    std::vector<double> ones(kObservations, 1.0);
    double* xColumns[] = {f.pointers[0], f.pointers[1]};
    double* zColumns[] = {ones.data(), f.pointers[2]};
    RowPointerMatrix x, z;
    x.table = xColumns;
    z.table = zColumns;
    x.runLength = z.runLength = kObservations;
    x.pointerCount = z.pointerCount = 2;
    std::vector<double> storage;
    RealVector aligned = f.ListWeights(storage);
    PackedSymMatrix c = Packed(2);
    c.Fill(0.0);
    // R: R = Y - Z solve(Z'WZ, Z'WY), crossprod(R, R * W), W = wo^2.
    ASSERT_TRUE(GroupPartialCrossProduct(c, x, &f.obs, z, &f.obs, &aligned, nullptr, 2.0, 1.0, 1.0, 0));
    ExpectLowerNear(c, {1282645.3149003026, 101440.94436202789, 1285623.0932318186}, 1e-12);

    double* singular[] = {ones.data(), ones.data()};
    z.table = singular;
    c.Fill(7.0);
    EXPECT_FALSE(GroupPartialCrossProduct(c, x, &f.obs, z, &f.obs, &aligned, nullptr, 2.0, 1.0, 1.0, 0));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(c.data[k], 7.0);
}

TEST(GroupColumnSumsTest, WeightTotals) {
    Fixture f;
    RealVector s;
    ASSERT_TRUE(s.Allocate(3));
    double total = 0;
    // Weights without an index and p = 1: the total is the whole weight
    // vector's even though the list is shorter.
    std::vector<int> firstTwo = {0, 1};
    IntVector two = IntVector::Wrap(firstTwo.data(), 2);
    GroupColumnSums(s, f.table, &two, &f.w, nullptr, 1.0, &total);
    double whole = 0;
    for (double x : f.weights) whole += x;
    EXPECT_EQ(total, whole);
    EXPECT_EQ(s[0], f.weights[0] * f.columns[0][0] + f.weights[1] * f.columns[0][1]);

    // With an index and p = 2, in blocks of 2,000: the one-pass sums.
    GroupColumnSums(s, f.table, &f.obs, &f.w, &f.obs, 2.0, &total);
    EXPECT_EQ(total, 63334.9375);
    for (int i = 0; i < 3; ++i) {
        double expected = 0;
        for (int t : f.observations) expected += f.weights[t] * f.weights[t] * f.columns[i][t];
        EXPECT_EQ(s[i], expected);
    }
    GroupColumnMeans(s, f.table, &f.obs, &f.w, &f.obs, 2.0);
    double expected0 = 0;
    for (int t : f.observations) expected0 += f.weights[t] * f.weights[t] * f.columns[0][t];
    EXPECT_DOUBLE_EQ(s[0], expected0 / 63334.9375);
}

TEST(GroupMixedCrossProductTest, WeightedProductOfTwoTablesAndProductsWrittenBack) {
    Fixture f;
    double* zColumns[] = {f.pointers[0]};
    double* xColumns[] = {f.pointers[1], f.pointers[2]};
    RowPointerMatrix z, x;
    z.table = zColumns;
    x.table = xColumns;
    z.runLength = x.runLength = kObservations;
    z.pointerCount = 1;
    x.pointerCount = 2;
    RealMatrix c;
    ASSERT_TRUE(c.Allocate(1, 2));
    GroupMixedCrossProduct(c, z, &f.obs, x, &f.obs, &f.w, &f.obs, 2.0, 1.0, 0.0);
    // R: crossprod(Xo, Xo * wo^2)[1, 2:3].
    EXPECT_EQ(c(0, 0), 196919.07141113281);
    EXPECT_EQ(c(0, 1), 229479.97787475586);

    // Y := 2 X B + 1 Y at the listed observations only.
    RealMatrix b;
    ASSERT_TRUE(b.Allocate(2, 1));
    b(0, 0) = 0.5;
    b(1, 0) = -0.25;
    std::vector<double> out(kObservations, 1.0);
    double* yColumns[] = {out.data()};
    RowPointerMatrix y;
    y.table = yColumns;
    y.runLength = kObservations;
    y.pointerCount = 1;
    GroupMultiplyMatrix(y, &f.obs, x, &f.obs, b, 2.0, 1.0);
    for (int t = 0; t < 6; ++t) {
        const double expected =
            t % 3 == 2 ? 1.0 : 1.0 + 2.0 * (0.5 * f.columns[1][t] - 0.25 * f.columns[2][t]);
        EXPECT_EQ(out[t], expected) << t;
    }
}

TEST(GroupCrossProductSweptTest, SweepingAllButTheFirstGivesTheResidualSumOfSquares) {
    // y = 1 + 2 x exactly plus a known residual: regressing y on (1, x) by
    // sweeping leaves the residual sum of squares in C(0, 0).
    std::vector<double> y, one, x;
    const double residuals[] = {0.5, -0.5, 0.25, -0.25, 0.0};
    for (int t = 0; t < 5; ++t) {
        x.push_back(t);
        one.push_back(1.0);
        y.push_back(1.0 + 2.0 * t + residuals[t]);
    }
    double* columns[] = {y.data(), one.data(), x.data()};
    RowPointerMatrix table;
    table.table = columns;
    table.runLength = 5;
    table.pointerCount = 3;
    PackedSymMatrix c = Packed(3);
    GroupCrossProductSwept(c, table, nullptr, nullptr, nullptr, 1, 0);
    // The residuals are orthogonal to (1, x) only approximately; the least
    // squares fit by hand: sum e = 0, sum t e = -0.5 + 0.5 - 0.75 = -0.75,
    // slope correction -0.75 / 10 = -0.075, RSS = 0.625 - 0.75^2 / 10.
    EXPECT_NEAR(*c.At(0, 0), 0.625 - 0.05625, 1e-14);
}

}  // namespace
