// Attribute sets: frame sizes, type pairs, element styles, fonts, copies and the object hook.
#include "graph/graph_attributes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "core/objects/nobject.h"
#include "graph/graph_units.h"

namespace {

// Checks GrAttributes, GraphFont and MulDiv by setting fields, calling a method and comparing the
// outcome with worked values. Attribute sets are built afresh inside each test, but the set behind
// GlobalGraphDefaults and the table behind GraphFontTable outlive a test. The test that changes
// the defaults therefore puts them back, and the font test makes up new face names on each run.
// The last test hands a set over to an nobject, which from then on decides when it is destroyed.
TEST(GraphAttributesTest, ClampFrameSize) {
    // The expected widths follow from a height that is settled first: 5 is raised to 300, and a
    // width of 0 then becomes 300 * 4 / 3 = 400. For 2000 the quotient 2666.67 is cut to 2666, not
    // rounded. For 4000 the height stops at 3000, and the matching width of 4000 stops at 3000
    // too, so the 4:3 proportion does not hold at the upper limit.
    struct Case {
        int16_t height, width, wantHeight, wantWidth;
    } cases[] = {
        {5, 0, 300, 400},
        {2000, 5, 2000, 2666},
        {300, 5000, 300, 3000},
        {4000, 5, 3000, 3000},
        {300, 400, 300, 400},
    };
    for (const Case& c : cases) {
        GrAttributes set;
        set.frameHeight = c.height;
        set.frameWidth = c.width;
        set.ClampFrameSize();
        EXPECT_EQ(set.frameHeight, c.wantHeight) << c.height << " x " << c.width;
        EXPECT_EQ(set.frameWidth, c.wantWidth) << c.height << " x " << c.width;
    }
}

TEST(GraphAttributesTest, FrameSizesInInches) {
    GrAttributes set;
    // Sizes are kept in hundredths of an inch. 0.1 would be 10 and is raised to 25, while 5.999 is
    // rounded to 600 rather than cut to 599.
    set.SetFrameWidthInches(0.1);
    EXPECT_EQ(set.frameWidth, 25);
    set.SetFrameWidthInches(5.999);
    EXPECT_EQ(set.frameWidth, 600);
    set.SetFrameHeightInches(100);
    EXPECT_EQ(set.frameHeight, 3000);
    set.userSetMask[0] = 0x02;  // the size is pinned
    set.SetFrameWidthInches(2);
    EXPECT_EQ(set.frameWidth, 600);
}

TEST(GraphAttributesTest, TypePairs) {
    GrAttributes set;
    // Type 15 is stored as 32, so a caller has to compare with what Pair or IsType reports, not
    // with the number it passed in.
    set.SetType(15, 0, 0);
    EXPECT_EQ(set.Pair(0).type, 32u);
    EXPECT_TRUE(set.IsType(32, 0, 0));
    set.SetType(0x300000, 0x20, 0);
    EXPECT_TRUE(set.IsType(32, 0, 0));
    EXPECT_FALSE(set.IsType(0, 16, 0));
    set.SetType(0x21, 0x10, 0);
    EXPECT_TRUE(set.IsType(0, 16, 0));
    EXPECT_FALSE(set.IsType(0x21, 0, 0));  // every other test fails on a multiple graph
    // The first pair holds every bit of the second and also 0x2000 in the type and 0x30 in the
    // flags; such extra bits do not prevent a match.
    EXPECT_TRUE(TypeWordMatches(0x00012021, 0x35, 0x00010021, 0x05));
}

TEST(GraphAttributesTest, PairsAndMasksCopyBitForBit) {
    // Words whose bits read as a NaN or a denormal if taken for a double's halves.
    const GraphTypePair pairs[] = {{0x7FF80000u, 0xFFFFFFFFu}, {0x000FFFFFu, 0x7FF00001u}, {0xFFF00000u, 0u}};
    GrAttributes source;
    // Indices 1 and 2 lie past the first pair, so SetType also has to lengthen the list here.
    for (int i = 0; i < 3; ++i) source.SetType(pairs[i].type, pairs[i].flags, i);
    source.userSetMask = {0x7FF80001u, 0xFFF00000u};
    GrAttributes copy;
    source.CopyTo(0, &copy);
    ASSERT_EQ(copy.PairCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy.Pair(i).type, pairs[i].type) << i;
        EXPECT_EQ(copy.Pair(i).flags, pairs[i].flags) << i;
    }
    EXPECT_EQ(copy.userSetMask[0], 0x7FF80001u);
    EXPECT_EQ(copy.userSetMask[1], 0xFFF00000u);
}

TEST(GraphAttributesTest, AxisRangeBlocksStayWithTheirAxis) {
    GrAttributes source, destination;
    source.axes[1].upperLimit = 9;
    source.axes[1].range = std::make_unique<GraphAxisRange>();
    destination.axes[2].range = std::make_unique<GraphAxisRange>();
    // A plain pointer for comparison only; the axis keeps ownership of its block.
    GraphAxisRange* own = destination.axes[2].range.get();
    // The limit of axis 1 is copied but its range block is not, and the block that the destination
    // already had on axis 2 stays in place.
    source.CopyTo(1, &destination);
    EXPECT_EQ(destination.axes[1].upperLimit, 9);
    EXPECT_EQ(destination.axes[1].range, nullptr);
    EXPECT_EQ(destination.axes[2].range.get(), own);
}

TEST(GraphAttributesTest, ElementsBeyondTheDefaultsCopyThemModulo30) {
    GrAttributes& global = GlobalGraphDefaults();
    // The arithmetic below rests on this count: 31 mod 30 is 1, whereas 31 mod 13 would be 5.
    ASSERT_EQ(global.ElementCount(), 30);
    EXPECT_EQ(global.GetElement(1, 0)->color, 0x0000FFu);
    EXPECT_EQ(global.GetElement(1, 0)->symbol, 0x81);
    // Element 31 copies element 1 of the global set, not the cycle entry 31 mod 13.
    global.GetElement(1, 0)->color = 0x123456;
    // Name and kind are set so that the checks below can tell a copied style from a copied
    // identity: the new element takes the colour but starts with an empty name and kind 0.
    global.GetElement(1, 0)->name = "kept in the defaults";
    global.GetElement(1, 0)->kind = 7;
    GrAttributes set;
    GraphElementStyle* element = set.GetElement(31, 1);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(set.ElementCount(), 32);
    EXPECT_EQ(element->color, 0x123456u);
    EXPECT_EQ(element->name, "");
    EXPECT_EQ(element->kind, 0);
    // The defaults are shared by the whole process. Without these three lines a second run would
    // already fail on the colour 0x0000FF checked at the start.
    global.GetElement(1, 0)->color = 0x0000FF;
    global.GetElement(1, 0)->name.clear();
    global.GetElement(1, 0)->kind = 0;
}

TEST(GraphAttributesTest, ElementColoursPastTheCountReadTheDefaults) {
    GrAttributes set;
    set.ExtendElements(3);
    EXPECT_EQ(set.GetElementColor(3), Palette13(3));
    EXPECT_EQ(set.ElementCount(), 4);  // n equal to the count extends the list
    // Index 17 lies past the count of 4, so the list is not extended and default element 7
    // answers, as 17 mod 10 gives. This differs from the modulo 30 by which GetElement picks the
    // default it copies.
    EXPECT_EQ(set.GetElementColor(17), GlobalGraphDefaults().GetElement(7, 0)->color);
    EXPECT_EQ(set.ElementCount(), 4);
    GraphElementStyle style;
    // After 24 and then -1 the width reads 3, so neither value survives, while 23 is kept as
    // given.
    style.SetLineWidth(24);
    style.SetLineWidth(-1);
    EXPECT_EQ(style.lineWidth, 3);
    style.SetLineWidth(23);
    EXPECT_EQ(style.lineWidth, 23);
}

TEST(GraphFontTest, EqualFontsAreInternedOnce) {
    // The table lasts as long as the process and only grows: each run of
    // this test interns faces of its own, so that a second run in the same
    // process appends as the first did.
    static int run = 0;
    // Static because the lambdas below become plain function pointers and so cannot capture; they
    // can still name a static variable.
    static char otherFace[32];
    ++run;
    LogFontRecord base = GlobalDefaultLogFont();
    std::snprintf(base.faceName, sizeof base.faceName, "Interned Face %d", run);
    std::snprintf(otherFace, sizeof otherFace, "Other Face %d", run);
    GraphFont first;
    first.SetFromLogFont(base);
    ASSERT_GT(first.index, 0);

    // The flag appends tells whether the changed field is part of what makes two fonts different
    // in the table.
    struct Change {
        const char* what;
        void (*apply)(LogFontRecord&);
        bool appends;
    } changes[] = {
        {"weight", [](LogFontRecord& f) { f.weight = 700; }, true},
        {"italic", [](LogFontRecord& f) { f.italic = 1; }, true},
        {"underline", [](LogFontRecord& f) { f.underline = 1; }, true},
        {"strikeout", [](LogFontRecord& f) { f.strikeOut = 1; }, true},
        {"pitch", [](LogFontRecord& f) { f.pitchAndFamily = 0x21; }, true},
        {"family", [](LogFontRecord& f) { f.pitchAndFamily = 0x12; }, true},
        {"face", [](LogFontRecord& f) { std::strcpy(f.faceName, otherFace); }, true},
        {"width", [](LogFontRecord& f) { f.width = 9; }, false},
        {"orientation", [](LogFontRecord& f) { f.orientation = 900; }, false},
        {"character set", [](LogFontRecord& f) { f.charSet = 2; }, false},
        {"precision", [](LogFontRecord& f) { f.outPrecision = 3; }, false},
        {"quality", [](LogFontRecord& f) { f.quality = 5; }, false},
        {"height", [](LogFontRecord& f) { f.height = -2400; }, false},
    };
    for (const Change& change : changes) {
        // Starting from base each time keeps the rows independent, so one changed field alone
        // decides whether an entry is added.
        LogFontRecord changed = base;
        change.apply(changed);
        // Read again for every row, because earlier rows may have added entries. A new font gets
        // the old count as its index.
        int before = GraphFontTable::Count();
        GraphFont font;
        font.SetFromLogFont(changed);
        if (change.appends) {
            EXPECT_EQ(font.index, before) << change.what;
            EXPECT_EQ(GraphFontTable::Count(), before + 1) << change.what;
        } else {
            EXPECT_EQ(font.index, first.index) << change.what;
            EXPECT_EQ(GraphFontTable::Count(), before) << change.what;
        }
    }
    // The height and escapement live in the reference.
    LogFontRecord tall = base;
    tall.height = -2400;
    tall.escapement = 900;
    GraphFont font;
    font.SetFromLogFont(tall);
    LogFontRecord back;
    // The height row above showed that another height adds no entry, so -2400 has to come back
    // from the GraphFont itself while the face name comes from the table.
    font.ToLogFont(&back);
    EXPECT_EQ(back.height, -2400);
    EXPECT_EQ(back.escapement, 900);
    EXPECT_STREQ(back.faceName, base.faceName);
}

// Negative divisors round by the same rule: 1 / -3 is -0.33 and gives 0, -2 / -3 is 0.67 and gives
// 1. In the row that does not fit, 2000000000 * 4 / 2 is 4000000000, above the 32-bit maximum of
// 2147483647.
TEST(GraphUnitsTest, MulDiv) {
    struct Case {
        int32_t number, numerator, denominator, want;
    } cases[] = {
        {10, 144, 72, 20},
        {-1000, 144, 72, -2000},
        {5, 1, 2, 3},     // halves away from zero
        {-5, 1, 2, -3},
        {7, 1, 0, -1},    // no divisor
        {2000000000, 2000000000, 2000000000, 2000000000},  // the product needs 64 bits
        {2000000000, 4, 2, -1},  // the result does not fit
        {1, 1, -3, 0},
        {-2, 1, -3, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.want) << c.number << " " << c.numerator << " " << c.denominator;
}

TEST(GraphAttributesTest, ObjectsKeepASetAndDestroyItWithTheGraphLibrary) {
    nobject object(16);
    GrAttributes* set = GrAttributes::ConstructDefault(4, 1);
    ASSERT_NE(set->LinkedSet(), nullptr);
    // The destroying function travels with the pointer, so the object can end the set later. The
    // test must not delete the set itself after this call.
    object.SetAttributes(set, DestroyGrAttributes);
    EXPECT_EQ(object.GetAttributes(0), set);
    object.SetAttributes(nullptr);  // destroys the set (AddressSanitizer sees a leak otherwise)
    EXPECT_EQ(object.GetAttributes(0), nullptr);
}

}  // namespace
