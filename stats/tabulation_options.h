// TabulationOptions, the option record that the one-way tabulation of a
// series and the cross tabulation of a group share: what each cell shows,
// missing values, when a numeric variable is grouped into ranges, the
// layout and its margins.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"
#include "stats/classification_table.h"

struct OptionList;

struct TabulationOptions {
    int count = 0;
    int overallPercent = 0;
    int tablePercent = 0;   // the one-way table's only percentage
    int rowPercent = 0;
    int columnPercent = 0;
    int overallExpected = 0;
    int tableExpected = 0;
    int tests = 0;
    int keepNA = 0;
    int valuesLimitOn = 0;
    std::string valuesLimit;
    int averageLimitOn = 0;
    std::string averageLimit;
    std::string maxBins;
    int tableLayout = 0;
    int listLayout = 0;
    int rowMargins = 0;
    int columnMargins = 0;
    int tableMargins = 0;
    int subMargins = 0;
    int sparseLabels = 0;
    int cumulative = 0;
    // NOLIMIT: a program tabulates without the large-table check.
    int noLimit = 0;

    void SetOneWayDefaults();
    void SetCrossDefaults();
    // Reads every item (keys and words compared without regard to case);
    // an empty or non-positive value leaves its field as it was. Items the
    // record does not know are left for the view. Stops at the first item
    // after which an error is pending.
    void Parse(const OptionList& options);
    // 1 when the limits are usable; each unusable text is reset to its
    // default ("100", "2", "5") and makes the result 0.
    int Validate();
    // Defaults, the option list when given, validation; with the one-way
    // words NOCT, NOPCT and NOCUM. Without options, or with options that do
    // not validate, the tabulation dialog asks where a dialog may be shown,
    // again until the record validates; Cancel is error 999. A record that
    // stays invalid is error 80 with "One-way crosstab options may be
    // invalid." ("N-way ..." for the cross tabulation). False with the
    // error pending.
    bool SetupOneWay(const OptionList* options);
    bool SetupCross(const OptionList* options);

    // The dialog where one may be shown, unless typed options validate;
    // false (error 999) on Cancel. The status bar is cleared.
    bool AskUntilValid(bool typedOptions, bool crossTabulation);

    // The texts as numbers: evaluated as expressions (errors cleared), or
    // with plainDecimal read by their leading digits, as the cross
    // tabulation reads them.
    int ValuesLimit(bool plainDecimal = false) const;
    double AverageLimit(bool plainDecimal = false) const;
    int MaxBins(bool plainDecimal = false) const;
    // Whether a numeric variable of K distinct values over N observations
    // goes into ranges.
    bool Bins(int categories, int observations, bool plainDecimal = false) const;
    // The number of per-cell lines the cross tabulation prints.
    int CellLineCount() const;
    // The layout record of the category table writer; margin text "Total".
    TabulationLayout FillDisplaySpec() const;
};

// The record of the tabulation dialog, which the window kit provides
// ("STAT_XTAB_ONEWAY", "STAT_XTAB_CROSS"), run through the dialog host: OK
// edits the options (the dialog stays open while they do not validate),
// Cancel leaves them as they were. Without the dialog the typed options
// stand alone.
struct TabulationDialogRecord : DialogRecord {
    explicit TabulationDialogRecord(TabulationOptions& edited) : options(edited) {}
    TabulationOptions& options;
};
