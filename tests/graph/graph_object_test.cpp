// The object tree under a graph: fixed entries, removal, lookups, fonts and rescaling.
#include "graph/graph_object.h"

#include <gtest/gtest.h>

#include <memory>

#include "graph/graph.h"

namespace {

// A single graph with three free texts at entries 8, 9 and 10.
struct TreeFixture : ::testing::Test {
    Graph graph{nullptr};
    // Plain pointers that the tests compare by address only, which keeps working after an entry
    // has been removed.
    GrTextObject* texts[3] = {};

    void SetUp() override {
        const char* words[] = {"eight", "nine", "ten"};
        // The graph already holds its fixed entries 0 to 7, so the first text lands at 8 and the
        // list ends up with 11 entries.
        for (int i = 0; i < 3; ++i) texts[i] = graph.AddText(words[i], 0, 1);
    }
};

// A fixed entry is known by its index, so removing it leaves a null in place and the count at 11;
// closing the gap would shift every later entry. Clearing bit 0x01 of legendFlags records that the
// legend is off.
TEST_F(TreeFixture, RemovingTheLegendEmptiesItsEntryAndHidesIt) {
    ASSERT_EQ(graph.GetChildCount(), 11);
    ASSERT_NE(graph.GetChild(kLegendEntry), nullptr);
    ASSERT_EQ(graph.GetChild(kLegendEntry)->GetKind(), kLegendKind);
    graph.RemoveChild(kLegendEntry);
    EXPECT_EQ(graph.GetChild(kLegendEntry), nullptr);
    EXPECT_EQ(graph.GetChildCount(), 11);
    EXPECT_EQ(graph.GetAttributes()->legendFlags & 0x01, 0);
}

// Free entries close up, unlike fixed ones: with 9 gone, the text from 10 is found at 9 and the
// count drops to 10. An index kept from before a removal may therefore name another object.
TEST_F(TreeFixture, RemovingAFreeTextMovesTheLaterOnesUp) {
    graph.RemoveChild(9);
    EXPECT_EQ(graph.GetChildCount(), 10);
    EXPECT_EQ(graph.GetChild(8), texts[0]);
    EXPECT_EQ(graph.GetChild(9), texts[2]);
}

// The valid range is 0 to count - 1, so both -1 and 11 are outside. Lookups there return null and
// removals do nothing, as does removing a fixed entry that is already empty.
TEST_F(TreeFixture, LookupsOutsideTheListAreNull) {
    EXPECT_EQ(graph.GetChild(-1), nullptr);
    EXPECT_EQ(graph.GetChild(graph.GetChildCount()), nullptr);
    graph.RemoveChild(-1);
    graph.RemoveChild(graph.GetChildCount());
    graph.RemoveChild(0);  // an empty fixed entry
    EXPECT_EQ(graph.GetChildCount(), 11);
}

// The text names the graph as its parent, but the graph's list does not hold it. The unchanged
// count shows that no listed object was removed in its stead.
TEST_F(TreeFixture, AnObjectOutsideItsParentsListIsLeftAlone) {
    GrTextObject stray(&graph);  // never inserted
    stray.RemoveFromParent();
    EXPECT_EQ(graph.GetChildCount(), 11);
}

// The font is looked up at the time of the call: the child gets the root's font as soon as the
// root has one, without being told.
TEST(GraphTreeTest, FontsComeFromTheNearestOwner) {
    GraphObject root(nullptr);
    auto* child = new GraphObject(&root);
    root.AddChild(child);
    // With no font on the whole way up the result is null and not some default, so a caller has to
    // allow for it.
    EXPECT_EQ(child->GetFont(), nullptr);
    GraphFont font;
    font.height = -1200;
    root.SetOwnFont(font);
    ASSERT_NE(child->GetFont(), nullptr);
    EXPECT_EQ(child->GetFont()->height, -1200);
}

// The two halves differ in the bits 0x20 and 0x40 of the type. With them RemoveChild(0) leaves
// both members in place; with 0x10 alone the same call takes one out.
TEST(GraphTreeTest, MembersOfASharedAxisArrangementStay) {
    Graph multiple(nullptr);
    multiple.SetType(0, 0x10 | 0x20 | 0x40, 0);
    multiple.Init();
    // A multiple graph starts without fixed entries, so its members count from index 0.
    ASSERT_EQ(multiple.GetChildCount(), 0);
    for (int i = 0; i < 2; ++i) multiple.AddChild(new Graph(&multiple));
    multiple.RemoveChild(0);
    EXPECT_EQ(multiple.GetChildCount(), 2);

    Graph plain(nullptr);
    plain.SetType(0, 0x10, 0);
    plain.Init();
    for (int i = 0; i < 2; ++i) plain.AddChild(new Graph(&plain));
    plain.RemoveChild(0);
    EXPECT_EQ(plain.GetChildCount(), 1);
}

// The factor is the new scale over the old, here 144 / 72 = 2. It reaches the graph, its children
// and their own fonts, keeping signs: -3 becomes -6 and -1000 becomes -2000.
TEST(GraphTreeTest, RescaleMovesEveryCoordinateAndFontHeight) {
    Graph graph(nullptr);
    graph.x = 10;
    graph.y = 21;
    graph.width = 5000;
    graph.height = 3001;
    GrTextObject* text = graph.AddText("label", 0, 0);
    text->x = 7;
    text->y = -3;
    text->width = 400;
    text->height = 99;
    GraphFont font;
    font.height = -1000;
    text->SetOwnFont(font);
    // These heights come from the defaults, so they are read before rescaling and compared as
    // multiples instead of fixed numbers.
    int32_t graphFont = graph.GetOwnFont()->height;
    int32_t axisFont = graph.GetAttributes()->axes[0].labelFont.height;
    int32_t topAxisFont = graph.GetAttributes()->axes[3].labelFont.height;

    // The argument is the scale to reach, not a factor, so asking for the current one changes
    // nothing.
    graph.Rescale(72);  // already 72: nothing moves
    EXPECT_EQ(graph.width, 5000);
    EXPECT_EQ(text->height, 99);

    graph.Rescale(144);
    EXPECT_EQ(graph.GetScale(), 144);
    EXPECT_EQ(graph.x, 20);
    EXPECT_EQ(graph.y, 42);
    EXPECT_EQ(graph.width, 10000);
    EXPECT_EQ(graph.height, 6002);
    EXPECT_EQ(graph.GetOwnFont()->height, 2 * graphFont);
    EXPECT_EQ(text->x, 14);
    EXPECT_EQ(text->y, -6);
    EXPECT_EQ(text->width, 800);
    EXPECT_EQ(text->height, 198);
    EXPECT_EQ(text->GetOwnFont()->height, -2000);
    EXPECT_EQ(graph.GetAttributes()->axes[0].labelFont.height, 2 * axisFont);
    // The top axis takes the bottom axis' labels and keeps its own font.
    EXPECT_EQ(graph.GetAttributes()->axes[3].labelFont.height, topAxisFont);
}

TEST(GraphTreeTest, SingleAndMultipleGraphsStartWithTheirFixedEntries) {
    Graph single(nullptr);
    EXPECT_EQ(single.GetChildCount(), kFixedChildCount);
    // The entries ahead of the legend exist from the start but are empty, so code walking the
    // children must expect nulls.
    for (int n = 0; n < kLegendEntry; ++n) EXPECT_EQ(single.GetChild(n), nullptr) << n;
    // A graph without a parent cannot be moved. A member can, until bit 0x01 of its first
    // userSetMask byte is set.
    EXPECT_FALSE(single.IsMovable());
    auto* member = new Graph(&single);
    single.AddChild(member);
    EXPECT_TRUE(member->IsMovable());
    member->GetAttributes()->userSetMask[0] = 0x01;
    EXPECT_FALSE(member->IsMovable());
}

// A point is 100 graph units, so a scale of 0.02 gives 2 device units per point and 0.05 gives 5.
// The two scales differ on purpose: with equal ones a mixed-up axis would go unseen.
TEST(GraphTreeTest, DeviceUnitsPerPointFollowTheirOwnAxis) {
    Graph root(nullptr);
    root.horizontalScale = 0.02;
    root.verticalScale = 0.05;
    auto* text = new GrTextObject(&root);
    root.AddChild(text);
    EXPECT_DOUBLE_EQ(root.GetDeviceUnitsPerPointX(), 2.0);
    EXPECT_DOUBLE_EQ(root.GetDeviceUnitsPerPointY(), 5.0);
    EXPECT_DOUBLE_EQ(text->GetDeviceUnitsPerPointX(), 2.0);
    // A child's vertical units come from the vertical scale, not the horizontal one.
    EXPECT_DOUBLE_EQ(text->GetDeviceUnitsPerPointY(), 5.0);
    double xFactor = 0, yFactor = 0;
    // The text has no scales of its own set, and it reports those of the root.
    text->GetDeviceScale(&xFactor, &yFactor);
    EXPECT_DOUBLE_EQ(xFactor, 0.02);
    EXPECT_DOUBLE_EQ(yFactor, 0.05);
}

TEST(GraphTreeTest, AGraphIsAWorkfileObjectWithAFrozenCopy) {
    // The first argument is the type of a single graph, which the copy must still show in Pair(0).
    // The second makes a multiple graph, as at the end of this test, where the child count is 0.
    Graph graph(0x10, 0, nullptr);
    graph.AddText("note", 0, 0);
    EXPECT_EQ(graph.GetTypeCode(), 4);
    EXPECT_EQ(graph.IsViewObject(), 1);
    // The caller owns the copy, and the Graph pointer below is a view of the same object, valid
    // while this one lives.
    std::unique_ptr<viewObject> frozen(graph.MakeFrozenCopy());
    ASSERT_NE(frozen, nullptr);
    auto* copy = dynamic_cast<Graph*>(frozen.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetParent(), nullptr);
    // The extra child is the note, so the copy takes over the free texts along with the fixed
    // entries.
    EXPECT_EQ(copy->GetChildCount(), kFixedChildCount + 1);
    EXPECT_EQ(copy->GetAttributes()->Pair(0).type, 0x10u);
    Graph multiple(0, 0x10, nullptr);
    EXPECT_EQ(multiple.GetChildCount(), 0);
}


// Worked through: 1200 x 0.02 = 24, plus 2 extra is 26; 1000 x 0.0125 = 12.5 rounds up to 13;
// height 0 is raised to 1. The device font carries the result as a negative height.
TEST(GraphObjectFonts, TheDeviceFontFollowsTheObjectsFontAndTheScale) {
    // Height |h| x the vertical device scale, rounded, plus the extra; at
    // least 1. A text without a font of its own takes the graph's.
    struct Case {
        const char* what;
        bool ownFont;
        int32_t height;  // graph units
        // Used as a switch only: any value but 0 gives the font weight 700 instead of 400.
        int16_t fontIndexFromBold;
        int extra;
        double scale;
        int32_t wantHeight;
        int wantWeight;
    } cases[] = {
        {"a font of height 0 gives 1", true, 0, 0, 0, 0.02, -1, 400},
        {"12 points at 0.02 with 2 extra", true, -1200, 0, 2, 0.02, -26, 400},
        {"rounded to the nearest", true, -1000, 0, 0, 0.0125, -13, 400},
        {"the graph's font, bold", false, -1000, 1, 0, 0.01, -10, 700},
    };
    for (const Case& c : cases) {
        Graph graph(nullptr);
        auto measuring = platform::DeviceContext::CreateMeasuring(96);
        graph.GetDevice()->AttachDC(measuring.get());
        graph.verticalScale = c.scale;
        GrTextObject* text = graph.AddText("label", 0, 1);
        LogFontRecord record = GlobalDefaultLogFont();
        record.weight = c.fontIndexFromBold ? 700 : 400;
        GraphFont font;
        font.SetFromLogFont(record);
        // Set after SetFromLogFont, so that the row's height stands whatever height the record
        // brought along.
        font.height = c.height;
        // In the last row the text gets no font, so the one it selects has to come from the graph.
        if (c.ownFont) text->SetOwnFont(font);
        else graph.SetOwnFont(font);
        text->textColor = 0x0000FF;
        text->SelectDeviceFont(c.extra);
        EXPECT_EQ(measuring->Font().height, c.wantHeight) << c.what;
        EXPECT_EQ(measuring->Font().weight, c.wantWeight) << c.what;
        EXPECT_EQ(measuring->Font().faceName, "Arial") << c.what;
        // The measuring context is declared after the graph and so is destroyed before it.
        // Detaching first keeps the graph's device from holding on to a context that is gone.
        graph.GetDevice()->DetachDC();
    }
    // Before a device mapping nothing new is made: the font selected stays.
    Graph graph(nullptr);
    auto measuring = platform::DeviceContext::CreateMeasuring(96);
    graph.GetDevice()->AttachDC(measuring.get());
    platform::FontSpec before;
    // An unusual height that marks this font, so that any new selection would show in the check
    // below.
    before.height = -33;
    measuring->SelectFont(before);
    graph.AddText("label", 0, 1)->SelectDeviceFont(0);
    EXPECT_EQ(measuring->Font().height, -33);
    graph.GetDevice()->DetachDC();
}

}  // namespace
