// The string values of the program's registry key
// (HKEY_CURRENT_USER\Software\Halbrook Numeric Systems\Ostrel): "IniPath",
// "DBIniPath", "HelpPath", "TempPath" and "reserve_mem".
#pragma once

class vstring;

extern const char kProductRegistryKey[];

// The value into text; false (text emptied) when it is missing.
bool ReadProductRegistryValue(const char* name, vstring& text);
// Sets the value, creating the key when missing; whether it worked.
bool WriteProductRegistryValue(const char* name, const char* text);
