// The link manager dialog: Refresh Links brings the links of its scope up
// to date from their sources and says "Refresh Complete"; Break Links turns
// the listed objects into ordinary series and says "Break Links Complete";
// a link that cannot be refreshed is named in error 1788 and no completion
// is said.
#include <gtest/gtest.h>

#include <optional>

#include <initializer_list>
#include <string>
#include <vector>

#include "command/commands/link_commands.h"
#include "command/program/program_executor.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "support/scoped_home.h"
#include "ui/kit/dialog.h"
#include "ui/kit/frontend.h"
#include "ui/lists/holder_window.h"
#include "ui/workfile/link_manage_dialog.h"
#include "ui/kit/window_registry.h"
#include "ui/shell/ostrel_startup.h"
#include "../fresh_runtime.h"
#include "workfile/pages/workbook.h"

namespace {

ScriptedFrontend& Driver() { return dynamic_cast<ScriptedFrontend&>(CurrentFrontend()); }

constexpr int kActivePageRadio = 1864;
constexpr int kListedRadio = 1867;
constexpr int kObjectListEdit = 1868;
constexpr int kFormulaeCheck = 1862;
constexpr int kBreakButton = 1865;
constexpr int kRefreshButton = 1866;

class LinkManageDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.emplace();
        notices.clear();
        Driver().SetNoticeSink([](const std::string&, const std::string& text) { notices.push_back(text); });
        Run({"wfcreate(wf=w1, page=src) u 3", "series x = 1", "pagecreate(page=dst) u 3", "link l1.linkto src::x",
             "link l2.linkto src::x", "frml f = 2"});
        Driver().ClearTranscript();
    }
    void TearDown() override {
        Driver().SetNoticeSink(nullptr);
        runtime.reset();
    }
    static void Run(std::initializer_list<const char*> lines) {
        for (const char* line : lines) {
            ExecuteCommandWindowLine(vstring(line));
            ASSERT_FALSE(ErrorPending()) << line << " " << ErrorCode();
        }
    }
    static int TypeOf(const char* name) {
        nobject* found = FindPageObject(name, 0);
        return found ? found->GetTypeCode() : -1;
    }
    static double FirstValue(const char* name) {
        auto* found = dynamic_cast<series*>(FindPageObject(name, 0));
        return found && found->GetSeries() ? found->GetSeries()->Value(0) : -1;
    }
    static inline std::vector<std::string> notices;
    ScopedHome home;
    std::optional<FreshRuntime> runtime;
};

TEST_F(LinkManageDialogTest, RefreshTheActivePageSaysComplete) {
    EXPECT_EQ(FirstValue("L1"), 1);
    Run({"pageselect src", "x = 5", "pageselect dst"});
    Driver().Answer("LINK_MANAGE", kRefreshButton, {ControlInput::Value(kActivePageRadio, 1)});
    EXPECT_EQ(RunLinkManageDialog(), kIdOk);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(FirstValue("L1"), 5);
    EXPECT_EQ(notices, (std::vector<std::string>{"Refresh Complete"}));
    // The list edit is closed until Listed objects is chosen.
    ASSERT_FALSE(Driver().Transcript().empty());
    EXPECT_EQ(Driver().Transcript()[0].caption, "Link Management");
}

TEST_F(LinkManageDialogTest, TheWorkfileWindowOpensIt) {
    Run({"pageselect src", "x = 7", "pageselect dst"});
    Driver().Answer("LINK_MANAGE", kRefreshButton);
    GetCurrentWorkbook()->RunPageCommand(10, 0);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(FirstValue("L2"), 7);
    EXPECT_EQ(notices, (std::vector<std::string>{"Refresh Complete"}));
}

TEST_F(LinkManageDialogTest, BreakListedObjectsOfTheChosenKinds) {
    // Formulae off: the listed formula stays a formula, the listed link breaks.
    Driver().Answer("LINK_MANAGE", kBreakButton,
                    {ControlInput::Value(kListedRadio, 1), ControlInput::Text(kObjectListEdit, "l2 f"),
                     ControlInput::Value(kFormulaeCheck, 0)});
    EXPECT_EQ(RunLinkManageDialog(), kIdOk);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(TypeOf("L1"), kTypeLink);
    EXPECT_EQ(TypeOf("L2"), kTypeSeries);
    EXPECT_TRUE(dynamic_cast<series*>(FindPageObject("F", 0))->IsFormulaSeries());
    EXPECT_EQ(notices, (std::vector<std::string>{"Break Links Complete"}));
}

TEST_F(LinkManageDialogTest, TheLinkedObjectsSelectedInTheWorkfileWindowAreListed) {
    // X is an ordinary series: only L2 is listed, and only L2 breaks.
    auto* window = new TWFWindow(GetCurrentWorkbook());
    ASSERT_TRUE(window->CreateFrame(true));
    window->Select({"L2", "X"});
    Driver().Answer("LINK_MANAGE", kBreakButton);
    EXPECT_EQ(RunLinkManageDialog(), kIdOk);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_FALSE(Driver().Transcript().empty());
    EXPECT_EQ(Driver().Transcript()[0].TextOf(kObjectListEdit), "L2 ");
    EXPECT_EQ(TypeOf("L1"), kTypeLink);
    EXPECT_EQ(TypeOf("L2"), kTypeSeries);
}

TEST_F(LinkManageDialogTest, AFailedRefreshIsNamedAndNotCalledComplete) {
    // The source series does not exist: the link is kept without values.
    ExecuteCommandWindowLine(vstring("link l3.linkto src::gone"));
    ClearError();
    LinkSpec spec;
    EXPECT_EQ(RefreshLinkedObjects(spec), 0);
    EXPECT_EQ(ErrorCode(), kErrorDatabaseLinkRefresh);
    EXPECT_NE(std::string(CurrentError().detail.c_str()).find("L3"), std::string::npos);
    ClearError();
    Driver().Answer("LINK_MANAGE", kRefreshButton);
    RunLinkManageDialog();
    EXPECT_TRUE(notices.empty() || notices.back() != "Refresh Complete");
    ClearError();
}

}  // namespace
