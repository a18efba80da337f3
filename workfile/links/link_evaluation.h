// How a link by date computes its values: its conversion code becomes the
// options of the conversion between pages (workfile/matching/page_match.h).
#pragma once

#include "workfile/matching/page_match.h"

class nobject;
class workfile;

// A conversion code whose parts that are 0 are taken from a series' own
// conversion word, and where that is 0 too from the global default
// setting: the high-to-low method (bits 0-3) with its bit 7 (no
// conversion of partial periods) as one part, the low-to-high method
// (bits 8-11) as the other.
int ResolveFrequencyConversion(int code, int ownWord);

// The options of the conversion by dates for a resolved conversion code:
// the high-to-low method as a contraction (average, and for texts
// without a method the common value of the period), bit 7, the
// low-to-high method as 256 to 1792. ContractionStatCode's error is left
// pending for a method it does not know.
PageMatchOptions OptionsOfConversion(int code, bool text);

// Fills destination (a new series of destinationPage) from source by the
// pages' dates with the conversion code (its parts already resolved:
// high-to-low bits 0-3, bit 7 no conversion of partial periods, low-to-high
// bits 8-11). Texts are matched by the periods of both pages' dates. False
// with the error set.
bool ConvertLinkByDate(nobject& destination, workfile& destinationPage, nobject& source, workfile& sourcePage,
                       int conversionCode);
