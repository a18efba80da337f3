// ModOutputRequest: which of a model's variables and which of their series
// (actuals, active and alternate scenario, deviations, percent deviations,
// deterministic or stochastic statistics) an output operation collects, as
// read from the options of MAKEGROUP.
#pragma once

#include <string>
#include <vector>

class Model;
class ModSeries;
struct OptionList;

// What an output request is for: a group or table (and opening series), a
// graph, or the series that store, fetch and delete take.
constexpr int kOutputModeTable = 0;
constexpr int kOutputModeGraph = 1;
constexpr int kOutputModeSelection = 2;

struct ModOutputRequest {
    int mode = kOutputModeTable;
    int actuals = 0;
    int active = 1;
    int alternate = 0;
    int deviations = 0;
    int percentDeviations = 0;
    int allVariables = 1;
    int groupBySeriesType = 0;
    int groupByVariable = 1;
    int eachInOwnGraph = 0;
    // 0 all, 1 endogenous, 2 tracked endogenous, 3 exogenous, 4 add
    // factors, 5 exogenous and add factors, 6 overridden exogenous and add
    // factors.
    int variableClass = 0;
    // 0 deterministic, 1 mean, 2 mean and s.d., 3 mean and bounds, 4 all
    // stochastic; in the selection mode also 5, deterministic and all
    // stochastic.
    int statistic = 0;
    int activePosition = 0;
    int alternatePosition = 0;
    // 0 one block, 1 blocks by variable, 2 blocks by series type.
    int labelMode = 0;
    int typeCount = 0;
    // 0 level, 1 difference, 2 one-year difference, 3 % change, 4 annual
    // rate, 5 one-year % change (kept for the group's report).
    int transform = 0;
    std::string names;
    // The graph's sample text (the page's sample when empty); only the
    // graph dialog edits it.
    std::string sample;
    std::string objectName;

    // "object-name [@ALL | @ENDOG | @EXOG | @ADDFACTOR | names]" with the
    // options A, C, D, N, R, G=S|U|V, S=D|M|S|B and T=.
    void ParseCommand(const Model& model, const std::string& argument, const OptionList& options);
    // Drops what would repeat or cannot be had: percent deviations of a
    // statistic, actuals beside an Actuals scenario, deviations of a
    // scenario from itself; no type at all is the active one; sets the
    // type count and the label mode.
    void Normalise(bool graph);
    // The chosen variables in the model's order, filtered by the class
    // (never unclassified ones); error 6 for a listed name that is no
    // variable of the model.
    std::vector<ModSeries*> SelectVariables(const Model& model) const;
};
