// TTreeCtrl, the tree control of panes, as a model: items with their
// children, the selection, and dragging an item to a new place.
#pragma once

#include <memory>
#include <string>
#include <vector>

// One item of a tree. Items are owned by their parent (roots by the tree).
struct TreeItem {
    std::string text;
    int image = 0;
    int selectedImage = 0;
    int state = 0;
    bool expanded = false;
    void* data = nullptr;
    TreeItem* parent = nullptr;
    std::vector<std::unique_ptr<TreeItem>> children;
};

class TTreeCtrl {
public:
    TTreeCtrl() = default;
    virtual ~TTreeCtrl() = default;
    TTreeCtrl(const TTreeCtrl&) = delete;
    TTreeCtrl& operator=(const TTreeCtrl&) = delete;

    // --- the items ---------------------------------------------------------------------
    // Inserts an item last under the parent (a root when null).
    TreeItem* InsertItem(const std::string& text, TreeItem* parent = nullptr, void* data = nullptr);
    // Inserts a copy of item (text, images, state, expanded mark, data) under
    // the parent of `after`, just after it, or first under that parent when
    // `first` is set; copies its children recursively; deletes the source
    // and hands back the new item through `item`.
    virtual void MoveItem(TreeItem*& item, TreeItem* after, bool first);
    // Whether the tree's own key names the item (each tree supplies it).
    virtual bool Matches(const void* key, const TreeItem* item) const = 0;
    // Whether an item takes a drop onto it (the base: never).
    virtual bool CanDropOn(const TreeItem*) const { return false; }
    void DeleteItem(TreeItem* item);
    // Deletes every item at once (the selection and any drag with them).
    void DeleteAllItems();

    const std::vector<std::unique_ptr<TreeItem>>& Roots() const { return roots_; }
    TreeItem* Selected() const { return selected_; }
    void Select(TreeItem* item) { selected_ = item; }
    // The item before this one under the same parent, null when first.
    TreeItem* PreviousSibling(const TreeItem* item) const;

    // --- scrolling ---------------------------------------------------------------------
    // Rows the tree shows: its roots and the children of expanded items.
    int VisibleRowCount() const;
    // The row at the top of the control (0 for an empty tree).
    int ScrollPosition() const { return scrollPosition_; }
    // Clamped to the rows there are.
    void SetScrollPosition(int row);

    // --- the mouse ---------------------------------------------------------------------
    void LeftButtonDown(TreeItem* item);
    void BeginDrag();
    // The pointer over an item (null over none), in its lower or upper half.
    void MouseMove(TreeItem* item, bool lowerHalf);
    void ButtonUp();
    void DoubleClickStateImage(TreeItem* item);
    void RightButtonDown(TreeItem* item);

    // --- the drag state (what the drawing shows) -----------------------------------------
    bool Dragging() const { return dragging_; }
    TreeItem* DropHighlight() const { return dropHighlight_; }
    TreeItem* InsertMarkBefore() const { return insertMark_; }
    bool CursorHidden() const { return cursorHidden_; }
    bool MouseCaptured() const { return mouseCaptured_; }
    // The context-menu position of the shared context menu, negative for none.
    void SetContextMenuPosition(int position) { contextMenuPosition_ = position; }
    int ContextMenuPosition() const { return contextMenuPosition_; }
    // How a refused drop is signalled; the default beeps.
    void SetBeep(void (*beep)()) { beep_ = beep; }
    // Called when a right-button press has a sub-menu to track.
    void SetContextMenuTracker(void (*track)(TTreeCtrl* tree, int position)) { track_ = track; }

private:
    std::vector<std::unique_ptr<TreeItem>>& SiblingsOf(TreeItem* parent);
    std::unique_ptr<TreeItem> CopyItem(const TreeItem& source, TreeItem* parent) const;
    std::unique_ptr<TreeItem> Detach(TreeItem* item);
    bool Contains(const TreeItem* ancestor, const TreeItem* item) const;

    std::vector<std::unique_ptr<TreeItem>> roots_;
    TreeItem* selected_ = nullptr;
    bool dragging_ = false;
    TreeItem* dragSource_ = nullptr;
    TreeItem* underPointer_ = nullptr;
    TreeItem* insertMark_ = nullptr;
    TreeItem* dropHighlight_ = nullptr;
    bool cursorHidden_ = false;
    bool mouseCaptured_ = false;
    int contextMenuPosition_ = -1;
    int scrollPosition_ = 0;
    void (*beep_)() = nullptr;
    void (*track_)(TTreeCtrl* tree, int position) = nullptr;
};
