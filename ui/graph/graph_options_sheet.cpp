// The graph options sheet: building it for a graph at a request code, the page base's edit, undo and apply rules, and the restore on Cancel.
#include "ui/graph/graph_options_sheet.h"

#include <algorithm>
#include <optional>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/graph.h"
#include "graph/pane/graph_pane.h"
#include "graph/graph_templates.h"
#include "graph/pane/pane_edit_access.h"
#include "ui/kit/base_window.h"
#include "ui/kit/dialog_runners.h"
#include "ui/graph/element_display_lists.h"
#include "ui/graph/graph_element_dialogs.h"
#include "ui/graph/graph_font_dialog.h"
#include "ui/graph/global_option_pages.h"
#include "ui/graph/graph_sort_dialog.h"
#include "ui/graph/graph_option_pages.h"
#include "ui/graph/graph_sheet_support.h"
#include "ui/views/table_view_dialogs.h"

namespace {

// The sheet's code carries this bit of attributeFlags from an edited member to its root graph, and
// keeps a multiple graph's own value when the first member's attributes are copied over it.
constexpr uint32_t kAutoReduceBit = 0x4;

// Tested on the same set before SetAutoReduce is called: while this bit is set, the auto-reduce
// bit of that set is not replaced.
bool FrameSizeLocked(const GrAttributes& set) { return (set.userSetMask[0] & 0x02) != 0; }

// Leaves the other flags as they are: 0x0001 switched on gives 0x0005, and 0x0005 switched off
// gives 0x0001.
void SetAutoReduce(GrAttributes& set, bool on) {
    set.attributeFlags = static_cast<uint16_t>(on ? set.attributeFlags | kAutoReduceBit : set.attributeFlags & ~kAutoReduceBit);
}

// Marks the sheet open for its life and leaves the edit state clean on
// every road out.
class OpenSheetScope {
public:
    // Wipes the whole shared state, so it may be built only once sheetOpen has been found false;
    // built over a running sheet it would drop that sheet's edits and pending work.
    explicit OpenSheetScope(GraphEditState& state) : state_(state) {
        state_ = GraphEditState{};
        state_.sheetOpen = true;
    }
    // Also clears sheetOpen, which lets the next sheet open. ShowGraphOptionsDialog declares the
    // scope ahead of the snapshots and the sheet, so on an early exit those are destroyed first
    // and the pages still find their state.
    ~OpenSheetScope() { state_ = GraphEditState{}; }
    OpenSheetScope(const OpenSheetScope&) = delete;
    OpenSheetScope& operator=(const OpenSheetScope&) = delete;

private:
    GraphEditState& state_;
};

// The window of the graph's outermost graph: the only owner over which the
// sheet has an Apply button.
bool OwnsGraphWindow(TBaseWindow* owner, Graph* graph) {
    if (!owner) return false;
    // The comparison is with the root even when the sheet is for a member graph, so a window on
    // the whole multiple graph also counts for its members.
    Graph* root = graph->GetRootGraph();
    nobject* object = static_cast<nobject*>(root ? root : graph);
    return owner->GetObject() == object || owner->GetShownObject() == object;
}

// Step 2 for a multiple graph: its set shows its first member's attributes,
// with the member's basic type under its own multiple-graph bits.
void ShowFirstMember(Graph* multiple) {
    std::vector<Graph*> members = MemberGraphs(multiple);
    if (members.empty()) return;
    GrAttributes& own = *multiple->GetAttributes();
    const GrAttributes& first = *members.front()->GetAttributes();
    // Both bits are read before CopyGroups writes into the same set; read afterwards, they could
    // be the first member's values.
    const bool keptAutoReduce = (own.attributeFlags & kAutoReduceBit) != 0;
    const bool sharedLegend = (own.legendFlags & 0x02) != 0;
    // The masks differ in bit 0x200000, which is left out when the legend is shared. Both leave
    // out 0x20, the group that PropagateAttributes strips as well, and both include 0x100, so the
    // box-plot colours and bytes come along.
    CopyGroups(own, first, sharedLegend ? 0x800FDDFu : 0x820FDDFu);
    if (!FrameSizeLocked(own)) SetAutoReduce(own, keptAutoReduce);
    // The two masks split the 32 bits without overlap. An own type of 0x01002310 and a member type
    // of 0x20000041 give 0x01002300 | 0x20000041 = 0x21002341.
    const uint32_t type = (own.Pair(0).type & 0x0F00FF00u) | (first.Pair(0).type & 0xF0FF00FFu);
    // The low four bits come from the member and the rest stays the multiple graph's, with 0x10
    // forced on: own 0x25 and member 0x3 give 0x33.
    const uint32_t flags = (own.Pair(0).flags & ~0xFu) | (first.Pair(0).flags & 0xFu) | 0x10u;
    own.SetType(type, flags, 0);
}

}  // namespace

GraphEditState& GraphOptionsEditState() {
    // One instance serves the whole process, made at the first call. Pages take it from here
    // instead of holding a copy, which is why two sheets cannot be open at once.
    static GraphEditState state;
    return state;
}

void GraphPropertySheet::SetPendingApplyAll(int state) {
    if (!graph || !graph->IsMultiple()) return;
    // The value waits in each page until its next OnSetActive, which moves it into the
    // apply-to-all box and sets it back to -1.
    for (int n = 0; n < PageCount(); ++n)
        if (auto* page = dynamic_cast<GrOptPage*>(Page(n))) page->pendingApplyAll = state ? 1 : 0;
}

// --- the page base ----------------------------------------------------------------------

GrOptPage::GrOptPage(GraphPropertySheet* sheet_, const char* templateName, TBaseWindow* ownerWindow_, Graph* graph_,
                     const GraphSnapshot* snapshot_, uint32_t group_)
    : TPropertyPage(sheet_, templateName), ownerWindow(ownerWindow_), graph(graph_), sheet(sheet_),
      live(sheet_->liveAttributes), snapshot(snapshot_), group(group_) {
    // Building a page withdraws its group's marks from the shared state. For the template page
    // CopyMaskOfGroup widens the group to all attribute groups, so that page clears the marks of
    // the others too.
    sheet->editedSinceTemplate = 0;
    GraphEditState& state = GraphOptionsEditState();
    const uint32_t mask = CopyMaskOfGroup(group);
    state.editedGroups = static_cast<uint16_t>(state.editedGroups & ~mask);
    state.applyAllGroups &= ~mask;
}

GrOptPage::~GrOptPage() = default;

int GrOptPage::PageIndex() const { return PageIndexOfGroup(group); }

LAttrCombo* GrOptPage::Combo(int controlId) const {
    for (const auto& combo : combos_)
        if (combo->ControlId() == controlId) return combo.get();
    // Null is an ordinary answer here: ItemPicture and OnControlChanged ask about controls that
    // may not be style combos.
    return nullptr;
}

platform::DeviceContext* GrOptPage::ItemPicture(int controlId, int item) const {
    const LAttrCombo* combo = Combo(controlId);
    return combo ? combo->Picture(item) : nullptr;
}

void GrOptPage::ShowChoice(int controlId, int index) {
    if (!HasControl(controlId)) return;
    const std::vector<std::string>& items = Control(controlId).items;
    // An index past the end selects nothing and blanks the text: with three items, index 3 becomes
    // -1.
    if (index >= static_cast<int>(items.size())) index = -1;
    SetControlValue(controlId, index);
    SetControlText(controlId, index >= 0 ? items[static_cast<size_t>(index)] : std::string());
}

void GrOptPage::RedrawCombos() {
    for (const auto& combo : combos_) combo->Redraw();
}

void GrOptPage::InvalidateOwner() { RedrawCombos(); }

int GrOptPage::GetRowCount() {
    if (!graph) return 0;
    if (!graph->IsMultiple() && graph->LayerCount() > 0) return graph->GetLayer(0)->SeriesCount();
    return ElementCountOf(graph);
}

void GrOptPage::UpdatePageState() {
    const bool multiple = graph && graph->IsMultiple() && !IsViewGraph(graph);
    if (HasControl(ApplyAllBoxId())) ShowControl(ApplyAllBoxId(), multiple ? kShowNormal : kShowHide);
    // editedGroups holds just the low 16 bits of the group masks, so the page's group is cut to
    // the same width before the test.
    if (HasControl(UndoButtonId()))
        EnableControl(UndoButtonId(), (GraphOptionsEditState().editedGroups & (group & 0xFFFF)) != 0);
}

void GrOptPage::MarkEdited() {
    GraphEditState& state = GraphOptionsEditState();
    const uint32_t mask = CopyMaskOfGroup(group);
    // Marked for a single graph too, where it has no effect, since PropagateAttributes returns at
    // once unless the graph is multiple.
    state.applyAllGroups |= mask;
    state.editedGroups = static_cast<uint16_t>(state.editedGroups | (mask & 0xFFFF));
    // An edit ticks the box by itself, so it goes to every member unless the user then clears the
    // box.
    if (HasControl(ApplyAllBoxId())) SetControlValue(ApplyAllBoxId(), 1);
    // The handler has already written the live set, so the graph is laid out again straight away,
    // before any Apply. That is why Cancel has to restore the sets.
    if (graph) graph->Relayout();
    UpdatePageState();
    SetModified(true);
    if (group != kTemplateGroup) sheet->editedSinceTemplate = 1;
}

void GrOptPage::ApplyAllClicked() {
    GraphEditState& state = GraphOptionsEditState();
    const uint32_t mask = CopyMaskOfGroup(group);
    // A page without the box counts as off.
    const bool on = HasControl(ApplyAllBoxId()) && Control(ApplyAllBoxId()).value != 0;
    // UndoEdits sets suppressEditMarks around its call, so that taking edits back is not itself
    // recorded as an edit.
    if (!state.suppressEditMarks) {
        state.editedGroups = static_cast<uint16_t>(state.editedGroups | (mask & 0xFFFF));
        state.applyAllGroups |= mask;
        UpdatePageState();
    }
    SetModified(true);
    // Switching the box off also takes back values that an earlier Apply copied into the members.
    // The pairing is by position, so it relies on MemberGraphs giving the members in the order
    // they had when the snapshot was taken.
    if (!on && graph && graph->IsMultiple() && snapshot) {
        // Every member gets back its own values of this page.
        const std::vector<Graph*> members = MemberGraphs(graph);
        for (size_t n = 0; n < members.size(); ++n)
            if (const GrAttributes* own = snapshot->Member(n)) CopyGroups(*members[n]->GetAttributes(), *own, mask);
    }
    // The box has the last word on applyAllGroups, whatever the edit marking above has set.
    if (on) state.applyAllGroups |= mask;
    else state.applyAllGroups &= ~mask;
}

void GrOptPage::UndoEdits() {
    GraphEditState& state = GraphOptionsEditState();
    const uint32_t mask = CopyMaskOfGroup(group);
    if (snapshot) {
        // The sheet's snapshot was taken after ShowFirstMember, so a multiple graph returns to its
        // first member's look, while the members below return to their own values.
        CopyGroups(*live, *snapshot->set, mask);
        const std::vector<Graph*> members = MemberGraphs(graph);
        for (size_t n = 0; n < members.size(); ++n)
            if (const GrAttributes* own = snapshot->Member(n)) CopyGroups(*members[n]->GetAttributes(), *own, mask);
    }
    // These three requests wait for Apply and are not in any attribute set, so restoring the sets
    // would leave them to run.
    if (mask & 0x800) {
        state.pendingLineShadeToExisting = false;
        state.pendingTextToExisting = false;
        state.pendingTemplateGraph.clear();
    }
    // Goes through the whole multiple graph even when the page edits one member, because the
    // background is kept the same across all of them. It follows the group copies, which could
    // otherwise write over the saved colour.
    if (Graph* multiple = MultipleGraphOf(graph)) SetMultipleBackground(multiple, state.savedBackgroundColor);
    // The box is cleared first because ApplyAllClicked reads it to decide between marking the
    // group and restoring the members.
    if (HasControl(ApplyAllBoxId())) SetControlValue(ApplyAllBoxId(), 0);
    state.suppressEditMarks = true;
    ApplyAllClicked();
    state.suppressEditMarks = false;
    state.applyAllGroups |= group;
    SetModified(true);
    if (graph) graph->Relayout();
    LoadControls();
    RedrawCombos();
    // Cleared after the controls are reloaded, so a mark set along the way does not survive, and
    // before UpdatePageState, which then disables the undo button.
    state.editedGroups = static_cast<uint16_t>(state.editedGroups & ~(mask & 0xFFFF));
    UpdatePageState();
}

int GrOptPage::OnFontButton() {
    if (!fontRecord) return 0;
    // Without a graph the dialog works at a scale of 72.
    const int scale = graph ? graph->GetScale() : 72;
    // The dialog gets a copy of the colour, so leaving it without a change does not touch the
    // page's colour; a page with no colour of its own starts from 0.
    uint32_t colour = fontColor ? *fontColor : 0;
    if (!RunGraphFontDialog(fontRecord, scale, ownerWindow, &colour)) return 0;
    if (fontColor) *fontColor = colour;
    MarkEdited();
    return 1;
}

int GrOptPage::OnInitDialog() {
    // The base runs first, since LoadControls writes to controls that have to exist by then.
    const int result = TPropertyPage::OnInitDialog();
    LoadControls();
    RedrawCombos();
    if (HasControl(ApplyAllBoxId())) SetControlValue(ApplyAllBoxId(), 0);
    UpdatePageState();
    return result;
}

bool GrOptPage::OnSetActive() {
    UpdatePageState();
    // A pendingApplyAll of -1 means nothing is waiting. Pages of group 0x20 and the template page
    // ignore a waiting value, yet it is still dropped below.
    if ((pendingApplyAll == 0 || pendingApplyAll == 1) && group != 0x20 && group != kTemplateGroup &&
        HasControl(ApplyAllBoxId()))
        SetControlValue(ApplyAllBoxId(), pendingApplyAll);
    pendingApplyAll = -1;
    // The pages share one live set, so another page may have changed it since this one was last
    // shown.
    LoadControls();
    RedrawCombos();
    return TPropertyPage::OnSetActive();
}

bool GrOptPage::OnApply() {
    if (!graph) return true;
    // When the exchange fails, the page returns before anything is copied to members or any
    // pending request is run.
    if (!DoDataExchange(true)) return false;
    GraphEditState& state = GraphOptionsEditState();
    Graph* root = graph->GetRootGraph();
    // For a member graph the auto-reduce bit is carried up to the root as well, unless the root's
    // set is locked.
    if (root && root != graph && !FrameSizeLocked(*root->GetAttributes()))
        SetAutoReduce(*root->GetAttributes(), (live->attributeFlags & kAutoReduceBit) != 0);
    // Runs before the pending defaults and the template, so those act on members that already have
    // the applied attributes.
    PropagateAttributes(graph, state.applyAllGroups);
    graph->Relayout();
    if (state.pendingLineShadeToExisting) graph->ApplyDrawDefaults(nullptr);
    if (state.pendingTextToExisting) graph->ApplyTextDefaults(nullptr);
    if (!state.pendingTemplateGraph.empty()) {
        // The name is copied and the request cleared before the template is applied. OnPageOK also
        // ends in OnApply, so a later page finds nothing pending and does not apply it a second
        // time.
        const std::string name = state.pendingTemplateGraph;
        state.pendingTemplateGraph.clear();
        graph->ApplyTemplate(name, 1, 0, 0, 0);
    }
    state.pendingLineShadeToExisting = false;
    state.pendingTextToExisting = false;
    return true;
}

bool GrOptPage::OnCommand(int id) {
    // The id follows from the page's group, so HasControl is checked too: a group without a page
    // index gives 620 - 1 = 619, which need not exist on the page.
    if (id == UndoButtonId() && HasControl(id)) {
        UndoEdits();
        return true;
    }
    if (id == kFontButton && HasControl(id)) {
        OnFontButton();
        return true;
    }
    return TPropertyPage::OnCommand(id);
}

void GrOptPage::OnControlChanged(const DialogControl& control) {
    if (control.id == ApplyAllBoxId()) {
        ApplyAllClicked();
        return;
    }
    // For a control that is not a style combo, Combo returns null, the cast stays null and the
    // change goes on to OnPageControl.
    if (auto* colour = dynamic_cast<LColorCombo*>(Combo(control.id))) {
        // Picking the colour list's one item is pressing it.
        if (control.value >= 0) {
            // Dropping the selection before Press leaves the item unselected, so it can be picked
            // again. A change that reports -1 does nothing.
            SetControlValue(control.id, -1);
            colour->Press();
        }
        return;
    }
    OnPageControl(control);
}

// --- the series-selecting base ----------------------------------------------------------

GrOptSerSelectPage::GrOptSerSelectPage(GraphPropertySheet* sheet_, const char* templateName, TBaseWindow* ownerWindow_,
                                       Graph* graph_, const GraphSnapshot* snapshot_, uint32_t group_, int row)
    : GrOptPage(sheet_, templateName, ownerWindow_, graph_, snapshot_, group_), selectedRow(row) {
    // Safe to do here because the GrOptPage constructor has already set live, which SelectRow
    // reads.
    SelectRow(row);
}

GrOptSerSelectPage::~GrOptSerSelectPage() = default;

void GrOptSerSelectPage::TakeRowList(int listId, std::unique_ptr<ElementDisplayList> list) {
    rowList_ = std::move(list);
    rowListId_ = listId;
    // The items are empty strings because the rows are drawn as pictures by the list object; the
    // items only give the control its number of rows. A negative count is raised to 0 before it
    // becomes a size.
    SetControlItems(listId, std::vector<std::string>(static_cast<size_t>(std::max(0, GetRowCount()))));
}

void GrOptSerSelectPage::LoadRowList() {
    // The selected row may lie beyond the graph's rows, for example row 4 of a graph with three;
    // the list then shows no selection and the caption is blank.
    if (rowListId_) SetControlValue(rowListId_, selectedRow < GetRowCount() ? selectedRow : -1);
    ShowSeriesName(selectedRow);
    if (rowList_) rowList_->Redraw();
}

bool GrOptSerSelectPage::PickedRow(const DialogControl& control) {
    if (!rowListId_ || control.id != rowListId_) return false;
    // A change to -1 is still reported as handled, but the page stays on its current row.
    if (control.value >= 0) {
        SelectRow(control.value);
        // The row is selected first, as the controls are filled for the row that SelectRow has
        // made current.
        LoadControls();
        RedrawCombos();
    }
    return true;
}

platform::DeviceContext* GrOptSerSelectPage::ItemPicture(int controlId, int item) const {
    if (rowList_ && controlId == rowListId_) return rowList_->Picture(item);
    return GrOptPage::ItemPicture(controlId, item);
}

void GrOptSerSelectPage::InvalidateOwner() {
    GrOptPage::InvalidateOwner();
    if (rowList_) rowList_->Redraw();
}

void GrOptSerSelectPage::SelectRow(int row) {
    // A negative row is taken as row 0.
    selectedRow = row < 0 ? 0 : row;
    // The second argument is 1 here because the page needs a record to edit; ShowSeriesName passes
    // 0 and copes with a null result.
    selectedElement = live->GetElement(selectedRow, 1);
}

std::string SeriesCaption(int row, int rowCount, const std::string& name, int elementIndex) {
    // Tested before the row, so row 0 of an empty graph gives this text and not a blank.
    if (rowCount <= 0) return "None in this Graph";
    if (row >= rowCount) return std::string();
    // The index counts from 0 and the caption from 1: an unnamed element 2 is shown as "Series 3".
    const std::string shown = name.empty() ? "Series " + std::to_string(elementIndex + 1) : name;
    std::string caption = "#" + std::to_string(row + 1) + "  " + shown;
    // Row 0 named "Temperature readings" makes 24 characters and is cut to "#1  Temperature re
    // ..", which is 21 long. A caption of exactly 20 is left whole.
    if (caption.size() > 20) caption = caption.substr(0, 18) + " ..";
    return caption;
}

void GrOptSerSelectPage::ShowSeriesName(int elementIndex) {
    if (!HasControl(kSeriesCaption)) return;
    if (graph && !IsViewGraph(graph) && IsBoxPlotGraph(graph)) {
        SetControlText(kSeriesCaption, "");
        return;
    }
    const int rows = GetRowCount();
    const GraphElementStyle* element = live->GetElement(elementIndex, 0);
    // The number comes from selectedRow and the name from elementIndex; LoadRowList passes the
    // same value for both.
    SetControlText(kSeriesCaption, SeriesCaption(selectedRow, rows, element ? element->name : "", elementIndex));
}

// --- building and running the sheet -------------------------------------------------------

int StartPageOfType(uint32_t type, uint32_t flags) {
    if (flags & 0xF) return 0;
    // Drops the bits that play no part in the choice: 0x00012310 becomes 0x10 and starts on page
    // 4. The results count pages in the full list of PlanGraphOptionsSheet, where 2 is the scale,
    // 4 the lines and 5 the bars.
    const uint32_t masked = type & 0xF0F000FFu;
    switch (masked) {
    case 0x10: case 0x40: case 0x50: case 0x1: case 0x20000001: return 4;
    case 0x3: case 0x20: case 0x30: case 0x70: case 0x300000: case 0x10000001: return 5;
    case 0x500000: return 2;
    default: return 0;
    }
}

GraphSheetPlan PlanGraphOptionsSheet(Graph* graph, TBaseWindow* owner, int requestCode) {
    GraphSheetPlan plan;
    plan.requestCode = requestCode;
    plan.member = graph->GetParentGraph() != nullptr;
    plan.viewGraph = IsViewGraph(graph);
    plan.boxPlot = !plan.viewGraph && IsBoxPlotGraph(graph);
    // A multiple graph opens as its first member's type, which the sheet gives it.
    GraphTypePair pair = graph->GetAttributes()->Pair(0);
    // Works on a local copy of the type pair, merged as ShowFirstMember does it, so planning
    // leaves the graph unchanged. Of the flags, the low four bits are enough for StartPageOfType.
    if (graph->IsMultiple()) {
        const std::vector<Graph*> members = MemberGraphs(graph);
        if (!members.empty()) {
            const GraphTypePair& first = members.front()->GetAttributes()->Pair(0);
            pair.type = (pair.type & 0x0F00FF00u) | (first.type & 0xF0FF00FFu);
            pair.flags = (first.flags & 0xFu);
        }
    }
    switch (requestCode) {
    case 9: plan.startPage = 3; break;
    case 10: case 11: case 12: case 13: case 16:
        // A box plot's sheet is shorter, so the same page sits elsewhere: scale is page 1 there
        // and page 2 in the full list. Changing the order of the add calls below means changing
        // these numbers as well.
        plan.startPage = plan.boxPlot ? 1 : 2;
        // Codes 10 to 13 give axes 0 to 3, and 16 gives axis 2.
        plan.axis = requestCode == 16 ? 2 : requestCode - 10;
        break;
    case 15: plan.startPage = plan.boxPlot ? 4 : 8; break;
    default: plan.startPage = plan.viewGraph ? 0 : StartPageOfType(pair.type, pair.flags); break;
    }
    // Tests the caller's code, not plan.requestCode, which the box-plot rule may replace on the
    // next line.
    plan.applyButton = requestCode != 2 && OwnsGraphWindow(owner, graph);
    if (!plan.viewGraph && plan.boxPlot) plan.requestCode = 14;
    // Keeps the two lists in step: ShowGraphOptionsDialog reads templates[n] and groups[n] as one
    // page.
    auto add = [&plan](const char* name, uint32_t group) {
        plan.templates.push_back(name);
        plan.groups.push_back(group);
    };
    const bool multiple = graph->IsMultiple();
    const bool sharedLegend = (graph->GetAttributes()->legendFlags & 0x02) != 0;
    if (plan.requestCode == 2) {
        add("GR_OptionFrame", 0x1);
        add("GR_GlobalScale", 0x8);
        add("GR_OptionLegendMult", 0x10);
        add("GR_GlobalLines", 0x2);
        add("GR_OptionBars", 0x4);
        add("GR_OptionBoxplot", 0x100);
        add("GR_GlobalMetafile", 0x400);
        add("GR_GlobalSample1", 0x40);
        add("GR_GLOBALOBJECT", 0x800);
        add("GR_GlobalTemplate", 0x80);
    } else if (plan.requestCode == 14) {
        if (plan.member) {
            add("GR_OptionBoxplot", 0x100);
        } else {
            add("GR_OptionFrame", 0x1);
            add("GR_OptionScale", 0x8);
            add("GR_OptionBoxplot", 0x100);
            add("GR_OptionObject", 0x800);
            add("GR_OptionTemplate", 0x80);
        }
    } else if (plan.member) {
        add("GR_OptionLines", 0x2);
        add("GR_OptionBars", 0x4);
        add("GR_OptionBoxplot", 0x100);
    } else {
        add(plan.viewGraph ? "GR_INITGRAPH" : "GR_OptionType2", 0x20);
        add("GR_OptionFrame", 0x1);
        add("GR_OptionScale", 0x8);
        // A multiple graph gets the single-graph legend page only when its members share one
        // legend.
        add(!multiple || sharedLegend ? "GR_OptionLegend" : "GR_OptionLegendMult", 0x10);
        add("GR_OptionLines", 0x2);
        add("GR_OptionBars", 0x4);
        add("GR_OptionBoxplot", 0x100);
        add("GR_OptionObject", 0x800);
        add("GR_OptionTemplate", 0x80);
    }
    return plan;
}

int ShowGraphOptionsDialog(Graph* graph, TBaseWindow* owner, int requestCode) {
    GraphEditState& state = GraphOptionsEditState();
    if (!graph) return kIdCancel;
    if (state.sheetOpen) {
        // The edit state is the process's: a program run from a page may
        // not open a second sheet over the first.
        SetErrorWithChars(kErrorGraphOptionsOpen, "", "");
        return kIdCancel;
    }
    // Checked before the scope is opened, so an error already pending leaves the edit state and
    // the graph as they were.
    if (ErrorPending()) return kIdCancel;
    OpenSheetScope open(state);
    Graph* multiple = MultipleGraphOf(graph);
    // For a member of a multiple graph the snapshot covers the parent and all its members, because
    // the lines below write the background colour into every one of them.
    Graph* whole = multiple ? multiple : graph;
    // The sets as they were when the sheet was asked for: Cancel gives them back.
    const std::unique_ptr<GraphSnapshot> opened = GraphSnapshot::Take(whole);

    if (multiple) {
        state.savedBackgroundColor = multiple->GetAttributes()->backgroundColor;
        SetMultipleBackground(multiple, state.savedBackgroundColor);
    }
    if (graph->IsMultiple()) ShowFirstMember(graph);
    GrAttributes* live = graph->GetAttributes();
    // This second snapshot serves Undo and the apply-to-all box. It is taken after
    // ShowFirstMember, so it holds what the pages first show, while the earlier one holds the
    // graph before any change.
    const std::unique_ptr<GraphSnapshot> snapshot = GraphSnapshot::Take(graph);
    state.editedGroups = 0;
    state.applyAllGroups &= 0xFFFF0000u;

    const GraphSheetPlan plan = PlanGraphOptionsSheet(graph, owner, requestCode);
    ExportDefaults exportDefaults;
    exportDefaults.LoadFromSettings();
    auto sheet = std::make_unique<GraphPropertySheet>(owner, live);
    sheet->graph = graph;
    sheet->exportDefaults = &exportDefaults;
    sheet->SetStartPage(plan.startPage);
    sheet->SetNoApplyButton(!plan.applyButton);
    for (size_t n = 0; n < plan.templates.size(); ++n) {
        TPropertyPage* page = MakeGraphOptionsPage(sheet.get(), plan.templates[n], plan.groups[n], owner, graph,
                                                   snapshot.get(), plan);
        if (page) sheet->AddPage(page);
    }
    // Any result other than OK counts as Cancel and leads to the restore.
    const int result = sheet->DoModal() == kIdOk ? kIdOk : kIdCancel;

    std::optional<SavedError> saved;
    // An error raised in the sheet is set aside so that ErrorPending, asked again at the end,
    // tells only of the finishing steps.
    if (ErrorPending()) saved.emplace();
    Graph* root = graph->GetRootGraph();
    if (!root) root = graph;
    if (result == kIdOk) {
        // A window may be rendering the graph in the background: its render
        // ends, and its kept image goes, before the change is told and the
        // attributes are copied on.
        StopRendersForRelayout(root);
        graph->NotifyChanged(0);
        if (!FrameSizeLocked(*root->GetAttributes()))
            SetAutoReduce(*root->GetAttributes(), (live->attributeFlags & kAutoReduceBit) != 0);
        PropagateAttributes(graph, state.applyAllGroups);
        // Must follow PropagateAttributes, which reads this same set as its source.
        if (graph->IsMultiple()) live->TruncateElements(0);
        // A view keeps its edits with its object, so that its rebuilds keep them.
        if (plan.viewGraph) root->StoreAttributesToSource();
        // The export defaults are a local copy, so for other request codes their edits end with
        // the sheet.
        if (requestCode == 2) exportDefaults.StoreToSettings();
    } else {
        opened->RestoreInto(whole);
        // A view the creation page rebuilt is rebuilt again on the sets as they were.
        if (plan.viewGraph && state.viewRebuilt) RebuildViewGraphOnCancel(graph, *opened->set);
        state.applyAllGroups = 0;
    }
    // Runs after OK and Cancel alike, since edits were laid out while the sheet was open and a
    // restore changes the sets again.
    root->Relayout();
    root->UpdateLayout();
    // The pages go before the snapshot they point to.
    sheet.reset();
    // An error of the finishing is shown here; the sheet's own error comes
    // back pending, for the caller to report as it reports its own.
    if (saved && ErrorPending()) ShowError(owner);
    saved.reset();
    return result;
}

namespace {

int RunOptionsSheet(GraphOptionsSheetRecord& record) {
    return ShowGraphOptionsDialog(record.graph, record.owner, record.requestCode) == kIdOk ? kDialogOk : kDialogCancel;
}

int RunLineShadeDialog(GraphWindowDialogRecord& record) {
    return AddLineShadeInteractive(record.graph, record.owner) ? kDialogOk : kDialogCancel;
}

int RunAlignDialog(GraphWindowDialogRecord& record) {
    return AlignInteractive(record.graph, record.owner) ? kDialogOk : kDialogCancel;
}

}  // namespace

void RegisterGraphOptionsSheet() {
    RegisterSheetRunner("Graph Options", TypedRunner<GraphOptionsSheetRecord, RunOptionsSheet>);
    // The sort of a graph's observations is asked for under the group's sort
    // dialog's name; the runner runs the graph's own dialog for its record.
    RegisterDialogRunner("GROUP_SORT", RunSortOrderDialog);
    // The graph window's Proc menu adds lines and shading and aligns the
    // members of a multiple graph through these.
    RegisterDialogRunner("GR_LineAndShade", TypedRunner<GraphWindowDialogRecord, RunLineShadeDialog>);
    RegisterDialogRunner("GR_MultAlign", TypedRunner<GraphWindowDialogRecord, RunAlignDialog>);
    // The pane's double click, F2 and the window's "Options..." open the
    // dialogs over the window that shows the whole graph (the command
    // window when none does), so that the options sheet has its Apply.
    GraphObjectEditAccess editing;
    editing.EditObject = [](GraphObject* object) {
        // With no object or no root the owner is null, which the pages take as the command window.
        Graph* root = object ? object->GetRootGraph() : nullptr;
        return EditGraphObject(object, root ? root->GetViewWindow() : nullptr);
    };
    RegisterGraphObjectEditAccess(editing);
}
