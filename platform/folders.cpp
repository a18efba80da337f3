// The program's folders, taken from the environment.
#include "platform/folders.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The size test keeps the root folder: "/tmp//" becomes "/tmp", but "/" stays "/" and does not end
// up empty.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// An environment variable that holds an absolute path, else empty (a
// relative XDG folder is to be ignored).
std::string AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An empty value fails here too, since its first character is the terminator.
    if (!value || value[0] != '/') return std::string();
    return WithoutTrailingSlash(value);
}

}  // namespace

bool GetShellFolderPath(int folder, std::string* path) {
    std::string home = AbsoluteFromEnvironment("HOME");
    if (folder == kFolderApplicationData) {
        std::string config = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
        if (config.empty() && !home.empty()) config = home + "/.config";
        if (config.empty()) return false;
        *path = config;
        return true;
    }
    if (folder == kFolderDocuments) {
        if (home.empty()) return false;
        *path = home;
        return true;
    }
    return false;
}

std::string GetTempPath() {
    const char* value = std::getenv("TMPDIR");
    // Unlike the folders above, a relative value is accepted here.
    if (value && value[0]) return WithoutTrailingSlash(value);
    return "/tmp";
}

std::string GetModuleFileName() {
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return std::string();
    // readlink writes no terminating null, so the string is built from the returned length.
    return std::string(buffer, static_cast<size_t>(n));
}

std::string DefaultSettingsDirectory() {
    std::string base;
    if (!GetShellFolderPath(kFolderApplicationData, &base)) return std::string();
    return base + "/ostrel";
}

bool IsExistingDirectory(const std::string& path) {
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool ReadWholeFile(const char* path, std::string* contents) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) contents->append(buffer, n);
    // fread returns 0 both at the end of the file and on an error; only the stream's error flag
    // tells them apart, and it must be read before fclose.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

bool CreateDirectories(const std::string& path) {
    if (path.empty()) return false;
    if (IsExistingDirectory(path)) return true;
    size_t slash = path.find_last_of('/');
    // Parents are made first, by recursion: for "/a/b/c" with only "/a" present, "/a/b" is made,
    // then "/a/b/c". The test for a slash at 0 ends the climb below the root.
    if (slash != std::string::npos && slash > 0 && !CreateDirectories(path.substr(0, slash))) return false;
    // EEXIST is let through because another process may make the directory after the check above;
    // the last line then refuses a plain file of that name.
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    return IsExistingDirectory(path);
}

}  // namespace platform
