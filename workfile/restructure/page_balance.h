// Balancing and ordering a page's observations by its identifiers before
// a new identifier structure is installed: the range bounds ("@FIRST",
// "@LAST", "@FIRSTALL", "@LASTALL" with offsets, or dates), the
// observations each cross-section keeps, loses or gains, the confirmation,
// and the page rearranged.
#pragma once

#include <string>

#include "data/dates/date_calendar.h"

class workfile;
struct IdentifierKeys;
struct IdentifierList;

// The kinds of a range bound.
enum RangeBoundKind {
    kBoundDate = 0,       // value: the period index of the date
    kBoundFirst = 1,      // value: the offset
    kBoundLast = 2,
    kBoundFirstAll = 3,
    kBoundLastAll = 4,
};

struct RangeBound {
    int kind = kBoundFirst;
    long long value = 0;
};

// A bound text to its kind and value; error 1090 with the text as detail
// for a bad offset, an unreadable date or a date on a page without a
// calendar (calendar null).
bool ParseRangeBound(const std::string& text, const DateCalendar* calendar, bool end, RangeBound* bound);

// What balancing asks: the bounds as texts and the balance letters.
struct BalanceRequest {
    std::string start, end;
    bool gaps = false, starts = false, ends = false;
    bool notRegular = true;
};

// What balancing found and did.
struct BalanceCounts {
    long long inserted = 0, removed = 0, sectionsRemoved = 0;
    bool dropped = false;  // the page lost its identifier index
};

// Orders the page by the identifiers (keys over the page as it is) and
// trims and pads its cross-sections as asked, after asking when
// observations come or go. Errors 1048, 1090, 1058, 1059 and 412 (more
// observations than a page holds), and 999 for a "no", leave the page as
// it was; after that the page has lost its identifier index
// (counts->dropped) and observations inserted hold their cross-section's
// identifiers and the date of their period.
bool RebalancePage(workfile* page, const IdentifierList& list, bool hasDate, const DateCalendar* calendar,
                   const IdentifierKeys& keys, const BalanceRequest& request, BalanceCounts* counts);
