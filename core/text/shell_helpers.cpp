// Small text helpers that the application shell keeps for the whole program.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/text/command.h"
#include "core/text/temp_strings.h"
#include "core/text/vstring.h"

namespace {
inline bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

vstring& vstring::MakeLower() {
    if (TextPointer()) MakeLowerInPlace(TextPointer());
    return *this;
}

bool vstring::IsNumber() const { return IsNumericText(c_str()); }

bool IsNumericText(const char* chars) {
    if (!chars) return false;
    const char* p = chars;
    while (IsWhite(*p)) ++p;
    if ((p[0] == 'N' || p[0] == 'n') && (p[1] == 'A' || p[1] == 'a')) {
        const char* rest = p + 2;
        while (IsWhite(*rest)) ++rest;
        if (*rest == 0) return true;
    }
    // Only the plain decimal forms count: no infinities, NaNs or hex.
    const char* q = p;
    if (*q == '+' || *q == '-') ++q;
    if (!std::isdigit(static_cast<unsigned char>(*q)) && !(*q == '.' && std::isdigit(static_cast<unsigned char>(q[1]))))
        return false;
    if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X')) return false;
    char* end = nullptr;
    std::strtod(p, &end);
    if (end == p) return false;
    while (IsWhite(*end)) ++end;
    return *end == 0;
}

vstring& command::GetRest() const {
    vstring& rest = NextTempString();
    int from = Cursor() < Length() ? Cursor() : Length();
    rest.AssignSubstring(*this, from, Length() - from);
    return rest;
}
