// The "Graph Options" sheet: the edit state its pages share, the page base with edit, undo, apply and apply-to-all, and the sheet's construction for a graph at a request code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/graph/style_combos.h"
#include "ui/kit/property_sheet.h"

class Graph;
class ElementDisplayList;
class GrAttributes;
struct ExportDefaults;
struct GraphFont;
struct GraphSnapshot;

// Ids of the standard controls: the apply-to-all box is 600 + page index,
// "Undo Edits" 620 + page index; the "Font" button; the series caption.
inline constexpr int kApplyAllBoxBase = 600;
inline constexpr int kUndoEditsBase = 620;
inline constexpr int kFontButton = 158;
inline constexpr int kSeriesCaption = 443;

// The state the pages of the one open sheet share; built afresh for each
// sheet and reset when it closes.
struct GraphEditState {
    uint16_t editedGroups = 0;     // groups with edits "Undo Edits" can take back
    uint32_t applyAllGroups = 0;   // groups Apply copies into every member
    bool pendingLineShadeToExisting = false;
    bool pendingTextToExisting = false;
    std::string pendingTemplateGraph;
    bool suppressEditMarks = false;
    uint32_t savedBackgroundColor = 0;
    // The creation page rebuilt the view graph (Cancel rebuilds it again).
    bool viewRebuilt = false;
    bool sheetOpen = false;
};
GraphEditState& GraphOptionsEditState();

class GraphPropertySheet : public TPropertySheet {
public:
    GraphPropertySheet(TBaseWindow* owner, GrAttributes* live) : TPropertySheet(owner, "Graph Options"), liveAttributes(live) {}
    // For a multiple graph: every page's pending apply-to-all state (0 or 1).
    void SetPendingApplyAll(int state);

    GrAttributes* liveAttributes;
    Graph* graph = nullptr;
    int editedSinceTemplate = 0;
    // The export defaults the Exporting page edits, loaded from the settings
    // for this sheet; the global defaults sheet stores them back on OK.
    ExportDefaults* exportDefaults = nullptr;
};

// The base of the sheet's pages. Handlers write the live attribute set
// (the graph's own) and then call MarkEdited; the snapshot holds the sets
// as the sheet found them.
class GrOptPage : public TPropertyPage, public StyleComboOwner {
public:
    // `ownerWindow` null stands for the command window.
    GrOptPage(GraphPropertySheet* sheet, const char* templateName, TBaseWindow* ownerWindow, Graph* graph,
              const GraphSnapshot* snapshot, uint32_t group);
    ~GrOptPage() override;

    // The rows of the page's list: the first layer's elements of a single
    // graph with layers, else the element count (largest over members).
    virtual int GetRowCount();
    // The apply-to-all box shows only for a multiple graph that is not a
    // view graph; "Undo Edits" is enabled while the page's group has edits.
    virtual void UpdatePageState();
    virtual void UndoEdits();
    // Fills the page's controls from the live attributes.
    virtual void LoadControls() {}

    void MarkEdited() override;
    void ApplyAllClicked();
    // The font dialog on the page's font record and colour; 1 when changed.
    int OnFontButton();

    int OnInitDialog() override;
    bool OnSetActive() override;
    bool OnApply() override;
    void OnPageOK() override { OnApply(); }
    bool OnCommand(int id) override;
    void OnControlChanged(const DialogControl& control) override;

    // StyleComboOwner.
    TDialog& OwnerDialog() override { return *this; }
    void InvalidateOwner() override;

    int PageIndex() const;
    int ApplyAllBoxId() const { return kApplyAllBoxBase + PageIndex(); }
    int UndoButtonId() const { return kUndoEditsBase + PageIndex(); }
    LAttrCombo* Combo(int controlId) const;
    // The item pictures of the page's style combos.
    platform::DeviceContext* ItemPicture(int controlId, int item) const override;
    // Selects item `index` (-1 none) of a combo or list and shows its text.
    void ShowChoice(int controlId, int index);

    TBaseWindow* ownerWindow;
    Graph* graph;
    GraphFont* fontRecord = nullptr;
    uint32_t* fontColor = nullptr;
    GraphPropertySheet* sheet;
    GrAttributes* live;
    const GraphSnapshot* snapshot;
    uint32_t group;
    int pendingApplyAll = -1;

protected:
    // Handlers of the page's own controls (the combos and lists it added).
    virtual void OnPageControl(const DialogControl& /*control*/) {}
    // The combo is the page's; made in OnInitDialog after the controls exist.
    template <class Combo, class... Args>
    Combo* AddCombo(Args&&... args) {
        auto combo = std::make_unique<Combo>(std::forward<Args>(args)...);
        Combo* raw = combo.get();
        combos_.push_back(std::move(combo));
        return raw;
    }
    void RedrawCombos();

private:
    std::vector<std::unique_ptr<LAttrCombo>> combos_;
};

// The base of the pages that edit one data element at a time.
class GrOptSerSelectPage : public GrOptPage {
public:
    GrOptSerSelectPage(GraphPropertySheet* sheet, const char* templateName, TBaseWindow* ownerWindow, Graph* graph,
                       const GraphSnapshot* snapshot, uint32_t group, int row);
    // The caption of control 443 for element `elementIndex`.
    void ShowSeriesName(int elementIndex);
    ~GrOptSerSelectPage() override;
    // The element record of the selected row (created when missing).
    void SelectRow(int row);
    void InvalidateOwner() override;
    // The row pictures of the page's list, then those of its combos.
    platform::DeviceContext* ItemPicture(int controlId, int item) const override;

    int selectedRow = 0;
    struct GraphElementStyle* selectedElement = nullptr;

protected:
    // The page's list of rows (control `listId`), one empty item per row.
    template <class List, class... Args>
    List* SetRowList(int listId, Args&&... args) {
        auto list = std::make_unique<List>(this, listId, &selectedRow, live, std::forward<Args>(args)...);
        List* raw = list.get();
        TakeRowList(listId, std::move(list));
        return raw;
    }
    // The list's selection, the series caption and the row pictures.
    void LoadRowList();
    // A row picked in the list: the page follows it; false for another control.
    bool PickedRow(const DialogControl& control);

private:
    void TakeRowList(int listId, std::unique_ptr<ElementDisplayList> list);
    std::unique_ptr<ElementDisplayList> rowList_;
    int rowListId_ = 0;
};

// The caption of the series list: "#", row + 1, two blanks and the name
// (or "Series " and the element index + 1), cut to 18 characters and " .."
// beyond 20; "None in this Graph" without rows.
std::string SeriesCaption(int row, int rowCount, const std::string& name, int elementIndex);

// What Graph::ShowOptionsDialog builds for a graph: the request code after
// the box-plot rule, the pages' templates in order, the start page, and
// whether the sheet has an Apply button.
struct GraphSheetPlan {
    int requestCode = -1;
    bool viewGraph = false;
    bool boxPlot = false;
    bool member = false;
    int startPage = 0;
    bool applyButton = true;
    // The axis the Axis/Scale page edits first (0 left ... 3 top).
    int axis = 0;
    std::vector<std::string> templates;
    std::vector<uint32_t> groups;
};
GraphSheetPlan PlanGraphOptionsSheet(Graph* graph, TBaseWindow* owner, int requestCode);
// The start page that the graph's type gives (the type rule).
int StartPageOfType(uint32_t type, uint32_t flags);

// Builds the sheet over the graph, runs it and keeps or restores what its
// pages did; kIdOk or kIdCancel. A sheet already open refuses a second one
// with error 9897 (and kIdCancel).
int ShowGraphOptionsDialog(Graph* graph, TBaseWindow* owner, int requestCode);

// Registers the sort dialog's template and the graph library's options-dialog
// hook (the pages' templates are the files under templates/).
void RegisterGraphOptionsSheet();
