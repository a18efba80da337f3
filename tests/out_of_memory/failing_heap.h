// A heap that can be made to fail: while started, every request of the
// global allocation functions throws std::bad_alloc (or answers null for
// the nothrow forms) and is counted. With a budget instead, requests are
// served while the blocks taken since then, less those given back, stay
// within it, so that a run fails where its memory runs out; the most it
// held at once is kept. The executable that includes this header links
// failing_heap_fixture.cpp, which replaces those functions.
#pragma once

#include <cstddef>

namespace FailingHeap {
void Start();
// Serves requests within the budget of bytes (counted as the blocks the C
// library gives, which may be a little larger than asked).
void StartBudget(std::size_t bytes);
void Stop();
// Requests refused since the last Start or StartBudget.
int Requests();
// The most bytes held at once since the last StartBudget.
std::size_t PeakBytes();
}  // namespace FailingHeap
