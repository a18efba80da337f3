// The settings hook of the kit and its defaults.
#include "ui/kit/shell_settings.h"

namespace {

WindowKitSettingsAccess settings;

FontDescription DefaultFont() { return FontDescription{}; }

}  // namespace

void RegisterWindowKitSettingsAccess(const WindowKitSettingsAccess& access) { settings = access; }
const WindowKitSettingsAccess& GetWindowKitSettingsAccess() { return settings; }

FontDescription SettingObjectListFont() { return settings.ObjectListFont ? settings.ObjectListFont() : DefaultFont(); }
FontDescription SettingMessageFont() { return settings.MessageFont ? settings.MessageFont() : DefaultFont(); }
FontDescription SettingTableFont() { return settings.TableFont ? settings.TableFont() : DefaultFont(); }

// The window options the settings store does not keep yet answer their
// defaults.
bool SettingAskBeforeClosingUntitled() { return true; }
bool SettingKeepOneUntitledWindow() { return true; }
bool SettingShowButtonBars() { return true; }
bool SettingKeepFocusInCommandWindow() { return false; }
const char* SettingDefaultDatabaseName() {
    return settings.DefaultDatabaseName ? settings.DefaultDatabaseName() : nullptr;
}
