// The event queue of the interface thread, in place of the window system's
// message queue: window messages posted by the front end, and the terminal's
// interrupt (SIGINT), which arrives as an Esc key press.
#pragma once

namespace platform {

// Message numbers and parameters the pump tells apart.
constexpr unsigned kMsgKeyDown = 0x100;
constexpr unsigned kMsgCommand = 0x111;
constexpr unsigned kMsgMouseMove = 0x200;
constexpr unsigned kMsgNonClientMouseMove = 0xA0;
constexpr unsigned kMsgNonClientLeftButtonDown = 0xA1;
constexpr unsigned kMsgPaint = 0x0F;
constexpr unsigned kMsgTimer = 0x113;
constexpr unsigned long kKeyEscape = 0x1B;
constexpr unsigned long kKeyF1 = 0x70;
constexpr unsigned long kHitSystemMenu = 3;
constexpr unsigned long kHitMenu = 5;
constexpr unsigned long kHitClose = 20;

struct Event {
    unsigned message = 0;
    unsigned long wParam = 0;
    long lParam = 0;
};

// Appends an event to the queue (from the interface thread or a worker).
void PostEvent(const Event& event);
// Takes the oldest pending event; false when none is pending. A pending
// interrupt comes first, as an Esc key press.
bool TakeEvent(Event* event);
// Hands an event that the pump lets through to the registered dispatcher.
void DispatchEvent(const Event& event);
void SetEventDispatcher(void (*dispatcher)(const Event& event));

// The toolkit's own events: when the queue is empty, TakeEvent runs the
// source once before it answers (a desktop front end processes its
// window system's events there and posts the keys the pump must see).
// Null, the default, runs nothing.
void SetEventSource(void (*source)());

// Installs a SIGINT handler that records the interrupt for TakeEvent.
void InstallInterruptHandler();
// Records an interrupt as the signal handler does (async-signal-safe).
void NoteInterrupt();

// The window system's beep: the terminal bell on standard error when it is
// a terminal.
void MessageBeep();

}  // namespace platform
