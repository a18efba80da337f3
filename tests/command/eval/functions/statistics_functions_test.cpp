// The statistics @-functions against R and numpy on the same data, and the
// errors of wrong kinds and arguments.
#include <cmath>
#include <memory>

#include "command/eval/functions/conversions.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "data/series/series_matrix_services.h"

#include "tests/command/eval/functions/function_call_fixture.h"

namespace {

class StatisticsFunctionsTest : public FunctionCallTest {
protected:
    // x <- c(3.1, -0.4, 2.7, 5.9, 1.2, 0.8, 4.4)
    static Vector* Sample() { return MakeVector({3.1, -0.4, 2.7, 5.9, 1.2, 0.8, 4.4}); }
    // The 5 x 3 data of the covariance checks, one observation a row.
    static Matrix* Data() {
        return MakeMatrix(5, 3, {1.0, 2.0, 0.5, 2.0, 1.5, 1.0, 3.5, 0.5, 2.0, 4.0, 3.0, 1.5, 5.5, 2.5, 3.0});
    }
};

struct QuantileCase {
    double p;
    const char* type;  // the letter, or "" for the default
    double expected;   // NA where the position falls outside [1, n]
};

// Our plotting positions are R's continuous types: default (n p + 1/2) is
// type 5, "o" (n p) type 4, "v" ((n + 1) p) type 6, "b" (Blom) type 9, "t"
// (Tukey) type 8, "g" ((n - 1) p + 1) type 7. R clamps a position outside
// [1, n] to the extreme value; this language gives NA there, so those rows
// expect NA where R printed -0.4 (type 4, p 0.05), 5.9 (type 6, p 0.9: position
// 8 x 0.9 = 7.2 > 7) and 5.9 (type 6, p 0.99).
// Rscript -e 'x<-c(3.1,-0.4,2.7,5.9,1.2,0.8,4.4); for (p in c(0.25,0.5,0.9))
//   print(sapply(c(5,4,6,9,8,7), function(t) quantile(x,p,type=t)), digits=17)'
const QuantileCase kQuantiles[] = {
    {0.25, "", 0.90000000000000013},  {0.25, "o", 0.50000000000000011}, {0.25, "v", 0.80000000000000004},
    {0.25, "b", 0.875},               {0.25, "t", 0.86666666666666692}, {0.25, "g", 1.0},
    {0.5, "", 2.7},                   {0.5, "o", 1.9500000000000002},   {0.5, "v", 2.7},
    {0.5, "b", 2.7},                  {0.5, "t", 2.7},                  {0.5, "g", 2.7},
    {0.9, "", 5.5999999999999996},    {0.9, "o", 4.8499999999999996},   {0.9, "v", NA},
    {0.9, "b", 5.7500000000000009},   {0.9, "t", 5.8000000000000007},   {0.9, "g", 5.0000000000000009},
    {0.05, "o", NA},                  {0.99, "v", NA},
};

TEST_F(StatisticsFunctionsTest, QuantileTypesMatchR) {
    for (const QuantileCase& c : kQuantiles) {
        FunctionValue result = *c.type ? CallWith(kFunctionQuantile, Own(Sample()), Num(c.p), Txt(c.type))
                                       : CallWith(kFunctionQuantile, Own(Sample()), Num(c.p));
        ASSERT_EQ(ErrorCode(), 0) << c.p << c.type;
        ASSERT_TRUE(result.IsNumber());
        if (IsMissing(c.expected)) EXPECT_TRUE(IsMissing(result.number)) << c.p << " " << c.type;
        else EXPECT_NEAR(result.number, c.expected, 1e-12) << c.p << " " << c.type;
    }
}

TEST_F(StatisticsFunctionsTest, QuantileTypeAsNumberAndItsErrors) {
    // Numeric type t means definition t - 1: 4 is "b" (Blom).
    FunctionValue blom = CallWith(kFunctionQuantile, Own(Sample()), Num(0.25), Num(4));
    EXPECT_NEAR(blom.number, 0.875, 1e-12);
    // An unknown or upper-case letter is the default definition.
    EXPECT_NEAR(CallWith(kFunctionQuantile, Own(Sample()), Num(0.25), Txt("B")).number, 0.9, 1e-12);
    // Four values 1..4: position 0.5 x 4 + 0.5 = 2.5.
    EXPECT_DOUBLE_EQ(CallWith(kFunctionQuantile, Own(MakeVector({1, 2, 3, 4})), Num(0.5)).number, 2.5);

    struct ErrorCase {
        double type;
        double p;
        int code;
    } cases[] = {{7, 0.5, kErrorInvalidArgument},
                 {1.5, 0.5, kErrorIntegerArgumentExpected},
                 {0, 0.5, kErrorPositiveArgumentExpected},
                 {1, 1.5, kErrorProbabilityRange}};
    for (const ErrorCase& c : cases) {
        ClearError();
        FunctionValue result = CallWith(kFunctionQuantile, Own(Sample()), Num(c.p), Num(c.type));
        EXPECT_EQ(ErrorCode(), c.code) << c.type;
        EXPECT_TRUE(result.IsNone());
    }
    ClearError();
    CallWith(kFunctionQuantile, Own(Sample()), Num(0.5), Num(7));
    EXPECT_STREQ(CurrentError().detail.c_str(), "value for quantile type");
}

TEST_F(StatisticsFunctionsTest, MomentsMatchRAndScipy) {
    struct Case {
        int id;
        double expected;
    } cases[] = {
        // Rscript -e 'x<-c(3.1,-0.4,2.7,5.9,1.2,0.8,4.4); print(c(var(x)*6/7, var(x), sd(x), sqrt(var(x)*6/7)), digits=17)'
        {kFunctionVar, 4.0791836734693883},
        {kFunctionVars, 4.7590476190476201},
        {kFunctionStdev, 2.1815241504616951},
        {kFunctionStdevp, 2.0196989066366768},
        // scipy.stats.skew(x, bias=True); scipy.stats.kurtosis(x, fisher=False, bias=True)
        {kFunctionSkew, 0.2157117730960695},
        {kFunctionKurt, 1.95033605114039},
        {kFunctionMed, 2.7},
        {kFunctionObs, 7},
    };
    for (const Case& c : cases) {
        FunctionValue result = CallWith(c.id, Own(Sample()));
        ASSERT_EQ(ErrorCode(), 0) << FunctionName(c.id);
        EXPECT_NEAR(result.number, c.expected, 1e-12) << FunctionName(c.id);
    }
}

TEST_F(StatisticsFunctionsTest, CovariancesMatchNumpy) {
    // numpy: D as in Data(); np.cov(D, rowvar=False, bias=True), np.cov(D, rowvar=False),
    // np.corrcoef(D, rowvar=False)
    const double covp[3][3] = {{2.46, 0.42, 1.28}, {0.42, 0.74, 0.06}, {1.28, 0.06, 0.74}};
    const double covs[3][3] = {{3.075, 0.525, 1.6}, {0.525, 0.925, 0.075}, {1.6, 0.075, 0.925}};
    const double cor[3][3] = {{1, 0.3112905071289664, 0.9486948788692309},
                              {0.3112905071289664, 1, 0.08108108108108106},
                              {0.9486948788692309, 0.08108108108108106, 1}};
    struct Case {
        int id;
        const double (*expected)[3];
    } cases[] = {{kFunctionCov, covp}, {kFunctionCovs, covs}, {kFunctionCor, cor}};
    for (const Case& c : cases) {
        FunctionValue result = CallWith(c.id, Own(Data()));
        ASSERT_EQ(ErrorCode(), 0);
        ASSERT_EQ(result.TypeCode(), 40);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(At(result, i, j), c.expected[i][j], 1e-12) << i << j;
    }
    // Two vectors: np.cov(a, b, bias=True)[0, 1], np.cov(a, b)[0, 1], np.corrcoef(a, b)[0, 1]
    auto a = [] { return MakeVector({1.0, 2.0, 3.5, 4.0, 5.5}); };
    auto b = [] { return MakeVector({2.0, 1.5, 0.5, 3.0, 2.5}); };
    EXPECT_NEAR(CallWith(kFunctionCov, Own(a()), Own(b())).number, 0.42, 1e-12);
    EXPECT_NEAR(CallWith(kFunctionCovs, Own(a()), Own(b())).number, 0.525, 1e-12);
    EXPECT_NEAR(CallWith(kFunctionCor, Own(a()), Own(b())).number, 0.3112905071289664, 1e-12);
    // The one-operand form takes no second argument.
    CallWith(kFunctionCor, Own(Data()), Own(MakeSym(2, {1, 0, 0, 1})));
    EXPECT_EQ(ErrorCode(), kErrorTooManyArguments);
}

TEST_F(StatisticsFunctionsTest, WrongKindsGiveTheirErrors) {
    // A scalar is refused as sent to a matrix function, its type named.
    CallWith(kFunctionMean, Num(3));
    EXPECT_EQ(ErrorCode(), kErrorSentToFunction);
    EXPECT_STREQ(CurrentError().subject.c_str(), "Scalar");
    EXPECT_STREQ(CurrentError().detail.c_str(), "matrix");
    ClearError();
    CallWith(kFunctionMean, Txt("abc"));
    EXPECT_STREQ(GetErrorMessage().c_str(), "String sent to function which operates on a matrix");
    ClearError();
    // Positions of a full matrix are no statistic of it.
    CallWith(kFunctionFirst, Own(Data()));
    EXPECT_EQ(ErrorCode(), kErrorBadArgument);
    ClearError();
    // Characteristics refuse a missing value before computing.
    CallWith(kFunctionCond, Own(MakeMatrix(2, 2, {1, NA, 0, 1})));
    EXPECT_EQ(ErrorCode(), kErrorNAFound);
    ClearError();
    // Column statistics take no symmetric matrix; whole statistics do.
    CallWith(kFunctionCmean, Own(MakeSym(2, {1, 2, 2, 3})));
    EXPECT_EQ(ErrorCode(), kErrorSentToFunction);
    ClearError();
    EXPECT_DOUBLE_EQ(CallWith(kFunctionMean, Own(MakeSym(2, {1, 2, 2, 3}))).number, 2.0);
    CallWith(kFunctionMean, Own(Sample()), Num(1));
    EXPECT_EQ(ErrorCode(), kErrorTooManyArguments);
    ClearError();
    CallWith(kFunctionMean);
    EXPECT_EQ(ErrorCode(), kErrorMoreArguments);
}

TEST_F(StatisticsFunctionsTest, ColumnStatisticsAreRowVectors) {
    // Leading NA in column 1: first valid row is 2; column means by hand.
    FunctionValue first = CallWith(kFunctionCifirst, Own(MakeMatrix(3, 2, {NA, 1, 4, 2, 6, NA})));
    ASSERT_EQ(first.TypeCode(), 42);
    auto* v = static_cast<Vector*>(first.object);
    EXPECT_FALSE(v->IsColumnVector());
    EXPECT_EQ(v->GetColumnCount(), 2);
    EXPECT_DOUBLE_EQ(v->Data()[0], 2);
    EXPECT_DOUBLE_EQ(v->Data()[1], 1);
    FunctionValue means = CallWith(kFunctionCmean, Own(MakeMatrix(3, 2, {NA, 1, 4, 2, 6, NA})));
    EXPECT_DOUBLE_EQ(static_cast<Vector*>(means.object)->Data()[0], 5);
    EXPECT_DOUBLE_EQ(static_cast<Vector*>(means.object)->Data()[1], 1.5);
    // @ROWS and @COLUMNS of a row vector of 5.
    EXPECT_EQ(CallWith(kFunctionRows, Own(MakeVector({1, 2, 3, 4, 5}, 0))).number, 1);
    EXPECT_EQ(CallWith(kFunctionColumns, Own(MakeVector({1, 2, 3, 4, 5}, 0))).number, 5);
}

TEST_F(StatisticsFunctionsTest, InnerProducts) {
    // 1*4 + 2*5 + 3*6 = 32; a matrix gives X'X (by hand: [[10, 14], [14, 20]]).
    EXPECT_DOUBLE_EQ(CallWith(kFunctionInner, Own(MakeVector({1, 2, 3})), Own(MakeVector({4, 5, 6}))).number, 32);
    FunctionValue xx = CallWith(kFunctionInner, Own(MakeMatrix(2, 2, {1, 2, 3, 4})));
    ASSERT_EQ(xx.TypeCode(), 40);
    EXPECT_DOUBLE_EQ(At(xx, 0, 0), 10);
    EXPECT_DOUBLE_EQ(At(xx, 1, 0), 14);
    EXPECT_DOUBLE_EQ(At(xx, 1, 1), 20);
    // Without a page the workfile error comes first, even for two vectors.
    SetCurrentWorkfile(nullptr);
    CallWith(kFunctionInner, Own(MakeVector({1})), Own(MakeVector({1})));
    EXPECT_EQ(ErrorCode(), 20);
}

// A page of six observations with X missing at the fourth, the group G of
// X and Y, and the sample of observations 1 to 5.
// Rscript -e 'options(digits=17); x<-c(1.5,2,4,NA,3,6); y<-c(2,1,5,3,4.5,7);
//   m<-cbind(x,y); cc<-m[complete.cases(m),]; n<-nrow(cc); cov(cc)*(n-1)/n; cov(cc);
//   cor(cc); crossprod(cc); s<-m[1:5,]; s<-s[complete.cases(s),];
//   cov(s)*(nrow(s)-1)/nrow(s); crossprod(s); sum(x*y,na.rm=TRUE); sum((x*y)[1:3]);
//   cov(x[1:3],y[1:3])'
class GroupStatisticsTest : public FunctionCallTest {
protected:
    void SetUp() override {
        FunctionCallTest::SetUp();
        // The matrix objects read a group's members through the series layer.
        RegisterSeriesMatrixServices();
        page_.emplace(6);
        Fill(new series("X", 1, 1, kSeriesStored), {1.5, 2, 4, NA, 3, 6});
        Fill(new series("Y", 1, 1, kSeriesStored), {2, 1, 5, 3, 4.5, 7});
        group_.AddItems("X Y", false, false, kItemExpressions, false, nullptr);
        firstFive_.reset(new sample(&page_->Page(), -1, nullptr));
        firstFive_->SetRange(0, 4);
        ASSERT_EQ(ErrorCode(), 0);
    }
    void TearDown() override {
        firstFive_.reset();
        group_.ReleaseMembers();
        FunctionCallTest::TearDown();
    }
    static void Fill(series* s, std::initializer_list<double> values) {
        int t = 0;
        for (double v : values) s->SetValue(t++, v);
    }
    nobject* Named(const char* name) { return page_->Find(name); }
    static void ExpectSym(const FunctionValue& v, double a11, double a21, double a22) {
        ASSERT_EQ(v.TypeCode(), 40);
        EXPECT_NEAR(At(v, 0, 0), a11, 1e-13);
        EXPECT_NEAR(At(v, 1, 0), a21, 1e-13);
        EXPECT_NEAR(At(v, 0, 1), a21, 1e-13);
        EXPECT_NEAR(At(v, 1, 1), a22, 1e-13);
    }

    series_list group_;
    std::unique_ptr<sample> firstFive_;
};

TEST_F(GroupStatisticsTest, CovariancesAndCrossProductsOfAGroupMatchR) {
    // Listwise: the fourth observation, where X is missing, is left out.
    ExpectSym(CallWith(kFunctionCov, Use(&group_)), 2.56, 3.23, 4.64);
    ExpectSym(CallWith(kFunctionCovs, Use(&group_)), 3.2, 4.0375, 5.8);
    ExpectSym(CallWith(kFunctionCor, Use(&group_)), 1, 0.93718115986230854, 1);
    ExpectSym(CallWith(kFunctionInner, Use(&group_)), 67.25, 80.5, 99.25);
    // A sample argument narrows the observations.
    ExpectSym(CallWith(kFunctionCov, Use(&group_), Use(firstFive_.get())), 0.921875, 1.421875, 2.796875);
    ExpectSym(CallWith(kFunctionInner, Use(&group_), Use(firstFive_.get())), 31.25, 38.5, 50.25);
    // A group has a shape: observations by members; no statistic of its
    // elements.
    EXPECT_EQ(CallWith(kFunctionRows, Use(&group_)).number, 6);
    EXPECT_EQ(CallWith(kFunctionColumns, Use(&group_)).number, 2);
    CallWith(kFunctionMean, Use(&group_));
    EXPECT_EQ(ErrorCode(), kErrorBadArgument);
    ClearError();
    CallWith(kFunctionDet, Use(&group_));
    EXPECT_EQ(ErrorCode(), kErrorBadArgument);
    ClearError();
}

TEST_F(GroupStatisticsTest, SeriesInnerProductsAndCovariancesOverASample) {
    nobject* x = Named("X");
    nobject* y = Named("Y");
    ASSERT_TRUE(x && y);
    // Observations with a missing value add nothing.
    EXPECT_DOUBLE_EQ(CallWith(kFunctionInner, Use(x), Use(y)).number, 80.5);
    // Over a sample: R's sum((x*y)[1:3]) with the sample of 1 to 3.
    firstFive_->SetRange(0, 2);
    EXPECT_DOUBLE_EQ(CallWith(kFunctionInner, Use(x), Use(y), Use(firstFive_.get())).number, 25);
    // A sample in second place multiplies the series by itself: 1.5^2 + 2^2 + 4^2.
    EXPECT_DOUBLE_EQ(CallWith(kFunctionInner, Use(x), Use(firstFive_.get())).number, 22.25);
    EXPECT_DOUBLE_EQ(CallWith(kFunctionCovs, Use(x), Use(y), Use(firstFive_.get())).number, 2.5);
    // The sample places take nothing else.
    CallWith(kFunctionInner, Use(x), Use(y), Num(3));
    EXPECT_EQ(ErrorCode(), kErrorExpectingType);
    ClearError();
    CallWith(kFunctionInner, Use(&group_), Num(3));
    EXPECT_EQ(ErrorCode(), kErrorIllegalSample);
    ClearError();
    CallWith(kFunctionCov, Use(&group_), Use(x));
    EXPECT_EQ(ErrorCode(), kErrorExpectingType);
    ClearError();
    CallWith(kFunctionCov, Use(&group_), Use(firstFive_.get()), Use(firstFive_.get()));
    EXPECT_EQ(ErrorCode(), kErrorTooManyArguments);
}

TEST_F(GroupStatisticsTest, ConvertGivesTheMembersAsColumnsOverTheSample) {
    // Every observation of the sample, a missing value kept in its place.
    std::unique_ptr<nvMatrix> m(ConvertSeriesOrGroup(&group_, 0, firstFive_.get()));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->GetTypeCode(), 41);
    ASSERT_EQ(m->GetRowCount(), 5);
    ASSERT_EQ(m->GetColumnCount(), 2);
    EXPECT_EQ(*m->ElementAt(0, 2), 4);
    EXPECT_TRUE(IsMissing(*m->ElementAt(0, 3)));
    EXPECT_EQ(*m->ElementAt(1, 4), 4.5);
    // A series read one observation on over the sample of 1 to 5.
    std::unique_ptr<nvMatrix> v(ConvertSeriesOrGroup(Named("Y"), 1, firstFive_.get()));
    ASSERT_EQ(v->GetTypeCode(), 42);
    ASSERT_EQ(v->GetLength(), 5);
    EXPECT_EQ(v->Data()[0], 1);
    EXPECT_EQ(v->Data()[4], 7);
    EXPECT_EQ(ConvertSeriesOrGroup(firstFive_.get(), 0, nullptr), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotValidForConvert);
}

}  // namespace
