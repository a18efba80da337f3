// The command line that a group's shortcut views issue (LS, VAREST and
// FACTEST over the members), which the command library runs as if the user
// had typed it. It registers at start-up; until then such a view is error
// 9800 ("not available yet").
#pragma once

struct GroupCommandAccess {
    // Runs the line through the command processor; its errors are shown
    // there, the way a typed line's are.
    void (*ExecuteCommandLine)(const char* line) = nullptr;
};
void RegisterGroupCommandAccess(const GroupCommandAccess& access);
const GroupCommandAccess& GetGroupCommandAccess();
