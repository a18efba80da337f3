// The series property sheet: its templates, the four pages over the shared
// record, the record's fill from the series and its apply after OK.
#include "ui/series_property_sheet.h"

#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "core/numbers/display_format.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "data/series/series_property_access.h"
#include "ui/dialog.h"
#include "ui/dialog_template.h"
#include "ui/property_sheet.h"

namespace {

// The limit is applied twice: as the edit field's text limit and in Init, which cuts a longer text
// taken from the series to the same length.
constexpr int kSpecificationLimit = 2048;
constexpr int kValueMapNameLimit = 32;
// Bit 7 of the conversion word, clear of the high-to-low method in bits 0 to 3 and the low-to-high
// method in bits 8 to 11.
constexpr int kNoPartialFlag = 128;

// The display modes of the type combo's positions 0 to 9.
constexpr uint16_t kTypeModes[10] = {
    DisplayFormat::kModeGeneral, DisplayFormat::kModeSignificant, DisplayFormat::kModeFixed,
    DisplayFormat::kModeExponent, DisplayFormat::kModePercent,    DisplayFormat::kModeFraction,
    DisplayFormat::kModePeriod,  DisplayFormat::kModeDate,        DisplayFormat::kModeDateTime,
    DisplayFormat::kModeTime};

// Gives the type combo position for a stored mode. The compact mode has no position of its own and
// shows as significant digits (1); a mode outside the table shows as position 0.
int TypeOfMode(int mode) {
    if (mode == DisplayFormat::kModeCompact) return 1;
    for (int type = 0; type < 10; ++type)
        if (kTypeModes[type] == mode) return type;
    return 0;
}

// The justification codes of the combo's positions (auto, left, center,
// right) and back.
constexpr int kJustifications[4] = {1, 0, 4, 2};

// The inverse of kJustifications: code 4 gives position 2 (center), code 2 gives position 3
// (right). A code not in the table falls back to position 0, auto.
int PositionOfJustification(int code) {
    for (int position = 0; position < 4; ++position)
        if (kJustifications[position] == code) return position;
    return 0;
}

// Strips blanks at both ends but no tabs or line ends, and keeps inner blanks. For "  a b " first
// is 2 and last is 4, so three characters, "a b", remain. A text of blanks alone has no first
// character and gives an empty string, which Apply takes as no definition.
std::string Trimmed(std::string text) {
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// Turns a cell format into the texts and positions the Display page edits; WriteDisplayRecord is
// the way back. Used for the series' own format in Init and for the global default in the page's
// reset. The stored width is ten times the number shown, so 120 appears as "12".
void FillDisplayRecord(SeriesDisplayRecord& display, const CellFormat& format) {
    const DisplayFormat& part = format.part0;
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
    // The date types keep the position of their date format in the bits that hold the digit count
    // for number types. A Day format (type 7) with 3 there selects the fourth entry, "YYYY-MM-DD".
    display.dateFormat = display.formatType >= 6 ? part.Digits() : 0;
}

// Writes the record into the width, justification, indent and first format part. The format word
// is rebuilt from the mode upwards rather than patched, so a flag this function does not set is
// clear afterwards.
void WriteDisplayRecord(const SeriesDisplayRecord& display, CellFormat& format) {
    const int width = std::atoi(display.widthText.c_str());
    // A width outside 0 to 200 leaves the old one in place. The upper bound gives 2000 after
    // scaling, well inside 16 bits. Empty or non-numeric text reads as 0, which is in range and is
    // stored.
    if (width >= 0 && width <= 200) format.width = static_cast<int16_t>(width * 10);
    // The mask keeps the index inside the four-entry table whatever value the combo delivered.
    format.justification = static_cast<int8_t>(kJustifications[display.justification & 3]);
    const int indent = std::atoi(display.indentText.c_str());
    if (indent >= 0 && indent <= 200) format.viewByte = static_cast<int8_t>(indent);
    // A position outside the table, such as -1 for no selection, is written as type 0.
    const int type = display.formatType >= 0 && display.formatType < 10 ? display.formatType : 0;
    uint16_t word = kTypeModes[type];
    // Types 6 to 9 take the date format position here, the others the typed digit count. The mask
    // on the next line keeps a large entry from running into the mode and flag bits.
    const int digits = type >= 6 ? display.dateFormat : std::atoi(display.digitText.c_str());
    word = static_cast<uint16_t>(word | (digits & DisplayFormat::kDigitsMask));
    // Each flag is written just for the types whose check ShowForType shows. A check ticked under
    // one type can therefore stay set in the record after a change of type without reaching the
    // format. The comma flag also serves types 6 to 8, where it stands for day/month order.
    if (display.parens && type < 6) word |= DisplayFormat::kParenNegative;
    if (display.percent && type < 6) word |= DisplayFormat::kPercentSign;
    if (display.thousands && type < 6) word |= DisplayFormat::kGroupSeparators;
    if (display.comma && type != 9) word |= DisplayFormat::kDecimalComma;
    if (display.twoDigitYear && type >= 6 && type != 9) word |= DisplayFormat::kTwoDigitYear;
    format.part0.word = word;
}

DialogControl At(int id, ControlKind kind, const char* text, int x, int y, int w = 200, int h = 16) {
    return MakeControl(id, kind, text, MakeRect(x, y, w, h));
}

// The names given here are the ones the page constructors pass to TPropertyPage, so the two must
// stay equal, and registration has to come before the first sheet is opened.
void RegisterTemplates() {
    using K = ControlKind;
    // The digits pair and the date format pair lie on the same spot, and ShowForType shows one
    // pair at a time. Labels that no code addresses share the id 0xFFFF; the ones whose text or
    // state changes have ids of their own.
    std::vector<DialogControl> display = {
        At(0xFFFF, K::kStatic, "Numeric display", 8, 8, 120, 14),
        At(kSerPropTypeCombo, K::kComboBox, "", 8, 24, 160, 20),
        At(kSerPropDigitsLabel, K::kStatic, "Number of digits:", 8, 50, 110, 14),
        At(kSerPropDigitsEdit, K::kEdit, "", 120, 48, 40, 18),
        At(kSerPropDateFormatLabel, K::kStatic, "Date format:", 8, 50, 110, 14),
        At(kSerPropDateFormatCombo, K::kComboBox, "", 120, 48, 160, 20),
        At(kSerPropParensCheck, K::kCheckBox, "Parens for negative", 8, 74),
        At(kSerPropPercentCheck, K::kCheckBox, "Trailing %", 8, 92),
        At(kSerPropThousandsCheck, K::kCheckBox, "Thousands separator", 8, 110),
        At(kSerPropCommaCheck, K::kCheckBox, "Comma as decimal", 8, 128),
        At(kSerPropTwoDigitYearCheck, K::kCheckBox, "Two digit year", 8, 146),
        At(0xFFFF, K::kStatic, "Column width:", 216, 8, 100, 14),
        At(kSerPropWidthEdit, K::kEdit, "", 320, 6, 50, 18),
        At(0xFFFF, K::kStatic, "Justification:", 216, 32, 100, 14),
        At(kSerPropJustifyCombo, K::kComboBox, "", 320, 30, 90, 20),
        At(0xFFFF, K::kStatic, "Indent:", 216, 56, 100, 14),
        At(kSerPropIndentEdit, K::kEdit, "", 320, 54, 50, 18),
        At(kSerPropResetButton, K::kButton, "Reset to Spreadsheet Defaults", 216, 150, 200, 22)};
    RegisterDialogTemplate("SERIES_PROP_FORMAT", "Display", 440, 200, display);
    RegisterDialogTemplate(
        "SERIES_PROP_UPDATE", "Values", 440, 200,
        {At(kSerPropValuesGroup, K::kGroupBox, "Numeric values", 8, 6, 420, 70),
         At(kSerPropNumericRadio, K::kRadioButton, "Numeric data ", 16, 22, 300),
         At(kSerPropFormulaRadio, K::kRadioButton, "Formula  (values updated automatically)", 16, 40, 300),
         At(kSerPropLinkRadio, K::kRadioButton, "Database link (values update on refresh)", 16, 58, 300),
         At(kSerPropSpecLabel, K::kStatic, "Expression (formula) for series values", 8, 86, 300, 14),
         At(kSerPropSpecEdit, K::kEdit, "", 8, 102, 420, 18),
         // Outside the visible area, and disabled: the apply does not read it.
         At(kSerPropUpdateCombo, K::kComboBox, "", 8, 400, 300, 20)});
    RegisterDialogTemplate("SERIES_PROP_FC", "Freq Convert", 440, 200,
                           {At(0xFFFF, K::kStatic, "High to low frequency method", 8, 8, 200, 14),
                            At(kSerPropHighToLowCombo, K::kComboBox, "", 8, 24, 200, 20),
                            At(kSerPropNoPartialCheck, K::kCheckBox,
                               "Propagate NA's in conversion  Do not convert partial periods", 8, 50, 420),
                            At(0xFFFF, K::kStatic, "Low to high frequency method", 8, 80, 200, 14),
                            At(kSerPropLowToHighCombo, K::kComboBox, "", 8, 96, 200, 20)});
    RegisterDialogTemplate("SERIES_PROP_VALMAP", "Value Map", 440, 200,
                           {At(0xFFFF, K::kStatic, "ValMap name:", 8, 8, 100, 14),
                            At(kSerPropValMapEdit, K::kEdit, "", 110, 6, 200, 18),
                            At(0xFFFF, K::kStatic, "Leave blank to remove map", 110, 28, 200, 14)});
}

// ---- Display ---------------------------------------------------------------------------

std::vector<std::string> DateFormats(int type, bool dayFirst) {
    // The position in each list is the number stored in the format, so reordering or inserting
    // entries would change what existing formats show. The period list does not depend on
    // dayFirst.
    if (type == 6)
        return {"Current workfile", "YYYY", "YYYY:S", "YYYY[S]S", "YYYY:Q", "YYYY[Q]Q", "YYYY:MM", "YYYY[M]MM",
                "YYYYMon", "YYYY-Mon", "Mon-YYYY"};
    if (type == 8) {
        std::vector<std::string> items = {"mm/dd/YYYY hh:MI", "mm/dd/YYYY hh:MI:SS", "mm/dd/YY hh:MI:SS.SSS",
                                          "mm/DD/YYYY HH:MI", "mm/DD/YYYY HH:MI:SS", "mm/DD/YY HH:MI:SS.SSS",
                                          "YYYY-MM-DD HH:MI", "YYYY-MM-DD HH:MI:SS", "YY-MM-DD HH:MI:SS.SSS"};
        // The first six entries begin with a five-character month/day pair, which is swapped in
        // place: "mm/dd/YYYY hh:MI" becomes "dd/mm/YYYY hh:MI". The last three begin with the year
        // and stay as they are.
        if (dayFirst) {
            const char* const starts[6] = {"dd/mm", "dd/mm", "dd/mm", "dd/MM", "dd/MM", "dd/MM"};
            for (int k = 0; k < 6; ++k) items[static_cast<size_t>(k)].replace(0, 5, starts[k]);
        }
        return items;
    }
    if (type == 9)
        return {"hh:MI", "hh:MI:SS", "hh:MI:SS.SSS", "HH:MI", "HH:MI:SS", "HH:MI:SS.SSS",
                "hm:MI am", "hm:MI:SS am", "hm:MI:SS.SSS am"};
    // What remains is type 7, Day. Both lists have ten entries in matching order, so a position
    // keeps its meaning when the order is switched: position 4 is "Mon dd YYYY" in one and "dd Mon
    // YYYY" in the other.
    if (dayFirst)
        return {"dd/mm/YYYY", "dd/MM/YYYY", "DD/MM/YYYY",     "YYYY-MM-DD",  "dd Mon YYYY",
                "dd Mon, YYYY", "dd Month YYYY", "dd Month, YYYY", "YYYY Mon dd", "YYYY Month dd"};
    return {"mm/dd/YYYY",   "mm/DD/YYYY",     "MM/DD/YYYY",  "YYYY-MM-DD",  "Mon dd YYYY",
            "Mon dd, YYYY", "Month dd YYYY",  "Month dd, YYYY", "YYYY Mon dd", "YYYY Month dd"};
}

class SerDisplayPage : public TPropertyPage {
public:
    // The page holds a reference to the display part of the record in ShowSeriesProperties, which
    // outlives the sheet. The type is kept current in the record while the user works, because
    // ShowForType reads it there; the other fields follow at the data exchange.
    SerDisplayPage(TPropertySheet* sheet, SeriesDisplayRecord& r) : TPropertyPage(sheet, "SERIES_PROP_FORMAT"), r_(r) {}

    int OnInitDialog() override {
        SetControlItems(kSerPropTypeCombo, {"Fixed characters", "Significant digits", "Fixed decimal",
                                            "Scientific notation", "Percentage", "Fraction", "Period", "Day",
                                            "Day-Time", "Time"});
        SetControlItems(kSerPropJustifyCombo, {"Auto", "Left", "Center", "Right"});
        SetControlTextLimit(kSerPropWidthEdit, 8);
        SetControlTextLimit(kSerPropIndentEdit, 4);
        SetControlTextLimit(kSerPropDigitsEdit, 4);
        // ShowForType has to come after the controls hold the record's values, since it builds the
        // date list from the comma check and carries over the date combo's position.
        const int result = TPropertyPage::OnInitDialog();
        ShowForType();
        return result;
    }

    bool DoDataExchange(bool save) override {
        // The lengths 8, 4 and 4 repeat the text limits set in OnInitDialog and should be changed
        // together with them.
        ExchangeEditString(*this, save, kSerPropWidthEdit, r_.widthText, 8);
        ExchangeEditString(*this, save, kSerPropIndentEdit, r_.indentText, 4);
        ExchangeEditString(*this, save, kSerPropDigitsEdit, r_.digitText, 4);
        ExchangeCheck(*this, save, kSerPropParensCheck, r_.parens);
        ExchangeCheck(*this, save, kSerPropPercentCheck, r_.percent);
        ExchangeCheck(*this, save, kSerPropThousandsCheck, r_.thousands);
        ExchangeCheck(*this, save, kSerPropCommaCheck, r_.comma);
        ExchangeCheck(*this, save, kSerPropTwoDigitYearCheck, r_.twoDigitYear);
        // The combos need no translation here: their positions are the record's values, and the
        // mapping to modes and justification codes happens in the fill and write functions.
        if (save) {
            r_.formatType = Control(kSerPropTypeCombo).value;
            r_.justification = Control(kSerPropJustifyCombo).value;
            r_.dateFormat = Control(kSerPropDateFormatCombo).value;
        } else {
            SetControlValue(kSerPropTypeCombo, r_.formatType);
            SetControlValue(kSerPropJustifyCombo, r_.justification);
            SetControlValue(kSerPropDateFormatCombo, r_.dateFormat);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        // The comparison with the record skips a notice that brings no new type, which would
        // otherwise replace digits the user has typed.
        if (control.id == kSerPropTypeCombo && control.value >= 0 && control.value != r_.formatType) {
            // Both the old and the new type are needed, so this runs before the record takes the
            // new one. Going from type 0 to 2 puts "2" in the digits field; going from 2 to 4
            // returns an empty text and leaves the field alone.
            const std::string digits = DigitTextForTypeChange(r_.formatType, control.value);
            if (!digits.empty()) SetControlText(kSerPropDigitsEdit, digits);
            r_.formatType = control.value;
            ShowForType();
        }
        // For date types this check selects the day/month order, so the list of date formats must
        // be rebuilt when it changes.
        if (control.id == kSerPropCommaCheck && r_.formatType >= 6) ShowForType();
    }

    bool OnCommand(int id) override {
        if (id != kSerPropResetButton) return TPropertyPage::OnCommand(id);
        // The defaults go into the record and from there to the controls; the series itself
        // changes when Apply runs. ShowForType follows because the type was replaced directly in
        // the record, and it must find the date position already loaded.
        FillDisplayRecord(r_, GlobalDefaultCellFormat());
        DoDataExchange(false);
        ShowForType();
        return true;
    }

private:
    // The controls of the chosen type: digits and the number checks for
    // types 0-5, the date format for 6-9.
    void ShowForType() {
        // Brings labels, visibility and the date list in line with the record's type. The last
        // label is meant for type 5; types 6 to 9 also pick it, but their digits label is hidden.
        const int type = r_.formatType;
        const bool number = type <= 5;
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
            // The position is read before the items are replaced and set again afterwards, so
            // switching the day/month order stays on the corresponding entry.
            const int kept = Control(kSerPropDateFormatCombo).value;
            SetControlItems(kSerPropDateFormatCombo, DateFormats(type, Control(kSerPropCommaCheck).value != 0));
            SetControlValue(kSerPropDateFormatCombo, kept);
        }
    }

    SeriesDisplayRecord& r_;
};

// ---- Values ------------------------------------------------------------------------------

class SerValuePage : public TPropertyPage {
public:
    SerValuePage(TPropertySheet* sheet, SeriesPropertyRecord& r) : TPropertyPage(sheet, "SERIES_PROP_UPDATE"), r_(r) {}

    int OnInitDialog() override {
        SetControlItems(kSerPropUpdateCombo,
                        {"Ostrel global default", "Always update (values always current)",
                         "Update only when in use (saves memory)", "Updating off (apply formula now)"});
        SetControlTextLimit(kSerPropSpecEdit, kSpecificationLimit);
        const int result = TPropertyPage::OnInitDialog();
        EnableControl(kSerPropUpdateCombo, 0);
        Enable();
        return result;
    }

    bool DoDataExchange(bool save) override {
        ExchangeEditString(*this, save, kSerPropSpecEdit, r_.specification, kSpecificationLimit);
        const int radios[3] = {kSerPropNumericRadio, kSerPropFormulaRadio, kSerPropLinkRadio};
        if (save) {
            // With no radio on, the record keeps its mode. The mode numbers 0, 1 and 2 are the
            // order of this array, and Init and Apply use the same numbers.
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
            // Notices of a radio going off are passed over. Without this, clearing the other
            // radios below could itself be taken as a choice of mode.
            if (control.id != radios[mode] || !control.value) continue;
            // Stored at once rather than at the data exchange, because Enable reads the mode from
            // the record.
            r_.valueMode = mode;
            for (int other = 0; other < 3; ++other)
                if (other != mode) SetControlValue(radios[other], 0);
            Enable();
        }
    }

private:
    // The definition field can be used in the formula and link modes. In numeric mode it is
    // disabled but not emptied, so switching back finds the text still there.
    void Enable() {
        const bool defined = r_.valueMode == 1 || r_.valueMode == 2;
        SetControlText(kSerPropSpecLabel, r_.valueMode == 2 ? "Specification for database fetch"
                                                            : "Expression (formula) for series values");
        EnableControl(kSerPropSpecEdit, defined);
        EnableControl(kSerPropSpecLabel, defined);
    }

    SeriesPropertyRecord& r_;
};

// ---- Freq Convert ------------------------------------------------------------------------

class SerFCPage : public TPropertyPage {
public:
    SerFCPage(TPropertySheet* sheet, SeriesPropertyRecord& r) : TPropertyPage(sheet, "SERIES_PROP_FC"), r_(r) {}

    int OnInitDialog() override {
        SetControlItems(kSerPropHighToLowCombo,
                        {"Ostrel default", "Average observations", "Sum observations", "First observation",
                         "Last observations", "Max observation", "Min observation", "No down conversions"});
        SetControlItems(kSerPropLowToHighCombo,
                        {"Ostrel default", "Constant-match average", "Constant match-Sum", "Quadratic-match average",
                         "Quadratic-match sum", "Linear-match last", "Cubic-match last", "No up conversions"});
        const int result = TPropertyPage::OnInitDialog();
        // Opens the check in the state OnControlChanged maintains later: it is available once a
        // high-to-low method other than the default is chosen.
        EnableControl(kSerPropNoPartialCheck, r_.highToLow != 0);
        return result;
    }

    bool DoDataExchange(bool save) override {
        ExchangeCheck(*this, save, kSerPropNoPartialCheck, r_.noPartial);
        if (save) {
            // The positions are the method numbers themselves. The lists end at 7, so each fits
            // the four bits it gets in the conversion word.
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

// ---- Value Map -----------------------------------------------------------------------------

class SerValMapPage : public TPropertyPage {
public:
    SerValMapPage(TPropertySheet* sheet, SeriesPropertyRecord& r) : TPropertyPage(sheet, "SERIES_PROP_VALMAP"), r_(r) {}

    bool DoDataExchange(bool save) override {
        // The old name is kept for comparison because the exchange overwrites it. The flag is set
        // on a real change and not cleared here, so Apply leaves the series' map alone when the
        // name was not edited.
        const std::string before = r_.valueMapName;
        ExchangeEditString(*this, save, kSerPropValMapEdit, r_.valueMapName, kValueMapNameLimit);
        if (save && r_.valueMapName != before) r_.valueMapChanged = 1;
        return true;
    }

private:
    SeriesPropertyRecord& r_;
};

// True when the current page has a positive frequency other than undated; the sheet offers
// frequency conversion just then.
bool OnDatedPage() { return CurrentPageFrequency() != kFrequencyUndated && CurrentPageFrequency() > 0; }

}  // namespace

// Gives the digits text to set when the type changes, or an empty text to keep what is there.
// Fixed decimal and percentage start at "2" unless the old type was one of these two, scientific
// gets "4", and the two character-like types get "8" when coming from type 2 or above. Changes
// between 0 and 1, and to fraction or a date type, keep the text.
std::string DigitTextForTypeChange(int fromType, int toType) {
    const bool fixedLike = [](int type) { return type == 2 || type == 4; }(fromType);
    if ((toType == 2 || toType == 4) && !fixedLike) return "2";
    if (toType == 3) return "4";
    if ((toType == 0 || toType == 1) && fromType > 1) return "8";
    return "";
}

// Loads the record from the series and notes the opening mode and definition, against which Apply
// decides whether to redefine the series. The pointer is kept, so the series must live as long as
// the record is used.
void SeriesPropertyRecord::Init(series* target) {
    shown = target;
    valueMode = target->IsFormulaSeries() ? 1 : target->IsDatabaseSeries() ? 2 : 0;
    openingMode = valueMode;
    updateMode = 0;
    specification = target->GetExpressionText().c_str();
    // The cut comes before the opening copy is taken. Otherwise a long definition nobody touched
    // would differ from its own copy and be set again in its shortened form.
    if (specification.size() > static_cast<size_t>(kSpecificationLimit)) specification.resize(kSpecificationLimit);
    openingSpecification = specification;
    // A word of 898 splits into low-to-high 3 (898 >> 8), high-to-low 2 (the low four bits) and
    // the no-partial flag 128.
    const int word = target->ConversionWord();
    lowToHigh = (word >> 8) & 0xF;
    highToLow = word & 0xF;
    noPartial = (word & kNoPartialFlag) != 0;
    valueMapChanged = 0;
    valueMapName = target->ValueMapName().c_str();
    FillDisplayRecord(display, target->cellFormat);
}

// Writes the record to the series after OK. True is returned in one case, a formula that was
// rejected, and asks the caller to open the sheet again. The value map and display settings are
// written even then.
bool SeriesPropertyRecord::Apply() {
    series& target = *shown;
    // The reverse of the split in Init: low-to-high 3 and high-to-low 2 give 770, and the
    // no-partial flag makes it 898. With both methods at their default the flag is dropped and the
    // word stays 0.
    int word = lowToHigh * 256 + highToLow;
    if (word != 0 && noPartial) word += kNoPartialFlag;
    target.SetConversionWord(static_cast<uint16_t>(word));
    bool reopen = false;
    const std::string text = Trimmed(specification);
    // A formula or link without text counts as numeric data. Clearing the formula of a formula
    // series therefore leads to the freeze branch below.
    if ((valueMode == 1 || valueMode == 2) && text.empty()) valueMode = 0;
    // An unchanged formula is not set again. Both sides are trimmed, so blanks added at the ends
    // do not count as a change.
    if (valueMode == 1 && (valueMode != openingMode || text != Trimmed(openingSpecification))) {
        target.SetFormula(text.c_str());
        if (ErrorPending()) {
            // The text stays in the record, so the reopened sheet shows it.
            ShowError();
            valueMode = 0;
            reopen = true;
        }
    } else if (valueMode == 2 && (valueMode != openingMode || text != Trimmed(openingSpecification))) {
        // A new or edited link is refused with a message and the mode goes back to the opening
        // one. This does not reopen the sheet, and an untouched link never gets here.
        SetErrorWithChars(kErrorNotAvailableYet, "A database link made in the property sheet", nullptr);
        ShowError();
        valueMode = openingMode;
    } else if (valueMode == 0 && (openingMode == 1 || openingMode == 2)) {
        // Reached when a formula or link series is turned into numeric data; a series that opened
        // as numeric is left alone. A rejected formula also ends with mode 0, but its branch has
        // been taken already, so it does not freeze.
        target.FreezeFormula();
        if (ErrorPending()) ShowError();
    }
    if (valueMapChanged) {
        // The name is handed over in upper case whatever the user typed. An empty name is passed
        // on too, which the page describes as removing the map.
        vstring name(valueMapName.c_str());
        name.MakeUpperAll();
        target.SetValueMap(name.c_str(), 1);
    }
    WriteDisplayRecord(display, target.cellFormat);
    // The series holds its display format a second time, so the copy is taken after the cell
    // format has been written to keep the two equal.
    target.displayFormat = target.cellFormat.part0;
    target.MarkModified();
    return reopen;
}

void ShowSeriesProperties(series* shown, int page) {
    // An error already pending would make Apply read it as a failure of the formula it sets, so
    // the sheet does not open in that state.
    if (!shown || ErrorPending()) return;
    const bool text = shown->IsTextValued() != 0;
    SeriesPropertyRecord record;
    // Filled once, before the loop. Filling it in each round would lose the entries that a
    // reopened sheet is meant to show.
    record.Init(shown);
    for (;;) {
        TPropertySheet sheet("Properties", nullptr, page > 0 ? page : 0);
        sheet.AddPage(new SerDisplayPage(&sheet, record.display));
        // Pages that do not suit the series are left out, which moves the later ones forward:
        // Value Map is the fourth page for a named numeric series on a dated page and the third
        // for a named text series.
        if (!shown->IsUnnamedDerivedSeries()) sheet.AddPage(new SerValuePage(&sheet, record));
        if (!text && OnDatedPage()) sheet.AddPage(new SerFCPage(&sheet, record));
        sheet.AddPage(new SerValMapPage(&sheet, record));
        // Leaving without OK drops the record, and the series stays as it was or as the previous
        // round's Apply left it.
        if (sheet.DoModal() != 1 || ErrorPending()) return;
        if (!record.Apply()) return;
        // A definition that failed: the sheet opens again with the user's
        // entries, to be corrected or cancelled.
        record.openingMode = shown->IsFormulaSeries() ? 1 : 0;
    }
}

// Hands ShowSeriesProperties to the data layer as a hook, after the templates its pages need have
// been registered.
void RegisterSeriesPropertySheetWithTheKit() {
    RegisterTemplates();
    RegisterSeriesPropertyAccess(SeriesPropertyAccess{ShowSeriesProperties});
}
