// The mouse and keys over the continuous view: hit tests, selection, the
// resize drag of a member's right or bottom edge, the show/hide box,
// double clicks on label bands and the context menus.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "ui/kit/shell_services.h"
#include "ui/spool/spool_geometry.h"
#include "ui/spool/spool_member_panes.h"
#include "ui/spool/spool_tree.h"
#include "ui/spool/spool_view.h"
#include "ui/spool/spool_window.h"

// --- hit tests --------------------------------------------------------------------------------------

int SpoolSubWin::MemberAt(int x, int y) {
    const int t = kSpoolHitTolerance;
    // While a member is open for editing the records are not searched: a point in the client area,
    // widened by the tolerance, belongs to the edited member.
    if (spool_->GetEditMode()) {
        const int edited = spool_->GetCurrentMember();
        return x >= -t && x <= clientWidth_ + t && y >= -t && y <= clientHeight_ + t ? edited : -1;
    }
    const int px = x + scrollX_, py = y + scrollY_;
    const int count = spool_->GetMemberCount();
    // The records must run from top to bottom: the search starts at the first candidate near the
    // point and breaks at the first record that begins below it. With no members the candidate
    // lookup is skipped.
    for (int i = count > 0 ? FirstVisibleCandidate(py - t) : 0; i < count; ++i) {
        WinInfo* record = spool_->GetRecord(i);
        if (record->y > py + t) break;
        const double height = spool_->GetMemberHeight(i, -1);
        // The hit area covers title, comment and spacing as well as the member itself. A record at
        // y 100 with height 50, title 14, no comment and spacing 6 reaches down to 170, so a click
        // in the gap below still picks the member above it.
        const double bottom = record->y + height + spool_->GetTitleHeight(record) + spool_->GetCommentHeight(i) +
                              spool_->GetSpacingPixels();
        if (py < record->y - t || py > bottom + t) continue;
        const bool shown = spool_->IsMemberShown(record, i);
        // A hidden member has no width of its own to test, so its band counts from 0 to the client
        // width.
        const double left = shown ? record->x : 0;
        const double right = shown ? record->x + spool_->GetMemberWidth(i, -1) : clientWidth_;
        if (px >= left - t && px <= right + t) return i;
    }
    return -1;
}

// Finds the edge under the mouse for ButtonDown and MouseMove. The kind is 1 for a right edge, 2
// for a bottom edge and 0 together with a result of -1 when there is none.
int SpoolSubWin::ResizeHandleAt(int x, int y, int* kind) {
    *kind = 0;
    if (spool_->GetEditMode()) return -1;
    const int px = x + scrollX_, py = y + scrollY_;
    const int count = spool_->GetMemberCount();
    for (int i = count > 0 ? FirstVisibleCandidate(py - kSpoolHitTolerance) : 0; i < count; ++i) {
        WinInfo* record = spool_->GetRecord(i);
        const double top = spool_->GetMemberTop(i);
        if (top > py + kSpoolHitTolerance) break;
        if (!spool_->IsMemberShown(record, i)) continue;
        const double bottom = top + spool_->GetMemberHeight(i, -1);
        const double left = record->x, right = record->x + spool_->GetMemberWidth(i, -1);
        // The right edge is tested first, so near the lower right corner, just inside both edges,
        // the drag changes the width and kind is 1.
        if (py > top && py < bottom && std::abs(px - right) <= kSpoolHitTolerance) {
            *kind = 1;
            return i;
        }
        if (px > left && px < right && std::abs(py - bottom) <= kSpoolHitTolerance) {
            *kind = 2;
            return i;
        }
    }
    return -1;
}

// Works in client coordinates, as MemberTop does; the scroll offset is added only to find the
// starting candidate. The x position plays no part, so a band reacts over the full width.
int SpoolSubWin::LabelBandAt(int x, int y, int* kind) {
    (void)x;
    *kind = 0;
    if (!spool_->LabelsOn() || spool_->GetEditMode()) return -1;
    const int count = spool_->GetMemberCount();
    for (int i = count > 0 ? FirstVisibleCandidate(y + scrollY_) : 0; i < count; ++i) {
        WinInfo* record = spool_->GetRecord(i);
        const int title = spool_->GetTitleHeight(record);
        const int comment = spool_->GetCommentHeight(i);
        // From top to bottom a band holds the title, the comment and the indent, then comes the
        // member. With the member at 200, indent 4, comment 30 and title 14, the band starts at
        // 152, the title rows are 152 to 165 and the comment begins at 166.
        const int bandTop = MemberTop(i) - spool_->GetShownVertIndentPixels(i) - comment - title;
        if (bandTop > y) break;
        if (y >= bandTop && y < bandTop + title) {
            *kind = 1;
            return i;
        }
        // The comment zone reaches 2 pixels past the comment's own height, into the space above
        // the member.
        if (comment > 0 && y >= bandTop + title && y < bandTop + title + comment + 2) {
            *kind = 2;
            return i;
        }
    }
    return -1;
}

int SpoolSubWin::ShowHideBoxAt(int x, int y) {
    if (!spool_->LabelsOn() || spool_->GetEditMode()) return -1;
    const int L = spool_->GetLineHeight();
    const int e = LabelBoxSide(L);
    const int left = LabelBoxLeft(L);
    // The boxes of all members share one column, so a wrong x rules out every one before the loop.
    if (x < left || x > left + e) return -1;
    const int count = spool_->GetMemberCount();
    for (int i = count > 0 ? FirstVisibleCandidate(y + scrollY_) : 0; i < count; ++i) {
        WinInfo* record = spool_->GetRecord(i);
        const int title = spool_->GetTitleHeight(record);
        const int bandTop = MemberTop(i) - spool_->GetShownVertIndentPixels(i) - spool_->GetCommentHeight(i) - title;
        if (bandTop > y) break;
        // A band that begins above the client area is skipped, so its box takes no clicks.
        if (bandTop < 0) continue;
        // This must stay the same formula as in PaintMember, or clicks miss the drawn box. A band
        // at 40 with a title height of 14 puts the box at 42.
        const int top = bandTop + 1 + title / 10;
        if (y >= top && y <= top + e) return i;
    }
    return -1;
}

// --- buttons -----------------------------------------------------------------------------------------

void SpoolSubWin::ButtonDown(int x, int y, unsigned) {
    if (spool_->GetFlags() & kSpoolFixed) return;
    // Selection comes before the edge test, so a press that starts a resize also selects the
    // member it hits.
    const int member = MemberAt(x, y);
    if (member >= 0) {
        spool_->SelectMember(member, true, false);
        if (!Tree()) FillOwnItem(spool_, member);
        SetChosenInView(true);
        PlaceMemberPanes();
    }
    if (TreeSubWindow* tree = RootView()->Tree())
        if (TreeItem* selected = tree->Control().Selected()) SetCurrentItem(SpoolTreeCtrl::RefOf(selected));
    int kind = 0;
    const int handle = ResizeHandleAt(x, y, &kind);
    // A fixed width is refused before any drag state is set, so the MouseMove calls that follow
    // remain plain hovering.
    if (handle >= 0 && spool_->GetWidthMode(handle) == kWidthFixed) {
        SetError(kErrorSpoolResizeFixedWidth);
        ShowError();
        return;
    }
    requests_.cursor = kind == 1 ? int{kCursorSpoolWidth} : kind == 2 ? int{kCursorSpoolHeight} : int{kCursorArrow};
    if (handle >= 0) {
        // Capture is requested so that the drag goes on when the mouse leaves the view; ButtonUp
        // withdraws it.
        requests_.captured = true;
        dragging_ = true;
        resizeMember_ = handle;
        resizeKind_ = kind;
        lastMouseX_ = x;
        lastMouseY_ = y;
        const double width = spool_->GetMemberWidth(handle, -1);
        // Height over width at the start of the drag, kept for the whole drag so that the
        // proportions hold: 300 by 400 pixels gives 0.75. A zero width gives 1 instead of a
        // division by zero.
        dragRatio_ = width > 0 ? spool_->GetMemberHeight(handle, -1) / width : 1;
        return;
    }
    if (spool_->LabelsOn()) {
        const int box = ShowHideBoxAt(x, y);
        if (box >= 0) {
            // ToggleCurrentShown takes no index and works on the current item, so the selection,
            // the item and the tree must all name the box's member before it runs.
            spool_->SelectMember(box, true, false);
            FillOwnItem(spool_, box);
            if (TreeSubWindow* tree = RootView()->Tree()) tree->SelectMember(spool_, box);
            ToggleCurrentShown();
        }
    }
}

void SpoolSubWin::MouseMove(int x, int y, unsigned) {
    if (!dragging_) {
        if (spool_->IsFixed()) return;
        int kind = 0;
        const int handle = ResizeHandleAt(x, y, &kind);
        // The arrow stays over a fixed width member, since ButtonDown would refuse that drag.
        if (handle >= 0 && spool_->GetWidthMode(handle) == kWidthFixed) kind = 0;
        requests_.cursor = kind == 1 ? int{kCursorSpoolWidth} : kind == 2 ? int{kCursorSpoolHeight} : int{kCursorArrow};
        return;
    }
    // With the mouse captured, positions can lie outside the view; clamping ends the drag's reach
    // at the client edges.
    x = std::clamp(x, 0, clientWidth_);
    y = std::clamp(y, 0, clientHeight_);
    if (x == lastMouseX_ && y == lastMouseY_) return;
    lastMouseX_ = x;
    lastMouseY_ = y;
    const int m = resizeMember_;
    WinInfo* record = spool_->GetRecord(m);
    if (!record) return;
    const double oldWidth = spool_->GetMemberWidth(m, -1);
    const double oldHeight = spool_->GetMemberHeight(m, -1);
    const double top = spool_->GetMemberTop(m);
    double width = 0, height = 0;
    if (resizeKind_ == 1) {
        width = std::max<double>(kSpoolLeastDragSize, x + scrollX_ - record->x);
        // A member already at the least size ignores movement until the mouse passes its edge
        // again.
        if (oldWidth <= kSpoolLeastDragSize && x + scrollX_ < record->x + oldWidth) return;
        // The dragged side leads and the other follows by the ratio: a width of 420 at 0.75 gives
        // a height of 315, and a dragged height of 300 gives a width of 400.
        height = std::trunc(width * dragRatio_);
    } else {
        height = std::max<double>(kSpoolLeastDragSize, y + scrollY_ - top);
        if (oldHeight <= kSpoolLeastDragSize && y + scrollY_ < top + oldHeight) return;
        width = dragRatio_ > 0 ? std::trunc(height / dragRatio_) : height;
    }
    // The new bottom may not reach the top of the view.
    if (top - scrollY_ + height <= 0) return;
    auto* nested = dynamic_cast<SpoolViewObject*>(spool_->GetMember(m));
    if (nested && m == 0 && top - scrollY_ + height < 2 && width < oldWidth) return;
    const double native = spool_->GetNaturalWidth(m);
    const double zoom = spool_->GetEffectiveZoom();
    // Both values divide below; the negated form also turns away a NaN.
    if (!(native > 0) || !(zoom > 0)) return;
    // The stored scale is free of the view's zoom: 420 pixels at zoom 1.5 and a natural width of
    // 400 gives 420 / 600 = 0.7.
    const double scale = width / (zoom * native);
    const int mode = spool_->GetWidthMode(m);
    // The limit stops only growth; a member already above it can still be made narrower.
    if (mode == kWidthVariableLimit && scale > record->limitScale && width > oldWidth) return;
    spool_->SetMemberScale(m, scale, mode);
    if (!nested) {
        record->SetCachedWidth(width);
        record->shownHeight = height;
    } else {
        record->shownHeight = record->shownWidth = 0;
    }
    // The members below move by the change in height, which is why the old height was read before
    // the scale was stored. Growth from 315 to 330 moves them down by 15.
    spool_->ShiftMembers(m + 1, 0, spool_->GetMemberHeight(m, -1) - oldHeight);
    spool_->MarkModified();
    PlaceMemberPanes();
}

// Ends a drag. MouseMove changed the scale and the record but not the zoom of the member's pane,
// so that is brought into line here.
void SpoolSubWin::FinishDrag() {
    const int m = resizeMember_;
    WinInfo* record = spool_->GetRecord(m);
    if (SpoolMemberPane* entry = PaneOf(m); entry && record) {
        const double stored = spool_->GetMemberScale(m, 0);
        auto* text = dynamic_cast<SpoolTextPane*>(entry->pane);
        // Zooms are compared in whole percent, so 0.701 and 0.704 count as equal and the pane is
        // left alone. A text pane is updated regardless, because its height comes from its text at
        // the new zoom and can be read only after SetZoom.
        if (std::round(entry->pane->GetZoom() * 100) != std::round(stored * 100) || text) {
            const double oldHeight = spool_->GetMemberHeight(m, -1);
            entry->pane->SetZoom(stored);
            if (text) record->shownHeight = text->TextHeight();
            spool_->ShiftMembers(m + 1, 0, spool_->GetMemberHeight(m, -1) - oldHeight);
        }
    }
    spool_->InvalidateSizes();
    UpdateScrollRange();
    dragging_ = false;
    dragRatio_ = -1.0;
    resizeMember_ = -1;
    resizeKind_ = 0;
    lastMouseX_ = lastMouseY_ = -1;
    PlaceMemberPanes();
}

void SpoolSubWin::ButtonUp(int, int, unsigned) {
    requests_.captured = false;
    requests_.cursor = kCursorArrow;
    if (dragging_) FinishDrag();
}

// A double click on a title renames the member and one on a comment edits the comment. Elsewhere,
// in a fixed spool or without a current item, it goes to EditCurrent.
void SpoolSubWin::DoubleClick(int x, int y, unsigned) {
    if (!spool_->IsFixed() && CurrentItem()) {
        int kind = 0;
        const int member = LabelBandAt(x, y, &kind);
        if (member >= 0 && kind == 1) {
            spool_->SelectMember(member, true, false);
            if (!Tree()) FillOwnItem(spool_, member);
            RenameCurrent();
            return;
        }
        if (member >= 0 && kind == 2) {
            spool_->SelectMember(member, true, false);
            if (!Tree()) FillOwnItem(spool_, member);
            CommentCurrent();
            return;
        }
    }
    EditCurrent();
}

void SpoolSubWin::RightButtonDown(int x, int y, unsigned) {
    const int member = MemberAt(x, y);
    if (member < 0) {
        // A click outside the members clears the selection before the parent menu is requested.
        spool_->SelectMember(-1, false, false);
        requests_.menus.push_back(ContextMenuRequest{kPopupSpoolParent, x, y});
        return;
    }
    spool_->SelectMember(member, true, false);
    if (TreeSubWindow* tree = RootView()->Tree()) {
        tree->SelectMember(spool_, member);
    } else {
        FillOwnItem(spool_, member);
    }
    SetChosenInView(true);
    const bool nested = dynamic_cast<SpoolViewObject*>(spool_->GetMember(member)) != nullptr;
    requests_.menus.push_back(ContextMenuRequest{nested ? kPopupSpoolChild : kPopupSpoolMember, x, y});
}

void SpoolSubWin::KeyDown(int key, unsigned, int) {
    if (key == kKeyDelete) RemoveCurrent();
    else if (key == kKeyPageDown) scroller_->OnVScroll(kScrollPageDown, 0);
    else if (key == kKeyPageUp) scroller_->OnVScroll(kScrollPageUp, 0);
}

void SpoolSubWin::Wheel(int delta, unsigned modifiers) {
    // The wheel belongs to the pane that commands act on: while a member is
    // open that is the member's pane (a table scrolls its cells), or the
    // view of the spool being edited.
    TSubWindow* current = this;
    if (auto* window = dynamic_cast<SpoolWindow*>(Owner())) current = window->GetCurrentPane();
    if (current && current != this) {
        // A current pane that takes no input swallows the wheel; this view does not scroll in its
        // place.
        if (auto* target = dynamic_cast<InputTarget*>(current)) target->Wheel(delta, modifiers);
        return;
    }
    if (!ManagesScroll()) return;
    scroller_->OnMouseWheel(0, 2 * delta, ShellClock());
}
