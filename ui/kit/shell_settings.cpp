// The settings of the kit: the settings store's once start-up connects it,
// else the kit's defaults.
#include "ui/kit/shell_settings.h"

#include "core/settings/program_settings.h"
#include "core/settings/settings_access.h"

namespace {

bool storeConnected = false;

FontDescription FromRecord(const FontRecord& record) {
    FontDescription font;
    font.faceName = record.face;
    font.height = record.height;
    font.weight = record.weight;
    font.italic = record.italic;
    return font;
}

// The kit's default font when the store is not connected, else the store's
// font of that kind.
FontDescription KitFont(AppFontKind kind) {
    return storeConnected ? FromRecord(GetProgramSettings().Font(kind)) : FontDescription{};
}

}  // namespace

void ConnectWindowKitToSettingsStore() { storeConnected = true; }

FontDescription SettingObjectListFont() { return KitFont(kFontWorkfile); }
FontDescription SettingMessageFont() { return KitFont(kFontMessageBox); }
FontDescription SettingTableFont() { return KitFont(kFontTable); }

// The window options the settings store does not keep yet answer their
// defaults.
bool SettingAskBeforeClosingUntitled() { return true; }
bool SettingKeepOneUntitledWindow() { return true; }
bool SettingShowButtonBars() { return true; }
bool SettingKeepFocusInCommandWindow() { return false; }

const char* SettingDefaultDatabaseName() {
    if (!storeConnected) return nullptr;
    static thread_local vstring name;
    name.Assign(GetProgramSettings().GetDefaultDatabase());
    return name.EqualsChars("none") ? nullptr : name.c_str();
}
