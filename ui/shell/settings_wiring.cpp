// The window kit reads its fonts and the default database from the settings
// store.
#include "core/settings/program_settings.h"
#include "core/settings/settings_access.h"
#include "ui/kit/shell_settings.h"

namespace {

// Carries over the face, height, weight and italic alone; the other fields of FontDescription,
// such as width and underline, keep their defaults.
FontDescription FromRecord(const FontRecord& record) {
    FontDescription font;
    font.faceName = record.face;
    font.height = record.height;
    font.weight = record.weight;
    font.italic = record.italic;
    return font;
}

FontDescription ObjectListFont() { return FromRecord(GetProgramSettings().Font(kFontWorkfile)); }
FontDescription MessageFont() { return FromRecord(GetProgramSettings().Font(kFontMessageBox)); }
FontDescription TableFont() { return FromRecord(GetProgramSettings().Font(kFontTable)); }

const char* DefaultDatabaseName() {
    // Callers get a bare pointer, so the text must outlive the call. It holds until the next call
    // on the same thread.
    static thread_local vstring name;
    name.Assign(GetProgramSettings().GetDefaultDatabase());
    // A stored "none" means no default database and is answered as null.
    return name.EqualsChars("none") ? nullptr : name.c_str();
}

}  // namespace

void RegisterWindowKitSettingsFromStore() {
    WindowKitSettingsAccess access;
    access.ObjectListFont = ObjectListFont;
    access.MessageFont = MessageFont;
    access.TableFont = TableFont;
    access.DefaultDatabaseName = DefaultDatabaseName;
    // The other settings, such as AskBeforeClosingUntitled, are not filled here, so the kit
    // answers them with its own defaults.
    RegisterWindowKitSettingsAccess(access);
}
