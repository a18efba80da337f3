// The filter, smoothing and resampling procedures of series and groups as
// the statistical views reach them by procedure code.
#pragma once

class nobject;
class viewObject;
class vstring;
struct OptionList;

// Whether the code is one of these procedures of the object's kind:
// SMOOTH (301), HPF (304), RESAMPLE (309) and BPF (312) of a series,
// RESAMPLE (223) of a group.
bool IsFilterProcedure(const nobject* shown, int code);
// Runs it: the graph or table to show (null when it shows none, or with an
// error pending, after which nothing it would have written is stored).
viewObject* RunFilterProcedure(nobject& shown, int code, const OptionList& options, const vstring& arguments);
