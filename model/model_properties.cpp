// What the property sheets of model equations and variables change in the
// model (overrides, excludes, tracking and tracing, the S.D. box, the
// equation box's text), and the state they put back on Cancel.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "model/model.h"
#include "model/model_dialogs.h"
#include "workfile/pages/workfile.h"

// The last argument of EditNameList asks for removal, hence the negated flag; SetTracked,
// SetTraced and SetExcluded pass it the same way. The name goes in upper case. Overrides belong to
// the active scenario, so without one the call changes nothing and does not mark the model
// modified.
void Model::SetOverridden(const std::string& name, bool on) {
    Scenario* scenario = scenarios.active;
    if (!scenario) return;
    EditNameList(UpperAscii(name), scenario->overrides, !on);
    SetEquationFlags();
    MarkModified();
}

// Returns 1 only when the sheet closes with OK, and 0 on Cancel or when there is no dialog or no
// model. The sheet works on the live objects, so the copies taken before it opens are what Cancel
// restores.
int ModSeries::ShowExogenousProperties() {
    if (!HasDialog("Properties") || !model) return 0;
    Scenario* scenario = model->scenarios.active;
    const int savedBits = overrideBits;
    const std::string savedError = exogenousStandardError;
    const std::string savedOverrides = scenario ? scenario->overrides : std::string();
    ExogenousSheetRecord sheet;
    sheet.model = model;
    sheet.variable = this;
    const int button = RunSheet("Properties", sheet) == kDialogOk ? 1 : 0;
    if (button != 1) {
        // The scenario's list goes back with the bit, so the two agree.
        if (scenario) scenario->overrides = savedOverrides;
        exogenousStandardError = savedError;
        model->SetEquationFlags();
        // The bits go back after SetEquationFlags, so the saved value stands whatever that call
        // does to them.
        overrideBits = savedBits;
    }
    // This tidying runs after Cancel too. Blanks and control characters are dropped, so " n a "
    // becomes "NA" and is then stored as empty. The cast to unsigned char keeps bytes above 127,
    // which would compare as negative where char is signed.
    std::string cleaned;
    for (char c : exogenousStandardError)
        if (static_cast<unsigned char>(c) > ' ') cleaned += c;
    cleaned = UpperAscii(cleaned);
    exogenousStandardError = cleaned == "NA" ? std::string() : cleaned;
    return button;
}

namespace {

// Keeps ten significant digits, so 1234567.891234 gives "1234567.891".
std::string FormatG10(double value) {
    if (IsMissing(value)) return "NA";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return buffer;
}

const char* SourceTypeName(int type) {
    switch (type) {
        case kModLinkEquation: return "Equation";
        case kModLinkSystem: return "System";
        case kModLinkVar: return "Var";
        case kModLinkPool: return "Pool";
        case kModLinkModel: return "Model";
        default: return "Object";
    }
}

}  // namespace

// The whole trimmed text must be a number: "0.25" gives 0.25, while "1.5x" stops strtod at the x
// and gives NA. Empty text gives NA as well.
double Model::ParseInnovationScale(const std::string& text) {
    const std::string trimmed = TrimmedBlanks(text);
    if (EqualsNoCase(trimmed, "NA")) return NA;
    char* end = nullptr;
    const double value = std::strtod(trimmed.c_str(), &end);
    return !trimmed.empty() && end == trimmed.c_str() + trimmed.size() ? value : NA;
}

std::string Model::EquationPropertiesText(const ModEquation& equation) const {
    std::string text;
    const bool linked = !equation.sourceName.empty();
    if (equation.estimationTime != 0 && linked) {
        const std::time_t stamp = static_cast<std::time_t>(equation.estimationTime);
        std::tm local{};
        localtime_r(&stamp, &local);
        char date[16], clock[16];
        std::strftime(date, sizeof date, "%m/%d/%y", &local);
        std::strftime(clock, sizeof clock, "%H:%M", &local);
        text += std::string(SourceTypeName(equation.sourceType)) + ": " + equation.sourceName + " estimated on " + date +
                " - " + clock + "\r\n\r\n";
    }
    text += LowerAsciiOutsideQuotes(equation.text) + "\r\n";
    // Coefficients are numbered from 1 in the text though stored from 0. Each line brings its own
    // leading line break, which after the break ending the equation text leaves one blank line
    // before the first.
    if (linked)
        for (size_t i = 0; i < equation.coefficients.size(); ++i)
            text += "\r\n  @coef(" + std::to_string(i + 1) + ") = " + FormatG10(equation.coefficients[i]);
    if (!IsMissing(equation.estimatedInnovationScale))
        text += "\r\n\r\n  Estimated S.E. = " + FormatG10(equation.estimatedInnovationScale);
    return text;
}

// With X, Y and Z endogenous and all tracked, switching Y off clears trackAll and leaves the list
// "X Z". Switching a name on while all are tracked leaves the list alone.
void Model::SetTracked(const std::string& name, bool on) {
    const std::string upper = UpperAscii(name);
    if (options.trackAll && !on) {
        // Tracking all but one: the others are listed.
        options.trackAll = 0;
        // Names left in the list from earlier would otherwise stay tracked beside the ones added
        // here.
        options.trackedList.clear();
        for (const ModEquation* equation : equations_)
            if (equation->endogenous && !EqualsNoCase(equation->endogenous->name, upper))
                options.trackedList += (options.trackedList.empty() ? "" : " ") + equation->endogenous->name;
    } else if (!options.trackAll) {
        EditNameList(upper, options.trackedList, !on);
    }
    SetEquationFlags();
    MarkModified();
}

void Model::SetTraced(const std::string& name, bool on) {
    EditNameList(UpperAscii(name), options.tracedList, !on);
    SetEquationFlags();
    MarkModified();
}

// Returns false, without marking the model modified, when there is no active scenario, when the
// sample's opening and closing parentheses differ in number, or when EditNameList refuses the
// entry.
bool Model::SetExcluded(const std::string& name, const std::string& sampleText, bool on) {
    Scenario* scenario = scenarios.active;
    if (!scenario) return false;
    int depth = 0;
    for (char c : sampleText) depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    if (depth != 0) return false;
    const std::string upper = UpperAscii(name);
    // GDP with the sample " 1990 2000 " becomes "GDP(1990 2000)", and a blank sample leaves the
    // bare name. Removal passes only the name, whatever the sample says.
    const std::string word = TrimmedBlanks(sampleText).empty() ? upper : upper + "(" + TrimmedBlanks(sampleText) + ")";
    if (!EditNameList(on ? word : upper, scenario->excludes, !on)) return false;
    MarkModified();
    return true;
}

int Model::ShowEquationProperties(ModEquation& equation, int startPage, ModNode* entry) {
    if (!HasDialog("Properties")) return 0;
    // What Cancel puts back.
    Scenario* scenario = scenarios.active;
    const std::string excludes = scenario ? scenario->excludes : "", overrides = scenario ? scenario->overrides : "";
    const std::string tracked = options.trackedList, traced = options.tracedList;
    const int trackAll = options.trackAll;
    const std::string entryText = entry ? entry->text : std::string();
    struct Saved {
        ModEquation* equation;
        int identity, addFactorType;
        double scale;
        std::string addFactor;
    };
    std::vector<Saved> saved;
    auto keep = [&](ModEquation* e) {
        // The add factor is remembered by name, with an empty string for none, because
        // SetAddFactorName takes a name when Cancel restores it.
        saved.push_back({e, e->identity, e->addFactorType, e->innovationScale, e->addFactor ? e->addFactor->name : ""});
    };
    if (entry) for (auto& e : entry->equations) keep(e.get());
    else keep(&equation);
    ModEqSheetState state;
    state.model = this;
    state.entry = entry;
    // The sheet starts at the entry's first equation; the loop below moves it to the requested one
    // if the entry holds it.
    state.current = entry && !entry->equations.empty() ? entry->equations.front().get() : &equation;
    if (entry)
        for (size_t i = 0; i < entry->equations.size(); ++i)
            if (entry->equations[i].get() == &equation) state.current = &equation, state.position = static_cast<int>(i);
    state.startPage = startPage;
    EquationSheetRecord sheet;
    sheet.state = &state;
    const int button = RunSheet("Properties", sheet) == kDialogOk ? 1 : 0;
    // With nothing changed there is nothing to restore, and the model is not marked modified.
    if (!state.changed) return button;
    if (button != 1) {
        SavedError set;
        if (scenario) scenario->excludes = excludes, scenario->overrides = overrides;
        options.trackedList = tracked;
        options.tracedList = traced;
        options.trackAll = trackAll;
        const int at = EntryPosition(entry);
        // When the entry's text was edited, putting the old text back through EditLines replaces
        // the field-by-field restore, and the saved equation pointers are not used.
        if (entry && at >= 0 && entry->text != entryText) {
            EditLines(at, false, entryText);
        } else {
            for (const Saved& s : saved) {
                s.equation->identity = s.identity;
                s.equation->innovationScale = s.scale;
                if ((s.equation->addFactor ? s.equation->addFactor->name : "") != s.addFactor ||
                    s.equation->addFactorType != s.addFactorType) {
                    s.equation->addFactorType = s.addFactorType;
                    SetAddFactorName(*s.equation, s.addFactor);
                    // An error raised while restoring one add factor is dropped here, so it does
                    // not stay pending for the equations that follow.
                    ClearError();
                }
            }
            FinishCompile(false);
        }
        SetEquationFlags();
    }
    MarkModified();
    return button;
}

// A null description asks for the name and icon only. Capacity counts a terminating NUL, so 10
// keeps at most 9 characters, and 0 means no limit.
void ModSeries::FormatListEntry(std::string* nameOut, int* iconOut, std::string* description, size_t capacity) const {
    *nameOut = name;
    *iconOut = kind == kModEndogenous ? 200 : kind == kModExogenous ? 201 : kind == kModAddFactor ? 202 : 199;
    if (!description) return;
    // Equation numbers are shown from 1, so index 2 reads "Eq3"; a series without an equation, or
    // with a negative index, reads "Exog".
    std::string text = equation && equation->index >= 0 ? "Eq" + std::to_string(equation->index + 1) + "  " : "Exog  ";
    text += std::string(1, '\x01') + std::string(1, '\x08');
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    nobject* found = page ? page->FindObject(name.c_str(), 0, false) : nullptr;
    if (found) {
        const std::string described = found->GetDescriptionText().c_str();
        text += !described.empty() ? described : std::string(found->GetDisplayNameField().c_str());
    }
    *description = capacity > 0 && text.size() > capacity - 1 ? text.substr(0, capacity - 1) : text;
}
