// The stepwise options written back as option items, and the dialog's
// stepwise record with the two lists of the search text.
#include <cmath>
#include <cstdlib>

#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/least_squares/stepwise.h"

namespace {

// Counted in bytes of the text before the display case is applied.
constexpr size_t kListLength = 32767;

// Indexed directly by the method code, so the order of the keywords must follow the codes from
// kStepwiseUni to kStepwiseComb; FormatOptions tests that range before it reads an entry.
const char* const kMethodKeywords[] = {"UNI", "STEP", "SWAP", "COMB"};

// The value of a number text; NaN for anything else (so it differs from
// every default).
double Number(const std::string& text) {
    const std::string trimmed = TrimmedBlanks(text);
    // strtod reads nothing from an empty text and returns 0 with end on the terminator, which the
    // test below would accept as a number.
    if (trimmed.empty()) return NAN;
    char* end = nullptr;
    const double value = std::strtod(trimmed.c_str(), &end);
    // The whole trimmed text must be a number: "0.5" gives 0.5, "0.5x" gives NaN.
    return *end == '\0' ? value : NAN;
}

// The index advances even when the item no longer fits, so the index that comes back can exceed
// kEquationOptionCount; items past the end are dropped.
int Put(EquationOptions& options, int index, const std::string& item) {
    if (index < kEquationOptionCount) options.items[index] = item;
    return index + 1;
}

std::string DisplayCase(const std::string& text, size_t limit) {
    vstring shown(text.substr(0, limit).c_str());
    shown.ApplyCaseSetting();
    return shown.c_str();
}

}  // namespace

int StepwiseOptions::FormatOptions(EquationOptions& options, int index) const {
    if (method != kStepwiseStep && method >= kStepwiseUni && method <= kStepwiseComb)
        index = Put(options, index, std::string("METHOD=") + kMethodKeywords[method]);
    // Written as a negated equality so that NaN, which equals nothing, counts as different: "0.50"
    // is left out as the default, while "abc" is written back as typed.
    if (!(Number(ftolText) == 0.5)) index = Put(options, index, "FTOL=" + UpperAscii(ftolText));
    if (!(Number(btolText) == 0.5)) index = Put(options, index, "BTOL=" + UpperAscii(btolText));
    // Integer values: the fraction of a step limit is dropped, as the
    // search reads it.
    if (!(std::trunc(Number(fmaxText)) == 1000)) index = Put(options, index, "FMAXSTEP=" + UpperAscii(fmaxText));
    if (!(std::trunc(Number(bmaxText)) == 1000)) index = Put(options, index, "BMAXSTEP=" + UpperAscii(bmaxText));
    if (!(std::trunc(Number(tmaxText)) == 2000)) index = Put(options, index, "TMAXSTEP=" + UpperAscii(tmaxText));
    if (method == kStepwiseSwap || method == kStepwiseComb || nvarsGiven)
        index = Put(options, index, "NVARS=" + UpperAscii(nvarsText));
    if (method == kStepwiseUni || method == kStepwiseStep) {
        if (back) index = Put(options, index, "BACK");
        if (tstat) index = Put(options, index, "TSTAT");
    }
    if (method == kStepwiseSwap && minR2) index = Put(options, index, "MINR2");
    if (force) index = Put(options, index, "FORCE");
    return index;
}

// The assignment clears every field first, so a record that is loaded a second time keeps nothing
// of the previous equation.
void StepwiseOptionsTran::LoadFromEquation(const Equation& equation) {
    *this = StepwiseOptionsTran{};
    if (equation.stepwiseSearchText) SplitSearchSpec(*equation.stepwiseSearchText);
    loadedSpecification = equation.specification.substr(0, kListLength);
    Parse(equation.options);
}

void StepwiseOptionsTran::SplitSearchSpec(const std::string& searchText) {
    std::string first, second;
    SplitStepwiseSpec(searchText, first, second);
    firstList = DisplayCase(first, kListLength);
    secondList = DisplayCase(second, kListLength);
    // The loaded copy keeps the case of the search text, unlike firstList, which has gone through
    // DisplayCase.
    loadedFirstList = first.substr(0, kListLength + 1);
}

std::string StepwiseOptionsTran::JoinSearchSpec() const { return JoinStepwiseSpec(firstList, secondList); }
