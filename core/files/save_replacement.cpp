// SaveReplacement over platform::FileReplacement, with the file errors.
#include "core/files/save_replacement.h"

#include "core/files/paths.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"

bool SaveReplacement::Begin(const std::string& path) {
    if (ErrorPending()) return false;
    path_ = path;
    if (replacement_.Begin(path)) return true;
    SetErrorWithChars(kErrorFileOpen, path.c_str(), "");
    return false;
}

bool SaveReplacement::Commit(bool keepBackup) {
    if (ErrorPending()) {
        replacement_.Discard();
        return false;
    }
    const std::string backup = keepBackup ? std::string(BackupFileName(vstring(TargetPath().c_str())).c_str()) : "";
    if (replacement_.Commit(backup)) return true;
    SetErrorWithChars(kErrorFileWrite, path_.c_str(), "");
    return false;
}
