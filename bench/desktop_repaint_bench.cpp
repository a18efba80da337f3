// Repainting desktop windows offscreen, 100 times each: a graph window of a
// 10^6-point line graph, laid out and drawn again at every repaint, against
// the graph device drawing the same image alone (the baseline) and the graph
// pane's model rendering it without Qt, and a table window of a series of
// 10^7 rows. bench/desktop_repaint_peers.sh runs R's
// png(type = "cairo") of the same plot in the same run. And the desktop
// frame as a user has it, on Qt's screen measures: a group sheet of 10^5
// rows scrolled a page at a time (each page within a frame of 60 Hz, 16
// ms), and the workfile window of a workfile of 10^4 objects opened with
// it (within 0.2 s).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "command/program_runner.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "desktop/command_line.h"
#include "desktop/desktop_frame.h"
#include "desktop/event_pump.h"
#include "desktop/qt_canvas.h"
#include "desktop/qt_dialog_driver.h"
#include "ui/kit/event_driver.h"
#include "ui/shell/ostrel_startup.h"
#include "ui/table/table_pane.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "desktop/pane_views.h"
#include "graph/graph.h"
#include "graph/pane/graph_pane.h"
#include "output/views/series_spreadsheet.h"
#include "platform/device_context.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kGraphPoints = 1000000;
constexpr long long kTableRows = 10000000;
// The window's client area, and the peer's picture: 640 x 480 pixels.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kRepaints = 100;

QApplication& Application() {
    static QApplication* application = [] {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "desktop_repaint_bench";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *application;
}

// The random walk of the peers' plot (seeded alike; the peer draws its own
// walk of the same length).
Graph& WalkGraph() {
    static std::vector<double> walk = [] {
        std::vector<double> values(kGraphPoints);
        std::mt19937_64 generator(20261217);
        std::normal_distribution<double> normal(0.0, 1.0);
        double level = 0;
        for (double& v : values) v = level += normal(generator);
        return values;
    }();
    static Graph* graph = [] {
        auto* made = new Graph(nullptr);
        made->AddDataLayers(0x10, 0, {walk.data()}, kGraphPoints, nullptr);
        made->PrepareLayers();
        return made;
    }();
    return *graph;
}

// The baseline: the graph device alone lays the graph out and draws it on
// an image of the window's size.
void BM_GraphDeviceAlone(benchmark::State& state) {
    // Every case runs in the process as the desktop has it (Qt started).
    Application();
    Graph& graph = WalkGraph();
    for (auto _ : state) {
        auto image = platform::DeviceContext::CreateImage(kWidth, kHeight, 96);
        GraphDevice* device = graph.GetDevice();
        device->AttachDC(image.get());
        device->frameRect = Rect{0, 0, kWidth, kHeight};
        graph.ResetChainOfRoot();
        graph.Relayout();
        graph.Draw();
        device->DetachDC();
        benchmark::DoNotOptimize(image->CopyPixels().data());
    }
}
BENCHMARK(BM_GraphDeviceAlone)->Unit(benchmark::kMillisecond)->Iterations(kRepaints);

// The same through the graph pane's model without Qt: the render the pane
// makes on the painting thread (its cancel checks in the line's loop make
// it draw the same image faster than the plain device pass above).
void BM_GraphPaneModelAlone(benchmark::State& state) {
    Application();
    GraphPane pane(&WalkGraph(), kWidth, kHeight, 96);
    for (auto _ : state) {
        pane.Resize(kWidth, kHeight);
        pane.OnPaint(true);
        std::vector<PaneFrame> frames = pane.TakeFrames();
        benchmark::DoNotOptimize(frames.back().pixels.data());
    }
    state.counters["renders"] = pane.RenderCount();
}
BENCHMARK(BM_GraphPaneModelAlone)->Unit(benchmark::kMillisecond)->Iterations(kRepaints);

// The graph window: each repaint lays the graph out again and shows the
// device's image through the view.
void BM_GraphWindowRepaint(benchmark::State& state) {
    Application();
    GraphPaneView view(&WalkGraph());
    view.SetRenderOnPaint(true);
    view.resize(kWidth, kHeight);
    QImage target(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        view.InvalidateGraph();
        // The paint event as the window system sends it, into the
        // offscreen window's backing image.
        view.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["renders"] = view.Pane().RenderCount();
    view.ReleaseModel();
}
BENCHMARK(BM_GraphWindowRepaint)->Unit(benchmark::kMillisecond)->Iterations(kRepaints);

// The table window of a series spreadsheet of 10^7 rows: each repaint
// paints the visible rows through the canvas.
void BM_TableWindowRepaint(benchmark::State& state) {
    Application();
    static bool started = [] {
        StartData();
        StartWorkfile();
        return true;
    }();
    (void)started;
    static workfile page;
    static series* shown = [] {
        SetCurrentWorkfile(&page);
        page.InitPage(kFrequencyUndated, "1", std::to_string(kTableRows).c_str(), 1, 0);
        auto* made = new series("X", 1, 1, kSeriesStored);
        for (long long i = 0; i < kTableRows; i += 997) made->SetValue(i, static_cast<double>(i) / 7);
        return made;
    }();
    std::unique_ptr<SeriesSpreadSheet> sheet(MakeSeriesSpreadsheet(shown));
    {
        TablePaneView view(sheet.get());
        view.resize(kWidth, kHeight);
        QImage target(kWidth, kHeight, QImage::Format_RGB32);
        for (auto _ : state) {
            view.render(&target);
            benchmark::DoNotOptimize(target.constBits());
        }
    }
    state.counters["rows"] = static_cast<double>(kTableRows);
}
BENCHMARK(BM_TableWindowRepaint)->Unit(benchmark::kMillisecond)->Iterations(kRepaints);

// The frame of the desktop, its front end current and Qt's events run by
// the platform pump, made once for the cases below.
DesktopFrame& Frame() {
    static DesktopFrame* frame = [] {
        Application();
        static ScopedQtScreenMetrics screen;
        StartOstrel(OstrelStartOptions{});
        auto* made = new DesktopFrame;
        static DesktopFrontend frontend(*made);
        SetFrontend(&frontend);
        StartDesktopEventPump();
        made->resize(1280, 800);
        // Nobody answers a dialog here: what one says is printed, and it is
        // cancelled.
        made->Dialogs().SetShownCallback([](QDialog& shown, const std::string& name) {
            auto* text = shown.findChild<QLabel*>(QString::fromStdString(ControlWidgetName(101)));
            std::fprintf(stderr, "dialog %s: %s\n", name.c_str(), text ? text->text().toStdString().c_str() : "");
            shown.reject();
        });
        made->show();
        return made;
    }();
    return *frame;
}

bool Run(const std::string& program) {
    if (RunProgramText("bench.prg", program, "") != 0 || ErrorPending()) return false;
    QApplication::processEvents();
    return true;
}

constexpr int kSheetRows = 100000;

// A group sheet of three series of 10^5 rows in its window, 640 x 480: each
// step is a Page Down and the repaint that shows the new page.
void BM_GroupSheetPageScroll(benchmark::State& state) {
    DesktopFrame& frame = Frame();
    static bool made = Run("wfcreate(page=sheet) u " + std::to_string(kSheetRows) +
                           "\nseries level = @trend / 3\nseries noise = nrnd * 1000\nseries root = @sqrt(@trend)\n"
                           "group g level noise root\nshow g\n");
    if (!made) {
        state.SkipWithError("the group sheet was not made");
        return;
    }
    QMdiSubWindow* sub = frame.MdiArea()->activeSubWindow();
    auto* view = sub ? sub->widget()->findChild<TablePaneView*>() : nullptr;
    if (!view || !view->Model()) {
        state.SkipWithError("no table window");
        return;
    }
    view->resize(kWidth, kHeight);
    QImage target(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        view->Model()->KeyDown(kKeyPageDown, 0, 1);
        view->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["rows"] = kSheetRows;
}
BENCHMARK(BM_GroupSheetPageScroll)->Unit(benchmark::kMillisecond)->Iterations(kRepaints);

constexpr int kWorkfileObjects = 10000;

// WFOPEN of a workfile of 10^4 series typed in the command window, up to
// its window shown with every object listed; the WFCLOSE after is not
// timed.
void BM_WorkfileWindowOf10kObjects(benchmark::State& state) {
    Frame();
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                             "/desktop_repaint_bench_objects.wf1";
    static bool made = Run("wfcreate(wf=objects) u 10\nfor !i = 1 to " + std::to_string(kWorkfileObjects) +
                           "\nseries s{!i} = !i\nnext\nwfsave \"" + path + "\"\nwfclose objects\n");
    if (!made) {
        state.SkipWithError("the workfile was not made");
        return;
    }
    for (auto _ : state) {
        ExecuteDesktopCommandLine("wfopen \"" + path + "\"");
        QApplication::processEvents();
        state.PauseTiming();
        if (ErrorPending()) {
            state.SkipWithError("WFOPEN failed");
            break;
        }
        ExecuteDesktopCommandLine("wfclose objects");
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["objects"] = kWorkfileObjects;
}
BENCHMARK(BM_WorkfileWindowOf10kObjects)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
