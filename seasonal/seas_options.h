// The option words and argument words of SEAS and X11.
#pragma once

#include "core/text/vstring.h"

struct OptionList;
class series;

enum class X11RunMode { kFull, kWriteOnly, kReadOnly };

struct SeasOptions {
    bool additive = false;
    bool census = false;        // "X": the X11 program instead of the moving average
    bool slidingSpans = false;
    int holiday = 0;            // 0 never, 1 always, 2 if significant
    int tradingDay = 0;
    X11RunMode mode = X11RunMode::kFull;
    bool methodGiven = false;   // "A" or "M" was given
};

// Each word counts by its first letter; a later word of a group overrides
// an earlier one, and "I" ("Q") wins over "H" ("T") whatever the order.
SeasOptions ParseSeasOptions(const OptionList& options);

// The adjusted series' name (the first argument word, or the first seven
// characters of the source's name and "SA") and the factor series' name
// (the second word, empty when none), as written.
void ParseSeasArguments(const vstring& arguments, series& source, vstring* adjustedName, vstring* factorName);
