// Roman numerals of date texts: writing 1 to 3999 and reading them back.
#pragma once

// Writes value (1 to 3999) with the letters "IVXLCDM", lower-cased on
// request, and a NUL when it leaves room for one. Returns the length; 0 (and
// nothing written) when the text would exceed capacity or value lies
// outside 1..3999. 0 gives an empty text.
int FormatRoman(char* dst, int capacity, int value, bool lowerCase);

// Skips blanks and reads a numeral of either case greedily: at most one
// group each for thousands (M to MMM), hundreds, tens and units, in that
// order. Returns the characters consumed (blanks included) and the value;
// 0 and 0 when no numeral stands there. A negative length reads to the NUL.
int ParseRoman(int* value, const char* text, int length);
