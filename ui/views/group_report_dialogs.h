// The dialogs of a group's formatted table: a member's rows
// ("TAB_GRS_ENTRY", "Series Table Row Description") and the whole table
// ("TAB_GRS_TABLE", "Table Options"), which shows the same row controls
// without the "Table default" entries and adds the column groups, the
// sample mode and the table's texts.
#pragma once

// Control ids. Row n (0 first, 1 second) has its controls at base + 10 n.
constexpr int kReportTransformCombo = 1301;
constexpr int kReportConversionCombo = 1302;
constexpr int kReportFormatCombo = 1303;
constexpr int kReportDigitsEdit = 1304;
constexpr int kReportLabelEdit = 1305;
constexpr int kReportRowStep = 10;
constexpr int kReportHeadingCheck = 1321;
constexpr int kReportHeadingEdit = 1322;
constexpr int kReportFirstFrequencyCombo = 1331;
constexpr int kReportSecondFrequencyCombo = 1332;
constexpr int kReportSampleAllRadio = 1333;
constexpr int kReportSampleAnnualRadio = 1334;
constexpr int kReportSampleEndCombo = 1335;
constexpr int kReportObservationsEdit = 1336;
constexpr int kReportYearsEdit = 1337;
constexpr int kReportTitleEdit = 1338;
constexpr int kReportMissingEdit = 1339;
constexpr int kReportDisplayNamesCheck = 1340;

// Registers the runners (RegisterTableViewDialogsWithTheKit registers them
// with its own); the templates are templates/group_report_dialogs.dlg.
void RegisterGroupReportDialogRunners();
