// The shared edit buffer.
#include "ui/kit/shared_edit_buffer.h"

#include <cstring>

namespace {
// One static array serves as the shared text store, and each store into it ends with a NUL.
char buffer[kSharedEditBufferSize];
}

char* SharedEditBuffer() { return buffer; }

void StoreInSharedEditBuffer(int offset, int fieldSize, const char* text) {
    if (offset < 0 || offset >= kSharedEditBufferSize || fieldSize <= 0) return;
    // Offset 24570 with a field of 100 leaves 6 bytes: 5 characters and the NUL. A null text
    // stores just the NUL.
    if (offset + fieldSize > kSharedEditBufferSize) fieldSize = kSharedEditBufferSize - offset;
    size_t n = text ? strnlen(text, static_cast<size_t>(fieldSize - 1)) : 0;
    if (n) std::memcpy(buffer + offset, text, n);
    buffer[offset + n] = 0;
}

void ClearSharedEditBuffer() { std::memset(buffer, 0, sizeof buffer); }
