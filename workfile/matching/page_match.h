// Matching between workfile pages: the match-merge engine (match_merge.h)
// fed from real pages and their series. A side is a page with the series
// that identify its observations; values come from a numeric or an
// alphanumeric series of the source page and go into a series of the
// destination page. COPY between pages, links by identifier and links by
// date with frequency conversion call these.
#pragma once

#include <vector>

#include "data/dates/date_value.h"

class nobject;
class sample;
class workfile;

// One side of a match by identifiers.
struct PageMatchSide {
    workfile* page = nullptr;
    // The identifier series of the page (numeric or alphanumeric), keyCount
    // of them; when only the other side matches by @DATE, one more at the
    // end: a numeric series of day numbers standing for this side's dates.
    std::vector<nobject*> identifiers;
    // Matches by the page's own dates (@DATE).
    bool byDate = false;
};

struct PageMatchOptions {
    int method = 0;  // contraction code (ContractionCode)
    bool propagateNA = false;
    double probability = 0.5;  // of the quantile contraction
    bool keep = false;         // unmatched destination values stay as they are
    bool naCategory = false;   // missing identifier values form a category of their own
    const sample* sourceSample = nullptr;  // null: every source observation
    DateValue lowerBound = DateValue::Missing();
    DateValue upperBound = DateValue::Missing();
    // The conversion to a higher frequency (codes 256 to 1792) when the
    // destination page is of finer frequency than the source.
    int highMethod = 256;
};

// Fills destination (a series of the destination page) from source (a
// series of the source page), pairing observations by keyCount identifiers
// and, when a side matches by @DATE, by overlapping periods. A text source
// writes texts unless the method counts; a text destination narrower than
// the source is widened first. *matched gets bit 0 when some source group
// was matched. False with the error set: 1742 for @DATE on a page whose
// identifiers hold no date, 1743 for @DATE between a calendar page and an
// integer-dated one, 227 for an identifier or value series of the wrong
// kind or length; 1068 and 1069 (from the contractions) leave the result
// true with the error pending, the groups concerned missing.
bool MatchPagesByKeys(nobject& destination, const PageMatchSide& destinationSide, nobject& source,
                      const PageMatchSide& sourceSide, int keyCount, const PageMatchOptions& options, int* matched);

// Frequency conversion between two dated pages by their dates alone.
bool MatchPagesByDate(nobject& destination, workfile& destinationPage, nobject& source, workfile& sourcePage,
                      const PageMatchOptions& options, int* matched);

// The copy of a series from one page to another: conversion by dates
// between dated pages, panels through their dates or their cross-sections
// and dates, and a positional copy where the pages share no calendar.
bool CopyBetweenPages(nobject& destination, workfile& destinationPage, nobject& source, workfile& sourcePage,
                      const PageMatchOptions& options, int* matched);
