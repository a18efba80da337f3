// The workfile structure dialog as PAGESTRUCT without arguments runs it:
// the page's structure filled in, the controls that follow the choices,
// the kinds applied, and an error shown with the dialog reopened as left.
#include "ui/workfile/structure_dialog.h"

#include "data/series/series.h"
#include "../ui_fixture.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/restructure/page_restructure.h"

namespace uitest {
namespace {

class StructureDialogTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        MakeCommandWindow();
        RegisterStructureDialogWithTheKit();
    }
    static workfile* Page() { return ActivePageOf(GetCurrentWorkfile()); }
    static series* Column(const char* name, const std::vector<double>& values) {
        auto* made = new series(kSeriesStored);
        for (size_t i = 0; i < values.size(); ++i) made->SetValue(static_cast<int>(i), values[i]);
        EXPECT_EQ(made->Rename(name, 1, 1), 1);
        return made;
    }
    // An annual panel of firms 1 and 2 over 2001 and 2002 (day numbers of
    // 1 January; Python 3: date(y, 1, 1).toordinal() - 1).
    void MakePanel() {
        CreatePage(nullptr, kFrequencyUndated, "1", "4", 1, nullptr, nullptr);
        Column("FIRM", {1, 1, 2, 2});
        Column("YEAR", {730485, 730850, 730485, 730850});
        IdentifierRequest request;
        request.crossText = "FIRM";
        request.dateText = "YEAR";
        request.frequency = kFrequencyAnnual;
        ASSERT_EQ(SetIdentifierStructure(nullptr, request), 1) << ErrorCode();
    }
    // A control as the dialog left it: its last change, else as first shown.
    static DialogControl Final(const ShownDialog& shown, int id) {
        for (auto change = shown.changes.rbegin(); change != shown.changes.rend(); ++change)
            if (change->id == id) return change->control;
        for (const DialogControl& control : shown.pages.front().controls)
            if (control.id == id) return control;
        return DialogControl();
    }
};

TEST_F(StructureDialogTest, ADatedPanelOpensAsOne) {
    MakePanel();
    driver.Answer("WF_STRUCT_COMB", kIdCancel);
    EXPECT_EQ(EditStructureDialog(), 0);
    const ShownDialog& shown = driver.Transcript().back();
    EXPECT_EQ(shown.caption, "Workfile structure");
    EXPECT_EQ(Final(shown, 6001).value, 3);
    EXPECT_EQ(shown.TextOf(6046), "YEAR");
    EXPECT_EQ(shown.TextOf(6008), "FIRM ");
    EXPECT_EQ(Final(shown, 6017).value, 1);
    EXPECT_TRUE(Final(shown, 6046).visible);
    EXPECT_FALSE(Final(shown, 6037).visible);
}

TEST_F(StructureDialogTest, ControlsFollowTheChoices) {
    MakePanel();
    struct Case {
        const char* name;
        std::vector<ControlInput> inputs;
        int id;
        bool enabled;
        int value;
        const char* text;
    };
    const Case cases[] = {
        {"regular dates lock balancing between", {ControlInput::Value(6023, 1)}, 6017, false, 1, nullptr},
        {"and unlock it again", {ControlInput::Value(6023, 1), ControlInput::Value(6023, 0)}, 6017, true, 1,
         nullptr},
        {"a relative start", {ControlInput::Text(6015, "@FIRST-2")}, 6018, true, 0, "Balance starts"},
        {"an absolute start", {ControlInput::Text(6015, "2001")}, 6018, true, 0, "Pad obs to start date"},
        {"a relative end", {ControlInput::Text(6016, "@LAST")}, 6019, true, 0, "Balance ends"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.Answer("WF_STRUCT_COMB", kIdCancel, c.inputs);
        EXPECT_EQ(EditStructureDialog(), 0);
        const DialogControl control = Final(driver.Transcript().back(), c.id);
        EXPECT_EQ(control.enabled, c.enabled);
        if (c.text) {
            EXPECT_EQ(control.text, c.text);
        } else {
            EXPECT_EQ(control.value, c.value);
        }
    }
}

TEST_F(StructureDialogTest, AnotherFrequencyClearsTheStartAndTheOwnOneRestoresIt) {
    CreatePage(nullptr, kFrequencyAnnual, "1990", "1999", 1, nullptr, nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    driver.Answer("WF_STRUCT_COMB", kIdCancel, {ControlInput::Value(6029, 2)});
    EditStructureDialog();
    EXPECT_EQ(Final(driver.Transcript().back(), 6031).text, "");
    EXPECT_EQ(Final(driver.Transcript().back(), 6033).text, "@last");
    driver.Answer("WF_STRUCT_COMB", kIdCancel, {ControlInput::Value(6029, 2), ControlInput::Value(6029, 0)});
    EditStructureDialog();
    EXPECT_EQ(Final(driver.Transcript().back(), 6031).text, "1990");
    EXPECT_EQ(Final(driver.Transcript().back(), 6033).text, "1999");
    // OK on quarterly from 1990Q1 makes the page quarterly.
    driver.Answer("WF_STRUCT_COMB", kIdOk,
                  {ControlInput::Value(6029, 2), ControlInput::Text(6031, "1990Q1"), ControlInput::Text(6033, "1991Q4")});
    driver.Answer("MSG_QUESTION_YN", kIdYes);  // the range loses two quarters
    ASSERT_EQ(EditStructureDialog(), 1) << ErrorCode();
    EXPECT_EQ(Page()->GetFrequency(), kFrequencyQuarterly);
    EXPECT_EQ(Page()->obsCount, 8);
}

TEST_F(StructureDialogTest, AnUndatedCountKeepsOrChangesTheSize) {
    CreatePage(nullptr, kFrequencyAnnual, "1990", "1999", 1, nullptr, nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    driver.Answer("WF_STRUCT_COMB", kIdOk, {ControlInput::Value(6001, 0), ControlInput::Text(6037, "10")});
    ASSERT_EQ(EditStructureDialog(), 1) << ErrorCode();
    EXPECT_TRUE(Page()->structure->IsUnstructured());
    EXPECT_EQ(Page()->obsCount, 10);
    driver.Answer("WF_STRUCT_COMB", kIdOk, {ControlInput::Text(6037, "12")});
    driver.Answer("MSG_QUESTION_YN", kIdYes);  // two observations more
    ASSERT_EQ(EditStructureDialog(), 1) << ErrorCode();
    EXPECT_EQ(Page()->obsCount, 12);
    EXPECT_EQ(Page()->GetFrequency(), kFrequencyUndated);
}

TEST_F(StructureDialogTest, ADatedPanelFromItsSeries) {
    CreatePage(nullptr, kFrequencyUndated, "1", "4", 1, nullptr, nullptr);
    Column("FIRM", {2, 1, 2, 1});
    Column("YEAR", {730485, 730850, 730850, 730485});
    driver.Answer("WF_STRUCT_COMB", kIdOk,
                  {ControlInput::Value(6001, 3), ControlInput::Value(6035, 1), ControlInput::Text(6046, "year"),
                   ControlInput::Text(6008, "firm")});
    ASSERT_EQ(EditStructureDialog(), 1) << ErrorCode();
    const WFStructure& s = *Page()->structure;
    EXPECT_TRUE(s.hasIds);
    EXPECT_TRUE(s.datedById);
    EXPECT_EQ(s.ids->crossCount, 2);
    EXPECT_EQ(Page()->GetFrequency(), kFrequencyAnnual);
}

TEST_F(StructureDialogTest, AnErrorIsShownAndTheDialogReopensAsLeft) {
    CreatePage(nullptr, kFrequencyUndated, "1", "4", 1, nullptr, nullptr);
    Column("FIRM", {1, 1, 2, 2});
    // A dated panel without its date series: error 1045, then the same
    // dialog again with what was typed; Cancel leaves the page.
    driver.Answer("WF_STRUCT_COMB", kIdOk, {ControlInput::Value(6001, 3), ControlInput::Text(6008, "firm")});
    driver.Answer("WF_STRUCT_COMB", kIdCancel);
    EXPECT_EQ(EditStructureDialog(), 0);
    ASSERT_GE(driver.Transcript().size(), 2u);
    const ShownDialog& again = driver.Transcript().back();
    EXPECT_EQ(again.templateName, "WF_STRUCT_COMB");
    EXPECT_EQ(Final(again, 6001).value, 3);
    EXPECT_EQ(again.TextOf(6008), "firm");
    EXPECT_FALSE(Page()->structure->hasIds);
}

}  // namespace
}  // namespace uitest
