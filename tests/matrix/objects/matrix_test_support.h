// Small helpers of the matrix object tests: objects from row-major values
// and element comparisons.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/numbers/na.h"
#include "matrix/objects/matrix_objects.h"

// A rows x columns Matrix holding the values given row by row.
inline Matrix* MakeMatrix(int rows, int columns, std::initializer_list<double> rowMajor) {
    auto* m = new Matrix(columns, rows);
    int k = 0;
    for (double value : rowMajor) {
        m->Data()[(k % columns) * rows + k / columns] = value;
        ++k;
    }
    return m;
}

// A symmetric matrix of order n from its full values given row by row.
inline TriangularMatrix* MakeSymmetric(int n, std::initializer_list<double> rowMajor) {
    auto* s = new TriangularMatrix(n);
    int k = 0;
    for (double value : rowMajor) {
        int i = k / n;
        int j = k % n;
        if (i >= j) *s->At(i, j) = value;
        ++k;
    }
    return s;
}

// The stored doubles of an object equal the expected ones to rounding.
inline void ExpectElements(nvMatrix& m, const std::vector<double>& expected, double tolerance = 1e-12) {
    ASSERT_EQ(m.GetLength(), static_cast<int>(expected.size()));
    for (size_t k = 0; k < expected.size(); ++k) {
        if (IsNA(expected[k])) EXPECT_TRUE(IsNA(m.Data()[k])) << "element " << k;
        else EXPECT_NEAR(m.Data()[k], expected[k], tolerance) << "element " << k;
    }
}
