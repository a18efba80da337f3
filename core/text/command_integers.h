// Whole numbers typed into commands: the checked conversion of the number
// reader with the command's error, for fields whose own message says no
// more than that the number is wrong.
#pragma once

// The text names no whole number, or one too large for its field.
constexpr int kErrorIllegalNumber = 9805;

// The whole text (blanks around it allowed) as an integer between low and
// high; false with error 9805 "Illegal number" and the text as detail
// otherwise (value unchanged). A field with a message of its own reads
// with ReadIntegerText (core/numbers/number_parse.h) and sets that.
bool ReadCommandInteger(const char* text, long long low, long long high, long long* value);
// The same over the range of int.
bool ReadCommandInteger(const char* text, int* value);
