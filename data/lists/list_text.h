// Small helpers over list text shared by the item parser and @EXPAND.
#pragma once

#include <string>
#include <vector>

std::string TrimListText(const std::string& text);
std::string UpperListText(std::string text);
// The parts between commas outside double quotes and brackets, trimmed.
std::vector<std::string> SplitListArguments(const std::string& inner);
