// The graph and table pane views.
#include "desktop/pane_views.h"

#include <QApplication>
#include <QCursor>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "core/objects/text_object.h"
#include "desktop/clipboard_bridge.h"
#include "graph/graph.h"
#include "desktop/qt_canvas.h"
#include "output/table/table.h"
#include "platform/clipboard.h"
#include "ui/table/table_section.h"
#include "desktop/command_line.h"
#include "platform/text_encoding.h"
#include "ui/kit/event_driver.h"
#include "ui/database/database_window.h"
#include "ui/lists/holder_window.h"
#include "ui/lists/workfile_window_sub.h"
#include "desktop/list_icons.h"
#include "desktop/spool_pane_view.h"
#include "ui/table/table_pane.h"

// --- graph pane -----------------------------------------------------------------------

GraphPaneView::GraphPaneView(Graph* graph, QWidget* parent) : QWidget(parent), graph_(graph) {
    // paintEvent fills the whole widget, as this attribute demands, so Qt need not clear the
    // background first and the graph does not flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    const QSize size = DeviceSize();
    // The pane works in device pixels throughout: its size comes from DeviceSize, and its
    // resolution is 96 times the screen's ratio, which makes 144 at a ratio of 1.5.
    pane_ = std::make_unique<GraphPane>(graph_, size.width(), size.height(),
                                        static_cast<int>(std::lround(96 * devicePixelRatioF())));
    // While the worker renders, its frames are looked for every 0.05 s.
    poll_.setInterval(50);
    QObject::connect(&poll_, &QTimer::timeout, this, [this] {
        TakeFrames();
        // A frame finished between the two calls is not lost when the timer stops: the update asks
        // for a paint, and paintEvent takes the frames once more.
        if (!pane_ || !pane_->IsRendering()) poll_.stop();
        update();
    });
}

GraphPaneView::~GraphPaneView() { ReleaseModel(); }

// The order matters. The timer stops first, then the render thread is waited for, and only then do
// the pane and the graph pointer go. Afterwards the handlers find pane_ null, and painting still
// shows the last image.
void GraphPaneView::ReleaseModel() {
    poll_.stop();
    if (pane_) pane_->WaitForRenderThread(false);
    pane_.reset();
    graph_ = nullptr;
}

// A zoomed graph gives its own scaled size, whatever the widget measures; if either side is not
// positive, the widget's size is used. A widget of 400 by 300 at a ratio of 1.25 gives 500 by 375.
QSize GraphPaneView::DeviceSize() const {
    const double ratio = devicePixelRatioF();
    if (graph_ && graph_->zoomed) {
        const int w = graph_->GetScaledPrintWidth(ratio), h = graph_->GetScaledPrintHeight(ratio);
        if (w > 0 && h > 0) return QSize(w, h);
    }
    return QSize(static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio)));
}

// Qt reports the mouse in logical units and the pane expects device pixels: x = 100.4 at a ratio
// of 2 becomes 201.
QPoint GraphPaneView::PanePoint(const QPointF& at) const {
    const double ratio = devicePixelRatioF();
    return QPoint(static_cast<int>(std::lround(at.x() * ratio)), static_cast<int>(std::lround(at.y() * ratio)));
}

// Called after each input handed to the pane. It starts the polling if the input set off a
// rendering, shows what is ready now, and tests pane_ itself because a command may have run in
// between.
void GraphPaneView::Follow() {
    if (!pane_) return;
    if (pane_->IsRendering()) poll_.start();
    TakeFrames();
    update();
}

void GraphPaneView::mousePressEvent(QMouseEvent* event) {
    if (!pane_ || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    setFocus();
    const QPoint at = PanePoint(event->position());
    pane_->OnLButtonDown(at.x(), at.y());
    Follow();
}

void GraphPaneView::mouseMoveEvent(QMouseEvent* event) {
    // A move event has no button of its own, so the test is on the buttons held down. Moves
    // without the left button are not passed on.
    if (!pane_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint at = PanePoint(event->position());
    pane_->OnMouseMove(at.x(), at.y());
    Follow();
}

void GraphPaneView::mouseReleaseEvent(QMouseEvent* event) {
    if (!pane_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    pane_->OnLButtonUp();
    Follow();
}

void GraphPaneView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!pane_ || event->button() != Qt::LeftButton) return;
    const QPoint at = PanePoint(event->position());
    // The editor is a dialog: it runs as a command does.
    RunDesktopCommand([this, at] { pane_->OnLButtonDblClk(at.x(), at.y()); });
    Follow();
}

void GraphPaneView::keyPressEvent(QKeyEvent* event) {
    if (!pane_) return QWidget::keyPressEvent(event);
    GraphPane::PaneKey key = GraphPane::kKeyOther;
    switch (event->key()) {
    case Qt::Key_Left: key = GraphPane::kKeyLeft; break;
    case Qt::Key_Up: key = GraphPane::kKeyUp; break;
    case Qt::Key_Right: key = GraphPane::kKeyRight; break;
    case Qt::Key_Down: key = GraphPane::kKeyDown; break;
    case Qt::Key_Delete: key = GraphPane::kKeyDelete; break;
    case Qt::Key_F2: key = GraphPane::kKeyF2; break;
    // Keys the pane has no code for go to the base class, so they remain available to the parent
    // widgets. The starting value kKeyOther therefore never reaches the pane.
    default: return QWidget::keyPressEvent(event);
    }
    const bool repeated = event->isAutoRepeat();
    RunDesktopCommand([this, key, repeated] { pane_->OnKeyDown(key, repeated); });
    Follow();
}

// Returns the popup number the pane answers with, or -1 when the model is gone. The point is in
// the widget's logical units.
int GraphPaneView::ContextMenuAt(const QPoint& at) {
    if (!pane_) return -1;
    const QPoint point = PanePoint(at);
    const int popup = pane_->OnContextMenu(point.x(), point.y());
    Follow();
    return popup;
}

// Besides a resize, this serves a graph that has changed: the size is worked out again, since a
// zoomed graph's size depends on the graph itself.
void GraphPaneView::InvalidateGraph() {
    if (!pane_) return;
    const QSize size = DeviceSize();
    pane_->Resize(size.width(), size.height());
    update();
}

void GraphPaneView::resizeEvent(QResizeEvent*) { InvalidateGraph(); }

void GraphPaneView::TakeFrames() {
    if (!pane_) return;
    std::vector<PaneFrame> frames = pane_->TakeFrames();
    if (frames.empty()) return;
    // Only the newest frame is kept. The QImage below borrows these pixels without copying them,
    // so frame_ must live as long as image_, and image_ has to be made anew as soon as frame_ is
    // replaced.
    frame_ = std::move(frames.back());
    // The frame's pixels are 0x00RRGGBB rows: Qt's RGB32 as they stand.
    image_ = QImage(reinterpret_cast<const uchar*>(frame_.pixels.data()), frame_.width, frame_.height,
                    frame_.width * 4, QImage::Format_RGB32);
    // The ratio lets Qt draw the device pixels at their logical size: 500 pixels at 1.25 cover 400
    // units of the widget.
    image_.setDevicePixelRatio(devicePixelRatioF());
}

void GraphPaneView::paintEvent(QPaintEvent*) {
    if (pane_ && pane_->NeedsRepaint()) {
        // During a command the pane is asked to render within this paint, as it is when
        // renderOnPaint_ is set. Otherwise a started rendering delivers its frame later: the timer
        // fetches it, and the last image stays on view until then.
        const bool now = renderOnPaint_ || DesktopCommandRunning();
        if (pane_->OnPaint(now) == GraphPane::kPaintStarted) poll_.start();
    }
    TakeFrames();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!image_.isNull()) painter.drawImage(QPoint(0, 0), image_);
}

// --- table pane -----------------------------------------------------------------------

namespace {

// The table pane's metrics: the screen's (Qt's once the desktop runs), so
// that the cells are laid out for the font they are drawn in.
const DeviceMetrics& TableMetrics() { return ScreenMetrics(); }

}  // namespace

TablePaneView::TablePaneView(Table* table, QWidget* parent) : QWidget(parent) {
    // The window's own pane keeps the table as its view: the model here
    // only draws it and takes the input.
    TViewPane* shownIn = table ? table->GetPane() : nullptr;
    // Both links are read before the pane below is made for the same table, because they are put
    // back afterwards. A table shown in no pane keeps the links the new one leaves.
    TBaseWindow* window = table ? table->GetViewWindow() : nullptr;
    pane_ = std::make_unique<TTableSubWindow>(nullptr, table, TableMetrics());
    if (table && shownIn) {
        table->SetPane(shownIn);
        table->SetViewWindow(window);
    }
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is down; the pane also gets those of a
    // free pointer.
    setMouseTracking(true);
    ticks_ = new QTimer(this);
    connect(ticks_, &QTimer::timeout, this, [this] {
        if (!pane_) return ticks_->stop();
        // A copy, since a Timer call may change the list of running timers while the loop goes
        // through it.
        const std::vector<int> running = pane_->Requests().timers;
        for (int id : running) pane_->Timer(id);
        update();
        SyncTimers();
    });
    // A widget that is not laid out yet may have no size; the pane gets at least 4 by 4, and
    // resizeEvent gives it the real one.
    pane_->Create(std::max(width(), 4), std::max(height(), 4));
}

TablePaneView::~TablePaneView() = default;

void TablePaneView::ReleaseModel() {
    pane_.reset();
    update();
}

// Unlike in ReleaseModel, the pane is told to let go of the table first, which has to happen while
// the pane still exists.
void TablePaneView::ForgetModel() {
    if (pane_) pane_->ForgetTable();
    pane_.reset();
    update();
}

// Draws what paintEvent draws, but into an image of the widget's logical size. Without a model the
// image is plain white.
QImage TablePaneView::PaintModel() const {
    QImage image(width(), height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!pane_) return image;
    QPainter painter(&image);
    QtCanvas canvas(painter);
    pane_->PaintAll(canvas);
    return image;
}

void TablePaneView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!pane_) return;
    QtCanvas canvas(painter);
    pane_->PaintAll(canvas);
}

void TablePaneView::resizeEvent(QResizeEvent*) {
    if (pane_) pane_->Layout(width(), height());
}

void TablePaneView::Copy() {
    if (!pane_ || !pane_->GetTable() || !pane_->CellSection()) return;
    const int* block = pane_->CellSection()->Selection();
    Table& table = *pane_->GetTable();
    // A negative first entry means that no cells are selected, and the whole table is copied.
    // Otherwise the entries go over in the order 0, 2, 1, 3: a selection {2, 5, 3, 7} calls
    // ToText(2, 3, 5, 7, 0). The returned text is owned here.
    std::unique_ptr<TextObject> text(block[0] < 0 ? table.ToText(-1, -1, -1, -1, 0)
                                                  : table.ToText(block[0], block[2], block[1], block[3], 0));
    if (!text) return;
    // The program's own clipboard is set first, and then Qt's is filled from it.
    platform::SetClipboardText(text->Text());
    PushClipboardToQt();
}

void TablePaneView::keyPressEvent(QKeyEvent* event) {
    if (!pane_) return;
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        return;
    }
    const unsigned modifiers = ModifiersOf(event->modifiers());
    // Keys with a virtual code are tried before text because some, such as Tab and Backspace, also
    // carry a text and would otherwise arrive as characters. A held key is passed with the count
    // 2.
    if (const int key = VirtualKeyOf(event->key())) {
        pane_->KeyDown(key, modifiers, event->isAutoRepeat() ? 2 : 1);
    } else if (!event->text().isEmpty() && !(event->modifiers() & Qt::ControlModifier)) {
        // The cast keeps characters above 127 positive: 0xE9 arrives as 233 and not as a negative
        // number where char is signed.
        for (char c : event->text().toLatin1()) pane_->Char(static_cast<unsigned char>(c), modifiers);
    }
    update();
}

void TablePaneView::ForwardButton(QMouseEvent* event, bool down) {
    if (!pane_) return;
    const QPoint at = event->position().toPoint();
    // On a press, buttons() already includes the button that went down; on a release it no longer
    // has the one that came up.
    const unsigned modifiers = ModifiersOf(event->modifiers(), event->buttons());
    const bool right = event->button() == Qt::RightButton;
    if (down) right ? pane_->RightButtonDown(at.x(), at.y(), modifiers) : pane_->ButtonDown(at.x(), at.y(), modifiers);
    else right ? pane_->RightButtonUp(at.x(), at.y(), modifiers) : pane_->ButtonUp(at.x(), at.y(), modifiers);
    update();
}

void TablePaneView::mousePressEvent(QMouseEvent* event) {
    ForwardButton(event, true);
    // A press or release can change which timers the pane wants, so the QTimer is matched to them
    // at once.
    SyncTimers();
}

void TablePaneView::mouseReleaseEvent(QMouseEvent* event) {
    ForwardButton(event, false);
    SyncTimers();
}

// One QTimer serves all the pane's timers and runs at their shortest positive period: 200 and 50
// give 50. If none is positive, 50 ms is used, and without timers it stops.
void TablePaneView::SyncTimers() {
    const ViewRequests* requests = pane_ ? &pane_->Requests() : nullptr;
    if (!requests || requests->timers.empty()) return ticks_->stop();
    int period = 0;
    for (int ms : requests->timerPeriods)
        if (ms > 0 && (period == 0 || ms < period)) period = ms;
    if (period <= 0) period = 50;
    // Starting a running QTimer begins its wait anew, so it is restarted only when the period
    // differs; frequent calls would otherwise keep putting the tick off.
    if (!ticks_->isActive() || ticks_->interval() != period) ticks_->start(period);
}

void TablePaneView::mouseMoveEvent(QMouseEvent* event) {
    if (!pane_) return;
    const QPoint at = event->position().toPoint();
    pane_->MouseMove(at.x(), at.y(), ModifiersOf(event->modifiers(), event->buttons()));
    // Moves of a free pointer reach the pane but cause no repaint; only a drag redraws the table.
    if (event->buttons()) update();
}

void TablePaneView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!pane_) return;
    const QPoint at = event->position().toPoint();
    pane_->DoubleClick(at.x(), at.y(), ModifiersOf(event->modifiers(), event->buttons()));
    update();
}

void TablePaneView::wheelEvent(QWheelEvent* event) {
    if (!pane_) return;
    pane_->Wheel(event->angleDelta().y(), ModifiersOf(event->modifiers()));
    update();
}

// --- object list -----------------------------------------------------------------------

namespace {

// The roles of a row's columns beside its name (the item's text).
constexpr int kTypeRole = Qt::UserRole + 1;
// These roles begin above Qt::UserRole because that one holds the object's name as the window
// knows it, which the selection and the drag read back.
constexpr int kDescriptionRole = Qt::UserRole + 2;
constexpr int kUpdatedRole = Qt::UserRole + 3;

// The model's texts are in Windows-1252, so each text meant for display passes through here before
// it is measured or drawn.
QString ListText(const std::string& text) { return QString::fromStdString(platform::Windows1252ToUtf8(text)); }

}  // namespace

// Each row in the list's columns: the icon and the name, the type and,
// in details, the last change and the description.
class HolderRowDelegate : public QStyledItemDelegate {
public:
    explicit HolderRowDelegate(HolderListView* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem shown(option);
        initStyleOption(&shown, index);
        // The starts come from LayOutColumns: name and type, and in details also the last change
        // and the description.
        const QList<int>& columns = list_->ColumnStarts();
        // The style draws the selection, the icon and the name, held to
        // the name column.
        shown.text = shown.fontMetrics.elidedText(shown.text, Qt::ElideRight, columns.value(1) - columns.value(0) - 4 -
                                                                                  shown.decorationSize.width());
        QStyle* style = shown.widget ? shown.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &shown, painter, shown.widget);
        painter->save();
        painter->setPen(shown.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                 : QPalette::Text));
        // This order has to match the columns of LayOutColumns, with the last change before the
        // description.
        const QStringList texts = {index.data(kTypeRole).toString(), index.data(kUpdatedRole).toString(),
                                   index.data(kDescriptionRole).toString()};
        for (int column = 1; column < columns.size() && column - 1 < texts.size(); ++column) {
            const int left = option.rect.left() + columns[column];
            // A column ends 4 pixels before the next one, and the last at the row's edge. With
            // starts 0, 120, 180 and 300, the type's cell runs from 120 to 176.
            const int right = column + 1 < columns.size() ? option.rect.left() + columns[column + 1] - 4 : option.rect.right();
            const QRect cell(left, option.rect.top(), std::max(0, right - left), option.rect.height());
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                              shown.fontMetrics.elidedText(texts[column - 1], Qt::ElideRight, cell.width()));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Every row reports the one width worked out for the whole list, which uniform item sizes
        // require; only the height comes from the style.
        size.setWidth(list_->RowWidth());
        return size;
    }

private:
    HolderListView* list_;
};

HolderListView::HolderListView(TOHWindow* window, QWidget* parent) : QListWidget(parent), window_(window) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Every row is one line with its icon: the list lays out thousands of
    // objects without measuring each.
    setUniformItemSizes(true);
    setItemDelegate(new HolderRowDelegate(this));
    ShowRows();
    // Passes the user's selection on to the window, which keeps it by name. ShowRows reads it back
    // from there when the rows are made again.
    QObject::connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!window_) return;
        std::vector<std::string> names;
        for (QListWidgetItem* item : selectedItems()) names.push_back(item->data(Qt::UserRole).toString().toStdString());
        window_->Select(names);
    });
}

void HolderListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    // A double click on a row opens the selection, as in the list pane.
    if (event->button() != Qt::LeftButton) return;
    if (itemAt(event->position().toPoint())) {
        OpenSelection();
        return;
    }
    // Outside the rows of a database: its query dialog, which the pane
    // opens for a click on no row.
    auto* database = dynamic_cast<TDBWindow*>(window_);
    if (!database || !database->Pane()) return;
    RunDesktopCommand([database] {
        if (auto* pane = dynamic_cast<TListSubWindow*>(database->Pane())) pane->DoubleClick(-1, -1, 0);
    });
    ShowRows();
}

void HolderListView::mousePressEvent(QMouseEvent* event) {
    // A drag whose release never arrived must not carry over into this press.
    dragFrom_.reset();
    draggingObjects_ = false;
    pressedSelected_ = nullptr;
    // Only a workfile page's objects drag: a database's rows are not
    // objects of a page.
    QListWidgetItem* pressed = itemAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && window_ && window_->HolderPage() && pressed) {
        dragFrom_ = event->position().toPoint();
        // A plain press on a selected row keeps the selection, which may be
        // dragged; it becomes that row alone only when released unmoved.
        if (pressed->isSelected() && !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
            // The press is withheld from the base class, which would reduce the selection to this
            // row at once. mouseReleaseEvent catches up on that if no drag followed.
            pressedSelected_ = pressed;
            return;
        }
    }
    QListWidget::mousePressEvent(event);
}

void HolderListView::mouseMoveEvent(QMouseEvent* event) {
    if (dragFrom_ && (event->buttons() & Qt::LeftButton)) {
        // The pointer has to travel the platform's drag distance first, so a slightly shaky click
        // stays a click. The override cursor is pushed once for a drag and only changed after
        // that, because the release pops it once.
        if (!draggingObjects_ &&
            (event->position().toPoint() - *dragFrom_).manhattanLength() >= QApplication::startDragDistance()) {
            draggingObjects_ = true;
            QApplication::setOverrideCursor(QCursor(Qt::ForbiddenCursor));
        }
        if (draggingObjects_) {
            // The pointer says whether a release here would be taken.
            const bool overSpool = SpoolViewAt(event->globalPosition().toPoint()) != nullptr;
            QApplication::changeOverrideCursor(QCursor(overSpool ? Qt::DragCopyCursor : Qt::ForbiddenCursor));
            return;
        }
    }
    // The list saw no press of a kept selection: nor its moves.
    if (pressedSelected_) return;
    QListWidget::mouseMoveEvent(event);
}

void HolderListView::mouseReleaseEvent(QMouseEvent* event) {
    // Read before the drag's state is cleared below. A release of another button ends the drag
    // without a drop.
    const bool dropped = draggingObjects_ && event->button() == Qt::LeftButton;
    dragFrom_.reset();
    if (draggingObjects_) {
        draggingObjects_ = false;
        QApplication::restoreOverrideCursor();
    }
    QListWidgetItem* clicked = pressedSelected_;
    pressedSelected_ = nullptr;
    if (!dropped) {
        // The withheld press ended without a drag, so the row now becomes the whole selection.
        if (clicked) setCurrentItem(clicked, QItemSelectionModel::ClearAndSelect);
        else QListWidget::mouseReleaseEvent(event);
        return;
    }
    // The list holds the mouse from press to release, so this event arrives here even over another
    // window; the target is found by its place on the screen. Over anything but a spool, the drop
    // does nothing.
    SpoolPaneView* spool = SpoolViewAt(event->globalPosition().toPoint());
    if (spool && window_) spool->DropObjects(window_->HolderPage(), SelectedNames());
}

// Walks the rows from first to last, so the names come in the order of the list and not in the
// order in which they were picked.
std::vector<std::string> HolderListView::SelectedNames() const {
    std::vector<std::string> names;
    for (int row = 0; row < count(); ++row)
        if (QListWidgetItem* line = item(row); line->isSelected())
            names.push_back(line->data(Qt::UserRole).toString().toStdString());
    return names;
}

// The widget under the pointer may be a child of the spool view, so its parents are searched
// upwards. A spool view that has lost its model ends the search with null.
SpoolPaneView* HolderListView::SpoolViewAt(const QPoint& global) {
    for (QWidget* under = QApplication::widgetAt(global); under; under = under->parentWidget())
        if (auto* spool = qobject_cast<SpoolPaneView*>(under)) return spool->HasModel() ? spool : nullptr;
    return nullptr;
}

void HolderListView::OpenSelection() {
    TOHWindow* window = window_;
    if (!window || !window->Pane()) return;
    RunDesktopCommand([window] {
        if (TSubWindow* pane = window->Pane()) pane->OpenSelected();
    });
    // Several series ask how they open.
    if (auto* list = dynamic_cast<TListSubWindow*>(window->Pane())) {
        std::vector<ContextMenuRequest> asked;
        // The swap takes the requests out of the pane, so each is asked once, and the loop is not
        // disturbed if a menu leads to new ones.
        asked.swap(list->Requests().menus);
        for (const ContextMenuRequest& request : asked) emit menuRequested(request.popup, QCursor::pos());
    }
}

int HolderListView::WholeHeaderWidth() {
    auto* pane = window_ ? dynamic_cast<TListSubWindow*>(window_->Pane()) : nullptr;
    if (!pane) return 0;
    // The pane fits its texts to its width: laid out wide, they read whole.
    pane->Layout(4000, std::max(1, viewport()->height()));
    ShowHeader();
    const int width = header_ && header_->isVisible() ? header_->sizeHint().width() + 2 * frameWidth() + 8 : 0;
    pane->Layout(viewport()->width(), viewport()->height());
    ShowHeader();
    return width;
}

void HolderListView::ShowHeader() {
    // The cast is null for a window that is not a workfile's; a database window then supplies its
    // own lines. With no lines from either, the label is hidden and its margin given back to the
    // rows.
    auto* pane = window_ ? dynamic_cast<TWFWindowSub*>(window_->Pane()) : nullptr;
    std::vector<std::string> lines = pane ? pane->HeaderTexts() : std::vector<std::string>();
    // A database window's header: its query and the rows displayed.
    if (auto* database = dynamic_cast<TDBWindow*>(window_); database && !pane) lines = database->HeaderLines();
    if (lines.empty()) {
        if (header_) header_->hide();
        setViewportMargins(0, 0, 0, 0);
        return;
    }
    if (!header_) {
        header_ = new QLabel(this);
        header_->setObjectName("list-header");
        header_->setTextFormat(Qt::PlainText);
        header_->setAutoFillBackground(true);
        header_->setFrameShape(QFrame::NoFrame);
        QFont fixed("Monospace");
        fixed.setStyleHint(QFont::TypeWriter);
        header_->setFont(fixed);
        // The label would take the double clicks itself; the filter brings them to eventFilter.
        header_->installEventFilter(this);
    }
    QString text;
    for (const std::string& line : lines) {
        if (!text.isEmpty()) text += '\n';
        text += QString::fromStdString(platform::Windows1252ToUtf8(line));
    }
    header_->setText(text);
    const int height = header_->sizeHint().height() + 4;
    // The label stands in a margin above the viewport, so it covers no row and does not scroll
    // with them.
    setViewportMargins(0, height, 0, 0);
    header_->setGeometry(frameWidth(), frameWidth(), width() - 2 * frameWidth(), height);
    header_->show();
}

bool HolderListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != header_ || event->type() != QEvent::MouseButtonDblClick) return QListWidget::eventFilter(watched, event);
    auto* list = window_ ? dynamic_cast<TListSubWindow*>(window_->Pane()) : nullptr;
    // The double click is used up even when there is no pane to take it.
    if (!list) return true;
    // The header's lines are the pane's: a double click on the first is
    // one at the start of its range line, on the second one on its sample
    // line.
    const QPointF at = static_cast<QMouseEvent*>(event)->position();
    const bool sampleLine = at.y() >= header_->height() / 2;
    // The pane has its own line height, so the click is rebuilt in its coordinates: y is 1 for the
    // first line and one line height plus 1 for the second.
    int y = (sampleLine ? list->LineHeight() : 0) + 1;
    int x = 1;
    // A database's header is outside its rows.
    if (dynamic_cast<TDBWindow*>(window_)) x = y = -1;
    // On the first line's filter text the click is at the pane's filter
    // spot: the filter is edited.
    auto* workfilePane = dynamic_cast<TWFWindowSub*>(list);
    const QString first = header_->text().section('\n', 0, 0);
    const int filter = first.indexOf("Filter:");
    if (workfilePane && !sampleLine && filter >= 0) {
        // The label's font is not the pane's, so the start of the filter text is measured in the
        // label. A click at or beyond it is then sent one pixel inside the pane's own filter spot.
        const int start = header_->contentsRect().left() + header_->fontMetrics().horizontalAdvance(first.left(filter));
        if (at.x() >= start) x = workfilePane->HeaderLine().filterStart + 1;
    }
    RunDesktopCommand([list, x, y] { list->DoubleClick(x, y, 0); });
    // The filter's dialog changed what the list shows.
    ShowRows();
    return true;
}

QString HolderListView::HeaderText() const { return header_ && header_->isVisible() ? header_->text() : QString(); }

void HolderListView::resizeEvent(QResizeEvent* event) {
    // The base class goes first, so that the viewport already has its new size when the pane is
    // laid out.
    QListWidget::resizeEvent(event);
    // The pane lays out at the view's size: the header's texts fit it.
    if (auto* pane = window_ ? dynamic_cast<TListSubWindow*>(window_->Pane()) : nullptr)
        pane->Layout(viewport()->width(), viewport()->height());
    ShowHeader();
}

bool HolderListView::ShowsDetails() const {
    auto* pane = window_ ? dynamic_cast<TListSubWindow*>(window_->Pane()) : nullptr;
    return pane && pane->DetailsMode();
}

// Must run before rows are added, as the delegate takes their width from here. With an icon of 16,
// a name of 100, a gap of 6 and a type of 40, the type starts at 16 + 8 + 100 + 6 = 130 and the
// row is 130 + 40 + 6 = 176 wide.
void HolderListView::LayOutColumns(const std::vector<HolderRow>& rows, bool details) {
    const QFontMetrics metrics(font());
    const int gap = metrics.horizontalAdvance("  ");
    // The name column holds ten characters at least, and every name.
    int name = metrics.horizontalAdvance("MMMMMMMMMM");
    int type = metrics.horizontalAdvance("Type");
    int updated = 0;
    for (const HolderRow& row : rows) {
        name = std::max(name, metrics.horizontalAdvance(ListText(row.name)));
        type = std::max(type, metrics.horizontalAdvance(ListText(row.typeWord)));
        if (details) updated = std::max(updated, metrics.horizontalAdvance(ListText(row.updated)));
    }
    const int icon = iconSize().isValid() ? iconSize().width() : 16;
    columns_ = {0, icon + 8 + name + gap};
    columns_.append(columns_.back() + type + gap);
    if (details) {
        columns_.append(columns_.back() + updated + gap);
        // The description gets room for thirty letters at least, or whatever the viewport has
        // left.
        rowWidth_ = std::max(columns_.back() + metrics.horizontalAdvance(QString(30, 'x')), viewport()->width());
    } else {
        rowWidth_ = columns_.back();
        // This last start only served to give the row's width. Left in, the delegate would take it
        // for one more column.
        columns_.removeLast();
    }
}

void HolderListView::ShowRows() {
    // Clearing and selecting rows would otherwise emit itemSelectionChanged, whose handler would
    // overwrite the window's selection with the half-built one while it is being read below.
    QSignalBlocker quiet(this);
    ShowHeader();
    if (!window_) {
        clear();
        // With the remembered texts gone too, a later window cannot be taken for unchanged.
        shownRows_.clear();
        return;
    }
    const std::vector<HolderRow> rows = window_->ListRows();
    const bool details = ShowsDetails();
    std::vector<QString> texts;
    texts.reserve(rows.size() + 1);
    // The mode is part of what is shown: a switch lays the rows out again.
    texts.push_back(details ? "details" : "columns");
    for (const HolderRow& row : rows) {
        // The separator keeps neighbouring fields apart, so that "ab" with "c" differs from "a"
        // with "bc". The description and the date count only in details, where they are shown.
        std::string text = row.name + '\x1f' + row.typeWord;
        if (details) text += '\x1f' + row.description + '\x1f' + row.updated;
        texts.push_back(ListText(text) + '\x1f' + ListIconName(row.type));
    }
    // Shown again after every command: rows that did not change are kept,
    // so that a list of thousands of objects is not made again each time.
    const bool same = texts == shownRows_ && count() == static_cast<int>(rows.size());
    const std::vector<std::string>& chosen = window_->Selection();
    auto selected = [&chosen](const std::string& name) {
        return std::find(chosen.begin(), chosen.end(), name) != chosen.end();
    };
    if (same) {
        for (int index = 0; index < count(); ++index) {
            QListWidgetItem* shown = item(index);
            const bool on = selected(rows[static_cast<size_t>(index)].name);
            // In unchanged rows only the selection is brought into line with the window's, and
            // only rows that differ are touched.
            if (shown->isSelected() != on) shown->setSelected(on);
        }
        return;
    }
    setUpdatesEnabled(false);
    clear();
    LayOutColumns(rows, details);
    // Without details the rows fill columns from the top, as many as the
    // width takes; with details one row an object, across.
    setFlow(QListView::TopToBottom);
    // Without details, rows that run past the bottom go on in a further column; with them, the
    // list is one long column.
    setWrapping(!details);
    setResizeMode(QListView::Adjust);
    for (const HolderRow& row : rows) {
        // Made whole before the list takes it: one insertion a row, no
        // change told for each of its parts.
        auto* shown = new QListWidgetItem(ListText(row.name));
        shown->setIcon(ListIcon(ListIconName(row.type)));
        shown->setData(Qt::UserRole, QString::fromStdString(row.name));
        shown->setData(kTypeRole, ListText(row.typeWord));
        if (details) {
            shown->setData(kDescriptionRole, ListText(row.description));
            shown->setData(kUpdatedRole, ListText(row.updated));
        }
        addItem(shown);
        // Shown again, the rows keep the window's selection.
        if (selected(row.name)) shown->setSelected(true);
    }
    // Remembered only after the rows are in place, for the comparison at the next call.
    shownRows_ = std::move(texts);
    setUpdatesEnabled(true);
}

void HolderListView::Copy() {
    if (!window_ || !window_->Pane()) return;
    window_->Pane()->Copy();
    PushClipboardToQt();
}

void HolderListView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        return;
    }
    // Enter opens the selection, as in the list pane.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !selectedItems().isEmpty()) {
        OpenSelection();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// --- keys -------------------------------------------------------------------------------

int VirtualKeyOf(int qtKey) {
    // Zero means that the key has no virtual code, and callers then treat it as text. The main
    // Enter key and the keypad's give the same code.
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
    // Keys and mouse buttons share one set of bits: Shift with the left button held gives
    // kModShift | kModLeftButton.
    unsigned result = 0;
    if (modifiers & Qt::ShiftModifier) result |= kModShift;
    if (modifiers & Qt::ControlModifier) result |= kModCtrl;
    if (modifiers & Qt::AltModifier) result |= kModAlt;
    if (buttons & Qt::LeftButton) result |= kModLeftButton;
    if (buttons & Qt::RightButton) result |= kModRightButton;
    return result;
}
