// The spool window's arithmetic over plain numbers: label band positions,
// the selection frame, page stops, panes beyond window coordinates, the
// edit band's shortened text, the splitter, tree icons and comment lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/spool/spool_geometry.h"

namespace {

TEST(SpoolGeometry, LabelBandPartsFollowTheLineHeight) {
    // L: e = floor(L/2) raised to even; box at floor(L/2); name at
    // 3 floor(L/2) + floor(L/2) mod 2 beside the box, floor(L/2) without;
    // comments at 2 floor(L/2) + floor(L/2) mod 2 + 4.
    struct Case {
        int L, side, left, nameWithBox, nameAlone, comment;
    } cases[] = {
        {13, 6, 6, 18, 6, 16},
        {14, 8, 7, 22, 7, 19},
        {15, 8, 7, 22, 7, 19},
        {26, 14, 13, 40, 13, 31},
        {1, 0, 0, 0, 0, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LabelBoxSide(c.L), c.side) << c.L;
        EXPECT_EQ(LabelBoxLeft(c.L), c.left) << c.L;
        EXPECT_EQ(LabelNameX(c.L, true), c.nameWithBox) << c.L;
        EXPECT_EQ(LabelNameX(c.L, false), c.nameAlone) << c.L;
        EXPECT_EQ(LabelCommentX(c.L), c.comment) << c.L;
    }
}

TEST(SpoolGeometry, SelectionFrameLiesOnTheEdgesOrInsideThem) {
    const UiRect member{100, 50, 300, 150};
    // A root spool with borders: grown by 4, one pixel beyond the bottom.
    EXPECT_EQ(SelectionFrameOutline(member, 4, true), (UiRect{96, 46, 304, 155}));
    // Otherwise grown by 5 and inset: top 1 lower, left 2 in, width - 4,
    // height - 3.
    EXPECT_EQ(SelectionFrameOutline(member, 5, false), (UiRect{97, 46, 303, 153}));
    const std::vector<UiRect> bars = SelectionFrameBars(UiRect{96, 46, 304, 155});
    ASSERT_EQ(bars.size(), 4u);
    for (const UiRect& bar : {bars[0], bars[1]}) EXPECT_EQ(bar.Height(), 3);
    for (const UiRect& bar : {bars[2], bars[3]}) EXPECT_EQ(bar.Width(), 3);
    // Inside the one-pixel black outline.
    EXPECT_EQ(bars[0], (UiRect{97, 47, 303, 50}));
    EXPECT_EQ(bars[3], (UiRect{300, 47, 303, 154}));
}

TEST(SpoolGeometry, PageStopsAreMemberTopsAtMostAPageApart) {
    const std::vector<int> tops = {0, 120, 240, 900, 910, 2000};
    auto stopAt = [&tops](int i) { return tops[static_cast<size_t>(i)]; };
    const int n = static_cast<int>(tops.size());
    struct Case {
        int position, page, maximum, down, up;
    } cases[] = {
        {0, 300, 3000, 120, 0},       // the next top
        {120, 300, 3000, 240, 0},     // exactly on a stop: the next one
        {240, 300, 3000, 540, 120},   // the next top is more than a page away
        {905, 300, 3000, 910, 900},   // between two close tops
        {2000, 300, 2000, 2000, 1700},  // at the end of the range
        {2000, 300, 2500, 2300, 1700},  // no stop below: one page on
    };
    for (const Case& c : cases) {
        int hint = 0;
        EXPECT_EQ(PageDownTarget(n, stopAt, c.position, c.page, c.maximum, &hint), c.down) << c.position;
        hint = n - 1;
        EXPECT_EQ(PageUpTarget(n, stopAt, c.position, c.page, &hint), c.up) << c.position;
    }
    // A page of 0 from a stop equal to the position goes to the end.
    int hint = 0;
    EXPECT_EQ(PageDownTarget(n, stopAt, 100, 0, 5000, &hint), 5000);
}

TEST(SpoolGeometry, TallPanesKeepTheirTopWithinWindowCoordinates) {
    struct Case {
        double top, height;
        int offset;
        double shownTop, shownHeight;
    } cases[] = {
        {-70000, 100000, 64000, -6000, 36000},
        {-32001, 100000, 32000, -1, 68000},
        {-32000, 100000, 0, -32000, 100000},  // not above -32,000
        {-90000, 30000, 0, -90000, 30000},    // not taller than 32,000
        {500, 100000, 0, 500, 100000},
    };
    for (const Case& c : cases) {
        const TallPanePlacement placed = PlaceTallPane(c.top, c.height);
        EXPECT_EQ(placed.offset, c.offset) << c.top;
        EXPECT_EQ(placed.top, c.shownTop) << c.top;
        EXPECT_EQ(placed.height, c.shownHeight) << c.top;
    }
}

TEST(SpoolGeometry, EditBandTextLosesItsFrontFirst) {
    auto within = [](size_t n) { return [n](const std::string& text) { return text.size() <= n; }; };
    struct Case {
        const char* text;
        int k;
        size_t room;
        const char* shown;
    } cases[] = {
        {"Editing: TABLE01", 0, 40, "Editing: TABLE01"},
        {"Editing: TABLE01", 0, 10, "...TABLE01"},
        {"Editing: TABLE01", 1, 10, "E...ABLE01"},
        {"Editing: TABLE01", 0, 3, "Modify..."},
        {"Editing: TABLE01", 1, 3, "..."},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortenEditBandText(c.text, c.k, within(c.room)), c.shown) << c.room;
}

TEST(SpoolGeometry, TheSplitterKeepsTheTreeBetween52PixelsAndTheWindow) {
    struct Case {
        int x, client, width;
    } cases[] = {{10, 600, 52}, {51, 600, 52}, {52, 600, 52}, {300, 600, 300}, {600, 600, 600}, {900, 600, 600}};
    for (const Case& c : cases) EXPECT_EQ(ClampTreeWidth(c.x, c.client), c.width) << c.x;
}

TEST(SpoolGeometry, TreeIconsByTypeAndState) {
    struct Case {
        int type;
        bool open;
        int image;
        const char* bitmap;
    } cases[] = {
        {4, true, 4, "GRAPH_BM"},     {4, false, 50, "GRAPHCLSD_BM"}, {5, true, 5, "TABLE_BM"},
        {5, false, 51, "TABLECLSD_BM"}, {6, false, 52, "TEXTCLSD_BM"},  {18, true, 18, "SPOOL_BM"},
        {18, false, 64, "SPOOLCLSD_BM"}, {1, true, 1, "UNDEF_BM"},     {44, false, 90, "UNDEFCLSD_BM"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpoolTreeImage(c.type, c.open), c.image) << c.type;
        EXPECT_STREQ(SpoolTreeBitmap(c.type, c.open), c.bitmap) << c.type;
    }
}

TEST(SpoolGeometry, CommentTextBreaksAtCrLfAndAfter80Characters) {
    const std::string eighty(80, 'a');
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"one\r\ntwo", {"one", "two"}},
        {"one\r\n\r\n\r\ntwo\r\n", {"one", "two"}},  // blank lines are dropped
        {eighty + "bc", {eighty, "bc"}},
        {eighty + "\r\nnext", {eighty, "next"}},  // the empty line after 80 goes
        {std::string(170, 'x'), {std::string(80, 'x'), std::string(80, 'x'), std::string(10, 'x')}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitCommentText(c.text), c.lines) << c.text;
}

TEST(SpoolGeometry, DialogNumbersAreCutAfterTwoDecimals) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{2.0, "2"}, {2.5, "2.5"}, {2.345678, "2.34"}, {0.999, "0.99"}, {12, "12"}};
    for (const Case& c : cases) EXPECT_EQ(TwoDecimalText(c.value), c.text) << c.value;
    // 96 pixels are an inch at 96 / 25.4 pixels per millimetre.
    EXPECT_DOUBLE_EQ(PixelsToInches(96, 96 / 25.4), 1.0);
    EXPECT_DOUBLE_EQ(PixelsToInches(250, 96 / 25.4), 2.60);
}

}  // namespace
