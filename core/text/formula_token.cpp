// The formula tokeniser of command text: names, numbers, quoted texts and
// operators, as the expression engine and the spacing rebuild read them.
#include <cstring>

#include "core/text/command.h"
#include "core/text/current_error.h"

namespace {

inline bool IsBlank(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Names begin with a letter, "_", "@" (functions and data members), "!"
// (program variables) or "%" (program strings); bytes above 127 are taken
// as letters so that they stay with the name they stand in.
inline bool IsNameStart(char c) {
    return IsLetter(c) || c == '_' || c == '@' || c == '!' || c == '%' || static_cast<unsigned char>(c) > 127;
}
inline bool IsNameChar(char c) {
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '$' || static_cast<unsigned char>(c) > 127;
}
inline bool IsTwoCharOperator(char first, char second) {
    return (first == '<' && (second == '=' || second == '>')) || (first == '>' && second == '=');
}

// The end of a number from its first character: digits, an optional
// fraction, and an exponent when "e" or "E" is followed by digits (with an
// optional sign).
int NumberEnd(const char* s, int position) {
    while (IsDigit(s[position])) ++position;
    if (s[position] == '.') {
        ++position;
        while (IsDigit(s[position])) ++position;
    }
    if (s[position] == 'e' || s[position] == 'E') {
        int exponent = position + 1;
        if (s[exponent] == '+' || s[exponent] == '-') ++exponent;
        if (IsDigit(s[exponent])) {
            while (IsDigit(s[exponent])) ++exponent;
            position = exponent;
        }
    }
    return position;
}

}  // namespace

vstring& command::NextFormulaToken(vstring& token) {
    token.Clear();
    if (ErrorPending()) return token;
    const char* s = c_str();
    int position = Cursor();
    SetMark(position);
    while (IsBlank(s[position])) ++position;
    int start = position;
    char c = s[position];
    if (c == 0) {
        SetCursor(position);
        return token;
    }
    if (IsNameStart(c)) {
        ++position;
        while (IsNameChar(s[position])) ++position;
    } else if (IsDigit(c) || (c == '.' && IsDigit(s[position + 1]))) {
        position = NumberEnd(s, position);
    } else if (c == '"') {
        ++position;
        for (;;) {
            if (s[position] == 0) {
                SetError(kErrorUnmatchedQuotes);
                SetCursor(position);
                return token;
            }
            if (s[position] == '"') {
                if (s[position + 1] != '"') {
                    ++position;
                    break;
                }
                position += 2;  // a doubled quote stands for one quote
            } else {
                ++position;
            }
        }
    } else if (IsTwoCharOperator(c, s[position + 1])) {
        position += 2;
    } else {
        ++position;
    }
    SetCursor(position);
    if (position - start > kMaxFormulaTokenLength) {
        SetError(kErrorSyntax);
        return token;
    }
    token.AssignSubstring(*this, start, position - start);
    return token;
}
