// The readers of command text: words, delimited items, parenthesised groups,
// tokens, list items, statement heads, the comma list and the record writer.
#include "core/text/command.h"

#include <cstring>
#include <strings.h>

#include "core/files/disk_buffer.h"
#include "core/files/record_types.h"
#include "core/text/current_error.h"
#include "core/text/scratch_writer.h"
#include "core/text/temp_strings.h"

namespace {

inline bool IsBlank(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}
inline bool IsBlankOrEnd(char c) { return static_cast<unsigned char>(c) <= 32; }

// The characters that keep a word going after the ")" closing its group.
inline bool IsOperatorChar(char c) { return c != 0 && std::strchr("+-*/^><=.", c) != nullptr; }

// Operators and separators of NextToken.
inline bool IsTokenSeparator(char c) { return c != 0 && std::strchr(" \t\n+-=(),<>*/^", c) != nullptr; }

// White space of the C library in the C locale.
inline bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool IsPrintable(char c) { return c >= 32 && c <= 126; }

inline int SkipBlanks(const char* s, int position) {
    while (IsBlank(s[position])) ++position;
    return position;
}

vstring& EmptyTemp() {
    vstring& result = NextTempString();
    result.Clear();
    return result;
}

bool EqualsIgnoringCase(const vstring& text, const char* upper) {
    const char* s = text.c_str();
    for (; *s && *upper; ++s, ++upper) {
        char c = *s;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != *upper) return false;
    }
    return *s == *upper;
}

vstring* CommaListTable() {
    // Made on first use, destroyed at exit.
    static vstring table[kSplitTableSize];
    return table;
}

}  // namespace

vstring& command::NextWord() { return ReadUntil(' ', false); }

vstring& command::ReadUntil(char delimiter, bool raw) {
    const char* s = c_str();
    const bool blankDelimiter = IsBlank(delimiter);
    int position = SkipBlanks(s, cursor_);
    // Items stop at kMaxWordLength characters, which always fit the buffer.
    ScratchWriter item;
    int depth = 0;
    bool quoted = false;
    while (item.Length() < kMaxWordLength) {
        char c = s[position];
        if (c == 0) break;
        bool topLevel = raw || (depth == 0 && !quoted);
        if (topLevel && (blankDelimiter ? IsBlankOrEnd(c) : c == delimiter)) break;
        if (raw) {
            item.Put(c);
            ++position;
            if (c == ')' && blankDelimiter && !IsOperatorChar(s[position])) break;
            continue;
        }
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (depth == 0) {
                    SetError(kErrorUnmatchedParenthesis);
                    break;
                }
                --depth;
                if (depth == 0 && blankDelimiter && !IsOperatorChar(s[position + 1])) {
                    item.Put(c);
                    ++position;
                    break;
                }
            } else if (c == '@' && depth == 0 && IsBlankOrEnd(s[position + 1])) {
                break;
            }
        }
        item.Put(c);
        ++position;
    }
    position = SkipBlanks(s, position);
    if (!blankDelimiter && delimiter != 0 && s[position] == delimiter) {
        ++position;
        item.DropTrailingBlanks();
    }
    if (item.Failed()) SetError(kErrorOutOfMemory);
    if (!raw) {
        if (depth > 0) SetError(kErrorUnmatchedParenthesis);
        if (quoted) SetError(kErrorUnmatchedQuotes);
    }
    mark_ = cursor_;
    cursor_ = position;
    vstring& result = NextTempString();
    result.AssignFromBytes(item.Chars(), item.Length());
    return result;
}

vstring& command::ReadParenGroup() {
    if (ErrorPending()) return EmptyTemp();
    const char* s = c_str();
    int position = SkipBlanks(s, cursor_);
    if (s[position] != '(') return EmptyTemp();
    ScratchWriter group;
    int depth = 0;
    bool quoted = false;
    bool closed = false;
    while (!closed && !group.Failed()) {
        char c = s[position];
        if (c == 0) break;
        if (quoted) {
            if (c == '"') quoted = false;
            group.Put(c);
            ++position;
            continue;
        }
        // The logical words keep their blanks, in any letter case.
        if (c == ' ' && strncasecmp(s + position, " OR ", 4) == 0) {
            group.PutBytes(s + position, 4);
            position += 4;
            continue;
        }
        if (c == ' ' && strncasecmp(s + position, " AND ", 5) == 0) {
            group.PutBytes(s + position, 5);
            position += 5;
            continue;
        }
        ++position;
        // Blanks, control characters and bytes above 127 are dropped.
        if (static_cast<signed char>(c) <= 32) continue;
        group.Put(c);
        if (c == '"') quoted = true;
        else if (c == '(') ++depth;
        else if (c == ')' && --depth == 0) closed = true;
    }
    if (group.Failed()) {
        SetError(kErrorOutOfMemory);
        return EmptyTemp();
    }
    if (!closed) SetError(kErrorSyntax);
    mark_ = cursor_;
    cursor_ = position;
    vstring& result = NextTempString();
    result.AssignFromBytes(group.Chars(), group.Length());
    return result;
}

vstring& command::NextToken() {
    const char* s = c_str();
    mark_ = cursor_;
    int position = SkipBlanks(s, cursor_);
    vstring& token = NextTempString();
    if (s[position] == 0) {
        cursor_ = position;
        token.Clear();
        return token;
    }
    if (IsTokenSeparator(s[position])) {
        token.AssignChar(s[position]);
        cursor_ = position + 1;
        return token;
    }
    int start = position;
    while (s[position] != 0 && !IsTokenSeparator(s[position]) && position - start < kMaxWordLength) ++position;
    token.AssignSubstring(*this, start, position - start);
    cursor_ = SkipBlanks(s, position);
    return token;
}

vstring& command::NextListItem() {
    if (ErrorPending()) return EmptyTemp();
    const char* s = c_str();
    int position = cursor_;
    while (IsCSpace(s[position])) ++position;
    ScratchWriter item;
    bool quoted = false;
    while (!item.Failed()) {
        char c = s[position];
        if (c == 0) break;
        if (quoted) {
            ++position;
            if (c == '"') {
                // The closing quote ends the item.
                quoted = false;
                break;
            }
            if (IsPrintable(c)) item.Put(c);
            continue;
        }
        if (c == '"') {
            quoted = true;
            ++position;
            continue;
        }
        if (IsCSpace(c) || c == ',') break;
        ++position;
        if (IsPrintable(c)) item.Put(c);
    }
    if (item.Failed()) {
        SetError(kErrorOutOfMemory);
        return EmptyTemp();
    }
    if (quoted) SetError(kErrorUnmatchedQuotes);
    if (IsCSpace(s[position]) || s[position] == ',') ++position;
    mark_ = cursor_;
    cursor_ = position;
    vstring& result = NextTempString();
    result.AssignFromBytes(item.Chars(), item.Length());
    return result;
}

vstring& command::ReadStatementHead(char* stopChar, int* hasParens) {
    if (stopChar) *stopChar = 0;
    if (hasParens) *hasParens = 0;
    if (IsEmpty()) return EmptyTemp();
    const char* s = c_str();
    int position = 0;
    while (s[position] != 0 && !IsBlank(s[position]) && !std::strchr("=.'(", s[position])) ++position;
    vstring& head = NextTempString();
    head.AssignSubstring(*this, 0, position);
    char stop = s[position];
    if (stop == '(') {
        if (hasParens) *hasParens = 1;
        int depth = 0;
        bool quoted = false;
        for (; s[position] != 0; ++position) {
            char c = s[position];
            if (c == '"') quoted = !quoted;
            else if (quoted) continue;
            else if (c == '(') ++depth;
            else if (c == ')' && --depth == 0) {
                ++position;
                break;
            }
        }
    }
    position = SkipBlanks(s, position);
    if (s[position] == '=') stop = '=';
    if (stopChar) *stopChar = stop;
    mark_ = cursor_;
    cursor_ = position;
    return head;
}

int command::CountWords() {
    ResetCursor();
    int count = 0;
    // A word that is read always consumes characters, so an empty word (the
    // end, a stop mark or a stray ")") ends the count.
    while (!NextWord().IsEmpty()) ++count;
    ResetCursor();
    return count;
}

void command::NormaliseExpressionSpacing() {
    ResetCursor();
    if (ErrorPending()) return;
    const char* s = c_str();
    ScratchWriter rebuilt;
    vstring token;
    bool blankOwed = false;
    while (!NextFormulaToken(token).IsEmpty()) {
        bool spaced = EqualsIgnoringCase(token, "AND") || EqualsIgnoringCase(token, "OR") ||
                      EqualsIgnoringCase(token, "NOT") ||
                      (EqualsIgnoringCase(token, "IF") && IsBlank(s[Cursor()]));
        // One blank between neighbours is enough, and none at either end.
        if ((spaced || blankOwed) && rebuilt.Length() > 0) rebuilt.Put(' ');
        rebuilt.PutBytes(token.c_str(), token.Length());
        blankOwed = spaced;
    }
    if (rebuilt.Failed()) SetError(kErrorOutOfMemory);
    if (!ErrorPending()) AssignFromBytes(rebuilt.Chars(), rebuilt.Length());
    ResetCursor();
}

vstring* command::SplitCommaList() {
    vstring* table = CommaListTable();
    const char* s = c_str();
    int position = 0;
    while (s[position] == ',') ++position;
    int count = 0;
    while (count < kSplitTableSize && s[position] != 0) {
        int start = position;
        while (s[position] != 0 && s[position] != ',') ++position;
        table[count++].AssignFromBytes(s + start, position - start);
        if (s[position] == ',') ++position;
    }
    if (count < kSplitTableSize) table[count].Clear();
    return table;
}

int command::Write(diskBuffer* stream, void*) {
    if (ErrorPending()) return 0;
    int n = Length();
    return stream->WriteRecord(kRecordCommand, c_str(), n ? n + 1 : 0);
}
