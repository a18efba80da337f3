// Restructuring a page: no structure, a regular frequency, or identifier
// series that make it indexed, irregularly dated or a panel. The
// PAGESTRUCT command parses its line into a PageStructRequest; the
// structure dialog and the page commands that structure what they made
// fill an IdentifierRequest directly.
#pragma once

#include <string>
#include <vector>

#include "data/dates/date_calendar.h"

class workfile;
class series;

// An identifier structure asked for: the texts as given (trimmed and
// upper-cased here), the balance flags and the options that decide what
// questions become without a user to ask.
struct IdentifierRequest {
    std::string crossText;  // cross-section identifiers, outermost first
    std::string dateText;   // the date specification: a series or an expression
    int frequency = kFrequencyNone;  // kFrequencyNone: detect from the dates
    std::string start = "@FIRST";
    std::string end = "@LAST";
    bool gaps = false;    // M: fill gaps between a cross-section's ends
    bool starts = false;  // S: pad cross-sections to the start
    bool ends = false;    // E: pad cross-sections to the end
    bool notRegular = true;  // gaps count on the identifier's observed values, not the calendar
    bool createId = false;   // add a CELLID identifier without asking
    bool dropNA = false;     // drop observations with missing identifiers without asking
    bool dropBad = false;    // drop observations whose date is not a date without asking
    bool resolveDate = true;  // the date text may be an expression (a DATEID series is made)
};

// Installs the identifier structure on the page (the current page's
// active page when null): resolves and validates the identifiers, drops
// the observations the user agreed to drop, checks nesting, uniqueness and
// gaps, sorts and balances the observations and builds the identifier
// index; a single date identifier without duplicates or gaps makes the
// page regular instead. 1 on success; 0 with the error set. A failure
// after the page lost its old identifier index puts the old structure back
// (the observations sorted by the old identifiers); observations dropped
// on the user's word stay dropped.
int SetIdentifierStructure(workfile* page, IdentifierRequest request);

// Makes the page regular at the frequency from the start date text (an
// absolute date: error 1052 otherwise; kFrequencyNone is error 1091), its
// range ending at the end text ("@LAST": the page's observation count).
// Without force, the page's own frequency on a page without identifiers
// only moves the range.
int SetRegularFrequency(workfile* page, int frequency, const std::string& start, const std::string& end, bool force);

// The parsed PAGESTRUCT line.
struct PageStructRequest {
    std::string arguments;  // "*", or identifier words and @DATE(...) words
    bool remove = false;    // R
    bool none = false;      // NONE
    std::string start, end, frequencyText, balance;
    bool regular = false;   // REG or REGULAR
    bool createId = false;  // CREATE or CREATEID
    bool dropNA = false;
    bool dropBad = false;
};

// Runs PAGESTRUCT on the current page. Without identifiers, frequency or
// range the structure dialog opens, or, in a program, error 1089.
int RunPageStruct(const PageStructRequest& request);

// The frequency code of a PAGESTRUCT frequency text: its first character
// decides; kFrequencyNone for anything else.
int StructureFrequency(const std::string& text);
