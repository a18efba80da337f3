// FileReplacement, the one way a file is written over: a temporary file
// made exclusively beside the file, flushed, given the old file's
// permissions, then renamed over it in one step.
//
// At every instant the name holds either the old or the new contents: a
// backup is made as a second name of the old file before the rename, never
// by moving the old file away, and it takes the backup name in one rename,
// so that the backup name too holds the earlier backup or the new one. A symbolic link at the name is followed, so
// that the file it points at receives the new contents and the link stays.
// The temporary is named ".NAME.tmp-PID-XXXXXX" (PID of the writer, six
// random characters); a process killed mid-write leaves it behind, and the
// next replacement of the same name removes every such file whose process
// is gone.
#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

// The folder part of a path with its final "/" ("" for a bare name), and
// the name after it.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// The start of the name of every temporary beside target, ".NAME.tmp-";
// RemoveStaleTemporaries removes those whose name goes on with the digits
// of a process that is gone (and nothing, or "-" and six characters).
std::string TemporaryPrefix(const std::string& target);

// Gives the open file the owner and group (where the process may; -1 for
// the owner leaves both) and then the permission bits.
void GiveOwnerAndMode(int fd, uid_t owner, gid_t group, mode_t mode);

// The file that a write through path replaces: path with its symbolic links
// followed (a relative link is read against the folder of the link). A
// dangling link names the missing file that the write creates. Empty after
// more hops than the kernel allows (a loop of links).
std::string FinalLinkTarget(const std::string& path);

// Removes the temporaries of replacements of target (in its folder) whose
// writing process no longer exists; those of live processes stay. The
// number of files removed.
int RemoveStaleTemporaries(const std::string& target);

// The points of a replacement at which the test hook is called.
enum class ReplacementStep {
    kBackupStaged,  // the new backup exists under a temporary name; the earlier one keeps the backup name
    kBackupMade,    // the backup exists, the new file is not yet in place
};
using ReplacementStepHook = void (*)(ReplacementStep step);
// Test support: called at each step of every replacement (null: none, the
// state at start-up). A test that stops the process in the hook sees what a
// kill at that instant would leave.
void SetReplacementStepHook(ReplacementStepHook hook);

class FileReplacement {
public:
    FileReplacement() = default;
    // Removes the temporary unless the replacement was committed.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Prepares the replacement of path: finds the file it names (links
    // followed), removes stale temporaries beside it, and creates the
    // temporary with O_CREAT|O_EXCL (so never through a planted link), mode
    // 0600 while it is written, open for reading and writing. False with
    // errno set when the links loop or no temporary can be made there.
    bool Begin(const std::string& path);

    // The open temporary; -1 before Begin and after Commit or Discard.
    int Descriptor() const { return fd_; }
    const std::string& TemporaryPath() const { return temporary_; }
    // The file that is replaced (the path given, its links followed).
    const std::string& TargetPath() const { return target_; }

    // Puts the finished temporary in place: flushes it to the disk, gives it
    // the mode of the file it replaces (and its owner and group where the
    // process may; a new file gets 0666 less the umask), makes backupPath
    // (when not empty and the old file exists) a hard link to the old file,
    // or a copy where links cannot be made (staged under a temporary name
    // of the backup and renamed over the earlier backup, whose stale
    // temporaries go first), renames the temporary over the target and
    // flushes the folder. A backup that cannot be made does not stop the
    // save and leaves the earlier backup as it was. False with errno set, the temporary removed and the old
    // file as it was, when the temporary cannot be flushed or is no longer
    // the file this replacement made, or the rename fails.
    bool Commit(const std::string& backupPath = std::string());

    // Closes and removes the temporary.
    void Discard();

private:
    int fd_ = -1;
    std::string temporary_;
    std::string target_;
};

}  // namespace platform
