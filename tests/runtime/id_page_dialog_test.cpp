// The dialog of a page made from identifier series, as PAGECREATE typed in
// the command window runs it: the current page's identifiers filled in,
// the fields each method reads (a field it does not read cannot be typed
// into), the request it ends with carried out, and Cancel changing nothing.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "command/program/program_executor.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "support/scoped_home.h"
#include "ui/dialog.h"
#include "ui/frontend.h"
#include "ui/ostrel_startup.h"
#include "workfile/pages/workbook.h"

namespace {

ScriptedFrontend& Driver() { return dynamic_cast<ScriptedFrontend&>(CurrentFrontend()); }

constexpr int kMethodList = 6170;
constexpr int kDateIdEdit = 6171, kIdEdit = 6172, kCrossIdEdit = 6173;
constexpr int kPagesEdit = 6174, kCrossPageEdit = 6175;
constexpr int kStartEdit = 6176, kEndEdit = 6177, kFrequencyList = 6178;
constexpr int kIdLabel = 6181, kPagesLabel = 6184;

class IdPageDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartOstrel(OstrelStartOptions{});
        ClearError();
        Run({"wfcreate(wf=ids, page=firms) u 3", "alpha firm = \"f\" + @str(@obsnum)", "pagecreate(page=years) u 4",
             "series year = 2000 + @obsnum"});
        Driver().ClearTranscript();
    }
    void TearDown() override {
        ExecuteCommandWindowLine(vstring("wfclose"));
        ClearError();
    }
    static void Run(std::initializer_list<const char*> lines) {
        for (const char* line : lines) {
            ExecuteCommandWindowLine(vstring(line));
            ASSERT_FALSE(ErrorPending()) << line << " " << ErrorCode();
        }
    }
    static int PageCount() { return GetCurrentWorkbook()->PageCount(); }
    static int Observations() { return ActivePageOf(GetCurrentWorkfile())->obsCount; }
    ScopedHome home;
};

TEST_F(IdPageDialogTest, ACrossOfTwoPagesAsTheDialogLeavesIt) {
    // 3 firms by 4 years: pd.MultiIndex.from_product([firms, years]) has 12 rows.
    Driver().Answer("WF_INDEX_CREATE", kIdOk,
                    {ControlInput::Value(kMethodList, 3), ControlInput::Text(kIdEdit, "firm"),
                     ControlInput::Text(kPagesEdit, "firms"), ControlInput::Text(kCrossIdEdit, "year"),
                     ControlInput::Text(kCrossPageEdit, "years")});
    ExecuteCommandWindowLine(vstring("pagecreate(id, page=panel)"));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(PageCount(), 3);
    EXPECT_EQ(Observations(), 12);
    ASSERT_EQ(Driver().Transcript().size(), 1u);
    const ShownDialog& shown = Driver().Transcript()[0];
    // The relabelled fields of the cross.
    std::string idLabel, pagesLabel;
    for (const ShownDialog::Change& change : shown.changes) {
        if (change.id == kIdLabel) idLabel = change.control.text;
        if (change.id == kPagesLabel) pagesLabel = change.control.text;
    }
    EXPECT_EQ(idLabel, "ID1 series:");
    EXPECT_EQ(pagesLabel, "ID1 page:");
}

TEST_F(IdPageDialogTest, ARangeCrossReadsItsFrequencyAndDates) {
    // 3 firms by the quarters 2000Q1 ... 2000Q4: 12 observations.
    Run({"pageselect firms"});
    Driver().Answer("WF_INDEX_CREATE", kIdOk,
                    {ControlInput::Value(kMethodList, 5), ControlInput::Text(kIdEdit, "firm"),
                     ControlInput::Value(kFrequencyList, 2), ControlInput::Text(kStartEdit, "2000q1"),
                     ControlInput::Text(kEndEdit, "2000q4")});
    ExecuteCommandWindowLine(vstring("pagecreate(id)"));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(Observations(), 12);
}

TEST_F(IdPageDialogTest, FieldsAMethodDoesNotReadAreClosedAndCancelChangesNothing) {
    // The cross of two series reads no date identifier, the unique values
    // no date range: typing there ends the dialog unanswered.
    Driver().Answer("WF_INDEX_CREATE", kIdOk,
                    {ControlInput::Value(kMethodList, 3), ControlInput::Text(kDateIdEdit, "year")});
    Driver().Answer("WF_INDEX_CREATE", kIdOk,
                    {ControlInput::Value(kMethodList, 0), ControlInput::Text(kStartEdit, "2000")});
    Driver().Answer("WF_INDEX_CREATE", kIdCancel, {ControlInput::Text(kIdEdit, "year")});
    for (int i = 0; i < 3; ++i) {
        ExecuteCommandWindowLine(vstring("pagecreate(id)"));
        ClearError();
    }
    int dialogs = 0;
    for (const ShownDialog& shown : Driver().Transcript()) {
        if (shown.templateName != "WF_INDEX_CREATE") continue;  // the errors shown
        ++dialogs;
        EXPECT_EQ(shown.endCode, kIdCancel);
    }
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(PageCount(), 2);
}

TEST_F(IdPageDialogTest, ThePagesOwnIdentifiersAreFilledIn) {
    // Typed in full, the request is shown before it is carried out.
    Driver().Answer("WF_INDEX_CREATE", kIdOk);
    Run({"pagecreate(idcross, page=panel) firm year @srcpage firms years"});
    ASSERT_EQ(Observations(), 12);
    Driver().ClearTranscript();
    Driver().Answer("WF_INDEX_CREATE", kIdCancel);
    ExecuteCommandWindowLine(vstring("pagecreate(id)"));
    ASSERT_EQ(Driver().Transcript().size(), 1u);
    EXPECT_EQ(Driver().Transcript()[0].TextOf(kIdEdit), "FIRM YEAR");
}

}  // namespace
