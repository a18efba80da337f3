// The string rows of the built-in function table: conversions between
// numbers and text, trimming, substrings, search and replace. Text results
// are strings of the formula string ring. A position is valid when it is a
// number (not NA) from 1 to 2,147,483,647; an invalid one gives the empty
// string.
#include <cmath>
#include <string>

#include "core/numbers/na.h"
#include "core/numbers/number_format.h"
#include "core/numbers/number_format_spec.h"
#include "core/numbers/number_parse.h"
#include "core/text/vstring.h"
#include "expr/eval/builtin_functions.h"
#include "expr/eval/rpn_code.h"

namespace {

bool ValidPosition(double n) { return !IsMissing(n) && n >= 1 && n <= 2147483647.0; }

void SetText(FormulaCell* a, const std::string& text) {
    vstring& out = FormulaResultString();
    out.AssignFromBytes(text.data(), static_cast<int>(text.size()));
    a[0].text = &out;
}
std::string Text(const FormulaCell& c) { return std::string(c.text->c_str(), c.text->Length()); }

// A number read from the whole text under the format (general when the
// format text is empty or cannot be read); NA when it is no number.
double ReadNumber(const vstring& text, const char* formatText) {
    NumberFormatSpec spec;
    if (formatText && *formatText && !ParseNumberFormatSpec(formatText, spec)) spec = NumberFormatSpec();
    double value = NA;
    bool failed = false;
    vstring trimmed(text);
    trimmed.Trim();
    if (trimmed.IsEmpty()) return NA;
    ParseNumberText(spec, trimmed.c_str(), trimmed.Length(), nullptr, &value, &failed);
    return failed ? NA : value;
}

// A number written under the format text (the default general form when it
// is empty or cannot be read).
std::string WriteNumber(double x, const char* formatText) {
    if (IsMissing(x)) return "NA";
    NumberFormatSpec spec;
    if (formatText && *formatText && !ParseNumberFormatSpec(formatText, spec)) spec = NumberFormatSpec();
    char buffer[400];
    int status = 0, written = 0;
    FormatDoubleCore(x, spec, buffer, sizeof buffer - 1, &status, &written);
    if (written < 0) written = 0;
    std::string out(buffer, written);
    // The writer pads to its field; a formula result carries no padding.
    size_t first = out.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : out.substr(first);
}

void Val(FormulaCell* a, int32_t, RPNequation*, int) { a[0].number = ReadNumber(*a[0].text, nullptr); }
void Val2(FormulaCell* a, int32_t, RPNequation*, int) { a[0].number = ReadNumber(*a[0].text, a[1].text->c_str()); }
void Str(FormulaCell* a, int32_t, RPNequation*, int) { SetText(a, WriteNumber(a[0].number, nullptr)); }
void Str2(FormulaCell* a, int32_t, RPNequation*, int) { SetText(a, WriteNumber(a[0].number, a[1].text->c_str())); }

void TrimSide(FormulaCell* a, int32_t op, RPNequation*, int) {
    std::string s = Text(a[0]);
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    size_t from = 0, to = s.size();
    if (op == OP_LTRIM || op == OP_TRIM)
        while (from < to && blank(s[from])) ++from;
    if (op == OP_RTRIM || op == OP_TRIM)
        while (to > from && blank(s[to - 1])) --to;
    SetText(a, s.substr(from, to - from));
}

void LeftRight(FormulaCell* a, int32_t op, RPNequation*, int) {
    std::string s = Text(a[0]);
    double n = a[1].number;
    if (!ValidPosition(n)) return SetText(a, "");
    size_t count = std::min(s.size(), static_cast<size_t>(n));
    SetText(a, op == OP_LEFT ? s.substr(0, count) : s.substr(s.size() - count));
}

// @MID(s, n) and @MID(s, n, m): from position n to the end, or m characters.
void Mid(FormulaCell* a, int32_t op, RPNequation*, int) {
    std::string s = Text(a[0]);
    double n = a[1].number;
    if (!ValidPosition(n) || (op == OP_MID3 && !ValidPosition(a[2].number))) return SetText(a, "");
    size_t from = static_cast<size_t>(n) - 1;
    if (from >= s.size()) return SetText(a, "");
    size_t count = op == OP_MID3 ? static_cast<size_t>(a[2].number) : std::string::npos;
    SetText(a, s.substr(from, count));
}

// The second text inserted before position n of the first; a position past
// the end appends.
void Insert(FormulaCell* a, int32_t, RPNequation*, int) {
    std::string s = Text(a[0]);
    if (!ValidPosition(a[2].number)) return SetText(a, "");
    size_t at = std::min(s.size(), static_cast<size_t>(a[2].number) - 1);
    s.insert(at, Text(a[1]));
    SetText(a, s);
}

// Position (1-based) of the n-th occurrence of the second text, 0 when it
// does not occur that often; the empty text is found nowhere.
void Instr(FormulaCell* a, int32_t op, RPNequation*, int) {
    std::string s = Text(a[0]), t = Text(a[1]);
    double nth = op == OP_INSTR3 ? a[2].number : 1;
    if (IsMissing(nth)) {
        a[0].number = NA;
        return;
    }
    long long wanted = static_cast<long long>(nth);
    double result = 0;
    if (!t.empty() && wanted >= 1) {
        size_t at = 0;
        for (long long k = 0;; ++k) {
            at = s.find(t, k == 0 ? 0 : at + 1);
            if (at == std::string::npos) break;
            if (k + 1 == wanted) {
                result = static_cast<double>(at + 1);
                break;
            }
        }
    }
    a[0].number = result;
}

// Every occurrence of the second text (at most 999,999, or at most n with
// the fourth argument) replaced by the third, left to right.
void Replace(FormulaCell* a, int32_t op, RPNequation*, int) {
    std::string s = Text(a[0]), from = Text(a[1]), to = Text(a[2]);
    long long limit = 999999;
    if (op == OP_REPLACE4) {
        if (!ValidPosition(a[3].number)) return SetText(a, "");
        limit = static_cast<long long>(a[3].number);
    }
    if (from.empty()) return SetText(a, s);
    std::string out;
    size_t at = 0;
    for (long long done = 0; done < limit; ++done) {
        size_t next = s.find(from, at);
        if (next == std::string::npos) break;
        out.append(s, at, next - at);
        out.append(to);
        at = next + from.size();
    }
    out.append(s, at, std::string::npos);
    SetText(a, out);
}

constexpr BuiltinFunction kStrings[] = {
    {OP_VAL, "d_v", nullptr, Val},
    {OP_VAL2, "d_vv", nullptr, Val2},
    {OP_STR, "v_d", nullptr, Str},
    {OP_STR2, "v_dv", nullptr, Str2},
    {OP_LTRIM, "v_v", nullptr, TrimSide},
    {OP_RTRIM, "v_v", nullptr, TrimSide},
    {OP_LEFT, "v_vd", nullptr, LeftRight},
    {OP_RIGHT, "v_vd", nullptr, LeftRight},
    {OP_MID, "v_vd", nullptr, Mid},
    {OP_MID3, "v_vdd", nullptr, Mid},
    {OP_INSERT, "v_vvd", nullptr, Insert},
    {OP_INSTR, "d_vv", nullptr, Instr},
    {OP_INSTR3, "d_vvd", nullptr, Instr},
    {OP_REPLACE, "v_vvv", nullptr, Replace},
    {OP_REPLACE4, "v_vvvd", nullptr, Replace},
};

}  // namespace

BuiltinFunctionRows StringFunctionRows() {
    return {kStrings, static_cast<int>(sizeof kStrings / sizeof kStrings[0])};
}
