// The Options menu's commands.
#include "ui/options/options_menu.h"

#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "ui/database/database_window.h"
#include "ui/options/defaults_dialogs.h"
#include "ui/options/options_dialogs.h"
#include "ui/print/print_dialog.h"

// Maps a command number to its action through one switch: it runs a dialog implemented elsewhere,
// or writes one setting directly without asking. The result says only whether the number belongs
// to this menu, so a dialog that was cancelled still gives true. An unknown number changes nothing
// and gives false.
bool RunOptionsMenuCommand(int id) {
    ProgramSettings& settings = GetProgramSettings();
    switch (id) {
    case 233: EditPaths(); ShowError(); return true;
    case 234: EditWindowOptions(); ShowError(); return true;
    // Opened from the menu there is no owner window, no selection and no headers to offer, hence
    // nullptr and the two false values.
    case 236: ShowPrintDialog(nullptr, "PRINTOPT", false, false); return true;
    case 239: EditFrequencyConversion(); return true;
    case 245: EditGraphicsDefaults(); return true;
    case 251: EditAlphaTruncation(); return true;
    case 257: EditProgramOptions(); return true;
    case 268: EditEstimationOptions(); return true;
    case 269: EditSpreadsheetDefaults(); return true;
    case 270: settings.SetOption(kKeyAutoLabel, 1); return true;
    case 271: settings.SetOption(kKeyAutoLabel, 0); return true;
    case 285: ShowDatabaseRegistry(); ShowError(); return true;
    case 286: EditDatabaseStorageDefaults(); return true;
    case 288: EditAdvancedSystemOptions(); return true;
    case 296: EditWorkfileStorageDefaults(); return true;
    case 302: settings.SetOption(kKeyAutoSerReportErr, 1); return true;
    case 303: settings.SetOption(kKeyAutoSerReportErr, 0); return true;
    default: return false;
    }
}
