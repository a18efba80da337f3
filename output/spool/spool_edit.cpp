// Editing a member inside the spool's window: the edit chain from the root
// down to the member opened, the spool that commands then act on, and where
// a member stands in the pane of one of its spools.
#include <cmath>

#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "output/spool/spool_object.h"
#include "output/table/table.h"

// Follows and changes the chain of open members, which runs through editMode_, editedChild_ and
// currentMember_ of the spools on one path. The lookup climbs to the nearest spool in edit mode,
// or to the root when there is none, then goes down while the edited child is itself editing, so
// it ends at the deepest spool with an open member. Opening a member marks the path up to the root
// as well, and closing it discards sizes and layout before the window is rebuilt. The pane
// position relies on the records that LayOut fills, and runs that pass where they are stale.
SpoolViewObject* SpoolViewObject::GetEditSpool() {
    SpoolViewObject* spool = this;
    while (spool && !spool->editMode_) spool = spool->parent_;
    if (!spool) spool = GetRootSpool();
    while (spool->editMode_ && spool->editedChild_ && spool->editedChild_->editMode_) spool = spool->editedChild_;
    return spool;
}

// An opened nested spool is not in edit mode until one of its own members is opened, so the lookup
// above stops at its parent; this takes the last step down to it.
SpoolViewObject* SpoolViewObject::GetActiveSpool() {
    SpoolViewObject* edit = GetEditSpool();
    return edit->editMode_ && edit->editedChild_ ? edit->editedChild_ : edit;
}

int SpoolViewObject::EditMember(int index) {
    WinInfo* record = GetRecord(index);
    if (!record) return 0;
    if (!IsMemberShown(record, index)) {
        SetError(kErrorSpoolEditHidden);
        ShowError();
        return 0;
    }
    // Another open member is closed first, while currentMember_ still names it, because
    // SetEditMode(false) takes the member to close from there.
    if (editMode_ && currentMember_ != index) SetEditMode(false);
    SelectMember(index, false, false);
    viewObject* member = members_[index];
    if (auto* nested = dynamic_cast<SpoolViewObject*>(member)) {
        editedChild_ = nested;
        record->y = -1;
        record->shownHeight = record->shownWidth = 0;
        nested->InvalidateSizes();
        nested->ResetLayout();
    } else if (auto* table = dynamic_cast<Table*>(member)) {
        editedChild_ = nullptr;
        table->SetEditMode(1);
    } else {
        editedChild_ = nullptr;
    }
    editMode_ = 1;
    // Every ancestor edits the child on the path down to this spool.
    SpoolViewObject* child = this;
    for (SpoolViewObject* spool = parent_; spool; child = spool, spool = spool->parent_) {
        int at = -1;
        for (int i = 0; i < spool->GetMemberCount(); ++i)
            if (spool->members_[i] == child) at = i;
        spool->editedChild_ = child;
        spool->editMode_ = 1;
        spool->currentMember_ = at;
        for (int i = 0; i < spool->GetMemberCount(); ++i) spool->records_[i]->current = i == at ? 1 : 0;
    }
    RebuildWindow();
    return 1;
}

void SpoolViewObject::SetEditMode(bool on) {
    if (on) {
        if (currentMember_ >= 0) EditMember(currentMember_);
        return;
    }
    if (!editMode_) return;
    // Kept before SelectMember(-1) below clears currentMember_.
    const int index = currentMember_;
    if (viewObject* member = GetMember(index)) {
        if (auto* table = dynamic_cast<Table*>(member)) table->SetEditMode(0);
        member->ResetSelection();
        WinInfo* record = records_[index];
        if (member->GetTypeCode() == kTypeGraph) {
            const double native = GetNaturalWidth(index);
            // Fixed width in tenths of an inch times pixels per tenth, over the native pixels: 50
            // tenths at 9.6 give 480, and 480 / 960 is a scale of 0.5.
            if (native > 0) record->fixedScale = fixedGraphWidth_ * HorizontalFactor() / native;
        }
        record->shownHeight = record->shownWidth = 0;
    }
    editedChild_ = nullptr;
    editMode_ = 0;
    // The member's view no longer stands in for the spool's.
    for (SpoolViewObject* spool = this; spool; spool = spool->parent_) spool->substituteView_ = nullptr;
    SelectMember(-1, false, false);
    InvalidateSizes();
    ResetLayout();
    RebuildWindow();
}

double SpoolViewObject::GetMemberTop(int index) {
    WinInfo* record = GetRecord(index);
    if (!record) return 0;
    // Must agree with LayOut's idea of the first member, which passes over hidden members and
    // those of height 0; it reads shownHeight, so the heights have to be measured already.
    const bool first = index == 0 || [&] {
        for (int i = 0; i < index; ++i)
            if (IsMemberShown(records_[i], i) && records_[i]->shownHeight != 0) return false;
        return true;
    }();
    const bool shown = IsMemberShown(record, index);
    const double half = shown || LabelsOn() ? std::trunc(GetHalfSpacing(index, first)) : 0;
    return record->y + half + GetTitleHeight(record) + GetCommentHeight(index) + GetShownVertIndentPixels(index);
}

int SpoolViewObject::GetMemberPanePosition(int index, SpoolViewObject* spool) {
    if (!spool) return -1;
    if (spool != this && spool->IsAncestorOf(this) && spool != parent_) return 0;
    if (spool != this && !IsAncestorOf(spool)) return -1;
    if (spool->editMode_) return -1;
    WinInfo* record = spool->GetRecord(index);
    if (!record || !spool->IsMemberShown(record, index)) return -1;
    // The offset of the spool's content, summed up the chain to this spool.
    double offset = 0;
    for (SpoolViewObject* inner = spool; inner != this; inner = inner->parent_) {
        SpoolViewObject* holder = inner->parent_;
        int at = -1;
        for (int i = 0; i < holder->GetMemberCount(); ++i)
            if (holder->members_[i] == inner) at = i;
        WinInfo* own = holder->GetRecord(at);
        if (!own || !holder->IsMemberShown(own, at)) return -1;
        if (own->y < 0) holder->LayOut();
        // A nested spool's content starts below its spacing, labels and indent, hence GetMemberTop
        // here, while the member asked for counts from the top of its slot.
        offset += holder->GetMemberTop(at);
    }
    if (record->y < 0 || !record->laidOut) spool->LayOut();
    const double y = offset + record->y;
    return y > 2147483647.0 ? 2147483647 : static_cast<int>(y);
}
