// A graph printed on the "PDF file" printer takes the size of the graph
// scale mode and the place of the graph position, as pdftoppm shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <regex>
#include <sstream>

#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "graph/graph.h"
#include "ui/print/print_views.h"
#include "ui/settings_fixture.h"

namespace uitest {
namespace {

class GraphPrintingTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        ChoosePdfPrinter();
    }
};

// The extent of what a page draws, in points, from pdftoppm's grey map at
// 72 pixels per inch (P5: a header, then one byte a pixel).
struct Extent {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Extent InkExtent(const std::string& pdf, const std::string& stem) {
    Extent extent;
    std::string command = "pdftoppm -r 72 -gray -singlefile " + pdf + " " + stem;
    if (std::system(command.c_str()) != 0) return extent;
    std::istringstream in(ScopedHome::ReadFile(stem + ".pgm"));
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    std::string pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (static_cast<unsigned char>(pixels[static_cast<size_t>(y * width + x)]) < 200) {
                extent.left = std::min(extent.left, x);
                extent.right = std::max(extent.right, x);
                extent.top = std::min(extent.top, y);
                extent.bottom = std::max(extent.bottom, y);
            }
    return extent;
}

TEST_F(GraphPrintingTest, AGraphTakesItsSizeAndPlaceOnThePage) {
    if (!HasTool("pdfinfo") || !HasTool("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
    struct Case {
        const char* scale;
        const char* percent;
        const char* position;
        // The box the graph's extent is fitted to on the page in points,
        // the ink (its frame and labels) within it.
        int left, top, right, bottom;
        // The least ink: the frame's own size at a fixed scale.
        int inkWidth, inkHeight;
    } cases[] = {
        // At 100 % the frame is 4 by 3 inches, its labels and margin
        // around it, centred sideways, at the top margin or the bottom one.
        {"fixed", "80", "top", 36, 72, 576, 340, 288, 216},
        {"fixed", "80", "bottom", 36, 466, 576, 734, 288, 216},
        // 80 % of the half-inch-margin area (7.5 by 10 inches), centred:
        // 6 by 8 inches, the graph fitting 6 by 4.5 in the middle.
        {"page", "80", "center", 90, 234, 522, 558, 324, 162},
    };
    for (const Case& c : cases) {
        WriteKey(kSectionPrinters, kKeyGraphScale, c.scale);
        WriteKey(kSectionPrinters, kKeyGraphScalePercent, c.percent);
        WriteKey(kSectionPrinters, kKeyGraphPosition, c.position);
        Graph graph(nullptr);
        std::vector<double> values(20);
        for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i % 7);
        std::vector<const double*> columns = {values.data()};
        graph.AddDataLayers(0x10, 0, columns, 20, nullptr);
        ASSERT_EQ(PrintGraphPage(graph, "GR"), 1) << ErrorCode();
        const std::string path = PdfFolder() + "/gr.pdf";
        EXPECT_NE(Run("pdfinfo " + path).find("Pages:           1\n"), std::string::npos);
        const Extent ink = InkExtent(path, home_->Path("gr"));
        ASSERT_GE(ink.right, 0) << "nothing drawn";
        const std::string what = std::string(c.scale) + " " + c.position;
        EXPECT_GE(ink.left, c.left - 1) << what;
        EXPECT_GE(ink.top, c.top - 1) << what;
        EXPECT_LE(ink.right, c.right + 1) << what;
        EXPECT_LE(ink.bottom, c.bottom + 1) << what;
        EXPECT_GE(ink.right - ink.left, c.inkWidth) << what;
        EXPECT_GE(ink.bottom - ink.top, c.inkHeight) << what;
        // Centred sideways on the page, and near the edge it is placed at
        // (its outer margin and the room of its labels between). The room
        // kept for a label at the last observation, which the label step
        // may leave without one, moves the ink a few points off centre.
        EXPECT_NEAR(ink.left + ink.right, 612, 8) << what;
        if (std::string(c.position) == "top") {
            EXPECT_LE(ink.top, c.top + 48) << what;
        } else if (std::string(c.position) == "bottom") {
            EXPECT_GE(ink.bottom, c.bottom - 48) << what;
        }
    }
}

}  // namespace
}  // namespace uitest
