// SaveReplacement over platform::FileReplacement, with the file errors.
#include "core/files/save_replacement.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "core/files/paths.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"

// Begin opens a temporary for the path and Commit swaps it in, turning failures into the program's
// current error. An error raised between the two makes Commit drop the temporary.
bool SaveReplacement::Begin(const std::string& path) {
    if (ErrorPending()) return false;
    path_ = path;
    // Cleared so that a failure that sets no errno reports the path alone, not a stale reason.
    errno = 0;
    if (replacement_.Begin(path)) return true;
    // The user's file and why, never the temporary the save writes first.
    const int cause = errno;
    std::string reason = cause == ENOENT || cause == ENOTDIR ? "No such folder"
                         : cause == EACCES || cause == EPERM ? "Permission denied"
                         : cause ? std::strerror(cause) : "";
    SetErrorWithChars(kErrorFileOpen, "", (reason.empty() ? path : path + ": " + reason).c_str());
    return false;
}

bool SaveReplacement::Commit(bool keepBackup) {
    if (ErrorPending()) {
        replacement_.Discard();
        return false;
    }
    // Named after the target, which differs from path_ when that is a link.
    const std::string backup = keepBackup ? std::string(BackupFileName(vstring(TargetPath().c_str())).c_str()) : "";
    if (replacement_.Commit(backup)) return true;
    SetErrorWithChars(kErrorFileWrite, path_.c_str(), "");
    return false;
}
