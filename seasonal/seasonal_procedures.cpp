// SEAS and X11 from their option words to the adjusted series, and the
// dispatch of the three seasonal procedures.
#include "seasonal/seasonal_procedures.h"

#include <cctype>
#include <memory>
#include <string>

#include "command/command_processor.h"
#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/seasonal_procedure_access.h"
#include "data/series/series.h"
#include "output/table/dense_table.h"
#include "seasonal/adjustment_sample.h"
#include "seasonal/moving_average_adjustment.h"
#include "seasonal/seas_dialog_records.h"
#include "seasonal/seas_options.h"
#include "seasonal/tramo/tramo_seats.h"
#include "seasonal/x11_adjuster.h"
#include "seasonal/x12_procedure.h"

namespace {

std::string UpperName(const std::string& name) {
    std::string upper(name);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The dialog of a command typed without a method: false on Cancel (the
// command then ends quietly), else the choices and names taken over.
bool AskSeasDialog(SeasOptions* parsed, bool monthly, vstring* adjustedName, vstring* factorName, series& source) {
    SeasDialogRecord record;
    record.adjustedName = adjustedName->c_str();
    record.factorName = factorName->c_str();
    if (parsed->census) (parsed->additive ? record.x11Additive : record.x11Multiplicative) = 1;
    else (parsed->additive ? record.movingAdditive : record.movingMultiplicative) = 1;
    record.slidingSpans = parsed->slidingSpans;
    record.holidayNever = parsed->holiday == 0;
    record.holidayAlways = parsed->holiday == 1;
    record.holidayIfSignificant = parsed->holiday == 2;
    record.tradingNever = parsed->tradingDay == 0;
    record.tradingAlways = parsed->tradingDay == 1;
    record.tradingIfSignificant = parsed->tradingDay == 2;
    record.monthly = monthly;
    if (RunDialog(parsed->census ? "X11_SEAS" : "X00_SEAS", record) != kDialogOk) return false;
    parsed->census = record.x11Multiplicative || record.x11Additive;
    parsed->additive = record.x11Additive || record.movingAdditive;
    parsed->slidingSpans = record.slidingSpans != 0;
    parsed->holiday = record.holidayIfSignificant ? 2 : (record.holidayAlways ? 1 : 0);
    parsed->tradingDay = record.tradingIfSignificant ? 2 : (record.tradingAlways ? 1 : 0);
    adjustedName->AssignFromChars(UpperName(record.adjustedName).c_str());
    factorName->AssignFromChars(UpperName(record.factorName).c_str());
    if (adjustedName->IsEmpty()) {
        vstring unused;
        ParseSeasArguments(vstring(), source, adjustedName, &unused);
    }
    return true;
}

viewObject* RunSeasOrX11(series& source, bool census, const OptionList& options, const vstring& arguments) {
    AdjustmentSample range;
    if (!MakeAdjustmentSample(source, &range)) return nullptr;
    vstring adjustedName, factorName;
    ParseSeasArguments(arguments, source, &adjustedName, &factorName);
    SeasOptions parsed = ParseSeasOptions(options);
    if (census) parsed.census = true;
    if (!parsed.methodGiven && CanShowDialog() && HasDialog(parsed.census ? "X11_SEAS" : "X00_SEAS") &&
        !AskSeasDialog(&parsed, range.periodsPerYear == 12, &adjustedName, &factorName, source))
        return nullptr;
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
    if (procedureCode == kSeriesProcTramoSeats) return RunTramoSeatsProcedure(*source, options, arguments);
    return RunSeasOrX11(*source, procedureCode == kSeriesProcX11, options, arguments);
}
