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
    kModSerControl = 6,
    kModSerCopy = 7,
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
    // Items 1210 ... 1221 of the context menu ("ModelVariableView-RButton-85")
    // reach the pane as display options 0 ... 11.
    void SetDisplayOption(int option) override { OnCommand(option); }
    // The header's buttons: "Filter/Sort" over the upper half of the strip,
    // "Dependencies" over the lower, both from the left edge to 11 pixels
    // past the width of "Dependencies" in the list font; the header's text
    // begins 9 pixels right of them. HeaderButtonAt gives the button's
    // command at a point, 0 elsewhere.
    int ButtonsRight() const;
    int HeaderButtonAt(int x, int y) const;
    // A click on a button runs its dialog; a right click off the lines runs
    // the sort dialog, on a line selects it (alone, unless it was selected)
    // and opens the context menu; a double click off the lines runs the
    // sort dialog.
    void ButtonDown(int x, int y, unsigned modifiers) override;
    void RightButtonDown(int x, int y, unsigned modifiers) override;
    void DoubleClick(int x, int y, unsigned modifiers) override;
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

// The header strip's push buttons, and the commands they give.
constexpr int kModSerFilterSortButton = 2280;
constexpr int kModSerDependenciesButton = 2284;
