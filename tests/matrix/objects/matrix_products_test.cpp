// Operators and products of matrix objects against values computed with
// numpy 1.x (/usr/bin/python3: A @ B, A * B, X.T @ X, np.kron, np.outer,
// A.T @ B @ A), written here in column order; shape errors.
#include "matrix/objects/matrix_objects.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/text/current_error.h"
#include "tests/matrix/objects/matrix_test_support.h"

namespace {

// Each test starts and ends with the error cleared, because several tests check for code 0 after a
// success or for a particular code after a refusal.
class MatrixProducts : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// A = [[1.5,-2,3.25],[0.5,4,-1]], A2 = [[2,0.5,-1],[1,3,2]]
Matrix* MakeA() { return MakeMatrix(2, 3, {1.5, -2, 3.25, 0.5, 4, -1}); }
// These makers build a new heap object on each call, and the caller must own it. Two calls give
// equal but separate operands, which the tests with a destination depend on.
Matrix* MakeA2() { return MakeMatrix(2, 3, {2, 0.5, -1, 1, 3, 2}); }
// M = [[0.5,1,2],[3,-1,0.25],[4,2,-2]]
Matrix* MakeM() { return MakeMatrix(3, 3, {0.5, 1, 2, 3, -1, 0.25, 4, 2, -2}); }
// S = [[4,1,0.5],[1,3,-1],[0.5,-1,2]]
TriangularMatrix* MakeS() { return MakeSymmetric(3, {4, 1, 0.5, 1, 3, -1, 0.5, -1, 2}); }

// One operator call with its expected result. The operands are given as maker functions, so that
// each case gets fresh objects. The operators are '*' for the matrix product, '$' for the
// element-wise product, '#' for element-wise division, and '+' and '-'.
struct OperatorCase {
    const char* what;
    Matrix* (*left)();
    Matrix* (*right)();
    char op;
    int resultType;
    int rows, columns;
    std::vector<double> expected;  // numpy, column order
};

// B and R come from MakeMatrix like the other operands, so a result of type 42 follows from the
// product having a single column or row.
Matrix* MakeB() { return MakeMatrix(3, 1, {2, -1.5, 0.75}); }
Matrix* MakeR() { return MakeMatrix(1, 3, {1, 2, -3}); }

TEST_F(MatrixProducts, BinaryOperatorsAgainstNumpy) {
    const OperatorCase cases[] = {
        {"2x3 * 3x1 gives a column vector", MakeA, MakeB, '*', 42, 2, 1, {8.4375, -5.75}},
        {"1x3 * 3x3 gives a row vector", MakeR, MakeM, '*', 42, 1, 3, {-5.5, -7, 8.5}},
        {"element-wise product", MakeA, MakeA2, '$', 41, 2, 3, {3, 0.5, -1, 12, -3.25, -2}},
        {"sum", MakeA, MakeA2, '+', 41, 2, 3, {3.5, 1.5, -1.5, 7, 2.25, 1}},
        {"difference", MakeA, MakeA2, '-', 41, 2, 3, {-0.5, -0.5, -2.5, 1, 4.25, -3}},
        {"division", MakeA, MakeA2, '#', 41, 2, 3, {0.75, 0.5, -4, 4.0 / 3, -3.25, -0.5}},
        {"3x3 * 3x3", MakeM, MakeM, '*', 41, 3, 3, {11.25, -0.5, 0, 3.5, 4.5, -2, -2.75, 5.25, 12.5}},
    };
    for (const OperatorCase& c : cases) {
        std::unique_ptr<Matrix> left(c.left());
        std::unique_ptr<Matrix> right(c.right());
        // With a null destination Multiply makes the result object and the caller must delete it.
        // First result as an example: 1.5 x 2 + 2 x 1.5 + 3.25 x 0.75 = 8.4375.
        std::unique_ptr<nvMatrix> result(left->Multiply(right.get(), nullptr, c.op));
        ASSERT_NE(result, nullptr) << c.what;
        EXPECT_EQ(result->GetTypeCode(), c.resultType) << c.what;
        EXPECT_EQ(result->GetRowCount(), c.rows) << c.what;
        EXPECT_EQ(result->GetColumnCount(), c.columns) << c.what;
        ExpectElements(*result, c.expected);
        EXPECT_EQ(ErrorCode(), 0) << c.what;
    }
}

TEST_F(MatrixProducts, ShapeMismatchIs127) {
    std::unique_ptr<Matrix> a(MakeA());
    std::unique_ptr<Matrix> a2(MakeA2());
    std::unique_ptr<Matrix> m(MakeM());
    struct {
        Matrix* left;
        Matrix* right;
        char op;
    } cases[] = {{a.get(), a2.get(), '*'}, {a.get(), m.get(), '+'}, {a.get(), m.get(), '$'}, {m.get(), a.get(), '*'}};
    for (const auto& c : cases) {
        // Without this the code from the previous case would satisfy the check in the next one.
        ClearError();
        EXPECT_EQ(c.left->Multiply(c.right, nullptr, c.op), nullptr) << c.op;
        EXPECT_EQ(ErrorCode(), kErrorSizesDoNotMatch) << c.op;
    }
}

TEST_F(MatrixProducts, MissingValuesInElementwiseOperators) {
    std::unique_ptr<Matrix> a(MakeMatrix(1, 4, {1, 2, NA, 4}));
    std::unique_ptr<Matrix> b(MakeMatrix(1, 4, {0, NA, 1, 2}));
    std::unique_ptr<nvMatrix> quotient(a->Multiply(b.get(), nullptr, '#'));
    // NA in either operand gives NA, and so does a division by zero: 1 / 0 is NA here.
    // MatrixScalarOp differs and gives infinity for a zero divisor.
    ExpectElements(*quotient, {NA, NA, NA, 2});
    std::unique_ptr<nvMatrix> sum(a->Multiply(b.get(), nullptr, '+'));
    ExpectElements(*sum, {1, NA, NA, 6});
    std::unique_ptr<nvMatrix> product(a->Multiply(b.get(), nullptr, '$'));
    ExpectElements(*product, {0, NA, NA, 8});
}

TEST_F(MatrixProducts, SymmetricOperands) {
    std::unique_ptr<TriangularMatrix> s(MakeS());
    std::unique_ptr<TriangularMatrix> s2(MakeS());
    std::unique_ptr<nvMatrix> sum(s->Multiply(s2.get(), nullptr, '+'));
    ASSERT_NE(sum, nullptr);
    // A sum of two symmetric matrices is symmetric, so it stays in packed form with 6 elements.
    EXPECT_EQ(sum->GetTypeCode(), 40);
    ExpectElements(*sum, {8, 2, 1, 6, -2, 4});

    std::unique_ptr<nvMatrix> product(s->Multiply(s2.get(), nullptr, '*'));
    ASSERT_NE(product, nullptr);
    // A product of symmetric matrices need not be symmetric, so the result is a full matrix even
    // though S @ S happens to be one.
    EXPECT_EQ(product->GetTypeCode(), 41);
    // numpy S @ S
    ExpectElements(*product, {17.25, 6.5, 2, 6.5, 11, -4.5, 2, -4.5, 5.25});

    std::unique_ptr<Matrix> m(MakeM());
    std::unique_ptr<nvMatrix> mixed(s->Multiply(m.get(), nullptr, '+'));
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(mixed->GetTypeCode(), 41);
    // The full result needs the upper half of S too, which comes from the stored lower half: cell
    // (0,1) is 1 + 1 = 2.
    ExpectElements(*mixed, {4.5, 4, 4.5, 2, 2, 1, 2.5, -0.75, 0});  // numpy S + M
}

TEST_F(MatrixProducts, DestinationEqualToTheOperand) {
    std::unique_ptr<Matrix> m(MakeM());
    std::unique_ptr<Matrix> m2(MakeM());
    // The destination is also the left operand, so its old values must survive until they have
    // been read. Cell (1,0) is 3 x 0.5 - 3 + 1 = -0.5; if the new 11.25 had already replaced 0.5,
    // it would come out as 31.75. The returned pointer is m itself and must not get a second
    // owner.
    ASSERT_EQ(m->Multiply(m2.get(), m.get(), '*'), m.get());
    ExpectElements(*m, {11.25, -0.5, 0, 3.5, 4.5, -2, -2.75, 5.25, 12.5});  // numpy M @ M

    std::unique_ptr<Matrix> a(MakeA());
    std::unique_ptr<Matrix> b(MakeB());
    std::unique_ptr<Matrix> target(MakeA());
    // The product is 2 x 1: it cannot go into a 2 x 3 operand.
    EXPECT_EQ(target->Multiply(b.get(), target.get(), '*'), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorResizeNotAllowed);
    // The refusal has to come before the first write, so the operand still holds A.
    ExpectElements(*target, {1.5, 0.5, -2, 4, 3.25, -1});
}

TEST_F(MatrixProducts, DestinationThatCannotTakeTheShapeIsNotWrittenPast) {
    std::unique_ptr<Matrix> a(MakeA());
    std::unique_ptr<Matrix> a2(MakeA2());
    // A vector needs one side of 1 and so cannot become 2 x 3. Writing the six sums into its two
    // elements would run past them.
    Vector destination(2, 0, 1);
    EXPECT_EQ(a->Multiply(a2.get(), &destination, '+'), nullptr);
    // Which code is set is left open; what counts is that the call fails and the vector keeps its
    // length.
    EXPECT_NE(ErrorCode(), 0);
    EXPECT_EQ(destination.GetLength(), 2);
}

TEST_F(MatrixProducts, ScalarOperations) {
    std::unique_ptr<Matrix> a(MakeMatrix(1, 3, {2, NA, -4}));
    // Without a destination the result is a new object and the operand stays as it was.
    std::unique_ptr<nvMatrix> half(MatrixScalarOp(a.get(), 2, nullptr, '/'));
    ExpectElements(*half, {1, NA, -2});
    ExpectElements(*a, {2, NA, -4});
    // With the operand as destination the work is done in place. The return value is left alone
    // because the unique_ptr already owns the object.
    MatrixScalarOp(a.get(), 1, a.get(), '+');
    ExpectElements(*a, {3, NA, -3});
    std::unique_ptr<nvMatrix> byZero(MatrixScalarOp(a.get(), 0, nullptr, '/'));
    EXPECT_EQ(ErrorCode(), 0);
    // Dividing by a zero scalar follows floating-point rules, 3 / 0 being infinity, and sets no
    // error. NA still stays NA.
    EXPECT_EQ(byZero->Data()[0], 1.0 / 0.0);
    EXPECT_TRUE(IsNA(byZero->Data()[1]));
    std::unique_ptr<Matrix> z(MakeMatrix(1, 3, {0, 4, NA}));
    std::unique_ptr<nvMatrix> inverse(Reciprocal(z.get(), nullptr));
    // Reciprocal turns 0 into NA, not into infinity.
    ExpectElements(*inverse, {NA, 0.25, NA});
}

TEST_F(MatrixProducts, InPlaceSumsCheckTheirOperand) {
    std::unique_ptr<Matrix> a(MakeA());
    std::unique_ptr<Matrix> a2(MakeA2());
    // A flag of 1 adds. The sum goes into the object itself, so a size mismatch must be found
    // before any element changes, as the second call checks.
    a->AddOrSubtract(*a2, 1);
    ExpectElements(*a, {3.5, 1.5, -1.5, 7, 2.25, 1});
    Vector shorter(2, 0, 1);
    a->AddOrSubtract(shorter, 1);
    EXPECT_EQ(ErrorCode(), kErrorSizesDoNotMatch);
    ExpectElements(*a, {3.5, 1.5, -1.5, 7, 2.25, 1});
    ClearError();
    std::unique_ptr<Matrix> at(MakeMatrix(3, 2, {1, 1, 1, 1, 1, 1}));
    std::unique_ptr<Matrix> base(MakeA2());
    // The transpose of the 3 x 2 operand is 2 x 3 and fits. It is subtracted once: the first cell
    // is 2 - 1 = 1, so the 2 in the call is not a factor.
    base->AddOrSubtractTransposed(*at, 2, true);
    ExpectElements(*base, {1, 0, -0.5, 2, -2, 1});
}

TEST_F(MatrixProducts, CrossProductsAgainstNumpy) {
    std::unique_ptr<Matrix> x(MakeMatrix(5, 3, {1, 2, 0.5, 3, -1, 2, 0.25, 4, 1, 2, 2, -3, -1, 0.5, 1.5}));
    // The result has one row and column for each column of X, here 3, and is stored packed because
    // X.T @ X is symmetric. Its first cell is 1 + 9 + 0.0625 + 4 + 1 = 15.0625.
    std::unique_ptr<TriangularMatrix> xtx(x->CrossProduct(nullptr));
    ASSERT_NE(xtx, nullptr);
    EXPECT_EQ(xtx->Order(), 3);
    ExpectElements(*xtx, {15.0625, 3.5, -0.75, 25.25, -2.25, 16.5});  // lower triangle of X.T @ X
    TriangularMatrix wrong(4);
    // A destination of the wrong order is refused, not resized.
    EXPECT_EQ(x->CrossProduct(&wrong), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorMatrixSize);
    ClearError();

    std::unique_ptr<TriangularMatrix> s(MakeS());
    std::unique_ptr<TriangularMatrix> ss(s->CrossProduct(nullptr));
    ExpectElements(*ss, {17.25, 6.5, 2, 11, -4.5, 5.25});
    // As with Multiply, the old values are needed while the result is formed: cell (1,0) is 4 + 3
    // - 0.5 = 6.5, but would be 19.75 if the first cell already held 17.25.
    ASSERT_EQ(s->CrossProduct(s.get()), s.get());  // into itself
    ExpectElements(*s, {17.25, 6.5, 2, 11, -4.5, 5.25});
}

TEST_F(MatrixProducts, ProductsWithTransposesAndSymmetricMatrices) {
    std::unique_ptr<Matrix> a(MakeA());
    std::unique_ptr<Matrix> a2(MakeA2());
    Matrix atA2(3, 3);
    // The two flags transpose the object and the argument, in that order. The caller supplies a
    // destination of the right size: 3 x 3 here, 2 x 2 for A @ A2.T.
    a->ProductWithTranspose(*a2, atA2, true, false);
    ExpectElements(atA2, {3.5, 0, 5.5, 2.25, 11, -1.375, -0.5, 10, -5.25});  // A.T @ A2
    Matrix aA2t(2, 2);
    a->ProductWithTranspose(*a2, aA2t, false, true);
    ExpectElements(aA2t, {-1.25, 4, 2, 10.5});  // A @ A2.T
    Matrix wrong(2, 2);
    a->ProductWithTranspose(*a2, wrong, true, false);
    EXPECT_EQ(ErrorCode(), kErrorSizesDoNotMatch);
    ClearError();

    std::unique_ptr<TriangularMatrix> s(MakeS());
    std::unique_ptr<Matrix> m(MakeM());
    Matrix sm(3, 3);
    s->MultiplyMatrix(*m, sm, false);
    ExpectElements(sm, {7, 5.5, 5.25, 4, -4, 5.5, 7.25, 4.75, -3.25});  // S @ M
    Matrix ms(3, 3);
    m->MultiplyBySymmetric(*s, ms, false);
    ExpectElements(ms, {4, 11.125, 17, 1.5, -0.25, 12, 3.25, 3, -4});  // M @ S
    // The destination still holds M @ S, so the call has to overwrite it and not add to it.
    m->MultiplyBySymmetric(*s, ms, true);
    ExpectElements(ms, {7, 4, 7.25, 5.5, -4, 4.75, 5.25, 5.5, -3.25});  // M.T @ S

    Vector x(3, 0, 1);
    x.Data()[0] = 1;
    x.Data()[1] = -2;
    x.Data()[2] = 0.5;
    // The packed form holds each off-diagonal cell once, but it counts twice: the diagonal gives 4
    // + 12 + 0.5 = 16.5 and the rest 2 x (-2 + 0.25 + 1) = -1.5, together 15.
    EXPECT_DOUBLE_EQ(s->QuadraticForm(x), 15.0);  // x @ S @ x
    Vector shortX(2, 0, 1);
    EXPECT_TRUE(IsNA(s->QuadraticForm(shortX)));
    EXPECT_EQ(ErrorCode(), kErrorSizesDoNotMatch);
}

TEST_F(MatrixProducts, KroneckerOuterAndDot) {
    std::unique_ptr<Matrix> a(MakeMatrix(2, 2, {1, 2, 3, 4}));
    std::unique_ptr<Matrix> b(MakeMatrix(3, 1, {0.5, -1, 2}));
    std::unique_ptr<Matrix> k(a->Kronecker(*b, nullptr));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->GetRowCount(), 6);
    EXPECT_EQ(k->GetColumnCount(), 2);
    // Each column of the result stacks b scaled by the cells of that column of a: 1 x b and then 3
    // x b for the first.
    ExpectElements(*k, {0.5, -1, 2, 1.5, -3, 6, 1, -2, 4, 2, -4, 8});  // np.kron(a, b)

    std::unique_ptr<TriangularMatrix> s(MakeSymmetric(2, {1, 2, 2, 3}));
    std::unique_ptr<Matrix> ks(s->Kronecker(*b, nullptr));
    // The second column starts with 2 x b, taken from above the diagonal, where the packed form
    // stores nothing itself.
    ExpectElements(*ks, {0.5, -1, 2, 1, -2, 4, 1, -2, 4, 1.5, -3, 6});  // np.kron([[1,2],[2,3]], b)

    class ScalarLike : public nvMatrix {
    public:
        ScalarLike() : nvMatrix(8) {}
        int GetTypeCode() const override { return kTypeScalar; }
    } scalar;
    EXPECT_EQ(a->Kronecker(scalar, nullptr), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorKronecker);
    ClearError();

    Vector u(3, 0, 1);
    Vector v(3, 0, 1);
    for (int i = 0; i < 3; ++i) {
        u.Data()[i] = i + 1;
        v.Data()[i] = std::vector<double>{0.5, -1, 2}[static_cast<size_t>(i)];
    }
    std::unique_ptr<Matrix> outer(u.OuterProduct(v));
    // Column j is u times v[j], so the first one is 0.5, 1, 1.5.
    ExpectElements(*outer, {0.5, 1, 1.5, -1, -2, -3, 2, 4, 6});  // np.outer
    EXPECT_DOUBLE_EQ(u.Dot(v), 4.5);
    Vector w(2, 0, 1);
    // Dot returns 0 for unequal lengths, which is also a valid result, so a caller has to look at
    // the error code. QuadraticForm returns NA in that case.
    EXPECT_EQ(u.Dot(w), 0);
    EXPECT_EQ(ErrorCode(), kErrorSizesDoNotMatch);
}

TEST_F(MatrixProducts, QuadraticForms) {
    std::unique_ptr<Matrix> b(MakeMatrix(3, 3, {2, 1, 0, 1, 3, 1, 0.5, 1, 4}));
    std::unique_ptr<Matrix> a(MakeMatrix(3, 2, {1, 2, 0, -1, 3, 0.5}));
    Matrix c(2, 2);
    b->QuadForm(*a, c, false, nullptr);
    // B is not symmetric, so neither is the result: 6.25 and 9 sit on opposite sides of the
    // diagonal and would show a swapped transpose.
    ExpectElements(c, {39.5, 6.25, 9, 7.5});  // A.T @ B @ A
    std::unique_ptr<Matrix> at(MakeMatrix(2, 3, {1, 0, 3, 2, -1, 0.5}));
    Vector work(3, 0, 1);
    // With the flag set the argument is already transposed, so the same numbers must come out. The
    // work vector has one element for each row of B, and null is accepted in its place.
    b->QuadForm(*at, c, true, &work);
    ExpectElements(c, {39.5, 6.25, 9, 7.5});  // A2 @ B @ A2.T with A2 = A.T

    std::unique_ptr<Matrix> notSquare(MakeMatrix(3, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Its 4 rows match the 4 columns of the other matrix, so the missing squareness is what must
    // be reported.
    std::unique_ptr<Matrix> a4(MakeMatrix(4, 2, {1, 2, 3, 4, 5, 6, 7, 8}));
    notSquare->QuadForm(*a4, c, false, nullptr);
    EXPECT_EQ(ErrorCode(), kErrorQuadraticNotSquare);
    EXPECT_STREQ(CurrentError().detail.c_str(), "in quadratic form");
    ClearError();
    Matrix wrongC(3, 3);
    b->QuadForm(*a, wrongC, false, nullptr);
    EXPECT_EQ(ErrorCode(), kErrorSizesDoNotMatch);
    ClearError();

    std::unique_ptr<TriangularMatrix> s(MakeS());
    std::unique_ptr<TriangularMatrix> t(MakeSymmetric(3, {1, 2, 0, 2, 1, 1, 0, 1, 3}));
    TriangularMatrix result(3);
    // S is the middle factor and T stands on both sides. T equals its own transpose, so the result
    // is symmetric and fits the packed form.
    s->QuadForm(*t, result, nullptr);
    ExpectElements(result, {20, 17.5, 2.5, 25, 10, 15});  // lower triangle of T @ S @ T
}

TEST_F(MatrixProducts, RankOneUpdatesAndAppendedColumns) {
    std::unique_ptr<Matrix> m(MakeMatrix(2, 2, {1, 0, 0, 1}));
    Vector x(2, 0, 1);
    Vector y(2, 0, 1);
    x.Data()[0] = 1;
    x.Data()[1] = 2;
    y.Data()[0] = 3;
    y.Data()[1] = -1;
    // A flag of 1 adds x times y.T: the first column becomes 1 + 1 x 3 = 4 and 0 + 2 x 3 = 6.
    m->RankOneUpdate(x, y, 1);
    ExpectElements(*m, {4, 6, -1, -1});
    std::unique_ptr<TriangularMatrix> s(MakeSymmetric(2, {1, 0, 0, 1}));
    // A flag of 0 subtracts x times x.T: 1 - 1 = 0, 0 - 2 = -2 and 1 - 4 = -3.
    s->RankOneUpdate(x, 0);
    ExpectElements(*s, {0, -2, -3});

    std::unique_ptr<Matrix> left(MakeMatrix(2, 1, {1, 2}));
    std::unique_ptr<Matrix> right(MakeMatrix(3, 2, {3, 4, 5, 6, 7, 8}));
    // The row counts are 2 and 3, and without the flag this is an error that must leave the matrix
    // with its one column.
    left->AppendColumns(*right, false, 0);
    EXPECT_EQ(ErrorCode(), kErrorSizeMismatch);
    ClearError();
    // With the flag set the shorter matrix grows to 3 rows, and the new cell of its first column
    // gets the fill value -9.
    left->AppendColumns(*right, true, -9);
    EXPECT_EQ(left->GetColumnCount(), 3);
    EXPECT_EQ(left->GetRowCount(), 3);
    ExpectElements(*left, {1, 2, -9, 3, 5, 7, 4, 6, 8});
}

}  // namespace
