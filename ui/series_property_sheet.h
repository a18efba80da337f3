// The "Properties" sheet of a series: the Display, Values, Freq Convert and
// Value Map pages over one shared record, filled from the series before the
// sheet opens and applied to it after OK.
#pragma once

#include <string>

class series;

// Control ids of the pages.
constexpr int kSerPropDigitsEdit = 3900;
constexpr int kSerPropJustifyCombo = 3901;
constexpr int kSerPropIndentEdit = 3902;
constexpr int kSerPropTypeCombo = 3903;
constexpr int kSerPropCommaCheck = 3904;
constexpr int kSerPropThousandsCheck = 3905;
constexpr int kSerPropDigitsLabel = 3906;
constexpr int kSerPropParensCheck = 3907;
constexpr int kSerPropWidthEdit = 3908;
constexpr int kSerPropPercentCheck = 3909;
constexpr int kSerPropResetButton = 3912;
constexpr int kSerPropDateFormatCombo = 3913;
constexpr int kSerPropTwoDigitYearCheck = 3914;
constexpr int kSerPropDateFormatLabel = 3915;
constexpr int kSerPropNumericRadio = 6080;
constexpr int kSerPropFormulaRadio = 6082;
constexpr int kSerPropSpecEdit = 6083;
constexpr int kSerPropUpdateCombo = 6084;
constexpr int kSerPropSpecLabel = 6085;
constexpr int kSerPropValuesGroup = 6086;
constexpr int kSerPropLinkRadio = 6087;
constexpr int kSerPropNoPartialCheck = 682;
constexpr int kSerPropLowToHighCombo = 683;
constexpr int kSerPropHighToLowCombo = 684;
constexpr int kSerPropValMapEdit = 340;

// The display part of the record: the series' display record as the page
// edits it.
struct SeriesDisplayRecord {
    std::string widthText;
    int justification = 0;  // the combo's position: auto, left, center, right
    std::string indentText;
    int formatType = 0;     // 0-9, the type combo's position
    std::string digitText;
    int parens = 0;
    int percent = 0;
    int thousands = 0;
    int comma = 0;          // comma as decimal, or day/month order for dates
    int dateFormat = 0;
    int twoDigitYear = 0;
};

struct SeriesPropertyRecord {
    series* shown = nullptr;
    int valueMode = 0;  // 0 stored data, 1 formula, 2 database link
    int openingMode = 0;
    int updateMode = 0;
    std::string specification;  // at most 2,048 characters
    std::string openingSpecification;
    int lowToHigh = 0;   // bits 8-11 of the conversion word
    int highToLow = 0;   // bits 0-3
    int noPartial = 0;   // the flag of value 128
    int valueMapChanged = 0;
    std::string valueMapName;  // at most 32 characters
    SeriesDisplayRecord display;

    // The record from the series: its formula or link text, the kind as the
    // value mode, the conversion word split into its parts, the value map's
    // name and the display record.
    void Init(series* target);
    // Writes the record into the series after OK: the conversion word, a
    // changed definition (a formula that fails is shown, its mode returns to
    // stored data and the sheet is asked to reopen), a formula turned back
    // into stored data frozen, the value map, and the display record. True
    // when the sheet is to reopen.
    bool Apply();
};

// The digit text a change of display type sets: "2" for fixed decimal or
// percentage from another type, "4" for scientific, "8" for characters or
// significant digits from a type above them; empty when it stays.
std::string DigitTextForTypeChange(int fromType, int toType);

// Runs the sheet on the series (opened at the page given when it is above
// 0) until the user cancels or an OK is applied without a request to
// reopen.
void ShowSeriesProperties(series* shown, int page);

// Registers the pages' templates and the series' SeriesPropertyAccess.
void RegisterSeriesPropertySheetWithTheKit();
