// The desktop frame, its windows, menus and status, and its front end.
#include "desktop/desktop_frame.h"

#include <algorithm>

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QVBoxLayout>

#include "command/command_processor.h"
#include "command/program/program_executor.h"
#include "command/quit_request.h"
#include "core/objects/nobject.h"
#include "core/objects/view_object.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "desktop/clipboard_bridge.h"
#include "desktop/event_pump.h"
#include "desktop/object_menus.h"
#include "desktop/help_key.h"
#include "desktop/help_viewer.h"
#include "desktop/pane_views.h"
#include "desktop/qt_text.h"
#include "desktop/spool_pane_view.h"
#include "graph/graph.h"
#include "output/table/table.h"
#include "workfile/pages/workbook.h"
#include "ui/database/database_window.h"
#include "ui/kit/base_window.h"
#include "ui/kit/button_bar.h"
#include "ui/kit/nob_window.h"
#include "ui/integration/drop_target.h"
#include "ui/integration/ole_data_object.h"
#include "platform/clipboard.h"
#include "platform/event_queue.h"
#include "ui/lists/holder_window.h"
#include "ui/lists/workfile_window_sub.h"
#include "ui/shell/menu_commands.h"
#include "ui/shell/ostrel_app.h"
#include "ui/shell/ostrel_frame.h"
#include "ui/spool/spool_window.h"
#include "ui/kit/shell_frame.h"
#include "ui/kit/status_bar.h"
#include "ui/kit/sub_window.h"
#include "ui/kit/window_registry.h"
#include "ui/table/table_pane.h"
#include "ui/table/table_section.h"
#include "ui/text/edit_client.h"
#include "ui/text/text_pane.h"
#include "ui/text/text_window.h"

namespace {

// The Edit menu's Copy.
constexpr int kMenuCopy = 24323;

bool IsEditCommand(int id) {
    return (id >= kEditUndo && id <= kEditDelete) || id == kEditFind || id == kEditReplace || id == kEditFindNext;
}

}  // namespace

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
        // A double click on a field runs its command (the model's panes
        // are laid out by the bar, so the field says which pane it is).
        field->installEventFilter(this);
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
            // The window's own part of taking the focus (a database window
            // becomes the default database).
            current->OnFocus();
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
    // Ctrl+F4 closes the active object window as its close box does.
    auto* closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), this);
    QObject::connect(closeKey, &QShortcut::activated, this, [this] {
        if (TBaseWindow* window = WindowOfSubWindow(mdi_->activeSubWindow())) CloseWindowByUser(*window);
    });
    // Typing goes to the command window first.
    strip_->setFocus();
    // The command window starts at its saved height, several lines of
    // history, and keeps it while the frame is resized.
    split->setStretchFactor(0, 0);
    split->setChildrenCollapsible(false);
    const int stripHeight = std::max(30, TheOstrelFrame().commandWindowHeight);
    split->setSizes({stripHeight, std::max(1, split->height() - stripHeight)});
    FitToScreen();
    // New windows are placed inside the MDI area as it is now.
    mdi_->installEventFilter(this);
    SyncFrameClientArea();
    // F1 anywhere in the program: its windows, dialogs and the help itself.
    QCoreApplication::instance()->installEventFilter(new HelpKeyFilter(*this));
}

void DesktopFrame::FitToScreen() {
    // Nine tenths of the screen's free area, centred on it.
    QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown) {
        resize(1024, 768);
        return;
    }
    const QRect free = shown->availableGeometry();
    const QSize size(free.width() * 9 / 10, free.height() * 9 / 10);
    resize(size);
    move(free.center() - QPoint(size.width() / 2, size.height() / 2));
}

void DesktopFrame::SyncFrameClientArea() {
    // The model places new windows in the frame's client area below the
    // command window: here that is the MDI area, the strip above it.
    ShellFrame& frame = TheFrame();
    const QSize area = mdi_->viewport() ? mdi_->viewport()->size() : mdi_->size();
    frame.clientWidth = area.width();
    frame.clientHeight = area.height();
    frame.reservedTop = 0;
}

bool DesktopFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mdi_ && event->type() == QEvent::Resize) SyncFrameClientArea();
    if (event->type() == QEvent::Close && !closing_)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(watched); sub && WindowOfSubWindow(sub)) {
            // The sub-window stays until its window closes: the window's
            // close asks what it asks and, when it closes, takes the
            // sub-window with it. It runs once the close event is over.
            event->ignore();
            QTimer::singleShot(0, this, [this, target = QPointer<QMdiSubWindow>(sub)] {
                if (target)
                    if (TBaseWindow* window = WindowOfSubWindow(target)) CloseWindowByUser(*window);
            });
            return true;
        }
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        for (size_t index = 0; index < fields_.size(); ++index)
            if (watched == fields_[index]) {
                const int pane = static_cast<int>(index) + 2;
                RunDesktopCommand([pane] { TheStatusBar().RunPaneCommand(pane); });
                return true;
            }
    return QMainWindow::eventFilter(watched, event);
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

TBaseWindow* DesktopFrame::WindowOfSubWindow(const QMdiSubWindow* sub) const {
    for (const auto& [window, shown] : windows_)
        if (shown == sub) return const_cast<TBaseWindow*>(window);
    return nullptr;
}

bool DesktopFrame::CloseWindowByUser(TBaseWindow& window) {
    return RunDesktopCommand([&window] {
        TheStatusBar().Refresh(false);
        window.Close();
    });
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
    // A database window's summary and alias map are texts in its pane.
    if (auto* pane = dynamic_cast<TTextSubWindow*>(window.Pane()); pane && dynamic_cast<TOHWindow*>(&window))
        return new EditClientView(&pane->Client());
    if (auto* holder = dynamic_cast<TOHWindow*>(&window)) return new HolderListView(holder);
    // A spool shows in its continuous view with the tree beside it; its
    // other views (a member frozen, its text) show plainly.
    if (auto* spool = dynamic_cast<SpoolWindow*>(&window); spool && spool->View()) {
        auto* view = new SpoolPaneView(spool);
        QObject::connect(view, &SpoolPaneView::menuRequested, this, [this, spool](int popup, QPoint at) {
            if (popup >= 0 && popup < kViewEqPopupCount) ShowObjectMenu(*spool, ViewEqPopup(popup).items, at);
        });
        return view;
    }
    // Text and program windows edit their text in the pane's own model; an
    // item of its right-button menu that is no edit (a program's Run) is
    // the window's.
    if (auto* pane = dynamic_cast<TTextSubWindow*>(window.Pane())) {
        auto* view = new EditClientView(&pane->Client());
        view->SetWindowCommand([&window](int id) { RunDesktopCommand([id, &window] { RunWindowCommand(window, id); }); });
        return view;
    }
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
    for (auto* spool : body->findChildren<SpoolPaneView*>()) spool->ReleaseModel();
}

// Whether a body still shows its pane: a view that let go of its model
// shows nothing until it is made again.
bool ShowsItsPane(QWidget* view) {
    if (auto* table = dynamic_cast<TablePaneView*>(view)) return table->Model() != nullptr;
    if (auto* text = dynamic_cast<EditClientView*>(view)) return text->Client() != nullptr;
    if (auto* graph = dynamic_cast<GraphPaneView*>(view)) return graph->HasModel();
    if (auto* spool = dynamic_cast<SpoolPaneView*>(view)) return spool->HasModel();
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

namespace {

// The ids of the window's bar controls in order ("" without a bar).
QString BarSignature(TBaseWindow& window) {
    QString signature;
    // The controls themselves, not only their ids: the views' buttons call
    // the controls they were made from.
    for (const auto& control : window.BarControls())
        signature += QString("%1@%2 ").arg(control->id).arg(reinterpret_cast<quintptr>(control.get()));
    return signature;
}

}  // namespace

QWidget* DesktopFrame::MakeButtonBar(TBaseWindow& window) {
    // The button bar the window built, each control forwarding to it.
    if (window.BarControls().empty()) return nullptr;
    auto* bar = new QWidget;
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
        button->setObjectName(QString("bar-button-%1").arg(control->id));
        // As wide as the bar laid it out, and never narrower than its
        // caption in the font it is drawn with, with the style's own margins.
        const int textWidth = std::max(button->fontMetrics().horizontalAdvance(button->text()) + 10,
                                       button->sizeHint().width());
        button->setFixedWidth(std::max(control->rect.Width(), textWidth));
        button->setEnabled(control->enabled);
        const int id = control->id;
        QObject::connect(button, &QPushButton::clicked, this, [this, id, &window, button] {
            // The View, Proc and Object buttons drop their menu down
            // under the button.
            if (const std::optional<ObjectMenu> which = ButtonMenu(id)) {
                ShowObjectMenu(window, ObjectMenuItems(window, *which), button->mapToGlobal(QPoint(0, button->height())));
                return;
            }
            // The button is the window's: it acts on this window, made
            // current first as a click into it makes it.
            if (QMdiSubWindow* sub = SubWindowOf(&window); sub && mdi_->activeSubWindow() != sub)
                mdi_->setActiveSubWindow(sub);
            TheFrame().currentWindow = &window;
            SyncTableSelection(window);
            // Copy and the edit commands go through the view, which bridges
            // the clipboard and shows Find and Replace, as the menu's do.
            if (id == kMenuCopy || IsEditCommand(id)) {
                RunMenuIn(&window, SubWindowOf(&window), id);
                return;
            }
            RunDesktopCommand([id, &window] { RunWindowCommand(window, id); });
        });
        row->addWidget(button);
    }
    row->addStretch();
    // The controls it was made from: a bar the window builds again (a view
    // with a bar of its own) is made again.
    bar->setProperty("bar-controls", QVariant::fromValue(BarSignature(window)));
    return bar;
}

void DesktopFrame::SyncButtonBar(TBaseWindow& window) {
    QMdiSubWindow* sub = SubWindowOf(&window);
    QWidget* body = sub ? sub->widget() : nullptr;
    auto* layout = body ? qobject_cast<QVBoxLayout*>(body->layout()) : nullptr;
    if (!layout) return;
    QWidget* old = body->findChild<QWidget*>("button-bar", Qt::FindDirectChildrenOnly);
    const QString now = BarSignature(window);
    if (old ? old->property("bar-controls").toString() == now : now.isEmpty()) return;
    if (old) {
        layout->removeWidget(old);
        old->hide();
        Retire(old);
    }
    if (QWidget* bar = MakeButtonBar(window)) {
        bar->setParent(body);
        layout->insertWidget(0, bar);
        bar->show();
        // A window narrower than its new bar widens, as far as the area
        // lets it, so that no button is cut.
        const int frameWidth = sub->width() - body->width();
        const int wanted = bar->sizeHint().width() + frameWidth;
        const int room = mdi_->viewport()->width() - sub->x();
        if (sub->width() < wanted) sub->resize(std::max(sub->width(), std::min(wanted, room)), sub->height());
    }
}

void DesktopFrame::ShowPageTabs(QTabBar* tabs, TWFWindowSub& pane) {
    QSignalBlocker quiet(tabs);
    while (tabs->count() > 0) tabs->removeTab(0);
    TWFTabControlBar& model = pane.TabBar();
    for (int index = 0; index < model.TabCount(); ++index) {
        tabs->addTab(ToQt(model.TabLabel(index)));
        if (model.IsCurrentTab(index)) tabs->setCurrentIndex(index);
    }
}

void DesktopFrame::ChoosePageTab(TBaseWindow& window, QTabBar* tabs, int index, bool right) {
    auto* pane = dynamic_cast<TWFWindowSub*>(window.Pane());
    auto* holder = dynamic_cast<TWFWindow*>(&window);
    workbook* book = holder ? holder->Workbook() : nullptr;
    if (!pane || !book || index < 0) return;
    const QPoint at = tabs->mapToGlobal(tabs->tabRect(index).bottomLeft());
    // A page's tab makes it current as PAGESELECT does; "New Page" asks
    // how the page is made, and the right button on a page its menu.
    if (index < book->PageCount()) {
        const std::string name = book->PageAt(index)->GetNameChars();
        if (book->PageAt(index) != book->ActivePage())
            RunDesktopCommand([name] { ExecuteCommandWindowLine(vstring(("pageselect " + name).c_str())); });
        if (right) ShowObjectMenu(window, ViewEqPopup(kPageMenuPopup).items, at);
    } else {
        ShowObjectMenu(window, ViewEqPopup(kNewPagePopup).items, at);
    }
    // The page shown changed: the list, its header and the tabs follow.
    if (QMdiSubWindow* sub = SubWindowOf(&window))
        if (auto* list = sub->findChild<HolderListView*>()) list->ShowRows();
    ShowPageTabs(tabs, *pane);
    ShowStatusFields();
}

QMdiSubWindow* DesktopFrame::FillSubWindow(TBaseWindow& window) {
    QMdiSubWindow* sub = SubWindowOf(&window);
    const bool fresh = !sub;
    if (!sub) {
        sub = new QMdiSubWindow;
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        // The close box and Ctrl+F4 close the window as Window > Close does.
        sub->installEventFilter(this);
        windows_[&window] = sub;
        mdi_->addSubWindow(sub);
    }
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (QWidget* bar = MakeButtonBar(window)) {
        bar->setParent(body);
        layout->addWidget(bar);
    }
    QWidget* view = MakeView(window);
    view->setObjectName("pane-view");
    // The right button shows the menu the pane asks for, or the window's.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, this,
                     [this, &window, view](const QPoint& at) { ShowPaneContextMenu(window, view, at); });
    layout->addWidget(view, 1);
    if (auto* list = dynamic_cast<HolderListView*>(view)) {
        QObject::connect(list, &HolderListView::menuRequested, this, [this, &window](int popup, QPoint at) {
            Menu items = WorkfileContextMenu(popup);
            if (items.empty() && popup >= 0 && popup < kViewEqPopupCount) items = ViewEqPopup(popup).items;
            ShowObjectMenu(window, items, at);
        });
        // A workfile's pages as tabs under its list.
        if (auto* pane = dynamic_cast<TWFWindowSub*>(window.Pane())) {
            auto* tabs = new QTabBar(body);
            tabs->setObjectName("page-tabs");
            tabs->setShape(QTabBar::RoundedSouth);
            tabs->setExpanding(false);
            tabs->setDrawBase(false);
            ShowPageTabs(tabs, *pane);
            QObject::connect(tabs, &QTabBar::tabBarClicked, this,
                             [this, &window, tabs](int index) { ChoosePageTab(window, tabs, index, false); });
            tabs->setContextMenuPolicy(Qt::CustomContextMenu);
            QObject::connect(tabs, &QWidget::customContextMenuRequested, this, [this, &window, tabs](const QPoint& at) {
                ChoosePageTab(window, tabs, tabs->tabAt(at), true);
            });
            layout->addWidget(tabs);
        }
    }
    if (QWidget* old = sub->widget()) {
        // The old views outlive their pane until they are deleted: they let
        // go of it now (the kit told them when the pane went; a pane the
        // window kept is let go of here).
        ReleasePaneViewsOf(old, window);
        old->hide();
        Retire(old);
    }
    sub->setWidget(body);
    sub->setWindowTitle(ToQt(window.Caption()));
    const UiRect place = window.Placement();
    QSize size = place.Width() > 0 && place.Height() > 0 ? QSize(place.Width(), place.Height()) : QSize(480, 360);
    // Another view of a window shown already keeps the size it has on the
    // screen (widened for its bar when it opened, or sized by the user).
    if (!fresh) size = sub->size();
    if (fresh) {
        // Wide enough for its bar and its list's header lines, whole.
        int wanted = body->sizeHint().width();
        if (auto* list = dynamic_cast<HolderListView*>(view)) wanted = std::max(wanted, list->WholeHeaderWidth());
        size.setWidth(std::max(size.width(), wanted + 2 * sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth)));
        // A new window goes where the cascade put it, kept inside the area
        // the user sees: the area as laid out now, after any pending change
        // of the command strip's height.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        SyncFrameClientArea();
        const QSize area = mdi_->viewport()->size();
        size = size.boundedTo(area).expandedTo(QSize(120, 80));
        const int x = std::clamp(place.left, 0, std::max(0, area.width() - size.width()));
        const int y = std::clamp(place.top, 0, std::max(0, area.height() - size.height()));
        sub->move(x, y);
    }
    if (fresh) {
        sub->resize(size);
    } else {
        // A view that changes inside a window keeps the window's size (the
        // user's too); it only widens, as far as the area lets it, so that
        // no button of a new bar is cut.
        const int frameWidth = 2 * sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        QWidget* bar = body->findChild<QWidget*>("button-bar", Qt::FindDirectChildrenOnly);
        const int wanted = (bar ? bar->sizeHint().width() : 0) + frameWidth;
        const int room = mdi_->viewport()->width() - sub->x();
        if (sub->width() < wanted) sub->resize(std::max(sub->width(), std::min(wanted, room)), sub->height());
    }
    if (fresh) {
        // Its contents may hold the window a little larger than asked:
        // placed again by the size it took.
        const QSize area = mdi_->viewport()->size();
        const int x = std::clamp(sub->x(), 0, std::max(0, area.width() - sub->width()));
        const int y = std::clamp(sub->y(), 0, std::max(0, area.height() - sub->height()));
        if (x != sub->x() || y != sub->y()) sub->move(x, y);
    }
    return sub;
}

void DesktopFrame::RefreshWindow(TBaseWindow& window) {
    QMdiSubWindow* sub = SubWindowOf(&window);
    if (!sub || !sub->widget()) return;
    sub->setWindowTitle(ToQt(window.Caption()));
    SyncButtonBar(window);
    QWidget* view = sub->widget()->findChild<QWidget*>("pane-view");
    // The window took a new pane without showing it (its old one went):
    // the view is made again over the new one.
    if (!ShowsItsPane(view) && window.Pane()) {
        FillSubWindow(window);
        return;
    }
    if (auto* graph = dynamic_cast<GraphPaneView*>(view)) graph->InvalidateGraph();
    else if (auto* list = dynamic_cast<HolderListView*>(view)) list->ShowRows();
    else if (auto* spool = dynamic_cast<SpoolPaneView*>(view)) spool->ShowModel();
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
    sub->hide();
    Retire(sub);
    if (TheFrame().currentWindow == &window) TheFrame().currentWindow = CurrentWindow();
    RebuildMenuBar();
    UpdateActiveMark();
}

namespace {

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
    // Never under the user's open menu.
    for (const QPointer<QMenu>& menu : barMenus_)
        if (menu && menu->isVisible()) {
            barRebuildPending_ = true;
            return;
        }
    barRebuildPending_ = false;
    TOstrelFrame& model = TheOstrelFrame();
    model.OnInitMenu();
    for (int position = 0; position < 8; ++position) model.OnInitMenuPopup(position + model.MenuOffset());
    QMenuBar* bar = menuBar();
    // The bar's menus are the bar's children, which clear() leaves behind:
    // each rebuild lets the old ones go. One may be on the stack (its item
    // ran the command that switched windows), so they go once the events
    // come round again after the command, never at once.
    for (const QPointer<QMenu>& old : barMenus_)
        if (old) {
            old->hide();
            Retire(old);
        }
    barMenus_.clear();
    bar->clear();
    for (const MenuItem& item : model.MenuBar()) {
        QMenu* menu = bar->addMenu(MenuText(item.text));
        barMenus_.push_back(menu);
        // A switch of windows under an open menu leaves it as it is until
        // it closes; then the bar follows the current window.
        QObject::connect(menu, &QMenu::aboutToHide, this, [this] {
            if (barRebuildPending_) QTimer::singleShot(0, this, [this] { RebuildMenuBar(); });
        });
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

void DesktopFrame::SyncTableSelection(TBaseWindow& window) {
    // The view draws and selects through a pane model of its own; the
    // window's commands (Table Options, the title, sorting) read the
    // window's pane, which is told the block the user selected.
    QMdiSubWindow* sub = SubWindowOf(&window);
    auto* view = sub ? sub->findChild<TablePaneView*>() : nullptr;
    auto* pane = dynamic_cast<TTableSubWindow*>(window.Pane());
    if (!view || !view->Model() || !pane || pane == view->Model()) return;
    if (pane->GetTable() != view->Model()->GetTable() || !pane->CellSection() || !view->Model()->CellSection()) return;
    const int* block = view->Model()->CellSection()->Selection();
    if (block[0] < 0 || block[1] < 0) return;
    pane->CellSection()->SetSelectionBlock(block[0], block[1], block[2], block[3]);
}

bool DesktopFrame::RunMenu(int id) { return RunMenuIn(CurrentWindow(), mdi_->activeSubWindow(), id); }

bool DesktopFrame::RunMenuIn(TBaseWindow* window, QMdiSubWindow* sub, int id) {
    if (window) SyncTableSelection(*window);
    // Copy in a table or list pane is the view's.
    if (id == kMenuCopy && sub) {
        if (auto* graph = sub->findChild<GraphPaneView*>(); graph && graph->HasModel())
            return RunDesktopCommand([graph] {
                // The copy's own dialog may be cancelled: only a picture the
                // store took goes across.
                const bool had = platform::ClipboardHasFormat(platform::ClipboardFormat::kEnhancedMetafile) ||
                                 platform::ClipboardHasFormat(platform::ClipboardFormat::kMetafilePicture);
                if (had) platform::EmptyClipboard();
                graph->Pane().CopyGraph();
                const bool copied = platform::ClipboardHasFormat(platform::ClipboardFormat::kEnhancedMetafile) ||
                                    platform::ClipboardHasFormat(platform::ClipboardFormat::kMetafilePicture);
                if (!copied || ErrorPending()) return;
                QImage picture = graph->ShownImage();
                if (picture.isNull()) picture = graph->grab().toImage();
                PushGraphPictureToQt(picture);
            });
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
    // Remove selected works on the object selected in the graph's pane.
    if (id == kGraphRemoveSelectedCommand && sub && SubWindowOf(window) == sub)
        if (auto* graph = sub->findChild<GraphPaneView*>(); graph && graph->HasModel()) {
            const bool ran = RunDesktopCommand([graph] { graph->Pane().RemoveSelected(); });
            graph->InvalidateGraph();
            return ran;
        }
    if (IsWorkfileItem(id) && window) {
        const bool ran = RunDesktopCommand([window, id] { RunWorkfileItem(*window, id); });
        // Selecting and the filter change what the list shows.
        if (QMdiSubWindow* shown = SubWindowOf(window))
            if (auto* list = shown->findChild<HolderListView*>()) list->ShowRows();
        return ran;
    }
    return RunDesktopCommand([window, id] { RunMenuCommand(window, id); });
}

std::optional<ObjectMenu> DesktopFrame::ButtonMenu(int id) {
    switch (id) {
    case 471: return ObjectMenu::kView;
    case 1236: return ObjectMenu::kProc;
    case 274: return ObjectMenu::kObject;
    default: return std::nullopt;
    }
}

QMenu* DesktopFrame::ShowObjectMenu(TBaseWindow& window, const Menu& items, const QPoint& at) {
    if (items.empty()) return nullptr;
    // The menu's items are the window's: it is made current first.
    if (QMdiSubWindow* sub = SubWindowOf(&window); sub && mdi_->activeSubWindow() != sub) mdi_->setActiveSubWindow(sub);
    // The last menu goes now, never when it closes: its item's command may
    // pump events while the menu's own click is still being delivered.
    if (shownMenu_) {
        shownMenu_->close();
        Retire(shownMenu_);
    }
    auto* menu = new QMenu(this);
    menu->setObjectName("object-menu");
    AddItems(*this, menu, items);
    shownMenu_ = menu;
    menu->popup(at);
    return menu;
}

void DesktopFrame::ShowPaneContextMenu(TBaseWindow& window, QWidget* view, const QPoint& at) {
    // The pane saw the press already and asked for its popup; a popup with
    // no items of its own gives the window's menu.
    Menu items;
    std::vector<ContextMenuRequest>* asked = nullptr;
    if (auto* table = dynamic_cast<TablePaneView*>(view); table && table->Model()) asked = &table->Model()->Requests().menus;
    if (asked) {
        for (const ContextMenuRequest& request : *asked)
            if (request.popup >= 0 && request.popup < kViewEqPopupCount && !ViewEqPopup(request.popup).items.empty())
                items = ViewEqPopup(request.popup).items;
        asked->clear();
    }
    // A graph: the menu of what the point selects.
    if (auto* graph = dynamic_cast<GraphPaneView*>(view)) {
        const int popup = graph->ContextMenuAt(at);
        if (popup >= 0 && popup < kViewEqPopupCount) items = ViewEqPopup(popup).items;
    }
    // The object list: the sub-menu of what is selected.
    if (auto* list = dynamic_cast<HolderListView*>(view)) {
        (void)list;
        if (auto* pane = dynamic_cast<TWFWindowSub*>(window.Pane()))
            items = WorkfileContextMenu(pane->ContextMenuOfSelection());
        // A database's rows: the menu of rows selected, or of the database.
        else if (auto* database = dynamic_cast<TDBWindow*>(&window))
            items = ViewEqPopup(database->ContextMenuNumber()).items;
    }
    if (items.empty()) items = ObjectContextMenu(window);
    ShowObjectMenu(window, items, view->mapToGlobal(at));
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

void DesktopFrame::ShowHelpPage(const std::string& folder, const std::string& page) {
    // A window of its own over the frame, which takes it down with itself.
    if (!help_) help_ = new HelpViewer(this);
    help_->ShowPage(ToQt(folder), ToQt(page));
}

void DesktopFrame::ShowHelpFor(QWidget* window) {
    const QDir folder(ToQt(GetProgramSettings().HelpDirectory().c_str()));
    QString page;
    QString query;
    if (window && window == help_) {
        // F1 in the help is the help's own contents.
        page = "index.html";
    } else if (window && window != this && window->property("ostrel-dialog").isValid()) {
        page = HelpPageOfDialog(window->property("ostrel-dialog").toString());
        query = window->windowTitle();
        if (page.startsWith('?')) {
            query = page.mid(1);
            page.clear();
        }
    } else {
        TBaseWindow* current = CurrentWindow();
        if (current && current != TheFrame().commandWindow) {
            switch (current->Kind()) {
                case kWindowWorkfile: page = "reference/objects/workfile.html"; break;
                case kWindowDatabase: page = "reference/objects/database.html"; break;
                case kWindowProgram: page = "reference/objects/program.html"; break;
                default:
                    if (nobject* object = current->GetObject())
                        page = HelpPageOfObjectType(ToQt(object->GetTypeName().c_str()));
                    else if (GraphShownIn(current))
                        page = "reference/objects/graph.html";
                    if (!page.isEmpty()) query = page.section('/', -1).section('.', 0, 0);
            }
        }
    }
    if (!page.isEmpty() && QFileInfo(folder.filePath(page)).isFile()) {
        ShowHelpTopic(page.toUtf8().constData());
        return;
    }
    // Without a page of its own, the best page about its name.
    ShowHelpTopic("index.html");
    if (help_ && !query.isEmpty()) {
        help_->Search(query);
        if (!help_->Hits().empty()) help_->OpenHit(0);
    }
}

void DesktopFrame::ShowHelpFile(const std::string& path) {
    if (!help_) help_ = new HelpViewer(this);
    help_->ShowFile(ToQt(path));
}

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

void DesktopFrame::ShowNewDatabaseWindows() {
    // DBOPEN and DBCREATE make the database's window without telling a
    // front end: each one not shown yet shows now, on top.
    std::vector<TDBWindow*> made;
    for (int index = 0; index < OpenWindowCount(); ++index)
        if (auto* window = dynamic_cast<TDBWindow*>(OpenWindowAt(index)); window && !SubWindowOf(window))
            made.push_back(window);
    for (TDBWindow* window : made) ShowWindow(*window);
}

void DesktopFrame::ShowNewWorkfileWindows() {
    ShowNewDatabaseWindows();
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
    // No window model stands behind it: closed, it goes.
    sub->setAttribute(Qt::WA_DeleteOnClose);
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

void DesktopFrame::Retire(QObject* old) {
    if (!old) return;
    if (DesktopCommandRunning()) retired_.emplace_back(old);
    else old->deleteLater();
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
        // A window's caption is complete once its command has ended, and
        // its bar is built once its first view shows.
        sub->setWindowTitle(ToQt(const_cast<TBaseWindow*>(window)->Caption()));
        SyncButtonBar(*const_cast<TBaseWindow*>(window));
        // So do views whose pane went (a database's summary replaced by
        // its list).
        QWidget* view = sub->widget()->findChild<QWidget*>("pane-view");
        if (qobject_cast<QPlainTextEdit*>(view) || (view && !ShowsItsPane(view)))
            RefreshWindow(*const_cast<TBaseWindow*>(window));
        // Lists show what the command added, deleted or renamed, and a
        // workfile's tabs its pages.
        if (auto* list = sub->widget()->findChild<HolderListView*>()) list->ShowRows();
        // A spool's commands change its members, their order and the tree.
        if (auto* spool = sub->widget()->findChild<SpoolPaneView*>()) spool->ShowModel();
        if (auto* tabs = sub->widget()->findChild<QTabBar*>("page-tabs"))
            if (auto* pane = dynamic_cast<TWFWindowSub*>(const_cast<TBaseWindow*>(window)->Pane())) ShowPageTabs(tabs, *pane);
    }
    subsAtCommandEnd_.clear();
    for (QMdiSubWindow* sub : mdi_->subWindowList()) subsAtCommandEnd_.push_back(sub);
    // The Window menu lists the windows by their captions of now.
    RebuildMenuBar();
    // The command is over: what it replaced goes once the events come
    // round, after the event that started it has been delivered.
    std::vector<QPointer<QObject>> retired;
    retired.swap(retired_);
    for (const QPointer<QObject>& old : retired)
        if (old) old->deleteLater();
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
