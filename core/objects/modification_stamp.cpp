// The clock and the sequence counter of modification stamps.
#include "core/objects/modification_stamp.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

// Render threads stamp the objects they draw with; an atomic counter keeps
// their increments from racing with the interface thread's at no real cost.
std::atomic<uint32_t> sequenceCounter{0};
UnixTimeSource timeSource = nullptr;

// Whole seconds of the same clock that the C library's time() reads, so
// that stamps and the texts formatted from time() never disagree.
uint32_t SystemUnixTime() { return static_cast<uint32_t>(std::time(nullptr)); }

}  // namespace

uint32_t CurrentUnixTime() { return timeSource ? timeSource() : SystemUnixTime(); }

UnixTimeSource SetUnixTimeSource(UnixTimeSource source) {
    UnixTimeSource previous = timeSource;
    timeSource = source;
    return previous;
}

uint32_t ModificationSequence() { return sequenceCounter.load(std::memory_order_relaxed); }

void SetModificationSequence(uint32_t value) { sequenceCounter.store(value, std::memory_order_relaxed); }

void SetModificationStamp(ModificationStamp& stamp) {
    stamp.time = CurrentUnixTime();
    uint32_t next = sequenceCounter.fetch_add(1, std::memory_order_relaxed) + 1;
    stamp.sequence = next;
    if (next < kSequenceWrapLimit) return;

    // A fresh second makes sequence 0 newer than everything stamped before.
    uint32_t now = CurrentUnixTime();
    while (now == stamp.time) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        now = CurrentUnixTime();
    }
    stamp.time = now;
    sequenceCounter.store(0, std::memory_order_relaxed);
    stamp.sequence = 0;
}
