// Export files through a temporary beside the target.
#include "graph/export/export_file.h"

#include <cstdio>


bool ExportFile::Begin(const char* path) {
    if (!path || !*path) return false;
    if (!replacement.Begin(path)) return false;
    // The writers open the temporary by its name; the descriptor is not needed.
    return true;
}

bool ExportFile::Commit() { return replacement.Commit(); }

bool WriteWholeFile(const char* path, const std::vector<uint8_t>& bytes) {
    ExportFile file;
    if (!file.Begin(path)) return false;
    std::FILE* out = std::fopen(file.TemporaryPath().c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written) return false;
    return file.Commit();
}

