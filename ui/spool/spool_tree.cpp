// The spool tree: filling it, selection and keys, drag and drop through the
// spool's move, the splitter and the member menus.
#include "ui/spool/spool_tree.h"

#include <algorithm>
#include <functional>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "output/spool/spool_object.h"
#include "ui/kit/base_window.h"
#include "ui/kit/shell_services.h"
#include "ui/spool/spool_geometry.h"
#include "ui/spool/spool_view.h"

// --- the control -----------------------------------------------------------------------------------

SpoolTreeCtrl::SpoolTreeCtrl(TreeSubWindow* pane, SpoolSubWin* view, SpoolViewObject* root)
    : pane_(pane), view_(view), root_(root) {
    SetContextMenuPosition(kPopupSpoolChild);
    SetBeep(ShellBeep);
}

bool SpoolTreeCtrl::Matches(const void* key, const TreeItem* item) const {
    // The key is an untyped pointer, so callers must pass a SpoolItemRef. A null key, or an item
    // without a record, matches nothing.
    const auto* wanted = static_cast<const SpoolItemRef*>(key);
    const SpoolItemRef* ref = RefOf(item);
    if (!wanted || !ref) return false;
    if (wanted->index == -1) return wanted->member == ref->member;
    return wanted->index == ref->index && wanted->spool == ref->spool;
}

bool SpoolTreeCtrl::CanDropOn(const TreeItem* item) const {
    const SpoolItemRef* ref = RefOf(item);
    return ref && dynamic_cast<SpoolViewObject*>(ref->member) != nullptr;
}

void SpoolTreeCtrl::DragOver(TreeItem* item, bool lowerHalf) {
    // Set before the control handles the move, because MoveItem later works out the new place from
    // this item and not from its own arguments.
    target_ = item;
    MouseMove(item, lowerHalf);
}

void SpoolTreeCtrl::MoveItem(TreeItem*& item, TreeItem*, bool) {
    // busy_ stops a second move from starting while the spool's move runs, and each way out below
    // has to clear it again. Without a remembered target there is no place to move to, so nothing
    // happens.
    if (busy_ || !target_) return;
    SpoolItemRef* dragged = RefOf(item);
    if (!dragged || !dragged->spool) return;
    busy_ = true;
    // The anchor is the item before the target among its siblings, or the
    // target itself with the as-first flag.
    TreeItem* anchorItem = PreviousSibling(target_);
    const bool first = anchorItem == nullptr;
    if (first) anchorItem = target_;
    const SpoolItemRef* anchor = RefOf(anchorItem);
    SpoolViewObject* destination = anchor->spool;
    const bool highlight = DropHighlight() != nullptr;
    const SpoolItemRef* target = RefOf(target_);
    // Whether the target lies above the dragged item in visible order.
    const bool targetAbove = target->spool == dragged->spool && target->index < dragged->index;
    int position = anchor->index;
    // The position is the index the member has after the move. Dragging member 1 onto member 4 of
    // the same spool gives anchor 3 and position 3, as taking out member 1 shifts the others down.
    // Dragging 4 onto 2 gives anchor 1 and position 2. With a highlight the result is the index of
    // the target itself, which the next step looks up.
    if (!first && (targetAbove || dragged->spool != destination || highlight)) position = anchor->index + 1;
    SpoolViewObject* into = nullptr;
    if (highlight) into = dynamic_cast<SpoolViewObject*>(destination->GetMember(position));
    if (into) {
        destination = into;
        // A drop into a nested spool appends: the position equals the member count, which is
        // handed to MoveMember as -1.
        position = into->GetMemberCount();
    } else if (anchorItem == item && !first) {
        busy_ = false;
        return;
    }
    // Source and index are copied out first: a move that succeeds refills the tree, which deletes
    // the records behind dragged, anchor and target. None of the three may be read after
    // MoveMember.
    SpoolViewObject* source = dragged->spool;
    const int from = dragged->index;
    // The target is an item of the tree that is about to be refilled, so it must not outlive the
    // move.
    target_ = nullptr;
    const int done = destination->MoveMember(from, source, position == destination->GetMemberCount() ? -1 : position);
    if (!done) {
        if (ErrorPending()) ShowError();
        busy_ = false;
        return;
    }
    // The spool's move rebuilt the view and with it the tree: the moved
    // item is the one of the member at its new place.
    const int at = position < 0 || position >= destination->GetMemberCount() ? destination->GetMemberCount() - 1
                                                                                 : position;
    // The parameter is a reference, so the caller goes on with the new item; the one it passed in
    // was deleted by the refill.
    item = pane_->ItemOf(destination, at);
    busy_ = false;
}

// --- the pane ----------------------------------------------------------------------------------------

TreeSubWindow::TreeSubWindow(TBaseWindow* owner, SpoolViewObject* root, SpoolSubWin* view)
    : TSubWindow(owner, nullptr), view_(view), root_(root), tree_(this, view, root) {}

TreeSubWindow::~TreeSubWindow() {
    // The list's position outlives the pane: a new tree opens there.
    if (!tree_.Roots().empty()) root_->SetSavedTreePosition(tree_.ScrollPosition());
    ClearItems();
}

void TreeSubWindow::DeleteRefs(TreeItem* item) {
    // Insert allocates each record and the item holds it as an untyped pointer, so the records
    // must be deleted here before the items go.
    for (auto& child : item->children) DeleteRefs(child.get());
    delete SpoolTreeCtrl::RefOf(item);
    item->data = nullptr;
}

void TreeSubWindow::ClearItems() {
    // The view's current item may point to one of the records deleted below, so it is let go
    // first.
    view_->SetCurrentItem(nullptr);
    for (auto& root : tree_.Roots()) DeleteRefs(root.get());
    tree_.DeleteAllItems();
    // The drag target points to an item that no longer exists.
    tree_.ForgetDrag();
}

bool TreeSubWindow::IsOpen(SpoolViewObject* spool, int index, bool chainShown) {
    const WinInfo* record = spool->GetRecord(index);
    // Visibility is tested before the edit state: a hidden member, or one inside a hidden spool,
    // is closed in every case. A missing record counts as closed too.
    if (!record || !spool->IsMemberShown(record, index) || !chainShown) return false;
    SpoolViewObject* edit = root_->GetEditSpool();
    if (root_->GetEditMode() && edit->GetEditedChild()) {
        // Only the edited spool's members, and what lies inside it, are open.
        SpoolViewObject* child = edit->GetEditedChild();
        return spool == child || child->IsAncestorOf(spool);
    }
    // The member being edited keeps its open icon (and what lies below it);
    // otherwise an item is open when its member has a place in the view.
    for (SpoolViewObject* s = spool; s; s = s->GetParent())
        if (s->GetEditMode()) return s == spool && s->GetCurrentMember() == index;
    return true;
}

// Works depth first. Once a spool on the way down is hidden, chainShown is false for all levels
// below it, so members inside get the closed image even when their own records say they are shown.
void TreeSubWindow::Insert(SpoolViewObject* spool, TreeItem* parent, bool chainShown) {
    for (int i = 0; i < spool->GetMemberCount(); ++i) {
        viewObject* member = spool->GetMember(i);
        WinInfo* record = spool->GetRecord(i);
        // The item holds this record until DeleteRefs. The index is fixed here, so a change in the
        // order of members needs a Refill before the records are right again.
        auto* ref = new SpoolItemRef{i, member, record, spool};
        TreeItem* item = tree_.InsertItem(spool->GetMemberTitle(i).c_str(), parent, ref);
        item->image = item->selectedImage = SpoolTreeImage(member->GetTypeCode(), IsOpen(spool, i, chainShown));
        if (auto* nested = dynamic_cast<SpoolViewObject*>(member))
            Insert(nested, item, chainShown && spool->IsMemberShown(record, i));
        // The open state comes from the member's record, where Expand stores it, so it survives a
        // refill.
        item->expanded = record->expanded != 0;
    }
}

// Passes chainShown down by the same rule as Insert, but changes the items in place. Records stay
// where they are, so the view's current item remains valid.
void TreeSubWindow::UpdateImages(const std::vector<std::unique_ptr<TreeItem>>& items, bool chainShown) {
    for (const auto& item : items) {
        const SpoolItemRef* ref = SpoolTreeCtrl::RefOf(item.get());
        if (!ref || !ref->member) continue;
        const bool open = IsOpen(ref->spool, ref->index, chainShown);
        item->image = item->selectedImage = SpoolTreeImage(ref->member->GetTypeCode(), open);
        if (!item->children.empty())
            UpdateImages(item->children, chainShown && ref->spool->IsMemberShown(ref->info, ref->index));
    }
}

void TreeSubWindow::UpdateImages() { UpdateImages(tree_.Roots(), true); }

void TreeSubWindow::Refill() {
    SpoolItemRef wanted;
    const bool hadItem = view_->CurrentItem() != nullptr;
    // Copied by value, because ClearItems deletes the record that the pointer leads to.
    if (hadItem) wanted = *view_->CurrentItem();
    view_->SetCurrentItem(nullptr);
    // The list keeps its place over a refill (the first fill takes the
    // place the root spool saved).
    if (!tree_.Roots().empty()) root_->SetSavedTreePosition(tree_.ScrollPosition());
    ClearItems();
    Insert(root_, nullptr, true);
    tree_.SetScrollPosition(root_->GetSavedTreePosition());
    if (hadItem && wanted.spool) {
        // The item is looked up by spool and index, not by member. After member 3 is removed, the
        // member that moved up to 3 is selected; if there is none, the view is left without a
        // current item.
        if (TreeItem* item = ItemOf(wanted.spool, wanted.index)) {
            tree_.Select(item);
            view_->SetCurrentItem(SpoolTreeCtrl::RefOf(item));
        }
    }
}

void TreeSubWindow::MoveTo(int x, int y, int width, int height) {
    TSubWindow::MoveTo(x, y, width, height);
    // A pane 200 wide leaves 195 for the control, and x from 195 to 199 belongs to the splitter,
    // which is the test ButtonDown and MouseMove make.
    controlWidth_ = std::max(0, width - kSpoolSplitterWidth);
}

void TreeSubWindow::Paint(Canvas& canvas) {
    const int width = Rect().Width();
    const int height = Rect().Height();
    canvas.Line(width - 1, 0, width - 1, height, CanvasRgb(128, 128, 128), 1);
    canvas.Line(width - 4, 0, width - 4, height, CanvasRgb(128, 128, 128), 1);
}

namespace {

TreeItem* FindIn(const std::vector<std::unique_ptr<TreeItem>>& items, SpoolViewObject* spool, int index) {
    for (const auto& item : items) {
        const SpoolItemRef* ref = SpoolTreeCtrl::RefOf(item.get());
        // The spool is compared too, since an index is unique only within one spool.
        if (ref && ref->spool == spool && ref->index == index) return item.get();
        if (!item->children.empty())
            if (TreeItem* found = FindIn(item->children, spool, index)) return found;
    }
    return nullptr;
}

// Visits a parent before its children and goes into collapsed nodes as well. The visitor must not
// add or remove items, since the lists are being walked.
void ForEachItem(const std::vector<std::unique_ptr<TreeItem>>& items, const std::function<void(TreeItem*)>& visit) {
    for (const auto& item : items) {
        visit(item.get());
        ForEachItem(item->children, visit);
    }
}

}  // namespace

TreeItem* TreeSubWindow::ItemOf(SpoolViewObject* spool, int index) { return FindIn(tree_.Roots(), spool, index); }

void TreeSubWindow::SelectMember(SpoolViewObject* spool, int index) {
    TreeItem* item = ItemOf(spool, index);
    tree_.Select(item);
    // Only the items are opened here. The members' records keep their stored state, so the next
    // Refill shows a parent closed again if its record says so.
    for (TreeItem* parent = item ? item->parent : nullptr; parent; parent = parent->parent) parent->expanded = true;
    if (item) view_->SetCurrentItem(SpoolTreeCtrl::RefOf(item));
}

void TreeSubWindow::RenewTexts() {
    ForEachItem(tree_.Roots(), [](TreeItem* item) {
        const SpoolItemRef* ref = SpoolTreeCtrl::RefOf(item);
        if (ref && ref->spool) item->text = ref->spool->GetMemberTitle(ref->index).c_str();
    });
}

// --- selection and keys ---------------------------------------------------------------------------------

void TreeSubWindow::ClickItem(TreeItem* item) {
    tree_.LeftButtonDown(item);
    SpoolItemRef* ref = SpoolTreeCtrl::RefOf(item);
    if (!ref) return;
    view_->SetCurrentItem(ref);
    view_->SetChosenInView(false);
    // While a member is edited, a click changes the current item but neither selects in the spool
    // nor scrolls.
    if (root_->GetEditMode()) return;
    const int y = root_->GetMemberPanePosition(ref->index, ref->spool);
    if (y < 0) {
        // A negative position means the member has no place in the view. Expand sets the flag
        // beforehand, so a click that only opened or closed a node does not beep.
        if (!tree_.expanding) ShellBeep();
        tree_.expanding = false;
        return;
    }
    ref->spool->SelectMember(ref->index, true, false);
    view_->SetCurrentItem(ref);
    view_->ScrollToMember(ref->spool, ref->index);
    tree_.expanding = false;
}

void TreeSubWindow::DoubleClickItem(TreeItem* item) {
    SpoolItemRef* ref = SpoolTreeCtrl::RefOf(item);
    if (!ref || !ref->spool) return;
    SpoolViewObject* active = root_->GetActiveSpool();
    // Only members of the active spool, or of spools nested in it, can be opened from here; others
    // get the error and nothing changes.
    if (ref->spool != active && !active->IsAncestorOf(ref->spool)) {
        SetError(kErrorSpoolEditOutsideActive);
        ShowError();
        return;
    }
    view_->SetScrollOrigin(view_->ScrollX(), view_->ScrollY());
    // The root spool gets the scroll place before EditMember runs, while the view still has it.
    root_->SetSavedScroll(view_->ScrollX(), view_->ScrollY());
    ref->spool->EditMember(ref->index);
}

void TreeSubWindow::RightClickItem(TreeItem* item) {
    tree_.Select(item);
    SpoolItemRef* ref = SpoolTreeCtrl::RefOf(item);
    if (!ref) return;
    view_->SetCurrentItem(ref);
    view_->SetChosenInView(false);
    const bool spool = dynamic_cast<SpoolViewObject*>(ref->member) != nullptr;
    // The menu is only queued as a request at this point. The kind depends on the member, because
    // a nested spool has its own menu.
    requests_.menus.push_back(ContextMenuRequest{spool ? kPopupSpoolChild : kPopupSpoolMember, 0, 0});
    tree_.Select(item);
}

void TreeSubWindow::Expand(TreeItem* item, bool expand) {
    SpoolItemRef* ref = SpoolTreeCtrl::RefOf(item);
    if (!ref || !ref->info) return;
    item->expanded = expand;
    // Written to the member's record as well, from which Insert restores it after a refill.
    ref->info->expanded = expand ? 1 : 0;
    tree_.expanding = true;
}

void TreeSubWindow::KeyDown(int key, unsigned, int) {
    if (key == kKeyEscape) {
        if (root_->GetEditMode()) root_->SetEditMode(false);
        return;
    }
    if (key == kKeyDelete) {
        // The record is null when nothing is selected, so Delete then has no effect.
        SpoolItemRef* ref = SpoolTreeCtrl::RefOf(tree_.Selected());
        if (ref && ref->spool) ref->spool->RemoveMember(ref->index, true, true, true);
    }
}

void TreeSubWindow::Char(int character, unsigned) {
    if (character != kKeyReturn) return;
    SpoolItemRef* ref = SpoolTreeCtrl::RefOf(tree_.Selected());
    if (ref && ref->spool) view_->ScrollToMember(ref->spool, ref->index);
}

// --- drag and drop ------------------------------------------------------------------------------------------------

bool TreeSubWindow::BeginDrag(TreeItem* item) {
    if (root_->GetEditMode()) {
        SetError(kErrorSpoolTreeWhileEditing);
        ShowError();
        return false;
    }
    // The item is pressed like in a click before the drag starts, so the control knows which one
    // is dragged.
    tree_.LeftButtonDown(item);
    tree_.BeginDrag();
    requests_.captured = true;
    requests_.StartTimer(kSpoolDragTimerId, kSpoolDragTimerMs);
    return true;
}

void TreeSubWindow::Timer(int timerId) {
    if (timerId != kSpoolDragTimerId || !tree_.Dragging()) return;
    // Holding the pointer at an edge scrolls: the items around the target
    // are brought into view, each highlighted in turn.
    TreeItem* target = tree_.Target();
    if (!target) return;
    // Whether the drop goes into the target, as the pointer last said.
    const bool into = tree_.DropHighlight() == target;
    std::vector<TreeItem*> order;
    ForEachItem(tree_.Roots(), [&order](TreeItem* item) { order.push_back(item); });
    auto at = std::find(order.begin(), order.end(), target);
    if (at == order.end()) return;
    // The first and last items have only one neighbour, so each side is tested on its own.
    if (at != order.begin()) tree_.DragOver(*(at - 1), false);
    if (at + 1 != order.end()) tree_.DragOver(*(at + 1), false);
    // Comes last so that the real target and its highlight are in force again. Otherwise a drop
    // would go to a neighbour.
    tree_.DragOver(target, into);
}

void TreeSubWindow::Drop() {
    requests_.StopTimer(kSpoolDragTimerId);
    requests_.captured = false;
    tree_.ButtonUp();
    // MoveItem reads the target during the drop, so it can be forgotten only after ButtonUp has
    // returned.
    tree_.ForgetDrag();
}

// --- the splitter -----------------------------------------------------------------------------------------------

void TreeSubWindow::ButtonDown(int x, int, unsigned) {
    if (x < controlWidth_) return;
    requests_.cursor = kCursorSpoolWidth;
    requests_.captured = true;
    splitting_ = true;
}

void TreeSubWindow::MouseMove(int x, int, unsigned modifiers) {
    // The cursor stays in splitter form during a drag even when the pointer runs ahead into the
    // control's area.
    if (x >= controlWidth_ || splitting_) requests_.cursor = kCursorSpoolWidth;
    if (!splitting_ || !(modifiers & kModLeftButton)) return;
    // Without an owner there is no window width to clamp against, so the pointer's own x serves as
    // the limit.
    const int windowWidth = Owner() ? Owner()->Placement().Width() : x;
    const int width = ClampTreeWidth(x, windowWidth);
    // The width goes into the spool before Rebuild, because the view's Layout reads it from there.
    // Passing the present scroll place keeps the view where it was.
    root_->SetTreeWidth(width);
    MoveTo(Rect().left, Rect().top, width, Rect().Height());
    view_->Rebuild(view_->ScrollX(), view_->ScrollY());
    root_->MarkModified();
}

void TreeSubWindow::ButtonUp(int, int, unsigned) {
    if (!splitting_) return;
    splitting_ = false;
    requests_.captured = false;
    requests_.cursor = kCursorArrow;
}

// --- the menus ----------------------------------------------------------------------------------------------------

bool TreeSubWindow::IsMenuItemEnabled(int id) {
    SpoolItemRef* ref = SpoolTreeCtrl::RefOf(tree_.Selected());
    // With no item selected there is nothing to check against, so the answer is true for every id.
    if (!ref || !ref->spool) return true;
    SpoolViewObject* edit = root_->GetEditSpool();
    // False while the edited member is something other than a nested spool. Editing inside a
    // nested spool leaves the commands available.
    const bool a = !(edit->GetEditMode() && !edit->GetEditedChild());
    SpoolViewObject* active = root_->GetActiveSpool();
    const bool c = ref->spool == active || active->IsAncestorOf(ref->spool);
    const bool spool = dynamic_cast<SpoolViewObject*>(ref->member) != nullptr;
    switch (id) {
        case 6648: case 1218: case 6661: case 6660: case 6649: case 6650: case 1215: case 1216: case 6662:
            return a && c;
        // These ids also need the selected member to be a nested spool, because they act on a
        // spool's contents.
        case 1219: case 1217: case 6651: case 6652: case 6653: case 6654: case 6655: case 6656: case 6657: case 6658:
            return a && spool && c;
        default: return true;
    }
}

void TreeSubWindow::RunCommand(int id) {
    SpoolItemRef* ref = SpoolTreeCtrl::RefOf(tree_.Selected());
    // RunMenuCode and the calls ending in Current are passed no member, so the selected item is
    // made current before they run.
    if (ref) view_->SetCurrentItem(ref);
    switch (id) {
        case 1218: view_->RunMenuCode(8); return;
        case 6660: DoubleClickItem(tree_.Selected()); return;
        case 1215: view_->RunMenuCode(5); return;
        case 1216: view_->RunMenuCode(6); return;
        case 1217: view_->RunMenuCode(7); return;
        case 6662:
            if (ref) view_->PrintMember(ref->member);
            return;
        case 6648: view_->RenameCurrent(); return;
        case 6649: view_->CommentCurrent(); return;
        case 6661: view_->ResetSizeCurrent(); return;
        case 6650: view_->PropertiesOfCurrent(); return;
        default: break;
    }
    if (id >= 6651 && id <= 6658) {
        // Ids 6651 to 6654 hide and 6655 to 6658 show, in the same order of kinds. Id 6653 gives
        // entry 2, so kind 4 is hidden; id 6656 gives entry 1, so kind 5 is shown.
        static const int kKinds[] = {0, 5, 4, 6};
        const bool shown = id >= 6655;
        const int kind = kKinds[(id - 6651) % 4];
        SpoolViewObject* spool = nullptr;
        // A choice made in the view takes precedence over the tree's item. If neither yields a
        // spool, the command does nothing.
        if (view_->ChosenInView()) spool = root_->GetActiveSpool();
        else if (ref) spool = dynamic_cast<SpoolViewObject*>(ref->member);
        if (spool) view_->HideShowInSpool(spool, shown, kind);
    }
}
