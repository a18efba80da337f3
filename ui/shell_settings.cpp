// The settings hook of the kit and its defaults.
#include "ui/shell_settings.h"

namespace {

// One record for the whole process. Until something is registered its fields are empty, and each
// getter below falls back to its own default.
WindowKitSettingsAccess settings;

FontDescription DefaultFont() { return FontDescription{}; }

}  // namespace

// Replaces the record whole: a field left empty in the new one returns to its default, even if an
// earlier registration had filled it.
void RegisterWindowKitSettingsAccess(const WindowKitSettingsAccess& access) { settings = access; }
const WindowKitSettingsAccess& GetWindowKitSettingsAccess() { return settings; }

FontDescription SettingObjectListFont() { return settings.ObjectListFont ? settings.ObjectListFont() : DefaultFont(); }
FontDescription SettingMessageFont() { return settings.MessageFont ? settings.MessageFont() : DefaultFont(); }
FontDescription SettingTableFont() { return settings.TableFont ? settings.TableFont() : DefaultFont(); }

bool SettingAskBeforeClosingUntitled() {
    return settings.AskBeforeClosingUntitled ? settings.AskBeforeClosingUntitled() : true;
}
bool SettingKeepOneUntitledWindow() { return settings.KeepOneUntitledWindow ? settings.KeepOneUntitledWindow() : true; }
bool SettingShowButtonBars() { return settings.ShowButtonBars ? settings.ShowButtonBars() : true; }
// Off by default, unlike the three yes-or-no settings above.
bool SettingKeepFocusInCommandWindow() {
    return settings.KeepFocusInCommandWindow ? settings.KeepFocusInCommandWindow() : false;
}
// Null when no hook is registered, and also when the hook finds no default database, so callers
// must expect it.
const char* SettingDefaultDatabaseName() {
    return settings.DefaultDatabaseName ? settings.DefaultDatabaseName() : nullptr;
}
