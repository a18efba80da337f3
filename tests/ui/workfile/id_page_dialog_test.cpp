// The dialog of a page made from identifier series, as PAGECREATE typed in
// the command window runs it: the current page's identifiers filled in,
// the fields each method reads (a field it does not read cannot be typed
// into), the request it ends with carried out, and Cancel changing nothing.
#include <string>

#include "core/objects/current_page.h"
#include "../typed_session.h"
#include "workfile/pages/workbook.h"

namespace {

constexpr int kMethodList = 6170;
constexpr int kDateIdEdit = 6171, kIdEdit = 6172, kCrossIdEdit = 6173;
constexpr int kPagesEdit = 6174, kCrossPageEdit = 6175;
constexpr int kStartEdit = 6176, kEndEdit = 6177, kFrequencyList = 6178;
constexpr int kIdLabel = 6181, kPagesLabel = 6184;

class IdPageDialogTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        for (const char* line : {"wfcreate(wf=ids, page=firms) u 3", "alpha firm = \"f\" + @str(@obsnum)",
                                 "pagecreate(page=years) u 4", "series year = 2000 + @obsnum"})
            ASSERT_EQ(Type(line), "") << line;
        frontend.ClearTranscript();
    }
    static int PageCount() { return GetCurrentWorkbook()->PageCount(); }
    static int Observations() { return ActivePageOf(GetCurrentWorkfile())->obsCount; }
};

TEST_F(IdPageDialogTest, ACrossOfTwoPagesAsTheDialogLeavesIt) {
    // 3 firms by 4 years: pd.MultiIndex.from_product([firms, years]) has 12 rows.
    frontend.Answer("WF_INDEX_CREATE", kIdOk,
                    {ControlInput::Value(kMethodList, 3), ControlInput::Text(kIdEdit, "firm"),
                     ControlInput::Text(kPagesEdit, "firms"), ControlInput::Text(kCrossIdEdit, "year"),
                     ControlInput::Text(kCrossPageEdit, "years")});
    ASSERT_EQ(Type("pagecreate(id, page=panel)"), "");
    EXPECT_EQ(PageCount(), 3);
    EXPECT_EQ(Observations(), 12);
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    const ShownDialog& shown = frontend.Transcript()[0];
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
    ASSERT_EQ(Type("pageselect firms"), "");
    frontend.Answer("WF_INDEX_CREATE", kIdOk,
                    {ControlInput::Value(kMethodList, 5), ControlInput::Text(kIdEdit, "firm"),
                     ControlInput::Value(kFrequencyList, 2), ControlInput::Text(kStartEdit, "2000q1"),
                     ControlInput::Text(kEndEdit, "2000q4")});
    ASSERT_EQ(Type("pagecreate(id)"), "");
    EXPECT_EQ(Observations(), 12);
}

TEST_F(IdPageDialogTest, FieldsAMethodDoesNotReadAreClosedAndCancelChangesNothing) {
    // The cross of two series reads no date identifier, the unique values
    // no date range: typing there ends the dialog unanswered.
    frontend.Answer("WF_INDEX_CREATE", kIdOk,
                    {ControlInput::Value(kMethodList, 3), ControlInput::Text(kDateIdEdit, "year")});
    frontend.Answer("WF_INDEX_CREATE", kIdOk,
                    {ControlInput::Value(kMethodList, 0), ControlInput::Text(kStartEdit, "2000")});
    frontend.Answer("WF_INDEX_CREATE", kIdCancel, {ControlInput::Text(kIdEdit, "year")});
    for (int i = 0; i < 3; ++i) Type("pagecreate(id)");
    int dialogs = 0;
    for (const ShownDialog& shown : frontend.Transcript()) {
        if (shown.templateName != "WF_INDEX_CREATE") continue;
        ++dialogs;
        EXPECT_EQ(shown.endCode, kIdCancel);
    }
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(PageCount(), 2);
}

TEST_F(IdPageDialogTest, ThePagesOwnIdentifiersAreFilledIn) {
    // Typed in full, the request is shown before it is carried out.
    frontend.Answer("WF_INDEX_CREATE", kIdOk);
    ASSERT_EQ(Type("pagecreate(idcross, page=panel) firm year @srcpage firms years"), "");
    ASSERT_EQ(Observations(), 12);
    frontend.ClearTranscript();
    frontend.Answer("WF_INDEX_CREATE", kIdCancel);
    Type("pagecreate(id)");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    EXPECT_EQ(frontend.Transcript()[0].TextOf(kIdEdit), "FIRM YEAR");
}

}  // namespace
