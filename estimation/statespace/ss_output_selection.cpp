// The output selection of the state-space procedures and graph views: its
// defaults, the "T=" keywords, the output each type names for signals and
// for states, and the checks of the output names.
#include "estimation/statespace/ss_output_selection.h"

#include <cctype>
#include <iterator>

#include "core/objects/nobject.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/statespace/ss_kalman_filter.h"
#include "estimation/statespace/ss_forecast.h"
#include "estimation/statespace/ss_kalman_smoother.h"
#include "estimation/statespace/ss_specification.h"
#include "estimation/statespace/state_space.h"

namespace {

// Turns a request for one kind of output into an engine bit and a list of output names. A
// selection starts from SetDefaults, takes options and names in ParseOptions, is checked by
// Validate and is turned into a bit by GetOutputCode, all working on the same flags and names.
// Once an error is pending, the parsing, checking and lookup steps return at once. The keywords
// below are matched to the Type enum by position, so both lists must keep the same order.
constexpr const char* kTypeWords[SSOutputSelection::kTypeCount] = {
    "PRED", "PREDSE", "FILT", "FILTSE", "SMOOTH", "SMOOTHSE", "RESID", "RESIDSE", "STDRESID", "DISTURB",
    "DISTURBSE", "STDDISTURB"};

// A bit has meaning only together with the smoother flag, because the two engines number their
// outputs separately: 0x80 is kStdResid for the filter but kSmoothSE for the smoother.
struct OutputCode {
    int type;
    bool smoother;
    uint32_t bit;
};

// The order in which the flags are tested, with the output of each.
constexpr OutputCode kSignalCodes[] = {
    {SSOutputSelection::kPred, false, 0x1},          {SSOutputSelection::kPredSE, false, 0x4},
    {SSOutputSelection::kResid, false, 0x8},         {SSOutputSelection::kResidSE, false, 0x40},
    {SSOutputSelection::kStdResid, false, 0x80},     {SSOutputSelection::kSmooth, true, 0x20},
    {SSOutputSelection::kSmoothSE, true, 0x80},      {SSOutputSelection::kDisturb, true, 0x100},
    {SSOutputSelection::kDisturbSE, true, 0x400},    {SSOutputSelection::kStdDisturb, true, 0x800},
};
// States have no kStdResid row, and signals have no kFilt or kFiltSE row, so those choices end in
// the error of GetOutputCode. For states, kPredSE and kResidSE read the same filter bit.
constexpr OutputCode kStateCodes[] = {
    {SSOutputSelection::kPred, false, 0x4000},       {SSOutputSelection::kPredSE, false, 0x10000},
    {SSOutputSelection::kResid, false, 0x200},       {SSOutputSelection::kResidSE, false, 0x10000},
    {SSOutputSelection::kFilt, false, 0x400},        {SSOutputSelection::kFiltSE, false, 0x2000},
    {SSOutputSelection::kSmooth, true, 0x1000},      {SSOutputSelection::kSmoothSE, true, 0x4000},
    {SSOutputSelection::kDisturb, true, 0x8000},     {SSOutputSelection::kDisturbSE, true, 0x20000},
    {SSOutputSelection::kStdDisturb, true, 0x40000},
};

}  // namespace

void SSOutputSelection::SetDefaults() {
    for (int& flag : flags) flag = 0;
    flags[kPred] = 1;
    names = "*F";
}

void SSOutputSelection::ParseOptions(const std::vector<std::string>& options, const char* namesText) {
    if (ErrorPending()) return;
    for (const std::string& item : options) {
        // Upper case lets t=filt match FILT. Items other than T= are passed over, since the same
        // list can carry N= for the group.
        const std::string option = UpperAscii(TrimSpecText(item));
        if (option.size() < 2 || option[0] != 'T' || option[1] != '=') continue;
        const std::string value = TrimSpecText(option.substr(2));
        if (value.empty()) continue;
        int found = -1;
        for (int i = 0; i < kTypeCount; ++i)
            if (value == kTypeWords[i]) found = i;
        if (found < 0) {
            SetErrorWithChars(kErrorInvalidArgument, "", ("for state space series type " + value).c_str());
            return;
        }
        // The default is cleared before the chosen flag is set, so that T=PRED still ends with
        // kPred set.
        flags[kPred] = 0;
        flags[found] = 1;
    }
    if (namesText && !TrimSpecText(namesText).empty()) names = TrimSpecText(namesText);
}

bool SSOutputSelection::GetOutputCode(bool states, uint32_t* bit, bool* smoother) const {
    if (ErrorPending()) return false;
    // Types are tested in a fixed order; the first one set decides.
    const OutputCode* codes = states ? kStateCodes : kSignalCodes;
    const size_t count = states ? std::size(kStateCodes) : std::size(kSignalCodes);
    for (size_t i = 0; i < count; ++i)
        if (flags[codes[i].type]) {
            *bit = codes[i].bit;
            *smoother = codes[i].smoother;
            return true;
        }
    SetErrorWithChars(kErrorInvalidArgument, "", "for state space series type");
    return false;
}

bool ExpandOutputNames(const StateSpace& ss, bool states, const std::string& names, std::vector<std::string>* out) {
    out->clear();
    if (ErrorPending()) return false;
    // The forecast's expansion, with the procedure's detail on a mismatch.
    *out = ExpandOutputNames(TrimSpecText(names), states ? ss.stateNames : ss.signalNames);
    if (ErrorPending()) {
        // Whatever the expansion reported is replaced, so that the user sees the mismatch error
        // with the state or signal detail.
        ClearError();
        SetErrorWithChars(kErrorNamesCountMismatch, "",
                          (std::string("in ") + (states ? "state " : "signal ") + "series procedure").c_str());
        return false;
    }
    return true;
}

bool SSOutputSelection::Validate(const StateSpace& ss, bool states) const {
    if (ErrorPending()) return false;
    const std::string text = TrimSpecText(names);
    if (text.find('*') != std::string::npos || text.find('?') != std::string::npos) {
        if (states) return true;
        // A pattern is filled with the signal's own text, so LOG(Y) under "*F" would give no
        // usable series name, and a signal listed twice would give the same name twice.
        if (ss.expressionSignal || ss.duplicateSignal) {
            SetErrorWithChars(kErrorWildcardsNotAllowed, "",
                              "when there are expressions or duplicates in the signals");
            ShowStatusText("Wildcards characters not allowed when there are expressions or duplicates in the signals");
            return false;
        }
        // The bare pattern gives each output its signal's own name, so the results would replace
        // the data; "*F" turns Y into YF instead.
        if (text == "*") {
            SetErrorWithChars(kErrorProcedureWillOverwrite, "", "original signal series");
            ShowStatusText("Procedure will overwrite original signal series");
            return false;
        }
        return true;
    }
    // Without a pattern the names are expanded only to test them; the list itself is dropped.
    std::vector<std::string> expanded;
    if (!ExpandOutputNames(ss, states, text, &expanded)) {
        ShowStatusText("Number of names does not match number of series to be saved");
        return false;
    }
    return true;
}

void FinishOutputGroup(nobject* group, const std::string& name) {
    nobject* made = FinishNewObject(group, name.c_str(), false, true, nullptr, nullptr, false);
    if (made && !made->HasName()) delete made;
}
