// The scroll state of a pane (TSubScroller): positions in content units,
// the pane's scroll bars kept in step (scaled so that a bar's range stays
// within 32,767), scroll-bar codes, the mouse wheel and drags beyond the
// pane's edge turned into new positions, and the drawing offset. Also the
// floating horizontal bar of workfile panes and the sheet tab strip with
// its own small tab scroller. Input arrives through plain methods (a
// wheel notch, a bar code, a press or drag at a pixel), or as the calls of
// an InputTarget that the view (or the scripted event driver) forwards:
// the pane's wheel and drags, the floating bar's handle and the tab strip.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/kit/device_metrics.h"
#include "ui/kit/event_driver.h"

class Canvas;
class TFloatScrollWindow;
class TTabControlBar;
class workbook;
class workfile;

// Scroll-bar codes.
enum ScrollCode {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollTop = 6,
    kScrollBottom = 7,
};

// One scroll bar of a pane as the window system keeps it.
struct ScrollBarState {
    int minimum = 0;
    int maximum = 0;
    int position = 0;
    int page = 0;
};

// The geometry a pane gives its scroller: its client size and whether it
// has each bar of its own.
struct ScrollPane {
    int clientWidth = 400;
    int clientHeight = 300;
    bool horizontalBar = true;
    bool verticalBar = true;
    int invalidations = 0;
};

// Where painting starts: the viewport origin and how far the update
// rectangle moves.
struct DrawingOffset {
    int originX = 0;
    int originY = 0;
};

class TSubScroller {
public:
    TSubScroller(ScrollPane* pane, int horizontalUnit, int verticalUnit, int horizontalRange, int verticalRange,
                 bool acceleration);
    virtual ~TSubScroller();
    TSubScroller(const TSubScroller&) = delete;
    TSubScroller& operator=(const TSubScroller&) = delete;

    // --- virtual operations, in slot order ---------------------------------------
    virtual void SetPageSizes(int horizontal, int vertical);
    // Pages from the pane's client size: max(1, (size + 1) / unit - 1).
    virtual void Resize();
    // Moves the content; the base moves nothing (the panes' scrollers do).
    virtual void ScrollTo(int x, int y);
    virtual void OnHScroll(int code, int position);
    virtual void OnVScroll(int code, int position);
    virtual void UpdateScrollRanges();
    virtual void SetRange(int horizontalRange, int verticalRange);
    virtual void SyncScrollBars();
    virtual void SetExtents(int width, int height);
    // The pointer (pane coordinates) is captured beyond the visible edge.
    virtual void AutoScroll(int pointerX, int pointerY);
    virtual bool IsAutoScrolling() const { return automaticScrolling_ != 0; }

    // --- input ------------------------------------------------------------------
    // A wheel message of delta (120 a notch, forward positive) at now (ms):
    // fast turning multiplies the lines by 3, 8, 16 or 24.
    void OnMouseWheel(int flags, int delta, long long now);
    // The pane's client rectangle, less the floating strip when attached.
    UiRect GetVisibleRect() const;
    // The drawing offset of a paint: the scroll position in pixels.
    DrawingOffset PrepareDC(UiRect* updateRect) const;
    void SetUnits(int horizontalUnit, int verticalUnit);

    // --- state ------------------------------------------------------------------
    int X() const { return x_; }
    int Y() const { return y_; }
    int HorizontalScale() const { return horizontalScale_; }
    int VerticalScale() const { return verticalScale_; }
    int HorizontalRange() const { return horizontalRange_; }
    int VerticalRange() const { return verticalRange_; }
    int HorizontalPage() const { return horizontalPage_; }
    int VerticalPage() const { return verticalPage_; }
    void SetSteps(int horizontal, int vertical) {
        horizontalStep_ = horizontal;
        verticalStep_ = vertical;
    }
    int HorizontalStep() const { return horizontalStep_; }
    const ScrollBarState& HorizontalBar() const { return horizontalBar_; }
    const ScrollBarState& VerticalBar() const { return verticalBar_; }
    ScrollPane* Pane() const { return pane_; }
    void SetOriginOffset(bool on) { originOffset_ = on ? 1 : 0; }
    void SetAutomaticScrolling(bool on) { automaticScrolling_ = on ? 1 : 0; }
    TFloatScrollWindow* FloatingWindow() const { return floating_; }
    void AttachFloatingWindow(TFloatScrollWindow* window) { floating_ = window; }
    // The clock reading the wheel measures from (the construction's).
    void SetLastWheelTime(long long now) { lastWheelTime_ = now; }

protected:
    // Takes a new position and puts the bars in step (for the scrollers
    // that move content).
    void SetPosition(int x, int y);
    ScrollBarState horizontalBar_;
    ScrollBarState verticalBar_;

private:
    int verticalScale_ = 1;
    int horizontalScale_ = 1;
    long long lastWheelTime_ = 0;
    int lastWheelClass_ = 0;
    ScrollPane* pane_;
    TFloatScrollWindow* floating_ = nullptr;
    int horizontalStep_ = 1;
    int verticalStep_ = 1;
    int horizontalPage_ = 1;
    int verticalPage_ = 1;
    int horizontalUnit_;
    int verticalUnit_;
    int horizontalRange_;
    int verticalRange_;
    int extentWidth_ = 0;
    int extentHeight_ = 0;
    int automaticScrolling_ = 1;
    int originOffset_ = 0;
    bool ownHorizontalBar_;
    bool ownVerticalBar_;
    int x_ = 0;
    int y_ = 0;
    bool acceleration_;
};

// A scroller that moves its content to any position within its ranges
// (the pixel panes: text, graphs).
class TPixelScroller : public TSubScroller {
public:
    using TSubScroller::TSubScroller;
    void ScrollTo(int x, int y) override;
};

// The floating bar's scroller: moves the owner pane's scroller with it.
class TFloatBar : public TSubScroller {
public:
    TFloatBar(ScrollPane* pane, TSubScroller* ownerScroller);
    void ScrollTo(int x, int y) override;

private:
    TSubScroller* owner_;
};

// A scrolling pane's input: the wheel (timed by the shell's clock, so that
// fast turns speed up) and drags with the left button beyond the pane's
// edge, which scroll while automatic scrolling is on.
class ScrollPaneInput : public InputTarget {
public:
    explicit ScrollPaneInput(TSubScroller* scroller) : scroller_(scroller) {}
    void Wheel(int delta, unsigned modifiers) override;
    void MouseMove(int x, int y, unsigned modifiers) override;

private:
    TSubScroller* scroller_;
};

// The horizontal bar that floats at the right of the tab strip, with the
// 5-pixel handle at its left by which the split is dragged.
class TFloatScrollWindow {
public:
    // The owner's scroller stops driving the pane's own horizontal bar.
    TFloatScrollWindow(ScrollPane* ownerPane, TSubScroller* ownerScroller);
    ~TFloatScrollWindow();
    // Places the bar from left to the strip's right end, at least 50
    // pixels wide and not left of the smallest left edge.
    void PlaceAt(int left);
    void Relayout();
    // The handle: a left-button press, a drag to x (handle coordinates)
    // and the release.
    void MoverPress();
    void MoverDrag(int x);
    void MoverRelease();
    // The handle's input: press, moves with the left button held (handle
    // coordinates) and release.
    InputTarget& MoverInput() { return moverInput_; }
    // The handle's sunken frame over its rectangle (owner pane
    // coordinates); the bar itself is the platform's scroll bar.
    void DrawMover(Canvas& canvas) const;

    TFloatBar& Scroller() { return scroller_; }
    int Left() const { return left_; }
    int Width() const { return width_; }
    UiRect WindowRect() const { return windowRect_; }
    UiRect MoverRect() const { return moverRect_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    void SetSmallestLeft(int left) { smallestLeft_ = left; }

private:
    ScrollPane ownPane_;
    ScrollPane* ownerPane_;
    TFloatBar scroller_;
    int left_ = 20;
    int width_ = 0;
    int smallestLeft_ = 0;
    bool captured_ = false;
    bool visible_ = false;
    UiRect windowRect_;
    UiRect moverRect_;

    class MoverInputTarget : public InputTarget {
    public:
        explicit MoverInputTarget(TFloatScrollWindow* window) : window_(window) {}
        void ButtonDown(int, int, unsigned) override { window_->MoverPress(); }
        void MouseMove(int x, int, unsigned modifiers) override {
            if (modifiers & kModLeftButton) window_->MoverDrag(x);
        }
        void ButtonUp(int, int, unsigned) override { window_->MoverRelease(); }

    private:
        TFloatScrollWindow* window_;
    };
    MoverInputTarget moverInput_{this};
};

// The strip at the bottom of a pane where the tabs and the floating bar
// sit: h high (the vertical thumb height), across the pane.
UiRect FloatBarStrip(const ScrollPane& pane);

class TTabScroller : public TSubScroller {
public:
    TTabScroller(ScrollPane* pane, TTabControlBar* bar);
    // Makes the tab the first visible one.
    void ScrollTo(int x, int y) override;

private:
    TTabControlBar* bar_;
};

// One tab as laid out: left edge, width and label.
struct TabPaint {
    int index = 0;
    int x = 0;
    int width = 0;
    std::string label;
    bool current = false;
    // The label's width in the font it is drawn in.
    int textWidth = 0;
};

// Hit-test answers besides a tab index.
constexpr int kTabHitOutside = -1;
constexpr int kTabHitNone = -9;

// Input reaches the strip as presses in pane coordinates: the left button
// clicks a tab, the right button asks for its menu.
class TTabControlBar : public InputTarget {
public:
    // A tab bar the pane had goes; with a scroller, the pane gets a floating
    // bar whose left edge is 250.
    TTabControlBar(ScrollPane* pane, TSubScroller* paneScroller);
    ~TTabControlBar() override;
    TTabControlBar(const TTabControlBar&) = delete;
    TTabControlBar& operator=(const TTabControlBar&) = delete;

    virtual int TabCount() { return 0; }
    virtual std::string TabLabel(int index) { return "Sheet " + std::to_string(index); }
    virtual bool IsCurrentTab(int index) { return index == selected_; }
    // true when the click was handled.
    virtual bool OnClick(int x, int y);
    virtual int OnRightClick(int, int) { return 0; }
    void ButtonDown(int x, int y, unsigned) override { OnClick(x, y); }
    void RightButtonDown(int x, int y, unsigned) override { OnRightClick(x, y); }

    // The tab under a point, kTabHitOutside above or below the strip,
    // kTabHitNone on no tab.
    int HitTest(int x, int y);
    // The visible tabs from the first visible one, measured: the current
    // tab's label in the bold font. Every tab has its width, however many.
    std::vector<TabPaint> Layout();
    // Lays the tabs out for painting (the front end draws them) and puts
    // the tab scroller's range in step; nothing when the update rectangle
    // ends left of the strip.
    std::vector<TabPaint> Paint(const UiRect& update);
    // The same, drawn: the strip in the button face, the other tabs with
    // their edges and thin labels left to right, the strip's top line on to
    // its end, and the current tab last, filled, over the line, its label
    // bold. The floating bar's handle is drawn after them.
    std::vector<TabPaint> Draw(Canvas& canvas, const UiRect& update);
    void Invalidate() { ++invalidations_; }

    TTabScroller& Scroller() { return *tabScroller_; }
    int FirstVisible() const { return firstVisible_; }
    void SetFirstVisible(int index) { firstVisible_ = index; }
    int Selected() const { return selected_; }
    int Invalidations() const { return invalidations_; }
    int Margin() const { return margin_; }
    TFloatScrollWindow* FloatingWindow() const { return floating_.get(); }
    // Puts the tab scroller's range in step with the tab count.
    void UpdateTabRange();

protected:
    ScrollPane* pane_;
    int selected_ = 0;

private:
    int margin_;
    int smallestWidth_ = 50;
    int firstVisible_ = 0;
    int invalidations_ = 0;
    ScrollPane tabPane_;
    std::unique_ptr<TTabScroller> tabScroller_;
    std::unique_ptr<TFloatScrollWindow> floating_;
    // The pane's floating bar, made here or before (null without a
    // scroller).
    TFloatScrollWindow* shownFloating_ = nullptr;
};

// The tabs of a workbook's pages and the "New Page" tab after them.
class TWFTabControlBar : public TTabControlBar {
public:
    TWFTabControlBar(ScrollPane* pane, TSubScroller* paneScroller, workbook* book);
    int TabCount() override;
    std::string TabLabel(int index) override;
    bool IsCurrentTab(int index) override;
    bool OnClick(int x, int y) override;
    int OnRightClick(int x, int y) override;
    // The context menu the last click opened (97 new page, 92 page; 0
    // none) and where.
    int OpenedMenu() const { return openedMenu_; }

private:
    workbook* book_;
    int openedMenu_ = 0;
};
