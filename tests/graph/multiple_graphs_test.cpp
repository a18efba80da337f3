// Multiple graphs: the leaf chain and its per-thread cursor, column suggestions, ALIGN and the shared-axes arrangements.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "core/text/current_error.h"
#include "graph/graph.h"
#include "graph/graph_object.h"
#include "graph/kinds/graph_kinds.h"

namespace {

// Builds small graph trees by hand and checks how the library walks, arranges and measures them.
// AddMember hangs a new graph under a parent, passing that parent both to the constructor and
// through AddChild; the tests never delete a member themselves. Leaves collects a whole walk
// through the calling thread's own cursor, so calling it in the middle of another such walk on the
// same thread would move that walk's position. The later tests arrange a root first and then read
// positions, flags and child slots back from the members.
Graph* AddMember(Graph* parent, uint32_t flags = 0) {
    auto* member = new Graph(0, flags, parent);
    parent->AddChild(member);
    return member;
}

std::vector<Graph*> Leaves(Graph* graph) {
    std::vector<Graph*> leaves;
    for (Graph* leaf = Graph::FirstLeafGraph(graph); leaf; leaf = Graph::NextLeafGraph()) leaves.push_back(leaf);
    return leaves;
}

TEST(LeafChainTest, MembersOfMembersInChildOrder) {
    Graph single(nullptr);
    EXPECT_EQ(Leaves(&single), std::vector<Graph*>{&single});

    Graph root(0, 0x10, nullptr);
    Graph* inner = AddMember(&root, 0x10);
    // Expected order: the three members of inner, then the last member of root. Neither inner
    // itself nor the border graph counts, which gives 3 + 1 = 4 leaves.
    std::vector<Graph*> want;
    for (int i = 0; i < 3; ++i) want.push_back(AddMember(inner));
    Graph* border = AddMember(&root);
    border->borderIndex = 0;  // an axis-border graph is never a leaf
    want.push_back(AddMember(&root));
    EXPECT_EQ(Leaves(&root), want);
    EXPECT_EQ(root.CountLeafGraphs(), 4);
    EXPECT_EQ(Graph::LastLeafGraph(&root), want.back());
    // A member multiple graph yields only its own run of the chain.
    EXPECT_EQ(Leaves(inner), std::vector<Graph*>(want.begin(), want.begin() + 3));

    // A change of a child list rebuilds the chain.
    inner->RemoveChild(1);
    // The first three entries of want are inner's children in the same order, so child index 1 is
    // also entry 1 here.
    want.erase(want.begin() + 1);
    EXPECT_EQ(Leaves(&root), want);
}

TEST(LeafChainTest, EachThreadHasItsOwnCursor) {
    Graph root(0, 0x10, nullptr);
    std::vector<Graph*> want;
    for (int i = 0; i < 5; ++i) want.push_back(AddMember(&root));
    // A braced list evaluates its elements from left to right, so the walk is sure to start before
    // it is advanced. This leaves the thread's cursor on the second leaf.
    std::vector<Graph*> seen{Graph::FirstLeafGraph(&root), Graph::NextLeafGraph()};
    std::vector<Graph*> other;
    std::thread render([&] { other = Leaves(&root); });
    render.join();
    // Goes on at the third leaf without a new FirstLeafGraph. The other thread has by now walked
    // to the end of the chain, so a shared cursor would yield nothing here and seen would stop at
    // two.
    for (Graph* leaf = Graph::NextLeafGraph(); leaf; leaf = Graph::NextLeafGraph()) seen.push_back(leaf);
    EXPECT_EQ(seen, want);
    EXPECT_EQ(other, want);
}

// A walk over a cursor of its own runs inside the thread's walk without
// disturbing it, over the graph's own leaves only.
TEST(LeafChainTest, AnExplicitCursorWalksInsideAnotherWalk) {
    Graph root(0, 0x10, nullptr);
    Graph* inner = AddMember(&root, 0x10);
    std::vector<Graph*> want;
    for (int i = 0; i < 3; ++i) want.push_back(AddMember(inner));
    want.push_back(AddMember(&root));
    std::vector<Graph*> outer;
    int pairs = 0;
    for (Graph* leaf = Graph::FirstLeafGraph(&root); leaf; leaf = Graph::NextLeafGraph()) {
        outer.push_back(leaf);
        // A null cursor starts a walk at the first leaf, so it must be reset for each outer leaf.
        // Four outer leaves times four inner steps give the 16 pairs.
        Graph* cursor = nullptr;
        while (Graph::NextLeafGraphOf(&root, &cursor)) ++pairs;
    }
    EXPECT_EQ(outer, want);
    EXPECT_EQ(pairs, 16);
    // The walk must stop at the end of the given graph's leaves: want[1] has a sibling after it in
    // the chain, yet yields only itself.
    const struct {
        Graph* graph;
        std::vector<Graph*> leaves;
    } cases[] = {{inner, {want[0], want[1], want[2]}}, {want[3], {want[3]}}, {want[1], {want[1]}}};
    for (const auto& c : cases) {
        std::vector<Graph*> seen;
        Graph* cursor = nullptr;
        while (Graph* leaf = Graph::NextLeafGraphOf(c.graph, &cursor)) seen.push_back(leaf);
        EXPECT_EQ(seen, c.leaves);
    }
}

TEST(MultipleGraphTest, SuggestColumns) {
    struct Case {
        int members;
        int width, height;  // hundredths of an inch
        int step;
        int want;
    } cases[] = {
        {4, 450, 300, 1, 2},
        {9, 450, 300, 1, 3},
        {16, 450, 300, 1, 4},
        {5, 90, 300, 1, 3},
        {1, 400, 300, 1, 1},
    };
    for (const Case& c : cases) {
        Graph root(0, 0x10, nullptr);
        for (int i = 0; i < c.members; ++i) {
            Graph* member = AddMember(&root);
            // The frame sizes are the input of the suggestion, so each member gets them before the
            // call.
            member->GetAttributes()->frameWidth = static_cast<int16_t>(c.width);
            member->GetAttributes()->frameHeight = static_cast<int16_t>(c.height);
        }
        root.columnStep = c.step;
        int count = 0;
        // The suggestion comes back as the result and is also stored in root.columns, while count
        // receives the number of members.
        EXPECT_EQ(Graph::SuggestColumns(&root, &count), c.want) << c.members << " members";
        EXPECT_EQ(count, c.members);
        EXPECT_EQ(root.columns, c.want);
    }
}

TEST(MultipleGraphTest, ColumnsFitTheColumnStep) {
    struct Case {
        // The last two cases come back unchanged: 3 columns already match a step of 3, and a step
        // of 1 accepts 5.
        int columns, members, step, want;
    } cases[] = {
        {6, 12, 4, 4},  // rows of 4 split 12 members evenly
        {4, 5, 7, 5},   // the neighbour above is tested and taken as one
        {3, 9, 3, 3},
        {5, 20, 1, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitColumnsToStep(c.columns, c.members, c.step), c.want) << c.columns << " " << c.members << " " << c.step;
}

TEST(MultipleGraphTest, AlignPlacesAGridAndLimitsTheSpacing) {
    Graph root(0, 0x10, nullptr);
    std::vector<Graph*> members;
    for (int i = 0; i < 4; ++i) members.push_back(AddMember(&root));
    const int32_t frameWidth = members[0]->GetSizeCentipoints();
    EXPECT_EQ(Graph::Align(&root, 2, -2000, 50), 50);
    EXPECT_EQ(root.columns, 2);
    // A spacing of -2000 is cut to -1000, while 50 is within the limits and stays.
    EXPECT_EQ(root.horizontalSpacing, -1000);
    EXPECT_EQ(root.verticalSpacing, 50);
    // Frame code 1 draws the right side: the cell takes the frame line (0.5 point) and 0.65 point.
    const int32_t cellWidth = frameWidth + 115;
    // Spacing is in hundredths of an inch and positions in hundredths of a point, so -1000 becomes
    // -1000 x 72 = -72000. With a frame 28800 wide the cell is 28915 and x is -43085: the second
    // column starts left of the first.
    EXPECT_EQ(members[1]->x, cellWidth - 72000);
    EXPECT_EQ(members[1]->y, 0);
    EXPECT_EQ(members[2]->x, 0);
    EXPECT_GT(members[2]->y, 0);

    Graph single(nullptr);
    EXPECT_EQ(Graph::Align(&single, 2, 0, 0), 0);
}

TEST(MultipleGraphTest, ScatterMatrixKeepsOnlyTheOuterScales) {
    Graph root(0, 0x10, nullptr);
    root.GetAttributes()->SetType(0, 0x110, 0);
    std::vector<Graph*> members;
    for (int i = 0; i < 9; ++i) {
        Graph* member = AddMember(&root);
        // Slots 0 and 2 are filled beforehand, so a null found there later means that the
        // arrangement took the object out.
        member->SetChild(0, new GraphObject(member));
        member->SetChild(2, new GraphObject(member));
        members.push_back(member);
    }
    Graph::ArrangeMultiple(&root, -1);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Members run row by row: row 1, column 2 is member 3 * 1 + 2 = 5. Slot 0 survives
            // only in the left column and slot 2 only in the bottom row.
            Graph* member = members[static_cast<size_t>(3 * j + i)];
            EXPECT_EQ(member->GetChild(0) != nullptr, i == 0) << j << "," << i;
            EXPECT_EQ(member->GetChild(2) != nullptr, j == 2) << j << "," << i;
            EXPECT_EQ(member->GetFrameSide(3), j == 0);
            EXPECT_EQ(member->GetFrameSide(0), i == 0);
        }
    }
    EXPECT_EQ(root.GetAttributes()->Pair(0).flags & 0x60, 0x60u);
    EXPECT_EQ(root.horizontalSpacing, 0);
    EXPECT_EQ(root.verticalSpacing, 0);
    // The members touch: the second column starts one cell to the right.
    EXPECT_EQ(members[1]->y, members[0]->y);
    EXPECT_EQ(members[3]->x, members[0]->x);
    // Members that share axes stay when asked to leave.
    members[4]->Remove();
    EXPECT_EQ(root.GetChildCount(), 9);
}

TEST(MultipleGraphTest, LowerTriangleRowsOrTheGrid) {
    struct Case {
        // A triangle needs 1 + 2 + ... + n members: 3 and 6 qualify, 7 does not and falls back to
        // a grid of 3 columns with both 0x60 bits clear.
        int members;
        bool triangle;
    } cases[] = {{6, true}, {7, false}, {3, true}};
    for (const Case& c : cases) {
        Graph root(0, 0x10, nullptr);
        std::vector<Graph*> members;
        for (int i = 0; i < c.members; ++i) members.push_back(AddMember(&root));
        Graph::ArrangeLowerTriangle(&root, 0, 0, 0);
        if (c.triangle) {
            // Rows of 1, 2, 3: the first member of each row starts at x = 0.
            EXPECT_EQ(members[1]->x, 0) << c.members;
            EXPECT_GT(members[2]->x, 0) << c.members;
            EXPECT_EQ(members[1]->y, members[2]->y) << c.members;
            EXPECT_EQ(root.GetAttributes()->Pair(0).flags & 0x60, 0x60u);
        } else {
            EXPECT_EQ(root.GetAttributes()->Pair(0).flags & 0x60, 0u) << c.members;
            EXPECT_EQ(root.columns, 3);
        }
    }
}

TEST(MultipleGraphTest, ATitleStandsAboveTheTitlesOfTheFirstRow) {
    // Members titled by their series, the whole titled above them: the
    // title ends above the top of every member's own title.
    const std::vector<double> a{1, 3, 2, 5}, b{4, 1, 3, 2};
    // The graph receives bare pointers to the values. Being declared first, a and b are destroyed
    // after it.
    std::unique_ptr<Graph> graph(ConstructMultipleGraph({{a.data(), "A"}, {b.data(), "B"}}, 4, nullptr, 0x10, 0, true));
    GrTextObject* title = graph->AddText("Gradients of the Objective Function", 0, 1);
    ASSERT_NE(title, nullptr);
    int32_t width = 0, height = 0;
    Graph::MeasureExtent(graph.get(), &width, &height, 1);
    // Counts the members checked, so that the loop can't pass by finding no graph at all.
    int membersSeen = 0;
    for (int n = 0; n < graph->GetChildCount(); ++n) {
        const Graph* member = GraphObject::CastToGraph(graph->GetChild(n));
        if (!member) continue;
        ++membersSeen;
        for (int m = 0; m < member->GetChildCount(); ++m) {
            if (auto* own = dynamic_cast<const GrTextObject*>(member->GetChild(m))) {
                // A member's text is placed relative to the member, so both offsets are added
                // before comparing with the title. y grows downwards, hence the title's bottom
                // edge must not exceed the sum.
                EXPECT_LE(title->y + title->height, member->y + own->y) << "member " << n;
            }
        }
    }
    EXPECT_EQ(membersSeen, 2);
}

TEST(MultipleGraphTest, MeasuringKeepsThePositionAndReleasesTheLock) {
    Graph graph(nullptr);
    graph.x = 123;
    int32_t width = 0, height = 0;
    Graph::MeasureExtent(&graph, &width, &height, 1);
    EXPECT_EQ(graph.x, 123);
    // 28800 x 21600 is the bare frame of 4 x 3 inches at 7200 to the inch. A last argument of 1
    // adds the margin around it; with 0, as in the thread below, the width is exactly the frame's.
    EXPECT_GT(width, 28800);
    EXPECT_GT(height, 21600);
    // The lock is free again: another thread can measure.
    std::thread other([&] {
        int32_t w = 0, h = 0;
        Graph::MeasureExtent(&graph, &w, &h, 0);
        EXPECT_EQ(w, 28800);
    });
    // If the first measurement still held the lock, the worker would wait for it and this join
    // would not return.
    other.join();
}

}  // namespace
