// Start-up of the core runtime.
#include "core/startup.h"

#include "core/settings/program_settings.h"
#include "core/text/error_display.h"
#include "platform/event_queue.h"

void StartCoreRuntime() {
    static bool started = false;
    if (started) return;
    started = true;
    ErrorDisplay display;
    display.Beep = platform::MessageBeep;
    RegisterErrorDisplay(display);
    // The settings store: paths, options and recent files of the user.
    StartSettingsStore();
}
