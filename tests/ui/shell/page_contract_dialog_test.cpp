// PAGECONTRACT typed without a sample in the command window: the one-line
// dialog "WF_Contract" asks for it; OK (and Yes to the question) contracts
// the page to it, Cancel leaves the page as it was.
#include <gtest/gtest.h>

#include <optional>

#include "command/program/program_executor.h"
#include "core/text/current_error.h"
#include "support/scoped_home.h"
#include "ui/kit/frontend.h"
#include "ui/kit/message_box.h"
#include "ui/shell/ostrel_startup.h"
#include "../fresh_runtime.h"
#include "workfile/pages/workfile.h"

namespace {

ScriptedFrontend& Driver() { return dynamic_cast<ScriptedFrontend&>(CurrentFrontend()); }

class PageContractDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.emplace();
        ExecuteCommandWindowLine(vstring("wfcreate(wf=w1) u 5"));
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        Driver().ClearTranscript();
    }
    void TearDown() override { runtime.reset(); }
    static int Count() { return ActivePageOf(GetCurrentWorkfile())->obsCount; }
    ScopedHome home;
    std::optional<FreshRuntime> runtime;
};

TEST_F(PageContractDialogTest, TheDialogAsksForTheSample) {
    Driver().Answer("WF_Contract", kIdCancel);
    ExecuteCommandWindowLine(vstring("pagecontract"));
    EXPECT_EQ(Count(), 5);
    ASSERT_EQ(Driver().Transcript().size(), 1u);
    EXPECT_EQ(Driver().Transcript()[0].caption, "Workfile Contract");
    ClearError();
    Driver().Answer("WF_Contract", kIdOk, {ControlInput::Text(kOneEditId, "2 3")});
    Driver().Answer("MSG_QUESTION_YN", kIdYes);
    ExecuteCommandWindowLine(vstring("pagecontract"));
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(Count(), 2);
}

}  // namespace
