// The input calls' defaults, the script rows and the replaying driver.
#include "ui/kit/event_driver.h"

#include <algorithm>

// Builds rows of scripted input and plays them back as calls on an InputTarget, so a gesture can
// be written as data. The factory functions of InputEvent all go through Make, and Deliver later
// turns each row back into the matching virtual call. A target overrides just the calls it cares
// about, since the defaults here ignore the input. ViewRequests holds the running timers, which
// the driver consults before it sends a tick.
void InputTarget::KeyDown(int, unsigned, int) {}
void InputTarget::KeyUp(int, unsigned) {}
void InputTarget::Char(int, unsigned) {}
void InputTarget::ButtonDown(int, int, unsigned) {}
void InputTarget::ButtonUp(int, int, unsigned) {}
void InputTarget::MouseMove(int, int, unsigned) {}
void InputTarget::DoubleClick(int, int, unsigned) {}
void InputTarget::RightButtonDown(int, int, unsigned) {}
void InputTarget::RightButtonUp(int, int, unsigned) {}
void InputTarget::Wheel(int, unsigned) {}
void InputTarget::Timer(int) {}
void InputTarget::SetFocus() {}
void InputTarget::KillFocus() {}

namespace {
// Leaves repeat and count at 1 and the target null, so a factory sets only what differs and the
// row goes to the driver's own target unless To names another.
InputEvent Make(InputKind kind, int a, int b, unsigned modifiers) {
    InputEvent event;
    event.kind = kind;
    event.a = a;
    event.b = b;
    event.modifiers = modifiers;
    return event;
}
}  // namespace

InputEvent InputEvent::Key(int key, unsigned modifiers, int repeat) {
    InputEvent event = Make(InputKind::kKeyDown, key, 0, modifiers);
    event.repeat = repeat;
    return event;
}
InputEvent InputEvent::KeyRelease(int key, unsigned modifiers) { return Make(InputKind::kKeyUp, key, 0, modifiers); }
InputEvent InputEvent::Character(int character, unsigned modifiers) {
    return Make(InputKind::kChar, character, 0, modifiers);
}
// Stays a single row; Deliver splits the text into Char calls.
InputEvent InputEvent::Type(const std::string& text) {
    InputEvent event = Make(InputKind::kText, 0, 0, 0);
    event.text = text;
    return event;
}
InputEvent InputEvent::Press(int x, int y, unsigned modifiers) {
    // The pressed button counts as held during its own press: kModShift (0x1) arrives as 0x9.
    return Make(InputKind::kButtonDown, x, y, modifiers | kModLeftButton);
}
InputEvent InputEvent::Move(int x, int y, unsigned modifiers) { return Make(InputKind::kMove, x, y, modifiers); }
InputEvent InputEvent::Release(int x, int y, unsigned modifiers) {
    // By the time of the release the button is up, so its bit is cleared even when the caller
    // passes it: 0x9 arrives as 0x1.
    return Make(InputKind::kButtonUp, x, y, modifiers & ~kModLeftButton);
}
InputEvent InputEvent::DoubleClick(int x, int y, unsigned modifiers) {
    return Make(InputKind::kDoubleClick, x, y, modifiers | kModLeftButton);
}
InputEvent InputEvent::RightPress(int x, int y, unsigned modifiers) {
    return Make(InputKind::kRightButtonDown, x, y, modifiers | kModRightButton);
}
InputEvent InputEvent::RightRelease(int x, int y, unsigned modifiers) {
    return Make(InputKind::kRightButtonUp, x, y, modifiers & ~kModRightButton);
}
InputEvent InputEvent::Wheel(int delta, unsigned modifiers) { return Make(InputKind::kWheel, delta, 0, modifiers); }
InputEvent InputEvent::Tick(int timerId, int count) {
    InputEvent event = Make(InputKind::kTimer, timerId, 0, 0);
    event.count = count;
    return event;
}
InputEvent InputEvent::Focus() { return Make(InputKind::kSetFocus, 0, 0, 0); }
InputEvent InputEvent::LoseFocus() { return Make(InputKind::kKillFocus, 0, 0, 0); }

// Stopping first keeps each id in the list once, so starting a running timer again just replaces
// its period.
void ViewRequests::StartTimer(int id, int periodMs) {
    StopTimer(id);
    timers.push_back(id);
    timerPeriods.push_back(periodMs);
}

// An id that is not running is ignored. The search may end at the first hit because StartTimer
// never leaves duplicates.
void ViewRequests::StopTimer(int id) {
    for (size_t i = 0; i < timers.size(); ++i) {
        if (timers[i] != id) continue;
        timers.erase(timers.begin() + static_cast<long>(i));
        // The two vectors are matched by position, so both must lose the same index.
        timerPeriods.erase(timerPeriods.begin() + static_cast<long>(i));
        return;
    }
}

bool ViewRequests::TimerRunning(int id) const { return std::find(timers.begin(), timers.end(), id) != timers.end(); }

void ScriptedEventDriver::Deliver(const InputEvent& event) {
    InputTarget* target = event.target ? event.target : target_;
    if (!target) return;
    switch (event.kind) {
    case InputKind::kKeyDown: target->KeyDown(event.a, event.modifiers, event.repeat); break;
    case InputKind::kKeyUp: target->KeyUp(event.a, event.modifiers); break;
    case InputKind::kChar: target->Char(event.a, event.modifiers); break;
    case InputKind::kText:
        // The cast keeps bytes above 127 positive: 0xE9 arrives as 233, where a signed char would
        // give -23.
        for (char c : event.text) target->Char(static_cast<unsigned char>(c), event.modifiers);
        break;
    case InputKind::kButtonDown: target->ButtonDown(event.a, event.b, event.modifiers); break;
    case InputKind::kButtonUp: target->ButtonUp(event.a, event.b, event.modifiers); break;
    case InputKind::kMove: target->MouseMove(event.a, event.b, event.modifiers); break;
    case InputKind::kDoubleClick: target->DoubleClick(event.a, event.b, event.modifiers); break;
    case InputKind::kRightButtonDown: target->RightButtonDown(event.a, event.b, event.modifiers); break;
    case InputKind::kRightButtonUp: target->RightButtonUp(event.a, event.b, event.modifiers); break;
    case InputKind::kWheel: target->Wheel(event.a, event.modifiers); break;
    case InputKind::kTimer:
        // The timer is looked up again before every tick because the target's Timer call may stop
        // it. Without requests all ticks are sent.
        for (int i = 0; i < event.count; ++i) {
            // A stopped timer sends nothing more.
            if (requests_ && !requests_->TimerRunning(event.a)) break;
            // Time advances before the call and only for ticks that are sent, so five of them add
            // 200 ms.
            elapsedMs_ += kTimerTickMs;
            target->Timer(event.a);
        }
        break;
    case InputKind::kSetFocus: target->SetFocus(); break;
    case InputKind::kKillFocus: target->KillFocus(); break;
    }
}
