// The row and table dialogs of a group's formatted table: the combo
// positions and their flags, the number formats, the heading box, the
// column groups and sample mode, and the settings they leave surviving a
// save and a load of the workfile (records 40 and 41).
#include <unistd.h>

#include <cstdio>
#include <string>

#include "data/groups/series_list.h"
#include "data/lists/group_report_spec.h"
#include "data/series/series.h"
#include "output/views/group_report.h"
#include "output/views/group_spreadsheet.h"
#include "output/views/table_dialog_records.h"
#include "ui/views/group_report_dialogs.h"
#include "ui/views/table_view_dialogs.h"
#include "../ui_fixture.h"
#include "workfile/file/workfile_save.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// Each test queues its answers with driver.Answer before it runs a dialog, then reads what the
// dialog showed from the end of driver.Transcript() and what it stored from the row or the report
// settings. The workfile tests go on to save, open the file as a second workbook and check the
// objects found there.
class GroupReportDialogsTest : public uitest::KitTest {
protected:
    // The base set-up comes first because it starts the window kit that the dialogs are registered
    // with.
    void SetUp() override {
        KitTest::SetUp();
        RegisterTableViewDialogsWithTheKit();
    }
    // The row dialog as the group's formatted table asks for it.
    struct ReportDialogs {
        // The record only points at the caller's row, so the dialog's results land in that row and
        // a test needs no group or table. The tests expect 1 after an OK.
        int ReportRowDialog(GroupMemberRowSpec* row) {
            ReportRowRecord record;
            record.row = row;
            return RunDialog("TAB_GRS_ENTRY", record);
        }
    };
    ReportDialogs Dialogs() { return ReportDialogs(); }
    // Gives a control's value as the dialog opened, before the answers were applied: the
    // transformation answered with 6 below still reads 0 here. Only the first page is searched,
    // and -99 stands for a missing control, so that it cannot pass for position 0.
    static int ValueOf(const ShownDialog& shown, int id) {
        for (const DialogControl& control : shown.pages.at(0).controls)
            if (control.id == id) return control.value;
        return -99;
    }
};

TEST_F(GroupReportDialogsTest, RowDialogMapsPositionsToFlags) {
    GroupMemberRowSpec row;
    // The defaults open on "Table default" everywhere.
    driver.Answer("TAB_GRS_ENTRY", kIdOk,
                  {ControlInput::Value(kReportTransformCombo, 6), ControlInput::Value(kReportConversionCombo, 2),
                   ControlInput::Value(kReportFormatCombo, 2), ControlInput::Text(kReportDigitsEdit, "3"),
                   ControlInput::Text(kReportLabelEdit, "Prices"),
                   ControlInput::Value(kReportTransformCombo + kReportRowStep, 7),
                   ControlInput::Value(kReportFormatCombo + kReportRowStep, 3),
                   ControlInput::Text(kReportDigitsEdit + kReportRowStep, "20"),
                   ControlInput::Value(kReportHeadingCheck, 1)});
    ASSERT_EQ(Dialogs().ReportRowDialog(&row), 1);
    const ShownDialog& shown = driver.Transcript().back();
    EXPECT_EQ(shown.caption, "Series Table Row Description");
    EXPECT_EQ(ValueOf(shown, kReportTransformCombo), 0);
    EXPECT_EQ(ValueOf(shown, kReportFormatCombo), 0);
    // One word holds both choices: transformation position 6 gives 0x08 and conversion position 2
    // gives 0x0100, together 0x0108.
    EXPECT_EQ(row.firstRowFlags, 0x08 | 0x0100) << "1 Year % Change, Transform then Average";
    // Format position 2 with "3" typed as the digits is stored as the single number 3; reopening
    // the dialog has to turn it back into position 2.
    EXPECT_EQ(row.firstRowFormat, 3);
    EXPECT_EQ(row.firstRowLabel, ReportText("Prices"));
    EXPECT_EQ(row.secondRowFlags, 0x01 | 0x4000) << "No second row, Table default";
    EXPECT_EQ(row.secondRowFormat, kReportFormatAutomatic) << "20 characters is out of range";
    // The heading is optional, and an empty one differs from none: ticking the box without typing
    // a text stores "", while clearing it below leaves no value at all.
    EXPECT_EQ(row.heading, ReportText("")) << "the ticked box makes an empty heading";

    // Opening again shows the settings; clearing the box removes the heading.
    driver.Answer("TAB_GRS_ENTRY", kIdOk, {ControlInput::Value(kReportHeadingCheck, 0)});
    ASSERT_EQ(Dialogs().ReportRowDialog(&row), 1);
    EXPECT_EQ(ValueOf(driver.Transcript().back(), kReportTransformCombo), 6);
    EXPECT_EQ(ValueOf(driver.Transcript().back(), kReportConversionCombo), 2);
    EXPECT_EQ(ValueOf(driver.Transcript().back(), kReportFormatCombo), 2);
    EXPECT_FALSE(row.heading.has_value());
    EXPECT_EQ(row.firstRowFlags, 0x0108);
}

TEST_F(GroupReportDialogsTest, TableDialogSettingsSurviveTheWorkfile) {
    workbook* book = uitest::MakeBook("REPORT");
    workfile* page = book->PageAt(0);
    // The series and the group are created without naming a page, so the book's page has to be
    // current first. X exists before AddItems refers to it by name.
    CurrentPageScope current(page);
    new series("X", 1, 1, kSeriesStored);
    auto* group = new series_list(30);
    group->AddItems("X", false, false, kItemExpressions, false, group);
    group->Rename("G", 1, 1);
    GroupReport report(group, page);
    // The lists leave the hidden "Table default" out: transformation 3 is
    // "1 Period % Change" (0x04), conversion 4 "Last period" (0x0800),
    // format 1 "Fixed decimal".
    driver.Answer("TAB_GRS_TABLE", kIdOk,
                  {ControlInput::Value(kReportTransformCombo, 3), ControlInput::Value(kReportConversionCombo, 4),
                   ControlInput::Value(kReportFormatCombo, 1), ControlInput::Text(kReportDigitsEdit, "4"),
                   ControlInput::Value(kReportFirstFrequencyCombo, 1),
                   ControlInput::Value(kReportSecondFrequencyCombo, 4),
                   ControlInput::Value(kReportSampleAnnualRadio, 1), ControlInput::Value(kReportSampleEndCombo, 1),
                   ControlInput::Text(kReportObservationsEdit, "3"), ControlInput::Text(kReportYearsEdit, "0"),
                   ControlInput::Text(kReportTitleEdit, "Output table"),
                   ControlInput::Text(kReportMissingEdit, "not available"),
                   ControlInput::Value(kReportDisplayNamesCheck, 0)});
    ASSERT_EQ(report.TableDialog(), 1);
    const ShownDialog& shown = driver.Transcript().back();
    EXPECT_EQ(shown.caption, "Table Options");
    EXPECT_EQ(ValueOf(shown, kReportTransformCombo), 0) << "level, the default's first entry";
    // The first-row label and all the combos stay unanswered, so that the row keeps its table
    // default flags.
    driver.Answer("TAB_GRS_ENTRY", kIdOk,
                  {ControlInput::Value(kReportHeadingCheck, 1), ControlInput::Text(kReportHeadingEdit, "Totals"),
                   ControlInput::Text(kReportLabelEdit + kReportRowStep, "growth")});
    // The group has one member, so 5 ends up at entry 0, where the row settings are looked for
    // after the load.
    ASSERT_EQ(report.RowDialog(5), 1) << "the member is clamped to the group";
    EXPECT_EQ(std::string(report.GetTitle().c_str()), "Output table");
    LogFont font;
    font.height = 11;
    font.weight = 700;
    font.italic = 1;
    std::snprintf(font.faceName, sizeof font.faceName, "%s", "Mono");
    report.ApplyFont(font);

    // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/ostrel-report-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/report.wf1";
    ASSERT_TRUE(SaveWorkfile(book, path, nullptr, false)) << ErrorCode();
    workbook* opened = OpenWorkfile(path);
    ASSERT_NE(opened, nullptr) << ErrorCode();
    // The checks go through the group of the opened book, not through the one built above, so they
    // see what came out of the file. The cast gives null for a missing object as well as for one
    // of another type, and the assert covers both.
    auto* back = dynamic_cast<series_list*>(opened->PageAt(0)->FindObject("G", 0, false));
    ASSERT_NE(back, nullptr);
    const GroupReportSpec* spec = back->GetReportSpec();
    ASSERT_NE(spec, nullptr);
    // Transformation 0x04 and conversion 0x0800 combined. The table's positions are one lower than
    // the row dialog's, whose lists start with "Table default": "Fixed decimal" is 1 here and 2
    // there.
    EXPECT_EQ(spec->firstRowFlags, 0x0804);
    EXPECT_EQ(spec->firstRowFormat, 4);
    // List positions are not stored as they are: position 1 of the first frequency becomes 0, and
    // position 4 of the second becomes kReportNoFrequency.
    EXPECT_EQ(spec->firstFrequency, 0);
    EXPECT_EQ(spec->secondFrequency, kReportNoFrequency);
    EXPECT_EQ(spec->sampleMode, 2);
    EXPECT_EQ(spec->observations, 3);
    EXPECT_EQ(spec->yearsPerRow, 1) << "below 2 is taken as 1";
    EXPECT_EQ(spec->title, ReportText("Output table"));
    EXPECT_EQ(spec->missingText, "not availa") << "at most 10 characters";
    EXPECT_FALSE(spec->displayNamesAsLabels);
    // The font record: 16-bit height, width, escapement, orientation and
    // weight, eight attribute bytes (italic first), the 32-byte face.
    EXPECT_EQ(spec->font[0] | (spec->font[1] << 8), 11);
    // The low byte comes first: 700 is 188 in byte 8 and 2 in byte 9, as 188 + 2 * 256 = 700. Five
    // such numbers fill bytes 0 to 9, so italic is byte 10 and the face starts at 18.
    EXPECT_EQ(spec->font[8] | (spec->font[9] << 8), 700);
    EXPECT_EQ(spec->font[10], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(spec->font.data() + 18)), "Mono");
    const GroupMemberRowSpec* row = back->Entry(0).rowSpec.get();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->heading, ReportText("Totals"));
    EXPECT_EQ(row->secondRowLabel, ReportText("growth"));
    // The flags chosen for the whole table, 0x0804, must not have been copied into the row.
    EXPECT_EQ(row->firstRowFlags, kReportRowTableDefault);
    // rmdir removes only an empty folder, so the file goes first.
    unlink(path.c_str());
    rmdir(folder);
}

TEST_F(GroupReportDialogsTest, GroupSheetColumnWidthSurvivesTheWorkfile) {
    workbook* book = uitest::MakeBook("WIDTHS");
    workfile* page = book->PageAt(0);
    CurrentPageScope current(page);
    new series("X", 1, 1, kSeriesStored);
    new series("Y", 1, 1, kSeriesStored);
    auto* group = new series_list(30);
    group->AddItems("X Y", false, false, kItemExpressions, false, group);
    group->Rename("G", 1, 1);
    {
        // The sheet is gone before the save, so the width has to be kept by the group and not by
        // the sheet that set it.
        GroupSpreadSheet sheet(group, page);
        sheet.SetColumnWidth(2, 175);
    }
    char folder[] = "/tmp/ostrel-widths-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/widths.wf1";
    ASSERT_TRUE(SaveWorkfile(book, path, nullptr, false)) << ErrorCode();
    workbook* opened = OpenWorkfile(path);
    ASSERT_NE(opened, nullptr) << ErrorCode();
    auto* back = dynamic_cast<series_list*>(opened->PageAt(0)->FindObject("G", 0, false));
    ASSERT_NE(back, nullptr);
    // The opened page becomes the current one for the second sheet, in place of the page of the
    // first book, which is still open.
    CurrentPageScope reopened(opened->PageAt(0));
    GroupSpreadSheet sheet(back, opened->PageAt(0));
    EXPECT_EQ(sheet.GetColumnWidth(2), 175);
    // Column 1 was never set and still reads 120, so the 175 was saved for column 2 alone and not
    // for the whole sheet.
    EXPECT_EQ(sheet.GetColumnWidth(1), 120);
    unlink(path.c_str());
    rmdir(folder);
}

}  // namespace
