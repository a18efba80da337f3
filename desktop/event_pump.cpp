// Qt's events run from the platform pump, with the user's input dropped.
#include "desktop/event_pump.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>

#include "platform/event_queue.h"

namespace {

bool pumping = false;
std::function<void()> commandEnded;

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::Drop:
        case QEvent::DragEnter:
        case QEvent::DragMove:
            return true;
        default:
            return false;
    }
}

// While the pump runs Qt's events: F1 and Esc are posted as key presses to
// the platform queue, where the pump turns them into the user break; every
// other input is dropped. Painting, timers, sizing and moving pass.
class BusyInputFilter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!pumping || !IsUserInput(event->type())) return false;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) platform::PostEvent(platform::Event{platform::kMsgKeyDown, platform::kKeyEscape, 0});
            if (key == Qt::Key_F1) platform::PostEvent(platform::Event{platform::kMsgKeyDown, platform::kKeyF1, 0});
        }
        return true;
    }
};

BusyInputFilter* filter = nullptr;

void RunQtEvents() {
    // A handler that pumps from inside the pump runs nothing more.
    if (pumping || !QCoreApplication::instance()) return;
    pumping = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    pumping = false;
}

}  // namespace

void StartDesktopEventPump() {
    if (!filter) {
        filter = new BusyInputFilter;
        QCoreApplication::instance()->installEventFilter(filter);
    }
    platform::SetEventSource(RunQtEvents);
}

void StopDesktopEventPump() {
    platform::SetEventSource(nullptr);
    if (filter && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(filter);
    delete filter;
    filter = nullptr;
}

bool DesktopPumpRunning() { return pumping; }

void SetCommandEndedHandler(std::function<void()> handler) { commandEnded = std::move(handler); }

void DesktopCommandEnded() {
    if (commandEnded) commandEnded();
}
