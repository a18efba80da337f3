// The string values of the product's key in the user's registry, which the
// core reads and writes in the platform's registry file.
#pragma once

// The product's key in the user's registry.
inline constexpr char kProductRegistryKey[] = "HKEY_CURRENT_USER\\Software\\Halbrook Numeric Systems\\Ostrel";

// Reads a string value of the product's key into buffer, NUL-terminated;
// false when it is missing or does not fit in bufferSize - 1 characters.
bool ReadProductRegistryValue(const char* valueName, char* buffer, int bufferSize);
// Writes a string value of the product's key, creating it when missing;
// false when nothing was stored.
bool WriteProductRegistryValue(const char* valueName, const char* text);
