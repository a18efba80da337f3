// The one 24,576-byte character buffer in which one-line edit dialogs, the
// naming dialog and the file dialog hand back their text. Callers copy it
// out at once; the next such dialog overwrites it. Every store is cut to the
// room it has, so no text runs past the buffer or into a neighbouring field.
#pragma once

constexpr int kSharedEditBufferSize = 24576;

char* SharedEditBuffer();
// Stores a text at an offset into a field of fieldSize bytes (NUL
// included), cut cleanly to fieldSize - 1 characters.
void StoreInSharedEditBuffer(int offset, int fieldSize, const char* text);
void ClearSharedEditBuffer();
