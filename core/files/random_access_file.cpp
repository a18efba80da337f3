// RandomAccessFile over a POSIX descriptor.
#include "core/files/random_access_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/text/current_error.h"

namespace {

// Bytes still allowed before the injected write fault; negative: no fault.
int64_t writeFaultBudget = -1;

void SetFileError(int code, const std::string& path) { SetErrorWithChars(code, path.c_str(), ""); }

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
    return true;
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
    return true;
}

void RandomAccessFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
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
    while (n > 0) {
        ssize_t got = ::pread(fd_, out, static_cast<size_t>(n), position);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            SetFileError(got == 0 ? kErrorUnexpectedEnd : kErrorFileRead, path_);
            return false;
        }
        out += got;
        position += got;
        n -= got;
    }
    return true;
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
    return true;
}

bool RandomAccessFile::Sync() {
    if (ErrorPending()) return false;
    if (fd_ < 0 || ::fsync(fd_) != 0) {
        SetFileError(kErrorFileWrite, path_);
        return false;
    }
    return true;
}
