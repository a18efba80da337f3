// The hook through which the dense core shows progress texts in the status
// bar, which belongs to the window framework far above it. Without a
// registered display the texts go nowhere.
#pragma once

struct StatusTextDisplay {
    // Shows the text (its first 127 characters) as the status bar's message.
    void (*SetMessage)(const char* text) = nullptr;
};
// Registered once at start-up by the layer that owns the status bar.
void RegisterStatusTextDisplay(const StatusTextDisplay& display);
