// The program's registry values over the platform's registry.
#include "core/settings/registry_values.h"

#include <cstring>

#include "core/text/vstring.h"
#include "platform/registry.h"

const char kProductRegistryKey[] = "HKEY_CURRENT_USER\\Software\\Halbrook Numeric Systems\\Ostrel";

bool ReadProductRegistryValue(const char* name, vstring& text) {
    text.Clear();
    char buffer[1024];
    unsigned long size = sizeof buffer;
    if (!platform::ReadRegistryString(kProductRegistryKey, name, buffer, &size)) return false;
    text.AssignFromChars(buffer);
    return true;
}

bool WriteProductRegistryValue(const char* name, const char* text) {
    unsigned long length = text ? static_cast<unsigned long>(std::strlen(text)) : 0;
    return platform::WriteRegistryString(kProductRegistryKey, name, text ? text : "", length) != 0;
}
