// The kit's table of desktop services and this machine's services that fill
// it.
#include "ui/kit/shell_services.h"

#include <chrono>
#include <sys/resource.h>

#include "platform/event_queue.h"

namespace {

CursorKind shownCursor = CursorKind::kArrow;

long long SteadyMilliseconds() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

long long RusageUserTime() {
    struct rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<long long>(usage.ru_utime.tv_sec) * 10000000LL +
           static_cast<long long>(usage.ru_utime.tv_usec) * 10LL;
}

// There is no pointer on the screen to change: the kit remembers the cursor.
void ShowNoPointer(CursorKind) {}

// Constant-initialised (function addresses only), so the table holds the
// machine's services before any code of the program runs.
ShellServices services{SteadyMilliseconds, RusageUserTime, ShowNoPointer, platform::MessageBeep};

}  // namespace

void SetShellServices(const ShellServices& replacement) { services = replacement; }
const ShellServices& CurrentShellServices() { return services; }

long long ShellClock() { return services.ClockMilliseconds ? services.ClockMilliseconds() : SteadyMilliseconds(); }

long long ShellProcessUserTime() {
    return services.ProcessUserTime ? services.ProcessUserTime() : RusageUserTime();
}

void ShowShellCursor(CursorKind kind) {
    shownCursor = kind;
    if (services.ShowCursor) services.ShowCursor(kind);
}

CursorKind CurrentShellCursor() { return shownCursor; }

void ShellBeep() {
    if (services.Beep) services.Beep();
    else platform::MessageBeep();
}
