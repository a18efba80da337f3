// The records of the model's dialogs and property sheets, which the model
// runs through the dialog host. Without the window kit none is shown and
// what asks goes on as in a program. Each record's dialog writes it back on
// OK and leaves it on Cancel.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

// The merge dialog's choice of source and its name or path.
constexpr int kMergeFromObject = 0;
constexpr int kMergeFromTextFile = 5;
// "Mod_Merge".
struct ModelMergeRecord : DialogRecord {
    // kMergeFromObject, kMergeFromTextFile, or one of the database files
    // the dialog lists but does not offer (1 to 4).
    int source = kMergeFromObject;
    std::string name;  // at most 128 characters
};

class Model;
class ModNode;
class ModSeries;
struct ModEquation;
struct ModOutputRequest;

// The state the three pages of an equation's "Properties" sheet share: the
// entry whose equations it browses (none when opened for a variable), the
// equation shown and its place, and what was changed.
struct ModEqSheetState {
    Model* model = nullptr;
    ModNode* entry = nullptr;
    ModEquation* current = nullptr;
    int position = 0;
    int startPage = 0;  // 0 "Equation", 1 "Endogenous", 2 "Add Factors"
    int changed = 0;
    int equationChanged = 0;
    int addFactorChanged = 0;
};
struct SolvePageData;

// "MOD_SER_SELECT", the "Select Series" dialog over a request of the
// selection mode (types, variables, class, statistic) with the model's
// scenarios.
struct SeriesSelectRecord : DialogRecord {
    const Model* model = nullptr;
    ModOutputRequest* request = nullptr;
};

// The output dialog ("Mod_MakeGroup", "Mod_MakeGraph", "Mod_MakeOpen") over
// a request.
struct OutputDialogRecord : DialogRecord {
    const Model* model = nullptr;
    ModOutputRequest* request = nullptr;
};

// The "Model Solution" sheet on the page record and the model's scenarios,
// which its pages may edit (the caller restores them on Cancel), or the
// "Scenario Specification" sheet on the scenarios (mode 0 with the
// scenario list first, 1 the active scenario's pages, 2 the alternate's).
struct SolveSheetRecord : DialogRecord {
    Model* model = nullptr;
    SolvePageData* data = nullptr;
    int mode = 0;
};

// The "Properties" sheet of an exogenous variable (its override in the
// active scenario, its standard error); changes reach the model at once
// and Cancel leaves the caller to put its state back.
struct ExogenousSheetRecord : DialogRecord {
    Model* model = nullptr;
    ModSeries* variable = nullptr;
};

// The equation's "Properties" sheet over the state its pages share; Cancel
// leaves the model to put its saved state back.
struct EquationSheetRecord : DialogRecord {
    ModEqSheetState* state = nullptr;
};

// The line dialog ("Mod_SpecEdit" to edit an entry, "Mod_SpecInsert" to
// insert lines) on the text.
struct LineEditRecord : DialogRecord {
    std::string text;
};

// The add-factor dialogs' records, one flag per radio button or check box.
// "Add Factor Assignment" of every equation ("MOD_GLOBALAFASSIGN").
struct AddAssignRecord : DialogRecord {
    int allEquations = 0;
    int stochasticOnly = 1;
    int none = 0;
    int interceptShift = 1;
    int variableShift = 0;
    int keepTypes = 1;
    int createSeries = 1;
};
// "Set Add Factors" ("MOD_GLOBALAFSET"): the value and which factors of
// the active scenario.
struct AddSetRecord : DialogRecord {
    int zero = 1;
    int noResidualActuals = 0;
    int noResidualActives = 0;
    int equalBaseline = 0;
    int allActive = 1;
    int activeOverrides = 0;
    int allBaseline = 0;
    std::string sampleText = "@ALL";  // at most 511 characters
    int noOverrides = 1;
    std::string scenario;
};
// "Add Factor Overrides" of the active scenario ("MOD_GLOBALAFOVERRIDE").
struct AddOverrideRecord : DialogRecord {
    int overrideNone = 1;
    int overrideAll = 0;
    int createSeries = 1;
};
// "Solve Control Variable" ("Mod_LeverSearch"): the search's names and
// sample.
struct LeverSearchRecord : DialogRecord {
    std::string target;      // at most 23 characters
    std::string trajectory;  // at most 23 characters
    std::string control;     // at most 23 characters
    std::string sampleText;  // at most 255 characters
};
// "Add Factor Initialization" of one equation's add factor
// ("Mod_FactorInit").
struct AddInitRecord : DialogRecord {
    int zero = 1;
    int baseline = 0;
    int noResidualActuals = 0;
    int noResidualActives = 0;
    int target = 0;
    std::string targetVariable;  // at most 23 characters
    std::string trajectory;      // at most 23 characters
    std::string sampleText;      // at most 255 characters
    std::string factorName;
    int baselineAllowed = 0;
};
