// The desktop's main frame and front end: a QMainWindow with the command
// strip across the top, a QMdiArea of object windows (a QMdiSubWindow per
// TBaseWindow with its button bar over its pane's view) and the status
// bar; the menu bar rebuilt from the frame's menu model whenever the current
// window changes; and the Frontend through which the window kit opens
// windows, runs dialogs and shows its status.
#pragma once

#include <QColor>
#include <QMainWindow>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/command_line.h"
#include "desktop/edit_view.h"
#include "desktop/object_menus.h"
#include "desktop/qt_dialog_driver.h"
#include "ui/kit/frontend.h"

class Graph;
class HelpViewer;
class QLabel;
class QMenu;
class QMdiArea;
class QMdiSubWindow;
class QTabBar;
class TWFWindowSub;
class TBaseWindow;
class workbook;

// The command strip: the command window's edit model painted and typed
// into, its lines run through the model's own Enter.
class CommandStripView : public EditClientView {
    Q_OBJECT

public:
    CommandStripView(CommandStripModel* model, QWidget* parent);
    CommandStripModel* Model() const { return model_; }
    // The colours of the strip below the text: the active and the inactive
    // caption colours.
    static QColor ActiveMarkColour(bool active);

protected:
    // The text leaves the window's strip free at the bottom, where the
    // active mark is painted.
    int TextHeight() const override;
    void PaintOn(QPainter& painter) const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CommandStripModel* model_;
};

class DesktopFrame : public QMainWindow {
    Q_OBJECT

public:
    DesktopFrame();
    ~DesktopFrame() override;

    // --- windows ----------------------------------------------------------------
    // Opens (or brings up and shows again) the window's sub-window.
    void ShowWindow(TBaseWindow& window);
    void RefreshWindow(TBaseWindow& window);
    void CloseWindow(TBaseWindow& window);
    // The window's pane is going, or its view went: the views of its
    // sub-window let go of them (they show nothing until shown again).
    void ReleasePaneViews(TBaseWindow& window);
    // The sub-window of a window, null when it has none.
    QMdiSubWindow* SubWindowOf(const TBaseWindow* window) const;
    // The window a sub-window shows, null for none (a plain graph window).
    TBaseWindow* WindowOfSubWindow(const QMdiSubWindow* sub) const;
    // The window closed as the user closes it (its close box, Ctrl+F4,
    // Window > Close): its questions asked, then it goes with its
    // sub-window. Refused while a command runs.
    bool CloseWindowByUser(TBaseWindow& window);
    // The window of the active sub-window (the command window without one).
    TBaseWindow* CurrentWindow() const;
    QMdiArea* MdiArea() const { return mdi_; }
    // The workfile window of the book, shown and brought up (every open
    // workfile's window is made when missing); null when it cannot be made.
    TBaseWindow* OpenWorkfileWindow(workbook* book);
    // Shows the windows of the workfiles opened since the last call (the
    // kit makes workfile windows without telling a front end).
    void ShowNewWorkfileWindows();
    // The windows of the databases opened since (shown by the call above).
    void ShowNewDatabaseWindows();
    // A window of a graph that no object window shows (not owned).
    QMdiSubWindow* ShowGraphWindow(Graph* graph, const std::string& title);

    // --- menus and status ---------------------------------------------------------
    // The menu bar from the menu model, with the current window's Object,
    // View and Proc menus.
    void RebuildMenuBar();
    // A menu command of the current window; refused like a typed line while
    // a command or a dialog runs.
    bool RunMenu(int id);
    void ShowStatus(const std::string& text);
    QString StatusText() const;
    // Drops a menu of the window's items down at the point (global), the
    // window made current; null when there are no items. One such menu
    // shows at a time.
    QMenu* ShowObjectMenu(TBaseWindow& window, const Menu& items, const QPoint& at);
    // The menu shown last by a button or the right button, while it shows.
    QMenu* ShownMenu() const { return shownMenu_; }
    // The menu a bar button drops down: View (471), Proc (1236) and Object
    // (274); none for the other buttons.
    static std::optional<ObjectMenu> ButtonMenu(int id);
    // The help viewer shows a page of the help folder in its own window,
    // made on first use and kept until the frame goes.
    void ShowHelpPage(const std::string& folder, const std::string& page);
    // F1: the help page of what the window (a dialog, the frame with its
    // current object window, the help) shows.
    void ShowHelpFor(QWidget* window);
    // The help viewer shows a file outside the help folder.
    void ShowHelpFile(const std::string& path);
    // The help viewer, null before the first help request.
    HelpViewer* HelpWindow() const { return help_; }

    CommandStripView* CommandStrip() const { return strip_; }
    CommandWindowStrip& StripModel() { return *stripModel_; }
    QtDialogDriver& Dialogs() { return dialogs_; }

    // Whether a close asked while a command ran waits for its end.
    bool CloseHeld() const { return closeHeld_; }

    // The command window's active mark follows the frame's activation and
    // its current window.
    void UpdateActiveMark();

    // The model's frame client area is the MDI area's (new windows are
    // placed in it).
    void SyncFrameClientArea();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Files dragged from the desktop go to the frame's drop target, which
    // makes one OPEN or RUN command of each dropped file.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The frame's first size: fitted to the screen it shows on.
    void FitToScreen();
    QWidget* MakeView(TBaseWindow& window);
    // The window's button bar, each control forwarding to it; null when it
    // has none.
    QWidget* MakeButtonBar(TBaseWindow& window);
    // The bar shown made again when the window built another since.
    void SyncButtonBar(TBaseWindow& window);
    // The window's sub-window (made when it has none) with a new body: the
    // button bar over a view of the pane. The old body's views let go of
    // the pane, and the body goes later.
    QMdiSubWindow* FillSubWindow(TBaseWindow& window);
    void OnCommandEnded();
    // A menu command of a window shown in a sub-window (the active ones
    // for the menu bar's items, the clicked one for its bar's buttons).
    bool RunMenuIn(TBaseWindow* window, QMdiSubWindow* sub, int id);
    // A table window's pane takes the block selected in its view.
    void SyncTableSelection(TBaseWindow& window);
    // Lets a widget the frame replaced go (a menu of the bar, a button bar,
    // a window's body or sub-window). While a command runs, its event may
    // still be on the stack (the menu item or button that started the
    // command), and the pump that runs Qt's events inside the command
    // would delete it under that event: it waits until the command ends.
    void Retire(QObject* old);
    void CloseWindowsOfClosedWorkfiles();
    void RunDroppedCommands();
    // The Window menu's list of the open windows, each item activating its
    // window.
    void AddWindowList(QMenu* menu);
    // The page tabs from the workfile pane's tab bar, and a tab chosen
    // (with the right button: its menu).
    void ShowPageTabs(QTabBar* tabs, TWFWindowSub& pane);
    void ChoosePageTab(TBaseWindow& window, QTabBar* tabs, int index, bool right);
    // The right button over a window's pane view at a point of the view.
    void ShowPaneContextMenu(TBaseWindow& window, QWidget* view, const QPoint& at);
    // The status bar's fields from the model.
    void ShowStatusFields();

    std::unique_ptr<CommandWindowStrip> stripModel_;
    CommandStripView* strip_ = nullptr;
    QMdiArea* mdi_ = nullptr;
    QLabel* status_ = nullptr;
    std::vector<QLabel*> fields_;
    QtDialogDriver dialogs_;
    std::map<const TBaseWindow*, QMdiSubWindow*> windows_;
    // The sub-windows open when the last command ended: one opened by the
    // command stays on top of the workfile windows shown after it.
    std::vector<const QMdiSubWindow*> subsAtCommandEnd_;
    QPointer<QMenu> shownMenu_;
    // The menus of the bar's last rebuild, and whether a rebuild waits
    // for an open one of them to close.
    std::vector<QPointer<QMenu>> barMenus_;
    // What Retire holds until the running command ends.
    std::vector<QPointer<QObject>> retired_;
    bool barRebuildPending_ = false;
    bool closeHeld_ = false;
    bool closing_ = false;
    HelpViewer* help_ = nullptr;
};

// The front end of the desktop: windows in the frame, dialogs through its
// Qt driver, questions always answerable but while a program runs.
class DesktopFrontend : public Frontend {
public:
    explicit DesktopFrontend(DesktopFrame& frame) : frame_(frame) {}
    void OpenWindow(TBaseWindow& window) override { frame_.ShowWindow(window); }
    void RefreshWindow(TBaseWindow& window) override { frame_.RefreshWindow(window); }
    void CloseWindow(TBaseWindow& window) override { frame_.CloseWindow(window); }
    // The output opens in the object's window, through the kit as SHOW's
    // views do.
    bool ShowCommandOutput(nobject& object, viewObject* view) override;
    // A procedure's view (a forecast's graph or evaluation) opens the
    // object's window on it, or shows it in the window already open.
    bool ShowProcedureView(nobject& object, viewObject* view) override { return ShowCommandOutput(object, view); }
    void PaneClosing(TBaseWindow& window) override { frame_.ReleasePaneViews(window); }
    int RunDialog(TDialog& dialog) override { return frame_.Dialogs().RunDialog(dialog, &frame_); }
    int RunSheet(TPropertySheet& sheet) override { return frame_.Dialogs().RunSheet(sheet, &frame_); }
    void ShowWorkDialog(TDialog& dialog) override { QtDialogDriver::ShowWhileWorking(dialog, &frame_); }
    void CloseWorkDialog(TDialog& dialog) override { QtDialogDriver::CloseWhileWorking(dialog); }
    bool CanAsk() override;
    void ShowStatus(const std::string& text) override { frame_.ShowStatus(text); }
    void ShowErrorLogLine(const std::string&) override {}
    void ShowHelpPage(const std::string& folder, const std::string& page) override {
        frame_.ShowHelpPage(folder, page);
    }
    bool ShowHelpFile(const std::string& path) override {
        frame_.ShowHelpFile(path);
        return true;
    }

private:
    DesktopFrame& frame_;
};

// The frame's object windows' view text (their pane has no view of its
// own yet) as shown in a read-only text view.
QString WindowViewTextOf(TBaseWindow& window);
