// Text helpers of the VAR code.
#include "estimation/var/var_text.h"

#include <cctype>
#include <cstdio>

#include "core/numbers/na.h"

// Splits, filters and formats text by plain character scans that return new strings. SplitVarWords
// tracks a parenthesis depth and a quote flag, so a blank ends a word only outside both, and
// parentheses inside quotes do not count; WithoutConstantWord builds on it. UpperVarText follows
// the same quote rule and leaves quoted text as typed.
std::vector<std::string> SplitVarWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    int depth = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        else if (!quoted && c == '(') ++depth;
        else if (!quoted && c == ')' && depth > 0) --depth;
        if ((c == ' ' || c == '\t') && depth == 0 && !quoted) {
            if (!word.empty()) words.push_back(word);
            word.clear();
            continue;
        }
        word += c;
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

std::string VarNumberText(double value) {
    if (IsMissing(value)) return "NA";
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

std::string WithoutConstantWord(const std::string& text) {
    std::string out;
    for (const std::string& word : SplitVarWords(text)) {
        // The whole word is compared, so C(1) or CPI stays; kept words are rejoined with single
        // blanks.
        if (word == "C" || word == "c") continue;
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

std::string UpperVarText(const std::string& text) {
    std::string out(text);
    bool quoted = false;
    for (char& c : out) {
        if (c == '"') quoted = !quoted;
        else if (!quoted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::vector<std::string> SplitTextLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (last) return lines;
        // Text ending in a line feed leaves start at the text size, where substr is still valid,
        // so "a\n" gives "a" and an empty line.
        start = end + 1;
    }
}
