// The statistical views of series and groups (descriptive statistics,
// correlograms, cross-correlograms, Granger causality and unit-root tests), which the
// statistics library builds. It registers them at start-up; until then such
// a view is error 9800 ("not available yet").
#pragma once

class nobject;
class series;
class series_list;
class viewObject;
struct OptionList;
class vstring;

struct StatisticalViewAccess {
    // The view of the code (the series' keyword table: 4 correlogram, 24
    // descriptive statistics) over the page's current sample, using the
    // settings kept in the series' flag bytes; a new table owned by the
    // caller, or null with the error pending.
    viewObject* (*MakeSeriesView)(series* shown, int viewCode) = nullptr;
    // The same for a group (5 correlogram of the first member, 6 cross
    // correlogram, 8 and 9 statistics over the common and the individual
    // samples, 10 Granger causality tests).
    viewObject* (*MakeGroupView)(series_list* shown, int viewCode) = nullptr;
    // The options of such a view typed with its command (a lag count, a
    // difference order, the individual-sample letter), stored in the
    // object's flag bytes for the view to read; the code may change (a
    // group's STATS(I) becomes view 9). Errors stay pending.
    void (*ApplyViewOptions)(nobject* shown, int* viewCode, const OptionList& options) = nullptr;
    // The views that read their whole option list when they are made: the
    // one-way tabulation (13), the unit-root tests (5) and the EDF test
    // (22) of a series, and the cross tabulation of a group (13). A new
    // table owned by the caller, or null (an error pending, or none after
    // the user cancelled a dialog).
    viewObject* (*MakeViewWithOptions)(nobject* shown, int viewCode, const OptionList& options) = nullptr;
    // The views that also read the argument text after the option list:
    // the equality tests by classification (16) and the statistics by
    // classification (15), whose arguments name the classifier series, the
    // procedure CLASSIFY (217), which returns no view, and the filter,
    // smoothing and resampling procedures of series (301, 304, 309, 312) and
    // groups (223), whose arguments name their outputs. The same contract as
    // MakeViewWithOptions.
    viewObject* (*MakeViewWithArguments)(nobject* shown, int viewCode, const OptionList& options,
                                         const vstring& arguments) = nullptr;
};
// The registered MakeViewWithOptions; error 9800 before registration.
viewObject* MakeViewWithOptions(nobject* shown, int viewCode, const OptionList& options);
// The registered MakeViewWithArguments; error 9800 before registration.
viewObject* MakeViewWithArguments(nobject* shown, int viewCode, const OptionList& options, const vstring& arguments);
void RegisterStatisticalViewAccess(const StatisticalViewAccess& access);
const StatisticalViewAccess& GetStatisticalViewAccess();
// The registered ApplyViewOptions; nothing before registration.
inline void ApplyRegisteredViewOptions(nobject* shown, int* viewCode, const OptionList& options) {
    if (auto apply = GetStatisticalViewAccess().ApplyViewOptions) apply(shown, viewCode, options);
}
