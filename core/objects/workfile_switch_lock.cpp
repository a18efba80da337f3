// The workfile-switch lock's counter.
#include "core/objects/workfile_switch_lock.h"

// Shares one counter among its callers by reference; releasing stops at 0.
int& WorkfileSwitchLock() {
    static int lock = 0;
    return lock;
}

void ReleaseWorkfileSwitchLock() {
    int& lock = WorkfileSwitchLock();
    if (lock > 0) --lock;
}
