// The program's registry values over the platform's registry.
#include "core/settings/registry_values.h"

#include <cstring>

#include "core/text/vstring.h"
#include "platform/registry.h"

bool ReadProductRegistryValue(const char* name, vstring& text) {
    text.Clear();
    char buffer[1024];
    if (!ReadProductRegistryValue(name, buffer, sizeof buffer)) return false;
    text.AssignFromChars(buffer);
    return true;
}
