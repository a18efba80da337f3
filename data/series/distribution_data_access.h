// The DISTDATA procedures and views of series and groups, which the
// statistical layer library builds over its layer computations. It
// registers them at start-up; until then they are error 9800 ("not
// available yet").
#pragma once

class series;
class series_list;
class viewObject;
struct OptionList;
class vstring;

struct DistributionDataAccess {
    // The distribution matrix of a series: options and name (the argument
    // text) are null for the view. The output table, owned by the caller,
    // or null (an error pending, or nothing to show).
    viewObject* (*ShowSeriesMatrix)(series* shown, const OptionList* options, const vstring* name) = nullptr;
    // The fit matrices of a group, stored in the page; nothing to show.
    void (*ShowGroupMatrices)(series_list* shown, const OptionList* options, const vstring* name) = nullptr;
};
void RegisterDistributionDataAccess(const DistributionDataAccess& access);
const DistributionDataAccess& GetDistributionDataAccess();
