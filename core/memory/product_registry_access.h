// The hook through which core reads and writes string values of the
// product's key in the user's registry. Until another is registered (tests
// register fakes) the values are read from and written to the platform's
// registry file.
#pragma once

// The product's key in the user's registry.
inline constexpr char kProductRegistryKey[] = "HKEY_CURRENT_USER\\Software\\Halbrook Numeric Systems\\Ostrel";

struct ProductRegistryAccess {
    // Copies the value's text, NUL-terminated and cut to bufferSize - 1
    // characters, into buffer; false when the value is missing.
    bool (*ReadValue)(const char* valueName, char* buffer, int bufferSize) = nullptr;
    // Stores text as the value, creating it when missing; false on failure.
    bool (*WriteValue)(const char* valueName, const char* text) = nullptr;
};

void RegisterProductRegistryAccess(const ProductRegistryAccess& access);
const ProductRegistryAccess& GetProductRegistryAccess();

// Reads a string value of the product's key; false when it is missing.
bool ReadProductRegistryValue(const char* valueName, char* buffer, int bufferSize);
// Writes a string value of the product's key; false when nothing was stored.
bool WriteProductRegistryValue(const char* valueName, const char* text);
