// The spool window's tree and continuous view.
#include "desktop/spool_pane_view.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

#include "desktop/command_line.h"
#include "desktop/pane_views.h"
#include "desktop/qt_canvas.h"
#include "desktop/qt_text.h"
#include "ui/kit/event_driver.h"
#include "ui/spool/spool_member_panes.h"
#include "ui/spool/spool_tree.h"
#include "ui/spool/spool_view.h"
#include "ui/spool/spool_window.h"
#include "ui/table/table_pane.h"

namespace {

// A member pane's drawing at its place in the view (client pixels), clipped
// to it; a nested spool paints its own members the same way.
void PaintMembers(QPainter& painter, SpoolSubWin& view);

// Paints one member and its contents by recursion: the painter is shifted so that each pane draws
// from its own (0, 0), and the shifts add up. A member at (10, 20) inside a nested spool at (100,
// 50) lands at (110, 70). A pane of none of the four types below paints nothing.
void PaintMemberPane(QPainter& painter, const SpoolMemberPane& entry) {
    const UiRect& r = entry.rect;
    // Left before save(), so that save and restore stay paired on every path.
    if (!entry.pane || r.Width() <= 0 || r.Height() <= 0) return;
    painter.save();
    // Intersected with the clip already set, not replacing it: a member of a nested spool must not
    // paint outside the nested spool's own rectangle.
    painter.setClipRect(QRect(r.left, r.top, r.Width(), r.Height()), Qt::IntersectClip);
    painter.translate(r.left, r.top);
    QtCanvas canvas(painter);
    if (auto* table = dynamic_cast<TTableSubWindow*>(entry.pane)) {
        table->PaintAll(canvas);
    } else if (auto* text = dynamic_cast<SpoolTextPane*>(entry.pane)) {
        text->Paint(canvas);
    } else if (auto* nested = dynamic_cast<SpoolSubWin*>(entry.pane)) {
        nested->Paint(canvas);
        PaintMembers(painter, *nested);
    } else if (auto* graph = dynamic_cast<SpoolGraphPane*>(entry.pane)) {
        if (graph->Render()) {
            // The QImage below borrows these pixels without copying them, so the picture must stay
            // unchanged until drawImage has returned. Its rows are packed with no padding: a
            // picture 200 pixels wide has 800 bytes to a row.
            const PaneFrame& picture = graph->Picture();
            // The picture's pixels are 0x00RRGGBB rows, Qt's RGB32.
            const QImage image(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width, picture.height,
                               picture.width * 4, QImage::Format_RGB32);
            painter.drawImage(QPoint(0, 0), image);
        }
    }
    painter.restore();
}

// Panes are painted in the order of the list, so a later one covers an earlier one where they
// overlap.
void PaintMembers(QPainter& painter, SpoolSubWin& view) {
    for (const SpoolMemberPane& entry : view.MemberPanes()) PaintMemberPane(painter, entry);
}

Qt::CursorShape CursorOf(int cursor) {
    switch (cursor) {
    case kCursorSpoolHeight: return Qt::SizeVerCursor;
    case kCursorSpoolWidth: return Qt::SizeHorCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

// --- the continuous view ----------------------------------------------------------------

SpoolContentView::SpoolContentView(SpoolWindow* window, QWidget* parent) : QWidget(parent), window_(window) {
    setObjectName("spool-content");
    // Qt does not clear the background for an opaque widget, so PaintOn must cover every pixel
    // itself. Its white fill comes before the test for a view for that reason.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is down, and the sizing cursors would
    // not appear as the pointer passes over an edge.
    setMouseTracking(true);
}

// Asked anew by each handler and never kept, since the window may be released between two events;
// null then makes the handlers do nothing.
SpoolSubWin* SpoolContentView::View() const { return window_ ? window_->View() : nullptr; }

// Shared by paintEvent and PaintModel, so that a picture taken of the view matches what the screen
// shows.
void SpoolContentView::PaintOn(QPainter& painter) const {
    painter.fillRect(rect(), Qt::white);
    SpoolSubWin* view = View();
    if (!view) return;
    // The members first, then the labels, frames and selection around them.
    PaintMembers(painter, *view);
    QtCanvas canvas(painter);
    view->Paint(canvas);
}

QImage SpoolContentView::PaintModel() const {
    // At least one pixel each way: a QImage of zero width or height is null, and a QPainter cannot
    // draw on it.
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    QPainter painter(&image);
    PaintOn(painter);
    return image;
}

void SpoolContentView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintOn(painter);
}

// Brings the widgets in step after a command has run on the model: cursor, menus asked for, tree
// rows, then a repaint. Handlers that can change the model's members end with it; moves and the
// wheel only repaint.
void SpoolContentView::Follow() {
    SpoolSubWin* view = View();
    if (!view) return;
    setCursor(CursorOf(view->Requests().cursor));
    std::vector<ContextMenuRequest> asked;
    // The requests are taken out of the model before any is emitted, so each menu opens once, and
    // a command run from a menu may ask for another without disturbing the loop.
    asked.swap(view->Requests().menus);
    for (const ContextMenuRequest& request : asked) emit menuRequested(request.popup, QPoint(request.x, request.y));
    // SpoolPaneView refills its tree on this signal, before emit returns. That can be done
    // directly here because no signal of the tree itself is under way, unlike in the tree's own
    // handlers.
    emit modelChanged();
    update();
}

void SpoolContentView::keyPressEvent(QKeyEvent* event) {
    SpoolSubWin* view = View();
    const int key = VirtualKeyOf(event->key());
    // A key without a virtual key code goes to QWidget, which leaves it unaccepted so that the
    // parent widget may use it.
    if (!view || !key) return QWidget::keyPressEvent(event);
    const unsigned modifiers = ModifiersOf(event->modifiers());
    // The model is told only whether the key repeats: 1 for the first press, 2 for each automatic
    // repeat however long the key is held.
    const int repeat = event->isAutoRepeat() ? 2 : 1;
    RunDesktopCommand([view, key, modifiers, repeat] { view->KeyDown(key, modifiers, repeat); });
    Follow();
}

void SpoolContentView::mousePressEvent(QMouseEvent* event) {
    SpoolSubWin* view = View();
    if (!view) return;
    const QPoint at = event->position().toPoint();
    const unsigned modifiers = ModifiersOf(event->modifiers(), event->buttons());
    const bool right = event->button() == Qt::RightButton;
    RunDesktopCommand([view, at, modifiers, right] {
        if (right) view->RightButtonDown(at.x(), at.y(), modifiers);
        else view->ButtonDown(at.x(), at.y(), modifiers);
    });
    Follow();
}

void SpoolContentView::mouseReleaseEvent(QMouseEvent* event) {
    SpoolSubWin* view = View();
    if (!view || event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    // At a release Qt's buttons() no longer holds the button let go, so the modifiers describe
    // only what is still down.
    const unsigned modifiers = ModifiersOf(event->modifiers(), event->buttons());
    RunDesktopCommand([view, at, modifiers] { view->ButtonUp(at.x(), at.y(), modifiers); });
    Follow();
}

// Moves go straight to the model, without RunDesktopCommand or Follow: they come in great numbers,
// and Follow would rebuild the tree's rows each time. A repaint is asked for only while a button
// is held, when a drag may be changing the picture.
void SpoolContentView::mouseMoveEvent(QMouseEvent* event) {
    SpoolSubWin* view = View();
    if (!view) return;
    const QPoint at = event->position().toPoint();
    view->MouseMove(at.x(), at.y(), ModifiersOf(event->modifiers(), event->buttons()));
    setCursor(CursorOf(view->Requests().cursor));
    if (event->buttons()) update();
}

// Qt sends this in place of the second press, so for a left double click the model gets
// ButtonDown, ButtonUp, DoubleClick and ButtonUp.
void SpoolContentView::mouseDoubleClickEvent(QMouseEvent* event) {
    SpoolSubWin* view = View();
    if (!view) return;
    const QPoint at = event->position().toPoint();
    const unsigned modifiers = ModifiersOf(event->modifiers(), event->buttons());
    RunDesktopCommand([view, at, modifiers] { view->DoubleClick(at.x(), at.y(), modifiers); });
    Follow();
}

void SpoolContentView::wheelEvent(QWheelEvent* event) {
    SpoolSubWin* view = View();
    if (!view) return;
    // The delta is Qt's, in eighths of a degree: one notch of a common wheel gives 120, positive
    // when turned away from the user.
    view->Wheel(event->angleDelta().y(), ModifiersOf(event->modifiers()));
    update();
}

// --- the window's view --------------------------------------------------------------------

SpoolPaneView::SpoolPaneView(SpoolWindow* window, QWidget* parent) : QWidget(parent), window_(window) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName("spool-tree");
    tree_->setHeaderHidden(true);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt delivers a scroll area's mouse events to its viewport, so a filter on the tree itself
    // would miss the presses and moves that eventFilter needs.
    tree_->viewport()->installEventFilter(this);
    content_ = new SpoolContentView(window, this);
    row->addWidget(tree_);
    // The stretch of 1 gives this view all the width that the tree's fixed width leaves.
    row->addWidget(content_, 1);
    QObject::connect(content_, &SpoolContentView::menuRequested, this,
                     [this](int popup, QPoint at) { emit menuRequested(popup, content_->mapToGlobal(at)); });
    QObject::connect(content_, &SpoolContentView::modelChanged, this, [this] { FillTree(); });
    // A row chosen shows its member; opened or closed, its member is shown
    // or hidden, as the tree pane does it.
    QObject::connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row, int) {
        SpoolSubWin* view = View();
        // Each row carries the address of its TreeItem, which the model owns. The address is good
        // only until the model rebuilds its items, so the rows must be refilled after any command
        // that may do so.
        auto* item = row ? static_cast<TreeItem*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
        if (!view || !view->Tree() || !item || dragging_) return;
        RunDesktopCommand([view, item] { view->Tree()->ClickItem(item); });
        LaterShowModel();
    });
    QObject::connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row, int) {
        SpoolSubWin* view = View();
        auto* item = row ? static_cast<TreeItem*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
        if (!view || !view->Tree() || !item) return;
        RunDesktopCommand([view, item] { view->Tree()->DoubleClickItem(item); });
        LaterShowModel();
    });
    auto expand = [this](QTreeWidgetItem* row, bool open) {
        SpoolSubWin* view = View();
        auto* item = row ? static_cast<TreeItem*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
        // AddRows opens rows through setExpanded, which raises these same signals. Without the
        // filling_ test each fill would send Expand back to the model and queue another fill,
        // without end.
        if (filling_ || !view || !view->Tree() || !item) return;
        RunDesktopCommand([view, item, open] { view->Tree()->Expand(item, open); });
        LaterShowModel();
    };
    QObject::connect(tree_, &QTreeWidget::itemExpanded, this, [expand](QTreeWidgetItem* row) { expand(row, true); });
    QObject::connect(tree_, &QTreeWidget::itemCollapsed, this, [expand](QTreeWidgetItem* row) { expand(row, false); });
    QObject::connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        SpoolSubWin* view = View();
        QTreeWidgetItem* row = tree_->itemAt(at);
        auto* item = row ? static_cast<TreeItem*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
        if (!view || !view->Tree() || !item) return;
        TreeSubWindow* tree = view->Tree();
        tree->RightClickItem(item);
        std::vector<ContextMenuRequest> asked;
        // The tree keeps its own list of requests, apart from the view's list that Follow empties,
        // so it is emptied here.
        asked.swap(tree->Requests().menus);
        content_->update();
        for (const ContextMenuRequest& request : asked) emit menuRequested(request.popup, tree_->viewport()->mapToGlobal(at));
    });
}

SpoolSubWin* SpoolPaneView::View() const { return window_ ? window_->View() : nullptr; }

void SpoolPaneView::LaterShowModel() {
    // The rows are made again once the tree's signal has returned: the
    // model may have rebuilt the items they stand for.
    QMetaObject::invokeMethod(this, [this] { ShowModel(); }, Qt::QueuedConnection);
}

// Cuts all ties to the model: the rows go too, since they hold addresses of its items. A ShowModel
// still queued then finds no view and leaves the tree empty.
void SpoolPaneView::ReleaseModel() {
    window_ = nullptr;
    content_->ReleaseModel();
    filling_ = true;
    tree_->clear();
    filling_ = false;
}

void SpoolPaneView::PlaceModel() {
    SpoolSubWin* view = View();
    if (!view) return;
    // The window's bar is a widget of its own above this view: the view
    // is placed just below where the model keeps its bar.
    view->MoveTo(0, window_->BarHeight(), std::max(1, width()), std::max(1, height()));
    // Done after the move, so that the members are laid out for the new size; PaintMembers reads
    // the resulting rectangles.
    view->PlaceMemberPanes();
    // A width of 0, from the model or for want of a tree, hides the tree widget and leaves the
    // whole row to the content.
    const int treeWidth = view->Tree() ? view->TreeWidth() : 0;
    tree_->setVisible(treeWidth > 0);
    if (treeWidth > 0) tree_->setFixedWidth(treeWidth);
}

bool SpoolPaneView::DropObjects(workfile* page, const std::vector<std::string>& names) {
    SpoolSubWin* view = View();
    if (!view || !page || names.empty()) return false;
    // The result is the one RunDesktopCommand gives. The widgets are refreshed whatever it is, as
    // a command that failed may have changed part of the model.
    const bool ran = RunDesktopCommand([view, page, &names] { view->DropObjects(page, names); });
    ShowModel();
    return ran;
}

// Deletes and remakes the rows, so a handler of the tree's signals must go through LaterShowModel
// instead.
void SpoolPaneView::ShowModel() {
    PlaceModel();
    FillTree();
    content_->update();
}

void SpoolPaneView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceModel();
}

namespace {

// Adds the items depth first, each row followed by its children. The selected row is written only
// when met, so the caller must start it at null.
void AddRows(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<std::unique_ptr<TreeItem>>& items,
             const TreeItem* selected, QTreeWidgetItem** selectedRow) {
    for (const auto& item : items) {
        auto* row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        row->setText(0, ToQt(item->text));
        // Stored as a plain void pointer, so readers must ask for void* and then cast to TreeItem.
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(item.get())));
        if (item.get() == selected) *selectedRow = row;
        AddRows(row, tree, item->children, selected, selectedRow);
        // Opening acts through the tree widget, so the row must already belong to it; both
        // constructors above see to that.
        row->setExpanded(item->expanded);
    }
}

// Compares addresses, not texts, so two members with the same name are told apart.
QTreeWidgetItem* FindRow(QTreeWidgetItem* row, const TreeItem* item) {
    if (row->data(0, Qt::UserRole).value<void*>() == item) return row;
    for (int i = 0; i < row->childCount(); ++i)
        if (QTreeWidgetItem* found = FindRow(row->child(i), item)) return found;
    return nullptr;
}

}  // namespace

// Rebuilds every row from the model. Any QTreeWidgetItem pointer obtained before the call is dead
// after it.
void SpoolPaneView::FillTree() {
    SpoolSubWin* view = View();
    filling_ = true;
    tree_->clear();
    if (view && view->Tree()) {
        SpoolTreeCtrl& control = view->Tree()->Control();
        QTreeWidgetItem* selected = nullptr;
        AddRows(nullptr, tree_, control.Roots(), control.Selected(), &selected);
        // This raises no itemClicked, so showing the selection does not run ClickItem on the
        // model.
        if (selected) tree_->setCurrentItem(selected);
    }
    filling_ = false;
}

QTreeWidgetItem* SpoolPaneView::RowOf(const TreeItem* item) const {
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* found = FindRow(tree_->topLevelItem(i), item)) return found;
    return nullptr;
}

// Plays a whole drag on the model as one command. The target may be null, for a drop on no row.
// The result says whether the drag could begin, not whether the member moved.
bool SpoolPaneView::DragRow(QTreeWidgetItem* from, QTreeWidgetItem* onto, bool lowerHalf) {
    SpoolSubWin* view = View();
    auto* source = from ? static_cast<TreeItem*>(from->data(0, Qt::UserRole).value<void*>()) : nullptr;
    auto* target = onto ? static_cast<TreeItem*>(onto->data(0, Qt::UserRole).value<void*>()) : nullptr;
    if (!view || !view->Tree() || !source) return false;
    TreeSubWindow* tree = view->Tree();
    bool begun = false;
    RunDesktopCommand([&] {
        begun = tree->BeginDrag(source);
        if (!begun) return;
        tree->DragOver(target, lowerHalf);
        tree->Drop();
    });
    // The drop rebuilt the tree's items: the rows follow them.
    ShowModel();
    return begun;
}

// Follows a drag in three steps: a press notes the row and place, a move far enough turns it into
// a drag, and the release drops. The press is passed on, so the tree still handles it as usual.
bool SpoolPaneView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != tree_->viewport()) return QWidget::eventFilter(watched, event);
    // Dragging a row to another place in the tree moves its member there.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            pressed_ = tree_->itemAt(mouse->position().toPoint());
            pressAt_ = mouse->position().toPoint();
            dragging_ = false;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The distance is the sum of both directions: with a drag distance of 10, a move of 6
        // across and 5 down starts a drag. Once started, it stays a drag even if the pointer comes
        // back.
        if (pressed_ && (mouse->buttons() & Qt::LeftButton) &&
            (mouse->position().toPoint() - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
            dragging_ = true;
            tree_->viewport()->setCursor(Qt::DragMoveCursor);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (dragging_ && mouse->button() == Qt::LeftButton) {
            const QPoint at = mouse->position().toPoint();
            QTreeWidgetItem* onto = tree_->itemAt(at);
            const QRect place = onto ? tree_->visualItemRect(onto) : QRect();
            // The row is copied and the drag state cleared first, since DragRow refills the tree
            // and deletes the row that pressed_ points to.
            QTreeWidgetItem* from = pressed_;
            pressed_ = nullptr;
            dragging_ = false;
            tree_->viewport()->unsetCursor();
            // A row dropped on itself does nothing. For a row 20 pixels high with its top at 40,
            // the centre is 49: a release at 48 is in the upper half, one at 49 in the lower.
            if (onto != from) DragRow(from, onto, onto && at.y() >= place.center().y());
            // The release is kept from the tree, which would otherwise report a click on the row
            // at the end of a drag.
            return true;
        }
        pressed_ = nullptr;
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}
