// The splitting and stripping operations of single words: the n-th word,
// argument lists in parentheses, outer parentheses, trailing argument
// groups, enclosing quotes and braces, and trailing comments.
#include <cassert>
#include <cstring>

#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"

namespace {

inline bool IsBlank(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}
// Blanks, control characters and bytes above 127 (signed characters).
inline bool IsSeparatorSigned(char c) { return static_cast<signed char>(c) <= 32; }
inline bool IsTrimByte(char c) { return static_cast<unsigned char>(c) <= 32; }
inline bool IsControl(char c) { return (c >= 1 && c < 32) || c == 127; }

vstring* ArgumentListTable() {
    // Made on first use, destroyed at exit.
    static vstring table[kSplitTableSize];
    return table;
}

}  // namespace

vstring& vstring::Word(int n) const {
    vstring& result = NextTempString();
    result.Clear();
    if (n < 0) return result;
    const char* s = c_str();
    int length = Length();
    int position = 0;
    for (int index = 0;; ++index) {
        while (position < length && IsSeparatorSigned(s[position])) ++position;
        if (position >= length) return result;
        int start = position;
        while (position < length && !IsSeparatorSigned(s[position])) ++position;
        if (index == n) {
            result.AssignSubstring(*this, start, position - start);
            return result;
        }
    }
}

vstring* vstring::SplitArguments(vstring* table, int capacity) {
    if (!table) {
        table = ArgumentListTable();
        capacity = capacity < 0 ? -capacity : kSplitTableSize;
        if (capacity > kSplitTableSize) capacity = kSplitTableSize;
    }
    assert(capacity > 0 && "SplitArguments needs room for at least one argument");
    Trim();
    // The text may itself be one of the entries about to be emptied: split
    // a copy, and the entry then holds what the table says.
    if (this >= table && this < table + capacity) {
        vstring own(*this);
        return own.SplitArguments(table, capacity);
    }
    for (int entry = 0; entry < capacity; ++entry) table[entry].Clear();
    const char* s = c_str();
    int length = Length();
    int open = FindChar('(') - 1;
    if (open < 0 || open == length - 1) return table;

    // The first "(" must be closed by the last character.
    int depth = 1;
    bool quoted = false;
    int close = -1;
    for (int position = open + 1; position < length; ++position) {
        char c = s[position];
        if (c == '"') quoted = !quoted;
        else if (quoted) continue;
        else if (c == '(') ++depth;
        else if (c == ')' && --depth == 0) {
            close = position;
            break;
        }
    }
    if (close != length - 1) return table;

    int argument = 0;
    int argumentStart = open + 1;
    depth = 0;
    quoted = false;
    for (int position = open + 1; position <= close; ++position) {
        char c = s[position];
        bool ends = position == close || (c == ',' && !quoted && depth == 0);
        if (!ends) {
            if (c == '"') quoted = !quoted;
            else if (quoted) continue;
            else if (c == '(') ++depth;
            else if (c == ')') --depth;
            continue;
        }
        if (argument >= capacity) {
            vstring detail("in ");
            detail.Append(*this);
            SetErrorWithText(kErrorTooManyArguments, EmptyVString(), detail);
            return table;
        }
        int first = argumentStart;
        int last = position;
        while (first < last && IsSeparatorSigned(s[first])) ++first;
        while (last > first && IsTrimByte(s[last - 1])) --last;
        table[argument++].AssignSubstring(*this, first, last - first);
        argumentStart = position + 1;
    }
    Truncate(open);
    return table;
}

vstring& vstring::StripOuterParentheses() {
    int length = Length();
    const char* s = c_str();
    if (length < 2 || s[0] != '(' || s[length - 1] != ')') return *this;
    int depth = 0;
    for (int position = 1; position < length - 1; ++position) {
        if (s[position] == '(') ++depth;
        else if (s[position] == ')' && --depth < 0) return *this;
    }
    if (length == 2) {
        Clear();
        return *this;
    }
    std::memmove(text_, text_ + 1, length - 2);
    SetLength(length - 2);
    return *this;
}

vstring& vstring::StripTrailingArguments() {
    Trim();
    int length = Length();
    const char* s = c_str();
    if (length == 0 || s[length - 1] != ')') return *this;
    // The group that the last ")" closes opened at the last "(" met at depth 0.
    int depth = 0;
    bool quoted = false;
    int groupStart = -1;
    for (int position = 0; position < length; ++position) {
        char c = s[position];
        if (c == '"') quoted = !quoted;
        else if (quoted) continue;
        else if (c == '(') {
            if (depth == 0) groupStart = position;
            ++depth;
        } else if (c == ')') {
            if (depth == 0) return *this;
            --depth;
        }
    }
    if (quoted || depth != 0 || groupStart < 0) return *this;
    return Truncate(groupStart);
}

bool vstring::IsParenthesised() const {
    const char* s = c_str();
    int first = 0;
    int last = Length();
    while (first < last && IsBlank(s[first])) ++first;
    while (last > first && IsBlank(s[last - 1])) --last;
    if (last - first < 2 || s[first] != '(' || s[last - 1] != ')') return false;
    int depth = 0;
    bool quoted = false;
    for (int position = first; position < last; ++position) {
        char c = s[position];
        if (c == '"') quoted = !quoted;
        else if (quoted) continue;
        else if (c == '(') ++depth;
        else if (c == ')' && --depth == 0) return position == last - 1;
    }
    return false;
}

vstring& vstring::Dequote() {
    int length = Length();
    const char* s = c_str();
    if (length < 2 || s[0] != '"' || s[length - 1] != '"') return *this;
    // First pass: decide whether the quotes enclose one text. Undoubled
    // quotes inside toggle the quoted state; an even number of them (at
    // least two) means the text is several quoted parts, which stay as they
    // are unless the result is itself one quoted text.
    int singles = 0;
    int resultLength = 0;
    for (int position = 1; position < length - 1; ++position) {
        if (s[position] == '"') {
            if (position + 1 < length - 1 && s[position + 1] == '"') ++position;
            else ++singles;
        }
        ++resultLength;
    }
    if (singles >= 2 && singles % 2 == 0) {
        bool startsQuoted = resultLength > 0 && s[1] == '"';
        bool endsQuoted = resultLength > 0 && s[length - 2] == '"';
        if (!(resultLength >= 2 && startsQuoted && endsQuoted)) return *this;
    }
    if (resultLength == 0) {
        Clear();
        return *this;
    }
    // Second pass, in place: the result is never longer than the source.
    int out = 0;
    for (int position = 1; position < length - 1; ++position) {
        char c = text_[position];
        if (c == '"' && position + 1 < length - 1 && text_[position + 1] == '"') ++position;
        text_[out++] = c;
    }
    SetLength(out);
    return *this;
}

vstring& vstring::StripComment() {
    const char* s = c_str();
    if (s[0] == '@' && (s[1] == 0 || IsControl(s[1]))) {
        Clear();
        return *this;
    }
    int commentStart = FindCommentStart();
    if (commentStart > 0) Truncate(commentStart - 1);
    return *this;
}

vstring& vstring::StripBraces() {
    int length = Length();
    const char* s = c_str();
    if (length < 2 || s[0] != '{' || s[length - 1] != '}') return *this;
    if (length == 2) {
        Clear();
        return *this;
    }
    std::memmove(text_, text_ + 1, length - 2);
    SetLength(length - 2);
    return *this;
}
