// Start-up of the core runtime.
#include "core/startup.h"

#include "core/text/error_display.h"
#include "platform/event_queue.h"

void StartCoreRuntime() {
    static bool started = false;
    if (started) return;
    started = true;
    ErrorDisplay display;
    display.Beep = platform::MessageBeep;
    RegisterErrorDisplay(display);
}
