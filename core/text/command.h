// command, the reader of command and specification text: a vstring with a
// read cursor whose readers take the next word, token, item or group and
// move past it, keeping quoted text and parenthesised groups whole.
#pragma once

#include "core/text/vstring.h"

class command : public vstring {
public:
    command() = default;
    command(const char* chars) : vstring(chars) {}
    command(const vstring& text) : vstring(text) {}
    command(const command& other) = default;
    command& operator=(const vstring& text) {
        Assign(text);
        return *this;
    }

    // The next blank-delimited word (a temporary); errors 23 and 102 for
    // unbalanced parentheses and quotes.
    vstring& NextWord();
    bool AtEnd() const { return cursor_ >= Length(); }
    vstring& ReadUntil(char delimiter, bool raw);
    vstring& ReadParenGroup();
    vstring& NextToken();
    vstring& NextListItem();
    vstring& ReadStatementHead(char* stopChar, int* hasParens);
    int CountWords();
    void NormaliseExpressionSpacing();
    // The process-wide table of 20 comma-separated items of the whole text.
    vstring* SplitCommaList();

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
