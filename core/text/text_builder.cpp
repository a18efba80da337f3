// TextBuilder.
#include "core/text/text_builder.h"

#include <cstring>

void TextBuilder::AppendChars(const char* chars) {
    if (chars) AppendBytes(chars, std::strlen(chars));
}

void TextBuilder::AppendBytes(const char* bytes, size_t n) {
    characters_.insert(characters_.end(), bytes, bytes + n);
}

const char* TextBuilder::Terminate() {
    characters_.push_back(0);
    characters_.pop_back();
    return characters_.data();
}
