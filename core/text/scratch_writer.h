// ScratchWriter, the bounded builder of results in the calling thread's
// scratch buffer: it grows the buffer on demand up to its limit and refuses
// a character that would not fit rather than writing past the end.
#pragma once

#include "core/text/temp_strings.h"

class ScratchWriter {
public:
    ScratchWriter() : buffer_(GetThreadTextBuffer()), failed_(buffer_ == nullptr) {}
    ScratchWriter(const ScratchWriter&) = delete;
    ScratchWriter& operator=(const ScratchWriter&) = delete;

    // False (and nothing written) once the buffer cannot hold the result;
    // every later call then fails too, so a caller may test once at the end.
    bool Put(char c) {
        if (!Room(1)) return false;
        buffer_[length_++] = c;
        return true;
    }
    bool PutBytes(const char* bytes, int n) {
        if (!Room(n)) return false;
        for (int index = 0; index < n; ++index) buffer_[length_ + index] = bytes[index];
        length_ += n;
        return true;
    }
    // Drops trailing bytes of value 0 to 32.
    void DropTrailingBlanks() {
        while (length_ > 0 && static_cast<unsigned char>(buffer_[length_ - 1]) <= 32) --length_;
    }

    bool Failed() const { return failed_; }
    int Length() const { return length_; }
    char Last() const { return length_ ? buffer_[length_ - 1] : 0; }
    // The assembled characters (not terminated); valid until the scratch
    // buffer is used again on this thread.
    const char* Chars() const { return buffer_ ? buffer_ : ""; }

private:
    bool Room(int n) {
        if (failed_) return false;
        long long needed = static_cast<long long>(length_) + n;
        if (needed <= ScratchBufferSize()) return true;
        // Doubling keeps the copies of a long result linear overall.
        if (!EnsureScratchBuffer(needed, needed)) {
            // A refused request may still have moved the buffer.
            buffer_ = GetThreadTextBuffer();
            failed_ = true;
            return false;
        }
        buffer_ = GetThreadTextBuffer();
        return true;
    }

    char* buffer_;
    int length_ = 0;
    bool failed_;
};
