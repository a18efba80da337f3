// The continuous view's life, its geometry in the window, the lazy member
// panes, scrolling and zoom.
#include "ui/spool/spool_view.h"
#include "ui/spool/spool_window.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/objects/text_object.h"
#include "core/objects/type_codes.h"
#include "output/table/table.h"
#include "output/table/table_measure_access.h"
#include "ui/kit/base_window.h"
#include "ui/kit/device_metrics.h"
#include "ui/spool/spool_geometry.h"
#include "ui/spool/spool_member_panes.h"
#include "ui/spool/spool_tree.h"
#include "ui/table/table_pane.h"

namespace {

// Converting a NaN or a double outside the range of int is undefined in C++, so those cases are
// settled first: NaN gives 0 and the rest stop at the limits. Other values are cut toward zero, so
// 12.9 gives 12 and -12.9 gives -12.
int ToPixels(double value) {
    if (!(value == value)) return 0;
    if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

// --- the scroller ----------------------------------------------------------------------------------

SpoolScroller::SpoolScroller(ScrollPane* pane, SpoolSubWin* view) : TSubScroller(pane, 1, 1, 0, 0, true), view_(view) {
    SetSteps(1, 10);
}

void SpoolScroller::ScrollTo(int x, int y) {
    // A negative range counts as 0, which keeps the upper bound of the clamp from falling below
    // the lower one. With a range of 500, a request for 900 ends at 501.
    x = std::clamp(x, 0, std::max(HorizontalRange(), 0) + 1);
    y = std::clamp(y, 0, std::max(VerticalRange(), 0) + 1);
    // A range below the client size has no room to scroll at all.
    if (HorizontalRange() <= 0) x = 0;
    if (VerticalRange() <= 0) y = 0;
    SetPosition(x, y);
    SyncScrollBars();
    // The view is told last and gets the clamped values. It places its panes again only when they
    // differ from what it had.
    view_->SetScrollOrigin(x, y);
}

void SpoolScroller::OnVScroll(int code, int position) {
    SpoolViewObject* spool = view_->Spool();
    const int page = view_->ClientHeight();
    // The paging stops are the tops of the members' bands, so a page step can line up with a
    // member and not just move by the client height.
    auto stopAt = [spool](int i) { return static_cast<int>(spool->GetRecord(i)->y); };
    switch (code) {
        case kScrollPageDown: {
            const int target = PageDownTarget(spool->GetMemberCount(), stopAt, Y(), page, std::max(VerticalRange(), 0),
                                              &lastStopIndex_);
            // Keeps the target that was asked for, which can differ from the place ScrollTo
            // settles on after clamping.
            lastStopPosition_ = target;
            // Paging also returns to the left edge.
            ScrollTo(0, target);
            return;
        }
        case kScrollPageUp: {
            const int target = PageUpTarget(spool->GetMemberCount(), stopAt, Y(), page, &lastStopIndex_);
            lastStopPosition_ = target;
            ScrollTo(0, target);
            return;
        }
        case kScrollThumbTrack:
            verticalBar_.position = position;
            // The bar counts in units of VerticalScale, so position 100 at scale 4 is content
            // pixel 400. The lower limit of 1 keeps a scale of 0 from sending each position to the
            // top.
            ScrollTo(X(), position * std::max(VerticalScale(), 1));
            return;
        default: TSubScroller::OnVScroll(code, position);
    }
}

// --- life ----------------------------------------------------------------------------------------------

SpoolSubWin::SpoolSubWin(TBaseWindow* owner, SpoolViewObject* spool, int scrollX, int scrollY, SpoolSubWin* root)
    : TSubWindow(owner, spool), spool_(spool), root_(root), scrollX_(scrollX), scrollY_(scrollY) {
    scroller_ = std::make_unique<SpoolScroller>(&scrollPane_, this);
    zoom_ = spool->GetZoom();
    // Only the root view registers with its spool and holds the current item. Nested views reach
    // both through the root.
    if (!root_) {
        spool->SetSpoolPane(this);
        // The flag is cleared in the spool itself, before the test below, so a spool with too many
        // leaf members takes the path without a tree.
        if (spool->CountLeafMembers() > kSpoolTreeMemberLimit) spool->SetFlags(spool->GetFlags() & ~kSpoolTree);
        if (!(spool->GetFlags() & kSpoolTree)) {
            // Without a tree there are no item records to point to, so the view keeps one of its
            // own and makes it current.
            ownItem_ = std::make_unique<SpoolItemRef>();
            ownItem_->spool = spool;
            slot_ = ownItem_.get();
        }
    }
}

SpoolSubWin::~SpoolSubWin() {
    // A spool that went before its view (its pane was told, View() is
    // null) leaves records this view must not touch.
    if (View()) {
        // This path looks up the spool's records to clear their pane pointers, which is allowed
        // only while the spool exists. The other branch deletes the panes and leaves the records
        // alone.
        DestroyMemberPanes();
    } else {
        for (SpoolMemberPane& entry : panes_) delete entry.pane;
        panes_.clear();
    }
    // Done by hand while the view's other members still exist, because the tree's destructor calls
    // back into SetCurrentItem.
    tree_.reset();
    // The spool may meanwhile name another view as its pane, and that entry must stay.
    if (View() && !root_ && spool_->GetSpoolPane() == this) spool_->SetSpoolPane(nullptr);
}

void SpoolSubWin::ForgetMember(viewObject* member) {
    // The view's own record must not keep naming what goes.
    if (ownItem_) {
        auto* spool = dynamic_cast<SpoolViewObject*>(member);
        // The own item also has to go when it names a member inside the spool being removed, at
        // whatever depth.
        const bool inside = spool && (ownItem_->spool == spool || spool->IsAncestorOf(ownItem_->spool));
        if (ownItem_->member == member || inside) {
            *ownItem_ = SpoolItemRef{};
            // The reset item still names the view's spool, so code that reads the current item
            // finds a valid spool with no member chosen.
            ownItem_->spool = spool_;
        }
    }
    // Runs backwards because DestroyMemberPane erases the entry, which would shift the ones not
    // yet visited.
    for (size_t at = panes_.size(); at-- > 0;) {
        if (panes_[at].member == member) {
            DestroyMemberPane(at);
            continue;
        }
        // The member may be shown deeper down, so nested views search their own panes.
        if (auto* nested = dynamic_cast<SpoolSubWin*>(panes_[at].pane)) nested->ForgetMember(member);
    }
}

bool SpoolSubWin::IsWindowPane() const { return Owner() && Owner()->Pane() == this; }

bool SpoolSubWin::ManagesScroll() const {
    // The root view is the window's pane (or stands alone).
    if (!root_) return true;
    SpoolViewObject* parent = spool_->GetParent();
    // A nested view scrolls by itself only while its parent edits it, as it then fills the whole
    // client. Otherwise the parent's scrolling moves it.
    return parent && parent->GetEditMode() && parent->GetEditedChild() == spool_;
}

bool SpoolSubWin::MayShowTree() const {
    if (root_ || !(spool_->GetFlags() & kSpoolTree)) return false;
    SpoolViewObject* edit = spool_->GetEditSpool();
    // The tree gives way while a member other than a nested spool is being edited.
    return !(edit->GetEditMode() && !edit->GetEditedChild());
}

// The current item is kept once, in the root view, so nested views and the tree share the same
// one.
SpoolItemRef* SpoolSubWin::CurrentItem() const { return RootView_const()->slot_; }

void SpoolSubWin::SetCurrentItem(SpoolItemRef* item) { RootView()->slot_ = item; }

void SpoolSubWin::FillOwnItem(SpoolViewObject* spool, int index) {
    SpoolSubWin* root = RootView();
    if (!root->ownItem_) root->ownItem_ = std::make_unique<SpoolItemRef>();
    // The record is rewritten in place, so a pointer to it taken earlier stays valid but now
    // describes the new member.
    SpoolItemRef& item = *root->ownItem_;
    item.spool = spool;
    item.index = index;
    item.member = spool ? spool->GetMember(index) : nullptr;
    item.info = spool ? spool->GetRecord(index) : nullptr;
    // An index without a member is stored as -1, so the item then stands for the spool as a whole.
    if (!item.member) item.index = -1;
    root->slot_ = &item;
}

SpoolMemberPane* SpoolSubWin::PaneOf(int index) {
    // Needs panes_ sorted by index, an order PlaceOne keeps when it inserts. The pointer returned
    // is good only until an entry is added or erased.
    auto at = std::lower_bound(panes_.begin(), panes_.end(), index,
                               [](const SpoolMemberPane& entry, int i) { return entry.index < i; });
    return at != panes_.end() && at->index == index ? &*at : nullptr;
}

int SpoolSubWin::LivePaneCount() const {
    int count = 0;
    for (const SpoolMemberPane& entry : panes_) {
        ++count;
        if (auto* nested = dynamic_cast<SpoolSubWin*>(entry.pane)) count += nested->LivePaneCount();
    }
    return count;
}

SpoolSubWin* SpoolSubWin::ActiveView() {
    // The search goes from the outside in and stops at the first view that shows the active spool;
    // null means that no such view has been made.
    if (ShowsActiveSpool()) return this;
    for (SpoolMemberPane& entry : panes_)
        if (auto* nested = dynamic_cast<SpoolSubWin*>(entry.pane))
            if (SpoolSubWin* found = nested->ActiveView()) return found;
    return nullptr;
}

TSubWindow* SpoolSubWin::GetCurrentMemberWindow() {
    SpoolViewObject* edit = spool_->GetEditSpool();
    if (edit->GetEditMode() && edit->GetCurrentMember() >= 0 && !edit->GetEditedChild()) {
        SpoolSubWin* view = this;
        while (view && view->spool_ != edit) {
            SpoolSubWin* next = nullptr;
            // Goes down one level at a time toward the edited spool. A view in edit mode keeps
            // only the pane of its edited member, so there is at most one nested view to follow
            // there.
            for (SpoolMemberPane& entry : view->panes_)
                if (auto* nested = dynamic_cast<SpoolSubWin*>(entry.pane)) next = nested;
            view = next;
        }
        if (view)
            if (SpoolMemberPane* entry = view->PaneOf(edit->GetCurrentMember())) return entry->pane;
    }
    // Used when nothing is edited, and also when the edited member has no pane yet.
    return this;
}

// --- render and size ---------------------------------------------------------------------------------

void SpoolSubWin::Render() {
    int lastX = 0;
    // The layout comes first because the scroll range below depends on the height it returns.
    const int height = spool_->LayOut(&lastX);
    if (ManagesScroll()) {
        // Setting the range scrolls to the scroller's old place first.
        const int wantedX = scrollX_, wantedY = scrollY_;
        scroller_->SetRange(std::max(0, spool_->MeasureWidth(0, spool_->GetEffectiveZoom()) - clientWidth_),
                            std::max(0, height - clientHeight_));
        scroller_->ScrollTo(wantedX, wantedY);
    }
    const int current = spool_->GetCurrentMember();
    if (current >= 0) spool_->SelectMember(current, false, false);
}

void SpoolSubWin::MoveTo(int x, int y, int width, int height) {
    TSubWindow::MoveTo(x, y, width, height);
    Layout();
}

void SpoolSubWin::Layout() {
    const int b = Owner() ? Owner()->BarHeight() : 0;
    const bool edit = !root_ && spool_->GetEditMode();
    // With a bar height of 20 the content starts at 20, or at 41 in edit mode, where a second band
    // and a separating line are added. A nested view has no bar above it and starts at 0.
    const int top = root_ ? 0 : (edit ? 2 * b + 1 : b);
    treeWidth_ = MayShowTree() ? std::max(10, spool_->GetTreeWidth()) : 0;
    const UiRect rect = Rect();
    // Layout is called often, so an unchanged geometry ends here. Code that needs a full pass with
    // the same size must first set lastWidth_ to -1, as Refresh and Rebuild do.
    if (rect.Width() == lastWidth_ && rect.Height() == lastHeight_ && treeWidth_ == lastTreeWidth_ &&
        top == lastTopOffset_)
        return;
    lastWidth_ = rect.Width();
    lastHeight_ = rect.Height();
    lastTreeWidth_ = treeWidth_;
    lastTopOffset_ = top;
    topOffset_ = top;
    clientWidth_ = std::max(0, rect.Width() - treeWidth_);
    // Only the part of the top offset that the pane's own position does not already cover is taken
    // off. With height 600 and offset 20, a pane at top 0 has 580 left, while one at top 20 keeps
    // 600.
    clientHeight_ = std::max(0, rect.Height() - (root_ ? 0 : top - std::max(rect.top, 0)));
    scrollPane_.clientWidth = clientWidth_;
    scrollPane_.clientHeight = clientHeight_;
    scroller_->SetPageSizes(clientWidth_, clientHeight_);
    // A view placed before its first render lays the spool out first.
    if (!root_ && spool_->GetMemberCount() > 0 && !spool_->GetRecord(0)->laidOut && !spool_->GetEditMode())
        Render();
    if (edit && !closeButton_) {
        closeButton_ = true;
        closeRect_ = UiRect{0, b + 1, 50, 2 * b - 1};
    }
    // The edit band repaints beside the zoom box (which the window shows
    // when it has a bar).
    if (edit && Owner()) {
        auto* window = dynamic_cast<SpoolWindow*>(Owner());
        const int left = window && window->ZoomBox() ? 50 : 0;
        editBandArea_ = UiRect{left, b, Owner()->Placement().Width(), 2 * b + 1};
    } else if (!root_) {
        editBandArea_ = UiRect{};
    }
    // A nested view is placed by its parent, which knows what of it shows.
    if (!root_) PlaceMemberPanes();
    if (ManagesScroll()) {
        // Setting the range can move the scroll place, so the root view's panes are placed a
        // second time after it.
        UpdateScrollRange();
        if (!root_) PlaceMemberPanes();
    }
    if (!root_ && MayShowTree()) {
        if (!tree_) {
            tree_ = std::make_unique<TreeSubWindow>(Owner(), spool_, this);
            tree_->Render();
        }
        // The tree is moved on each full pass, since its width and the bar height may both have
        // changed.
        tree_->MoveTo(0, b, treeWidth_, clientHeight_);
    } else if (!root_ && !(spool_->GetFlags() & kSpoolTree)) {
        tree_.reset();
        // Deleting the tree clears the current item, so the view's own record takes its place.
        if (!slot_) FillOwnItem(spool_, -1);
    }
    ++invalidations_;
}

void SpoolSubWin::Refresh() {
    Render();
    // No pane has this width, so Layout cannot return early.
    lastWidth_ = -1;
    Layout();
    if (tree_) tree_->Refill();
}

void SpoolSubWin::Rebuild(int scrollX, int scrollY) {
    // Panes go before anything else, since members may have moved and the entries are tied to the
    // old indexes.
    DestroyMemberPanes();
    // The tree is filled again in place: a rebuild can come from inside
    // one of its own handlers (a drop that moved a member).
    if (tree_ && !(spool_->GetFlags() & kSpoolTree)) tree_.reset();
    if (!(spool_->GetFlags() & kSpoolTree)) {
        if (!ownItem_ || slot_ != ownItem_.get()) FillOwnItem(spool_, -1);
    } else if (ownItem_) {
        // The current item must stop pointing to the own record before that is freed. A current
        // item that belongs to the tree is left as it is.
        if (slot_ == ownItem_.get()) slot_ = nullptr;
        ownItem_.reset();
    }
    if (tree_) tree_->Refill();
    zoom_ = spool_->GetZoom();
    // Stored before Render, which takes the place to scroll to from these fields.
    scrollX_ = scrollX;
    scrollY_ = scrollY;
    Render();
    lastWidth_ = -1;
    Layout();
    // The zoom box follows the root view (an edit turns it off).
    if (IsRootView())
        if (auto* window = dynamic_cast<SpoolWindow*>(Owner()); window && window->Pane() == this) window->UpdateZoomBox();
}

void SpoolSubWin::SelectInTree(int index) {
    if (tree_) tree_->SelectMember(spool_->GetActiveSpool(), index);
}

void SpoolSubWin::Print() { spool_->Print(nullptr, 0); }

// --- scrolling and zoom --------------------------------------------------------------------------------

void SpoolSubWin::UpdateScrollRange() {
    if (!root_ && spool_->GetEditMode()) {
        // An edited member fills the client, so the spool itself has nothing to scroll.
        scroller_->SetRange(0, 0);
        scroller_->SetPageSizes(0, 0);
        return;
    }
    SpoolViewObject* active = spool_->GetActiveSpool();
    const double zoom = active == spool_ ? active->GetEffectiveZoom() : 1;
    const int width = spool_->MeasureWidth(spool_->GetFlags(), zoom);
    const int height = spool_->MeasureHeight(spool_->GetFlags(), zoom);
    scroller_->SetPageSizes(clientWidth_, clientHeight_);
    // Content 1500 high in a client of 600 gives a range of 900; content that fits gives 0.
    scroller_->SetRange(std::max(0, width - clientWidth_), std::max(0, height - clientHeight_));
}

void SpoolSubWin::SetScrollOrigin(int x, int y) {
    if (x == scrollX_ && y == scrollY_) return;
    scrollX_ = x;
    scrollY_ = y;
    // A nested view only notes the new origin, because its parent decides which part of it shows.
    if (!root_) PlaceMemberPanes();
}

double SpoolSubWin::GetZoom() {
    if (!IsRootView() || spool_->GetMemberCount() == 0) return zoom_;
    // The root view reports the spool's width ratio rounded to two decimals, so 0.8349 is reported
    // as 0.83, and not the factor last set. An empty spool falls back to that factor.
    return std::round(spool_->GetWidthRatio() * 100) / 100;
}

int SpoolSubWin::SetZoom(double factor) {
    // Written as a negated range test so that NaN is refused as well. A refusal returns 0 and
    // leaves the zoom untouched.
    if (!(factor >= 0.1 && factor <= 10)) return 0;
    const double old = zoom_;
    zoom_ = factor;
    TSubWindow::SetZoom(factor);
    spool_->SetZoom(factor);
    spool_->LayOut();
    // The range must match the new size before scrolling, because ScrollTo clamps to it and the
    // old range could cut the target short.
    UpdateScrollRange();
    const double ratio = old > 0 ? factor / old : 1;
    // The scroll place grows with the content, so what was at the top stays there: going from zoom
    // 1 to 2 turns 300 into 600.
    scroller_->ScrollTo(ToPixels(scrollX_ * ratio), ToPixels(scrollY_ * ratio));
    // Needed even after ScrollTo, which places nothing when the scroll place stays the same, for
    // example at the top left corner.
    PlaceMemberPanes();
    return 1;
}

void SpoolSubWin::ScrollToMember(SpoolViewObject* spool, int index) {
    const int y = spool_->GetMemberPanePosition(index, spool);
    // A negative position means the member has no place in the view.
    if (y < 0) return;
    scroller_->ScrollTo(0, y);
}

// --- member panes -------------------------------------------------------------------------------------------

int SpoolSubWin::BandTop(int index) {
    const WinInfo* record = spool_->GetRecord(index);
    return record ? ToPixels(record->y) - scrollY_ : 0;
}

int SpoolSubWin::MemberTop(int index) { return ToPixels(spool_->GetMemberTop(index)) - scrollY_; }

UiRect SpoolSubWin::MemberRect(int index) {
    const WinInfo* record = spool_->GetRecord(index);
    if (!record) return UiRect{};
    const int top = MemberTop(index);
    return MakeRect(ToPixels(record->x) - scrollX_, top, ToPixels(spool_->GetMemberWidth(index, -1)),
                    ToPixels(spool_->GetMemberHeight(index, -1)));
}

int SpoolSubWin::FirstVisibleCandidate(int contentY) {
    // Finds the last member whose band starts at or above contentY, which needs the records' y
    // values in ascending order. With bands at 0, 100, 250 and 400 and contentY 260 it finds 2 and
    // returns 1, one earlier as a margin. The caller then leaves out members that do not reach
    // into view.
    int low = 0, high = spool_->GetMemberCount() - 1, found = 0;
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (spool_->GetRecord(middle)->y <= contentY) {
            found = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return std::max(0, found - 1);
}

void SpoolSubWin::Reconcile() {
    for (size_t at = panes_.size(); at-- > 0;) {
        const SpoolMemberPane& entry = panes_[at];
        // An entry is valid only while its index still leads to the same member and the same
        // record. PlaceOne makes a new pane later for a member that moved.
        if (spool_->GetMember(entry.index) == entry.member && spool_->GetRecord(entry.index) == entry.record) continue;
        // The member went or moved: its record is not this entry's to clear.
        delete entry.pane;
        panes_.erase(panes_.begin() + static_cast<long>(at));
    }
}

void SpoolSubWin::DestroyMemberPane(size_t at) {
    // Copied and erased before the pane is deleted, so nothing reached from the pane's destructor
    // can find the entry in panes_.
    SpoolMemberPane entry = panes_[at];
    panes_.erase(panes_.begin() + static_cast<long>(at));
    // The record is written to only if the spool still holds it at this index; otherwise it may
    // belong to another place or be gone.
    if (spool_->GetRecord(entry.index) == entry.record) entry.record->pane = nullptr;
    delete entry.pane;
}

void SpoolSubWin::DestroyMemberPanes() {
    while (!panes_.empty()) DestroyMemberPane(panes_.size() - 1);
}

TSubWindow* SpoolSubWin::MakeMemberPane(int index, int width, int height) {
    viewObject* member = spool_->GetMember(index);
    TSubWindow* pane = nullptr;
    if (auto* table = dynamic_cast<Table*>(member)) {
        // Outside edit mode nothing is selected, as in a new table; an
        // edited table starts at its first cell.
        const int none = spool_->GetEditMode() ? 0 : -1;
        const int selection[6] = {none, none, none, none, none, none};
        table->SetSelection(selection);
        auto* tablePane = new TTableSubWindow(Owner(), table, ScreenMetrics(), spool_->GetEditMode() != 0);
        // A size of zero is raised to one pixel.
        tablePane->Create(std::max(width, 1), std::max(height, 1));
        pane = tablePane;
    } else if (auto* text = dynamic_cast<TextObject*>(member)) {
        pane = new SpoolTextPane(Owner(), text, TableFontLineHeight(TableDefaultFont()));
    } else if (auto* nested = dynamic_cast<SpoolViewObject*>(member)) {
        // The nested view is given the root view, not its direct parent, so at each depth it
        // shares the same current item.
        pane = new SpoolSubWin(Owner(), nested, 0, 0, RootView());
    } else {
        // Whatever is not a table, text or spool ends here. A member that is no graph gets a pane
        // too, whose Render then returns false.
        pane = new SpoolGraphPane(Owner(), member);
    }
    pane->MarkCreated();
    return pane;
}

void SpoolSubWin::ApplyPaneSettings(SpoolMemberPane& entry) {
    // Applies to the one member that is current in a spool being edited. PlaceOne sets these
    // values when it makes a pane, not on later placings, so a change of edit mode needs new
    // panes.
    const bool edit = spool_->GetEditMode() && spool_->GetCurrentMember() == entry.index;
    entry.editMode = edit ? 1 : 0;
    entry.titleMode = edit ? 1 : (spool_->GetFlags() & kSpoolTableTitles) ? 2 : 0;
    entry.notFixed = spool_->IsFixed() ? 0 : 1;
    entry.enabled = edit;
}

void SpoolSubWin::PlaceOne(int index, bool create) {
    WinInfo* record = spool_->GetRecord(index);
    viewObject* member = spool_->GetMember(index);
    if (!record || !member) return;
    SpoolMemberPane* entry = PaneOf(index);
    const bool edit = spool_->GetEditMode() != 0;
    // A hidden member loses its pane, except in edit mode, where the edited member must be shown
    // whatever its state.
    if (!spool_->IsMemberShown(record, index) && !edit) {
        if (entry) DestroyMemberPane(static_cast<size_t>(entry - panes_.data()));
        return;
    }
    auto* nested = dynamic_cast<SpoolViewObject*>(member);
    if (!entry) {
        if (!create) return;
        // An empty nested spool gets no pane, unless it is the only member or the one being
        // edited.
        if (nested && nested->GetMemberCount() == 0 && spool_->GetMemberCount() > 1 &&
            spool_->GetEditedChild() != nested)
            return;
        // Before the first layout there are no final sizes, so the natural width and the cached
        // height are used to create the pane.
        const double width = record->laidOut ? spool_->GetMemberWidth(index, -1) : spool_->GetNaturalWidth(index);
        const double height = record->laidOut ? spool_->GetMemberHeight(index, -1) : record->GetCachedHeight();
        SpoolMemberPane made;
        made.index = index;
        made.member = member;
        made.record = record;
        made.pane = MakeMemberPane(index, ToPixels(width), ToPixels(height));
        ApplyPaneSettings(made);
        made.pane->SetZoom(spool_->GetMemberScale(index, 0));
        record->pane = made.pane;
        auto at = std::lower_bound(panes_.begin(), panes_.end(), index,
                                   [](const SpoolMemberPane& e, int i) { return e.index < i; });
        // Inserting at the lower bound keeps the order PaneOf relies on. The entry pointer is
        // taken from the result, as the insertion can move the whole array.
        entry = &*panes_.insert(at, made);
    }
    UiRect rect;
    int offset = 0;
    if (edit) {
        record->current = 0;
        // The edited member takes the whole client, whatever its place and size in the spool.
        rect = MakeRect(0, 0, clientWidth_, clientHeight_);
    } else {
        const double top = spool_->GetMemberTop(index) - scrollY_;
        const TallPanePlacement tall = PlaceTallPane(top, spool_->GetMemberHeight(index, -1));
        offset = tall.offset;
        rect = MakeRect(ToPixels(record->x) - scrollX_, ToPixels(tall.top), ToPixels(spool_->GetMemberWidth(index, -1)),
                        ToPixels(tall.height));
    }
    // An offset of 0 is passed on each time, not just on a change, so a table or nested view that
    // was scrolled in the meantime is brought back to its top.
    if (offset != entry->verticalOffset || offset == 0) {
        entry->verticalOffset = offset;
        if (auto* tablePane = dynamic_cast<TTableSubWindow*>(entry->pane)) {
            if (TTableWinSection* cells = tablePane->CellSection()) cells->SetScroll(cells->ScrollX(), offset);
        } else if (auto* view = dynamic_cast<SpoolSubWin*>(entry->pane)) {
            view->scrollY_ = offset;
        }
    }
    if (!(rect == entry->rect)) {
        if (!edit) {
            // Both the old and the new place need repainting, since the area the pane leaves is no
            // longer covered by it.
            InvalidateAround(index, entry->rect);
            InvalidateAround(index, rect);
        }
        entry->rect = rect;
        entry->pane->MoveTo(rect.left, rect.top, rect.Width(), rect.Height());
        ++invalidations_;
    }
    if (auto* view = dynamic_cast<SpoolSubWin*>(entry->pane)) {
        // Works out which slice of the nested view shows, in its own pixels. With its top at -200,
        // a height of 1000 and a client of 600, the slice runs from 200 to 800, and only members
        // in that slice get panes.
        const int shownTop = std::max(0, -rect.top);
        const int shownBottom = std::min(rect.Height(), clientHeight_ - rect.top);
        // For a view that lies outside the client the bottom is raised to the top, which gives an
        // empty slice and not a reversed one.
        view->PlaceMemberPanes(shownTop, std::max(shownTop, shownBottom));
    }
}

void SpoolSubWin::Invalidate(const UiRect& area) {
    // Clipped to the client first, so areas out of sight do not use up places in the list.
    const UiRect clipped = MakeRect(std::max(0, area.left), std::max(0, area.top),
                                    std::min(clientWidth_, area.right) - std::max(0, area.left),
                                    std::min(clientHeight_, area.bottom) - std::max(0, area.top));
    if (clipped.Width() <= 0 || clipped.Height() <= 0) return;
    // Past a screenful of areas the whole client is one area.
    if (invalidated_.size() >= kSpoolMostInvalidAreas) {
        invalidated_.assign(1, MakeRect(0, 0, clientWidth_, clientHeight_));
        return;
    }
    invalidated_.push_back(clipped);
}

void SpoolSubWin::InvalidateAround(int index, const UiRect& rect) {
    // A pane that had no place before has an empty old rectangle, and there is nothing around it
    // to repaint.
    if (rect.Width() <= 0 && rect.Height() <= 0) return;
    const unsigned flags = spool_->GetFlags();
    // The pane and the row to its right, and the indent strip to its left.
    Invalidate(UiRect{rect.left, rect.top, clientWidth_, rect.bottom});
    Invalidate(UiRect{0, rect.top, rect.left, rect.bottom});
    // The selection frame below the current member.
    if (index == spool_->GetCurrentMember())
        Invalidate(UiRect{0, rect.bottom, clientWidth_,
                          rect.bottom + spool_->GetSelectionFrameWidth() + spool_->GetSpacingPixels() / 2 + 4});
    // The border line below, and the label band above.
    if (flags & kSpoolBorders) Invalidate(UiRect{rect.left - 1, rect.bottom, rect.right + 1, rect.bottom + 2});
    if (spool_->LabelsOn() || (flags & kSpoolBorders))
        Invalidate(UiRect{0, std::min(BandTop(index), rect.top), clientWidth_, rect.top});
}

void SpoolSubWin::PlaceMemberPanes() { PlaceMemberPanes(0, clientHeight_); }

void SpoolSubWin::PlaceMemberPanes(int visibleTop, int visibleBottom) {
    // Making or moving a pane can lead back here through the scroller or a layout. Such an inner
    // call returns at once, so the list is not changed while the outer call walks it.
    if (placing_) return;
    placing_ = true;
    // Entries with outdated indexes go first; otherwise PaneOf could return the pane of another
    // member.
    Reconcile();
    if (spool_->GetEditMode()) {
        const int edited = spool_->GetCurrentMember();
        // Only the edited member keeps a pane; the others are made again when editing ends.
        for (size_t at = panes_.size(); at-- > 0;)
            if (panes_[at].index != edited) DestroyMemberPane(at);
        if (edited >= 0) PlaceOne(edited, true);
        placing_ = false;
        return;
    }
    const int count = spool_->GetMemberCount();
    const int top = scrollY_ + visibleTop;
    const int bottom = scrollY_ + visibleBottom;
    std::vector<int> seen;
    for (int i = count > 0 ? FirstVisibleCandidate(top) : 0; i < count; ++i) {
        WinInfo* record = spool_->GetRecord(i);
        // Bands are in ascending order, so nothing after this one can be in view.
        if (record->y > bottom) break;
        const double memberTop = spool_->GetMemberTop(i);
        const double height = spool_->GetMemberHeight(i, -1);
        // A member counts as seen if some part of it lies between top and bottom. The member being
        // resized is included even when it is out of sight, so that its pane is not destroyed in
        // the middle of the resize.
        if ((memberTop + height > top && memberTop < bottom) || i == resizeMember_) {
            PlaceOne(i, true);
            seen.push_back(i);
        }
    }
    // The loop can start after the resized member or stop before it, so it is placed here if it
    // was missed.
    if (resizeMember_ >= 0 && std::find(seen.begin(), seen.end(), resizeMember_) == seen.end()) {
        PlaceOne(resizeMember_, true);
        seen.push_back(resizeMember_);
    }
    // Panes of members that have left the visible part are deleted, so the number of live panes
    // follows what is on screen and not the size of the spool.
    for (size_t at = panes_.size(); at-- > 0;)
        if (std::find(seen.begin(), seen.end(), panes_[at].index) == seen.end()) DestroyMemberPane(at);
    // Below the last member, down to the bottom margin.
    if (count > 0) {
        const int last = count - 1;
        const int end = ToPixels(spool_->GetMemberTop(last) + spool_->GetMemberHeight(last, -1)) - scrollY_;
        Invalidate(UiRect{0, end, clientWidth_, end + spool_->GetTopMarginPixels() + spool_->GetSpacingPixels() + 4});
    }
    ++invalidations_;
    placing_ = false;
}
