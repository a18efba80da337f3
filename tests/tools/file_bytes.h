// A whole file read into bytes and written back, for the seed writers that
// stamp copies of the workfiles they write.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

inline bool ReadAll(const std::string& path, std::vector<unsigned char>* bytes) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) bytes->push_back(static_cast<unsigned char>(c));
    std::fclose(in);
    return true;
}

inline bool WriteAll(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && ok;
}
