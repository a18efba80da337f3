// The workfile-switch lock: while it is above 0, activating a window does
// not make the window's workfile page the current page. Work that pumps
// window messages while it relies on the current page (a model's
// compilation, file dialogs) holds it.
#pragma once

int& WorkfileSwitchLock();
// Lowers the lock by one (never below 0).
void ReleaseWorkfileSwitchLock();

// Holds the lock for its lifetime.
class WorkfileSwitchLockScope {
public:
    WorkfileSwitchLockScope() { ++WorkfileSwitchLock(); }
    ~WorkfileSwitchLockScope() { ReleaseWorkfileSwitchLock(); }
    WorkfileSwitchLockScope(const WorkfileSwitchLockScope&) = delete;
    WorkfileSwitchLockScope& operator=(const WorkfileSwitchLockScope&) = delete;
};
