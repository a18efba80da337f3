// The desktop frame, its windows, menus and status, and its front end.
#include "desktop/desktop_frame.h"

#include <algorithm>

#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include "command/command_processor.h"
#include "command/quit_request.h"
#include "core/objects/nobject.h"
#include "core/objects/view_object.h"
#include "core/text/current_error.h"
#include "desktop/clipboard_bridge.h"
#include "desktop/event_pump.h"
#include "desktop/pane_views.h"
#include "desktop/qt_text.h"
#include "graph/graph.h"
#include "output/table/table.h"
#include "workfile/pages/workbook.h"
#include "ui/kit/base_window.h"
#include "ui/kit/button_bar.h"
#include "ui/kit/nob_window.h"
#include "ui/desktop/drop_target.h"
#include "ui/desktop/ole_data_object.h"
#include "platform/event_queue.h"
#include "ui/lists/holder_window.h"
#include "ui/shell/menu_commands.h"
#include "ui/shell/ostrel_app.h"
#include "ui/shell/ostrel_frame.h"
#include "ui/kit/status_bar.h"
#include "ui/kit/sub_window.h"
#include "ui/kit/window_registry.h"
#include "ui/table/table_pane.h"
#include "ui/text/edit_client.h"
#include "ui/text/text_pane.h"
#include "ui/text/text_window.h"

// --- command strip --------------------------------------------------------------------

CommandStripView::CommandStripView(CommandStripModel* model, QWidget* parent)
    : EditClientView(&model->Client(), parent), model_(model) {
    setObjectName("command-strip");
}

QColor CommandStripView::ActiveMarkColour(bool active) { return active ? QColor(153, 180, 209) : QColor(191, 205, 219); }

int CommandStripView::TextHeight() const { return std::max(1, height() - model_->StripHeight()); }

void CommandStripView::PaintOn(QPainter& painter) const {
    EditClientView::PaintOn(painter);
    const int strip = model_->StripHeight();
    painter.fillRect(0, height() - strip, width(), strip, ActiveMarkColour(model_->StripShowsActive()));
}

void CommandStripView::resizeEvent(QResizeEvent*) {
    model_->Resize(width(), height());
    FitTextArea();
}

// --- frame ------------------------------------------------------------------------------

DesktopFrame::DesktopFrame() {
    setObjectName("ostrel-frame");
    setWindowTitle("Ostrel");
    stripModel_ = std::make_unique<CommandWindowStrip>();
    auto* split = new QSplitter(Qt::Vertical, this);
    strip_ = new CommandStripView(stripModel_.get(), split);
    mdi_ = new QMdiArea(split);
    mdi_->setObjectName("mdi-client");
    split->addWidget(strip_);
    split->addWidget(mdi_);
    split->setStretchFactor(1, 4);
    // The command window is never lower than 30 pixels.
    strip_->setMinimumHeight(30);
    setCentralWidget(split);
    status_ = new QLabel(this);
    status_->setObjectName("status-message");
    statusBar()->addWidget(status_, 1);
    // The fields after the message: the break hint or the path, the
    // database and the workfile (the model's panes 2 to 4).
    for (int index = 2; index < kStatusPaneCount; ++index) {
        auto* field = new QLabel(this);
        field->setObjectName(QString("status-pane-%1").arg(index));
        statusBar()->addPermanentWidget(field);
        fields_.push_back(field);
    }
    ShowStatus("Welcome to Ostrel");
    QObject::connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
        TheFrame().currentWindow = CurrentWindow();
        // A window the user brings up makes its workfile and page current
        // (a command's own windows leave that to the command).
        TBaseWindow* current = TheFrame().currentWindow;
        if (current && current != TheFrame().commandWindow && !DesktopCommandRunning()) {
            current->SwitchToWindowPage();
            ShowStatusFields();
        }
        RebuildMenuBar();
        UpdateActiveMark();
    });
    SetCommandEndedHandler([this] { OnCommandEnded(); });
    // The command window is current until an object window is activated.
    TheFrame().currentWindow = CurrentWindow();
    TheOstrelFrame().OnActivate(isActiveWindow());
    RebuildMenuBar();
    UpdateActiveMark();
    setAcceptDrops(true);
    // Typing goes to the command window first.
    strip_->setFocus();
    resize(1024, 768);
    // The command window starts at its saved height, several lines of
    // history, and keeps it while the frame is resized.
    split->setStretchFactor(0, 0);
    split->setChildrenCollapsible(false);
    const int stripHeight = std::max(30, TheOstrelFrame().commandWindowHeight);
    split->setSizes({stripHeight, std::max(1, split->height() - stripHeight)});
}

DesktopFrame::~DesktopFrame() {
    // Sub-windows that go with the frame activate others: nothing follows.
    QObject::disconnect(mdi_, nullptr, this, nullptr);
    SetCommandEndedHandler(nullptr);
    // The command window goes while the frame's windows are still known.
    strip_->ReleaseModel();
    stripModel_.reset();
}

void DesktopFrame::UpdateActiveMark() {
    if (stripModel_ && stripModel_->UpdateActiveMark()) strip_->update();
}

void DesktopFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    TheOstrelFrame().OnActivate(isActiveWindow());
    UpdateActiveMark();
}

TBaseWindow* DesktopFrame::CurrentWindow() const {
    if (QMdiSubWindow* active = mdi_->activeSubWindow())
        for (const auto& [window, sub] : windows_)
            if (sub == active) return const_cast<TBaseWindow*>(window);
    return TheFrame().commandWindow;
}

QMdiSubWindow* DesktopFrame::SubWindowOf(const TBaseWindow* window) const {
    auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : found->second;
}

QString WindowViewTextOf(TBaseWindow& window) {
    std::string text;
    // A view with no text yet shows nothing; its error belongs to no
    // command.
    const bool pending = ErrorPending();
    if (!WindowViewText(window, &text)) {
        if (!pending) ClearError();
        return QString();
    }
    return ToQt(text);
}

QWidget* DesktopFrame::MakeView(TBaseWindow& window) {
    if (auto* graph = dynamic_cast<Graph*>(window.GetShownObject())) return new GraphPaneView(graph);
    if (window.Pane())
        if (auto* graph = dynamic_cast<Graph*>(window.Pane()->View())) return new GraphPaneView(graph);
    if (window.Pane())
        if (auto* table = dynamic_cast<Table*>(window.Pane()->View())) return new TablePaneView(table);
    if (auto* holder = dynamic_cast<TOHWindow*>(&window)) return new HolderListView(holder);
    // Text and program windows edit their text in the pane's own model.
    if (auto* pane = dynamic_cast<TTextSubWindow*>(window.Pane())) return new EditClientView(&pane->Client());
    auto* text = new QPlainTextEdit;
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed("Monospace");
    fixed.setStyleHint(QFont::TypeWriter);
    text->setFont(fixed);
    text->setPlainText(WindowViewTextOf(window));
    return text;
}

namespace {

// The views of a window's body let go of what they keep of its pane: the
// edit model, the graph's render, and a table model, which leaves its
// selection in the table while that is the one the pane shows and drops it
// untouched once the pane shows another (or none: the table went). A body
// whose window was replaced by another view still goes later, as a posted
// delete, over nothing.
void ReleasePaneViewsOf(QWidget* body, TBaseWindow& window) {
    if (!body) return;
    const viewObject* shown = window.Pane() ? window.Pane()->View() : nullptr;
    for (auto* table : body->findChildren<TablePaneView*>()) {
        TTableSubWindow* model = table->Model();
        if (model && static_cast<const viewObject*>(model->GetTable()) == shown) table->ReleaseModel();
        else table->ForgetModel();
    }
    for (auto* graph : body->findChildren<GraphPaneView*>()) graph->ReleaseModel();
    for (auto* text : body->findChildren<EditClientView*>()) text->ReleaseModel();
}

// Whether a body still shows its pane: a view that let go of its model
// shows nothing until it is made again.
bool ShowsItsPane(QWidget* view) {
    if (auto* table = dynamic_cast<TablePaneView*>(view)) return table->Model() != nullptr;
    if (auto* text = dynamic_cast<EditClientView*>(view)) return text->Client() != nullptr;
    if (auto* graph = dynamic_cast<GraphPaneView*>(view)) return graph->HasModel();
    return view != nullptr;
}

}  // namespace

void DesktopFrame::ReleasePaneViews(TBaseWindow& window) {
    QMdiSubWindow* sub = SubWindowOf(&window);
    if (sub) ReleasePaneViewsOf(sub->widget(), window);
}

void DesktopFrame::ShowWindow(TBaseWindow& window) {
    // The command window is the strip, never a sub-window.
    if (stripModel_ && &window == &stripModel_->Window()) {
        strip_->update();
        return;
    }
    QMdiSubWindow* sub = FillSubWindow(window);
    sub->show();
    mdi_->setActiveSubWindow(sub);
    TheFrame().currentWindow = &window;
    RebuildMenuBar();
    UpdateActiveMark();
}

QMdiSubWindow* DesktopFrame::FillSubWindow(TBaseWindow& window) {
    QMdiSubWindow* sub = SubWindowOf(&window);
    if (!sub) {
        sub = new QMdiSubWindow;
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        windows_[&window] = sub;
        mdi_->addSubWindow(sub);
    }
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The button bar the window built, each control forwarding to it.
    if (!window.BarControls().empty()) {
        auto* bar = new QWidget(body);
        bar->setObjectName("button-bar");
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(2, 1, 2, 1);
        row->setSpacing(1);
        for (const auto& control : window.BarControls()) {
            if (auto* combo = dynamic_cast<BarCombo*>(control.get())) {
                auto* box = new QComboBox(bar);
                for (const std::string& entry : combo->Entries()) box->addItem(ToQt(entry));
                box->setCurrentIndex(combo->Selection());
                QObject::connect(box, QOverload<int>::of(&QComboBox::activated), this, [this, combo, &window](int index) {
                    RunDesktopCommand([combo, index] { combo->OnSelectionChange(index); });
                    RefreshWindow(window);
                });
                row->addWidget(box);
                continue;
            }
            auto* button = new QPushButton(ToQt(control->caption), bar);
            const int id = control->id;
            QObject::connect(button, &QPushButton::clicked, this, [this, id, &window] {
                RunDesktopCommand([id, &window] { RunMenuCommand(&window, id); });
            });
            row->addWidget(button);
        }
        row->addStretch();
        layout->addWidget(bar);
    }
    QWidget* view = MakeView(window);
    view->setObjectName("pane-view");
    layout->addWidget(view, 1);
    if (QWidget* old = sub->widget()) {
        // The old views outlive their pane until they are deleted: they let
        // go of it now (the kit told them when the pane went; a pane the
        // window kept is let go of here).
        ReleasePaneViewsOf(old, window);
        old->deleteLater();
    }
    sub->setWidget(body);
    sub->setWindowTitle(ToQt(window.Caption()));
    const UiRect place = window.Placement();
    if (place.Width() > 0 && place.Height() > 0) sub->resize(place.Width(), place.Height());
    else sub->resize(480, 360);
    return sub;
}

void DesktopFrame::RefreshWindow(TBaseWindow& window) {
    QMdiSubWindow* sub = SubWindowOf(&window);
    if (!sub || !sub->widget()) return;
    sub->setWindowTitle(ToQt(window.Caption()));
    QWidget* view = sub->widget()->findChild<QWidget*>("pane-view");
    // The window took a new pane without showing it (its old one went):
    // the view is made again over the new one.
    if (!ShowsItsPane(view) && window.Pane()) {
        FillSubWindow(window);
        return;
    }
    if (auto* graph = dynamic_cast<GraphPaneView*>(view)) graph->InvalidateGraph();
    else if (auto* list = dynamic_cast<HolderListView*>(view)) list->ShowRows();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(view)) text->setPlainText(WindowViewTextOf(window));
    else if (view) view->update();
}

void DesktopFrame::CloseWindow(TBaseWindow& window) {
    QMdiSubWindow* sub = SubWindowOf(&window);
    if (!sub) return;
    windows_.erase(&window);
    // The window model and its view go after this call: the views let go
    // of them now, and their widgets go later.
    if (QWidget* body = sub->widget()) {
        ReleasePaneViewsOf(body, window);
        for (auto* list : body->findChildren<HolderListView*>()) list->ReleaseModel();
    }
    mdi_->removeSubWindow(sub);
    sub->deleteLater();
    if (TheFrame().currentWindow == &window) TheFrame().currentWindow = CurrentWindow();
    RebuildMenuBar();
    UpdateActiveMark();
}

namespace {

// The Edit menu's Copy.
constexpr int kMenuCopy = 24323;

QString MenuText(const std::string& text) {
    std::string shown = text;
    for (char& c : shown)
        if (c == '\b') c = '\t';
    return ToQt(shown);
}

void AddItems(DesktopFrame& frame, QMenu* menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.popup) {
            AddItems(frame, menu->addMenu(MenuText(item.text)), item.items);
            continue;
        }
        if (item.text.empty()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(MenuText(item.text));
        action->setData(item.id);
        action->setEnabled(!item.grayed);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        const int id = item.id;
        QObject::connect(action, &QAction::triggered, &frame, [&frame, id] { frame.RunMenu(id); });
    }
}

}  // namespace

void DesktopFrame::RebuildMenuBar() {
    TOstrelFrame& model = TheOstrelFrame();
    model.OnInitMenu();
    for (int position = 0; position < 8; ++position) model.OnInitMenuPopup(position + model.MenuOffset());
    QMenuBar* bar = menuBar();
    bar->clear();
    for (const MenuItem& item : model.MenuBar()) {
        QMenu* menu = bar->addMenu(MenuText(item.text));
        AddItems(*this, menu, item.items);
        if (item.text == "&Window") AddWindowList(menu);
    }
}

void DesktopFrame::AddWindowList(QMenu* menu) {
    const QList<QMdiSubWindow*> subs = mdi_->subWindowList(QMdiArea::CreationOrder);
    if (subs.isEmpty()) return;
    menu->addSeparator();
    QMdiSubWindow* active = mdi_->activeSubWindow();
    int number = 0;
    for (QMdiSubWindow* sub : subs) {
        ++number;
        // The first nine are reached by their digit.
        const QString prefix = number <= 9 ? QString("&%1 ").arg(number) : QString("%1 ").arg(number);
        QAction* action = menu->addAction(prefix + sub->windowTitle());
        action->setObjectName("window-list-item");
        action->setCheckable(true);
        action->setChecked(sub == active);
        QPointer<QMdiSubWindow> target(sub);
        QObject::connect(action, &QAction::triggered, this, [this, target] {
            if (!target) return;
            if (target->isMinimized()) target->showNormal();
            mdi_->setActiveSubWindow(target);
        });
    }
}

namespace {

bool IsEditCommand(int id) {
    return (id >= kEditUndo && id <= kEditDelete) || id == kEditFind || id == kEditReplace || id == kEditFindNext;
}

}  // namespace

bool DesktopFrame::RunMenu(int id) {
    TBaseWindow* window = CurrentWindow();
    // Copy in a table or list pane is the view's.
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    if (id == kMenuCopy && sub) {
        if (auto* table = sub->findChild<TablePaneView*>()) return RunDesktopCommand([table] { table->Copy(); });
        if (auto* list = sub->findChild<HolderListView*>()) return RunDesktopCommand([list] { list->Copy(); });
    }
    // The edit commands of a text pane go to its view, which bridges the
    // clipboard and shows the Find and Replace dialogs the model opens.
    if (IsEditCommand(id)) {
        EditClientView* text = window == TheFrame().commandWindow ? strip_ : nullptr;
        if (!text && sub && SubWindowOf(window) == sub) text = sub->findChild<EditClientView*>();
        if (text && text->Client()) return RunDesktopCommand([text, id] { text->RunEditCommand(id); });
    }
    return RunDesktopCommand([window, id] { RunMenuCommand(window, id); });
}

void DesktopFrame::ShowStatus(const std::string& text) {
    status_->setText(ToQt(text));
    ShowStatusFields();
}

void DesktopFrame::ShowStatusFields() {
    const StatusBar& bar = TheStatusBar();
    for (size_t index = 0; index < fields_.size(); ++index)
        fields_[index]->setText(ToQt(bar.Pane(static_cast<int>(index) + 2).text));
}

QString DesktopFrame::StatusText() const { return status_->text(); }

void DesktopFrame::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // Asked while a command runs, the close waits for the command's end:
    // it is neither lost nor carried out under the command.
    if (DesktopCommandRunning() || ModalDepth() > 0) {
        closeHeld_ = true;
        event->ignore();
        return;
    }
    RequestQuit(false);
    OstrelApp& app = TheOstrelApp();
    app.OnIdle(0);
    if (app.QuitPosted()) {
        closing_ = true;
        event->accept();
    } else {
        event->ignore();
    }
}

TBaseWindow* DesktopFrame::OpenWorkfileWindow(workbook* book) {
    if (!book) return nullptr;
    ShowNewWorkfileWindows();
    TBaseWindow* window = TheOpenWorkfiles().FindWindow(book);
    if (window) ShowWindow(*window);
    return window;
}

void DesktopFrame::ShowNewWorkfileWindows() {
    const std::vector<TWFWindow*> made = OpenWindowsOfNewWorkfiles();
    // The current workfile may have changed, and with it the WF field.
    TheStatusBar().Refresh(false);
    ShowStatusFields();
    if (made.empty()) return;
    // A window the last command opened after its workfile stays on top.
    QMdiSubWindow* active = mdi_->activeSubWindow();
    const bool openedByCommand =
        active && std::find(subsAtCommandEnd_.begin(), subsAtCommandEnd_.end(), active) == subsAtCommandEnd_.end();
    for (TWFWindow* window : made) ShowWindow(*window);
    if (openedByCommand) mdi_->setActiveSubWindow(active);
}

QMdiSubWindow* DesktopFrame::ShowGraphWindow(Graph* graph, const std::string& title) {
    auto* sub = new QMdiSubWindow;
    auto* view = new GraphPaneView(graph);
    view->setObjectName("pane-view");
    sub->setWidget(view);
    sub->setWindowTitle(ToQt(title));
    mdi_->addSubWindow(sub);
    sub->resize(480, 360);
    sub->show();
    mdi_->setActiveSubWindow(sub);
    return sub;
}

namespace {

bool IsOpenWorkbook(const workbook* book) {
    for (int index = 0; index < OpenWorkbookCount(); ++index)
        if (OpenWorkbookAt(index) == book) return true;
    return false;
}

}  // namespace

void DesktopFrame::CloseWindowsOfClosedWorkfiles() {
    // Closing a workfile closes its object windows but not the workfile
    // window the desktop opened; left open it would list a workfile that
    // is gone.
    std::vector<TBaseWindow*> orphans;
    for (const auto& [window, sub] : windows_) {
        auto* holder = dynamic_cast<TWFWindow*>(const_cast<TBaseWindow*>(window));
        if (holder && !IsOpenWorkbook(holder->Workbook())) orphans.push_back(holder);
    }
    for (TBaseWindow* window : orphans) window->DestroyAndUnregister();
}

void DesktopFrame::OnCommandEnded() {
    // The command window's model took the line and what the command wrote.
    strip_->update();
    CloseWindowsOfClosedWorkfiles();
    ShowNewWorkfileWindows();
    PushClipboardToQt();
    // Text views of windows the command changed show their data again.
    for (const auto& [window, sub] : windows_) {
        if (!sub || !sub->widget()) continue;
        // A window's caption is complete once its command has ended.
        sub->setWindowTitle(ToQt(const_cast<TBaseWindow*>(window)->Caption()));
        if (qobject_cast<QPlainTextEdit*>(sub->widget()->findChild<QWidget*>("pane-view")))
            RefreshWindow(*const_cast<TBaseWindow*>(window));
        // Lists show what the command added, deleted or renamed.
        if (auto* list = sub->widget()->findChild<HolderListView*>()) list->ShowRows();
    }
    subsAtCommandEnd_.clear();
    for (QMdiSubWindow* sub : mdi_->subWindowList()) subsAtCommandEnd_.push_back(sub);
    // The Window menu lists the windows by their captions of now.
    RebuildMenuBar();
    if (!closeHeld_) return;
    closeHeld_ = false;
    QTimer::singleShot(0, this, [this] { close(); });
}

namespace {

// The local files a drag carries, in its order; other data gives none.
std::vector<std::string> DroppedPaths(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths.push_back(FromQt(url.toLocalFile()));
    return paths;
}

// Answers a drag or a drop: a copy when the drop target took it.
bool AnswerDrop(QDropEvent* event, bool taken) {
    if (!taken) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

}  // namespace

void DesktopFrame::dragEnterEvent(QDragEnterEvent* event) {
    const std::vector<std::string> paths = DroppedPaths(event->mimeData());
    AnswerDrop(event, !paths.empty() && TheDropTarget().DragEnter(OleDataObject(paths)) == kDropEffectCopy);
}

void DesktopFrame::dragMoveEvent(QDragMoveEvent* event) { AnswerDrop(event, TheDropTarget().DragOver() == kDropEffectCopy); }

void DesktopFrame::dragLeaveEvent(QDragLeaveEvent*) { TheDropTarget().DragLeave(); }

void DesktopFrame::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = DroppedPaths(event->mimeData());
    if (!AnswerDrop(event, !paths.empty() && TheDropTarget().Drop(OleDataObject(paths)) == kDropEffectCopy)) return;
    // The commands run once the drop has returned to the source.
    QTimer::singleShot(0, this, [this] { RunDroppedCommands(); });
}

void DesktopFrame::RunDroppedCommands() {
    // A drop taken while nothing may run waits, its commands kept.
    const bool ran = RunDesktopCommand([] {
        // The drop queued its timer: the events before it go their way,
        // and the timer runs the commands.
        platform::Event event;
        while (!PendingDropCommands().empty() && platform::TakeEvent(&event)) platform::DispatchEvent(event);
        // Without a dispatcher the commands still run, never left waiting
        // (a later drop would be refused while they wait).
        if (!PendingDropCommands().empty()) RunPendingDropCommands();
    });
    if (!ran) QTimer::singleShot(100, this, [this] { RunDroppedCommands(); });
}

bool DesktopFrontend::ShowCommandOutput(nobject& object, viewObject* view) {
    return ShowObjectWindow(&object, view, 1) != nullptr;
}

bool DesktopFrontend::CanAsk() { return !TheCommandProcessor().programRunning; }
