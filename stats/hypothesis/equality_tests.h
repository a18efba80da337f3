// The equality tests of means, medians and variances: TESTBY, a series
// split into categories by classifier series, and TESTBTW, the members of
// a group compared with one another.
#pragma once

#include <string>

class series;
class series_list;
class viewObject;
class vstring;
struct OptionList;

struct EqualityTestOptions {
    int testMeans = 0;
    int testMedians = 0;
    int testVariances = 0;
    std::string classifierText;
    int keepNA = 0;
    int binByValues = 0;
    std::string maxDistinct;
    int binByAverage = 0;
    std::string minAverage;
    std::string maxBins;
    int commonSample = 0;

    // Zero, then the view's defaults (TESTBY: means, both bin rules, "100",
    // "2", "5" and the classifier text; TESTBTW: means), then the options.
    void ParseByClassification(const vstring& argumentText, const OptionList* options);
    void ParseBetween(const OptionList* options);
    // Whether the record can be used; each failing check shows its message
    // on the status bar and resets its text to the default.
    bool Validate(bool byClassification);
};

// TESTBY and TESTBTW: a new table owned by the caller, or null with the
// error pending.
viewObject* ViewTestsByClassification(series& shown, const vstring& argumentText, const OptionList* options);
viewObject* ViewEqualityTestsBetweenSeries(series_list& group, const OptionList* options);
