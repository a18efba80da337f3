// The settings that the window and dialog kit reads, through a hook that the
// settings store registers at start-up. Without it the defaults below hold.
#pragma once

#include "ui/kit/device_metrics.h"

struct WindowKitSettingsAccess {
    // Font of object lists (default "Sans", 8 points).
    FontDescription (*ObjectListFont)() = nullptr;
    // Font of message-box texts (default "Sans", 8 points).
    FontDescription (*MessageFont)() = nullptr;
    // Font of tables (default "Sans", 8 points).
    FontDescription (*TableFont)() = nullptr;
    // Name of the default database, null for none.
    const char* (*DefaultDatabaseName)() = nullptr;
};
void RegisterWindowKitSettingsAccess(const WindowKitSettingsAccess& access);
const WindowKitSettingsAccess& GetWindowKitSettingsAccess();

FontDescription SettingObjectListFont();
FontDescription SettingMessageFont();
FontDescription SettingTableFont();
bool SettingAskBeforeClosingUntitled();
bool SettingKeepOneUntitledWindow();
bool SettingShowButtonBars();
bool SettingKeepFocusInCommandWindow();
const char* SettingDefaultDatabaseName();

// Registers the settings store's fonts and default database (start-up).
void RegisterWindowKitSettingsFromStore();
