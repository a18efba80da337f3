// The label format, custom label start and custom label dialogs of the Axis/Scale page.
#include "ui/graph/axis_label_dialogs.h"

#include <algorithm>

#include "graph/graph.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/message_box.h"

namespace {

// Holds three dialogs that edit how a graph's axis is labelled. The format dialog edits an
// AxisLabelFormat, which FromAxis unpacks from the axis's packed bytes and ToAxis packs again. The
// other two work on the graph: one resets its observation labels, the other edits copies of the
// labels and group texts and hands them back on OK.
const char* const kAxisNames[4] = {"Left", "Right", "Bottom", "Top"};

}  // namespace

// Bits 0x20 and 0x40 are stored inverted: set means no thousands separator and no trimming. Flags
// of 0x30 therefore give separator off, decimal comma on, trimming on. Units sit in the low four
// bits and decimals in the high four, so 0x32 gives units 2 and decimals 3.
AxisLabelFormat AxisLabelFormat::FromAxis(const GraphAxisAttributes& axis) {
    AxisLabelFormat format;
    format.thousandsSeparator = (axis.flags & 0x20) ? 0 : 1;
    format.commaDecimal = (axis.flags & 0x10) ? 1 : 0;
    format.trimLeadingZeros = (axis.flags & 0x40) ? 0 : 1;
    format.units = axis.unitsAndDecimals & 0x0F;
    format.decimals = axis.unitsAndDecimals >> 4;
    if (axis.prefix) format.prefix.assign(1, axis.prefix);
    if (axis.suffix) format.suffix.assign(1, axis.suffix);
    return format;
}

void AxisLabelFormat::ToAxis(GraphAxisAttributes& axis) const {
    // Clears just the three format bits, so the axis's other flags survive.
    uint8_t flags = static_cast<uint8_t>(axis.flags & ~0x70u);
    if (!thousandsSeparator) flags |= 0x20;
    if (commaDecimal) flags |= 0x10;
    if (!trimLeadingZeros) flags |= 0x40;
    axis.flags = flags;
    // Each value is masked to four bits so that neither spills into the other: decimals 3 and
    // units 2 give 3 * 16 + 2 = 50, or 0x32.
    axis.unitsAndDecimals = static_cast<uint8_t>((decimals & 0x0F) * 16 + (units & 0x0F));
    // Only the first character fits; an empty string is stored as 0, which FromAxis reads back as
    // no prefix.
    axis.prefix = prefix.empty() ? 0 : prefix[0];
    axis.suffix = suffix.empty() ? 0 : suffix[0];
}

// --- label format -------------------------------------------------------------------------

GrAxisLabelFormatDlg::GrAxisLabelFormatDlg(TBaseWindow* owner, AxisLabelFormat& format)
    : TDialog(owner, "GR_LABELFORMAT"), format_(format) {}

int GrAxisLabelFormatDlg::OnInitDialog() {
    SetControlItems(kFormatUnitsCombo, {"Native", "Percent:  .01", "Thousands:  1e3", "Millions: 1e6",
                                        "Billions:  1e9", "Trillions:  1e12"});
    // The stored decimals value is the index in this list: 0 is Auto and n + 1 means n digits, so
    // 3 shows as "2".
    std::vector<std::string> decimals{"Auto"};
    for (int n = 0; n <= 9; ++n) decimals.push_back(std::to_string(n));
    SetControlItems(kFormatDecimalsCombo, decimals);
    SetControlTextLimit(kFormatPrefixEdit, 1);
    SetControlTextLimit(kFormatSuffixEdit, 1);
    return TDialog::OnInitDialog();
}

bool GrAxisLabelFormatDlg::DoDataExchange(bool save) {
    if (!save) {
        // Four bits can hold up to 15, beyond both lists; such a value shows as the first entry,
        // and saving then stores 0.
        SetControlValue(kFormatUnitsCombo, format_.units <= 5 ? format_.units : 0);
        SetControlValue(kFormatDecimalsCombo, format_.decimals <= 10 ? format_.decimals : 0);
    } else {
        format_.units = std::max(0, Control(kFormatUnitsCombo).value);
        format_.decimals = std::max(0, Control(kFormatDecimalsCombo).value);
    }
    ExchangeCheck(*this, save, kFormatThousandsCheck, format_.thousandsSeparator);
    ExchangeCheck(*this, save, kFormatCommaCheck, format_.commaDecimal);
    ExchangeCheck(*this, save, kFormatTrimCheck, format_.trimLeadingZeros);
    ExchangeEditString(*this, save, kFormatPrefixEdit, format_.prefix, 1);
    ExchangeEditString(*this, save, kFormatSuffixEdit, format_.suffix, 1);
    return true;
}

// --- custom label start -------------------------------------------------------------------

GrAxisInitDlg::GrAxisInitDlg(TBaseWindow* owner, Graph* graph) : TDialog(owner, "GR_OptionScaleInit"), graph_(graph) {}

int GrAxisInitDlg::OnInitDialog() {
    const int result = TDialog::OnInitDialog();
    // The graph's own range stands for the page it was drawn from.
    const GraphLayer* first = graph_->GetLayer(0);
    // Without a first layer or a date range, or with frequency 6, the choice is worded as
    // observation numbers.
    const bool undated = !first || !first->dateRange || first->frequency == 6;
    SetControlText(kInitDatesRadio, undated ? "Observation numbers" : "Dates");
    SetControlValue(kInitDatesRadio, 1);
    SetControlValue(kInitEmptyRadio, 0);
    return result;
}

void GrAxisInitDlg::OnControlChanged(const DialogControl& control) {
    if ((control.id == kInitDatesRadio || control.id == kInitEmptyRadio) && control.value)
        SetControlValue(control.id == kInitDatesRadio ? kInitEmptyRadio : kInitDatesRadio, 0);
}

void GrAxisInitDlg::OnOK() {
    // Passes 1 to start from empty labels, 0 to start from dates or observation numbers.
    graph_->ResetObsLabels(Control(kInitEmptyRadio).value ? 1 : 0);
    TDialog::OnOK();
}

// --- custom labels ------------------------------------------------------------------------

GrAxisLabelDlg::GrAxisLabelDlg(TBaseWindow* owner, Graph* graph, int axis)
    : TDialog(owner, "GR_OptionScaleLabels"), graph_(graph), axis_(axis & 3) {
    if (const std::vector<std::string>* own = graph_->GetObsLabels()) labels_ = *own;
    const ObsGrpLabel& groups = graph_->GetObsGroupLabels();
    // Stops at the shorter of the two lists, so a label without a last observation, or the
    // reverse, is left out.
    for (size_t g = 0; g < groups.labels.size() && g < groups.lastObservation.size(); ++g)
        groups_.push_back({groups.labels[g], groups.lastObservation[g]});
    // The list control edits labels_ and groups_ through these pointers, so the graph stays
    // untouched until OnOK.
    list_ = std::make_unique<GrAxisListCtrl>(&labels_, &groups_);
}

void GrAxisLabelDlg::FillRows() {
    list_->Refresh();
    std::vector<std::string> rows;
    for (int row = 0; row < list_->RowCount(); ++row) rows.push_back(list_->GetCellText(0, row) + "\t" + list_->GetCellText(1, row));
    // The selection is read before the rows are replaced and restored if that row still exists:
    // with row 4 selected and only four rows left, it becomes -1.
    const int selected = Control(kLabelsList).value;
    SetControlItems(kLabelsList, rows);
    SetControlValue(kLabelsList, selected < static_cast<int>(rows.size()) ? selected : -1);
}

int GrAxisLabelDlg::OnInitDialog() {
    const int result = TDialog::OnInitDialog();
    // The constructor masks axis_ to 0 through 3, which keeps this index inside the four names.
    SetControlText(kLabelsGroup, std::string(kAxisNames[axis_]) + " Axis Labels");
    FillRows();
    return result;
}

// Selecting a row copies its second column into the edit; typing there stores the text in the
// selected row and rebuilds the list. With no row selected, typing changes nothing.
void GrAxisLabelDlg::OnControlChanged(const DialogControl& control) {
    if (control.id == kLabelsList) {
        SetControlText(kLabelsEdit, control.value >= 0 ? list_->GetCellText(1, control.value) : std::string());
    } else if (control.id == kLabelsEdit) {
        const int row = Control(kLabelsList).value;
        if (row < 0) return;
        list_->StoreEditedCell(row, control.text);
        FillRows();
    }
}

void GrAxisLabelDlg::OnOK() {
    graph_->TakeObsLabels(labels_);
    // The observation groups keep their ranges; only their texts are edited.
    if (!groups_.empty()) {
        ObsGrpLabel groups;
        for (const GrAxisListCtrl::Group& group : groups_) {
            groups.labels.push_back(group.label);
            groups.lastObservation.push_back(group.lastObservation);
        }
        graph_->SetObsGroupLabels(std::move(groups));
    }
    TDialog::OnOK();
}

void GrAxisLabelDlg::OnCancel() {
    // Asks only after an edit. Yes takes the OK path, which writes the copies to the graph; any
    // other answer drops them.
    if (list_->edited && ShowMsgDialog("MSG_QUESTION_YN", "Save changes?", 0, 0) == kIdYes) {
        OnOK();
        return;
    }
    TDialog::OnCancel();
}

bool GrAxisLabelDlg::OnCommand(int id) {
    if (id != kLabelsRemoveButton) return TDialog::OnCommand(id);
    if (ShowMsgDialog("MSG_QUESTION_YN", "Delete custom labels and return to default labeling?", 0, 0) == kIdYes) {
        graph_->ClearObsLabels();
        graph_->SetObsGroupLabels(ObsGrpLabel{});
        // Closes through the base class on purpose: this dialog's OnCancel could ask about saving,
        // and OnOK would write the old copies back over the cleared labels.
        TDialog::OnCancel();
    }
    return true;
}

