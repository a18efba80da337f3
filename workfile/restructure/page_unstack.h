// PAGEUNSTACK's engine: a page whose observations are named by an
// unstacking identifier (a country) and observation identifiers (a date)
// becomes a page of one observation per observation-identifier group, each
// varying series split into one series per identifier value.
#pragma once

#include <string>

#include "workfile/restructure/page_combination.h"

// The settings of one unstack.
struct UnstackSpec {
    static constexpr size_t kIdentifierLength = 63;
    static constexpr size_t kObservationIdsLength = 127;
    static constexpr size_t kPatternLength = 7;

    std::string unstackId;       // whose values become name parts
    std::string observationIds;  // one or more series names
    std::string seriesList = "*";
    std::string pattern = "*?";  // "*" the source name, "?" the identifier value
    DestSpec destination;
};

// Unstacks the active page of the current workfile into a new page, with
// a group per unstacked series and a pool of the identifier values (made
// through the pool layer: without it, error 9800 once the series and groups
// are made). Errors 20, 1040, 1098, 1702, 1703, 1099, 1706 and 1704 leave
// the workfile unchanged; 1705 leaves the new page with what was made
// before it. 1 on success.
int UnstackPage(UnstackSpec& spec);
