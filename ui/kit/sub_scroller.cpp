// Scrolling panes, the floating bar and the sheet tab strip.
#include "ui/kit/sub_scroller.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "ui/kit/canvas.h"
#include "ui/kit/shell_services.h"
#include "ui/kit/shell_utilities.h"
#include "workfile/pages/workbook.h"

namespace {

// The bar height of the strip: the vertical thumb height.
int StripHeight() { return ScreenMetrics().Metric(SystemMetric::kVerticalThumbHeight); }

// Bars hold positions up to 32,767: content ranges beyond it are scaled.
int ScaleOf(int range) { return (std::max(range, 0) + 128) / 32767 + 1; }

// Rounds up, for a of 0 or more and b above 0: 7 / 3 gives 3, 6 / 3 gives 2.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// The system colours and pens the strip is drawn with.
constexpr CanvasColour kStripFace = CanvasRgb(240, 240, 240);
constexpr CanvasColour kGreyPen = CanvasRgb(128, 128, 128);
constexpr CanvasColour kWindowPen = CanvasRgb(255, 255, 255);
constexpr CanvasColour kWindowTextPen = CanvasRgb(0, 0, 0);
constexpr CanvasColour kDarkEdgePen = CanvasRgb(128, 128, 128);
constexpr CanvasColour kLightFrame = CanvasRgb(255, 255, 255);

// The strip's two label fonts, thin and bold, in pixels.
struct TabFonts {
    UiFont thin;
    UiFont bold;
};

// Turns the list font's height from points into pixels and caps it at 5 pixels less than the
// strip: 9 points at 96 pixels per inch are 12 pixels, but a strip of 16 allows only 11. Both
// fonts share the height, so only the weight sets the current tab's label apart.
TabFonts MakeTabFonts(int stripHeight) {
    FontDescription thin;
    thin.faceName = "Arial";
    thin.height =
        std::min(stripHeight - 5, GetObjectListFont().description.height * ScreenMetrics().LogicalPixelsPerInch() / 72);
    FontDescription bold = thin;
    bold.weight = 700;
    // The heights are in pixels already.
    return TabFonts{UiFont{thin, -thin.height}, UiFont{bold, -bold.height}};
}

// A polyline through the points with one pen.
void Polyline(Canvas& canvas, std::initializer_list<CanvasPoint> points, CanvasColour colour) {
    // Stays null for the first point, so a single point draws nothing.
    const CanvasPoint* previous = nullptr;
    for (const CanvasPoint& point : points) {
        if (previous) canvas.Line(previous->x, previous->y, point.x, point.y, colour, 1);
        previous = &point;
    }
}

}  // namespace

// The strip lies along the bottom of the pane, in pane coordinates. Placement of the floating bar,
// hit tests and drawing all take it from here and therefore agree on its rows.
UiRect FloatBarStrip(const ScrollPane& pane) {
    const int h = StripHeight();
    return UiRect{0, pane.clientHeight - h, pane.clientWidth, pane.clientHeight};
}

// --- TSubScroller ---------------------------------------------------------------------

TSubScroller::TSubScroller(ScrollPane* pane, int horizontalUnit, int verticalUnit, int horizontalRange,
                           int verticalRange, bool acceleration)
    : pane_(pane), horizontalUnit_(horizontalUnit), verticalUnit_(verticalUnit), horizontalRange_(horizontalRange),
      verticalRange_(verticalRange), ownHorizontalBar_(pane && pane->horizontalBar),
      ownVerticalBar_(pane && pane->verticalBar), acceleration_(acceleration) {
    lastWheelTime_ = ShellClock();
}

TSubScroller::~TSubScroller() = default;

// Stores the position as given: it neither clamps nor moves a bar. Callers clamp first and bring
// the bars up to date afterwards.
void TSubScroller::SetPosition(int x, int y) {
    x_ = x;
    y_ = y;
}

void TSubScroller::SetPageSizes(int horizontal, int vertical) {
    horizontalPage_ = horizontal;
    verticalPage_ = vertical;
    horizontalBar_.page = horizontal;
    verticalBar_.page = vertical;
}

// A page is one unit less than what fits, so that paging keeps a line in view: a height of 200
// with a unit of 20 gives 201 / 20 - 1 = 9. It never falls below 1. A unit of 0, as the tab
// scroller has vertically, skips its direction and with it the division.
void TSubScroller::Resize() {
    if (!pane_) return;
    if (pane_->clientWidth > 0 && horizontalUnit_ > 0) {
        horizontalPage_ = std::max(1, (pane_->clientWidth + 1) / horizontalUnit_ - 1);
        if (horizontalBar_.maximum > 0) horizontalBar_.page = 1;
    }
    if (pane_->clientHeight > 0 && verticalUnit_ > 0) {
        verticalPage_ = std::max(1, (pane_->clientHeight + 1) / verticalUnit_ - 1);
        if (verticalBar_.maximum > 0) verticalBar_.page = 1;
    }
}

// The base class does not move. The handlers below only compute a target, which may lie outside
// the range; the derived classes' own ScrollTo checks it and stores it.
void TSubScroller::ScrollTo(int, int) {}

// Bar positions are content positions divided by horizontalScale_, so thumb codes multiply back:
// position 500 at scale 2 means content 1000. An unknown code returns without scrolling.
void TSubScroller::OnHScroll(int code, int position) {
    int x = x_;
    switch (code) {
    case kScrollLineUp: x -= horizontalStep_; break;
    case kScrollLineDown: x += horizontalStep_; break;
    case kScrollPageUp: x -= horizontalPage_; break;
    case kScrollPageDown: x += horizontalPage_; break;
    case kScrollThumbPosition: x = position * horizontalScale_; break;
    case kScrollThumbTrack:
        x = position * horizontalScale_;
        // Puts the bar where the thumb is before the content follows.
        horizontalBar_.position = x / horizontalScale_;
        break;
    case kScrollTop: x = 0; break;
    case kScrollBottom: x = horizontalRange_; break;
    default: return;
    }
    ScrollTo(x, y_);
}

void TSubScroller::OnVScroll(int code, int position) {
    // At least 1, because the step is a divisor below.
    const int step = std::max(1, verticalStep_);
    int y = y_;
    switch (code) {
    // Lands on a multiple of the step: with a step of 4, both 8 and 10 go to 4. From 2 the
    // division truncates towards zero and gives 0.
    case kScrollLineUp: y = step * ((y - step) / step); break;
    case kScrollLineDown: y += step; break;
    // A position between steps is first aligned downwards, without paging: with a step of 4, 10
    // goes to 8. From 8 with a page of 12 the target is -4, left for ScrollTo to limit.
    case kScrollPageUp: y = y % step != 0 ? y - y % step : y - verticalPage_; break;
    case kScrollPageDown: y += verticalPage_; break;
    case kScrollThumbPosition: y = position * verticalScale_; break;
    case kScrollThumbTrack:
        // Tracking snaps to whole steps: position 7 at scale 3 is 21, which a step of 4 turns into
        // 20, and the bar then stands at 20 / 3 = 6.
        y = step * (position * verticalScale_ / step);
        verticalBar_.position = y / verticalScale_;
        break;
    case kScrollTop: y = 0; break;
    case kScrollBottom: y = verticalRange_; break;
    default: return;
    }
    ScrollTo(x_, y);
}

void TSubScroller::UpdateScrollRanges() {
    auto update = [](ScrollBarState& bar, int range, int& scale) {
        const int r = std::max(range, 0);
        scale = ScaleOf(r);
        // Rounded up so that the end stays reachable. A range of 40001 has scale 2 and a largest
        // position of 20001; rounding down would stop at content 40000. The last bar position can
        // thus mean 40002, one more than the range, which ScrollTo has to limit.
        const int largest = CeilDiv(r, scale);
        if (bar.maximum != largest || bar.minimum != 0) {
            bar.minimum = 0;
            bar.maximum = largest;
        }
    };
    if (floating_) {
        // The floating bar scrolls sideways; the pane's own bar stays empty.
        if (horizontalBar_.maximum != 0) horizontalBar_ = ScrollBarState{};
        // The scale is still needed although the own bar is empty, since OnHScroll multiplies and
        // divides by it.
        horizontalScale_ = ScaleOf(horizontalRange_);
    } else if (ownHorizontalBar_) {
        update(horizontalBar_, horizontalRange_, horizontalScale_);
    }
    if (ownVerticalBar_) update(verticalBar_, verticalRange_, verticalScale_);
    if (pane_) ++pane_->invalidations;
}

// The new ranges are stored before scrolling again, so a derived ScrollTo can pull the position
// back when the content shrank. The floating bar comes last: with a pixel scroller at 80 and a new
// range of 50, the owner goes to 50 first, and the bar then clamps to 50 and finds the owner
// already there.
void TSubScroller::SetRange(int horizontalRange, int verticalRange) {
    horizontalRange_ = horizontalRange;
    verticalRange_ = verticalRange;
    UpdateScrollRanges();
    ScrollTo(x_, y_);
    if (floating_) floating_->Scroller().SetRange(horizontalRange, 0);
}

void TSubScroller::SyncScrollBars() {
    if (floating_) {
        TFloatBar& bar = floating_->Scroller();
        if (horizontalBar_.position != bar.X()) bar.ScrollTo(bar.X(), bar.Y());
        floating_->Relayout();
        // With nothing to scroll sideways the floating bar is hidden.
        floating_->SetVisible(horizontalRange_ > 0);
    } else if (ownHorizontalBar_) {
        // The reverse of the thumb codes' multiplication. Content positions that share a quotient
        // share a bar position, so a short move can leave the bar where it is.
        const int position = x_ / horizontalScale_;
        if (horizontalBar_.position != position) horizontalBar_.position = position;
    }
    if (ownVerticalBar_) {
        const int position = y_ / verticalScale_;
        if (verticalBar_.position != position) verticalBar_.position = position;
    }
}

void TSubScroller::SetExtents(int width, int height) {
    extentWidth_ = width;
    extentHeight_ = height;
}

// Scrolls faster the farther the pointer is outside the visible area: one step per full 10 pixels,
// at least one step and at most a page, though the step wins if it exceeds the page. With a step
// of 1 and a page of 9, a pointer 5 pixels below moves 1, 35 pixels below moves 3 and 200 pixels
// below moves 9. A pointer inside moves nothing.
void TSubScroller::AutoScroll(int pointerX, int pointerY) {
    if (!pane_ || !automaticScrolling_) return;
    // This area ends above the floating bar's strip, so a pointer over the strip already scrolls
    // down.
    const UiRect visible = GetVisibleRect();
    int dx = 0;
    int dy = 0;
    if (pointerY < 0)
        dy = std::min(-verticalStep_, std::max(verticalStep_ * (pointerY / 10), -verticalPage_));
    else if (pointerY > visible.bottom)
        dy = std::max(verticalStep_, std::min(verticalPage_, verticalStep_ * ((pointerY - visible.bottom) / 10)));
    if (pointerX < 0)
        dx = std::min(-horizontalStep_, std::max(horizontalStep_ * (pointerX / 10), -horizontalPage_));
    else if (pointerX > visible.right)
        dx = std::max(horizontalStep_, std::min(horizontalPage_, horizontalStep_ * ((pointerX - visible.right) / 10)));
    ScrollTo(x_ + dx, y_ + dy);
}

// One notch is 120 units of delta, and a positive delta scrolls towards the start. With
// acceleration, the speed class falls from 6 as the time per notch grows: one notch 5 milliseconds
// after the last event gives 5, after 10 milliseconds 3, after 20 milliseconds 0. Without
// acceleration it is 1 throughout, and the lines are never multiplied.
void TSubScroller::OnMouseWheel(int, int delta, long long now) {
    int lines = -delta / 120;
    // At least 1, so that a delta below one notch, which gives 0 lines, does not divide by zero.
    const int notches = std::max(std::abs(lines), 1);
    const int speedClass =
        acceleration_ ? static_cast<int>(6 + (lastWheelTime_ - now) * 320 / (1000LL * notches)) : 1;
    // The class of the previous event picks the table, so a single quick turn after a pause is not
    // multiplied. One notch of class 5 moves 24 lines after an event of class 4 or more, 3 lines
    // after class 2 or 3, and 1 line otherwise.
    if (lastWheelClass_ >= 4) {
        switch (speedClass) {
        case 2: lines *= 3; break;
        case 3: lines *= 8; break;
        case 4: lines *= 16; break;
        case 5:
        case 6: lines *= 24; break;
        default: break;
        }
    } else if ((lastWheelClass_ == 2 || lastWheelClass_ == 3) && speedClass >= 2) {
        lines *= 3;
    }
    lastWheelTime_ = now;
    lastWheelClass_ = speedClass;
    // The wheel scrolls sideways only when there is no vertical range. With a floating bar it
    // moves the bar, whose ScrollTo passes the new position on to its owner.
    if (verticalRange_ != 0) {
        ScrollTo(x_, y_ + lines * verticalStep_);
    } else if (floating_) {
        TFloatBar& bar = floating_->Scroller();
        bar.ScrollTo(bar.X() + lines * bar.HorizontalStep(), bar.Y());
    } else {
        ScrollTo(x_ + lines * horizontalStep_, y_);
    }
}

UiRect TSubScroller::GetVisibleRect() const {
    if (!pane_) return UiRect{};
    UiRect rect{0, 0, pane_->clientWidth, pane_->clientHeight};
    // One row more than the strip, because the floating bar's window begins one row above it.
    if (floating_) rect.bottom -= StripHeight() + 1;
    return rect;
}

// The drawing origin moves against the scroll position, and the update rectangle moves with it
// into content coordinates. At x = 3 with a unit of 100 the origin is -300, and an update that
// starts at 0 starts at 300. Without originOffset_ the offset keeps its defaults and the rectangle
// is left alone.
DrawingOffset TSubScroller::PrepareDC(UiRect* updateRect) const {
    DrawingOffset offset;
    if (!originOffset_) return offset;
    // From the content position itself, so that the offset holds beyond the
    // 16-bit coordinates of old drawing code and whatever the bars' scale.
    const long long px = static_cast<long long>(x_) * horizontalUnit_;
    const long long py = static_cast<long long>(y_) * verticalUnit_;
    offset.originX = static_cast<int>(-px);
    offset.originY = static_cast<int>(-py);
    if (updateRect) {
        updateRect->left += static_cast<int>(px);
        updateRect->right += static_cast<int>(px);
        updateRect->top += static_cast<int>(py);
        updateRect->bottom += static_cast<int>(py);
    }
    return offset;
}

void TSubScroller::SetUnits(int horizontalUnit, int verticalUnit) {
    horizontalUnit_ = horizontalUnit;
    verticalUnit_ = verticalUnit;
    // Page sizes are counted in units, so they are worked out again as soon as the units change.
    Resize();
    if (floating_) floating_->Scroller().SetUnits(horizontalUnit, 0);
}

// The inner max keeps the upper limit at 0 or more, as std::clamp needs limits in order. The
// position is stored before SyncScrollBars, which reads it to place the bars.
void TPixelScroller::ScrollTo(int x, int y) {
    x = std::clamp(x, 0, std::max(0, HorizontalRange()));
    y = std::clamp(y, 0, std::max(0, VerticalRange()));
    SetPosition(x, y);
    SyncScrollBars();
}

// --- the floating bar -------------------------------------------------------------------

TFloatBar::TFloatBar(ScrollPane* pane, TSubScroller* ownerScroller)
    : TSubScroller(pane, 100, 10, 0, 0, true), owner_(ownerScroller) {}

// Bar and owner move each other, and the equality tests end the circle. When the bar goes to 30 it
// stores 30 first, then scrolls the owner; if the owner's SyncScrollBars calls back with 30, this
// method returns at once. Storing the position after the owner's call would lose that stop.
void TFloatBar::ScrollTo(int x, int) {
    if (x < 0 || HorizontalRange() < 0) x = 0;
    x = std::min(x, std::max(0, HorizontalRange()));
    if (x == X()) return;
    SetPosition(x, Y());
    horizontalBar_.position = x / std::max(1, HorizontalScale());
    if (owner_ && owner_->X() != x) owner_->ScrollTo(x, owner_->Y());
    if (Pane()) ++Pane()->invalidations;
}

// The inner scroller works on this window's own small pane, not on the owner's. Attaching to the
// owner makes the owner leave its own horizontal bar empty and use this one.
TFloatScrollWindow::TFloatScrollWindow(ScrollPane* ownerPane, TSubScroller* ownerScroller)
    : ownPane_{0, 0, true, false, 0}, ownerPane_(ownerPane), scroller_(&ownPane_, ownerScroller) {
    if (ownerScroller) ownerScroller->AttachFloatingWindow(this);
}

TFloatScrollWindow::~TFloatScrollWindow() = default;

// The right edge stays at the strip's end and only the left edge moves. With the end at 400, a
// left of 380 leaves 20 pixels, so the width becomes 50 and the left 350. The first 5 pixels, 350
// to 354, are the mover; the bar takes the rest.
void TFloatScrollWindow::PlaceAt(int left) {
    if (!ownerPane_) return;
    const UiRect strip = FloatBarStrip(*ownerPane_);
    const int right = strip.right;
    int width = right - left;
    if (width < 50) {
        width = 50;
        left = right - 50;
    }
    // The left limit is applied last and wins over the smallest width, which is why the width
    // shrinks by the same amount.
    if (left < smallestLeft_) {
        width -= smallestLeft_ - left;
        left = smallestLeft_;
    }
    left_ = left;
    width_ = width;
    const int h = strip.Height();
    // Starts one row above the strip and is one row taller, so both end on the same row.
    windowRect_ = MakeRect(left + 5, strip.top - 1, width - 5, h + 1);
    moverRect_ = MakeRect(left, strip.top, 5, h);
    ownPane_.clientWidth = std::max(0, width - 5);
    ownPane_.clientHeight = h + 1;
}

// Shares a change of the pane's width equally between the tabs and the bar. With left 250, width
// 150 and the strip's end going from 400 to 500, left becomes 250 + 50 = 300 and the width 200.
// Before the first placement the width is 0 and left is kept.
void TFloatScrollWindow::Relayout() {
    if (!ownerPane_) return;
    const int right = FloatBarStrip(*ownerPane_).right;
    PlaceAt(width_ > 0 ? left_ - (left_ + width_ - right) / 2 : left_);
}

void ScrollPaneInput::Wheel(int delta, unsigned) {
    if (scroller_) scroller_->OnMouseWheel(0, delta, ShellClock());
}

// Dragging scrolls only while the left button is held and the scroller has automatic scrolling on.
void ScrollPaneInput::MouseMove(int x, int y, unsigned modifiers) {
    if (scroller_ && (modifiers & kModLeftButton) && scroller_->IsAutoScrolling()) scroller_->AutoScroll(x, y);
}

void TFloatScrollWindow::MoverPress() { captured_ = true; }

// x counts from the mover's left edge. Inside the mover nothing happens; beyond it the bar moves
// by the overshoot, so 12 on a mover 5 wide shifts it by 7, and -4 shifts it by -4. PlaceAt
// applies the limits.
void TFloatScrollWindow::MoverDrag(int x) {
    if (!captured_) return;
    const int moverWidth = moverRect_.Width();
    if (x > moverWidth) PlaceAt(left_ + (x - moverWidth));
    else if (x < 0) PlaceAt(left_ + x);
}

void TFloatScrollWindow::MoverRelease() { captured_ = false; }

void TFloatScrollWindow::DrawMover(Canvas& canvas) const {
    // The mover has no width until PlaceAt has run.
    if (moverRect_.Width() <= 0) return;
    // Sunken: dark along the top and left, light along the bottom and right.
    const UiRect r = moverRect_;
    canvas.FillRect(r, kStripFace);
    canvas.Line(r.left, r.bottom - 1, r.left, r.top, kGreyPen, 1);
    canvas.Line(r.left, r.top, r.right - 1, r.top, kGreyPen, 1);
    canvas.Line(r.right - 1, r.top, r.right - 1, r.bottom - 1, kLightFrame, 1);
    canvas.Line(r.right - 1, r.bottom - 1, r.left, r.bottom - 1, kLightFrame, 1);
}

// --- the tab strip ---------------------------------------------------------------------------

TTabScroller::TTabScroller(ScrollPane* pane, TTabControlBar* bar) : TSubScroller(pane, 1, 0, 1, 0, true), bar_(bar) {}

// The position is the index of the first tab shown. A request outside the range is ignored rather
// than clamped, and fewer than two tabs never scroll.
void TTabScroller::ScrollTo(int x, int) {
    if (x < 0 || x > HorizontalRange() || x == bar_->FirstVisible() || bar_->TabCount() < 2) return;
    bar_->SetFirstVisible(x);
    SetPosition(x, 0);
    bar_->Invalidate();
}

// The margin is rounded down to an even number, so it splits equally on both sides of a label: a
// strip of 17 gives 24, one of 16 gives 22.
TTabControlBar::TTabControlBar(ScrollPane* pane, TSubScroller* paneScroller)
    : pane_(pane), margin_((StripHeight() + 7) / 2 * 2), tabPane_{0, 0, true, false, 0},
      tabScroller_(std::make_unique<TTabScroller>(&tabPane_, this)) {
    if (paneScroller) {
        // A window already attached to the pane's scroller is reused and not owned here. A new one
        // attaches itself in its constructor, so FloatingWindow() is set for the next line.
        if (!paneScroller->FloatingWindow()) floating_ = std::make_unique<TFloatScrollWindow>(pane, paneScroller);
        paneScroller->FloatingWindow()->PlaceAt(250);
        shownFloating_ = paneScroller->FloatingWindow();
    }
}

TTabControlBar::~TTabControlBar() = default;

// The range reaches the last index, so that even the last tab can stand first: five tabs give 4.
// It is set only when it differs, since SetRange scrolls again and invalidates.
void TTabControlBar::UpdateTabRange() {
    const int count = TabCount();
    const int range = count > 2 ? count - 1 : 1;
    if (range != tabScroller_->HorizontalRange()) tabScroller_->SetRange(range, 0);
}

// Computes tab places afresh from the first visible tab on. Neighbours overlap by one slant: with
// a strip of 17 the slant is 8, so after a tab 60 wide the next begins 52 further. Tabs past the
// strip's right end are included too.
std::vector<TabPaint> TTabControlBar::Layout() {
    std::vector<TabPaint> tabs;
    const int h = StripHeight();
    const int slant = (h - 1) / 2;
    const TabFonts fonts = MakeTabFonts(h);
    int x = TabHeightUnit(ScreenMetrics()) - 1;
    const int count = TabCount();
    for (int index = firstVisible_; index < count; ++index) {
        TabPaint tab;
        tab.index = index;
        tab.label = TabLabel(index);
        tab.current = IsCurrentTab(index);
        // The current tab is measured in bold, so a change of tab can alter widths and shift the
        // tabs behind it.
        const UiFont& font = tab.current ? fonts.bold : fonts.thin;
        tab.textWidth = ScreenMetrics().TextWidth(font, tab.label.c_str(), static_cast<int>(tab.label.size()));
        tab.x = x;
        tab.width = std::max(margin_ + tab.textWidth, smallestWidth_);
        tabs.push_back(tab);
        x += tab.width - slant;
    }
    return tabs;
}

// Tells rows outside the strip (kTabHitOutside) from places in the strip without a tab
// (kTabHitNone); the workbook's click handler answers the two differently.
int TTabControlBar::HitTest(int x, int y) {
    const UiRect strip = FloatBarStrip(*pane_);
    const int h = strip.Height();
    if (y < strip.top || y > strip.top + h - 1) return kTabHitOutside;
    if (TabCount() == 0) return kTabHitNone;
    const int slant = (h - 1) / 2;
    int origin = TabHeightUnit(ScreenMetrics());
    for (const TabPaint& tab : Layout()) {
        // Half a slant is taken off at each end, so that overlapping tabs do not both claim a
        // point. With a slant of 8, an origin of 20 and a width of 60, x from 25 to 75 hits; the
        // next tab begins to hit at 77, and 76 belongs to neither.
        if (origin + (slant + 1) / 2 < x && x < origin + tab.width - (slant + 1) / 2) return tab.index;
        origin += tab.width - slant;
    }
    return kTabHitNone;
}

bool TTabControlBar::OnClick(int x, int y) {
    const int hit = HitTest(x, y);
    if (hit < 0) return false;
    selected_ = hit;
    Invalidate();
    return true;
}

std::vector<TabPaint> TTabControlBar::Paint(const UiRect& update) {
    if (update.right < FloatBarStrip(*pane_).left) return {};
    // The tab count is asked for at painting time, so added or removed tabs reach the range
    // without a separate notice.
    UpdateTabRange();
    return Layout();
}

// The order of drawing matters: background, the other tabs, the grey top line, then the current
// tab over its neighbours' edges, and the mover last.
std::vector<TabPaint> TTabControlBar::Draw(Canvas& canvas, const UiRect& update) {
    const UiRect strip = FloatBarStrip(*pane_);
    if (update.right < strip.left) return {};
    const int h = strip.Height();
    const int top = strip.top;
    const int slant = (h - 1) / 2;
    const int unit = TabHeightUnit(ScreenMetrics());
    canvas.FillRect(UiRect{unit - 1, top, strip.right, strip.bottom}, kStripFace);
    const std::vector<TabPaint> tabs = Paint(update);
    const TabFonts fonts = MakeTabFonts(h);
    // Labels centred on the strip by the thin font's height.
    const int labelY = top + (h - ScreenMetrics().MeasureFont(fonts.thin).height) / 2;
    int x = unit - 1;
    const TabPaint* current = nullptr;
    for (const TabPaint& tab : tabs) {
        x = tab.x;
        const int w = tab.width;
        if (tab.current) {
            current = &tab;
            // The current tab is skipped here but its room is still counted, so the grey line
            // after the loop starts behind the last tab.
            x += w - slant;
            continue;
        }
        // A tab overlapped by the one before starts its edges below that
        // tab's slant.
        const bool first = tab.index == firstVisible_;
        canvas.Line(x, top, x + w, top, kGreyPen, 1);
        const CanvasPoint lightFrom = first ? CanvasPoint{x + 1, top} : CanvasPoint{x + (slant + 1) / 2 + 1, top + slant};
        canvas.Line(lightFrom.x, lightFrom.y, x + slant + 1, top + h - 1, kWindowPen, 1);
        canvas.Line(x + w - slant - 1, top + h - 1, x + w - 1, top, kDarkEdgePen, 1);
        const CanvasPoint outlineFrom = first ? CanvasPoint{x, top} : CanvasPoint{x + (slant + 1) / 2, top + slant};
        Polyline(canvas, {outlineFrom, {x + slant, top + h - 1}, {x + w - slant, top + h - 1}, {x + w, top}},
                 kWindowTextPen);
        canvas.SetFont(fonts.thin);
        canvas.Text(x + (w - tab.textWidth) / 2 + 1, labelY, tab.label, kWindowTextPen, strip);
        x += w - slant;
    }
    canvas.Line(x, top, strip.right, top, kGreyPen, 1);
    if (current) {
        const int cx = current->x, w = current->width;
        // Pairs of rows in the window colour hide the top line above it.
        for (int k = 0; k < (h + 1) / 2; ++k) {
            canvas.Line(cx + k, top - 1 + 2 * k, cx + w - k, top - 1 + 2 * k, kWindowPen, 1);
            canvas.Line(cx + k, top + 2 * k, cx + w - k, top + 2 * k, kWindowPen, 1);
        }
        Polyline(canvas, {{cx, top}, {cx + slant, top + h - 1}, {cx + w - slant, top + h - 1}, {cx + w, top}},
                 kWindowTextPen);
        canvas.SetFont(fonts.bold);
        canvas.Text(cx + (w - current->textWidth) / 2 + 1, labelY, current->label, kWindowTextPen, strip);
    }
    if (shownFloating_) shownFloating_->DrawMover(canvas);
    return tabs;
}

// --- workbook pages ----------------------------------------------------------------------------

TWFTabControlBar::TWFTabControlBar(ScrollPane* pane, TSubScroller* paneScroller, workbook* book)
    : TTabControlBar(pane, paneScroller), book_(book) {}

// One tab more than there are pages, for "New Page". Without a workbook there are none, and
// HitTest then reports no tab.
int TWFTabControlBar::TabCount() { return book_ ? book_->PageCount() + 1 : 0; }

std::string TWFTabControlBar::TabLabel(int index) {
    if (!book_ || index >= book_->PageCount()) return "New Page";
    return book_->PageAt(index)->GetNameChars();
}

bool TWFTabControlBar::IsCurrentTab(int index) {
    return book_ && index < book_->PageCount() && book_->PageAt(index) == book_->ActivePage();
}

// A click in the strip beside the tabs counts as handled, one outside the strip does not. Both
// return before openedMenu_ is reset, so its earlier value stays.
bool TWFTabControlBar::OnClick(int x, int y) {
    const int hit = HitTest(x, y);
    if (hit == kTabHitNone) return true;
    if (hit == kTabHitOutside) return false;
    openedMenu_ = 0;
    if (!book_ || hit >= book_->PageCount() || book_->PageCount() == 0) {
        openedMenu_ = 97;
        return true;
    }
    // The page already active is not activated again, which saves a repaint.
    if (IsCurrentTab(hit)) return true;
    book_->SetActivePage(book_->PageAt(hit));
    selected_ = hit;
    Invalidate();
    return true;
}

// The page under the pointer is made active before menu 92 is recorded, so the menu belongs to the
// page that was clicked. The "New Page" tab records 97 and changes no page. The result is 1 when a
// menu was recorded and 0 otherwise; here openedMenu_ is cleared even on a miss.
int TWFTabControlBar::OnRightClick(int x, int y) {
    const int hit = HitTest(x, y);
    openedMenu_ = 0;
    if (hit < 0 || !book_) return 0;
    if (hit >= book_->PageCount()) {
        openedMenu_ = 97;
        return 1;
    }
    if (!IsCurrentTab(hit)) {
        book_->SetActivePage(book_->PageAt(hit));
        selected_ = hit;
        Invalidate();
    }
    openedMenu_ = 92;
    return 1;
}
