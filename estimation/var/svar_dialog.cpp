// The exchange between the structural settings and the "SVAR Options"
// sheet's record.
#include "estimation/var/svar_dialog_records.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/numbers/na.h"
#include "core/text/text_case.h"
#include "estimation/equation/core/option_records.h"
#include "estimation/var/svar_handler.h"
#include "estimation/var/var_text.h"

namespace {

// Moves the structural settings into the fixed buffers of the options sheet and back.
// FillDialogRecord writes through Put, and ReadDialogRecord reads the edited record, with Take
// restoring a text that was too long for its buffer. Take compares against the stored originals,
// so these must not change between filling a record and reading it.
template <size_t N>
void Put(char (&buffer)[N], const std::string& text) {
    std::snprintf(buffer, N, "%s", text.c_str());
}

// The buffer's text, or the whole of the original when the buffer holds
// the original as Put cut it.
template <size_t N>
std::string Take(const char (&buffer)[N], const std::string& original) {
    const std::string text(buffer);
    // With N = 16 a 20-character original is shown as its first 15 characters. Left unedited,
    // those 15 bring back all 20; after an edit the buffer's text becomes the new value.
    if (original.size() >= N && text == original.substr(0, N - 1)) return original;
    return text;
}

std::string G12(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.12g", value);
    return buffer;
}

}  // namespace

void SVARhandler::FillDialogRecord(SvarDialogRecord& record) const {
    const SVARresults& r = results_;
    Put(record.restrictionText, var_.structuralRestrictions ? *var_.structuralRestrictions : std::string());
    Put(record.helpText, MakeHelpText(SplitVarWords(var_.endogenousNames.empty() ? var_.endogenousText
                                                                                 : var_.endogenousNames)));
    if (r.restrictionType == kSvarShortRunPattern) {
        record.shortRunPattern = record.byMatrix = 1;
    } else if (r.restrictionType == kSvarLongRunPattern) {
        record.longRunPattern = record.byMatrix = 1;
    } else {
        record.byText = 1;
    }
    Put(record.aName, r.aPatternName);
    Put(record.bName, r.bPatternName);
    Put(record.lrName, r.lrPatternName);
    record.normalizeSigns = r.normalizeSigns;
    const EstimationDefaults defaults = UserEstimationDefaults();
    // An unset count is shown as the default's number, so OK on an untouched sheet stores that
    // number in place of the negative mark. The tolerance behaves alike with NA.
    Put(record.maxIterations, std::to_string(r.maxIterations < 0 ? defaults.maxIterations : r.maxIterations));
    Put(record.convergence, G12(IsNA(r.convergence) ? defaults.tolerance : r.convergence));
    record.startFixed = r.startMethod == kSvarStartFixed;
    record.startCurrent = r.startMethod == kSvarStartCurrent;
    record.startUniform = r.startMethod == kSvarStartUniform;
    record.startNormal = r.startMethod == kSvarStartNormal;
    Put(record.fixedStart, G12(fixedStart_));
}

void SVARhandler::ReadDialogRecord(const SvarDialogRecord& record) {
    SVARresults& r = results_;
    // The long-run pattern wins if both pattern flags are set, and a matrix choice without either
    // flag falls through to the text form. Each pattern branch clears the names of the other kind;
    // the text branch leaves all pattern names as they were.
    if (record.byMatrix && record.longRunPattern) {
        r.restrictionType = kSvarLongRunPattern;
        r.lrPatternName = TrimmedBlanks(Take(record.lrName, r.lrPatternName), kSpacesAndTabs);
        r.aPatternName.clear();
        r.bPatternName.clear();
    } else if (record.byMatrix && record.shortRunPattern) {
        r.restrictionType = kSvarShortRunPattern;
        r.aPatternName = TrimmedBlanks(Take(record.aName, r.aPatternName), kSpacesAndTabs);
        r.bPatternName = TrimmedBlanks(Take(record.bName, r.bPatternName), kSpacesAndTabs);
        r.lrPatternName.clear();
    } else {
        r.restrictionType = kSvarShortRunText;
        const std::string original = var_.structuralRestrictions ? *var_.structuralRestrictions : std::string();
        const std::string text = Take(record.restrictionText, original);
        if (!var_.structuralRestrictions) var_.structuralRestrictions = std::make_unique<std::string>();
        *var_.structuralRestrictions = text;
    }
    char* end = nullptr;
    const std::string iterations = TrimmedBlanks(record.maxIterations, kSpacesAndTabs);
    const long count = std::strtol(iterations.c_str(), &end, 10);
    // The whole trimmed entry must be a number: "100x" stops at the x and gives -1, the unset
    // mark, while "50000" is capped at 32767.
    r.maxIterations = iterations.empty() || *end ? -1 : static_cast<int>(count > 32767 ? 32767 : count);
    const std::string convergence = TrimmedBlanks(record.convergence, kSpacesAndTabs);
    const double tolerance = std::strtod(convergence.c_str(), &end);
    r.convergence = convergence.empty() || *end ? NA : tolerance;
    r.normalizeSigns = record.normalizeSigns ? 1 : 0;
    if (record.startCurrent) r.startMethod = kSvarStartCurrent;
    else if (record.startUniform) r.startMethod = kSvarStartUniform;
    else if (record.startNormal) r.startMethod = kSvarStartNormal;
    else r.startMethod = kSvarStartFixed;
    const std::string start = TrimmedBlanks(record.fixedStart, kSpacesAndTabs);
    const double value = std::strtod(start.c_str(), &end);
    // The fixed start has no unset mark, so an empty or unreadable entry keeps the former value.
    if (!start.empty() && !*end) fixedStart_ = value;
}
