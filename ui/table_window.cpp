// The table window's opening size and its registration.
#include "ui/table_window.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "graph/graph.h"
#include "graph/pane/graph_pane.h"
#include "output/spool/spool_object.h"
#include "output/table/table.h"
#include "ui/shell_settings.h"
#include "ui/shell_utilities.h"
#include "ui/ui_startup.h"

// Computes a table window's opening size, builds the window for a table, and registers both the
// window maker and the graph services that spools use. The size function depends just on the table
// and the measures passed in; the constructor's path calls it once for the base class's width and
// once to lower the height. Registration fills a local SpoolGraphAccess with two lambdas and hands
// it over at the end.
TableWindowSize ComputeTableWindowSize(Table& table, const DeviceMetrics& metrics, int charWidth, int charHeight,
                                       int extraRowHeight, int barHeight) {
    TableWindowSize size;
    const int frame = metrics.Metric(SystemMetric::kFrameHeight);
    const int thumb = metrics.Metric(SystemMetric::kVerticalScrollWidth);
    const long long columns = table.GetWidthSum(-1, 0);
    const long long content = columns * charWidth / 10 + 2LL * (frame + 3LL * charWidth) + 2 + thumb;
    const long long widest = 80LL * charWidth;
    const long long narrowest = 40LL * charWidth;
    size.width = static_cast<int>(std::max(std::min(widest, content), narrowest));
    // The extra row is added before the minimum applies: none or three visible rows give 4, ten
    // give 11.
    size.rows = std::max(table.CountVisibleRows(0) + 1, 4);
    const bool titleLine = table.GetEditMode() || !table.GetTitle().IsEmpty();
    // With a character height of 13 and no extra row height, 11 rows take 11 * 15 = 165 pixels,
    // and a title line adds 21.
    const long long height = 2LL * frame + metrics.Metric(SystemMetric::kVerticalThumbHeight) +
                             metrics.Metric(SystemMetric::kCaptionHeight) +
                             static_cast<long long>(size.rows) * (extraRowHeight + charHeight + 2) +
                             (titleLine ? charHeight + 8 : 0) + barHeight;
    size.height = static_cast<int>(std::min<long long>(height, 1 << 30));
    return size;
}

namespace {

void TableFontMeasures(int* charWidth, int* charHeight) {
    int lineHeight = 0, width = 0;
    // Both measures start at 0, so a measurement that yields nothing falls back to 7 by 13.
    MeasureFontMetrics(SettingTableFont(), &lineHeight, &width, nullptr, nullptr);
    *charWidth = width > 0 ? width : 7;
    *charHeight = lineHeight > 0 ? lineHeight : 13;
}

int OpeningWidth(Table* table) {
    int cw = 0, ch = 0;
    TableFontMeasures(&cw, &ch);
    // Zero for the bar is enough here, since it enters the height alone.
    return ComputeTableWindowSize(*table, ScreenMetrics(), cw, ch, 0, 0).width;
}

TNOBWindow* MakeTableWindow(nobject* object, workbook* book) {
    auto* table = dynamic_cast<Table*>(object);
    if (!table) return new TNOBWindow(object, book, 0);
    return new TTableWindow(table, book);
}

}  // namespace

TTableWindow::TTableWindow(Table* table, workbook* book) : TNOBWindow(table, book, OpeningWidth(table)), table_(table) {
    int cw = 0, ch = 0;
    TableFontMeasures(&cw, &ch);
    const TableWindowSize size = ComputeTableWindowSize(*table, ScreenMetrics(), cw, ch, 0, BarHeight());
    if (height_ > size.height) height_ = size.height;
}

TTableWindow::~TTableWindow() = default;

void RegisterTableWindowServices() {
    RegisterObjectWindowMaker(5, MakeTableWindow);
    SpoolGraphAccess graphs;
    graphs.MeasureGraph = [](viewObject* shown, double* widthInches, double* heightInches) {
        // A view that is not a graph measures 0 by 0 rather than failing.
        auto* graph = dynamic_cast<Graph*>(shown);
        *widthInches = graph ? graph->GetWidthInches() : 0;
        *heightInches = graph ? graph->GetHeightInches() : 0;
    };
    graphs.DrawGraph = [](viewObject* shown, int width, int height, int dpi, std::vector<uint32_t>* pixels) {
        auto* graph = dynamic_cast<Graph*>(shown);
        if (!graph || width < 4 || height < 4) return false;
        // The graph pane's render on this thread, as a program's paint.
        GraphPane pane(graph, width, height, dpi);
        // Painting has to come before TakeFrames, which collects what it produced.
        pane.OnPaint(true);
        std::vector<PaneFrame> frames = pane.TakeFrames();
        if (frames.empty() || frames.back().pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
            return false;
        *pixels = std::move(frames.back().pixels);
        return true;
    };
    // Comes last, once both functions are set.
    RegisterSpoolGraphAccess(graphs);
}
