// The disk and memory spools: plain byte sinks with a backward search for
// reopening documents and the hexadecimal appending of embedded pictures.
#include "output/filters/spool.h"

#include <stdio_ext.h>
#include <unistd.h>

#include <cstring>

#include "core/text/current_error.h"
#include "core/text/vstring.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
// Source bytes read per step when a file is appended as hex. Each byte becomes two digits, so a
// full step needs room for 512 characters.
constexpr int kHexChunk = 256;

// The last place in the window where the whole text starts, or -1. A zero
// byte ends the readable part of the window.
long LastInWindow(const char* window, long size, const char* text, long textLength) {
    // Only the bytes before the first zero count, so the unused zeroed tail of a memory buffer
    // cannot match.
    const void* zero = std::memchr(window, 0, static_cast<size_t>(size));
    if (zero) size = static_cast<const char*>(zero) - window;
    // Going down from the last place where the whole text fits makes the first hit the last
    // occurrence: in "abcab" the text "ab" is found at 3, not 0. If the text is longer than the
    // readable part, i starts negative and the loop is skipped.
    for (long i = size - textLength; i >= 0; --i) {
        if (std::memcmp(window + i, text, static_cast<size_t>(textLength)) == 0) return i;
    }
    return -1;
}

// The backward block search shared by both spools; read(offset, n, out)
// fills a window and answers false on a read error.
template <typename Reader>
long SearchBackwards(long searched, const char* text, Reader read) {
    const long textLength = static_cast<long>(std::strlen(text));
    if (textLength == 0 || searched <= 0) return -1;
    // The step is at least as long as the text, so the number of windows stays small for long
    // texts too.
    const long block = textLength > 40 ? textLength : 40;
    std::vector<char> window(static_cast<size_t>(block + textLength));
    long start = searched - block;
    for (;;) {
        if (start < 0) start = 0;
        // Each window reaches textLength - 1 bytes into the one searched before it, so a match
        // lying across the border is still seen whole. With 100 bytes and a text of 3, the windows
        // are 60 to 99, 20 to 61 and 0 to 41.
        long n = block + textLength - 1;
        if (start + n > searched) n = searched - start;
        if (!read(start, n, window.data())) return -1;
        const long at = LastInWindow(window.data(), n, text, textLength);
        if (at >= 0) return start + at;
        // The window at offset 0 is the last one. Without this test, start would be clamped back
        // to 0 and the loop would not end.
        if (start == 0) return -1;
        start -= block;
    }
}

}  // namespace

// --- DiskSpool ------------------------------------------------------------------

DiskSpool::DiskSpool(const char* path, const char* mode) : stream_(std::fopen(path, mode)) {}

DiskSpool::DiskSpool(int descriptor) : stream_(descriptor >= 0 ? ::fdopen(descriptor, "rb+") : nullptr) {
    // The descriptor belongs to the spool from the call on, so it is closed here when no stream
    // could be made to own it.
    if (!stream_ && descriptor >= 0) ::close(descriptor);
}

DiskSpool::~DiskSpool() {
    if (stream_) std::fclose(stream_);
}

int DiskSpool::WriteString(const vstring& text) { return Write(text.c_str(), text.Length()); }

int DiskSpool::WriteRaw(const char* bytes, int n) { return Write(bytes, n); }

int DiskSpool::WriteChars(const char* chars) { return Write(chars, static_cast<int>(std::strlen(chars))); }

int DiskSpool::Write(const void* bytes, int n) {
    if (!stream_ || n <= 0) return 0;
    // The count may be less than n when the write fails part way. Success only means the stream
    // took the bytes; Flush tells whether they left it.
    return static_cast<int>(std::fwrite(bytes, 1, static_cast<size_t>(n), stream_));
}

void DiskSpool::PutChar(char c) {
    if (stream_) std::fputc(static_cast<unsigned char>(c), stream_);
}

void DiskSpool::AppendFile(const vstring& path) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return;
    unsigned char chunk[kHexChunk];
    char digits[2 * kHexChunk];
    size_t n;
    while ((n = std::fread(chunk, 1, kHexChunk, in)) > 0) {
        for (size_t i = 0; i < n; ++i) {
            digits[2 * i] = kHexDigits[chunk[i] >> 4];
            digits[2 * i + 1] = kHexDigits[chunk[i] & 15];
        }
        // A source of 300 bytes gives 512 digits, a line end and then 88 digits. The short last
        // chunk gets no line end, but a file of exactly 256 bytes does end with one.
        Write(digits, static_cast<int>(2 * n));
        if (n == kHexChunk) WriteChars("\r\n");
    }
    std::fclose(in);
}

long DiskSpool::FindLast(const char* text) {
    if (!stream_) return -1;
    // An update stream needs a flush or a seek between writing and reading, and the size taken
    // below has to include what was still buffered.
    std::fflush(stream_);
    std::fseek(stream_, 0, SEEK_END);
    const long size = std::ftell(stream_);
    const long position = size;
    bool failed = false;
    const long found = SearchBackwards(size, text, [&](long offset, long n, char* out) {
        std::fseek(stream_, offset, SEEK_SET);
        const size_t got = std::fread(out, 1, static_cast<size_t>(n), stream_);
        // The error flag of a stream is sticky, so an earlier failed write on it ends the search
        // here as well, even if this read was complete.
        if (std::ferror(stream_) || got != static_cast<size_t>(n)) {
            SetErrorWithChars(kErrorMessageInSubject, "Error reading RTF spool file.", nullptr);
            failed = true;
            return false;
        }
        return true;
    });
    if (!failed && !ErrorPending()) std::fseek(stream_, position, SEEK_SET);
    return found;
}

int DiskSpool::Seek(long offset) {
    if (stream_) std::fseek(stream_, offset, SEEK_SET);
    return 1;
}

int DiskSpool::SeekFile(long offset, int origin) { return stream_ ? std::fseek(stream_, offset, origin) : -1; }

long DiskSpool::Tell() const { return stream_ ? std::ftell(stream_) : -1; }

bool DiskSpool::Flush() { return stream_ && std::fflush(stream_) == 0 && !std::ferror(stream_); }

int DiskSpool::Descriptor() const { return stream_ ? ::fileno(stream_) : -1; }

void DiskSpool::DropUnwritten() {
    if (stream_) ::__fpurge(stream_);
}

// --- RamSpool -------------------------------------------------------------------

RamSpool::RamSpool(int size) : buffer_(static_cast<size_t>(size > 0 ? size : 100), 0) {}

// With capacity 100, length 90 and n 30 the need is 120, so the buffer grows to 200. Growing may
// move the bytes, which ends the life of pointers taken from Bytes() or data() before.
void RamSpool::MakeRoom(long n) {
    const long need = length_ + n;
    long capacity = static_cast<long>(buffer_.size());
    if (capacity >= need) return;
    while (capacity < need) capacity *= 2;
    buffer_.resize(static_cast<size_t>(capacity), 0);
}

int RamSpool::Write(const void* bytes, int n) {
    if (n <= 0) return 0;
    MakeRoom(n);
    // The source must not lie in this spool's own buffer, since MakeRoom may just have moved it.
    std::memcpy(buffer_.data() + length_, bytes, static_cast<size_t>(n));
    length_ += n;
    return n;
}

int RamSpool::WriteString(const vstring& text) { return Write(text.c_str(), text.Length()); }

int RamSpool::WriteRaw(const char* bytes, int n) { return Write(bytes, n); }

int RamSpool::WriteChars(const char* chars) { return Write(chars, static_cast<int>(std::strlen(chars))); }

void RamSpool::PutChar(char c) { Write(&c, 1); }

void RamSpool::AppendFile(const vstring& path) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return;
    unsigned char chunk[kHexChunk];
    for (;;) {
        // Room for a full chunk is made before each read, and the output pointer is taken only
        // afterwards because the resize may move the buffer.
        MakeRoom(2 * kHexChunk);
        const size_t n = std::fread(chunk, 1, kHexChunk, in);
        if (n == 0) break;
        char* out = buffer_.data() + length_;
        for (size_t i = 0; i < n; ++i) {
            out[2 * i] = kHexDigits[chunk[i] >> 4];
            out[2 * i + 1] = kHexDigits[chunk[i] & 15];
        }
        length_ += static_cast<int>(2 * n);
    }
    std::fclose(in);
}

long RamSpool::FindLast(const char* text) {
    // The range is the capacity, not the length, so the zeroed tail is walked too and LastInWindow
    // cuts it off.
    const long searched = static_cast<long>(buffer_.size());
    return SearchBackwards(searched, text, [&](long offset, long n, char* out) {
        std::memcpy(out, buffer_.data() + offset, static_cast<size_t>(n));
        return true;
    });
}

int RamSpool::Seek(long offset) {
    if (offset < 0) return 0;
    long capacity = static_cast<long>(buffer_.size());
    while (capacity < offset) capacity *= 2;
    if (capacity > static_cast<long>(buffer_.size())) buffer_.resize(static_cast<size_t>(capacity), 0);
    // With capacity 100, offset 100 is refused because the loop did not grow the buffer, while
    // offset 101 grows it to 200 and is accepted.
    if (offset >= capacity) return 0;
    length_ = static_cast<int>(offset);
    return 1;
}

void RamSpool::Clear() {
    // FindLast reads up to the capacity, so old text left here would still be found after the
    // length is reset.
    std::fill(buffer_.begin(), buffer_.end(), 0);
    length_ = 0;
}
