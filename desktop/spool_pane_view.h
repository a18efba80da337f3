// The view of a spool window: the tree pane of its members on the left and
// the continuous view beside it, the model's painting of labels, frames and
// the selection with each member pane in sight drawn at its place, and the
// mouse, keys and tree clicks and drags handed to the models.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class SpoolSubWin;
class SpoolWindow;
class TSubWindow;
struct TreeItem;
class QMenu;
class Canvas;
class workfile;

// The continuous view's area, right of the tree.
class SpoolContentView : public QWidget {
    Q_OBJECT

public:
    explicit SpoolContentView(SpoolWindow* window, QWidget* parent = nullptr);
    void ReleaseModel() { window_ = nullptr; }
    // The view and its member panes painted onto an image of the area's
    // size.
    QImage PaintModel() const;

signals:
    // The view asked for a menu of the shared context menu at a point of
    // the area.
    void menuRequested(int popup, QPoint at);
    // A click or drag changed what the tree shows.
    void modelChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    SpoolSubWin* View() const;
    void PaintOn(QPainter& painter) const;
    // After input: the cursor the view asks for, its menus, a repaint.
    void Follow();

    SpoolWindow* window_;
};

class SpoolPaneView : public QWidget {
    Q_OBJECT

public:
    // The window is not owned; the frame releases the view before it goes.
    explicit SpoolPaneView(SpoolWindow* window, QWidget* parent = nullptr);
    void ReleaseModel();
    bool HasModel() const { return window_ != nullptr; }
    // The model's view placed at the widget's size, the tree filled again
    // and everything repainted.
    void ShowModel();
    QTreeWidget* Tree() const { return tree_; }
    SpoolContentView* Content() const { return content_; }
    // The tree's row of a model item, null when it shows none.
    QTreeWidgetItem* RowOf(const TreeItem* item) const;

    // A drag in the tree from one row to another, dropped in the upper or
    // lower half of the target, through the tree pane's own calls.
    bool DragRow(QTreeWidgetItem* from, QTreeWidgetItem* onto, bool lowerHalf);
    // Objects of a workfile page dragged from its window and released on
    // the spool: each named object's default view, frozen, becomes the
    // next member, in the order given; a name not in the page ends the
    // list. false when no command could run.
    bool DropObjects(workfile* page, const std::vector<std::string>& names);

signals:
    void menuRequested(int popup, QPoint at);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SpoolSubWin* View() const;
    void FillTree();
    void PlaceModel();
    void LaterShowModel();

    SpoolWindow* window_;
    QTreeWidget* tree_ = nullptr;
    SpoolContentView* content_ = nullptr;
    // The row a left press in the tree started on, for a drag.
    QTreeWidgetItem* pressed_ = nullptr;
    QPoint pressAt_;
    bool dragging_ = false;
    bool filling_ = false;
};
