// Registry values by key path over the platform's registry file.
#include "ui/integration/registry_paths.h"

#include <strings.h>

#include <vector>

#include "core/text/vstring.h"
#include "platform/registry.h"

namespace {

// The components of a path when it is one the registry takes: a known root
// and at most maxComponents components of 1 to 127 characters.
bool ValidPath(const char* path, size_t maxComponents) {
    if (!path) return false;
    std::vector<std::string> parts;
    std::string part;
    for (const char* c = path;; ++c) {
        if (*c == '\\' || *c == '\0') {
            if (part.empty() || part.size() > 127) return false;
            parts.push_back(part);
            part.clear();
            if (*c == '\0') break;
        } else {
            part += *c;
        }
    }
    if (parts.size() > maxComponents) return false;
    static const char* const kRoots[] = {"HKEY_LOCAL_MACHINE", "HKLM", "HKEY_CLASSES_ROOT", "HKCR",
                                         "HKEY_USERS",         "HKU",  "HKEY_CURRENT_USER", "HKCU"};
    for (const char* root : kRoots)
        if (strcasecmp(parts[0].c_str(), root) == 0) return true;
    return false;
}

}  // namespace

int ReadRegistryString(const char* path, const char* name, char* buffer, unsigned long size) {
    if (!ValidPath(path, 7) || !buffer || size == 0) return 0;
    unsigned long capacity = size;
    return platform::ReadRegistryString(path, name, buffer, &capacity) ? 1 : 0;
}

int WriteRegistryString(const char* path, const char* name, const char* data, unsigned long length) {
    if (!ValidPath(path, 8) || !data) return 0;
    return platform::WriteRegistryString(path, name, data, length) ? 1 : 0;
}

bool ReadRegistryValue(const char* path, const char* name, vstring& text) {
    char buffer[1025];
    text.Clear();
    if (!ReadRegistryString(path, name, buffer, sizeof buffer)) return false;
    text.AssignFromChars(buffer);
    return true;
}

bool WriteRegistryValue(const char* path, const char* name, const vstring& value) {
    return WriteRegistryString(path, name, value.c_str(), static_cast<unsigned long>(value.Length())) != 0;
}
