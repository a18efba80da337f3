// The parts of an @EXPAND item: the text before it, the specification from
// "@EXPAND" to its closing parenthesis, and the text after it, completed so
// that the dummy sits in parentheses inside an expression around it.
#pragma once

#include <string>

// An item without @EXPAND leaves the outputs as they are. False with error
// 14 when "(" does not follow at once or the parentheses do not close.
bool SplitExpandItem(const std::string& item, std::string* specification, std::string* prefix, std::string* suffix);
