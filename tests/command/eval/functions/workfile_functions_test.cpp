// Observation labels, dates, values and counts of the current page.
#include <memory>

#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "tests/command/eval/functions/function_call_fixture.h"

namespace {

using WorkfileFunctionsTest = FunctionCallTest;

TEST_F(WorkfileFunctionsTest, LabelsAndObservationsOfAnAnnualPage) {
    page_.emplace(kFrequencyAnnual, "1990", 10);
    FunctionValue label = CallWith(kFunctionOtod, Num(1));
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_STREQ(label.text.c_str(), "1990");
    EXPECT_STREQ(CallWith(kFunctionOtod, Num(6)).text.c_str(), "1995");
    EXPECT_EQ(CallWith(kFunctionDtoo, Txt("1990")).number, 1);
    EXPECT_EQ(CallWith(kFunctionDtoo, Txt("1995")).number, 6);
    EXPECT_EQ(CallWith(kFunctionObsrange).number, 10);
    // @ELEM reads the series at the date; a date off the page is no index.
    std::unique_ptr<series> x(new series(0));
    ASSERT_EQ(x->GetLength(), 10);
    x->Data()[5] = 42;
    EXPECT_EQ(CallWith(kFunctionElem, Use(x.get()), Txt("1995")).number, 42);
    CallWith(kFunctionElem, Use(x.get()), Txt("2005"));
    EXPECT_EQ(ErrorCode(), kErrorIndexOutOfRange);
    ClearError();
    // An alphanumeric series gives its text there.
    std::unique_ptr<seriesAlpha> names(new seriesAlpha(20));
    names->SetText(5, "caf\xE9 \"x\"", 1);
    FunctionValue text = CallWith(kFunctionElem, Use(names.get()), Txt("1995"));
    ASSERT_TRUE(text.IsText());
    EXPECT_STREQ(text.text.c_str(), "caf\xE9 \"x\"");
    CallWith(kFunctionElem, Use(names.get()), Txt("2005"));
    EXPECT_EQ(ErrorCode(), kErrorIndexOutOfRange);
    ClearError();
    // @MEAN(X(-1)) reads X one observation back: 1 .. 9 over observations
    // 2 .. 10 (the first has no predecessor), mean 5 against 5.5 for X.
    for (int k = 0; k < 10; ++k) x->Data()[k] = k + 1;
    EXPECT_DOUBLE_EQ(CallWith(kFunctionMean, Use(x.get())).number, 5.5);
    FunctionValue lagged = Use(x.get());
    lagged.offset = -1;
    EXPECT_DOUBLE_EQ(CallWith(kFunctionMean, std::move(lagged)).number, 5.0);
    EXPECT_EQ(x->Data()[0], 1);
    CallWith(kFunctionElem, Own(MakeVector({1})), Txt("1995"));
    EXPECT_EQ(ErrorCode(), kErrorExpectingType);
    ClearError();
    CallWith(kFunctionDtoo, Num(1990));
    EXPECT_EQ(ErrorCode(), kErrorInvalidArgument);
    ClearError();
    SetCurrentWorkfile(nullptr);
    EXPECT_EQ(CallWith(kFunctionObsrange).number, 0);
    CallWith(kFunctionOtod, Num(1));
    EXPECT_EQ(ErrorCode(), 20);
}

}  // namespace
