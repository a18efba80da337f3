// SpoolSubWin, the continuous view of a spool: its members stacked one
// below the other, each shown by a pane of its own that exists only while
// the member is in sight, with label bands, borders and the selection frame
// painted around them; the mouse selects, resizes, shows and hides members
// and opens their menus; SpoolScroller pages from member to member. The
// view keeps no spool data: positions and sizes live in the spool's member
// records.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "output/spool/spool_object.h"
#include "ui/kit/canvas.h"
#include "ui/kit/event_driver.h"
#include "ui/kit/sub_scroller.h"
#include "ui/kit/sub_window.h"

class SpoolSubWin;
class TreeSubWindow;

// The member that menus act on: index -1 names the spool itself as a member
// of its parent (then info is null).
struct SpoolItemRef {
    int index = -1;
    viewObject* member = nullptr;
    WinInfo* info = nullptr;
    SpoolViewObject* spool = nullptr;
};

// Cursor resources of the resize handles.
enum SpoolCursor { kCursorSpoolHeight = 6600, kCursorSpoolWidth = 6601 };

// Popups of the shared context menu.
enum SpoolPopup { kPopupSpoolChild = 113, kPopupSpoolMember = 114, kPopupSpoolParent = 117 };

// Child window ids.
constexpr int kMemberPaneId = 1234;
constexpr int kTreePaneId = 2345;
constexpr int kCloseButtonId = 487;
// Areas kept for repainting before they merge into the whole client.
constexpr size_t kSpoolMostInvalidAreas = 256;

// Pens and the selection colour.
inline constexpr CanvasColour kSpoolSeparatorPen = CanvasRgb(128, 128, 128);
inline constexpr CanvasColour kSpoolFramePen = CanvasRgb(184, 184, 184);
inline constexpr CanvasColour kSpoolSelection = CanvasRgb(0x40, 0x40, 0xFF);
inline constexpr CanvasColour kSpoolBlack = CanvasRgb(0, 0, 0);

// The view's scroll state: pixel units, a 10-pixel line, pages from member
// top to member top.
class SpoolScroller : public TSubScroller {
public:
    SpoolScroller(ScrollPane* pane, SpoolSubWin* view);
    // Clamps to 0 ... range + 1, stores the view's origin, places the panes.
    void ScrollTo(int x, int y) override;
    void OnVScroll(int code, int position) override;
    int LastStopIndex() const { return lastStopIndex_; }
    int LastStopPosition() const { return lastStopPosition_; }

private:
    SpoolSubWin* view_;
    int lastStopIndex_ = 0;
    int lastStopPosition_ = 0;
};

// A member's pane and the settings the view gave it.
struct SpoolMemberPane {
    int index = -1;
    viewObject* member = nullptr;
    WinInfo* record = nullptr;
    TSubWindow* pane = nullptr;  // owned
    // The table pane's spool settings: edit mode, title mode (1 in edit
    // mode, else 2 when table titles are shown, else 0) and a flag that is
    // 1 unless the spool is fixed.
    int editMode = 0;
    int titleMode = 0;
    int notFixed = 1;
    // The pane's own vertical offset for members beyond window coordinates.
    int verticalOffset = 0;
    // Outside edit mode the pane takes no input: the view handles the mouse.
    bool enabled = false;
    UiRect rect;
};

class SpoolSubWin : public TSubWindow, public InputTarget, public SpoolPane {
public:
    // root: the root spool's view, whose current-item slot a nested view
    // shares (null for the root view itself). A root spool with more than
    // 65,000 members loses its tree flag.
    SpoolSubWin(TBaseWindow* owner, SpoolViewObject* spool, int scrollX, int scrollY, SpoolSubWin* root = nullptr);
    // Destroys the member panes, the tree pane and the current-item record
    // the view owns, and clears the spool's link to the view.
    ~SpoolSubWin() override;

    // --- the pane interface -------------------------------------------------------------
    // Lays the spool out and, when this view manages scrolling, sets the
    // range from the pass and the origin to the saved one.
    void Render();
    // The size of the view's area in the window (right of the tree pane).
    void MoveTo(int x, int y, int width, int height) override;
    // The zoom box's reading: for the window's root view, the spool's
    // display ratio (its shown width over its width at zoom 1) in whole
    // percents; for a nested view its own zoom.
    double GetZoom() override;
    // Accepts 0.1 to 10 inclusive (1); any other zoom changes nothing (0).
    int SetZoom(double factor) override;
    int GetContentKind() override { return kPaneSpool; }
    void Print() override;
    // The member's pane while the edit spool edits one, else the view.
    TSubWindow* GetCurrentMemberWindow();

    // --- SpoolPane --------------------------------------------------------------------------
    void Refresh() override;
    // Destroys the member panes and the tree and makes them again lazily at
    // the scroll origin.
    void Rebuild(int scrollX, int scrollY) override;
    void RebuildInPlace() override { Rebuild(scrollX_, scrollY_); }
    void SelectInTree(int index) override;
    // Destroys the member's pane, in this view or a nested one.
    void ForgetMember(viewObject* member) override;

    // --- geometry -----------------------------------------------------------------------------
    // Places every member pane in sight (and the one being resized),
    // destroying the others. visibleTop and visibleBottom bound the part of
    // the view in sight (client pixels); a nested view gets what its parent
    // shows of it.
    void PlaceMemberPanes();
    void PlaceMemberPanes(int visibleTop, int visibleBottom);
    void UpdateScrollRange();
    // Scrolls so that the member of the active spool stands at the top.
    void ScrollToMember(SpoolViewObject* spool, int index);
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    int ScrollX() const { return scrollX_; }
    int ScrollY() const { return scrollY_; }
    void SetScrollOrigin(int x, int y);
    SpoolScroller& Scroller() { return *scroller_; }
    int TreeWidth() const { return treeWidth_; }
    int TopOffset() const { return topOffset_; }

    // --- hit tests (client coordinates) --------------------------------------------------------
    int MemberAt(int x, int y);
    // The member whose right (kind 1) or bottom (kind 2) edge is under the
    // point, -1 when none.
    int ResizeHandleAt(int x, int y, int* kind);
    // The member whose name line (kind 1) or comment lines (kind 2) are
    // under the point, -1 when none.
    int LabelBandAt(int x, int y, int* kind);
    int ShowHideBoxAt(int x, int y);

    // --- painting (client coordinates) ---------------------------------------------------------
    void Paint(Canvas& canvas);
    // The edit band on the owner window: barHeight is b, zoomBox whether the
    // window shows its zoom box.
    void PaintEditBand(Canvas& canvas, int windowWidth, bool zoomBox);
    std::string EditBandText();
    // Where the member's label band starts and where its drawing starts, in
    // client pixels.
    int BandTop(int index);
    int MemberTop(int index);
    UiRect MemberRect(int index);

    // --- input ---------------------------------------------------------------------------------------
    void KeyDown(int key, unsigned modifiers, int repeat) override;
    void ButtonDown(int x, int y, unsigned modifiers) override;
    void ButtonUp(int x, int y, unsigned modifiers) override;
    void MouseMove(int x, int y, unsigned modifiers) override;
    void DoubleClick(int x, int y, unsigned modifiers) override;
    void RightButtonDown(int x, int y, unsigned modifiers) override;
    void Wheel(int delta, unsigned modifiers) override;
    ViewRequests& Requests() { return requests_; }
    int ResizingMember() const { return resizeMember_; }

    // --- commands (spool_commands.cpp) ------------------------------------------------------------
    // The spool menu's codes 0 to 15.
    void RunMenuCode(int code);
    // Whether a menu item is enabled (6648, 1218, ... need a current member).
    bool IsMenuItemEnabled(int id);
    void EditCurrent();
    void RenameCurrent();
    void CommentCurrent();
    void ResetSizeCurrent();
    void PropertiesOfCurrent();
    void ToggleCurrentShown();
    void PrintCurrent();
    // The member prints itself to the print target (or a PDF file named
    // after it), the print placement as it stands; errors are shown.
    void PrintMember(viewObject* member);
    void ExtractCurrent();
    void RemoveCurrent();
    void AppendExistingObjects();
    void AppendNewSpools();
    void DisplayModes();
    void SpoolProperties();
    void ChooseLabelFont();
    void HideShowInSpool(SpoolViewObject* spool, bool shown, int kind);
    // Objects dragged from a workfile window: each named object of the page
    // is frozen in its default view and appended to the active spool; the
    // first name the page lacks ends the drop. The page is current meanwhile.
    void DropObjects(workfile* page, const std::vector<std::string>& names);

    // --- state ---------------------------------------------------------------------------------------
    SpoolViewObject* Spool() const { return spool_; }
    SpoolSubWin* RootView() { return root_ ? root_ : this; }
    bool IsRootView() const { return root_ == nullptr; }
    // The current-item slot (shared with nested views).
    SpoolItemRef* CurrentItem() const;
    void SetCurrentItem(SpoolItemRef* item);
    // The view's own record, filled from a member (index -1 clears it).
    void FillOwnItem(SpoolViewObject* spool, int index);
    bool ChosenInView() const { return RootView_const()->chosenInView_; }
    void SetChosenInView(bool inView) { RootView()->chosenInView_ = inView; }
    TreeSubWindow* Tree() const { return tree_.get(); }
    const std::vector<SpoolMemberPane>& MemberPanes() const { return panes_; }
    // Member panes of this view and every nested view in it.
    int LivePaneCount() const;
    SpoolMemberPane* PaneOf(int index);
    // The view that shows the active spool (this or a nested view), or null.
    SpoolSubWin* ActiveView();
    bool ShowsActiveSpool() { return spool_ == spool_->GetActiveSpool(); }
    bool IsWindowPane() const;
    // The "Close" button of edit mode: made once in the owner window.
    bool HasCloseButton() const { return closeButton_; }
    UiRect CloseButtonRect() const { return closeRect_; }
    int Invalidations() const { return invalidations_; }
    // The areas of the client marked for repainting since the last paint
    // (client pixels): what a member pane's move can change around it.
    const std::vector<UiRect>& InvalidatedAreas() const { return invalidated_; }
    // The strip of the owner window that the edit band repaints, marked
    // when the view is laid out in edit mode (owner pixels; empty outside
    // edit mode).
    UiRect EditBandArea() const { return editBandArea_; }
    // The PDF file that Print of a member writes (empty: named for it).
    void SetPrintTarget(const std::string& path) { printTarget_ = path; }
    const std::string& PrintTarget() const { return printTarget_; }

private:
    const SpoolSubWin* RootView_const() const { return root_ ? root_ : this; }
    bool ManagesScroll() const;
    bool MayShowTree() const;
    void Layout();
    void PlaceOne(int index, bool create);
    void DestroyMemberPane(size_t at);
    void DestroyMemberPanes();
    void Reconcile();
    TSubWindow* MakeMemberPane(int index, int width, int height);
    void ApplyPaneSettings(SpoolMemberPane& entry);
    void FinishDrag();
    int FirstVisibleCandidate(int contentY);
    void PaintMember(Canvas& canvas, int index, const UiFont& font, bool activeView);
    void Invalidate(const UiRect& area);
    void InvalidateAround(int index, const UiRect& rect);

    SpoolViewObject* spool_;
    SpoolSubWin* root_;
    int scrollX_ = 0;
    int scrollY_ = 0;
    double zoom_ = 1;
    std::vector<SpoolMemberPane> panes_;
    // The slot's record of a view without a tree; the slot itself (root).
    std::unique_ptr<SpoolItemRef> ownItem_;
    SpoolItemRef* slot_ = nullptr;
    bool chosenInView_ = false;
    std::unique_ptr<TreeSubWindow> tree_;
    // The resize drag.
    int resizeMember_ = -1;
    int resizeKind_ = 0;
    bool dragging_ = false;
    int lastMouseX_ = -1, lastMouseY_ = -1;
    double dragRatio_ = -1.0;
    int topOffset_ = 0;
    int treeWidth_ = 0;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int lastWidth_ = -1, lastHeight_ = -1, lastTreeWidth_ = -1, lastTopOffset_ = -1;
    bool closeButton_ = false;
    UiRect closeRect_;
    ScrollPane scrollPane_;
    std::unique_ptr<SpoolScroller> scroller_;
    ViewRequests requests_;
    int invalidations_ = 0;
    std::vector<UiRect> invalidated_;
    UiRect editBandArea_;
    bool placing_ = false;
    std::string printTarget_;
};
