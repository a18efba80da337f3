// TModSerWindow, the pane of a model's variables view: the variables the
// model's display settings choose (name filter or dependency on one
// variable, up to three sort keys), a header of the filter and counts, and
// the commands on the selected variables; with the "Display Control" and
// "Dependency Tree" dialogs that change the settings.
#pragma once

#include <string>
#include <vector>

#include "ui/lists/object_list_pane.h"

class Model;
class ModSeries;

// "Display Control" (Mod_SortOrder) and "Dependency Tree" (MOD_SER_DEP).
constexpr int kSortFirstCombo = 2281;
constexpr int kSortSecondCombo = 2282;
constexpr int kSortThirdCombo = 2283;
constexpr int kSortFilterEdit = 2889;
constexpr int kDependsReferenceCombo = 2285;
constexpr int kDependsAllButton = 2286;
constexpr int kDependsDownButton = 2287;
constexpr int kDependsUpButton = 2288;

// The commands of the context menu, by index (command number - 1210).
enum ModSerCommand {
    kModSerDependencies = 0,
    kModSerSort = 1,
    kModSerProperties = 2,
    kModSerMakeGroup = 3,
    kModSerMakeGraph = 4,
    kModSerOpenSeries = 5,
    kModSerOpenLink = 8,
    kModSerStore = 9,
    kModSerDelete = 10,
    kModSerFetch = 11,
};

// The sort dialog on the model's settings: on OK the sort word and the
// filter (without blanks and control characters, "*" when empty) are
// stored; 1 on OK.
int RunModelSortDialog(Model& model);
// The dependency dialog from the reference variable (null: the model's
// reference, else its first variable); anything but OK puts the mode and
// reference back. 1 on OK, 0 otherwise or without variables.
int RunModelDependencyDialog(Model& model, ModSeries* reference);

class TModSerWindow : public TListSubWindow {
public:
    TModSerWindow(TBaseWindow* owner, Model* model, viewObject* view, const DeviceMetrics& metrics = ScreenMetrics());

    // The menu command of the index on the selected variables; errors are
    // shown at the end.
    void OnCommand(int index);
    std::vector<ModSeries*> SelectedVariables();
    // The header's lines: the filter and the counts.
    std::string HeaderFilter() const;
    std::string HeaderCounts() const;
    // Copy selects the chosen series in the workfile's window; paste adds
    // links at the end of the model's entries (PasteModelLinks).
    void Copy() override;
    void Paste() override;

protected:
    void RefreshItems() override;
    void DrawHeader(Canvas& canvas) override;
    void OpenItem(int index) override;

private:
    void OpenLink();
    Model* model_;
    std::vector<ModSeries*> shown_;
};

// Registers the dialogs' templates.
void RegisterModelVariablesPaneWithTheKit();
