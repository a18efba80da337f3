// The match-merge engine: fills a destination column of one page from a
// source column of another (or the same) page, pairing observations whose
// identifiers are equal and, when dates take part, whose periods overlap;
// several source values that meet one destination observation are
// combined by a contraction (ContractionCode). Links by identifier, COPY
// with match merge and frequency conversion between dated pages all come
// here.
//
// The engine works over what a page hands in: its identifier columns,
// a sorted observation index over them (built by BuildMatchIndex, or kept
// by the page), and the start and end of every observation's period.
#pragma once

#include "data/dates/date_value.h"
#include "data/keys/key_index.h"

class DateCalendar;
struct FrequencyPage;

// One side of a match.
struct MatchSide {
    int count = 0;                    // observations of the page
    const KeyColumn* keys = nullptr;  // the identifier columns
    // Ordered by the identifiers (then the dates); null when the
    // observations already stand in that order one per key value, every
    // position then its own group.
    const KeyIndex* index = nullptr;
    // The period of every observation (null when dates take no part). A
    // date identifier column gives the same array for both.
    const DateValue* starts = nullptr;
    const DateValue* ends = nullptr;
    bool byPageDates = false;         // matches by the page's own dates (@DATE)
    bool suppliesDateSeries = false;  // the other side matches by @DATE, this one by a column of dates
    int dateUnit = kUnitUndated;      // calendar unit of the page
    bool undatedIdentifiers = false;  // an identifier structure without a date identifier
};

// A column of values: numbers or fixed-width texts.
struct MatchColumn {
    double* values = nullptr;
    char* texts = nullptr;
    int width = 0;

    bool IsText() const { return texts != nullptr; }
};

struct MatchRequest {
    MatchSide source;
    MatchSide destination;
    int keyCount = 0;
    bool naCategory = false;  // missing identifiers form a category of their own
    // The source sample: include bytes by observation over first .. last
    // (null: every observation).
    const unsigned char* sampleInclude = nullptr;
    int sampleFirst = 0;
    int sampleLast = -1;
    DateValue lowerBound = DateValue::Missing();
    DateValue upperBound = DateValue::Missing();
    MatchColumn sourceValues;       // read only
    MatchColumn destinationValues;  // written
    int method = 0;
    bool propagateNA = false;
    double probability = 0.5;
    bool keep = false;  // leave unmatched destination values as they are
};

// The index of a page's observations by its identifiers and, with starts,
// by the start of their periods; equal keys keep observation order.
bool BuildMatchIndex(KeyIndex& index, int count, const KeyColumn* keys, int keyCount, const DateValue* starts);

// Returns true on success; *matched gets bit 0 when some group of source
// observations was matched. Errors: 1742 for @DATE on a page whose
// identifiers have no date, 1743 for @DATE between a calendar page and an
// integer-dated one; a pending error returns false at once. The
// contractions' errors (1068 NONE with several values, 1069 a numeric
// statistic over several texts) leave their groups missing while the
// others still match: the first of them is pending on a true return. A text destination receives at most its width of each
// text (the caller widens it first when the source is wider).
bool MatchByKeys(const MatchRequest& request, int* matched);

// Frequency conversion of a column between two dated pages by their dates
// alone. A destination of finer frequency goes to the conversion to a
// higher frequency with highMethod (daily pages of either week length
// convert into each other by matching); otherwise every destination period
// gets the contraction of the source periods that start within it, and
// with propagateNA the destination periods the source covers only in part
// are left out.
bool MatchByDate(RealVector& destination, const FrequencyPage& destinationPage, const FrequencyPage& sourcePage,
                 const RealVector& source, const char* sourceName, int method, bool propagateNA,
                 double probability, int highMethod, bool keep, int* matched);
