// Qt's events run from the platform pump, with the user's input dropped.
#include "desktop/event_pump.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

#include "platform/event_queue.h"

namespace {

bool pumping = false;
std::function<void()> commandEnded;
// The keys typed during the start-up, while they are held.
bool holding = false;
std::vector<std::unique_ptr<QKeyEvent>> held;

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
    bool eventFilter(QObject* target, QEvent* event) override {
        if (!pumping || !IsUserInput(event->type())) return false;
        // A dialog that stands while the work runs (the print job's abort
        // dialog) takes its clicks and keys: its Cancel stops the work.
        if (auto* widget = qobject_cast<QWidget*>(target))
            if (widget->window()->property("ostrel-input-while-working").toBool()) return false;
        if (holding && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Escape && key->key() != Qt::Key_F1) {
                held.emplace_back(static_cast<QKeyEvent*>(key->clone()));
                return true;
            }
        }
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

void HoldTypedKeys() { holding = true; }

void ReplayHeldKeys(QWidget* target) {
    holding = false;
    std::vector<std::unique_ptr<QKeyEvent>> keys;
    keys.swap(held);
    QPointer<QWidget> to = target;
    for (const std::unique_ptr<QKeyEvent>& key : keys) {
        if (!to) return;
        QCoreApplication::sendEvent(to, key.get());
    }
}

void SetCommandEndedHandler(std::function<void()> handler) { commandEnded = std::move(handler); }

void DesktopCommandEnded() {
    if (commandEnded) commandEnded();
}
