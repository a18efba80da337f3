// The dialogs of CLASSIFY ("Series Classify") and STATBY ("Statistics By
// Classification"), with the quantile-method dialog that STATBY's Options
// button opens; each edits its command's option record.
#pragma once

// Control ids of the classify dialog.
enum ClassifyDialogControl {
    kCutMethodCombo = 6801,
    kCutValueEdit = 6802,
    kCutStartEdit = 6803,
    kCutEndEdit = 6804,
    kCutSeriesEdit = 6805,
    kCutValueMapEdit = 6806,
    kCutKeepNACheck = 6807,
    kCutRightClosedCheck = 6808,
    kCutRangeErrorCheck = 6809,
    kCutEncodingCombo = 6810,
    kCutSampleEdit = 6811,
    kCutQuantileLabel = 6812,
    kCutQuantileCombo = 6813,
    kCutLimitsEdit = 6814,
    kCutLimitsLabel = 6815,
    kCutValueLabel = 6816,
    kCutStartLabel = 6817,
    kCutEndLabel = 6818,
    kCutEncodingLabel = 6819,
    kCutValueMapLabel = 6820,
    kCutHint = 6821,
};

// Control ids of the statistics-by-classification dialog.
enum ByStatDialogControl {
    kByStatClassifiersEdit = 1485,
    kByStatMeanCheck = 1486,
    kByStatSumCheck = 1487,
    kByStatMedianCheck = 1488,
    kByStatMaximumCheck = 1490,
    kByStatMinimumCheck = 1491,
    kByStatStdDevCheck = 1492,
    kByStatKurtosisCheck = 1493,
    kByStatSkewnessCheck = 1494,
    kByStatMissingCheck = 1495,
    kByStatCountCheck = 1496,
    kByStatQuantileCheck = 1497,
    kByStatQuantileEdit = 1498,
    kByStatKeepNACheck = 1523,
    kByStatValuesCheck = 1524,
    kByStatValuesEdit = 1525,
    kByStatAverageCheck = 1526,
    kByStatAverageEdit = 1527,
    kByStatBinsEdit = 1528,
    kByStatTableRadio = 1529,
    kByStatListRadio = 1530,
    kByStatRowMarginsCheck = 1531,
    kByStatColumnMarginsCheck = 1532,
    kByStatTableMarginsCheck = 1533,
    kByStatSubMarginsCheck = 1534,
    kByStatSparseCheck = 1535,
    kByStatOptionsButton = 159,
};

// The quantile method's combo box of "STAT_QuantMethod".
constexpr int kQuantMethodCombo = 1001;

// The runners through which the commands ask for "SERIES_CLASSIFY" and
// "STAT_ByGroup" (the templates of these and of "STAT_QuantMethod" are
// templates/binning_dialogs.dlg).
void RegisterBinningDialogsWithTheKit();
