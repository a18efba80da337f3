// The edit model's view.
#include "desktop/edit_view.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "desktop/clipboard_bridge.h"
#include "desktop/pane_views.h"
#include "desktop/qt_canvas.h"
#include "desktop/qt_text.h"
#include "ui/event_driver.h"
#include "ui/text/edit_client.h"

EditClientView::EditClientView(TEditClient* client, QWidget* parent) : QWidget(parent), client_(client) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
}

void EditClientView::ReleaseModel() {
    client_ = nullptr;
    update();
}

void EditClientView::PaintOn(QPainter& painter) const {
    painter.fillRect(rect(), Qt::white);
    if (!client_) return;
    QtCanvas canvas(painter);
    client_->Paint(canvas, MakeRect(0, 0, width(), height()));
    // The caret: a line of the text's height where Paint put the position.
    const int caret = client_->Caret();
    const int x = client_->PixelX(caret);
    const int y = client_->PixelY(caret);
    if (y >= 0 && y < height()) painter.fillRect(x, y, 1, client_->LineHeight(), Qt::black);
}

QImage EditClientView::PaintModel() const {
    QImage image(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    QPainter painter(&image);
    PaintOn(painter);
    return image;
}

void EditClientView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintOn(painter);
}

void EditClientView::resizeEvent(QResizeEvent*) {
    if (client_) client_->SetVisibleHeight(height() - 1);
}

void EditClientView::keyPressEvent(QKeyEvent* event) {
    if (!client_) return;
    const unsigned modifiers = ModifiersOf(event->modifiers());
    const int key = event->key();
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    // The window system's order: the key goes down, then its character.
    if (const int virtualKey = VirtualKeyOf(key)) {
        client_->KeyDown(virtualKey, modifiers, event->isAutoRepeat() ? 2 : 1);
    } else if (ctrl && key >= Qt::Key_A && key <= Qt::Key_Z) {
        const int letter = 'A' + (key - Qt::Key_A);
        // A paste takes what another program copied; a copy or cut leaves
        // the text for other programs too.
        if (letter == 'V') PullClipboardFromQt();
        client_->KeyDown(letter, modifiers, 1);
        if (letter == 'C' || letter == 'X') PushClipboardToQt();
        update();
        return;
    }
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: client_->Char('\r', modifiers); break;
        case Qt::Key_Backspace: client_->Char(8, modifiers); break;
        case Qt::Key_Escape: client_->Char(27, modifiers); break;
        case Qt::Key_Tab: client_->Char('\t', modifiers); break;
        default:
            if (!ctrl && !event->text().isEmpty())
                for (char c : FromQt(event->text()))
                    if (static_cast<unsigned char>(c) >= 32) client_->Char(static_cast<unsigned char>(c), modifiers);
            break;
    }
    update();
}

void EditClientView::mousePressEvent(QMouseEvent* event) {
    if (!client_ || event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const int position = client_->PositionAt(at.x(), at.y());
    const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
    client_->SetSelection(extend ? client_->Anchor() : position, position);
    update();
}

void EditClientView::mouseMoveEvent(QMouseEvent* event) {
    if (!client_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint at = event->position().toPoint();
    client_->SetSelection(client_->Anchor(), client_->PositionAt(at.x(), at.y()));
    update();
}

void EditClientView::wheelEvent(QWheelEvent* event) {
    if (!client_) return;
    // Three lines a notch.
    const int notches = event->angleDelta().y() / 120;
    client_->ScrollTo(client_->FirstVisibleLine() - 3 * notches);
    update();
}

void EditClientView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (client_) client_->SetFocus();
}

// Tab is a character of the text, not a move to the next widget.
bool EditClientView::focusNextPrevChild(bool) { return false; }
