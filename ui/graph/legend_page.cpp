// The Legend page: display, placement, box, columns, position and legend texts.
#include "ui/graph/legend_page.h"

#include <cmath>
#include <cstring>

#include "graph/graph.h"
#include "ui/graph/element_display_lists.h"
#include "ui/graph/graph_option_pages.h"
#include "ui/graph/graph_sheet_support.h"

namespace {

// The position in this list is the value stored in legendPosition, since the combo's index is
// written there unchanged. Reordering entries would change the meaning of stored positions, and
// "User" must stay at index kUserPlacement.
const std::vector<std::string> kPlacements{"Bottom Center", "Bottom Left", "Bottom Right", "Left", "Right", "User"};
// Entry 0 is automatic and entry n means n columns, so legendColumns serves both as list index and
// as column count.
const std::vector<std::string> kColumns{"Auto", "1", "2", "3", "4", "5"};
constexpr int kUserPlacement = 5;

}  // namespace

GrOptLegend::GrOptLegend(GraphPropertySheet* sheet_, const char* templateName, TBaseWindow* owner, Graph* graph_,
                         const GraphSnapshot* snapshot_)
    : GrOptSerSelectPage(sheet_, templateName, owner, graph_, snapshot_, 0x10, 0) {
    fontRecord = &live->legendFont;
    fontColor = &live->legendTextColor;
    entryEditorOff_ = std::strcmp(templateName, "GR_OptionLegendMult") == 0;
}

int GrOptLegend::GetRowCount() { return graph ? ElementCountOf(graph) : 0; }

int GrOptLegend::OnInitDialog() {
    SetRowList<LegendDisplayList>(kLegendList);
    AddCombo<LColorCombo>(this, 0, kLegendFillColorCombo, nullptr, &live->legendFillColor, this);
    AddCombo<LColorCombo>(this, 0, kLegendFrameColorCombo, nullptr, &live->legendFrameColor, this);
    SetControlItems(kLegendPlacementCombo, kPlacements);
    SetControlText(kLegendXEdit, FixedText(live->legendX / 100.0, 2));
    SetControlText(kLegendYEdit, FixedText(live->legendY / 100.0, 2));
    SetControlTextLimit(kLegendXEdit, 7);
    SetControlTextLimit(kLegendYEdit, 7);
    // A column count beyond the list is reset to automatic in the live attributes themselves;
    // LoadControls only falls back to entry 0 on screen.
    if (live->legendColumns > 5) live->legendColumns = 0;
    SetControlItems(kLegendColumnsCombo, kColumns);
    SetControlTextLimit(kLegendTextEdit, 126);
    if (entryEditorOff_) {
        EnableControl(kLegendTextEdit, 0);
        // Besides being disabled, the box is moved far outside the visible area.
        SetControlRect(kLegendTextEdit, MakeRect(-1000, -1000, 10, 10));
    }
    const int result = GrOptSerSelectPage::OnInitDialog();
    GraphEditState& state = GraphOptionsEditState();
    // Clears the page's own group bit, the 0x10 given to the base constructor. It has to follow
    // the setup above, so that filling the controls does not count as an edit.
    state.editedGroups = static_cast<uint16_t>(state.editedGroups & ~0x10u);
    UpdatePageState();
    return result;
}

void GrOptLegend::LoadControls() {
    SetControlText(kLegendTextEdit, selectedElement->name);
    SetControlValue(kLegendShowCheck, (live->legendFlags & 0x01) ? 1 : 0);
    ShowChoice(kLegendPlacementCombo, live->legendPosition <= 5 ? live->legendPosition : 0);
    SetControlValue(kLegendBoxCheck, live->legendBoxed ? 1 : 0);
    ShowChoice(kLegendColumnsCombo, live->legendColumns <= 5 ? live->legendColumns : 0);
    const bool user = live->legendPosition == kUserPlacement;
    // Coordinates can be typed only while the placement is "User"; the placement handler calls
    // LoadControls again to keep this in step.
    for (int id : {kLegendXEdit, kLegendYEdit, kLegendXLabel, kLegendYLabel}) EnableControl(id, user);
    const bool xyPair = (live->Pair(0).type & 0xF) == 1 && GetRowCount() == 2;
    for (int id : {kLegendPlacementCombo, kLegendBoxCheck, kLegendColumnsCombo, kLegendColumnsLabel}) EnableControl(id, !xyPair);
    LoadRowList();
}

void GrOptLegend::OnPageControl(const DialogControl& control) {
    switch (control.id) {
    case kLegendList:
        if (control.value < 0) return;
        SelectRow(control.value);
        SetControlText(kLegendTextEdit, selectedElement->name);
        LoadRowList();
        UpdatePageState();
        return;
    case kLegendTextEdit: {
        const std::string text = control.text.substr(0, 126);
        // Text equal to the stored name returns before MarkEdited, so refilling the box with the
        // current name leaves the page unedited.
        if (text == selectedElement->name) return;
        MarkEdited();
        selectedElement->name = text;
        InvalidateOwner();
        return;
    }
    case kLegendShowCheck: live->SetLegendShown(control.value); break;
    case kLegendPlacementCombo:
        if (control.value < 0) return;
        live->legendPosition = static_cast<uint8_t>(control.value);
        LoadControls();
        break;
    case kLegendBoxCheck: live->legendBoxed = control.value ? 1 : 0; break;
    case kLegendColumnsCombo:
        if (control.value < 0) return;
        live->legendColumns = static_cast<uint8_t>(control.value);
        LoadControls();
        break;
    case kLegendXEdit:
    case kLegendYEdit: {
        double inches = 0;
        // Text that does not parse leaves the stored coordinate alone and the page unmarked.
        if (!ParseNumberText(control.text.substr(0, 7), &inches)) return;
        // Coordinates are kept as whole hundredths, rounded down: 1.239 gives 123 and -0.505 gives
        // -51. The clamp keeps the cast within int16_t, so 400 is stored as 32767.
        const double hundredths = std::floor(inches * 100);
        (control.id == kLegendXEdit ? live->legendX : live->legendY) =
            static_cast<int16_t>(std::fmax(-32768.0, std::fmin(32767.0, hundredths)));
        break;
    }
    default: return;
    }
    // Reached only by cases that break; those that return have changed nothing or have done their
    // own marking.
    MarkEdited();
}

