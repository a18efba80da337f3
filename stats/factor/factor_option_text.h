// The text helpers the factor option records share: option values by
// name, the display-case copy cut to a buffer, evaluation of a
// value text and the numbered option items.
#pragma once

#include <string>

struct OptionList;

namespace factor_text {

// The value of the option named (without regard to case); present tells
// whether it was there at all.
std::string Value(const OptionList* options, const char* name, bool* present = nullptr);
// An option value in the display case, cut to a buffer of size bytes.
std::string CaseAdjusted(const std::string& value, size_t size);
// The text evaluated as a number; NA (the error cleared) when it fails.
double Evaluate(const std::string& text);
// items[index] = item when index is below 20; the next index.
int Put(std::string* items, int index, const std::string& item);
std::string G12(double value);

}  // namespace factor_text
