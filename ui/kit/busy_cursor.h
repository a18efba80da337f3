// The application's busy cursor, a signed 16-bit nesting count pushed and
// popped in pairs around long work, and the elapsed-time timers of the
// commands TIC, TIC1, TOC and TOC1.
#pragma once

#include <cstdint>

class BusyCursor {
public:
    // Adds 1 (wrapping from 32767 to -32768); the wait cursor when the count
    // is then above 0, else the arrow.
    void Push();
    // Above 0: subtracts 1, the wait cursor while still above 0, else the
    // arrow. At 0 or below: the arrow, and the count stays.
    void Pop();
    void SetBusy();
    void SetIdle();
    int16_t Count() const { return count_; }

private:
    int16_t count_ = 0;
};

BusyCursor& TheBusyCursor();

// Pushes the busy cursor for a scope.
class BusyCursorScope {
public:
    BusyCursorScope() { TheBusyCursor().Push(); }
    ~BusyCursorScope() { TheBusyCursor().Pop(); }
    BusyCursorScope(const BusyCursorScope&) = delete;
    BusyCursorScope& operator=(const BusyCursorScope&) = delete;
};

// TIC: records the clock.
void StartTimer();
// TIC1: records the clock and the process's user CPU time.
void StartProcessTimer();
// TOC: "Elapsed time in seconds = " and the seconds since TIC in the status
// bar; returns the seconds. Without a start: "No Start Time" and 0.
double ShowElapsedTime();
// TOC1: "Elapsed process time = " CPU seconds ", clock time = " seconds;
// returns the CPU seconds. Without a TIC1: "No Start Time" and 0.
double ShowElapsedProcessTime();
// Forgets the recorded starts.
void ResetTimers();
