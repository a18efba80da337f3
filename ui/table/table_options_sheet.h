// The "Table Options" property sheet of a table pane's selection (pages
// Format "TAB_NUMFORMAT", Font/Color "FONT_PAGE" and Borders/Lines
// "TAB_BORDERS") and the spreadsheet views' "Display Format" dialog
// ("TAB_SERFORMAT", "TAB_SERFORMAT_ALPHA", "TAB_GRPFORMAT"), over the
// records of number_format_settings.h. The templates are
// templates/table_options_sheet.dlg.
#pragma once

class Table;
class TBaseWindow;
class TTableSubWindow;

// Control ids of the Format page and the display-format dialog.
enum NumberFormatControl {
    kFormatWidthEdit = 2001,
    kFormatJustifyCombo = 2002,
    kFormatIndentEdit = 2003,
    kFormatKindCombo = 2004,
    kFormatDigitsLabel = 2005,
    kFormatDigitsEdit = 2006,
    kFormatEuropeanCheck = 2007,
    kFormatThousandsCheck = 2008,
    kFormatParensCheck = 2009,
    kFormatPercentCheck = 2010,
    kFormatDateCombo = 2011,
    kFormatTwoDigitYearCheck = 2012,
    kFormatRowHeightEdit = 2013,
    kFormatVerticalCombo = 2014,
    kFormatApplyToSeriesCheck = 2015,
    kFormatResetButton = 2016,
};

// Control ids of the Font/Color page besides the font chooser's.
constexpr int kFontPageDoubleRuleCheck = 2101;

// Control ids of the Borders/Lines page.
enum BorderControl {
    kBorderAllButton = 2201,
    kBorderOutsideButton = 2202,
    kBorderInsideButton = 2203,
    kBorderTopButton = 2204,
    kBorderBottomButton = 2205,
    kBorderLeftButton = 2206,
    kBorderRightButton = 2207,
    kBorderInnerVerticalButton = 2208,
    kBorderInnerHorizontalButton = 2209,
    kBorderDoubleCheck = 2210,
    kBorderInsideLabel = 2211,
    // The preview of the selection's shape with its lines.
    kBorderPreviewList = 2212,
};

// Runs the sheet for the pane's selection; the owner is the command window
// when null. 1 after OK (what was set is applied and the pane rebuilt), 2
// otherwise; 0 without a selection.
int ShowTableOptions(TTableSubWindow& pane, TBaseWindow* owner);

// Runs "Display Format" for the selected columns of a spreadsheet view (a
// group's members, a series); 1 after OK, 0 when the view has no display
// formats or the dialog was cancelled.
int ShowDisplayFormatDialog(TTableSubWindow& pane);

// The cell formats view of a table: the sheet over the selection of the
// table's window, as the output library asks for it.
void EditTableCellFormats(Table* table);
