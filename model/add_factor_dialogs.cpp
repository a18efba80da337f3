// The add-factor dialogs: assignment, values and overrides over every
// equation, and the initialisation of one equation's add factor; and the
// control search's dialog, which an add factor's initialisation also
// serves. The dialogs run through the window kit's hook; the work is the
// model's.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "model/model.h"
#include "model/model_dialogs.h"
#include "model/scenario.h"
#include "workfile/pages/workfile.h"

namespace {

// Runs the add-factor and control-search dialogs: each fills a record with defaults, shows it, and
// on OK turns the record's flags into arguments for the model's own routines. The dialogs over all
// equations pick their targets afresh after OK and show and clear any error themselves. The
// one-equation initialisation and the control search leave an error pending for their caller. Both
// of these can end in a search that borrows the solve sample option for its duration.
void ShowAndClearError() {
    if (!ErrorPending()) return;
    ShowError(nullptr);
    ClearError();
}

}  // namespace

std::string Model::SampleTextForDialogs() {
    // The solve options' sample comes first, then the active page's sample. Empty text means
    // neither exists, and the callers here put @ALL in its place.
    if (!options.solveSample.empty()) return options.solveSample;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (page && page->pageSample) return page->pageSample->GetText(false).c_str();
    return std::string();
}

void Model::AddFactorAssignDialog() {
    AddAssignRecord record;
    if (RunDialog("MOD_GLOBALAFASSIGN", record) != kDialogOk) return;
    const std::vector<ModSeries*> selected = SelectAddFactorEquations("@ALL", false);
    if (!ErrorPending()) {
        // When several flags are set, none wins over variableShift. Mode 2 removes add factors, 1
        // gives a variable shift and 0 the default type.
        const int mode = record.none ? 2 : record.variableShift ? 1 : 0;
        AssignAddFactors(selected, mode, !record.keepTypes, record.createSeries != 0, record.stochasticOnly != 0);
    }
    ShowAndClearError();
}

void Model::AddFactorSetDialog() {
    if (!HasDialog("MOD_GLOBALAFSET")) return;
    AddSetRecord record;
    if (const Scenario* active = scenarios.active) {
        record.scenario = active->name;
        // An overrides list that is empty or all blanks counts as having no overrides.
        record.noOverrides = active->overrides.find_first_not_of(' ') == std::string::npos ? 1 : 0;
    }
    if (RunDialog("MOD_GLOBALAFSET", record) != kDialogOk) return;
    // Equations without an add factor are left out, since there is nothing to set values in.
    const std::vector<ModSeries*> selected = SelectAddFactorEquations("@ALL", true);
    if (!ErrorPending()) {
        // The flags are tested in this order, so the first one set decides: 3 is no residual at
        // the active values, 2 copies the baseline, 1 is no residual at the actuals, and 0 writes
        // zeros.
        const int kind = record.noResidualActives ? 3 : record.equalBaseline ? 2 : record.noResidualActuals ? 1 : 0;
        SetAddFactorValues(selected, record.sampleText, kind, record.allBaseline != 0, record.activeOverrides != 0);
    }
    ShowAndClearError();
}

void Model::AddFactorOverridesDialog() {
    Scenario* active = scenarios.active;
    if (!active) return;
    // Overrides cannot be changed in a protected or built-in scenario, so the refusal is shown
    // before the dialog opens. Without an active scenario the method returns silently.
    if (active->writeProtected) SetError(kErrorActiveScenarioProtected);
    else if (active->builtIn) SetError(kErrorOverrideBuiltIn);
    if (ErrorPending()) {
        ShowAndClearError();
        return;
    }
    AddOverrideRecord record;
    if (RunDialog("MOD_GLOBALAFOVERRIDE", record) != kDialogOk) return;
    const bool on = record.overrideNone == 0;
    std::vector<ModSeries*> factors;
    for (const auto& entry : entries)
        for (const auto& equation : entry->equations)
            if (equation && equation->addFactor) factors.push_back(equation->addFactor);
    for (ModSeries* factor : factors) {
        if (ErrorPending()) break;
        // Bit 0 of overrideBits tells whether the factor is overridden now. SetOverridden is
        // called only where that differs from the wanted state, so factors already right are left
        // alone.
        if (((factor->overrideBits & 1) != 0) != on) SetOverridden(factor->name, on);
        if (record.createSeries) {
            // Called for its effect of finding or making the active series; the result is not
            // used, and the slots it filled are cleared straight away.
            factor->FindSlotSeries(kSlotActive, true, true);
            factor->ClearSlots();
        }
    }
    // Shown and cleared here so that the recompile below starts with no error pending; its own
    // errors are shown by the second call.
    ShowAndClearError();
    Invalidate();
    CompileSource();
    ShowAndClearError();
    MarkModified();
}

void Model::InitAddFactorDialog(ModEquation& equation) {
    ModSeries* factor = equation.addFactor;
    if (!factor || !HasDialog("Mod_FactorInit")) return;
    // Looked up before the dialog opens because the record needs the series' name. The slots are
    // cleared while the dialog runs, and the series is looked up again after OK.
    series* target = factor->FindSlotSeries(kSlotActive, true, true);
    if (ErrorPending() || !target) return;
    AddInitRecord record;
    const std::string endogenous = equation.endogenous ? equation.endogenous->name : std::string();
    record.targetVariable = endogenous;
    record.trajectory = endogenous;
    record.sampleText = SampleTextForDialogs();
    if (record.sampleText.empty()) record.sampleText = "@ALL";
    record.factorName = target->GetNameChars();
    // A baseline start is offered only for an overridden factor, whose active series is then
    // distinct from its baseline.
    record.baselineAllowed = (factor->overrideBits & 1) != 0 ? 1 : 0;
    factor->ClearSlots();
    if (RunDialog("Mod_FactorInit", record) != kDialogOk) return;
    const std::string text = record.sampleText.empty() ? std::string("@All") : record.sampleText;
    sample window(GetCurrentPage(), text.c_str());
    if (ErrorPending()) return;
    target = factor->FindSlotSeries(kSlotActive, true, true);
    const series* own = record.baseline ? factor->FindSlotSeries(kSlotActual, true, false) : nullptr;
    if (!ErrorPending() && target) {
        // The range is clipped to the series: t starts at 0 or later and stops before its length,
        // even if the sample reaches further. Observations outside the sample keep their values.
        for (int t = std::max(window.first, 0); t <= window.last && t < target->GetLength(); ++t)
            if (window.IsIncluded(t)) target->Data()[t] = own ? own->Data()[t] : 0.0;
        target->MarkModified();
    }
    factor->ClearSlots();
    if (ErrorPending()) return;
    // These run after the zeros or baseline values are written. The no-residual choice overwrites
    // them inside the sample, while the search starts from them; a no-residual flag takes
    // precedence over the target search.
    if (record.noResidualActuals || record.noResidualActives)
        InitAddFactorNoResidual(equation, window, record.noResidualActuals != 0, kSlotActive);
    else if (record.target)
        SearchOverSample(factor->name + " " + record.targetVariable + " " + record.trajectory, text);
    if (!ErrorPending()) ShowStatusText(("Add Factor " + record.factorName + " initialized").c_str());
}

void Model::RunControlDialog(ModSeries* variable) {
    if (ErrorPending() || !HasDialog("Mod_LeverSearch") || !EnsureCompiled()) return;
    LeverSearchRecord record;
    // An endogenous variable is offered as the target, any other kind as the control. The
    // trajectory defaults to the target, and so stays empty when a control was given.
    if (variable) (variable->kind == kModEndogenous ? record.target : record.control) = variable->name;
    record.trajectory = record.target;
    record.sampleText = SampleTextForDialogs();
    if (record.sampleText.empty()) record.sampleText = "@ALL";
    if (RunDialog("Mod_LeverSearch", record) != kDialogOk) return;
    const std::string control = UpperAscii(TrimmedBlanks(record.control));
    const std::string target = UpperAscii(TrimmedBlanks(record.target));
    const std::string trajectory = TrimmedBlanks(record.trajectory);
    // Only the first gap is reported, in the order target, control, trajectory.
    const char* missing = target.empty()       ? " No Target Variable specified."
                          : control.empty()    ? " No Control Variable specified."
                          : trajectory.empty() ? " No Trajectory Series specified."
                                               : nullptr;
    if (missing) {
        SetErrorWithChars(kErrorIncompleteSpecificationPeriod, missing, "");
        return;
    }
    SearchOverSample(control + " " + target + " " + trajectory, record.sampleText);
}

void Model::SearchOverSample(const std::string& argument, const std::string& sampleText) {
    // The search solves over the solve options' sample, which stands in
    // for the dialog's while it runs.
    const std::string saved = options.solveSample;
    // Blank sample text leaves the option as it was, so the search then runs over the solve sample
    // already set.
    if (!TrimmedBlanks(sampleText).empty()) options.solveSample = UpperAscii(TrimmedBlanks(sampleText));
    ControlProc(argument);
    // Put back even when the search left an error pending, so that later solves do not inherit the
    // dialog's sample.
    options.solveSample = saved;
}
