// The identifier keys of a page being restructured: each identifier's
// values as dense category numbers in key order, their combinations, and
// the observation order they give. Restructuring compares, counts and
// sorts these numbers, never the values again.
#pragma once

#include <string>
#include <vector>

class series;

// One category number per observation, 0 .. count - 1 in ascending key
// order: numbers by value with NA (every NaN alike) first, alphanumeric
// series by text in the user's collation with the empty text first.
struct KeyCodes {
    std::vector<int> code;
    int count = 0;
};

// The categories of a series over its first n observations.
KeyCodes CodeSeries(series& values, int n);
// The categories of the pairs (outer, inner), ordered by outer first:
// the groups of both keys together.
KeyCodes CombineCodes(const KeyCodes& outer, const KeyCodes& inner);
// Observation numbers ordered by category, ties in observation order.
std::vector<int> OrderByCodes(const KeyCodes& codes);
// The identifiers of a page in list order (the last the innermost, the
// date when there is one) with their categories and what they give:
// cross-sections are the groups of every identifier but the last.
struct IdentifierKeys {
    std::vector<KeyCodes> members;
    KeyCodes all;       // every identifier
    KeyCodes sections;  // every identifier but the last (one group without outer ones)
    std::vector<int> order;  // observations by all identifiers, ties in page order

    // Fills the combinations and the order from members.
    void Combine(int observationCount);
};
