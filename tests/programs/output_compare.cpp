// The comparison of a program's output with its expected text, and the
// naming of a folder of the run in that output.
#include "programs/output_compare.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// A piece of output: either one number with its value, or the whole stretch of text between
// numbers, blanks and line ends included. The line is the one where the piece starts, even when
// its text runs over several.
struct Token {
    bool number = false;
    std::string text;
    double value = 0.0;
    int line = 1;
};

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The length of the number at position (digits with an optional fraction
// and exponent, a sign when no letter, digit or point is before it), or 0.
size_t NumberLength(const std::string& text, size_t position) {
    size_t i = position;
    if (text[i] == '+' || text[i] == '-') {
        char before = position > 0 ? text[position - 1] : ' ';
        // A sign after a letter, digit, point or underscore belongs to the text: "3-4" gives 3,
        // the text "-" and 4, not 3 and -4.
        if (std::isalnum(static_cast<unsigned char>(before)) || before == '.' || before == '_') return 0;
        ++i;
    }
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    // Digits on either side of the point are counted together, so ".5" and "5." are numbers while
    // a lone sign or point is not.
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t exponent = i + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        // The exponent is taken only when a digit follows. In "2em" the number is just "2", and
        // the "e" is left to the text.
        if (exponent < text.size() && IsDigit(text[exponent])) {
            i = exponent;
            while (i < text.size() && IsDigit(text[i])) ++i;
        }
    }
    return i - position;
}

std::vector<Token> Tokens(const std::string& text) {
    std::vector<Token> tokens;
    int line = 1;
    size_t position = 0;
    while (position < text.size()) {
        // A number starts only where a word does not go on: "x12" is text.
        char before = position > 0 ? text[position - 1] : ' ';
        bool wordGoesOn = std::isalnum(static_cast<unsigned char>(before)) || before == '_';
        size_t length = wordGoesOn ? 0 : NumberLength(text, position);
        Token token;
        token.line = line;
        if (length > 0) {
            token.number = true;
            token.text = text.substr(position, length);
            token.value = std::strtod(token.text.c_str(), nullptr);
            position += length;
        } else {
            // The token took its line number before this count, so a line end belongs to the line
            // it closes.
            if (text[position] == '\n') ++line;
            token.text = text[position++];
            if (!tokens.empty() && !tokens.back().number) {
                tokens.back().text += token.text;
                continue;
            }
        }
        tokens.push_back(token);
    }
    return tokens;
}

// Reads folder.size() characters from text without looking for an end, so the caller must make
// sure that many are there.
bool SameIgnoringCase(const char* text, const std::string& folder) {
    for (size_t i = 0; i < folder.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(folder[i])))
            return false;
    return true;
}

std::string Shown(const std::string& text) {
    std::string shown;
    for (char c : text) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
    return "\"" + shown + "\"";
}

}  // namespace

bool OutputsMatch(const std::string& expected, const std::string& actual, double tolerance, std::string* why) {
    // Without a tolerance the texts must be equal byte for byte, and "1.0" does not match "1.00".
    if (tolerance <= 0) {
        if (expected == actual) return true;
        size_t at = 0;
        while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
        int line = 1;
        // Adds one for each line end before the first difference. When one text is the start of
        // the other, that place is the end of the shorter one.
        for (size_t i = 0; i < at; ++i) line += expected[i] == '\n';
        *why = "the texts differ from line " + std::to_string(line);
        return false;
    }
    std::vector<Token> wanted = Tokens(expected), got = Tokens(actual);
    for (size_t i = 0; i < wanted.size() || i < got.size(); ++i) {
        // The loop runs to the end of the longer list, so a surplus piece on either side is
        // reported, and neither list is read past its end below.
        if (i >= wanted.size() || i >= got.size()) {
            const Token& extra = i < wanted.size() ? wanted[i] : got[i];
            *why = std::string(i < wanted.size() ? "missing " : "unexpected ") + Shown(extra.text) + " at line " +
                   std::to_string(extra.line);
            return false;
        }
        const Token& e = wanted[i];
        const Token& a = got[i];
        std::string where = " at line " + std::to_string(e.line);
        // Text has to match exactly. Blanks between numbers are text as well, so a change in
        // column spacing counts as a difference.
        if (e.number != a.number || (!e.number && e.text != a.text)) {
            *why = "expected " + Shown(e.text) + ", got " + Shown(a.text) + where;
            return false;
        }
        // The tolerance is relative to the larger of the two magnitudes: with 0.01, 100 matches
        // 101 (1 against 1.01) but not 102 (2 against 1.02). Two zeros match, but with a tolerance
        // below 1 a zero matches no other value, however small.
        if (e.number && std::fabs(a.value - e.value) > tolerance * std::fmax(std::fabs(a.value), std::fabs(e.value))) {
            *why = "expected " + e.text + ", got " + a.text + where + " (relative tolerance " +
                   std::to_string(tolerance) + ")";
            return false;
        }
    }
    return true;
}

void NameFolder(const std::string& folder, const std::string& name, std::string* text) {
    // An empty folder would match at every place without moving on, and the loop below would not
    // end.
    if (folder.empty()) return;
    std::string named;
    size_t copied = 0;
    // The bound keeps a whole folder's length within the text for the comparison. The step is left
    // to the body: one character after a miss, the folder's length after a match.
    for (size_t at = 0; at + folder.size() <= text->size();) {
        if (!SameIgnoringCase(text->data() + at, folder)) {
            ++at;
            continue;
        }
        // Copies what lies between the last match and this one, then puts the name in place of the
        // folder: with folder "/t/a" and name "RUN", "x/T/A/y" becomes "xRUN/y". The search goes
        // on in the old text, so an inserted name is not searched again.
        named.append(*text, copied, at - copied);
        named += name;
        at += folder.size();
        copied = at;
    }
    // The rest after the last match, or the whole text when there was none.
    named.append(*text, copied, std::string::npos);
    *text = std::move(named);
}
