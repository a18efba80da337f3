// The splitting of list arguments, shared by the item parser and @EXPAND.
#pragma once

#include <string>
#include <vector>

// The parts between commas outside double quotes and brackets, trimmed.
std::vector<std::string> SplitListArguments(const std::string& inner);
