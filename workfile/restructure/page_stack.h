// PAGESTACK's engine: a wide page with one series per cross-section
// (GDPUS, GDPUK ...) becomes a new page of identifier x observation rows in
// which each family is one stacked series (GDP).
#pragma once

#include <string>

#include "workfile/restructure/page_combination.h"

class workfile;

// The settings of one stack.
struct StackSpec {
    std::string identifiers;            // "UK US JAP", a pool's name, or patterns such as "GDP?"
    std::string seriesList = "*?  *";   // "?" marks the place of the identifier
    std::string replacement;            // takes the place of "?" in stacked names
    int interleave = 0;                 // 1: one row per identifier for each source observation
    DestSpec destination;
};

// Stacks the active page of the current workfile into a new page of
// (source observations x identifiers) rows: stacked, identifier i's rows
// are i * S + k; interleaved, k * n + i. A dated source stacked (not
// interleaved) gives a panel page. Errors 849, 20, 1097, 1713, 500, 1098,
// 1099 and 1701 and those of page and series creation; errors before the
// new page is made leave the workfile unchanged. 1 on success.
int StackPage(StackSpec& spec);
