// Tracers and symbols made for a graph: the grey default of thin dotted lines, the colour and line options of elements, and symbols sized by the graph.
#include <gtest/gtest.h>

#include "graph/device/colour_conversion.h"
#include "graph/device/graph_line.h"
#include "graph/device/symbol_painter.h"
#include "graph/graph.h"

namespace {

constexpr ColorRef kRed = 0x0000FF;

// A graph on a 96-dpi image device of the given kind.
struct DrawnGraph {
    DrawnGraph(int kind = kDeviceWindow, int printing = 0) : graph(nullptr) {
        GraphDevice* device = graph.GetDevice();
        device->AttachOwned(platform::DeviceContext::CreateImage(100, 100, 96));
        device->kind = kind;
        device->printing = printing;
    }
    Graph graph;
};

TEST(GraphTracersTest, ThinBlackDottedLinesAreGreyByDefault) {
    struct Case {
        ColorRef colour;
        double width;
        int pattern;
        int greyDefault;
        int kind, printing;
        ColorRef expected;
    } cases[] = {
        {0, 0.5, 1, 1, kDeviceWindow, 0, 0xC0C0C0},  // light on a window
        {0, 0.25, 1, 1, kDeviceWindow, 1, 0x808080},  // darker on paper
        {0, 0.5, 1, 1, kDevicePng, 0, 0x808080},     // and in files
        {0, 0.75, 1, 1, kDeviceWindow, 0, 0},        // wider lines stay black
        {0, 0.5, 2, 1, kDeviceWindow, 0, 0},         // so do other patterns
        {0, 0.5, 1, 0, kDeviceWindow, 0, 0},         // and lines that ask for black
        {kRed, 0.5, 1, 1, kDeviceWindow, 0, kRed},
    };
    for (const Case& c : cases) {
        DrawnGraph drawn(c.kind, c.printing);
        GraphLine line;
        line.ConstructForLine(&drawn.graph, c.colour, c.width, c.pattern, 0x80, 1, c.greyDefault, 0x200);
        EXPECT_EQ(line.pen.colour, c.expected) << c.width << " " << c.pattern << " " << c.kind;
        EXPECT_EQ(line.solid, c.pattern == 0 ? 1 : 0);
        EXPECT_EQ(line.lineOn, 1);
        EXPECT_EQ(line.symbolOn, 0);
    }
}

TEST(GraphTracersTest, TheLinesAndFrameOfAGraphWithoutColourAreGrey) {
    struct Case {
        int colourBit;
        ColorRef colour, expected;
    } cases[] = {
        {1, kRed, kRed},
        {0, kRed, 0x414141},  // the grey of pure red: (3 x 255) / 10 - 128 = -52, k = 11, 11 x -52 / 9 + 128 = 65
        {0, 0xFFFFFF, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        DrawnGraph drawn;
        GrAttributes* set = drawn.graph.GetAttributes();
        set->attributeFlags = static_cast<uint16_t>(c.colourBit ? set->attributeFlags | 0x10 : set->attributeFlags & ~0x10);
        GraphLine line;
        line.ConstructForLine(&drawn.graph, c.colour, 1, 0, 0x80, 1, 1, 0x200);
        EXPECT_EQ(line.pen.colour, c.expected) << std::hex << c.colour << " colour bit " << c.colourBit;
        set->frameColor = c.colour;
        set->frameCode = 1;
        drawn.graph.frameRect = Rect{10, 10, 50, 50};
        drawn.graph.frameLineDeviceWidth = 1;
        drawn.graph.DrawFrame();
        // A 1-pixel left side lies one pixel left of the frame.
        EXPECT_EQ(drawn.graph.GetDevice()->GetDC()->PixelAt(9, 30), c.expected)
            << std::hex << c.colour << " colour bit " << c.colourBit;
    }
}

TEST(GraphTracersTest, ElementsFollowTheColourAndLineOptions) {
    // (colour bit, solid-lines flag, patterns flag, pattern) -> (solid, colour).
    struct Case {
        int colourBit, solidLines, patterns, pattern;
        int solid;
        ColorRef colour;
    } cases[] = {
        {1, 0, 0, 2, 1, kRed},  // in colour the colour tells lines apart
        {1, 0, 0, 0, 1, kRed},
        {1, 0, 1, 2, 0, kRed},  // unless patterns are asked for
        {1, 1, 0, 2, 1, kRed},
        {0, 0, 0, 2, 0, 0},     // without colour: black dashes
        {0, 0, 0, 0, 1, 0},
        {0, 1, 0, 2, 1, ColorToGray(kRed)},  // or solid greys
        {0, 0, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        DrawnGraph drawn;
        GrAttributes* attributes = drawn.graph.GetAttributes();
        attributes->attributeFlags = static_cast<uint16_t>(c.colourBit ? attributes->attributeFlags | 0x10
                                                                       : attributes->attributeFlags & ~0x10);
        attributes->solidLines = static_cast<uint8_t>(c.solidLines);
        attributes->patterns = static_cast<uint8_t>(c.patterns);
        GraphElementStyle element;
        element.color = kRed;
        element.linePattern = static_cast<uint8_t>(c.pattern);
        element.lineWidth = 4;  // 1 point
        element.symbol = 0x80;
        GraphLine line;
        line.ConstructForElement(&drawn.graph, element, 0);
        const char* what = c.colourBit ? "colour" : "monochrome";
        EXPECT_EQ(line.solid, c.solid) << what << " " << c.solidLines << c.patterns << c.pattern;
        EXPECT_EQ(line.pen.colour, c.colour) << what << " " << c.solidLines << c.patterns << c.pattern;
        EXPECT_EQ(line.lineOn, 1);
        EXPECT_EQ(line.symbolOn, 0);
    }
    // A monochrome device draws every element without colour as well.
    DrawnGraph grey;
    grey.graph.GetDevice()->colour = 0;
    EXPECT_FALSE(grey.graph.DrawsInColour());
}

TEST(GraphTracersTest, SymbolsFollowTheGraph) {
    DrawnGraph drawn;
    GrAttributes* attributes = drawn.graph.GetAttributes();
    attributes->plotFillColor = 0xF0E0D0;
    SymbolPainter hollow;
    hollow.Construct(&drawn.graph, kRed, kSymbolCircle, 1, 2);
    EXPECT_EQ(hollow.brush.colour, 0xF0E0D0u);  // filled with the plot area behind it
    SymbolPainter filled;
    filled.Construct(&drawn.graph, kRed, kSymbolFilledSquare, 1, 2);
    EXPECT_EQ(filled.brush.colour, kRed);
    // Symbols grow with the outermost frame's height, and never shrink
    // below half their size on small frames.
    const double standard = filled.halfHeight;
    attributes->frameHeight = 1200;
    filled.SetKind(kSymbolFilledSquare, 2);
    EXPECT_GT(filled.halfHeight, standard);
    attributes->frameHeight = 10;
    filled.SetKind(kSymbolFilledSquare, 2);
    const double smallest = filled.halfHeight;
    attributes->frameHeight = 40;
    filled.SetKind(kSymbolFilledSquare, 2);
    EXPECT_EQ(filled.halfHeight, smallest);
    EXPECT_LT(smallest, standard);
    // Without colour every fill is a grey.
    attributes->attributeFlags &= static_cast<uint16_t>(~0x10);
    filled.SetKind(kSymbolFilledSquare, 2);
    EXPECT_EQ(filled.brush.colour, ColorToGray(kRed));
}

}  // namespace
