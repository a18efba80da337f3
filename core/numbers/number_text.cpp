// FormatNumberDigits and FormatNumberText and their per-thread buffer.
#include "core/numbers/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/numbers/na.h"
#include "core/numbers/number_format.h"
#include "core/numbers/number_format_spec.h"

// Turns a double into short text by translating a digit count or numeric code into a
// NumberFormatSpec, letting FormatDoubleCore write it into a thread-local buffer and returning a
// pointer into that buffer. Missing values return this constant instead and leave the buffer
// untouched. Both public functions share the buffer, so text needed after another call must be
// copied first.
const char kMissingValueText[] = " NA";

namespace {

// The thread's number buffer: a 4-byte header, the 30 characters and room
// for the NUL that FormatDoubleCore leaves out when a text fills all 30.
struct NumberBuffer {
    uint32_t header = kNumberBufferCharacters;
    char text[kNumberBufferCharacters + 1] = {};
};

char* ThreadNumberBuffer() {
    thread_local NumberBuffer buffer;
    return buffer.text;
}

const char* Hashes(char* buffer, int count) {
    if (count > kNumberBufferCharacters) count = kNumberBufferCharacters;
    if (count < 0) count = 0;
    for (int k = 0; k < count; ++k) buffer[k] = '#';
    buffer[count] = '\0';
    return buffer;
}

const char* WriteIntoBuffer(double x, const NumberFormatSpec& spec, int hashCount) {
    char* buffer = ThreadNumberBuffer();
    int written = 0;
    int result = FormatDoubleCore(x, spec, buffer, kNumberBufferCharacters, nullptr, &written);
    // Text with fewer digits than asked for is still shown; other failures are overwritten with
    // "#".
    if (result != kFormatWritten && result != kFormatFewerDigits) return Hashes(buffer, hashCount);
    // The core writes no NUL after a full 30 characters; index 30 is the spare place for it.
    buffer[written] = '\0';
    return buffer;
}

// Decimals beyond what the buffer can show are never needed; the clamp also
// keeps them off the "not given" precision.
constexpr int kLargestDigits = 100;

}  // namespace

const char* FormatNumberDigits(double x, int digits, unsigned flags) {
    if (IsMissing(x)) return kMissingValueText;
    if (digits > kLargestDigits) digits = kLargestDigits;
    // Bounding the negative side also keeps the negation below from overflowing at the smallest
    // int.
    if (digits < -kLargestDigits) digits = -kLargestDigits;
    NumberFormatSpec spec;
    spec.letter = digits < 0 ? 'c' : 'f';
    spec.precision = digits < 0 ? -digits : digits;
    spec.width = 0;
    spec.flags = (flags & kFmtCallerFlagMask) | FmtSpaceSign;
    return WriteIntoBuffer(x, spec, spec.precision + 1);
}

const char* FormatNumberText(double x, double spec, unsigned flags) {
    if (IsMissing(x)) return kMissingValueText;
    // A NaN code would fail every comparison below and reach the integer conversions, which are
    // undefined for it.
    if (!std::isfinite(spec)) spec = 0;
    if (spec == 0) {
        char* buffer = ThreadNumberBuffer();
        std::snprintf(buffer, kNumberBufferCharacters + 1, "%.12g", x);
        return buffer;
    }
    if (spec < 0) {
        double digits = std::trunc(spec);
        // The bound is tested on the double, since converting one outside the range of int is
        // undefined.
        return FormatNumberDigits(x, digits < -kLargestDigits ? -kLargestDigits : static_cast<int>(digits), 0);
    }
    NumberFormatSpec numberSpec;
    numberSpec.flags = (flags & kFmtCallerFlagMask) | FmtSpaceSign;
    if (spec <= 1) {
        numberSpec.letter = 'E';
        numberSpec.width = 0;
        // The extra 0.001 makes up for binary rounding: 0.29 * 100 falls just below 29 and would
        // truncate to 28, while 0.29 * 100.001 is about 29.0003.
        numberSpec.precision = static_cast<int>(std::trunc(spec * 100.001));
    } else {
        double wholeWidth = std::trunc(spec);
        numberSpec.letter = 'f';
        numberSpec.width = wholeWidth > 1000 ? 1000 : static_cast<int>(wholeWidth);
        // The same guard for the decimals: 12.7 - 12 is slightly under 0.7, so without the 0.001
        // the result would be 6 instead of 7.
        numberSpec.precision = static_cast<int>(std::trunc((spec - wholeWidth) * 10 + 0.001));
    }
    return WriteIntoBuffer(x, numberSpec, numberSpec.precision + 1);
}
