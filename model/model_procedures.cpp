// The model's keyword table and its view and procedure dispatch, with the
// procedures that have no part of their own: SCENARIO, OVERRIDE, EXCLUDE,
// INNOV, TRACK, SETTRACE, MAKERESIDS, and the BLOCK, TRACE, TEXT and
// MESSAGES views.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/class_info.h"
#include "core/objects/current_page.h"
#include "core/objects/keyword_table.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "expr/eval/rpn_equation.h"
#include "data/dates/date_calendar.h"
#include "data/groups/series_list.h"
#include "graph/graph.h"
#include "model/model_dialogs.h"
#include "model/model_window_access.h"
#include "model/model.h"
#include "output/table/dense_table.h"
#include "output/table/table.h"
#include "output/views/spread_sheet.h"
#include "workfile/pages/workfile.h"

namespace {

// Views and procedures share one table, and synonyms share a code: ADD and APPEND both lead to
// kModelProcAppend. A new code also needs its case in BuildView or RunProc, and the end marker
// must stay last.
constexpr KeywordEntry kModelWords[] = {
    {"EQS", kModelViewEquations},         {"EQUATIONS", kModelViewEquations},
    {"VARS", kModelViewVariables},        {"VARIABLES", kModelViewVariables},
    {"TEXT", kModelViewText},             {"SPEC", kModelViewText},
    {"UPDATE", kModelViewUpdate},         {"BLOCK", kModelViewBlock},
    {"BLOCKS", kModelViewBlock},          {"TRACE", kModelViewTrace},
    {"MSG", kModelViewMessages},          {"MSGS", kModelViewMessages},
    {"MESSAGES", kModelViewMessages},     {"LABEL", kProcLabel},
    {"SOLVE", kModelProcSolve},           {"SOLVEOPT", kModelProcSolveOptions},
    {"APPEND", kModelProcAppend},         {"ADD", kModelProcAppend},
    {"SCENARIO", kModelProcScenario},     {"MAKEGRAPH", kModelProcMakeGraph},
    {"GRAPH", kModelProcMakeGraph},       {"MAKEGROUP", kModelProcMakeGroup},
    {"TABLE", kModelProcMakeGroup},       {"MERGE", kModelProcMerge},
    {"OVERRIDE", kModelProcOverride},     {"EXCLUDE", kModelProcExclude},
    {"MAKERESIDS", kModelProcMakeResids}, {"CONTROL", kModelProcControl},
    {"ADDASSIGN", kModelProcAddAssign},   {"ADDINIT", kModelProcAddInit},
    {"UNLINK", kModelProcUnlink},         {"STOCHASTIC", kModelProcStochastic},
    {"STOCHASTICOPT", kModelProcStochastic}, {"TRACK", kModelProcTrack},
    {"SETTRACE", kModelProcSetTrace},     {"INNOV", kModelProcInnov},
    {"@INNOV", kModelProcInnov},          kEndOfKeywords,
};

const ObjectClassInfo& ModelClassInfo() { return *KindClassInfo(kClassModel, kModelWords); }

// The argument with a trailing comment cut and blanks trimmed.
std::string CleanArgument(const std::string& text) {
    // An apostrophe starts the comment unless it stands inside double quotes: "it's" X 'note
    // becomes "it's" X, with the quotes kept for Unquoted or ArgumentWords to deal with.
    std::string cut = text;
    bool quoted = false;
    for (size_t i = 0; i < cut.size(); ++i) {
        if (cut[i] == '"') quoted = !quoted;
        else if (!quoted && cut[i] == '\'') {
            cut.resize(i);
            break;
        }
    }
    return TrimmedBlanks(cut);
}

// Takes off one pair of quotes and trims again inside it, so " Base " in quotes gives Base. The
// length test keeps a lone quote from counting as both ends.
std::string Unquoted(const std::string& text) {
    std::string trimmed = TrimmedBlanks(text);
    if (trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"')
        trimmed = TrimmedBlanks(trimmed.substr(1, trimmed.size() - 2));
    return trimmed;
}


// The word up to its first bracket: X(1) gives X. Without a bracket find returns npos and substr
// then yields the whole word.
std::string WordName(const std::string& word) { return word.substr(0, word.find('(')); }

// The whole word must be a number: 1.5 passes, 1.5X and the empty word do not. NA in either case
// counts as the missing value. The value is written even when the result is false, so callers must
// test the result first.
bool IsNumericWord(const std::string& text, double* value) {
    if (EqualsNoCase(text, "NA")) {
        *value = NA;
        return true;
    }
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

}  // namespace

// Words split at blanks outside quotes and brackets.
std::vector<std::string> ArgumentWords(const std::string& text) {
    // For example, X(1 2) "A B" Y gives three words, with quotes and brackets left in them. An
    // unclosed quote or bracket carries the word on to the end of the text, while a surplus
    // closing bracket still lets blanks split.
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = text.find_first_not_of(" \t", at)) != std::string::npos) {
        size_t end = at;
        int depth = 0;
        bool quoted = false;
        for (; end < text.size(); ++end) {
            const char c = text[end];
            if (c == '"') quoted = !quoted;
            else if (!quoted && c == '(') ++depth;
            else if (!quoted && c == ')') --depth;
            else if (!quoted && depth <= 0 && (c == ' ' || c == '\t')) break;
        }
        words.push_back(text.substr(at, end - at));
        // The scan starts on a character that is no blank, so each word has at least one character
        // and the outer loop moves on.
        at = end;
    }
    return words;
}

const ObjectClassInfo* Model::GetClassInfo() const { return &ModelClassInfo(); }

// Codes above kModelViewText are not taken as a view to return to; the equations stand in for
// them. Without a header the code is 0.
int Model::GetCurrentViewCode() const {
    const ObjectHeader* header = const_cast<Model*>(this)->Header();
    const int code = header ? header->lastViewCode : 0;
    return code <= kModelViewText ? code : kModelViewEquations;
}

// TRACE is let through with text after it so that RunProc can answer such text with
// kErrorTraceChanged.
int Model::ViewTakesArguments(int viewCode) const { return viewCode == kModelViewTrace ? 1 : 0; }

// Makes the view for a code, or runs the dialog or action the code stands for and returns null. A
// null result is therefore no sign of failure by itself; the pending error tells the two apart.
viewObject* Model::BuildView(int code, int* madeCode) {
    if (ErrorPending()) return nullptr;
    // A negative code asks for the view last shown, and madeCode gets the resolved code rather
    // than the negative one.
    if (code < 0) code = GetCurrentViewCode();
    if (madeCode) *madeCode = code;
    // The text view is left out because it can show source that does not compile. Codes from
    // kViewLabel up do not cause a compile here.
    if (!compiled_ && code != kModelViewText && code < kViewLabel) {
        CompileSource();
        if (ErrorPending()) {
            // The source with its error lines is what the user then sees.
            ClearError();
            // With this at 0 the text case below shows Text() as it stands instead of writing the
            // source out from compiled entries.
            compiled_ = 0;
            code = kModelViewText;
            if (madeCode) *madeCode = code;
        }
    }
    switch (code) {
        case kModelViewText: {
            auto text = std::make_unique<TextObject>(0);
            // A compiled model writes its source anew from what it holds; otherwise the stored
            // text is shown.
            text->SetText(compiled_ ? WriteSource().c_str() : Text());
            return text.release();
        }
        // UPDATE compiles even when the model is already compiled, then falls through to show the
        // equations under their own view code. An error here is left pending and gives no view.
        case kModelViewUpdate:
            CompileSource();
            if (ErrorPending()) return nullptr;
            if (madeCode) *madeCode = kModelViewEquations;
            [[fallthrough]];
        case kModelViewEquations: {
            auto text = std::make_unique<TextObject>(0);
            for (const auto& entry : entries) {
                // A line that failed shows its text with the message in brackets after it, and a
                // comment shows as written. Other lines prefer the display text and fall back to
                // the entry's text when that is empty.
                std::string line = entry->kind == kModError ? entry->text + "   (" + entry->errorMessage + ")"
                                   : entry->kind == kModComment ? entry->text
                                   : entry->displayText.empty() ? entry->text : entry->displayText;
                text->AppendLineChars(line.c_str());
            }
            return text.release();
        }
        case kModelViewVariables: {
            auto text = std::make_unique<TextObject>(0);
            // The same list feeds the counts line and the rows, so the two agree under the current
            // filter.
            const std::vector<ModSeries*> shown = VariableDisplayList();
            text->AppendLineChars(DescribeVariableFilter().c_str());
            text->AppendLineChars(DescribeVariableCounts(shown).c_str());
            for (const ModSeries* variable : shown) {
                // Equation numbers are shown from 1, so index 0 reads Eq1. A variable lacking an
                // equation, or not of the endogenous kind, is listed as Exog.
                std::string line = variable->equation && variable->kind == kModEndogenous
                                       ? "Eq" + std::to_string(variable->equation->index + 1) + "  "
                                       : std::string("Exog  ");
                line += variable->name;
                text->AppendLineChars(line.c_str());
            }
            return text.release();
        }
        case kModelViewBlock: return BlockView();
        case kModelViewTrace: return TraceView();
        case kModelViewMessages: {
            auto text = std::make_unique<TextObject>(0);
            text->SetText(log.Text());
            return text.release();
        }
        // From here to the control dialog the codes carry out an action and have nothing to show,
        // hence the null after each call.
        case kModelViewStoreSeries: StoreSeries(); return nullptr;
        case kModelViewFetchSeries: FetchSeries(); return nullptr;
        case kModelViewDeleteSeries: DeleteSeries(); return nullptr;
        case kModelViewScenarioSheet: RunSolveSheet(0, false); return nullptr;
        case kModelViewSolveSheet: RunSolveSheet(0, true); return nullptr;
        case kModelViewAddAssign: AddFactorAssignDialog(); return nullptr;
        case kModelViewAddSet: AddFactorSetDialog(); return nullptr;
        case kModelViewAddOverrides: AddFactorOverridesDialog(); return nullptr;
        case kModelViewBreakAllLinks: Unlink("@ALL"); return nullptr;
        case kModelViewMergeDialog: Merge("", OptionList()); return nullptr;
        case kModelViewControlDialog: RunControlDialog(nullptr); return nullptr;
        case kModelViewMakeGroupDialog:
        case kModelViewMakeGraphDialog: {
            const int purpose = code == kModelViewMakeGroupDialog ? kOutputPurposeGroup : kOutputPurposeGraph;
            nobject* made = OutputDialog(purpose, {});
            const auto open = GetModelWindowAccess().OpenObjectWindow;
            // Without a window opener, or with an error pending, an unnamed result would have no
            // holder and is deleted. A named one is left alone.
            if (made && open && !ErrorPending()) open(made);
            else if (made && !made->HasName()) delete made;
            return nullptr;
        }
        case kModelViewGroup: {
            // The group's table (the dated table on the frequencies it lays
            // out by year) is the view, which owns the untitled group.
            auto* group = dynamic_cast<series_list*>(OutputDialog(kOutputPurposeGroup, {}));
            if (!group) return nullptr;
            const workfile* page = ActivePageOf(GetCurrentWorkfile());
            const int frequency = page ? page->GetFrequency() : kFrequencyUndated;
            const bool dated = frequency == kFrequencyAnnual || frequency == kFrequencyQuarterly ||
                               frequency == kFrequencyMonthly || frequency == kFrequencySemiannual;
            // The sheet is asked for just when the group has members and no error is pending. In
            // the other cases the group is still this method's own and is deleted below.
            auto* sheet = group->Count() > 0 && !ErrorPending()
                              ? dynamic_cast<SpreadSheet*>(group->MakeView(dated ? kGroupViewDatedTable : kGroupViewSheet, 0))
                              : nullptr;
            if (!sheet) {
                delete group;
                return nullptr;
            }
            // Must come after the null test: from here the sheet is answerable for the group, and
            // deleting the group here as well would free it twice.
            sheet->TakeSourceOwnership();
            return sheet;
        }
        case kModelViewGraph: {
            // The graph is the view, laid out once for the model's window.
            Graph* graph = dynamic_cast<Graph*>(OutputDialog(kOutputPurposeGraph, {}));
            if (graph && !ErrorPending()) graph->UpdateLayout();
            return graph;
        }
        default: return nullptr;
    }
}

viewObject* Model::MakeView(int viewCode, int flag) {
    (void)flag;
    // The view carries the code of what was made: the source text when the
    // equations could not compile, the equations after an update.
    int made = viewCode;
    viewObject* view = BuildView(viewCode, &made);
    // FinishView gets the code that BuildView settled on, not the one asked for, and is called
    // with a null view too.
    return FinishView(made, view, nullptr, true);
}

TextObject* Model::BlockView() {
    if (!EnsureCompiled()) return nullptr;
    auto text = std::make_unique<TextObject>(0);
    text->SetText(ReportBlockStructure().c_str());
    // The report can fail after the text object exists; the unique_ptr then frees it.
    if (ErrorPending()) return nullptr;
    return text.release();
}

Table* Model::TraceView() {
    if (ErrorPending()) return nullptr;
    // The rows the solve wrote; the store keeps room for more.
    int written = 0;
    // Finds the last row with any text. With text in rows 0 and 3, written becomes 4, so the blank
    // rows between them keep their place in the table.
    for (int r = 0; r < trace.RowCount(); ++r)
        for (const std::string& text : trace.cells[static_cast<size_t>(r)])
            if (!text.empty()) written = r + 1;
    // An empty trace still gives a table of at least one row and one column.
    const int rows = std::max(1, written);
    int columns = 1;
    // The width is that of the widest stored row, so rows of unequal length fit; the copy below
    // runs to each row's own length.
    for (const auto& line : trace.cells) columns = std::max(columns, static_cast<int>(line.size()));
    auto table = std::make_unique<DenseTable>(columns, rows, 12, 0);
    if (ErrorPending()) return nullptr;
    for (int r = 0; r < written; ++r)
        for (size_t c = 0; c < trace.cells[static_cast<size_t>(r)].size(); ++c)
            table->SetTextChars(static_cast<int>(c), r, trace.cells[static_cast<size_t>(r)][c].c_str());
    return table.release();
}

// Carries out a procedure by its code. Apart from TRACE and what RunCommonProc may return, the
// result is null, and failure shows in the pending error.
viewObject* Model::RunProc(int* code, const OptionList& list, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    if (*code < 0) *code = GetCurrentViewCode();
    const std::string argument = arguments.c_str();
    switch (*code) {
        case kModelViewTrace:
            if (!CleanArgument(argument).empty()) {
                SetError(kErrorTraceChanged);
                return nullptr;
            }
            return TraceView();
        case kModelProcSolve: SolveWithOptions(list); return nullptr;
        // SOLVEOPT just stores the options in the model; SOLVE is the one that goes on to a
        // solution.
        case kModelProcSolveOptions: ParseSolveOptions(options, list); return nullptr;
        // The argument goes in uncut, unlike the ones below, since cleaning it would strip a
        // comment typed after an equation.
        case kModelProcAppend: AddLine(argument); return nullptr;
        case kModelProcScenario: ScenarioProc(argument, list); return nullptr;
        case kModelProcOverride: OverrideProc(argument, list); return nullptr;
        case kModelProcExclude: ExcludeProc(argument, list); return nullptr;
        case kModelProcMakeResids: MakeResids(); return nullptr;
        case kModelProcStochastic: ParseStochasticOptions(options, list); return nullptr;
        case kModelProcTrack: TrackProc(argument); return nullptr;
        case kModelProcSetTrace: SetTraceProc(argument); return nullptr;
        case kModelProcInnov: InnovProc(argument); return nullptr;
        // These procedures get their argument already cleaned. ScenarioProc, OverrideProc,
        // ExcludeProc, TrackProc, SetTraceProc and InnovProc clean it themselves.
        case kModelProcMakeGraph: ProcMakeGraph(CleanArgument(argument), list); return nullptr;
        case kModelProcMakeGroup: ProcMakeGroup(CleanArgument(argument), list); return nullptr;
        case kModelProcMerge: Merge(CleanArgument(argument), list); return nullptr;
        case kModelProcControl: ControlProc(CleanArgument(argument)); return nullptr;
        case kModelProcAddAssign: ProcAddAssign(CleanArgument(argument), list); return nullptr;
        case kModelProcAddInit: ProcAddInit(CleanArgument(argument), list); return nullptr;
        case kModelProcUnlink: Unlink(CleanArgument(argument)); return nullptr;
        // The code is passed by pointer, so the common procedures can change it for the caller.
        // LABEL ends up here.
        default: return RunCommonProc(code, list, arguments);
    }
}

// Selects, creates, deletes or re-aliases a scenario. The name, the alias and the source are all
// checked before anything changes, so a command refused for one of them leaves the scenarios as
// they were.
void Model::ScenarioProc(const std::string& argument, const OptionList& list) {
    const std::string name = Unquoted(CleanArgument(argument));
    bool create = false, remove = false, asAlternate = false;
    std::string alias, source;
    bool aliasGiven = false, sourceGiven = false;
    for (int i = 0; i < list.count; ++i) {
        const std::string option = TrimmedBlanks(list.items[i].c_str());
        if (option.empty()) continue;
        // Just the first letter counts, so N and NEW are the same. The letter A has two uses:
        // alone it picks the alternate scenario, while A=2 gives the alias 2. Of repeated A= or I=
        // options the first one holds.
        const char letter = UpperAscii(option[0]);
        const size_t equals = option.find('=');
        if (letter == 'N') create = true;
        else if (letter == 'D') remove = true;
        else if (letter == 'C') asAlternate = true;
        else if (letter == 'A' && equals == std::string::npos && option.size() == 1) asAlternate = true;
        else if (letter == 'A' && equals != std::string::npos && !aliasGiven) {
            alias = option.substr(equals + 1);
            aliasGiven = true;
        } else if (letter == 'I' && equals != std::string::npos && !sourceGiven) {
            source = option.substr(equals + 1);
            sourceGiven = true;
        }
    }
    // Deleting wins when both D and N are given.
    if (remove) create = false;
    if (name.empty()) {
        SetError(kErrorNoScenario);
        return;
    }
    Scenario* scenario = scenarios.FindByName(name);
    if (aliasGiven) {
        // The alias is put in capitals, unquoted and trimmed before the check, so the form that is
        // checked is the form that is stored.
        alias = TrimmedBlanks(Unquoted(UpperAscii(alias)));
        if (!ValidateAliasSuffix(alias, true)) {
            SetErrorWithChars(kErrorIllegalScenarioAlias, "", alias.c_str());
            return;
        }
    }
    Scenario* from = nullptr;
    if (sourceGiven) {
        source = Unquoted(source);
        from = scenarios.FindByName(source);
        if (!from) {
            SetErrorWithChars(kErrorScenarioNotFound, "", (" - " + source).c_str());
            return;
        }
    }
    if (!create) {
        if (!scenario) {
            SetErrorWithChars(kErrorScenarioNotFound, "", ("- " + name).c_str());
            return;
        }
        if (remove) {
            // Built-in and write-protected scenarios can be neither deleted nor given a new alias.
            if (scenario->writeProtected || scenario->builtIn) {
                SetError(kErrorScenarioWriteProtected);
                return;
            }
            scenarios.DeleteScenario(scenario);
            SetEquationFlags();
            // Returns here because the pointer is of no further use after the deletion and must
            // not reach the selection at the end.
            return;
        }
        if (aliasGiven) {
            if (scenario->writeProtected || scenario->builtIn) {
                SetError(kErrorScenarioWriteProtected);
                return;
            }
            scenario->aliasSuffix = alias;
        }
    } else {
        if (scenario) {
            SetErrorWithChars(kErrorScenarioExists, "", ("- " + name).c_str());
            return;
        }
        // Without a given alias the new scenario takes the next free number.
        scenario = scenarios.FindOrCreate(name, aliasGiven ? alias : scenarios.NextFreeNumber(true), false);
    }
    if (from) {
        if (scenario->writeProtected) {
            SetError(kErrorScenarioWriteProtected);
            return;
        }
        scenario->excludes = from->excludes;
        // A built-in scenario takes over the source's excludes but not its overrides, in keeping
        // with OverrideProc, which refuses overrides for such a scenario.
        if (!scenario->builtIn) scenario->overrides = from->overrides;
    }
    // A plain SCENARIO with a name gets here unchanged, which is how an existing scenario is made
    // the active or the alternate one.
    if (asAlternate) scenarios.alternate = scenario;
    else scenarios.active = scenario;
    SetEquationFlags();
}

// Sets the override list of the active scenario, or adds to it with M. Both refusals come before
// any change.
void Model::OverrideProc(const std::string& argument, const OptionList& list) {
    Scenario* scenario = scenarios.active;
    if (!scenario) return;
    if (scenario->builtIn) {
        SetError(kErrorOverrideBuiltIn);
        return;
    }
    if (scenario->writeProtected) {
        SetError(kErrorActiveScenarioProtected);
        return;
    }
    const std::string text = UpperAscii(CleanArgument(argument));
    // The first option alone is looked at, and any word that starts with M asks for merging.
    const bool merge = list.count > 0 && UpperAscii(list.items[0].c_str()).rfind('M', 0) == 0;
    if (merge) {
        std::vector<std::string> existing = ArgumentWords(scenario->overrides);
        for (const std::string& word : ArgumentWords(text))
            if (std::find(existing.begin(), existing.end(), word) == existing.end()) {
                scenario->overrides += (scenario->overrides.empty() ? "" : " ") + word;
                // Added words join the comparison list, so repeats within the argument drop out
                // too: X Y merged with Y Z Z gives X Y Z.
                existing.push_back(word);
            }
    } else {
        // Without M the list is replaced, so an empty argument clears it.
        scenario->overrides = text;
    }
    SetEquationFlags();
}

// Works like OverrideProc for the excludes, but accepts a built-in scenario and can also set
// whether actuals decide the exclusion.
void Model::ExcludeProc(const std::string& argument, const OptionList& list) {
    Scenario* scenario = scenarios.active;
    if (!scenario) return;
    if (scenario->writeProtected) {
        SetError(kErrorActiveScenarioProtected);
        return;
    }
    bool merge = false;
    for (int i = 0; i < list.count && i < 10; ++i) {
        const std::string option = TrimmedBlanks(list.items[i].c_str());
        const size_t equals = option.find('=');
        if (equals != std::string::npos && EqualsNoCase(TrimmedBlanks(option.substr(0, equals)), "ACTEXIST")) {
            const std::string value = UpperAscii(TrimmedBlanks(option.substr(equals + 1)));
            // A value that starts with T turns this on and another value turns it off; an empty
            // value leaves the setting alone.
            if (!value.empty()) scenario->excludeWhereActuals = value[0] == 'T' ? 1 : 0;
        } else if (EqualsNoCase(option, "M")) {
            merge = true;
        }
    }
    // Capitals are applied outside quotes only, so quoted text keeps its case.
    const std::string text = UpperAsciiOutsideQuotes(CleanArgument(argument));
    if (merge) {
        std::vector<std::string> names;
        // Words are compared by name without their brackets, and the entry already there stays:
        // X(1) merged with X(2) Y gives X(1) Y.
        for (const std::string& word : ArgumentWords(scenario->excludes)) names.push_back(WordName(word));
        for (const std::string& word : ArgumentWords(text))
            if (std::find(names.begin(), names.end(), WordName(word)) == names.end()) {
                scenario->excludes += (scenario->excludes.empty() ? "" : " ") + word;
                names.push_back(WordName(word));
            }
    } else {
        scenario->excludes = text;
    }
    SetEquationFlags();
}

// Reads pairs of a name and a value, such as Y S X 0.5. A last word without a partner is ignored,
// and pairs before an unknown name keep their effect.
void Model::InnovProc(const std::string& argument) {
    // The variables and equations looked up below come from the compiled model.
    if (!compiled_) CompileSource();
    if (ErrorPending()) return;
    const std::vector<std::string> words = ArgumentWords(UpperAscii(CleanArgument(argument)));
    for (size_t i = 0; i + 1 < words.size() && !ErrorPending(); i += 2) {
        ModSeries* variable = FindVariable(words[i]);
        if (!variable) {
            SetErrorWithChars(kErrorNotDefined, words[i].c_str(), "");
            return;
        }
        const std::string& value = words[i + 1];
        double number = 0;
        if (variable->equation) {
            if (value == "I" || value == "IDENTITY") {
                variable->equation->identity = 1;
            } else if (value == "S" || value == "STOCHASTIC") {
                variable->equation->identity = 0;
            } else if (IsNumericWord(value, &number)) {
                variable->equation->identity = 0;
                // A number makes the equation stochastic, and zero, a positive number or NA
                // becomes its scale. A negative number leaves the scale as it was. NA is tested
                // apart, so its acceptance does not hang on the comparison with zero.
                if (IsMissing(number) || number >= 0) variable->equation->innovationScale = number;
            }
        } else if (IsNumericWord(value, &number) && (IsMissing(number) || number >= 0)) {
            // A variable without an equation keeps the word itself, not the parsed number; a word
            // that is no number, or a negative one, changes nothing.
            variable->exogenousStandardError = value;
        }
    }
}

// Three cases: @ALL anywhere in the text tracks everything and leaves the stored list alone, other
// text becomes the list and ends tracking everything, and no text tracks everything and clears the
// list.
void Model::TrackProc(const std::string& argument) {
    const std::string text = UpperAscii(CleanArgument(argument));
    if (text.find("@ALL") != std::string::npos) {
        options.trackAll = 1;
    } else if (!text.empty()) {
        options.trackAll = 0;
        options.trackedList = text;
    } else {
        options.trackAll = 1;
        options.trackedList.clear();
    }
    SetEquationFlags();
}

void Model::SetTraceProc(const std::string& argument) {
    // The list is replaced as a whole, so an empty argument clears it.
    options.tracedList = UpperAscii(CleanArgument(argument));
    SetEquationFlags();
}

// For each equation with an endogenous variable, evaluates the implicit form on the active series
// over the solve sample and stores the result under the variable's name with _R added, so Y gives
// Y_R.
void Model::MakeResids() {
    if (ErrorPending() || !EnsureCompiled()) return;
    // Sets up solveSample_, which the evaluation loop reads; ClearSolveSamples at the end is its
    // counterpart.
    SetSolveSamples();
    if (ErrorPending()) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    for (ModEquation* equation : equations_) {
        if (!equation->endogenous) continue;
        const std::string name = equation->endogenous->name + "_R";
        nobject* found = page->FindObject(name.c_str(), 0, false);
        // An existing series of that name is used again and overwritten. An object of another type
        // is left untouched and this equation gets no residuals.
        series* out = found && found->IsSeries() ? static_cast<series*>(found) : nullptr;
        if (found && !out) {
            SetErrorWithChars(kErrorWrongTypeExists, name.c_str(), "");
        } else if (!out) {
            out = new series(name.c_str(), 1, 1, kSeriesStored);
            if (ErrorPending()) {
                delete out;
                out = nullptr;
            }
        }
        if (out) {
            // The whole series is set to NA first, so periods outside the sample, or not reached
            // because of an error, hold no values from an earlier run.
            for (int t = 0; t < out->GetLength(); ++t) out->Data()[t] = NA;
            EnsureImplicitForm(*equation);
            ModFormula& formula = equation->implicit;
            // Each used slot is bound to its variable's active series, and the formula is then
            // pointed at what was bound. This has to be done before PrepareEvaluation.
            for (size_t k = 0; k < formula.slotVariables.size() && !ErrorPending(); ++k)
                if (ModSeries* variable = formula.slotVariables[k]) {
                    variable->FindSlotSeries(kSlotActive, true, false);
                    variable->BindSlot(kSlotActive);
                    formula.equation->series[k].object = variable->bound;
                }
            // The add factor takes part just where an active series for it is found.
            if (formula.addFactor && formula.addFactor->FindSlotSeries(kSlotActive, false, false)) {
                formula.addFactor->BindSlot(kSlotActive);
                BindAddFactor(formula);
            }
            // The lags are checked after the preparation and before the first Evaluate, while the
            // series are bound.
            if (!ErrorPending() && formula.equation && formula.equation->PrepareEvaluation(true)) {
                CheckModFormulaLags(formula);
                // Both ends of the sample are included, and periods inside it that the sample
                // leaves out stay NA.
                for (int t = solveSample_->first; t <= solveSample_->last && !ErrorPending(); ++t)
                    if (solveSample_->IsIncluded(t)) out->Data()[t] = formula.equation->Evaluate(t);
            }
            out->MarkModified();
        }
        // Every loop above stops on a pending error, so clearing it here confines a failure to its
        // own equation and lets the next one run.
        ClearError();
        for (auto& variable : variables) variable->ClearSlots();
        // The formula's pointers are dropped along with the variables' slots, so the equation does
        // not keep pointing at series that are no longer bound.
        for (size_t k = 0; k < equation->implicit.slotVariables.size(); ++k)
            if (equation->implicit.slotVariables[k] && equation->implicit.equation)
                equation->implicit.equation->series[k].object = nullptr;
        // The next use must prepare the form again, as its series pointers are now null.
        equation->implicit.prepared = false;
    }
    ClearSolveSamples();
}
