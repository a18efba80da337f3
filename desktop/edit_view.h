// The Qt view of an edit model: it paints the model's display lines in
// their colours, the selection and the caret through the canvas, and hands
// keys, clicks and the wheel to the model, whose own rules edit the text
// (Enter in a command window runs the caret's line). Lines wrap at the
// view's width; the right button shows the model's context menu, and the
// model's modeless Find and Replace dialogs show beside the view.
#pragma once

#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>

class QPainter;
class TEditClient;

class EditClientView : public QWidget {
    Q_OBJECT

public:
    // The model is not owned; it must outlive the view or be released
    // first.
    explicit EditClientView(TEditClient* client, QWidget* parent = nullptr);
    ~EditClientView() override;
    TEditClient* Client() const { return client_; }
    // The model is going: the view shows nothing more and takes no input;
    // its Find or Replace dialog closes.
    void ReleaseModel();
    // The model painted through the canvas onto an image of the view's size.
    QImage PaintModel() const;
    // Runs an edit command of the model (the context menu's and the Edit
    // menu's), the clipboard bridged around it, and shows what it opened;
    // a command the model does not know goes to the window's handler.
    void RunEditCommand(int command);
    // What runs the context menu's commands that are the window's own (a
    // program window's Run); none by default. Dropped with the model.
    void SetWindowCommand(std::function<void(int)> handler) { windowCommand_ = std::move(handler); }
    // Shows the model's Find or Replace dialog when it opened one, closes
    // the window of one it let go of.
    void ShowFindDialog();
    // The window of the model's open Find or Replace dialog, null for none.
    QDialog* FindDialogWindow() const { return findWindow_.data(); }
    // The context menu shown last, while it is open.
    QMenu* ContextMenu() const { return menu_.data(); }

protected:
    // The height the text takes from the top of the view.
    virtual int TextHeight() const { return height(); }
    virtual void PaintOn(QPainter& painter) const;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    // The text area follows the view's size: lines wrap at its width.
    void FitTextArea();

private:
    void ShowContextMenus();
    void CloseFindWindow();

    TEditClient* client_;
    QPointer<QDialog> findWindow_;
    // The model's serial of the dialog the window shows.
    int findSerial_ = -1;
    QPointer<QMenu> menu_;
    std::function<void(int)> windowCommand_;
};
