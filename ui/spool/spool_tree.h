// The tree pane of a spool window: the root spool's members as a tree
// (every nested spool a node), kept in step with the view; it selects
// members, opens them for editing, reorders them by drag and drop (into and
// out of nested spools), offers the member menus, and its right edge is the
// splitter towards the view.
#pragma once

#include <vector>

#include "ui/kit/canvas.h"
#include "ui/kit/event_driver.h"
#include "ui/kit/sub_window.h"
#include "ui/kit/tree_control.h"

class SpoolSubWin;
class SpoolViewObject;
class TreeSubWindow;
struct SpoolItemRef;

constexpr int kSpoolTreeControlId = 1222;
constexpr int kSpoolDragTimerId = 999;
constexpr int kSpoolDragTimerMs = 150;
// The splitter strip at the pane's right edge, pixels.
constexpr int kSpoolSplitterWidth = 5;

class SpoolTreeCtrl : public TTreeCtrl {
public:
    SpoolTreeCtrl(TreeSubWindow* pane, SpoolSubWin* view, SpoolViewObject* root);
    // A reference of index -1 matches the item of the same object, any
    // other the item of the same index and spool.
    bool Matches(const void* key, const TreeItem* item) const override;
    // Only nested spools take a drop onto them.
    bool CanDropOn(const TreeItem* item) const override;
    // Moves the dragged member where the drop puts it; a refusal leaves the
    // tree as it was and shows the pending error.
    void MoveItem(TreeItem*& item, TreeItem* after, bool first) override;

    // The pointer over an item during a drag (remembered as the target).
    void DragOver(TreeItem* item, bool lowerHalf);
    TreeItem* Target() const { return target_; }
    void ForgetDrag() { target_ = nullptr; }
    static SpoolItemRef* RefOf(const TreeItem* item) { return item ? static_cast<SpoolItemRef*>(item->data) : nullptr; }
    bool Busy() const { return busy_; }
    bool expanding = false;

private:
    TreeSubWindow* pane_;
    SpoolSubWin* view_;
    SpoolViewObject* root_;
    TreeItem* target_ = nullptr;
    bool busy_ = false;
};

class TreeSubWindow : public TSubWindow, public InputTarget {
public:
    TreeSubWindow(TBaseWindow* owner, SpoolViewObject* root, SpoolSubWin* view);
    // Deletes every item's record with the items.
    ~TreeSubWindow() override;

    // Makes the items of the root spool's members.
    void Render() { Refill(); }
    void Refill();
    // The tree control gets the width less the splitter.
    void MoveTo(int x, int y, int width, int height) override;
    // The splitter's two edges in the separator pen.
    void Paint(Canvas& canvas);
    SpoolTreeCtrl& Control() { return tree_; }
    int ControlWidth() const { return controlWidth_; }
    ViewRequests& Requests() { return requests_; }

    // The item of a member (spool, index), null when none.
    TreeItem* ItemOf(SpoolViewObject* spool, int index);
    // Selects the member's item (and opens its parents) without scrolling.
    void SelectMember(SpoolViewObject* spool, int index);
    // The open or closed image of each item follows its member's state.
    void UpdateImages();
    // Renews the texts of every item.
    void RenewTexts();

    // --- what the user does to items ------------------------------------------------------
    void ClickItem(TreeItem* item);
    void DoubleClickItem(TreeItem* item);
    void RightClickItem(TreeItem* item);
    void Expand(TreeItem* item, bool expand);
    void KeyDown(int key, unsigned modifiers, int repeat) override;
    void Char(int character, unsigned modifiers) override;
    // Drag and drop: refused with error 1566 while the root edits a member.
    bool BeginDrag(TreeItem* item);
    void DragOver(TreeItem* item, bool lowerHalf) { tree_.DragOver(item, lowerHalf); }
    void Timer(int timerId) override;
    void Drop();

    // --- the splitter (pane pixels) --------------------------------------------------------
    void ButtonDown(int x, int y, unsigned modifiers) override;
    void MouseMove(int x, int y, unsigned modifiers) override;
    void ButtonUp(int x, int y, unsigned modifiers) override;

    // --- the context menus ------------------------------------------------------------------
    bool IsMenuItemEnabled(int id);
    void RunCommand(int id);

private:
    // chainShown: every spool from this one up to the root is shown.
    void Insert(SpoolViewObject* spool, TreeItem* parent, bool chainShown);
    bool IsOpen(SpoolViewObject* spool, int index, bool chainShown);
    void UpdateImages(const std::vector<std::unique_ptr<TreeItem>>& items, bool chainShown);
    void ClearItems();
    void DeleteRefs(TreeItem* item);

    SpoolSubWin* view_;
    SpoolViewObject* root_;
    SpoolTreeCtrl tree_;
    ViewRequests requests_;
    int controlWidth_ = 0;
    bool splitting_ = false;
};
