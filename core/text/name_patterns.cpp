// Wildcard matching, pattern pairs and the pattern operations of texts.
#include "core/text/name_patterns.h"

#include <cstring>

#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/vstring.h"
#include "platform/windows1252.h"

namespace {

// Tests names against patterns of "*" and "?" and builds new names from the characters that the
// wildcards matched. WildcardMatch cuts a pattern at its stars into segments and places them from
// left to right. MatchNamePattern first has PatternPairConsistent compare the wildcards of both
// patterns, then matches, records what each wildcard took and fills the destination with it. The
// vstring methods apply this to blank-separated lists, reading them word by word through a command
// and giving up when an error is pending.
bool SameChar(char a, char b, bool ignoreCase) {
    if (a == b) return true;
    if (!ignoreCase) return false;
    return platform::CharUpperByte(static_cast<unsigned char>(a)) == platform::CharUpperByte(static_cast<unsigned char>(b));
}

// Whether the n pattern characters (no "*" among them) match the name's
// characters at the same positions.
bool SegmentMatchesAt(const char* name, const char* segment, int n, bool ignoreCase) {
    for (int index = 0; index < n; ++index) {
        if (segment[index] != '?' && !SameChar(name[index], segment[index], ignoreCase)) return false;
    }
    return true;
}

// A "?" counts as part of the segment, since it takes exactly one character like a literal.
int SegmentLength(const char* pattern) {
    const char* star = std::strchr(pattern, '*');
    return star ? static_cast<int>(star - pattern) : static_cast<int>(std::strlen(pattern));
}

// The length of a name or pattern up to its first blank or control character.
int WordLength(const char* text) {
    // The unsigned comparison keeps bytes above 127 in the word; as signed chars they would be
    // negative and end it.
    int n = 0;
    while (text[n] && static_cast<unsigned char>(text[n]) > ' ') ++n;
    return n;
}

}  // namespace

bool WildcardMatch(const char* name, const char* pattern, bool ignoreCase) {
    if (!name) name = "";
    if (!pattern) pattern = "";
    int nameLength = static_cast<int>(std::strlen(name));

    // The characters before the first "*" match one for one.
    int head = SegmentLength(pattern);
    // The length test comes first because SegmentMatchesAt does not look for the end of the name.
    if (head > nameLength || !SegmentMatchesAt(name, pattern, head, ignoreCase)) return false;
    if (pattern[head] == '\0') return head == nameLength;
    int position = head;
    const char* rest = pattern + head;
    for (;;) {
        while (*rest == '*') ++rest;
        if (*rest == '\0') return true;
        int n = SegmentLength(rest);
        // The length test keeps the last segment from reusing characters already matched: "aba"
        // fails "ab*ba", as only one character is left after "ab" and two are needed.
        if (rest[n] == '\0') {
            // The last segment must match the end of the name.
            return nameLength - position >= n && SegmentMatchesAt(name + nameLength - n, rest, n, ignoreCase);
        }
        // A middle segment: its leftmost occurrence from the position on.
        int found = -1;
        // Taking the leftmost occurrence needs no backtracking, because it leaves the most
        // characters for the segments that follow.
        for (int start = position; start + n <= nameLength; ++start) {
            if (SegmentMatchesAt(name + start, rest, n, ignoreCase)) {
                found = start;
                break;
            }
        }
        if (found < 0) return false;
        position = found + n;
        rest += n;
    }
}

// True when both patterns hold the same wildcards in the same order; literals may differ, so
// "A*B?" goes with "X*Y?" but not with "X?Y*". Two stars of the source need a literal between
// them, otherwise the split of the name would be ambiguous: "*?*" is refused.
bool PatternPairConsistent(const char* source, int sourceLength, const char* destination, int destinationLength) {
    int sourceIndex = 0, destinationIndex = 0;
    bool literalSinceStar = true;
    bool sawStar = false;
    for (;;) {
        while (sourceIndex < sourceLength && source[sourceIndex] != '*' && source[sourceIndex] != '?') {
            literalSinceStar = true;
            ++sourceIndex;
        }
        while (destinationIndex < destinationLength && destination[destinationIndex] != '*' &&
               destination[destinationIndex] != '?')
            ++destinationIndex;
        bool sourceDone = sourceIndex >= sourceLength;
        bool destinationDone = destinationIndex >= destinationLength;
        if (sourceDone || destinationDone) return sourceDone && destinationDone;
        char wildcard = source[sourceIndex];
        if (wildcard != destination[destinationIndex]) return false;
        if (wildcard == '*') {
            if (sawStar && !literalSinceStar) return false;
            sawStar = true;
            literalSinceStar = false;
        }
        ++sourceIndex;
        ++destinationIndex;
    }
}

// False without a new error means that the name does not match; a pair that is inconsistent or too
// long also sets kErrorBadPattern. The result is written only on success.
bool MatchNamePattern(const char* name, vstring& result, const char* source, const char* destination) {
    if (!name) name = "";
    if (!source) source = "";
    if (!destination) destination = "";
    int nameLength = WordLength(name);
    int sourceLength = WordLength(source);
    int destinationLength = WordLength(destination);
    if (nameLength > kMaxPatternLength || sourceLength > kMaxPatternLength || destinationLength > kMaxPatternLength ||
        !PatternPairConsistent(source, sourceLength, destination, destinationLength)) {
        SetError(kErrorBadPattern);
        return false;
    }
    // The copies end at the first blank, so that the matching, which reads up to the NUL, sees one
    // word only.
    char nameText[kMaxPatternLength + 1], sourceText[kMaxPatternLength + 1];
    std::memcpy(nameText, name, nameLength);
    nameText[nameLength] = '\0';
    std::memcpy(sourceText, source, sourceLength);
    sourceText[sourceLength] = '\0';
    if (!WildcardMatch(nameText, sourceText, true)) return false;

    // What each wildcard of the source matched, in order. The match above
    // succeeded, so a leftmost reading of the segments finds the same split:
    // a "*" takes up to the leftmost occurrence of the literal run after it
    // (the last run anchored at the end).
    struct Capture {
        int start, length;
    };
    // Each capture uses up one source character, so the array cannot overflow.
    Capture captures[kMaxPatternLength];
    int captureCount = 0;
    int position = 0;
    for (int index = 0; index < sourceLength;) {
        char c = sourceText[index];
        if (c == '?') {
            captures[captureCount++] = {position, 1};
            ++position;
            ++index;
        } else if (c != '*') {
            ++position;
            ++index;
        } else {
            // For the name "GDP_US" and the source "*_*" the first star takes "GDP" (start 0,
            // length 3) and the second "US" (start 4, length 2); the destination "*X*" then gives
            // "GDPXUS".
            int next = index + 1;
            int n = SegmentLength(sourceText + next);
            int end;
            if (next + n >= sourceLength) {
                end = nameLength - n;  // the last run is anchored at the end
            } else {
                end = position;
                while (end + n <= nameLength && !SegmentMatchesAt(nameText + end, sourceText + next, n, true)) ++end;
            }
            captures[captureCount++] = {position, end - position};
            position = end;
            index = next;
        }
    }

    char out[kMaxPatternLength + 1];
    int outLength = 0;
    int captureIndex = 0;
    // The n-th wildcard here takes the n-th capture; the consistency check above guarantees that
    // there are equally many.
    for (int index = 0; index < destinationLength; ++index) {
        char c = destination[index];
        const char* piece = &destination[index];
        int pieceLength = 1;
        if (c == '*' || c == '?') {
            piece = nameText + captures[captureIndex].start;
            pieceLength = captures[captureIndex].length;
            ++captureIndex;
        }
        // Checked for each piece, since long literals in the destination can push the result past
        // the limit even when all three inputs are within it.
        if (outLength + pieceLength > kMaxPatternLength) {
            SetError(kErrorBadPattern);
            return false;
        }
        std::memcpy(out + outLength, piece, pieceLength);
        outLength += pieceLength;
    }
    result.AssignFromBytes(out, outLength);
    return true;
}

// Renames each word of this list, in upper case: "gdp cpi" with "*_X" gives "GDP_X CPI_X". An
// empty list, or an error at any word, gives an empty text, never a partial list.
vstring& vstring::RenameByPattern(const vstring& destination) const {
    vstring& renamed = NextTempString();
    renamed.Clear();
    if (ErrorPending() || IsEmpty()) return renamed;
    // Without wildcards the destination is itself the new name, however many words the list has.
    if (!destination.HasWildcards()) {
        renamed.Assign(destination);
        renamed.ToUpper();
        return renamed;
    }
    command names(*this);
    vstring one;
    for (;;) {
        vstring& word = names.NextWord();
        if (ErrorPending()) break;
        if (word.IsEmpty()) break;
        // The source "*" matches every word, so a failure here means a bad pattern with its error
        // set. It also means that the destination must hold exactly one "*" and no "?".
        if (!MatchNamePattern(word.c_str(), one, "*", destination.c_str())) {
            renamed.Clear();
            return renamed;
        }
        if (!renamed.IsEmpty()) renamed.AppendChar(' ');
        renamed.Append(one);
    }
    if (ErrorPending()) {
        renamed.Clear();
        return renamed;
    }
    renamed.ToUpper();
    return renamed;
}

// An empty pattern list matches nothing, and a pending error counts as no match.
bool vstring::MatchesAnyPattern(const vstring& patterns) const {
    command reader(patterns);
    for (;;) {
        vstring& pattern = reader.NextWord();
        if (pattern.IsEmpty() || ErrorPending()) return false;
        if (WildcardMatch(c_str(), pattern.c_str(), true)) return true;
    }
}

// Mode 0 starts afresh and ignores the running value, mode 1 can only add a name to the selection,
// and mode 2 can only remove one. Any other mode, or a pending error on entry, leaves the running
// value as it is.
bool vstring::CombinePatternMatch(bool running, const vstring& include, const vstring& exclude, int mode) const {
    if (ErrorPending()) return running;
    switch (mode) {
        case 0:
            return MatchesAnyPattern(include) && !MatchesAnyPattern(exclude);
        case 1:
            return running || MatchesAnyPattern(include);
        case 2:
            return running && !MatchesAnyPattern(exclude);
        default:
            return running;
    }
}
