// Writing and reading the text files of the seasonal runs.
#include "seasonal/file_text.h"

#include <fcntl.h>
#include <unistd.h>

#include "core/text/current_error.h"
#include "platform/folders.h"

// Both functions handle a whole file in one call. Writing goes through POSIX descriptors and
// records a pending error on failure, while reading splits the platform reader's text and sets no
// error of its own.
bool WriteRunFile(const std::string& path, const std::string& text) {
    if (ErrorPending()) return false;
    // The mode counts only when the file is created; O_NOFOLLOW refuses a path ending in a
    // symbolic link.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    bool written = fd >= 0;
    size_t done = 0;
    while (written && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) written = false;
        else done += static_cast<size_t>(n);
    }
    if (fd >= 0 && ::close(fd) != 0) written = false;
    if (!written) SetErrorWithChars(kErrorFileWrite, nullptr, path.c_str());
    return written;
}

bool ReadFileLines(const std::string& path, std::vector<std::string>* lines) {
    std::string contents;
    if (!platform::ReadWholeFile(path.c_str(), &contents)) return false;
    size_t start = 0;
    // "a\n" gives one line, not a second empty one, but blank lines inside the file are kept.
    while (start < contents.size()) {
        size_t end = contents.find('\n', start);
        if (end == std::string::npos) end = contents.size();
        std::string line = contents.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines->push_back(line);
        start = end + 1;
    }
    return true;
}
