// Dispatch of the filter, smoothing and resampling procedures.
#include "stats/filters/filter_procedures.h"

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "stats/filters/band_pass_run.h"
#include "stats/filters/exponential_smoothing.h"
#include "stats/filters/hp_filter_run.h"
#include "stats/filters/resampling.h"

// Resampling has a separate code for series and for groups, so the code is judged together with
// the object's kind. A null object fails both casts and gives false.
bool IsFilterProcedure(const nobject* shown, int code) {
    if (dynamic_cast<const series*>(shown))
        return code == kSeriesProcSmooth || code == kSeriesProcHodrickPrescott || code == kSeriesProcResample ||
               code == kSeriesProcBandPass;
    return dynamic_cast<const series_list*>(shown) && code == kGroupProcResample;
}

// The pairs of kind and code tested here are those IsFilterProcedure accepts; a new procedure has
// to be added to both. A pair that matches none returns null without setting an error.
viewObject* RunFilterProcedure(nobject& shown, int code, const OptionList& options, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    auto* member = dynamic_cast<series*>(&shown);
    if (member && code == kSeriesProcHodrickPrescott) return HodrickPrescottFilter(*member, options, arguments);
    if (member && code == kSeriesProcBandPass) return BandPassFilter(*member, options, arguments);
    if (member && code == kSeriesProcSmooth) return SmoothSeries(*member, options, arguments);
    if (member && code == kSeriesProcResample) return ResampleSeries(*member, options, arguments);
    if (auto* group = dynamic_cast<series_list*>(&shown); group && code == kGroupProcResample)
        return ResampleGroup(*group, options, arguments);
    return nullptr;
}
