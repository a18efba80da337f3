// The Qt view of an edit model: it paints the model's display lines in
// their colours, the selection and the caret through the canvas, and hands
// keys, clicks and the wheel to the model, whose own rules edit the text
// (Enter in a command window runs the caret's line).
#pragma once

#include <QWidget>

class TEditClient;

class EditClientView : public QWidget {
    Q_OBJECT

public:
    // The model is not owned; it must outlive the view or be released
    // first.
    explicit EditClientView(TEditClient* client, QWidget* parent = nullptr);
    TEditClient* Client() const { return client_; }
    // The model is going: the view shows nothing more and takes no input.
    void ReleaseModel();
    // The model painted through the canvas onto an image of the view's size.
    QImage PaintModel() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void PaintOn(QPainter& painter) const;

    TEditClient* client_;
};
