// Case folding and blank trimming of byte texts.
#include "core/text/text_case.h"

#include <utility>

#include "platform/windows1252.h"

namespace {

// Texts are folded byte by byte, so their length never changes. The by-value functions alter their
// own copy and return it, and the quote-aware pair shares one template that takes the folding as a
// parameter. Comparisons fold both sides to Windows-1252 upper case and build no new strings.
char Upper1252Byte(char c) { return static_cast<char>(platform::CharUpperByte(static_cast<unsigned char>(c))); }
char Lower1252Byte(char c) { return static_cast<char>(platform::CharLowerByte(static_cast<unsigned char>(c))); }

// Each double quote flips the state, so ab "cd" ef folds to AB "cd" EF; after an unpaired quote
// the rest stays as it is.
template <char (*Fold)(char)>
std::string FoldedOutsideQuotes(std::string text) {
    bool quoted = false;
    for (char& c : text) {
        if (c == '"') quoted = !quoted;
        else if (!quoted) c = Fold(c);
    }
    return text;
}

}  // namespace

std::string UpperAscii(std::string text) {
    for (char& c : text) c = UpperAscii(c);
    return text;
}

// The explicit std::string selects the by-value overload; passing the pointer on would call this
// function again.
std::string UpperAscii(const char* text) { return UpperAscii(std::string(text ? text : "")); }

std::string LowerAscii(std::string text) {
    for (char& c : text) c = LowerAscii(c);
    return text;
}

std::string Upper1252(std::string text) {
    for (char& c : text) c = Upper1252Byte(c);
    return text;
}

std::string Lower1252(std::string text) {
    for (char& c : text) c = Lower1252Byte(c);
    return text;
}

std::string UpperAsciiOutsideQuotes(std::string text) {
    // The cast picks the single-character overload, as the name alone is ambiguous.
    return FoldedOutsideQuotes<static_cast<char (*)(char)>(UpperAscii)>(std::move(text));
}

std::string LowerAsciiOutsideQuotes(std::string text) {
    return FoldedOutsideQuotes<static_cast<char (*)(char)>(LowerAscii)>(std::move(text));
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper1252Byte(a[i]) != Upper1252Byte(b[i])) return false;
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string TrimmedBlanks(std::string_view text, const char* blanks) {
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return std::string();
    // Once a first kept byte exists a last one does too, so no second npos test is needed. "  ab "
    // gives first 2, last 3 and length 2.
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

std::string TrimmedRight(std::string_view text, const char* blanks) {
    const size_t last = text.find_last_not_of(blanks);
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}
