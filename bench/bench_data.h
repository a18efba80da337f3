// The data files that the benchmarks' peer scripts hand in, and the draw that stands in for them when run alone.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Reads n little-endian float64 values from folder/name into out; false
// without a folder, a file or n values (out is then to be drawn instead).
inline bool ReadBenchData(const char* folder, const char* name, int n, std::vector<double>& out) {
    if (!folder) return false;
    const std::string path = std::string(folder) + "/" + name;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    out.resize(static_cast<size_t>(n));
    const size_t read = std::fread(out.data(), sizeof(double), static_cast<size_t>(n), file);
    std::fclose(file);
    return read == static_cast<size_t>(n);
}

// The next state of a 64-bit xorshift generator (13, 7, 17).
inline uint64_t NextXorshift(uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}
