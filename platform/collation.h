// The user's text collation over single-byte Windows-1252 text, the one
// comparison that every sort and ordered list of texts goes through.
#pragma once

namespace platform {

// Compares a (na bytes) with b (nb bytes) as a person would order words:
// first by their letters without regard to case or accents (punctuation
// before digits, digits before letters; ligatures and the sharp s count as
// their two letters), then by accents, then by case (lower before upper).
// Each text ends at its first NUL or after its count, whichever comes first;
// a negative count means the text ends at its NUL. Returns -1, 0 or 1.
int CompareStringLocale(const char* a, int na, const char* b, int nb);

}  // namespace platform
