// Scrolling panes and tab bars driven through their input methods: bar
// codes, wheel notches with their times, drags of the floating bar's
// handle and clicks on the tab strip.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/kit/canvas.h"
#include "ui/kit/device_metrics.h"
#include "ui/kit/event_driver.h"
#include "ui/kit/shell_utilities.h"
#include "ui/kit/sub_scroller.h"
#include "../ui_fixture.h"
#include "workfile/pages/workbook.h"

namespace {

using uitest::KitTest;

// Builds scrollers, a floating bar and workfile tab bars on plain ScrollPane structs, feeds them
// input and checks positions, bar values, opened menus and recorded drawing. A TPixelScroller
// holds the content position and scales it to its bar; a TFloatScrollWindow attached to it takes
// over horizontal scrolling and passes its position back. The tab bar lays out one tab per
// workbook page plus "New Page", and its own scroller picks the first visible tab. Most tests call
// the input methods directly with explicit times, and the last one sends similar gestures through
// the event driver, where the shell's clock times the wheel.
class SubScrollerTest : public KitTest {};

TEST_F(SubScrollerTest, RangesBeyondTheBarsLimitAreScaled) {
    // The scale is a whole divisor that brings the range within the bar's limit: 100000 / 4 =
    // 25000. A range of 32000 still fits unscaled but 32767 does not, and its half, 16383.5,
    // becomes 16384. A negative range counts as empty.
    struct Case {
        int range;
        int scale;
        int barMaximum;
    } cases[] = {{100000, 4, 25000}, {32000, 1, 32000}, {32767, 2, 16384}, {0, 1, 0}, {-5, 1, 0}};
    for (const Case& c : cases) {
        ScrollPane pane;
        TPixelScroller scroller(&pane, 1, 1, 0, 0, false);
        scroller.SetRange(0, c.range);
        EXPECT_EQ(scroller.VerticalScale(), c.scale) << c.range;
        EXPECT_EQ(scroller.VerticalBar().maximum, c.barMaximum) << c.range;
    }
}

TEST_F(SubScrollerTest, LineAndPageUpKeepToWholeSteps) {
    // With steps of 10 and pages of 50, a line up from 25 first drops to the step start, 20, and
    // then goes one step to 10. A page up from 25 stops at 20, from 20 it reaches 0, and from 90
    // it moves a full page to 40. A line down adds a plain 10 and keeps the odd 5.
    struct Case {
        int from;
        int code;
        int to;
    } cases[] = {
        {25, kScrollLineUp, 10},   {25, kScrollPageUp, 20}, {20, kScrollPageUp, 0},  {90, kScrollPageUp, 40},
        {25, kScrollLineDown, 35}, {25, kScrollTop, 0},     {25, kScrollBottom, 500},
    };
    for (const Case& c : cases) {
        ScrollPane pane;
        TPixelScroller scroller(&pane, 1, 1, 0, 500, false);
        scroller.SetRange(0, 500);
        scroller.SetSteps(1, 10);
        scroller.SetPageSizes(1, 50);
        // The start is set by position, since 25 lies between two steps and stepping from 0 would
        // never reach it.
        scroller.ScrollTo(0, c.from);
        scroller.OnVScroll(c.code, 0);
        EXPECT_EQ(scroller.Y(), c.to) << "from " << c.from << " code " << c.code;
    }
}

TEST_F(SubScrollerTest, ThumbPositionsAreScaledBackToContent) {
    ScrollPane pane;
    TPixelScroller scroller(&pane, 1, 1, 0, 100000, false);
    scroller.SetRange(0, 100000);
    // The thumb speaks in bar units: 1000 times the scale of 4 is content position 4000, and
    // dividing back gives the bar position 1000.
    scroller.OnVScroll(kScrollThumbPosition, 1000);
    EXPECT_EQ(scroller.Y(), 4000);
    EXPECT_EQ(scroller.VerticalBar().position, 1000);
}

TEST_F(SubScrollerTest, WheelNotchesSpeedUpWhenTurnedFast) {
    ScrollPane pane;
    TPixelScroller scroller(&pane, 1, 1, 0, 100000, true);
    scroller.SetRange(0, 100000);
    // A last wheel time of 0 makes the message at 5000 count as coming after a pause, so no
    // speed-up applies to it.
    scroller.SetLastWheelTime(0);
    // Two notches in one message after a pause: two lines.
    scroller.OnMouseWheel(0, -240, 5000);
    EXPECT_EQ(scroller.Y(), 2);

    // After a fast notch, the next one counts by how quickly it follows.
    struct Case {
        // The gap is in milliseconds after the fast notch. The shorter it is, the more lines a
        // notch counts: 8 at 10 ms, 16 at 7, 24 at 4. A gap of 0 gives no more than 24, and 100 is
        // slow again.
        int gap;
        int lines;
    } cases[] = {{10, 8}, {7, 16}, {4, 24}, {0, 24}, {100, 1}};
    for (const Case& c : cases) {
        // A new scroller per case keeps the fast state and the time of one case out of the next.
        TPixelScroller fast(&pane, 1, 1, 0, 100000, true);
        fast.SetRange(0, 100000);
        fast.SetLastWheelTime(0);
        fast.OnMouseWheel(0, -120, 10000);  // after a pause: one line
        fast.OnMouseWheel(0, -120, 10000);  // at once: fast, still one line
        const int before = fast.Y();
        // Measured from before, because the two preparing notches have already moved the pane by a
        // line each.
        fast.OnMouseWheel(0, -120, 10000 + c.gap);
        EXPECT_EQ(fast.Y() - before, c.lines) << "gap " << c.gap;
    }
    // Forward turns scroll up.
    scroller.OnMouseWheel(0, 120, 20000);
    EXPECT_EQ(scroller.Y(), 1);
}

TEST_F(SubScrollerTest, WithoutVerticalRangeTheWheelScrollsSideways) {
    ScrollPane pane;
    TPixelScroller scroller(&pane, 1, 1, 300, 0, false);
    scroller.SetRange(300, 0);
    scroller.SetSteps(10, 10);
    // Three notches of 120 at a horizontal step of 10 give 30.
    scroller.OnMouseWheel(0, -360, 1000);
    EXPECT_EQ(scroller.X(), 30);
    EXPECT_EQ(scroller.Y(), 0);
}

TEST_F(SubScrollerTest, PaintingIsOffsetBeyondSixteenBitCoordinates) {
    ScrollPane pane;
    // One position is 8 pixels across and 20 down, so position 5000 lies at 40000 and 100000
    // pixels, both above 32767, the most a signed 16-bit coordinate can hold.
    TPixelScroller scroller(&pane, 8, 20, 10000, 10000, false);
    scroller.SetOriginOffset(true);
    scroller.SetRange(10000, 10000);
    scroller.ScrollTo(5000, 5000);
    UiRect update{0, 0, 100, 100};
    // The update rectangle is passed by pointer and moved into content coordinates, by the same
    // distances as the origin but with the opposite sign.
    const DrawingOffset offset = scroller.PrepareDC(&update);
    EXPECT_EQ(offset.originX, -40000);
    EXPECT_EQ(offset.originY, -100000);
    EXPECT_EQ(update.top, 100000);
    EXPECT_EQ(update.left, 40000);
}

TEST_F(SubScrollerTest, DraggingPastTheStripEndKeepsTheFloatingBarFiftyWide) {
    ScrollPane pane{600, 300, true, true, 0};
    TPixelScroller scroller(&pane, 1, 1, 1000, 100, false);
    TFloatScrollWindow floating(&pane, &scroller);
    floating.PlaceAt(250);
    EXPECT_EQ(floating.Width(), 350);
    floating.MoverPress();
    floating.MoverDrag(1000);
    // The bar runs from its left edge to the strip's end, 600 - 250 = 350 at first, and the drag
    // stops at 600 - 50 = 550 however far the mouse goes.
    EXPECT_EQ(floating.Width(), 50);
    EXPECT_EQ(floating.Left(), 550);
    EXPECT_EQ(floating.WindowRect().Width(), 45);
    floating.MoverDrag(-2000);
    EXPECT_EQ(floating.Left(), 0);
    floating.MoverRelease();
    floating.MoverDrag(1000);
    EXPECT_EQ(floating.Left(), 0) << "released: the drag no longer moves it";
}

TEST_F(SubScrollerTest, TheFloatingBarScrollsThePaneAndEmptiesItsOwnBar) {
    ScrollPane pane{600, 300, true, true, 0};
    TPixelScroller scroller(&pane, 1, 1, 1000, 0, false);
    // The floating bar is attached before the range is set, so that the 1000 goes to it and the
    // pane's own horizontal bar gets a maximum of 0.
    TFloatScrollWindow floating(&pane, &scroller);
    scroller.SetRange(1000, 0);
    EXPECT_EQ(scroller.HorizontalBar().maximum, 0);
    floating.Scroller().ScrollTo(400, 0);
    EXPECT_EQ(scroller.X(), 400);
    // A position past the end is cut to the range, so the pane stops at 1000.
    floating.Scroller().ScrollTo(5000, 0);
    EXPECT_EQ(scroller.X(), 1000);
    // A pane without vertical range sends the wheel to the floating bar.
    floating.Scroller().SetSteps(10, 1);
    // Two notches forward at a step of 10 take the pane back from 1000 to 980.
    scroller.OnMouseWheel(0, 240, 100000);
    EXPECT_EQ(scroller.X(), 980);
}

// MakeBook already supplies page P0, so the loop adds pages from 1 on and the book ends with
// exactly the number asked for.
workbook* BookOfPages(int pages) {
    workbook* book = uitest::MakeBook("TABS", "P0");
    for (int index = 1; index < pages; ++index) {
        auto* page = new workfile;
        page->SetNameText(("P" + std::to_string(index)).c_str());
        book->AddPage(page);
    }
    // Page 0 is made current explicitly, so the tests don't depend on which page AddPage leaves
    // active.
    book->SetActivePage(book->PageAt(0));
    return book;
}

TEST_F(SubScrollerTest, EveryPageHasATabAndTheLastIsNewPage) {
    // 71 tabs of at least 50 pixels need 3550, far more than the 800 of the pane, so the layout
    // must also list tabs that lie outside it.
    for (int pages : {10, 70}) {
        workbook* book = BookOfPages(pages);
        ScrollPane pane{800, 300, true, true, 0};
        TWFTabControlBar bar(&pane, nullptr, book);
        EXPECT_EQ(bar.TabCount(), pages + 1);
        const auto tabs = bar.Layout();
        ASSERT_EQ(static_cast<int>(tabs.size()), pages + 1);
        EXPECT_EQ(tabs[pages - 1].label, "P" + std::to_string(pages - 1));
        EXPECT_EQ(tabs.back().label, "New Page");
        EXPECT_TRUE(tabs[0].current);
        for (const TabPaint& tab : tabs) EXPECT_GE(tab.width, 50);
    }
}

TEST_F(SubScrollerTest, ClicksOnTabsChangePagesOrOpenTheNewPageMenu) {
    workbook* book = BookOfPages(3);
    ScrollPane pane{800, 300, true, true, 0};
    TWFTabControlBar bar(&pane, nullptr, book);
    const auto tabs = bar.Layout();
    const int stripMiddle = FloatBarStrip(pane).top + 5;
    const int unit = TabHeightUnit(ScreenMetrics());
    // Neighbouring tabs overlap by this slanted edge, so each tab starts that much before the end
    // of the one before it.
    const int slant = (ScreenMetrics().Metric(SystemMetric::kVerticalThumbHeight) - 1) / 2;
    // Tab i starts where the hit walk puts it: U plus the widths before it
    // less their overlap.
    auto middleOf = [&](int index) {
        // For tab 2 this gives unit + w0 + w1 - 2 * slant + w2 / 2, the same walk the hit test
        // makes.
        int origin = unit;
        for (int i = 0; i < index; ++i) origin += tabs[i].width - slant;
        return origin + tabs[index].width / 2;
    };

    // A click on the current tab still returns true, as the strip has handled it, but it opens no
    // menu and causes no repaint.
    EXPECT_TRUE(bar.OnClick(middleOf(0), stripMiddle));
    EXPECT_EQ(book->ActivePage(), book->PageAt(0)) << "the current page's tab changes nothing";
    EXPECT_EQ(bar.OpenedMenu(), 0);
    EXPECT_EQ(bar.Invalidations(), 0);

    EXPECT_TRUE(bar.OnClick(middleOf(2), stripMiddle));
    EXPECT_EQ(book->ActivePage(), book->PageAt(2));
    EXPECT_EQ(bar.Selected(), 2);

    // With three pages, index 3 is the "New Page" tab. It opens a menu and leaves the active page
    // alone.
    EXPECT_TRUE(bar.OnClick(middleOf(3), stripMiddle));
    EXPECT_EQ(bar.OpenedMenu(), 97);
    EXPECT_EQ(book->ActivePage(), book->PageAt(2));

    // A right click first makes the tab's page current and then opens the page menu, so that the
    // menu acts on the page that was clicked.
    EXPECT_EQ(bar.OnRightClick(middleOf(1), stripMiddle), 1);
    EXPECT_EQ(bar.OpenedMenu(), 92);
    EXPECT_EQ(book->ActivePage(), book->PageAt(1));

    EXPECT_FALSE(bar.OnClick(middleOf(1), 10)) << "above the strip";
    EXPECT_EQ(bar.HitTest(5000, stripMiddle), kTabHitNone);
}

// The strip drawn on a recorded canvas: the face from U - 1, the other
// tabs' labels left to right, the top line on to the strip's end, and the
// current tab last, its fill hiding the line above it and its label bold;
// then the floating bar's handle.
TEST_F(SubScrollerTest, TheStripDrawsTheCurrentTabLastOverTheTopLine) {
    workbook* book = BookOfPages(3);
    // A middle page is made current because its place in the drawing order then differs from its
    // place in the strip: P1 must come after "New Page".
    book->SetActivePage(book->PageAt(1));
    ScrollPane pane{800, 300, true, true, 0};
    TPixelScroller paneScroller(&pane, 1, 1, 100, 100, false);
    TWFTabControlBar bar(&pane, &paneScroller, book);
    RecordingCanvas canvas;
    const std::vector<TabPaint> tabs = bar.Draw(canvas, UiRect{0, 0, 800, 300});
    ASSERT_EQ(tabs.size(), 4u);
    const UiRect strip = FloatBarStrip(pane);
    const int unit = TabHeightUnit(ScreenMetrics());
    const int slant = (strip.Height() - 1) / 2;

    ASSERT_FALSE(canvas.Ops().empty());
    EXPECT_EQ(canvas.Ops()[0].kind, CanvasOpKind::kFill);
    EXPECT_EQ(canvas.Ops()[0].rect.left, unit - 1);
    EXPECT_EQ(canvas.Ops()[0].rect.top, strip.top);
    EXPECT_EQ(canvas.Ops()[0].rect.right, 800);

    std::vector<std::string> labels;
    for (const CanvasOp* text : canvas.Texts()) labels.push_back(text->text);
    EXPECT_EQ(labels, (std::vector<std::string>{"P0", "P2", "New Page", "P1"}));
    // Each label centred in its tab.
    const CanvasOp* last = canvas.Texts().back();
    EXPECT_EQ(last->x, tabs[1].x + (tabs[1].width - tabs[1].textWidth) / 2 + 1);

    // The top line runs on from after the last tab; the current tab's rows
    // in the window colour come after it and cover the strip's top row.
    const int lineEnd = tabs[3].x + tabs[3].width - slant;
    // Both start at -1 for not found, so a missing top line fails the first check below and a
    // missing cover fails the second.
    int topLine = -1, cover = -1;
    for (size_t k = 0; k < canvas.Ops().size(); ++k) {
        const CanvasOp& op = canvas.Ops()[k];
        if (op.kind != CanvasOpKind::kLine) continue;
        // The last matching top line is compared with the first covering row; if the order holds
        // for these two, no top line is drawn after the covering begins.
        if (op.rect.left == lineEnd && op.rect.top == strip.top && op.rect.right == 800) topLine = static_cast<int>(k);
        if (cover < 0 && op.colour == CanvasRgb(255, 255, 255) && op.rect.left == tabs[1].x + 1 &&
            op.rect.top == strip.top + 1)
            cover = static_cast<int>(k);
    }
    EXPECT_GE(topLine, 0);
    EXPECT_GT(cover, topLine);
    // The handle's frame at the floating bar's left edge, 250.
    const UiRect mover = paneScroller.FloatingWindow()->MoverRect();
    EXPECT_EQ(mover.left, 250);
    EXPECT_EQ(canvas.Ops().back().kind, CanvasOpKind::kLine);
    bool handleFilled = false;
    for (const CanvasOp* fill : canvas.OfKind(CanvasOpKind::kFill))
        handleFilled |= fill->rect.left == mover.left && fill->rect.top == mover.top;
    EXPECT_TRUE(handleFilled);

    // Left of the strip nothing is drawn.
    canvas.Clear();
    // The area to repaint ends at -5, before the strip begins, so Draw returns no tabs and records
    // nothing. The canvas is cleared first to drop the earlier drawing.
    EXPECT_TRUE(bar.Draw(canvas, UiRect{-10, 0, -5, 300}).empty());
    EXPECT_TRUE(canvas.Ops().empty());
}

TEST_F(SubScrollerTest, TheTabScrollerMovesTheFirstVisibleTab) {
    workbook* book = BookOfPages(5);
    ScrollPane pane{800, 300, true, true, 0};
    TPixelScroller paneScroller(&pane, 1, 1, 100, 100, false);
    TWFTabControlBar bar(&pane, &paneScroller, book);
    ASSERT_NE(paneScroller.FloatingWindow(), nullptr);
    EXPECT_EQ(paneScroller.FloatingWindow()->Left(), 250);
    // The scroller's range is read after a paint; it equals the five pages.
    bar.Paint(UiRect{0, 0, 800, 300});
    EXPECT_EQ(bar.Scroller().HorizontalRange(), 5);
    bar.Scroller().OnHScroll(kScrollLineDown, 0);
    EXPECT_EQ(bar.FirstVisible(), 1);
    EXPECT_EQ(bar.Layout().front().label, "P1");
    // Unlike the floating bar, which cut 5000 to 1000, this scroller ignores a position beyond its
    // range and stays at 1.
    bar.Scroller().ScrollTo(9, 0);
    EXPECT_EQ(bar.FirstVisible(), 1) << "beyond the range";
}

// The same gestures as the view forwards them, replayed by the scripted
// event driver: wheel notches timed by the shell's clock, a drag below the
// pane, the floating bar's handle and presses on the tab strip.
TEST_F(SubScrollerTest, TheEventDriversInputReachesPaneHandleAndTabs) {
    ScrollPane pane;
    TPixelScroller scroller(&pane, 1, 1, 0, 100000, true);
    scroller.SetRange(0, 100000);
    scroller.Resize();
    ScrollPaneInput input(&scroller);
    ScriptedEventDriver events(&input);
    // Wheel events carry no time of their own here, so the pause before the first notch is made by
    // moving the clock.
    uitest::State().clock += 5000;
    events.Deliver(InputEvent::Wheel(-240));
    EXPECT_EQ(scroller.Y(), 2) << "two notches after a pause";
    events.Deliver(InputEvent::Wheel(-120));
    EXPECT_EQ(scroller.Y(), 3) << "one at once: fast, still one line";
    // 4 ms after a fast notch counts 24 lines, as in the direct test: 3 + 24 = 27.
    uitest::State().clock += 4;
    events.Deliver(InputEvent::Wheel(-120));
    EXPECT_EQ(scroller.Y(), 27) << "a fast notch after a fast one: 24 lines";

    // Beyond the bottom edge with the button held: three lines for 30 pixels.
    events.Deliver(InputEvent::Move(10, pane.clientHeight + 30, 0));
    EXPECT_EQ(scroller.Y(), 27) << "no button, no scrolling";
    events.Deliver(InputEvent::Move(10, pane.clientHeight + 30));
    EXPECT_EQ(scroller.Y(), 30);

    ScrollPane strip{600, 300, true, true, 0};
    TPixelScroller owner(&strip, 1, 1, 1000, 100, false);
    TFloatScrollWindow floating(&strip, &owner);
    floating.PlaceAt(250);
    ScriptedEventDriver handle(&floating.MoverInput());
    // Had the move after the release still counted, the left edge would be at 0, as in the direct
    // drag to -2000.
    handle.Replay({InputEvent::Press(2, 5), InputEvent::Move(1000, 5), InputEvent::Release(1000, 5),
                   InputEvent::Move(-2000, 5)});
    EXPECT_EQ(floating.Width(), 50);
    EXPECT_EQ(floating.Left(), 550) << "released: the last move did nothing";

    workbook* book = BookOfPages(3);
    ScrollPane tabsPane{800, 300, true, true, 0};
    TWFTabControlBar bar(&tabsPane, nullptr, book);
    const auto tabs = bar.Layout();
    const int stripMiddle = FloatBarStrip(tabsPane).top + 5;
    const int unit = TabHeightUnit(ScreenMetrics());
    const int slant = (ScreenMetrics().Metric(SystemMetric::kVerticalThumbHeight) - 1) / 2;
    const int secondTab = unit + tabs[0].width - slant + tabs[1].width / 2;
    // Three tabs come before "New Page", so three overlaps are taken off before half its own width
    // is added.
    const int newPageTab = unit + tabs[0].width + tabs[1].width + tabs[2].width - 3 * slant + tabs[3].width / 2;
    ScriptedEventDriver clicks(&bar);
    clicks.Deliver(InputEvent::Press(secondTab, stripMiddle));
    EXPECT_EQ(book->ActivePage(), book->PageAt(1));
    // A right press on "New Page" opens the same menu as a left one, 97, and not the page menu 92.
    clicks.Deliver(InputEvent::RightPress(newPageTab, stripMiddle));
    EXPECT_EQ(bar.OpenedMenu(), 97);
}

}  // namespace
