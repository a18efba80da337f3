// The series property sheet: the four pages over the shared record, the
// record's fill from the series and its apply after OK (the pages'
// templates are templates/series_property_sheet.dlg).
#include "ui/series/series_property_sheet.h"

#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "core/numbers/display_format.h"
#include "core/objects/current_page.h"
#include "core/objects/dependency_spec.h"
#include "core/objects/object_header.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/dates/date_calendar.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "workfile/links/series_link.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/pages/wf_structure.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/property_sheet.h"

namespace {

// Edits a series' display format, values, frequency conversion, link and value map in one property
// sheet. ShowSeriesProperties fills a record through Init, builds the pages that fit the series,
// and after OK has Apply write the record back; when Apply asks for it, the sheet opens again on
// the same record. The pages hold that record by reference and update parts of it as controls
// change, so labels and enabled controls follow the user's choice before OK. The series itself is
// changed in Apply, not by the pages.
constexpr int kSpecificationLimit = 2048;
constexpr int kValueMapNameLimit = 32;
// Bit 7 of the conversion word: above the low four bits that hold highToLow and below lowToHigh,
// which starts at bit 8.
constexpr int kNoPartialFlag = 128;
constexpr int kMaxStringLength = 1000;
constexpr int kLinkNameLimit = 31;
constexpr int kLinkIdLimit = 128;
constexpr int kLinkSampleLimit = 1024;
constexpr int kLinkQuantileLimit = 8;
// Compared with the record's contraction value, not with a combo position; the two can differ for
// text links, whose positions go through AlphaContractionAt.
constexpr int kQuantileContraction = 10;

// The display modes of the type combo's positions 0 to 9.
constexpr uint16_t kTypeModes[10] = {
    DisplayFormat::kModeGeneral, DisplayFormat::kModeSignificant, DisplayFormat::kModeFixed,
    DisplayFormat::kModeExponent, DisplayFormat::kModePercent,    DisplayFormat::kModeFraction,
    DisplayFormat::kModePeriod,  DisplayFormat::kModeDate,        DisplayFormat::kModeDateTime,
    DisplayFormat::kModeTime};

// Inverse of kTypeModes. The compact mode has no position of its own and shows as "Significant
// digits"; a mode outside the table falls back to position 0.
int TypeOfMode(int mode) {
    if (mode == DisplayFormat::kModeCompact) return 1;
    for (int type = 0; type < 10; ++type)
        if (kTypeModes[type] == mode) return type;
    return 0;
}

// The justification codes of the combo's positions (auto, left, center,
// right) and back.
constexpr int kJustifications[4] = {1, 0, 4, 2};

// Searches the table by stored code: code 4 gives position 2, "Center". An unknown code shows as
// "Auto".
int PositionOfJustification(int code) {
    for (int position = 0; position < 4; ++position)
        if (kJustifications[position] == code) return position;
    return 0;
}

// Turns the packed cell format into what the controls hold: numbers as text, codes as combo
// positions, flag bits as separate checks. WriteDisplayRecord does the reverse, so a field added
// to one needs its counterpart in the other.
void FillDisplayRecord(SeriesDisplayRecord& display, const CellFormat& format) {
    const DisplayFormat& part = format.part0;
    // The format stores ten times the width shown: 120 appears as "12", and WriteDisplayRecord
    // multiplies by 10 again.
    display.widthText = std::to_string(format.width / 10);
    display.justification = PositionOfJustification(format.justification);
    display.indentText = std::to_string(format.viewByte);
    display.formatType = TypeOfMode(part.Mode());
    display.digitText = std::to_string(part.Digits());
    display.parens = (part.word & DisplayFormat::kParenNegative) != 0;
    display.percent = (part.word & DisplayFormat::kPercentSign) != 0;
    display.thousands = (part.word & DisplayFormat::kGroupSeparators) != 0;
    display.comma = (part.word & DisplayFormat::kDecimalComma) != 0;
    display.twoDigitYear = (part.word & DisplayFormat::kTwoDigitYear) != 0;
    // For types 6 to 9 the digit bits hold no digit count but the position in the DateFormats
    // list; for number types the date position starts at 0.
    display.dateFormat = display.formatType >= 6 ? part.Digits() : 0;
}

// Rebuilds the first format word from nothing rather than changing bits in the old one, so each
// setting that should survive has to be in the record. Width and indent behave differently: a
// number outside 0 to 200 leaves the old value in place.
void WriteDisplayRecord(const SeriesDisplayRecord& display, CellFormat& format) {
    const int width = std::atoi(display.widthText.c_str());
    if (width >= 0 && width <= 200) format.width = static_cast<int16_t>(width * 10);
    // The mask keeps the index inside the four-entry table.
    format.justification = static_cast<int8_t>(kJustifications[display.justification & 3]);
    const int indent = std::atoi(display.indentText.c_str());
    if (indent >= 0 && indent <= 200) format.viewByte = static_cast<int8_t>(indent);
    const int type = display.formatType >= 0 && display.formatType < 10 ? display.formatType : 0;
    uint16_t word = kTypeModes[type];
    // Date types store the chosen list position in the digit bits, number types the typed digit
    // count. With type 7 and the fourth date format, dateFormat is 3, and 3 goes into the word
    // beside the day mode.
    const int digits = type >= 6 ? display.dateFormat : std::atoi(display.digitText.c_str());
    word = static_cast<uint16_t>(word | (digits & DisplayFormat::kDigitsMask));
    // Flags that do not belong to the type are dropped even if their hidden checks are still set:
    // parentheses, percent and thousands need types 0 to 5.
    if (display.parens && type < 6) word |= DisplayFormat::kParenNegative;
    if (display.percent && type < 6) word |= DisplayFormat::kPercentSign;
    if (display.thousands && type < 6) word |= DisplayFormat::kGroupSeparators;
    // This bit has two meanings: decimal comma for number types, day before month for dates. Plain
    // times (type 9) use neither.
    if (display.comma && type != 9) word |= DisplayFormat::kDecimalComma;
    if (display.twoDigitYear && type >= 6 && type != 9) word |= DisplayFormat::kTwoDigitYear;
    format.part0.word = word;
}

// ---- Display ---------------------------------------------------------------------------

std::vector<std::string> DateFormats(int type, bool dayFirst) {
    if (type == 6)
        return {"Current workfile", "YYYY", "YYYY:S", "YYYY[S]S", "YYYY:Q", "YYYY[Q]Q", "YYYY:MM", "YYYY[M]MM",
                "YYYYMon", "YYYY-Mon", "Mon-YYYY"};
    if (type == 8) {
        std::vector<std::string> items = {"mm/dd/YYYY hh:MI", "mm/dd/YYYY hh:MI:SS", "mm/dd/YY hh:MI:SS.SSS",
                                          "mm/DD/YYYY HH:MI", "mm/DD/YYYY HH:MI:SS", "mm/DD/YY HH:MI:SS.SSS",
                                          "YYYY-MM-DD HH:MI", "YYYY-MM-DD HH:MI:SS", "YY-MM-DD HH:MI:SS.SSS"};
        if (dayFirst) {
            // Just the first six entries start with month and day; the last three start with the
            // year and stay as they are. Each replacement swaps five characters for five:
            // "mm/DD/YYYY HH:MI" becomes "dd/MM/YYYY HH:MI".
            const char* const starts[6] = {"dd/mm", "dd/mm", "dd/mm", "dd/MM", "dd/MM", "dd/MM"};
            for (int k = 0; k < 6; ++k) items[static_cast<size_t>(k)].replace(0, 5, starts[k]);
        }
        return items;
    }
    if (type == 9)
        return {"hh:MI", "hh:MI:SS", "hh:MI:SS.SSS", "HH:MI", "HH:MI:SS", "HH:MI:SS.SSS",
                "hm:MI am", "hm:MI:SS am", "hm:MI:SS.SSS am"};
    if (dayFirst)
        return {"dd/mm/YYYY", "dd/MM/YYYY", "DD/MM/YYYY",     "YYYY-MM-DD",  "dd Mon YYYY",
                "dd Mon, YYYY", "dd Month YYYY", "dd Month, YYYY", "YYYY Mon dd", "YYYY Month dd"};
    return {"mm/dd/YYYY",   "mm/DD/YYYY",     "MM/DD/YYYY",  "YYYY-MM-DD",  "Mon dd YYYY",
            "Mon dd, YYYY", "Month dd YYYY",  "Month dd, YYYY", "YYYY Mon dd", "YYYY Month dd"};
}

class SerDisplayPage : public TPropertyPage {
public:
    // Texts take the page without number formats.
    SerDisplayPage(TPropertySheet* sheet, SeriesDisplayRecord& r, bool text)
        : TPropertyPage(sheet, text ? "SERIES_PROP_FORMAT_ALPHA" : "SERIES_PROP_FORMAT"), r_(r), text_(text) {}

    int OnInitDialog() override {
        SetControlItems(kSerPropJustifyCombo, {"Auto", "Left", "Center", "Right"});
        SetControlTextLimit(kSerPropWidthEdit, 8);
        SetControlTextLimit(kSerPropIndentEdit, 4);
        // The text template stops here, since the controls set up below belong to number formats.
        if (text_) return TPropertyPage::OnInitDialog();
        SetControlItems(kSerPropTypeCombo, {"Fixed characters", "Significant digits", "Fixed decimal",
                                            "Scientific notation", "Percentage", "Fraction", "Period", "Day",
                                            "Day-Time", "Time"});
        SetControlTextLimit(kSerPropDigitsEdit, 4);
        const int result = TPropertyPage::OnInitDialog();
        // Runs after the base initialisation because it reads the date combo and the day/month
        // check to build the matching list.
        ShowForType();
        return result;
    }

    // Moves values between the controls and the display record, in the direction given by save.
    // OnCommand also calls it to show a record it has just refilled.
    bool DoDataExchange(bool save) override {
        ExchangeEditString(*this, save, kSerPropWidthEdit, r_.widthText, 8);
        ExchangeEditString(*this, save, kSerPropIndentEdit, r_.indentText, 4);
        if (save) {
            r_.justification = Control(kSerPropJustifyCombo).value;
        } else {
            SetControlValue(kSerPropJustifyCombo, r_.justification);
        }
        if (text_) return true;
        ExchangeEditString(*this, save, kSerPropDigitsEdit, r_.digitText, 4);
        ExchangeCheck(*this, save, kSerPropParensCheck, r_.parens);
        ExchangeCheck(*this, save, kSerPropPercentCheck, r_.percent);
        ExchangeCheck(*this, save, kSerPropThousandsCheck, r_.thousands);
        ExchangeCheck(*this, save, kSerPropCommaCheck, r_.comma);
        ExchangeCheck(*this, save, kSerPropTwoDigitYearCheck, r_.twoDigitYear);
        if (save) {
            r_.formatType = Control(kSerPropTypeCombo).value;
            r_.dateFormat = Control(kSerPropDateFormatCombo).value;
        } else {
            SetControlValue(kSerPropTypeCombo, r_.formatType);
            SetControlValue(kSerPropDateFormatCombo, r_.dateFormat);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        if (text_) return;
        // Compares with the type in the record, which still holds the previous choice, so a
        // repeated notice for the same type does not overwrite the digits. A negative value,
        // meaning no selection, is ignored.
        if (control.id == kSerPropTypeCombo && control.value >= 0 && control.value != r_.formatType) {
            // The old type must be read before the record takes the new one, because the suggested
            // digits depend on both.
            const std::string digits = DigitTextForTypeChange(r_.formatType, control.value);
            if (!digits.empty()) SetControlText(kSerPropDigitsEdit, digits);
            r_.formatType = control.value;
            ShowForType();
        }
        // For date types this check decides day or month first, so the format list has to be
        // rebuilt with the other order.
        if (control.id == kSerPropCommaCheck && r_.formatType >= 6) ShowForType();
    }

    bool OnCommand(int id) override {
        if (id != kSerPropResetButton) return TPropertyPage::OnCommand(id);
        // Reset replaces the whole display record with the global default and then shows it; the
        // series keeps its format until Apply runs.
        FillDisplayRecord(r_, GlobalDefaultCellFormat());
        DoDataExchange(false);
        if (!text_) ShowForType();
        return true;
    }

private:
    // The controls of the chosen type: digits and the number checks for
    // types 0-5, the date format for 6-9.
    void ShowForType() {
        const int type = r_.formatType;
        const bool number = type <= 5;
        // Type 5 takes the last label. Types 6 to 9 take it too, but there the label is hidden
        // just below.
        const char* label = type == 0                ? "Number of chars:"
                            : type == 1 || type == 3 ? "Number of digits:"
                            : type == 2 || type == 4 ? "Decimal places:"
                                                     : "Max denom digits:";
        SetControlText(kSerPropDigitsLabel, label);
        for (int id : {kSerPropDigitsLabel, kSerPropDigitsEdit, kSerPropParensCheck, kSerPropPercentCheck,
                       kSerPropThousandsCheck})
            ShowControl(id, number ? kShowShow : kShowHide);
        for (int id : {kSerPropDateFormatCombo, kSerPropDateFormatLabel})
            ShowControl(id, number ? kShowHide : kShowShow);
        ShowControl(kSerPropTwoDigitYearCheck, !number && type != 9 ? kShowShow : kShowHide);
        ShowControl(kSerPropCommaCheck, type == 9 ? kShowHide : kShowShow);
        SetControlText(kSerPropCommaCheck, number ? "Comma as decimal" : "Day/month order");
        if (!number) {
            // The selection is read before the list is replaced and set again afterwards, so
            // switching the day/month order keeps the same position: "mm/dd/YYYY" at 0 becomes
            // "dd/mm/YYYY" at 0.
            const int kept = Control(kSerPropDateFormatCombo).value;
            SetControlItems(kSerPropDateFormatCombo, DateFormats(type, Control(kSerPropCommaCheck).value != 0));
            SetControlValue(kSerPropDateFormatCombo, kept);
        }
    }

    SeriesDisplayRecord& r_;
    // True when the page uses the text template; the number and date controls must then not be
    // touched.
    bool text_;
};

// ---- Values ------------------------------------------------------------------------------

class SerValuePage : public TPropertyPage {
public:
    SerValuePage(TPropertySheet* sheet, SeriesPropertyRecord& r, bool text)
        : TPropertyPage(sheet, "SERIES_PROP_UPDATE"), r_(r), text_(text) {}

    int OnInitDialog() override {
        SetControlItems(kSerPropUpdateCombo,
                        {"Ostrel global default", "Always update (values always current)",
                         "Update only when in use (saves memory)", "Updating off (apply formula now)"});
        SetControlTextLimit(kSerPropSpecEdit, kSpecificationLimit);
        SetControlTextLimit(kSerPropMaxLengthEdit, 4);
        const int result = TPropertyPage::OnInitDialog();
        // The page has one template for numbers and texts, so for texts the captions are replaced
        // here and the maximum length is shown.
        if (text_) {
            SetControlText(kSerPropNumericRadio, "Alphanumeric (text) data");
            SetControlText(kSerPropValuesGroup, "Alpha values");
        }
        ShowControl(kSerPropMaxLengthLabel, text_ ? kShowShow : kShowHide);
        ShowControl(kSerPropMaxLengthEdit, text_ ? kShowShow : kShowHide);
        EnableControl(kSerPropUpdateCombo, 0);
        Enable();
        return result;
    }

    bool DoDataExchange(bool save) override {
        ExchangeEditString(*this, save, kSerPropSpecEdit, r_.specification, kSpecificationLimit);
        // The length is exchanged for texts alone, as its field is hidden for numbers.
        if (text_) ExchangeEditString(*this, save, kSerPropMaxLengthEdit, r_.maxLengthText, 4);
        const int radios[3] = {kSerPropNumericRadio, kSerPropFormulaRadio, kSerPropLinkRadio};
        if (save) {
            // The position in the radios array is the mode: 0 plain values, 1 formula, 2 database
            // fetch. If no radio is set, the mode in the record stays.
            for (int mode = 0; mode < 3; ++mode)
                if (Control(radios[mode]).value) r_.valueMode = mode;
            r_.updateMode = Control(kSerPropUpdateCombo).value;
        } else {
            for (int mode = 0; mode < 3; ++mode) SetControlValue(radios[mode], r_.valueMode == mode ? 1 : 0);
            SetControlValue(kSerPropUpdateCombo, r_.updateMode);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        const int radios[3] = {kSerPropNumericRadio, kSerPropFormulaRadio, kSerPropLinkRadio};
        for (int mode = 0; mode < 3; ++mode) {
            // Only the radio being switched on counts. The siblings cleared below have value 0, so
            // a notice from them would not change the mode.
            if (control.id != radios[mode] || !control.value) continue;
            r_.valueMode = mode;
            for (int other = 0; other < 3; ++other)
                if (other != mode) SetControlValue(radios[other], 0);
            Enable();
        }
    }

private:
    // Lets the specification be edited for a formula or a database fetch only, and words its label
    // for the mode. It reads the mode from the record, so the record must be updated before the
    // call.
    void Enable() {
        const bool defined = r_.valueMode == 1 || r_.valueMode == 2;
        SetControlText(kSerPropSpecLabel, r_.valueMode == 2 ? "Specification for database fetch"
                                          : text_           ? "Expression (formula) for alpha values"
                                                            : "Expression (formula) for series values");
        EnableControl(kSerPropSpecEdit, defined);
        EnableControl(kSerPropSpecLabel, defined);
    }

    SeriesPropertyRecord& r_;
    bool text_;
};

// ---- Freq Convert ------------------------------------------------------------------------

class SerFCPage : public TPropertyPage {
public:
    // Edits the two conversion methods and the partial-period check. Apply packs the combo
    // positions straight into the conversion word, so the order of both lists is part of the
    // stored data.
    SerFCPage(TPropertySheet* sheet, SeriesPropertyRecord& r) : TPropertyPage(sheet, "SERIES_PROP_FC"), r_(r) {}

    int OnInitDialog() override {
        SetControlItems(kSerPropHighToLowCombo,
                        {"Ostrel default", "Average observations", "Sum observations", "First observation",
                         "Last observations", "Max observation", "Min observation", "No down conversions"});
        SetControlItems(kSerPropLowToHighCombo,
                        {"Ostrel default", "Constant-match average", "Constant match-Sum", "Quadratic-match average",
                         "Quadratic-match sum", "Linear-match last", "Cubic-match last", "No up conversions"});
        const int result = TPropertyPage::OnInitDialog();
        // Position 0 leaves the method to the default, and the check can be set only together with
        // an explicit high-to-low method. OnControlChanged repeats the rule for each new choice.
        EnableControl(kSerPropNoPartialCheck, r_.highToLow != 0);
        return result;
    }

    bool DoDataExchange(bool save) override {
        ExchangeCheck(*this, save, kSerPropNoPartialCheck, r_.noPartial);
        if (save) {
            r_.highToLow = Control(kSerPropHighToLowCombo).value;
            r_.lowToHigh = Control(kSerPropLowToHighCombo).value;
        } else {
            SetControlValue(kSerPropHighToLowCombo, r_.highToLow);
            SetControlValue(kSerPropLowToHighCombo, r_.lowToHigh);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        if (control.id == kSerPropHighToLowCombo) EnableControl(kSerPropNoPartialCheck, control.value > 0);
    }

private:
    SeriesPropertyRecord& r_;
};

// ---- Link Spec -------------------------------------------------------------------------

// The link's specification as the link and paste dialog edits it, without
// the choice of pasting by value and the destination name.
class SerLinkPage : public TPropertyPage {
public:
    SerLinkPage(TPropertySheet* sheet, SeriesPropertyRecord& r) : TPropertyPage(sheet, "SERIES_PROP_LINK_SPEC"), r_(r) {}

    int OnInitDialog() override {
        SetControlItems(kLinkHighToLowCombo, LinkHighToLowItems());
        SetControlItems(kLinkLowToHighCombo, LinkLowToHighItems());
        for (int id : {kLinkSourceSeriesEdit, kLinkSourcePageEdit}) SetControlTextLimit(id, kLinkNameLimit);
        for (int id : {kLinkSourceIdsEdit, kLinkDestinationIdsEdit}) SetControlTextLimit(id, kLinkIdLimit);
        SetControlTextLimit(kLinkSampleEdit, kLinkSampleLimit);
        SetControlTextLimit(kLinkQuantileEdit, kLinkQuantileLimit);
        const int result = TPropertyPage::OnInitDialog();
        LinkSpecRecord& link = r_.link;
        // The caption is chosen once, from the flags the record has when the page opens: raw copy
        // takes precedence over frequency conversion.
        SetControlText(kLinkMergeDateRadio, link.rawCopy               ? "Raw copy"
                                            : link.frequencyConversion ? "Date with frequency conversion"
                                                                       : "Date");
        if (link.frequencyConversion && link.alpha)
            for (int id : {kLinkMergeGroup, kLinkMergeDateRadio, kLinkMergeMatchRadio}) ShowControl(id, kShowHide);
        // No real alpha flag equals -1, so UpdateControls has to fill the contraction list the
        // first time.
        listFilledForAlpha_ = -1;
        UpdateControls();
        return result;
    }

    // Contraction is not exchanged here: OnControlChanged stores it at once, translated from the
    // combo position, and UpdateControls shows it.
    bool DoDataExchange(bool save) override {
        LinkSpecRecord& link = r_.link;
        ExchangeEditString(*this, save, kLinkSourceSeriesEdit, link.sourceSeries, kLinkNameLimit + 1);
        ExchangeEditString(*this, save, kLinkSourcePageEdit, link.sourcePage, kLinkNameLimit + 1);
        ExchangeEditString(*this, save, kLinkSourceIdsEdit, link.sourceIds, kLinkIdLimit);
        ExchangeEditString(*this, save, kLinkDestinationIdsEdit, link.destinationIds, kLinkIdLimit);
        ExchangeEditString(*this, save, kLinkSampleEdit, link.sampleText, kLinkSampleLimit);
        ExchangeEditString(*this, save, kLinkQuantileEdit, link.quantileText, kLinkQuantileLimit);
        ExchangeCheck(*this, save, kLinkNoPartialCheck, link.noPartial);
        ExchangeCheck(*this, save, kLinkNaCategoryCheck, link.naCategory);
        if (save) {
            ReadMergeRadios();
        } else {
            SetControlValue(kLinkMergeMatchRadio, link.mergeBy == 1 ? 1 : 0);
            SetControlValue(kLinkMergeDateRadio, link.mergeBy == 1 ? 0 : 1);
            SetControlValue(kLinkHighToLowCombo, link.highToLow);
            SetControlValue(kLinkLowToHighCombo, link.lowToHigh);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        LinkSpecRecord& link = r_.link;
        switch (control.id) {
            case kLinkSourceSeriesEdit:
            case kLinkSourcePageEdit:
                // Both names are taken from the controls together, since the flags depend on the
                // pair: the page says whether dates match, the series whether it holds texts.
                link.sourceSeries = Control(kLinkSourceSeriesEdit).text.substr(0, kLinkNameLimit);
                link.sourcePage = Control(kLinkSourcePageEdit).text.substr(0, kLinkNameLimit);
                UpdateLinkSourceFlags(link, r_.shown);
                break;
            case kLinkMergeDateRadio:
            case kLinkMergeMatchRadio:
                if (control.value) {
                    // The two radios are cleared by hand, and the record follows the one just set;
                    // the record decides which controls UpdateControls shows.
                    SetControlValue(control.id == kLinkMergeDateRadio ? kLinkMergeMatchRadio : kLinkMergeDateRadio, 0);
                    link.mergeBy = control.id == kLinkMergeMatchRadio ? 1 : 0;
                }
                break;
            case kLinkHighToLowCombo:
                if (control.value >= 0) link.highToLow = control.value;
                break;
            case kLinkLowToHighCombo:
                if (control.value >= 0) link.lowToHigh = control.value;
                break;
            case kLinkContractionCombo:
                // Texts have a shorter choice of contractions, so a position in their list is not
                // the stored value and must be translated; for numbers the two are the same.
                if (control.value >= 0) link.contraction = link.alpha ? AlphaContractionAt(control.value) : control.value;
                break;
            default:
                // Other controls have no effect on the layout, so nothing is refreshed for them.
                return;
        }
        UpdateControls();
    }

private:
    // Match is tested first, and if neither radio is set the merge in the record stays as it was.
    void ReadMergeRadios() {
        if (Control(kLinkMergeMatchRadio).value) r_.link.mergeBy = 1;
        else if (Control(kLinkMergeDateRadio).value) r_.link.mergeBy = 0;
    }

    // Shows the controls of the chosen merge and enables what the pages
    // allow, refilling the contraction list when the source changed kind.
    void UpdateControls() {
        LinkSpecRecord& link = r_.link;
        // The list is refilled only when the source changes between numbers and texts. The
        // position is set after that, because it refers to the new list.
        if (listFilledForAlpha_ != link.alpha) {
            SetControlItems(kLinkContractionCombo, ContractionItemsFor(link));
            listFilledForAlpha_ = link.alpha;
        }
        SetControlValue(kLinkContractionCombo, ContractionPositionOf(link));
        const bool match = link.mergeBy == 1;
        for (int id : {kLinkMatchGroup, kLinkContractionLabel, kLinkSourceIdsLabel, kLinkDestinationIdsLabel,
                       kLinkContractionCombo, kLinkSourceIdsEdit, kLinkDestinationIdsEdit, kLinkIdCaption,
                       kLinkSampleEdit, kLinkSampleLabel, kLinkNaCategoryCheck, kLinkQuantileEdit, kLinkQuantileLabel})
            ShowControl(id, match ? kShowShow : kShowHide);
        const bool quantile = link.contraction == kQuantileContraction;
        EnableControl(kLinkQuantileEdit, quantile);
        EnableControl(kLinkQuantileLabel, quantile);
        // The frequency controls belong to a date merge; a raw copy copies without conversion and
        // hides them as well.
        const bool byDate = !match && !link.rawCopy;
        for (int id : {kLinkFrequencyGroup, kLinkHighToLowLabel, kLinkLowToHighLabel, kLinkHighToLowCombo,
                       kLinkLowToHighCombo, kLinkNoPartialCheck})
            ShowControl(id, byDate ? kShowShow : kShowHide);
        for (int id : {kLinkFrequencyGroup, kLinkHighToLowLabel, kLinkHighToLowCombo})
            EnableControl(id, link.frequencyConversion);
        // Conversion to a higher frequency needs differing frequencies and a source for which
        // UpdateLinkSourceFlags allowed it.
        const bool upward = link.frequencyConversion && link.lowToHighAvailable;
        EnableControl(kLinkLowToHighLabel, upward);
        EnableControl(kLinkLowToHighCombo, upward);
        EnableControl(kLinkNoPartialCheck, link.frequencyConversion && link.highToLow > 0);
        EnableControl(kLinkMergeDateRadio, !link.alpha || link.rawCopy);
        ReadMergeRadios();
    }

    SeriesPropertyRecord& r_;
    // The alpha flag the contraction list was last filled for, or -1 before the first fill.
    int listFilledForAlpha_ = -1;
};

// ---- Value Map -----------------------------------------------------------------------------

class SerValMapPage : public TPropertyPage {
public:
    SerValMapPage(TPropertySheet* sheet, SeriesPropertyRecord& r) : TPropertyPage(sheet, "SERIES_PROP_VALMAP"), r_(r) {}

    bool DoDataExchange(bool save) override {
        // Keeps the old name so that an untouched field is not reported as a change; Apply calls
        // SetValueMap only when the flag is set. The flag is not cleared here, so it survives a
        // reopened sheet.
        const std::string before = r_.valueMapName;
        ExchangeEditString(*this, save, kSerPropValMapEdit, r_.valueMapName, kValueMapNameLimit);
        if (save && r_.valueMapName != before) r_.valueMapChanged = 1;
        return true;
    }

private:
    SeriesPropertyRecord& r_;
};

// Puts a typed name into the form used for looking up pages and objects: " gdp " becomes "GDP".
std::string TrimmedUpperText(const std::string& text) {
    vstring upper(TrimmedBlanks(text).c_str());
    upper.MakeUpperAll();
    return upper.c_str();
}

// Frequency conversion means something only on a page with a real frequency; the undated code and
// values of 0 or below do not count.
bool OnDatedPage() { return CurrentPageFrequency() != kFrequencyUndated && CurrentPageFrequency() > 0; }

}  // namespace

// Suggests a digit count when the type changes; an empty result tells the caller to keep what was
// typed. From type 0 to 2 it gives "2", from 2 to 4 nothing because both count decimals, to 3 "4",
// and from 2 back to 1 "8". Between 0 and 1 the count is kept.
std::string DigitTextForTypeChange(int fromType, int toType) {
    const bool fixedLike = [](int type) { return type == 2 || type == 4; }(fromType);
    if ((toType == 2 || toType == 4) && !fixedLike) return "2";
    if (toType == 3) return "4";
    if ((toType == 0 || toType == 1) && fromType > 1) return "8";
    return "";
}

// Works out which merge options fit the source page and series now named in the record. It starts
// from defaults that also stand when the page is not found, as while a name is half typed, and
// then refines them from both pages. The link page calls it on each change of source, Init once
// when the sheet is prepared.
void UpdateLinkSourceFlags(LinkSpecRecord& record, series* link) {
    record.frequencyConversion = 1;
    record.rawCopy = 0;
    record.lowToHighAvailable = 1;
    record.alpha = 0;
    auto* shown = dynamic_cast<seriesLink*>(link);
    workfile* destination = shown ? shown->DestinationPage() : nullptr;
    workbook* book = destination ? destination->parent : nullptr;
    SavedError saved;
    workfile* source = book ? book->FindPage(TrimmedUpperText(record.sourcePage).c_str(), false) : nullptr;
    if (source && destination) {
        const bool sourceDated = source->HasDates() != 0, destinationDated = destination->HasDates() != 0;
        const bool sourceIds = source->structure && source->structure->HasIdentifiers();
        const bool destinationIds = destination->structure && destination->structure->HasIdentifiers();
        const bool bothDated = sourceDated && destinationDated;
        if (bothDated) record.frequencyConversion = source->GetFrequency() != destination->GetFrequency();
        // A raw copy applies when just one page is dated, or when both are dated and have
        // identifiers but are not both panels. Two dated pages without identifiers, one quarterly
        // and one monthly, give rawCopy 0, frequencyConversion 1 and lowToHighAvailable 1.
        record.rawCopy = (sourceDated != destinationDated) ||
                         (bothDated && sourceIds && destinationIds && !(source->IsPanel() && destination->IsPanel()));
        record.lowToHighAvailable = bothDated && !sourceIds;
        nobject* found = source->FindObject(TrimmedUpperText(record.sourceSeries).c_str(), 0, false);
        // A missing object or one that is not a series makes the cast null and leaves alpha at 0.
        // Texts cannot be frequency converted, so unless it is a raw copy the merge becomes a
        // match.
        if (auto* values = dynamic_cast<series*>(found); values && values->IsTextValued()) {
            record.alpha = 1;
            if (!record.rawCopy) record.mergeBy = 1;
        }
    }
    // An error raised by a lookup is dropped, since an unknown name is normal while the user
    // types.
    ClearError();
}

// Fills the record from the series and remembers the opening mode and text, which Apply compares
// with the final ones. It must run before a page is built, because the pages read the record when
// they initialise.
void SeriesPropertyRecord::Init(series* target) {
    shown = target;
    valueMode = target->IsFormulaSeries() ? 1 : target->IsDatabaseSeries() ? 2 : 0;
    openingMode = valueMode;
    updateMode = 0;
    specification = target->GetExpressionText().c_str();
    if (specification.size() > static_cast<size_t>(kSpecificationLimit)) specification.resize(kSpecificationLimit);
    // Copied after the cut to the limit, so a long text that nobody edited still compares equal in
    // Apply.
    openingSpecification = specification;
    // Unpacks what Apply packs: 898 is 3 * 256 + 128 + 2, which gives lowToHigh 3, noPartial set
    // and highToLow 2.
    const int word = target->ConversionWord();
    lowToHigh = (word >> 8) & 0xF;
    highToLow = word & 0xF;
    noPartial = (word & kNoPartialFlag) != 0;
    valueMapChanged = 0;
    valueMapName = InDisplayCase(target->ValueMapName().c_str());
    if (auto* text = dynamic_cast<seriesAlpha*>(target)) maxLengthText = std::to_string(text->MaxLength());
    link.Init();
    if (auto* linked = dynamic_cast<seriesLink*>(target)) {
        link.FromLink(*linked);
        // Kept aside because UpdateLinkSourceFlags resets alpha to 0 and raises it again only if
        // it finds a text source.
        const int alpha = link.alpha;
        UpdateLinkSourceFlags(link, target);
        // The link's own values decide whether it holds texts.
        link.alpha = alpha || link.alpha;
        // Set last, since UpdateLinkSourceFlags may have switched the merge to match; the sheet
        // should open with the method the link really has. Method 2 gives mergeBy 1, the match
        // merge.
        link.mergeBy = linked->method - 1;
    }
    FillDisplayRecord(display, target->cellFormat);
}

namespace {

// A definition that failed: inside a running program the error stays
// raised; otherwise it is shown and the sheet opens again.
bool DefinitionFailed(series& target) {
    if (IsProgramRunning()) {
        // Holds the pending error across ResetDependency, so that Apply still finds it and returns
        // false.
        SavedError saved;
        target.ResetDependency();
        return false;
    }
    ShowError();
    target.ResetDependency();
    return true;
}

// Takes the link's new specification as LINKTO does: the link is evaluated
// once, and a source it would depend on, or a match merge whose series
// cannot be found, is the apply's error.
void ApplyLinkSpecification(const LinkSpecRecord& record, seriesLink& link) {
    record.ApplyToLink(link);
    link.MarkModified();
    link.DropValues();
    // Asked after the record has been applied, so the reasons concern the new specification.
    const std::vector<std::string> reasons = link.Diagnose();
    for (const std::string& reason : reasons)
        if (reason == "Circular reference") {
            SetError(kErrorLinkCircular);
            return;
        }
    // Other reasons stop a match merge only; a date merge goes on and is evaluated.
    if (!reasons.empty() && link.method == kLinkByMatchMerge) {
        SetError(kErrorMatchMergeSeries);
        return;
    }
    // The reference is held around the recalculation and given back afterwards, so the two calls
    // must stay paired.
    link.TakeReference();
    link.Recalculate();
    link.Release();
}

}  // namespace

// Writes the record to the series in order: conversion, definition or link, value map, display
// format. Returns true when the sheet should open again with the user's entries, and false when
// the work is done or an error is left pending. The early returns skip the later steps, so the
// format is not written after them.
bool SeriesPropertyRecord::Apply() {
    series& target = *shown;
    const bool text = target.IsTextValued() != 0;
    auto* linked = dynamic_cast<seriesLink*>(&target);
    // Plain text series have no frequency conversion; links do, even when they hold texts.
    if (!text || linked) {
        int word = lowToHigh * 256 + highToLow;
        // The flag is added only beside a chosen method. lowToHigh 3, highToLow 2 and noPartial
        // give 768 + 2 + 128 = 898, while two defaults store 0 even with the check set.
        if (word != 0 && noPartial) word += kNoPartialFlag;
        target.SetConversionWord(static_cast<uint16_t>(word));
    }
    bool reopen = false;
    if (!linked) {
        const std::string definition = TrimmedBlanks(specification);
        // A formula or fetch without text counts as plain values, so clearing the text of a
        // formula series freezes it further down.
        if ((valueMode == 1 || valueMode == 2) && definition.empty()) valueMode = 0;
        // An unchanged definition is not set again; blanks at the ends do not count as a change.
        const bool changed = valueMode != openingMode || definition != TrimmedBlanks(openingSpecification);
        if (valueMode == 1 && changed) {
            target.SetFormula(definition.c_str());
            if (ErrorPending()) {
                // The text stays in the record, so a reopened sheet shows it.
                reopen = DefinitionFailed(target);
                valueMode = 0;
            }
        } else if (valueMode == 2 && changed) {
            vstring upper(definition.c_str());
            upper.MakeUpperAll();
            target.MakeDependencySpec(upper.c_str(), kDependencyDatabaseLink, GetCurrentPage());
            if (ErrorPending()) {
                reopen = DefinitionFailed(target);
                valueMode = 0;
            }
        } else if (valueMode == 0 && (openingMode == 1 || openingMode == 2)) {
            // Turning a defined series into plain values goes through FreezeFormula; a series that
            // was plain already is left alone.
            target.FreezeFormula();
            if (ErrorPending()) ShowError();
        }
        if (ErrorPending()) return false;
        if (auto* textSeries = dynamic_cast<seriesAlpha*>(&target)) {
            char* end = nullptr;
            const std::string lengthText = TrimmedBlanks(maxLengthText);
            const long length = std::strtol(lengthText.c_str(), &end, 10);
            // The whole text has to be a number from 1 to 1000: "12a" stops at the "a" and is
            // refused, as are "0" and an empty field. A number too large for long is clamped by
            // strtol and fails the upper limit.
            if (lengthText.empty() || *end != '\0' || length < 1 || length > kMaxStringLength) {
                SetErrorWithChars(kErrorMaxStringLength, "", "");
                ShowError();
                return true;
            }
            if (length != textSeries->MaxLength()) textSeries->SetMaxLength(static_cast<int>(length), 1);
        }
    } else {
        ApplyLinkSpecification(link, *linked);
        if (ErrorPending()) ShowError();
    }
    if (ErrorPending()) return false;
    // The name was shown in display case and goes back in capitals.
    if (valueMapChanged) {
        vstring name(valueMapName.c_str());
        name.MakeUpperAll();
        target.SetValueMap(name.c_str(), 1);
        if (ErrorPending()) ShowError();
    }
    target.MarkModified();
    // A failure the definition met while it recalculated is told once.
    if (dependencySpec* spec = target.GetDependency(); spec && spec->lastError && !reopen) {
        SetError(spec->lastError);
        spec->lastError = 0;
        ShowError();
    }
    // Must be read before the new format is written, to tell below whether the width changed.
    const int16_t oldWidth = target.cellFormat.width;
    WriteDisplayRecord(display, target.cellFormat);
    const ObjectHeader* header = target.Header();
    // A series without an open window needs no redraw. A new width has the window shown again,
    // while other changes only need stale windows repainted.
    if (header && header->window) {
        if (target.cellFormat.width != oldWidth) target.ShowWindow(nullptr, 1);
        else RepaintStaleObjectWindows();
    }
    return reopen;
}

// Does nothing without a series or while an error is pending. Each turn of the loop builds a new
// sheet over the same record, which is how entries survive a refused definition; the loop ends on
// cancel, on a pending error or when Apply returns false.
void ShowSeriesProperties(series* shown, int page) {
    if (!shown || ErrorPending()) return;
    const bool text = shown->IsTextValued() != 0;
    const bool link = dynamic_cast<seriesLink*>(shown) != nullptr;
    SeriesPropertyRecord record;
    record.Init(shown);
    for (;;) {
        // A negative page number opens the first page. The numbering depends on the series, as the
        // pages added below vary.
        TPropertySheet sheet("Properties", nullptr, page > 0 ? page : 0);
        sheet.AddPage(new SerDisplayPage(&sheet, record.display, text));
        // A link is defined on its own page and therefore gets no Values page; an unnamed derived
        // series gets neither of the two.
        if (link) sheet.AddPage(new SerLinkPage(&sheet, record));
        else if (!shown->IsUnnamedDerivedSeries()) sheet.AddPage(new SerValuePage(&sheet, record, text));
        if ((!text || link) && OnDatedPage()) sheet.AddPage(new SerFCPage(&sheet, record));
        sheet.AddPage(new SerValMapPage(&sheet, record));
        // Leaving without OK drops the record, so nothing reaches the series from this round.
        if (sheet.DoModal() != 1 || ErrorPending()) return;
        if (!record.Apply()) return;
        // A definition that failed: the sheet opens again with the user's
        // entries, to be corrected or cancelled.
        record.openingMode = shown->IsFormulaSeries() ? 1 : shown->IsDatabaseSeries() ? 2 : 0;
    }
}
