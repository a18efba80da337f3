// The writer of OUTPUT's files, which keeps two copies of the output so
// that the target is replaced whole at every flush.
#include "output/commands/redirected_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <string>
#include <utility>

#include "core/text/current_error.h"
#include "platform/file_replacement.h"

namespace {

RedirectedFlushHook flushHook = nullptr;

void ReachedFlushStep(RedirectedFlushStep step) {
    if (flushHook) flushHook(step);
}

bool PutBytes(int fd, const char* data, size_t size, off_t at) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool GetBytes(int fd, char* data, size_t size, off_t at) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The bytes of in from offset from up to offset to, into out at the same
// offsets.
bool CopyBytes(int in, int out, off_t from, off_t to) {
    std::string block(1 << 16, '\0');
    for (off_t at = from; at < to;) {
        const size_t n = static_cast<size_t>(std::min<off_t>(to - at, static_cast<off_t>(block.size())));
        if (!GetBytes(in, block.data(), n, at) || !PutBytes(out, block.data(), n, at)) return false;
        at += static_cast<off_t>(n);
    }
    return true;
}

// A temporary of this writer, created exclusively (never through a name
// someone planted).
int CreateTemporary(const std::string& name, mode_t mode) {
    return ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
}

}  // namespace

void SetRedirectedFlushHook(RedirectedFlushHook hook) { flushHook = hook; }

std::string RedirectedFile::TemporaryName(const std::string& target, long pid, char copy) {
    // "-copy_a" has the length of the platform's random suffix, so that a
    // killed writer's copies are the platform's stale temporaries too.
    return platform::FolderOf(target) + platform::TemporaryPrefix(target) + std::to_string(pid) + "-copy_" + copy;
}

RedirectedFile::~RedirectedFile() { Finish(); }

bool RedirectedFile::Fail(int code) {
    SetErrorWithChars(code, "", named_.c_str());
    return false;
}

void RedirectedFile::NotePublished() {
    struct stat info {};
    if (published_ >= 0 && ::fstat(published_, &info) == 0) {
        publishedDevice_ = info.st_dev;
        publishedInode_ = info.st_ino;
    }
}

bool RedirectedFile::Open(const std::string& path, bool keepOld) {
    Discard();
    named_ = path;
    target_ = platform::FinalLinkTarget(path);
    if (target_.empty()) return Fail(kErrorFileOpen);
    struct stat old {};
    const bool exists = ::stat(target_.c_str(), &old) == 0;
    if (exists ? !S_ISREG(old.st_mode) || ::access(target_.c_str(), W_OK) != 0 : errno != ENOENT)
        return Fail(kErrorFileOpen);
    platform::RemoveStaleTemporaries(target_);
    const long pid = static_cast<long>(::getpid());
    stagingName_ = TemporaryName(target_, pid, 'a');
    spareName_ = TemporaryName(target_, pid, 'b');
    // Names of this process are left only by a writer that failed half way.
    ::unlink(stagingName_.c_str());
    ::unlink(spareName_.c_str());
    // A copy of a file that exists is private until it has that file's mode;
    // a new file's takes the umask.
    staging_ = CreateTemporary(stagingName_, exists ? 0600 : 0666);
    if (staging_ < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Fail(kErrorFileOpen);
        return OpenInPlace(exists, keepOld);
    }
    open_ = true;
    if (exists) {
        owner_ = old.st_uid;
        group_ = old.st_gid;
        mode_ = old.st_mode & 07777;
        platform::GiveOwnerAndMode(staging_, owner_, group_, mode_);
    } else {
        struct stat made {};
        if (::fstat(staging_, &made) == 0) mode_ = made.st_mode & 07777;
    }
    if (!keepOld || !exists) {
        replaceOld_ = true;
        return true;
    }
    published_ = ::open(target_.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat info {};
    if (published_ < 0 || ::fstat(published_, &info) != 0 || !S_ISREG(info.st_mode)) {
        Fail(kErrorFileOpen);
        Discard();
        return false;
    }
    if (!CopyBytes(published_, staging_, 0, info.st_size)) {
        Fail(kErrorFileWrite);
        Discard();
        return false;
    }
    end_ = publishedEnd_ = info.st_size;
    NotePublished();
    return true;
}

bool RedirectedFile::OpenInPlace(bool exists, bool keepOld) {
    published_ = ::open(target_.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (exists ? 0 : O_CREAT), 0666);
    struct stat info {};
    if (published_ < 0 || ::fstat(published_, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (published_ >= 0) ::close(published_);
        published_ = -1;
        return Fail(kErrorFileOpen);
    }
    open_ = true;
    inPlace_ = true;
    replaceOld_ = !keepOld;
    end_ = publishedEnd_ = keepOld ? info.st_size : 0;
    NotePublished();
    return true;
}

bool RedirectedFile::Stage(const std::string& bytes, off_t at) {
    assert(open_ && at >= 0 && at <= end_ && "a print goes within the output or after it");
    const int fd = ReadDescriptor();
    if (inPlace_ && replaceOld_) {
        if (::ftruncate(fd, 0) != 0) return Fail(kErrorFileWrite);
        replaceOld_ = false;
    }
    // What the print writes over, to be put back when the write is refused.
    std::string tail(static_cast<size_t>(end_ - at), '\0');
    if (!tail.empty() && !GetBytes(fd, tail.data(), tail.size(), at)) return Fail(kErrorFileWrite);
    const off_t newEnd = at + static_cast<off_t>(bytes.size());
    if (PutBytes(fd, bytes.data(), bytes.size(), at) && (newEnd >= end_ || ::ftruncate(fd, newEnd) == 0)) {
        end_ = newEnd;
        if (inPlace_) publishedEnd_ = end_;
        else stagedFrom_ = stagedFrom_ < 0 ? at : std::min(stagedFrom_, at);
        return true;
    }
    if (::ftruncate(fd, at) == 0 && PutBytes(fd, tail.data(), tail.size(), at)) (void)::ftruncate(fd, end_);
    return Fail(kErrorFileWrite);
}

bool RedirectedFile::Flush() {
    if (!open_) return true;
    if (inPlace_) {
        if (replaceOld_ && ::ftruncate(published_, 0) != 0) return Fail(kErrorFileWrite);
        replaceOld_ = false;
        return true;
    }
    if (stagedFrom_ < 0 && !replaceOld_) return true;
    ReachedFlushStep(RedirectedFlushStep::kStaged);
    if (published_ >= 0) {
        ::unlink(spareName_.c_str());
        if (::link(target_.c_str(), spareName_.c_str()) != 0) {
            // No second name to be had (a file system without hard links):
            // the rename still puts the whole output in place in one step,
            // and later prints are written in place.
            if (::rename(stagingName_.c_str(), target_.c_str()) != 0) return FallBackInPlace();
            ::close(published_);
            published_ = staging_;
            staging_ = -1;
            inPlace_ = true;
            stagedFrom_ = -1;
            publishedEnd_ = end_;
            NotePublished();
            return true;
        }
        ReachedFlushStep(RedirectedFlushStep::kLinked);
    }
    if (::rename(stagingName_.c_str(), target_.c_str()) != 0) {
        if (published_ >= 0) ::unlink(spareName_.c_str());
        return FallBackInPlace();
    }
    ReachedFlushStep(RedirectedFlushStep::kPublished);
    // The staging copy is the target; the other copy, now under the spare
    // name, becomes the staging copy once it holds the prints too.
    const int other = published_;
    const off_t from = replaceOld_ ? 0 : stagedFrom_;
    published_ = staging_;
    staging_ = -1;
    std::swap(stagingName_, spareName_);
    publishedEnd_ = end_;
    stagedFrom_ = -1;
    replaceOld_ = false;
    NotePublished();
    if (other >= 0) {
        if (CopyBytes(published_, other, from, end_) && ::ftruncate(other, end_) == 0) {
            staging_ = other;
        } else {
            ::close(other);
            ::unlink(stagingName_.c_str());
        }
    }
    // Without a second copy (the first flush, or a disk that refused the
    // prints), the output is copied once; where that fails too, the rest is
    // written in place.
    if (staging_ < 0 && !MakeStagingCopy(published_, end_)) inPlace_ = true;
    ReachedFlushStep(RedirectedFlushStep::kLevelled);
    return true;
}

bool RedirectedFile::MakeStagingCopy(int from, off_t length) {
    staging_ = CreateTemporary(stagingName_, 0600);
    if (staging_ < 0) return false;
    platform::GiveOwnerAndMode(staging_, owner_, group_, mode_);
    if (CopyBytes(from, staging_, 0, length)) return true;
    ::close(staging_);
    ::unlink(stagingName_.c_str());
    staging_ = -1;
    return false;
}

// The staging copy could not take the target's place (a folder that allows
// no rename over the file): the output it holds is written into the target
// in place, from the first byte the target lacks.
bool RedirectedFile::FallBackInPlace() {
    int fd = published_;
    off_t from = stagedFrom_ < 0 ? 0 : stagedFrom_;
    if (fd < 0) {
        fd = ::open(target_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode_);
        from = 0;
    }
    if (fd < 0 || !CopyBytes(staging_, fd, from, end_) || ::ftruncate(fd, end_) != 0) {
        if (fd >= 0 && fd != published_) ::close(fd);
        return Fail(kErrorFileWrite);
    }
    ::close(staging_);
    ::unlink(stagingName_.c_str());
    staging_ = -1;
    published_ = fd;
    inPlace_ = true;
    replaceOld_ = false;
    stagedFrom_ = -1;
    publishedEnd_ = end_;
    NotePublished();
    return true;
}

bool RedirectedFile::Finish() {
    if (!open_) return true;
    const bool flushed = Flush();
    Discard();
    return flushed;
}

void RedirectedFile::Discard() {
    if (staging_ >= 0) {
        ::close(staging_);
        ::unlink(stagingName_.c_str());
    }
    if (published_ >= 0) ::close(published_);
    staging_ = published_ = -1;
    open_ = inPlace_ = replaceOld_ = false;
    target_.clear();
    stagingName_.clear();
    spareName_.clear();
    mode_ = 0600;
    owner_ = static_cast<uid_t>(-1);
    group_ = static_cast<gid_t>(-1);
    publishedDevice_ = 0;
    publishedInode_ = 0;
    end_ = publishedEnd_ = 0;
    stagedFrom_ = -1;
}

bool RedirectedFile::TargetUnchanged() const {
    if (!open_) return false;
    if (published_ < 0) return true;
    if (platform::FinalLinkTarget(named_) != target_) return false;
    struct stat now {};
    return ::stat(target_.c_str(), &now) == 0 && now.st_dev == publishedDevice_ && now.st_ino == publishedInode_ &&
           now.st_size == publishedEnd_;
}
