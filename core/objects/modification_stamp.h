// Modification stamps: the (seconds since 1970, process-wide sequence) pair
// with which every change of an object is marked, and the clock behind it.
// Recalculation and window refresh decide what is out of date by comparing
// stamps.
#pragma once

#include <cstdint>

struct ModificationStamp {
    uint32_t time = 0;      // seconds since 1 January 1970, UTC
    uint32_t sequence = 0;  // the process-wide counter at the change
};

// (t1, s1) is newer than (t2, s2) when t1 > t2, or t1 = t2 and s1 > s2.
inline bool IsNewerStamp(const ModificationStamp& a, const ModificationStamp& b) {
    return a.time > b.time || (a.time == b.time && a.sequence > b.sequence);
}

inline int StampIsNewer(const ModificationStamp& stamp, const ModificationStamp& other) {
    return IsNewerStamp(stamp, other) ? 1 : 0;
}

// The system time in whole seconds since 1 January 1970 (UTC), or what the
// installed time source says.
uint32_t CurrentUnixTime();

// Writes now and the next sequence number into the stamp. Once the counter
// has reached kSequenceWrapLimit, the call waits until the clock shows
// another second than the one just written, writes that second and restarts
// the counter at 0 (the stamp carries 0), so stamps stay ordered.
void SetModificationStamp(ModificationStamp& stamp);

constexpr uint32_t kSequenceWrapLimit = 4294967280u;  // 16 below 2^32

// Replaces the clock (null restores the system clock); returns the previous
// source. Lets tests and replays run on a time of their choosing.
using UnixTimeSource = uint32_t (*)();
UnixTimeSource SetUnixTimeSource(UnixTimeSource source);

// The process-wide sequence counter (the value of the last stamp).
uint32_t ModificationSequence();
void SetModificationSequence(uint32_t value);
