// Where a test or benchmark finds the checked-in files it reads and the build
// tree it writes pictures into. Both are found at run time from the running
// executable: the nearest folder above it that holds a CMakeCache.txt is the
// build tree, and that cache names the checkout it was configured from. No
// absolute path is compiled in, so two clones of one tree compile the same
// command lines and share their compiler cache.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace build_paths_detail {

struct Roots {
    std::filesystem::path build;
    std::filesystem::path checkout;
};

inline Roots FindRoots() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    for (; !folder.empty(); folder = folder.parent_path()) {
        std::ifstream cache(folder / "CMakeCache.txt");
        if (cache) {
            const std::string_view key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
            for (std::string line; std::getline(cache, line);) {
                if (line.compare(0, key.size(), key) == 0) return {folder, line.substr(key.size())};
            }
            break;
        }
        if (folder == folder.root_path()) break;
    }
    // Without its build tree no test can find its files: say so once and stop
    // rather than let every test fail on a missing file.
    std::fprintf(stderr, "cannot find the build tree (a CMakeCache.txt naming its checkout) above this executable\n");
    std::exit(2);
}

inline const Roots& TheRoots() {
    static const Roots roots = FindRoots();
    return roots;
}

inline std::string Join(const std::filesystem::path& root, std::string_view relative) {
    if (relative.empty()) return root.string();
    return (root / relative).string();
}

}  // namespace build_paths_detail

// A path inside the checkout, e.g. CheckoutPath("tests/output").
inline std::string CheckoutPath(std::string_view relative) {
    return build_paths_detail::Join(build_paths_detail::TheRoots().checkout, relative);
}

// A path inside the build tree, e.g. BuildTreePath("pictures/device").
inline std::string BuildTreePath(std::string_view relative) {
    return build_paths_detail::Join(build_paths_detail::TheRoots().build, relative);
}
