// The services of the desktop that the window and dialog kit takes as given
// and that tests replace: the process clock, the process's CPU time, the
// mouse cursor and the beep. Each has a working default.
#pragma once

enum class CursorKind { kArrow, kWait };

// The kit's table of these services. It holds this machine's (a steady
// clock, the process's CPU time, no pointer to show, the platform's beep)
// before the program's first call, so start-up sets nothing; a test sets
// its own table for its run (through ScopedHook<SetShellServices,
// CurrentShellServices>), and a field it leaves null falls back to the
// machine's.
struct ShellServices {
    // Milliseconds of the process clock (default: a steady clock).
    long long (*ClockMilliseconds)() = nullptr;
    // User CPU time of the process in 100-nanosecond units.
    long long (*ProcessUserTime)() = nullptr;
    // Shows the cursor (default: remembered only, there is no pointer).
    void (*ShowCursor)(CursorKind kind) = nullptr;
    // The window system's beep (default: the platform's).
    void (*Beep)() = nullptr;
};
void SetShellServices(const ShellServices& services);
const ShellServices& CurrentShellServices();

long long ShellClock();
long long ShellProcessUserTime();
void ShowShellCursor(CursorKind kind);
// The cursor last shown.
CursorKind CurrentShellCursor();
void ShellBeep();
