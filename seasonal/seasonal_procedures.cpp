// SEAS and X11 from their option words to the adjusted series, and the
// dispatch of the three seasonal procedures.
#include "seasonal/seasonal_procedures.h"

#include <cctype>
#include <memory>
#include <string>

#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/seasonal_procedure_access.h"
#include "data/series/series.h"
#include "output/table/dense_table.h"
#include "seasonal/adjustment_sample.h"
#include "seasonal/moving_average_adjustment.h"
#include "seasonal/seas_options.h"
#include "seasonal/x11_adjuster.h"
#include "seasonal/x12_procedure.h"

namespace {

viewObject* RunSeasOrX11(series& source, bool census, const OptionList& options, const vstring& arguments) {
    AdjustmentSample range;
    if (!MakeAdjustmentSample(source, &range)) return nullptr;
    vstring adjustedName, factorName;
    ParseSeasArguments(arguments, source, &adjustedName, &factorName);
    SeasOptions parsed = ParseSeasOptions(options);
    if (census) parsed.census = true;
    series* adjusted = OutputSeriesNamed(source, adjustedName);
    if (!adjusted) return nullptr;
    series* factor = nullptr;
    if (!factorName.IsEmpty()) {
        factor = OutputSeriesNamed(source, factorName);
        if (!factor) return nullptr;
    }
    viewObject* output = nullptr;
    if (parsed.census) output = RunX11Procedure(source, *adjusted, factor, parsed, range);
    else output = AdjustByMovingAverage(source, *adjusted, factor, parsed.additive, range, adjustedName);
    if (ErrorPending()) {
        delete output;
        return nullptr;
    }
    adjusted->RecalculateDependents(-1, true);
    if (factor) factor->RecalculateDependents(-1, true);
    // The history line of both series, as the command would be typed.
    std::string history(source.GetNameText().c_str());
    if (!history.empty()) history += ".";
    history += parsed.census ? "x11" : "seas";
    history += parsed.additive ? "(a) " : "(m) ";
    history += adjustedName.c_str();
    if (factor) history += std::string(" ") + factorName.c_str();
    for (char& c : history) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    adjusted->RecordModification(history.c_str(), nullptr);
    if (factor) factor->RecordModification(history.c_str(), nullptr);
    return output;
}

}  // namespace

series* OutputSeriesNamed(series& source, const vstring& name) {
    if (ErrorPending()) return nullptr;
    series_list list(3);
    const int index = list.AddSeriesName(name.c_str(), false);
    if (ErrorPending()) return nullptr;
    auto* found = dynamic_cast<series*>(list.GetMember(index < 0 ? 0 : index));
    if (!found) {
        SetErrorWithText(kErrorWrongTypeExists, name, vstring());
        return nullptr;
    }
    if (found == &source) {
        SetError(kErrorSameDestination);
        return nullptr;
    }
    return found;
}

viewObject* RunSeasonalProcedureOnSeries(series* source, int procedureCode, const OptionList& options,
                                         const vstring& arguments) {
    if (ErrorPending() || !source) return nullptr;
    if (procedureCode == kSeriesProcX12) return RunX12Procedure(*source, options, arguments);
    return RunSeasOrX11(*source, procedureCode == kSeriesProcX11, options, arguments);
}
