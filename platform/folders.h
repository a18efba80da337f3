// The folders the program keeps its files in, in place of the shell folders,
// the temporary path and the module file name of the window system. Every
// folder comes from the environment, so that tests can point them at
// temporary directories.
#pragma once

#include <string>

namespace platform {

// Shell folder numbers the settings code asks for.
constexpr int kFolderApplicationData = 26;  // $XDG_CONFIG_HOME, else $HOME/.config
constexpr int kFolderDocuments = 5;         // $HOME

// The folder's path without a trailing "/"; false when the environment does
// not give it (no $HOME, or an unknown folder number).
bool GetShellFolderPath(int folder, std::string* path);

// The temporary folder: $TMPDIR when set and not empty, else "/tmp"; no
// trailing "/".
std::string GetTempPath();

// The full name of the running program (from /proc/self/exe); empty when
// the system cannot say.
std::string GetModuleFileName();

// The folder of the program's own settings below the application-data
// folder ($XDG_CONFIG_HOME/ostrel); empty without one.
std::string DefaultSettingsDirectory();

// Whether the path names an existing directory.
bool IsExistingDirectory(const std::string& path);
// Creates the directory and its missing parents; true when it exists after.
bool CreateDirectories(const std::string& path);
// Appends the whole file to contents; false when it cannot be opened or a
// read fails (what was read before the failure stays appended).
bool ReadWholeFile(const char* path, std::string* contents);

}  // namespace platform
