// Lookups in a view's option list shared by the hypothesis tests: words,
// keys before "=" and the values after it, compared without regard to case,
// and option texts evaluated as scalar expressions.
#pragma once

#include <string>

struct OptionList;

// The key (left of "=", upper-cased) and value (right of it) of an option;
// the value is empty for a plain word.
void SplitOption(const OptionList& options, int i, std::string* key, std::string* value, bool* hasValue);
// Whether a plain word (no "=") equal to the word is in the list.
bool HasOptionWord(const OptionList* options, const char* word);
// The value of the first option whose key begins with the letter; empty
// when none.
std::string LetterOptionValue(const OptionList* options, char letter);
// The text upper-cased outside double quotes.
std::string UpperOutsideQuotes(std::string text);
// The text as a number: plain numbers directly, anything else evaluated as
// a scalar expression with any error of the evaluation cleared; NA for an
// empty or invalid text.
double OptionNumber(const std::string& text);
// Whether the text is a plain number (no expression).
bool IsPlainNumber(const std::string& text);
