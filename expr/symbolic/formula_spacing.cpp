// The canonical spacing of formula text: blanks around operators and
// separators, collapsed runs, quoted text untouched.
#include "expr/symbolic/formula_spacing.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.' || c == '@'; }

// Whether the sign at position i is the sign of an exponent: it follows an
// "E" that ends a number ("1.5E", "2E", ".5e") and a digit follows it. A
// name that happens to end in E ("PRICE-1") is a subtraction.
bool IsExponentSign(const char* text, size_t i) {
    if (i == 0 || (text[i - 1] != 'E' && text[i - 1] != 'e') || !IsDigit(text[i + 1])) return false;
    size_t start = i - 1;
    while (start > 0 && IsWordChar(text[start - 1])) --start;
    if (start == i - 1) return false;  // "E" alone is a name
    for (size_t k = start; k < i - 1; ++k)
        if (!IsDigit(text[k]) && text[k] != '.') return false;
    return true;
}

// Appends one blank unless the result is empty or already ends in one.
void AppendBlank(std::string& out) {
    if (!out.empty() && out.back() != ' ') out.push_back(' ');
}

char LastNonBlank(const std::string& out) {
    for (size_t k = out.size(); k > 0; --k)
        if (out[k - 1] != ' ') return out[k - 1];
    return '\0';
}

}  // namespace

vstring NormalizeFormulaSpacing(const char* text) {
    if (!text) return vstring();
    const size_t length = std::strlen(text);
    std::string out;
    out.reserve(length + length / 2 + 100);
    bool quoted = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (quoted) {
            out.push_back(c);
            if (c == '"') quoted = false;
            continue;
        }
        bool spaced = false;
        switch (c) {
        case '"':
            quoted = true;
            break;
        case ' ':
            AppendBlank(out);
            continue;
        case '*':
        case ',':
        case '/':
            spaced = true;
            break;
        case '=':
            spaced = i == 0 || (text[i - 1] != '<' && text[i - 1] != '>');
            break;
        case '+':
        case '-':
            spaced = LastNonBlank(out) != '(' && !IsExponentSign(text, i);
            break;
        default:
            break;
        }
        if (spaced) {
            AppendBlank(out);
            out.push_back(c);
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return vstring(out.c_str());
}
