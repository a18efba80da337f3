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
#include "data/series/series.h"
#include "data/dates/date_calendar.h"
#include "model/model.h"
#include "model/model_dialogs.h"
#include "workfile/pages/workfile.h"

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
            allVariables = 0;
            for (size_t k = 1; k < words.size(); ++k) names += (k > 1 ? " " : "") + words[k];
        }
    }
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
            if (!value.empty() && (value[0] == 'S' || value[0] == 'U' || value[0] == 'V')) {
                groupBySeriesType = value[0] == 'S';
                eachInOwnGraph = value[0] == 'U';
                groupByVariable = value[0] == 'V';
            }
            break;
        case 'S':
            if (!value.empty()) {
                const size_t at = std::string("DMSB").find(value[0]);
                if (at != std::string::npos) statistic = static_cast<int>(at);
            }
            break;
        case 'T':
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

void ModOutputRequest::Normalise(bool graph) {
    names = UpperAscii(names);
    if (statistic > 0) percentDeviations = 0;
    if ((active && activePosition == 0) || (alternate && alternatePosition == 0)) actuals = 0;
    if (activePosition == alternatePosition) {
        deviations = percentDeviations = 0;
        if (active || alternate) active = 1, alternate = 0;
    }
    typeCount = actuals + active + alternate + deviations + percentDeviations;
    if (typeCount == 0) active = typeCount = 1;
    if (graph) labelMode = groupByVariable + (typeCount > 1 && groupBySeriesType ? 2 : 0);
    else labelMode = typeCount == 1 ? 0 : groupBySeriesType ? 2 : 1;
}

std::vector<ModSeries*> ModOutputRequest::SelectVariables(const Model& model) const {
    std::vector<ModSeries*> chosen;
    if (allVariables) {
        for (const auto& variable : model.variables) chosen.push_back(variable.get());
    } else {
        for (const std::string& word : ArgumentWords(names)) {
            ModSeries* found = model.FindVariable(UpperAscii(word));
            if (!found) {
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
            take = !endogenous && variable->overrideBits != 0 &&
                   ((variable->overrideBits & 1) || alternate || deviations || percentDeviations);
            break;
        default: break;
        }
        if (variable->kind != kModUnclassified && take) kept.push_back(variable);
    }
    return kept;
}

namespace {

// Adds one series type of a variable: its level (or stochastic mean) and,
// for the statistics that ask, the standard deviation and the bounds when
// they exist.
void AddTypeSeries(ModSeries& variable, int type, const ModOutputRequest& request, series_list& group) {
    const bool stochastic = request.statistic >= 1 && variable.kind == kModEndogenous && type != 0;
    const std::string name = variable.name;
    if ((type == 3 && !stochastic) || type == 4) {
        // Deviations: an expression of the active and alternate series.
        const int k = stochastic ? 1 : 0;
        if (!variable.FindSlotSeries(k, true, false) || !variable.FindSlotSeries(kSlotAlternate + k, true, false)) return;
        std::string expression = variable.SlotName(k) + " - " + variable.SlotName(kSlotAlternate + k);
        if (type == 4) expression = "100*(" + expression + ")/" + variable.SlotName(kSlotAlternate + k);
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        series* made = page ? page->GetAutoSeries(expression.c_str(), true, false, nullptr) : nullptr;
        if (!made) return;
        variable.SetSlot(type == 4 ? 18 : 12 + k, made, false);
        group.AddSeries(made, 0, false, -1, true, expression.c_str());
        return;
    }
    const int slot = type == 0 ? kSlotActual : (type == 1 ? 0 : type == 2 ? kSlotAlternate : 12) + (stochastic ? 1 : 0);
    series* level = variable.FindSlotSeries(slot, true, false);
    if (!level) return;
    group.AddSeries(level, 0, false, -1, true, variable.SlotName(slot).c_str());
    if (!stochastic || request.statistic < 2) return;
    if (request.statistic == 2 || request.statistic >= 4)
        if (series* deviation = variable.FindSlotSeries(slot + 1, false, false))
            group.AddSeries(deviation, 0, false, -1, true, variable.SlotName(slot + 1).c_str());
    if (request.statistic >= 3) {
        series* upper = variable.FindSlotSeries(slot + 2, false, false);
        series* lower = variable.FindSlotSeries(slot + 3, false, false);
        if (upper && lower) {
            group.AddSeries(upper, 0, false, -1, true, variable.SlotName(slot + 2).c_str());
            group.AddSeries(lower, 0, false, -1, true, variable.SlotName(slot + 3).c_str());
        }
    }
}

}  // namespace

series_list* Model::MakeOutputGroup(const ModOutputRequest& request) {
    if (ErrorPending()) return nullptr;
    const std::vector<ModSeries*> chosen = request.SelectVariables(*this);
    auto group = std::make_unique<series_list>(30);
    const int types[] = {request.actuals, request.active, request.alternate, request.deviations,
                         request.percentDeviations};
    if (request.labelMode == 2) {
        // Blocks by series type: every variable's series of one type
        // together.
        for (int type = 0; type < 5 && !ErrorPending(); ++type)
            if (types[type])
                for (ModSeries* variable : chosen) {
                    if (ErrorPending()) break;
                    AddTypeSeries(*variable, type, request, *group);
                }
    } else {
        for (ModSeries* variable : chosen)
            for (int type = 0; type < 5 && !ErrorPending(); ++type)
                if (types[type]) AddTypeSeries(*variable, type, request, *group);
    }
    for (const auto& variable : variables) variable->ClearSlots();
    if (ErrorPending()) return nullptr;
    return group.release();
}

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

std::string Model::SelectSeriesNames(bool existingOnly) {
    if (ErrorPending()) return {};
    const ModelDialogAccess& dialogs = GetModelDialogAccess();
    if (!dialogs.RunSeriesSelectDialog || !EnsureCompiled()) return {};
    seriesSelection.mode = kOutputModeSelection;
    if (dialogs.RunSeriesSelectDialog(*this, seriesSelection) != 1 || ErrorPending()) return {};
    const ModOutputRequest& request = seriesSelection;
    const std::vector<ModSeries*> chosen = request.SelectVariables(*this);
    if (ErrorPending()) return {};
    std::string names;
    std::string last;
    auto add = [&](const ModSeries& variable, int slot) {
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
        if (statistic == 0 || statistic == 5) {
            if (request.active) add(*variable, kSlotActive);
            if (request.alternate) add(*variable, kSlotAlternate);
        }
        if (statistic == 0) continue;
        for (int g = 0; g < 3; ++g) {
            if (!groups[g]) continue;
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
    if (ErrorPending() || TrimmedBlanks(names).empty()) return;
    ExecuteCommandLine(vstring((std::string(command) + names).c_str()), false);
}

}  // namespace

void Model::StoreSeries() { RunOnSelectedSeries("STORE ", SelectSeriesNames(true)); }

void Model::FetchSeries() { RunOnSelectedSeries("FETCH(?) ", SelectSeriesNames(false)); }

void Model::DeleteSeries() { RunOnSelectedSeries("D ", SelectSeriesNames(true)); }

void Model::SelectSeriesInWorkfile() {
    const std::string names = SelectSeriesNames(true);
    if (TrimmedBlanks(names).empty()) {
        ShowError();
        return;
    }
    const ModelDialogAccess& dialogs = GetModelDialogAccess();
    if (dialogs.SelectInWorkfileWindow) dialogs.SelectInWorkfileWindow(names);
}
