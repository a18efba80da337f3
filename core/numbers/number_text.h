// The short number writers of output code: a number under a numeric display
// code, or with a count of decimals, as text in the calling thread's
// 30-character number buffer.
#pragma once

// The text that missing values (every value with all exponent bits set)
// show as.
extern const char kMissingValueText[];

// Characters the per-thread number buffer holds (a NUL follows them).
constexpr int kNumberBufferCharacters = 30;

// digits >= 0: fixed form with that many decimals; digits < 0: compact form
// in -digits characters; a blank stands for a plus sign. " NA" for values
// that are not finite; a number that does not fit gives |digits| + 1 "#"
// (at most the 30 the buffer holds).
// The text lives in the calling thread's number buffer and stays valid
// until the next call of FormatNumberDigits or FormatNumberText on that
// thread.
const char* FormatNumberDigits(double x, int digits, unsigned flags);

// x under a numeric display code, in the same per-thread buffer:
//   not finite    " NA"
//   spec == 0     the C library's "%.12g"
//   spec < 0      compact in -spec characters (FormatNumberDigits)
//   0 < spec <= 1 exponent form ("E") with trunc(spec * 100.001) decimals
//   spec > 1      fixed form, width trunc(spec), decimals the first digit of
//                 the fraction of spec (12.3: width 12, 3 decimals)
// A number that does not fit gives precision + 1 "#" (at most 30).
const char* FormatNumberText(double x, double spec, unsigned flags);
