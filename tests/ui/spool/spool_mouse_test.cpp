// The mouse and keys over the continuous view: the member at a point, the
// resize handles with their cursors, dragging an edge, fixed-width members,
// the show/hide box, double clicks on label bands, the context menus and
// Delete with its confirmation.
#include <gtest/gtest.h>

#include "core/objects/object_label.h"
#include "core/text/current_error.h"
#include "spool_window_fixture.h"

namespace spooltest {
namespace {

// Each test builds a spool, opens it in a window and drives it with scripted input events, then
// compares the state of the spool, the window's recorded requests (cursor, mouse capture, menus)
// and the dialogs that were raised. Click positions are computed from the shown layout, mostly
// through MemberRect and MemberTop, so they follow the line height and margins. Answers for
// dialogs are queued on the driver before the input that raises them. Geometry read before an edit
// describes the old layout, which is why several tests keep a starting value to compare with.
class SpoolMouseTest : public SpoolWindowTest {};

// The tolerance is inclusive on both sides: 3 pixels outside the left or right edge still hits
// member 1, and 4 pixels outside gives -1. A point below the last member also gives -1.
TEST_F(SpoolMouseTest, TheMemberAtAPointIsFoundWithinThreePixels) {
    SpoolViewObject* spool = MakeSpool(3);
    SpoolSubWin& shown = Open(spool);
    const UiRect r = shown.MemberRect(1);
    const int middle = (r.top + r.bottom) / 2;
    struct Case {
        int x, y, member;
    } cases[] = {
        {r.left + 100, middle, 1}, {r.left - 3, middle, 1}, {r.left - 4, middle, -1},
        {r.right + 3, middle, 1},  {r.right + 4, middle, -1}, {r.left + 100, 5000, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(shown.MemberAt(c.x, c.y), c.member) << c.x << "," << c.y;
    // A hidden member is hit across the whole width of the view.
    spool->ShowMember(1, false);
    // The view is laid out again after the member is hidden, so that BandTop below refers to the
    // layout without the member's body.
    shown.Rebuild(0, 0);
    EXPECT_EQ(shown.MemberAt(500, shown.BandTop(1) + 2), 1);
}

// The handle zones reach 3 pixels around the edge: the width cursor shows at r.right + 3 and the
// arrow returns at r.right + 4. On the bottom edge the zone also reaches inward, as r.bottom - 3
// still gives the height cursor.
TEST_F(SpoolMouseTest, HandlesShowTheirCursors) {
    SpoolViewObject* spool = MakeSpool(2);
    SpoolSubWin& shown = Open(spool);
    const UiRect r = shown.MemberRect(0);
    struct Case {
        int x, y, cursor;
    } cases[] = {
        {r.right, r.top + 50, kCursorSpoolWidth},     {r.right + 3, r.top + 50, kCursorSpoolWidth},
        {r.right + 4, r.top + 50, kCursorArrow},      {r.left + 100, r.bottom, kCursorSpoolHeight},
        {r.left + 100, r.bottom - 3, kCursorSpoolHeight}, {r.left + 100, r.top + 50, kCursorArrow},
    };
    for (const Case& c : cases) {
        Play({InputEvent::Move(c.x, c.y, 0)});
        EXPECT_EQ(shown.Requests().cursor, c.cursor) << c.x << "," << c.y;
    }
}

TEST_F(SpoolMouseTest, DraggingTheRightEdgeKeepsTheRatioAndStopsAtTenPixels) {
    SpoolViewObject* spool = MakeSpool(3);
    SpoolSubWin& shown = Open(spool);
    const UiRect r = shown.MemberRect(0);
    // Taken before the drag, because the expectations below count from the start and not from the
    // previous move: -50 is 50 - 100, and -95 is 5 - 100.
    const double nextY = spool->GetRecord(1)->y;
    Play({InputEvent::Press(r.right, r.top + 20)});
    ASSERT_EQ(shown.ResizingMember(), 0);
    EXPECT_TRUE(shown.Requests().captured);
    // Half as wide: half as high (the ratio 100/200 of the start), and the
    // members below move up by the 50 pixels lost.
    Play({InputEvent::Move(r.left + 100, r.top + 20)});
    EXPECT_EQ(spool->GetMemberWidth(0, -1), 100);
    EXPECT_EQ(spool->GetMemberHeight(0, -1), 50);
    EXPECT_EQ(spool->GetRecord(1)->y, nextY - 50);
    // Far to the left: 10 pixels, no less.
    Play({InputEvent::Move(0, r.top + 20)});
    EXPECT_EQ(spool->GetMemberWidth(0, -1), 10);
    EXPECT_EQ(spool->GetMemberHeight(0, -1), 5);
    EXPECT_EQ(spool->GetRecord(1)->y, nextY - 95);
    Play({InputEvent::Release(0, r.top + 20)});
    EXPECT_EQ(shown.ResizingMember(), -1);
    EXPECT_FALSE(shown.Requests().captured);
    // The scale follows the width: 10 of 200 native pixels.
    EXPECT_NEAR(spool->GetMemberScale(0, 0), 0.05, 1e-12);
}

// The new height is the pointer's distance from the member's top, 150, and the width follows from
// the 200 by 100 start: 150 * 200 / 100 = 300.
TEST_F(SpoolMouseTest, DraggingTheBottomEdgeSetsTheWidthByTheRatio) {
    SpoolViewObject* spool = MakeSpool(2);
    SpoolSubWin& shown = Open(spool);
    const UiRect r = shown.MemberRect(0);
    Play({InputEvent::Press(r.left + 50, r.bottom), InputEvent::Move(r.left + 50, r.top + 150),
          InputEvent::Release(r.left + 50, r.top + 150)});
    EXPECT_EQ(spool->GetMemberHeight(0, -1), 150);
    EXPECT_EQ(spool->GetMemberWidth(0, -1), 300);
}

TEST_F(SpoolMouseTest, MembersInFixedWidthModeCannotBeResized) {
    // Graphs are shown in fixed width mode by default.
    SpoolViewObject* spool = MakeSpool(2, kTypeGraph, 300, 200);
    // Everything below depends on this mode, so the test stops here if the default for graphs is
    // different.
    ASSERT_EQ(spool->GetWidthMode(0), kWidthFixed);
    SpoolSubWin& shown = Open(spool);
    const UiRect r = shown.MemberRect(0);
    const double width = spool->GetMemberWidth(0, -1);
    // Hovering over the edge must not offer a handle that the press would refuse, hence the arrow
    // exactly where a resizable member shows the width cursor.
    Play({InputEvent::Move(r.right, r.top + 20, 0)});
    EXPECT_EQ(shown.Requests().cursor, kCursorArrow);
    Play({InputEvent::Press(r.right, r.top + 20), InputEvent::Move(r.right - 100, r.top + 20),
          InputEvent::Release(r.right - 100, r.top + 20)});
    EXPECT_EQ(ShownError(), "Cannot resize objects which are displayed in fixed width mode");
    EXPECT_EQ(shown.ResizingMember(), -1);
    EXPECT_EQ(spool->GetMemberWidth(0, -1), width);
}

TEST_F(SpoolMouseTest, TheShowHideBoxTogglesTheMember) {
    SpoolViewObject* spool = MakeSpool(3, kTypeTable, 200, 100, kSpoolNames | kSpoolMargins);
    SpoolSubWin& shown = Open(spool);
    const int L = spool->GetLineHeight();
    const int half = L / 2;
    // Aims one pixel inside the box, whose left edge is at floor(L / 2). With only names shown the
    // band is one line high, so it starts L above the member. For L = 13 the click is at x = 7 and
    // 3 pixels below the band's top. The position is computed anew for each call, since hiding a
    // member changes the layout between the clicks.
    auto box = [&](int member) {
        const int bandTop = shown.MemberTop(member) - L;
        return InputEvent::Press(half + 1, bandTop + 1 + L / 10 + 1);
    };
    Play({box(1), InputEvent::Release(0, 0)});
    EXPECT_EQ(spool->GetRecord(1)->shown, 0);
    EXPECT_EQ(spool->GetRecord(0)->shown, 1);
    Play({box(1), InputEvent::Release(0, 0)});
    EXPECT_EQ(spool->GetRecord(1)->shown, 1);
}

TEST_F(SpoolMouseTest, DoubleClicksOnTheBandRenameOrComment) {
    SpoolViewObject* spool = MakeSpool(2, kTypeTable, 200, 100, kSpoolNames | kSpoolComments | kSpoolMargins);
    spool->GetMember(1)->GetLabel(1)->remarks.Add("a remark");
    SpoolSubWin& shown = Open(spool);
    const int L = spool->GetLineHeight();
    // Names and comments together make the band two lines high: the first line answers with the
    // name dialog, the second, L lower, with the comment dialog.
    const int bandTop = shown.MemberTop(1) - 2 * L;
    struct Case {
        int y;
        const char* dialog;
    } cases[] = {{bandTop + 1, "SPOOL_NAME"}, {bandTop + L + 1, "SPOOL_OBJCOMMENT"}};
    for (const Case& c : cases) {
        // The transcript is emptied for each case so that a size of 1 proves this double click
        // raised exactly one dialog.
        driver.ClearTranscript();
        driver.Answer(c.dialog, kIdCancel);
        Play({InputEvent::DoubleClick(100, c.y)});
        ASSERT_EQ(driver.Transcript().size(), 1u) << c.dialog;
        EXPECT_EQ(driver.Transcript()[0].templateName, c.dialog);
        EXPECT_EQ(spool->GetCurrentMember(), 1);
    }
    // On the member itself: it opens for editing.
    Play({InputEvent::DoubleClick(100, shown.MemberTop(1) + 20)});
    EXPECT_TRUE(spool->GetEditMode());
}

TEST_F(SpoolMouseTest, TheRightButtonOpensTheMenuOfWhatItHits) {
    SpoolViewObject* spool = MakeSpool(1);
    auto* nested = new SpoolViewObject();
    nested->InsertMember(new FakeView(kTypeTable, 100, 50), -1, -1, false, true, nullptr);
    spool->InsertMember(nested, -1, -1, false, true, nullptr);
    SpoolSubWin& shown = Open(spool);
    // The last point lies on neither member. It comes after member 1 was made current, so it also
    // shows that a right click on the empty area resets the current member to -1.
    struct Case {
        int x, y, popup, current;
    } cases[] = {
        {100, shown.MemberTop(0) + 20, kPopupSpoolMember, 0},
        {50, shown.MemberTop(1) + 10, kPopupSpoolChild, 1},
        {550, 390, kPopupSpoolParent, -1},
    };
    for (const Case& c : cases) {
        Play({InputEvent::RightPress(c.x, c.y)});
        ASSERT_FALSE(shown.Requests().menus.empty());
        EXPECT_EQ(shown.Requests().menus.back().popup, c.popup) << c.y;
        EXPECT_EQ(spool->GetCurrentMember(), c.current) << c.y;
        if (c.current >= 0) {
            ASSERT_NE(shown.CurrentItem(), nullptr);
            EXPECT_EQ(shown.CurrentItem()->index, c.current);
            EXPECT_TRUE(shown.ChosenInView());
        }
    }
}

TEST_F(SpoolMouseTest, DeleteRemovesTheCurrentMemberAfterTheQuestion) {
    SpoolViewObject* spool = MakeSpool(3);
    SpoolSubWin& shown = Open(spool);
    Play({InputEvent::Press(100, shown.MemberTop(1) + 20), InputEvent::Release(100, shown.MemberTop(1) + 20)});
    ASSERT_EQ(spool->GetCurrentMember(), 1);
    // The key acts on the current member, set by the click above. Answering No must leave all
    // three members, and only the second question, answered Yes, removes one.
    driver.Answer("MSG_QUESTION_YN", kIdNo);
    Play({InputEvent::Key(kKeyDelete)});
    EXPECT_EQ(spool->GetMemberCount(), 3);
    driver.Answer("MSG_QUESTION_YN", kIdYes);
    Play({InputEvent::Key(kKeyDelete)});
    EXPECT_EQ(spool->GetMemberCount(), 2);
    // Both queued answers were used, so the question was asked for each key press.
    EXPECT_EQ(driver.PendingAnswers(), 0u);
}

}  // namespace
}  // namespace spooltest
