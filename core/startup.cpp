// Start-up of the core runtime.
#include "core/startup.h"

#include "core/memory/memory_globals.h"
#include "core/settings/program_settings.h"

void StartCore() {
    static bool started = false;
    if (started) return;
    started = true;
    // The allocators exist before any text or object.
    StartMemoryAllocators();
    // The settings store: paths, options and recent files of the user.
    StartSettingsStore();
}
