// What the core asks of the program executor above it: the running
// program's state (whether it runs, whether status output is on, its current
// line, halting it after an error) for the error channel and the status
// line, and its hold on objects (the statements' references, the aliases of
// calls, the command line as typed) for the object model. The command
// library registers it at start-up; without it no program runs, status
// output is on, and the object model's requests do nothing.
#pragma once

class nobject;

struct ProgramExecutorAccess {
    // Whether a program is running (errors then go to the error log).
    bool (*IsProgramRunning)() = nullptr;
    // Whether progress and status messages may be shown now.
    bool (*IsStatusOutputOn)() = nullptr;
    // The current executor's description of its current line, used as the
    // error context; null when no executor is current.
    const char* (*CurrentLineDescription)() = nullptr;
    // The marker text that stands for the line of an encrypted program.
    const char* (*EncryptedProgramMarker)() = nullptr;
    // Told the code of every error that ShowError shows in a message box
    // rather than only logging it: a running program halts after its line.
    void (*HaltProgram)(int code) = nullptr;
    // Drops every reference of the running program's statements to the object.
    void (*ForgetObject)(nobject* object) = nullptr;
    // While a call is active, forgets the object and queues it for deletion
    // when the call ends, answering 1; 0 when no executor is active.
    int (*DiscardObject)(nobject* object) = nullptr;
    // Binds an alias of the running program to a new object; 1 when the
    // page's alias of that name was bound.
    int (*RebindAlias)(const char* name, nobject* object) = nullptr;
    // The current command line as it was typed (before upper-casing), so
    // display names and labels keep their letter case; null when none.
    const char* (*TypedCommandLine)() = nullptr;
};
void RegisterProgramExecutorAccess(const ProgramExecutorAccess& access);
const ProgramExecutorAccess& GetProgramExecutorAccess();

// The calls of the hook, each with what it answers without an executor.
inline bool IsProgramRunning() {
    auto running = GetProgramExecutorAccess().IsProgramRunning;
    return running && running();
}
inline bool IsStatusOutputOn() {
    auto statusOn = GetProgramExecutorAccess().IsStatusOutputOn;
    return !statusOn || statusOn();
}
inline void HaltRunningProgram(int code) {
    if (auto halt = GetProgramExecutorAccess().HaltProgram) halt(code);
}
inline void ForgetProgramReferences(nobject* object) {
    if (auto forget = GetProgramExecutorAccess().ForgetObject) forget(object);
}
