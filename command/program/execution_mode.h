// The execution mode of programs: verbose or quiet, the compatible
// substitution of older programs, and the number of errors after which a
// program halts. RUN starts from the settings' values; MODE and RUN's
// options change them until changed again.
#pragma once

struct ExecutionMode {
    // Programs update the status line with every line.
    bool verbose = false;
    // Substitution as programs of version 4 expect it.
    bool version4 = false;
    // The number of errors after which a program halts.
    int errorLimit = 1;
};

// The mode in force now (read from the settings at first use).
ExecutionMode& CurrentExecutionMode();
// The settings' mode ("Verbose Programs", "V4 Program Compat", "Max Error
// bf Halt" of the section "Options").
ExecutionMode SettingsExecutionMode();
// Stores the mode as the settings' default.
void StoreExecutionMode(const ExecutionMode& mode);

// Whether progress and status messages may be shown: always outside a
// program, and inside one when it runs verbose or an error is pending.
bool StatusOutputOn();
