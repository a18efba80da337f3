// Sparse rows against their dense products, the lower solve with a missing
// diagonal, indexed gathers and scatters, and pointer tables.
#include "matrix/dense/sparse_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "matrix/dense/dense_views.h"
#include "matrix/dense/observation_views.h"

namespace {

// S = [[1, 0, 2], [0, 3, 0], [4, 0, 5]] in sparse rows.
const double kValues[] = {1, 2, 3, 4, 5};
const int kColumns[] = {0, 2, 1, 0, 2};
const int kStarts[] = {0, 2, 3, 5};
const double kDense[3][3] = {{1, 0, 2}, {0, 3, 0}, {4, 0, 5}};

TEST(SparseRowsTest, ExpandAndAddInBothForms) {
    for (bool rowMajor : {true, false}) {
        std::vector<double> target(9, 0.0);
        SparseRowsToDense(rowMajor, 3, kValues, kColumns, kStarts, kStarts + 1, target.data(), 3);
        SparseRowsAddToDense(rowMajor, 3, -1.0, kValues, kColumns, kStarts, kStarts + 1, target.data(), 3);
        for (double x : target) EXPECT_EQ(x, 0.0);  // subtracts exactly
        SparseRowsAddToDense(rowMajor, 3, 0.5, kValues, kColumns, kStarts, kStarts + 1, target.data(), 3);
        for (int i = 0; i < 3; ++i)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(target[rowMajor ? i * 3 + c : c * 3 + i], 0.5 * kDense[i][c]) << rowMajor;
    }
    // A split point as begin: only the part of each row from column 1 on.
    const int split[] = {1, 2, 4};
    std::vector<double> target(9, 0.0);
    SparseRowsToDense(true, 3, kValues, kColumns, split, kStarts + 1, target.data(), 3);
    EXPECT_EQ(target, (std::vector<double>{0, 0, 2, 0, 3, 0, 0, 0, 5}));
}

TEST(SparseRowsTest, MultiplyMatchesTheDenseProduct) {
    for (int n : {2, 6}) {  // both branches of the kernel
        for (bool transposed : {false, true}) {
            std::vector<double> b(3 * n), c(3 * n, 7.0);
            for (int k = 0; k < 3 * n; ++k) b[k] = k % 5 - 2.0;
            SparseRowsMultiply(transposed, 3, n, 3, 2.0, kValues, kColumns, kStarts, kStarts + 1, b.data(), 3, -1.0,
                               c.data(), 3);
            for (int h = 0; h < n; ++h)
                for (int j = 0; j < 3; ++j) {
                    double sum = 0;
                    for (int q = 0; q < 3; ++q) sum += (transposed ? kDense[q][j] : kDense[j][q]) * b[h * 3 + q];
                    EXPECT_EQ(c[h * 3 + j], 2.0 * sum - 7.0) << n << transposed;
                }
        }
    }
    // beta = 0 does not read the old C.
    std::vector<double> b(6, 1.0), c(6, std::nan(""));
    SparseRowsMultiply(false, 3, 2, 3, 1.0, kValues, kColumns, kStarts, kStarts + 1, b.data(), 3, 0.0, c.data(), 3);
    EXPECT_EQ(c[0], 3.0);
    EXPECT_EQ(c[5], 9.0);
}

TEST(SparseLowerSolveTest, SolvesAndReportsARowWithoutDiagonal) {
    // L = [[2, 0, 0], [1, 4, 0], [0, 3, 5]]: L x = (2, 9, 22) gives (1, 2, 3.2).
    const double values[] = {2, 1, 4, 3, 5};
    const int columns[] = {0, 0, 1, 1, 2};
    const int starts[] = {0, 1, 3, 5};
    std::vector<double> x = {2, 9, 22};
    EXPECT_EQ(SparseLowerSolve(3, 1, values, columns, starts, starts + 1, x.data(), 3), 0);
    EXPECT_EQ(x, (std::vector<double>{1, 2, 3.2}));
    // Row 2's only entry lies right of its diagonal: reported, solve goes on.
    const double bad[] = {2, 7, 5};
    const int badColumns[] = {0, 2, 2};
    const int badStarts[] = {0, 1, 2, 3};
    std::vector<double> y = {2, 1, 10};
    EXPECT_EQ(SparseLowerSolve(3, 1, bad, badColumns, badStarts, badStarts + 1, y.data(), 3), 2);
    EXPECT_EQ(y[0], 1.0);
    EXPECT_TRUE(std::isinf(y[1]));
    EXPECT_EQ(y[2], 2.0);
}

TEST(GatherScatterTest, IndexedAndStrided) {
    std::vector<double> source = {5, 6, 7};
    std::vector<int> indices = {2, 0, 2};
    RealVector src;
    src.data = source.data();
    src.length = 3;
    IntVector idx = IntVector::Wrap(indices.data(), 3);
    for (int stride : {1, 2}) {
        std::vector<double> out(6, 0.0);
        RealVector o;
        o.data = out.data();
        o.stride = stride;
        o.length = 3;
        GatherIndexed(o, src, idx);
        EXPECT_EQ(o[0], 7.0);
        EXPECT_EQ(o[1], 5.0);
        EXPECT_EQ(o[2], 7.0);
    }
    std::vector<double> target(3, 0.0), values = {1, 2, 3};
    RealVector t, v;
    t.data = target.data();
    t.length = 3;
    v.data = values.data();
    v.length = 3;
    ScatterIndexed(t, idx, v);
    EXPECT_EQ(target, (std::vector<double>{2, 0, 3}));  // the last write of index 2 stays

    std::vector<int> inverse(3, -1), order = {2, 0, 1};
    IntVector inv = IntVector::Wrap(inverse.data(), 3);
    IntVector::ScatterRange(inv, IntVector::Wrap(order.data(), 3), IndexRange(0, 2));
    EXPECT_EQ(inverse, (std::vector<int>{1, 2, 0}));
}

TEST(PointerTableTest, SeriesPointersAtAStepAndMatrixColumns) {
    std::vector<double> a(4, 1), b(4, 2), c(4, 3);
    double* members[] = {a.data(), b.data(), c.data()};
    GroupView g;
    g.table = members;
    g.pointerCount = 3;
    g.runLength = 4;
    std::vector<double*> table(7, nullptr);
    SetSeriesPointers(table.data(), IndexRange(2, 6, 2), g, nullptr);
    EXPECT_EQ(table[2], a.data());
    EXPECT_EQ(table[4], b.data());
    EXPECT_EQ(table[6], c.data());
    EXPECT_EQ(table[3], nullptr);

    RealMatrix m;
    ASSERT_TRUE(m.Allocate(3, 2));
    for (int k = 0; k < 6; ++k) m.data[k] = k;
    std::vector<int> selection = {1, 0};
    IntVector sel = IntVector::Wrap(selection.data(), 2);
    SetOffsetColumnPointers(table.data(), IndexRange(0, 1), m, 1, &sel);
    EXPECT_EQ(*table[0], 4.0);
    EXPECT_EQ(*table[1], 1.0);
    RealVector row;
    ASSERT_TRUE(row.Allocate(2));
    GatherPointerColumn(row, table.data(), 1, 2);  // one element down from row 1
    EXPECT_EQ(row[0], 5.0);
    EXPECT_EQ(row[1], 2.0);

    RealMatrix block;
    ASSERT_TRUE(block.Allocate(2, 2));
    std::vector<int> rows = {2, 0};
    RealMatrix::GatherBlock(block, m, IntVector::Wrap(rows.data(), 2), sel);
    EXPECT_EQ(block(0, 0), 5.0);
    EXPECT_EQ(block(1, 1), 0.0);
}

}  // namespace
