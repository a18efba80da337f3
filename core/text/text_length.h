// The limit on the length of a text: every operation that makes a vstring
// longer checks the new length against it before anything is written.
#pragma once

#include <cstddef>

// The longest text a vstring can hold: its length is a signed 32-bit count
// and its cell, with the length and the NUL, must fit the largest request
// the "String" allocator serves.
constexpr size_t kLargestTextLength = 0x7FF00000 - 16;

// The limit in force: kLargestTextLength unless lowered.
size_t TextLengthLimit();
// Sets the limit (at most kLargestTextLength; 0 restores the default) and
// returns the previous one. Tests lower it to reach the refusal without
// gigabytes of text.
size_t SetTextLengthLimit(size_t limit);
// Whether a text of n characters may be made. Otherwise error 9803 is set,
// its detail the limit, and the caller leaves its text as it was.
bool CheckTextLength(size_t n);
