// The link and paste dialog over its record (its four templates are
// templates/link_dialog.dlg).
#include "ui/workfile/link_dialog.h"

#include <string>
#include <tuple>
#include <vector>

#include "core/text/text_case.h"
#include "ui/series/series_property_sheet.h"
#include "workfile/links/series_link.h"

namespace {

// Edits a LinkSpecRecord over a template chosen by the caller, testing HasControl because a
// template may carry only some of the controls. A handled change is stored in the record by
// OnControlChanged, and UpdateControls then derives the visible groups, the enabled controls and
// the expanded name from the record. OK and OK to All save the remaining fields through
// DoDataExchange before closing. The record belongs to the caller and is changed while the dialog
// is open, so after a cancel it may already differ from what was passed in.
constexpr int kNameLimit = 32;
constexpr int kIdListLimit = 128;
constexpr int kSampleLimit = 1024;
constexpr int kQuantileLimit = 8;
// The contraction code that needs a quantile value; it is the code PasteCopyOptions writes as
// QUANT.
constexpr int kQuantileContraction = 10;

}  // namespace

// Replaces each star, not just the first: "*_q" with GDP gives "gdp_q", and "*_*" gives "gdp_gdp".
// An empty pattern gives an empty name, which callers have to handle.
std::string ExpandLinkName(const std::string& pattern, const std::string& sourceSeries) {
    std::string expanded;
    for (char c : pattern) {
        if (c == '*') expanded += sourceSeries;
        else expanded += c;
    }
    // The cut comes after the expansion, so a long source name can push out the text behind the
    // star: a source of 31 characters with "*_q" yields the source name alone.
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
    // The two frequency lists are fixed and filled here. The contraction list depends on the kind
    // of the source, so UpdateControls fills it.
    if (HasControl(kLinkHighToLowCombo)) SetControlItems(kLinkHighToLowCombo, LinkHighToLowItems());
    if (HasControl(kLinkLowToHighCombo)) SetControlItems(kLinkLowToHighCombo, LinkLowToHighItems());
    const int result = TDialog::OnInitDialog();
    // DoDataExchange leaves the pattern out when loading, so this is where the field gets its
    // first text.
    if (HasControl(kLinkPatternEdit)) SetControlText(kLinkPatternEdit, Lower1252(r.namePattern));
    if (HasControl(kLinkPasteGroup)) SetControlText(kLinkPasteGroup, "Paste " + Lower1252(r.sourceSeries) + " as");
    Enable(kLinkPasteLinkRadio, r.linkAllowedByPaste || r.linkAllowedByPage);
    // With an alpha source and differing frequencies the choice between date and match merge is
    // taken away; Show passes over the controls a template lacks.
    if (r.frequencyConversion && r.alpha)
        for (int id : {kLinkMergeGroup, kLinkMergeDateRadio, kLinkMergeMatchRadio}) Show(id, false);
    if (HasControl(kLinkMergeDateRadio))
        SetControlText(kLinkMergeDateRadio, r.rawCopy               ? "Raw copy"
                                            : r.frequencyConversion ? "Date with frequency conversion"
                                                                    : "Date");
    // The value -1 equals neither 0 nor 1, so the UpdateControls call below is certain to fill the
    // contraction list.
    listFilledForAlpha_ = -1;
    UpdateControls();
    return result;
}

bool LinkDialog::DoDataExchange(bool save) {
    LinkSpecRecord& r = *record_;
    // One row per edit field: the control, the record text it is bound to and its limit. A further
    // field needs only a row here, since absent controls are skipped.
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
    // The combos are not read on save, because OnControlChanged stored their choices in the record
    // as they were made.
    if (save) {
        ReadRadios();
        // Computed again from the texts just saved, so that the name agrees with the final pattern
        // and source.
        r.expandedName = ExpandLinkName(r.namePattern, r.sourceSeries);
    } else {
        if (HasControl(kLinkPasteLinkRadio)) {
            // Both radios are set from one field, which keeps exactly one of them on; any value
            // other than 1 counts as a paste by value.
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
            // A failed exchange keeps the dialog open, and the command still counts as handled.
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

// If neither radio of a pair is on, the record keeps its earlier value; a template without the
// pair leaves the field alone too.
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
    // Switching a radio on clears its partner. A radio going off does nothing here, so clearing
    // the partner cannot bounce back.
    auto pairedRadio = [&](int other) {
        if (control.value) SetControlValue(other, 0);
    };
    switch (control.id) {
        case kLinkPatternEdit:
        case kLinkSourceSeriesEdit:
        case kLinkSourcePageEdit:
            // The texts go into the record while they are being edited, because UpdateControls
            // expands the name from the record and not from the controls.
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
            // For numeric sources the list position is the contraction code. The alpha list holds
            // other entries, so its position has to be translated; ContractionPositionOf goes the
            // opposite way in UpdateControls.
            r.contraction = r.alpha ? AlphaContractionAt(control.value) : control.value;
            break;
        default: return;
    }
    // The radios are read first because UpdateControls decides from mergeBy which group of
    // controls to show.
    ReadRadios();
    UpdateControls();
}

void LinkDialog::UpdateControls() {
    LinkSpecRecord& r = *record_;
    if (HasControl(kLinkContractionCombo)) {
        // The entries are replaced only when the kind of source differs from the one the list was
        // filled for. The selected position is set on every call.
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
    // A raw copy by date has neither identifiers nor conversion choices, so both groups of
    // controls are hidden.
    const bool byDate = !match && !r.rawCopy;
    for (int id : {kLinkFrequencyGroup, kLinkHighToLowLabel, kLinkLowToHighLabel, kLinkHighToLowCombo,
                   kLinkLowToHighCombo, kLinkNoPartialCheck})
        Show(id, byDate);
    for (int id : {kLinkFrequencyGroup, kLinkHighToLowLabel, kLinkHighToLowCombo, kLinkNoPartialCheck})
        Enable(id, r.frequencyConversion);
    // Turning low into high frequency needs differing frequencies and a destination page with more
    // periods per year than the source.
    const bool upward = r.frequencyConversion && r.lowToHighAvailable;
    Enable(kLinkLowToHighLabel, upward);
    Enable(kLinkLowToHighCombo, upward);
    // This must follow the loop above, which enables the check for any conversion. It narrows that
    // to the case where a high to low method other than 0 is chosen.
    Enable(kLinkNoPartialCheck, r.frequencyConversion && r.highToLow > 0);
    // An alpha source can be merged by date only as a raw copy, otherwise the match merge is the
    // one left to choose.
    Enable(kLinkMergeDateRadio, !r.alpha || r.rawCopy);
    ReadRadios();
    r.expandedName = ExpandLinkName(r.namePattern, r.sourceSeries);
    if (HasControl(kLinkExpandedText)) SetControlText(kLinkExpandedText, r.expandedName);
}

int RunLinkDialog(LinkSpecRecord& record, const char* templateName, TBaseWindow* parent) {
    return RunModalDialog(new LinkDialog(&record, templateName, parent), 1);
}
