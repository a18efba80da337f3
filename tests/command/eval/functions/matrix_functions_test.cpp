// The matrix construction, extraction and algebra functions against numpy
// and R on the same inputs, and their kind and shape errors.
#include <cmath>
#include <algorithm>
#include <memory>
#include <vector>

#include "numerics/random/rnd_gen.h"

#include "tests/command/eval/functions/function_call_fixture.h"

namespace {

// Supplies small fixed matrices and an element-by-element comparison to the tests below, which
// call functions by identifier through CallWith or Call and hold the results against reference
// numbers. The builders allocate a new object at each call, because the tests hand most of them
// over through Own and do not free them; objects lent through Use stay in a unique_ptr or on the
// stack, so a test can look at them after the call. Failures show in the shared current error, so
// a test that provokes several in a row clears it in between.
class MatrixFunctionsTest : public FunctionCallTest {
protected:
    // A = [[4, 1, 2], [0.5, 3, 1], [2, 1, 5]], a full non-symmetric matrix.
    static Matrix* A() { return MakeMatrix(3, 3, {4, 1, 2, 0.5, 3, 1, 2, 1, 5}); }
    // S = [[4, 2, 0.6], [2, 5, 1], [0.6, 1, 3]], positive definite.
    static TriangularMatrix* S() { return MakeSym(3, {4, 2, 0.6, 2, 5, 1, 0.6, 1, 3}); }
    // D, 5 x 3.
    static Matrix* D() {
        // The rows must stay distinct: SourceRows identifies a drawn row by its values, and two
        // equal rows would both be reported as the first of them.
        return MakeMatrix(5, 3, {1.0, 2.0, 0.5, 2.0, 1.5, 1.0, 3.5, 0.5, 2.0, 4.0, 3.0, 1.5, 5.5, 2.5, 3.0});
    }
    // Checks kind, then shape, then elements. The ASSERTs leave only this helper, so after a wrong
    // shape the elements are not read, but the calling test goes on. A tolerance of 0 asks for
    // exact equality.
    static void ExpectElements(const FunctionValue& v, int rows, int columns, const double* rowMajor, double tol) {
        ASSERT_TRUE(v.IsObject());
        // The cast is unchecked, so the IsObject test has to come first.
        auto* m = static_cast<nvMatrix*>(v.object);
        ASSERT_EQ(m->GetRowCount(), rows);
        ASSERT_EQ(m->GetColumnCount(), columns);
        // The reference list is row by row: in a 4 x 2 result, element (2, 1) is compared with
        // rowMajor[2 * 2 + 1], the sixth number.
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j)
                EXPECT_NEAR(At(v, i, j), rowMajor[i * columns + j], tol) << "(" << i << "," << j << ")";
    }
};

// Norm and condition number run both with and without their second argument, which pins down the
// default. For A the norm without one is the largest absolute row sum, 2 + 1 + 5 = 8, while an
// argument of 0 gives the Frobenius norm, the root of 61.25.
TEST_F(MatrixFunctionsTest, ScalarCharacteristicsMatchNumpy) {
    struct Case {
        const char* what;
        int id;
        // NA serves as a marker here and is not passed on: the loop then calls the function with
        // the matrix alone.
        double argument;  // NA: none
        bool symmetric;
        double expected;
    } cases[] = {
        {"np.linalg.det(A)", kFunctionDet, NA, false, 44.499999999999986},
        {"np.linalg.det(S)", kFunctionDet, NA, true, 44.6},
        {"np.trace(A)", kFunctionTrace, NA, false, 12.0},
        {"np.linalg.norm(A, np.inf)", kFunctionNorm, NA, false, 8.0},
        {"np.linalg.norm(A, 'fro')", kFunctionNorm, 0, false, 7.826237921249264},
        {"np.linalg.norm(A, 2)", kFunctionNorm, 2, false, 6.959189305187515},
        {"np.linalg.cond(A, np.inf)", kFunctionCond, NA, false, 3.955056179775281},
        {"np.linalg.cond(A, 1)", kFunctionCond, 1, false, 3.775280898876405},
        {"np.linalg.matrix_rank(A)", kFunctionRank, NA, false, 3},
    };
    for (const Case& c : cases) {
        FunctionValue x = c.symmetric ? Own(S()) : Own(A());
        FunctionValue result = IsMissing(c.argument) ? CallWith(c.id, std::move(x))
                                                     : CallWith(c.id, std::move(x), Num(c.argument));
        ASSERT_EQ(ErrorCode(), 0) << c.what;
        // The tolerance is relative, about 4.5e-9 for the determinant 44.5. A case with an
        // expected value of 0 would get a tolerance of 0 and need an exact result.
        EXPECT_NEAR(result.number, c.expected, 1e-10 * std::fabs(c.expected)) << c.what;
    }
    // np.linalg.matrix_rank([[1, 2], [2, 4]]) is 1; the matrix is singular.
    EXPECT_EQ(CallWith(kFunctionRank, Own(MakeMatrix(2, 2, {1, 2, 2, 4}))).number, 1);
    EXPECT_EQ(CallWith(kFunctionIssingular, Own(MakeMatrix(2, 2, {1, 2, 2, 4}))).number, 1);
}

TEST_F(MatrixFunctionsTest, InversesAndFactorsMatchNumpy) {
    // np.linalg.inv(A)
    const double inverse[] = {0.3146067415730337,   -0.06741573033707866, -0.11235955056179774,
                              -0.01123595505617978, 0.35955056179775285,  -0.06741573033707864,
                              -0.12359550561797751, -0.04494382022471909, 0.2584269662921348};
    // A is not symmetric, so a transposed inverse would fail: element (0, 1) is -0.067 but (1, 0)
    // is -0.011. By hand, element (0, 0) is the cofactor 3 * 5 - 1 * 1 = 14 over the determinant
    // 44.5, or 0.3146.
    ExpectElements(CallWith(kFunctionInverse, Own(A())), 3, 3, inverse, 1e-13);
    // np.linalg.cholesky(S), lower
    const double factor[] = {2, 0, 0, 1, 2, 0, 0.3, 0.35, 1.6695807857064};
    // The zeros above the diagonal are compared too, so the result must be a clean lower factor.
    // Its last element is the root of 3 - 0.3^2 - 0.35^2 = 2.7875.
    ExpectElements(CallWith(kFunctionCholesky, Own(S())), 3, 3, factor, 1e-12);
    // np.linalg.eigvalsh(S), ascending
    const double eigenvalues[] = {2.372468984808981, 2.7225082073229028, 6.905022807868114};
    // The order matters, since elements are compared by position. The three values add up to the
    // trace of S, 4 + 5 + 3 = 12.
    ExpectElements(CallWith(kFunctionEigenvalues, Own(S())), 3, 1, eigenvalues, 1e-12);
    // np.linalg.pinv(S)
    const double pinvS[] = {0.3139013452914805,   -0.1210762331838571, -0.02242152466367671,
                            -0.12107623318385666, 0.2609865470852018,  -0.06278026905829594,
                            -0.02242152466367813, -0.06278026905829487, 0.35874439461883334};
    FunctionValue symmetric = CallWith(kFunctionPinverse, Own(S()));
    // The result for a symmetric argument must have the same type code that the identity matrix
    // has in FilledObjectsHaveTheirShapes, not the 41 of a full matrix.
    EXPECT_EQ(symmetric.TypeCode(), 40);
    ExpectElements(symmetric, 3, 3, pinvS, 1e-12);
    // np.linalg.pinv(R), R = [[1, 2], [2, 4], [3, 6.1]] (nearly of rank 1)
    const double pinvR[] = {12.199999999999408, 24.400000000000695, -20.00000000000026,
                            -5.999999999999707, -12.000000000000345, 10.000000000000128};
    // The tolerance is wider than for the other inverses because the columns of R are almost
    // proportional, which magnifies rounding. The result has the shape of the transpose, 2 x 3 for
    // a 3 x 2 argument.
    ExpectElements(CallWith(kFunctionPinverse, Own(MakeMatrix(3, 2, {1, 2, 2, 4, 3, 6.1}))), 2, 3, pinvR, 1e-9);
    // np.linalg.solve(A, [1, 2, 3])
    const double solution[] = {-0.15730337078651682, 0.5056179775280899, 0.5617977528089887};
    ExpectElements(CallWith(kFunctionSolvesystem, Own(A()), Own(MakeVector({1, 2, 3}))), 3, 1, solution, 1e-13);
}

TEST_F(MatrixFunctionsTest, SvdGivesSingularValuesAndFactorsOfTheMatrix) {
    // np.linalg.svd(D, compute_uv=False)
    const double singular[] = {9.845689993523827, 2.156724587906981, 0.4011578284693204};
    Vector w;
    Matrix v;
    // The left factor is the return value; the singular values and the right factor are written
    // into w and v. These are lent with Use so that the test can read them afterwards, and both
    // start out default-constructed, so the call has to size them.
    FunctionValue u = CallWith(kProcedureSvd, Own(D()), Use(&w), Use(&v));
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_EQ(static_cast<nvMatrix*>(u.object)->GetRowCount(), 5);
    ASSERT_EQ(static_cast<nvMatrix*>(u.object)->GetColumnCount(), 3);
    ASSERT_EQ(w.GetLength(), 3);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(w.Data()[k], singular[k], 1e-12);
    // U S V' gives D back.
    std::unique_ptr<Matrix> d(D());
    // The factors are not compared with numpy's directly, because a pair of singular vectors may
    // change sign together and still be correct. Their product does not depend on that choice.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            // ElementAt takes the column first, so ElementAt(k, j) is row j, column k of V, which
            // is what multiplying by V' needs. At takes the row first.
            for (int k = 0; k < 3; ++k) sum += At(u, i, k) * w.Data()[k] * *v.ElementAt(k, j);
            EXPECT_NEAR(sum, *d->ElementAt(j, i), 1e-12);
        }
    // A symmetric matrix is no destination for the singular values.
    CallWith(kProcedureSvd, Own(D()), Own(MakeSym(2, {1, 0, 0, 1})));
    EXPECT_EQ(ErrorCode(), kErrorBadDecomposition);
}

TEST_F(MatrixFunctionsTest, ConstructionAndExtractionMatchNumpy) {
    // np.kron([[1, 2], [3, 4]], [[0, 5], [6, 7]])
    const double kron[] = {0, 5, 0, 10, 6, 7, 12, 14, 0, 15, 0, 20, 18, 21, 24, 28};
    ExpectElements(CallWith(kFunctionKronecker, Own(MakeMatrix(2, 2, {1, 2, 3, 4})),
                            Own(MakeMatrix(2, 2, {0, 5, 6, 7}))),
                   4, 4, kron, 0);
    // D.flatten(order='F')
    const double vec[] = {1, 2, 3.5, 4, 5.5, 2, 1.5, 0.5, 3, 2.5, 0.5, 1, 2, 1.5, 3};
    // Columns are stacked one after another, so the first five numbers are the first column of D.
    ExpectElements(CallWith(kFunctionVec, Own(D())), 15, 1, vec, 0);
    // [S[i, j] for j in range(3) for i in range(j, 3)]
    const double vech[] = {4, 2, 0.6, 5, 1, 3};
    // Only the lower triangle is taken, column by column: 3 + 2 + 1 = 6 elements.
    ExpectElements(CallWith(kFunctionVech, Own(S())), 6, 1, vech, 0);
    // np.diag([1, 2, 3], 1): V on the first superdiagonal of a 4 x 4 matrix.
    const double superdiagonal[] = {0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0, 0, 0};
    // An offset of 1 makes the matrix one larger than the vector, 3 + 1 = 4. The values land at
    // (0, 1), (1, 2) and (2, 3), which are positions 1, 6 and 11 of the list.
    ExpectElements(CallWith(kFunctionMakediagonal, Own(MakeVector({1, 2, 3})), Num(1)), 4, 4, superdiagonal, 0);
    const double subdiagonal[] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0};
    ExpectElements(CallWith(kFunctionMakediagonal, Own(MakeVector({1, 2, 3})), Num(-1)), 4, 4, subdiagonal, 0);
    FunctionValue diagonal = CallWith(kFunctionMakediagonal, Own(MakeVector({1, 2})));
    EXPECT_EQ(diagonal.TypeCode(), 40);
    // @SUBEXTRACT(D, 2, 2): rows 2..5, columns 2..3.
    const double block[] = {1.5, 1.0, 0.5, 2.0, 3.0, 1.5, 2.5, 3.0};
    ExpectElements(CallWith(kFunctionSubextract, Own(D()), Num(2), Num(2)), 4, 2, block, 0);
    FunctionValue row = CallWith(kFunctionRowextract, Own(D()), Num(2));
    EXPECT_EQ(row.TypeCode(), 42);
    EXPECT_EQ(static_cast<nvMatrix*>(row.object)->GetColumnCount(), 3);
    // D has three columns, so column 5 must be refused.
    CallWith(kFunctionColumnextract, Own(D()), Num(5));
    EXPECT_EQ(ErrorCode(), kErrorIndexOutOfRange);
}

TEST_F(MatrixFunctionsTest, FilledObjectsHaveTheirShapes) {
    // With one size the result is a vector, type code 42; with two it is a full matrix, type code
    // 41.
    FunctionValue ones = CallWith(kFunctionOnes, Num(3));
    EXPECT_EQ(ones.TypeCode(), 42);
    EXPECT_EQ(static_cast<nvMatrix*>(ones.object)->GetRowCount(), 3);
    FunctionValue block = CallWith(kFunctionOnes, Num(3), Num(2));
    EXPECT_EQ(block.TypeCode(), 41);
    EXPECT_EQ(static_cast<nvMatrix*>(block.object)->GetColumnCount(), 2);
    EXPECT_EQ(CallWith(kFunctionIdentity, Num(3)).TypeCode(), 40);
    FunctionValue empty = CallWith(kFunctionFilledmatrix);
    EXPECT_EQ(static_cast<nvMatrix*>(empty.object)->GetLength(), 0);
    FunctionValue unit = CallWith(kFunctionUnitvector, Num(4), Num(2));
    // The position argument counts from 1, so position 2 is Data()[1].
    EXPECT_DOUBLE_EQ(static_cast<nvMatrix*>(unit.object)->Data()[1], 1);
    // The unit element must lie inside the vector: never a write past it.
    CallWith(kFunctionUnitvector, Num(4), Num(9));
    EXPECT_EQ(ErrorCode(), kErrorIndexOutOfRange);
}

// The three 3s fill places 4, 5 and 6 in ascending order: the first case gives each the mean 5,
// "f" the lowest place 4, "l" the highest place 6, and "i" the places 4, 5, 6 in order of
// appearance. Descending, they fill places 2 to 4 and get the mean 3.
TEST_F(MatrixFunctionsTest, RanksMatchR) {
    // y <- c(1, 2, 2, 3, 3, 3, 7); rank(y), rank(-y), rank(y, ties.method="min"),
    // rank(y, ties.method="max"), rank(y, ties.method="first")
    struct Case {
        const char* order;
        const char* ties;
        double expected[7];
    } cases[] = {
        {"a", "", {1, 2.5, 2.5, 5, 5, 5, 7}},
        {"d", "", {7, 5.5, 5.5, 3, 3, 3, 1}},
        {"a", "f", {1, 2, 2, 4, 4, 4, 7}},
        {"a", "l", {1, 3, 3, 6, 6, 6, 7}},
        {"a", "i", {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        FunctionValue ranks = CallWith(kFunctionRanks, Own(MakeVector({1, 2, 2, 3, 3, 3, 7})), Txt(c.order), Txt(c.ties));
        ASSERT_EQ(ErrorCode(), 0);
        for (int k = 0; k < 7; ++k)
            EXPECT_DOUBLE_EQ(static_cast<nvMatrix*>(ranks.object)->Data()[k], c.expected[k]) << c.order << c.ties << k;
    }
}

TEST_F(MatrixFunctionsTest, TransposeReusesATemporaryAndCopiesANamedObject) {
    Matrix* temporary = MakeMatrix(2, 3, {1, 2, 3, 4, 5, 6});
    FunctionValue result = CallWith(kFunctionTranspose, Own(temporary));
    // An owned argument is transposed in place and handed back, so the pointer must be the same.
    // The raw pointer is used only for this comparison, as the object now belongs to the value.
    EXPECT_EQ(result.object, temporary);
    const double transposed[] = {1, 4, 2, 5, 3, 6};
    ExpectElements(result, 3, 2, transposed, 0);
    std::unique_ptr<Matrix> named(MakeMatrix(2, 3, {1, 2, 3, 4, 5, 6}));
    FunctionValue copy = CallWith(kFunctionTranspose, Use(named.get()));
    // A lent object belongs to someone else, so the result must be a different object and the
    // source must keep its two rows.
    EXPECT_NE(copy.object, named.get());
    EXPECT_EQ(named->GetRowCount(), 2);
    FunctionValue row = CallWith(kFunctionTranspose, Own(MakeVector({1, 2, 3})));
    EXPECT_EQ(static_cast<nvMatrix*>(row.object)->GetColumnCount(), 3);
    EXPECT_DOUBLE_EQ(static_cast<nvMatrix*>(row.object)->Data()[2], 3);
}

TEST_F(MatrixFunctionsTest, ElementReplacementsAndReciprocals) {
    FunctionValue filled = CallWith(kFunctionNan, Own(MakeVector({1, NA, 3})), Num(0));
    EXPECT_DOUBLE_EQ(static_cast<nvMatrix*>(filled.object)->Data()[1], 0);
    FunctionValue inverse = CallWith(kFunctionEinv, Own(MakeVector({2, 0, 4})));
    EXPECT_DOUBLE_EQ(static_cast<nvMatrix*>(inverse.object)->Data()[0], 0.5);
    // The reciprocal of zero becomes a missing value in that element alone; the call as a whole
    // reports no error.
    EXPECT_TRUE(IsMissing(static_cast<nvMatrix*>(inverse.object)->Data()[1]));
    EXPECT_EQ(ErrorCode(), 0);
    // The fourth argument limits the number of replacements: with 2, the third "a" stays.
    EXPECT_STREQ(CallWith(kFunctionReplace, Txt("aaa"), Txt("a"), Txt("b"), Num(2)).text.c_str(), "bba");
    CallWith(kFunctionReplace, Txt("aaa"), Num(1), Txt("b"));
    EXPECT_EQ(ErrorCode(), kErrorNumericToStringArgument);
}

TEST_F(MatrixFunctionsTest, WrongKindsGiveTheirErrors) {
    struct Case {
        int id;
        int code;
    } cases[] = {
        {kFunctionInverse, kErrorInverseRequiresMatrix},   {kFunctionEigenvalues, kErrorEigenRequiresSym},
        {kFunctionTranspose, kErrorTransposeRequiresMatrix}, {kFunctionMakediagonal, kErrorVectorArgument},
        {kFunctionColumnextract, kErrorSentToFunction},    {kFunctionCholesky, kErrorSentToFunction},
        {kProcedureSvd, kErrorBadDecomposition},
    };
    for (const Case& c : cases) {
        // Without this, an error left by the previous case could make a call that reports nothing
        // look right.
        ClearError();
        CallWith(c.id, Num(2));
        EXPECT_EQ(ErrorCode(), c.code) << FunctionName(c.id);
    }
    ClearError();
    CallWith(kFunctionColumnextract, Num(2));
    EXPECT_STREQ(GetErrorMessage().c_str(), "Scalar sent to function which operates on a sym");
    ClearError();
    CallWith(kFunctionPinverse, Txt("abc"));
    EXPECT_EQ(ErrorCode(), kErrorIsNotA);
    ClearError();
    CallWith(kFunctionPinverse, Own(A()), Txt("x"));
    EXPECT_EQ(ErrorCode(), kErrorExpectingType);
    ClearError();
    // The count errors of the pseudo-inverse name it.
    CallWith(kFunctionPinverse);
    EXPECT_STREQ(GetErrorMessage().c_str(), "More arguments required in Moore-Penrose inverse");
    ClearError();
    CallWith(kFunctionPinverse, Own(A()), Num(1), Num(2));
    EXPECT_STREQ(GetErrorMessage().c_str(), "Too many arguments in Moore-Penrose inverse");
    ClearError();
    CallWith(kFunctionInverse, Own(MakeMatrix(2, 2, {1, NA, 0, 1})));
    EXPECT_EQ(ErrorCode(), kErrorNAFound);
    ClearError();
    // ROWPLACE of a vector of the wrong length leaves the matrix unchanged.
    std::unique_ptr<Matrix> m(D());
    // The matrix is lent because the procedure changes it in place and the test inspects it
    // afterwards. Two values cannot fill a row of three columns; row 3, counted from 1, is the row
    // with index 2 that still has to start with 3.5.
    CallWith(kProcedureRowplace, Use(m.get()), Own(MakeVector({9, 9}, 0)), Num(3));
    EXPECT_EQ(ErrorCode(), kErrorSizeMismatch);
    EXPECT_DOUBLE_EQ(*m->ElementAt(0, 2), 3.5);
}

TEST_F(MatrixFunctionsTest, OuterProductOfVectorsOfDifferentLengths) {
    // np.outer([1, 2, 3], [0.5, -1]).
    const double expected[] = {0.5, -1, 1, -2, 1.5, -3};
    // The different lengths would expose swapped dimensions: the first vector gives the rows and
    // the second the columns, so element (2, 0) is 3 * 0.5 = 1.5.
    ExpectElements(CallWith(kFunctionOuter, Own(MakeVector({1, 2, 3})), Own(MakeVector({0.5, -1}))), 3, 2, expected, 0);
    EXPECT_EQ(ErrorCode(), 0);
}

// The rows of D as they come out of a permutation or a resample: each must
// be a whole row of D; the result's row indices into D.
std::vector<int> SourceRows(const FunctionValue& result, Matrix& source) {
    std::vector<int> rows;
    auto* m = static_cast<nvMatrix*>(result.object);
    for (int i = 0; i < m->GetRowCount(); ++i) {
        // Stays -1 when no source row matches, which the callers treat as a failure.
        int found = -1;
        for (int r = 0; r < source.GetRowCount() && found < 0; ++r) {
            bool same = true;
            // Exact comparison is right here, because drawn rows are copies of source rows and not
            // computed values. The result needs at least as many columns as the source.
            for (int c = 0; c < source.GetColumnCount(); ++c) same = same && *m->ElementAt(c, i) == *source.ElementAt(c, r);
            if (same) found = r;
        }
        rows.push_back(found);
    }
    return rows;
}

TEST_F(MatrixFunctionsTest, PermutationsAndResamplesDrawWholeRows) {
    std::unique_ptr<Matrix> d(D());
    CurrentRndGen().Seed(12345);
    FunctionValue permuted = CallWith(kFunctionPermute, Use(d.get()));
    ASSERT_EQ(permuted.TypeCode(), 41);
    std::vector<int> order = SourceRows(permuted, *d);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // Sorted, the indices must be 0 to 4 once each, so no row is lost, repeated or mixed from two
    // rows.
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));
    // The same seed draws the same permutation.
    CurrentRndGen().Seed(12345);
    EXPECT_EQ(SourceRows(CallWith(kFunctionPermute, Use(d.get())), *d), order);

    // Two extra rows in blocks of two: seven rows, each pair consecutive in D.
    FunctionValue blocks = CallWith(kFunctionResample, Use(d.get()), Num(2), Num(2));
    ASSERT_EQ(ErrorCode(), 0);
    std::vector<int> drawn = SourceRows(blocks, *d);
    // The loop below indexes up to 6, so a wrong count has to stop the test here.
    ASSERT_EQ(drawn.size(), 7u);
    for (int e = 0; e + 1 < 7; e += 2) {
        // Needed before the pair check: an unmatched row, -1, followed by row 0 would otherwise
        // pass as consecutive.
        ASSERT_GE(drawn[static_cast<size_t>(e)], 0);
        EXPECT_EQ(drawn[static_cast<size_t>(e) + 1], drawn[static_cast<size_t>(e)] + 1) << e;
    }
    // Seven is not a multiple of two, so the last block is cut to one row, which only has to be
    // some row of D.
    EXPECT_GE(drawn[6], 0);
    // Weights of zero are never drawn: only the third row has weight.
    FunctionValue weighted = CallWith(kFunctionResample, Use(d.get()), Num(0), Num(1), Own(MakeVector({0, 0, 2, 0, 0})));
    EXPECT_EQ(SourceRows(weighted, *d), (std::vector<int>{2, 2, 2, 2, 2}));
    // A vector gives a vector of its elements.
    FunctionValue v = CallWith(kFunctionResample, Own(MakeVector({7, 8, 9}, 0)), Num(-1));
    // The second argument is added to the source length, and a negative one draws fewer: 3 - 1 = 2
    // elements.
    ASSERT_EQ(v.TypeCode(), 42);
    EXPECT_EQ(static_cast<Vector*>(v.object)->GetLength(), 2);
}

TEST_F(MatrixFunctionsTest, ResampleErrors) {
    struct Case {
        const char* what;
        // The rows to draw are 5 + extra. So -5 leaves none, and -3 leaves 2, too few for a block
        // of 3. With extra 5 there are 10 to draw, enough for a block of 6, but the source has
        // only 5 rows.
        double extra, block;
        std::vector<double> weights;  // empty: none
        const char* message;
    } cases[] = {
        {"no rows", -5, 1, {}, "No rows to draw"},
        {"block past the rows to draw", -3, 3, {}, "Block size exceeds rows to draw"},
        {"block past the source", 5, 6, {}, "Block size exceeds rows to draw"},
        {"short weights", 0, 1, {1, 1}, "Weighting vector must have the same number of rows as the input matrix"},
        {"negative weight", 0, 1, {1, -1, 1, 1, 1}, "Weights must be non-missing and non-negative."},
        {"missing weight", 0, 1, {1, NA, 1, 1, 1}, "Weights must be non-missing and non-negative."},
        {"zero weights", 0, 1, {0, 0, 0, 0, 0}, "Weights cannot be all zero."},
    };
    for (const Case& c : cases) {
        std::vector<FunctionValue> args;
        args.push_back(Own(D()));
        args.push_back(Num(c.extra));
        args.push_back(Num(c.block));
        // Without weights the fourth argument is left out altogether, so these cases reach the
        // checks on rows and block size with three arguments.
        if (!c.weights.empty()) {
            auto* w = new Vector(static_cast<int>(c.weights.size()), 0, 1);
            std::copy(c.weights.begin(), c.weights.end(), w->Data());
            args.push_back(Own(w));
        }
        EXPECT_TRUE(Call(kFunctionResample, args).IsNone()) << c.what;
        EXPECT_EQ(ErrorCode(), kErrorMessageInSubject) << c.what;
        // All these failures share one error code, so only the text in the error's subject tells
        // which check refused the call.
        EXPECT_STREQ(CurrentError().subject.c_str(), c.message) << c.what;
        ClearError();
    }
    // The matrix has the right number of rows and valid weights, so only its kind can be the
    // reason for the refusal.
    CallWith(kFunctionResample, Own(D()), Num(0), Num(1), Own(MakeMatrix(5, 1, {1, 1, 1, 1, 1})));
    EXPECT_STREQ(CurrentError().subject.c_str(), "Fourth argument for weights must be a vector");
    ClearError();
    CallWith(kFunctionResample, Own(MakeSym(2, {1, 0, 0, 1})));
    EXPECT_STREQ(CurrentError().subject.c_str(), "First argument must be a matrix, vector, or coef");
    ClearError();
    CallWith(kFunctionPermute, Num(3));
    EXPECT_STREQ(CurrentError().subject.c_str(), "Input argument must be a matrix, vector, or coef");
    ClearError();
    CallWith(kFunctionResample);
    EXPECT_EQ(ErrorCode(), kErrorTooManyArguments);
}

}  // namespace
