// Printing a graph through the print manager: a picture of the graph on
// the job's page, inside a spool's job or in a job of its own.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/graph.h"
#include "graph/pane/graph_pane.h"
#include "output/spool/print_manager.h"

namespace {

// Printed graphs are pictures of this resolution, or less when a side
// would pass kPictureSide pixels.
constexpr int kPrintDpi = 150;
constexpr double kPictureSide = 3000;

}  // namespace

bool Graph::DrawPicture(int width, int height, int dpi, std::vector<uint32_t>* pixels) {
    if (width < 4 || height < 4) return false;
    // The pane's render on this thread, as a program's paint.
    GraphPane pane(this, width, height, dpi);
    pane.OnPaint(true);
    std::vector<PaneFrame> frames = pane.TakeFrames();
    if (frames.empty() || frames.back().pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    *pixels = std::move(frames.back().pixels);
    return true;
}

void Graph::Print(const char* printerText, int flags) {
    if (ErrorPending()) return;
    PrintManager& job = ThePrintManager();
    const bool ownJob = !job.InJob();
    if (ownJob) {
        std::string path = printerText && *printerText ? printerText : "";
        if (path.empty()) {
            path = HasName() ? GetNameChars() : "untitled";
            for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            path += ".pdf";
        }
        if (!job.StartJob(path, flags & 1)) {
            SetErrorWithChars(kErrorFileOpen, "", path.c_str());
            return;
        }
    }
    const double widthInches = GetWidthInches();
    const double heightInches = GetHeightInches();
    const double scale = job.memberScale > 0 ? job.memberScale : 1;
    double width = widthInches * job.LogPixelsX() * scale;
    double height = heightInches * job.LogPixelsY() * scale;
    const int x = std::max(job.PageLeft(), job.currentX);
    int y = std::max(job.PageTop(), job.currentY);
    if (ownJob) {
        // Alone, the graph keeps its proportions within the page.
        const double fit = std::min({1.0, (job.PageRight() - x) / std::max(width, 1.0),
                                     (job.PageBottom() - y) / std::max(height, 1.0)});
        width *= fit;
        height *= fit;
    } else if (y + height > job.PageBottom() && !job.freshPage) {
        job.NewPage();
        y = std::max(job.PageTop(), job.currentY);
    }
    // The graph is drawn at its own size and stretched to the printed
    // size, so that its texts keep their proportion to it.
    const int dpi = std::max(1, std::min(kPrintDpi, static_cast<int>(kPictureSide / std::max({widthInches, heightInches, 0.01}))));
    const int pictureWidth = static_cast<int>(std::lround(widthInches * dpi));
    const int pictureHeight = static_cast<int>(std::lround(heightInches * dpi));
    std::vector<uint32_t> pixels;
    const int printedWidth = static_cast<int>(width), printedHeight = static_cast<int>(height);
    if (DrawPicture(pictureWidth, pictureHeight, dpi, &pixels))
        job.DrawPicture(x, y, printedWidth, printedHeight, pixels, pictureWidth, pictureHeight);
    else
        job.DrawBox(x, y, printedWidth, printedHeight);  // the graph keeps its place on the page
    job.endY = y + printedHeight;
    job.freshPage = 0;
    if (ownJob) job.EndJob();
}
