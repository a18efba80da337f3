// Integer fields written into caller buffers.
#include "core/text/field_writers.h"

namespace {

// Turns integers into right-aligned text in a buffer that the caller owns. Both public writers end
// in WriteField, the signed one after splitting its value into a sign and an unsigned magnitude.
// WriteField measures the whole field before it writes a character, so a field that does not fit
// becomes hashes instead of being cut short.
int FillHashes(char* buffer, int room) {
    for (int i = 0; i < room; ++i) buffer[i] = '#';
    return room < 0 ? 0 : room;
}

// The teens are settled first: 111 % 100 is 11, hence "th", where the last digit alone would give
// "st".
const char* OrdinalSuffix(unsigned long long value) {
    if (value % 100 >= 10 && value % 100 <= 19) return "th";
    switch (value % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
    }
}

// Digits of value in the base, least significant first; returns the count.
int DigitsOf(unsigned long long value, int base, char* digits) {
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    int count = 0;
    do {
        digits[count++] = kDigits[value % base];
        value /= base;
    } while (value != 0);
    return count;
}

int WriteField(char* buffer, int room, unsigned long long magnitude, char sign, int base, int width, int flags) {
    if (base < 2 || base > 36) base = 10;
    // Base 2 needs the most digits, 64 for a full 64-bit value, so 72 is enough for every base.
    char digits[72];
    int digitCount = DigitsOf(magnitude, base, digits);
    int body = digitCount + (sign ? 1 : 0);
    int padding = width > body ? width - body : 0;
    const char* suffix = (flags & kFieldOrdinal) ? OrdinalSuffix(magnitude) : "";
    // The suffix is not counted in the width: 21 in width 4 with kFieldOrdinal gives two blanks,
    // "21" and "st", six characters.
    int suffixLength = suffix[0] ? 2 : 0;
    int total = padding + body + suffixLength;
    if (total > room) return FillHashes(buffer, room);
    int at = 0;
    bool zeroPad = (flags & kFieldZeroPad) != 0;
    // A zero-padded field keeps its sign in front of the zeros.
    if (zeroPad && sign) buffer[at++] = sign;
    for (int i = 0; i < padding; ++i) buffer[at++] = zeroPad ? '0' : ' ';
    if (!zeroPad && sign) buffer[at++] = sign;
    while (digitCount > 0) buffer[at++] = digits[--digitCount];
    for (int i = 0; i < suffixLength; ++i) buffer[at++] = suffix[i];
    return at;
}

}  // namespace

int WriteIntegerField(char* buffer, int room, unsigned long long value, int base, int width, int flags) {
    return WriteField(buffer, room, value, 0, base, width, flags);
}

int WriteSignedIntegerField(char* buffer, int room, long long value, int base, int width, int flags) {
    char sign = 0;
    unsigned long long magnitude = static_cast<unsigned long long>(value);
    if (value < 0) {
        sign = '-';
        // Negating as unsigned wraps, so the lowest long long, which has no positive counterpart,
        // still yields its magnitude 2^63.
        magnitude = 0ULL - magnitude;
    } else if (flags & kFieldPlusSign) {
        sign = '+';
    } else if (flags & kFieldBlankSign) {
        sign = ' ';
    }
    return WriteField(buffer, room, magnitude, sign, base, width, flags);
}

