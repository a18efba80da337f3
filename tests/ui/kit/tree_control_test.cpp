// Dragging items of the tree control.
#include "ui/kit/tree_control.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Supplies the two decisions the tests need from a tree: keys match items by text, and only an
// item whose text is "folder" accepts drops. The fixture's a, b, c and c1 therefore serve only as
// positions to insert at.
class NamedTree : public TTreeCtrl {
public:
    // The key must point to a null-terminated string; its content is compared, not its address.
    bool Matches(const void* key, const TreeItem* item) const override {
        return item->text == static_cast<const char*>(key);
    }
    bool CanDropOn(const TreeItem* item) const override { return item->text == "folder"; }
};

// At namespace scope so that the captureless beep callback can reach it; SetUp sets it back to
// zero for each test.
int beeps = 0;

// Lists top-level items only, each followed by a blank, hence the trailing blank in the expected
// strings.
std::string RootTexts(const TTreeCtrl& tree) {
    std::string texts;
    for (const auto& item : tree.Roots()) texts += item->text + " ";
    return texts;
}

class TreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        beeps = 0;
        tree.SetBeep([] { ++beeps; });
        a = tree.InsertItem("a");
        b = tree.InsertItem("b");
        c = tree.InsertItem("c");
        child = tree.InsertItem("c1", c);
        c->expanded = true;
    }
    // Plays one whole gesture with a single move; lowerHalf says which half of the target the
    // cursor is over.
    void Drag(TreeItem* from, TreeItem* onto, bool lowerHalf) {
        tree.LeftButtonDown(from);
        tree.BeginDrag();
        tree.MouseMove(onto, lowerHalf);
        tree.ButtonUp();
    }
    NamedTree tree;
    TreeItem *a, *b, *c, *child;
};

TEST_F(TreeTest, DropOnOwnPositionBeepsAndChangesNothing) {
    Drag(b, b, false);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(RootTexts(tree), "a b c ");
    EXPECT_FALSE(tree.Dragging());
    EXPECT_FALSE(tree.MouseCaptured());
}

TEST_F(TreeTest, DropOnTheUpperHalfOfTheFirstItemMakesItFirst) {
    Drag(c, a, false);
    EXPECT_EQ(RootTexts(tree), "c a b ");
    // The moved item keeps its children and expanded mark, and is selected.
    const TreeItem* moved = tree.Roots()[0].get();
    // Stops the test here if the child was lost, since the next line indexes it.
    ASSERT_EQ(moved->children.size(), 1u);
    EXPECT_EQ(moved->children[0]->text, "c1");
    EXPECT_TRUE(moved->expanded);
    EXPECT_EQ(tree.Selected(), moved);
}

TEST_F(TreeTest, DropBeforeALaterItem) {
    // With a taken out the roots are b c, and a goes in directly before c, giving b a c.
    Drag(a, c, false);
    EXPECT_EQ(RootTexts(tree), "b a c ");
    EXPECT_EQ(beeps, 0);
}

TEST_F(TreeTest, ItemsThatTakeDropsAreHighlightedInTheirLowerHalf) {
    TreeItem* folder = tree.InsertItem("folder");
    tree.LeftButtonDown(a);
    tree.BeginDrag();
    EXPECT_TRUE(tree.CursorHidden());
    tree.MouseMove(folder, true);
    EXPECT_EQ(tree.DropHighlight(), folder);
    EXPECT_EQ(tree.InsertMarkBefore(), nullptr);
    // An item that refuses drops gets the insert mark even in its lower half, and the folder's
    // highlight must go.
    tree.MouseMove(b, true);
    EXPECT_EQ(tree.DropHighlight(), nullptr);
    EXPECT_EQ(tree.InsertMarkBefore(), b);
    tree.ButtonUp();
    EXPECT_FALSE(tree.CursorHidden());
    EXPECT_EQ(tree.InsertMarkBefore(), nullptr);
}

TEST_F(TreeTest, AnItemCannotMoveIntoItsOwnSubtree) {
    // The target c1 lies inside the dragged c, so the drop is refused with one beep, as a drop on
    // its own position is.
    Drag(c, child, false);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(RootTexts(tree), "a b c ");
}

}  // namespace
