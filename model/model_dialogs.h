// The records of the model's dialogs and the hook through which the window
// kit runs them.
#pragma once

#include <string>

// The merge dialog's choice of source and its name or path.
constexpr int kMergeFromObject = 0;
constexpr int kMergeFromTextFile = 5;
struct ModelMergeRecord {
    // kMergeFromObject, kMergeFromTextFile, or one of the database files
    // the dialog lists but does not offer (1 to 4).
    int source = kMergeFromObject;
    std::string name;  // at most 128 characters
};

class Model;
class ModNode;
class ModSeries;
class nobject;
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

// The add-factor dialogs' records, one flag per radio button or check box.
// "Add Factor Assignment" of every equation.
struct AddAssignRecord {
    int allEquations = 0;
    int stochasticOnly = 1;
    int none = 0;
    int interceptShift = 1;
    int variableShift = 0;
    int keepTypes = 1;
    int createSeries = 1;
};
// "Set Add Factors": the value and which factors of the active scenario.
struct AddSetRecord {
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
// "Add Factor Overrides" of the active scenario.
struct AddOverrideRecord {
    int overrideNone = 1;
    int overrideAll = 0;
    int createSeries = 1;
};
// "Solve Control Variable": the search's names and sample.
struct LeverSearchRecord {
    std::string target;      // at most 23 characters
    std::string trajectory;  // at most 23 characters
    std::string control;     // at most 23 characters
    std::string sampleText;  // at most 255 characters
};
// "Add Factor Initialization" of one equation's add factor.
struct AddInitRecord {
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

// RunMergeDialog: 1 on OK with the record edited, 0 on Cancel (the record
// unchanged). RunSeriesSelectDialog: the "Select Series" dialog on a
// request of the selection mode (types, variables, class, statistic) with
// the model's scenarios; 1 on OK with the request edited, 0 on Cancel.
struct ModelDialogAccess {
    int (*RunMergeDialog)(ModelMergeRecord& record) = nullptr;
    int (*RunSeriesSelectDialog)(const Model& model, ModOutputRequest& request) = nullptr;
    // The "Model Solution" sheet (solve true) on the page record and the
    // model's scenarios, which its pages may edit (the caller restores them
    // on Cancel), or the "Scenario Specification" sheet (solve false; mode
    // 0 with the scenario list first, 1 the active scenario's pages, 2 the
    // alternate's). 1 on OK, 0 on Cancel.
    int (*RunSolveSheet)(Model& model, SolvePageData& data, int mode, bool solve) = nullptr;
    // The edits of the model's source pane, when it has one: taken into the
    // model and compiled, or with ask (and a compiled model, no program
    // running) first the question whether to; No drops them. 0 when the
    // user cancels, else 1.
    int (*CommitSourceEdits)(Model& model, bool ask) = nullptr;
    // Shows the view of the code in the model's open window (nothing
    // without one).
    void (*ShowViewInWindow)(Model& model, int viewCode) = nullptr;
    // Opens the window of an object the model made (an untitled group or
    // graph, or a series of the page).
    void (*OpenObjectWindow)(nobject* object) = nullptr;
    // Clears the selection of the current workfile's window, selects the
    // page objects of the blank-separated names and redraws the window.
    void (*SelectInWorkfileWindow)(const std::string& names) = nullptr;
    // The "Properties" sheet of an exogenous variable (its override in the
    // active scenario, its standard error); changes reach the model at
    // once. 1 on OK, 0 on Cancel (the caller puts its state back).
    int (*RunExogenousSheet)(Model& model, ModSeries& variable) = nullptr;
    // The equation's "Properties" sheet over the shared state; 1 on OK, 0
    // on Cancel (the model puts its saved state back).
    int (*RunEquationSheet)(ModEqSheetState& state) = nullptr;
    // The line dialog ("Mod_SpecEdit" to edit an entry, "Mod_SpecInsert"
    // to insert lines) on the text; 1 on OK with the text edited.
    int (*RunLineEditDialog)(const char* templateName, std::string& text) = nullptr;
    // The add-factor dialogs on their records; 1 on OK with the record
    // edited, 0 on Cancel.
    int (*RunAddAssignDialog)(AddAssignRecord& record) = nullptr;
    int (*RunAddSetDialog)(AddSetRecord& record) = nullptr;
    int (*RunAddOverrideDialog)(AddOverrideRecord& record) = nullptr;
    int (*RunAddInitDialog)(AddInitRecord& record) = nullptr;
    int (*RunLeverSearchDialog)(LeverSearchRecord& record) = nullptr;
    // The output dialog of the template ("Mod_MakeGroup", "Mod_MakeGraph",
    // "Mod_MakeOpen") on a request; 1 on OK with the request edited.
    int (*RunOutputDialog)(const Model& model, ModOutputRequest& request, const char* templateName) = nullptr;
};
void RegisterModelDialogAccess(const ModelDialogAccess& access);
const ModelDialogAccess& GetModelDialogAccess();
