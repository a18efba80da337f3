// How a link by date computes its values: its conversion code becomes the
// options of the conversion between pages (workfile/matching/page_match.h).
#pragma once

class nobject;
class workfile;

// Fills destination (a new series of destinationPage) from source by the
// pages' dates with the conversion code (its parts already resolved:
// high-to-low bits 0-3, bit 7 no conversion of partial periods, low-to-high
// bits 8-11). Texts are matched by the periods of both pages' dates. False
// with the error set.
bool ConvertLinkByDate(nobject& destination, workfile& destinationPage, nobject& source, workfile& sourcePage,
                       int conversionCode);
