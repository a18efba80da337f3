// The tabulation dialog: "Tabulate Series" for the one-way tabulation of a
// series and "Crosstabulation" for a group, both editing the tabulations'
// option record.
#pragma once

// Control ids of both templates.
enum XTabDialogControl {
    kXTabCountCheck = 1515,
    kXTabOverallPercentCheck = 1516,
    kXTabTablePercentCheck = 1517,
    kXTabRowPercentCheck = 1518,
    kXTabColumnPercentCheck = 1519,
    kXTabOverallExpectedCheck = 1520,
    kXTabTableExpectedCheck = 1521,
    kXTabTestsCheck = 1522,
    kXTabKeepNACheck = 1523,
    kXTabValuesCheck = 1524,
    kXTabValuesEdit = 1525,
    kXTabAverageCheck = 1526,
    kXTabAverageEdit = 1527,
    kXTabBinsEdit = 1528,
    kXTabTableRadio = 1529,
    kXTabListRadio = 1530,
    kXTabRowMarginsCheck = 1531,
    kXTabColumnMarginsCheck = 1532,
    kXTabTableMarginsCheck = 1533,
    kXTabSubMarginsCheck = 1534,
    kXTabSparseCheck = 1535,
    kXTabCumulativeCheck = 1536,
};

// The runners through which the tabulations ask for "STAT_XTAB_ONEWAY" and
// "STAT_XTAB_CROSS" (their templates are templates/tabulation_dialog.dlg).
void RegisterTabulationDialogWithTheKit();
