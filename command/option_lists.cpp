// The option-list operations of command implementations.
#include "command/option_lists.h"

#include <climits>
#include <cstring>

#include "core/text/compare_no_case.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"

namespace {

bool EqualNoCase(const char* a, const char* b) { return CompareNoCase(a, b, INT_MAX) == 0; }

// The part of an option left of its first "=", or all of it.
vstring& NamePart(const char* option) {
    vstring& name = NextTempString();
    const char* equals = std::strchr(option, '=');
    if (equals) name.AssignFromBytes(option, static_cast<int>(equals - option));
    else name.AssignFromChars(option);
    return name;
}

}  // namespace

int IsOptionInList(const char* name, const vstring* options, int count) {
    // No list at all counts as an empty one.
    if (!options) return 0;
    // The whole option must equal the name, ignoring case, so "a=1" does not match "a" here,
    // although GetOptionValueInList and RemoveOptionFromList compare only the part before "=".
    for (int index = 0; index < count; ++index)
        if (!options[index].IsEmpty() && EqualNoCase(options[index].c_str(), name)) return 1;
    return 0;
}

vstring& GetOptionValueInList(const char* name, const vstring* options, int count) {
    vstring& value = NextTempString();
    value.Clear();
    if (!options) return value;
    for (int index = 0; index < count; ++index) {
        const vstring& option = options[index];
        int equals = option.FindChar('=');
        if (option.IsEmpty() || equals == 0) continue;
        if (!EqualNoCase(NamePart(option.c_str()).c_str(), name)) continue;
        value.AssignFromChars(option.c_str() + equals);
        value.Trim();
        // Quotes go only as a pair around the trimmed value, so spaces inside them are kept. The
        // length test stops a lone quote from serving as both ends.
        if (value.Length() >= 2 && value[0] == '"' && value[value.Length() - 1] == '"') {
            vstring inner;
            inner.AssignSubstring(value, 1, value.Length() - 2);
            value.Assign(inner);
        }
        // The first option of that name decides, even when its value is empty, which the caller
        // cannot tell from a name that is not there.
        return value;
    }
    return value;
}

int HasLetterOptionInList(char letter, const vstring* options, int count) {
    if (!options) return 0;
    // Only the first character counts, in either case: 'p' is found in "Page=2".
    for (int index = 0; index < count; ++index)
        if (!options[index].IsEmpty() && UpperAscii(options[index][0]) == UpperAscii(letter)) return 1;
    return 0;
}

vstring& GetLetterOptionValueInList(char letter, const vstring* options, int count) {
    vstring& value = NextTempString();
    value.Clear();
    if (!options) return value;
    for (int index = 0; index < count; ++index) {
        const vstring& option = options[index];
        // The letter must match in case here, unlike in HasLetterOptionInList.
        if (option.IsEmpty() || option[0] != letter) continue;
        // Whatever stands between the letter and the "=" is skipped, so "p1=5" gives "5" for 'p'.
        // An option without "=" does not end the search.
        const char* equals = std::strchr(option.c_str() + 1, '=');
        if (!equals) continue;
        value.AssignFromChars(equals + 1);
        value.Trim();
        return value;
    }
    return value;
}

int GetSignedLetterOption(char letter, const vstring* options, int count) {
    if (!options) return 0;
    for (int index = 0; index < count; ++index) {
        const char* s = options[index].c_str();
        if (!*s) continue;
        int sign = 1;
        // A plus is stepped over before the minus is tested, so "c" and "+c" give 1 while "-c" and
        // "+-c" give -1.
        if (*s == '+') ++s;
        if (*s == '-') {
            sign = -1;
            ++s;
        }
        while (*s > 0 && *s < ' ') ++s;
        // Text after the letter is ignored, and the first option that matches settles the sign.
        if (*s == letter) return sign;
    }
    return 0;
}

int RemoveOptionFromList(const char* name, vstring* options, int count) {
    if (!options) return 0;
    // Any value in the name is dropped too: "a=9" removes "a=1".
    vstring wanted(NamePart(name));
    int kept = 0;
    for (int index = 0; index < count; ++index) {
        if (!options[index].IsEmpty() && EqualNoCase(NamePart(options[index].c_str()).c_str(), wanted.c_str()))
            continue;
        // Kept options, empty ones included, move down in their old order. Removing "a" from
        // "a=1", "b", "A" leaves "b" and two cleared entries, and returns 1.
        if (kept != index) options[kept].Assign(options[index]);
        ++kept;
    }
    // The array keeps its length and the caller is not told the new count, so the freed places at
    // the end are emptied to stop old options being read twice.
    for (int index = kept; index < count; ++index) options[index].Clear();
    return kept < count ? 1 : 0;
}
