// Start-up of the core runtime.
#include "core/startup.h"

#include "core/memory/memory_globals.h"
#include "core/objects/object_label.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"

void StartCore() {
    static bool started = false;
    if (started) return;
    started = true;
    // The allocators exist before any text or object.
    StartMemoryAllocators();
    // The settings store: paths, options and recent files of the user.
    StartSettingsStore();
    // "Auto Label" (on by default) decides whether data-changing procedures
    // add history lines to labels.
    RegisterLabelSettingsAccess(LabelSettingsAccess{
        [] { return GetProgramSettings().ReadInt(kSectionOptions, kKeyAutoLabel, 1) != 0; }});
}
