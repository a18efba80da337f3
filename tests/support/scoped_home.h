// A temporary home for tests: a fresh directory that HOME, XDG_CONFIG_HOME
// and TMPDIR point into while the object lives, so that no test reads or
// writes the user's own folders. Removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <filesystem>

// Points three environment variables below a new directory for as long as the object lives. The
// constructor records each variable through Save before it overrides any; the destructor puts the
// recorded state back and then deletes the tree. The environment belongs to the whole process, so
// overlapping scopes must nest, the inner one ending first.
class ScopedHome {
public:
    ScopedHome() {
        char pattern[] = "/tmp/ostrel-test-XXXXXX";
        root_ = ::mkdtemp(pattern);
        Save("HOME");
        Save("XDG_CONFIG_HOME");
        Save("TMPDIR");
        std::filesystem::create_directories(root_ + "/home");
        std::filesystem::create_directories(root_ + "/tmp");
        ::setenv("HOME", (root_ + "/home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
        ::setenv("TMPDIR", (root_ + "/tmp").c_str(), 1);
    }
    ~ScopedHome() {
        for (int index = 0; index < count_; ++index) {
            if (had_[index]) ::setenv(names_[index], values_[index].c_str(), 1);
            else ::unsetenv(names_[index]);
        }
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

    const std::string& Root() const { return root_; }
    std::string Home() const { return root_ + "/home"; }
    // Only a path: the constructor creates home and tmp but not this folder, which appears once
    // something, such as WriteFile below it, creates it.
    std::string Config() const { return root_ + "/config"; }
    std::string Settings() const { return root_ + "/config/ostrel"; }
    std::string Path(const std::string& name) const { return root_ + "/" + name; }

    static void WriteFile(const std::string& path, const std::string& contents) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary);
        out << contents;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    // The arrays have room for three names, one for each call in the constructor; another variable
    // needs larger arrays.
    void Save(const char* name) {
        const char* value = std::getenv(name);
        names_[count_] = name;
        // Tells unset from set but empty: both store an empty value, yet the destructor unsets the
        // one and sets the other.
        had_[count_] = value != nullptr;
        values_[count_] = value ? value : "";
        ++count_;
    }
    std::string root_;
    const char* names_[3] = {};
    bool had_[3] = {};
    std::string values_[3];
    int count_ = 0;
};
