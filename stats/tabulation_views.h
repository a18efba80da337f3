// The one-way tabulation of a series and the cross tabulation of a group:
// frequency tables with percentages and cumulative columns, N-way tables
// with expected counts, percentages, tests of independence and measures
// of association, over the page's current sample.
#pragma once

class ActiveDenseTable;
class series;
class series_list;
struct OptionList;

// A new table owned by the caller, or null with the error pending (29 for
// no observation, 56 for a large table in a program without NOLIMIT, 999
// when the user declines it, 80 for options that stay invalid, 628 for a
// table of too many cells).
ActiveDenseTable* ViewOneWayTabulation(series& shown, const OptionList* options);
// A group of one series gives that series' one-way tabulation.
ActiveDenseTable* ViewCrossTabulation(series_list& group, const OptionList* options);
