// Small text helpers of the VAR code: words of list texts and the "g.12"
// number text of the substituted equations.
#pragma once

#include <string>
#include <vector>

// The blank-separated words of a list text; parentheses and double quotes
// keep what they enclose in one word.
std::vector<std::string> SplitVarWords(const std::string& text);
// The number with 12 significant digits ("%.12g"), "NA" when missing.
std::string VarNumberText(double value);
// The text with every word "C" (any case) removed.
std::string WithoutConstantWord(const std::string& text);
std::string UpperVarText(const std::string& text);
// The lines of a text, each without its line end ("\n" or "\r\n"); a
// last line without an end counts, an empty text is one empty line.
std::vector<std::string> SplitTextLines(const std::string& text);
