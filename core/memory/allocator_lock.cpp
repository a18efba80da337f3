// The allocator lock and the render-context count.
#include "core/memory/allocator_lock.h"

#include <atomic>
#include <cassert>

namespace {

// Read by render threads without the lock; atomic so that the read is well
// defined, relaxed because the count changes only on the interface thread.
std::atomic<int> renderContexts{0};

}  // namespace

platform::CriticalSection& AllocatorLock() {
    // Never destroyed: strings may be freed by destructors that run after
    // every other static is gone.
    static auto* lock = new platform::CriticalSection;
    return *lock;
}

int RenderContextCount() { return renderContexts.load(std::memory_order_relaxed); }

void RaiseRenderContextCount() { renderContexts.fetch_add(1, std::memory_order_relaxed); }

void LowerRenderContextCount() {
    int before = renderContexts.fetch_sub(1, std::memory_order_relaxed);
    assert(before > 0 && "render context count lowered below zero");
    (void)before;
}

AllocatorLockScope::AllocatorLockScope() : locked_(RenderContextCount() > 0) {
    if (locked_) AllocatorLock().lock();
}

AllocatorLockScope::~AllocatorLockScope() {
    if (locked_) AllocatorLock().unlock();
}
