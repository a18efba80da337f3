// Memory for scanners, parsers, parse trees and symbol records: every
// allocation of the statement road goes through here, so that running out of
// memory is error 4 on the line being read and never ends the process.
#pragma once

#include <new>
#include <utility>

#include "core/text/current_error.h"

// For tests of the out-of-memory road: the allocation that is the count-th
// from now (1 the next one) and every later one fail until the count is set
// to 0, which turns failing off.
void FailParseAllocationsAfter(int count);
// Counts one allocation; true when it is to fail.
bool ParseAllocationShouldFail();

// A new T, or null with error 4 "Out of memory" set.
template <typename T, typename... Args>
T* NewParseObject(Args&&... args) {
    T* made = ParseAllocationShouldFail() ? nullptr : new (std::nothrow) T(std::forward<Args>(args)...);
    if (!made) SetError(kErrorOutOfMemory);
    return made;
}

// A new array of n T, or null with error 4 set.
template <typename T>
T* NewParseArray(size_t n) {
    T* made = ParseAllocationShouldFail() ? nullptr : new (std::nothrow) T[n]();
    if (!made) SetError(kErrorOutOfMemory);
    return made;
}
