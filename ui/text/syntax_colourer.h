// SyntaxColourer, the one colourer of program text: comments green, quoted
// strings red and the flow-of-control words of the command language blue,
// found per logical line through a first-character class table and a
// keyword list kept in keyword order. It paints styles on a client and never
// changes its text; undo recording is suspended while it works.
#pragma once

#include <string>
#include <vector>

#include "ui/text/edit_client.h"

// Keyword classes (and the class table's entries).
enum KeywordClass {
    kClassString = 0,
    kClassComment = 1,
    kClassBlockWord = 2,
    kClassFlowWord = 3,
    kClassPairedWord = 4,
    kClassSeparator = 5,
    kClassWordToSeparator = 6,
    kClassNoKeyword = 7,
};

// One keyword: upper-case text, its partner (paired words), its class and
// style index (-1: the class's own format).
struct WordElem {
    std::string keyword;
    std::string partner;
    int wordClass = kClassNoKeyword;
    int styleIndex = -1;
};

class SyntaxColourer {
public:
    // With buildTable the built-in keywords of the command language are
    // added.
    explicit SyntaxColourer(bool buildTable = true);

    // Splits the list at commas (at most 20 words, stopping at the first
    // empty word; a lone comma is the comma itself), upper-cases each word,
    // sets its first character's class and inserts it after the words equal
    // to it.
    void AddKeywords(const std::string& list, int wordClass, int styleIndex);
    void AddKeywordPairs(const std::string& list, const std::string& partners, int wordClass, int styleIndex);

    // Colours [start, end) of one logical line of the client: plain first,
    // then the comments, strings and keywords found in it.
    void ColourRange(TEditClient& client, int start, int end) const;
    // Every logical line of the client.
    void RecolourAll(TEditClient& client) const;
    // The logical lines that [from, to) touches.
    void RecolourLines(TEditClient& client, int from, int to) const;

    int ClassOf(unsigned char c) const { return classTable_[c]; }
    const std::vector<WordElem>& Keywords() const { return keywords_; }

private:
    // The first element after `after` (-1: from the start) equal to the rest
    // of the line in whole mode (the rest is the keyword) or prefix mode
    // (the rest begins with it); -1 when none. `reach` grows to the farthest
    // offset into the rest that the answer depended on (the offset of the
    // line's end counts when its place decided).
    int Find(const char* rest, int restLength, bool prefix, int after, int* reach) const;
    // Both at once: the first whole-mode and the first prefix-mode element.
    void FindBoth(const char* rest, int restLength, int after, int* whole, int* prefix, int* reach) const;
    // Whether a keyword ending at `next` of the line's n characters may be
    // coloured (the follow rule).
    bool FollowsWell(const char* upper, int n, int next) const;
    bool PartnerBefore(const char* upper, int n, const WordElem& word, int f) const;

    unsigned char classTable_[256];
    std::vector<WordElem> keywords_;
    // The keywords beginning with each character, in list order (the
    // list's first-match order kept): position, text and length.
    struct Candidate {
        int position;
        int length;
        const char* text;
    };
    std::vector<Candidate> byFirst_[256];
    // Whether a keyword of this first character can act inside a word
    // (strings, comments and words to a separator); the other classes
    // need a word start, so inside a word nothing is looked up for them.
    bool actsInsideWord_[256] = {};
    // The line coloured last, upper-cased, and its styles: buffers that
    // only grow, of which the first lineLength_ entries hold the line (the
    // colourer runs on the interface thread only).
    mutable std::vector<char> upper_;
    mutable std::vector<uint8_t> styles_;
    mutable int lineLength_ = 0;
    // Where the walk over that line can be taken up again: after each
    // keyword decision, the next position, whether the first word is still
    // to come, and the farthest position any decision so far read. A line
    // that shares its first p characters with the last one is walked again
    // from the last point whose decisions read only those: its styles
    // before that point are the same, so typing walks only the token it
    // changed and what follows it.
    struct WalkPoint {
        int next;
        bool firstWord;
        int farthestRead;
    };
    mutable std::vector<WalkPoint> walkPoints_;
};

// The process-wide colourer (built with the built-in table on first use).
const SyntaxColourer& TheSyntaxColourer();
