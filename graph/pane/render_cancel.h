// The cancel flag that layout and drawing loops poll while a graph renders.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>

// A render binds its cancel flag to the thread that runs it for the duration
// of the render; RenderCancelled reads the flag of the calling thread (false
// when no render is bound there). Drawing bodies poll it every 502
// observations and stop silently when it is set. The poll is also where a
// render shows its progress: `onProgress` runs at most every 0.05 s.
class RenderCancelScope {
public:
    explicit RenderCancelScope(const std::atomic<int>* flag, std::function<void()> onProgress = {});
    ~RenderCancelScope();
    RenderCancelScope(const RenderCancelScope&) = delete;
    RenderCancelScope& operator=(const RenderCancelScope&) = delete;

private:
    RenderCancelScope* previous;
    const std::atomic<int>* flag;
    std::function<void()> onProgress;
    std::chrono::steady_clock::time_point lastProgress;
    friend bool RenderCancelled();
};

bool RenderCancelled();
