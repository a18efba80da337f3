// The graphics defaults: the graph options sheet runs on a preview of the
// default graph at its page 2; OK makes its choices the defaults that a new
// graph takes and saves them in "Graph60.ini", Cancel leaves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "graph/graph.h"
#include "graph/graph_attributes.h"
#include "graph/graph_templates.h"
#include "support/scoped_hook.h"
#include "ui/options/defaults_dialogs.h"
#include "ui/settings_fixture.h"

namespace uitest {
namespace {

int sheetPage = -1;
int sheetAnswer = 0;

// The sheet as a user who moves the legend to position 7 and presses the
// button of the test.
int FakeSheet(Graph* graph, TBaseWindow*, int page) {
    sheetPage = page;
    graph->GetAttributes()->legendPosition = 7;
    return sheetAnswer;
}

class GraphDefaultsTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        saved_.emplace();
        GlobalGraphDefaults().CopyTo(1, &*saved_);
        GlobalGraphDefaults().legendPosition = 2;
        GraphOptionsDialogAccess sheet;
        sheet.RunOptionsDialog = FakeSheet;
        sheet_.emplace(sheet);
    }
    void TearDown() override {
        sheet_.reset();
        saved_->CopyTo(1, &GlobalGraphDefaults());
        saved_.reset();
        SettingsTest::TearDown();
    }
    std::string DefaultsFile() const { return home_->Settings() + "/Graph60.ini"; }

private:
    std::optional<GrAttributes> saved_;
    std::optional<ScopedHook<RegisterGraphOptionsDialogAccess, GetGraphOptionsDialogAccess>> sheet_;
};

TEST_F(GraphDefaultsTest, OkMakesTheChoicesTheDefaultsOfNewGraphs) {
    sheetAnswer = 1;
    ASSERT_EQ(EditGraphicsDefaults(), 1);
    EXPECT_EQ(sheetPage, 2);
    Graph fresh(nullptr);
    EXPECT_EQ(fresh.GetAttributes()->legendPosition, 7);
    ASSERT_TRUE(std::filesystem::exists(DefaultsFile()));
    EXPECT_EQ(ScopedHome::ReadFile(DefaultsFile()).substr(0, 21), "New Brenholt Workfile");
    EXPECT_EQ(FileValue("Options", "Graph Save Type"), "1");
    for (const std::string& name : FilesIn(home_->Settings()))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << "a file left of the save: " << name;
}

TEST_F(GraphDefaultsTest, CancelLeavesTheDefaults) {
    sheetAnswer = 0;
    EXPECT_EQ(EditGraphicsDefaults(), 0);
    Graph fresh(nullptr);
    EXPECT_EQ(fresh.GetAttributes()->legendPosition, 2);
    EXPECT_FALSE(std::filesystem::exists(DefaultsFile()));
}

}  // namespace
}  // namespace uitest
