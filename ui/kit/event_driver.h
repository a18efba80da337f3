// Input as the desktop view forwards it to a window model (keys with their
// modifiers, characters, presses, moves and releases at a pixel, double
// clicks, the wheel, timer ticks and focus), and a driver that replays a
// table of such calls, so that every gesture runs and is tested without a
// display. The requests that a model makes back of its view (cursor shape,
// mouse capture, a pointer warp, a context menu, timers) are recorded in
// ViewRequests, which the view answers and tests read.
#pragma once

#include <string>
#include <vector>

// Modifier and button state that comes with an input call.
enum InputModifier : unsigned {
    kModShift = 0x1,
    kModCtrl = 0x2,
    kModAlt = 0x4,
    kModLeftButton = 0x8,
    kModRightButton = 0x10,
};

// Key codes of the keys the models handle (the window system's virtual key
// numbers, which the Qt view maps its keys to).
enum VirtualKey : int {
    kKeyBack = 8,
    kKeyTab = 9,
    kKeyReturn = 13,
    kKeyShift = 16,
    kKeyControl = 17,
    kKeyEscape = 27,
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyInsert = 45,
    kKeyDelete = 46,
    kKeyF2 = 113,
};

// Cursor shapes a model asks for.
enum CursorShape : int {
    kCursorArrow = 0,
    kCursorMove = 109,
    kCursorRowResize = 6400,
    kCursorColumnResize = 6401,
};

// The period of a timer tick as the driver counts time, in milliseconds.
inline constexpr int kTimerTickMs = 40;

// What receives input calls. Coordinates are pixels of the target's client
// area. Every call has a default that does nothing.
class InputTarget {
public:
    virtual ~InputTarget() = default;
    // repeat: the key's repeat count (the step of a held key).
    virtual void KeyDown(int key, unsigned modifiers, int repeat);
    virtual void KeyUp(int key, unsigned modifiers);
    // A character typed (in the program's single-byte encoding).
    virtual void Char(int character, unsigned modifiers);
    virtual void ButtonDown(int x, int y, unsigned modifiers);
    virtual void ButtonUp(int x, int y, unsigned modifiers);
    virtual void MouseMove(int x, int y, unsigned modifiers);
    virtual void DoubleClick(int x, int y, unsigned modifiers);
    virtual void RightButtonDown(int x, int y, unsigned modifiers);
    virtual void RightButtonUp(int x, int y, unsigned modifiers);
    // delta: multiples of 120 per notch, positive away from the user.
    virtual void Wheel(int delta, unsigned modifiers);
    virtual void Timer(int timerId);
    virtual void SetFocus();
    virtual void KillFocus();
};

enum class InputKind {
    kKeyDown,
    kKeyUp,
    kChar,
    kText,  // each character of the text as a kChar
    kButtonDown,
    kButtonUp,
    kMove,
    kDoubleClick,
    kRightButtonDown,
    kRightButtonUp,
    kWheel,
    kTimer,  // `count` ticks of timer `a`
    kSetFocus,
    kKillFocus,
};

// One row of a script. For keys a is the key and repeat its count; for
// pointer calls (a, b) is the pixel; for the wheel a is the delta; for the
// timer a is its id and count the ticks. A null target is the driver's own.
struct InputEvent {
    InputKind kind = InputKind::kKeyDown;
    int a = 0;
    int b = 0;
    unsigned modifiers = 0;
    int repeat = 1;
    int count = 1;
    std::string text;
    InputTarget* target = nullptr;

    static InputEvent Key(int key, unsigned modifiers = 0, int repeat = 1);
    static InputEvent KeyRelease(int key, unsigned modifiers = 0);
    static InputEvent Character(int character, unsigned modifiers = 0);
    static InputEvent Type(const std::string& text);
    static InputEvent Press(int x, int y, unsigned modifiers = 0);
    static InputEvent Move(int x, int y, unsigned modifiers = kModLeftButton);
    static InputEvent Release(int x, int y, unsigned modifiers = 0);
    static InputEvent DoubleClick(int x, int y, unsigned modifiers = 0);
    static InputEvent RightPress(int x, int y, unsigned modifiers = 0);
    static InputEvent RightRelease(int x, int y, unsigned modifiers = 0);
    static InputEvent Wheel(int delta, unsigned modifiers = 0);
    static InputEvent Tick(int timerId, int count = 1);
    static InputEvent Focus();
    static InputEvent LoseFocus();
    InputEvent To(InputTarget* other) const {
        InputEvent copy = *this;
        copy.target = other;
        return copy;
    }
};

// What a model asks of the view that shows it. The view carries each out;
// in tests these are the observable answers.
struct ContextMenuRequest {
    int popup = -1;
    int x = 0;
    int y = 0;
};
struct ViewRequests {
    int cursor = kCursorArrow;
    bool captured = false;
    // Timers running (ids) and their periods in milliseconds.
    std::vector<int> timers;
    std::vector<int> timerPeriods;
    // Pointer warps asked for, as screen shifts (dx, dy).
    std::vector<std::pair<int, int>> warps;
    std::vector<ContextMenuRequest> menus;

    void StartTimer(int id, int periodMs);
    void StopTimer(int id);
    bool TimerRunning(int id) const;
};

// Replays input calls on a target in order. Ticks are delivered only while
// the target has that timer running (when the target reports its requests),
// as a real timer would be.
class ScriptedEventDriver {
public:
    // requests: the target's view requests, or null when the target has none.
    explicit ScriptedEventDriver(InputTarget* target, const ViewRequests* requests = nullptr)
        : target_(target), requests_(requests) {}

    void Deliver(const InputEvent& event);
    void Replay(const std::vector<InputEvent>& script) {
        for (const InputEvent& event : script) Deliver(event);
    }
    // Milliseconds of timer ticks delivered so far.
    int ElapsedMs() const { return elapsedMs_; }

private:
    InputTarget* target_;
    const ViewRequests* requests_;
    int elapsedMs_ = 0;
};
