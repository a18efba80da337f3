// The Axis/Scale page: value and date modes of an axis, the series' axes, validation of the custom date specification and the question about custom labels.
#include "ui/graph/scale_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/samples/vsample.h"
#include "graph/graph.h"
#include "ui/graph/axis_label_dialogs.h"
#include "ui/graph/element_display_lists.h"
#include "ui/graph/graph_option_pages.h"
#include "ui/graph/graph_sheet_support.h"
#include "ui/kit/message_box.h"

namespace {

// Names, radio buttons, the edit-axis list and live->axes share one index: 0 left, 1 right, 2
// bottom, 3 top. The same number is stored in requestedAxis, so all of them must keep this order.
const char* const kAxisNames[4] = {"Left", "Right", "Bottom", "Top"};
constexpr int kAxisRadios[4] = {kScaleLeftRadio, kScaleRightRadio, kScaleBottomRadio, kScaleTopRadio};

const std::vector<std::string> kEditAxes{"Left Axis and Scale", "Right Axis and Scale", "Bottom Axis and Scale",
                                         "Top Axis and Scale"};
const std::vector<std::string> kMethods{"Linear scaling", "Linear - force zero", "Logarithmic scaling",
                                        "Normalized data"};
// The index is stored in formatMode. Entry 0 (automatic) and entry 9 (custom) are tested by number
// in LoadControls and ValidateAndStore, so entries cannot be moved freely.
const std::vector<std::string> kDateFormats{"Automatic",      "Year",      "Quarter Year", "Quarter", "Month Year",
                                            "Month",          "Day Month Year", "Day Month", "Day",   "Custom"};
// One row for each entry of kDateFormats, in the same order; spareLabelByte holds the index within
// the row. Automatic and custom have no sub-formats and carry a single blank entry.
const std::vector<std::vector<std::string>> kSubFormats{
    {" "},
    {"YYYY", "YY"},
    {"YY:Q", "YY.Q", "YY[Q]Q", "YY Q", "YY QR", "YYYY:Q", "YYYY.Q", "YYYY[Q]Q", "YYYY Q", "YYYY QR"},
    {"Q", "QR"},
    {"YY:MM", "YY.MM", "YY[M]MM", "mm/YY", "Mon YY", "Month YY", "YYYY:MM", "YYYY.MM", "YYYY[M]MM", "mm/YYYY",
     "Mon YYYY", "Month YYYY"},
    {"mm", "MM", "Mon", "Month"},
    {"mm/dd/YY", "dd/mm/YY", "YY/MM/DD", "Mon dd YY", "dd Mon YY", "YY Mon dd", "mm/dd/YYYY", "dd/mm/YYYY",
     "YY/MM/DD", "Mon dd YYYY", "dd Mon YYYY", "YYYY Mon dd"},
    {"mm/dd", "mm/DD", "Mon dd", "Month dd", "dd/mm", "dd/MM", "dd Mon", "dd Month"},
    {"dd", "DD"},
    {" "},
};
const std::vector<std::string> kEndpoints{"Automatic selection", "Data minimum & maximum", "User specified"};
// LoadControls offers only the first IntervalCount() entries, so the order matters: a count of 4
// ends at the one-observation step, 5 adds the year step, 6 the quarter and 7 the month.
const std::vector<std::string> kIntervals{"Automatic selection",     "Endpoints only",          "Every observation",
                                          "Custom (Step = One Obs.)", "Custom (Step = Year)",   "Custom (Step = Quarter)",
                                          "Custom (Step = Month)"};
const std::vector<std::string> kTicks{"Ticks outside axis", "Ticks inside axis", "Ticks outside & inside", "No Ticks"};
const std::vector<std::string> kTickPlaces{"Ticks between obs", "Ticks on obs"};

std::vector<std::string> AngleChoices() {
    std::vector<std::string> angles{"Auto"};
    // Yields 14 entries with "Auto" first: index 1 is 90, index 7 is 0 and index 13 is -90.
    // labelAngle stores this index, not the degrees, which is why LoadControls checks it against
    // 13.
    for (int degrees = 90; degrees >= -90; degrees -= 15) angles.push_back(std::to_string(degrees));
    return angles;
}

std::string LimitText(double value) {
    // NA is shown as an empty box, and LimitOfText turns an empty box back into NA, so an unset
    // limit survives a round trip through the control.
    if (IsNA(value)) return std::string();
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    return buffer;
}

// A text with a digit is read as a number; anything else is NA.
double LimitOfText(const std::string& text) {
    double value = 0;
    if (std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return NA;
    // Text that has a digit but still fails to parse also becomes NA rather than a partial number.
    return ParseNumberText(text, &value) ? value : NA;
}

// The overloads match the widths of the flag fields they are given; the cast brings the widened
// result of the bit operation back to the field's type.
void SetBit(uint8_t& field, unsigned bit, bool on) { field = static_cast<uint8_t>(on ? field | bit : field & ~bit); }
void SetBit(uint16_t& field, unsigned bit, bool on) { field = static_cast<uint16_t>(on ? field | bit : field & ~bit); }

// Cuts the text to size - 1 bytes and zeroes the rest, so the result is terminated and no tail of
// a longer earlier text remains. With size 8, "1900:1" copies 6 bytes and clears 2. The size must
// be at least 1, or size - 1 wraps around.
void CopyText(char* destination, size_t size, const std::string& text) {
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(destination, text.data(), n);
    std::memset(destination + n, 0, size - n);
}

}  // namespace

bool& DateLabelsChanged() {
    // A single flag shared by every instance of the page. The constructor clears it, the date
    // format handlers set it, and ValidateAndStore clears it once the page has been accepted.
    static bool changed = false;
    return changed;
}

// Masks the requested axis to 0..3 so that it can index live->axes, and settles the facts that
// LoadControls later branches on: which axis carries observations, whether the template is the
// global one and whether the graph is box-plot-like.
GrOptScalePage::GrOptScalePage(GraphPropertySheet* sheet_, const char* templateName, TBaseWindow* owner,
                               Graph* graph_, const GraphSnapshot* snapshot_, int axis_)
    : GrOptSerSelectPage(sheet_, templateName, owner, graph_, snapshot_, kScaleGroupMask, 0), axis(axis_ & 3) {
    global = std::strcmp(templateName, "GR_GlobalScale") == 0;
    const uint32_t type = live->Pair(0).type;
    // With pair type 1 no axis carries observations, and -1 matches no axis, so dateMode stays
    // false. Otherwise it is the left axis of a rotated graph and the bottom axis in other cases,
    // including when there is no graph.
    observationAxis = (type & 0xF) == 1 ? -1 : (graph && graph->IsRotated() ? 0 : 2);
    boxPlotLike = graph && !IsViewGraph(graph) && IsBoxPlotGraph(graph);
    DateLabelsChanged() = false;
}

int GrOptScalePage::GetRowCount() { return graph ? ElementCountOf(graph) : 0; }

// Gives the graph whose layers, labels and scales stand for the page: the graph itself, or the
// first member of a multiple graph. The result is null without a graph or with no members, so
// callers have to test it.
Graph* GrOptScalePage::SampleGraph() const {
    if (!graph) return nullptr;
    if (graph->IsMultiple()) {
        const std::vector<Graph*> members = MemberGraphs(graph);
        return members.empty() ? nullptr : members.front();
    }
    return graph;
}

const vsample* GrOptScalePage::GetGraphSample() const {
    Graph* owner = SampleGraph();
    const GraphLayer* first = owner ? owner->GetLayer(0) : nullptr;
    return first ? first->dateRange.get() : nullptr;
}

int GrOptScalePage::SampleFrequency() const {
    Graph* owner = SampleGraph();
    const GraphLayer* first = owner ? owner->GetLayer(0) : nullptr;
    // Without a graph, layer or date range the frequency counts as 6, the value LoadControls
    // treats as undated.
    return first && first->dateRange ? first->frequency : 6;
}

// The tests run in order of precedence: a box-plot-like graph gets 3 entries whatever its
// frequency, custom observation labels limit the list to 4, and only then does the frequency
// decide. The result is a length for kIntervals, not an index.
int GrOptScalePage::IntervalCount() {
    if (boxPlotLike) return 3;
    Graph* owner = SampleGraph();
    if (owner && owner->HasOwnObsLabels()) return 4;
    switch (SampleFrequency()) {
    case 0: case 6: case 7: return 4;
    case 1: return 5;
    case 2: return 6;
    default: return 7;
    }
}

bool GrOptScalePage::HasDualScales() {
    bool used[4] = {false, false, false, false};
    const int rows = GetRowCount();
    for (int n = 0; n < rows; ++n)
        if (const GraphElementStyle* element = live->GetElement(n, 0)) used[element->requestedAxis & 3] = true;
    // Only opposite sides count: series on left and right give true, while series on left and
    // bottom give false.
    return (used[0] && used[1]) || (used[2] && used[3]);
}

int GrOptScalePage::OnInitDialog() {
    SetRowList<ScaleDisplayList>(kScaleSeriesList);
    if (GetRowCount() == 0) SetControlItems(kScaleSeriesList, {std::string()});
    SetControlItems(kScaleEditAxisCombo, kEditAxes);
    SetControlText(kScaleCustomSpecEdit, live->dateFormat);
    SetControlItems(kScaleAngleCombo, AngleChoices());
    SetControlTextLimit(kScaleCustomSpecEdit, 23);
    // Opening the page must not register as an edit, so the two group masks are put back after the
    // base setup. Other fields of the state keep whatever that setup gave them.
    const GraphEditState saved = GraphOptionsEditState();
    const int result = GrOptSerSelectPage::OnInitDialog();
    GraphOptionsEditState().editedGroups = saved.editedGroups;
    GraphOptionsEditState().applyAllGroups = saved.applyAllGroups;
    return result;
}

namespace {

// Fills a list with at most its entries and selects the stored index, or
// the first entry when the index lies beyond them.
void FillList(GrOptPage& page, int id, const std::vector<std::string>& items, size_t count, int stored) {
    // The smaller of the two counts is used because callers may ask for more entries than the list
    // has; going past the end would be undefined.
    std::vector<std::string> shown(items.begin(), items.begin() + static_cast<long>(std::min(count, items.size())));
    page.SetControlItems(id, shown);
    page.ShowChoice(id, stored >= 0 && stored < static_cast<int>(shown.size()) ? stored : 0);
}

}  // namespace

// The page shows the axes as the series now use them: a multiple graph's
// scales are those of its first member, computed there with the sheet's
// scale settings and brought back.
void GrOptScalePage::RecomputeScales(int element) {
    if (!graph) return;
    if (!graph->IsMultiple()) {
        graph->RecomputeScales(1, element);
        return;
    }
    Graph* member = SampleGraph();
    if (!member || !member->GetAttributes()) return;
    // The order is settings in, compute, results out. The member's own attributes are changed on
    // the way, and the mask confines both copies to the scale groups.
    member->GetAttributes()->CopySelected(*live, kScaleGroupMask);
    member->RecomputeScales(1, element);
    live->CopySelected(*member->GetAttributes(), kScaleGroupMask);
}

// Refreshes the whole page from the live attributes and picks date mode or value mode for the
// current axis. Typed text not yet stored is overwritten here, so handlers that switch axis call
// StoreControls first.
void GrOptScalePage::LoadControls() {
    RecomputeScales(-1);
    const int rows = GetRowCount();
    // Pulls the selection back to the last row if the list has become shorter; with no rows it
    // selects row 0.
    if (selectedRow >= rows) SelectRow(std::max(rows - 1, 0));
    else SelectRow(selectedRow);
    CheckRadio(*this, {kScaleLeftRadio, kScaleRightRadio, kScaleBottomRadio, kScaleTopRadio},
               selectedElement->requestedAxis & 3);
    ShowChoice(kScaleEditAxisCombo, axis);
    GraphAxisAttributes& record = live->axes[static_cast<size_t>(axis)];
    const std::string name = kAxisNames[axis];
    // The font slots must follow the axis on display, otherwise they would still refer to the axis
    // shown before.
    fontRecord = &record.labelFont;
    fontColor = &record.textColor;
    SetControlText(kFontButton, name + " Axis Font");

    Graph* owner = SampleGraph();
    const bool ownLabels = owner && owner->HasOwnObsLabels();
    EnableControl(kScaleAxisLabelsButton, owner && owner->LayerCount() > 0);
    SetControlText(kScaleAxisLabelsButton, ownLabels ? "Edit custom obs labels" : "Add custom obs labels");

    // The flag means labels are hidden, so the box shows its inverse; StoreControls and the check
    // handler invert it again when writing.
    SetControlValue(kScaleTextLabelsCheck, (record.flags & 0x01) ? 0 : 1);
    CheckRadio(*this, {kScaleNoOverlapRadio, kScaleOverlapRadio}, (live->scaleFlags & 0x20) ? 1 : 0);
    SetControlValue(kScaleBothAxesCheck, (live->scaleFlags & 0x01) ? 1 : 0);
    if (!global) {
        // The overlap choice matters only with series on opposite axes and the both-axes box only
        // without them, so one replaces the other. The global template keeps both sets as they
        // are.
        const bool dual = HasDualScales();
        for (int id : {kScaleNoOverlapRadio, kScaleOverlapRadio}) ShowControl(id, dual ? kShowNormal : kShowHide);
        for (int id : {kScaleBothAxesCheck, kScaleBothAxesLabel}) ShowControl(id, dual ? kShowHide : kShowNormal);
    }
    SetControlValue(kScaleInvertCheck, (record.flags & 0x08) ? 1 : 0);
    ShowChoice(kScaleAngleCombo, record.labelAngle <= 13 ? record.labelAngle : 0);
    SetControlText(kScaleTicksCaption, name + " ticks && lines");
    SetControlText(kScaleLabelsCaption, name + " axis labels");
    SetControlText(kScaleVerticalCaption,
                   graph && graph->IsRotated() && observationAxis >= 0 ? "Horizontial axis labels" : "Vertical axes labels");

    // Most controls below have two meanings, chosen by this flag. StoreControls uses it to tell
    // whether the edit boxes hold step and alignment or maximum and minimum, so it must match what
    // is on screen.
    dateMode = axis == observationAxis;
    datesFilled = false;
    auto show = [this](std::initializer_list<int> ids, bool on) {
        for (int id : ids) ShowControl(id, on ? kShowNormal : kShowHide);
    };
    if (dateMode) {
        show({kScaleMethodGroup, kScaleFormatButton, kScaleValueGroup}, false);
        show({kScaleDateGroup, kScaleIntervalLabelsCheck, kScaleSpecLabel, kScaleTickPlaceCombo, kScaleAxisLabelsButton},
             true);
        SetControlText(kScaleDateGroup, name + " label format");
        SetControlText(kScaleEndpointsGroup, name + " label interval");
        show({kScaleInvertCheck}, global);
        SetControlText(kScaleSpecLabel, "Spec:");
        SetControlText(kScaleMaxLabel, "Steps:");
        SetControlText(kScaleMinLabel, "Align:");
        // An empty alignment gets a start that fits the frequency, for example "1900" for 0 and
        // "1900:1" for 1, 2 or 7. It is written to the live attributes, along with a step of 1,
        // and not just shown.
        if (!live->intervalText[0]) {
            const vsample* sample = GetGraphSample();
            std::string align;
            switch (SampleFrequency()) {
            case 0: align = "1900"; break;
            case 1: case 2: case 7: align = "1900:1"; break;
            case 6: align = sample ? sample->FormatObsLabel(0).c_str() : "1"; break;
            default: align = "1/1/1900"; break;
            }
            CopyText(live->intervalText, sizeof live->intervalText, align);
            live->intervalStep = 1;
        }
        SetControlText(kScaleMaxEdit, std::to_string(live->intervalStep));
        SetControlText(kScaleMinEdit, live->intervalText);
        SetControlText(kScaleZeroLineCheck, "&Allow minor ticks");
        SetControlValue(kScaleZeroLineCheck, (live->scaleFlags & 0x08) ? 0 : 1);
        SetControlValue(kScaleIntervalLabelsCheck, (live->scaleFlags & 0x10) ? 0 : 1);
        // With a labelInterval of 20 the lists are left unfilled and datesFilled stays false,
        // which disables the dependent controls further down.
        if (live->labelInterval != 20) {
            const int count = IntervalCount();
            if (live->labelInterval > count) live->labelInterval = static_cast<uint8_t>(count);
            const bool dated = GetGraphSample() && SampleFrequency() != 6;
            FillList(*this, kScaleEndpointsCombo, kIntervals, static_cast<size_t>(count), live->labelInterval);
            FillList(*this, kScaleMethodCombo, kDateFormats, dated ? kDateFormats.size() : 1, live->formatMode);
            // A formatMode past the table uses the last row, the blank one for custom.
            const size_t format = std::min<size_t>(live->formatMode, kSubFormats.size() - 1);
            // Undated samples get the blank row 0 while the count still comes from the stored
            // format. With format 4 that asks for 12 entries of a one-entry row, which FillList
            // cuts to 1.
            FillList(*this, kScaleSubFormatCombo, kSubFormats[dated ? format : 0], kSubFormats[format].size(),
                     live->spareLabelByte);
            datesFilled = true;
        }
        const bool automatic = live->formatMode == 0;
        const bool custom = live->formatMode >= 9;
        EnableControl(kScaleSubFormatCombo, datesFilled && !automatic);
        EnableControl(kScaleSpecLabel, !automatic);
        // The specification box and the sub-format list are alternatives: custom shows the box,
        // other formats show the list unless the graph is box-plot-like.
        show({kScaleCustomSpecEdit}, custom);
        show({kScaleSubFormatCombo}, !custom && !boxPlotLike);
    } else {
        show({kScaleMethodGroup, kScaleValueGroup, kScaleFormatButton, kScaleInvertCheck}, true);
        show({kScaleDateGroup, kScaleSpecLabel, kScaleSubFormatCombo, kScaleCustomSpecEdit, kScaleIntervalLabelsCheck,
              kScaleTickPlaceCombo, kScaleAxisLabelsButton},
             false);
        SetControlText(kScaleMethodGroup, name + " axis scaling method");
        SetControlText(kScaleValueGroup, name + " axis");
        SetControlText(kScaleEndpointsGroup, name + " axis scale endpoints");
        // Box-plot-like graphs are offered the first three methods, leaving out normalized data.
        FillList(*this, kScaleMethodCombo, kMethods, boxPlotLike ? 3 : 4, record.scale);
        FillList(*this, kScaleEndpointsCombo, kEndpoints, kEndpoints.size(), record.rangeMode);
        const bool multiple = graph && graph->IsMultiple();
        SetControlText(kScaleMaxLabel, multiple ? "Local Max" : "Max:");
        SetControlText(kScaleMinLabel, multiple ? "Local Min" : "Min:");
        SetControlText(kScaleMaxEdit, LimitText(record.upperLimit));
        SetControlText(kScaleMinEdit, LimitText(record.lowerLimit));
        SetControlText(kScaleZeroLineCheck, "&Zero line");
        SetControlValue(kScaleZeroLineCheck, (record.flags & 0x02) ? 1 : 0);
    }
    FillList(*this, kScaleTicksCombo, kTicks, kTicks.size(), record.tickMarks);
    FillList(*this, kScaleTickPlaceCombo, kTickPlaces, kTickPlaces.size(), (live->scaleFlags & 0x02) ? 0 : 1);

    // The edit boxes open only for choices that need them: a custom step interval (index 3 and up,
    // once the lists are filled) in date mode, or "User specified" (index 2) in value mode.
    const bool limits = dateMode ? datesFilled && live->labelInterval > 2 : record.rangeMode == 2;
    for (int id : {kScaleMaxEdit, kScaleMinEdit, kScaleMaxLabel, kScaleMinLabel}) EnableControl(id, limits);
    const bool usable = !dateMode || datesFilled;
    for (int id : {kScaleMethodCombo, kScaleEndpointsCombo, kScaleIntervalLabelsCheck, kScaleCustomSpecEdit})
        EnableControl(id, usable);
    // Each axis has its own bit from 0x10000000 upwards, so the bottom axis (2) tests 0x40000000.
    // A set bit disables the tick list and the label check for that axis.
    const bool axisLocked = (live->userSetMask[0] & (0x10000000u << axis)) != 0;
    EnableControl(kScaleTicksCombo, usable && !axisLocked);
    EnableControl(kScaleTextLabelsCheck, usable && !axisLocked);
    LoadRowList();
}

// Writes to the axis and mode the controls currently show, so it must run before axis changes and
// before LoadControls recomputes dateMode. Called later, it would put one axis's limits into
// another's record.
void GrOptScalePage::StoreControls() {
    GraphAxisAttributes& record = live->axes[static_cast<size_t>(axis)];
    if (dateMode) {
        CopyText(live->intervalText, sizeof live->intervalText, ControlText(kScaleMinEdit).substr(0, 15));
        double steps = 0;
        // Unparsable text keeps the previous step; a fraction is cut off, so 2.9 is stored as 2.
        if (ParseNumberText(ControlText(kScaleMaxEdit), &steps)) live->intervalStep = static_cast<int32_t>(steps);
        SetBit(live->scaleFlags, 0x08, Control(kScaleZeroLineCheck).value == 0);
        SetBit(live->scaleFlags, 0x10, Control(kScaleIntervalLabelsCheck).value == 0);
    } else {
        record.upperLimit = LimitOfText(ControlText(kScaleMaxEdit).substr(0, 15));
        record.lowerLimit = LimitOfText(ControlText(kScaleMinEdit).substr(0, 15));
        SetBit(record.flags, 0x02, Control(kScaleZeroLineCheck).value != 0);
    }
    CopyText(live->dateFormat, sizeof live->dateFormat, ControlText(kScaleCustomSpecEdit).substr(0, 23));
    SetBit(record.flags, 0x01, Control(kScaleTextLabelsCheck).value == 0);
}

// Storing comes first because the checks read the live attributes. A false result therefore
// refuses the page but does not undo what was stored.
bool GrOptScalePage::ValidateAndStore() {
    StoreControls();
    const vsample* sample = GetGraphSample();
    if (live->formatMode >= 9 && sample) {
        // The custom picture is tried on the first observation, and an empty result counts as an
        // error. Without a sample there is nothing to try it on, so the check is skipped.
        const std::string formatted = sample->FormatObsDateWithPicture(0, live->dateFormat).c_str();
        if (formatted.empty()) {
            ClearError();
            ShowMsgDialog("MSG_ERROR", "Error in custom date specification.", 0, 0);
            return false;
        }
    }
    Graph* owner = SampleGraph();
    if (DateLabelsChanged() && owner && owner->HasOwnObsLabels()) {
        const int answer = ShowMsgDialog("MSG_QUESTION_YN",
                                         "Graph contains custom axis labels.\n\nReplace these with specified date formatting?",
                                         0, 0);
        if (answer == kIdYes) {
            // On yes, a chosen date format generates the labels from the time scale, while
            // automatic (0) rebuilds them. On no, the custom labels stay.
            if (live->formatMode != 0) owner->ObsLabelsFromTimeScale();
            else owner->RebuildObsLabels();
        }
    }
    // Cleared after either answer, so the question returns only after another date format change.
    // A refused specification returns earlier and leaves the flag set.
    DateLabelsChanged() = false;
    return true;
}

void GrOptScalePage::OnPageControl(const DialogControl& control) {
    GraphAxisAttributes& record = live->axes[static_cast<size_t>(axis)];
    switch (control.id) {
    case kScaleEditAxisCombo:
        if (control.value < 0 || control.value > 3) return;
        StoreControls();
        axis = control.value;
        LoadControls();
        return;
    case kScaleSeriesList: {
        if (control.value < 0 || control.value >= GetRowCount()) return;
        StoreControls();
        SelectRow(control.value);
        const int requested = selectedElement->requestedAxis & 3;
        // Left and right open as themselves; a series on bottom or top opens the bottom axis.
        axis = requested <= 1 ? requested : 2;
        LoadControls();
        RedrawCombos();
        return;
    }
    case kScaleLeftRadio:
    case kScaleRightRadio:
    case kScaleBottomRadio:
    case kScaleTopRadio: {
        // Ignores the notification of a button being switched off, so only the newly chosen axis
        // is handled.
        if (!control.value) return;
        int chosen = 0;
        for (int n = 0; n < 4; ++n)
            if (kAxisRadios[n] == control.id) chosen = n;
        selectedElement->requestedAxis = static_cast<uint8_t>(chosen);
        // The graph is told only when the selected row is a series of the first layer; the style
        // record above is updated in either case.
        if (graph && graph->LayerCount() > 0 && selectedRow < graph->GetLayer(0)->SeriesCount())
            graph->SetSeriesAxis(selectedRow, chosen);
        RecomputeScales(selectedRow);
        // The boxes still show the old axis here, so they are stored before axis moves to the
        // chosen one. LoadControls then recomputes for all elements and shows the new axis.
        StoreControls();
        axis = chosen;
        MarkEdited();
        LoadControls();
        InvalidateOwner();
        return;
    }
    case kScaleMethodCombo:
        if (control.value < 0) return;
        if (dateMode) {
            if (control.value != live->formatMode) {
                // The sub-format index belongs to the old format's row, so a new format starts at
                // 0: index 11 exists for "Month Year" but not for "Quarter", which has two
                // entries. Picking the same format again keeps it.
                live->spareLabelByte = 0;
                live->formatMode = static_cast<uint8_t>(control.value);
            }
            if (GetGraphSample()) DateLabelsChanged() = true;
        } else {
            record.scale = static_cast<uint8_t>(control.value);
        }
        LoadControls();
        break;
    case kScaleEndpointsCombo:
        if (control.value < 0) return;
        if (dateMode) live->labelInterval = static_cast<uint8_t>(control.value);
        else record.rangeMode = static_cast<uint8_t>(control.value);
        LoadControls();
        break;
    case kScaleSubFormatCombo:
        if (control.value < 0) return;
        live->spareLabelByte = static_cast<uint8_t>(control.value);
        DateLabelsChanged() = true;
        break;
    case kScaleTicksCombo:
        if (control.value < 0) return;
        record.tickMarks = static_cast<uint8_t>(control.value);
        break;
    case kScaleTickPlaceCombo: SetBit(live->scaleFlags, 0x02, control.value == 0); break;
    case kScaleAngleCombo:
        if (control.value < 0) return;
        record.labelAngle = static_cast<uint8_t>(control.value);
        break;
    case kScaleInvertCheck: SetBit(record.flags, 0x08, control.value != 0); break;
    case kScaleZeroLineCheck:
        if (dateMode) SetBit(live->scaleFlags, 0x08, control.value == 0);
        else SetBit(record.flags, 0x02, control.value != 0);
        break;
    case kScaleTextLabelsCheck: SetBit(record.flags, 0x01, control.value == 0); break;
    case kScaleIntervalLabelsCheck:
    case kScaleMaxEdit:
    // These controls only mark the page as edited; StoreControls reads their contents later.
    case kScaleMinEdit: break;
    case kScaleCustomSpecEdit: DateLabelsChanged() = true; break;
    case kScaleNoOverlapRadio:
    case kScaleOverlapRadio:
        if (!control.value) return;
        SetBit(live->scaleFlags, 0x20, control.id == kScaleOverlapRadio);
        CheckRadio(*this, {kScaleNoOverlapRadio, kScaleOverlapRadio}, control.id == kScaleOverlapRadio ? 1 : 0);
        break;
    case kScaleBothAxesCheck: SetBit(live->scaleFlags, 0x01, control.value != 0); break;
    default: return;
    }
    MarkEdited();
}

bool GrOptScalePage::OnCommand(int id) {
    if (id == kScaleFormatButton) {
        RunLabelFormatDialog();
        return true;
    }
    if (id == kScaleAxisLabelsButton) {
        RunCustomLabelDialogs();
        return true;
    }
    return GrOptSerSelectPage::OnCommand(id);
}

void GrOptScalePage::RunLabelFormatDialog() {
    GraphAxisAttributes& record = live->axes[static_cast<size_t>(axis)];
    // The dialog works on a separate format object that is written back only after OK, so
    // cancelling leaves the axis unchanged.
    AxisLabelFormat format = AxisLabelFormat::FromAxis(record);
    if (RunModalDialog(new GrAxisLabelFormatDlg(ownerWindow, format), 0) != kIdOk) return;
    MarkEdited();
    format.ToAxis(record);
    LoadControls();
}

void GrOptScalePage::RunCustomLabelDialogs() {
    if (!graph) return;
    if (graph->IsObjectView()) {
        ShowMsgDialog("MSG_EXCLAMATION",
                      "Custom obs labels can only be applied to frozen graphs.\n\nFreeze this graph and then apply labels.",
                      0, 0);
        return;
    }
    // Runs before the label test below because its question can replace or rebuild the labels; a
    // refused date specification ends the command.
    if (!ValidateAndStore()) return;
    Graph* owner = SampleGraph();
    if (!owner) return;
    if (!owner->HasOwnObsLabels()) {
        // A graph without custom labels goes through the setup dialog first, and cancelling it
        // skips the label editor as well.
        if (RunModalDialog(new GrAxisInitDlg(ownerWindow, owner), 0) != kIdOk) return;
        owner->Relayout();
        LoadControls();
    }
    if (RunModalDialog(new GrAxisLabelDlg(ownerWindow, owner, axis), 0) == kIdOk) MarkEdited();
    // Runs after a cancel too, since the earlier steps may already have changed the labels and
    // with them the button text and the interval list.
    LoadControls();
}

bool GrOptScalePage::DoDataExchange(bool save) {
    // Saving is decided by ValidateAndStore alone, and its false result is passed on as the
    // refusal; only loading goes to the base class.
    if (save) return ValidateAndStore();
    return GrOptSerSelectPage::DoDataExchange(save);
}

