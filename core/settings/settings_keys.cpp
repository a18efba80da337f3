// The names of the settings file's sections and keys, in their fixed order.
#include "core/settings/settings_keys.h"

namespace {

const char* const kSectionNames[kSectionCount] = {"Printers", "Options", "Position", "Macintosh", "History"};

const char* const kKeyNames[kKeyCount] = {
    "Printer", "Port", "BorderBox", "Text Orientation", "Graph Orientation", "Graph Scale",
    "Graph Scale Percent", "Driver", "Graph Contrast", "Private Driver", "WarnWorkFile", "WarnMatrix",
    "WarnList", "WarnGraph", "WarnEquation", "WarnEdit", "OneUnWorkfile", "OneUnMatrix", "OneUnList",
    "OneUnGraph", "OneUnEquation", "OneUnEdit", "DateFormat", "FrequencyConversion", "ButtonBar",
    "Graph Defaults", "Graph Position", "Error Box", "X_6", "Y_6", "W_6", "H_6", "Max", "EdVirt", "Path",
    "WF LowerCase", "Verbose Programs", "MBH", "MBW", "MBI", "MBHFont", "PFH", "PFW", "PFI", "Printer Font",
    "Backup WF", "Backup DB", "Command Focus6", "Series Table", "Group Table", "Dense Table", "Color Graph",
    "Auto Label", "Version", "PrinterResolution", "HPrinterRes", "VPrinterRes", "Backup PRG", "F0", "F1",
    "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "EFH6", "EFW6", "EFI6", "Editor Font", "WFH6", "WFW6",
    "WFI6", "Workfile Font", "TFH6", "TFW6", "TFI6", "Table Font", "Default Database", "Dialog LowerCase",
    "Output LowerCase", "Sheet LowerCase", "Freq in Date Format", "DB Storage Options", "WF Storage Options",
    "Convergence", "Max Iterations", "Estimation Options", "DB Spec", "Graph Save Type", "Metafile Kern",
    "Graph Save Color", "Graph Save Dlg", "Graph Save BBox", "Graph Save Units", "AutoUpdate",
    "Web Favorites", "Table NumbFormat", "Table Justification", "Alpha Truncate", "Text Scale",
    "Text Scale Percent", "V4 Program Compat", "Max Error bf Halt", "Spool Apply Mode",
    "Spool Justification", "Spool PrintMode", "Spool Scale", "Spool Scale Percent", "Spool Child Size",
    "Spool Include Titles", "Spool Include Comments", "Program Coloring", "MAT Max Obs", "Intel Op Code",
    "AutoSer Report Err", "Download Connect Seconds", "Download Stall Seconds", "Download Max Megabytes",
    "Download Total Seconds"};

}  // namespace

const char* SettingsSectionName(int section) {
    return section >= 0 && section < kSectionCount ? kSectionNames[section] : nullptr;
}

const char* SettingsKeyName(int key) { return key >= 0 && key < kKeyCount ? kKeyNames[key] : nullptr; }
