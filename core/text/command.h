// command, the reader of command and specification text: a vstring with a
// read cursor whose readers take the next word, token, item or group and
// move past it, keeping quoted text and parenthesised groups whole.
#pragma once

#include "core/text/vstring.h"

// Words, delimited items and tokens are at most this many characters; a
// longer run is left for the next read.
constexpr int kMaxWordLength = 2000;
// Formula tokens longer than this are a syntax error.
constexpr int kMaxFormulaTokenLength = 200;
// Entries of the process-wide comma-list and argument-list tables.
constexpr int kSplitTableSize = 20;

// A text with a read cursor (0-based offset of the next unread character)
// and a mark (the cursor before the last read, so a caller can step back one
// item). Readers return temporaries (temp_strings.h). They report unbalanced
// parentheses and quotes through the current error and still return what
// they collected. Items and groups of unbounded length are assembled in the
// thread's scratch buffer; one that cannot fit even at the buffer's largest
// size sets error 4, reads as empty and leaves the cursor where it was.
class command : public vstring {
public:
    command() = default;
    command(const char* chars) : vstring(chars) {}
    command(const vstring& text) : vstring(text) {}
    command(const command& other) = default;
    command& operator=(const command& other) = default;
    // A new text keeps the cursor where it was.
    command& operator=(const vstring& text) {
        Assign(text);
        return *this;
    }

    // The next blank-delimited word: double-quoted text and parenthesised
    // groups stay whole; a ")" that closes the outermost group ends the word
    // unless an operator character (+ - * / ^ > < = .) follows; a lone "@"
    // is a stop mark never read past. Error 23 for an unbalanced parenthesis,
    // 102 for an open quote.
    vstring& NextWord();
    bool AtEnd() const { return cursor_ >= Length(); }
    // The next item up to the delimiter (outside quotes and parentheses); a
    // blank delimiter means any blank and applies the ")" rule of NextWord.
    // A delimiter found after the item is consumed and the item's trailing
    // blanks dropped. Raw reads ignore quotes, parentheses and "@".
    vstring& ReadUntil(char delimiter, bool raw);
    // The parenthesised group at the cursor, parentheses included, with its
    // blanks dropped outside quotes (" OR " and " AND " are kept whole).
    // Empty, cursor unmoved, when no "(" follows or an error is pending;
    // error 14 when the group never closes.
    vstring& ReadParenGroup();
    // One operator or separator character, or a run of other characters.
    vstring& NextToken();
    // The next item of a list separated by white space or commas; a
    // double-quoted part may hold both and loses its quotes. Characters that
    // are not printable ASCII are dropped. Error 102 for an open quote.
    vstring& NextListItem();
    // The head word of a program line, read from the start of the text: the
    // characters before the first blank, "=", ".", single quote or "(".
    // stopChar receives that character ("=" when one follows after blanks or
    // a parenthesised group, NUL at the end); hasParens 1 when a group
    // followed the head. The cursor is left on the "=" when there is one.
    vstring& ReadStatementHead(char* stopChar, int* hasParens);
    // How many words NextWord finds in the whole text; cursor and mark are
    // 0 before and after.
    int CountWords();
    // Rebuilds the text from its formula tokens without blanks, except
    // around AND, NOT, OR, and around IF when a blank followed it. The text
    // stays as it was when a token cannot be read. Cursor and mark become 0.
    void NormaliseExpressionSpacing();
    // Splits the whole text at its commas into the process-wide table of 20
    // entries (overwritten by every call): leading commas are skipped, items
    // are kept as written, and the entry after the last item is emptied.
    vstring* SplitCommaList();
    // The next token of formula text into token: a name, a number with its
    // exponent, a double-quoted text (doubled quotes inside), a one- or
    // two-character operator. Empty at the end or while an error is pending;
    // error 14 for a token over 200 characters and 102 for an open quote,
    // both leaving the token empty.
    vstring& NextFormulaToken(vstring& token);

    // The text after the read cursor, as a temporary.
    vstring& GetRest() const;

    int Cursor() const { return cursor_; }
    int Mark() const { return mark_; }
    void SetCursor(int cursor) { cursor_ = cursor; }
    void SetMark(int mark) { mark_ = mark; }
    // Steps back to before the last read.
    void StepBack() { cursor_ = mark_; }
    void ResetCursor() { cursor_ = mark_ = 0; }

    // Stores the text as a record of type 8.
    int Write(diskBuffer* stream, void* context) override;

private:
    int cursor_ = 0;
    int mark_ = 0;
};
