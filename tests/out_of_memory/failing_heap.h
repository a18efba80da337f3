// A heap that can be made to fail: while started, every request of the
// global allocation functions throws std::bad_alloc (or answers null for
// the nothrow forms) and is counted. The executable that includes this
// header links failing_heap_fixture.cpp, which replaces those functions.
#pragma once

namespace FailingHeap {
void Start();
void Stop();
// Requests made since the last Start.
int Requests();
}  // namespace FailingHeap
