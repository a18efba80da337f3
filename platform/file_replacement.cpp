// The replacement of a file by an exclusively created temporary beside it.
#include "platform/file_replacement.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

ReplacementStepHook stepHook = nullptr;

void Reached(ReplacementStep step) {
    if (stepHook) stepHook(step);
}

// The process of a temporary's name (the digits after the prefix, followed
// by nothing, as earlier versions named them, or by "-" and six characters);
// 0 when the name is not a temporary's.
long ProcessOfTemporary(const std::string& entry, const std::string& prefix) {
    if (entry.compare(0, prefix.size(), prefix) != 0) return 0;
    size_t at = prefix.size();
    long pid = 0;
    const size_t digitsStart = at;
    while (at < entry.size() && entry[at] >= '0' && entry[at] <= '9' && at - digitsStart < 10)
        pid = pid * 10 + (entry[at++] - '0');
    if (at == digitsStart) return 0;
    const std::string rest = entry.substr(at);
    if (!rest.empty() && !(rest.size() == 7 && rest[0] == '-')) return 0;
    return pid;
}

bool ProcessIsGone(long pid) {
    if (pid <= 0 || pid > INT_MAX || pid == static_cast<long>(::getpid())) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// The permission bits a newly created file gets: 0666 less the umask, read
// from /proc where it is shown (so that the process's umask is never
// changed, even for an instant), else by setting and restoring it.
mode_t NewFileMode() {
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found) return static_cast<mode_t>(0666 & ~mask);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

bool WriteAll(int fd, const char* data, size_t size) {
    size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// A fresh temporary name for the backup beside it, in the form stale
// temporaries are recognised by: ".NAME.tmp-PID-" and six random
// characters.
std::string StagedBackupName(const std::string& backupPath) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char noise[6] = {};
    if (::getrandom(noise, sizeof noise, 0) != static_cast<ssize_t>(sizeof noise)) {
        // No entropy to be had: the time and the process still differ from
        // one attempt to the next.
        const unsigned long mixed = static_cast<unsigned long>(::time(nullptr)) * 2654435761UL ^
                                    static_cast<unsigned long>(::clock()) ^ static_cast<unsigned long>(::getpid());
        for (size_t k = 0; k < sizeof noise; ++k) noise[k] = static_cast<unsigned char>(mixed >> (5 * k));
    }
    std::string name = FolderOf(backupPath) + TemporaryPrefix(backupPath) +
                       std::to_string(static_cast<long>(::getpid())) + "-";
    for (unsigned char byte : noise) name += kLetters[byte % (sizeof kLetters - 1)];
    return name;
}

// The old file under a fresh temporary name beside the backup: a second
// hard link to it. False when links cannot be made there.
bool LinkAsStagedBackup(const std::string& target, const std::string& backupPath, std::string* staged) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        *staged = StagedBackupName(backupPath);
        if (::link(target.c_str(), staged->c_str()) == 0) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

// A copy of the old file under a fresh temporary name beside the backup,
// for file systems without hard links; the temporary is made exclusively
// (mkostemp), so a link planted at a name is never written through.
bool CopyAsStagedBackup(const std::string& target, const std::string& backupPath, mode_t mode,
                        std::string* staged) {
    const int in = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    std::string pattern = FolderOf(backupPath) + TemporaryPrefix(backupPath) +
                          std::to_string(static_cast<long>(::getpid())) + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int out = ::mkostemp(name.data(), O_CLOEXEC);
    if (out < 0) {
        ::close(in);
        return false;
    }
    *staged = name.data();
    std::vector<char> block(1 << 16);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (!WriteAll(out, block.data(), static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    ok = ok && ::fchmod(out, mode) == 0 && ::fsync(out) == 0;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    if (!ok) ::unlink(staged->c_str());
    return ok;
}

// The backup: the old file is given a second name beside the backup (a
// hard link, or a copy where links cannot be made), which is then renamed
// over the earlier backup in one step. The old file never leaves its own
// name, and the backup name holds the earlier backup until the new one
// takes it; a backup that cannot be made leaves the earlier one.
void MakeBackup(const std::string& target, const struct stat& old, const std::string& backupPath) {
    RemoveStaleTemporaries(backupPath);
    std::string staged;
    if (!LinkAsStagedBackup(target, backupPath, &staged) &&
        !CopyAsStagedBackup(target, backupPath, old.st_mode & 07777, &staged))
        return;
    Reached(ReplacementStep::kBackupStaged);
    if (::rename(staged.c_str(), backupPath.c_str()) != 0) ::unlink(staged.c_str());
}

void SyncFolder(const std::string& target) {
    const std::string folder = FolderOf(target);
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

}  // namespace

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TemporaryPrefix(const std::string& target) { return "." + NameOf(target) + ".tmp-"; }

void GiveOwnerAndMode(int fd, uid_t owner, gid_t group, mode_t mode) {
    // Owner and group first: a change of owner clears set-id bits that the
    // mode then puts back. Where the owner cannot be given (not root), the
    // group alone may be (a member of it); else the file keeps the writer's.
    struct stat made {};
    if (owner != static_cast<uid_t>(-1) && ::fstat(fd, &made) == 0 &&
        (made.st_uid != owner || made.st_gid != group) && ::fchown(fd, owner, group) != 0 &&
        made.st_gid != group) {
        (void)::fchown(fd, static_cast<uid_t>(-1), group);
    }
    (void)::fchmod(fd, mode);
}

void SetReplacementStepHook(ReplacementStepHook hook) { stepHook = hook; }

std::string FinalLinkTarget(const std::string& path) {
    constexpr int kMaxLinkHops = 40;
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat info;
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), target, sizeof target);
        if (n <= 0 || n == static_cast<ssize_t>(sizeof target)) return std::string();
        std::string next(target, static_cast<size_t>(n));
        if (next[0] != '/') next = FolderOf(current) + next;
        current = next;
    }
    return std::string();
}

int RemoveStaleTemporaries(const std::string& target) {
    const std::string folder = FolderOf(target);
    const std::string prefix = TemporaryPrefix(target);
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!listing) return 0;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!ProcessIsGone(ProcessOfTemporary(name, prefix))) continue;
        struct stat info;
        // A folder of that name is nobody's temporary.
        if (::lstat((folder + name).c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) stale.push_back(name);
    }
    ::closedir(listing);
    int removed = 0;
    for (const std::string& name : stale)
        if (::unlink((folder + name).c_str()) == 0) ++removed;
    return removed;
}

FileReplacement::~FileReplacement() { Discard(); }

bool FileReplacement::Begin(const std::string& path) {
    Discard();
    target_ = FinalLinkTarget(path);
    if (target_.empty()) {
        errno = ELOOP;
        return false;
    }
    RemoveStaleTemporaries(target_);
    std::string pattern =
        FolderOf(target_) + TemporaryPrefix(target_) + std::to_string(static_cast<long>(::getpid())) + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemp creates with O_CREAT|O_EXCL and mode 0600: an existing name,
    // a symbolic link included, is never opened.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    fd_ = fd;
    temporary_ = name.data();
    return true;
}

bool FileReplacement::Commit(const std::string& backupPath) {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    struct stat made;
    struct stat named;
    // The writer may have reopened the temporary by name; the name must
    // still be this replacement's own file, not something put in its place.
    bool ok = ::fsync(fd_) == 0 && ::fstat(fd_, &made) == 0;
    if (ok && (::lstat(temporary_.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
               named.st_dev != made.st_dev || named.st_ino != made.st_ino)) {
        errno = EEXIST;
        ok = false;
    }
    if (!ok) {
        const int saved = errno;
        Discard();
        errno = saved;
        return false;
    }
    struct stat old;
    const bool oldExists = ::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (oldExists) {
        GiveOwnerAndMode(fd_, old.st_uid, old.st_gid, old.st_mode & 07777);
        // A file that is its own backup name (a backup opened and saved
        // again) has no other name to keep the old contents under.
        if (!backupPath.empty() && backupPath != target_) MakeBackup(target_, old, backupPath);
    } else {
        ::fchmod(fd_, NewFileMode());
    }
    Reached(ReplacementStep::kBackupMade);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int saved = errno;
        Discard();
        errno = saved;
        return false;
    }
    temporary_.clear();
    // The data reached the disk before the rename; the rename itself does
    // with the folder.
    ::close(fd_);
    fd_ = -1;
    SyncFolder(target_);
    return true;
}

void FileReplacement::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace platform
