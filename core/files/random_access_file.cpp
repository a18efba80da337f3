// RandomAccessFile over a POSIX descriptor.
#include "core/files/random_access_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unordered_map>
#include <vector>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/text/current_error.h"

namespace {

// Bytes still allowed before the injected write fault; negative: no fault.
int64_t writeFaultBudget = -1;

void SetFileError(int code, const std::string& path) { SetErrorWithChars(code, path.c_str(), ""); }

// Files opened for reading that the system would not map keep a window of
// the bytes after their last short read: records are read field group by field group in file order, and
// one read of the window serves the many small ones that follow it. Files
// opened for writing have none, so a window never holds stale bytes.
constexpr int64_t kWindowBytes = 64 * 1024;

// Write-behind moves in steps of this many bytes (whole pages): large
// enough that each step is one long request to the device, small enough
// that the writes and the device overlap for most of a large file.
constexpr int64_t kWriteBehindStep = 8 << 20;

struct ReadWindow {
    int64_t start = 0;
    std::vector<char> bytes;
};

std::mutex windowLock;

std::unordered_map<const RandomAccessFile*, ReadWindow>& Windows() {
    static std::unordered_map<const RandomAccessFile*, ReadWindow> windows;
    return windows;
}

// Exactly n bytes at the position from the descriptor: 0, or the error of
// the read (the error state untouched, so that any thread may call it).
int ReadFullyQuietly(int fd, int64_t position, char* out, int64_t n) {
    while (n > 0) {
        ssize_t got = ::pread(fd, out, static_cast<size_t>(n), position);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return got == 0 ? kErrorUnexpectedEnd : kErrorFileRead;
        out += got;
        position += got;
        n -= got;
    }
    return 0;
}

bool ReadFully(int fd, int64_t position, char* out, int64_t n, const std::string& path) {
    const int failure = ReadFullyQuietly(fd, position, out, n);
    if (failure != 0) SetFileError(failure, path);
    return failure == 0;
}

}  // namespace

void SetWriteFaultAfter(int64_t bytes) { writeFaultBudget = bytes; }

RandomAccessFile::~RandomAccessFile() { Close(); }

bool RandomAccessFile::OpenRead(const std::string& path) {
    if (ErrorPending()) return false;
    Close();
    path_ = path;
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        SetFileError(errno == ENOENT ? kErrorFileNotFound : kErrorFileOpen, path);
        return false;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        Close();
        SetFileError(kErrorFileOpen, path);
        return false;
    }
    size_ = info.st_size;
    // Mapping reserves addresses only; pages are read as they are touched.
    if (size_ > 0) {
        void* mapped = ::mmap(nullptr, static_cast<size_t>(size_), PROT_READ, MAP_PRIVATE, fd_, 0);
        if (mapped != MAP_FAILED) {
            mapping_ = static_cast<const unsigned char*>(mapped);
            mappedSize_ = size_;
        }
    }
    std::lock_guard<std::mutex> hold(windowLock);
    Windows()[this] = ReadWindow();
    return true;
}

int RandomAccessFile::ReadAtFromAnyThread(int64_t position, void* buffer, int64_t n) const {
    if (fd_ < 0) return kErrorFileRead;
    if (n < 0 || position < 0 || position > size_ || n > size_ - position) return kErrorUnexpectedEnd;
    return ReadFullyQuietly(fd_, position, static_cast<char*>(buffer), n);
}

const unsigned char* RandomAccessFile::MappedBytes(int64_t position, int64_t n) const {
    if (!mapping_ || n < 0 || position < 0 || position > mappedSize_ || n > mappedSize_ - position) return nullptr;
    return mapping_ + position;
}

bool RandomAccessFile::Create(const std::string& path) {
    if (ErrorPending()) return false;
    Close();
    path_ = path;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        SetFileError(kErrorFileOpen, path);
        return false;
    }
    size_ = 0;
    writeBehind_ = false;
    sentThrough_ = waitedThrough_ = 0;
    return true;
}

void RandomAccessFile::WriteBehind() {
    // Saves append, so the file's end is where the written bytes lie; a
    // rewrite of bytes already sent (a page directory) is dirtied again and
    // left to Sync. The step before the one just sent is waited for, so
    // that the writer never runs more than two steps ahead of the device.
    while (size_ - sentThrough_ >= kWriteBehindStep) {
        (void)::sync_file_range(fd_, sentThrough_, kWriteBehindStep, SYNC_FILE_RANGE_WRITE);
        sentThrough_ += kWriteBehindStep;
        if (sentThrough_ - waitedThrough_ > kWriteBehindStep) {
            (void)::sync_file_range(fd_, waitedThrough_, kWriteBehindStep,
                                    SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
            waitedThrough_ += kWriteBehindStep;
        }
    }
}

void RandomAccessFile::Close() {
    if (mapping_) ::munmap(const_cast<unsigned char*>(mapping_), static_cast<size_t>(mappedSize_));
    mapping_ = nullptr;
    mappedSize_ = 0;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    std::lock_guard<std::mutex> hold(windowLock);
    Windows().erase(this);
}

bool RandomAccessFile::ReadAt(int64_t position, void* buffer, int64_t n) {
    if (ErrorPending()) return false;
    if (fd_ < 0) {
        SetFileError(kErrorFileRead, path_);
        return false;
    }
    if (n < 0 || position < 0 || position > size_ || n > size_ - position) {
        SetFileError(kErrorUnexpectedEnd, path_);
        return false;
    }
    auto* out = static_cast<char*>(buffer);
    // A large block (a series' values) is read by the system straight into
    // the caller's storage: copied from the mapping, each page would fault
    // twice (the mapping's and the storage's) and the mapped pages would
    // count in the resident size beside the copy, doubling the peak of an
    // open. Small reads take their bytes from the mapping, with one copy
    // and no call into the system.
    if (n >= kWindowBytes) return ReadFully(fd_, position, out, n, path_);
    if (const unsigned char* mapped = MappedBytes(position, n)) {
        if (n > 0) std::memcpy(out, mapped, static_cast<size_t>(n));
        return true;
    }
    if (n < kWindowBytes) {
        std::lock_guard<std::mutex> hold(windowLock);
        auto found = Windows().find(this);
        if (found != Windows().end()) {
            ReadWindow& window = found->second;
            const int64_t held = static_cast<int64_t>(window.bytes.size());
            if (position < window.start || position + n > window.start + held) {
                const int64_t length = std::min(kWindowBytes, size_ - position);
                window.bytes.resize(static_cast<size_t>(length));
                window.start = position;
                if (!ReadFully(fd_, position, window.bytes.data(), length, path_)) {
                    window.bytes.clear();
                    return false;
                }
            }
            std::memcpy(out, window.bytes.data() + (position - window.start), static_cast<size_t>(n));
            return true;
        }
    }
    return ReadFully(fd_, position, out, n, path_);
}

bool RandomAccessFile::WriteAt(int64_t position, const void* buffer, int64_t n) {
    if (ErrorPending()) return false;
    if (fd_ < 0 || n < 0 || position < 0) {
        SetFileError(kErrorFileWrite, path_);
        return false;
    }
    const auto* in = static_cast<const char*>(buffer);
    while (n > 0) {
        int64_t chunk = n;
        if (writeFaultBudget >= 0) {
            if (writeFaultBudget == 0) {
                SetFileError(kErrorFileWrite, path_);
                return false;
            }
            if (chunk > writeFaultBudget) chunk = writeFaultBudget;
        }
        ssize_t put = ::pwrite(fd_, in, static_cast<size_t>(chunk), position);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            SetFileError(kErrorFileWrite, path_);
            return false;
        }
        if (writeFaultBudget >= 0) writeFaultBudget -= put;
        in += put;
        position += put;
        n -= put;
        if (position > size_) size_ = position;
    }
    if (writeBehind_) WriteBehind();
    return true;
}

void RandomAccessFile::Reserve(int64_t position, int64_t n) {
    if (fd_ < 0 || position < 0 || n <= 0) return;
    // Only a hint: a file system without it, or a full disk, is left to
    // the writes that follow, which report what goes wrong.
    (void)::fallocate(fd_, FALLOC_FL_KEEP_SIZE, position, n);
}

void RandomAccessFile::Unreserve() {
    // Truncating to the size it has frees the blocks allocated past the
    // end (punching a hole there does nothing on some file systems).
    if (fd_ >= 0) (void)::ftruncate(fd_, size_);
}

bool RandomAccessFile::Sync() {
    if (ErrorPending()) return false;
    if (fd_ < 0 || ::fsync(fd_) != 0) {
        SetFileError(kErrorFileWrite, path_);
        return false;
    }
    return true;
}
