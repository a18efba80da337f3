// The settings store's recent files and default database.
#include <string>

#include "core/files/paths.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/error_display.h"
#include "core/text/program_executor_access.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"

namespace {

std::string Text(const vstring& text) { return std::string(text.c_str(), text.Length()); }

}  // namespace

void ProgramSettings::LoadRecentFiles() {
    int kept = 0;
    for (int index = 0; index < kRecentFileCount; ++index) recentFiles_[index].Clear();
    for (int index = 0; index < kRecentFileCount; ++index) {
        vstring value;
        ReadVString(kSectionHistory, kKeyF0 + index, value);
        if (!value.IsEmpty() && !value.EqualsChars("none")) recentFiles_[kept++].Assign(value);
    }
}

void ProgramSettings::AddRecentFile(const vstring& fileName, bool checkType) {
    if (ErrorPending() || IsProgramRunning()) return;
    vstring name(fileName);
    name.Unquote();
    if (name.IsEmpty()) return;
    if (checkType) {
        std::string extension = Upper1252(Text(PathExtension(name)));
        bool known = extension == ".WF1" || extension == ".PRG" || extension == ".TXT" || extension == ".WF";
        if (!known) return;
    }
    // File names keep their case: two names that differ in case are two
    // files.
    vstring before[kRecentFileCount];
    for (int index = 0; index < kRecentFileCount; ++index) before[index].Assign(recentFiles_[index]);
    vstring held(recentFiles_[kRecentFileCount - 1]);
    for (int index = kRecentFileCount - 1; index > 0; --index) recentFiles_[index].Assign(recentFiles_[index - 1]);
    recentFiles_[0].Assign(name);
    for (int index = 1; index < kRecentFileCount; ++index) {
        if (!recentFiles_[index].Equals(name)) continue;
        for (int later = index; later < kRecentFileCount - 1; ++later) recentFiles_[later].Assign(recentFiles_[later + 1]);
        if (held.Equals(name)) recentFiles_[kRecentFileCount - 1].Clear();
        else recentFiles_[kRecentFileCount - 1].Assign(held);
        break;
    }
    // Each entry written replaces the settings file on the disk: only the
    // entries that moved are written (none when the file was the first).
    for (int index = 0; index < kRecentFileCount; ++index)
        if (!recentFiles_[index].Equals(before[index]) || recentFiles_[index].IsEmpty() != before[index].IsEmpty())
            WriteVString(kSectionHistory, kKeyF0 + index, recentFiles_[index]);
}

vstring& ProgramSettings::FirstRecentFile() {
    recentCursor_ = 0;
    return NextRecentFile();
}

vstring& ProgramSettings::NextRecentFile() {
    vstring& result = NextTempString();
    result.Clear();
    if (recentCursor_ >= kRecentFileCount) return result;
    const vstring& entry = recentFiles_[recentCursor_++];
    if (entry.IsEmpty()) return result;
    result.AssignFromChars("\"");
    result.Append(entry);
    result.AppendChar('"');
    return result;
}

void ProgramSettings::RecordOpenedDatabase(const vstring& fileName, bool serverFormat, const vstring& registryName) {
    if (ErrorPending() || IsProgramRunning()) return;
    const vstring& name = serverFormat ? registryName : fileName;
    if (name.IsEmpty()) return;
    AddRecentFile(name, false);
}

vstring& ProgramSettings::GetDefaultDatabase() const {
    vstring& result = NextTempString();
    if (defaultDatabase_.alias.IsEmpty()) {
        result.AssignFromChars("none");
    } else {
        result.Assign(defaultDatabase_.alias);
        result.ToLower();
    }
    return result;
}

// Until a database registry exists the default database is kept for this
// run only: the settings file never holds it, so no password reaches it.
void ProgramSettings::SetDefaultDatabase(const DBRegistryEntry& entry) {
    entry.CopyTo(defaultDatabase_);
    if (IsStatusOutputOn()) RedrawStatusBar(false);
    auto repaint = GetShellSettingsAccess().RepaintMainFrame;
    if (repaint) repaint();
}
