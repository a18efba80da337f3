// The @-functions that read the workfile page and the program's settings:
// observation counts, observation labels and dates, and the temporary and
// program directories.
#include "command/eval/functions/argument_checks.h"
#include "command/eval/functions/function_families.h"
#include "command/eval/functions/function_table.h"
#include "command/keyword_tables.h"
#include "core/objects/current_page.h"
#include "core/objects/observation_sample.h"
#include "core/objects/type_codes.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "data/dates/date_settings.h"
#include "data/series/alpha_series.h"
#include "data/samples/sample_page_access.h"
#include "data/samples/vsample.h"

namespace {

FunctionValue ObservationCounts(int id, FunctionArguments&) {
    // Without a workfile both counts are 0, with no error.
    if (!GetCurrentPage()) return FunctionValue::Number(0);
    if (id == kFunctionObsrange) return FunctionValue::Number(CurrentPageObservationCount());
    const ObservationSample* sample = CurrentPageSample();
    return FunctionValue::Number(sample ? sample->IncludedCount() : 0);
}

FunctionValue Paths(int id, FunctionArguments&) {
    const ProgramSettings& settings = GetProgramSettings();
    if (id == kFunctionTemppath) return FunctionValue::Text(settings.TempDirectory());
    return FunctionValue::Text(settings.ProgramDirectory());
}

// The whole range of the current page, through which observations and their
// labels convert; null (with error 20 or 868) without one.
bool PageRange(vsample* range) {
    if (CheckWorkfileAvailable(0)) return false;
    const SampleStructure* structure = PageStructureOf(GetCurrentPage());
    if (!structure) {
        SetError(kErrorNotProvided);
        return false;
    }
    range->SetObsCount(structure->count);
    range->frequency = structure->frequency;
    range->calendar = structure->calendar;
    return true;
}

// @OTOD(n): the label of observation n (1-based) of the page.
FunctionValue ObservationToDate(int, FunctionArguments& args) {
    vsample range;
    if (!PageRange(&range)) return {};
    const int n = IntegerArgument(args, 0, 0);
    if (ErrorPending()) return {};
    vstring label = range.FormatObsLabel(static_cast<long long>(n) - 1);
    return FunctionValue::Text(label);
}

// @DTOO(s): the 1-based observation of the page that the date text names.
FunctionValue DateToObservation(int, FunctionArguments& args) {
    vsample range;
    if (!PageRange(&range)) return {};
    if (!args[0].IsText()) {
        SetError(kErrorInvalidArgument);
        return {};
    }
    const long long index = range.DateTextToObs(args[0].text.c_str(), DateFormatSetting(), false);
    if (ErrorPending()) return {};
    return FunctionValue::Number(static_cast<double>(index + 1));
}

// @ELEM(x, date): the value of a numeric series, or the text of an
// alphanumeric one, at the observation that the date text names; outside
// the page error 119.
FunctionValue Element(int, FunctionArguments& args) {
    vsample range;
    if (!PageRange(&range)) return {};
    // A link or a formula series is read through the series holding its
    // values, brought up to date.
    nobject* x = args[0].IsObject() ? args[0].object : nullptr;
    if (x && x->IsSeries()) x = static_cast<series*>(x)->GetSeries();
    const bool text = x && x->GetValueTypeCode() == kTypeAlpha;
    if (!text && !(x && x->IsSeries() && x->GetValueTypeCode() == kTypeSeries) && !RequireType(args[0], 44, 199))
        return {};
    if (!args.Has(1) || !args[1].IsText()) {
        SetError(kErrorInvalidArgument);
        return {};
    }
    const long long index = range.DateTextToObs(args[1].text.c_str(), DateFormatSetting(), false);
    if (ErrorPending()) return {};
    if (index < 0 || index >= range.count) {
        SetError(kErrorIndexOutOfRange);
        return {};
    }
    // An alphanumeric series gives its text at the observation.
    if (text) return FunctionValue::Text(static_cast<series*>(x)->GetText(static_cast<int>(index)));
    auto* values = dynamic_cast<nvMatrix*>(x);
    if (!values || index >= values->GetLength()) {
        SetError(kErrorIndexOutOfRange);
        return {};
    }
    // A link without values has no data of its own: missing.
    return FunctionValue::Number(values->Data() ? values->Data()[index] : NA);
}

}  // namespace

void RegisterWorkfileFunctions() {
    RegisterFunctionBody(kFunctionElem, 2, 2, Element);
    RegisterFunctionBody(kFunctionOtod, 1, 1, ObservationToDate);
    RegisterFunctionBody(kFunctionDtoo, 1, 1, DateToObservation);
    RegisterFunctionBody(kFunctionObsrange, 0, 0, ObservationCounts);
    RegisterFunctionBody(kFunctionObssmpl, 0, 0, ObservationCounts);
    RegisterFunctionBody(kFunctionTemppath, 0, 0, Paths);
    RegisterFunctionBody(kFunctionOxpath, 0, 0, Paths);
}
