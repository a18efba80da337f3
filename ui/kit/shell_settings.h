// The settings that the window and dialog kit reads. Until start-up connects
// the kit to the settings store the kit's own defaults hold (the kit's tests
// run on them, without a store); from then on the fonts and the default
// database are the store's.
#pragma once

#include "ui/kit/device_metrics.h"

// Font of object lists (default "Sans", 8 points).
FontDescription SettingObjectListFont();
// Font of message-box texts (default "Sans", 8 points).
FontDescription SettingMessageFont();
// Font of tables (default "Sans", 8 points).
FontDescription SettingTableFont();
bool SettingAskBeforeClosingUntitled();
bool SettingKeepOneUntitledWindow();
bool SettingShowButtonBars();
bool SettingKeepFocusInCommandWindow();
// Name of the default database, null for none (the default).
const char* SettingDefaultDatabaseName();

// The kit reads its fonts and the default database from the settings store
// from now on (start-up).
void ConnectWindowKitToSettingsStore();
