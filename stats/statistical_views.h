// The statistical views of series and groups as their keyword tables name
// them, with the settings they keep in the objects' flag bytes: byte 1 the
// lag count of the correlograms (0: the default), byte 2 seven times the
// difference order of the correlogram plus a remainder kept for another
// setting, byte 3 the lag count of the Granger tests.
#pragma once

class nobject;
class series;
class series_list;
class viewObject;
struct OptionList;
class vstring;

viewObject* MakeSeriesStatisticalView(series* shown, int viewCode);
viewObject* MakeGroupStatisticalView(series_list* shown, int viewCode);
viewObject* MakeStatisticalViewWithOptions(nobject* shown, int viewCode, const OptionList& options);
viewObject* MakeStatisticalViewWithArguments(nobject* shown, int viewCode, const OptionList& options,
                                             const vstring& arguments);
void ApplyStatisticalViewChoices(nobject* shown, int* viewCode, const OptionList& options);

// The lag byte of a typed lag count: 0 for the default (so that the
// default follows later changes of the sample) or a negative count, at
// most 200.
int StoredLagCount(int typed, int defaultLags);
