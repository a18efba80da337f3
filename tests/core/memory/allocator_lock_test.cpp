// The allocator lock is taken only while render contexts are live.
#include "core/memory/allocator_lock.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Probes the allocator lock from a second thread, because the lock can be retaken by the thread
// that holds it and a try from there would prove nothing. The test moves the render context count
// from 0 to 2 and back, checking at each stage whether a scope locks.
bool OtherThreadCanTakeTheLock() {
    bool taken = false;
    std::thread other([&] {
        taken = AllocatorLock().try_lock();
        if (taken) AllocatorLock().unlock();
    });
    other.join();
    return taken;
}

TEST(AllocatorLock, TakenOnlyWhileRenderContextsAreLive) {
    ASSERT_EQ(RenderContextCount(), 0);
    {
        AllocatorLockScope scope;
        EXPECT_FALSE(scope.Locked());
        EXPECT_TRUE(OtherThreadCanTakeTheLock());
    }
    RaiseRenderContextCount();
    RaiseRenderContextCount();
    EXPECT_EQ(RenderContextCount(), 2);
    {
        AllocatorLockScope scope;
        EXPECT_TRUE(scope.Locked());
        EXPECT_FALSE(OtherThreadCanTakeTheLock());
        AllocatorLockScope nested;  // the same thread may take it again
        EXPECT_TRUE(nested.Locked());
    }
    EXPECT_TRUE(OtherThreadCanTakeTheLock()) << "every scope leaves the lock";
    // Each raise needs its own lowering; the scope below stays unlocked only once the count is
    // back at 0.
    LowerRenderContextCount();
    LowerRenderContextCount();
    EXPECT_EQ(RenderContextCount(), 0);
    AllocatorLockScope scope;
    EXPECT_FALSE(scope.Locked());
}

}  // namespace
