// Case folding and blank trimming of byte texts (std::string), in the two
// foldings the program uses: ASCII only, and Windows-1252 letters as well.
#pragma once

#include <string>
#include <string_view>

// The sets of blanks that trimming drops; each reader keeps the set it
// always had (a name may hold a tab, a line may end in CR LF).
inline constexpr const char kSpaces[] = " ";
inline constexpr const char kSpacesAndTabs[] = " \t";
inline constexpr const char kLineBlanks[] = " \t\r\n";
// Blanks and the CR a line read without its LF may still end in.
inline constexpr const char kSpacesTabsAndReturns[] = " \t\r";
// What std::isspace takes for white space in the "C" locale.
inline constexpr const char kWhiteSpace[] = " \t\n\v\f\r";

// Only 'a' to 'z' and 'A' to 'Z' change; every other byte stays.
inline char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string UpperAscii(std::string text);
std::string LowerAscii(std::string text);
// A null text reads as empty (a name not given).
std::string UpperAscii(const char* text);

// Windows-1252 case: the ASCII letters and the accented letters of the
// code page (platform::CharUpperByte and CharLowerByte).
std::string Upper1252(std::string text);
std::string Lower1252(std::string text);

// ASCII case outside double quotes; a quote opens or closes a quoted part
// and the text in it stays as it is.
std::string UpperAsciiOutsideQuotes(std::string text);
std::string LowerAsciiOutsideQuotes(std::string text);

// Comparisons that fold Windows-1252 letters to one case.
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// The text without the leading and trailing bytes of `blanks`; empty when
// nothing else is left.
std::string TrimmedBlanks(std::string_view text, const char* blanks = kSpaces);
// The text without the trailing bytes of `blanks`.
std::string TrimmedRight(std::string_view text, const char* blanks = kSpaces);
