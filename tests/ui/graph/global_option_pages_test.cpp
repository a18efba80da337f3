// The Object, Exporting and Samples pages: the existing-object boxes of the global page, units by file type, the export settings kept on Cancel and stored on OK, and the panel bounds.
#include <gtest/gtest.h>

#include "graph_sheet_fixture.h"
#include "support/scoped_home.h"
#include "ui/graph/global_option_pages.h"

namespace {

using namespace sheettest;

// Opens single pages of the graph options sheet and changes their controls, then reads back both
// the controls and the data behind them: the graph's attribute set or the export settings. One
// test runs the sheet itself with scripted answers instead. The export settings live in a store
// shared between tests, so the fixture reads them in SetUp, before a test writes its own starting
// values, and writes them back in TearDown.
class GlobalOptionPagesTest : public SheetTest {
protected:
    // The settings store outlives the test: its export settings come back.
    void SetUp() override {
        SheetTest::SetUp();
        saved_.LoadFromSettings();
    }
    void TearDown() override {
        saved_.StoreToSettings();
        SheetTest::TearDown();
    }
    // Built before SetUp and destroyed after TearDown, so saved_ is loaded and stored while this
    // home is in place.
    ScopedHome home_;
    ExportDefaults saved_;
};

// Page indexes of the global defaults sheet.
constexpr int kGlobalExportPage = 6;

TEST_F(GlobalOptionPagesTest, TheGlobalObjectPageOffersNoExistingObjects) {
    // Both names open a page with the same mask, 0x800; the boxes are enabled under the first name
    // and disabled under the second.
    for (const char* name : {"GR_OptionObject", "GR_GLOBALOBJECT"}) {
        std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
        auto opened = OpenPage(graph.get(), name, 0x800);
        const bool global = std::string(name) == "GR_GLOBALOBJECT";
        EXPECT_EQ(opened->page->Control(kObjectLinesToExistingCheck).enabled, !global) << name;
        EXPECT_EQ(opened->page->Control(kObjectTextToExistingCheck).enabled, !global) << name;
    }
}

TEST_F(GlobalOptionPagesTest, PixelsAreForBitmapsOnly) {
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
    ExportDefaults stored;
    stored.LoadFromSettings();
    // Stored before the page opens, because the type found at opening is what the undo button
    // returns to at the end of the test.
    stored.fileType = 2;
    stored.StoreToSettings();
    auto opened = OpenPage(graph.get(), "GR_GlobalMetafile", 0x400);
    TDialog& page = *opened->page;
    EXPECT_FALSE(page.Control(kUndoEditsBase + 8).enabled);
    ASSERT_TRUE(page.SelectValue(kExportTypeList, 1));  // "Enhanced Metafile (*.emf)"
    EXPECT_EQ(ItemsOf(page, kExportUnitsList), "inches|cm|points|picas");
    EXPECT_TRUE(page.Control(kUndoEditsBase + 8).enabled);
    ASSERT_TRUE(page.SelectValue(kExportTypeList, 3));  // "Bitmap (*.bmp)"
    EXPECT_EQ(ItemsOf(page, kExportUnitsList), "inches|cm|points|picas|pixels");
    ASSERT_TRUE(page.SelectValue(kExportUnitsList, 4));
    EXPECT_EQ(opened->exportDefaults.units, 4);
    // The unit chosen is entry 4, pixels, which the four-entry list for this type does not have.
    // The choice must fall back to entry 0 in the list and in the settings, or units would point
    // past the end.
    ASSERT_TRUE(page.SelectValue(kExportTypeList, 0));  // "Metafile  (*.wmf)"
    EXPECT_EQ(ChosenText(page, kExportUnitsList), "inches");
    EXPECT_EQ(opened->exportDefaults.units, 0);
    ASSERT_TRUE(page.Click(kUndoEditsBase + 8));
    EXPECT_FALSE(page.Control(kUndoEditsBase + 8).enabled);
    EXPECT_EQ(opened->exportDefaults.fileType, 2) << "back to the type the page opened with";
    EXPECT_EQ(page.Control(kExportTypeList).value, 2);
}

TEST_F(GlobalOptionPagesTest, TheExportSettingsChangeOnlyOnOk) {
    ExportDefaults stored;
    stored.LoadFromSettings();
    stored.fileType = 1;
    stored.useColor = 1;
    stored.StoreToSettings();
    // Cancel has to come first: it must leave the stored 1 and 1, and OK then overwrites them with
    // 6 and 0. The other way round, the Cancel pass would find 6.
    for (int button : {kIdCancel, kIdOk}) {
        std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
        driver.Answer("Graph Options", button,
                      {ControlInput::Value(kExportTypeList, 6, kGlobalExportPage),
                       ControlInput::Value(kExportColorCheck, 0, kGlobalExportPage)});
        ShowGraphOptionsDialog(graph.get(), nullptr, 2);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        ExportDefaults after;
        after.LoadFromSettings();
        EXPECT_EQ(after.fileType, button == kIdOk ? 6 : 1);
        EXPECT_EQ(after.useColor, button == kIdOk ? 0 : 1);
    }
}

TEST_F(GlobalOptionPagesTest, ThePanelKindResetsItsBounds) {
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
    GrAttributes& set = *graph->GetAttributes();
    auto opened = OpenPage(graph.get(), "GR_GlobalSample1", 0x40);
    TDialog& page = *opened->page;
    EXPECT_FALSE(page.Control(kSampleBoundsCombo).enabled);
    ASSERT_TRUE(page.SelectValue(kSamplePanelList, 3));  // "Mean plus SD bounds"
    EXPECT_EQ(page.ControlText(kSampleBoundsLabel), "Number of Std. Deviations");
    ASSERT_TRUE(page.SelectValue(kSampleBoundsCombo, 2));  // "2 Std.Dev."
    // The kind sits in the low four bits and the bounds choice above them: 3 + (2 << 4) is 35.
    // Choosing kind 4 next must give exactly 4, since a leftover 32 would carry the old bounds
    // over to a list with other entries.
    EXPECT_EQ(set.viewArrangement, 3 + (2 << 4));
    ASSERT_TRUE(page.SelectValue(kSamplePanelList, 4));  // "Median plus extreme quantiles"
    EXPECT_EQ(ChosenText(page, kSampleBoundsCombo), "None");
    EXPECT_EQ(set.viewArrangement, 4);
    ASSERT_TRUE(page.SelectValue(kSampleBoundsCombo, 3));  // ".950 & .050 quantile"
    ASSERT_TRUE(page.Click(kSamplePadRadio));
    // Of the two bits compared, the pad choice sets 0x1 and leaves 0x4 clear.
    EXPECT_EQ(set.connectMode & 0x5, 0x1);

    // Reopened, the page shows both choices.
    auto again = OpenPage(graph.get(), "GR_GlobalSample1", 0x40);
    EXPECT_EQ(ChosenText(*again->page, kSamplePanelList), "Median plus extreme quantiles");
    EXPECT_EQ(ChosenText(*again->page, kSampleBoundsCombo), ".950 & .050 quantile");
    EXPECT_EQ(again->page->Control(kSamplePadRadio).value, 1);
    EXPECT_EQ(again->page->Control(kSampleDropRadio).value, 0);
}

}  // namespace
