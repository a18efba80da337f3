// Profile (INI) files read and written key by key, with the rules the
// settings code relies on: sections and keys compare without regard to case,
// the first matching section and key win, a write changes one line and keeps
// every other byte of the file, and a write creates the file when missing.
#pragma once

#include <string>

namespace platform {

// The value of key in section into buffer (at most size - 1 characters and a
// NUL); the default when the file, the section or the key is missing. Blanks
// and tabs around the value are dropped, and a value enclosed in matching
// single or double quotes loses them. Gives the number of characters copied.
int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                            char* buffer, int size, const char* path);

// The same value as a std::string; found tells whether the key was present.
std::string ReadProfileValue(const char* section, const char* key, const char* defaultValue,
                             const char* path, bool* found = nullptr);

// The value read as a decimal integer (optional sign, then the leading
// digits; no digit gives 0); the default when the key is missing.
int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* path);

// Sets key in section to value. The first matching key line of the first
// matching section is replaced; a missing key is added after the last line of
// its section, a missing section at the end of the file, a missing file is
// created. The new file replaces the old one only once it is complete and
// on the disk, so a failed write leaves the old file as it was. A path that
// is a symbolic link is written through to the file it points to, and the
// link stays. False when the file cannot be written.
bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* path);

}  // namespace platform
