// The system a group's view 20 makes, one equation with a constant for each
// member: the system library builds it and the window framework shows it in
// an untitled window, so the interface registers it at start-up; until then
// the view is error 9800 ("not available yet").
#pragma once

struct GroupSystemAccess {
    // Makes the system over the member list text and opens its window; the
    // error pending when it cannot be made.
    void (*OpenSystem)(const char* memberText) = nullptr;
};
void RegisterGroupSystemAccess(const GroupSystemAccess& access);
const GroupSystemAccess& GetGroupSystemAccess();
