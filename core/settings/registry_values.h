// The string values of the program's registry key
// (HKEY_CURRENT_USER\Software\Halbrook Numeric Systems\Ostrel): "IniPath",
// "DBIniPath", "HelpPath", "TempPath" and "reserve_mem".
#pragma once

#include "core/memory/product_registry_access.h"

class vstring;

// The value into text; false (text emptied) when it is missing.
bool ReadProductRegistryValue(const char* name, vstring& text);
