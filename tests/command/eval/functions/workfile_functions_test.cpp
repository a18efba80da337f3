// Observation labels and counts of the current page.
#include "tests/command/eval/functions/function_call_fixture.h"
#include "tests/data/samples/fake_page.h"

namespace {

using WorkfileFunctionsTest = FunctionCallTest;

TEST_F(WorkfileFunctionsTest, LabelsAndObservationsOfAnAnnualPage) {
    FakeSamplePage page(FakeSamplePage::Regular(kFrequencyAnnual, "1990", 10));
    auto* store = static_cast<ObjectStore*>(page.Page());
    store->observationCount = 10;
    ObjectStore::MakeCurrent(store);
    FunctionValue label = CallWith(kFunctionOtod, Num(1));
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_STREQ(label.text.c_str(), "1990");
    EXPECT_STREQ(CallWith(kFunctionOtod, Num(6)).text.c_str(), "1995");
    EXPECT_EQ(CallWith(kFunctionDtoo, Txt("1990")).number, 1);
    EXPECT_EQ(CallWith(kFunctionDtoo, Txt("1995")).number, 6);
    EXPECT_EQ(CallWith(kFunctionObsrange).number, 10);
    CallWith(kFunctionDtoo, Num(1990));
    EXPECT_EQ(ErrorCode(), kErrorInvalidArgument);
    ClearError();
    ObjectStore::MakeCurrent(nullptr);
    EXPECT_EQ(CallWith(kFunctionObsrange).number, 0);
    CallWith(kFunctionOtod, Num(1));
    EXPECT_EQ(ErrorCode(), 20);
}

}  // namespace
