// Printing a graph through the print manager: a picture of the graph on
// the job's page, inside a spool's job or in a job of its own.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <chrono>
#include <thread>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/graph.h"
#include "graph/pane/graph_pane.h"
#include "output/output_front_end_access.h"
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
    // The print size: the extent with its margin, within the printable
    // width, at the member's scale.
    const double widthInches = GetWidthInchesWhenIdle();
    const double heightInches = GetHeightInchesWhenIdle();
    const double scale = job.memberScale > 0 ? job.memberScale : 1;
    double width = std::max(1, GetPrintWidth()) * scale;
    double height = std::max(1, GetPrintHeight()) * scale;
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

GraphPane* Graph::GetRenderJob() { return FindRenderingPane(this); }

namespace {

// The extent with the outer margin in graph units, once no window renders
// the graph: a render reads the layout that the measure rebuilds.
void IdleExtent(Graph* graph, int32_t* width, int32_t* height) {
    while (graph->GetRenderJob()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Graph::MeasureExtent(graph, width, height, 1);
}

}  // namespace

double Graph::GetWidthInchesWhenIdle() {
    int32_t width = 0, height = 0;
    IdleExtent(this, &width, &height);
    return width / 7200.0;
}

double Graph::GetHeightInchesWhenIdle() {
    int32_t width = 0, height = 0;
    IdleExtent(this, &width, &height);
    return height / 7200.0;
}

Rect Graph::GetWindowRect() {
    int width = 0, height = 0;
    if (!FindPaneClientRect(this, &width, &height)) return Rect{};
    return Rect{0, 0, width, height};
}

int Graph::GetScaledPrintHeight(double factor) {
    return static_cast<int>(std::trunc(factor * GetHeightInchesWhenIdle() * ScreenPixelsPerInch()));
}

int Graph::GetScaledPrintWidth(double factor) {
    const double pixels = std::trunc(factor * GetWidthInchesWhenIdle() * ScreenPixelsPerInch());
    return static_cast<int>(std::min(pixels, 32767.0));
}

int Graph::GetPrintWidth() const {
    PrintManager& job = ThePrintManager();
    if (!job.InJob()) return -1;
    auto* self = const_cast<Graph*>(this);
    const double pixels = std::trunc(self->GetWidthInchesWhenIdle() * job.LogPixelsX());
    return static_cast<int>(std::min(std::trunc(pixels * job.scaleFactor), static_cast<double>(job.GetPrintableWidth())));
}

int Graph::GetPrintHeight() const {
    const int width = GetPrintWidth();
    if (width < 0) return -1;
    int32_t extentWidth = 0, extentHeight = 0;
    MeasureExtent(const_cast<Graph*>(this), &extentWidth, &extentHeight, 1);
    if (extentWidth <= 0) return 0;
    return static_cast<int>(static_cast<long long>(width) * extentHeight / extentWidth);
}

int Graph::PrintToDevice(platform::DeviceContext* printer, GraphPrintPage* page) {
    if (ErrorPending() || !printer) return 0;
    int32_t width = page->width, height = page->height;
    if (!page->fitToPage && (width <= 0 || height <= 0)) {
        width = GetPrintWidth();
        height = GetPrintHeight();
    }
    bool throughBitmap = page->throughBitmap && EstimateDrawingCost(0) <= kBitmapPrintCost;
    GraphDevice* device = GetDevice();
    // The windows' renders stop first, so that the context lent back at
    // the end is one that still exists (a context the device owns goes
    // with the detach and is not lent back).
    Relayout();
    platform::DeviceContext* previous = device->OwnsDC() ? nullptr : device->GetDC();
    device->AttachDC(printer);
    Rect& box = device->frameRect;
    box = page->printable;
    device->printing = 1;
    device->colour = page->colour;
    if (!page->fitToPage) {
        // Below the output already on the page, on a page of its own when
        // it does not fit there.
        if (page->printable.bottom < page->currentTop + height && page->printable.top < page->currentTop) {
            if (page->newPage) page->newPage(page->context);
            page->currentTop = page->printable.top;
        }
        box.top = page->currentTop;
        box.bottom = box.top + height;
        if (!page->keepSides) {
            box.left = page->pageLeft;
            box.right = box.left + width;
        }
    }
    const Rect placed = box;
    std::unique_ptr<platform::DeviceContext> image;
    if (throughBitmap) {
        image = platform::DeviceContext::CreateImage(std::max(1, box.right), std::max(1, box.bottom),
                                                     printer->LogPixelsX());
        if (image) {
            device->DetachDC();
            device->AttachDC(image.get());
            box = placed;
            // The image starts white, with the fades of the graph's background.
            device->FillFrameBackground(0xFFFFFF, attributes->attributeFlags & 0xF000, nullptr);
        } else {
            throughBitmap = false;
        }
    }
    Draw();
    device->colour = 1;
    measured = 0;
    device->printing = 0;
    device->DetachDC();
    if (throughBitmap) printer->DrawImage(*image, 0, 0);
    if (!page->fitToPage) page->currentTop = placed.bottom;
    else if (page->endPage) page->endPage(page->context);
    if (previous) device->AttachDC(previous);
    return ErrorPending() ? 0 : 1;
}
