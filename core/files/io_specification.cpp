// FileSpecification: opening, closing, block reads and writes, seeking and
// the stream error checks.
#include "core/files/io_specification.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "core/text/current_error.h"

namespace {

// Follows links and is true for a directory too; a path that stat cannot reach for lack of
// permission counts as missing.
bool PathExists(const char* path) {
    struct stat info;
    return ::stat(path, &info) == 0;
}

}  // namespace

FileSpecification::~FileSpecification() { Close(); }

void FileSpecification::Close() {
    CurrentErrorRecord& error = CurrentError();
    // Methods set their error first and call Close second; that order is what puts the path into
    // the error. A detail that is already there is kept.
    if (error.code >= 40 && error.code <= 49 && error.detail.IsEmpty() && !path_.IsEmpty())
        error.detail.Assign(path_);
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
}

// The public opens all end here. textMode is only remembered: the modes passed in are binary, so
// the C library is not asked to translate line ends.
int FileSpecification::OpenMode(const char* mode, bool textMode) {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    textMode_ = textMode;
    stream_ = std::fopen(path_.c_str(), mode);
    if (!stream_ || std::ferror(stream_)) {
        SetError(kErrorFileOpen);
        Close();
        return 0;
    }
    return 1;
}

int FileSpecification::OpenRead(bool binary) {
    if (ErrorPending()) return 0;
    // Closed before the existence test, so that a missing file does not leave the earlier stream
    // open.
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!PathExists(path_.c_str())) {
        SetErrorWithText(kErrorFileNotFound, path_, EmptyVString());
        return 0;
    }
    return OpenMode("rb", !binary);
}

int FileSpecification::OpenReadAs(const vstring& path, bool binary) {
    // The new path is stored even when a pending error then stops the open.
    path_.Assign(path);
    if (ErrorPending()) return 0;
    return OpenRead(binary);
}

int FileSpecification::OpenWrite(bool binary, bool overwrite) {
    if (ErrorPending()) return 0;
    if (!overwrite && PathExists(path_.c_str())) {
        SetErrorWithText(kErrorAlreadyExists, path_, EmptyVString());
        return 0;
    }
    // Without overwrite the file is created exclusively, so that a file made
    // by someone else in the meantime is not replaced.
    return OpenMode(overwrite ? "wb" : "wbx", !binary);
}

int FileSpecification::OpenWriteAs(const vstring& path, bool binary, bool overwrite) {
    path_.Assign(path);
    if (ErrorPending()) return 0;
    return OpenWrite(binary, overwrite);
}

int FileSpecification::OpenReadWrite(bool binary) {
    if (ErrorPending()) return 0;
    // "r+b" keeps the existing contents, "w+b" starts empty. On such a stream C expects a seek
    // when switching between writing and reading.
    return OpenMode(PathExists(path_.c_str()) ? "r+b" : "w+b", !binary);
}

int FileSpecification::CheckStreamError(int kind) {
    // Tested first, so that an earlier error is not replaced by a later one.
    if (ErrorPending()) {
        Close();
        return 1;
    }
    if (!stream_) {
        SetError(kErrorFileOpen);
        Close();
        return 1;
    }
    if (std::ferror(stream_)) {
        SetError(kind == 1 ? kErrorFileRead : kind == 2 ? kErrorFileWrite : kErrorFileOpen);
        Close();
        return 1;
    }
    return 0;
}

int FileSpecification::Write(const void* buffer, long n) {
    if (ErrorPending()) return 0;
    // The comma drops the check's answer: with no stream it sets the open error, and the caller
    // gets 0.
    if (!stream_) return CheckStreamError(2), 0;
    if (n > 0 && std::fwrite(buffer, 1, static_cast<size_t>(n), stream_) != static_cast<size_t>(n)) {
        SetError(kErrorFileWrite);
        Close();
        return 0;
    }
    return !CheckStreamError(2);
}

int FileSpecification::Read(void* buffer, long n) {
    if (ErrorPending()) return 0;
    if (!stream_) return CheckStreamError(1), 0;
    // With 10 bytes left, a request for 16 fails, though buffer may already hold those 10. ferror
    // must be asked before Close, which makes stream_ null.
    if (n > 0 && std::fread(buffer, 1, static_cast<size_t>(n), stream_) != static_cast<size_t>(n)) {
        // A block that stops short ends the file too early.
        SetError(std::ferror(stream_) ? kErrorFileRead : kErrorUnexpectedEnd);
        Close();
        return 0;
    }
    return !CheckStreamError(1);
}

int FileSpecification::SeekWrite(long offset, int origin) {
    if (ErrorPending()) return 0;
    if (!stream_) return CheckStreamError(2), 0;
    if (std::fseek(stream_, offset, origin) != 0) {
        SetError(kErrorFileWrite);
        Close();
        return 0;
    }
    return 1;
}

int FileSpecification::SeekRead(long offset, int origin) {
    if (ErrorPending()) return 0;
    if (!stream_) return CheckStreamError(1), 0;
    if (std::fseek(stream_, offset, origin) != 0) {
        SetError(kErrorFileRead);
        Close();
        return 0;
    }
    return 1;
}

long FileSpecification::GetSize() {
    if (ErrorPending()) return 0;
    // The position stays at the end, so a caller that goes on to read must seek back. A result of
    // 0 means an empty file or a failure; the pending error tells which.
    if (!SeekRead(0, SEEK_END)) return 0;
    return Tell();
}

long FileSpecification::Tell() {
    if (ErrorPending()) return 0;
    if (!stream_) return CheckStreamError(1), 0;
    long position = std::ftell(stream_);
    if (position < 0) {
        SetError(kErrorFileRead);
        Close();
        return 0;
    }
    return position;
}

IOSpecification* FileSpecification::Clone() const {
    // Only the path is handed over: the copy starts closed and opens a stream of its own.
    auto* copy = new FileSpecification(path_);
    return copy;
}

bool FileSpecification::AtEnd() {
    if (!stream_) return true;
    if (std::feof(stream_)) return true;
    // feof turns true only after a read has hit the end, so a byte is fetched and pushed back to
    // find out.
    int c = std::fgetc(stream_);
    if (c == EOF) return true;
    std::ungetc(c, stream_);
    return false;
}

int FileSpecification::PeekChar() {
    if (!stream_) return EOF;
    int c = std::fgetc(stream_);
    if (c != EOF) std::ungetc(c, stream_);
    return c;
}

int FileSpecification::RemoveFile() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    // Failure shows only in the result; no current error is set.
    return ::unlink(path_.c_str()) == 0 ? 1 : 0;
}
