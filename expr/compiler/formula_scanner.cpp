// The formula scanner's word reader and name tables.
#include "expr/compiler/formula_scanner.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/text/command.h"
#include "core/text/current_error.h"
#include "expr/eval/rpn_code.h"

namespace {

// Zero is kept out of the blanks so that the skipping loops stop at the end of the text.
inline bool IsBlankChar(unsigned char c) { return c != 0 && c <= 32; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// strchr also finds the closing zero of its string, so this is true for c == 0; the readers test
// for the end of the text before they ask.
inline bool IsTerminator(char c) {
    return std::strchr("\"'+-*/^=,()<>[]", c) != nullptr;
}

// The @-function names by number from @SQRT up to OP_END, from the text
// column of the opcode table; null where a number has no @-name.
constexpr int32_t kAtFunctionFirst = OP_SQRT;
constexpr int32_t kAtFunctionEnd = OP_END;
struct AtNameTable {
    const char* names[kAtFunctionEnd - kAtFunctionFirst] = {};
};
// Entries with an empty text leave their slot null, and LookupFunctionName and TokenDisplayName
// test for that. As the table is built at compile time, a named entry numbered outside
// kAtFunctionFirst to kAtFunctionEnd - 1 stops the build.
constexpr AtNameTable MakeAtNameTable() {
    AtNameTable table{};
#define RPN_OPCODE(number, name, operandWords, fast, text) \
    if (*text) table.names[number - kAtFunctionFirst] = text;
#define RPN_FUNCTION(number, name, text) \
    if (*text) table.names[number - kAtFunctionFirst] = text;
#include "expr/eval/rpn_opcodes.def"
    return table;
}
constexpr AtNameTable kAtNames = MakeAtNameTable();

// The place in this list is the offset from OP_LOG, so "ABS" at index 2 means OP_LOG + 2. The
// order must match the token numbers, and the loop over the list counts to a literal 6.
const char* const kOldStyleNames[] = {"LOG", "SQR", "ABS", "EXP", "SIN", "COS"};
constexpr int32_t kOldStyleFirst = OP_LOG;
const char* const kArgumentFreeNames[] = {"RNORM", "REXTREME", "RLOGISTIC", "RLAPLACE", "NOW", "OBSRANGE", "OBSSMPL"};
const int32_t kArgumentFreeTokens[] = {OP_RNORM, OP_REXTREME, OP_RLOGISTIC, OP_RLAPLACE, OP_NOW, OP_OBSRANGE, OP_OBSSMPL};
const char* const kDatePartNames[] = {"YEAR", "QUARTER", "MONTH", "DAY", "WEEKDAY", "DATE", "ENDDATE"};
constexpr int32_t kDatePartFirst = OP_YEAR;

// The display names are built once per token and kept.
std::vector<std::string>& DisplayNames() {
    // The vector gets its full size here and is not resized afterwards, so the c_str() pointers
    // that TokenDisplayName hands out stay valid.
    static std::vector<std::string> names(kAtFunctionEnd - kFirstOpcode + 1);
    return names;
}

}  // namespace

void ReadFormulaToken(command& cursor, vstring& word) {
    word.Clear();
    if (ErrorPending()) return;
    const char* s = cursor.c_str();
    int p = cursor.Cursor();
    while (IsBlankChar(static_cast<unsigned char>(s[p]))) ++p;
    cursor.SetMark(p);
    std::string out;
    char c = s[p];
    if (c == 0 || c == '\'') {
        cursor.SetCursor(p);
        return;
    }
    if (c == '"') {
        out.push_back('"');
        ++p;
        for (;;) {
            if (s[p] == 0) {
                SetError(kErrorUnmatchedQuotes);
                cursor.SetCursor(p);
                return;
            }
            if (s[p] == '"') {
                if (s[p + 1] == '"') {
                    out.append("\"\"");
                    p += 2;
                    continue;
                }
                out.push_back('"');
                ++p;
                break;
            }
            out.push_back(s[p++]);
        }
    } else if (IsTerminator(c)) {
        out.push_back(c);
        ++p;
    } else {
        auto readRun = [&]() {
            while (s[p] && !IsBlankChar(static_cast<unsigned char>(s[p])) && !IsTerminator(s[p])) out.push_back(s[p++]);
        };
        readRun();
        if (!out.empty() && static_cast<unsigned char>(out[0]) <= '9') {
            // Exponents: "1.5 E - 3", "1.5D-3" and "1.5e-3" are one number.
            for (;;) {
                // Trace of 1.5 E - 3: the first run gives "1.5", q finds the E behind the blank
                // and adds it, r finds the minus, and the last run adds the 3. In 1.5D-3 the D is
                // already in the word and the first run stopped at the minus. Each path ends in
                // break, so the loop body runs at most once.
                int q = p;
                while (IsBlankChar(static_cast<unsigned char>(s[q]))) ++q;
                char last = out.back();
                if (s[q] == 'E' && (IsDigit(last) || last == '.')) {
                    out.push_back('E');
                    p = q + 1;
                    last = 'E';
                } else if (!(last == 'D' || last == 'E' || last == 'e')) {
                    break;
                }
                int r = p;
                while (IsBlankChar(static_cast<unsigned char>(s[r]))) ++r;
                size_t digitAt = out[0] == '.' ? 1 : 0;
                if (!(s[r] == '+' || s[r] == '-' || IsDigit(s[r])) || digitAt >= out.size() || !IsDigit(out[digitAt]))
                    break;
                out.back() = 'E';
                out.push_back(s[r]);
                p = r + 1;
                while (IsBlankChar(static_cast<unsigned char>(s[p]))) ++p;
                readRun();
                break;
            }
        }
        if (!out.empty() && out.back() == '@') out.pop_back();
    }
    cursor.SetCursor(p);
    if (static_cast<int>(out.size()) > kMaxFormulaTokenLength) {
        // Name the limit: a long text in quotes is a syntax error nobody
        // would find by reading the formula.
        const bool quoted = out[0] == '"';
        // The limit counts the quotes but the reported length does not: with a limit of 200, a
        // text of 199 characters in quotes is 201 long and is reported as 199.
        const std::string detail = std::string(quoted ? "- a text in quotes of " : "- a word of ") +
                                   std::to_string(out.size() - (quoted ? 2 : 0)) +
                                   " characters (a formula takes words of at most " +
                                   std::to_string(kMaxFormulaTokenLength) +
                                   (quoted ? " characters, quotes included)" : " characters)");
        SetErrorWithChars(kErrorSyntax, "", detail.c_str());
        return;
    }
    word.AssignFromBytes(out.data(), static_cast<int>(out.size()));
}

// A sign is taken only directly behind an exponent letter, so "-3" is no number here while "1E-3"
// is. An empty text, a lone point and "1E" reach the last line and fail there for want of a digit.
bool IsNumberText(const char* text) {
    int dots = 0, exponents = 0, signs = 0;
    bool digitAfterExponent = false, anyDigit = false;
    char previous = 0;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (IsDigit(c)) {
            anyDigit = true;
            if (exponents) digitAfterExponent = true;
        } else if (c == '.') {
            if (exponents || ++dots > 1) return false;
        } else if (c == 'D' || c == 'E' || c == 'd' || c == 'e') {
            // "1.E5" is a number: the letter may follow the point of a digit.
            bool afterDigit = IsDigit(previous) || (previous == '.' && p - text >= 2 && IsDigit(p[-2]));
            if (++exponents > 1 || !afterDigit) return false;
        } else if (c == '+' || c == '-') {
            if (!exponents || ++signs > 1 || !(previous == 'D' || previous == 'E' || previous == 'd' || previous == 'e'))
                return false;
        } else {
            return false;
        }
        previous = c;
    }
    return exponents ? digitAfterExponent : anyDigit;
}

// Names are compared with case, so they must come in upper case to match the lists above, and
// without the "@". The old-style list comes first and ignores atSign, so LOG and @LOG both give
// OP_LOG.
int32_t LookupFunctionName(const char* name, bool atSign) {
    if (std::strlen(name) == 3)
        for (int i = 0; i < 6; ++i)
            if (std::strcmp(name, kOldStyleNames[i]) == 0) return kOldStyleFirst + i;
    if (!atSign) return 0;
    for (int32_t i = 0; i < kAtFunctionEnd - kAtFunctionFirst; ++i)
        if (kAtNames.names[i] && std::strcmp(kAtNames.names[i], name) == 0) return kAtFunctionFirst + i;
    for (int i = 0; i < 7; ++i)
        if (std::strcmp(name, kArgumentFreeNames[i]) == 0) return kArgumentFreeTokens[i];
    for (int i = 0; i < 7; ++i)
        if (std::strcmp(name, kDatePartNames[i]) == 0) return kDatePartFirst + i;
    return 0;
}

const char* TokenDisplayName(int32_t token) {
    if (token >= kOldStyleFirst && token < kOldStyleFirst + 6) return kOldStyleNames[token - kOldStyleFirst];
    // Tokens outside the table borrow slot 0 here; the range test below returns before anything is
    // written to it for them.
    std::string& shown = DisplayNames()[token >= kFirstOpcode && token <= kAtFunctionEnd ? token - kFirstOpcode : 0];
    if (!shown.empty()) return shown.c_str();
    const char* name = "";
    if (token >= kDatePartFirst && token < kDatePartFirst + 7) name = kDatePartNames[token - kDatePartFirst];
    for (int i = 0; i < 7; ++i)
        if (kArgumentFreeTokens[i] == token) name = kArgumentFreeNames[i];
    if (token >= kAtFunctionFirst && token < kAtFunctionEnd && kAtNames.names[token - kAtFunctionFirst])
        name = kAtNames.names[token - kAtFunctionFirst];
    if (!*name || token < kFirstOpcode || token > kAtFunctionEnd) return "";
    shown = std::string("@") + name;
    return shown.c_str();
}

// In (a, @F(b,c), "x,y") the commas at depth 1 split three parts, while those in the inner group
// and in the quotes count as content, so the result is 3. Blank parts are not counted: (a,,b)
// gives 2 and () gives 0.
int CountCallArguments(const command& cursor) {
    const char* s = cursor.c_str();
    int p = cursor.Cursor();
    while (IsBlankChar(static_cast<unsigned char>(s[p]))) ++p;
    if (s[p] != '(') return 0;
    int depth = 0, count = 0;
    bool content = false;
    for (;; ++p) {
        char c = s[p];
        if (c == 0) {
            SetError(kErrorUnmatchedParenthesis);
            return -1;
        }
        if (c == '"') {
            // The search jumps to the next quote. A doubled quote ends one stretch and at once
            // opens the next, so commas and parentheses inside the text stay hidden.
            const char* close = std::strchr(s + p + 1, '"');
            if (!close) {
                SetError(kErrorUnmatchedQuotes);
                return -1;
            }
            p = static_cast<int>(close - s);
            content = true;
            continue;
        }
        if (c == '(') {
            if (depth++ > 0) content = true;
            continue;
        }
        if (c == ')') {
            if (--depth == 0) return count + (content ? 1 : 0);
            continue;
        }
        if (c == ',' && depth == 1) {
            if (content) ++count;
            content = false;
            continue;
        }
        if (!IsBlankChar(static_cast<unsigned char>(c))) content = true;
    }
}

// The ranges rest on the numeric order of the opcodes and are tried from the top, so a new opcode
// must be numbered inside the block for its argument count.
int FunctionArity(int32_t token) {
    if (token >= OP_NOT && token <= kLastOneArgumentNumber) return 1;
    if (token >= OP_ADD && token <= OP_GROUP_MEMBER) return 2;
    if (token >= OP_BESSELI && token <= OP_BESSELK) return 3;
    if (token >= OP_BETAINCDER && token <= OP_NPER4) return 4;
    if (token >= OP_PV5 && token <= OP_NPER5) return 5;
    return 0;
}

int32_t CheckArity(int32_t token, int count) {
    struct Variant {
        int32_t token;
        int count;
        int32_t variant;
    };
    static const Variant kVariants[] = {
        {OP_VAL, 2, OP_VAL2}, {OP_STR, 2, OP_STR2}, {OP_DATEPART, 2, OP_DATEPART2}, {OP_DATEVAL, 2, OP_DATEVAL2}, {OP_DATESTR, 2, OP_DATESTR2},
        {OP_MID, 3, OP_MID3}, {OP_INSTR, 3, OP_INSTR3}, {OP_MAKEDATE, 3, OP_MAKEDATE3}, {OP_MAKEDATE, 4, OP_MAKEDATE4}, {OP_DATEFLOOR, 3, OP_DATEFLOOR3},
        {OP_REPLACE, 4, OP_REPLACE4}, {OP_PV, 4, OP_PV4}, {OP_PMT, 4, OP_PMT4}, {OP_FV, 4, OP_FV4}, {OP_RATE, 4, OP_RATE4},
        {OP_NPER, 4, OP_NPER4}, {OP_PV, 5, OP_PV5}, {OP_PMT, 5, OP_PMT5}, {OP_FV, 5, OP_FV5}, {OP_RATE, 5, OP_RATE5},
        {OP_NPER, 5, OP_NPER5},
    };
    // The message names the function as it was written, not the variant chosen for it.
    int32_t shownToken = token;
    // OP_PV with 5 arguments becomes OP_PV5, which starts the five-argument range in
    // FunctionArity. No variant stands in the token column, so the loop can run on after a match
    // without a second replacement.
    for (const Variant& v : kVariants)
        if (v.token == token && v.count == count) token = v.variant;
    int wanted = FunctionArity(token);
    // Tokens above OP_NPER5 are not checked. The token is returned even when the count is wrong,
    // so the caller has to look at the pending error.
    if (token <= OP_NPER5 && wanted != count) {
        vstring detail(TokenDisplayName(shownToken));
        detail.AppendChars(" function");
        SetErrorWithText(kErrorArgumentCount, vstring(), detail);
    }
    return token;
}
