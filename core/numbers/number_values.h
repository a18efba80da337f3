// Numbers as text values: numbers assigned to texts and temporaries under a
// format, and the tests and conversions that read numbers back from texts.
#pragma once

struct NumberFormatSpec;
class vstring;

// text := FormatNumberText(x, spec, flags): a number under a numeric display
// code (see number_text.h).
void AssignFormattedNumber(vstring& text, double x, double spec, unsigned flags);
// text := FormatNumberDigits(x, digits) with no flags.
void AssignNumber(vstring& text, double x, int digits);

// NA for the exact text "NA"; otherwise the C library's conversion, which
// gives 0 for a text that is no number (errno: ConvertDecimalText).
double ToNumber(const vstring& text);
// Whether the characters are a number: after leading white space either "NA"
// in any case followed only by white space, or a whole finite number
// (trailing white space allowed, at most 999 characters). A value that
// overflows to an infinity is no number.
bool IsNumericText(const char* chars);

// x under a number format specification text ('g.10' when none is given) as
// a temporary; "NA" for a missing value. A bad specification raises error
// 1082 with the text as detail and gives the empty text; a number the
// writer cannot place gives the empty text without error.
vstring& FormatValue(double x, const char* formatText = nullptr);
// FormatValue writing into the whole scratch buffer rather than 32
// characters, for very wide fields.
vstring& FormatValueLong(double x, const char* formatText = nullptr);
// x with n decimals (n above 9 is taken as 9) in fixed form, or for n < 0 in
// compact form in -n characters; trimmed. A temporary.
vstring& FormatDecimals(double x, int n);
// The specification of a text; an invalid text gives letter 0.
NumberFormatSpec NumberFormatSpecFromText(const char* text);
