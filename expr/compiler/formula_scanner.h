// The formula scanner's word reader, number test, fixed name tables, display
// names of tokens and the argument count check of table functions.
#pragma once

#include <cstdint>
#include <vector>

#include "core/objects/current_page.h"

class command;
class vstring;

// Reads one formula word at the cursor into word and moves past it: a run up
// to a blank, a quote or one of + - * / ^ = , ( ) < > [ ]; a double-quoted
// text whole (quotes kept, doubled quotes kept doubled); a lone terminating
// character as a one-character word; empty at the end or at a single quote
// (the rest is a comment). Exponents written with D, blanks or a sign are
// joined into the number ("1.5 E - 3" reads "1.5E-3"). Errors: 14 for a word
// over 200 characters, 102 for an unclosed quote; the word is then empty.
void ReadFormulaToken(command& cursor, vstring& word);

// The number test: digits with at most one "." before an optional exponent
// letter (D, E, d, e) that follows a digit, at most one sign after it, and a
// digit after the last exponent letter.
bool IsNumberText(const char* text);

// The token of a name in the scanner's fixed tables, searched as the scanner
// does: the old-style functions (three letters, with or without "@"), then
// with "@" the @-function table, the argument-free functions and the date
// parts. 0 when the name is in none. atSign tells whether "@" was written.
int32_t LookupFunctionName(const char* name, bool atSign);

// The display name of a token in messages ("LOG", "@ATAN"), "" for tokens
// without one.
const char* TokenDisplayName(int32_t token);

// Number of arguments of the parenthesised group at the cursor (top-level
// comma-separated parts holding a non-blank character), without moving the
// cursor; 0 when no "(" follows. Errors 102 and 23 for an unclosed quote or
// group (the count is then -1).
int CountCallArguments(const command& cursor);

// Chooses the arity variant of a table function from its argument count and
// checks the count: error 863 "Incorrect number of arguments for" with the
// display name and " function" as detail. Returns the token to use.
int32_t CheckArity(int32_t token, int count);

// The argument count a function token takes, from its place in the table
// (0 for tokens that are no table function).
int FunctionArity(int32_t token);

// The arguments of a parenthesised group ("(a, b)") as texts, blanks
// trimmed; false with error 428 (word as detail) when an argument has no
// content.
bool SplitFormulaArguments(const vstring& group, std::vector<vstring>& out, const vstring& word);

// The integer a lag or index text spells: an optional sign and digits;
// false for a text that is none or a number outside the range of int.
bool ParseFormulaInteger(const vstring& text, int* value);

// The largest lag or lead a formula may write: the most observations a page
// holds. A lag up to it that leaves the page reads NA; a larger one is an
// illegal lag (error 428), so that the observation plus the lag, and the sums
// of the lags of nested terms, stay far inside int.
constexpr int kMaxFormulaLag = kMaxPageObservations;
inline bool IsFormulaLag(int lag) { return lag >= -kMaxFormulaLag && lag <= kMaxFormulaLag; }

// ParseFormulaInteger of a lag: false also for a lag beyond kMaxFormulaLag.
bool ParseFormulaLag(const vstring& text, int* lag);
