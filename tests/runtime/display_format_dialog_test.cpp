// The "Display Format" dialog of a group's spreadsheet over the whole
// runtime: with "Apply to underlying series" the members' own formats
// change, and they come back from a saved workfile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "command/program/program_executor.h"
#include "core/numbers/display_format.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "output/views/group_spreadsheet.h"
#include "ui/kit/device_metrics.h"
#include "ui/kit/frontend.h"
#include "ui/kit/window_registry.h"
#include "ui/shell/ostrel_startup.h"
#include "ui/table/table_options_sheet.h"
#include "ui/table/table_pane.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// The cast is to a reference, so a front end of another type throws std::bad_cast here instead of
// giving a null.
ScriptedFrontend& Driver() { return dynamic_cast<ScriptedFrontend&>(CurrentFrontend()); }

// A failed assertion returns from this helper only: the test goes on to its next line, so what
// relies on a command's result is checked again there.
void RunLine(const std::string& line) {
    ExecuteCommandWindowLine(vstring(line.c_str()));
    ASSERT_FALSE(ErrorPending()) << line << " " << ErrorCode();
}

// Null also when the object found is not a series. The lookup is made anew at each call, so after
// the reload it reaches the reopened page.
series* Find(const char* name) {
    return dynamic_cast<series*>(ActivePageOf(GetCurrentWorkfile())->FindObject(name, 0, false));
}

TEST(DisplayFormatDialog, AppliedToTheUnderlyingSeriesItIsKeptThroughASaveAndReload) {
    // A folder of its own for the file; the process's home and temporary
    // folder stay as the first start-up took them.
    char pattern[] = "/tmp/ostrel-display-format-XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    StartOstrel(OstrelStartOptions{});
    ClearError();
    RunLine("wfcreate(wf=dfmt) q 1990 1991");
    RunLine("series x = @trend + 0.125");
    RunLine("series y = 2 * @trend");
    RunLine("group g x y");
    auto* group = dynamic_cast<series_list*>(ActivePageOf(GetCurrentWorkfile())->FindObject("G", 0, false));
    ASSERT_NE(group, nullptr);
    {
        // The block ends the pane before the sheet it shows, and both before wfclose below.
        GroupSpreadSheet sheet(group, ActivePageOf(GetCurrentWorkfile()));
        FixedMetrics96 metrics;
        TTableSubWindow pane(nullptr, &sheet, metrics);
        pane.Create(600, 300);
        pane.CellSection()->SetCurrent(1, 1);
        pane.CellSection()->SetSelectionBlock(1, 1, 2, 4);
        // Queued first, because the call that shows the dialog returns only once it has ended.
        Driver().Answer("TAB_GRPFORMAT", 1,
                        {ControlInput::Value(kFormatKindCombo, 3), ControlInput::Text(kFormatDigitsEdit, "5"),
                         ControlInput::Value(kFormatApplyToSeriesCheck, 1)});
        ASSERT_EQ(ShowDisplayFormatDialog(pane), 1);
    }
    // Mode bits and digit count share the low byte, here with the 5 typed above; the checks mask
    // off the higher bits.
    const uint16_t scientific5 = DisplayFormat::kModeExponent | 5;
    // Checked before saving, so that a failure here points to the dialog and a later one to the
    // save or reload.
    EXPECT_EQ(Find("X")->cellFormat.part0.word & 0xFF, scientific5);
    const std::string path = folder + "/dfmt.wf1";
    RunLine("wfsave " + path);
    RunLine("wfclose dfmt");
    RunLine("wfopen " + path);
    ASSERT_NE(Find("X"), nullptr);
    EXPECT_EQ(Find("X")->cellFormat.part0.word & 0xFF, scientific5);
    EXPECT_EQ(Find("Y")->cellFormat.part0.word & 0xFF, scientific5);
    // Run directly, not through RunLine, so an error while closing does not fail the test.
    ExecuteCommandWindowLine(vstring("close @all"));
    while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
    SetCurrentWorkfile(nullptr);
    ClearError();
    std::filesystem::remove_all(folder);
}

}  // namespace
