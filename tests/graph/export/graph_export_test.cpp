// Graphs written as EPS, EMF, WMF and images: the header facts of each file, read back by independent readers, and the writers' errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/export/metafile_writers.h"
#include "graph/graph.h"
#include "platform/clipboard.h"
#include "support/scoped_home.h"
#include "support/build_paths.h"
#include "support/process_output.h"

namespace {

// The binary mode keeps the bytes as written, line ends included. A file that cannot be opened
// gives an empty string and no error, so it is the callers' searches that fail.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The shell's own lookup decides: "command -v" exits with 0 only when it finds the program, and
// its output is thrown away. The tests use this to skip themselves when an outside reader is
// absent.
bool Have(const char* program) { return std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) == 0; }

// The facts the independent struct reader prints for a file.
std::map<std::string, std::string> Facts(const std::string& path) {
    std::map<std::string, std::string> facts;
    // The reader's error stream is merged into its output, so whatever it prints passes through
    // the same line parser. Lines without "=" are dropped, which means that a failed run shows up
    // as missing keys, and at() then throws.
    const std::string out = ProcessOutput(std::string("python3 ") + CheckoutPath("tests/support/graphics_file_check.py") + " '" + path + "' 2>&1");
    size_t start = 0;
    while (start < out.size()) {
        const size_t end = out.find('\n', start);
        // The last line may lack its newline; it is then taken to the end of the text and the loop
        // stops below.
        const std::string line = out.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t equals = line.find('=');
        // The split is at the first "=", so a value may hold further ones. A key printed twice
        // keeps its last value.
        if (equals != std::string::npos) facts[line.substr(0, equals)] = line.substr(equals + 1);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return facts;
}

// Every test gets a new home folder and a new graph of one 40-point series, so files and attribute
// changes do not carry over from one test to the next. The error state is shared by the process
// and has to be cleared by hand, before and after.
class GraphExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        std::vector<double> values(40);
        // A rising wave that begins at 0 and ends near 3.14 (sin(11.7) + 3.9), so the line bends
        // and covers a range of heights.
        for (size_t i = 0; i < values.size(); ++i) values[i] = std::sin(0.3 * static_cast<double>(i)) + 0.1 * i;
        graph_.AddDataLayers(0x10, 0, {values.data()}, static_cast<int32_t>(values.size()), nullptr);
        graph_.PrepareLayers();
        // Parentheses delimit strings in PostScript, so this name has to be escaped wherever an
        // EPS shows it.
        graph_.GetElement(0)->name = "Y (level)";
    }
    void TearDown() override { ClearError(); }
    std::string Path(const char* name) const { return home_.Root() + "/" + name; }

    // Declared before the graph and so destroyed after it: the folder outlasts the object that
    // writes into it.
    ScopedHome home_;
    Graph graph_{nullptr};
};

// 4 x 3 inches is 288 x 216 points. The box hangs from the top of a page 792 points high, so its
// lower edge is at 792 - 216 = 576.
TEST_F(GraphExportTest, APortraitEpsDeclaresItsBoxInPoints) {
    const std::string path = Path("portrait.eps");
    ASSERT_EQ(graph_.WriteEncapsulatedPostScript(path.c_str(), 1, 0, 1, 4, 3, 1, 1), 1);
    const std::string text = ReadFile(path);
    // rfind with position 0 can match only at the start, so this is a prefix test. The matrix
    // turns the y axis downwards, and the scale of 0.1 makes the drawing unit a tenth of a point.
    EXPECT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 576 288 792\n%%HiResBoundingBox: 0. 576. 288. 792.\n"
                         "%%Pages: 1\n%%Creator: Ostrel 5.0\n%%EndComments\n%%EndProlog\n%%Page: 1 1\nmark\n50 dict begin\n"
                         "[1 0 0 -1 0 792.] concat\n1. 1. scale\n0.1 0.1 scale\n\n",
                         0),
              0u)
        << text.substr(0, 400);
    // The trailer is 4 + 12 + 13 + 6 = 35 characters. It closes the dictionary opened in the page
    // setup and pops whatever is left on the stack above the mark set there.
    EXPECT_EQ(text.substr(text.size() - 35), "end\ncounttomark\n{pop} repeat\n%%EOF\n");
    // The background is filled, the axis labels are shown in the label font.
    EXPECT_NE(text.find(" rectfill\n\n"), std::string::npos);
    EXPECT_NE(text.find(") show\n"), std::string::npos);
    EXPECT_NE(text.find(" selectfont\n"), std::string::npos);
}

// The third argument turns the page, and the box's sides change places. With y measured downwards,
// the matrix and the translation take a point (x, y) to (x, -y) and the rotation takes that to (y,
// x). The 288 points of width therefore run up the page and the 216 of height run across it.
TEST_F(GraphExportTest, ALandscapeEpsTurnsThePage) {
    const std::string path = Path("landscape.eps");
    ASSERT_EQ(graph_.WriteEncapsulatedPostScript(path.c_str(), 1, 1, 1, 4, 3, 1, 1), 1);
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("%%BoundingBox: 0 0 216 288\n%%HiResBoundingBox: 0. 0. 216. 288.\n"), std::string::npos);
    EXPECT_NE(text.find("50 dict begin\n90 rotate\n0 -792. translate\n[1 0 0 -1 0 792.] concat\n"), std::string::npos);
    const std::string bare = Path("bare.eps");
    // With the fourth argument 0 the box comments are left out, so the page count follows directly
    // on the first line.
    ASSERT_EQ(graph_.WriteEncapsulatedPostScript(bare.c_str(), 1, 0, 0, 4, 3, 1, 1), 1);
    EXPECT_EQ(ReadFile(bare).rfind("%!PS-Adobe-3.0 EPSF-3.0\n%%Pages: 1\n", 0), 0u);
}

TEST_F(GraphExportTest, GhostscriptFindsTheDrawingInsideTheBox) {
    if (!Have("gs")) GTEST_SKIP() << "ghostscript is not installed";
    const std::string path = Path("checked.eps");
    ASSERT_EQ(graph_.WriteEncapsulatedPostScript(path.c_str(), 1, 0, 1, 4, 3, 1, 1), 1);
    // The bbox device draws nothing; it measures the marks on the page and reports their box on
    // the error stream, which is why that stream is merged in.
    const std::string box = ProcessOutput("gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox '" + path + "' 2>&1");
    int left = -1, bottom = -1, right = -1, top = -1;
    // The search text cannot match the "%%HiResBoundingBox:" line, because there the percent signs
    // are followed by another word. In the scan format below, each pair of percent signs stands
    // for one.
    const size_t at = box.find("%%BoundingBox:");
    ASSERT_NE(at, std::string::npos) << box;
    ASSERT_EQ(std::sscanf(box.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &left, &bottom, &right, &top), 4) << box;
    EXPECT_GE(left, 0);
    EXPECT_GE(bottom, 576);
    EXPECT_LE(right, 288);
    EXPECT_LE(top, 792);
    // Lying inside the box is not enough, since a single dot would pass. The drawing must also
    // cover more than 200 of the 288 points of width.
    EXPECT_GT(right - left, 200);
    // The EPS rasterises without an error at the size of its box.
    const std::string png = Path("checked.png");
    // EPSCrop makes the page as large as the bounding box, so 4 x 3 inches at 96 dots per inch
    // must give 384 x 288 pixels.
    const std::string errors =
        ProcessOutput("gs -q -dBATCH -dNOPAUSE -dSAFER -dEPSCrop -r96 -sDEVICE=png16m -sOutputFile='" + png + "' '" + path + "' 2>&1");
    EXPECT_EQ(errors.find("Error"), std::string::npos) << errors;
    ASSERT_TRUE(std::filesystem::exists(png));
    const std::map<std::string, std::string> facts = Facts(png);
    EXPECT_EQ(facts.at("width"), "384");
    EXPECT_EQ(facts.at("height"), "288");
}

// The pixels of a binary PPM (P6) as 0x00RRGGBB, row by row; empty when it is none.
std::vector<uint32_t> ReadPpm(const std::string& path, int* width, int* height) {
    // A missing file reads as empty text, fails the comparison with the magic and returns no
    // pixels. The width and height are then left as the caller set them.
    const std::string data = ReadFile(path);
    // The magic, width, height and largest value, with "#" comments between.
    size_t at = 0;
    // Slot 0 stands for the magic, which is compared as text and stays 0; the numbers go into
    // slots 1 to 3.
    int fields[4] = {};
    for (int& field : fields) {
        while (at < data.size() && (std::isspace(static_cast<unsigned char>(data[at])) || data[at] == '#')) {
            // A comment runs to the end of its line. The position moves to the newline and the
            // increment below steps over it; a comment with no newline ends the reading.
            if (data[at] == '#') at = data.find('\n', at);
            if (at == std::string::npos) return {};
            ++at;
        }
        if (&field == &fields[0]) {
            if (data.compare(at, 2, "P6") != 0) return {};
            at += 2;
            continue;
        }
        field = std::atoi(data.c_str() + at);
        while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at]))) ++at;
    }
    *width = fields[1];
    *height = fields[2];
    // A largest value of 255 means one byte for each colour, which the arithmetic below relies on.
    if (fields[3] != 255) return {};
    // Exactly one whitespace byte stands between the header and the pixels. Skipping more would
    // eat pixels whose first byte happens to be a space or newline value, such as 0x20 or 0x0A.
    const size_t start = at + 1;
    const size_t count = static_cast<size_t>(*width) * static_cast<size_t>(*height);
    // A file cut short is refused before it is indexed: 384 x 288 pixels need 331776 bytes after
    // the header.
    if (data.size() < start + 3 * count) return {};
    std::vector<uint32_t> pixels(count);
    for (size_t i = 0; i < count; ++i) {
        // The step through unsigned char matters where char is signed: 0xFF would otherwise widen
        // to 0xFFFFFFFF and spill over the other colours.
        const auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(data[start + 3 * i + k])); };
        pixels[i] = byte(0) << 16 | byte(1) << 8 | byte(2);
    }
    return pixels;
}

// Of the dark pixels of `a`, how many have no dark pixel of `b` within `reach`.
int StrayInk(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width, int height, int reach, int* inked) {
    // White sums to 765. A grey of 200 in each colour sums to 600 and is not dark, while one of
    // 199 (597) is. Only the sum counts, so the order of the colours within a pixel makes no
    // difference.
    const auto dark = [](uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 600; };
    int stray = 0;
    *inked = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!dark(a[static_cast<size_t>(y * width + x)])) continue;
            ++*inked;
            bool near = false;
            // The window is cut off at the image's edges, and both loops stop at the first dark
            // pixel found. A reach of 2 looks at 5 x 5 pixels at most.
            for (int v = std::max(0, y - reach); v <= std::min(height - 1, y + reach) && !near; ++v)
                for (int u = std::max(0, x - reach); u <= std::min(width - 1, x + reach) && !near; ++u)
                    near = dark(b[static_cast<size_t>(v * width + u)]);
            if (!near) ++stray;
        }
    return stray;
}

TEST_F(GraphExportTest, GhostscriptDrawsTheEpsWhereTheImageDrawsTheGraph) {
    if (!Have("gs")) GTEST_SKIP() << "ghostscript is not installed";
    // Without texts (the EPS names its fonts and ghostscript substitutes
    // its own), the frame, ticks and line of the EPS rasterised at 96 dpi
    // lie where the 96-dpi image has them.
    for (GraphAxisAttributes& axis : graph_.GetAttributes()->axes) axis.flags |= 0x01;
    // The legend holds text too, so it is hidden along with the axis labels.
    graph_.GetAttributes()->SetLegendShown(0);
    const std::string eps = Path("lines.eps"), ppm = Path("lines.ppm");
    ASSERT_EQ(graph_.WriteEncapsulatedPostScript(eps.c_str(), 1, 0, 1, 4, 3, 1, 1), 1);
    ProcessOutput("gs -q -dBATCH -dNOPAUSE -dSAFER -dEPSCrop -r96 -sDEVICE=ppmraw -sOutputFile='" + ppm + "' '" + eps + "' 2>&1");
    int width = 0, height = 0;
    const std::vector<uint32_t> theirs = ReadPpm(ppm, &width, &height);
    // A ghostscript run that failed leaves no readable PPM and the sizes stay 0, so its failure is
    // caught here.
    ASSERT_EQ(width, 384);
    ASSERT_EQ(height, 288);
    // The graph is drawn a second time into an image of the same size and resolution. It is laid
    // out again after the image is attached and before it is drawn.
    graph_.GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(width, height, 96));
    graph_.Relayout();
    graph_.Draw();
    // The pixels are taken while the image is still attached; the vector stays usable after the
    // detach below.
    const std::vector<uint32_t> ours = graph_.GetDevice()->GetDC()->CopyPixels();
    graph_.GetDevice()->DetachDC();
    int ourInk = 0, theirInk = 0;
    // The comparison runs both ways: the first count finds lines the EPS lacks, the second finds
    // lines only the EPS has.
    const int ourStray = StrayInk(ours, theirs, width, height, 2, &ourInk);
    const int theirStray = StrayInk(theirs, ours, width, height, 2, &theirInk);
    // Two blank images would agree perfectly, so some ink is demanded first. The limits below use
    // whole-number division: 1250 inked pixels allow 12 strays.
    ASSERT_GT(ourInk, 500);
    EXPECT_LE(ourStray, ourInk / 100) << ourStray << " of " << ourInk;
    EXPECT_LE(theirStray, theirInk / 100) << theirStray << " of " << theirInk;
}

TEST_F(GraphExportTest, ImagesHaveTheSizeAndResolutionAsked) {
    if (!Have("python3")) GTEST_SKIP() << "python3 is not installed";
    struct Case {
        // The expected sizes are inches times dots per inch, such as 4 x 300 = 1200. They are kept
        // as text because the reader's facts are text.
        const char* name;
        int format;
        double width, height;
        int dpi;
        const char* kind;
        const char* pixelsWide;
        const char* pixelsHigh;
    } cases[] = {
        {"a.png", 6, 4, 3, 300, "png", "1200", "900"},  {"b.png", 6, 6, 4, 100, "png", "600", "400"},
        {"c.jpg", 5, 4, 3, 300, "jpeg", "1200", "900"}, {"d.gif", 4, 4, 3, 300, "gif", "1200", "900"},
        {"e.bmp", 3, 4, 3, 300, "bmp", "1200", "900"},
    };
    for (const Case& c : cases) {
        const std::string path = Path(c.name);
        ASSERT_EQ(graph_.WriteBitmapImage(path.c_str(), c.format, 1, c.width, c.height, c.dpi), 1) << c.name;
        const std::map<std::string, std::string> facts = Facts(path);
        // The message after << is evaluated only when the check fails, so at("error") is not
        // reached while the key is absent.
        EXPECT_EQ(facts.count("error"), 0u) << facts.at("error");
        EXPECT_EQ(facts.at("format"), c.kind);
        EXPECT_EQ(facts.at("width"), c.pixelsWide) << c.name;
        EXPECT_EQ(facts.at("height"), c.pixelsHigh) << c.name;
    }
    // 300 dots per inch is 11811 pixels per metre (300 / 0.0254 = 11811.02).
    EXPECT_EQ(Facts(Path("a.png")).at("ppm_x"), "11811");
    EXPECT_EQ(Facts(Path("a.png")).at("unit"), "1");
    EXPECT_EQ(Facts(Path("e.bmp")).at("ppm_y"), "11811");
    EXPECT_EQ(Facts(Path("c.jpg")).at("density_x"), "300");
    // A second opinion when the tool is there. It prints the size with spaces for PNG and GIF but
    // without them for JPEG.
    if (Have("file")) {
        EXPECT_NE(ProcessOutput("file -b '" + Path("a.png") + "'").find("1200 x 900"), std::string::npos);
        EXPECT_NE(ProcessOutput("file -b '" + Path("d.gif") + "'").find("1200 x 900"), std::string::npos);
        EXPECT_NE(ProcessOutput("file -b '" + Path("c.jpg") + "'").find("1200x900"), std::string::npos);
    }
}

TEST_F(GraphExportTest, AnImageTooLargeToHoldIsRefusedBeforeDrawing) {
    // 9999 dots per inch of a 4 x 3 inch graph is 39996 x 29997 pixels,
    // past what an image holds (and past 2^31 when multiplied out).
    EXPECT_EQ(graph_.WriteBitmapImage(Path("big.png").c_str(), 6, 1, 4, 3, 9999), 0);
    EXPECT_EQ(ErrorCode(), kErrorImageTooLarge);
    // The refusal must leave no file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(Path("big.png")));
}

TEST_F(GraphExportTest, AWmfOfAWideGraphIsBroughtToThePageWidth) {
    if (!Have("python3")) GTEST_SKIP() << "python3 is not installed";
    graph_.GetAttributes()->frameWidth = 1000;
    graph_.GetAttributes()->frameHeight = 400;
    // The new frame size has to be laid out before the extent is measured, because the expected
    // height is worked out from that extent.
    graph_.Relayout();
    int32_t w = 0, h = 0;
    Graph::MeasureExtent(&graph_, &w, &h, 1);
    const std::string path = Path("wide.wmf");
    ASSERT_EQ(graph_.WriteWindowsMetafile(path.c_str(), 1, 0, -1, -1), 1);
    const std::map<std::string, std::string> facts = Facts(path);
    ASSERT_EQ(facts.count("error"), 0u) << facts.at("error");
    EXPECT_EQ(facts.at("key"), "0x9AC6CDD7");
    // 7.5 inches at 720 units to the inch is 5400. The expected bottom keeps the extent's
    // proportions and drops the fraction: a height of two fifths of the width would give 2160.
    EXPECT_EQ(facts.at("right"), "5400");
    // The height follows the width's scaling: 7.5 inches for the extent's width.
    EXPECT_EQ(facts.at("bottom"), std::to_string(static_cast<int32_t>(720 * (h / 7200.0) * 7.5 / (w / 7200.0))));
    EXPECT_EQ(facts.at("inch"), "720");
    EXPECT_EQ(facts.at("checksum_ok"), "1");
    EXPECT_EQ(facts.at("header_size_ok"), "1");
    EXPECT_EQ(facts.at("max_record_ok"), "1");
    // A record of type 0 ends a Windows metafile, so the reader went through the records to their
    // proper end.
    EXPECT_EQ(facts.at("last"), "0x0000");
}

TEST_F(GraphExportTest, LibwmfDrawsTheWmf) {
    if (!Have("wmf2svg")) GTEST_SKIP() << "libwmf-bin is not installed";
    const std::string path = Path("drawn.wmf");
    ASSERT_EQ(graph_.WriteWindowsMetafile(path.c_str(), 1, 0, 4, 3), 1);
    const std::string svg = Path("drawn.svg");
    // The converter's exit status is checked before its output is read, so a file it rejects fails
    // here.
    ASSERT_EQ(std::system(("wmf2svg -o '" + svg + "' '" + path + "' > /dev/null 2>&1").c_str()), 0);
    const std::string text = ReadFile(svg);
    // The frame and the series are polylines, the axis labels texts.
    EXPECT_NE(text.find("<polyline"), std::string::npos);
    EXPECT_NE(text.find("<text"), std::string::npos);
}

TEST_F(GraphExportTest, AWmfPastSixteenBitsIsAnError) {
    // At the 720 units to the inch read back above, 50 inches is 36000, past the 32767 that a
    // signed 16-bit coordinate holds. The 20 inches of height (14400) would fit.
    EXPECT_EQ(graph_.WriteWindowsMetafile(Path("huge.wmf").c_str(), 1, 0, 50, 20), 0);
    EXPECT_EQ(ErrorCode(), kErrorImageTooLarge);
    EXPECT_FALSE(std::filesystem::exists(Path("huge.wmf")));
}

TEST_F(GraphExportTest, AnEmfCountsItsBytesAndRecords) {
    if (!Have("python3")) GTEST_SKIP() << "python3 is not installed";
    const std::string path = Path("picture.emf");
    ASSERT_EQ(graph_.WriteEnhancedMetafile(path.c_str(), 1, 0, 7.5, 3, 1, 1), 1);
    const std::map<std::string, std::string> facts = Facts(path);
    ASSERT_EQ(facts.count("error"), 0u) << facts.at("error");
    // The signature is the bytes " EMF" read as a little-endian number.
    EXPECT_EQ(facts.at("signature"), "0x464D4520");
    EXPECT_EQ(facts.at("bytes_ok"), "1");
    EXPECT_EQ(facts.at("records_ok"), "1");
    // Type 14 is the end-of-file record of an enhanced metafile.
    EXPECT_EQ(facts.at("last"), "14");
    // 7.5 x 3 inches is 19050 x 7620 hundredths of a millimetre.
    EXPECT_EQ(facts.at("frame"), "0,0,19050,7620");
    // A header and an end record alone would pass the checks above, so the count shows that
    // something was drawn between them.
    EXPECT_GT(std::stoi(facts.at("records")), 50);
}

TEST_F(GraphExportTest, Emf2svgDrawsTheEmf) {
    if (!Have("emf2svg-conv")) GTEST_SKIP() << "emf2svg is not installed";
    const std::string path = Path("drawn.emf"), svg = Path("drawn_emf.svg");
    ASSERT_EQ(graph_.WriteEnhancedMetafile(path.c_str(), 1, 0, 4, 3, 1, 1), 1);
    ASSERT_EQ(std::system(("emf2svg-conv -i '" + path + "' -o '" + svg + "' > /dev/null 2>&1").c_str()), 0);
    const std::string text = ReadFile(svg);
    EXPECT_NE(text.find("<path"), std::string::npos);
    // The labels must arrive as text elements; letters turned into outlines would give only paths.
    EXPECT_NE(text.find("<text"), std::string::npos);
}

TEST_F(GraphExportTest, AFileInAMissingFolderIsError1717) {
    // The folder is never created, so opening the file is what fails.
    const std::string path = Path("missing/x.eps");
    EXPECT_EQ(graph_.WriteEncapsulatedPostScript(path.c_str(), 1, 0, 1, 4, 3, 1, 1), 0);
    EXPECT_EQ(ErrorCode(), kErrorGraphicsFile);
    EXPECT_STREQ(CurrentError().detail.c_str(), path.c_str());
    // Without this the code left by the EPS writer would satisfy the check on the EMF writer.
    ClearError();
    EXPECT_EQ(graph_.WriteEnhancedMetafile(Path("missing/x.emf").c_str(), 1, 0, 4, 3, 1, 1), 0);
    EXPECT_EQ(ErrorCode(), kErrorGraphicsFile);
}

TEST_F(GraphExportTest, TheClipboardTakesTheCopyUnlessItIsHeld) {
    // A null path with the third argument 1 sends the picture to the clipboard.
    ASSERT_EQ(graph_.WriteEnhancedMetafile(nullptr, 1, 1, -1, -1, 1, 1), 1);
    const std::vector<uint8_t> emf = platform::GetClipboardEnhancedMetafile();
    ASSERT_GT(emf.size(), 100u);
    // The signature is at byte 40 of the header, lowest byte first. The top byte is widened to
    // unsigned before its shift, which keeps the whole comparison unsigned.
    EXPECT_EQ(emf[40] | emf[41] << 8 | emf[42] << 16 | static_cast<uint32_t>(emf[43]) << 24, 0x464D4520u);
    ASSERT_EQ(graph_.WriteWindowsMetafile(nullptr, 1, 1, 4, 3), 1);
    const platform::MetafilePicture picture = platform::GetClipboardMetafilePicture();
    // Mode 8 is the anisotropic mapping mode, in which the extents give the picture's size in
    // hundredths of a millimetre: 4 x 2540 = 10160 and 3 x 2540 = 7620.
    EXPECT_EQ(picture.mappingMode, 8);
    EXPECT_EQ(picture.extentX, 10160);
    EXPECT_EQ(picture.extentY, 7620);
    platform::HoldClipboardOpen("another program");
    EXPECT_EQ(graph_.WriteEnhancedMetafile(nullptr, 1, 1, -1, -1, 1, 1), 0);
    EXPECT_EQ(ErrorCode(), kErrorClipboardUnavailable);
    platform::HoldClipboardOpen("");
}

TEST(PlaceableHeaderTest, TheChecksumIsTheXorOfTheFirstTenWords) {
    const std::vector<uint8_t> header = PlaceableHeader(5400, 2160);
    ASSERT_EQ(header.size(), 22u);
    // Words: CDD7 9AC6 0000 0000 0000 1518 0870 02D0 0000 0000.
    const uint16_t expected = 0xCDD7 ^ 0x9AC6 ^ 0x1518 ^ 0x0870 ^ 0x02D0;
    // The checksum is the last word, at bytes 20 and 21, low byte first. The words hold 5400 as
    // 1518, 2160 as 0870 and 720 as 02D0; the zero words do not change the result, which is 48A9.
    EXPECT_EQ(header[20] | header[21] << 8, expected);
}

}  // namespace
