// The Encapsulated PostScript writer: its number forms, colour and text escapes, the drawing operations' texts and the buffer.
#include "graph/export/postscript_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/scoped_home.h"

namespace {

TEST(PostScriptNumbersTest, GeneralFormsKeepTheirPoint) {
    // The forms as the file's definition gives them: significant digits,
    // fixed notation for exponents -1 to digits - 1, the point always kept.
    struct Case {
        // Two of the cases traced: 250 has exponent 2, which fits 10 digits and gives "250.", but
        // with 2 digits the highest fixed exponent is 1, so it becomes "2.5e+002". 0.05 has
        // exponent -2, below the fixed range, and becomes "5.e-002". The exponent is written with
        // three digits.
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {250, 10, "250."},         {0, 10, "0."},         {0.5, 10, "0.5"},        {0.05, 10, "5.e-002"},
        {792, 6, "792."},          {576, 6, "576."},      {1, 2, "1."},            {7920, 10, "7920."},
        {0.1, 10, "0.1"},          {-3.25, 6, "-3.25"},   {12345678901.0, 10, "1.23456789e+010"},
        {2.5, 2, "2.5"},           {250, 2, "2.5e+002"},  {1.0 / 3, 6, "0.333333"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatGeneral(c.value, c.digits), c.text) << c.value << " in " << c.digits;
}

TEST(PostScriptNumbersTest, ColoursUseTheSinglePrecisionStep) {
    // python3 -c "print('%.12g' % (255*0.0039215688593685627))" gives 1.00000005914,
    // and for 128 0.501960813999.
    EXPECT_EQ(PostScriptColorText(0xFFFFFF), "1.00000005914 1.00000005914 1.00000005914 setrgbcolor\n");
    // Zero is a bare "0" here, without the point that FormatGeneral keeps.
    EXPECT_EQ(PostScriptColorText(0x000000), "0 0 0 setrgbcolor\n");
    // The lowest byte of the colour is red and is written first, so 0x800000 is a half-strength
    // blue and its number comes last.
    EXPECT_EQ(PostScriptColorText(0x800000), "0 0 0.501960813999 setrgbcolor\n");
}

TEST(PostScriptNumbersTest, ParenthesesAndBackslashesAreEscaped) {
    // Square brackets have no meaning inside a PostScript string and pass unchanged.
    EXPECT_EQ(EscapePostScriptText("log(y) [f(x)]"), "log\\(y\\) [f\\(x\\)]");
    EXPECT_EQ(EscapePostScriptText("a\\b"), "a\\\\b");
    EXPECT_EQ(EscapePostScriptText("plain"), "plain");
}

// The tests look at the text of a few operations without the header and page setup around them.
class PostScriptWriterTest : public ::testing::Test {
protected:
    // The drawing text the operations wrote between the scale lines and the trailer.
    std::string Drawn(void (*draw)(PostScriptWriter&)) {
        const std::string path = home_.Root() + "/drawn.eps";
        {
            // The inner block destroys the writer before the file is opened for reading.
            PostScriptWriter writer;
            // The calls keep a fixed order: header, buffer, page setup, drawing, trailer. The two
            // markers are written through the same buffer as the drawing, so they enclose exactly
            // its text.
            EXPECT_TRUE(writer.WriteHeader(path.c_str()));
            writer.BeginBuffer();
            writer.SetupPage();
            writer.Write("<<start>>");
            draw(writer);
            writer.Write("<<end>>");
            writer.WriteTrailer();
        }
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The 9 is the length of "<<start>>", so the cut begins just after the marker.
        const size_t start = text.find("<<start>>") + 9;
        return text.substr(start, text.find("<<end>>") - start);
    }
    ScopedHome home_;
};

TEST_F(PostScriptWriterTest, HollowAndPenlessShapesLeaveTheirPartsOut) {
    // No pen is set, so the outline is black and 1 wide. The path is still defined as a procedure,
    // but with an unset brush it is only stroked and never filled.
    const std::string hollow = Drawn([](PostScriptWriter& w) {
        w.SetBrush(platform::BrushSpec{});
        platform::Point points[3] = {{0, 0}, {10, 0}, {10, 10}};
        w.Polygon(points, 3);
    });
    EXPECT_EQ(hollow, "/PolyforFill {newpath\n0. 0. moveto\n10. 0. lineto\n10. 10. lineto\nclosepath} def\n"
                      "gsave\n0. 0. 0. setrgbcolor\n1. setlinewidth\n1 setlinecap\nPolyforFill stroke\n\ngrestore\n\n");
    // Without a pen the rectangle is filled but not stroked, and LineTo only moves the current
    // point, so that a later line would start from the right place. The brush 0x0000FF comes out
    // as red.
    const std::string penless = Drawn([](PostScriptWriter& w) {
        w.SetPen(platform::PenSpec{platform::kPenNull, 1, 0});
        w.SetBrush(platform::BrushSpec{platform::BrushSpec::kSolid, 0x0000FF, platform::kHatchNone});
        w.Rectangle(0, 0, 20, 10);
        w.LineTo(5, 5);
    });
    EXPECT_EQ(penless, "/RectforFill {gsave newpath\n0 10 moveto\n20 0 rlineto\n0 -10 rlineto\n20 neg 0 rlineto\n"
                       "closepath\nfill\ngrestore} def\n1.00000005914 0 0 setrgbcolor\nRectforFill\n5 5 moveto\n");
}

TEST_F(PostScriptWriterTest, HatchedBrushesFillThroughTheirPattern) {
    const std::string text = Drawn([](PostScriptWriter& w) {
        w.SetBrush(platform::BrushSpec{platform::BrushSpec::kHatched, 0, platform::kHatchCross});
        platform::Point points[3] = {{0, 0}, {10, 0}, {10, 10}};
        w.Polygon(points, 3);
    });
    // The cross is one horizontal and one vertical line in the same pattern cell.
    EXPECT_NE(text.find("0 10 moveto\n50 10 lineto stroke\n10 0 moveto\n10 50 lineto stroke\ngrestore\n} bind\n"), std::string::npos);
    EXPECT_NE(text.find("makepattern\n/Hatch exch def\n"), std::string::npos);
    // The pattern is set between gsave and grestore, so it does not stay on for later drawing.
    EXPECT_NE(text.find("gsave\nHatch setpattern\nPolyforFill fill\ngrestore\n\n"), std::string::npos);
}

TEST_F(PostScriptWriterTest, EllipsesFillTheirBox) {
    // A box 100 wide and 40 high is an ellipse of radii 50 and 20 about
    // (50, 20), not a circle.
    const std::string text = Drawn([](PostScriptWriter& w) { w.Ellipse(0, 0, 100, 40); });
    // A unit circle is stretched by the two radii. The matrix is put back once the path is built,
    // so a line stroked along it keeps an even width.
    EXPECT_NE(text.find("50. 20. translate\n50. 20. scale\n0 0 1 0 360 arc\nsetmatrix\n"), std::string::npos) << text;
}

TEST_F(PostScriptWriterTest, TextsSitBelowTheirTopEdgeEscaped) {
    const std::string text = Drawn([](PostScriptWriter& w) {
        w.SetTextColor(0);
        w.TextOut(100, 200, "f(x)\\");
    });
    // The second flip makes the letters stand upright, and y has to be turned by hand: with a font
    // height of 120 the baseline is at 7920 - 120 - 200 = 7600.
    EXPECT_EQ(text, "\ngsave\n[1 0 0 -1 0 7920.] concat\n0 0 0 setrgbcolor\n/ty {7920. FontHeight sub 200 sub} def\n"
                    "100 ty moveto\n(f\\(x\\)\\\\) show\ngrestore\n\n");
}

TEST_F(PostScriptWriterTest, FontNamesRunTogetherWithTheirStyle) {
    const std::string text = Drawn([](PostScriptWriter& w) {
        platform::FontSpec font;
        font.faceName = "Times New (Roman)";
        font.height = -120;
        font.weight = 700;
        font.italic = true;
        w.SetFont(font);
    });
    // Spaces and parentheses would break a PostScript name and are dropped, while the letters
    // between them stay. The negative height is written as its size, and weight 700 with italic
    // gives the suffix.
    EXPECT_EQ(text.substr(0, text.find('\n')), "/TimesNewRoman-BoldItalic 120. selectfont");
}

TEST_F(PostScriptWriterTest, APieceLongerThanTheBufferArrivesWhole) {
    // Drawn takes a plain function pointer, so its lambdas cannot capture; a static string can be
    // used without that.
    static const std::string kLong(200000, 'a');
    const std::string text = Drawn([](PostScriptWriter& w) {
        w.Write("short ");
        w.TextOut(0, 0, kLong);
        w.Write(" after");
    });
    EXPECT_NE(text.find("(" + kLong + ") show\n"), std::string::npos);
    // The short pieces on both sides show that the long one neither overtakes nor loses its
    // neighbours.
    EXPECT_EQ(text.substr(0, 6), "short ");
    EXPECT_EQ(text.substr(text.size() - 6), " after");
}

TEST_F(PostScriptWriterTest, AFileThatCannotBeMadeIsRefused) {
    PostScriptWriter writer;
    // WriteHeader reports the failure through its result, and missing folders are not created.
    EXPECT_FALSE(writer.WriteHeader((home_.Root() + "/no/such/folder/x.eps").c_str()));
}

}  // namespace
