// TextBuilder, a growable character buffer on an object-allocator block for
// texts too long to build by repeated appending to a vstring (tables written
// as text, long specifications).
#pragma once

#include <cstddef>

#include "core/objects/buffer_object.h"

// The characters are not NUL-terminated while building; Terminate (or
// vstring::AssignFromBuilder) writes the NUL at the length. Growth doubles
// the block up to 16,000 bytes and steps by 16,000 bytes beyond, so each
// character is copied a bounded number of times.
class TextBuilder {
public:
    // A block of max(n, 64) bytes. Without memory the builder has no block
    // (error 4 pending) and takes nothing.
    explicit TextBuilder(size_t n = 64);
    TextBuilder(const TextBuilder&) = delete;
    TextBuilder& operator=(const TextBuilder&) = delete;
    // Gives the block back.
    ~TextBuilder() = default;

    // Room for k more characters and the NUL: 1, or 0 when no larger block
    // could be had (error 4 pending; the builder keeps its text).
    int Reserve(size_t k);

    // Each appends only when Reserve succeeds, else nothing.
    void AppendChars(const char* chars);
    void AppendBytes(const char* bytes, size_t n);
    void AppendChar(char c);
    void Append(const vstring& text);
    // n in decimal.
    void AppendInt(long long n);
    // x by the number writer in the general form with 15 significant
    // digits; "NA" for a missing value.
    void AppendNumber(double x);

    void Clear() { length_ = 0; }
    int Length() const { return length_; }
    int Capacity() const { return capacity_; }
    // Writes the NUL behind the characters and returns them; valid until the
    // next change of the builder. "" when the builder has no block.
    const char* Terminate();

private:
    char* characters_ = nullptr;
    int length_ = 0;
    bufferObject block_;  // owns the characters' block
    int capacity_ = 0;
};
