// The numeric kernels: extremes, masks, powers, the overflow-free diagonal
// product, norms, and the routes on both sides of the BLAS thresholds.
#include "matrix/dense/numeric_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "matrix/dense/lapack_blas.h"

namespace {

// The kernels take their scalars by address, as BLAS routines do, so even a stride of one needs an
// object to point at.
const int kOne = 1;

// A deterministic fill with values of mixed sign and size.
std::vector<double> Sequence(int n, double seed) {
    // The factor 1 + k % 7 cycles from 1 to 7, so neighbouring elements differ in size as well as
    // in sign.
    std::vector<double> values(n);
    for (int k = 0; k < n; ++k) values[k] = std::sin(seed * (k + 1)) * (1.0 + (k % 7));
    return values;
}

// The plain searches return positions counted from 1, so the first 7 at x[1] gives 2. The searches
// through an index list count from 0.
TEST(NumericKernels, ArgMaxTakesTheFirstOfEqualMaxima) {
    const double x[] = {3, 7, 7, 1};
    int n = 4;
    EXPECT_EQ(VecArgMax(&n, x, &kOne), 2);
    EXPECT_EQ(VecArgMin(&n, x, &kOne), 4);
    const int idx[] = {3, 1, 2};
    int m = 3;
    EXPECT_EQ(VecArgMaxAt(&m, x, &kOne, idx, &kOne), 1);
    // The smallest value sits at x[3], the first entry of idx. The result 0 is the position within
    // the list, not the index 3 stored there.
    EXPECT_EQ(VecArgMinAt(&m, x, &kOne, idx, &kOne), 0);
    const int ints[] = {3, 9, 9, -4};
    EXPECT_EQ(IntArgMax(&n, ints, &kOne), 2);
    EXPECT_EQ(IntArgMin(&n, ints, &kOne), 4);
}

// Comparisons with a NaN are false, so a later NaN cannot replace the best value found so far. For
// the same reason a NaN that starts as the best is not replaced by 9 or 10.
TEST(NumericKernels, NaNNeverWinsUnlessItComesFirst) {
    const double x[] = {1, NA, 5, 2};
    int n = 4;
    EXPECT_EQ(VecArgMax(&n, x, &kOne), 3);
    const double y[] = {NA, 9, 10};
    int m = 3;
    EXPECT_EQ(VecArgMax(&m, y, &kOne), 1);
}

TEST(NumericKernels, EqualMaskOf40ElementsWritesTwoWords) {
    std::vector<double> x(40, 1.0);
    x[3] = 2.0;
    x[35] = 2.0;
    // Starting from all ones shows that the kernel clears bits as well as setting them.
    uint32_t masks[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    int n = 40;
    double value = 1.0;
    VecEqualMask(&n, &value, x.data(), &kOne, masks);
    EXPECT_EQ(masks[0], 0xFFFFFFFFu & ~(1u << 3));
    // Element 35 is bit 3 of the second word. Only 8 of that word's bits stand for elements, and
    // the other 24 must come out zero although they were preset.
    EXPECT_EQ(masks[1], 0xFFu & ~(1u << 3));
}

TEST(NumericKernels, MultiplyByPowers) {
    struct Case {
        double p;
        double expected;  // y * x^p for y = 3, x = 4
    } cases[] = {{0, 3}, {1, 12}, {-1, 0.75}, {2, 48}, {-2, 3.0 / 16}, {0.5, 6}, {-0.5, 1.5}, {3, 192}};
    for (const Case& c : cases) {
        // Both kernels update their last vector in place, so x, y and z are set afresh for each
        // power.
        double x = 4.0, y = 3.0;
        int n = 1;
        VecMulPower(&n, &c.p, &x, &kOne, &y, &kOne);
        EXPECT_DOUBLE_EQ(y, c.expected) << "p = " << c.p;
        double z = 4.0;
        VecPowerInPlace(&n, &c.p, &z, &kOne);
        EXPECT_DOUBLE_EQ(z, std::pow(4.0, c.p)) << "p = " << c.p;
    }
}

// The true product 1e600 is far beyond the largest double, about 1.8e308, so it is returned as
// mantissa times two to the exponent and is compared through its logarithm.
TEST(NumericKernels, DiagonalProductDoesNotOverflow) {
    const double x[] = {1e200, 1e200, 1e200};
    int n = 3, step = 1, change = 0, exponent = 0;
    double mantissa = 0;
    DiagonalProductScaled(&n, x, &step, &change, &mantissa, &exponent);
    ASSERT_TRUE(std::isfinite(mantissa));
    // log2(1e600) = 1993.1568569324174 (mpmath: log(mpf(1e200)**3, 2))
    EXPECT_NEAR(std::log2(std::fabs(mantissa)) + exponent, 1993.1568569324174, 1e-12);
    // With log2 of the product near 1993.16, these bounds keep the mantissa's size near 1.1 or
    // 2.2. The scale has to go into the exponent, not stay in the mantissa.
    EXPECT_GE(exponent, 1992);
    EXPECT_LE(exponent, 1993);
}

TEST(NumericKernels, DiagonalProductKeepsScaleAcrossSubnormalsAndZeros) {
    // 1e300 * 1e-310 * 4 = 4e-10: the subnormal must not lose the scale of
    // the elements before it.
    const double x[] = {1e300, 1e-310, 4.0};
    int n = 3, step = 1, change = 0, exponent = 0;
    double mantissa = 0;
    DiagonalProductScaled(&n, x, &step, &change, &mantissa, &exponent);
    // The subnormal 1e-310 is stored with a relative error of up to about 2.5e-14, so the
    // tolerance is relative and wider than ordinary rounding would need.
    EXPECT_NEAR(std::ldexp(mantissa, exponent), 4e-10, 4e-10 * 1e-12);
    const double z[] = {5.0, 0.0, 7.0};
    // The variables still hold the previous result, so the zeros checked below must be written by
    // this call. A zero product has the single form of mantissa 0 and exponent 0.
    DiagonalProductScaled(&n, z, &step, &change, &mantissa, &exponent);
    EXPECT_EQ(mantissa, 0.0);
    EXPECT_EQ(exponent, 0);
}

TEST(NumericKernels, DiagonalProductWalksThePackedDiagonal) {
    // Packed lower order 3 with diagonal 2, 3, 5 at positions 0, 3, 5.
    const double ap[] = {2, 9, 9, 3, 9, 5};
    // The change is added to the step after each element. The walk goes 3 places from 0 to 3 and
    // then 2 places to 5, as packed columns get shorter by one.
    int n = 3, step = 3, change = -1, exponent = 0;
    double mantissa = 0;
    DiagonalProductScaled(&n, ap, &step, &change, &mantissa, &exponent);
    EXPECT_DOUBLE_EQ(std::ldexp(mantissa, exponent), 30.0);
}

TEST(NumericKernels, WeightedNorm) {
    const double x[] = {3, 4};
    const double w[] = {1, 1};
    int n = 2;
    double p = 1;
    EXPECT_DOUBLE_EQ(VecWeightedNorm2(&n, x, &kOne, w, &kOne, &p), 5.0);
    const double big[] = {3e200, 4e200};
    // Squaring 3e200 would overflow, so the norm has to be scaled while it is accumulated.
    EXPECT_DOUBLE_EQ(VecWeightedNorm2(&n, big, &kOne, w, &kOne, &p), 5e200);
    const double halves[] = {0.25, 4};  // weights^-0.5 = 2, 0.5
    double q = -0.5;
    // The powered weight multiplies each element before squaring: 2 * 3 = 6 and 0.5 * 4 = 2 give
    // 36 + 4.
    EXPECT_DOUBLE_EQ(VecWeightedNorm2(&n, x, &kOne, halves, &kOne, &q), std::sqrt(36.0 + 4.0));
    const double nanWeight[] = {NA, 1};
    // A missing weight must show in the result and not be skipped as if its element were absent.
    EXPECT_FALSE(std::isfinite(VecWeightedNorm2(&n, x, &kOne, nanWeight, &kOne, &p)));
}

TEST(NumericKernels, SumsAndMoments) {
    const double x[] = {1, 2, 3, 4, 5, 100};
    // The count stops one short of the array, so the 100 at its end would reveal a read too far.
    int n = 5;
    EXPECT_EQ(VecSum(&n, x, &kOne), 15.0);
    int two = 2, three = 3;
    EXPECT_EQ(VecSum(&three, x, &two), 1.0 + 3.0 + 5.0);
    const int idx[] = {0, 2, 4};
    double mean = 0;
    // var(c(1, 3, 5)) = 4 (R)
    EXPECT_DOUBLE_EQ(VecVarianceAt(&three, x, &kOne, idx, &kOne, &mean), 4.0);
    EXPECT_DOUBLE_EQ(mean, 3.0);
    const double y[] = {2, 0, 1, 0, 7, 0};
    double meanX = 0, meanY = 0;
    // cov(c(1, 3, 5), c(2, 1, 7)) = 5 (R)
    EXPECT_DOUBLE_EQ(VecCovarianceAt(&three, x, &kOne, y, &kOne, idx, &kOne, &meanX, &meanY), 5.0);
    EXPECT_DOUBLE_EQ(meanY, 10.0 / 3.0);
    EXPECT_DOUBLE_EQ(VecSumSqAt(&three, x, &kOne, idx, &kOne), 35.0);
    const int firstThree[] = {0, 1, 2};
    // List entries count strided elements: entry 2 with stride 2 reads x[4]. The sum therefore
    // takes x[0], x[2] and x[4].
    EXPECT_DOUBLE_EQ(VecSumAt(&three, x, &two, firstThree, &kOne), 1.0 + 3.0 + 5.0);
}

TEST(NumericKernels, IntAddScalarWithZeroLeavesTheVector) {
    int x[] = {4, 5, 6};
    int n = 3, zero = 0, one = 1;
    IntAddScalar(&n, &zero, x, &kOne);
    EXPECT_EQ(x[0], 4);
    IntAddScalar(&n, &one, x, &kOne);
    EXPECT_EQ(x[2], 7);
}

// Both sides of the threshold must give the quantity a plain long-double sum
// gives.
long double NaiveQuadForm(int n, const std::vector<double>& full, const std::vector<double>& x) {
    // The sum runs over the full symmetric matrix in extended precision where the platform offers
    // it, so its own rounding adds little to the comparison.
    long double sum = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) sum += static_cast<long double>(x[i]) * full[i + j * n] * x[j];
    return sum;
}

TEST(NumericKernels, PackedQuadFormAgreesOnBothSidesOfItsThreshold) {
    for (int n : {kPackedQuadFormBlasOrder - 1, kPackedQuadFormBlasOrder, kPackedQuadFormBlasOrder + 1}) {
        std::vector<double> full(n * n), packed;
        // The cosine is not symmetric in i and j. Each step assigns both mirrored cells, so
        // whichever write comes last, the pair ends up equal.
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) full[i + j * n] = full[j + i * n] = std::cos(0.37 * (i + 1) * (j + 2));
        // Packs the lower triangle column by column from the diagonal down, the layout the kernel
        // reads.
        for (int j = 0; j < n; ++j)
            for (int i = j; i < n; ++i) packed.push_back(full[i + j * n]);
        std::vector<double> x = Sequence(n, 0.71);
        double result = PackedQuadForm(&n, packed.data(), x.data(), &kOne);
        long double expected = NaiveQuadForm(n, full, x);
        // The absolute part of the tolerance matters when the form nearly cancels to zero and a
        // relative bound would become impossibly tight.
        EXPECT_NEAR(result, static_cast<double>(expected), 1e-12 * std::fabs(static_cast<double>(expected)) + 1e-12)
            << "order " << n;
    }
}

TEST(NumericKernels, BilinearFormAgreesOnBothSidesOfItsThreshold) {
    for (int m : {kBilinearFormBlasRows, kBilinearFormBlasRows + 1}) {
        // Three extra rows per column hold nonzero values, so a kernel that took m for the column
        // spacing would read wrong elements.
        int n = 7, lda = m + 3;
        std::vector<double> a(lda * n);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < lda; ++i) a[i + j * lda] = std::sin(1.3 * i + 0.7 * j);
        // x is read with stride 2 and so needs 2 * m elements, while y is read with stride 1.
        std::vector<double> x = Sequence(2 * m, 0.3), y = Sequence(n, 1.1);
        long double expected = 0;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < m; ++i) expected += static_cast<long double>(x[2 * i]) * a[i + j * lda] * y[j];
        int two = 2;
        double result = BilinearForm(&m, &n, a.data(), &lda, x.data(), &two, y.data(), &kOne);
        EXPECT_NEAR(result, static_cast<double>(expected), 1e-12) << "rows " << m;
    }
}

TEST(NumericKernels, FullToPackedWithUnitDiagonal) {
    // A = [[9, 1, 2], [8, 9, 3], [7, 6, 9]] column-major.
    const double a[] = {9, 8, 7, 1, 9, 6, 2, 3, 9};
    double ap[6];
    int n = 3;
    // The unit flag writes ones in place of the stored nines. The upper triangle is packed by
    // rows, which puts element (i, j) where the lower triangle packed by columns keeps (j, i), so
    // one packed layout serves both.
    FullToPacked("U", "U", &n, a, &n, ap);
    const double upperByRows[] = {1, 1, 2, 1, 3, 1};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(ap[k], upperByRows[k]) << k;
    FullToPacked("L", "N", &n, a, &n, ap);
    const double lowerByColumns[] = {9, 8, 7, 9, 6, 9};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(ap[k], lowerByColumns[k]) << k;
    double full[9] = {0};
    // Only the lower triangle was packed, so the 1, 2 and 3 above the diagonal of a are gone and
    // the mirrored values take their place.
    PackedToFull(&n, ap, full, &n);
    EXPECT_EQ(full[3], 8.0);  // (0, 1) mirrors (1, 0)
    EXPECT_EQ(full[7], 6.0);  // (1, 2) mirrors (2, 1)
}

TEST(NumericKernels, MatMulBlockedFormsTheLowerTriangleOfTheProduct) {
    // n = 3 and k = 5000 cross the block length max(4, 8192 / n) = 2730, so
    // the product is formed from two blocks.
    struct Case {
        const char* transA;
        const char* transB;
    } cases[] = {{"T", "N"}, {"N", "T"}, {"N", "N"}, {"T", "T"}};
    const int n = 3, k = 5000;
    std::vector<double> x(k * n);  // X is k x n
    for (int i = 0; i < k * n; ++i) x[i] = std::sin(0.001 * i * i + i);
    std::vector<double> xt(n * k);  // X' is n x k
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < n; ++j) xt[j + i * n] = x[i + j * k];
    for (const Case& c : cases) {
        bool ta = c.transA[0] == 'T', tb = c.transB[0] == 'T';
        // op(A) = X' and op(B) = X in every case: the product X'X.
        const double* a = ta ? x.data() : xt.data();
        // The leading dimension follows the array chosen, not the operation: x has columns of
        // length k and xt has columns of length n.
        int lda = ta ? k : n;
        const double* b = tb ? xt.data() : x.data();
        int ldb = tb ? n : k;
        double c0[6] = {1, 1, 1, 1, 1, 1};
        // The blocks hold 2730 and 2270 of the 5000 terms. Beta must scale the old contents once,
        // leaving 0.5 from each initial 1. Applied again with the second block it would leave 0.25
        // and shrink the first block's sum.
        double alpha = 2.0, beta = 0.5;
        MatMulBlocked(c.transA, c.transB, &n, &k, &alpha, a, &lda, b, &ldb, &beta, c0);
        // The result is the packed lower triangle, so the position advances down each column from
        // the diagonal in the same order as these loops.
        int position = 0;
        for (int j = 0; j < n; ++j)
            for (int i = j; i < n; ++i) {
                long double sum = 0;
                for (int t = 0; t < k; ++t) sum += static_cast<long double>(x[t + i * k]) * x[t + j * k];
                EXPECT_NEAR(c0[position], static_cast<double>(2 * sum + 0.5L), 1e-9)
                    << c.transA << c.transB << " (" << i << ", " << j << ")";
                ++position;
            }
    }
}

TEST(NumericKernels, GatherAndScatterColumnsThroughIndexLists) {
    double first[] = {10, 11, 12, 13};
    double second[] = {20, 21, 22, 23};
    const double* columns[] = {first, second};
    // With a start of 1 the first entry is passed over. The 9 lies outside the four elements and
    // would be an invalid read if the start were ignored.
    const int idx[] = {9, 0, 3, 1};
    int n = 3, k = 2, ldb = 3, start = 1;
    double b[6];
    GatherColumns(&n, &k, columns, idx, b, &ldb, &start);
    const double expected[] = {10, 13, 11, 20, 23, 21};
    for (int t = 0; t < 6; ++t) EXPECT_EQ(b[t], expected[t]) << t;
    double* targets[] = {first, second};
    double beta = 0.0;
    const double fresh[] = {1, 2, 3, 4, 5, 6};
    // A beta of zero replaces the targets, so rows 0, 1, 2 of fresh land on elements 0, 3, 1 and
    // element 2 keeps its value.
    ScatterColumns(&n, &k, fresh, &ldb, &beta, targets, idx, &start);
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(first[3], 2);
    EXPECT_EQ(first[1], 3);
    EXPECT_EQ(first[2], 12);  // not in the list
    beta = 2.0;
    // Without an index list the rows go to consecutive elements beginning at start. Row 0 of the
    // second column, the 4, therefore meets second[1].
    ScatterColumns(&n, &k, fresh, &ldb, &beta, targets, nullptr, &start);
    EXPECT_EQ(second[1], 2 * 6 + 4);  // second[1] was 6 after the scatter
}

TEST(NumericKernels, SparseGatherTakesTheAdvancedPointer) {
    const double y[] = {5, 6, 7};
    const int idx[] = {0};
    double x = 0;
    int one = 1;
    // The routine counts from 1 relative to the pointer it gets, so passing y + 1 makes the
    // zero-based index 0 reach y[0].
    dgthr(&one, y + 1, &x, idx);
    EXPECT_EQ(x, 5.0);
    const int both[] = {2, 0};
    const double weights[] = {1, 10};
    int two = 2;
    EXPECT_EQ(ddoti(&two, weights, both, y + 1), 7.0 + 50.0);
}

TEST(NumericKernels, MatrixCopiesWithTransposition) {
    // A is 2 x 3 column-major: [[1, 3, 5], [2, 4, 6]].
    const double a[] = {1, 2, 3, 4, 5, 6};
    double b[6] = {0};
    // The sizes m and n describe the result, which is 3 x 2, while lda stays the row count 2 of
    // the untransposed source.
    int m = 3, n = 2, lda = 2, ldb = 3;
    MatCopy("T", &m, &n, a, &lda, b, &ldb);
    const double transposed[] = {1, 3, 5, 2, 4, 6};
    for (int t = 0; t < 6; ++t) EXPECT_EQ(b[t], transposed[t]);
    double c[6];
    // b already equals the transpose of A, so the difference must vanish exactly. The next call
    // relies on the same b and subtracts A' from it in place.
    MatSub3("T", "N", &m, &n, a, &lda, b, &ldb, c, &ldb);
    for (int t = 0; t < 6; ++t) EXPECT_EQ(c[t], 0.0);
    double alpha = -1.0;
    MatAxpy("T", &m, &n, &alpha, a, &lda, b, &ldb);
    for (int t = 0; t < 6; ++t) EXPECT_EQ(b[t], 0.0);
}

}  // namespace
