// Structuring a page by identifier series from the commands that made or
// filled it: pages made from identifier values, page copies, contractions
// and stacks, foreign reads and database fetches.
#pragma once

#include <string>

class series;
class workfile;

// The identifiers as an irregular structure: from the first to the last
// observation, no balancing, observed values only (not the calendar), a
// date expression resolved; the question switch set to ask for the call.
// 1 on success; 0 with the error set.
int ApplyIdentifiers(workfile* page, const std::string& crossText, const std::string& dateText, int frequency,
                     bool ask);
// Structures the current page by a series of dates (one that has a date
// display format, or whose values read as dates): strictly monotone dates
// between 1900 and 2099 without NA at a detected frequency make the page
// regular (reversed first when they fall), or irregularly dated when they
// leave gaps. 0, with nothing changed, when the series does not qualify.
int DetectDateStructure(series* dates);
// The first stored series of the page's object list whose value at every
// observation is that observation's start date as a date number (NA equal
// to NA); null when there is none.
series* FindObservationDateSeries(workfile* page);
