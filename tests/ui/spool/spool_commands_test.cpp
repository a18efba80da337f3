// The spool window's commands and dialogs: renaming with its prompts and
// the untitled counter, spool properties, display modes, the refusals on
// nested spools, comments, appending objects, extracting, hiding and
// showing by kind, show/hide of one member, and printing into PDF files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command/command_output_access.h"
#include "core/numbers/data_text_access.h"
#include "core/objects/class_info.h"
#include "core/objects/object_label.h"
#include "core/objects/text_object.h"
#include "core/objects/view_services.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/series/table_view_access.h"
#include "matrix/objects/matrix_services.h"
#include "output/output_startup.h"
#include "output/spool/print_manager.h"
#include "output/table/dense_table.h"
#include "spool_window_fixture.h"
#include "support/scoped_home.h"
#include "support/scoped_hook.h"
#include "ui/kit/button_bar.h"
#include "ui/kit/font_dialog.h"
#include "ui/kit/nob_window.h"
#include "ui/print/print_settings.h"
#include "ui/print/print_views.h"
#include "ui/table/table_pane.h"
#include "ui/table/table_section.h"
#include "ui/table/table_window.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/restructure/workbook_statistics_access.h"

namespace spooltest {
namespace {

// The tests share one pattern. Dialog answers are queued on the driver before a command is sent,
// because the dialogs run inside that command and take their answers in the order queued.
// Afterwards the transcript tells what each dialog showed, the pending count tells how many
// answers were left, and the notices tell which error reached the user.
class SpoolCommandsTest : public SpoolWindowTest {
protected:
    // The order matters: the base class tears down first, while the hooks of any started layers
    // are still registered, and only then does the reset put the earlier hooks back.
    void TearDown() override {
        // The print options are one object shared by the whole process, and several tests write
        // into it, so the defaults are restored here for the tests that follow.
        TheSpoolPrintOptions() = SpoolPrintOptions{};
        SpoolWindowTest::TearDown();
        startedLayers_.reset();
    }
    // Starts the data and output layers, whose FREEZE makes the copies a
    // spool takes in, for this test only: the hooks of theirs that other
    // tests read (PRINT's road, the label view, the table views) are
    // registered again as they were when the test ends.
    void StartDataAndOutput() {
        // This has to come before the two start calls. Each guard notes the hook in force when it
        // is built; built later, it would note the layers' own hooks and leave them registered for
        // other tests.
        startedLayers_.emplace();
        StartData();
        StartOutput();
    }
    // Each guard registers again the very hook it reads from the getter, so building the struct
    // changes nothing. Its use lies in the destructors, which undo whatever the layers register in
    // between.
    struct StartedLayers {
        ScopedHook<RegisterCommandOutputAccess, GetCommandOutputAccess> commandOutput{GetCommandOutputAccess()};
        ScopedHook<RegisterViewServicesAccess, GetViewServicesAccess> viewServices{GetViewServicesAccess()};
        ScopedHook<RegisterTableViewAccess, GetTableViewAccess> tableViews{GetTableViewAccess()};
        ScopedHook<RegisterWorkbookStatistics, GetWorkbookStatistics> statistics{GetWorkbookStatistics()};
        ScopedHook<RegisterDataTextAccess, GetDataTextAccess> texts{GetDataTextAccess()};
        ScopedHook<RegisterMatrixObjectServices, GetMatrixObjectServices> matrices{GetMatrixObjectServices()};
    };
    // Stays empty in tests that do not start the layers; the reset in TearDown then does nothing.
    std::optional<StartedLayers> startedLayers_;
    // Makes the member current as a click on it would.
    void Select(SpoolViewObject* spool, int index) {
        // The selection lives in two places: the spool marks the member, and the view keeps a
        // record of its current item. Both are set so that they agree. The view pointer must
        // already be set, so a window has to be open before this is called.
        spool->SelectMember(index, false, false);
        view->FillOwnItem(spool, index);
    }
    // Copies the remarks into plain strings so that a test can compare the whole list at once. The
    // loop tests the label pointer first, so a member without a label gives an empty list.
    std::vector<std::string> Remarks(viewObject* member) {
        std::vector<std::string> lines;
        ObjectLabel* label = member->GetLabel(0);
        for (int i = 0; label && i < label->remarks.Count(); ++i) lines.push_back(label->remarks.Get(i).c_str());
        return lines;
    }
};

TEST_F(SpoolCommandsTest, RenameAsksAgainForTakenAndIllegalNames) {
    SpoolViewObject* spool = MakeSpool(7);
    // Members count from 0 and untitled names from 01, so index 6 holds UNTITLED07, the highest
    // number in use. That is why the counter can step back once this member gets a name of its
    // own.
    ASSERT_STREQ(spool->GetMember(6)->GetNameChars(), "UNTITLED07");
    ASSERT_EQ(spool->GetUntitledCounter(), 7);
    Open(spool);
    Select(spool, 6);
    // One command uses up all three answers: each of the first two names is refused and brings the
    // dialog back. The comparison ignores case, so "untitled01" clashes with the member
    // UNTITLED01.
    driver.Answer("SPOOL_NAME", kIdOk, {ControlInput::Text(kNameObject, "untitled01")});
    driver.Answer("SPOOL_NAME", kIdOk, {ControlInput::Text(kNameObject, "1bad")});
    driver.Answer("SPOOL_NAME", kIdOk, {ControlInput::Text(kNameObject, "good"), ControlInput::Text(kNameDisplay, "Good one")});
    ASSERT_TRUE(window->OnCommand(kSpoolCommandName));
    const auto& shown = driver.Transcript();
    ASSERT_EQ(shown.size(), 3u);
    // A prompt speaks of the answer before it: the first is the plain question, the second rejects
    // answer one and the third rejects answer two. The rejected names are quoted in upper case,
    // the form in which names are stored.
    EXPECT_EQ(shown[0].TextOf(kNamePrompt), "Enter new object names:");
    EXPECT_EQ(shown[1].TextOf(kNamePrompt), "\"UNTITLED01\" already exists. Please choose another name.");
    EXPECT_EQ(shown[2].TextOf(kNamePrompt), "\"1BAD\" is an illegal or reserved name. Please choose another name.");
    EXPECT_STREQ(spool->GetMember(6)->GetNameChars(), "GOOD");
    EXPECT_STREQ(spool->GetMember(6)->GetDisplayNameField().c_str(), "Good one");
    // Giving up UNTITLED07 lowers the counter from 7 to 6, so the number is free for the next
    // untitled member.
    EXPECT_EQ(spool->GetUntitledCounter(), 6);
}

TEST_F(SpoolCommandsTest, TypedNamesThatClashAskInTheNameDialogs) {
    // Registered by hand, since this test calls the spool's own procedures directly and opens no
    // window.
    RegisterSpoolWindowServices();
    SpoolViewObject* spool = MakeSpool(3);  // UNTITLED01 to UNTITLED03
    // NAME: a taken name, then an illegal one, then Cancel leaves the name.
    driver.Answer("SPOOL_NAME", kIdOk, {ControlInput::Text(kNameObject, "9x")});
    driver.Answer("SPOOL_NAME", kIdCancel, {});
    // The clash is in the typed command itself, so the first dialog already opens with the
    // "already exists" prompt. The answer "9x" is refused in turn, and Cancel ends the second
    // dialog: two dialogs for two answers.
    EXPECT_FALSE(spool->ProcName(vstring("untitled03 untitled01")));
    // Cancelling makes the procedure return false but raises no error, so a caller must look at
    // the return value to learn that nothing was renamed.
    EXPECT_FALSE(ErrorPending());
    ASSERT_EQ(driver.Transcript().size(), 2u);
    EXPECT_EQ(driver.Transcript()[0].TextOf(kNamePrompt), "\"UNTITLED01\" already exists. Please choose another name.");
    EXPECT_EQ(driver.Transcript()[1].TextOf(kNamePrompt), "\"9X\" is an illegal or reserved name. Please choose another name.");
    EXPECT_STREQ(spool->GetMember(2)->GetNameChars(), "UNTITLED03");
    // One answer is enough here: the taken name opens the dialog, and "last" is free and legal.
    // The display name typed beside it is stored in the same step and keeps its case.
    driver.Answer("SPOOL_NAME", kIdOk, {ControlInput::Text(kNameObject, "last"), ControlInput::Text(kNameDisplay, "The last")});
    EXPECT_TRUE(spool->ProcName(vstring("untitled03 untitled02")));
    EXPECT_STREQ(spool->GetMember(2)->GetNameChars(), "LAST");
    EXPECT_STREQ(spool->GetMember(2)->GetDisplayNameField().c_str(), "The last");

    // MOVE into a nested spool that holds the name: the duplicate-name
    // dialog proposes a free one; Cancel moves nothing, OK moves under the
    // name chosen.
    auto* nested = new SpoolViewObject();
    // Untitled numbers are counted per spool, so this first member of the nested spool gets the
    // same name as the outer spool's first member. That sets up the clash for the move below.
    nested->InsertMember(new FakeView(kTypeTable, 100, 50), -1, -1, false, true, nullptr);  // UNTITLED01
    spool->InsertMember(nested, -1, -1, false, true, nullptr);
    driver.Answer("MSG_QUESTION_YN", kIdYes);  // the move question
    driver.Answer("SPOOL_DUPLICATENAME", kIdCancel, {});
    // The call is made on the spool that receives: it takes member 0 out of the outer spool, and
    // -1 puts it at the end.
    EXPECT_FALSE(nested->MoveMember(0, spool, -1));
    // The outer spool holds its three members and the nested spool, hence 4. A cancelled move must
    // leave both counts as they were, with the member neither lost nor doubled.
    EXPECT_EQ(spool->GetMemberCount(), 4);
    EXPECT_EQ(nested->GetMemberCount(), 1);
    const auto& asked = driver.Transcript().back();
    EXPECT_EQ(asked.TextOf(kNamePrompt), "Object of name 'UNTITLED01' already exists.  Please select a distinct object "
                                         "name. (Note: Display names do not have to be unique.)");
    // The proposal follows the member-name rule: the taken name and 01.
    EXPECT_EQ(asked.TextOf(kNameObject), "UNTITLED0101");
    // The first attempt used up both of its answers, and a new attempt asks everything again, so
    // the question and the name dialog are both queued once more.
    driver.Answer("MSG_QUESTION_YN", kIdYes);
    driver.Answer("SPOOL_DUPLICATENAME", kIdOk, {ControlInput::Text(kNameObject, "moved")});
    EXPECT_TRUE(nested->MoveMember(0, spool, -1));
    // After the move the counts go from 1 to 2 in the nested spool and from 4 to 3 in the outer
    // one, and the newcomer stands last, at index 1.
    ASSERT_EQ(nested->GetMemberCount(), 2);
    EXPECT_STREQ(nested->GetMember(1)->GetNameChars(), "MOVED");
    EXPECT_EQ(spool->GetMemberCount(), 3);
}

TEST_F(SpoolCommandsTest, TheBarHoldsTheSpoolButtonsAndAZoomBoxOverTheView) {
    SpoolViewObject* spool = MakeSpool(3);
    // The window is built here without the Open helper, so the fixture's view pointer has to be
    // set from it; Select, used further down, works through that pointer.
    window = new SpoolWindow(spool, nullptr);
    ASSERT_TRUE(window->CreateAt(MakeRect(0, 0, 900, 600)));
    view = window->View();
    ASSERT_NE(view, nullptr);
    std::vector<int> ids;
    std::vector<std::string> captions;
    for (const auto& control : window->BarControls()) {
        ids.push_back(control->id);
        captions.push_back(control->caption);
    }
    // The two lists belong together by position: 471 is "View", 9001 is "TransformXXXx" and 6659
    // is "DisplayName+/-". A button added, dropped or moved has to be changed in both at the same
    // place.
    EXPECT_EQ(ids, (std::vector<int>{471, 1236, 274, 486, 229, 472, 418, 9001, 301, 298, 299, 300, 6659}));
    EXPECT_EQ(captions, (std::vector<std::string>{"View", "Proc", "Object", "Properties", "Print", "Name", "Freeze",
                                                  "TransformXXXx", "Tree+/-", "Borders+/-", "Names+/-",
                                                  "Comments+/-", "DisplayName+/-"}));
    BarCombo* box = window->ZoomBox();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->Entries()[static_cast<size_t>(box->Selection())], "100%");
    // Choosing 200% zooms the spool; the box reads the doubled display
    // ratio back.
    box->OnSelectionChange(0);
    EXPECT_DOUBLE_EQ(spool->GetZoom(), 2);
    EXPECT_DOUBLE_EQ(spool->GetWidthRatio(), 2);
    // Fill works out the selected entry afresh from the spool, so the check after it proves that
    // the zoom was stored there and was not merely left selected in the box.
    box->Fill();
    EXPECT_EQ(box->Entries()[static_cast<size_t>(box->Selection())], "200%");
    // While a member is open the box takes no choice.
    Select(spool, 0);
    // EditCurrent opens the member that is current, which is why Select has to come first.
    view->EditCurrent();
    box = window->ZoomBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->enabled);
    // The handler is called directly, past the disabled state of the control, so it has to refuse
    // by itself. The zoom stays at the 2 set earlier.
    box->OnSelectionChange(6);
    EXPECT_DOUBLE_EQ(spool->GetZoom(), 2);
    // The edit band's strip, right of the zoom box, repaints.
    const int b = window->BarHeight();
    ASSERT_GT(b, 0);
    // The strip starts 50 pixels from the left, directly below the first bar height, and is one
    // pixel taller than the bar. With a bar of 30 it runs from 30 to 61.
    EXPECT_EQ(view->EditBandArea(), (UiRect{50, b, window->Placement().Width(), 2 * b + 1}));
    // Close ends the editing of the member and leaves the window open. The zoom box takes choices
    // again, and the strip shrinks to an empty rectangle.
    ASSERT_TRUE(window->OnCommand(kSpoolCommandClose));
    EXPECT_TRUE(window->ZoomBox()->enabled);
    EXPECT_EQ(view->EditBandArea(), UiRect{});
}

// Showing the open spool again (SHOW, a view chosen) gives its window a new
// pane: the zoom box acts on that one, also when a procedure typed next
// (TABLEMODE, WIDTH) rebuilds the window and the box is filled again.
TEST_F(SpoolCommandsTest, TheZoomBoxFollowsThePaneOfANewView) {
    SpoolViewObject* spool = MakeSpool(3);
    window = new SpoolWindow(spool, nullptr);
    ASSERT_TRUE(window->CreateAt(MakeRect(0, 0, 900, 600)));
    // ShowView replaces the pane, so from here on the test asks the window for its view each time.
    // A pointer kept from before this call would belong to the earlier pane.
    window->ShowView(spool, 0);
    ASSERT_NE(window->View(), nullptr);
    // The zoom is set on the new pane itself. If the box were still tied to the old one, it would
    // not read 50% after the rebuild.
    window->View()->SetZoom(0.5);
    spool->RebuildWindow();
    BarCombo* box = window->ZoomBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Entries()[static_cast<size_t>(box->Selection())], "50%");
    // The first entry is 200%. The choice has to arrive both in the new pane and in the spool, so
    // both are read back.
    box->OnSelectionChange(0);
    EXPECT_DOUBLE_EQ(window->View()->GetZoom(), 2);
    EXPECT_DOUBLE_EQ(spool->GetZoom(), 2);
}

TEST_F(SpoolCommandsTest, SpoolPropertiesValidateSpacingAndMargins) {
    // Inches are typed and tenths are stored: "5" gives 50. An unchanged field keeps its starting
    // value of 2. In the third row the spacing fails first, so the margin stays 2 although "0" is
    // valid. In the fourth the spacing is already stored as 10 when the margin fails.
    struct Case {
        const char* spacing;
        const char* margin;
        const char* error;
        int spacingTenths;
        int marginTenths;
    } cases[] = {
        {"5", "0", "", 50, 0},
        {"0.25", "5", "", 2, 50},  // the edit takes three characters: 0.2
        {"5.1", "0", "Invalid vertical spacing.  Valid spacing values should be between 0 and 5.0 inches", 2, 2},
        {"1", "5.5", "Invalid margin value.  Valid margin values should be >=0 and <=5.0 inches", 10, 2},
    };
    for (const Case& c : cases) {
        // The spool starts with the margin flag alone, so the names flag found set at the end of a
        // round must come from the dialog.
        SpoolViewObject* spool = MakeSpool(2, kTypeTable, 200, 100, kSpoolMargins);
        Open(spool);
        driver.Answer("SPOOL_ATTR", kIdOk,
                      {ControlInput::Value(kSpoolAttrNames, 1), ControlInput::Text(kSpoolAttrSpacing, c.spacing),
                       ControlInput::Text(kSpoolAttrVerticalMargin, c.margin),
                       ControlInput::Text(kSpoolAttrHorizontalMargin, c.margin)});
        // After an error the dialog is there again: cancelled.
        driver.Answer("SPOOL_ATTR", kIdCancel);
        // Notices pile up across rounds. Without this, the error of an earlier case could be taken
        // for one of the current case, and the cases that expect an empty error would fail.
        State().notices.clear();
        ASSERT_TRUE(window->OnCommand(kSpoolCommandProperties));
        EXPECT_EQ(ShownError(), c.error) << c.spacing;
        EXPECT_EQ(spool->GetVerticalSpacing(), c.spacingTenths) << c.spacing;
        EXPECT_EQ(spool->GetTopMargin(), c.marginTenths) << c.spacing;
        EXPECT_EQ(spool->GetLeftMargin(), c.marginTenths) << c.spacing;
        // The flags are stored first, whatever fails after.
        EXPECT_TRUE(spool->GetFlags() & kSpoolNames) << c.spacing;
        // An accepted entry leaves the queued Cancel unused. Left in the queue, it would be the
        // first answer the next round's dialog gets.
        driver.ClearAnswers();
        // Each round needs a window on a spool with its starting values. The pointer is cleared so
        // that nothing later uses or deletes the old window.
        delete window;
        window = nullptr;
    }
}

TEST_F(SpoolCommandsTest, DisplayModeWidthsFromHalfAnInchToTwenty) {
    // The widths are typed in inches and both limits belong to the valid range: 0.5 and 20 pass,
    // while 0.49 and 20.01, just outside, are refused.
    struct Case {
        const char* width;
        bool accepted;
    } cases[] = {{"0.5", true}, {"20", true}, {"0.49", false}, {"20.01", false}};
    for (const Case& c : cases) {
        SpoolViewObject* spool = MakeSpool(1, kTypeGraph, 300, 200);
        Open(spool);
        // The Cancel queued after this answer doubles as a probe. An accepted width leaves it
        // pending, count 1; a refused one brings the dialog back, which uses it up, count 0.
        driver.Answer("SPOOL_DISPLAYMODE", kIdOk,
                      {ControlInput::Value(kDisplayGraphMode, 0), ControlInput::Text(kDisplayGraphWidth, c.width)});
        driver.Answer("SPOOL_DISPLAYMODE", kIdCancel);
        State().notices.clear();
        ASSERT_TRUE(window->OnCommand(kSpoolMenuFirst + 15));
        if (c.accepted) {
            EXPECT_TRUE(State().notices.empty()) << c.width;
            // The value 0 chosen in the mode control selects the variable width with a limit, and
            // the limit is stored in tenths of an inch: "20" becomes 200 and "0.5" becomes 5.
            EXPECT_EQ(spool->GetGraphMode(), kWidthVariableLimit);
            EXPECT_NEAR(spool->GetGraphWidthLimit(), std::atof(c.width) * 10, 1e-9);
            EXPECT_EQ(driver.PendingAnswers(), 1u);
        } else {
            EXPECT_EQ(ShownError(), "Invalid window width limit.  Window widths must be >5 and <200 tenths of an inch");
            // A refused width must not leave half a change behind: the mode chosen in the same
            // dialog is dropped too, and the spool keeps the fixed width it started with.
            EXPECT_EQ(spool->GetGraphMode(), kWidthFixed);
            EXPECT_EQ(driver.PendingAnswers(), 0u);  // the dialog came again
        }
        driver.ClearAnswers();
        delete window;
        window = nullptr;
    }
}

TEST_F(SpoolCommandsTest, DisplayModesAndBordersAreTheRootSpoolsOnly) {
    SpoolViewObject* spool = MakeSpool(1);
    auto* nested = new SpoolViewObject();
    nested->InsertMember(new FakeView(kTypeTable, 100, 50), -1, -1, false, true, nullptr);
    spool->InsertMember(nested, -1, -1, false, true, nullptr);
    Open(spool);
    // Opening the nested spool makes it the active one while the window still belongs to the root.
    // The commands below must notice that state and refuse.
    ASSERT_TRUE(spool->EditMember(1));
    ASSERT_EQ(spool->GetActiveSpool(), nested);
    // Read after the nested spool is opened, so the comparison at the end covers the effect of the
    // two refused commands and nothing earlier.
    const unsigned flags = spool->GetFlags();
    struct Case {
        int command;
        const char* error;
    } cases[] = {
        {kSpoolMenuFirst + 15,
         "The display mode can not be changed while editing an object. Continue to press the close button until the "
         "root spool has been reached and then modify any display options."},
        {kSpoolCommandBorders, "Border lines and seperator lines can only be applied to the root spool."},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(window->OnCommand(c.command));
        EXPECT_EQ(ShownError(), c.error);
    }
    EXPECT_EQ(spool->GetFlags(), flags);
    // Other dialogs may stand in the transcript, so the test does not demand an empty one. It only
    // makes sure that the display mode dialog was not offered before the refusal.
    for (const auto& dialog : driver.Transcript()) EXPECT_NE(dialog.templateName, "SPOOL_DISPLAYMODE");
}

TEST_F(SpoolCommandsTest, CommentsBreakIntoRemarkLinesAndKeepTheHistory) {
    // The comments flag makes remarks take up room in the layout. The check on the next member's
    // position depends on it.
    SpoolViewObject* spool = MakeSpool(2, kTypeTable, 200, 100, kSpoolComments | kSpoolMargins);
    ObjectLabel* label = spool->GetMember(0)->GetLabel(1);
    label->remarks.Add("old remark");
    label->history.Add("Modified: 1 10 // made");
    Open(spool);
    Select(spool, 0);
    // The position with a single remark line, kept to compare with the layout after the comment
    // has grown to three lines.
    const double nextY = spool->GetRecord(1)->y;
    const std::string long100(100, 'x');
    // The text covers three rules at once: the blank line and the final line break leave no
    // remark, and a line over 80 characters is broken, so 100 become 80 and 20. Together with
    // "first" that makes three remarks.
    driver.Answer("SPOOL_OBJCOMMENT", kIdOk, {ControlInput::Text(kCommentEdit, "first\r\n\r\n" + long100 + "\r\n")});
    ASSERT_TRUE(window->OnCommand(kSpoolCommandComment));
    ASSERT_EQ(driver.Transcript().size(), 1u);
    EXPECT_EQ(driver.Transcript()[0].TextOf(kCommentEdit), "old remark");
    EXPECT_EQ(Remarks(spool->GetMember(0)), (std::vector<std::string>{"first", std::string(80, 'x'), std::string(20, 'x')}));
    // The dialog replaces the remarks as a whole, but the history is a separate list in the same
    // label and must come through untouched.
    ASSERT_EQ(label->history.Count(), 1);
    EXPECT_STREQ(label->history.Get(0).c_str(), "Modified: 1 10 // made");
    // Two more comment lines move the next member down by two lines.
    spool->LayOut();
    EXPECT_GT(spool->GetRecord(1)->y, nextY);
    // An empty comment leaves no remark.
    driver.Answer("SPOOL_OBJCOMMENT", kIdOk, {ControlInput::Text(kCommentEdit, "")});
    ASSERT_TRUE(window->OnCommand(kSpoolCommandComment));
    EXPECT_TRUE(Remarks(spool->GetMember(0)).empty());
}

TEST_F(SpoolCommandsTest, ARemarkLongerThanTheDialogBufferComesBackWhole) {
    SpoolViewObject* spool = MakeSpool(1);
    ObjectLabel* label = spool->GetMember(0)->GetLabel(1);
    // As SP1.COMMENT leaves it: four lines of 80 characters, 326 in all.
    const std::vector<std::string> lines = {std::string(80, 'a'), std::string(80, 'b'), std::string(80, 'c'),
                                            std::string(80, 'd')};
    for (const std::string& line : lines) label->remarks.Add(line.c_str());
    Open(spool);
    Select(spool, 0);
    // OK is pressed without typing, so the text the dialog was filled with is what gets stored. If
    // it were cut anywhere on the way in or out, the four lines would not come back equal.
    driver.Answer("SPOOL_OBJCOMMENT", kIdOk);
    ASSERT_TRUE(window->OnCommand(kSpoolCommandComment));
    EXPECT_EQ(Remarks(spool->GetMember(0)), lines);
}

TEST_F(SpoolCommandsTest, AppendingStopsAtTheFirstNameThatDoesNotExist) {
    // Appending takes in frozen copies, so the layers that provide FREEZE must run before the
    // command is sent.
    StartDataAndOutput();
    workbook* book = uitest::MakeBook("SPW", "ANNUAL");
    // The dialog gets bare names, which are looked up in the current workfile, so the book has to
    // be made current first.
    SetCurrentWorkfile(book);
    for (const char* name : {"T1", "T3"}) {
        auto* table = new DenseSheet(2, 2, 100, 0);
        table->SetText(0, 0, vstring("cell"));
        table->SetNameText(name);
        book->ActivePage()->AddObject(table);
    }
    SpoolViewObject* spool = MakeSpool(0);
    Open(spool);
    driver.Answer("SPOOL_ADDOBJECT", kIdOk, {ControlInput::Text(kCommentEdit, "t1 t2 t3")});
    // The names are taken from left to right. T1 is appended, T2 stops the run with an error, and
    // T3 is not reached although it exists. What was appended before the error stays.
    ASSERT_TRUE(window->OnCommand(kSpoolMenuFirst + 4));
    EXPECT_EQ(ShownError(), "T2 does not exist");
    ASSERT_EQ(spool->GetMemberCount(), 1);
    EXPECT_STREQ(spool->GetMember(0)->GetNameChars(), "T1");
}

TEST_F(SpoolCommandsTest, AppendingNewSpoolsNamesThemInUpperCase) {
    SpoolViewObject* spool = MakeSpool(1);
    Open(spool);
    // The entry is split at the blank into two names, so a spool of one member grows to three.
    driver.Answer("SPOOL_ADDSPOOL", kIdOk, {ControlInput::Text(kCommentEdit, "inner other")});
    ASSERT_TRUE(window->OnCommand(kSpoolMenuFirst + 14));
    ASSERT_EQ(spool->GetMemberCount(), 3);
    EXPECT_STREQ(spool->GetMember(1)->GetNameChars(), "INNER");
    EXPECT_EQ(spool->GetMember(2)->GetTypeCode(), kTypeSpool);
}

TEST_F(SpoolCommandsTest, ExtractReportsACopyThatFails) {
    SpoolViewObject* spool = MakeSpool(1);
    // Makes the test double refuse to be copied, which is the step of extracting that has to fail
    // here.
    static_cast<FakeView*>(spool->GetMember(0))->copyable = false;
    Open(spool);
    Select(spool, 0);
    // Opening the spool has already put a window on the driver's list. After clearing it, an empty
    // list proves that the failed extraction opened none.
    driver.ClearWindowsAndStatus();
    window->OnCommand(kSpoolMenuFirst + 5);
    EXPECT_EQ(ShownError(), "Error encountered when copying the specified object");
    EXPECT_TRUE(driver.Windows().empty());
}

TEST_F(SpoolCommandsTest, HideAndShowByKindReachNestedSpools) {
    // The codes are offsets from the first menu command. Code 0 hides everything, 2 hides the
    // tables, 10 the graph and 11 the text. The last two columns prove that the choice also
    // reaches members inside the nested spool.
    struct Case {
        int code;
        std::vector<int> shown;  // table, graph, nested table, nested text
    } cases[] = {
        {0, {0, 0, 0, 0}}, {2, {0, 1, 0, 1}}, {10, {1, 0, 1, 1}}, {11, {1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SpoolViewObject* spool = MakeSpool(0);
        spool->InsertMember(new FakeView(kTypeTable, 100, 50), -1, -1, false, true, nullptr);
        spool->InsertMember(new FakeView(kTypeGraph, 100, 50), -1, -1, false, true, nullptr);
        auto* nested = new SpoolViewObject();
        nested->InsertMember(new FakeView(kTypeTable, 100, 50), -1, -1, false, true, nullptr);
        nested->InsertMember(new FakeView(kTypeText, 100, 50), -1, -1, false, true, nullptr);
        spool->InsertMember(nested, -1, -1, false, true, nullptr);
        Open(spool);
        ASSERT_TRUE(window->OnCommand(kSpoolMenuFirst + c.code));
        // The nested members are read through the pointer kept from the set-up, since the spool
        // holds that very object. The order must match the columns of the case table.
        const std::vector<int> shown = {spool->GetRecord(0)->shown, spool->GetRecord(1)->shown, nested->GetRecord(0)->shown,
                                        nested->GetRecord(1)->shown};
        EXPECT_EQ(shown, c.shown) << c.code;
        // And back: show all.
        ASSERT_TRUE(window->OnCommand(kSpoolMenuFirst + 1));
        // The shown field is 1 for a visible member, so a sum of 3 says that all three records
        // read here are visible again.
        EXPECT_EQ(nested->GetRecord(0)->shown + nested->GetRecord(1)->shown + spool->GetRecord(0)->shown, 3);
        delete window;
        window = nullptr;
    }
}

TEST_F(SpoolCommandsTest, ShowHideKeepsTheOriginAtZeroWhenAllFits) {
    SpoolViewObject* spool = MakeSpool(2);
    SpoolSubWin& shown = Open(spool, 600, 800);
    // A condition for the test: the laid-out height is below the window's 800 pixels, so there is
    // nothing to scroll and any origin other than 0 would be wrong.
    ASSERT_LT(spool->LayOut(), 800);
    Select(spool, 1);
    // The same command hides a shown member and shows a hidden one. The member is selected again
    // before the second use, as the command acts on the current member.
    ASSERT_TRUE(window->OnCommand(kSpoolMenuFirst + 8));
    EXPECT_EQ(spool->GetRecord(1)->shown, 0);
    EXPECT_EQ(shown.ScrollY(), 0);
    Select(spool, 1);
    ASSERT_TRUE(window->OnCommand(kSpoolMenuFirst + 8));
    EXPECT_EQ(spool->GetRecord(1)->shown, 1);
    EXPECT_EQ(shown.ScrollY(), 0);
}

TEST_F(SpoolCommandsTest, PrintWritesAMemberOrTheWholeSpool) {
    if (std::system("command -v pdfinfo > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdfinfo is not installed";
    ScopedHome home;
    SpoolViewObject* spool = MakeSpool(2);
    auto* table = new DenseSheet(2, 2, 100, 0);
    table->SetText(0, 0, vstring("cell"));
    // Put at index 1, the table stands between the two test doubles, so the spool has three
    // members: one page for the member alone, three for the whole spool in this print mode.
    spool->InsertMember(table, 1, -1, false, true, nullptr);  // the member printed
    SpoolSubWin& shown = Open(spool);
    TheSpoolPrintOptions().printMode = 2;  // each member on a page of its own
    struct Case {
        int command;
        const char* file;
        const char* pages;
    } cases[] = {{kSpoolCommandPrintMember, "member.pdf", "Pages:           1"},
                 {kSpoolCommandPrint, "whole.pdf", "Pages:           3"}};
    Select(spool, 1);
    // The whole spool asks its print options first: individual pages.
    constexpr int kPrintModeCombo = 6641;
    // Queued before the loop although the second case is the one that uses it: printing a single
    // member does not ask for spool options. The order of the cases therefore does not disturb the
    // answer.
    driver.Answer("PRINTOPT_SPOOL", kIdOk, {ControlInput::Value(kPrintModeCombo, 2)});
    for (const Case& c : cases) {
        const std::string path = home.Path(c.file);
        // Sends the output to a file of its own for each case, so the page count read afterwards
        // cannot come from the other print.
        shown.SetPrintTarget(path);
        ASSERT_TRUE(window->OnCommand(c.command));
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        const std::string info = home.Path("info.txt");
        // Error output goes into the same file, so if pdfinfo cannot read the PDF, its message
        // appears in the text of the failed check.
        std::system(("pdfinfo " + path + " > " + info + " 2>&1").c_str());
        EXPECT_NE(ScopedHome::ReadFile(info).find(c.pages), std::string::npos) << c.file << ScopedHome::ReadFile(info);
    }
}

TEST_F(SpoolCommandsTest, PrintingTheSpoolAsksItsOptionsUnlessEmpty) {
    ScopedHome home;
    // Two ways to print nothing: an empty spool gives up before asking, and a cancelled dialog
    // stops after asking once. In both cases no file may appear.
    struct Case {
        int members;
        int button;  // 0: no dialog is expected
        size_t asked;
        bool printed;
    } cases[] = {{0, 0, 0, false}, {2, kIdCancel, 1, false}};
    for (const Case& c : cases) {
        // The count below is meant for this round alone, so dialogs of the round before have to go
        // first.
        driver.ClearTranscript();
        SpoolViewObject* spool = MakeSpool(c.members);
        SpoolSubWin& shown = Open(spool);
        const std::string path = home.Path("spool" + std::to_string(c.members) + ".pdf");
        shown.SetPrintTarget(path);
        if (c.button) driver.Answer("PRINTOPT_SPOOL", c.button);
        ASSERT_TRUE(window->OnCommand(kSpoolCommandPrint));
        EXPECT_EQ(driver.Transcript().size(), c.asked) << c.members;
        // The shell's test command returns 0 when the file exists, hence the comparison with 0
        // before it is matched against the expected flag.
        EXPECT_EQ(std::system(("test -e " + path).c_str()) == 0, c.printed) << c.members;
        delete window;
        window = nullptr;
    }
}

TEST_F(SpoolCommandsTest, APrintedSpoolTakesTheSpoolOptionsOfThePrintSettings) {
    PrintOptions& settings = ThePrintOptions();
    settings.spoolPrintMode = 2;
    settings.spoolApplyMode = 1;
    settings.spoolIncludeTitles = 1;
    settings.spoolIncludeComments = 1;
    settings.spoolChildProportional = 1;
    settings.spoolScaling = 1;
    // The settings hold the percentage as text, as it is typed; applying them turns it into the
    // number 60.
    settings.spoolScalePercent = "60";
    ApplySpoolPrintOptions();
    // A reference to the shared options, not a copy, so the checks after the print further down
    // see what that call has changed.
    const SpoolPrintOptions& used = TheSpoolPrintOptions();
    EXPECT_EQ(used.printMode, 2);
    EXPECT_EQ(used.applyToChildren, 1);
    EXPECT_EQ(used.printTitles, 1);
    EXPECT_EQ(used.printComments, 1);
    EXPECT_EQ(used.childSize, 1);
    EXPECT_EQ(used.customSize, 1);
    EXPECT_DOUBLE_EQ(used.percent, 60);
    // PRINT hands a spool back to print itself, by the options the settings
    // hold: none stored here, so "Print to fit" and no labels.
    SpoolViewObject* spool = MakeSpool(1);
    // A result of 0 means that the call left the printing to the spool. On the way it loads the
    // stored settings, so the mode falls from 2 to 1 and the titles from 1 to 0, whatever was
    // applied above.
    EXPECT_EQ(PrintViewOnPrinter(spool, spool, 0), 0);
    EXPECT_EQ(used.printMode, 1);
    EXPECT_EQ(used.printTitles, 0);
    // These settings are shared as well, and TearDown resets only the spool options, so this test
    // puts them back itself.
    settings = PrintOptions{};
}

TEST_F(SpoolCommandsTest, ATableMemberPrintsInItsOwnLayout) {
    if (std::system("command -v pdfinfo > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdfinfo is not installed";
    ScopedHome home;
    // Builds two equal tables, one for the spool and one to print alone, so that their page counts
    // can be compared. The sizes are columns first, then rows: 400 rows are too many for one page.
    auto longTable = [] {
        auto* table = new DenseSheet(3, 400, 100, 0);
        for (int row = 0; row < 400; ++row) table->SetText(0, row, vstring("row"));
        table->SetNameText("LONG");
        return table;
    };
    SpoolViewObject* spool = MakeSpool(1);
    spool->InsertMember(longTable(), -1, -1, false, false, nullptr);
    SpoolSubWin& shown = Open(spool);
    // Spool rules would have put the lone member on a page of its own; the
    // table's own print runs over as many pages as printing it alone does.
    TheSpoolPrintOptions().printMode = 2;
    Select(spool, 1);
    const std::string fromSpool = home.Path("member.pdf");
    shown.SetPrintTarget(fromSpool);
    ASSERT_TRUE(window->OnCommand(kSpoolCommandPrintMember));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // This table is not inserted in any spool, so the test owns it and has to free it.
    std::unique_ptr<Table> alone(longTable());
    const std::string direct = home.Path("alone.pdf");
    alone->Print(direct.c_str(), 0);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // Keeps only the page count line of pdfinfo's report, because other entries could differ
    // between two files with the same content.
    auto pages = [&](const std::string& path) {
        const std::string info = home.Path("info.txt");
        std::system(("pdfinfo " + path + " 2>&1 | grep Pages > " + info).c_str());
        return ScopedHome::ReadFile(info);
    };
    EXPECT_EQ(pages(fromSpool), pages(direct));
    // Equal counts would say little if the table fitted on one page, where both layouts agree.
    // This makes sure that it did not.
    EXPECT_EQ(pages(direct).find("Pages:           1\n"), std::string::npos) << pages(direct);
}

TEST_F(SpoolCommandsTest, GraphAndTextMembersPrintThemselves) {
    if (std::system("command -v pdfinfo > /dev/null 2>&1 && command -v pdfimages > /dev/null 2>&1 && "
                    "command -v pdftotext > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler's tools are not installed";
    // Graphs measure by their size in inches, for this test only.
    ScopedHook<RegisterOutputFrontEndAccess, GetOutputFrontEndAccess> graphs(WithKitGraphs());
    // A copy of the services now registered with one entry replaced, so everything else that the
    // views rely on keeps working. The guard below puts the earlier set back at the end.
    ViewServicesAccess services = GetViewServicesAccess();
    services.PrintText = PrintTextObject;  // the output layer's, as its start-up registers it
    ScopedHook<RegisterViewServicesAccess, GetViewServicesAccess> printing(services);
    ScopedHome home;
    SpoolViewObject* spool = MakeSpool(0);
    Graph* graph = LineGraphOf(40);
    graph->SetNameText("GR");
    spool->InsertMember(graph, -1, -1, false, false, nullptr);
    auto* text = new TextObject();
    // 150 lines do not fit on one page, so the text can show that its own print runs on over
    // several.
    for (int i = 0; i < 150; ++i) text->AppendLine(vstring(("line " + std::to_string(i)).c_str()), true);
    text->SetNameText("NOTES");
    spool->InsertMember(text, -1, -1, false, false, nullptr);
    SpoolSubWin& shown = Open(spool);
    // A spool's print would head each member with its title and lay it out
    // by the spool's mode; a member's own print does neither.
    TheSpoolPrintOptions().printTitles = 1;
    TheSpoolPrintOptions().printMode = 2;
    // Runs a shell command and returns what it printed, errors included, by way of a file in the
    // temporary folder. Each call overwrites that file, so the result is read before returning.
    auto run = [&](const std::string& command) {
        const std::string out = home.Path("out.txt");
        std::system((command + " > " + out + " 2>&1").c_str());
        return ScopedHome::ReadFile(out);
    };
    struct Case {
        int index;
        const char* file;
        const char* pictures;  // lines of pdfimages -list after its header
        bool manyPages;
    } cases[] = {{0, "graph.pdf", "1\n", false}, {1, "text.pdf", "0\n", true}};
    for (const Case& c : cases) {
        Select(spool, c.index);
        const std::string path = home.Path(c.file);
        shown.SetPrintTarget(path);
        ASSERT_TRUE(window->OnCommand(kSpoolCommandPrintMember));
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        // The listing starts with two header lines, which tail skips, so the line count is the
        // number of pictures: 1 for the graph, 0 for the text, which must be printed as real text.
        EXPECT_EQ(run("pdfimages -list " + path + " | tail -n +3 | wc -l"), c.pictures) << c.file;
        const std::string words = run("pdftotext " + path + " -");
        EXPECT_EQ(words.find(c.index == 0 ? "gr" : "notes"), std::string::npos) << c.file << ": no title";
        const std::string pages = run("pdfinfo " + path + " | grep Pages");
        EXPECT_EQ(pages.find("Pages:           1\n") == std::string::npos, c.manyPages) << c.file << pages;
        if (c.index == 1) {
            // Every line is there, in order, as the text holds it.
            EXPECT_NE(words.find("line 0\n"), std::string::npos);
            EXPECT_LT(words.find("line 148\n"), words.find("line 149\n"));
        }
    }
}

// The objects the window's Store handed to the database.
std::vector<nobject*>& Stored() {
    // The store callback is a lambda that captures nothing, so it can reach its record only
    // through something that outlives the test body. The list therefore has to be cleared before
    // each use.
    static std::vector<nobject*> stored;
    return stored;
}

TEST_F(SpoolCommandsTest, AMemberOpenForEditingLendsTheSpoolItsBarMenusViewAndStore) {
    static const int kItems[] = {229, 0};
    ButtonBar tableBar(kItems, std::string("Print"));
    // The class information of tables is shared by all of them. The test hangs its own bar there
    // and must take it off at the end, because that bar is a local variable.
    ObjectClassInfo* tables = MutableKindClassInfo(kClassTable);
    ButtonBar* keptBar = tables->buttonBar;
    tables->buttonBar = &tableBar;
    // Starts from the access now in force and replaces the storing alone, so no database is needed
    // and the other entries work as before.
    NobWindowObjectAccess access = CurrentNobWindowObjectAccess();
    access.StoreInDatabase = [](nobject* object) { Stored().push_back(object); };
    ScopedHook<SetNobWindowObjectAccess, CurrentNobWindowObjectAccess> storing(access);
    Stored().clear();

    SpoolViewObject* spool = MakeSpool(0);
    auto* table = new DenseSheet(2, 2, 100, 0);
    spool->InsertMember(table, -1, -1, false, true, nullptr);
    auto* nested = new SpoolViewObject();
    nested->InsertMember(new FakeView(kTypeTable, 50, 20), -1, -1, false, true, nullptr);
    spool->InsertMember(nested, -1, -1, false, true, nullptr);
    Open(spool);
    const ObjectClassInfo* own = KindClassInfo(kClassSpool);
    // One row of expectations for a moment in the life of the spool. Inside this test the name
    // hides the fixture's State().
    struct State {
        const char* when;
        const ObjectClassInfo* info;  // null: a copy of the spool's with the table's bar
        int viewMenu, procMenu;
        nobject* stored;
        viewObject* view;
    };
    // Checks all that a spool may borrow from an open member in one go, so the same questions are
    // put before, during and after editing. An ASSERT in here leaves the lambda only, not the
    // test.
    auto expect = [&](const State& s) {
        const ObjectClassInfo* info = spool->GetClassInfo();
        if (s.info) {
            EXPECT_EQ(info, s.info) << s.when;
        } else {
            EXPECT_NE(info, own) << s.when;
            EXPECT_EQ(info->keywords, own->keywords) << s.when << ": the spool's words";
            EXPECT_EQ(info->buttonBar, &tableBar) << s.when << ": the member's bar";
        }
        EXPECT_EQ(spool->GetViewMenuIndex(), s.viewMenu) << s.when;
        EXPECT_EQ(spool->GetProcMenuIndex(), s.procMenu) << s.when;
        // Emptied just before the command, so exactly one entry means that Store handed over one
        // object: the open table while it is edited, otherwise the spool.
        Stored().clear();
        window->Store();
        ASSERT_EQ(Stored().size(), 1u) << s.when;
        EXPECT_EQ(Stored()[0], s.stored) << s.when;
        EXPECT_EQ(spool->MakeView(-1, 0), s.view) << s.when;
        // The substitute is null whenever the spool shows itself, so the expected value follows
        // from the view column and needs no field of its own.
        EXPECT_EQ(spool->GetSubstituteView(), s.view == spool ? nullptr : s.view) << s.when;
    };
    expect({"not editing", own, 110, 112, spool, spool});
    ASSERT_TRUE(spool->EditMember(0));
    expect({"editing the table", nullptr, table->GetViewMenuIndex(), table->GetProcMenuIndex(), table, table});
    // The open table works in the spool's own window and gets none for itself.
    EXPECT_EQ(table->GetViewWindow(), spool->GetViewWindow());
    spool->SetEditMode(false);
    EXPECT_EQ(spool->GetSubstituteView(), nullptr);
    expect({"closed", own, 110, 112, spool, spool});
    // A nested spool opened shows its members: the spool stays itself.
    ASSERT_TRUE(spool->EditMember(1));
    expect({"a nested spool open", own, 110, 112, spool, spool});
    // Removing another member while a spool below is open ends that edit.
    ASSERT_EQ(spool->RemoveMember(0, true, false, false), 1);
    EXPECT_EQ(spool->GetEditMode(), 0);
    EXPECT_EQ(spool->GetEditedChild(), nullptr);
    // Without this, the shared class information would go on pointing at a bar that is destroyed
    // when the test returns.
    tables->buttonBar = keptBar;
}

TEST_F(SpoolCommandsTest, EditResetAndPropertiesRefuseWhatTheyCannotDo) {
    struct Case {
        bool hide;
        bool editTable;
        int command;
        const char* error;
    } cases[] = {
        {true, false, kSpoolCommandEdit, "Editing an object which is closed is not permitted"},
        {true, false, kSpoolCommandResetSize, "Resizing an object which is closed is not permitted"},
        {false, true, kSpoolCommandProperties,
         "Spool settings cannot be changed while editing an object.  Press the 'close' button until you have reached "
         "the root spool to continue."},
    };
    for (const Case& c : cases) {
        SpoolViewObject* spool = MakeSpool(2);
        Open(spool);
        // Hidden before it is selected, so that the command meets a current member that is closed,
        // the state the first two refusals are about.
        if (c.hide) spool->ShowMember(1, false);
        Select(spool, 1);
        if (c.editTable) {
            ASSERT_TRUE(spool->EditMember(0));
        }
        ASSERT_TRUE(window->OnCommand(c.command));
        EXPECT_EQ(ShownError(), c.error) << c.command;
        // A refusal must not change the editing state: no edit begins on the closed member, and
        // the table that was open stays open.
        EXPECT_EQ(spool->GetEditMode() != 0, c.editTable) << c.command;
        delete window;
        window = nullptr;
    }
}

TEST_F(SpoolCommandsTest, MemberPropertiesValidateIndentsAndWidth) {
    SpoolViewObject* spool = MakeSpool(2);
    Open(spool);
    Select(spool, 0);
    // 192 pixels wide at 96 per inch: 2 inches; the height 1 inch.
    spool->InsertMember(new FakeView(kTypeTable, 192, 96), 0, -1, false, true, nullptr);
    // The new member went in at index 0 and pushed the others back, so the selection is made again
    // to name the new one, whose size the dialog is to show.
    Select(spool, 0);
    // The first answer fails on the indent of 5.5. The second has a valid indent but a width of
    // 31, above the limit of 30. The third passes, so one command shows the dialog at least three
    // times.
    driver.Answer("SPOOL_OBJECTATTR", kIdOk, {ControlInput::Text(kObjectAttrHorizIndent, "5.5")});
    driver.Answer("SPOOL_OBJECTATTR", kIdOk,
                  {ControlInput::Text(kObjectAttrHorizIndent, "0.5"), ControlInput::Text(kObjectAttrWidth, "31")});
    driver.Answer("SPOOL_OBJECTATTR", kIdOk,
                  {ControlInput::Text(kObjectAttrHorizIndent, "0.5"), ControlInput::Text(kObjectAttrVertIndent, "1"),
                   ControlInput::Text(kObjectAttrWidth, "4")});
    ASSERT_TRUE(window->OnCommand(kSpoolCommandMemberProperties));
    const auto& shown = driver.Transcript();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0].TextOf(kObjectAttrWidth), "2");
    EXPECT_EQ(shown[0].TextOf(kObjectAttrHeight), "1");
    // The aspect is width over height: 192 / 96 = 2.
    EXPECT_EQ(shown[0].TextOf(kObjectAttrAspect), "2");
    std::vector<std::string> errors;
    for (const std::string& notice : State().notices) errors.push_back(notice);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Invalid indentation value.  Valid indentation values should be between 0 and 5.0 inches",
                          "Invalid window size.  Window widths should be between 1 and 30 inches"}));
    // Stored as tenths; the width becomes the scale (4 + 0.01) / 2.
    EXPECT_EQ(spool->GetRecord(0)->horizontalIndent, 5);
    // One inch typed is 10 tenths stored, just as the 0.5 typed for the horizontal indent is
    // stored as 5.
    EXPECT_EQ(spool->GetRecord(0)->verticalIndent, 10);
    EXPECT_NEAR(spool->GetMemberRawScale(0), 4.01 / 2, 1e-12);
}

TEST_F(SpoolCommandsTest, MembersGetThePaneOfTheirKind) {
    SpoolViewObject* spool = MakeSpool(0, kTypeTable, 200, 100, kSpoolTableTitles | kSpoolMargins);
    auto* table = new DenseSheet(2, 2, 100, 0);
    table->SetText(0, 0, vstring("cell"));
    spool->InsertMember(table, -1, -1, false, true, nullptr);
    auto* nested = new SpoolViewObject();
    nested->InsertMember(new FakeView(kTypeTable, 50, 20), -1, -1, false, true, nullptr);
    spool->InsertMember(nested, -1, -1, false, true, nullptr);
    spool->InsertMember(new FakeView(kTypeGraph, 100, 50), -1, -1, false, true, nullptr);
    SpoolSubWin& shown = Open(spool);
    struct Case {
        int index;
        int kind;
    } cases[] = {{0, kPaneTable}, {1, kPaneSpool}, {2, kPaneGraph}};
    for (const Case& c : cases) {
        // The panes are looked up by member index, so the index column of the cases follows the
        // order in which the members were inserted.
        const SpoolMemberPane* entry = shown.PaneOf(c.index);
        ASSERT_NE(entry, nullptr) << c.index;
        EXPECT_EQ(entry->pane->GetContentKind(), c.kind) << c.index;
        // A pane that merely displays its member takes no input; that changes only when the member
        // is opened, as the last part of the test shows.
        EXPECT_FALSE(entry->enabled) << c.index;
        EXPECT_EQ(entry->titleMode, 2) << c.index;
        EXPECT_EQ(entry->notFixed, 1) << c.index;
    }
    // The nested spool's member has its pane inside the nested view.
    EXPECT_EQ(shown.LivePaneCount(), 4);
    // The table shows no selection in the spool.
    int selection[6] = {};
    // The array starts as zeros, so the -1 expected in each place must have been written by this
    // call and cannot be left over from the set-up.
    table->GetSelection(selection);
    for (int value : selection) EXPECT_EQ(value, -1);
    // Opened for editing, the table takes input and title mode 1.
    ASSERT_TRUE(spool->EditMember(0));
    // The entry is fetched again after the table is opened, so the checks read the state of the
    // pane as it is now.
    const SpoolMemberPane* edited = shown.PaneOf(0);
    ASSERT_NE(edited, nullptr);
    EXPECT_TRUE(edited->enabled);
    EXPECT_EQ(edited->titleMode, 1);
    // The view and the window have to name the same pane as current, since the two are asked
    // separately.
    EXPECT_EQ(shown.GetCurrentMemberWindow(), edited->pane);
    EXPECT_EQ(window->GetCurrentPane(), edited->pane);
}

TEST_F(SpoolCommandsTest, DroppedObjectsAreFrozenUpToTheFirstMissingName) {
    StartDataAndOutput();
    workbook* book = uitest::MakeBook("DROP", "ANNUAL");
    SetCurrentWorkfile(book);
    for (const char* name : {"T1", "T2"}) {
        auto* table = new DenseSheet(2, 2, 100, 0);
        table->SetNameText(name);
        book->ActivePage()->AddObject(table);
    }
    SpoolViewObject* spool = MakeSpool(0);
    SpoolSubWin& shown = Open(spool);
    // The order given is kept and a missing name ends the run: T2 is taken, NONE stops it, and T1
    // is left out although it exists.
    shown.DropObjects(book->ActivePage(), {"T2", "NONE", "T1"});
    ASSERT_EQ(spool->GetMemberCount(), 1);
    EXPECT_STREQ(spool->GetMember(0)->GetNameChars(), "T2");
    // The spool must hold a frozen copy. If it were the page's own object, the spool and the page
    // would share one table.
    EXPECT_NE(spool->GetMember(0), book->ActivePage()->FindObject("T2", 0, false));
}

TEST_F(SpoolCommandsTest, TheWheelScrollsTwiceTheDistance) {
    // Fifty members are far taller than the window, so the spool has room to scroll and the
    // distance is not cut short at the end.
    SpoolViewObject* spool = MakeSpool(50);
    SpoolSubWin& shown = Open(spool);
    // One notch towards the user: a line of 10 pixels, doubled, down.
    Play({InputEvent::Wheel(-120)});
    EXPECT_EQ(shown.ScrollY(), 2 * 10);
}

TEST_F(SpoolCommandsTest, WhileATableIsOpenTheWheelScrollsItsCells) {
    // 300 rows are more than the pane can show, so the cells have somewhere to scroll.
    auto* table = new DenseSheet(2, 300, 100, 0);
    table->SetText(0, 0, vstring("top"));
    SpoolViewObject* spool = MakeSpool(3);
    spool->InsertMember(table, 1, -1, false, true, nullptr);
    SpoolSubWin& shown = Open(spool);
    Select(spool, 1);
    shown.EditCurrent();
    // The cast gives null for any other kind of pane, so the check after it also proves that the
    // table's own pane has become the current one.
    auto* pane = dynamic_cast<TTableSubWindow*>(window->GetCurrentPane());
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->CellSection(), nullptr);
    const int before = pane->CellSection()->ScrollY();
    Play({InputEvent::Wheel(-120)});
    // The open table moved; the spool's own origin did not.
    EXPECT_GT(pane->CellSection()->ScrollY(), before);
    EXPECT_EQ(shown.ScrollY(), 0);
}

TEST_F(SpoolCommandsTest, MembersLeaveWithTheirPanesWhateverRemovesThem) {
    State().programRunning = true;  // typed in a program: no questions
    auto table = [](const char* name) {
        auto* made = new DenseSheet(2, 2, 100, 0);
        made->SetText(0, 0, vstring("cell"));
        made->SetNameText(name);
        return made;
    };
    SpoolViewObject* spool = MakeSpool(0);
    // Six panes come from this set-up: T1, the first nested spool with T2 and T3, and the second
    // with T4. The nested spools count as well as their members.
    spool->InsertMember(table("T1"), -1, -1, false, false, nullptr);
    auto* nested = new SpoolViewObject();
    nested->InsertMember(table("T2"), -1, -1, false, false, nullptr);
    nested->InsertMember(table("T3"), -1, -1, false, false, nullptr);
    spool->InsertMember(nested, -1, -1, false, false, nullptr);
    auto* other = new SpoolViewObject();
    other->InsertMember(table("T4"), -1, -1, false, false, nullptr);
    spool->InsertMember(other, -1, -1, false, false, nullptr);
    SpoolSubWin& shown = Open(spool);
    // Makes T1 the current item, so the view's record names the very member that is removed next.
    // The check at the end depends on this.
    Select(spool, 0);
    ASSERT_EQ(shown.LivePaneCount(), 6);
    // A table removed, a nested spool flattened and another removed, each
    // while its panes are shown.
    ASSERT_TRUE(spool->RemoveMember(0, true, true, false));
    // With T1 gone, the first nested spool has moved up to index 0. Flattening puts T2 and T3 in
    // its place, which with the other spool makes 3 members, and that spool now stands at index 2.
    ASSERT_TRUE(spool->Flatten(0));
    EXPECT_EQ(spool->GetMemberCount(), 3);
    ASSERT_TRUE(spool->RemoveMember(2, true, true, false));
    EXPECT_EQ(spool->GetMemberCount(), 2);
    // T2 and T3 remain with one pane each. A higher count would mean that a removed member or
    // spool had left its pane behind.
    EXPECT_EQ(shown.LivePaneCount(), 2);
    EXPECT_STREQ(spool->GetMember(0)->GetNameChars(), "T2");
    // The view's own record no longer names the table that went.
    ASSERT_NE(shown.CurrentItem(), nullptr);
    // The removed table has been taken out of the record, so later commands cannot reach through
    // it to an object that is gone.
    EXPECT_EQ(shown.CurrentItem()->member, nullptr);
}

TEST_F(SpoolCommandsTest, TheFontButtonStoresTheLabelFontAtOnce) {
    SpoolViewObject* spool = MakeSpool(2, kTypeTable, 200, 100, kSpoolNames | kSpoolMargins);
    Open(spool);
    const int line = spool->GetLineHeight();
    // The first answer presses the font button, which opens the font dialog from within the
    // properties. After the size is chosen the properties come back and are cancelled, so three
    // answers are needed in this order.
    driver.Answer("SPOOL_ATTR", kSpoolAttrFont);
    driver.Answer("FontDlg", kIdOk, {ControlInput::Text(kFontSizeCombo, "16")});
    driver.Answer("SPOOL_ATTR", kIdCancel);
    ASSERT_TRUE(window->OnCommand(kSpoolCommandProperties));
    EXPECT_EQ(driver.PendingAnswers(), 0u);
    // Cancelled after the font was chosen: the font stays.
    EXPECT_EQ(spool->GetLabelFont().height, 16);
    // The line height follows from the label font, so a larger font must show up in the layout at
    // once and not just in the stored value.
    EXPECT_GT(spool->GetLineHeight(), line);
}

}  // namespace
}  // namespace spooltest
