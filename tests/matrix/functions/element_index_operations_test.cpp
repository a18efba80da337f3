// Index-vector operations and column range copies.
#include "matrix/functions/element_index_operations.h"

#include <gtest/gtest.h>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_services.h"

namespace {

TEST(ElementIndexOperations, IndexedReductions) {
    ClearError();
    RealVector values;
    ASSERT_TRUE(values.Allocate(5));
    const double data[] = {3, NA, -1, 7, 7};
    for (int k = 0; k < 5; ++k) values[k] = data[k];
    // The range includes both ends, so 0 to 4 gives five indices.
    IntVector all = IntVector::FromRange(IndexRange(0, 4));
    // The NA at 1 drops out and leaves 0, 2, 3, 4. These remain positions in values, so ArgMaxAt
    // answers 3, not 2, the slot within valid.
    IntVector valid = NonMissingIndices(all, values);
    ASSERT_EQ(valid.length, 4);
    EXPECT_EQ(valid[1], 2);
    EXPECT_EQ(SumAt(values, valid), 16);
    EXPECT_EQ(ArgMaxAt(values, valid), 3);  // the first of the two 7s
    EXPECT_EQ(ArgMinAt(values, valid), 2);
    RealVector scaled = ScaledCopy(-2, values);
    EXPECT_EQ(scaled[3], -14);

    RealMatrix m;
    ASSERT_TRUE(m.Allocate(2, 2));
    m.Fill(3);
    RealVector weights;
    ASSERT_TRUE(weights.Allocate(2));
    weights[0] = 4;
    weights[1] = 9;
    // Row i is multiplied by weights[i] to the power 0.5: row 0 by 2, giving 6, and row 1 by 3,
    // giving 9.
    ScaleRowsByPower(m, weights, 0.5);
    EXPECT_EQ(m(0, 1), 6);
    EXPECT_EQ(m(1, 0), 9);
}

TEST(ElementIndexOperations, CopyColumnRangeChecksBothObjects) {
    ClearError();
    // The constructor takes columns before rows: this is 2 columns of 10 rows, so column 1 holds
    // 10 to 19.
    Matrix source(2, 10);
    for (int k = 0; k < 20; ++k) source.Data()[k] = k;
    Matrix target(1, 10);
    SampleSelection sample;
    sample.first = 3;
    sample.last = 6;
    sample.included = 4;
    // The target column comes before the source column. The final 1 starts the copy one row before
    // the sample, so rows 2 to 6 are copied to the same rows of the target; rows 1 and 7 beside
    // them stay 0.
    CopyColumnRange(target, source, sample, 0, 1, 1);
    EXPECT_EQ(target.Data()[1], 0);
    EXPECT_EQ(target.Data()[2], 12);
    EXPECT_EQ(target.Data()[6], 16);
    EXPECT_EQ(target.Data()[7], 0);
    // The source has a column 1 but the target does not, so the target's own bound must catch
    // this.
    CopyColumnRange(target, source, sample, 1, 1, 0);
    EXPECT_EQ(ErrorCode(), kErrorSizeError);
    ClearError();
    // Rows run from 0 to 9, so 10 is the first row past the end. Both columns are valid now, which
    // leaves the rows as the cause of the error.
    sample.last = 10;
    CopyColumnRange(target, source, sample, 0, 0, 0);
    EXPECT_EQ(ErrorCode(), kErrorSizeError);
    ClearError();
}

}  // namespace
