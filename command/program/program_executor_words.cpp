// The words of program lines: the leading name, the blank-delimited words
// that one-line IF/THEN/ELSE/ENDIF is split at, keywords and comma lists.
#include "command/program/program_executor.h"

#include <cstring>

#include "command/program/program_executor_words.h"
#include "core/text/command.h"

namespace {

// The blank-delimited words of a line with their offsets; text in double
// quotes and in parentheses stays inside its word.
struct WordSpan {
    int start;
    // One past the last character, so end - start is the word's length and the spans of
    // neighbouring words never overlap.
    int end;
};

// Spans come back in line order and are never empty: IF (A > 1) THEN gives IF, (A > 1) and THEN. A
// quote or parenthesis left open makes its word run to the end of the line.
std::vector<WordSpan> SplitWords(const char* text, int length) {
    std::vector<WordSpan> words;
    int i = 0;
    while (i < length) {
        while (i < length && (text[i] == ' ' || text[i] == '\t')) ++i;
        // Trailing blanks would otherwise add an empty word at the end.
        if (i >= length) break;
        int start = i;
        bool quoted = false;
        int depth = 0;
        while (i < length) {
            char c = text[i];
            if (c == '"') quoted = !quoted;
            else if (!quoted && c == '(') ++depth;
            else if (!quoted && c == ')' && depth > 0) --depth;
            else if (!quoted && depth == 0 && (c == ' ' || c == '\t')) break;
            ++i;
        }
        words.push_back({start, i});
    }
    return words;
}

// Only ASCII letters are folded, and only those of the text, so the keyword must be passed in
// upper case. Comparing lengths first keeps ELSEX from matching ELSE.
bool WordIs(const char* text, const WordSpan& word, const char* upper) {
    int n = static_cast<int>(std::strlen(upper));
    if (word.end - word.start != n) return false;
    for (int k = 0; k < n; ++k) {
        char c = text[word.start + k];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[k]) return false;
    }
    return true;
}

// The first word up to a blank or "(": IF(X>0) THEN begins with IF.
bool StartsWithWord(const char* text, const WordSpan& word, const char* upper) {
    int n = static_cast<int>(std::strlen(upper));
    if (word.end - word.start < n) return false;
    for (int k = 0; k < n; ++k) {
        char c = text[word.start + k];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[k]) return false;
    }
    // The next character is read only when the word is longer than the keyword, so the index stays
    // inside the word.
    return word.end - word.start == n || text[word.start + n] == '(';
}

}  // namespace

namespace program_words {

LeadingName ReadLeadingName(const vstring& text) {
    command line(text.Trimmed());
    LeadingName head;
    int parens = 0;
    head.name = line.ReadStatementHead(&head.delimiter, &parens);
    head.name.Trim();
    head.name.MakeUpperAll();
    head.parenthesised = parens != 0;
    return head;
}

int IndexOf(const vstring& text, char c) {
    const char* found = std::strchr(text.c_str(), c);
    // strchr finds the terminator when asked for a NUL; the test of c turns that into -1.
    return found && c ? static_cast<int>(found - text.c_str()) : -1;
}

vstring AfterFirstWord(const vstring& text) {
    command line(text.Trimmed());
    vstring word(line.NextWord());
    // A word such as IF(X>0) holds its argument.
    int paren = IndexOf(word, '(');
    vstring rest;
    // Only a parenthesis after a name is kept as its argument, so IF(X>0) THEN gives (X>0) THEN. A
    // word that starts with the parenthesis is dropped whole.
    if (paren > 0) {
        rest.AssignSubstring(word, paren, word.Length() - paren);
        rest.AppendChar(' ');
    }
    rest.Append(line.GetRest());
    rest.Trim();
    return rest;
}

int FindKeyword(const vstring& text, const char* upper) {
    const char* chars = text.c_str();
    std::vector<WordSpan> words = SplitWords(chars, text.Length());
    for (const WordSpan& word : words)
        if (WordIs(chars, word, upper)) return word.start;
    return -1;
}

std::vector<vstring> SplitCommas(const vstring& text) {
    std::vector<vstring> items;
    const char* chars = text.c_str();
    int depth = 0;
    bool quoted = false;
    int start = 0;
    // The loop runs one step past the last character so that the terminator closes the last item,
    // even inside an open quote. A,(B,C),D gives A, (B,C) and D.
    for (int i = 0; i <= text.Length(); ++i) {
        char c = chars[i];
        if (c == '"') quoted = !quoted;
        else if (!quoted && c == '(') ++depth;
        else if (!quoted && c == ')') --depth;
        if (c == 0 || (!quoted && depth == 0 && c == ',')) {
            vstring item;
            item.AssignSubstring(text, start, i - start);
            item.Trim();
            items.push_back(item);
            start = i + 1;
        }
    }
    // Empty text yields one empty item, which means no list at all. Empty items between commas
    // stay, so A,,B keeps three.
    if (items.size() == 1 && items[0].IsEmpty()) items.clear();
    return items;
}

}  // namespace program_words

// Only a line that begins with IF or ELSE is split; another line comes back whole, and a blank one
// gives nothing. IF X THEN Y=1 ELSE Y=2 ENDIF becomes IF X THEN, Y=1, ELSE, Y=2 and ENDIF.
std::vector<vstring> SplitStatements(const vstring& line) {
    std::vector<vstring> statements;
    const char* text = line.c_str();
    std::vector<WordSpan> words = SplitWords(text, line.Length());
    if (words.empty()) return statements;
    if (!StartsWithWord(text, words[0], "IF") && !WordIs(text, words[0], "ELSE")) {
        statements.push_back(line);
        return statements;
    }
    // Copies the words from up to, but not including, to as one piece of the line, with the blanks
    // between them as typed.
    auto emit = [&](size_t from, size_t to) {
        if (from >= to) return;
        vstring statement;
        statement.AssignSubstring(line, words[from].start, words[to - 1].end - words[from].start);
        statements.push_back(statement);
    };
    // The state decides which keywords end a plain statement: ELSE or ENDIF after THEN, only ENDIF
    // after ELSE, and none otherwise.
    enum State { kNormal, kAfterThen, kAfterElse } state = kNormal;
    size_t i = 0;
    while (i < words.size()) {
        if (WordIs(text, words[i], "ELSE")) {
            emit(i, i + 1);
            state = kAfterElse;
            ++i;
            continue;
        }
        if (WordIs(text, words[i], "ENDIF")) {
            emit(i, i + 1);
            state = kNormal;
            ++i;
            continue;
        }
        size_t j = i + 1;
        if (StartsWithWord(text, words[i], "IF")) {
            while (j < words.size() && !WordIs(text, words[j], "THEN")) ++j;
            // THEN belongs to the IF statement. Without a THEN, j is already at the end and the
            // rest of the line becomes the IF.
            if (j < words.size()) ++j;
            emit(i, j);
            state = kAfterThen;
            i = j;
            continue;
        }
        while (j < words.size()) {
            if (state != kNormal && WordIs(text, words[j], "ENDIF")) break;
            if (state == kAfterThen && WordIs(text, words[j], "ELSE")) break;
            ++j;
        }
        emit(i, j);
        i = j;
    }
    return statements;
}
