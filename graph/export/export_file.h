// The file an export writes: a temporary beside it, put in place in one step once the writer has finished.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_replacement.h"

// An export that fails midway leaves the old file (or none) in place: the
// writer writes TemporaryPath(), and Commit renames it over the file.
class ExportFile {
public:
    // False when no temporary can be made beside the file (no such folder,
    // no permission).
    bool Begin(const char* path);
    const std::string& TemporaryPath() const { return replacement.TemporaryPath(); }
    bool Commit();

private:
    platform::FileReplacement replacement;
};

// The bytes as the whole file, through an ExportFile.
bool WriteWholeFile(const char* path, const std::vector<uint8_t>& bytes);
