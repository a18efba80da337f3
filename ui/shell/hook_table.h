// The table of every field of every hook of the libraries, generated from the hook headers
// at build time (tools/hook_table.py writes hook_table.cpp in the build
// folder), so that the start-up check cannot miss a hook a layer declares.
#pragma once

struct HookTableRow {
    // The hook's field ("ErrorDisplay.Beep") and the header declaring it.
    const char* name;
    const char* header;
    // Whether the field of the registered hook is set.
    bool (*isSet)();
};

extern const HookTableRow kHookTable[];
extern const int kHookTableSize;
