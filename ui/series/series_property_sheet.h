// The "Properties" sheet of a series: the Display, Values, Freq Convert and
// Value Map pages over one shared record, filled from the series before the
// sheet opens and applied to it after OK.
#pragma once

#include <string>

#include "ui/series/link_spec_record.h"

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
constexpr int kSerPropMaxLengthLabel = 6088;
constexpr int kSerPropMaxLengthEdit = 6089;
constexpr int kSerPropValMapEdit = 340;
// The link page's controls (those of the link and paste dialog).
constexpr int kLinkMergeDateRadio = 3601;
constexpr int kLinkMergeMatchRadio = 3602;
constexpr int kLinkFrequencyGroup = 3603;
constexpr int kLinkMatchGroup = 3604;
constexpr int kLinkHighToLowLabel = 3605;
constexpr int kLinkLowToHighLabel = 3606;
constexpr int kLinkContractionLabel = 3607;
constexpr int kLinkSourceIdsLabel = 3608;
constexpr int kLinkDestinationIdsLabel = 3609;
constexpr int kLinkHighToLowCombo = 3610;
constexpr int kLinkLowToHighCombo = 3611;
constexpr int kLinkNoPartialCheck = 3612;
constexpr int kLinkContractionCombo = 3613;
constexpr int kLinkSourceIdsEdit = 3614;
constexpr int kLinkDestinationIdsEdit = 3615;
constexpr int kLinkIdCaption = 3616;
constexpr int kLinkSourceSeriesEdit = 3617;
constexpr int kLinkSourcePageEdit = 3618;
constexpr int kLinkSampleEdit = 3621;
constexpr int kLinkSampleLabel = 3622;
constexpr int kLinkNaCategoryCheck = 3626;
constexpr int kLinkQuantileEdit = 3627;
constexpr int kLinkQuantileLabel = 3628;
constexpr int kLinkMergeGroup = 3629;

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
    std::string maxLengthText;  // an alphanumeric series' maximum length
    LinkSpecRecord link;        // filled when the series is a link
    SeriesDisplayRecord display;

    // The record from the series: its formula or link text, the kind as the
    // value mode, the conversion word split into its parts, the value map's
    // name and the display record.
    void Init(series* target);
    // Writes the record into the series after OK: the conversion word, a
    // changed definition (a formula or database link that fails is shown,
    // its mode returns to stored data and the sheet is asked to reopen;
    // inside a running program the error stays raised instead), a formula
    // turned back into stored data frozen, an alphanumeric series' maximum
    // length (1 to 1000, else error 864 and the sheet reopens), a link's
    // specification, the value map, and the display record. True when the
    // sheet is to reopen.
    bool Apply();
};

// The digit text a change of display type sets: "2" for fixed decimal or
// percentage from another type, "4" for scientific, "8" for characters or
// significant digits from a type above them; empty when it stays.
std::string DigitTextForTypeChange(int fromType, int toType);

// The link record's frequency flags, alpha flag and merge method after its
// source page or series changed, from the pages of the link's workbook.
void UpdateLinkSourceFlags(LinkSpecRecord& record, series* link);

// Runs the sheet on the series (opened at the page given when it is above
// 0) until the user cancels or an OK is applied without a request to
// reopen. The series reach it through the SeriesWindowAccess that
// RegisterGroupWindowMaker registers; the pages' templates are
// templates/series_property_sheet.dlg.
void ShowSeriesProperties(series* shown, int page);
