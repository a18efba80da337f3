// The draws and random fills against the generators' own streams, and the
// element-wise rules of the numeric functions over a fake function table.
#include <memory>

#include "matrix/functions/distribution_functions.h"
#include "numerics/random/rnd_gen.h"
#include "numerics/sampling/sampling_distributions.h"
#include "tests/command/eval/functions/function_call_fixture.h"

namespace {

class ScalarFunctionsTest : public FunctionCallTest {
protected:
    // The current generator seeded, and a twin of it that the test draws
    // from to know what the functions must give.
    void SeedBoth(int type, uint32_t seed) {
        SetRndGen(type);
        CurrentRndGen().Seed(seed);
        twin_.reset(CreateRndGen(type));
        twin_->Seed(seed);
    }
    std::unique_ptr<RndGen> twin_;
};

TEST_F(ScalarFunctionsTest, DrawsFollowTheCurrentGeneratorsStream) {
    for (int type = 0; type <= 4; ++type) {
        SeedBoth(type, 20240301);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(CallWith(kFunctionRnd).number, twin_->Uniform()) << type;
        EXPECT_EQ(CallWith(kFunctionNrnd).number, twin_->Normal()) << type;
        // RUNIF(M, 2, 5): each element in storage order takes 2 + 3u.
        std::unique_ptr<Matrix> m(MakeMatrix(2, 2, {0, 0, 0, 0}));
        CallWith(kProcedureRunif, Use(m.get()), Num(2), Num(5));
        ASSERT_EQ(ErrorCode(), 0);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(m->Data()[k], 2 + 3 * twin_->Uniform()) << type << k;
        // RNORM(S) gives the scalar a new normal draw.
        std::unique_ptr<Scalar> s(Scalar::ConstructValue(0));
        CallWith(kProcedureNrnd, Use(s.get()));
        EXPECT_EQ(s->GetValue(), twin_->Normal()) << type;
        // RCHISQ(V, M): each element its own degrees of freedom from a matrix
        // of the same shape, in storage order: the same draws as the
        // distribution's own after the same seeding.
        std::unique_ptr<Vector> v(MakeVector({0, 0}, 0));
        CurrentRndGen().Seed(77);
        CallWith(kProcedureRchisq, Use(v.get()), Own(MakeMatrix(1, 2, {3, 5})));
        ASSERT_EQ(ErrorCode(), 0);
        CurrentRndGen().Seed(77);
        const double first = ChiSquareDraw(3);
        EXPECT_EQ(v->Data()[0], first) << type;
        EXPECT_EQ(v->Data()[1], ChiSquareDraw(5)) << type;
    }
}

TEST_F(ScalarFunctionsTest, FillErrors) {
    CallWith(kProcedureNrnd, Txt("abc"));
    EXPECT_EQ(ErrorCode(), kErrorIllegalFunction);
    ClearError();
    std::unique_ptr<Scalar> s(Scalar::ConstructValue(0));
    CallWith(kProcedureRchisq, Use(s.get()), Own(MakeVector({1, 2})));
    EXPECT_STREQ(GetErrorMessage().c_str(), "Matrix sent to function which operates on a scalar");
    ClearError();
    std::unique_ptr<Matrix> m(MakeMatrix(2, 2, {0, 0, 0, 0}));
    CallWith(kProcedureRunif, Use(m.get()), Num(0));
    EXPECT_EQ(ErrorCode(), kErrorMoreArguments);
    ClearError();
    CallWith(kFunctionRnd, Num(1));
    EXPECT_EQ(ErrorCode(), kErrorTooManyArguments);
}

// A function table in which every function is 100 x + 10 a + b, so that
// each argument's place in the result shows.
double Fake1(int, double x) { return 100 * x; }
double Fake2(int, double x, double a) { return 100 * x + 10 * a; }
double Fake3(int, double x, double a, double b) { return 100 * x + 10 * a + b; }

TEST_F(ScalarFunctionsTest, ElementWiseArgumentsFollowTheirKinds) {
    DistributionFunctionTable fake;
    fake.Eval1 = Fake1;
    fake.Eval2 = Fake2;
    fake.Eval3 = Fake3;
    DistributionFunctionStandIn table(fake);
    // Numbers, numeric texts included.
    EXPECT_EQ(CallWith(kFunctionMod, Num(2), Txt("3")).number, 230);
    // A matrix and a shared number: the argument is left as it was.
    std::unique_ptr<Matrix> m(MakeMatrix(1, 2, {1, 2}));
    FunctionValue shared = CallWith(kFunctionMod, Use(m.get()), Num(3));
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(At(shared, 0, 0), 130);
    EXPECT_EQ(At(shared, 0, 1), 230);
    EXPECT_EQ(*m->ElementAt(1, 0), 2);
    // Same type element by element, then a shared number.
    FunctionValue paired = CallWith(kFunctionCunif, Own(MakeMatrix(1, 2, {1, 2})), Own(MakeMatrix(1, 2, {3, 4})), Num(5));
    EXPECT_EQ(At(paired, 0, 0), 135);
    EXPECT_EQ(At(paired, 0, 1), 245);
    // Another size; another type.
    CallWith(kFunctionMod, Own(MakeMatrix(1, 2, {1, 2})), Own(MakeMatrix(2, 1, {1, 2})));
    EXPECT_EQ(ErrorCode(), kErrorSizesDoNotMatch);
    ClearError();
    CallWith(kFunctionMod, Own(MakeMatrix(1, 2, {1, 2})), Own(MakeVector({1, 2})));
    EXPECT_EQ(ErrorCode(), kErrorSentToFunction);
    ClearError();
    CallWith(kFunctionAbs, Txt("abc"));
    EXPECT_EQ(ErrorCode(), kErrorSentToFunction);
    ClearError();
    CallWith(kFunctionCnorm, Num(1), Num(1));
    EXPECT_EQ(ErrorCode(), kErrorTooManyArguments);
}

}  // namespace
