// The graphics defaults: the graph options sheet runs on a preview of the
// default graph at its page 2; OK makes its choices the defaults that a new
// graph takes and saves them in "Graph60.ini", Cancel leaves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/graph.h"
#include "graph/graph_startup.h"
#include "graph/graph_attributes.h"
#include "graph/graph_templates.h"
#include "support/scoped_dialogs.h"
#include "ui/options/defaults_dialogs.h"
#include "ui/settings_fixture.h"

namespace uitest {
namespace {

int sheetPage = -1;
int sheetAnswer = 0;
int16_t sheetFrameWidth = 400;

// The sheet as a user who moves the legend to position 7 and presses the
// button of the test.
int FakeSheet(GraphOptionsSheetRecord& record) {
    sheetPage = record.requestCode;
    record.graph->GetAttributes()->legendPosition = 7;
    record.graph->GetAttributes()->frameWidth = sheetFrameWidth;
    return sheetAnswer ? kDialogOk : kDialogCancel;
}

class GraphDefaultsTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // Graphs and their files, and the store's road to the defaults file.
        StartGraph();
        saved_.emplace();
        GlobalGraphDefaults().CopyTo(1, &*saved_);
        GlobalGraphDefaults().legendPosition = 2;
        sheet_.emplace();
        sheet_->On<GraphOptionsSheetRecord>("Graph Options", FakeSheet);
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
    std::optional<ScopedDialogs> sheet_;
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

TEST_F(GraphDefaultsTest, TheSavedDefaultsAreReadBackAtTheNextStart) {
    sheetAnswer = 1;
    sheetFrameWidth = 4000;
    ASSERT_EQ(EditGraphicsDefaults(), 1);
    sheetFrameWidth = 400;
    // A new session: the built-in defaults, then the file of the settings.
    GlobalGraphDefaults().legendPosition = 2;
    GlobalGraphDefaults().frameWidth = 400;
    SetErrorWithChars(kErrorNotAvailableYet, "kept", "");
    LoadGraphDefaultsFile();
    EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet) << "an error of another's was cleared";
    ClearError();
    EXPECT_EQ(GlobalGraphDefaults().legendPosition, 7);
    EXPECT_EQ(GlobalGraphDefaults().frameWidth, 3000) << "the frame size is clamped";
    Graph fresh(nullptr);
    EXPECT_EQ(fresh.GetAttributes()->legendPosition, 7);

    // The settings store's start-up reads it as well.
    GlobalGraphDefaults().legendPosition = 2;
    ReloadSettingsStore();
    EXPECT_EQ(GlobalGraphDefaults().legendPosition, 7);
}

TEST_F(GraphDefaultsTest, ABrokenDefaultsFileLeavesTheDefaultsSilently) {
    static const char kTruncated[] = "New Brenholt Workfile\0\0\0";
    for (const std::string& bytes : {std::string("not a workfile"), std::string(kTruncated, sizeof kTruncated - 1)}) {
        ScopedHome::WriteFile(DefaultsFile(), bytes);
        LoadGraphDefaultsFile();
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_EQ(GlobalGraphDefaults().legendPosition, 2);
    }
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
