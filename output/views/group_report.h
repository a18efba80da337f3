// GroupReport, the formatted table view of a group: each member becomes a
// first row and an optional second row of figures (each with its own
// transformation, frequency conversion and number format, optionally under
// a heading row), over columns that are periods of the current sample in up
// to two column groups of chosen frequencies, cut into blocks of a number
// of years per row. The settings are the group's GroupReportSpec and the
// members' row specifications; cells are computed when the layout is built.
#pragma once

#include <string>
#include <vector>

#include "output/views/spread_sheet.h"

class series;
class series_list;
struct GroupReportSpec;

// Transformations (the low byte of a row's flags).
inline constexpr int kReportLevel = 0x02;
inline constexpr int kReportPercentChange = 0x04;
inline constexpr int kReportYearPercentChange = 0x08;
inline constexpr int kReportAnnualRate = 0x10;
inline constexpr int kReportTableDefault = 0x20;
inline constexpr int kReportDifference = 0x40;
inline constexpr int kReportYearDifference = 0x80;
inline constexpr int kReportNoRow = 0x01;
// Frequency conversions (the second byte, shifted into the word).
inline constexpr int kReportTransformThenAverage = 0x0100;
inline constexpr int kReportSumThenTransform = 0x0200;
inline constexpr int kReportFirstPeriod = 0x0400;
inline constexpr int kReportLastPeriod = 0x0800;
inline constexpr int kReportAverageThenTransform = 0x1000;
inline constexpr int kReportConversionDefault = 0x4000;

// The value of a display period: the native observations first .. first +
// span - 1 (bounded by last, the sample's last observation), transformed by
// flags with a period's lag of span and a year's lag of perYear native
// observations; power is the column group's periods a year (the annualised
// change). included says which observations the sample holds (null: all).
double ReportPeriodValue(series& shown, int shift, int first, int span, int last, int perYear, int power, int flags,
                         const unsigned char* included);
// The automatic number format of the values a row shows: a digit count
// (fixed decimals from 0, fixed characters below 0).
int ReportAutomaticFormat(const std::vector<double>& values);

class GroupReport : public SpreadSheet {
public:
    // The group is not owned. Error 475 when the page is not annual,
    // semiannual, quarterly or monthly.
    GroupReport(series_list* shown, viewObject* page);

    cell* GetCell(int column, int row) override;
    // A label typed into column 0 sets the row's label (the heading on a
    // heading row); a number typed into a level row shown at the native
    // frequency is stored into the series.
    void SetTextChars(int column, int row, const char* chars) override;
    void SetTitle(const vstring& title) override;
    // A font for the whole table: the group's settings keep it and the
    // label column is measured in it again.
    void ApplyFont(const LogFont& font);
    // Prints with the label column measured in bold.
    void Print(const char* printerText, int flags) override;
    int Rebuild() override;

    series_list* Group() const { return group_; }
    // The row dialog of member i (clamped to the group) and the table
    // dialog; the settings change only after OK, and the table is built
    // again. 1 after OK.
    int RowDialog(int member);
    int TableDialog();

    // What one table row shows.
    struct RowEntry {
        int kind = 0;     // 0 empty, 1 block heading, 2 member heading, 3 member figures
        int member = -1;
        int which = 0;    // 0 first row, 1 second row
        int flags = 0;    // effective flags
        int format = 0;   // digit count
        int block = 0;
    };
    // A column of figures.
    struct ColumnEntry {
        int kind = 0;      // 0 none (spacer or gap), 1 a display period
        int group = 0;     // 0 first, 1 second column group
        int first = 0;     // first native observation of the period
        int span = 1;      // native observations in it
        int perYear = 1;   // the column group's periods a year
        int year = 0;
        int period = 1;    // 1-based within the year
        bool firstOfYear = false;
    };
    const std::vector<RowEntry>& Rows() const { return rows_; }
    int BlockCount() const { return static_cast<int>(blocks_.size()); }

private:
    bool LayOut();
    void MeasureColumns();
    // The label column's width for the labels set in the font.
    int LabelColumnWidth(const LogFont& font);
    std::string RowLabel(const RowEntry& row);
    double RowValue(const RowEntry& row, int column);
    // The column entry of a table column in a block.
    const ColumnEntry* ColumnOf(int block, int column) const;

    series_list* group_;
    int pagePerYear_ = 1;
    int firstYear_ = 0;
    int lastObs_ = -1;
    int firstObs_ = 0;
    std::vector<unsigned char> included_;
    std::vector<RowEntry> rows_;
    // Per block the columns (index 0 is the label column).
    std::vector<std::vector<ColumnEntry>> blocks_;
    // Per block its years.
    std::vector<std::pair<int, int>> blockYears_;
    // The computed figures, row by column.
    std::vector<std::vector<double>> values_;
    strRefCell text_;
};

// The group's table view over the current page; null with the error
// pending.
GroupReport* MakeGroupReport(series_list* shown);
