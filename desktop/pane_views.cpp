// The graph and table pane views.
#include "desktop/pane_views.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

#include "desktop/qt_canvas.h"
#include "desktop/command_line.h"
#include "ui/event_driver.h"
#include "ui/table/table_pane.h"

// --- graph pane -----------------------------------------------------------------------

GraphPaneView::GraphPaneView(Graph* graph, QWidget* parent) : QWidget(parent), graph_(graph) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QSize size = DeviceSize();
    pane_ = std::make_unique<GraphPane>(graph_, size.width(), size.height(),
                                        static_cast<int>(std::lround(96 * devicePixelRatioF())));
    // While the worker renders, its frames are looked for every 0.05 s.
    poll_.setInterval(50);
    QObject::connect(&poll_, &QTimer::timeout, this, [this] {
        TakeFrames();
        if (!pane_->IsRendering()) poll_.stop();
        update();
    });
}

GraphPaneView::~GraphPaneView() { pane_->WaitForRenderThread(false); }

QSize GraphPaneView::DeviceSize() const {
    const double ratio = devicePixelRatioF();
    return QSize(static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio)));
}

void GraphPaneView::InvalidateGraph() {
    const QSize size = DeviceSize();
    pane_->Resize(size.width(), size.height());
    update();
}

void GraphPaneView::resizeEvent(QResizeEvent*) { InvalidateGraph(); }

void GraphPaneView::TakeFrames() {
    std::vector<PaneFrame> frames = pane_->TakeFrames();
    if (frames.empty()) return;
    frame_ = std::move(frames.back());
    // The frame's pixels are 0x00RRGGBB rows: Qt's RGB32 as they stand.
    image_ = QImage(reinterpret_cast<const uchar*>(frame_.pixels.data()), frame_.width, frame_.height,
                    frame_.width * 4, QImage::Format_RGB32);
    image_.setDevicePixelRatio(devicePixelRatioF());
}

void GraphPaneView::paintEvent(QPaintEvent*) {
    if (pane_->NeedsRepaint()) {
        const bool now = renderOnPaint_ || DesktopCommandRunning();
        if (pane_->OnPaint(now) == GraphPane::kPaintStarted) poll_.start();
    }
    TakeFrames();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!image_.isNull()) painter.drawImage(QPoint(0, 0), image_);
}

// --- table pane -----------------------------------------------------------------------

TablePaneView::TablePaneView(TTableSubWindow* pane, QWidget* parent) : QWidget(parent), pane_(pane) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

QImage TablePaneView::PaintModel() const {
    QImage image(width(), height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtCanvas canvas(painter);
    pane_->PaintAll(canvas);
    return image;
}

void TablePaneView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QtCanvas canvas(painter);
    pane_->PaintAll(canvas);
}

void TablePaneView::resizeEvent(QResizeEvent*) { pane_->Layout(width(), height()); }

void TablePaneView::keyPressEvent(QKeyEvent* event) {
    const unsigned modifiers = ModifiersOf(event->modifiers());
    if (const int key = VirtualKeyOf(event->key())) {
        pane_->KeyDown(key, modifiers, event->isAutoRepeat() ? 2 : 1);
    } else if (!event->text().isEmpty() && !(event->modifiers() & Qt::ControlModifier)) {
        for (char c : event->text().toLatin1()) pane_->Char(static_cast<unsigned char>(c), modifiers);
    }
    update();
}

void TablePaneView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const unsigned modifiers = ModifiersOf(event->modifiers(), event->buttons());
    if (event->button() == Qt::RightButton) pane_->RightButtonDown(at.x(), at.y(), modifiers);
    else pane_->ButtonDown(at.x(), at.y(), modifiers);
    update();
}

void TablePaneView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const unsigned modifiers = ModifiersOf(event->modifiers(), event->buttons());
    if (event->button() == Qt::RightButton) pane_->RightButtonUp(at.x(), at.y(), modifiers);
    else pane_->ButtonUp(at.x(), at.y(), modifiers);
    update();
}

void TablePaneView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    pane_->MouseMove(at.x(), at.y(), ModifiersOf(event->modifiers(), event->buttons()));
    if (event->buttons()) update();
}

void TablePaneView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    pane_->DoubleClick(at.x(), at.y(), ModifiersOf(event->modifiers(), event->buttons()));
    update();
}

void TablePaneView::wheelEvent(QWheelEvent* event) {
    pane_->Wheel(event->angleDelta().y(), ModifiersOf(event->modifiers()));
    update();
}

// --- keys -------------------------------------------------------------------------------

int VirtualKeyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Backspace: return kKeyBack;
        case Qt::Key_Tab: return kKeyTab;
        case Qt::Key_Return:
        case Qt::Key_Enter: return kKeyReturn;
        case Qt::Key_Escape: return kKeyEscape;
        case Qt::Key_PageUp: return kKeyPageUp;
        case Qt::Key_PageDown: return kKeyPageDown;
        case Qt::Key_End: return kKeyEnd;
        case Qt::Key_Home: return kKeyHome;
        case Qt::Key_Left: return kKeyLeft;
        case Qt::Key_Up: return kKeyUp;
        case Qt::Key_Right: return kKeyRight;
        case Qt::Key_Down: return kKeyDown;
        case Qt::Key_Insert: return kKeyInsert;
        case Qt::Key_Delete: return kKeyDelete;
        case Qt::Key_F2: return kKeyF2;
        default: return 0;
    }
}

unsigned ModifiersOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    unsigned result = 0;
    if (modifiers & Qt::ShiftModifier) result |= kModShift;
    if (modifiers & Qt::ControlModifier) result |= kModCtrl;
    if (modifiers & Qt::AltModifier) result |= kModAlt;
    if (buttons & Qt::LeftButton) result |= kModLeftButton;
    if (buttons & Qt::RightButton) result |= kModRightButton;
    return result;
}
