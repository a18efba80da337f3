// The cancel flag that layout and drawing loops poll while a graph renders.
#pragma once

#include <atomic>

// A render binds its cancel flag to the thread that runs it for the duration
// of the render; RenderCancelled reads the flag of the calling thread (false
// when no render is bound there, as for a render on the interface thread
// that nobody can cancel). Drawing bodies poll it every 502 observations and
// stop silently when it is set.
class RenderCancelScope {
public:
    explicit RenderCancelScope(const std::atomic<int>* flag);
    ~RenderCancelScope();
    RenderCancelScope(const RenderCancelScope&) = delete;
    RenderCancelScope& operator=(const RenderCancelScope&) = delete;

private:
    const std::atomic<int>* previous;
};

bool RenderCancelled();
