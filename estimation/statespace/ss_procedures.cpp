// The state-space procedures that write results into the workfile:
// MAKESIGNALS and MAKESTATES (one series per signal or state of a chosen
// filter or smoother output), MAKEGRADS (the per-observation gradients of
// the log likelihood), MAKEENDOG, UPDATECOEF, and the refusal of
// MAKERESIDS.
#include <cctype>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "estimation/statespace/ss_handler.h"
#include "estimation/statespace/ss_kalman_filter.h"
#include "estimation/statespace/ss_kalman_smoother.h"
#include "estimation/statespace/ss_output_selection.h"
#include "estimation/statespace/ss_select_dialog_records.h"
#include "estimation/statespace/ss_specification.h"
#include "estimation/statespace/state_space.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

// Runs the engines at the estimated coefficients and stores what they return as workfile series.
// The two series-making procedures first require estimates, then compute into a plain vector while
// SSEstimatesInCoefficients holds the estimates in the coefficient slots, and only afterwards
// write series and collect them in a group. The constructor saves each slot before overwriting it,
// and the destructor puts the old values back. UpdateCoefficients writes to the same slots without
// this bracket, so there the estimates stay.
SSEstimatesInCoefficients::SSEstimatesInCoefficients(const StateSpace& ss, SSHandler& handler)
    : slots_(handler.coefficients_) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        saved_.push_back(*slots_[i]);
        if (ss.IsEstimated() && ss.coefficients.Present() && static_cast<int>(i) < ss.coefficients.rows)
            *slots_[i] = ss.coefficients(static_cast<int>(i), 0);
    }
}

// Restores on each way out of the enclosing block. The slots are reached through pointers taken
// from the handler, so the bracket must be declared after the handler and end before it.
SSEstimatesInCoefficients::~SSEstimatesInCoefficients() {
    for (size_t i = 0; i < slots_.size(); ++i) *slots_[i] = saved_[i];
}

namespace {

// The value of the option "N=" (the group's name), empty when absent.
std::string GroupNameOption(const OptionList& options) {
    // The first N= item decides, and a bare "N=" gives the same empty result as no option at all.
    for (int i = 0; i < options.count; ++i) {
        const std::string option = UpperAscii(TrimSpecText(options.items[i].c_str()));
        if (option.size() >= 2 && option[0] == 'N' && option[1] == '=') return TrimSpecText(option.substr(2));
    }
    return std::string();
}

workfile* CurrentPage() { return ActivePageOf(GetCurrentWorkfile()); }

// The workfile series of the name, made when the page has none; error 83
// for an object of another type, 706 for a name with a lag or lead.
series* OutputSeries(const std::string& name, const char* lagSubject, const char* lagDetail) {
    if (ErrorPending()) return nullptr;
    if (name.find('(') != std::string::npos) {
        SetErrorWithChars(kErrorNotAllowed, lagSubject, lagDetail);
        return nullptr;
    }
    workfile* page = CurrentPage();
    if (!page) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    nobject* found = page->FindObject(name.c_str(), 0, false);
    if (found) {
        // An existing series is reused and its values are overwritten by the callers; an object of
        // another type leaves the cast null, and the error tells the caller why.
        auto* existing = dynamic_cast<series*>(found);
        if (!existing) SetErrorWithChars(kErrorWrongTypeExists, name.c_str(), "");
        return existing;
    }
    auto made = std::make_unique<series>(kSeriesStored);
    if (ErrorPending()) return nullptr;
    // Ownership leaves the unique_ptr before the object is registered. If registration returns
    // null, the cast is null too, and the callers stop.
    return dynamic_cast<series*>(FinishNewObject(made.release(), name.c_str(), false, false, nullptr, nullptr, false));
}

// Only the pointers count: an option list that is present but empty still passes for given, and so
// does not by itself open the dialog.
bool OptionsGiven(const OptionList* options, const vstring* names) { return options != nullptr || names != nullptr; }

}  // namespace

void StateSpace::MakeSelectedSeries(bool states, const OptionList* options, const vstring* namesText) {
    if (ErrorPending()) return;
    if (!estimated) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "Sspace", "");
        return;
    }
    SSOutputSelection selection;
    selection.SetDefaults();
    // A null option list is parsed as an empty one, which keeps the default type.
    selection.ParseOptions(options ? OptionItems(*options) : std::vector<std::string>(),
                           namesText ? namesText->c_str() : nullptr);
    if (ErrorPending()) return;
    // Reached without options or names (the window's menu), or typed with
    // a selection that fails its check outside a program, the procedure
    // asks through the selection dialog until the check passes.
    const bool valid = selection.Validate(*this, states);
    // When no dialog exists, or a program is running with options or names given, control falls
    // through to the check after the loop and a bad selection ends with its error.
    if (HasDialog(states ? "SS_StateSelect" : "SS_SignalSelect") &&
        (!OptionsGiven(options, namesText) || (!valid && !IsProgramRunning()))) {
        for (;;) {
            // Validate returns false at once while an error is pending, so the error of the last
            // failed check must go before the next round or no later choice could pass.
            ClearError();
            // The dialog edits a copy, which replaces the selection only on OK.
            SSOutputSelection edited = selection;
            SSSelectDialogRecord dialog(edited);
            if (RunDialog(states ? "SS_StateSelect" : "SS_SignalSelect", dialog) != kDialogOk) {
                // On cancel the error is already cleared, so only the message left in the status
                // bar has to go.
                ShowStatusText("");
                return;
            }
            selection = edited;
            if (selection.Validate(*this, states)) break;
        }
    }
    if (!selection.Validate(*this, states)) return;
    uint32_t bit = 0;
    bool smoother = false;
    if (!selection.GetOutputCode(states, &bit, &smoother)) return;
    std::vector<std::string> names;
    // The names are settled before the handler is built, so a bad list fails before the filter or
    // smoother runs.
    if (!ExpandOutputNames(*this, states, selection.names, &names)) return;

    SSHandler handler(*this, false);
    if (ErrorPending()) return;
    std::vector<double> values;
    {
        SSEstimatesInCoefficients bracket(*this, handler);
        // This must follow the bracket, so that initial conditions depending on coefficients are
        // formed from the estimates and not from what the slots held before.
        handler.ApplyInitialConditions();
        // The bit must go to the engine it was chosen for, since the same number selects a
        // different output in the other one.
        if (smoother) handler.smoother->GetOutputMatrix(bit, values);
        else handler.filter->GetOutputMatrix(bit, values);
    }
    if (ErrorPending()) return;
    const int T = handler.observations;
    const int count = states ? handler.m : handler.n;
    // The number of values per observation follows from the total: 300 values over 100
    // observations give 3. With no observations it is 0, which also avoids a division by zero.
    const int stride = T > 0 ? static_cast<int>(values.size() / static_cast<size_t>(T)) : 0;
    auto group = std::make_unique<series_list>(count);
    for (int i = 0; i < count; ++i) {
        // The same series twice would hold only the last output.
        for (int j = 0; j < i; ++j)
            if (names[static_cast<size_t>(j)] == names[static_cast<size_t>(i)]) {
                SetErrorWithChars(kErrorDuplicateName, "", "in list of series");
                return;
            }
        series* target = OutputSeries(names[static_cast<size_t>(i)], "Lags and leads",
                                      ("in output series " + names[static_cast<size_t>(i)]).c_str());
        if (!target) return;
        const int length = target->GetLength();
        // The whole series is blanked first, because a reused one may hold old values outside the
        // sample.
        for (int t = 0; t < length; ++t) target->SetValue(t, NA);
        // Values are stored observation by observation. With stride 3 and first 10, series i = 1
        // at t = 2 takes values[7] and writes it to row 12. A series at or past the stride stays
        // NA.
        for (int t = 0; t < T && i < stride; ++t)
            target->SetValue(handler.first + t, values[static_cast<size_t>(t) * stride + i]);
        target->MarkModified();
        group->AddSeries(target, 0, false, -1, true, nullptr);
    }
    // Without N= the name is empty, and FinishOutputGroup then deletes the group if it is still
    // unnamed.
    const std::string groupName = options ? GroupNameOption(*options) : std::string();
    FinishOutputGroup(group.release(), groupName);
}

void StateSpace::MakeGradients(const std::string& namesText, const OptionList& options) {
    if (ErrorPending()) return;
    if (k == 0 || !estimated) {
        // A model without estimates gets the estimates error even when it also has no
        // coefficients.
        if (estimated) SetErrorWithChars(kErrorNoCoefficients, "", "in state space");
        else SetErrorWithChars(kErrorObjectEstimatesNotValid, "Sspace", ". Please initialize sspace.");
        return;
    }
    workfile* page = CurrentPage();
    const std::vector<std::string> words = SplitSpecWords(UpperAscii(namesText));
    // Given names are checked first, so that a bad one fails before
    // anything is computed.
    for (const std::string& word : words)
        if (word.find('(') != std::string::npos) {
            SetErrorWithChars(kErrorNotAllowed, "Leads and lags", "in output series list");
            return;
        }
    SSHandler handler(*this, false);
    if (ErrorPending()) return;
    std::vector<double> scores;
    {
        SSEstimatesInCoefficients bracket(*this, handler);
        handler.ApplyInitialConditions();
        // The scores come back as one row of k values per observation, which the copy loop below
        // relies on.
        handler.GradientsByObservation(scores, false);
    }
    if (ErrorPending()) return;
    const int T = handler.observations;
    auto group = std::make_unique<series_list>(k);
    for (int i = 0; i < k; ++i) {
        // Past the given names, each series takes a free name from "GRAD"
        // (made at once, so the next free name differs).
        std::string name;
        if (static_cast<size_t>(i) < words.size()) {
            name = words[static_cast<size_t>(i)];
        } else {
            int counter = 0;
            // With no page the plain name is only a filler, as OutputSeries then fails with the
            // no-workfile error.
            name = page ? page->MakeFreeName("GRAD", &counter).c_str() : "GRAD";
        }
        series* target = OutputSeries(name, "Leads and lags", "in output series list");
        if (!target) return;
        const int length = target->GetLength();
        for (int t = 0; t < length; ++t) target->SetValue(t, NA);
        // With k = 4, coefficient i = 2 at t = 5 is read from scores[22].
        for (int t = 0; t < T; ++t)
            target->SetValue(handler.first + t, scores[static_cast<size_t>(t) * k + static_cast<size_t>(i)]);
        target->MarkModified();
        group->AddSeries(target, 0, false, -1, true, nullptr);
    }
    FinishOutputGroup(group.release(), GroupNameOption(options));
}

// The caller owns the returned group. Null means that an error is pending, and a partly filled
// group has then been freed.
series_list* StateSpace::MakeSignalGroup() {
    if (ErrorPending()) return nullptr;
    const std::vector<std::string> signals = ScannedSignalNames();
    if (ErrorPending()) return nullptr;
    // The size passed is at least 1, even when the specification yields no signals.
    auto group = std::make_unique<series_list>(std::max(static_cast<int>(signals.size()), 1));
    for (const std::string& signal : signals) {
        // A signal may be an expression such as LOG(Y), and the same one may
        // stand twice; an expression with blanks is one item.
        const std::string item = signal.find(' ') == std::string::npos ? signal : "(" + signal + ")";
        group->AddItems(item.c_str(), false, true, 1, false, nullptr);
        if (ErrorPending()) return nullptr;
    }
    return group.release();
}

void StateSpace::MakeEndogGroup(const std::string& name) {
    if (ErrorPending()) return;
    series_list* group = MakeSignalGroup();
    if (!group) return;
    // The group is handed over here; an empty name leads to its deletion unless it gets a name on
    // completion.
    FinishOutputGroup(group, UpperAscii(TrimSpecText(name)));
}

void StateSpace::UpdateCoefficients() {
    if (ErrorPending()) return;
    if (k == 0) {
        SetErrorWithChars(kErrorNoCoefficients, "", "in state space specification");
        return;
    }
    if (!estimated) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "Sspace", "");
        return;
    }
    // The handler is built here for its pointers to the coefficient elements; no filter or
    // smoother output is requested.
    SSHandler handler(*this, false);
    if (ErrorPending()) return;
    // The copy stops at the shorter of the slot list and the stored estimates.
    for (size_t i = 0; i < handler.coefficients_.size() && static_cast<int>(i) < coefficients.rows; ++i)
        *handler.coefficients_[i] = coefficients(static_cast<int>(i), 0);
    if (workfile* page = CurrentPage())
        for (const std::string& name : coefficientNames) {
            // The name is cut at the bracket to find the vector, so C(1) and C(2) both mark C. A
            // name without a bracket is used whole, because substr then runs to the end.
            const size_t open = name.find('(');
            if (nobject* vector = page->FindObject(name.substr(0, open).c_str(), 0, false)) vector->MarkModified();
        }
    ShowStatusText("Coefficient vector has been updated from Sspace object");
}

void StateSpace::RefuseMakeResiduals() {
    // Doing nothing would report success with no series made.
    SetErrorWithChars(kErrorMessageInSubject,
                      "MAKERESIDS is not available for state space objects; use MAKESIGNALS(T=RESID)", "");
}
