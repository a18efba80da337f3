// ADDTEXT, SHADE and DRAW, DRAWDEFAULT and TEXTDEFAULT as commands give them: the objects they add, their escapes and positions, and their defaults.
#include <gtest/gtest.h>

#include <string>

#include "core/text/error_codes.h"
#include "graph/commands/graph_proc_support.h"

namespace {

// The free objects of one kind among the graph's children, in order.
template <typename Object>
std::vector<Object*> ChildrenOfKind(Graph& graph, int kind) {
    // The kind number is the only check before the static cast, so callers must pair Object with
    // its own kind constant. Null children are skipped and child order is kept, which lets the
    // tests take back() as the newest object.
    std::vector<Object*> found;
    for (int n = 0; n < graph.GetChildCount(); ++n)
        if (GraphObject* child = graph.GetChild(n); child && child->GetKind() == kind) found.push_back(static_cast<Object*>(child));
    return found;
}
std::vector<GrTextObject*> Texts(Graph& graph) { return ChildrenOfKind<GrTextObject>(graph, kTextObjectKind); }
// Shaded bands and drawn lines are both DrawObj, so this list holds the two together; isLine tells
// them apart.
std::vector<DrawObj*> Lines(Graph& graph) { return ChildrenOfKind<DrawObj>(graph, kDrawObjKind); }

std::string TextOf(const GrTextObject* text) { return std::string(text->text.begin(), text->text.end()); }

class GraphTextProcsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pending error is not part of the graph, so a fresh fixture alone would not reset it;
        // it is cleared here and again in TearDown.
        ClearError();
        std::vector<double> values(40);
        for (int i = 0; i < 40; ++i) values[static_cast<size_t>(i)] = i % 9;
        AddLines(graph_, {values});
    }
    void TearDown() override { ClearError(); }
    Graph graph_{nullptr};
};

TEST_F(GraphTextProcsTest, EscapesBecomeLineBreaksAndNeverReadPastTheEnd) {
    struct Case {
        // What the command receives once C++ has taken off its own layer of backslashes. The
        // second case is therefore A, two backslashes, nB: the pair becomes one literal backslash
        // and the n after it stays a letter. A backslash-r-backslash-n pair makes one break, two
        // backslash-n make two, and backslash-r before backslash-t is left as typed.
        const char* typed;
        const char* text;
    } cases[] = {
        {"\"A\\nB\"", "A\r\nB"},
        {"A\\\\nB", "A\\nB"},
        {"x\\r\\n", "x\r\n"},
        {"x\\n\\ny", "x\r\n\r\ny"},
        {"x\\r\\ty", "x\\r\\ty"},
        // The escapes at the very end: a lone backslash, a backslash and r,
        // a backslash, r and backslash.
        {"end\\", "end\\"},
        {"end\\r", "end\r\n"},
        {"end\\r\\", "end\r\n\\"},
        {"\"say \"\"hi\"\"\"", "say \"hi\""},
    };
    for (const Case& c : cases) {
        // Each case gets its own graph, so the count of one below holds whatever earlier cases
        // added.
        Graph graph(nullptr);
        RunGraphProc(graph, "ADDTEXT", {}, c.typed);
        // This must stop the test on failure, since the next line indexes the first text.
        ASSERT_EQ(Texts(graph).size(), 1u) << c.typed;
        EXPECT_EQ(TextOf(Texts(graph)[0]), c.text) << c.typed;
    }
}

TEST_F(GraphTextProcsTest, SidesReplaceEarlierTextsUnlessKept) {
    RunGraphProc(graph_, "ADDTEXT", {"T"}, "\"First title\"");
    // The same side again without KEEP: the count stays at one and the newer words win. With KEEP,
    // further down, the count grows to two.
    RunGraphProc(graph_, "ADDTEXT", {"T"}, "\"Second title\"");
    ASSERT_EQ(Texts(graph_).size(), 1u);
    EXPECT_EQ(TextOf(Texts(graph_)[0]), "Second title");
    EXPECT_EQ(Texts(graph_)[0]->positionCode, 3);
    RunGraphProc(graph_, "ADDTEXT", {"T", "KEEP"}, "Third");
    EXPECT_EQ(Texts(graph_).size(), 2u);
    EXPECT_EQ(graph_.HasTextAtPosition(3), 1);
    // Code 0 is what the side L stores, as the next test shows, and nothing has been put there.
    EXPECT_EQ(graph_.HasTextAtPosition(0), 0);

    // Two numbers in place of a side give a position in inches, stored at 7200 units to the inch:
    // 1.5 becomes 10800 and 2 becomes 14400. Position code 4 marks such a text.
    RunGraphProc(graph_, "ADDTEXT", {"1.5", "2"}, "Note");
    GrTextObject* note = Texts(graph_).back();
    EXPECT_EQ(note->positionCode, 4);
    EXPECT_EQ(note->x, 10800);
    EXPECT_EQ(note->y, 14400);
    // Inches beyond the coordinates' range are held at its end, not wrapped.
    RunGraphProc(graph_, "ADDTEXT", {"1e12", "-1e12"}, "Far");
    // 1e12 inches would be 7.2e15 units against an int32_t maximum of 2147483647. Both ends are
    // held silently, so no error is pending afterwards.
    EXPECT_EQ(Texts(graph_).back()->x, INT32_MAX);
    EXPECT_EQ(Texts(graph_).back()->y, INT32_MIN);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(GraphTextProcsTest, BoxedCentredFontOnTheLeft) {
    RunGraphProc(graph_, "ADDTEXT", {"L", "X", "FONT(ARIAL, 14)", "JUST(C)"}, "A\\nB");
    ASSERT_EQ(ErrorCode(), 0) << CurrentError().detail.c_str();
    GrTextObject* text = Texts(graph_).back();
    EXPECT_EQ(text->positionCode, 0);
    EXPECT_EQ(text->boxed, 1);
    EXPECT_EQ(text->justification, 2);
    // The typed escape became a line break, and Lines() splits the stored text there without
    // leaving break characters in either piece.
    EXPECT_EQ(text->Lines(), (std::vector<std::string>{"A", "B"}));
    ASSERT_NE(text->GetOwnFont(), nullptr);
    // Font heights are negative hundredths of the size given: 14 becomes -1400, and F=12 below
    // becomes -1200.
    EXPECT_EQ(text->GetOwnFont()->height, -1400);
    LogFontRecord font;
    text->GetOwnFont()->ToLogFont(&font);
    // The face name is compared without regard to case, so only the name itself has to survive the
    // conversion.
    EXPECT_STRCASEEQ(font.faceName, "ARIAL");
    // F= sets the size alone; a bad colour leaves the text added.
    RunGraphProc(graph_, "ADDTEXT", {"F=12", "TEXTCOLOR(NOSUCH)"}, "Sized");
    EXPECT_EQ(ErrorCode(), kErrorIllegalColour);
    ClearError();
    EXPECT_EQ(Texts(graph_).back()->GetOwnFont()->height, -1200);
}

TEST_F(GraphTextProcsTest, ShadesAndLinesOnEveryMember) {
    Graph root(0, 0x10, nullptr);
    Graph* first = AddLineMember(&root, 40);
    Graph* second = AddLineMember(&root, 40);
    // The command goes to the containing graph alone, yet each member must receive a band of its
    // own.
    RunGraphProc(root, "SHADE", {"S", "B"}, "1990 1995");
    ASSERT_EQ(ErrorCode(), 0);
    for (Graph* member : {first, second}) {
        ASSERT_EQ(Lines(*member).size(), 1u);
        const DrawObj* band = Lines(*member)[0];
        EXPECT_EQ(band->isLine, 0);
        EXPECT_EQ(band->axis, 2);
        // From the start of 1990 (1990Q1, observation 0) to the end of 1995 (1995Q4, 23).
        EXPECT_EQ(band->firstPosition, 0);
        EXPECT_EQ(band->secondPosition, 23);
        // No COLOR was given, so the band takes the default shade colour of the member it lies on,
        // not one read from the root.
        EXPECT_EQ(band->shadeColor, member->GetAttributes()->shadeColor);
    }
    RunGraphProc(graph_, "DRAW", {"D", "B", "COLOR(RED)", "WIDTH(2)"}, "1990");
    ASSERT_EQ(Lines(graph_).size(), 1u);
    const DrawObj* dashed = Lines(graph_)[0];
    EXPECT_EQ(dashed->isLine, 1);
    EXPECT_EQ(dashed->pattern, 1);
    // Colours keep red in the lowest byte, so RED is 0x0000FF here and BLUE is 0xFF0000 in the
    // defaults test.
    EXPECT_EQ(dashed->lineColor, 0x0000FFu);
    EXPECT_EQ(dashed->widthCode, 6);
    // The first L is the kind, a solid line, and the second is the left axis. On that axis the
    // number is a value on the scale rather than a date, so 6 is stored as it stands.
    RunGraphProc(graph_, "DRAW", {"L", "L"}, "6");
    EXPECT_EQ(Lines(graph_).back()->firstPosition, 6);
    EXPECT_EQ(Lines(graph_).back()->axis, 0);
    // Unknown kinds and axes change nothing and say nothing; so does a date the graph lacks.
    for (std::vector<const char*> options : {std::vector<const char*>{"X", "B"}, {"L", "Z"}}) {
        RunGraphProc(graph_, "DRAW", options, "1990");
        EXPECT_EQ(ErrorCode(), 0);
    }
    RunGraphProc(graph_, "DRAW", {"L", "B"}, "2050 2060");
    EXPECT_EQ(ErrorCode(), 0);
    // Still the dashed line at 1990 and the line at 6, so none of the three rejected commands left
    // an object behind.
    EXPECT_EQ(Lines(graph_).size(), 2u);
}

TEST_F(GraphTextProcsTest, DefaultsReachExistingObjectsOnlyWhenAsked) {
    RunGraphProc(graph_, "DRAW", {"L", "L"}, "1");
    // The new default goes to the graph's attributes, where later DRAW commands pick it up;
    // EXISTING also recolours the line already drawn.
    RunGraphProc(graph_, "DRAWDEFAULT", {}, "LINECOLOR(BLUE) EXISTING");
    EXPECT_EQ(graph_.GetAttributes()->lineColor, 0xFF0000u);
    EXPECT_EQ(Lines(graph_)[0]->lineColor, 0xFF0000u);
    RunGraphProc(graph_, "DRAW", {"L", "L"}, "2");
    EXPECT_EQ(Lines(graph_).back()->lineColor, 0xFF0000u);
    RunGraphProc(graph_, "DRAWDEFAULT", {}, "PATTERN(NOSUCH) EX");
    EXPECT_EQ(ErrorCode(), kErrorIllegalLinePattern);
    ClearError();
    // A rejected pattern must leave the stored default as it was, even though EX asked for
    // existing objects to change too.
    EXPECT_EQ(graph_.GetAttributes()->linePattern, 0);

    RunGraphProc(graph_, "ADDTEXT", {}, "Old");
    // The height is read instead of written as a number, because the check is that it does not
    // move when the default does. A text that looked up the graph's current default on each call
    // would fail it.
    const int32_t oldHeight = Texts(graph_)[0]->GetFont()->height;
    RunGraphProc(graph_, "TEXTDEFAULT", {}, "FONT(10)");
    EXPECT_EQ(Texts(graph_)[0]->GetFont()->height, oldHeight);
    RunGraphProc(graph_, "ADDTEXT", {}, "New");
    EXPECT_EQ(Texts(graph_).back()->GetFont()->height, -1000);
    RunGraphProc(graph_, "TEXTDEFAULT", {}, "FONT(16) TEXTCOLOR(RED) EX");
    // By now there are two texts made under different defaults, and EX must bring both to the same
    // height and colour.
    for (GrTextObject* text : Texts(graph_)) {
        EXPECT_EQ(text->GetFont()->height, -1600);
        EXPECT_EQ(text->textColor, 0x0000FFu);
    }
}

}  // namespace
