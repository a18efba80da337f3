// String values of the user's registry by key path, as the settings code
// and the shell read and write them: a root ("HKEY_CURRENT_USER" or "HKCU",
// "HKEY_LOCAL_MACHINE" or "HKLM", "HKEY_CLASSES_ROOT" or "HKCR",
// "HKEY_USERS" or "HKU") and further components of at most 127 characters
// separated by "\". Failures are answered as 0 and raise no error.
#pragma once

#include <string>

class vstring;

// 1 when the value exists and fits the buffer (size bytes, the NUL
// included). At most 7 components, the root included.
int ReadRegistryString(const char* path, const char* name, char* buffer, unsigned long size);
// 1 when the first length characters of data are stored as the value,
// missing keys made. At most 8 components, the root included.
int WriteRegistryString(const char* path, const char* name, const char* data, unsigned long length);
// The value as text of at most 1,024 characters; false (text emptied) when
// it cannot be read.
bool ReadRegistryValue(const char* path, const char* name, vstring& text);
bool WriteRegistryValue(const char* path, const char* name, const vstring& value);
