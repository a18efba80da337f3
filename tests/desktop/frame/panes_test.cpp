// The pane views in frame windows: a line graph window shows exactly the
// graph device's image at its size, also after a resize; a table window
// shows what the pane model paints, where the model paints it; and copy in a
// table pane puts the platform clipboard's text on QClipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>

#include <cmath>
#include <memory>
#include <vector>

#include "desktop/clipboard_bridge.h"
#include "desktop/pane_views.h"
#include "frame_fixture.h"
#include "graph/graph.h"
#include "platform/clipboard.h"
#include "platform/device_context.h"
#include "ui/kit/base_window.h"
#include "ui/kit/canvas.h"
#include "ui/table/table_pane.h"
#include "ui/table/table_section.h"

namespace desktoptest {
namespace {

class PanesTest : public FrameTest {};

// The graph drawn by its device alone on an image of that size, as RGB32.
QImage DeviceImage(Graph& graph, int width, int height) {
    auto image = platform::DeviceContext::CreateImage(width, height, 96);
    GraphDevice* device = graph.GetDevice();
    device->AttachDC(image.get());
    device->frameRect = Rect{0, 0, width, height};
    graph.Relayout();
    graph.Draw();
    device->DetachDC();
    std::vector<uint32_t> pixels = image->CopyPixels();
    QImage shown(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        std::copy(pixels.begin() + static_cast<long>(y) * width, pixels.begin() + static_cast<long>(y + 1) * width,
                  reinterpret_cast<uint32_t*>(shown.scanLine(y)));
    return shown;
}

// The pixels of the view as the screen would show them.
QImage Grabbed(QWidget& view) { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

int DifferentPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) ++count;
    return count;
}

TEST_F(PanesTest, LineGraphWindowShowsTheDeviceImageAtEachSize) {
    std::vector<double> walk(2000);
    double level = 0;
    for (size_t i = 0; i < walk.size(); ++i) walk[i] = level += std::sin(0.05 * static_cast<double>(i)) + 0.1;
    Graph graph(nullptr);
    graph.AddDataLayers(0x10, 0, {walk.data()}, static_cast<int>(walk.size()), nullptr);
    graph.PrepareLayers();
    QMdiSubWindow* window = frame->ShowGraphWindow(&graph, "Graph: WALK");
    auto* view = dynamic_cast<GraphPaneView*>(window->widget());
    ASSERT_NE(view, nullptr);
    view->SetRenderOnPaint(true);
    const struct {
        int width, height;
    } sizes[] = {{420, 300}, {600, 260}, {257, 333}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        view->resize(size.width, size.height);
        const QImage shown = Grabbed(*view);
        ASSERT_EQ(shown.size(), QSize(size.width, size.height));
        EXPECT_EQ(view->ShownImage().size(), QSize(size.width, size.height)) << "rendered again at the new size";
        const QImage drawn = DeviceImage(graph, size.width, size.height);
        EXPECT_EQ(DifferentPixels(shown, drawn), 0);
        // The line is there: the picture is not a blank page.
        QImage blank(drawn.size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        EXPECT_GT(DifferentPixels(drawn, blank), 0);
    }
    frame->MdiArea()->removeSubWindow(window);
    view->ReleaseModel();
    delete window;
}

// Whether a pixel is the canvas colour (0x00BBGGRR) or nearly (the edges
// of smoothed glyphs blend into the background).
bool NearColour(QRgb pixel, CanvasColour colour) {
    const int r = static_cast<int>(colour & 0xFF), g = static_cast<int>((colour >> 8) & 0xFF),
              b = static_cast<int>((colour >> 16) & 0xFF);
    return std::abs(qRed(pixel) - r) < 64 && std::abs(qGreen(pixel) - g) < 64 && std::abs(qBlue(pixel) - b) < 64;
}

TEST_F(PanesTest, TableWindowShowsThePaneModelsImage) {
    for (const char* line : {"wfcreate u 5", "table(3,4) t", "t(1,1) = \"first\"", "t(2,3) = \"12.5\"", "t(3,2) = \"last\"",
                             "show t"})
        Type(line);
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    QMdiSubWindow* sub = frame->SubWindowOf(WindowCaptioned("Table: T"));
    ASSERT_NE(sub, nullptr);
    auto* view = sub->widget()->findChild<TablePaneView*>();
    ASSERT_NE(view, nullptr);
    view->resize(360, 200);
    const QImage shown = Grabbed(*view);
    EXPECT_EQ(DifferentPixels(shown, view->PaintModel()), 0);
    // Every text the model paints is drawn inside its clip, in ink.
    RecordingCanvas recorded;
    view->Model()->PaintAll(recorded);
    int texts = 0;
    for (const CanvasOp* op : recorded.Texts()) {
        if (op->text.empty() || op->rect.Width() <= 0 || op->rect.Height() <= 0) continue;
        ++texts;
        int ink = 0;
        for (int y = std::max(0, op->rect.top); y < std::min(shown.height(), op->rect.bottom); ++y)
            for (int x = std::max(0, op->rect.left); x < std::min(shown.width(), op->rect.right); ++x)
                if (NearColour(shown.pixel(x, y), op->colour)) ++ink;
        EXPECT_GT(ink, 0) << op->text;
    }
    EXPECT_GE(texts, 3) << "the three cells at least";
}

TEST_F(PanesTest, CopyInATablePanePutsTheClipboardTextOnQClipboard) {
    for (const char* line : {"wfcreate u 5", "table(2,2) t", "t(1,1) = \"north\"", "t(1,2) = \"south\"", "show t"})
        Type(line);
    QMdiSubWindow* sub = frame->SubWindowOf(WindowCaptioned("Table: T"));
    ASSERT_NE(sub, nullptr);
    auto* view = sub->widget()->findChild<TablePaneView*>();
    ASSERT_NE(view, nullptr);
    QGuiApplication::clipboard()->clear();
    view->Model()->CellSection()->SetSelectionBlock(0, 0, 1, 1);
    frame->MdiArea()->setActiveSubWindow(sub);
    ASSERT_TRUE(frame->RunMenu(24323)) << "Edit Copy";
    const std::string copied = platform::GetClipboardText();
    EXPECT_NE(copied.find("north"), std::string::npos) << copied;
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), copied);
    // Another program's text comes into the store before a paste.
    QGuiApplication::clipboard()->setText("from elsewhere");
    PullClipboardFromQt();
    EXPECT_EQ(platform::GetClipboardText(), "from elsewhere");
    // The private object transfer rides on a MIME type of its own.
    platform::SetClipboardText("X");
    platform::AddClipboardNamedFormat("OXHolder", "object record");
    PushClipboardToQt();
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(kOXHolderMimeType).toStdString(), "object record");
}

}  // namespace
}  // namespace desktoptest
