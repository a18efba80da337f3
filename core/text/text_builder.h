// TextBuilder, a growable character buffer for texts too long to build by
// repeated appending to a vstring.
#pragma once

#include <cstddef>
#include <vector>

class TextBuilder {
public:
    TextBuilder() = default;
    explicit TextBuilder(size_t reserve) { characters_.reserve(reserve + 1); }

    void AppendChars(const char* chars);
    void AppendBytes(const char* bytes, size_t n);
    void AppendChar(char c) { characters_.push_back(c); }
    void Clear() { characters_.clear(); }
    int Length() const { return static_cast<int>(characters_.size()); }
    // Writes the NUL behind the characters and returns them; valid until the
    // next change of the builder.
    const char* Terminate();

private:
    std::vector<char> characters_;
};
