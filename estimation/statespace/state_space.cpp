// The state-space object's fields and lifecycle: clearing, copying, the
// estimation options, the information criteria and the ML and APPEND
// procedures.
#include "estimation/statespace/state_space.h"

#include <cctype>
#include <cmath>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/option_records.h"
#include "estimation/equation/core/edited_text_access.h"
#include "estimation/statespace/ml_options.h"
#include "estimation/statespace/ss_handler.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

// Keeps the state of a state-space object consistent as it is filled, copied, estimated and
// edited, and leaves the numerical work to an SSHandler built for each estimation. Estimation
// clears the old results, lets the handler store new ones in the same object, and clears them
// again if an error is pending. Errors travel through the shared pending-error state, so the
// procedures test it between steps. The information criteria are computed on demand from the
// stored log likelihood and counts, and appending text discards the estimates that belonged to the
// old text.
void SSMatrix::Reset(int r, int c, double fill) {
    rows = r;
    columns = c;
    // Both factors are widened before multiplying, so the product is not formed in int. With r = 2
    // and c = 3 there are six values, and element (1, 2) sits at 1 * 3 + 2 = 5.
    values.assign(static_cast<size_t>(r) * static_cast<size_t>(c), fill);
}

std::vector<std::string> OptionItems(const OptionList& options) {
    std::vector<std::string> items;
    for (int i = 0; i < options.count; ++i) items.emplace_back(options.items[i].c_str());
    return items;
}

StateSpace::StateSpace() : logLikelihood(NA) {
    ClearSpecification();
    ClearEstimates();
}

StateSpace::~StateSpace() = default;

void StateSpace::ClearEstimates() {
    estimated = 0;
    logLikelihood = NA;
    k = nobs = nused = npartial = ndiffuse = 0;
    messages.clear();
    // The list holds pointers so that Clear empties the members themselves; each becomes 0 x 0 and
    // Present() turns false.
    for (SSMatrix* matrix : {&statistics, &coefficients, &initialState, &finalState, &coefficientCovariance,
                             &residualCovariance, &initialStateVariance, &finalStateVariance})
        matrix->Clear();
}

void StateSpace::ApplyEstimationOptions() {
    if (ErrorPending()) return;
    // The settings go to a local first, so an error while reading the strings leaves the previous
    // flags and iteration limits intact.
    const MLRunSettings settings = ReadMLOptionStrings(options, kOptionCount);
    if (ErrorPending()) return;
    bhhh = settings.bhhh;
    showOptions = settings.showOptions;
    fastDerivatives = settings.fastDerivatives;
    maxIterations = settings.maxIterations;
    convergence = settings.convergence;
}

namespace {

// A missing likelihood or an empty sample gives NA, which also covers a cleared object. With logL
// = -100, k = 3 and n = 50, kind 0 gives (6 + 200) / 50 = 4.12, kind 1 about 4.23 and kind 2 about
// 4.16.
double Criterion(double logL, int k, int n, int kind) {
    if (IsMissing(logL) || n <= 0) return NA;
    const double nn = n;
    switch (kind) {
        case 0: return (2.0 * k - 2.0 * logL) / nn;
        case 1: return (k * std::log(nn) - 2.0 * logL) / nn;
        default: return (2.0 * k * std::log(std::log(nn)) - 2.0 * logL) / nn;
    }
}

}  // namespace

double StateSpace::GetAkaike() const { return Criterion(logLikelihood, k, nused, 0); }
double StateSpace::GetSchwarz() const { return Criterion(logLikelihood, k, nused, 1); }
double StateSpace::GetHannanQuinn() const { return Criterion(logLikelihood, k, nused, 2); }

// Strings, vectors and matrices are copied by value, so later changes to either object do not
// reach the other.
void StateSpace::CopyFrom(const StateSpace& source) {
    text = source.text;
    textWord = source.textWord;
    sampleText = source.sampleText;
    equationNames = source.equationNames;
    signalNames = source.signalNames;
    stateNames = source.stateNames;
    laggedStateNames = source.laggedStateNames;
    coefficientNames = source.coefficientNames;
    namedErrors = source.namedErrors;
    priorMeanName = source.priorMeanName;
    priorVarianceName = source.priorVarianceName;
    nobs = source.nobs;
    nused = source.nused;
    npartial = source.npartial;
    k = source.k;
    m = source.m;
    n = source.n;
    nevar = source.nevar;
    ndiffuse = source.ndiffuse;
    duplicateSignal = source.duplicateSignal;
    expressionSignal = source.expressionSignal;
    messages = source.messages;
    for (int i = 0; i < kOptionCount; ++i) options[i] = source.options[i];
    estimated = source.estimated;
    estimationTime = source.estimationTime;
    logLikelihood = source.logLikelihood;
    statistics = source.statistics;
    coefficients = source.coefficients;
    initialState = source.initialState;
    finalState = source.finalState;
    coefficientCovariance = source.coefficientCovariance;
    residualCovariance = source.residualCovariance;
    initialStateVariance = source.initialStateVariance;
    finalStateVariance = source.finalStateVariance;
}

// A null option list keeps the stored options, while a null sample empties sampleText.
void StateSpace::EstimateML(const std::vector<std::string>* optionItems, const std::string* sample) {
    if (ErrorPending()) return;
    if (optionItems) {
        // All slots are emptied first so that a shorter list leaves no old option behind: three
        // items fill slots 0 to 2 and the rest stay empty. Items past kOptionCount are dropped.
        for (std::string& item : options) item.clear();
        for (size_t i = 0; i < optionItems->size() && i < static_cast<size_t>(kOptionCount); ++i)
            options[i] = (*optionItems)[i];
    }
    ClearEstimates();
    sampleText = sample ? *sample : std::string();
    SSHandler handler(*this, false);
    if (ErrorPending()) return;
    handler.Estimate();
    // A failed run may already have stored some results; clearing keeps them from passing as
    // estimates.
    if (ErrorPending()) ClearEstimates();
}

int StateSpace::EstimateWithDialog() {
    if (ErrorPending()) return 0;
    if (IsProgramRunning()) {
        // This must be a copy: EstimateML empties options before reading the list it was given.
        const std::vector<std::string> items(options, options + kOptionCount);
        EstimateML(&items);
        return estimated;
    }
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    const std::string pageSample = page && page->pageSample ? page->pageSample->GetText(false).c_str() : "";
    const MLRunSettings settings = ReadMLOptionStrings(options, kOptionCount);
    MLEstOptions record;
    // A dialog that is not accepted returns before EstimateML, so existing estimates survive.
    if (!EditMLOptionsInDialog(record, settings, sampleText, pageSample)) return 0;
    const std::vector<std::string> items = record.ToOptionItems();
    EstimateML(&items, &record.sampleText);
    return estimated;
}

namespace {

// These two serve as callbacks for CommitEditedText; the downcast holds because CommitEdits passes
// this object.
void ClearSSEstimates(nobject* object) { static_cast<StateSpace*>(object)->ClearEstimates(); }
void SetSSText(nobject* object, const std::string& text) { static_cast<StateSpace*>(object)->text = text; }

}  // namespace

int StateSpace::CommitEdits() {
    return CommitEditedText(
        this, estimated != 0,
        "Changes have been made to the Sspace object. Saving changes will invalidate estimates.\nSave changes?",
        ClearSSEstimates, SetSSText);
}

void StateSpace::AppendLine(const std::string& line) {
    if (ErrorPending()) return;
    // Edits in the window first, so that the line joins them.
    if (!CommitEdits()) {
        SetError(kErrorSilent);
        return;
    }
    // Closes an unfinished last line so the new one does not run into it: "a" plus "b" becomes
    // "a\r\nb\r\n".
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    text += line + "\r\n";
    ClearEstimates();
}
