// Roman numerals.
#include "core/numbers/roman_numerals.h"

#include "core/text/text_case.h"

namespace {

// Unit, five and ten letters of units, tens, hundreds and thousands.
constexpr char kUnitLetters[4] = {'I', 'X', 'C', 'M'};
// A 0 stands for a letter the thousands do not have. ReadPlace must test for it, because its
// lookup also gives 0 past the end and a lone "M" would otherwise match as nine.
constexpr char kFiveLetters[4] = {'V', 'L', 'D', 0};
constexpr char kTenLetters[4] = {'X', 'C', 'M', 0};

// Writes the letters of one decimal digit at place (0 units .. 3 thousands)
// into out; returns their count.
int PlaceLetters(char* out, int digit, int place) {
    const char unit = kUnitLetters[place];
    const char five = kFiveLetters[place];
    const char ten = kTenLetters[place];
    int n = 0;
    if (digit == 9) {
        out[n++] = unit;
        out[n++] = ten;
    } else if (digit == 4) {
        out[n++] = unit;
        out[n++] = five;
    } else {
        if (digit >= 5) out[n++] = five;
        for (int k = 0; k < digit % 5; ++k) out[n++] = unit;
    }
    return n;
}

// Reads one group of a place at text[pos..end); returns the characters
// taken and adds the group's value times the place's unit.
int ReadPlace(const char* text, int end, int pos, int place, int* value) {
    const char unit = kUnitLetters[place];
    const char five = kFiveLetters[place];
    const char ten = kTenLetters[place];
    const int placeValue = place == 0 ? 1 : place == 1 ? 10 : place == 2 ? 100 : 1000;
    auto at = [&](int k) { return pos + k < end ? UpperAscii(text[pos + k]) : '\0'; };
    int digit = 0;
    int taken = 0;
    if (at(0) == unit) {
        // The two-letter forms are tried first: read as a run, "IX" would give 1 and leave the X
        // behind.
        if (ten && at(1) == ten) {
            digit = 9;
            taken = 2;
        } else if (five && at(1) == five) {
            digit = 4;
            taken = 2;
        } else {
            while (taken < 3 && at(taken) == unit) ++taken;
            digit = taken;
        }
    } else if (five && at(0) == five) {
        taken = 1;
        while (taken < 4 && at(taken) == unit) ++taken;
        // taken includes the five letter itself: "VIII" takes 4 and gives 5 + 4 - 1 = 8.
        digit = 5 + taken - 1;
    }
    *value += digit * placeValue;
    return taken;
}

}  // namespace

int FormatRoman(char* dst, int capacity, int value, bool lowerCase) {
    if (value < 0 || value > 3999) return 0;
    // The longest numeral in range, 3888, takes 15 letters.
    char letters[16];
    int n = 0;
    const int places[4] = {value / 1000, value / 100 % 10, value / 10 % 10, value % 10};
    for (int k = 0; k < 4; ++k) n += PlaceLetters(letters + n, places[k], 3 - k);
    // Tested before the first write, so dst stays untouched when the numeral does not fit.
    if (n > capacity) return 0;
    for (int k = 0; k < n; ++k) {
        char c = letters[k];
        dst[k] = lowerCase ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // A numeral that fills dst exactly gets no terminator, so the returned count is what marks its
    // end.
    if (n < capacity) dst[n] = '\0';
    return n;
}

int ParseRoman(int* value, const char* text, int length) {
    *value = 0;
    if (!text) return 0;
    int end = 0;
    while ((length < 0 || end < length) && text[end] != '\0') ++end;
    int pos = 0;
    while (pos < end && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r'))) ++pos;
    const int start = pos;
    int total = 0;
    // Each place takes at most one group, thousands first: "MCMXCIV" adds 1000, 900, 90 and 4.
    // Letters out of order stay unread, so "IIX" gives 2.
    for (int place = 3; place >= 0; --place) pos += ReadPlace(text, end, pos, place, &total);
    if (pos == start) return 0;
    *value = total;
    // The count includes the leading white space and stops at the first character not taken.
    return pos;
}
