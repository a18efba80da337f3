// Reading numbers from text: decimal numbers under a format specification,
// whole numbers within a range, digits in a base, fractions, and the column
// type classes of pasted text.
#pragma once

struct NumberFormatSpec;

// Results of ParseNumberText.
enum NumberParseResult {
    kParseRead = 0,       // read
    kParseMismatch = 1,   // read, but a sign, "$", "%" or grouping did not match the format
    kParseBadLetter = 3,  // the letter cannot be read (z and unknown letters)
    kParseNotNumber = 4,  // the text is not a number
};

// Reads a number from the first `length` characters of text (or up to its
// NUL; a negative length reads to the NUL) under spec.
//   endPos  when given, receives the position after the number; when null,
//           the whole text must be the number (trailing blanks allowed).
//   value   the number, NA on results 3 and 4.
//   failed  when given, set to whether the result is 3 or 4.
// Blanks are the C locale's white space. Overflow gives an infinity and sets
// errno to ERANGE; underflow gives a tiny number or zero silently. Never
// touches the error channel. On results 3 and 4 endPos receives 0.
int ParseNumberText(const NumberFormatSpec& spec, const char* text, int length, int* endPos, double* value,
                    bool* failed);

// The C library's decimal conversion (std::strtod, C locale) with the
// reader's errno rule: an overflow to an infinity sets errno to ERANGE; an
// underflow to a tiny number or zero leaves errno as it was. end as strtod's.
double ConvertDecimalText(const char* text, char** end);

// Results of ReadIntegerText.
enum IntegerTextResult {
    kIntegerRead = 0,        // read, within the range
    kIntegerNotInteger = 1,  // not an optional sign followed by decimal digits
    kIntegerOutOfRange = 2,  // a whole number outside the range (however many digits)
};

// The whole text (blanks around it allowed, then an optional sign and
// decimal digits) as an integer between low and high. value is set only on
// kIntegerRead. The digits are counted against the range as they are read,
// so no length of digits overflows: this is the one checked conversion of
// whole numbers typed into commands, options and references.
int ReadIntegerText(const char* text, long long low, long long high, long long* value);
// The same over the range of int.
int ReadIntegerText(const char* text, int* value);

// Optional blanks, an optional sign, then digits of base (2 to 36; "0"-"9",
// then letters of either case). Returns the characters consumed (0 when no
// digit stands there, value then 0); value is negative after "-".
int ParseDigitsInBase(double* value, const char* text, int length, int base);

// 'w', 'w n/d', 'n/d' or a decimal number. Returns the characters consumed,
// 0 when nothing was read. The fraction takes the sign of the whole part
// ('-1 1/2' is -1.5); a zero denominator gives NA.
int ParseFractionText(double* value, const char* text, int length);

// Class of a column type code of pasted or imported text: 0 none, 1 text,
// 2 number, 3 date, 4 the codes 33 to 35. Codes outside 0..36 give 0.
int ColumnTypeClass(int code);
