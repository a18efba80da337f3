// The link and paste dialog over its record, and its four templates.
#include "ui/workfile/link_dialog.h"

#include <string>
#include <tuple>
#include <vector>

#include "core/text/text_case.h"
#include "ui/kit/dialog_template.h"
#include "ui/series/series_property_sheet.h"
#include "workfile/links/series_link.h"

namespace {

constexpr int kNameLimit = 32;
constexpr int kIdListLimit = 128;
constexpr int kSampleLimit = 1024;
constexpr int kQuantileLimit = 8;
constexpr int kQuantileContraction = 10;

DialogControl At(int id, ControlKind kind, const char* text, int x, int y, int w = 200, int h = 16) {
    return MakeControl(id, kind, text, MakeRect(x, y, w, h));
}

// The name, the paste choice and the buttons every template has.
std::vector<DialogControl> CommonControls(const char* byValue, const char* asLink, bool pasteChoice) {
    using K = ControlKind;
    std::vector<DialogControl> controls = {
        At(kLinkPasteGroup, K::kGroupBox, "Paste as", 8, 6, 330, 70),
        At(kLinkPatternEdit, K::kEdit, "", 16, 22, 150, 18),
        At(kLinkExpandedText, K::kStatic, "", 176, 24, 150, 14),
        At(kIdOk, K::kButton, "OK", 350, 8, 80, 22),
        At(kLinkOkToAllButton, K::kButton, "OK to All", 350, 34, 80, 22),
        At(kLinkCancelButton, K::kButton, "Cancel", 350, 60, 80, 22),
        At(kLinkCancelAllButton, K::kButton, "Cancel All", 350, 86, 80, 22)};
    if (pasteChoice) {
        controls.push_back(At(kLinkPasteSeriesRadio, K::kRadioButton, byValue, 16, 46, 150));
        controls.push_back(At(kLinkPasteLinkRadio, K::kRadioButton, asLink, 176, 46, 150));
    }
    return controls;
}

// The merge, frequency and match-merge controls of the link page.
void AddMergeControls(std::vector<DialogControl>& controls, bool match) {
    using K = ControlKind;
    std::vector<DialogControl> merge = {
        At(kLinkSourceSeriesEdit, K::kEdit, "", 0, 0, 0, 0),
        At(kLinkSourcePageEdit, K::kEdit, "", 0, 0, 0, 0),
        At(kLinkMergeGroup, K::kGroupBox, "Merge by", 8, 82, 330, 46),
        At(kLinkMergeDateRadio, K::kRadioButton, "Date", 16, 96, 200),
        At(kLinkMergeMatchRadio, K::kRadioButton, "General match merge criteria", 16, 112, 250),
        At(kLinkFrequencyGroup, K::kGroupBox, "Frequency conversion", 8, 134, 420, 90),
        At(kLinkHighToLowLabel, K::kStatic, "High to low conversion:", 16, 150, 150, 14),
        At(kLinkHighToLowCombo, K::kComboBox, "", 170, 148, 200, 20),
        At(kLinkNoPartialCheck, K::kCheckBox, "No conversion of partial periods", 16, 172, 300),
        At(kLinkLowToHighLabel, K::kStatic, "Low to high conversion:", 16, 196, 150, 14),
        At(kLinkLowToHighCombo, K::kComboBox, "", 170, 194, 200, 20)};
    for (DialogControl& c : merge) {
        // The source names travel with the record but are not shown.
        if (c.id == kLinkSourceSeriesEdit || c.id == kLinkSourcePageEdit) c.visible = false;
        controls.push_back(c);
    }
    if (!match) return;
    std::vector<DialogControl> matching = {
        At(kLinkMatchGroup, K::kGroupBox, "Match merge", 8, 134, 420, 220),
        At(kLinkIdCaption, K::kStatic, "ID series (for matching)", 16, 150, 200, 14),
        At(kLinkSourceIdsLabel, K::kStatic, "Source ID:", 16, 168, 100, 14),
        At(kLinkSourceIdsEdit, K::kEdit, "", 120, 166, 300, 18),
        At(kLinkDestinationIdsLabel, K::kStatic, "Destination ID:", 16, 190, 100, 14),
        At(kLinkDestinationIdsEdit, K::kEdit, "", 120, 188, 300, 18),
        At(kLinkNaCategoryCheck, K::kCheckBox, "Treat NA as ID category", 16, 212, 300),
        At(kLinkContractionLabel, K::kStatic, "Contraction method:", 16, 236, 130, 14),
        At(kLinkContractionCombo, K::kComboBox, "", 150, 234, 200, 20),
        At(kLinkQuantileLabel, K::kStatic, "Quantile:", 16, 260, 100, 14),
        At(kLinkQuantileEdit, K::kEdit, "", 120, 258, 60, 18),
        At(kLinkSampleLabel, K::kStatic, "Source sample:", 16, 284, 100, 14),
        At(kLinkSampleEdit, K::kEdit, "", 120, 282, 300, 18)};
    controls.insert(controls.end(), matching.begin(), matching.end());
}

void RegisterOne(const char* name, std::vector<DialogControl> controls, int height) {
    DialogTemplate t;
    t.name = name;
    t.caption = "Paste Special";
    t.clientWidth = 440;
    t.clientHeight = height;
    t.controls = std::move(controls);
    RegisterDialogTemplate(t);
}

}  // namespace

std::string ExpandLinkName(const std::string& pattern, const std::string& sourceSeries) {
    std::string expanded;
    for (char c : pattern) {
        if (c == '*') expanded += sourceSeries;
        else expanded += c;
    }
    if (expanded.size() > static_cast<size_t>(kNameLimit - 1)) expanded.resize(kNameLimit - 1);
    return Lower1252(expanded);
}

LinkDialog::LinkDialog(LinkSpecRecord* record, const char* templateName, TBaseWindow* parent)
    : TDialog(parent, templateName), record_(record) {}

void LinkDialog::Show(int id, bool show) {
    if (HasControl(id)) ShowControl(id, show ? kShowShow : kShowHide);
}

void LinkDialog::Enable(int id, bool enable) {
    if (HasControl(id)) EnableControl(id, enable ? 1 : 0);
}

int LinkDialog::OnInitDialog() {
    LinkSpecRecord& r = *record_;
    if (HasControl(kLinkHighToLowCombo)) SetControlItems(kLinkHighToLowCombo, LinkHighToLowItems());
    if (HasControl(kLinkLowToHighCombo)) SetControlItems(kLinkLowToHighCombo, LinkLowToHighItems());
    const int result = TDialog::OnInitDialog();
    if (HasControl(kLinkPatternEdit)) SetControlText(kLinkPatternEdit, Lower1252(r.namePattern));
    if (HasControl(kLinkPasteGroup)) SetControlText(kLinkPasteGroup, "Paste " + Lower1252(r.sourceSeries) + " as");
    Enable(kLinkPasteLinkRadio, r.linkAllowedByPaste || r.linkAllowedByPage);
    if (r.frequencyConversion && r.alpha)
        for (int id : {kLinkMergeGroup, kLinkMergeDateRadio, kLinkMergeMatchRadio}) Show(id, false);
    if (HasControl(kLinkMergeDateRadio))
        SetControlText(kLinkMergeDateRadio, r.rawCopy               ? "Raw copy"
                                            : r.frequencyConversion ? "Date with frequency conversion"
                                                                    : "Date");
    listFilledForAlpha_ = -1;
    UpdateControls();
    return result;
}

bool LinkDialog::DoDataExchange(bool save) {
    LinkSpecRecord& r = *record_;
    for (auto [id, text, limit] : {std::tuple{kLinkPatternEdit, &r.namePattern, kNameLimit},
                                   std::tuple{kLinkSourceSeriesEdit, &r.sourceSeries, kNameLimit},
                                   std::tuple{kLinkSourcePageEdit, &r.sourcePage, kNameLimit},
                                   std::tuple{kLinkSourceIdsEdit, &r.sourceIds, kIdListLimit},
                                   std::tuple{kLinkDestinationIdsEdit, &r.destinationIds, kIdListLimit},
                                   std::tuple{kLinkSampleEdit, &r.sampleText, kSampleLimit},
                                   std::tuple{kLinkQuantileEdit, &r.quantileText, kQuantileLimit}}) {
        if (!HasControl(id)) continue;
        // The pattern is shown lower-cased when the dialog opens.
        if (!save && id == kLinkPatternEdit) continue;
        ExchangeEditString(*this, save, id, *text, limit);
    }
    if (HasControl(kLinkNoPartialCheck)) ExchangeCheck(*this, save, kLinkNoPartialCheck, r.noPartial);
    if (HasControl(kLinkNaCategoryCheck)) ExchangeCheck(*this, save, kLinkNaCategoryCheck, r.naCategory);
    if (save) {
        ReadRadios();
        r.expandedName = ExpandLinkName(r.namePattern, r.sourceSeries);
    } else {
        if (HasControl(kLinkPasteLinkRadio)) {
            SetControlValue(kLinkPasteLinkRadio, r.pasteAs == 1);
            SetControlValue(kLinkPasteSeriesRadio, r.pasteAs != 1);
        }
        if (HasControl(kLinkMergeMatchRadio)) {
            SetControlValue(kLinkMergeMatchRadio, r.mergeBy == 1);
            SetControlValue(kLinkMergeDateRadio, r.mergeBy != 1);
        }
        if (HasControl(kLinkHighToLowCombo)) SetControlValue(kLinkHighToLowCombo, r.highToLow);
        if (HasControl(kLinkLowToHighCombo)) SetControlValue(kLinkLowToHighCombo, r.lowToHigh);
    }
    return true;
}

bool LinkDialog::OnCommand(int id) {
    switch (id) {
        case kIdOk:
        case kLinkOkToAllButton:
            if (!DoDataExchange(true)) return true;
            EndDialog(id);
            return true;
        case kLinkCancelButton:
        case kLinkCancelAllButton:
            EndDialog(id);
            return true;
        default: return TDialog::OnCommand(id);
    }
}

void LinkDialog::ReadRadios() {
    LinkSpecRecord& r = *record_;
    if (HasControl(kLinkPasteLinkRadio)) {
        if (Control(kLinkPasteLinkRadio).value) r.pasteAs = 1;
        else if (Control(kLinkPasteSeriesRadio).value) r.pasteAs = 0;
    }
    if (HasControl(kLinkMergeMatchRadio)) {
        if (Control(kLinkMergeMatchRadio).value) r.mergeBy = 1;
        else if (Control(kLinkMergeDateRadio).value) r.mergeBy = 0;
    }
}

void LinkDialog::OnControlChanged(const DialogControl& control) {
    LinkSpecRecord& r = *record_;
    auto pairedRadio = [&](int other) {
        if (control.value) SetControlValue(other, 0);
    };
    switch (control.id) {
        case kLinkPatternEdit:
        case kLinkSourceSeriesEdit:
        case kLinkSourcePageEdit:
            if (HasControl(kLinkPatternEdit)) r.namePattern = Control(kLinkPatternEdit).text.substr(0, kNameLimit - 1);
            if (HasControl(kLinkSourceSeriesEdit))
                r.sourceSeries = Control(kLinkSourceSeriesEdit).text.substr(0, kNameLimit - 1);
            break;
        case kLinkPasteSeriesRadio: pairedRadio(kLinkPasteLinkRadio); break;
        case kLinkPasteLinkRadio: pairedRadio(kLinkPasteSeriesRadio); break;
        case kLinkMergeDateRadio: pairedRadio(kLinkMergeMatchRadio); break;
        case kLinkMergeMatchRadio: pairedRadio(kLinkMergeDateRadio); break;
        case kLinkHighToLowCombo:
            if (control.value < 0) return;
            r.highToLow = control.value;
            break;
        case kLinkLowToHighCombo:
            if (control.value < 0) return;
            r.lowToHigh = control.value;
            break;
        case kLinkContractionCombo:
            if (control.value < 0) return;
            r.contraction = r.alpha ? AlphaContractionAt(control.value) : control.value;
            break;
        default: return;
    }
    ReadRadios();
    UpdateControls();
}

void LinkDialog::UpdateControls() {
    LinkSpecRecord& r = *record_;
    if (HasControl(kLinkContractionCombo)) {
        if (listFilledForAlpha_ != r.alpha) {
            SetControlItems(kLinkContractionCombo, ContractionItemsFor(r));
            listFilledForAlpha_ = r.alpha;
        }
        SetControlValue(kLinkContractionCombo, ContractionPositionOf(r));
    }
    const bool match = r.mergeBy == 1;
    for (int id : {kLinkMatchGroup, kLinkContractionLabel, kLinkSourceIdsLabel, kLinkDestinationIdsLabel,
                   kLinkContractionCombo, kLinkSourceIdsEdit, kLinkDestinationIdsEdit, kLinkIdCaption, kLinkSampleEdit,
                   kLinkSampleLabel, kLinkNaCategoryCheck, kLinkQuantileEdit, kLinkQuantileLabel})
        Show(id, match);
    const bool quantile = r.contraction == kQuantileContraction;
    Enable(kLinkQuantileEdit, quantile);
    Enable(kLinkQuantileLabel, quantile);
    const bool byDate = !match && !r.rawCopy;
    for (int id : {kLinkFrequencyGroup, kLinkHighToLowLabel, kLinkLowToHighLabel, kLinkHighToLowCombo,
                   kLinkLowToHighCombo, kLinkNoPartialCheck})
        Show(id, byDate);
    for (int id : {kLinkFrequencyGroup, kLinkHighToLowLabel, kLinkHighToLowCombo, kLinkNoPartialCheck})
        Enable(id, r.frequencyConversion);
    const bool upward = r.frequencyConversion && r.lowToHighAvailable;
    Enable(kLinkLowToHighLabel, upward);
    Enable(kLinkLowToHighCombo, upward);
    Enable(kLinkNoPartialCheck, r.frequencyConversion && r.highToLow > 0);
    Enable(kLinkMergeDateRadio, !r.alpha || r.rawCopy);
    ReadRadios();
    r.expandedName = ExpandLinkName(r.namePattern, r.sourceSeries);
    if (HasControl(kLinkExpandedText)) SetControlText(kLinkExpandedText, r.expandedName);
}

int RunLinkDialog(LinkSpecRecord& record, const char* templateName, TBaseWindow* parent) {
    return RunModalDialog(new LinkDialog(&record, templateName, parent), 1);
}

void RegisterLinkDialogTemplates() {
    std::vector<DialogControl> numeric = CommonControls("Series (by Value)", "Link", true);
    AddMergeControls(numeric, true);
    RegisterOne("LINK_PASTE", numeric, 370);
    std::vector<DialogControl> alpha = CommonControls("Alpha - values only", "Alpha with database link", true);
    AddMergeControls(alpha, true);
    RegisterOne("LINK_PASTEALPHA", alpha, 370);
    std::vector<DialogControl> conversion = CommonControls("Series - values only", "Series with database link", true);
    AddMergeControls(conversion, false);
    RegisterOne("LINK_PASTEFC", conversion, 240);
    RegisterOne("LINK_PASTE_NAME", CommonControls("", "", false), 120);
}
