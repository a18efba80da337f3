// SaveReplacement, how every writer of a user's file puts a new file in the
// place of an old one: written to a temporary beside it, then renamed over
// it in one step, with the file errors of the program set.
//
// The rules come from platform::FileReplacement: the temporary is created
// exclusively with a random name, a link at the name is written through to
// its target, the new file keeps the old one's permissions, and the name
// holds the old or the new contents at every instant, backup or not.
#pragma once

#include <string>

#include "platform/file_replacement.h"

class SaveReplacement {
public:
    SaveReplacement() = default;
    SaveReplacement(const SaveReplacement&) = delete;
    SaveReplacement& operator=(const SaveReplacement&) = delete;

    // Makes the temporary for a file at path: 46 with the path when it
    // cannot be made. Nothing while an error is pending.
    bool Begin(const std::string& path);
    // Puts the temporary in place; with keepBackup the old file stays under
    // its backup name (BackupFileName of the file replaced, beside it). 48
    // with the path when the new file cannot be put in place; the old file
    // is then as it was and the temporary gone. Nothing (and the temporary
    // removed) while an error is pending.
    bool Commit(bool keepBackup);
    // Removes the temporary (the destructor does so too unless committed).
    void Discard() { replacement_.Discard(); }

    // The open temporary (for writers that write through a descriptor) and
    // its name (for writers that open it again by name).
    int Descriptor() const { return replacement_.Descriptor(); }
    const std::string& TemporaryPath() const { return replacement_.TemporaryPath(); }
    // The file that is replaced: the path given, its links followed.
    const std::string& TargetPath() const { return replacement_.TargetPath(); }

private:
    platform::FileReplacement replacement_;
    std::string path_;
};
