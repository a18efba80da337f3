// The operations of the matrix object classes: that each type answers
// through the right rule, that targets are sized and stamped, and that the
// views and procedures reach the matrix window code.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/class_info.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "matrix/functions/distribution_functions.h"
#include "matrix/objects/library_constants.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_window.h"
#include "matrix/functions/sample_moments.h"
#include "matrix/objects/scalar.h"
#include "tests/matrix/objects/matrix_test_support.h"

namespace {

// Clears the current error around each test. Several operations return an ordinary value such as 0
// when they fail, so many checks below depend on the error code alone. Matrix objects are built
// with the number of columns first, but MakeMatrix takes the rows first and the elements row by
// row.
class MatrixObjectOperationsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// A difference in either field counts, so a change made within the same time value is still seen
// through the sequence.
bool StampChanged(const ModificationStamp& before, const nvMatrix& object) {
    ModificationStamp after = object.GetModificationStamp();
    return after.time != before.time || after.sequence != before.sequence;
}

// Gives a column vector that the caller owns.
Vector* MakeVector(std::initializer_list<double> values) {
    auto* v = new Vector(static_cast<int>(values.size()), 0, 1);
    int k = 0;
    for (double x : values) v->Data()[k++] = x;
    return v;
}

// --- statistics by type --------------------------------------------------------------

// The full matrix [[1, 2], [2, 3]] in each type: the symmetric matrix stores
// three doubles, its off-diagonal element standing for two.
struct TypeCase {
    const char* name;
    // Makes a new object for the caller to own. The common base type lets one loop test the
    // different classes.
    std::function<nvMatrix*()> make;
    double trace;
};

TEST_F(MatrixObjectOperationsTest, EveryTypeCountsTheFullMatrix) {
    const TypeCase cases[] = {
        {"matrix", [] { return static_cast<nvMatrix*>(MakeMatrix(2, 2, {1, 2, 2, 3})); }, 4.0},
        {"vector", [] { return static_cast<nvMatrix*>(MakeVector({1, 2, 2, 3})); }, 1.0},
        {"coefficient",
         [] {
             auto* c = new coefficient(4);
             const double values[] = {1, 2, 2, 3};
             for (int k = 0; k < 4; ++k) c->Data()[k] = values[k];
             return static_cast<nvMatrix*>(c);
         },
         1.0},
        {"symmetric", [] { return static_cast<nvMatrix*>(MakeSymmetric(2, {1, 2, 2, 3})); }, 4.0},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<nvMatrix> m(c.make());
        // For the symmetric matrix the three stored doubles add up to only 6. The off-diagonal 2
        // has to count twice for the sum 8, the count 4 and the sum of squares 1 + 4 + 4 + 9 = 18.
        EXPECT_EQ(m->GetSum(), 8.0);
        EXPECT_EQ(m->CountValid(), 4.0);
        EXPECT_EQ(m->GetMean(), 2.0);
        EXPECT_EQ(m->GetSumSq(), 18.0);
        EXPECT_EQ(m->GetMax(), 3.0);
        // A vector's trace is its first element.
        EXPECT_EQ(m->GetTrace(), c.trace);
        EXPECT_FALSE(ErrorPending());
    }
}

TEST_F(MatrixObjectOperationsTest, RankOfAnEmptyVectorIsAnError) {
    Vector empty;
    // The rank 0 alone would not tell an empty vector from a matrix of zeros; the error code does.
    EXPECT_EQ(empty.GetRank(-1.0), 0.0);
    EXPECT_EQ(ErrorCode(), kErrorInvalidMatrix);
}

TEST_F(MatrixObjectOperationsTest, SingularityByType) {
    struct Case {
        const char* name;
        std::function<nvMatrix*()> make;
        // 0 is returned both for a regular matrix and for one that is not square. Only the error
        // code tells the two apart.
        int singular;
        int error;
    } cases[] = {
        {"rank-one matrix", [] { return static_cast<nvMatrix*>(MakeMatrix(2, 2, {1, 2, 2, 4})); }, 1, 0},
        {"identity", [] { return static_cast<nvMatrix*>(MakeMatrix(2, 2, {1, 0, 0, 1})); }, 0, 0},
        {"not square", [] { return static_cast<nvMatrix*>(MakeMatrix(2, 3, {1, 2, 3, 4, 5, 6})); }, 0, kErrorNotSquare},
        {"vector", [] { return static_cast<nvMatrix*>(MakeVector({1, 2, 3})); }, 0, kErrorNotSquare},
        {"rank-one symmetric", [] { return static_cast<nvMatrix*>(MakeSymmetric(2, {1, 2, 2, 4})); }, 1, 0},
        {"regular symmetric", [] { return static_cast<nvMatrix*>(MakeSymmetric(2, {2, 1, 1, 2})); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearError();
        std::unique_ptr<nvMatrix> m(c.make());
        EXPECT_EQ(m->IsSingular(), c.singular);
        EXPECT_EQ(ErrorCode(), c.error);
    }
    ClearError();
    std::unique_ptr<nvMatrix> m(MakeMatrix(2, 2, {1, 0, 0, 1}));
    // An error that is already pending decides the answer: the same identity matrix gave 0 above
    // and gives 1 here. Callers have to clear the error first.
    SetError(kErrorNearSingular);
    EXPECT_EQ(m->IsSingular(), 1);
}

TEST_F(MatrixObjectOperationsTest, DeterminantInTheCallersWorkMatrix) {
    std::unique_ptr<TriangularMatrix> s(MakeSymmetric(3, {4, 2, 0, 2, 3, 1, 0, 1, 2}));
    // Starts with order 1 and must be resized to the order of s.
    TriangularMatrix work(1);
    EXPECT_NEAR(s->GetDeterminantWithWork(work), 12.0, 1e-12);  // numpy.linalg.det
    EXPECT_EQ(work.Order(), 3);
    // The same value again: the first call factored in the work matrix and left s intact. By hand
    // it is 4 * (3 * 2 - 1) - 2 * (2 * 2 - 0) = 12.
    EXPECT_NEAR(s->GetDeterminant(), 12.0, 1e-12);
}

// --- comparisons ---------------------------------------------------------------------

TEST_F(MatrixObjectOperationsTest, ComparisonsOfElementsAndPairs) {
    std::unique_ptr<Vector> m(MakeVector({3, NA, 4}));
    EXPECT_EQ(m->NoElementMatches(2.0, 1), 1);  // M > 2: a missing element never fails
    std::unique_ptr<Vector> n(MakeVector({3, NA}));
    EXPECT_EQ(n->NoElementMatches(3.0, 0), 0);  // M = 3

    std::unique_ptr<Matrix> wide(MakeMatrix(2, 3, {1, 2, 3, 4, 5, 6}));
    std::unique_ptr<Matrix> tall(MakeMatrix(3, 2, {1, 2, 3, 4, 5, 6}));
    // Both have six elements, but 2 x 3 against 3 x 2 is refused: the shapes have to agree, not
    // only the counts.
    EXPECT_EQ(wide->NoElementPairMatches(*tall, 0), 0);
    EXPECT_EQ(ErrorCode(), kErrorSizesDoNotMatch);
}

TEST_F(MatrixObjectOperationsTest, RelativeDifferenceRefusesStorageOfAnotherShape) {
    // Both objects stand for [[1, 2], [2, 3]], but one stores four doubles and the other three, so
    // equal values do not make them comparable.
    std::unique_ptr<Matrix> full(MakeMatrix(2, 2, {1, 2, 2, 3}));
    std::unique_ptr<TriangularMatrix> symmetric(MakeSymmetric(2, {1, 2, 2, 3}));
    // Pairs by storage position would read past the triangle's three doubles.
    EXPECT_TRUE(IsNA(full->MaxRelativeDifference(*symmetric)));
    EXPECT_EQ(ErrorCode(), kErrorSizesDoNotMatch);
    ClearError();
    std::unique_ptr<Matrix> other(MakeMatrix(2, 2, {1, 2, 2, 4}));
    EXPECT_DOUBLE_EQ(full->MaxRelativeDifference(*other), 0.25);  // |3 - 4| / 4
}

// --- element-wise functions ------------------------------------------------------------

double AddTen(int, double a) { return a + 10.0; }
// Matches the two-argument entry of the table below. Had the refused call further down gone
// through, it would have added the parameter to each element.
double Sum(int, double a, double b) { return a + b; }

TEST_F(MatrixObjectOperationsTest, ElementFunctionsStampTheTarget) {
    DistributionFunctionTable table;
    table.Eval1 = AddTen;
    table.Eval2 = Sum;
    DistributionFunctionStandIn functions(table);
    std::unique_ptr<Matrix> m(MakeMatrix(2, 2, {1, 2, 3, 4}));
    ModificationStamp before = m->GetModificationStamp();
    // No function is passed in the call; it is looked up in the table set up above, where AddTen
    // turns 1 into 11.
    m->ApplyFunction0(1, 1);
    ExpectElements(*m, {11, 13, 12, 14});
    EXPECT_TRUE(StampChanged(before, *m));

    std::unique_ptr<Matrix> parameter(MakeMatrix(2, 3, {1, 1, 1, 1, 1, 1}));
    m->ApplyFunctionM(1, *parameter, 2);
    EXPECT_EQ(ErrorCode(), kErrorSizesDoNotMatch);
    // The 2 x 3 parameter does not fit the 2 x 2 matrix, and the refusal comes before an element
    // is changed.
    ExpectElements(*m, {11, 13, 12, 14});
}

TEST_F(MatrixObjectOperationsTest, PendingErrorLeavesTheTargetUnstamped) {
    std::unique_ptr<Matrix> m(MakeMatrix(1, 1, {1}));
    // Serves both comparisons below. The first call leaves the stamp alone, so the change seen at
    // the end comes from the second call only.
    ModificationStamp before = m->GetModificationStamp();
    SetError(kErrorNearSingular);
    m->ApplyBetaIncDer(1, 2, 3, 711);
    EXPECT_FALSE(StampChanged(before, *m));
    ClearError();
    // Another code than the beta derivative is refused, and still stamped.
    m->ApplyBetaIncDer(1, 2, 3, 700);
    EXPECT_EQ(ErrorCode(), kErrorBadDistribution);
    EXPECT_TRUE(StampChanged(before, *m));
    // The stamp has moved although the value has not: a new stamp does not prove that an element
    // changed.
    EXPECT_EQ(m->Data()[0], 1.0);
}

// --- ranks and sorting --------------------------------------------------------------------

// R: rank(c(10, 20, 20, 5)) gives 2 3.5 3.5 1; ties.method = "first" gives
// 2 3 4 1.
TEST_F(MatrixObjectOperationsTest, RanksWithoutATargetLeaveTheSourceAlone) {
    std::unique_ptr<Vector> x(MakeVector({10, 20, 20, 5}));
    // Without a target the ranks go into a new object of the same type, which the caller owns. The
    // 3 asks for mean ranks, so the tied 20s share (3 + 4) / 2 = 3.5.
    std::unique_ptr<nvMatrix> ranks(x->Ranks(0, 3, nullptr));
    ASSERT_NE(ranks, nullptr);
    EXPECT_NE(ranks.get(), x.get());
    EXPECT_EQ(ranks->GetTypeCode(), x->GetTypeCode());
    ExpectElements(*ranks, {2, 3.5, 3.5, 1});
    ExpectElements(*x, {10, 20, 20, 5});
}

TEST_F(MatrixObjectOperationsTest, RanksIntoATargetOrInPlaceOnItself) {
    std::unique_ptr<Vector> x(MakeVector({10, 20, 20, 5}));
    Vector target(4, 0, 1);
    EXPECT_EQ(x->Ranks(0, 3, &target), &target);
    ExpectElements(target, {2, 3.5, 3.5, 1});
    ExpectElements(*x, {10, 20, 20, 5});
    // With 0 in place of 3, ties are ranked in order of position, 3 and then 4. The source is its
    // own target here, so the ranks replace its values.
    EXPECT_EQ(x->Ranks(0, 0, x.get()), x.get());
    ExpectElements(*x, {2, 3, 4, 1});
}

TEST_F(MatrixObjectOperationsTest, SortFillsColumnAfterColumn) {
    // Columns (4, 1) and (3, 2).
    std::unique_ptr<Matrix> m(MakeMatrix(2, 2, {4, 3, 1, 2}));
    Matrix target(2, 2);
    // The matrix is sorted as a whole, not within each column: the smallest two elements fill the
    // first column and the largest two the second.
    EXPECT_EQ(m->Sort(0, 0, &target), &target);
    ExpectElements(target, {1, 2, 3, 4});
    ExpectElements(*m, {4, 1, 3, 2});  // storage order
    // A first argument of 1 sorts downwards. Without a target the result is a new matrix and m
    // stays as it was.
    std::unique_ptr<nvMatrix> sorted(m->Sort(1, 0, nullptr));
    ASSERT_NE(sorted, nullptr);
    EXPECT_NE(sorted.get(), m.get());
    EXPECT_EQ(sorted->GetTypeCode(), 41);
    ExpectElements(*sorted, {4, 3, 2, 1});
    ExpectElements(*m, {4, 1, 3, 2});  // storage order
    EXPECT_EQ(m->Sort(0, 0, m.get()), m.get());
    ExpectElements(*m, {1, 2, 3, 4});
}

// --- solvers ---------------------------------------------------------------------------------

TEST_F(MatrixObjectOperationsTest, PseudoInverseSizesItsTarget) {
    // Singular, so it has no ordinary inverse. The non-zero eigenvalue 2 is replaced by 1 / 2, and
    // the zero one stays 0 instead of being divided by.
    std::unique_ptr<TriangularMatrix> s(MakeSymmetric(2, {2, 0, 0, 0}));
    TriangularMatrix target(1);
    s->PseudoInverse(target, GetDefaultTolerance(), 0);
    ASSERT_EQ(target.Order(), 2);
    ExpectElements(target, {0.5, 0, 0});
    // Into itself.
    s->PseudoInverse(*s, GetDefaultTolerance(), 0);
    ExpectElements(*s, {0.5, 0, 0});
}

TEST_F(MatrixObjectOperationsTest, EigenIntoRefusesATargetOfAnotherShape) {
    std::unique_ptr<Matrix> m(MakeMatrix(2, 2, {2, 0, 0, 1}));
    Vector values(2, 0, 1);
    // The order is 3 where 2 is needed. The eigenvector target is refused here, whereas
    // PseudoInverse resizes its target.
    Matrix vectors(3, 3);
    m->EigenInto(values, vectors);
    EXPECT_EQ(ErrorCode(), kErrorResizeNotAllowed);
    ClearError();
    Matrix fitting(2, 2);
    m->EigenInto(values, fitting);
    EXPECT_FALSE(ErrorPending());
    // The eigenvalues come in ascending order, not in the order of the diagonal, which is 2, 1.
    ExpectElements(values, {1, 2});
}

TEST_F(MatrixObjectOperationsTest, LeastSquaresChecksTheRightHandSide) {
    std::unique_ptr<Matrix> a(MakeMatrix(3, 2, {1, 0, 0, 1, 1, 1}));
    // Two elements against the three rows of a.
    std::unique_ptr<Vector> shortB(MakeVector({1, 2}));
    Vector x(2, 0, 1);
    a->LeastSquaresSVD(*shortB, x);
    EXPECT_EQ(ErrorCode(), kErrorSizeMismatch);
    // The matrix must be untouched after the refusal, because the valid call below uses it again.
    ExpectElements(*a, {1, 0, 1, 0, 1, 1});
    ClearError();
    std::unique_ptr<Vector> b(MakeVector({1, 2, 2}));
    a->LeastSquaresSVD(*b, x);
    // From the normal equations: 2 x0 + x1 = 3 and x0 + 2 x1 = 4.
    ExpectElements(x, {2.0 / 3.0, 5.0 / 3.0});  // numpy.linalg.lstsq
}

TEST_F(MatrixObjectOperationsTest, SymmetricInverseAndCholeskySolveInAFullMatrix) {
    // A full matrix with symmetric content. The solver and the inversion below treat it as
    // symmetric although its type does not say so.
    std::unique_ptr<Matrix> s(MakeMatrix(2, 2, {4, 2, 2, 3}));
    std::unique_ptr<Vector> rhs(MakeVector({2, 1}));
    Vector solution(2, 0, 1);
    s->CholeskySolve(*rhs, solution);
    ExpectElements(solution, {0.5, 0});  // numpy.linalg.solve
    // The solution vector has to fit already: a short one is an error and is not resized.
    Vector tooShort(1, 0, 1);
    s->CholeskySolve(*rhs, tooShort);
    EXPECT_EQ(ErrorCode(), kErrorMatrixSize);
    ClearError();
    // The inverse replaces the contents of s, so it comes last. It is right only if the solves
    // above left s unchanged.
    s->InvertSymmetricMatrixObject();
    ExpectElements(*s, {0.375, -0.25, -0.25, 0.5});  // numpy.linalg.inv
}

TEST_F(MatrixObjectOperationsTest, ColumnPivotingExchangesColumns) {
    std::unique_ptr<Matrix> a(MakeMatrix(2, 2, {0, 1, 1, 0}));
    std::unique_ptr<Vector> b(MakeVector({3, 4}));
    // Starts with values that are not column positions, so the checks below show that both entries
    // were written.
    int perm[2] = {-1, -1};
    EXPECT_EQ(a->SolveByColumnPivoting(*b, perm), 1);
    // Row 0 has a zero in column 0, so column 1 is taken as the pivot and the exchange gives the
    // identity. b therefore keeps 3 and 4, now in the exchanged order: b[k] is the unknown of
    // column perm[k], so x1 = 3 and x0 = 4.
    ExpectElements(*b, {3, 4});
    EXPECT_EQ(perm[0], 1);
    EXPECT_EQ(perm[1], 0);
    // Fewer columns than rows would run past the matrix.
    std::unique_ptr<Matrix> tall(MakeMatrix(3, 2, {1, 0, 0, 1, 1, 1}));
    std::unique_ptr<Vector> b3(MakeVector({1, 2, 3}));
    EXPECT_EQ(tall->SolveByColumnPivoting(*b3, perm), 0);
    EXPECT_EQ(ErrorCode(), kErrorSizeMismatch);
}

TEST_F(MatrixObjectOperationsTest, EigenRootFactorRebuildsTheMatrix) {
    std::unique_ptr<TriangularMatrix> s(MakeSymmetric(2, {4, 2, 2, 3}));
    Matrix target(1, 1);
    // Returns the number of factor columns, 2 for this matrix of full rank, and resizes the target
    // from 1 x 1.
    EXPECT_EQ(s->EigenRootFactor(target, 0, GetDefaultTolerance()), 2);
    ASSERT_EQ(target.GetRowCount(), 2);
    ASSERT_EQ(target.GetColumnCount(), 2);
    // F F' = S whatever the signs of the eigenvectors.
    const double expected[2][2] = {{4, 2}, {2, 3}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            double sum = 0.0;
            // ElementAt takes the column first, so this sums over the columns k of the factor:
            // element (i, j) of F F'.
            for (int k = 0; k < 2; ++k) sum += *target.ElementAt(k, i) * *target.ElementAt(k, j);
            EXPECT_NEAR(sum, expected[i][j], 1e-12) << i << "," << j;
        }
}

// --- column statistics and covariances -------------------------------------------------

TEST_F(MatrixObjectOperationsTest, ColumnStatisticIntoTheGivenTarget) {
    std::unique_ptr<Matrix> m(MakeMatrix(3, 2, {NA, 1, 5, 7, 3, 2}));
    Vector target(2, 0, 1);
    // Gives the position of the largest element in each column, counted from 1. The missing value
    // in column 0 is passed over but keeps its place, so the 5 is at 2.
    EXPECT_EQ(m->ColumnStatistic(7, 0, &target), &target);  // "@CIMAX"
    ExpectElements(target, {2, 2});
    std::unique_ptr<Vector> column(MakeVector({NA, 5, 3}));
    EXPECT_EQ(column->GetStatisticByCode(7, 0), 2.0);
    EXPECT_EQ(column->GetStatisticByCode(3, 0), 1.0);  // "@CNAS"
    // A full matrix does not answer by code.
    EXPECT_EQ(m->GetStatisticByCode(7, 0), 0.0);
    EXPECT_EQ(ErrorCode(), kErrorBadArgument);
}

TEST_F(MatrixObjectOperationsTest, CovarianceAndCorrelationAreOwnedObjects) {
    std::unique_ptr<Matrix> m(MakeMatrix(3, 2, {1, 2, 2, 3, 4, 7}));
    // Two columns give a matrix of order 2, of which the stored triangle is compared. Sums of
    // squares are divided by n - 1: the first column has 14/3 over 2, or 7/3.
    std::unique_ptr<TriangularMatrix> covariance(m->GetCovariance(nullptr, 0));
    ASSERT_NE(covariance, nullptr);
    EXPECT_EQ(covariance->GetTypeCode(), 40);
    ASSERT_EQ(covariance->Order(), 2);
    ExpectElements(*covariance, {7.0 / 3.0, 4.0, 7.0});  // numpy.cov
    std::unique_ptr<TriangularMatrix> correlation(m->GetCorrelation(nullptr));
    ASSERT_NE(correlation, nullptr);
    EXPECT_NEAR(*correlation->At(1, 0), 0.9897433186107869, 1e-12);  // numpy.corrcoef

    std::unique_ptr<Vector> x(MakeVector({1, 2, 4}));
    std::unique_ptr<Vector> y(MakeVector({2, 3, 7}));
    // The last two arguments choose the measure. With 0, 1 the sum of cross products, 8, is
    // divided by n = 3 and not by 2; with 1, 0 below the result is the correlation.
    std::unique_ptr<Scalar> population(x->CovarianceWith(*y, 0, 0, nullptr, 0, 1));
    ASSERT_NE(population, nullptr);
    EXPECT_NEAR(population->GetValue(), 8.0 / 3.0, 1e-12);  // numpy.cov, ddof 0
    std::unique_ptr<Scalar> r(x->CovarianceWith(*y, 0, 0, nullptr, 1, 0));
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->GetValue(), 0.9897433186107869, 1e-12);
}

TEST_F(MatrixObjectOperationsTest, LaggedCrossCovarianceSizesItsTarget) {
    std::unique_ptr<Matrix> m(MakeMatrix(4, 2, {1, 2, 3, 1, 2, 5, 6, 4}));
    // Resized to one row and one column for each column of m, so to 2 x 2, whatever the number of
    // rows.
    Matrix target(1, 1);
    m->LaggedCrossCovariance(target, 1);
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(target.GetRowCount(), 2);
    EXPECT_EQ(target.GetColumnCount(), 2);
}

TEST_F(MatrixObjectOperationsTest, ColumnMomentsOfOneColumn) {
    // Column 0 holds only zeros, so reading the wrong column would show at once. Column 1 holds 1,
    // 4, 2, 8, 5.
    std::unique_ptr<Matrix> m(MakeMatrix(5, 2, {0, 1, 0, 4, 0, 2, 0, 8, 0, 5}));
    SampleMoments moments;
    m->ColumnMoments(moments, 1);
    // Works on the same SampleMoments as the call before it; the two together supply the values
    // checked below.
    m->ColumnOrderStatistics(moments, 1);
    EXPECT_EQ(moments.count, 5);
    EXPECT_DOUBLE_EQ(moments.mean, 4.0);
    EXPECT_DOUBLE_EQ(moments.median, 4.0);
    EXPECT_NEAR(moments.stdDev, 2.7386127875258306, 1e-12);  // R: sd(c(1, 4, 2, 8, 5))
    // Columns count from 0, so 2 is one past the last.
    m->ColumnMoments(moments, 2);
    EXPECT_EQ(ErrorCode(), kErrorIndexOutOfRange);
}

// --- class descriptor, views and procedures ----------------------------------------------

TEST_F(MatrixObjectOperationsTest, EveryTypeSharesTheMatrixDescriptor) {
    Matrix m(2, 2);
    TriangularMatrix s(2);
    coefficient c(3);
    const ObjectClassInfo* info = m.GetClassInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->keywords, kMatrixKeywordTable);
    EXPECT_EQ(info->buttonBar, nullptr);
    // The same address, not just equal contents: the types share one descriptor.
    EXPECT_EQ(s.GetClassInfo(), info);
    EXPECT_EQ(c.GetClassInfo(), info);
    struct Word {
        const char* word;
        int code;
    } const words[] = {{"STATS", 4}, {"SHEET", 0}, {"COR", 91}, {"SETWIDTH", 207}, {"COPY", 281}};
    // Words are turned into the codes that views and procedures are called with; SETWIDTH gives
    // the 207 used in the next test.
    for (const Word& w : words) EXPECT_EQ(m.ViewCodeFromWord(w.word), w.code) << w.word;
    EXPECT_EQ(s.ViewCodeFromWord("STATS"), 4);
}

TEST_F(MatrixObjectOperationsTest, ProceduresReachTheDisplaySettings) {
    Matrix m(2, 2);
    int code = 207;  // SETWIDTH
    OptionList none;
    m.RunProc(&code, none, vstring("12.34"));
    EXPECT_FALSE(ErrorPending());
    // The width is held as an integer in tenths: 12.34 becomes 123, and the remaining 0.4 of a
    // tenth is lost.
    EXPECT_EQ(m.cellFormat.width, 123);
    OptionList some;
    some.Add("X");
    // This procedure takes no options, so the call is refused before the width changes; otherwise
    // it would now be 200.
    m.RunProc(&code, some, vstring("20"));
    EXPECT_EQ(ErrorCode(), kErrorUnnecessaryArguments);
    EXPECT_EQ(m.cellFormat.width, 123);
}

TEST_F(MatrixObjectOperationsTest, EigenViewOnlyForSymmetricMatrices) {
    Matrix m(2, 2);
    // Both types return nullptr here, so only the error code shows whether the type is wrong or
    // the view is not available yet.
    EXPECT_EQ(m.MakeView(8, 1), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotForThisType);
    ClearError();
    TriangularMatrix s(2);
    // A symmetric matrix has the view, but its layer does not exist yet.
    EXPECT_EQ(s.MakeView(8, 1), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet);
}

// --- parts, inverse, solving and analysis views -------------------------------------------

TEST_F(MatrixObjectOperationsTest, PartsByType) {
    std::unique_ptr<Matrix> m(MakeMatrix(2, 3, {1, 2, 3, 4, 5, 6}));
    std::unique_ptr<Vector> column(m->ExtractColumn(2));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->Data()[0], 3);
    EXPECT_EQ(column->Data()[1], 6);
    std::unique_ptr<Vector> stacked(m->Vectorize());
    ASSERT_NE(stacked, nullptr);
    EXPECT_EQ(stacked->GetRowCount(), 6);
    // The columns are stacked one after the other, so 4, the second row of column 0, comes second.
    // Row by row it would be 2.
    EXPECT_EQ(stacked->Data()[1], 4);

    // A symmetric matrix takes no placed column.
    std::unique_ptr<TriangularMatrix> s(MakeSymmetric(2, {2, 1, 1, 2}));
    // The column has the right length of two; it is the type of the target that is refused.
    s->PlaceColumn(column.get(), 0);
    EXPECT_EQ(ErrorCode(), kErrorNotMatrixOrVector);
}

TEST_F(MatrixObjectOperationsTest, InverseAndSolvingByType) {
    // [[4, 1], [1, 3]]^-1 = [[3, -1], [-1, 4]] / 11; solving with b = (1, 2)
    // gives (1/11, 7/11).
    std::unique_ptr<Matrix> full(MakeMatrix(2, 2, {4, 1, 1, 3}));
    std::unique_ptr<TriangularMatrix> symmetric(MakeSymmetric(2, {4, 1, 1, 3}));
    // Called through the base type, so each class answers with its own rule. Both must give the
    // same numbers.
    for (nvMatrix* a : {static_cast<nvMatrix*>(full.get()), static_cast<nvMatrix*>(symmetric.get())}) {
        SCOPED_TRACE(a->GetTypeCode());
        std::unique_ptr<nvMatrix> inverse(a->Inverse());
        ASSERT_NE(inverse, nullptr);
        // A full matrix gives a full inverse and a symmetric one a symmetric inverse.
        EXPECT_EQ(inverse->GetTypeCode(), a->GetTypeCode());
        EXPECT_NEAR(inverse->GetElementValue(0, 0), 3.0 / 11, 1e-15);
        EXPECT_NEAR(inverse->GetElementValue(0, 1), -1.0 / 11, 1e-15);
        std::unique_ptr<Vector> b(MakeVector({1, 2}));
        Vector x(2, 0, 1);
        // Needs the matrix itself, so Inverse must have put its result in a new object and left
        // this one alone.
        a->SolveSystem(*b, x);
        EXPECT_NEAR(x.Data()[0], 1.0 / 11, 1e-15);
        EXPECT_NEAR(x.Data()[1], 7.0 / 11, 1e-15);
        EXPECT_FALSE(ErrorPending());
    }
    std::unique_ptr<Matrix> wide(MakeMatrix(2, 3, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(wide->Inverse(), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotSquare);
}

TEST_F(MatrixObjectOperationsTest, EigenViewMethodOnlyForSymmetricMatrices) {
    // A symmetric matrix has the view, which is not available yet; any
    // other matrix is refused as the wrong type.
    TriangularMatrix s(2);
    // The argument does not matter for the outcome here: with the same "P" the two types fail with
    // different errors.
    EXPECT_EQ(s.ViewEigenDecomposition("P"), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet);
    ClearError();
    Matrix m(2, 2);
    EXPECT_EQ(m.ViewEigenDecomposition("P"), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotForThisType);
}

TEST_F(MatrixObjectOperationsTest, OneColumnIsLabelledByTheName) {
    Matrix one(1, 3);
    one.SetNameText("M");
    vmatrix& access = one;
    // A single column takes the name of the whole object as its label.
    EXPECT_STREQ(access.GetColumnLabel(0, true).c_str(), "M");
    Matrix two(2, 3);
    two.SetNameText("M");
    // With more than one column the object's name is not used. The label counts from 1, so index 1
    // gives C2.
    EXPECT_STREQ(static_cast<vmatrix&>(two).GetColumnLabel(1, true).c_str(), "C2");
}

}  // namespace
