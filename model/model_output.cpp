// Model output: the request read from MAKEGROUP's options and the group of
// each chosen variable's series, the deviation expressions made as
// automatic series of the page.
#include "model/model_output.h"

#include <memory>

#include "command/command_processor.h"
#include "core/objects/nobject.h"
#include "core/objects/object_header.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/dates/date_calendar.h"
#include "data/lists/group_report_spec.h"
#include "data/series/series.h"
#include "data/series/series_display.h"
#include "model/model.h"
#include "model/model_dialogs.h"
#include "model/model_window_access.h"
#include "workfile/pages/workfile.h"

// Reads a command's words and options into the request. The first word names the object to make.
// The second is either a class keyword, after which further words are ignored, or the first of a
// list of variable names. Every field goes back to its default first, so nothing of an earlier
// request carries over. The flags may still contradict each other afterwards; Normalise settles
// that and has to run next.
void ModOutputRequest::ParseCommand(const Model& model, const std::string& argument, const OptionList& options) {
    *this = ModOutputRequest();
    const std::vector<std::string> words = ArgumentWords(argument);
    if (!words.empty()) objectName = UpperAscii(words[0]);
    if (words.size() > 1) {
        const std::string first = UpperAscii(words[1]);
        if (first == "@ALL") variableClass = 0;
        else if (first == "@ENDOG") variableClass = 1;
        else if (first == "@EXOG") variableClass = 3;
        else if (first == "@ADDFACTOR") variableClass = 4;
        else {
            // Without a keyword, every word after the object name is a variable: "g1 gdp cons"
            // gives the names "gdp cons". They are not checked here; SelectVariables reports one
            // the model lacks.
            allVariables = 0;
            for (size_t k = 1; k < words.size(); ++k) names += (k > 1 ? " " : "") + words[k];
        }
    }
    // At most the first eight options are read. The first letter alone picks the option, so "D"
    // and "DEV" do the same, and where two set the same field the later one wins. Unknown letters
    // are passed over without an error.
    for (int i = 0; i < options.count && i < 8; ++i) {
        const std::string option = UpperAscii(TrimmedBlanks(options.items[i].c_str()));
        if (option.empty()) continue;
        const size_t equals = option.find('=');
        const std::string value = equals == std::string::npos ? std::string() : TrimmedBlanks(option.substr(equals + 1));
        switch (option[0]) {
        case 'A': actuals = 1; break;
        case 'C': alternate = 1; break;
        case 'D': deviations = 1; break;
        case 'N': active = 0; break;
        case 'R': percentDeviations = 1; break;
        case 'G':
            // The three grouping flags are set together so that exactly one is on. A missing or
            // unknown value leaves the grouping as it was.
            if (!value.empty() && (value[0] == 'S' || value[0] == 'U' || value[0] == 'V')) {
                groupBySeriesType = value[0] == 'S';
                eachInOwnGraph = value[0] == 'U';
                groupByVariable = value[0] == 'V';
            }
            break;
        case 'S':
            if (!value.empty()) {
                // The letter's place in the string is the statistic: D gives 0, M 1, S 2 and B 3.
                // The higher values that AddTypeSeries and SelectSeriesNames also handle cannot be
                // reached from here.
                const size_t at = std::string("DMSB").find(value[0]);
                if (at != std::string::npos) statistic = static_cast<int>(at);
            }
            break;
        case 'T':
            // Unlike the other options, the transform's value must match a whole word; "T=PCH"
            // gives 3, and an unknown word keeps the current transform. The number is the index
            // into TransformFlag's table.
            if (value == "LEVEL") transform = 0;
            else if (value == "DIF") transform = 1;
            else if (value == "DIFY") transform = 2;
            else if (value == "PCH" || value == "PC") transform = 3;
            else if (value == "PCA" || value == "PCHA") transform = 4;
            else if (value == "PCY" || value == "PCHY") transform = 5;
            break;
        default: break;
        }
    }
    activePosition = model.scenarios.IndexOf(model.scenarios.active);
    alternatePosition = model.scenarios.IndexOf(model.scenarios.alternate);
}

// Resolves flags that exclude each other, then counts what is left and derives the label mode. The
// order matters: the count must come after every flag has been dropped, and the label mode depends
// on the count. The type flags are added up, so each has to be 0 or 1.
void ModOutputRequest::Normalise(bool graph) {
    names = UpperAscii(names);
    if (statistic > 0) percentDeviations = 0;
    if ((active && activePosition == 0) || (alternate && alternatePosition == 0)) actuals = 0;
    // With the same scenario on both sides a deviation would compare it with itself, so both kinds
    // are dropped and its series are taken once, as the active ones. A request for the alternate
    // alone becomes one for the active.
    if (activePosition == alternatePosition) {
        deviations = percentDeviations = 0;
        if (active || alternate) active = 1, alternate = 0;
    }
    typeCount = actuals + active + alternate + deviations + percentDeviations;
    // A request always keeps at least one type. If deviations were all that was asked and both
    // scenarios are the same, the count falls to 0 here and the active series are shown instead.
    if (typeCount == 0) active = typeCount = 1;
    // For a group, 0 means a single type with the variables as plain rows, 1 a heading per
    // variable with its types below, and 2 a heading per type with the variables below.
    // MakeOutputGroup chooses its loop order by this value.
    if (graph) labelMode = groupByVariable + (typeCount > 1 && groupBySeriesType ? 2 : 0);
    else labelMode = typeCount == 1 ? 0 : groupBySeriesType ? 2 : 1;
}

// Collects the candidates, either all variables or the named ones, and then filters them by class;
// the class applies to named variables too. The order of the model or of the name list is kept,
// and a name given twice stays twice. The pointers still belong to the model.
std::vector<ModSeries*> ModOutputRequest::SelectVariables(const Model& model) const {
    std::vector<ModSeries*> chosen;
    if (allVariables) {
        for (const auto& variable : model.variables) chosen.push_back(variable.get());
    } else {
        for (const std::string& word : ArgumentWords(names)) {
            ModSeries* found = model.FindVariable(UpperAscii(word));
            if (!found) {
                // One unknown name fails the whole request. The empty result alone does not tell
                // this from a class that matches nothing, so callers must also check for a pending
                // error.
                SetErrorWithChars(kErrorNotDefined, UpperAscii(word).c_str(), "");
                return {};
            }
            chosen.push_back(found);
        }
    }
    std::vector<ModSeries*> kept;
    for (ModSeries* variable : chosen) {
        const bool endogenous = variable->kind == kModEndogenous;
        bool take = false;
        switch (variableClass) {
        case 0: take = true; break;
        case 1: take = endogenous; break;
        case 2: take = variable->IsTracked(); break;
        case 3: take = variable->kind == kModExogenous; break;
        case 4: take = variable->kind == kModAddFactor; break;
        case 5: take = !endogenous; break;
        case 6:
            // Overridden variables that are not endogenous. Bit 1 marks an override in the active
            // scenario; any other bit counts only if the request involves the alternate or a
            // deviation. With bits equal to 2 and only the active series asked for, the variable
            // is left out.
            take = !endogenous && variable->overrideBits != 0 &&
                   ((variable->overrideBits & 1) || alternate || deviations || percentDeviations);
            break;
        default: break;
        }
        // Unclassified variables are dropped whatever the class, even class 0, which takes all the
        // others.
        if (variable->kind != kModUnclassified && take) kept.push_back(variable);
    }
    return kept;
}

namespace {

// The row labels and headings of the group's dated table: written only on
// the pages that lay a dated table out (annual, quarterly, monthly).
struct OutputLabels {
    bool dated = false;
    int labelMode = 0;
    std::string active, alternate;
};

// The display name of the variable's actual series, else its name.
std::string DisplayName(const ModSeries& variable) {
    // The object is looked up under the variable's plain name, so the label is the same for every
    // scenario. No page, no such object, an object that is not a series and an empty display name
    // all end in the variable's own name.
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    nobject* found = page ? page->FindObject(variable.name.c_str(), 0, false) : nullptr;
    series* actual = found && found->IsSeries() ? static_cast<series*>(found) : nullptr;
    if (actual && !actual->GetDisplayNameField().IsEmpty()) return actual->GetDisplayNameField().c_str();
    return variable.name;
}

void AddMember(series_list& group, series* member, const std::string& expression, const std::string& label,
               const OutputLabels& labels) {
    // The label goes to the last position, so this relies on the new member having been appended
    // just before.
    group.AddSeries(member, 0, false, -1, true, expression.c_str());
    if (labels.dated && !label.empty()) group.SetMemberRowLabel(label.c_str(), group.Count() - 1, 0);
}

// Adds one series type of a variable: its level (or stochastic mean) and,
// for the statistics that ask, the standard deviation and the bounds when
// they exist.
void AddTypeSeries(ModSeries& variable, int type, const ModOutputRequest& request, series_list& group,
                   const OutputLabels& labels) {
    // Statistics exist for endogenous variables only and never for actuals. For everything else
    // the plain series is used, even when the request asks for means.
    const bool stochastic = request.statistic >= 1 && variable.kind == kModEndogenous && type != 0;
    const std::string shown = DisplayName(variable);
    const std::string six(6, ' ');
    if ((type == 3 && !stochastic) || type == 4) {
        // Deviations: an expression of the active and alternate series.
        const int k = stochastic ? 1 : 0;
        // The second argument makes a missing operand an error, which stops the callers' loops.
        // The lookups for standard deviations and bounds further down pass false, so those are
        // simply left out when absent.
        if (!variable.FindSlotSeries(k, true, false) || !variable.FindSlotSeries(kSlotAlternate + k, true, false)) return;
        std::string expression = variable.SlotName(k) + " - " + variable.SlotName(kSlotAlternate + k);
        // The difference is put in parentheses so that the percentage applies to all of it: an
        // active value of 110 against an alternate of 100 gives 10. The alternate is the base.
        if (type == 4) expression = "100*(" + expression + ")/" + variable.SlotName(kSlotAlternate + k);
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        series* made = page ? page->GetAutoSeries(expression.c_str(), true, false, nullptr) : nullptr;
        if (!made) return;
        // Percent deviations have a slot of their own, 18, so they do not displace the variable's
        // plain deviation in slot 12.
        variable.SetSlot(type == 4 ? 18 : 12 + k, made, false);
        const std::string label = labels.labelMode == 1   ? six + (type == 4 ? "% Deviation" : "Deviation")
                                  : labels.labelMode == 2 ? six + shown
                                                          : shown;
        AddMember(group, made, expression, label, labels);
        return;
    }
    // Each type has a base slot, and the mean sits one above it; the actual series has no mean and
    // gets no offset. Deviations with a statistic reach this line with slot 13, a series looked up
    // like the others and not an expression.
    const int slot = type == 0 ? kSlotActual : (type == 1 ? 0 : type == 2 ? kSlotAlternate : 12) + (stochastic ? 1 : 0);
    series* level = variable.FindSlotSeries(slot, true, false);
    if (!level) return;
    const char* word = type == 0 ? "Actuals" : type == 3 ? "Deviations" : nullptr;
    const std::string label = labels.labelMode == 1
                                  ? six + (word ? std::string(word) : type == 1 ? labels.active : labels.alternate)
                              : labels.labelMode == 2 ? six + shown
                                                      : shown;
    AddMember(group, level, variable.SlotName(slot), label, labels);
    if (!stochastic || request.statistic < 2) return;
    // The statistics are indented below their level's row, which itself starts at 0 in mode 0 and
    // at 6 in the other modes.
    const std::string prefix(labels.labelMode == 0 ? 6 : 9, ' ');
    // Statistic 2 adds the standard error, 3 the bounds, and 4 or more both. The offsets count
    // from the mean's slot, so for the active scenario they are slots 2, 3 and 4.
    if (request.statistic == 2 || request.statistic >= 4)
        if (series* deviation = variable.FindSlotSeries(slot + 1, false, false))
            AddMember(group, deviation, variable.SlotName(slot + 1), prefix + "S.E.", labels);
    if (request.statistic >= 3) {
        series* upper = variable.FindSlotSeries(slot + 2, false, false);
        series* lower = variable.FindSlotSeries(slot + 3, false, false);
        // The bounds go in as a pair or not at all.
        if (upper && lower) {
            AddMember(group, upper, variable.SlotName(slot + 2), prefix + "Upper bound", labels);
            AddMember(group, lower, variable.SlotName(slot + 3), prefix + "Lower bound", labels);
        }
    }
}

// The transform's flag in the dated table's row settings.
int TransformFlag(int transform) {
    static const int kFlags[6] = {2, 64, 128, 4, 16, 8};
    return transform >= 0 && transform < 6 ? kFlags[transform] : 2;
}

}  // namespace

series_list* Model::MakeOutputGroup(const ModOutputRequest& request) {
    // Builds the group in the order the label mode asks for. The caller owns the result; null
    // means an error is pending, and a half-filled group is freed on the way out. A choice that
    // matches no variable is no error and gives an empty group.
    if (ErrorPending()) return nullptr;
    const std::vector<ModSeries*> chosen = request.SelectVariables(*this);
    auto group = std::make_unique<series_list>(30);
    // The order fixes the type numbers that AddTypeSeries and the block headings use, 0 for
    // actuals to 4 for percent deviations, so the lists must change together.
    const int types[] = {request.actuals, request.active, request.alternate, request.deviations,
                         request.percentDeviations};
    OutputLabels labels;
    const workfile* page = ActivePageOf(GetCurrentWorkfile());
    const int frequency = page ? page->GetFrequency() : kFrequencyUndated;
    labels.dated = frequency == kFrequencyAnnual || frequency == kFrequencyQuarterly || frequency == kFrequencyMonthly;
    labels.labelMode = request.labelMode;
    labels.active = scenarios.active ? scenarios.active->name : "";
    labels.alternate = scenarios.alternate ? scenarios.alternate->name : "";
    const int flag = TransformFlag(request.transform);
    const std::string suffix = GetDisplayTransformSuffix(flag);
    if (labels.dated && !chosen.empty()) {
        group->GetReportSpecOrDefault().firstRowFlags = flag + 4096;
        std::string title;
        // Only a group of a single type is titled; the other modes name scenarios and types in
        // headings and row labels. A group of actuals alone keeps an empty title, and then none is
        // set.
        if (request.labelMode == 0) {
            if (request.active) title = labels.active;
            else if (request.alternate) title = labels.alternate;
            else if (request.deviations) title = labels.active + " Deviation From " + labels.alternate;
            else if (request.percentDeviations) title = labels.active + " Percent Deviation From " + labels.alternate;
        }
        if (!title.empty()) group->SetReportTitle((title + suffix).c_str());
    }
    // The heading before the first member a variable or a block adds.
    auto headed = [&](int before, const std::string& heading) {
        // The heading is attached to the first member the block added, whose zero-based position
        // equals the count before it. If the block added nothing there is no such member, and the
        // heading is skipped.
        if (labels.dated && group->Count() > before) group->SetMemberHeading((heading + suffix).c_str(), before);
    };
    if (request.labelMode == 2) {
        // Blocks by series type: every variable's series of one type
        // together.
        const std::string blocks[5] = {"Actuals", labels.active, labels.alternate, "Deviation", "% Deviation"};
        for (int type = 0; type < 5 && !ErrorPending(); ++type) {
            if (!types[type]) continue;
            const int before = group->Count();
            for (ModSeries* variable : chosen) {
                if (ErrorPending()) break;
                // Slots hold what an earlier lookup or expression left, so they are emptied before
                // this variable is read again for the next type.
                variable->ClearSlots();
                AddTypeSeries(*variable, type, request, *group, labels);
            }
            headed(before, blocks[type]);
        }
    } else {
        for (ModSeries* variable : chosen) {
            variable->ClearSlots();
            const int before = group->Count();
            for (int type = 0; type < 5 && !ErrorPending(); ++type)
                if (types[type]) AddTypeSeries(*variable, type, request, *group, labels);
            if (request.labelMode == 1) headed(before, DisplayName(*variable));
        }
    }
    // Done for every variable of the model and ahead of the error test, so no slot keeps a series
    // after the run, whether it succeeds or fails.
    for (const auto& variable : variables) variable->ClearSlots();
    if (ErrorPending()) return nullptr;
    return group.release();
}

// The steps depend on each other: variables can be looked up only in a compiled model, and
// MakeOutputGroup needs the label mode that Normalise sets. A command without an object name ends
// quietly, with no error set.
void Model::ProcMakeGroup(const std::string& argument, const OptionList& list) {
    if (ErrorPending() || !EnsureCompiled()) return;
    ModOutputRequest request;
    request.ParseCommand(*this, argument, list);
    request.Normalise(false);
    if (request.objectName.empty() || (!request.allVariables && request.names.empty())) return;
    series_list* group = MakeOutputGroup(request);
    if (!group) return;
    // Results by date read best as the dated table on the frequencies it
    // lays out by year.
    const workfile* page = ActivePageOf(GetCurrentWorkfile());
    const int frequency = page ? page->GetFrequency() : kFrequencyUndated;
    if (frequency == kFrequencyAnnual || frequency == kFrequencyQuarterly || frequency == kFrequencyMonthly)
        if (ObjectHeader* header = group->Header()) header->lastViewCode = kGroupViewDatedTable;
    FinishNewObject(group, request.objectName.c_str(), false, false, nullptr, nullptr, false);
}

// Asks for a selection and returns its series names, each followed by a blank. Cancel, a missing
// dialog, a failed compile and an error all give an empty string. The request lives in the model,
// so the dialog starts from the previous choices.
std::string Model::SelectSeriesNames(bool existingOnly) {
    if (ErrorPending()) return {};
    if (!HasDialog("MOD_SER_SELECT") || !EnsureCompiled()) return {};
    seriesSelection.mode = kOutputModeSelection;
    SeriesSelectRecord asked;
    asked.model = this;
    asked.request = &seriesSelection;
    if (RunDialog("MOD_SER_SELECT", asked) != kDialogOk || ErrorPending()) return {};
    const ModOutputRequest& request = seriesSelection;
    const std::vector<ModSeries*> chosen = request.SelectVariables(*this);
    if (ErrorPending()) return {};
    std::string names;
    std::string last;
    auto add = [&](const ModSeries& variable, int slot) {
        // The last name is replaced even by an empty one, so the duplicate test below compares
        // with the mean of the same group and not with an older name.
        last = variable.ExistingSlotName(slot, existingOnly);
        if (!last.empty()) names += last + " ";
    };
    const int statistic = request.statistic;
    const int groups[] = {request.active, request.alternate, request.deviations};
    for (ModSeries* variable : chosen) {
        if (request.actuals) add(*variable, kSlotActual);
        if (variable->kind != kModEndogenous) {
            // Exogenous series are the scenario's own only where it overrides them.
            if (request.active && (variable->overrideBits & 1)) add(*variable, kSlotActive);
            if (request.alternate && (variable->overrideBits & 2)) add(*variable, kSlotAlternate);
            continue;
        }
        // The plain levels are listed when no statistic is chosen, and with statistic 5 beside the
        // statistics.
        if (statistic == 0 || statistic == 5) {
            if (request.active) add(*variable, kSlotActive);
            if (request.alternate) add(*variable, kSlotAlternate);
        }
        // Plain deviations add no names here: they are expressions made on the page when needed,
        // with no stored series behind them.
        if (statistic == 0) continue;
        for (int g = 0; g < 3; ++g) {
            if (!groups[g]) continue;
            // Groups 0, 1 and 2 are the active, alternate and deviation series, six slots apart,
            // so their means are slots 1, 7 and 13. The standard deviation and the two bounds
            // follow in the next three slots.
            add(*variable, 6 * g + 1);
            if (statistic == 2 || statistic > 3) {
                // The deviation of a group may share the name of the mean
                // just taken: it is listed once.
                const std::string deviation = variable->ExistingSlotName(6 * g + 2, existingOnly);
                if (!deviation.empty() && deviation != last) {
                    names += deviation + " ";
                    last = deviation;
                }
            }
            if (statistic > 2) {
                add(*variable, 6 * g + 3);
                add(*variable, 6 * g + 4);
            }
        }
    }
    return names;
}

namespace {

// Runs the command on the chosen names; an empty choice runs nothing.
void RunOnSelectedSeries(const char* command, const std::string& names) {
    // The names end in a blank, so they are trimmed before the test. Without it, Cancel would run
    // the bare command word with no names.
    if (ErrorPending() || TrimmedBlanks(names).empty()) return;
    ExecuteCommandLine(vstring((std::string(command) + names).c_str()), false);
}

}  // namespace

void Model::StoreSeries() { RunOnSelectedSeries("STORE ", SelectSeriesNames(true)); }

// Fetching passes false, as the series it brings in need not be in the workfile yet; the other
// actions work on series that are.
void Model::FetchSeries() { RunOnSelectedSeries("FETCH(?) ", SelectSeriesNames(false)); }

void Model::DeleteSeries() { RunOnSelectedSeries("D ", SelectSeriesNames(true)); }

void Model::SelectSeriesInWorkfile() {
    const std::string names = SelectSeriesNames(true);
    // An empty choice may be a Cancel or a failure, so any error is shown here, since no command
    // follows that could report it.
    if (TrimmedBlanks(names).empty()) {
        ShowError();
        return;
    }
    const ModelWindowAccess& windows = GetModelWindowAccess();
    // The window function may be unset, and then the selection has no effect.
    if (windows.SelectInWorkfileWindow) windows.SelectInWorkfileWindow(names);
}
