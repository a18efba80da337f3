// The equation object and its results record.
#include "estimation/equation/core/equation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <sstream>

#include "core/numbers/na.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "data/lists/coef_list.h"
#include "core/objects/current_page.h"
#include "core/objects/text_object.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/equation_registry.h"
#include "estimation/equation/core/list_specification.h"
#include "estimation/equation/core/panel_handler_access.h"
#include "estimation/equation/core/stepwise_search_spec.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {


// An absent text stays null and does not become an empty string. The difference matters:
// HasSpecAndSample asks whether instruments exist, not whether they have any characters.
std::unique_ptr<std::string> CopyOf(const std::unique_ptr<std::string>& text) {
    return text ? std::make_unique<std::string>(*text) : nullptr;
}

// Tells whether a character could belong to a longer name. SubstituteCoefficients asks this of the
// character before a match, so that C(1) is not replaced inside ABC(1).
bool IsNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search restarts at the beginning after each replacement, so that pairs formed by a
    // replacement are found too. The new text must therefore not contain the old one, or the loop
    // would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from)) text.replace(at, from.size(), to);
}

// The item NAME(element) of a coefficient vector's element (from 1), as
// reading its text splits it.
ListItemParts ElementItem(const std::string& name, int element) {
    // For the name C and element 3 the item is "C(3)" with the single argument "3".
    // SetCoefficientRange and UpdateCoefs build their items this way without parsing any text.
    ListItemParts item;
    item.arguments.push_back(std::to_string(element));
    item.item = name + "(" + item.arguments.back() + ")";
    item.name = name;
    item.hasArgument = true;
    return item;
}

// The terms kept for the text, read again when they were read from another.
std::shared_ptr<const ListSpecification> TermsOf(std::shared_ptr<const ListSpecification>& kept,
                                                 const std::string& text) {
    // The kept list carries the text it was read from, so a changed specification is noticed here
    // and the setters need not reset the list. With an error pending, an empty list is returned
    // but not kept, so a later call reads the text properly.
    if (!kept || kept->text != text) {
        if (ErrorPending()) return std::make_shared<const ListSpecification>();
        kept = std::make_shared<const ListSpecification>(ReadListSpecification(text));
    }
    return kept;
}

}  // namespace

// The coefficients start as NA, so a value not yet estimated cannot pass for a zero. The owner is
// a plain back pointer that must be reset with SetOwner when the record moves to another equation.
EqEstimates::EqEstimates(Equation* owner, int coefficientCount)
    : coefficients(static_cast<size_t>(coefficientCount), NA), estimationTime(std::time(nullptr)), owner_(owner) {}

// A deep copy, with the unweighted statistics and the effects estimates duplicated when present.
// The owner is copied as it stands, so the copy still points to the source's equation until
// SetOwner is called, as CopyInto does.
EqEstimates::EqEstimates(const EqEstimates& other)
    : coefficients(other.coefficients),
      covariance(other.covariance.Clone()),
      statistics(other.statistics),
      unweighted(other.unweighted ? std::make_unique<SummaryStatList>(*other.unweighted) : nullptr),
      lagDistribution(other.lagDistribution),
      coefficientElements(other.coefficientElements),
      censoringCounts(other.censoringCounts),
      sampleText(other.sampleText),
      estimationTime(other.estimationTime),
      panelMethodTitle(other.panelMethodTitle),
      effectsEstimates(other.effectsEstimates ? other.effectsEstimates->Clone() : nullptr),
      owner_(other.owner_),
      noteCount_(other.noteCount_) {
    for (int i = 0; i < 4; ++i) rootRows[i] = other.rootRows[i];
    for (int i = 0; i < kNoteLines; ++i) notes_[i] = other.notes_[i];
}

void EqEstimates::AddNote(const std::string& text) {
    // Notes beyond the fixed number of lines are dropped without an error.
    if (noteCount_ < kNoteLines) notes_[noteCount_++] = text;
}

void EqEstimates::Clear() {
    // The count goes back to the first free note line, which is also where
    // GetVarianceEquationNotes starts reading. The coefficients, sample text, time and panel title
    // are not touched by this reset.
    noteCount_ = kFirstNote;
    for (std::string& note : notes_) note.clear();
    covariance = PackedSymMatrix();
    statistics.Clear();
    unweighted.reset();
    lagDistribution.clear();
    for (auto& row : rootRows) row.clear();
    coefficientElements.clear();
    censoringCounts.clear();
    effectsEstimates.reset();
}

void EqEstimates::CaptureCoefs() {
    // Reads the current values of the coefficient vectors into the results, the reverse direction
    // of UpdateCoefs. An element that the list cannot resolve to a value stays NA.
    if (!owner_ || !owner_->coefficientListText) return;
    coef_list list(owner_->CoefficientItems());
    if (ErrorPending()) return;
    coefficients.assign(static_cast<size_t>(list.Count()), NA);
    for (int i = 0; i < list.Count(); ++i)
        if (double* value = list.ElementAt(i, 0)) coefficients[static_cast<size_t>(i)] = *value;
}

// Keeps the coefficients as the centre and computes the lower Cholesky factor L of their
// covariance, with L times its transpose giving the covariance back. For the rows (4, 2) and (2,
// 5) the factor has the rows (2, 0) and (1, 2). Without a covariance, or with one of order 0, the
// factor stays empty.
void SimulationCoef::SetCovariance(const std::vector<double>& coefficients, const PackedSymMatrix* covariance) {
    centre_ = coefficients;
    factor_.clear();
    if (!covariance || covariance->order == 0) return;
    const int n = covariance->order;
    factor_.assign(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
    // The factor is stored by rows in one vector. Elements above the diagonal keep the zeros
    // assigned just before.
    auto l = [&](int i, int j) -> double& { return factor_[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j)]; };
    for (int j = 0; j < n; ++j) {
        const double diagonal = (*covariance)(j, j);
        double d = diagonal;
        for (int p = 0; p < j; ++p) d -= l(j, p) * l(j, p);
        // A pivot that is missing, or negligible beside its own diagonal, leaves its whole column
        // at zero, which avoids a division by zero or the root of a negative number. With the rows
        // (4, 2) and (2, 1) the second pivot is 1 - 1 = 0, so the second column is skipped and a
        // singular covariance still gets a factor.
        if (IsMissing(d) || d <= 1e-11 * std::fabs(diagonal)) continue;
        l(j, j) = std::sqrt(d);
        for (int i = j + 1; i < n; ++i) {
            double v = (*covariance)(i, j);
            for (int p = 0; p < j; ++p) v -= l(i, p) * l(j, p);
            l(i, j) = v / l(j, j);
        }
    }
}

Equation::Equation() : nobject(0) { Init(); }

Equation::~Equation() {
    ClearAll();
    // The active page does not keep a current equation that goes: it
    // chooses another of its equations.
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    // Without an active page there is no current equation to replace.
    if (!page) return;
    const bool wasCurrent = page->defaultEquation == this || (page->parent && page->parent->defaultEquation == this);
    if (!wasCurrent) return;
    // The pointer is cleared before the page is asked for a replacement, and the answer is
    // compared with this object: if the page picks the equation being destroyed, both the page and
    // its parent are set to have none.
    page->defaultEquation = nullptr;
    if (page->SetDefaultEquation(nullptr) == this) {
        page->defaultEquation = nullptr;
        if (page->parent) page->parent->defaultEquation = nullptr;
    }
}

void Equation::Init() {
    // A new equation starts with least squares, whereas ClearSpecification sets both methods to 0.
    fineMethod = coarseMethod = kMethodLS;
    instruments.reset();
    varianceSpecification.reset();
    ClearParsedSpec();
    trailingLabelText.reset();
    estimates.reset();
    estimated = 0;
    optionFormatStamp = 6000;
}

// Drops what parsing the specification produces and leaves the specification itself. Afterwards
// the forecasting text counts as the same as the estimation text. The term lists need no reset,
// because TermsOf compares their text before using them.
void Equation::ClearParsedSpec() {
    dependentText.reset();
    estimationEquation.clear();
    forecastingEquation.clear();
    estimationIsSpecification = false;
    forecastingIsEstimation = true;
    hasEquationTexts = false;
    coefficientListText.reset();
    coefficientItems_.reset();
    labelText.reset();
    dependentSeriesText.reset();
    substitutedFormulaText.reset();
    expectationText.clear();
}

void Equation::ReleaseHandler() {
    // Results survive only when the estimation has set the estimated flag. An estimation that
    // stopped halfway thus leaves no partly filled record behind.
    if (!estimated) estimates.reset();
}

void Equation::ClearSpecification() {
    // The stepwise search text and settings are left alone here; ClearAll drops them as well.
    // SetSpecification relies on this difference.
    ReleaseHandler();
    ClearParsedSpec();
    trailingLabelText.reset();
    instruments.reset();
    varianceSpecification.reset();
    specification.clear();
    sampleText.clear();
    fineMethod = coarseMethod = 0;
    // The option items are emptied in place, so their number does not change.
    for (std::string& item : options.items) item.clear();
    estimates.reset();
    estimated = 0;
    optionFormatStamp = 6000;
}

void Equation::ClearAll() {
    ClearSpecification();
    ClearStepwise();
}

void Equation::ClearStepwise() {
    stepwiseSearchText.reset();
    stepwiseSettings.reset();
}

void Equation::SetSpecification(int fine, const std::string& givenSpec, const EquationOptions* givenOptions,
                                const std::string* givenInstruments, const std::string* givenSample) {
    // The arguments may be this equation's own texts (re-estimating what it
    // holds): they are taken before clearing empties them.
    const std::string spec = givenSpec;
    // Options, instruments and sample are copied only when given, and a null pointer keeps its
    // meaning of "not given" through the clearing below.
    const std::unique_ptr<EquationOptions> optionCopy =
        givenOptions ? std::make_unique<EquationOptions>(*givenOptions) : nullptr;
    const std::unique_ptr<std::string> instrumentCopy =
        givenInstruments ? std::make_unique<std::string>(*givenInstruments) : nullptr;
    const std::unique_ptr<std::string> sampleCopy = givenSample ? std::make_unique<std::string>(*givenSample) : nullptr;
    const EquationOptions* newOptions = optionCopy.get();
    const std::string* instrumentText = instrumentCopy.get();
    const std::string* sample = sampleCopy.get();
    // A stepwise estimation keeps the search settings built just before it.
    if (fine == kMethodStepwise) ClearSpecification();
    else ClearAll();
    fineMethod = fine;
    coarseMethod = FineToCoarseMethod(fine);
    specification = spec;
    if (instrumentText) {
        // For an ARCH method the text that other methods take as instruments is the variance
        // specification, so one parameter serves both.
        if (coarseMethod == kMethodArch) varianceSpecification = std::make_unique<std::string>(*instrumentText);
        else instruments = std::make_unique<std::string>(*instrumentText);
    }
    // Without a given sample the equation takes the text of the current page's sample at this
    // moment. Without given options the items stay as blank as the clearing left them.
    sampleText = sample ? *sample : CurrentPageSampleText();
    if (newOptions) options = *newOptions;
}

void Equation::SetSpecAndEstimate(int fine, const std::string& spec, const EquationOptions* newOptions,
                                  const std::string* instrumentText, const std::string* sample) {
    SetSpecification(fine, spec, newOptions, instrumentText, sample);
    if (!ErrorPending()) Estimate();
}

void Equation::SetSpecAndCheck(int fine, const std::string& spec, const EquationOptions* newOptions,
                               const std::string* instrumentText, const std::string* sample) {
    SetSpecification(fine, spec, newOptions, instrumentText, sample);
    if (ErrorPending()) return;
    // The check comes before the handler is built, since parsing needs a specification, a sample
    // and, for two-stage least squares and GMM, an instrument list. No estimation runs on this
    // path.
    if (!HasSpecAndSample()) {
        SetError(kErrorIncompleteSpecification);
        return;
    }
    // Building the handler parses the specification and writes the texts.
    EqHandler handler(*this);
}

// Runs the estimation through the panel hook when one is registered and the equation is a panel
// one, otherwise through its own handler. The order at the end matters: unfinished results are
// dropped first, and the page's coefficient vectors are written only if no error is pending, so a
// failed run leaves them as they were.
void Equation::Estimate() {
    if (ErrorPending()) return;
    if (!HasSpecAndSample()) {
        SetError(kErrorIncompleteSpecification);
        ReleaseHandler();
        return;
    }
    const PanelHandlerAccess& panel = GetPanelHandlerAccess();
    if (panel.EstimatePanelEquation && IsPanel()) {
        panel.EstimatePanelEquation(*this);
    } else {
        EqHandler handler(*this);
        if (!ErrorPending()) handler.RunEstimation();
    }
    ReleaseHandler();
    if (!ErrorPending()) UpdateCoefs();
}

SavedCoefficients::SavedCoefficients() = default;
SavedCoefficients::~SavedCoefficients() = default;

// Writes the estimates into the page's coefficient vectors. Mode 0 is the lasting update, which
// marks the vectors and the page as modified; modes 1 and 2 first record the old values in saved,
// for RestoreCoefs to put back. Whatever saved held is discarded at the start, even when the
// method then returns early.
void Equation::UpdateCoefs(int mode, SavedCoefficients* saved) {
    if (saved) {
        saved->list.reset();
        saved->values.clear();
    }
    if (ErrorPending() || !estimated || !estimates || !coefficientListText) return;
    const ListItemWords& names = CoefficientItems();
    std::unique_ptr<coef_list> list;
    if (mode == 2 && names.readToEnd) {
        // C(1) to C(99) of the page's C, as far as C reaches, so that a test
        // that re-estimates through C gives the user's values back.
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        // Elements beyond the end of C are not added: a C of 50 rows gives C(1) to C(50), and a
        // page without C gives none. The items go into a copy of the list, because the original is
        // the equation's kept list.
        auto* c = page ? dynamic_cast<coefficient*>(page->FindObject("C", 0, false)) : nullptr;
        const int reach = c ? std::min(99, c->GetRowCount()) : 0;
        ListItemWords withC = names;
        for (int i = 1; i <= reach; ++i) withC.items.push_back(ElementItem("C", i));
        list = std::make_unique<coef_list>(withC);
    } else {
        list = std::make_unique<coef_list>(names);
    }
    if (ErrorPending()) {
        // A coefficient the page's vectors cannot hold keeps the estimates
        // in the results only.
        ClearError();
        return;
    }
    const bool save = (mode == 1 || mode == 2) && saved;
    if (save) saved->values.assign(static_cast<size_t>(list->Count()), NA);
    const int estimatedCount = static_cast<int>(estimates->coefficients.size());
    for (int i = 0; i < list->Count(); ++i) {
        double* value = list->ElementAt(i, 0);
        if (!value) continue;
        // The old value must be read before the estimate overwrites it a few lines below.
        if (save) saved->values[static_cast<size_t>(i)] = *value;
        if (mode == 0)
            if (nobject* owner = list->GetMember(i)) owner->MarkModified();
        // A list may be longer than the estimates; the elements past their end keep their values.
        if (i < estimatedCount) *value = estimates->coefficients[static_cast<size_t>(i)];
    }
    if (save) saved->list = std::move(list);
    if (mode == 0)
        if (workfile* page = ActivePageOf(GetCurrentWorkfile())) page->MarkModified();
}

void Equation::RestoreCoefs(SavedCoefficients& saved) {
    // Puts the values back in list order and then empties the record, so a second call with the
    // same record changes nothing.
    if (saved.list) {
        SavedError kept;
        const int n = std::min(saved.list->Count(), static_cast<int>(saved.values.size()));
        for (int i = 0; i < n; ++i)
            if (double* value = saved.list->ElementAt(i, 0)) *value = saved.values[static_cast<size_t>(i)];
    }
    saved.list.reset();
    saved.values.clear();
}

void Equation::SaveCoefficients() {
    // The slot is made on first use and then reused. UpdateCoefs empties it first and also writes
    // the estimates to the page, so a second save without a restore between them would record the
    // estimates instead of the earlier values.
    if (!saveSlot_) saveSlot_ = std::make_unique<SavedCoefficients>();
    UpdateCoefs(1, saveSlot_.get());
}

void Equation::RestoreCoefficients() {
    if (saveSlot_) RestoreCoefs(*saveSlot_);
}

void Equation::GetSpecification(command& specificationOut) {
    // What is handed out is the coefficient list, not the specification text, and an empty text
    // when there is no list. The cursor is reset so that reading starts at the first word.
    specificationOut.AssignFromChars(coefficientListText ? coefficientListText->c_str() : "");
    specificationOut.ResetCursor();
}

int Equation::GetObservationCount() {
    // A missing statistic counts as 0, and so does an equation without estimates, for which
    // GetEstimateStat returns 0.
    const double n = GetEstimateStat(16, false);
    return IsMissing(n) ? 0 : static_cast<int>(n);
}

int Equation::GetParameterCount() {
    const double k = GetEstimateStat(15, false);
    return IsMissing(k) ? 0 : static_cast<int>(k);
}

int Equation::IsLikelihoodBased() {
    // The second test takes a whole range of method codes, so it depends on the order of the
    // constants: a method numbered between censored and binary counts as likelihood based.
    return coarseMethod == kMethodArch || (coarseMethod >= kMethodCensored && coarseMethod <= kMethodBinary) ? 1 : 0;
}

// The untyped pointer refers to the covariance matrix inside the estimates, not to the estimates
// record. It belongs to the equation and is invalid once the estimates are released.
void* Equation::GetResultsRecord() { return estimates ? &estimates->covariance : nullptr; }

// Besides answering, a refusal sets an error, so callers can simply return. The text is searched
// in upper case, since the function names may be written in any case.
int Equation::CanMakeModel() const {
    if (!estimated || !hasEquationTexts) {
        SetError(kErrorEstimatesNotValid);
        return 0;
    }
    const std::string& text = ForecastingEquationText();
    if (UpperAscii(text).find("@DORTHOG") != std::string::npos || UpperAscii(text).find("@DADJ") != std::string::npos) {
        // Estimated in differences or orthogonal deviations: the equation
        // explains changes, not the levels a model solves for.
        SetError(kErrorForecastDifferencedPanel);
        return 0;
    }
    return 1;
}

std::string Equation::ForecastingText(bool transformed, bool indexed) {
    // Not being estimated gives an empty string here and no error; callers that need an error ask
    // CanMakeModel first.
    if (ErrorPending() || !estimated || !estimates || !hasEquationTexts || !coefficientListText) return std::string();
    SavedCoefficients saved;
    // The page's vectors hold the estimates between this call and RestoreCoefs. A return added in
    // between would leave them there and lose the user's values.
    UpdateCoefs(1, &saved);
    const std::string result =
        SubstituteCoefficients(transformed && substitutedFormulaText ? *substitutedFormulaText : ForecastingEquationText(),
                               *coefficientListText, estimates->coefficients, indexed);
    RestoreCoefs(saved);
    return result;
}

TextObject* Equation::SpecificationTextObject(bool indexed) {
    // The object returned belongs to the caller. A null result comes with the error set by
    // CanMakeModel.
    if (!CanMakeModel()) return nullptr;
    auto text = std::make_unique<TextObject>(5000);
    text->AppendLineChars(ForecastingText(false, indexed).c_str());
    text->AppendLineChars("");
    return text.release();
}

vstring* Equation::GetSpecificationText() {
    if (ErrorPending() || !CanMakeModel()) return nullptr;
    return new vstring(ForecastingText(false, false).c_str());
}

// Makes a coefficient vector holding the estimates together with the factor of their covariance;
// the caller owns it.
SimulationCoef* Equation::MakeSimulationCoefficients() const {
    if (!estimated || !estimates) return nullptr;
    const int n = static_cast<int>(estimates->coefficients.size());
    auto made = std::make_unique<SimulationCoef>(n);
    if (ErrorPending()) return nullptr;
    for (int i = 0; i < n; ++i) made->Data()[i] = estimates->coefficients[static_cast<size_t>(i)];
    // The blank put in front lets a PDL term at the very start of the specification match, while a
    // longer name ending in PDL does not. With such a term no covariance is passed, so the factor
    // stays empty.
    const bool lags = (" " + UpperAscii(specification)).find(" PDL(") != std::string::npos;
    made->SetCovariance(estimates->coefficients, lags ? nullptr : &estimates->covariance);
    return made.release();
}

// Looks through the notes for the lines whose left side is q or contains GARCH. Only a q line
// makes the result true; garch may be filled while the method returns false. With several matching
// lines the last one is kept.
bool Equation::GetVarianceEquationNotes(std::string& garch, std::string& q) const {
    bool found = false;
    if (!estimates) return false;
    for (int line = EqEstimates::kFirstNote; line < estimates->NoteCount(); ++line) {
        const std::string& note = estimates->Note(line);
        const size_t sign = note.find('=');
        if (sign == std::string::npos) continue;
        const std::string left = TrimmedBlanks(note.substr(0, sign));
        if (left == "q" || left == "Q") {
            q = note;
            found = true;
        } else if (left.find("GARCH") != std::string::npos || left.find("garch") != std::string::npos) {
            garch = note;
        }
    }
    return found;
}

bool Equation::IsPanel() const {
    if (coarseMethod != kMethodLS && coarseMethod != kMethodTSLS && coarseMethod != kMethodArch &&
        coarseMethod != kMethodGMM)
        return false;
    // The title kept from a panel estimation decides before the page does, so an equation
    // estimated on a panel still counts as one when another page is active.
    if (estimated && estimates && !estimates->panelMethodTitle.empty()) return true;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    return page && page->IsPanel();
}

void Equation::RebuildEstimationCommand() {
    // The text is copied, because the forecasting text may be the estimation text itself, which is
    // overwritten below.
    const std::string whole = ForecastingEquationText();
    std::string forecast = whole;
    // Only the block before the first empty line is used, and of it the part after the first
    // equals sign. With the dependent text LOG(Y), "Y = C(1)+C(2)*X" gives the estimation text
    // "LOG(Y) = C(1)+C(2)*X".
    const size_t blank = forecast.find("\r\n\r\n");
    if (blank != std::string::npos) forecast.resize(blank);
    forecast = TrimmedBlanks(forecast);
    const size_t sign = forecast.find('=');
    const std::string right = TrimmedBlanks(sign == std::string::npos ? forecast : forecast.substr(sign + 1));
    // The forecasting text keeps the whole text it had (later blocks
    // included); the estimation text becomes its own.
    const bool forecastWasEstimation = forecastingIsEstimation;
    const std::string kept = whole;
    estimationEquation = (dependentText ? *dependentText : std::string()) + " = " + right;
    estimationIsSpecification = false;
    if (forecastWasEstimation) {
        forecastingEquation = kept;
        forecastingIsEstimation = false;
    }
    hasEquationTexts = true;
}

namespace {

// The index inside the first of the calls in a probability or mean text,
// or false when none of them is there: "Y = 1-@CNORM(-(X))" gives "Y" and
// "X" for the prefix "1-@CNORM(-(" and the closing "))".
bool SplitIndexForm(const std::string& text, std::initializer_list<const char*> prefixes, size_t closing,
                    std::string& left, std::string& index) {
    // Positions found in the upper-case copy are used on the original text, so the two must have
    // the same length. The search starts at the equals sign, which keeps a call on the left side
    // from matching.
    const std::string upper = UpperAscii(text);
    const size_t sign = text.find('=');
    if (sign == std::string::npos) return false;
    for (const char* prefix : prefixes) {
        const size_t at = upper.find(prefix, sign);
        if (at == std::string::npos) continue;
        std::string rest = TrimmedBlanks(text.substr(at + std::strlen(prefix)));
        if (rest.size() < closing) return false;
        // The closing characters are cut off by number without being compared, so the call has to
        // run to the end of the text.
        rest.resize(rest.size() - closing);
        left = TrimmedBlanks(text.substr(0, sign));
        index = TrimmedBlanks(rest);
        return true;
    }
    return false;
}

}  // namespace

void Equation::RebuildBinaryIndexForm() {
    const std::string whole = ForecastingEquationText();
    std::string left, index;
    // When none of the three forms is present, the equation keeps its texts as they are.
    if (!SplitIndexForm(whole, {"1-@CNORM(-(", "1-@CLOGISTIC(-(", "1-@CEXTREME(-("}, 2, left, index)) return;
    const bool forecastWasEstimation = forecastingIsEstimation;
    estimationEquation = left + " = " + index;
    estimationIsSpecification = false;
    // While the forecasting text is only a reference to the estimation text, replacing the latter
    // would change both. The probability form is therefore stored as a forecasting text of its
    // own.
    if (forecastWasEstimation) {
        forecastingEquation = whole;
        forecastingIsEstimation = false;
    }
    hasEquationTexts = true;
}

void Equation::RestoreCountSpecification() {
    const std::string whole = ForecastingEquationText();
    std::string left, index;
    // The mean "Y = @EXP(C(1)+C(2)*X)" gives the left side Y and the index C(1)+C(2)*X once the
    // single closing parenthesis is removed.
    if (!SplitIndexForm(whole, {"@EXP("}, 1, left, index)) return;
    const bool forecastWasEstimation = forecastingIsEstimation;
    estimationEquation = left + " = " + index;
    estimationIsSpecification = false;
    if (forecastWasEstimation) {
        forecastingEquation = whole;
        forecastingIsEstimation = false;
    }
    hasEquationTexts = true;
}

// Estimates with a way back: an equation that already has estimates first moves them into a
// temporary equation, and they are moved back if an error is pending at the end. An equation
// without estimates has nothing to return to and keeps the failed specification.
void Equation::EstimateByProc(int fine, const std::string& spec, const EquationOptions* newOptions,
                              const std::string* instrumentText, const std::string* sample) {
    if (ErrorPending()) return;
    std::unique_ptr<Equation> kept;
    // The arguments may refer to this equation's own specification, sample, instruments or
    // options. They stay usable after this call because MoveStateInto copies those members and
    // moves only the parsed texts and results.
    if (estimated) kept.reset(Duplicate(nullptr));
    if (const EquationSetup setup = FindEquationSetup(fine)) {
        // A stepwise search chooses the regressors; the regression it
        // leaves is what the equation estimates.
        const std::string sampleText = sample ? *sample : CurrentPageSampleText();
        EquationOptions stepOptions;
        if (newOptions) stepOptions = *newOptions;
        std::string chosen;
        if (setup(*this, spec, sampleText, stepOptions, chosen))
            SetSpecAndEstimate(fine, chosen, &stepOptions, nullptr, &sampleText);
    } else {
        SetSpecAndEstimate(fine, spec, newOptions, instrumentText, sample);
    }
    if (ErrorPending() && kept) {
        SavedError saved;
        kept->Duplicate(this);
    }
}

void Equation::MoveStateInto(Equation& target) {
    target.coarseMethod = coarseMethod;
    target.fineMethod = fineMethod;
    target.specification = specification;
    target.sampleText = sampleText;
    target.instruments = CopyOf(instruments);
    target.varianceSpecification = CopyOf(varianceSpecification);
    target.options = options;
    target.dependentText = std::move(dependentText);
    target.estimationEquation = std::move(estimationEquation);
    target.estimationIsSpecification = estimationIsSpecification;
    target.forecastingEquation = std::move(forecastingEquation);
    target.forecastingIsEstimation = forecastingIsEstimation;
    target.hasEquationTexts = hasEquationTexts;
    target.coefficientListText = std::move(coefficientListText);
    target.coefficientItems_ = std::move(coefficientItems_);
    // The term lists are shared between the two equations, which is possible because they are
    // constant; a changed text makes TermsOf read a new list instead of altering the shared one.
    target.specificationTerms_ = specificationTerms_;
    target.instrumentTerms_ = instrumentTerms_;
    target.labelText = std::move(labelText);
    target.dependentSeriesText = std::move(dependentSeriesText);
    target.substitutedFormulaText = std::move(substitutedFormulaText);
    target.expectationText = std::move(expectationText);
    target.trailingLabelText = std::move(trailingLabelText);
    // The estimates change hands whole: their owner is the equation that
    // holds them, so that nothing reaches the results through the source.
    target.estimates = std::move(estimates);
    if (target.estimates) target.estimates->SetOwner(&target);
    target.estimated = estimated;
    target.optionFormatStamp = optionFormatStamp;
    target.stepwiseSearchText = CopyOf(stepwiseSearchText);
    target.stepwiseSettings = std::move(stepwiseSettings);
    // Strings that were moved from have no specified content, so the parsed texts and their flags
    // are set back to a known empty state. The source keeps its specification, sample and options
    // and can be estimated again.
    ClearParsedSpec();
    estimated = 0;
    optionFormatStamp = 6000;
}

// Despite the name, the results move: afterwards the source is no longer estimated. The target has
// to be another equation, because it is cleared before anything is transferred. Without a target a
// new equation is made, which the caller owns.
Equation* Equation::Duplicate(Equation* target) {
    Equation* result = target ? target : new Equation;
    result->ClearSpecification();
    result->ClearStepwise();
    ReleaseHandler();
    MoveStateInto(*result);
    return result;
}

// Unlike Duplicate, this leaves the source unchanged and copies the estimates. The target loses
// its previous contents, unless an error is pending, in which case nothing happens.
void Equation::CopyInto(Equation& target) const {
    if (ErrorPending()) return;
    target.ClearAll();
    target.coarseMethod = coarseMethod;
    target.fineMethod = fineMethod;
    target.specification = specification;
    target.sampleText = sampleText;
    target.instruments = CopyOf(instruments);
    target.varianceSpecification = CopyOf(varianceSpecification);
    target.options = options;
    target.dependentText = CopyOf(dependentText);
    target.estimationEquation = estimationEquation;
    target.estimationIsSpecification = estimationIsSpecification;
    target.forecastingEquation = forecastingEquation;
    target.forecastingIsEstimation = forecastingIsEstimation;
    target.hasEquationTexts = hasEquationTexts;
    target.coefficientListText = CopyOf(coefficientListText);
    target.coefficientItems_ = coefficientItems_;
    target.specificationTerms_ = specificationTerms_;
    target.instrumentTerms_ = instrumentTerms_;
    target.labelText = CopyOf(labelText);
    target.dependentSeriesText = CopyOf(dependentSeriesText);
    target.substitutedFormulaText = CopyOf(substitutedFormulaText);
    target.expectationText = expectationText;
    target.trailingLabelText = CopyOf(trailingLabelText);
    target.estimated = estimated;
    target.optionFormatStamp = optionFormatStamp;
    target.stepwiseSearchText = CopyOf(stepwiseSearchText);
    if (stepwiseSettings) target.stepwiseSettings = std::make_unique<StepwiseSearchSpec>(*stepwiseSettings);
    if (estimates) {
        target.estimates = std::make_unique<EqEstimates>(*estimates);
        target.estimates->SetOwner(&target);
        // A copy of an estimated equation opens on its output.
        if (estimated)
            if (ObjectHeader* header = target.Header()) header->lastViewCode = 1;
    }
}

bool Equation::OmitResidualBands(bool standardized) const {
    // Standardized residuals keep their bands whatever the method. Weights matter only for least
    // squares and two-stage least squares, and either spelling of the option counts.
    if (standardized) return false;
    const bool weighted = !options.Value("WEIGHT").empty() || !options.Value("W").empty();
    if (weighted && (coarseMethod == kMethodLS || coarseMethod == kMethodTSLS)) return true;
    return coarseMethod == kMethodBinary || coarseMethod == kMethodCount;
}

bool Equation::HasSpecAndSample() const {
    if (specification.empty() || sampleText.empty()) return false;
    // Only the presence of an instrument list is required; an empty one passes this test.
    if ((coarseMethod == kMethodTSLS || coarseMethod == kMethodGMM) && !instruments) return false;
    return true;
}

bool Equation::HasCompleteSpec() const { return HasSpecAndSample() && coefficientListText && hasEquationTexts; }

double Equation::GetEstimateStat(int code, bool unweightedSet) const {
    // Without estimates the answer is 0 and not NA. A request for the unweighted set falls back to
    // the ordinary statistics when no such set is kept.
    if (!estimates) return 0;
    if (unweightedSet && estimates->unweighted) return estimates->unweighted->GetStat(code);
    return estimates->statistics.GetStat(code);
}

double Equation::GetInnovationScale() const {
    if (ErrorPending() || !estimates) return NA;
    // The unweighted statistics are preferred when they exist. If statistic 4 is missing, the
    // scale is the root of statistic 6 over the number of observations: 50 over 200 gives 0.5.
    const SummaryStatList& set = estimates->unweighted ? *estimates->unweighted : estimates->statistics;
    const double se = set.GetStat(4);
    if (!IsMissing(se)) return se;
    return std::sqrt(set.GetStat(6) / set.GetStat(16));
}

std::string Equation::CoefficientLabelText(const std::string& inserted, bool plain) const {
    const std::string list = coefficientListText ? *coefficientListText : std::string();
    std::string result;
    if (plain || (!labelText && !trailingLabelText)) {
        result = list;
    } else if (!labelText) {
        // The trailing labels replace as many names at the end of the list. The list "C(1) C(2)
        // C(3)" with the trailing label "AR(1)" gives "C(1) C(2) AR(1)"; with more labels than
        // names, no name is kept.
        const std::vector<std::string> names = SplitLabelWords(list);
        const size_t trailing = SplitLabelWords(*trailingLabelText).size();
        const size_t lead = names.size() > trailing ? names.size() - trailing : 0;
        for (size_t i = 0; i < lead; ++i) result += names[i] + " ";
        result += inserted + *trailingLabelText;
    } else if (trailingLabelText) {
        // Trailing labels go before the separator: "X1 X2 @ Z" with a blank as inserted text and
        // "AR(1)" gives "X1 X2 AR(1) @ Z". The inserted text is used as given, so the caller
        // supplies any blank that is needed.
        const size_t split = labelText->find(" @ ");
        if (split == std::string::npos) {
            result = *labelText + inserted + *trailingLabelText;
        } else {
            result = labelText->substr(0, split) + inserted + *trailingLabelText + labelText->substr(split);
        }
    } else {
        result = *labelText;
    }
    return TrimmedBlanks(result);
}

// The shared pointer keeps the list valid for its holder even if the specification changes and the
// equation reads a new one.
std::shared_ptr<const ListSpecification> Equation::SpecificationTerms() {
    return TermsOf(specificationTerms_, specification);
}

std::shared_ptr<const ListSpecification> Equation::InstrumentTerms() {
    return TermsOf(instrumentTerms_, instruments ? *instruments : std::string());
}

void Equation::SetCoefficientList(const std::string& text) {
    // A new list is split at once by the call below, whose result is not needed here.
    coefficientListText = std::make_unique<std::string>(text);
    coefficientItems_.reset();
    CoefficientItems();
}

// Builds the list C(1) to C(count) and its split form together. For 3 the text is "C(1) C(2) C(3)
// "; it equals the text stored with the items, so CoefficientItems does not split it again and the
// readToEnd mark set here survives.
void Equation::SetCoefficientRange(int count) {
    auto words = std::make_shared<ListItemWords>();
    for (int i = 1; i <= count; ++i) {
        words->items.push_back(ElementItem("C", i));
        words->text += words->items.back().item + " ";
    }
    words->readToEnd = true;
    coefficientListText = std::make_unique<std::string>(words->text);
    coefficientItems_ = std::move(words);
}

const ListItemWords& Equation::CoefficientItems() {
    // The empty list lives as long as the program, so the reference returned is valid in that case
    // too. A reference to the kept items holds only until the coefficient list changes.
    static const ListItemWords* none = new ListItemWords;
    if (!coefficientListText) return *none;
    if (!coefficientItems_ || coefficientItems_->text != *coefficientListText) {
        if (ErrorPending()) return *none;
        coefficientItems_ = std::make_shared<const ListItemWords>(SplitListWords(coefficientListText->c_str()));
    }
    return *coefficientItems_;
}

std::vector<std::string> SplitLabelWords(const std::string& text) {
    // Words end at white space alone, so a label with a blank inside its parentheses counts as
    // two. An empty text gives no words.
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

std::string SubstituteCoefficients(const std::string& text, const std::string& coefficientList,
                                   const std::vector<double>& values, bool indexed) {
    // Names after the @ sign continue the numbering of those before it, and the sign takes no
    // place. In "C(1) C(2) @ C(3)" the last name takes the third value, or becomes @COEF(3) when
    // indexed.
    std::vector<std::string> names = SplitLabelWords(coefficientList.substr(0, coefficientList.find('@')));
    const size_t at = coefficientList.find('@');
    if (at != std::string::npos)
        for (const std::string& name : SplitLabelWords(coefficientList.substr(at + 1))) names.push_back(name);
    std::string result = text;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        size_t from = 0;
        for (;;) {
            const size_t found = result.find(name, from);
            if (found == std::string::npos) break;
            if (found > 0 && IsNameCharacter(result[found - 1])) {
                from = found + 1;
                continue;
            }
            std::string replacement;
            if (indexed) {
                replacement = "@COEF(" + std::to_string(i + 1) + ")";
            } else {
                char number[40];
                // Values are written with up to 12 significant digits, and a name beyond the end
                // of the values takes NA.
                std::snprintf(number, sizeof number, "%.12g", i < values.size() ? values[i] : NA);
                replacement = number;
            }
            result.replace(found, name.size(), replacement);
            // A coefficient may stand more than once (an expectation text
            // uses its index several times).
            from = found + replacement.size();
        }
    }
    if (!indexed) {
        // Negative values leave doubled signs: "C(1) + C(2)*X" with 1.5 and -0.3 first becomes
        // "1.5 + -0.3*X" and then "1.5 - 0.3*X". Double minuses are folded first, because the plus
        // they produce may stand before another minus: "---2" becomes "+-2" and then "-2".
        ReplaceAll(result, "--", "+");
        ReplaceAll(result, "- -", "+ ");
        ReplaceAll(result, "+-", "-");
        ReplaceAll(result, "+ -", "- ");
    }
    return result;
}
