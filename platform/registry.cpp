// Registry values over the profile file "registry.ini".
#include "platform/registry.h"

#include <cstring>

#include "platform/folders.h"
#include "platform/profile_file.h"
#include "platform/windows1252.h"

namespace platform {
namespace {

// Only a is brought to upper case, so b must be given in upper case already, as the names in
// kRoots are: "hkcu" matches "HKCU".
bool SameWord(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (CharUpperByte(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i])) return false;
    }
    return true;
}

// The section name of a key path: the root in its long form, then the levels
// as given; false for an invalid path.
bool SectionOf(const char* keyPath, std::string* section) {
    if (!keyPath) return false;
    std::string path = keyPath;
    size_t start = 0;
    std::string parts[10];
    int count = 0;
    while (true) {
        size_t slash = path.find('\\', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // An empty part refuses an empty path and a leading, doubled or trailing backslash:
        // "HKCU\" yields "HKCU" and then "". The count is tested before storing, so the root and
        // eight levels pass and a tenth part fails.
        if (part.empty() || part.size() > 127 || count == 9) return false;
        parts[count++] = part;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    static const char* const kRoots[][2] = {
        {"HKCU", "HKEY_CURRENT_USER"}, {"HKLM", "HKEY_LOCAL_MACHINE"},
        {"HKCR", "HKEY_CLASSES_ROOT"}, {"HKU", "HKEY_USERS"}};
    const char* root = nullptr;
    for (const auto& pair : kRoots) {
        // Both spellings give the long form, so HKCU\Fonts and HKEY_CURRENT_USER\Fonts reach the
        // same section.
        if (SameWord(parts[0], pair[0]) || SameWord(parts[0], pair[1])) root = pair[1];
    }
    if (!root) return false;
    *section = root;
    for (int index = 1; index < count; ++index) *section += "\\" + parts[index];
    return true;
}

}  // namespace

// Empty when there is no settings directory; the reader and the writer both test for that and give
// 0.
std::string RegistryFilePath() {
    std::string directory = DefaultSettingsDirectory();
    return directory.empty() ? std::string() : directory + "/registry.ini";
}

int ReadRegistryString(const char* keyPath, const char* name, char* buffer, unsigned long* size) {
    std::string section;
    std::string file = RegistryFilePath();
    if (!name || !size || file.empty() || !SectionOf(keyPath, &section)) return 0;
    bool found = false;
    std::string value = ReadProfileValue(section.c_str(), name, "", file.c_str(), &found);
    if (!found) return 0;
    unsigned long needed = static_cast<unsigned long>(value.size()) + 1;
    // The caller's size is saved before *size is overwritten. For the value "abc" and a size of 3,
    // the call gives 0 and leaves 4 in *size, so a caller can ask with a null buffer first and
    // call again with enough room.
    unsigned long available = *size;
    *size = needed;
    if (!buffer || available < needed) return 0;
    std::memcpy(buffer, value.c_str(), needed);
    return 1;
}

int WriteRegistryString(const char* keyPath, const char* name, const char* text, unsigned long length) {
    std::string section;
    std::string file = RegistryFilePath();
    if (!name || file.empty() || !SectionOf(keyPath, &section)) return 0;
    // strnlen stops at a NUL or at length, whichever comes first, so text need not be terminated,
    // and "abc" with length 4 still stores three characters. A null text stores an empty value; it
    // does not remove the name.
    std::string value = text ? std::string(text, strnlen(text, length)) : std::string();
    if (!CreateDirectories(DefaultSettingsDirectory())) return 0;
    return WritePrivateProfileString(section.c_str(), name, value.c_str(), file.c_str()) ? 1 : 0;
}

}  // namespace platform
