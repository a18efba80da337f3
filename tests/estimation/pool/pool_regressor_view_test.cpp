// The pool regressor view: expanded columns of cross-section and period
// specific rows, their means and their cross products in the plain, dense
// and sparse strategies, under both layouts, against R's products of the
// explicitly expanded matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/pool/pool_regressor_view.h"
#include "estimation/pool/stacked_pool_matrix.h"

namespace {

// Three cross-sections by four periods, cell (2, 1) missing; rows y, x1
// (cross-section specific) and x2 (period specific). The expected values
// are R 4.2's, from this script:
//   y  <- matrix(c(1.5, 2.25, 3.0, 4.5,  0.5, -1.0, 2.0, 3.5,  6.0, NA, 7.25, 5.0), 3, 4, byrow=TRUE)
//   x1 <- matrix(c(0.2, 1.1, 2.3, 1.7,  3.1, 0.4, 0.9, 2.2,  1.4, NA, 0.6, 2.8), 3, 4, byrow=TRUE)
//   x2 <- matrix(c(5.0, 4.0, 3.5, 1.0,  2.0, 2.5, 0.5, 1.5,  3.0, NA, 4.5, 0.25), 3, 4, byrow=TRUE)
//   cells <- which(!is.na(y), arr.ind=TRUE); cells <- cells[order(cells[,1], cells[,2]),]
//   i <- cells[,1]; t <- cells[,2]
//   E <- cbind(y[cells], sapply(1:3, function(k) ifelse(i==k, x1[cells], 0)),
//              sapply(1:4, function(k) ifelse(t==k, x2[cells], 0)))
//   dm <- function(E, g) apply(E, 2, function(v) v - ave(v, g))
//   crossprod(E); crossprod(dm(E, i)); crossprod(dm(E, t)); colMeans(E)
//   crossprod(cbind(y[cells], x1[cells], x2[cells]))
constexpr int kN = 3, kT = 4;
// The 0 at [2][1] only keeps the table rectangular. Fill stores NA for that cell, so the number
// never reaches a matrix, and 11 of the 12 cells carry data. kX1 and kX2 hold the same kind of
// filler at the same place.
constexpr double kY[kN][kT] = {{1.5, 2.25, 3.0, 4.5}, {0.5, -1.0, 2.0, 3.5}, {6.0, 0, 7.25, 5.0}};
constexpr double kX1[kN][kT] = {{0.2, 1.1, 2.3, 1.7}, {3.1, 0.4, 0.9, 2.2}, {1.4, 0, 0.6, 2.8}};
constexpr double kX2[kN][kT] = {{5.0, 4.0, 3.5, 1.0}, {2.0, 2.5, 0.5, 1.5}, {3.0, 0, 4.5, 0.25}};

// Eight by eight, in the order y, x1 for cross-sections 0 to 2, x2 for periods 0 to 3. Entry
// [0][1] sums y times x1 over cross-section 0 alone: 0.3 + 2.475 + 6.9 + 7.65 = 17.325. Two
// columns of the same row share no cell, hence the exact zeros between them.
constexpr double kRawProduct[64] = {
        167.625, 17.324999999999999, 10.65, 26.749999999999996, 26.5, 6.5, 44.125, 11,
        17.324999999999999, 9.4299999999999997, 0, 0, 1, 4.4000000000000004, 8.0499999999999989, 1.7,
        10.65, 0, 15.420000000000003, 0, 6.2000000000000002, 1, 0.45000000000000001, 3.3000000000000003,
        26.749999999999996, 0, 0, 10.159999999999998, 4.1999999999999993, 0, 2.6999999999999997, 0.69999999999999996,
        26.5, 1, 6.2000000000000002, 4.1999999999999993, 38, 0, 0, 0,
        6.5, 4.4000000000000004, 1, 0, 0, 22.25, 0, 0,
        44.125, 8.0499999999999989, 0.45000000000000001, 2.6999999999999997, 0, 0, 32.75, 0,
        11, 1.7, 3.3000000000000003, 0.69999999999999996, 0, 0, 0, 3.3125,
};
// Demeaning fills the zeros between period columns. For periods 0 and 1, entry [4][5] is minus the
// product of the two values over the number of valid periods, summed by cross-section: -(5 * 4 / 4
// + 2 * 2.5 / 4) = -6.25. Cross-section 2 adds nothing, since its period 1 is missing.
constexpr double kCrossDemeanedProduct[64] = {
        18.713541666666664, 2.4187500000000002, 2.4000000000000004, -2.4499999999999997, -8.3125, -7.875, 6.28125, 4.791666666666667,
        2.4187500000000002, 2.4074999999999998, 0, 0, -5.625, -0.89999999999999947, 3.4124999999999996, 0.375,
        2.4000000000000004, 0, 4.5300000000000002, 0, 2.8999999999999999, -3.125, -0.375, 0.82500000000000018,
        -2.4499999999999997, 0, 0, 2.4799999999999995, -0.59999999999999998, 0, -4.5, 0.29999999999999999,
        -8.3125, -5.625, 2.8999999999999999, -0.59999999999999998, 27.75, -6.25, -9.125, -2.2499999999999996,
        -7.875, -0.89999999999999947, -3.125, 0, -6.25, 16.6875, -3.8125, -1.9375,
        6.28125, 3.4124999999999996, -0.375, -4.5, -9.125, -3.8125, 22.875, -1.4375,
        4.791666666666667, 0.375, 0.82500000000000018, 0.29999999999999999, -2.2499999999999996, -1.9375, -1.4375, 2.479166666666667,
};
// Here the x1 columns mix instead, while the period columns stay apart. Entry [5][5] shows the
// divisor: period 1 has only the values 4 and 2.5, so the mean is 3.25 and the sum of squares 2 *
// 0.5625 = 1.125. Dividing by three cross-sections would give another number.
constexpr double kPeriodDemeanedProduct[64] = {
        39.156249999999993, -0.65416666666666679, -11.074999999999999, 8.4333333333333336, -0.16666666666666657, 2.4375, 9.4166666666666679, -0.91666666666666663,
        -0.65416666666666679, 6.0849999999999973, -2.3633333333333337, -2.1400000000000001, 0.33333333333333337, 0.82500000000000007, 1.5333333333333334, 0.14166666666666666,
        -11.074999999999999, -2.3633333333333337, 10.253333333333334, -3.6800000000000002, -4.1333333333333329, -0.30000000000000004, -2.1000000000000001, 1.2833333333333334,
        8.4333333333333336, -2.1400000000000001, -3.6800000000000002, 6.7733333333333325, -0.46666666666666667, 0, 1, -1.8666666666666667,
        -0.16666666666666657, 0.33333333333333337, -4.1333333333333329, -0.46666666666666667, 4.666666666666667, 0, 0, 0,
        2.4375, 0.82500000000000007, -0.30000000000000004, 0, 0, 1.125, 0, 0,
        9.4166666666666679, 1.5333333333333334, -2.1000000000000001, 1, 0, 0, 8.6666666666666661, 0,
        -0.91666666666666663, 0.14166666666666666, 1.2833333333333334, -1.8666666666666667, 0, 0, 0, 0.79166666666666663,
};
// The divisor is the 11 valid cells for an expanded column too, with its zeros counted. The x1
// column of cross-section 0 sums to 5.3, and 5.3 / 11 = 0.4818, not 5.3 / 4.
constexpr double kExpandedMeans[8] = {3.1363636363636362, 0.48181818181818181, 0.59999999999999998,
                                      0.43636363636363634, 0.90909090909090906, 0.59090909090909094,
                                      0.77272727272727271, 0.25};
// Three by three, without expansion. It ties in with kRawProduct: y times x1 is 54.725, the sum of
// 17.325, 10.65 and 26.75 over the three cross-section columns there.
constexpr double kCommonProduct[9] = {167.625, 54.725000000000001, 88.125, 54.725000000000001, 35.009999999999998,
                                      33.700000000000003, 88.125, 33.700000000000003, 96.3125};

// X'Z with a second view over the same cells, rows x2 (common) and x1
// (period specific), expanded in R as
//   Z <- cbind(x2[cells], sapply(1:4, function(k) ifelse(t==k, x1[cells], 0)))
//   crossprod(E, Z); crossprod(dm(E, i), dm(Z, i)); crossprod(E, dm(Z, t))
//   crossprod(cbind(y[cells], x1[cells], x2[cells]), cbind(x2[cells], x1[cells]))
constexpr double kRawWithZ[40] = {
    88.125, 10.25, 2.0750000000000002, 13.049999999999999, 29.350000000000001,
    15.149999999999999, 0.040000000000000008, 1.2100000000000002, 5.2899999999999991, 2.8899999999999997,
    10.950000000000001, 9.6100000000000012, 0.16000000000000003, 0.81000000000000005, 4.8400000000000007,
    7.5999999999999996, 1.9599999999999997, 0, 0.35999999999999999, 7.839999999999999,
    38, 11.4, 0, 0, 0,
    22.25, 0, 5.4000000000000004, 0, 0,
    32.75, 0, 0, 11.199999999999998, 0,
    3.3125, 0, 0, 0, 5.7000000000000002
};
// Not symmetric, so the storage order matters: eight rows for the first view's columns, five
// entries each for the second's, x2 and then x1 by period. The 0 in the fourth row belongs to x1
// of cross-section 2 against x1 of period 1, the missing cell.
constexpr double kCrossDemeanedWithZ[40] = {
    -5.1145833333333321, -2.7041666666666671, -1.5187500000000003, 1.8062500000000001, 4.7854166666666664,
    -2.7374999999999998, -0.22500000000000001, -0.24749999999999989, 2.2424999999999993, 0.63749999999999996,
    0.22500000000000006, 4.4950000000000001, -0.5, -0.67500000000000016, 1.2100000000000004,
    -4.7999999999999998, -0.27999999999999997, 0, -0.59999999999999998, 3.3599999999999994,
    10.125, 8.2000000000000011, -1.5749999999999997, -3.9249999999999998, -6.0250000000000004,
    4.6875, -2.1375000000000002, 4.0499999999999998, -2.8624999999999998, -3.0749999999999997,
    8.5, -2.6625000000000001, -1.0125000000000002, 8.1750000000000007, -5.9624999999999995,
    -3.1458333333333335, -1.3291666666666666, -0.42500000000000004, -0.96250000000000002, 4.2166666666666668
};
// Only the second factor is demeaned. Demeaning one side is enough within a full period group,
// which gives a cross-check: x2 of period 0 against the common x2 is 4.6667, the same as entry
// [4][4] of kPeriodDemeanedProduct.
constexpr double kRawWithPeriodDemeanedZ[40] = {
    10.77083333333333, -2.2833333333333337, 1.1375000000000002, -2.4666666666666668, 0.31666666666666554,
    2.833333333333333, -0.27333333333333337, 0.38500000000000012, 2.376666666666666, -0.90666666666666684,
    -5.2500000000000009, 4.7533333333333339, -0.13999999999999999, -0.32999999999999996, -0.073333333333333084,
    -1.3333333333333335, -0.23333333333333342, 0, -0.39999999999999997, 1.586666666666666,
    4.6666666666666643, -4.2666666666666675, 0, 0, 0,
    1.125, 0, 0.52500000000000036, 0, 0,
    8.6666666666666661, 0, 0, 0.43333333333333329, 0,
    0.79166666666666685, 0, 0, 0, -0.44166666666666665
};
// Three rows (y, x1, x2) by two columns (x2, x1). The columns are swapped against kCommonProduct,
// so the squares 35.01 and 96.3125 do not stand on a diagonal.
constexpr double kCommonWithZ[6] = {88.125, 54.725000000000001, 33.700000000000003, 35.009999999999998, 96.3125,
                                    33.700000000000003};

// Fitted values E b and dm(E, i) b at the valid cells in cross-section
// order, b <- c(1, -2, 0.5, 3, 0.25, -1, 2, 0.75).
constexpr double kExpandedB[8] = {1, -2, 0.5, 3, 0.25, -1, 2, 0.75};
// Each cell uses three coefficients: that of y, that of its cross-section and that of its period.
// Cell (0, 0) is 1 * 1.5 - 2 * 0.2 + 0.25 * 5 = 2.35.
constexpr double kFitted[11] = {2.3500000000000001, -3.9500000000000002, 5.4000000000000004, 1.8500000000000001,
                                2.5499999999999998, -3.2999999999999998, 3.4500000000000002, 5.7249999999999996,
                                10.949999999999999, 18.050000000000001, 13.587499999999999};
// These are kFitted less its cross-section means, because demeaning is linear. Cross-section 0 has
// the mean 5.65 / 4 = 1.4125, so its first value is 2.35 - 1.4125 = 0.9375. Cross-section 2
// divides by its three valid periods.
constexpr double kFittedCrossDemeaned[11] = {0.9375, -5.3625000000000007, 3.9875000000000003, 0.4375,
                                             0.44374999999999998, -5.40625, 1.34375, 3.6187499999999999,
                                             -3.2458333333333327, 3.8541666666666674, -0.60833333333333339};

std::vector<unsigned char> Valid() {
    std::vector<unsigned char> valid(kN * kT, 1);
    // The flags run through the periods of one cross-section before the next, so cell (i, t) is at
    // i * kT + t. The missing cell is index 2 * 4 + 1 = 9.
    valid[2 * kT + 1] = 0;
    return valid;
}

// Writes through Cell by cross-section, period and row, so the same data land in either layout.
// The matrix needs at least three rows.
void Fill(StackedPoolMatrix& m) {
    for (int i = 0; i < kN; ++i)
        for (int t = 0; t < kT; ++t) {
            // A stored 0 would add nothing to a cross product, so a strategy that wrongly read the
            // missing cell could pass. NA keeps the cell distinct from real data.
            const bool valid = m.SampleSet().IsValid(i, t);
            m.Cell(i, t, 0) = valid ? kY[i][t] : NA;
            m.Cell(i, t, 1) = valid ? kX1[i][t] : NA;
            m.Cell(i, t, 2) = valid ? kX2[i][t] : NA;
        }
}

// Compares relative to the expected size above 1 and absolutely below it: 167.625 allows about
// 1.7e-10, an expected 0 allows 1e-12. A purely relative bound would demand exact zeros where
// rounding leaves tiny residues.
void ExpectNear(const std::vector<double>& actual, const double* expected, size_t count, const char* what) {
    // A wrong size leaves this helper at once, so the loop cannot read past either array. The
    // calling test itself goes on.
    ASSERT_EQ(actual.size(), count) << what;
    for (size_t k = 0; k < count; ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-12 * std::max(1.0, std::fabs(expected[k]))) << what << " at " << k;
}

// Runs the same products through the strategy the view picks and through those named explicitly.
// Agreement with one table shows that the choice affects the way of computing, not the result.
TEST(PoolRegressorView, ProductsOfEveryStrategyEqualTheExpandedMatrix) {
    const PoolSampleSet set(kN, kT, Valid());
    // One kind for each stacked row: 0 keeps a single column, 1 makes one per cross-section, 2 one
    // per period. That gives 1 + 3 + 4 = 8 columns.
    const std::vector<int> kinds{0, 1, 2};
    const struct {
        int transform;
        int chosen;
        const double* expected;
    } cases[] = {
        {kPoolViewNoTransform, kPoolViewSparse, kRawProduct},
        // Cross-section means leave the cross-section columns apart but mix
        // a period column over its cross-section: dense.
        {kPoolViewCrossSectionDemeaned, kPoolViewDense, kCrossDemeanedProduct},
        {kPoolViewPeriodDemeaned, kPoolViewDense, kPeriodDemeanedProduct},
    };
    // A cross product sums over cells, so their stacking order must not matter. Both layouts are
    // therefore held to the same tables.
    for (int layout : {1, 2}) {
        StackedPoolMatrix m(set, 3, layout);
        Fill(m);
        PoolRegressorView view;
        ASSERT_TRUE(view.Build(m, kinds));
        EXPECT_EQ(view.ExpandedCount(), 8);
        // Restricted to x1 the count is its three columns alone, not the view's eight.
        EXPECT_EQ(view.ExpandedCount({1}), kN);
        EXPECT_EQ(view.KindBits(), 3);
        for (const auto& c : cases) {
            EXPECT_EQ(view.ChosenStrategy(c.transform), c.chosen) << c.transform;
            std::vector<double> product;
            // Without a strategy argument the view uses the one ChosenStrategy reports. The vector
            // is reused by the later calls, and the size check in ExpectNear would catch a call
            // that appended instead of replacing.
            view.CrossProduct(product, c.transform);
            ExpectNear(product, c.expected, 64, "chosen");
            view.CrossProduct(product, c.transform, kPoolViewDense);
            ExpectNear(product, c.expected, 64, "dense");
            // The sparse form is requested only where it applies. Asking for it with period
            // demeaning sets an error, as the last test checks.
            if (c.chosen == kPoolViewSparse) {
                view.CrossProduct(product, c.transform, kPoolViewSparse);
                ExpectNear(product, c.expected, 64, "sparse");
            }
            EXPECT_FALSE(ErrorPending()) << ErrorCode();
        }
        ExpectNear(view.OverallMeans(), kExpandedMeans, 8, "means");
    }
}

// Weights, quasi-demeaning and SUR weighting of the same data, each product
// R 4.2's of the transformed expanded matrix (the script above, then):
//   wi <- c(1, 2, 0.5); wt <- c(1, 1, 0.5, 2); W <- E * (wi[i] * wt[t])
//   th <- c(0.3, 0.4, 0.5)
//   Q <- apply(E, 2, function(v) v - th[i] * ave(v, i) + 0.2 * mean(v))
//   S <- matrix(c(2, 0.5, 0.2, 0.5, 1, 0.3, 0.2, 0.3, 1.5), 3, 3); U <- E
//   for (p in 1:4) { idx <- which(t == p); L <- t(chol(S[i[idx], i[idx], drop=FALSE]))
//     for (k in 1:ncol(E)) U[idx, k] <- forwardsolve(L, E[idx, k]) }
//   crossprod(W); crossprod(Q); crossprod(U)
constexpr double kWeightedProduct[64] = {
    332.84765625, 35.100000000000001, 129.60000000000002, 16.371874999999999, 16, -1, 5.6640625, 103.25,
    35.100000000000001, 14.1325, 0, 0, 1, 4.4000000000000004, 2.0124999999999997, 6.7999999999999998,
    129.60000000000002, 0, 117.33000000000003, 0, 24.800000000000001, 4, 0.45000000000000001, 52.800000000000004,
    16.371874999999999, 0, 0, 8.3524999999999991, 1.0499999999999998, 0, 0.16874999999999998, 0.69999999999999996,
    16, 1, 24.800000000000001, 1.0499999999999998, 43.25, 0, 0, 0,
    -1, 4.4000000000000004, 4, 0, 0, 41, 0, 0,
    5.6640625, 2.0124999999999997, 0.45000000000000001, 0.16874999999999998, 0, 0, 4.578125, 0,
    103.25, 6.7999999999999998, 52.800000000000004, 0.69999999999999996, 0, 0, 0, 40.0625,
};
// Each column loses theta times its cross-section mean and gains 0.2 times its overall mean. For y
// at cell (0, 0) this is 1.5 - 0.3 * 2.8125 + 0.2 * 3.1364 = 1.2835. The overall term reaches all
// valid cells, so no zero entries remain.
constexpr double kQuasiProduct[64] = {
    93.641747159090926, 14.642176136363638, 11.082000000000003, 8.7030909090909105, 12.820625, 4.6388636363636397, 25.467073863636365, 9.6520454545454548,
    14.642176136363638, 6.6656886363636358, 0.95399999999999996, 0.64756363636363634, -0.91402272727272693, 2.6750909090909105, 6.9038749999999975, 1.4289772727272725,
    11.082000000000003, 0.95399999999999996, 9.5592000000000006, 0.74880000000000002, 5.7920000000000007, -0.50000000000000011, 1.3379999999999999, 2.1870000000000003,
    8.7030909090909105, 0.64756363636363634, 0.74880000000000002, 4.9026909090909099, 1.7519999999999998, 0.77236363636363659, -1.7443636363636361, 0.7185454545454546,
    12.820625, -0.91402272727272693, 5.7920000000000007, 1.7519999999999998, 34.54068181818181, -1.5990909090909087, -3.5898863636363636, -0.58136363636363642,
    4.6388636363636397, 2.6750909090909105, -0.50000000000000011, 0.77236363636363659, -1.5990909090909087, 20.379999999999999, -0.52863636363636357, -0.62613636363636371,
    25.467073863636365, 6.9038749999999975, 1.3379999999999999, -1.7443636363636361, -3.5898863636363636, -0.52863636363636357, 27.893806818181812, -0.24590909090909094,
    9.6520454545454548, 1.4289772727272725, 2.1870000000000003, 0.7185454545454546, -0.58136363636363642, -0.62613636363636371, -0.24590909090909094, 3.0093749999999999,
};
// Equals the sum over periods of E' S^-1 E, with S cut down to the cross-sections present. Period
// 1 has only cross-sections 0 and 1, with determinant 2 * 1 - 0.25 = 1.75, so entry [5][5] is (16
// - 10 + 12.5) / 1.75 = 10.5714. Inverting the whole S first and then cutting it would give a
// different result.
constexpr double kSurProduct[64] = {
    94.820160822949873, 6.7067661547377551, 0.3984931903796004, 16.282961460446248, 13.292089249492902, 1.8214285714285698, 24.639959432048681, 5.0735294117647056,
    6.7067661547377551, 5.3933352651405366, -1.9255925818603303, -0.13022312373225151, 0.44787018255578087, 1.7285714285714282, 4.0728194726166311, 0.24999999999999997,
    0.3984931903796004, -1.9255925818603303, 18.50723848159954, -2.2393509127789053, 1.2198782961460453, 0.68571428571428594, -1.1628803245436106, 3.2352941176470593,
    16.282961460446248, -0.13022312373225151, -2.2393509127789053, 7.2129817444219073, 2.2718052738336718, 0, 1.8133874239350913, -0.41176470588235298,
    13.292089249492902, 0.44787018255578087, 1.2198782961460453, 2.2718052738336718, 16.851926977687626, 0, 0, 0,
    1.8214285714285698, 1.7285714285714282, 0.68571428571428594, 0, 0, 10.571428571428571, 0, 0,
    24.639959432048681, 4.0728194726166311, -1.1628803245436106, 1.8133874239350913, 0, 0, 19.152129817444219, 0,
    5.0735294117647056, 0.24999999999999997, 3.2352941176470593, -0.41176470588235298, 0, 0, 0, 2.3161764705882351,
};

TEST(PoolRegressorView, WeightsQuasiDemeaningAndSurWeightingEqualTheTransformedExpandedMatrix) {
    const PoolSampleSet set(kN, kT, Valid());
    const std::vector<int> kinds{0, 1, 2};
    PoolViewTransform weighted;
    // A cell is multiplied by the product of its two weights, which therefore enters a cross
    // product squared. For x2 of period 0 the weights are 1, 2 and 0.5, giving 25 + 16 + 2.25 =
    // 43.25.
    weighted.crossSectionWeights = {1, 2, 0.5};
    weighted.periodWeights = {1, 1, 0.5, 2};
    PoolViewTransform quasi;
    quasi.crossSectionTheta = {0.3, 0.4, 0.5};
    // The overall mean is added back, not subtracted: the R script for the expected table has +
    // 0.2 * mean(v).
    quasi.overallTheta = 0.2;
    PoolViewTransform sur;
    // The three by three covariance of the cross-sections. It is symmetric, so reading it by rows
    // or by columns makes no difference.
    sur.crossSectionSur = {2, 0.5, 0.2, 0.5, 1, 0.3, 0.2, 0.3, 1.5};
    const struct {
        const char* what;
        const PoolViewTransform* transform;
        int chosen;
        const double* expected;
    } cases[] = {
        // Weights scale each cell on its own: the sparse form serves.
        {"weights", &weighted, kPoolViewSparse, kWeightedProduct},
        {"quasi-demeaning", &quasi, kPoolViewDense, kQuasiProduct},
        // The cross-sections of each period, the missing one left out.
        {"SUR", &sur, kPoolViewDense, kSurProduct},
    };
    for (int layout : {1, 2}) {
        StackedPoolMatrix m(set, 3, layout);
        Fill(m);
        PoolRegressorView view;
        ASSERT_TRUE(view.Build(m, kinds));
        for (const auto& c : cases) {
            EXPECT_EQ(view.ChosenStrategy(*c.transform), c.chosen) << c.what;
            std::vector<double> product;
            view.CrossProduct(product, *c.transform);
            ExpectNear(product, c.expected, 64, c.what);
            view.CrossProduct(product, *c.transform, kPoolViewDense);
            ExpectNear(product, c.expected, 64, c.what);
            EXPECT_FALSE(ErrorPending()) << c.what << " " << ErrorCode();
        }
    }
    // A covariance whose valid members are not positive definite.
    PoolViewTransform singular;
    // Cross-sections 0 and 1 have equal rows, so the second Cholesky pivot is 1 - 1 = 0. Both are
    // valid in all four periods, so leaving out the missing cell of cross-section 2 does not
    // rescue any of them.
    singular.crossSectionSur = {1, 1, 0, 1, 1, 0, 0, 0, 1};
    StackedPoolMatrix m(set, 3, 1);
    Fill(m);
    PoolRegressorView view;
    ASSERT_TRUE(view.Build(m, kinds));
    std::vector<double> product;
    view.CrossProduct(product, singular);
    // CrossProduct is checked through the pending error, not a return value. The error must be
    // cleared here, or it would still be pending for checks that expect none.
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
}

TEST(PoolRegressorView, ExpandedColumnsAreZeroOutsideTheirGroup) {
    const PoolSampleSet set(kN, kT, Valid());
    StackedPoolMatrix m(set, 3, 1);
    Fill(m);
    const std::vector<int> kinds{0, 1, 2};
    PoolRegressorView view;
    ASSERT_TRUE(view.Build(m, kinds));
    // x1's column for cross-section 1 and x2's column for period 3.
    const int x1Of1 = view.FirstColumn(1) + 1, x2Of3 = view.FirstColumn(2) + 3;
    // Starts at -1, which is no row, so the check for 1 below proves that IsActive wrote the
    // stacked row.
    int row = -1;
    // The first columns are 1 for x1 and 4 for x2, so x1Of1 is column 2 and x2Of3 is column 7. A
    // cross-section column is active by the first argument, a period column by the second.
    EXPECT_TRUE(view.IsActive(1, 0, x1Of1, &row));
    EXPECT_EQ(row, 1);
    EXPECT_FALSE(view.IsActive(0, 0, x1Of1));
    EXPECT_TRUE(view.IsActive(2, 3, x2Of3));
    EXPECT_FALSE(view.IsActive(2, 2, x2Of3));
    // The stacked x1 is 0.2 at this cell, but the column belongs to cross-section 1, so the
    // expanded value is exactly 0.
    EXPECT_EQ(view.TransformedValue(0, 0, x1Of1, kPoolViewNoTransform), 0.0);
    EXPECT_DOUBLE_EQ(view.TransformedValue(1, 2, x1Of1, kPoolViewNoTransform), 0.9);
    // Under cross-section demeaning a period column has the mean of its one
    // value over the cross-section's valid periods everywhere there.
    EXPECT_DOUBLE_EQ(view.TransformedValue(2, 0, x2Of3, kPoolViewCrossSectionDemeaned), -0.25 / 3);
    // A group block holds the group's valid members only.
    std::vector<double> block;
    // Asks for cross-section 2 with the rows y and x2 only. That makes 1 + 4 = 5 columns, and
    // three members because period 1 is missing.
    view.GroupBlock(1, 2, block, kPoolViewNoTransform, {0, 2});
    ASSERT_EQ(block.size(), 3u * 5u);
    // Members follow each other, five values apiece. The second member is period 2, not period 1,
    // so index 5 is its y of 7.25. Index 5 + 1 + 2 passes over y and two period columns to reach
    // x2 of period 2.
    EXPECT_EQ(block[5], 7.25);
    EXPECT_EQ(block[5 + 1 + 2], 4.5);
}

TEST(PoolRegressorView, CommonRowsArePlainProductsOfTheStackedMatrix) {
    const PoolSampleSet set(kN, kT, Valid());
    for (int layout : {1, 2}) {
        StackedPoolMatrix m(set, 3, layout);
        Fill(m);
        // With no row expanded, the columns are the stacked rows themselves, so the product has 3
        // * 3 = 9 entries.
        const std::vector<int> kinds{0, 0, 0};
        PoolRegressorView view;
        ASSERT_TRUE(view.Build(m, kinds));
        EXPECT_EQ(view.ChosenStrategy(kPoolViewNoTransform), kPoolViewPlain);
        std::vector<double> product;
        view.CrossProduct(product, kPoolViewNoTransform);
        ExpectNear(product, kCommonProduct, 9, "plain");
        // The sparse form stays valid when nothing is expanded, although the view prefers the
        // plain one.
        view.CrossProduct(product, kPoolViewNoTransform, kPoolViewSparse);
        ExpectNear(product, kCommonProduct, 9, "sparse");
    }
}

// The second view's rows: x2 and x1.
void FillZ(StackedPoolMatrix& z) {
    for (int i = 0; i < kN; ++i)
        for (int t = 0; t < kT; ++t) {
            const bool valid = z.SampleSet().IsValid(i, t);
            // The order is the reverse of Fill's: x2 is row 0 here and x1 row 1. Mixing up the row
            // numbers of the two views would therefore change the products.
            z.Cell(i, t, 0) = valid ? kX2[i][t] : NA;
            z.Cell(i, t, 1) = valid ? kX1[i][t] : NA;
        }
}

TEST(PoolRegressorView, ProductsWithASecondViewEqualTheExpandedMatrices) {
    const PoolSampleSet set(kN, kT, Valid());
    // The second view has 1 + 4 = 5 columns, so each product holds 8 * 5 = 40 values.
    const std::vector<int> kinds{0, 1, 2}, otherKinds{0, 2};
    const struct {
        int transform, otherTransform;
        const double* expected;
        bool sparse;
    } cases[] = {
        {kPoolViewNoTransform, kPoolViewNoTransform, kRawWithZ, true},
        // The period column of the first view needs the dense form.
        {kPoolViewCrossSectionDemeaned, kPoolViewCrossSectionDemeaned, kCrossDemeanedWithZ, false},
        {kPoolViewNoTransform, kPoolViewPeriodDemeaned, kRawWithPeriodDemeanedZ, true},
    };
    for (int layout : {1, 2}) {
        StackedPoolMatrix x(set, 3, layout), z(set, 2, layout);
        Fill(x);
        FillZ(z);
        PoolRegressorView xv, zv;
        ASSERT_TRUE(xv.Build(x, kinds));
        ASSERT_TRUE(zv.Build(z, otherKinds));
        for (const auto& c : cases) {
            std::vector<double> product;
            xv.CrossProductWith(zv, product, c.transform, c.otherTransform);
            ExpectNear(product, c.expected, 40, "chosen");
            xv.CrossProductWith(zv, product, c.transform, c.otherTransform, kPoolViewDense);
            ExpectNear(product, c.expected, 40, "dense");
            // In the third case the demeaned side has only a common row and a period row. A period
            // column demeaned within its own period stays zero in the others, so the sparse form
            // still fits.
            if (c.sparse) {
                xv.CrossProductWith(zv, product, c.transform, c.otherTransform, kPoolViewSparse);
                ExpectNear(product, c.expected, 40, "sparse");
            }
            EXPECT_FALSE(ErrorPending()) << ErrorCode();
        }
        // Without expansion the stacked matrices' own product.
        const std::vector<int> common{0, 0, 0}, otherCommon{0, 0};
        // Building again on the same view replaces its kinds. The products below must then have 3
        // * 2 = 6 entries instead of 40.
        ASSERT_TRUE(xv.Build(x, common));
        ASSERT_TRUE(zv.Build(z, otherCommon));
        std::vector<double> product;
        xv.CrossProductWith(zv, product, kPoolViewNoTransform, kPoolViewNoTransform, kPoolViewPlain);
        ExpectNear(product, kCommonWithZ, 6, "plain");
    }
    // Views of different layouts do not meet.
    StackedPoolMatrix byCrossSection(set, 3, 1), byPeriod(set, 2, 2);
    // Both matrices stay unfilled: only the refusal is checked, and it rests on the layouts, 1
    // against 2, over the same sample set.
    PoolRegressorView a, b;
    ASSERT_TRUE(a.Build(byCrossSection, kinds));
    ASSERT_TRUE(b.Build(byPeriod, otherKinds));
    std::vector<double> product;
    a.CrossProductWith(b, product, kPoolViewNoTransform, kPoolViewNoTransform);
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
}

TEST(PoolRegressorView, MultipliesExpandedCoefficientsIntoStackedForm) {
    const PoolSampleSet set(kN, kT, Valid());
    const std::vector<int> kinds{0, 1, 2};
    const std::vector<double> b(kExpandedB, kExpandedB + 8);
    for (int layout : {1, 2}) {
        StackedPoolMatrix x(set, 3, layout), out(set, 1, layout);
        Fill(x);
        PoolRegressorView view;
        ASSERT_TRUE(view.Build(x, kinds));
        for (int transform : {kPoolViewNoTransform, kPoolViewCrossSectionDemeaned}) {
            const double* expected = transform == kPoolViewNoTransform ? kFitted : kFittedCrossDemeaned;
            // The output matrix is reused for both transforms, so the second call must overwrite
            // the first result in all valid cells.
            view.MultiplyInto(b, out, transform);
            ASSERT_FALSE(ErrorPending()) << ErrorCode();
            std::vector<double> valid;
            // Collects by cross-section and then period whatever the layout, which is the order of
            // the expected arrays. Invalid cells must come back as NA and are left out, so 11
            // values remain.
            for (int i = 0; i < kN; ++i)
                for (int t = 0; t < kT; ++t)
                    if (set.IsValid(i, t)) valid.push_back(out.Cell(i, t, 0));
                    else EXPECT_TRUE(IsNA(out.Cell(i, t, 0)));
            ExpectNear(valid, expected, 11, "fitted");
        }
        // The eight coefficients match the view's eight columns once, which serves a single output
        // row.
        StackedPoolMatrix wrong(set, 2, layout);
        view.MultiplyInto(b, wrong, kPoolViewNoTransform);
        EXPECT_EQ(ErrorCode(), kErrorInternal) << "eight coefficients for two rows";
        ClearError();
    }
}

TEST(PoolRegressorView, RefusesUnknownKindsAndStrategiesThatDoNotFit) {
    const PoolSampleSet set(kN, kT, Valid());
    StackedPoolMatrix m(set, 3, 1);
    Fill(m);
    PoolRegressorView view;
    // One list has a kind outside 0 to 2, the other has two kinds for a matrix of three rows.
    const std::vector<int> odd{0, 3, 0}, shortKinds{0, 1};
    EXPECT_FALSE(view.Build(m, odd));
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
    EXPECT_FALSE(view.Build(m, shortKinds));
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
    const std::vector<int> kinds{0, 1, 2};
    // The same view must build normally after two refused attempts.
    ASSERT_TRUE(view.Build(m, kinds));
    std::vector<double> product;
    // Period demeaning makes an x1 column nonzero outside its own cross-section: that of
    // cross-section 0 becomes -0.2 / 3 at cell (1, 0). The sparse form relies on those zeros, so
    // the request must fail rather than return a wrong product.
    view.CrossProduct(product, kPoolViewPeriodDemeaned, kPoolViewSparse);
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
    // The plain form multiplies the stacked rows as they are and has no place for the columns of
    // kinds 1 and 2.
    view.CrossProduct(product, kPoolViewNoTransform, kPoolViewPlain);
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
}

}  // namespace
