// The tree control model and its drag and drop.
#include "ui/kit/tree_control.h"

#include <algorithm>

#include "platform/event_queue.h"

// Keeps a tree in which every sibling list owns its items, while parent links, selection and drag
// state are plain pointers into it. A drag runs through LeftButtonDown, BeginDrag, MouseMove and
// ButtonUp, which turns the last item under the pointer into a place among its siblings. MoveItem
// then puts a copy of the subtree there and deletes the old one, so pointers to moved items do not
// survive a drop.
TreeItem* TTreeCtrl::InsertItem(const std::string& text, TreeItem* parent, void* data) {
    auto item = std::make_unique<TreeItem>();
    item->text = text;
    item->data = data;
    item->parent = parent;
    TreeItem* raw = item.get();
    SiblingsOf(parent).push_back(std::move(item));
    return raw;
}

std::vector<std::unique_ptr<TreeItem>>& TTreeCtrl::SiblingsOf(TreeItem* parent) {
    // A null parent stands for the top level, whose items have no parent item.
    return parent ? parent->children : roots_;
}

TreeItem* TTreeCtrl::PreviousSibling(const TreeItem* item) const {
    const auto& siblings = item->parent ? item->parent->children : roots_;
    // Null means either that the item comes first or that it is not in the list.
    for (size_t index = 0; index < siblings.size(); ++index)
        if (siblings[index].get() == item) return index ? siblings[index - 1].get() : nullptr;
    return nullptr;
}

std::unique_ptr<TreeItem> TTreeCtrl::CopyItem(const TreeItem& source, TreeItem* parent) const {
    auto copy = std::make_unique<TreeItem>();
    copy->text = source.text;
    copy->image = source.image;
    copy->selectedImage = source.selectedImage;
    copy->state = source.state;
    copy->expanded = source.expanded;
    copy->data = source.data;
    copy->parent = parent;
    for (const auto& child : source.children) copy->children.push_back(CopyItem(*child, copy.get()));
    return copy;
}

// Unlinks the item and hands its ownership to the caller; the subtree stays intact below it, and
// the item's parent pointer is left as it was.
std::unique_ptr<TreeItem> TTreeCtrl::Detach(TreeItem* item) {
    auto& siblings = SiblingsOf(item->parent);
    auto at = std::find_if(siblings.begin(), siblings.end(), [item](const auto& p) { return p.get() == item; });
    if (at == siblings.end()) return nullptr;
    std::unique_ptr<TreeItem> detached = std::move(*at);
    siblings.erase(at);
    return detached;
}

bool TTreeCtrl::Contains(const TreeItem* ancestor, const TreeItem* item) const {
    // An item counts as containing itself, and a null item is contained in nothing.
    for (const TreeItem* at = item; at; at = at->parent)
        if (at == ancestor) return true;
    return false;
}

void TTreeCtrl::DeleteItem(TreeItem* item) {
    if (!item) return;
    // The selection may sit deep inside the subtree, so the whole parent chain is tested, and
    // before the items are freed.
    if (Contains(item, selected_)) selected_ = nullptr;
    // The returned owner is discarded, which destroys the item with all its descendants.
    Detach(item);
}

namespace {

int CountVisible(const std::vector<std::unique_ptr<TreeItem>>& items) {
    int count = 0;
    // A collapsed item counts as one row whatever lies below it: an expanded root with two leaf
    // children gives 3, the same root collapsed 1.
    for (const auto& item : items) count += 1 + (item->expanded ? CountVisible(item->children) : 0);
    return count;
}

}  // namespace

int TTreeCtrl::VisibleRowCount() const { return CountVisible(roots_); }

void TTreeCtrl::SetScrollPosition(int row) {
    const int rows = VisibleRowCount();
    // Clamps to 0 through rows - 1: with 5 rows, 9 becomes 4 and -2 becomes 0. An empty tree gives
    // 0.
    scrollPosition_ = row < 0 || rows == 0 ? 0 : (row >= rows ? rows - 1 : row);
}

void TTreeCtrl::DeleteAllItems() {
    scrollPosition_ = 0;
    selected_ = nullptr;
    dragSource_ = nullptr;
    underPointer_ = nullptr;
    insertMark_ = nullptr;
    dropHighlight_ = nullptr;
    roots_.clear();
}

void TTreeCtrl::MoveItem(TreeItem*& item, TreeItem* after, bool first) {
    TreeItem* parent = after ? after->parent : nullptr;
    // The copy shares the data pointer with the source and must be complete before the source is
    // deleted below.
    std::unique_ptr<TreeItem> copy = CopyItem(*item, parent);
    TreeItem* moved = copy.get();
    auto& siblings = SiblingsOf(parent);
    if (first || !after) {
        siblings.insert(siblings.begin(), std::move(copy));
    } else {
        auto at = std::find_if(siblings.begin(), siblings.end(), [after](const auto& p) { return p.get() == after; });
        siblings.insert(at == siblings.end() ? siblings.end() : at + 1, std::move(copy));
    }
    DeleteItem(item);
    // The caller's pointer is passed by reference and now names the copy, since the item it named
    // has been destroyed.
    item = moved;
}

void TTreeCtrl::LeftButtonDown(TreeItem* item) {
    selected_ = item;
    dragSource_ = item;
}

void TTreeCtrl::BeginDrag() {
    // Needs a preceding press on an item; a press on empty space leaves no source, so no drag
    // starts.
    if (dragging_ || !dragSource_) return;
    dragging_ = true;
    cursorHidden_ = true;
    mouseCaptured_ = true;
}

void TTreeCtrl::MouseMove(TreeItem* item, bool lowerHalf) {
    if (!dragging_) return;
    underPointer_ = item;
    if (!item) return;
    if (CanDropOn(item) && lowerHalf) {
        dropHighlight_ = item;
        insertMark_ = nullptr;
    } else {
        dropHighlight_ = nullptr;
        insertMark_ = item;
    }
}

void TTreeCtrl::ButtonUp() {
    cursorHidden_ = false;
    if (dragging_) {
        TreeItem* target = underPointer_;
        insertMark_ = nullptr;
        // A move onto the source itself, or into its own subtree, has no
        // place to go.
        if (target && target != dragSource_ && !Contains(dragSource_, target)) {
            TreeItem* before = PreviousSibling(target);
            // The target directly follows the source, so the source cannot serve as the anchor for
            // its own move. Dragging B onto C in A, B, C anchors on A and leaves the order
            // unchanged.
            if (before == dragSource_) before = PreviousSibling(dragSource_);
            TreeItem* moved = dragSource_;
            // After the item before the target, or first under its parent.
            if (before) MoveItem(moved, before, false);
            else MoveItem(moved, target, true);
            // Deleting the old item clears a selection inside it, so the copy is selected only
            // after the move.
            selected_ = moved;
        } else if (beep_) {
            beep_();
        } else {
            platform::MessageBeep();
        }
    }
    dropHighlight_ = nullptr;
    dragging_ = false;
    // After a successful move this still points at the destroyed original, so it has to be reset
    // before anything uses it.
    dragSource_ = nullptr;
    underPointer_ = nullptr;
    mouseCaptured_ = false;
}

void TTreeCtrl::DoubleClickStateImage(TreeItem* item) {
    if (item) selected_ = item;
}

void TTreeCtrl::RightButtonDown(TreeItem* item) {
    if (item) selected_ = item;
    // A negative position means no context menu; the selection has already moved to the clicked
    // item when the callback runs.
    if (contextMenuPosition_ >= 0 && track_) track_(this, contextMenuPosition_);
}
