// The picture sheet of the graph device: symbols, line patterns and widths, hatches, gradients and rotated texts as PNG files for a reviewer, and the SVG of the lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "graph/device/graph_bar.h"
#include "graph/device/graph_line.h"
#include "graph/device/symbol_painter.h"
#include "support/build_paths.h"

namespace {

// Nothing here deletes the files again, so they remain for viewing after the run.
std::string PictureDir() { return BuildTreePath("pictures/device"); }

// Each row is a kind and each column a size code. Row centres lie at 30 + kind * 40, so kind 13
// sits at 550 on the 590-pixel sheet; further kinds need a taller sheet.
void DrawSymbols(GraphDevice& device) {
    for (int kind = 0; kind < kSymbolCount; ++kind) {
        for (int size = 0; size < 8; ++size) {
            SymbolPainter painter;
            painter.ConstructOnDevice(&device, 0x803000, kind, 1, size);
            painter.SetPen(1);
            int32_t x = 40 + size * 50, y = 30 + kind * 40;
            // The comparison relies on the kinds that show a text coming last, from
            // kSymbolObsLabel on.
            painter.Draw(x, y, 0, kind >= kSymbolObsLabel ? "obs" : "");
        }
    }
}

// One polyline per pattern (0 to 10) and per width code (0 to 15).
int DrawLines(GraphDevice& device) {
    // The count is returned for the SVG test, which expects one path for each: 11 patterns and 16
    // width codes make 27.
    int lines = 0;
    for (int pattern = 0; pattern <= 10; ++pattern) {
        GraphLine line;
        line.ConstructOnDevice(&device, 0x000000, 1.0, pattern, 0x80, 2, 0);
        int32_t y = 20 + pattern * 24;
        // The bends make each pattern run across vertices, where dashes have to carry on.
        line.MoveTo(20, y);
        line.LineTo(200, y);
        line.LineTo(260, y + 12);
        line.LineTo(460, y - 6);
        ++lines;
    }
    for (int code = 0; code < 16; ++code) {
        GraphLine line;
        line.ConstructOnDevice(&device, 0x0000C0, GetLineWidthPoints(code), 0, 0x80, 2, 0);
        // The width lines start below the patterns: pattern 10 lies at y = 260 and dips to 272,
        // while code 0 rises from 300 to 290. Code 15 ends at 660, within the sheet's 690.
        int32_t y = 300 + code * 24;
        line.MoveTo(20, y);
        line.LineTo(220, y);
        line.LineTo(300, y - 10);
        line.LineTo(460, y);
        ++lines;
    }
    return lines;
}

void DrawHatches(GraphDevice& device) {
    device.SelectTextPen();
    for (int pattern = 0; pattern < 7; ++pattern)
        for (int shade = 0; shade < 3; ++shade) {
            // The last argument is 1 only for the first row, which keeps the given colour; the
            // other rows take the fill of shades 4 and 8 instead.
            GraphBar bar(&device, 0x60C0F0, shade * 4, pattern, shade == 0);
            bar.FillRect(20 + pattern * 64, 20 + shade * 70, 76 + pattern * 64, 80 + shade * 70);
        }
}

void DrawGradients(GraphDevice& device) {
    const ColorRef colours[6] = {0x800000, 0x0000FF, 0x00A000, 0xE6E6FA, 0x202020, 0x80FFFF};
    for (int i = 0; i < 6; ++i) {
        device.GradientFillRect(Rect{20 + i * 80, 20, 90 + i * 80, 220}, colours[i], 0, 0);
        // The lower row repeats the same colours reversed, so each pair can be compared by eye.
        device.GradientFillRect(Rect{20 + i * 80, 240, 90 + i * 80, 440}, colours[i], 1, 0);
    }
    device.GradientFillRect(Rect{20, 460, 500, 500}, 0x3060C0, 0, 1);
}

void DrawTexts(GraphDevice& device) {
    platform::FontSpec font;
    font.faceName = "Arial";
    font.height = -15;
    // Each angle left, right and centred on its own point, marked red.
    const int angles[4] = {0, 90, -90, 45};
    for (int i = 0; i < 4; ++i)
        for (int align = 0; align < 3; ++align) {
            int32_t x = 90 + align * 160, y = 70 + i * 95;
            device.FillRect(Rect{x - 2, y - 2, x + 3, y + 3}, 0x0000FF);
            // The font wants its angle in tenths of a degree, DrawText in whole degrees: 45 is
            // passed as 450 and 45. Both have to agree, and the font must be selected again for
            // each angle.
            font.escapement = angles[i] * 10;
            device.GetDC()->SelectFont(font);
            device.SetBkMode(platform::kBkTransparent);
            device.DrawText("GDP 1990", x, y, align, angles[i], 1);
        }
    // Without this reset the font would keep the 45 degrees of the last loop pass. The metrics are
    // measured only after the level font is back.
    font.escapement = 0;
    device.GetDC()->SelectFont(font);
    device.MeasureFontMetrics();
    device.DrawTabbedText(20, 440, "Mean\t12.5\tStd. Dev.\t3.1", 8, 1, 0, 0);
    device.DrawStretchedText(20, 470, "Stretched label", 0, 0, 1.6);
}

struct Sheet {
    const char* name;
    int width, height;
    // A plain function pointer returning nothing; DrawLines returns its count, so the table wraps
    // it in a lambda without captures.
    void (*draw)(GraphDevice&);
};

TEST(PictureSheetTest, WritesThePngsOfTheSheet) {
    std::filesystem::create_directories(PictureDir());
    const Sheet sheets[] = {
        {"symbols", 440, 590, DrawSymbols},
        {"lines", 480, 690, [](GraphDevice& device) { DrawLines(device); }},
        {"hatches", 480, 240, DrawHatches},
        {"gradients", 520, 520, DrawGradients},
        {"texts", 500, 500, DrawTexts},
    };
    for (const Sheet& sheet : sheets) {
        GraphDevice device;
        device.AttachOwned(platform::DeviceContext::CreateImage(sheet.width, sheet.height, 96));
        sheet.draw(device);
        // Every third pixel in both directions is sampled, about 29,000 on the symbols sheet. More
        // than 100 coloured ones only show that something was drawn; whether it looks right is
        // left to the viewer.
        int drawn = 0;
        for (int y = 0; y < sheet.height; y += 3)
            for (int x = 0; x < sheet.width; x += 3) drawn += device.GetDC()->PixelAt(x, y) != 0xFFFFFF;
        EXPECT_GT(drawn, 100) << sheet.name;
        std::string path = std::string(PictureDir()) + "/" + sheet.name + ".png";
        EXPECT_TRUE(device.GetDC()->WritePng(path)) << path;
        EXPECT_GT(std::filesystem::file_size(path), 1000u) << path;
    }
}

TEST(PictureSheetTest, PrinterPagesOfTheLinesArePdfAndPostScript) {
    std::filesystem::create_directories(PictureDir());
    struct Case {
        const char* file;
        std::unique_ptr<platform::DeviceContext> (*create)(const std::string&, int, int, int);
        const char* magic;
    } cases[] = {
        {"lines.pdf", platform::DeviceContext::CreatePdf, "%PDF"},
        {"lines.ps", platform::DeviceContext::CreatePostScript, "%!PS"},
    };
    for (const Case& c : cases) {
        std::string path = std::string(PictureDir()) + "/" + c.file;
        {
            // The inner block destroys the device, and with it the context it owns, before the
            // file is opened for reading.
            GraphDevice device;
            device.printing = 1;
            // The page is 480 by 690 times three at 300 dpi. DrawLines uses fixed device units, so
            // the drawing spans about a third of the page each way, while line widths in points
            // follow the resolution.
            device.AttachOwned(c.create(path, 1440, 2070, 300));
            EXPECT_EQ(device.GetLogPixelsX(), 300);
            DrawLines(device);
        }
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr) << path;
        // Four bytes are read into five zeroed ones, so the string comparison finds its
        // terminator.
        char head[5] = {};
        EXPECT_EQ(std::fread(head, 1, 4, file), 4u);
        std::fclose(file);
        EXPECT_STREQ(head, c.magic) << path;
    }
}

TEST(PictureSheetTest, TheSvgOfTheLinesHasOnePathPerLine) {
    GraphDevice device;
    device.AttachOwned(platform::DeviceContext::CreateSvg(480, 690, 96));
    int lines = DrawLines(device);
    // The SVG text is read only after Finish has closed the drawing.
    device.GetDC()->Finish();
    const std::string& svg = device.GetDC()->Svg();
    int paths = 0;
    for (size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1)) ++paths;
    // A polyline split into its segments or dashes would raise the count, as would any other path
    // element in the output, such as a background.
    EXPECT_EQ(paths, lines);
    EXPECT_EQ(device.GetDC()->StrokeCount(), lines);
}

}  // namespace
