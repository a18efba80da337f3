// The covariance analysis's work record: selection, the trailing-block copy
// and the release of chains and owned indexes.
#include "matrix/objects/covariance_analysis_record.h"

#include <gtest/gtest.h>

#include "core/text/current_error.h"

namespace {

// The pending error is shared state that outlives the record under test, so it is cleared on both
// sides of each test. A code left over from one test would make CopyTrailingBlock return an empty
// matrix in the next.
class CovarianceAnalysisRecordTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(CovarianceAnalysisRecordTest, SelectionOutsideTheTableIsAnInternalError) {
    CovarianceAnalysisRecord record;
    // The cases sit on both sides of the limits: statistics 0 and 11 with layers 0 and 1 give a
    // matrix, while statistics -1 and 12 and layer 2 give null and error 500.
    struct Case {
        int statistic, layer;
        bool valid;
    } cases[] = {{0, 0, true}, {11, 1, true}, {12, 0, false}, {0, 2, false}, {-1, 0, false}};
    for (const Case& c : cases) {
        ClearError();
        PackedSymMatrix* selected = record.SelectMatrix(c.statistic, c.layer);
        EXPECT_EQ(selected != nullptr, c.valid) << c.statistic << "," << c.layer;
        EXPECT_EQ(ErrorCode(), c.valid ? 0 : 500) << c.statistic << "," << c.layer;
    }
}

TEST_F(CovarianceAnalysisRecordTest, TrailingBlockIsAnIndependentCopy) {
    CovarianceAnalysisRecord record;
    PackedSymMatrix& s = record.matrices[1][0];
    ASSERT_TRUE(s.Allocate(3));
    // [[1 2 3] [2 4 5] [3 5 6]]
    const double values[3][3] = {{1, 2, 3}, {2, 4, 5}, {3, 5, 6}};
    // Writing j <= i is enough, since the matrix is symmetric and its packed storage holds one
    // triangle.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j <= i; ++j) s(i, j) = values[i][j];
    // With firstVariable 1 the copy leaves out row and column 0, so order 3 shrinks to 2 and
    // block(0, 0) is s(1, 1) = 4.
    record.firstVariable = 1;
    PackedSymMatrix block = record.CopyTrailingBlock(1, 0);
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_EQ(block.order, 2);
    EXPECT_EQ(block(0, 0), 4);
    EXPECT_EQ(block(1, 0), 5);
    EXPECT_EQ(block(1, 1), 6);
    // This overwrites the element that block(0, 0) was copied from; a block that shared storage
    // would now show -1.
    s(1, 1) = -1;
    EXPECT_EQ(block(0, 0), 4);

    // A start equal to the order leaves a valid empty block and no error. One step further, 4 for
    // order 3, is also empty but reports an internal error.
    record.firstVariable = 3;
    EXPECT_EQ(record.CopyTrailingBlock(1, 0).order, 0);
    EXPECT_EQ(ErrorCode(), 0);
    record.firstVariable = 4;
    EXPECT_EQ(record.CopyTrailingBlock(1, 0).order, 0);
    EXPECT_EQ(ErrorCode(), kErrorInternal);
}

TEST_F(CovarianceAnalysisRecordTest, NothingIsCopiedWhileAnErrorIsPending) {
    CovarianceAnalysisRecord record;
    ASSERT_TRUE(record.matrices[0][0].Allocate(2));
    record.matrices[0][0].Fill(1);
    // The earlier error has to survive the call, so that the caller sees the first cause and not a
    // later one.
    SetError(kErrorNearSingular);
    EXPECT_EQ(record.CopyTrailingBlock(0, 0).order, 0);
    EXPECT_EQ(ErrorCode(), kErrorNearSingular);
}

TEST_F(CovarianceAnalysisRecordTest, ReleaseEmptiesTheRecordAndItsWholeChain) {
    CovarianceAnalysisRecord record;
    // A chain long enough that releasing it by nested destructors would be
    // a risk to the stack.
    CovarianceAnalysisRecord* tail = &record;
    for (int k = 0; k < 100000; ++k) {
        tail->successor = new CovarianceAnalysisRecord;
        tail = tail->successor;
        tail->keyIndexes.Add(new KeyIndexView);
    }
    record.keyIndexes.Add(new KeyIndexView);
    record.keyIndexes.Add(new KeyIndexView);
    ASSERT_TRUE(record.rowIndex.Allocate(4));
    ASSERT_TRUE(record.firstView.Allocate(2, 2));
    ASSERT_TRUE(record.matrices[0][1].Allocate(2));

    record.Release();
    EXPECT_EQ(record.successor, nullptr);
    EXPECT_EQ(record.keyIndexes.Count(), 0);
    EXPECT_EQ(record.rowIndex.length, 0);
    EXPECT_FALSE(record.firstView.block.OwnsStorage());
    // The computed matrices are the analysis's results and stay.
    EXPECT_EQ(record.matrices[0][1].order, 2);
}

TEST_F(CovarianceAnalysisRecordTest, RemovingOutsideTheIndexListIsAnInternalError) {
    KeyIndexList list(4, true);
    list.Add(new KeyIndexView);
    // The single item has index 0, so index 1 is just past the end; the list must stay as it was.
    list.RemoveAt(1);
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    EXPECT_EQ(list.Count(), 1);
    ClearError();
    list.RemoveAt(0);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(list.Count(), 0);
}

}  // namespace
