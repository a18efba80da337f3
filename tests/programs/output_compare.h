// The comparison of what a program printed with its expected text, exactly
// or with numbers allowed a relative difference, and the naming of a folder
// that differs from run to run.
#pragma once

#include <string>

// Whether actual matches expected. With tolerance 0 the texts must be
// equal. Otherwise both are split into numbers and the text between them:
// the text must be equal and each pair of numbers e (expected), a (actual)
// must satisfy |a - e| <= tolerance * max(|a|, |e|), so a zero matches only
// a zero. On a mismatch, why says where (line and what differs).
bool OutputsMatch(const std::string& expected, const std::string& actual, double tolerance, std::string* why);

// Every occurrence of folder in text, whatever the case of its ASCII
// letters (ostrel echoes a command's options in capitals), replaced by
// name; an empty folder leaves text as it is.
void NameFolder(const std::string& folder, const std::string& name, std::string* text);
