// The option words of a statistical layer (the items inside a layer
// keyword's brackets) and the small services their records share: word
// look-up, one-shot evaluation of numeric texts, "g.12" printing, and the
// two roads a failed check reports by.
#pragma once

#include <string>
#include <vector>

#include "core/text/vstring.h"

// Option lists hold at most this many items; a null list means no words.
inline constexpr int kOptionWordCount = 20;

// Texts taken from option words are cut to these lengths (characters).
inline constexpr size_t kOptionTextLength = 256;
inline constexpr size_t kSizesTextLength = 2048;
inline constexpr size_t kNameTextLength = 24;

// An option list built from text: items split at commas outside double
// quotes and parentheses, trimmed, at most kOptionWordCount of them (later
// items are dropped). Owns its items.
class OptionWordList {
public:
    OptionWordList() = default;
    explicit OptionWordList(const char* text);
    const vstring* Words() const { return items_; }
    int Count() const { return count_; }

private:
    vstring items_[kOptionWordCount];
    int count_ = 0;
};

// The value of the first item "key=value" whose key equals key without
// regard to case (trimmed, unquoted); empty when absent or for no words.
std::string OptionWordValue(const vstring* words, const char* key);
// Whether an item equals the word without regard to case.
bool HasOptionWord(const vstring* words, const char* word);
// Item i as typed ("" for no words).
std::string OptionWordAt(const vstring* words, int i);

std::string LowerOptionText(const std::string& text);
std::string UpperOptionText(const std::string& text);
// The first max characters of text.
std::string CutOptionText(const std::string& text, size_t max);

// The upper-cased text evaluated once as a number at the current
// observation (a plain number is read directly): NA for an empty text or
// when it gives no number. With clear the error channel is cleared after,
// so that text that does not evaluate only gives NA; without it an
// evaluation error stays pending for the caller. Nothing is evaluated (NA)
// while an error is pending.
double EvaluateOptionNumber(const std::string& text, bool clear = true);
// The same as an integer: plain digits convert directly, other text is
// evaluated and floored; 0 when it does not evaluate or lies outside the
// 32-bit range.
int EvaluateOptionInteger(const std::string& text, bool clear = true);

// Whether the text evaluates to a number whose integer part lies in
// [low, high] (a number past the 32-bit range does not).
bool EvaluatesToIntegerIn(const std::string& text, int low, int high);

// The blank-separated words of text when every one is a plain number that
// is not NA (in their order); false otherwise.
bool ReadPlainNumbers(const std::string& text, std::vector<double>* values);

// x in the format "g.12" (twelve significant digits); "NA" for NA.
std::string FormatOptionNumber(double x);
// x in the format "g.4".
std::string FormatOptionNumber4(double x);
// The integer in decimal.
std::string DecimalOptionText(long long n);

// The parts that are not empty, joined by ",".
std::string JoinOptionParts(const std::vector<std::string>& parts);

// Reports a failed check and returns 0: with quiet, error 1912 "Invalid
// specification" with the detail; without it, the message followed by the
// detail in the status bar.
int ReportCheckFailure(bool quiet, const char* message, const std::string& detail);
inline constexpr const char* kEnterValidValue = "Please enter a valid value ";
inline constexpr const char* kEnterPositiveValue = "Please enter a positive value ";
inline constexpr const char* kEnterFraction = "Please enter a valid number between 0 and 1 ";

// The estimation defaults of the program settings: convergence, maximum
// iterations and the display-settings flag.
double DefaultLayerConvergence();
// The default convergence in the format "g.12".
const std::string& DefaultConvergenceText();
int DefaultLayerMaxIterations();
int DefaultLayerShowSettings();
// x inside [1e-24, 0.2].
double ClampOptionConvergence(double x);
