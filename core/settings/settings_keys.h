// The sections and keys of the settings file "Ostrel32.ini", numbered as the
// typed reads and writes of the settings store take them.
#pragma once

enum SettingsSection {
    kSectionPrinters = 0,
    kSectionOptions = 1,
    kSectionPosition = 2,
    kSectionMacintosh = 3,  // named, never read or written
    kSectionHistory = 4,
    kSectionCount = 5
};

enum SettingsKey {
    kKeyPrinter = 0, kKeyPort, kKeyBorderBox, kKeyTextOrientation, kKeyGraphOrientation, kKeyGraphScale,
    kKeyGraphScalePercent, kKeyDriver, kKeyGraphContrast, kKeyPrivateDriver,
    kKeyWarnWorkFile = 10, kKeyWarnMatrix, kKeyWarnList, kKeyWarnGraph, kKeyWarnEquation, kKeyWarnEdit,
    kKeyOneUnWorkfile = 16, kKeyOneUnMatrix, kKeyOneUnList, kKeyOneUnGraph, kKeyOneUnEquation, kKeyOneUnEdit,
    kKeyDateFormat = 22, kKeyFrequencyConversion, kKeyButtonBar, kKeyGraphDefaults, kKeyGraphPosition,
    kKeyErrorBox, kKeyX6, kKeyY6, kKeyW6, kKeyH6, kKeyMax, kKeyEdVirt, kKeyPath, kKeyWFLowerCase,
    kKeyVerbosePrograms, kKeyMBH, kKeyMBW, kKeyMBI, kKeyMBHFont, kKeyPFH, kKeyPFW, kKeyPFI, kKeyPrinterFont,
    kKeyBackupWF, kKeyBackupDB, kKeyCommandFocus6, kKeySeriesTable, kKeyGroupTable, kKeyDenseTable,
    kKeyColorGraph, kKeyAutoLabel, kKeyVersion, kKeyPrinterResolution, kKeyHPrinterRes, kKeyVPrinterRes,
    kKeyBackupPRG, kKeyF0 = 58, kKeyF9 = 67,
    kKeyEFH6 = 68, kKeyEFW6, kKeyEFI6, kKeyEditorFont, kKeyWFH6, kKeyWFW6, kKeyWFI6, kKeyWorkfileFont,
    kKeyTFH6, kKeyTFW6, kKeyTFI6, kKeyTableFont, kKeyDefaultDatabase, kKeyDialogLowerCase,
    kKeyOutputLowerCase, kKeySheetLowerCase, kKeyFreqInDateFormat, kKeyDBStorageOptions,
    kKeyWFStorageOptions, kKeyConvergence, kKeyMaxIterations, kKeyEstimationOptions, kKeyDBSpec,
    kKeyGraphSaveType, kKeyMetafileKern, kKeyGraphSaveColor, kKeyGraphSaveDlg, kKeyGraphSaveBBox,
    kKeyGraphSaveUnits, kKeyAutoUpdate, kKeyWebFavorites, kKeyTableNumbFormat, kKeyTableJustification,
    kKeyAlphaTruncate, kKeyTextScale, kKeyTextScalePercent, kKeyV4ProgramCompat, kKeyMaxErrorBfHalt,
    kKeySpoolApplyMode, kKeySpoolJustification, kKeySpoolPrintMode, kKeySpoolScale, kKeySpoolScalePercent,
    kKeySpoolChildSize, kKeySpoolIncludeTitles, kKeySpoolIncludeComments, kKeyProgramColoring,
    kKeyMATMaxObs, kKeyIntelOpCode, kKeyAutoSerReportErr = 117,
    // Limits of a download from a URL: seconds to connect, seconds without
    // progress, megabytes at most, seconds in all.
    kKeyDownloadConnectSeconds = 118, kKeyDownloadStallSeconds, kKeyDownloadMaxMegabytes,
    kKeyDownloadTotalSeconds = 121,
    kKeyCount = 122
};

// The names as they appear in the file; null outside the range.
const char* SettingsSectionName(int section);
const char* SettingsKeyName(int key);
