// Word-level reading of program lines that the executor's pre-scan, run
// loop and calls share; private to the files of the program executor.
#pragma once

#include <vector>

#include "command/program/program_executor.h"
#include "core/text/vstring.h"

namespace program_words {

// What a record of an encrypted program shows in place of its text.
constexpr const char* kEncryptedLine = "Encrypted program line";

// Reads the leading name of a line with what ended it.
LeadingName ReadLeadingName(const vstring& text);

// The 0-based offset of the character, -1 when absent.
int IndexOf(const vstring& text, char c);

// The text of a statement after its first word, trimmed.
vstring AfterFirstWord(const vstring& text);

// Finds a keyword (upper case, surrounded by blanks) outside quotes and
// parentheses; -1 when absent.
int FindKeyword(const vstring& text, const char* upper);

// Splits a list at commas outside quotes and parentheses.
std::vector<vstring> SplitCommas(const vstring& text);

}  // namespace program_words
