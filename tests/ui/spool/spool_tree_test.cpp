// The tree pane: the member limit for a tree, icons by type and state,
// drag and drop into, before and within spools, the refusals while editing
// and outside the active spool, and the splitter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "spool_window_fixture.h"

namespace spooltest {
namespace {

// The tests open a spool with its tree pane, act on the tree through drags, clicks, keys or
// commands, and check that the spool and the rows agree afterwards. Order turns a spool into a
// short string, so that one comparison covers the position and nesting of its members. Sample
// supplies the usual spool, Item finds the row of a member, and Drag runs a whole drag in the
// order begin, hover, drop. Item and Drag need a window opened with its tree, because both go
// through the current view. Tests that loop over whole windows delete the window and null the
// pointer before the next case.
class SpoolTreeTest : public SpoolWindowTest {
protected:
    // Names of the spool's members in order, nested spools in brackets.
    static std::string Order(SpoolViewObject* spool) {
        std::string text;
        for (int i = 0; i < spool->GetMemberCount(); ++i) {
            if (!text.empty()) text += " ";
            text += spool->GetMember(i)->GetNameChars();
            // A nested spool adds its own order directly after its name, so the sample reads "A
            // S[X] B C D". An empty nested spool would read "S[]".
            if (auto* nested = dynamic_cast<SpoolViewObject*>(spool->GetMember(i))) text += "[" + Order(nested) + "]";
        }
        return text;
    }
    // Root: A, S [X], B, C, D with the tree shown.
    SpoolViewObject* Sample() {
        // The indices used by the tests follow from the order of insertion: A is 0, S is 1, B is
        // 2, C is 3 and D is 4. X is member 0 of S.
        SpoolViewObject* root = MakeSpool(0, kTypeTable, 200, 100, kSpoolTree | kSpoolMargins);
        auto add = [](SpoolViewObject* spool, viewObject* member, const char* name) {
            member->SetNameText(name);
            spool->InsertMember(member, -1, -1, false, false, nullptr);
        };
        add(root, new FakeView(kTypeTable, 200, 100), "A");
        auto* nested = new SpoolViewObject();
        add(nested, new FakeView(kTypeTable, 200, 100), "X");
        add(root, nested, "S");
        for (const char* name : {"B", "C", "D"}) add(root, new FakeView(kTypeTable, 200, 100), name);
        return root;
    }
    TreeItem* Item(SpoolViewObject* spool, int index) { return view->Tree()->ItemOf(spool, index); }
    void Drag(TreeItem* from, TreeItem* over, bool lowerHalf) {
        TreeSubWindow* tree = view->Tree();
        // A failed assertion here leaves only this helper and not the calling test, which then
        // goes on to its own checks without a drop.
        ASSERT_TRUE(tree->BeginDrag(from));
        tree->DragOver(over, lowerHalf);
        tree->Drop();
    }
};

TEST_F(SpoolTreeTest, TheListKeepsItsPlaceOverRebuildsEditsAndATreeShownAgain) {
    SpoolViewObject* root = MakeSpool(30, kTypeTable, 200, 100, kSpoolTree | kSpoolMargins);
    Open(root);
    ASSERT_NE(view->Tree(), nullptr);
    // The two positions are independent: 12 is a row of the tree list, 500 the vertical scroll of
    // the view. Both have to survive the removal below.
    view->Tree()->Control().SetScrollPosition(12);
    view->Scroller().ScrollTo(0, 500);
    // A removal rebuilds the view where it was and fills the tree again.
    ASSERT_TRUE(root->RemoveMember(0, true, true, false));
    EXPECT_EQ(view->Tree()->Control().ScrollPosition(), 12);
    EXPECT_EQ(view->ScrollY(), 500);
    // Hidden and shown again, the tree opens where it was.
    ASSERT_TRUE(window->OnCommand(kSpoolCommandTree));
    ASSERT_EQ(view->Tree(), nullptr);
    ASSERT_TRUE(window->OnCommand(kSpoolCommandTree));
    ASSERT_NE(view->Tree(), nullptr);
    EXPECT_EQ(view->Tree()->Control().ScrollPosition(), 12);
    // An edit and its close come back to the same place.
    view->Tree()->ClickItem(view->Tree()->ItemOf(root, 3));
    view->EditCurrent();
    ASSERT_TRUE(root->GetEditMode());
    ASSERT_TRUE(window->OnCommand(kSpoolCommandClose));
    ASSERT_NE(view->Tree(), nullptr);
    EXPECT_EQ(view->Tree()->Control().ScrollPosition(), 12);
    // A place beyond the rows is the last row.
    view->Tree()->Control().SetScrollPosition(100);
    EXPECT_EQ(view->Tree()->Control().ScrollPosition(), 28);
}

TEST_F(SpoolTreeTest, MoreThan65000MembersOpenWithoutATree) {
    // The table members decide the outcome: 64,999 nested ones and the one beside them make
    // 65,000, which still gets a tree, while 65,000 and one make 65,001, which does not. The
    // nested spool itself is not in this sum.
    struct Case {
        int nestedMembers;
        bool tree;
    } cases[] = {{64999, true}, {65000, false}};
    for (const Case& c : cases) {
        // A nested spool at the limit and one member beside it.
        SpoolViewObject* root = MakeSpool(0, kTypeTable, 20, 10, kSpoolTree);
        auto* nested = new SpoolViewObject();
        for (int i = 0; i < c.nestedMembers; ++i)
            ASSERT_TRUE(nested->InsertMember(new FakeView(kTypeTable, 20, 10), -1, -1, false, true, nullptr));
        ASSERT_TRUE(root->InsertMember(nested, -1, -1, false, true, nullptr));
        ASSERT_TRUE(root->InsertMember(new FakeView(kTypeTable, 20, 10), -1, -1, false, true, nullptr));
        // Emptied just before opening, because the check below is that leaving out the tree raises
        // no notice. Only the explicit command reports the reason.
        State().notices.clear();
        SpoolSubWin& shown = Open(root);
        EXPECT_EQ(shown.Tree() != nullptr, c.tree) << c.nestedMembers;
        // Opening a spool that is too large also clears the flag in the spool, so flag and pane
        // agree.
        EXPECT_EQ((root->GetFlags() & kSpoolTree) != 0, c.tree);
        EXPECT_TRUE(State().notices.empty());
        if (!c.tree) {
            // The button says why and changes nothing.
            EXPECT_TRUE(window->OnCommand(kSpoolCommandTree));
            EXPECT_EQ(ShownError(),
                      "This spool object contains more than 65,000 objects and therefore the tree view will not be "
                      "shown.");
            EXPECT_EQ(root->GetFlags() & kSpoolTree, 0u);
            EXPECT_EQ(view->Tree(), nullptr);
        }
        delete window;
        window = nullptr;
    }
}

TEST_F(SpoolTreeTest, IconsFollowTypeAndShownState) {
    SpoolViewObject* root = Sample();
    root->InsertMember(new FakeView(1, 100, 20), -1, -1, false, true, nullptr);
    root->ShowMember(2, false);
    SpoolSubWin& shown = Open(root);
    (void)shown;
    // An open item uses its type as the image number and a closed one adds 46: the hidden table at
    // index 2 gets 5 + 46 = 51. The view of type 1 was appended after D and is therefore at index
    // 5.
    struct Case {
        SpoolViewObject* spool;
        int index;
        int image;
    } cases[] = {
        {root, 0, 5}, {root, 1, 18}, {root, 2, 5 + 46}, {root, 5, 1},
    };
    for (const Case& c : cases) {
        TreeItem* item = Item(c.spool, c.index);
        ASSERT_NE(item, nullptr) << c.index;
        EXPECT_EQ(item->image, c.image) << c.index;
        EXPECT_EQ(item->selectedImage, c.image) << c.index;
    }
    // The hidden member B is listed with its name in lower case.
    EXPECT_EQ(Item(root, 2)->text, "b");
    EXPECT_EQ(Item(root, 1)->children.size(), 1u);
}

TEST_F(SpoolTreeTest, DropsGoIntoBeforeAndWithinSpools) {
    // Indices refer to the order before the drop. Moving A (0) onto D (4) places it before D, and
    // as A has left its old place it ends at index 3. Moving D (4) onto B (2) places it at index 2
    // and pushes B and C down.
    struct Case {
        const char* name;
        int from;
        int over;
        bool lowerHalf;
        const char* order;
    } cases[] = {
        {"onto the lower half of a spool: its end", 2, 1, true, "A S[X B] C D"},
        {"onto the upper half of a spool: before it", 3, 1, false, "A C S[X] B D"},
        {"down within the spool: before the hovered item", 0, 4, false, "S[X] B C A D"},
        {"up within the spool: before the hovered item", 4, 2, false, "A S[X] D B C"},
    };
    for (const Case& c : cases) {
        SpoolViewObject* root = Sample();
        Open(root);
        // Each of these drops asks a question first. The check for pending answers below proves
        // that it was asked.
        driver.Answer("MSG_QUESTION_YN", kIdYes);
        Drag(Item(root, c.from), Item(root, c.over), c.lowerHalf);
        EXPECT_EQ(Order(root), c.order) << c.name;
        EXPECT_EQ(driver.PendingAnswers(), 0u) << c.name;
        // The tree follows the spool.
        EXPECT_EQ(view->Tree()->Control().Roots().size(), static_cast<size_t>(root->GetMemberCount())) << c.name;
        // An answer left over from a failed case must not be taken by the next one.
        driver.ClearAnswers();
        delete window;
        window = nullptr;
    }
}

TEST_F(SpoolTreeTest, ADropOnItselfBeepsAndChangesNothing) {
    SpoolViewObject* root = Sample();
    Open(root);
    const int beeps = State().beeps;
    // No answer is queued here, and the beep is counted against the number before the drag.
    Drag(Item(root, 2), Item(root, 2), false);
    EXPECT_EQ(Order(root), "A S[X] B C D");
    EXPECT_EQ(State().beeps, beeps + 1);
}

TEST_F(SpoolTreeTest, NoDragWhileEditingNorEditingOutsideTheActiveSpool) {
    SpoolViewObject* root = Sample();
    Open(root);
    auto* nested = dynamic_cast<SpoolViewObject*>(root->GetMember(1));
    // Editing S, which is itself a spool, makes it the active spool. B then lies outside it, so
    // the double click on B is refused, while X inside it can be opened.
    ASSERT_TRUE(root->EditMember(1));
    ASSERT_EQ(root->GetActiveSpool(), nested);
    EXPECT_FALSE(view->Tree()->BeginDrag(Item(root, 2)));
    EXPECT_EQ(ShownError(),
              "All tree modification features are disabled while editing an object.  Press the 'close' button until "
              "you have reached the root spool to continue.");
    view->Tree()->DoubleClickItem(Item(root, 2));
    EXPECT_EQ(ShownError(),
              "Cannot edit an object outside the current edit spool. To edit the object first press the 'close' "
              "button.");
    // A member of the active spool opens.
    view->Tree()->DoubleClickItem(Item(nested, 0));
    EXPECT_TRUE(nested->GetEditMode());
    EXPECT_EQ(nested->GetCurrentMember(), 0);
    EXPECT_EQ(root->GetEditSpool(), nested);
}

TEST_F(SpoolTreeTest, TheSplitterKeepsTheTreeBetween52PixelsAndTheWindow) {
    SpoolViewObject* root = Sample();
    Open(root);
    TreeSubWindow* tree = view->Tree();
    ScriptedEventDriver events(tree, &tree->Requests());
    struct Case {
        int x, width;
    } cases[] = {{10, 52}, {200, 200}, {100000, window->Placement().Width()}};
    for (const Case& c : cases) {
        // The splitter is grabbed 2 pixels right of the list. This is computed again for each case
        // because the previous release has moved it.
        const int strip = tree->ControlWidth() + 2;
        events.Replay({InputEvent::Press(strip, 5), InputEvent::Move(c.x, 5)});
        EXPECT_EQ(tree->Requests().cursor, kCursorSpoolWidth);
        events.Replay({InputEvent::Release(c.x, 5)});
        EXPECT_EQ(root->GetTreeWidth(), c.width) << c.x;
        EXPECT_EQ(view->TreeWidth(), c.width) << c.x;
        tree = view->Tree();
    }
}

TEST_F(SpoolTreeTest, EditingClosesEveryItemButTheEditedOneAndEscEndsIt) {
    SpoolViewObject* root = Sample();
    Open(root);
    ASSERT_TRUE(root->EditMember(2));
    // Only the item being edited, index 2, keeps its open image; A becomes 5 + 46 = 51 and the
    // nested spool S becomes 18 + 46 = 64.
    struct Case {
        int index;
        int image;
    } cases[] = {{0, 5 + 46}, {1, 18 + 46}, {2, 5}, {3, 5 + 46}};
    for (const Case& c : cases) EXPECT_EQ(Item(root, c.index)->image, c.image) << c.index;
    ScriptedEventDriver keys(view->Tree(), &view->Tree()->Requests());
    keys.Replay({InputEvent::Key(kKeyEscape)});
    EXPECT_FALSE(root->GetEditMode());
    // Images below 46 are open ones here: with the types 5 and 18 a closed image would be 51 or
    // 64.
    for (int i = 0; i < 4; ++i) EXPECT_LT(Item(root, i)->image, 46) << i;
}

TEST_F(SpoolTreeTest, TheDragTimerTicksEvery150MsWhileDragging) {
    SpoolViewObject* root = Sample();
    Open(root);
    TreeSubWindow* tree = view->Tree();
    // Starting the drag also starts the timer and captures the mouse. The drop has to end both,
    // which is checked after it.
    ASSERT_TRUE(tree->BeginDrag(Item(root, 3)));
    ASSERT_TRUE(tree->Requests().TimerRunning(kSpoolDragTimerId));
    EXPECT_EQ(tree->Requests().timerPeriods.back(), 150);
    EXPECT_TRUE(tree->Requests().captured);
    // The lower half of S means a drop into it. The tick that follows must not lose this target,
    // otherwise C would not end behind X in S.
    tree->DragOver(Item(root, 1), true);
    // A tick over a spool's lower half keeps the drop into it.
    ScriptedEventDriver ticks(tree, &tree->Requests());
    ticks.Replay({InputEvent::Tick(kSpoolDragTimerId, 2)});
    EXPECT_EQ(tree->Control().DropHighlight(), Item(root, 1));
    driver.Answer("MSG_QUESTION_YN", kIdYes);
    tree->Drop();
    EXPECT_FALSE(tree->Requests().TimerRunning(kSpoolDragTimerId));
    EXPECT_FALSE(tree->Requests().captured);
    EXPECT_EQ(Order(root), "A S[X C] B D");
}

}  // namespace
}  // namespace spooltest
