// The user's registry key in place of the window system's registry: string
// values kept in the profile file "registry.ini" of the default settings
// folder, one section per key path.
#pragma once

#include <string>

namespace platform {

// The file that holds the values (DefaultSettingsDirectory()/registry.ini).
std::string RegistryFilePath();

// A key path begins with its root ("HKCU" or "HKEY_CURRENT_USER", "HKLM" or
// "HKEY_LOCAL_MACHINE", "HKCR" or "HKEY_CLASSES_ROOT", "HKU" or
// "HKEY_USERS") and has at most eight further levels of 1 to 127
// characters, separated by "\". The value of name under the key goes into
// buffer; *size holds the buffer's size on entry and the bytes needed (the
// NUL included) on return. Nonzero on success; 0 when the path is invalid,
// the value is missing or the buffer is too small.
int ReadRegistryString(const char* keyPath, const char* name, char* buffer, unsigned long* size);

// Sets the value of name under the key to the first length characters of
// text, creating the key when missing. Nonzero on success.
int WriteRegistryString(const char* keyPath, const char* name, const char* text, unsigned long length);

}  // namespace platform
