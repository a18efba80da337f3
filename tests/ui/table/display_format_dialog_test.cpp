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
#include "matrix/objects/matrix_objects.h"
#include "output/table/cell_record.h"
#include "output/views/group_spreadsheet.h"
#include "output/views/matrix_table.h"
#include "ui/kit/device_metrics.h"
#include "ui/kit/frontend.h"
#include "ui/kit/window_registry.h"
#include "ui/shell/ostrel_startup.h"
#include "ui/table/table_options_sheet.h"
#include "ui/table/table_pane.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

ScriptedFrontend& Driver() { return dynamic_cast<ScriptedFrontend&>(CurrentFrontend()); }

void RunLine(const std::string& line) {
    ExecuteCommandWindowLine(vstring(line.c_str()));
    ASSERT_FALSE(ErrorPending()) << line << " " << ErrorCode();
}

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
        GroupSpreadSheet sheet(group, ActivePageOf(GetCurrentWorkfile()));
        FixedMetrics96 metrics;
        TTableSubWindow pane(nullptr, &sheet, metrics);
        pane.Create(600, 300);
        pane.CellSection()->SetCurrent(1, 1);
        pane.CellSection()->SetSelectionBlock(1, 1, 2, 4);
        Driver().Answer("TAB_GRPFORMAT", 1,
                        {ControlInput::Value(kFormatKindCombo, 3), ControlInput::Text(kFormatDigitsEdit, "5"),
                         ControlInput::Value(kFormatApplyToSeriesCheck, 1)});
        ASSERT_EQ(ShowDisplayFormatDialog(pane), 1);
    }
    const uint16_t scientific5 = DisplayFormat::kModeExponent | 5;
    EXPECT_EQ(Find("X")->cellFormat.part0.word & 0xFF, scientific5);
    const std::string path = folder + "/dfmt.wf1";
    RunLine("wfsave " + path);
    RunLine("wfclose dfmt");
    RunLine("wfopen " + path);
    ASSERT_NE(Find("X"), nullptr);
    EXPECT_EQ(Find("X")->cellFormat.part0.word & 0xFF, scientific5);
    EXPECT_EQ(Find("Y")->cellFormat.part0.word & 0xFF, scientific5);
    ExecuteCommandWindowLine(vstring("close @all"));
    while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
    SetCurrentWorkfile(nullptr);
    ClearError();
    std::filesystem::remove_all(folder);
}

TEST(DisplayFormatDialog, AMatrixSheetTakesTheFormatForEveryElement) {
    // Fixed decimal with 3 places (combo index 2) on a matrix sheet: the
    // matrix keeps the format, and its elements show three decimals.
    StartOstrel(OstrelStartOptions{});
    ClearError();
    RunLine("wfcreate(wf=mfmt) u 3");
    RunLine("matrix(2, 2) m = 1.5");
    auto* matrix = dynamic_cast<nvMatrix*>(ActivePageOf(GetCurrentWorkfile())->FindObject("M", 0, false));
    ASSERT_NE(matrix, nullptr);
    {
        MatrixTable sheet(matrix, ActivePageOf(GetCurrentWorkfile()));
        ASSERT_EQ(sheet.Rebuild(), 1);
        FixedMetrics96 metrics;
        TTableSubWindow pane(nullptr, &sheet, metrics);
        pane.Create(600, 300);
        pane.CellSection()->SetCurrent(1, 21);
        Driver().Answer("TAB_SERFORMAT", 1,
                        {ControlInput::Value(kFormatKindCombo, 2), ControlInput::Text(kFormatDigitsEdit, "3")});
        ASSERT_EQ(ShowDisplayFormatDialog(pane), 1);
        EXPECT_EQ(Driver().PendingAnswers(), 0u);
        cell* element = sheet.GetCell(2, 22);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(std::string(element->GetText(0, nullptr).c_str()).find("1.500"), 0u)
            << element->GetText(0, nullptr).c_str();
    }
    EXPECT_EQ(matrix->cellFormat.part0.word & 0xFF, DisplayFormat::kModeFixed | 3);
    ExecuteCommandWindowLine(vstring("close @all"));
    while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
    SetCurrentWorkfile(nullptr);
    ClearError();
}

}  // namespace
