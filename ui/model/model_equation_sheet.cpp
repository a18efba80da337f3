// The equation's "Properties" sheet and the line dialog. Every change
// reaches the model at once; Model::ShowEquationProperties puts its saved
// state back on Cancel.
#include "ui/model/model_equation_sheet.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/series/series.h"
#include "model/model.h"
#include "model/model_dialogs.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/model/model_exogenous_sheet.h"
#include "ui/kit/message_box.h"
#include "ui/kit/property_sheet.h"
#include "ui/kit/window_registry.h"
#include "workfile/pages/workfile.h"

namespace {

// Edits one entry of a model through three property pages that share a ModEqSheetState, and edits
// or inserts source lines through a one-box dialog. A change in a control goes straight into the
// Model or its equation, sets the state's changed flags and in most cases refills the page, so the
// controls show what the model really holds. The pages take the current equation from the shared
// state on every call, which is why a pick in the first page's combo also redirects the other two.
// The functions at the end build the sheet, choose it by the type of record and register the
// runners.
class LineEditDialog : public TDialog {
public:
    // The string is borrowed, not owned: DoDataExchange goes through this pointer, so the text
    // must outlive the dialog.
    LineEditDialog(const char* templateName, std::string* text) : TDialog(nullptr, templateName), text_(text) {}
    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        SetControlTextLimit(kLineEdit, 32766);
        return result;
    }
    // The limit is the same one OnInitDialog sets on the control. The result is true in both
    // directions, so the dialog itself refuses no text; EditEntryLine deals with blank lines.
    bool DoDataExchange(bool save) override {
        ExchangeEditString(*this, save, kLineEdit, *text_, 32766);
        return true;
    }

private:
    std::string* text_;
};

// The template asked for tells an entry's edit from the lines' insert.
int RunLineEditDialog(const char* templateName, LineEditRecord& record) {
    // The dialog gets the string that RunDialogOnCopy passes in, not record.text itself. After
    // kDialogOk, EditEntryLine reads the edited line from the record.
    const int ok =
        RunDialogOnCopy(record.text, [&](std::string* edited) { return new LineEditDialog(templateName, edited); });
    return ok ? kDialogOk : kDialogCancel;
}

// A page of the equation sheet over the shared state.
class EquationSheetPage : public TRefillingPage {
public:
    // The state is held by reference and must outlive the page.
    EquationSheetPage(TPropertySheet* sheet, const char* templateName, ModEqSheetState& state)
        : TRefillingPage(sheet, templateName), state_(state) {}

protected:
    Model& model() { return *state_.model; }
    // May be null, so callers test it. It must be fetched anew after a combo pick or a line edit,
    // since both replace state_.current.
    ModEquation* current() { return state_.current; }
    std::string ScenarioName() {
        return model().scenarios.active ? model().scenarios.active->name : std::string();
    }
    ModEqSheetState& state_;
};

class EquationPage : public EquationSheetPage {
public:
    EquationPage(TPropertySheet* sheet, ModEqSheetState& state) : EquationSheetPage(sheet, "MOD_EQMAIN", state) {}
    void OnControlChanged(const DialogControl& control) override {
        ModEquation* equation = current();
        if (!equation) return;
        switch (control.id) {
            case kEqEndogenousCombo:
                // The combo's value is an index into the entry's equations: with three of them 0
                // to 2 are accepted, while -1 or 3 leaves the selection alone. The Refill after
                // the test then puts the combo back on state_.position.
                if (state_.entry && control.value >= 0 &&
                    static_cast<size_t>(control.value) < state_.entry->equations.size()) {
                    state_.position = control.value;
                    state_.current = state_.entry->equations[static_cast<size_t>(control.value)].get();
                }
                Refill();
                break;
            case kEqIdentityRadio:
            case kEqStochasticRadio:
                // Only the button being switched on counts. Without this test, clearing the
                // identity button would set identity to 1 again.
                if (!control.value) return;
                equation->identity = control.id == kEqIdentityRadio ? 1 : 0;
                state_.changed = state_.equationChanged = 1;
                Refill();
                break;
            case kEqScaleEdit:
                // At most 126 characters are parsed. The page is not refilled here, so the user's
                // typing is not rewritten in the %.10g form that Refill uses.
                equation->innovationScale = Model::ParseInnovationScale(control.text.substr(0, 126));
                state_.changed = state_.equationChanged = 1;
                break;
            default: break;
        }
    }
    bool OnCommand(int id) override {
        if (id != kEqEditLineButton) return TPropertyPage::OnCommand(id);
        EditEntryLine();
        return true;
    }

private:
    // The entry's line through the line dialog, again after a line that
    // does not compile; Cancel keeps the entry as it was.
    void EditEntryLine() {
        ModNode* entry = state_.entry;
        if (!entry) return;
        // The position is taken before the edit and serves as the entry's handle from then on,
        // because the pointer may not survive EditLines. A negative value means the model does not
        // hold the entry.
        const int at = model().EntryPosition(entry);
        if (at < 0) return;
        LineEditRecord line;
        line.text = entry->text;
        // A reference to the record's text, so each round sees the latest input, and after an
        // error the dialog reopens with the line just typed, not with the original one.
        const std::string& text = line.text;
        for (;;) {
            if (RunLineEditDialog("Mod_SpecEdit", line) != kDialogOk) return;
            // A line of blanks is not passed to the model, so an entry can't be removed by
            // emptying its line here.
            if (TrimmedBlanks(text).empty()) return;
            model().EditLines(at, false, text);
            // Looks the entry up again by position; it is null when the list has become too short
            // to reach it. The shared state must get the new pointer before windows are updated or
            // the loop goes round again.
            entry = at < static_cast<int>(model().entries.size()) ? model().entries[static_cast<size_t>(at)].get() : nullptr;
            state_.entry = entry;
            state_.changed = state_.equationChanged = 1;
            state_.position = 0;
            UpdateStaleWindows(0);
            if (!entry || entry->kind != kModError) break;
            ShowMsgDialog("MSG_ERROR", entry->errorMessage.c_str(), 0, 0);
        }
        // The first equation of the edited entry becomes current, matching the position of 0 set
        // above. An entry without equations leaves the sheet nothing to show, so it closes by way
        // of OK, which keeps the edit where Cancel would undo it.
        state_.current = entry && !entry->equations.empty() ? entry->equations.front().get() : nullptr;
        if (state_.current) Refill();
        else Sheet()->PressButton(kIdOk);
    }
    void Refill() override {
        ModEquation* equation = current();
        std::vector<std::string> names;
        if (state_.entry) {
            // An equation without an endogenous variable still adds an empty name. Skipping it
            // would shift the later names, and OnControlChanged would pick the wrong equation.
            for (const auto& e : state_.entry->equations)
                names.push_back(e->endogenous ? UpperAscii(e->endogenous->name) : std::string());
        } else if (equation) {
            names.push_back(equation->endogenous ? UpperAscii(equation->endogenous->name) : std::string());
        }
        SetControlItems(kEqEndogenousCombo, names);
        SetControlValue(kEqEndogenousCombo, state_.entry ? state_.position : 0);
        // Entries other than inline ones show their text without its first character, in upper
        // case. The size test guards substr(1), which throws on an empty string.
        if (state_.entry && state_.entry->kind != kModInline)
            SetControlText(kEqLinkLabel, UpperAscii(state_.entry->text.size() > 1 ? state_.entry->text.substr(1) : ""));
        if (!equation) return;
        // The index counts from 0 and the caption from 1, so index 4 reads "Equation 5"; a
        // negative index gives an empty caption.
        SetControlText(kEqGroupBox, equation->index >= 0 ? "Equation " + std::to_string(equation->index + 1) : "");
        SetControlText(kEqTextEdit, model().EquationPropertiesText(*equation));
        char scale[40];
        // A missing scale is shown as NA. Other values get up to ten significant digits, so one
        // third appears as 0.3333333333.
        if (IsMissing(equation->innovationScale)) std::snprintf(scale, sizeof scale, "NA");
        else std::snprintf(scale, sizeof scale, "%.10g", equation->innovationScale);
        SetControlText(kEqScaleEdit, scale);
        SetControlValue(kEqIdentityRadio, equation->identity ? 1 : 0);
        SetControlValue(kEqStochasticRadio, equation->identity ? 0 : 1);
        // The scale can be edited only for a stochastic equation, which is why the identity and
        // stochastic buttons refill the page.
        EnableControl(kEqScaleEdit, equation->identity ? 0 : 1);
    }
};

// Edits how the current equation's endogenous variable is excluded, tracked and traced. Changes go
// to the model by the variable's name, and Refill reads the exclusion back out of the active
// scenario's text.
class EndogenousPage : public EquationSheetPage {
public:
    EndogenousPage(TPropertySheet* sheet, ModEqSheetState& state) : EquationSheetPage(sheet, "MOD_EQENDOG", state) {}
    void OnControlChanged(const DialogControl& control) override {
        ModEquation* equation = current();
        if (!equation || !equation->endogenous) return;
        const std::string& name = equation->endogenous->name;
        switch (control.id) {
            case kEqNoExcludeRadio:
            case kEqExcludeRadio:
            case kEqExcludeSampleEdit: {
                const Scenario* active = model().scenarios.active;
                // Tested before anything is changed; the Refill puts the control the user touched
                // back to the scenario's state. Without an active scenario the change goes on to
                // the model.
                if (active && active->writeProtected) {
                    const std::string message = active->name +
                                                " is write protected - Excludes can not be modified. \n\r\n\rTo modify "
                                                "Excludes you must change the Active Scenario in Solve Options.";
                    ShowMsgDialog("MSG_EXCLAMATION", message.c_str(), 0, 0);
                    Refill();
                    return;
                }
                if (control.id != kEqExcludeSampleEdit && !control.value) return;
                // Text typed into the sample box excludes the variable only while the exclude
                // button is on; otherwise it ends in the same call as "do not exclude". The sample
                // is cut to 4095 characters.
                const bool on = control.id == kEqExcludeRadio || (control.id == kEqExcludeSampleEdit && Control(kEqExcludeRadio).value);
                if (on) model().SetExcluded(name, ControlText(kEqExcludeSampleEdit).substr(0, 4095), true);
                else model().SetExcluded(name, "", false);
                ShowPendingError();
                state_.changed = 1;
                // Typing in the sample box does not refill the page, since Refill would replace a
                // box emptied halfway through an edit with "@ALL".
                if (control.id != kEqExcludeSampleEdit) Refill();
                break;
            }
            case kEqTrackCheck:
                model().SetTracked(name, control.value != 0);
                state_.changed = 1;
                UpdateStaleWindows(0);
                Refill();
                break;
            case kEqTraceCheck:
                model().SetTraced(name, control.value != 0);
                state_.changed = 1;
                UpdateStaleWindows(0);
                Refill();
                break;
            default: break;
        }
    }

private:
    void Refill() override {
        ModEquation* equation = current();
        SetControlText(kEqScenarioLabel, ScenarioName());
        if (!equation || !equation->endogenous) return;
        ModSeries& variable = *equation->endogenous;
        SetControlText(kEqActualLabel, variable.name);
        SetControlText(kEqSolvedLabel, variable.SlotName(model().options.stochastic ? 1 : 0));
        const Scenario* active = model().scenarios.active;
        std::string sample;
        bool excluded = false;
        // Finds the variable's word among the excludes and unwraps its sample; the first match
        // wins. For GDP("1990 2000") the bracket is at 3, the closing bracket and then the quotes
        // come off, and 1990 2000 is left. A bare GDP has no bracket, so the whole word is
        // compared and the sample becomes "@ALL".
        for (const std::string& word : ArgumentWords(active ? active->excludes : "")) {
            const size_t bracket = word.find('(');
            if (!EqualsNoCase(word.substr(0, bracket), variable.name)) continue;
            excluded = true;
            if (bracket != std::string::npos) {
                sample = word.substr(bracket + 1);
                if (!sample.empty() && sample.back() == ')') sample.pop_back();
                if (sample.size() >= 2 && sample.front() == '"' && sample.back() == '"') sample = sample.substr(1, sample.size() - 2);
            }
            if (TrimmedBlanks(sample).empty()) sample = "@ALL";
            break;
        }
        // The caption of the "off" button depends on the scenario: with excludeWhereActuals set, a
        // variable missing from the list can still be excluded where actuals exist.
        SetControlText(kEqNoExcludeRadio, active && active->excludeWhereActuals ? "Exclude when Actuals exist" : "Do not exclude");
        SetControlValue(kEqExcludeRadio, excluded ? 1 : 0);
        SetControlValue(kEqNoExcludeRadio, excluded ? 0 : 1);
        SetControlText(kEqExcludeSampleEdit, excluded ? sample : std::string());
        EnableControl(kEqExcludeSampleEdit, excluded ? 1 : 0);
        EnableControl(kEqExcludeHint, excluded ? 1 : 0);
        SetControlValue(kEqTrackCheck, equation->tracked ? 1 : 0);
        SetControlValue(kEqTraceCheck, equation->traced ? 1 : 0);
    }
};

// Chooses the add factor of the current equation, its override in the active scenario and its
// starting values. Both the type buttons and the override box offer to create the add factor's
// series when the page lacks it.
class AddFactorPage : public EquationSheetPage {
public:
    AddFactorPage(TPropertySheet* sheet, ModEqSheetState& state) : EquationSheetPage(sheet, "MOD_EQADD", state) {}
    void OnControlChanged(const DialogControl& control) override {
        ModEquation* equation = current();
        if (!equation || !equation->endogenous) return;
        if (control.id == kEqAddOverrideCheck) {
            if (OverridesRefused()) return;
            // The model is called only when the box differs from bit 0 of overrideBits, so
            // repeating the present state changes nothing there.
            if (equation->addFactor && (control.value != 0) != ((equation->addFactor->overrideBits & 1) != 0))
                model().SetOverridden(equation->addFactor->name, control.value != 0);
            EnsureAddFactorSeries();
            state_.changed = 1;
            UpdateStaleWindows(0);
            Refill();
            return;
        }
        if (control.id != kEqInterceptRadio && control.id != kEqVariableShiftRadio && control.id != kEqNoAddFactorRadio)
            return;
        if (!control.value) return;
        const int type = control.id == kEqInterceptRadio ? 1 : control.id == kEqVariableShiftRadio ? 2 : 0;
        equation->addFactorType = type;
        // Both types use the same name: an endogenous GDP gets GDP_A for type 1 and for type 2.
        // Type 0 passes an empty name.
        model().SetAddFactorName(*equation, type ? equation->endogenous->name + "_A" : std::string());
        if (ErrorPending()) {
            ShowPendingError();
        } else {
            // The series is looked for only after the name was accepted and the compile finished,
            // because EnsureAddFactorSeries works from equation->addFactor.
            model().FinishCompile(false);
            EnsureAddFactorSeries();
            UpdateStaleWindows(0);
            state_.addFactorChanged = 1;
        }
        state_.changed = 1;
        Refill();
    }
    bool OnCommand(int id) override {
        if (id != kEqInitAddFactorButton) return TPropertyPage::OnCommand(id);
        if (ModEquation* equation = current()) model().InitAddFactorDialog(*equation);
        ShowPendingError();
        Refill();
        return true;
    }

private:
    // True tells the caller to leave without changing anything. When a scenario is both built in
    // and write protected, the built-in message is the one shown.
    bool OverridesRefused() {
        const Scenario* active = model().scenarios.active;
        if (!active) return true;
        const std::string tail = "\n\r\n\rTo modify Overrides you must change the Active Scenario in Solve Options.";
        std::string message;
        if (active->builtIn) message = "The scenario " + active->name + " does not allow overrides." + tail;
        else if (active->writeProtected) message = active->name + " is write protected - Overrides can not be modified." + tail;
        if (message.empty()) return false;
        ShowMsgDialog("MSG_EXCLAMATION", message.c_str(), 0, 0);
        Refill();
        return true;
    }
    // The series of the add factor's own name, made empty on Yes when the
    // page has none.
    void EnsureAddFactorSeries() {
        ModEquation* equation = current();
        if (!equation || !equation->addFactor) return;
        const std::string name = equation->addFactor->name;
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        // An object of any type with this name stops the question, not just a series.
        if (!page || page->FindObject(name.c_str(), 0, false)) return;
        const std::string question = "The add factor series " + UpperAscii(name) + " does not exist.\r\nCreate it?";
        if (ShowMsgDialog("MSG_QUESTION_YN", question.c_str(), 0, 0) != kIdYes) return;
        auto* made = new series(name.c_str(), 1, 1, kSeriesStored);
        // A failed construction is known from the pending error; the object is then dropped before
        // the error is shown.
        if (ErrorPending()) delete made;
        ShowPendingError();
    }
    void Refill() override {
        ModEquation* equation = current();
        SetControlText(kEqScenarioLabel, ScenarioName());
        if (!equation) return;
        // An add factor counts only together with type 1 or 2; in any other state the page shows
        // "None", disables the override box and the button, and selects the no-add-factor button.
        const bool shown = equation->addFactor && (equation->addFactorType == 1 || equation->addFactorType == 2);
        const Scenario* active = model().scenarios.active;
        SetControlText(kEqAddFactorLabel, shown ? equation->addFactor->name : "None");
        // The override's name is the add factor's name plus the scenario's suffix: GDP_A with
        // suffix _1 gives GDP_A_1.
        SetControlText(kEqOverrideFactorLabel,
                       shown ? equation->addFactor->name + (active ? active->aliasSuffix : std::string()) : "None");
        SetControlValue(kEqAddOverrideCheck, shown ? (equation->addFactor->overrideBits & 1) : 0);
        EnableControl(kEqAddOverrideCheck, shown ? 1 : 0);
        EnableControl(kEqInitAddFactorButton, shown ? 1 : 0);
        SetControlValue(kEqInterceptRadio, shown && equation->addFactorType == 1 ? 1 : 0);
        SetControlValue(kEqVariableShiftRadio, shown && equation->addFactorType == 2 ? 1 : 0);
        SetControlValue(kEqNoAddFactorRadio, shown ? 0 : 1);
    }
};

int RunEquationSheet(EquationSheetRecord& record) {
    assert(record.state && "the sheet edits the shared state of its pages");
    ModEqSheetState& state = *record.state;
    TPropertySheet sheet(nullptr, "Properties");
    // The order of these calls is the order of the pages, which state.startPage relies on.
    sheet.AddPage(new EquationPage(&sheet, state));
    sheet.AddPage(new EndogenousPage(&sheet, state));
    sheet.AddPage(new AddFactorPage(&sheet, state));
    sheet.SetStartPage(state.startPage);
    return sheet.DoModal() == kIdOk ? kDialogOk : kDialogCancel;
}

}  // namespace

int RunModelPropertiesSheet(const char*, DialogRecord& record) {
    // Two kinds of sheet share the caption "Properties", so the record's type decides. The
    // exogenous record must be tested first, as the last line expects an equation record.
    if (auto* exogenous = dynamic_cast<ExogenousSheetRecord*>(&record)) return RunExogenousSheet(*exogenous);
    return TypedRunner<EquationSheetRecord, RunEquationSheet>("Properties", record);
}

void RegisterModelEquationSheetWithTheKit() {
    RegisterSheetRunner("Properties", RunModelPropertiesSheet);
    // One runner serves both names; it receives the name and uses it as the template.
    RegisterDialogRunner("Mod_SpecEdit", NamedRunner<LineEditRecord, RunLineEditDialog>);
    RegisterDialogRunner("Mod_SpecInsert", NamedRunner<LineEditRecord, RunLineEditDialog>);
}
