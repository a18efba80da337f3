// Series shown in transformed units: the display transform codes with their
// names and suffixes, the transformed value of an observation, the level
// that an edited transformed value stands for, observation texts as the
// spreadsheet shows and reads them, and the spreadsheet sort key.
//
// Transform codes (the kind byte of the series' cell format):
//   0 level                 x(t)
//   1 difference            x(t) - x(t-1)
//   2 year difference       x(t) - x(t-f)
//   3 percent change        (x(t)/x(t-1) - 1) 100
//   4 at an annual rate     ((x(t)/x(t-1))^f - 1) 100
//   5 year percent change   (x(t)/x(t-f) - 1) 100
//   6 log                   log x(t)
//   7 log difference        log(x(t)/x(t-1))
//   8 the level through the series' value map
//   127 the series' own code
// f is the number of periods a year of the page frequency (quarterly 4,
// monthly 12, weekly 52, 5-day 261, 7-day 365, semiannual 2, otherwise 1).
// A lag never leaves the page or crosses into another cross-section: such a
// value is NA, as is a log of a non-positive value or a ratio over 0.
#pragma once

#include "core/text/vstring.h"

class series;
struct CellFormat;
struct DisplayFormat;

enum DisplayTransformCode {
    kTransformLevel = 0,
    kTransformDifference = 1,
    kTransformYearDifference = 2,
    kTransformPercentChange = 3,
    kTransformAnnualRate = 4,
    kTransformYearPercentChange = 5,
    kTransformLog = 6,
    kTransformLogDifference = 7,
    kTransformValueMap = 8,
    kTransformOwn = 127,
};

// "Level", "Differenced", ... ; empty for 8 and every code above it.
const char* GetDisplayTransformName(int code);
// The suffixes of the model views' transform flags: 4 " (% ch.)", 8
// " (year % ch.)", 16 " (% ch. a.r.)", 64 " (dif)", 128 " (year dif)";
// empty for any other flag.
const char* GetDisplayTransformSuffix(int flag);
// The periods a year of the current page's frequency.
int PeriodsPerYearOfPage();

// The value observation i + lag shows in the code.
double GetTransformedValue(series& shown, int obs, int lag, int code);
// Makes target hold, at every observation of the current page, the value
// source shows there in the code (how the model views materialise a
// transformed series); stops at a pending error, leaving the observations
// before it filled. Then the target's window, when it has one, is brought
// up to date. The target is sized to the page by its owner.
void FillFromTransform(series& target, series& source, int code);
// Stores levels so that observation obs + lag shows y in the code. In the
// difference and ratio codes with a lag of one period the following
// observations keep the differences or ratios they showed, up to a missing
// value or the end of the cross-section; with a year's lag they keep their
// levels. A log entry above 350 stores NA. The series is marked modified and
// its dependents are brought up to date.
void SetTransformedValue(series& shown, double y, int obs, int lag, int code);
// The text observation obs + lag shows in the code under the format word:
// in code 8 the label of its value map (mapped 1) or else the plain text or
// value; otherwise an alpha series its text, a numeric series its
// transformed value. Empty outside the page or the cross-section.
vstring GetObservationText(series& shown, int* mapped, int obs, int lag, int code, const DisplayFormat& format);
// Reads a typed text into observation obs + lag: an alpha series stores it
// (widened to fit), a numeric series reads the number by the format part
// of the code and stores it through SetTransformedValue (a text that is no
// number stores NA). In code 8 with a value map, a label that the map
// knows stands for its value (a number, or an alpha series' text).
void SetObservationText(series& shown, const char* text, int obs, int lag, int code, const CellFormat& format);

// The spreadsheet order from a sort key: "obs" or 0 by observation, an
// empty key or 1 by value, a leading "-" descending ("+" ascending);
// enclosing double quotes and blanks are ignored. Any other key is error
// 1595, left pending, and the order stays.
void SetSortOrderFromKey(series& shown, const char* key);
