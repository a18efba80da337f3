// The Qt views of window panes: a graph pane shows the graph device's
// image at the view's size and pixel ratio, a table pane paints its model
// through the canvas and forwards input, and an object list pane lists
// its holder's rows.
#pragma once

#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graph/pane/graph_pane.h"

class Graph;
class QLabel;
class Table;
class TOHWindow;
struct HolderRow;
class SpoolPaneView;
class TTableSubWindow;

class GraphPaneView : public QWidget {
    Q_OBJECT

public:
    // The graph is not owned: the frame releases the view before it goes.
    GraphPaneView(Graph* graph, QWidget* parent = nullptr);
    ~GraphPaneView() override;

    // Renders on the painting thread instead of the pane's worker, so that
    // a paint shows the finished image (a program runs; tests).
    void SetRenderOnPaint(bool onPaint) { renderOnPaint_ = onPaint; }
    // The graph changed: the next paint lays it out and draws it again.
    void InvalidateGraph();
    // The image shown last (device pixels, with the view's pixel ratio).
    const QImage& ShownImage() const { return image_; }
    GraphPane& Pane() { return *pane_; }
    // The graph is going: the render stops and the view shows nothing more.
    void ReleaseModel();
    bool HasModel() const { return pane_ != nullptr; }
    // The size the graph is drawn at, in device pixels: the view's, or the
    // graph's own while it is zoomed.
    QSize DeviceSize() const;

    // The right button at a point of the view: the pane selects what is
    // there and answers the sub-menu of the shared context menu to show
    // (-1 without a pane).
    int ContextMenuAt(const QPoint& at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The mouse and keys select, drag, nudge, edit and remove the graph's
    // objects through the pane.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TakeFrames();
    // The pane's pixel of a point of the view.
    QPoint PanePoint(const QPointF& at) const;
    // After input: the frames the pane posted shown, a render followed.
    void Follow();

    Graph* graph_;
    std::unique_ptr<GraphPane> pane_;
    PaneFrame frame_;
    QImage image_;
    QTimer poll_;
    bool renderOnPaint_ = false;
};

class TablePaneView : public QWidget {
    Q_OBJECT

public:
    // Shows the table (not owned; the frame releases the view before the
    // table goes, or forgets it when the table went first) through a table
    // pane model of its own, laid out at the view's size.
    explicit TablePaneView(Table* table, QWidget* parent = nullptr);
    ~TablePaneView() override;
    TTableSubWindow* Model() const { return pane_.get(); }
    // The model painted through the canvas onto an image of the view's size.
    QImage PaintModel() const;
    // Copy: the selected block's text on the platform clipboard, and from
    // there on QClipboard.
    void Copy();
    // The table is going: the model goes now (leaving its selection and
    // scroll in the table), the view shows nothing more.
    void ReleaseModel();
    // The table went already: the model goes without touching it.
    void ForgetModel();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // A press (down) or release of a button, left or right.
    void ForwardButton(QMouseEvent* event, bool down);
    // The model's timers (a drag's block grows on its ticks) run on one Qt
    // timer at the shortest period asked, stopped when none is left.
    void SyncTimers();

    std::unique_ptr<TTableSubWindow> pane_;
    QTimer* ticks_ = nullptr;
};

// An object list pane: the holder window's rows (name, type word and
// description), the selection given back to the window, and copy through
// its pane.
class HolderListView : public QListWidget {
    Q_OBJECT

public:
    // The window is not owned; it must outlive the view or be released
    // first.
    explicit HolderListView(TOHWindow* window, QWidget* parent = nullptr);
    // The rows shown again from the window.
    void ShowRows();
    void Copy();
    // Opens the selected objects through the window's pane.
    void OpenSelection();
    void ReleaseModel() { window_ = nullptr; }
    // The header lines above the rows (a workfile window's range and
    // sample), "" when the list has none.
    QString HeaderText() const;
    // The width that shows the header's lines whole, as they read with
    // room to spare; 0 without a header.
    int WholeHeaderWidth();
    // Whether the rows show their details (the pane's Details +/-).
    bool ShowsDetails() const;
    // Where each column of a row starts (the name, the type and, in
    // details, the last change and the description), and a row's width.
    const QList<int>& ColumnStarts() const { return columns_; }
    int RowWidth() const { return rowWidth_; }

signals:
    // The pane asked for a menu (several series opened at once ask how).
    void menuRequested(int popup, QPoint at);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // A press on a row and a move beyond the drag distance drag the
    // selected objects of a workfile window; released on a spool window
    // they become its members.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A double click on the header's range or sample line.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowHeader();
    void LayOutColumns(const std::vector<HolderRow>& rows, bool details);

    // The names of the selected rows, in the list's order.
    std::vector<std::string> SelectedNames() const;
    // The spool window's view under a point of the screen, null for none.
    static SpoolPaneView* SpoolViewAt(const QPoint& global);

    TOHWindow* window_;
    QLabel* header_ = nullptr;
    // The object drag: where the left button went down on a row, and
    // whether the pointer has left the drag distance since.
    std::optional<QPoint> dragFrom_;
    bool draggingObjects_ = false;
    // The selected row a plain press fell on, kept selected for a drag.
    QListWidgetItem* pressedSelected_ = nullptr;
    // The rows as last shown (text and icon), to keep a list that did not
    // change.
    std::vector<QString> shownRows_;
    QList<int> columns_;
    int rowWidth_ = 0;
};

// The virtual key of a Qt key for the models' input calls, 0 for a key
// they do not handle.
int VirtualKeyOf(int qtKey);
unsigned ModifiersOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
