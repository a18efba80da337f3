// The option words of graph procedures: colours, symbols, sizes, patterns, hatches, axes, units, angles, number formats and fonts.
#include "graph/commands/graph_option_words.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/vstring.h"
#include "graph/graph.h"

namespace {

// Hands option words straight to the parsers and attribute setters, without a command around them,
// and reads back the codes they store. Most tests pair words that are taken with one just outside
// the range, which must raise its own error and, where checked, leave the target as it was. Errors
// are reported through the shared current error, so the fixture clears it around each test and the
// tests clear it again after a failure they expected.
class OptionWordsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(OptionWordsTest, ColoursFromWordsNumbersAndRgb) {
    // A colour may come as one word, one RGB(...) text or three separate numbers. The value has
    // red in the lowest byte: 255, 128, 0 gives 0x0080FF, and BLUE gives 0xFF0000.
    struct Case {
        const char* a1;
        const char* a2;
        const char* a3;
        uint32_t value;
        int error;
        const char* detail;
    } cases[] = {
        {"RGB(255,128,0)", "", "", 0x0080FF, 0, ""},
        {"255", "128", "0", 0x0080FF, 0, ""},
        {"ORANGE", "", "", 0x007FFF, 0, ""},
        {"BLUE", "", "", 0xFF0000, 0, ""},
        {"LTGRAY", "", "", 0xC0C0C0, 0, ""},
        {"256", "0", "0", 0, kErrorIllegalColour, "256"},
        {"12", "", "", 0, kErrorIllegalColour, ""},
        {"RGB(1, 2, X)", "", "", 0, kErrorIllegalColour, "X"},
        {"-1", "0", "0", 0, kErrorIllegalColour, "-1"},
    };
    for (const Case& c : cases) {
        ClearError();
        const vstring arguments[3] = {vstring(c.a1), vstring(c.a2), vstring(c.a3)};
        // A refused colour gives 0, which is also the value of black, so only the error code tells
        // the two apart.
        EXPECT_EQ(ParseGraphColor(arguments), c.value) << c.a1;
        EXPECT_EQ(ErrorCode(), c.error) << c.a1;
        if (c.error) {
            // The detail names the part that failed, such as 256 or X, and is empty when a lone
            // number like 12 is no colour at all.
            EXPECT_STREQ(CurrentError().detail.c_str(), c.detail) << c.a1;
        }
    }
}

TEST_F(OptionWordsTest, SymbolsSizesPatternsAndHatchesOfAnElement) {
    Graph graph(nullptr);
    GrAttributes* set = graph.GetAttributes();
    set->SetElementSymbolFromText(2, vstring("STAR"));
    EXPECT_EQ(set->GetElement(2, 0)->symbol, 3);
    // 15 is NONE: the symbols go and the line shows.
    set->GetElement(2, 0)->linePattern |= 0x80;
    set->SetElementSymbolFromText(2, vstring("15"));
    // Bit 0x80 means hidden, for symbols and for lines. The line was hidden beforehand, and hiding
    // the symbols has to bring it back, or the element would vanish.
    EXPECT_EQ(set->GetElement(2, 0)->symbol & 0x80, 0x80);
    EXPECT_EQ(set->GetElement(2, 0)->linePattern & 0x80, 0);
    set->SetElementSymbolFromText(2, vstring("0"));
    EXPECT_EQ(ErrorCode(), kErrorIllegalGraphSymbol);
    ClearError();
    set->SetElementSymbolSizeFromText(1, vstring("2XL"));
    EXPECT_EQ(set->GetElement(1, 0)->symbolSize, 5);
    set->SetElementSymbolSizeFromText(1, vstring("9"));
    EXPECT_EQ(ErrorCode(), kErrorIllegalGraphSymbol);
    ClearError();
    // A pattern of 12 is NONE (the line goes, symbols show); 13 is an error.
    set->SetElementLinePatternFromText(0, vstring("DASH3"));
    EXPECT_EQ(set->GetElement(0, 0)->linePattern, 3);
    // The same rule the other way round: the symbols start hidden, and a pattern of NONE must show
    // them as it hides the line.
    set->GetElement(0, 0)->symbol |= 0x80;
    set->SetElementLinePatternFromText(0, vstring("12"));
    EXPECT_EQ(set->GetElement(0, 0)->linePattern & 0x80, 0x80);
    EXPECT_EQ(set->GetElement(0, 0)->symbol & 0x80, 0);
    // Starts at -1, a value the test can recognise, to prove that a failed parse does not write to
    // it.
    int none = -1;
    EXPECT_EQ(ParseLinePattern(vstring("13"), &none), 0);
    EXPECT_EQ(ErrorCode(), kErrorIllegalLinePattern);
    EXPECT_EQ(none, -1);
    ClearError();
    set->SetElementHatchFromText(0, vstring("FDIAGONAL"));
    EXPECT_EQ(set->GetElement(0, 0)->fillHatch, 3);
    set->SetElementHatchFromText(0, vstring("8"));
    EXPECT_EQ(ErrorCode(), kErrorIllegalGraphHatch);
}

TEST_F(OptionWordsTest, AxesMoveOneElementOrAllOfAHighLowGraph) {
    Graph line(nullptr);
    // The elements must exist before their axes are read back, so the list is extended to three
    // first.
    line.GetAttributes()->ExtendElements(3);
    line.GetAttributes()->SetElementAxisFromText(1, vstring("R"));
    EXPECT_EQ(line.GetAttributes()->GetElement(1, 0)->requestedAxis, 1);
    EXPECT_EQ(line.GetAttributes()->GetElement(0, 0)->requestedAxis, 0);
    Graph hilo(0x60, 0, nullptr);
    hilo.GetAttributes()->ExtendElements(3);
    hilo.GetAttributes()->SetElementAxisFromText(0, vstring("RIGHT"));
    // The setter was given element 0 only, yet all three move: the series of this graph type share
    // one axis, while the line graph above moved just the element named.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(hilo.GetAttributes()->GetElement(n, 0)->requestedAxis, 1) << n;
    hilo.GetAttributes()->SetElementAxisFromText(0, vstring("MIDDLE"));
    EXPECT_EQ(ErrorCode(), kErrorIllegalGraphAxis);
}

TEST_F(OptionWordsTest, AxisUnitsAnglesAndNumberFormats) {
    GraphAxisAttributes axis;
    // The field packs two numbers. The low four bits are the units and the high four the decimals
    // plus one, so 0x30 stands for two decimals with no units.
    axis.unitsAndDecimals = 0x30;
    ParseAxisUnits(&axis, vstring("M"));
    // M writes 3 into the low bits and must keep the decimals above them. The unknown unit Q then
    // changes nothing.
    EXPECT_EQ(axis.unitsAndDecimals, 0x33);
    ParseAxisUnits(&axis, vstring("Q"));
    EXPECT_EQ(axis.unitsAndDecimals, 0x33);
    // The codes run in steps of 15 degrees down from 90, as 7 - angle / 15: 45 gives 4, 0 gives 7
    // and -90 gives 13. Code 0 is left over for AUTO.
    struct Angle {
        const char* word;
        int code;
    } angles[] = {{"45", 4}, {"90", 1}, {"0", 7}, {"-90", 13}, {"AUTO", 0}};
    for (const Angle& a : angles) {
        ParseAxisLabelAngle(&axis, vstring(a.word));
        EXPECT_EQ(axis.labelAngle, a.code) << a.word;
    }
    ParseAxisLabelAngle(&axis, vstring("91"));
    EXPECT_EQ(ErrorCode(), kErrorBadArgumentIn);
    EXPECT_STREQ(CurrentError().detail.c_str(), "91");
    ClearError();
    const vstring format[] = {vstring("COMMADEC"), vstring("-KSEP"), vstring("DEC=2"), vstring("PREFIX=$"), vstring("")};
    // One call takes all five words, and the empty one at the end is passed over. DEC=2 is stored
    // as 3, because 0 means automatic.
    ParseAxisNumberFormat(&axis, format, 5);
    EXPECT_EQ(axis.flags & 0x30, 0x30);
    EXPECT_EQ(axis.unitsAndDecimals >> 4, 3);
    EXPECT_EQ(axis.prefix, '$');
    // DEC=NA makes the decimals automatic; DEC=AUTO changes nothing.
    const vstring automatic[] = {vstring("DEC=AUTO")};
    ParseAxisNumberFormat(&axis, automatic, 1);
    EXPECT_EQ(axis.unitsAndDecimals >> 4, 3);
    const vstring na[] = {vstring("DEC=NA")};
    ParseAxisNumberFormat(&axis, na, 1);
    EXPECT_EQ(axis.unitsAndDecimals >> 4, 0);
}

TEST_F(OptionWordsTest, FontsTakeSizesFacesAndSwitches) {
    Graph graph(nullptr);
    // A copy, so the parser writes to this font and not to the one in the graph's attributes.
    GraphFont font = graph.GetAttributes()->textFont;
    const vstring bold[] = {vstring("12PT"), vstring("+B")};
    ASSERT_EQ(ParseFontOptions(&graph, bold, 2, &font), 1);
    LogFontRecord record;
    font.ToLogFont(&record);
    // Heights are negative hundredths of a point: 12PT becomes -1200. The weight of 700 is bold.
    EXPECT_EQ(record.height, -1200);
    EXPECT_EQ(record.weight, 700);
    // Kept to show that a refused word leaves the font as the last good call made it.
    const GraphFont before = font;
    const vstring unknown[] = {vstring("XYZ")};
    EXPECT_EQ(ParseFontOptions(&graph, unknown, 1, &font), 0);
    EXPECT_EQ(ErrorCode(), kErrorInvalidFontOption);
    EXPECT_STREQ(CurrentError().detail.c_str(), "XYZ");
    EXPECT_EQ(font.index, before.index);
    EXPECT_EQ(font.height, before.height);
}

TEST_F(OptionWordsTest, OptionWordsArePositions) {
    // A code is the word's place in the option table, counted from 0, so a word put in the middle
    // would shift the codes of those after it.
    EXPECT_EQ(GraphOptionCode("INBOX"), 0);
    EXPECT_EQ(GraphOptionCode("SIZE"), 12);
    EXPECT_EQ(GraphOptionCode("PAD"), 18);
    EXPECT_EQ(GraphOptionCode("DROP"), 45);
    EXPECT_EQ(GraphOptionCode(" "), -1);
    EXPECT_EQ(GraphOptionCode("XYZ"), -1);
    EXPECT_EQ(GraphOptionCode(""), -1);
}

}  // namespace
