// Wildcard patterns over object names: the match, the application of a
// source and destination pattern pair (renaming and copying by pattern) and
// the steps of selection by include and exclude pattern lists.
#pragma once

class vstring;

// "*" matches any run of characters (also none), "?" exactly one; every
// other character matches itself, without regard to case when asked.
bool WildcardMatch(const char* name, const char* pattern, bool ignoreCase);
inline bool WildcardMatchNoCase(const char* name, const char* pattern) { return WildcardMatch(name, pattern, true); }

// Whether the wildcards of the two patterns correspond one to one in order
// ("*" to "*", "?" to "?"), the destination holding none beyond them, and
// the source holding no two "*" without a literal character between them.
bool PatternPairConsistent(const char* source, int sourceLength, const char* destination, int destinationLength);

// Patterns and names taken by MatchNamePattern are at most this long.
constexpr int kMaxPatternLength = 128;

// Applies a pattern pair to a name: when the name matches the source
// (without regard to case, literal characters included), result receives
// the destination with each wildcard replaced by what the corresponding
// source wildcard matched, and the answer is true. A name that does not
// match gives false with no error. An inconsistent pair, or a name, pattern
// or result longer than 128 characters, gives false with error 828. Name
// and patterns are read up to their first blank or control character.
bool MatchNamePattern(const char* name, vstring& result, const char* source, const char* destination);
