// The busy cursor's count and the elapsed-time timers.
#include "ui/kit/busy_cursor.h"

#include "core/text/vstring.h"
#include "ui/kit/shell_services.h"
#include "ui/kit/shell_utilities.h"
#include "ui/kit/status_bar.h"

void BusyCursor::Push() {
    count_ = static_cast<int16_t>(static_cast<uint16_t>(count_) + 1u);
    ShowShellCursor(count_ > 0 ? CursorKind::kWait : CursorKind::kArrow);
}

void BusyCursor::Pop() {
    if (count_ > 0) {
        --count_;
        ShowShellCursor(count_ > 0 ? CursorKind::kWait : CursorKind::kArrow);
    } else {
        ShowShellCursor(CursorKind::kArrow);
    }
}

void BusyCursor::SetBusy() {
    count_ = 1;
    ShowShellCursor(CursorKind::kWait);
}

void BusyCursor::SetIdle() {
    count_ = 0;
    ShowShellCursor(CursorKind::kArrow);
}

BusyCursor& TheBusyCursor() {
    static BusyCursor cursor;
    return cursor;
}

namespace {

struct TimerState {
    long long ticClock = 0;  // 0: no TIC or TIC1 taken
    long long tocClock = 0;
    long long tic1CpuTime = 0;  // 0: no TIC1 taken
    bool ticTaken = false;
    bool tic1Taken = false;
};
TimerState timers;

}  // namespace

void StartTimer() {
    timers.ticClock = ShellClock();
    timers.ticTaken = true;
}

void StartProcessTimer() {
    timers.tic1CpuTime = ShellProcessUserTime();
    timers.tic1Taken = true;
    StartTimer();
}

double ShowElapsedTime() {
    if (!timers.ticTaken) {
        ShowStatusMessage("No Start Time");
        return 0;
    }
    timers.tocClock = ShellClock();
    double elapsed = static_cast<double>(timers.tocClock - timers.ticClock) * 0.001;
    vstring text("Elapsed time in seconds = ");
    text.Append(FormatNumberG12(elapsed));
    TheStatusBar().SetMessage(text.c_str());
    return elapsed;
}

double ShowElapsedProcessTime() {
    if (!timers.tic1Taken) {
        ShowStatusMessage("No Start Time");
        return 0;
    }
    timers.tocClock = ShellClock();
    double cpu = static_cast<double>(ShellProcessUserTime() - timers.tic1CpuTime) * 1e-7;
    double elapsed = static_cast<double>(timers.tocClock - timers.ticClock) * 0.001;
    vstring text("Elapsed process time = ");
    text.Append(FormatNumberG12(cpu));
    text.AppendChars(", clock time = ");
    text.Append(FormatNumberG12(elapsed));
    TheStatusBar().SetMessage(text.c_str());
    return cpu;
}

void ResetTimers() { timers = TimerState{}; }
