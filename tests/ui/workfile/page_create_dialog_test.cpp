// The workfile creation dialog as page creation runs it: the kinds of page,
// Cancel, a failed creation that asks again, and a new page of a workfile
// prefilled from the current page.
#include "ui/workfile/page_create_dialog.h"

#include "../ui_fixture.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/wf_structure.h"

namespace uitest {
namespace {

class PageCreateDialogTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        MakeCommandWindow();
        RegisterPageCreationDialogWithTheKit();
    }
    static workfile* Made() { return ActivePageOf(GetCurrentWorkfile()); }
};

TEST_F(PageCreateDialogTest, EachKindBuildsItsPage) {
    struct Case {
        std::vector<ControlInput> inputs;
        int frequency;
        int count;
        const char* first;
        bool fromCount;
    };
    const Case cases[] = {
        {{ControlInput::Value(6001, 1), ControlInput::Value(6029, 2), ControlInput::Text(6031, "1990Q1"),
          ControlInput::Text(6033, "1991Q4"), ControlInput::Text(1268, "QP")},
         kFrequencyQuarterly, 8, "1990Q1", false},
        {{ControlInput::Value(6001, 0), ControlInput::Text(6037, "25")}, kFrequencyUndated, 25, "1", true},
        {{ControlInput::Value(6001, 2), ControlInput::Value(6029, 0), ControlInput::Text(6031, "2001"),
          ControlInput::Text(6033, "2004"), ControlInput::Text(6040, "3")},
         kFrequencyAnnual, 12, "1 - 2001", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        driver.Answer("WF_STRUCT_CREATE", kIdOk, c.inputs);
        ASSERT_EQ(CreateWorkfileCommand(nullptr, "", nullptr, nullptr), 1) << ErrorCode();
        workfile* page = Made();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetFrequency(), c.frequency);
        EXPECT_EQ(page->ObservationCount(), c.count);
        EXPECT_EQ(page->FormatObsLabel(0), c.first);
        EXPECT_EQ(page->structure->madeFromCount, c.fromCount ? 1 : 0);
    }
}

TEST_F(PageCreateDialogTest, CancelIsSilentAndAFailureAsksAgain) {
    driver.Answer("WF_STRUCT_CREATE", kIdCancel);
    EXPECT_EQ(CreateWorkfileCommand(nullptr, "", nullptr, nullptr), 0);
    EXPECT_EQ(ErrorCode(), kErrorSilent);
    EXPECT_EQ(OpenWorkbookCount(), 0);
    ClearError();
    // The end before the start is shown, and the dialog opens again over
    // what was typed.
    driver.Answer("WF_STRUCT_CREATE", kIdOk,
                  {ControlInput::Value(6001, 1), ControlInput::Value(6029, 0), ControlInput::Text(6031, "2000"),
                   ControlInput::Text(6033, "1990")});
    driver.Answer("WF_STRUCT_CREATE", kIdOk, {ControlInput::Text(6033, "2010")});
    EXPECT_EQ(CreateWorkfileCommand(nullptr, "", nullptr, nullptr), 1) << ErrorCode();
    EXPECT_EQ(Made()->ObservationCount(), 11);
    ASSERT_GE(driver.Transcript().size(), 3u);
    const ShownDialog& again = driver.Transcript().back();
    EXPECT_EQ(again.templateName, "WF_STRUCT_CREATE");
    EXPECT_EQ(again.TextOf(6031), "2000");
    EXPECT_EQ(again.TextOf(6033), "1990");
    // In a program nothing is asked.
    State().programRunning = true;
    EXPECT_EQ(CreateWorkfileCommand(nullptr, "", nullptr, nullptr), 0);
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
    ClearError();
}

TEST_F(PageCreateDialogTest, ANewPageStartsFromTheCurrentPage) {
    CreatePage(nullptr, kFrequencyMonthly, "1995M01", "1996M06", 1, nullptr, "MACRO");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* book = static_cast<workbook*>(GetCurrentWorkfile());
    driver.Answer("WF_STRUCT_CREATE", kIdOk, {ControlInput::Text(1268, "SECOND")});
    ASSERT_EQ(CreateWorkfileCommand(book, "", nullptr, nullptr), 1) << ErrorCode();
    const ShownDialog& shown = driver.Transcript().back();
    EXPECT_EQ(shown.TextOf(6031), "1995M01");
    EXPECT_EQ(shown.TextOf(6033), "1996M06");
    EXPECT_EQ(shown.TextOf(1269), "MACRO");
    ASSERT_EQ(book->PageCount(), 2);
    workfile* second = book->ActivePage();
    EXPECT_STREQ(second->GetNameChars(), "SECOND");
    EXPECT_EQ(second->GetFrequency(), kFrequencyMonthly);
    EXPECT_EQ(second->ObservationCount(), 18);
}

}  // namespace
}  // namespace uitest
