// The parts of an @EXPAND item: the text before it, the specification from
// "@EXPAND" to its closing parenthesis, and the text after it, completed so
// that the dummy sits in parentheses inside an expression around it.
#pragma once

#include <string>

// An item without @EXPAND leaves the outputs as they are. False with error
// 14 when "(" does not follow at once or the parentheses do not close.
bool SplitExpandItem(const std::string& item, std::string* specification, std::string* prefix, std::string* suffix);

// The categories of a classifier list over the sample text's observations
// (missing values not excluded), without building dummies: "(" condition
// ") " for each, the condition naming each classifier by its display name
// ("SEX =1 AND REGION =\"N\""); labels gets "(SEX = 1, REGION = N) ".
// Empty with error 1065 for a fractional value.
std::string DescribeExpandCategories(const char* classifierText, const char* sampleText, std::string* labels);
