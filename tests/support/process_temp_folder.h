// A temporary folder of the test process, for tests that write files.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

// The path of `name` inside a folder made once per process from `prefix`
// (ctest runs every test in a process of its own) and removed with
// everything in it when the process ends; the test temporary folder itself
// when no folder can be made. Each prefix array has a folder of its own.
template <const char* Prefix>
std::string ProcessTempPath(const std::string& name) {
    static const struct Folder {
        std::string path;
        Folder() {
            std::string pattern = ::testing::TempDir() + Prefix + "-XXXXXX";
            path = ::mkdtemp(pattern.data()) ? pattern : ::testing::TempDir();
        }
        ~Folder() {
            std::error_code ignored;
            if (path != ::testing::TempDir()) std::filesystem::remove_all(path, ignored);
        }
    } folder;
    return folder.path + "/" + name;
}
