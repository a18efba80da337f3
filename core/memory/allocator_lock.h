// The one process-wide lock of the allocators and the count of live graph
// render contexts that switches it on: while only the interface thread works
// the allocators run unlocked.
#pragma once

#include "platform/critical_section.h"

platform::CriticalSection& AllocatorLock();

// Live render contexts. Graph drawing raises the count when a pane starts a
// render context and lowers it when the context ends, on the interface
// thread only, so the count cannot change while that thread is inside an
// allocator; a render thread runs only while its own context is counted.
int RenderContextCount();
void RaiseRenderContextCount();
void LowerRenderContextCount();

// Holds AllocatorLock for its scope when render contexts are live when it is
// made, and leaves it on every way out.
class AllocatorLockScope {
public:
    AllocatorLockScope();
    ~AllocatorLockScope();
    AllocatorLockScope(const AllocatorLockScope&) = delete;
    AllocatorLockScope& operator=(const AllocatorLockScope&) = delete;
    bool Locked() const { return locked_; }

private:
    bool locked_;
};
