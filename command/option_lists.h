// The option-list operations that command implementations use: an option
// list is an array of up to 20 option texts, each a word or a key, "=" and a
// value; empty entries are unused.
#pragma once

#include "core/text/vstring.h"

// 1 when a non-empty option equals the name without regard to case; 0 for a
// null list.
int IsOptionInList(const char* name, const vstring* options, int count);
// The value of the first non-empty option with "=" whose key (left of the
// "=") equals the name without regard to case: the text right of the first
// "=", trimmed, without enclosing double quotes. Empty when none. A
// temporary.
vstring& GetOptionValueInList(const char* name, const vstring* options, int count);
// 1 when some option's first character, upper-cased, is the letter
// upper-cased.
int HasLetterOptionInList(char letter, const vstring* options, int count);
// The text after the first "=" (trimmed) of the first option that begins
// with the letter (compared as given) and holds "=" after its first
// character; empty when none. A temporary.
vstring& GetLetterOptionValueInList(char letter, const vstring* options, int count);
// Over the non-empty options in order: after an optional "+", an optional
// "-" (sign -1) and any control characters, the next character is compared
// with the letter; the sign of the first match, 0 when none.
int GetSignedLetterOption(char letter, const vstring* options, int count);
// Removes every option whose name part (left of "=", or all of it) equals
// the name's name part without regard to case, and shifts the following
// options forward over the gap; 1 when one was removed.
int RemoveOptionFromList(const char* name, vstring* options, int count);
