// The checks of identifier series before they structure a page: the date
// specification resolved to one series, the list parsed and limited, the
// date's missing, invalid, integer and implausible values, missing
// cross-section values, nesting, uniqueness (or a CELLID identifier) and
// the gaps a frequency would leave. Each stops at the first error and
// leaves it pending; a "no" to a question is error 999.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/dates/date_calendar.h"
#include "workfile/restructure/identifier_keys.h"

class series;
class workfile;
struct IdentifierRequest;

// The identifier series in list order, the date last when there is one.
struct IdentifierList {
    std::vector<series*> members;
    std::vector<std::string> names;  // as written, upper-cased
};

// The date text to the name of one date series: a stored series with a
// date display format (or, failing a reading of the values as dates, any
// single numeric series) by its own name; values read as dates (several
// series as the parts of one date, the texts of an alphanumeric series, a
// year or a yyyymmdd code) or an expression go into a new series DATEID
// (a free name derived from it when taken), which *made then points to.
// Error 1088 when the text names no usable series or its texts do not
// read as dates.
bool ResolveDateSpecification(workfile* page, std::string* text, series** made);
// The values of up to seven series read as the parts of one date per
// observation (numbers, or the texts of one alphanumeric series with the
// numbers beside it), when a date form reads at least the share of the
// observations; the day numbers go to *out (NA where a value does not
// read). False when no form reaches the share.
bool GuessDateValues(const std::vector<series*>& members, int n, double share, std::vector<double>* out);
// A new stored series DATEID of the page (a free name derived from it
// when taken) holding the day numbers under the display format; null with
// the error set when it cannot be made.
series* MakeDateIdSeries(workfile* page, const std::vector<double>& values, uint16_t format);
// Whether the values are already day numbers of 1900 ... 2099 (a date
// function's result without a date format), which a reading as date parts
// would take for six- or seven-digit codes. NA values are passed over.
bool HoldsDayNumbers(series& values, int n);

// Parses the identifier text into the list and checks it (errors 1040,
// 1041, 1061, 1062, 1043, 1044, 1050 and the questions on missing and
// invalid identifiers, integer dates and the date range). Observations
// marked for dropping are dropped from the page here, after the last
// question about them; *dropped says whether the page lost its
// identifier index for that. Integer-valued dates the user agreed to
// recode become integer dates (*integerDates set).
bool ValidateIdentifierSeries(workfile* page, const std::string& text, IdentifierList* list, bool hasDate,
                              const std::string& dateName, const IdentifierRequest& options, bool* dropped,
                              bool* integerDates);

// Nesting (error 1071), uniqueness (error 1051, or a new CELLID identifier
// appended, which makes the page an undated panel: *hasDate, *starts and
// *ends cleared) and, with a date, duplicates (error 1060) and the gaps
// question under the calendar, which detect finds from the dates. Fills
// keys for the identifiers of the list as it stands at the end.
bool CheckIdentifierKeys(workfile* page, IdentifierList* list, bool* hasDate, bool* starts, bool* ends,
                         DateCalendar* calendar, bool detect, const IdentifierRequest& options, IdentifierKeys* keys);

// Per cross-section in key order, the period index of each date against
// its predecessor's: equal periods are duplicates, and gaps add the
// periods a cross-section's span leaves empty. True without duplicates.
bool CountDateDuplicatesAndGaps(long long* duplicates, long long* gaps, bool* aligned, series& dates,
                                const IdentifierKeys& keys, const DateCalendar& calendar);
