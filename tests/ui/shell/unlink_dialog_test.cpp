// UNLINK typed without names in the command window: its dialog lists the
// page's links, and breaks all covered objects or only the listed links.
#include <gtest/gtest.h>

#include <optional>

#include <string>

#include "command/program/program_executor.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "support/scoped_home.h"
#include "ui/kit/frontend.h"
#include "ui/shell/ostrel_startup.h"
#include "../fresh_runtime.h"

namespace {

ScriptedFrontend& Driver() { return dynamic_cast<ScriptedFrontend&>(CurrentFrontend()); }

class UnlinkDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.emplace();
        for (const char* line : {"wfcreate(wf=w1, page=src) u 3", "series x = 1", "pagecreate(page=dst) u 3",
                                 "link l1.linkto src::x", "link l2.linkto src::x", "frml f = 2"}) {
            ExecuteCommandWindowLine(vstring(line));
            ASSERT_FALSE(ErrorPending()) << line << " " << ErrorCode();
        }
        Driver().ClearTranscript();
    }
    void TearDown() override { runtime.reset(); }
    static int TypeOf(const char* name) {
        nobject* found = FindPageObject(name, 0);
        return found ? found->GetTypeCode() : -1;
    }
    ScopedHome home;
    std::optional<FreshRuntime> runtime;
};

TEST_F(UnlinkDialogTest, ListedLinksBreakOnlyThoseNamed) {
    Driver().Answer("WF_UNLINK", 1, {ControlInput::Value(4041, 1), ControlInput::Text(4042, "l2")});
    ExecuteCommandWindowLine(vstring("unlink"));
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_EQ(Driver().Transcript().size(), 1u);
    // It opened with every link listed and All links chosen.
    EXPECT_EQ(Driver().Transcript()[0].TextOf(4042), "l1 l2 ");
    EXPECT_EQ(TypeOf("L1"), kTypeLink);
    EXPECT_EQ(TypeOf("L2"), kTypeSeries);
    EXPECT_TRUE(dynamic_cast<series*>(FindPageObject("F", 0))->IsFormulaSeries());
}

TEST_F(UnlinkDialogTest, AllLinksBreakFormulasTooAndCancelBreaksNothing) {
    Driver().Answer("WF_UNLINK", 2);
    ExecuteCommandWindowLine(vstring("unlink"));
    EXPECT_EQ(TypeOf("L1"), kTypeLink);
    Driver().Answer("WF_UNLINK", 1);
    ExecuteCommandWindowLine(vstring("unlink"));
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(TypeOf("L1"), kTypeSeries);
    EXPECT_EQ(TypeOf("L2"), kTypeSeries);
    EXPECT_FALSE(dynamic_cast<series*>(FindPageObject("F", 0))->IsFormulaSeries());
}

}  // namespace
