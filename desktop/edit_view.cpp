// The edit model's view.
#include "desktop/edit_view.h"

#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "desktop/clipboard_bridge.h"
#include "desktop/pane_views.h"
#include "desktop/qt_canvas.h"
#include "desktop/qt_dialog_driver.h"
#include "desktop/qt_text.h"
#include "ui/kit/event_driver.h"
#include "ui/kit/frame_menus.h"
#include "ui/text/edit_client.h"
#include "ui/text/find_replace_dialog.h"

EditClientView::EditClientView(TEditClient* client, QWidget* parent) : QWidget(parent), client_(client) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
}

EditClientView::~EditClientView() { CloseFindWindow(); }

void EditClientView::ReleaseModel() {
    CloseFindWindow();
    if (menu_) menu_->close();
    client_ = nullptr;
    windowCommand_ = nullptr;
    update();
}

void EditClientView::CloseFindWindow() {
    if (findWindow_) QtDialogDriver::ForgetModeless(findWindow_.data());
    findWindow_.clear();
    findSerial_ = -1;
}

void EditClientView::PaintOn(QPainter& painter) const {
    painter.fillRect(rect(), Qt::white);
    if (!client_) return;
    QtCanvas canvas(painter);
    client_->Paint(canvas, MakeRect(0, 0, width(), TextHeight()));
    // The caret: a line of the text's height where Paint put the position.
    const int caret = client_->Caret();
    const int x = client_->PixelX(caret);
    const int y = client_->PixelY(caret);
    if (y >= 0 && y < TextHeight()) painter.fillRect(x, y, 1, client_->LineHeight(), Qt::black);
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

void EditClientView::FitTextArea() {
    if (!client_) return;
    client_->SetVisibleHeight(TextHeight() - 1);
    // The model paints from one pixel in; a line takes the rest less one.
    const int wrap = std::max(1, width() - 2);
    if (client_->WrapWidth() != wrap) client_->SetWrapWidth(wrap);
}

void EditClientView::resizeEvent(QResizeEvent*) { FitTextArea(); }

void EditClientView::RunEditCommand(int command) {
    if (!client_) return;
    // A paste takes what another program copied; a copy or cut leaves the
    // text for other programs too.
    if (command == kEditPaste) PullClipboardFromQt();
    if (!client_->RunCommand(command)) {
        // The handler may replace this view (a run that reopens windows):
        // nothing of it is touched afterwards.
        if (std::function<void(int)> handler = windowCommand_) handler(command);
        return;
    }
    if (command == kEditCopy || command == kEditCut) PushClipboardToQt();
    ShowFindDialog();
    update();
}

void EditClientView::ShowFindDialog() {
    if (!client_) return;
    CFindReplaceDialog* model = client_->FindDialog();
    // A dialog the model let go of (ended, closed, or replaced by a new one
    // that may stand at its address) takes its window with it.
    if (findWindow_ &&
        (client_->FindDialogSerial() != findSerial_ || !QtDialogDriver::ModelessModel(findWindow_.data())))
        CloseFindWindow();
    if (!model || findWindow_) return;
    findWindow_ = QtDialogDriver::ShowModeless(*model, window(), [this] { update(); });
    findSerial_ = findWindow_ ? client_->FindDialogSerial() : -1;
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
        if (letter == 'V') PullClipboardFromQt();
        client_->KeyDown(letter, modifiers, 1);
        if (letter == 'C' || letter == 'X') PushClipboardToQt();
        // Ctrl+F and Ctrl+H open the Find and Replace dialogs.
        ShowFindDialog();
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

void EditClientView::mouseReleaseEvent(QMouseEvent* event) {
    if (!client_ || event->button() != Qt::RightButton) return;
    const QPoint at = event->position().toPoint();
    client_->RightButtonUp(at.x(), at.y(), ModifiersOf(event->modifiers()));
    ShowContextMenus();
}

namespace {

QString MenuItemText(const std::string& text) {
    std::string shown = text;
    for (char& c : shown)
        if (c == '\b') c = '\t';
    return ToQt(shown);
}

}  // namespace

void EditClientView::ShowContextMenus() {
    std::vector<ContextMenuRequest>& asked = client_->Requests().menus;
    std::vector<ContextMenuRequest> requests;
    requests.swap(asked);
    for (const ContextMenuRequest& request : requests) {
        if (request.popup < 0 || request.popup >= kViewEqPopupCount) continue;
        // The last menu goes now, never when it closes: its item (a
        // program's Run) may pump events while the menu's own click is
        // still being delivered.
        if (menu_) {
            menu_->close();
            menu_->deleteLater();
        }
        auto* menu = new QMenu(this);
        menu->setObjectName("context-menu");
        // The menu's commands go back to the model, as the right-button
        // tracking hands them to the client.
        for (const MenuItem& item : ViewEqPopup(request.popup).items) {
            if (item.popup) continue;
            if (item.text.empty()) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(MenuItemText(item.text));
            action->setData(item.id);
            action->setEnabled(!item.grayed);
            const int id = item.id;
            QObject::connect(action, &QAction::triggered, this, [this, id] { RunEditCommand(id); });
        }
        menu_ = menu;
        menu->popup(mapToGlobal(QPoint(request.x, request.y)));
    }
}

void EditClientView::wheelEvent(QWheelEvent* event) {
    if (!client_) return;
    // Three lines a notch, or the current window's pane scrolls when the
    // command window passes the wheel on.
    client_->Wheel(event->angleDelta().y(), ModifiersOf(event->modifiers()));
    update();
}

void EditClientView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (client_) client_->SetFocus();
}

// Tab is a character of the text, not a move to the next widget.
bool EditClientView::focusNextPrevChild(bool) { return false; }
