// The options dialogs of paths, windows and fonts, dates, programs,
// estimation, alphanumeric length and system settings.
#include "ui/options/options_dialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/memory/product_registry_access.h"
#include "core/memory/region_choice.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/vstring.h"
#include "platform/folders.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/font_dialog.h"
#include "ui/kit/message_box.h"
#include "ui/kit/shell_utilities.h"
#include "ui/kit/window_registry.h"
#include "ui/text/text_pane.h"
#include "ui/text/text_window.h"

namespace {

// Runs a set of modal options dialogs over the shared program settings. Each dialog class moves
// values both ways in DoDataExchange: with save false it fills the controls from the settings,
// with save true it reads them back. The Edit functions open a dialog, return 0 if it is not
// accepted, and otherwise do what must follow, such as checking folders, redrawing windows or
// asking for a restart. Paths and database storage options are edited in a caller's buffer
// instead, so those dialogs leave the settings to the function that opened them. Small helpers
// keep radio groups exclusive and parse typed numbers.
ProgramSettings& Settings() { return GetProgramSettings(); }

// The length comes from the vstring itself, not from a search for a terminating zero.
std::string Text(const vstring& text) { return std::string(text.c_str(), static_cast<size_t>(text.Length())); }

// One choice of two radio buttons.
void Radios(TDialog& dialog, int first, int second, bool firstOn) {
    dialog.SetControlValue(first, firstOn ? 1 : 0);
    dialog.SetControlValue(second, firstOn ? 0 : 1);
}

// Only a button that has just been switched on matters. The early return means that the 0 written
// to its partner, if it is reported as a change too, does nothing further.
void KeepRadiosExclusive(TDialog& dialog, const DialogControl& control, int first, int second) {
    if (control.value != 1) return;
    if (control.id == first) dialog.SetControlValue(second, 0);
    else if (control.id == second) dialog.SetControlValue(first, 0);
}

// --- file locations ---------------------------------------------------------------

enum : int { kDataPath = 2804, kIniPath = 2801, kDatabasePath = 2803, kTempPath = 2800, kHelpPath = 2805,
             kProgramPath = 2802 };
// The order is that of the paths array in EditPaths: index i here names the control for paths[i].
// The first four must be existing folders and the last is shown read-only, so reordering would
// change which paths are checked and saved.
constexpr int kPathIds[6] = {kDataPath, kIniPath, kDatabasePath, kTempPath, kHelpPath, kProgramPath};

// Trailing separators go, but a root keeps its one.
std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

// --- window options --------------------------------------------------------------------

constexpr int kWarnIds[5] = {401, 402, 403, 404, 405};
constexpr int kOneUnIds[6] = {406, 407, 408, 409, 410, 411};
constexpr int kFocusCommand = 412, kFocusActive = 413;
// Parallel to kFontKinds: the button at a position opens the font chooser for the kind at the same
// position.
constexpr int kFontButtons[4] = {1421, 1420, 1422, 1424};
constexpr int kFontKinds[4] = {kFontWorkfile, kFontEditor, kFontTable, kFontMessageBox};

// --- dates and frequency conversion ---------------------------------------------------------

constexpr int kHighToLow = 684, kLowToHigh = 683, kNoPartials = 682;
constexpr int kMonthFirst = 670, kDayFirst = 671, kColonDelimiter = 672, kFrequencyDelimiter = 673;

// Method codes 1 to 7 become list positions 0 to 6. Any other code, 0 included, falls back to the
// first entry, so the result can index the list.
int MethodIndex(int code) { return code >= 1 && code <= 7 ? code - 1 : 0; }

// --- programs ---------------------------------------------------------------------------------

constexpr int kVerbose = 862, kQuiet = 863, kVersion4 = 859, kMaxErrors = 204, kBackupProgram = 866,
              kColouring = 869;

// --- estimation --------------------------------------------------------------------------------

constexpr int kMaxIterations = 613, kConvergence = 614, kNumericOnly = 619, kAccuracy = 618, kSpeed = 617,
              kDisplaySettings = 1714;

std::string FormatConvergence(double value) {
    // %g keeps six significant digits and switches to an exponent for small values: 0.0001 stays
    // "0.0001" while 0.00001 becomes "1e-05". LeadingNumber reads both forms back.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// --- advanced system options ---------------------------------------------------------------------

constexpr int kMachineCode = 1500, kReserveList = 1501, kMaxObsList = 1502, kResetButton = 1503;

// --- database storage defaults ------------------------------------------------------------------

constexpr int kStoreOneObject = 1880, kStoreSeparate = 1881, kStoreDefinition = 1882, kStoreSeries = 1883,
              kFetchBoth = 1884, kFetchSeries = 1885, kFetchDefinition = 1886, kPromptStore = 1887,
              kPromptFetch = 1888, kSinglePrecision = 1889, kDoublePrecision = 1890;
// The first entry of each radio group is what ChosenRadio returns when no button is on, so the
// order sets the fallback.
constexpr int kStoreRadios[4] = {kStoreOneObject, kStoreSeparate, kStoreSeries, kStoreDefinition};
constexpr int kFetchRadios[3] = {kFetchBoth, kFetchSeries, kFetchDefinition};
constexpr int kPrecisionRadios[2] = {kSinglePrecision, kDoublePrecision};
// The bits the dialog shows; the others of the word are kept.
constexpr int kDBStorageShownBits = 0x1FF;

// Taking the array by reference lets the compiler supply its length, so a group can grow without a
// separate count to maintain. If chosen is not in the group, every button goes off.
template <size_t N>
void SelectRadio(TDialog& dialog, const int (&group)[N], int chosen) {
    for (int id : group) dialog.SetControlValue(id, id == chosen ? 1 : 0);
}

template <size_t N>
int ChosenRadio(const TDialog& dialog, const int (&group)[N]) {
    for (int id : group)
        if (dialog.Control(id).value == 1) return id;
    return group[0];
}

}  // namespace

// Accepts leading blanks, one sign, and then a digit or a point followed by a digit. That test
// comes before strtod because strtod also takes words such as "inf" and "nan" and returns 0 for
// plain text, which could not be told from a typed 0. Trailing text is ignored: " -2.5x" gives
// -2.5. On false, value is left untouched, and callers rely on this to keep the old setting.
bool LeadingNumber(const std::string& text, double* value) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return false;
    const char* chars = text.c_str() + start;
    const char* digits = chars + ((*chars == '-' || *chars == '+') ? 1 : 0);
    if (!((*digits >= '0' && *digits <= '9') || (*digits == '.' && digits[1] >= '0' && digits[1] <= '9')))
        return false;
    *value = std::strtod(chars, nullptr);
    return true;
}

// --- file locations ------------------------------------------------------------------------------

PathDialog::PathDialog(std::string* paths) : TDialog(nullptr, "GLOBAL_PATHS"), paths_(paths) {}

// Works directly on the caller's six strings, which must outlive the dialog. The program folder at
// index 5 is shown but disabled, and is not read back.
bool PathDialog::DoDataExchange(bool save) {
    for (int i = 0; i < 6; ++i) {
        if (save) {
            if (i < 5) paths_[i] = ControlText(kPathIds[i]);
        } else {
            SetControlTextLimit(kPathIds[i], 255);
            SetControlText(kPathIds[i], paths_[i]);
        }
    }
    if (!save) EnableControl(kProgramPath, 0);
    return true;
}

int EditPaths() {
    ProgramSettings& settings = Settings();
    // The order must match kPathIds. These copies live outside the loop, so when a folder is
    // rejected the dialog opens again with what was typed rather than with the stored settings.
    std::string paths[6] = {Text(settings.WorkingDirectory()),         Text(settings.SettingsDirectory()),
                            Text(settings.DatabaseSettingsDirectory()), Text(settings.TempDirectory()),
                            Text(settings.HelpDirectory()),             Text(settings.ProgramDirectory())};
    for (;;) {
        // Cancelling on any round leaves here before a setting or registry value has been written.
        if (RunModalDialog(new PathDialog(paths), 1) != kIdOk) return 0;
        // The data, settings, database and temporary folders must exist.
        bool valid = true;
        // Stops at the first bad folder, so one error is shown per round. The help path at index 4
        // is neither trimmed nor checked.
        for (int i = 0; i < 4 && valid; ++i) {
            paths[i] = WithoutTrailingSeparators(paths[i]);
            if (!platform::IsExistingDirectory(paths[i])) {
                SetErrorWithChars(kErrorObjectDoesNotExist, paths[i].c_str(), "");
                ShowError();
                valid = false;
            }
        }
        if (valid) break;
    }
    bool restart = false;
    // Both comparisons are made before any setter runs. The help directory is overwritten below,
    // and comparing after that would find no change.
    const bool helpChanged = paths[4] != Text(settings.HelpDirectory());
    const bool iniChanged = paths[1] != Text(settings.SettingsDirectory());
    // The temporary folder is updated in the running settings as well as in the registry, and does
    // not by itself ask for a restart.
    if (paths[3] != Text(settings.TempDirectory())) {
        settings.SetTempDirectory(vstring(paths[3].c_str()));
        WriteProductRegistryValue("TempPath", paths[3].c_str());
    }
    if (helpChanged) {
        settings.SetHelpDirectory(vstring(paths[4].c_str()));
        WriteProductRegistryValue("HelpPath", paths[4].c_str());
        restart = true;
    }
    // Only the registry value changes here; the running settings keep their present directory,
    // hence the restart.
    if (iniChanged) {
        WriteProductRegistryValue("IniPath", paths[1].c_str());
        restart = true;
    }
    // The database path is also written when only the help or settings path changed. In that case
    // the value written equals the current one.
    if (paths[2] != Text(settings.DatabaseSettingsDirectory()) || helpChanged || iniChanged) {
        if (paths[2] != Text(settings.DatabaseSettingsDirectory())) restart = true;
        WriteProductRegistryValue("DBIniPath", paths[2].c_str());
    }
    // Done whether or not the path changed, and without a restart.
    settings.SetWorkingDirectory(vstring(paths[0].c_str()), true);
    if (restart)
        ShowMsgDialog("MSG_EXCLAMATION",
                      "You will have to restart Ostrel for some of the changes you have specified to take effect", 0, 0);
    return 1;
}

// --- window options ----------------------------------------------------------------------------

WinOptionDialog::WinOptionDialog() : TDialog(nullptr, "Global_WindowOptions") {}

bool WinOptionDialog::DoDataExchange(bool save) {
    ProgramSettings& settings = Settings();
    if (!save) {
        for (int kind = 1; kind < 6; ++kind) SetControlValue(kWarnIds[kind - 1], settings.Warn(kind) ? 1 : 0);
        for (int kind = 0; kind < 6; ++kind) SetControlValue(kOneUnIds[kind], settings.OneUn(kind) ? 1 : 0);
        Radios(*this, kFocusCommand, kFocusActive, settings.Option(kKeyCommandFocus6) != 0);
        return true;
    }
    // The loop covers all six kinds because SetConfirmOption takes both choices at once. Kind 0
    // has no warning check box, so its warning is always passed as 1.
    for (int kind = 0; kind < 6; ++kind)
        settings.SetConfirmOption(kind, kind == 0 ? 1 : Control(kWarnIds[kind - 1]).value, Control(kOneUnIds[kind]).value);
    settings.SetOption(kKeyCommandFocus6, Control(kFocusCommand).value ? 1 : 0);
    // Comes after the loop so that the confirm options are saved once, with all six kinds set.
    settings.SaveConfirmOptions();
    return true;
}

void WinOptionDialog::OnControlChanged(const DialogControl& control) {
    KeepRadiosExclusive(*this, control, kFocusCommand, kFocusActive);
}

// The font buttons act at once: ChooseSettingsFont stores and applies its result itself, so a font
// chosen here stays even if this dialog is then cancelled. Other commands go to the base class.
bool WinOptionDialog::OnCommand(int id) {
    for (int i = 0; i < 4; ++i)
        if (id == kFontButtons[i]) {
            ChooseSettingsFont(kFontKinds[i]);
            return true;
        }
    return TDialog::OnCommand(id);
}

int ChooseSettingsFont(int kind) {
    // Each row holds the height, weight, italic and face keys of one font kind. The kind is used
    // directly as the row number, so the rows must follow the numeric order of the kinds.
    static const int kKeys[4][4] = {{kKeyEFH6, kKeyEFW6, kKeyEFI6, kKeyEditorFont},
                                    {kKeyWFH6, kKeyWFW6, kKeyWFI6, kKeyWorkfileFont},
                                    {kKeyTFH6, kKeyTFW6, kKeyTFI6, kKeyTableFont},
                                    {kKeyMBH, kKeyMBW, kKeyMBI, kKeyMBHFont}};
    // Guards the row lookup in kKeys; a kind outside the range changes nothing.
    if (kind < kFontEditor || kind > kFontMessageBox) return 0;
    ProgramSettings& settings = Settings();
    FontRecord font = settings.Font(kind);
    FontDialogRecord record;
    record.faceName = font.face;
    // A height in points is the size; pixels are taken at the screen's 96
    // pixels per inch.
    const int points = font.height >= 1 ? font.height : std::max(1, -font.height * 72 / 96);
    // The font dialog works in tenths of a point. A stored height of -16 pixels is 16 * 72 / 96 =
    // 12 points and is passed as 120. A height of 0 is raised to 1 point by the max above.
    record.pointTenths = points * 10;
    record.weight = font.weight;
    record.italic = font.italic;
    if (!RunFontDialog(nullptr, record)) return 0;
    // Rounds tenths to whole points: 105 becomes 11.
    const int chosen = (record.pointTenths + 5) / 10;
    // The sign convention of the stored height is kept: a font held in points stays in points, and
    // one held in pixels goes back to a negative height, 12 points giving -(12 * 96 / 72) = -16.
    font.height = font.height >= 1 ? chosen : -(chosen * 96 / 72);
    font.weight = record.weight;
    font.italic = record.italic;
    // snprintf cuts a long face name to the size of the record's array and still terminates it.
    std::snprintf(font.face, sizeof font.face, "%s", record.faceName.c_str());
    settings.SetFont(kind, font);
    const int* keys = kKeys[kind];
    // The message box height is written in points, whatever unit its record uses; the other kinds
    // write the record's own height.
    settings.WriteInt(kSectionOptions, keys[0], kind == kFontMessageBox ? chosen : font.height);
    settings.WriteInt(kSectionOptions, keys[1], font.weight);
    settings.WriteInt(kSectionOptions, keys[2], font.italic);
    settings.WriteString(kSectionOptions, keys[3], font.face);
    // The font has to be made before the panes are notified, or they would pick up the old one.
    MakeAppFont(kind, font);
    // Every open window's pane takes the new fonts.
    TheWindowRegistry().NotifyPanes(nullptr);
    return 1;
}

int EditWindowOptions() { return RunModalDialog(new WinOptionDialog(), 1) == kIdOk; }

// --- dates and frequency conversion --------------------------------------------------------------

FreqConvDialog::FreqConvDialog() : TDialog(nullptr, "GLOBAL_DateAndFC") {}

bool FreqConvDialog::DoDataExchange(bool save) {
    ProgramSettings& settings = Settings();
    if (!save) {
        // The low four bits hold the high-to-low method, bit 0x80 the no-partials choice and bits
        // 8 to 11 the low-to-high method. Both methods are stored from 1.
        const int word = settings.Option(kKeyFrequencyConversion);
        SetControlValue(kHighToLow, MethodIndex(word & 0xF));
        // The list position and the visible text are set separately. The list must already have
        // its items at this point, since the text is taken from them by position.
        SetControlText(kHighToLow, Control(kHighToLow).items[static_cast<size_t>(MethodIndex(word & 0xF))]);
        SetControlValue(kLowToHigh, MethodIndex((word >> 8) & 0xF));
        SetControlText(kLowToHigh, Control(kLowToHigh).items[static_cast<size_t>(MethodIndex((word >> 8) & 0xF))]);
        SetControlValue(kNoPartials, (word & 0x80) ? 1 : 0);
        Radios(*this, kMonthFirst, kDayFirst, settings.Option(kKeyDateFormat) != 1);
        Radios(*this, kColonDelimiter, kFrequencyDelimiter, settings.Option(kKeyFreqInDateFormat) != 1);
        return true;
    }
    // A list without a selection reports a negative value; max turns that into the first method.
    const int high = std::max(0, Control(kHighToLow).value), low = std::max(0, Control(kLowToHigh).value);
    // Third method down, second method up and no partials gives 3 + 512 + 128 = 643. Positions
    // stay within 0 to 6 on loading, so neither method code can run into its neighbouring bits.
    settings.SetOption(kKeyFrequencyConversion, (high + 1) + 256 * (low + 1) + (Control(kNoPartials).value ? 128 : 0));
    settings.SetOption(kKeyDateFormat, Control(kDayFirst).value ? 1 : 0);
    settings.SetOption(kKeyFreqInDateFormat, Control(kFrequencyDelimiter).value ? 1 : 0);
    return true;
}

void FreqConvDialog::OnControlChanged(const DialogControl& control) {
    KeepRadiosExclusive(*this, control, kMonthFirst, kDayFirst);
    KeepRadiosExclusive(*this, control, kColonDelimiter, kFrequencyDelimiter);
}

int EditFrequencyConversion() {
    if (RunModalDialog(new FreqConvDialog(), 1) != kIdOk) return 0;
    // Windows show their dates by the setting as they draw: every open one
    // is drawn again.
    UpdateAllWindows(0);
    return 1;
}

// --- programs ------------------------------------------------------------------------------------------

ProgOptionDialog::ProgOptionDialog() : TDialog(nullptr, "Global_ProgOptions") {}

bool ProgOptionDialog::DoDataExchange(bool save) {
    ProgramSettings& settings = Settings();
    if (!save) {
        // Verbose and quiet are two faces of one option: any nonzero value lights the first
        // button, and saving reads that button alone.
        Radios(*this, kVerbose, kQuiet, settings.Option(kKeyVerbosePrograms) != 0);
        SetControlValue(kVersion4, settings.Option(kKeyV4ProgramCompat) ? 1 : 0);
        SetControlTextLimit(kMaxErrors, 8);
        SetControlText(kMaxErrors, std::to_string(settings.Option(kKeyMaxErrorBfHalt)));
        SetControlValue(kBackupProgram, settings.Option(kKeyBackupPRG) ? 1 : 0);
        SetControlValue(kColouring, settings.Option(kKeyProgramColoring) ? 1 : 0);
        return true;
    }
    settings.SetOption(kKeyVerbosePrograms, Control(kVerbose).value ? 1 : 0);
    settings.SetOption(kKeyV4ProgramCompat, Control(kVersion4).value);
    settings.SetOption(kKeyBackupPRG, Control(kBackupProgram).value);
    double errors = 0;
    // A text that does not start with a number keeps the stored limit. A fraction is cut, so "2.9"
    // stores 2.
    if (LeadingNumber(ControlText(kMaxErrors), &errors)) settings.SetOption(kKeyMaxErrorBfHalt, static_cast<int>(errors));
    settings.SetOption(kKeyProgramColoring, Control(kColouring).value);
    return true;
}

void ProgOptionDialog::OnControlChanged(const DialogControl& control) {
    KeepRadiosExclusive(*this, control, kVerbose, kQuiet);
}

int EditProgramOptions() {
    if (RunModalDialog(new ProgOptionDialog(), 1) != kIdOk) return 0;
    // Open program windows follow the colouring setting at once.
    const bool colouring = Settings().Option(kKeyProgramColoring) != 0;
    // The callback captures nothing, so the flag travels through the void pointer. The const_cast
    // only satisfies that parameter type; the callback reads the value as const again.
    ForEachWindow(
        [](TBaseWindow* window, void* data) {
            auto* text = dynamic_cast<TTextEditWindow*>(window);
            // Three things are turned away here: windows that are not text editors, for which the
            // cast gives null, text windows that hold something other than a program, and windows
            // without a pane.
            if (!text || text->Kind() != kWindowProgram || !text->TextPane()) return;
            text->TextPane()->Client().SetColouring(*static_cast<const bool*>(data));
        },
        const_cast<bool*>(&colouring));
    return 1;
}

// --- estimation ------------------------------------------------------------------------------------------

EstOptionsDialog::EstOptionsDialog() : TDialog(nullptr, "Global_EqOptions") {}

bool EstOptionsDialog::DoDataExchange(bool save) {
    ProgramSettings& settings = Settings();
    // Bit 1 is accuracy over speed, bit 2 numeric derivatives only as the check box holds it, and
    // bit 4 the display of settings. All three together make 7.
    const int bits = settings.Option(kKeyEstimationOptions);
    if (!save) {
        SetControlTextLimit(kMaxIterations, 16);
        SetControlTextLimit(kConvergence, 16);
        SetControlText(kMaxIterations, std::to_string(settings.Option(kKeyMaxIterations)));
        SetControlText(kConvergence, FormatConvergence(settings.Convergence()));
        SetControlValue(kNumericOnly, (bits & 2) ? 1 : 0);
        Radios(*this, kAccuracy, kSpeed, (bits & 1) != 0);
        SetControlValue(kDisplaySettings, (bits & 4) ? 1 : 0);
        return true;
    }
    double value = 0;
    // A text that is not a number leaves the setting as it was.
    if (LeadingNumber(ControlText(kConvergence), &value)) settings.SetConvergence(ClampConvergence(value));
    if (LeadingNumber(ControlText(kMaxIterations), &value)) {
        // Anything below 2, negatives included, becomes 1. The upper bound is applied while the
        // value is still a double, because converting a larger one to int is undefined. A typed
        // 250.7 gives 250.
        const int iterations = value < 2 ? 1 : static_cast<int>(std::min(value, 2147483647.0));
        settings.SetOption(kKeyMaxIterations, iterations);
    }
    const int newBits = (Control(kNumericOnly).value ? 2 : 0) | (Control(kAccuracy).value ? 1 : 0) |
                        (Control(kDisplaySettings).value ? 4 : 0);
    // Both lines read back from the settings, so they must follow the setters above: what is
    // written is the clamped value, or the old one if the text was not a number.
    settings.WriteString(kSectionOptions, kKeyConvergence, FormatConvergence(settings.Convergence()).c_str());
    settings.WriteInt(kSectionOptions, kKeyMaxIterations, settings.Option(kKeyMaxIterations));
    settings.SetOption(kKeyEstimationOptions, newBits);
    return true;
}

void EstOptionsDialog::OnControlChanged(const DialogControl& control) {
    KeepRadiosExclusive(*this, control, kAccuracy, kSpeed);
}

int EditEstimationOptions() { return RunModalDialog(new EstOptionsDialog(), 1) == kIdOk; }

// --- alphanumeric length -----------------------------------------------------------------------------------

int EditAlphaTruncation() {
    ProgramSettings& settings = Settings();
    int shown = settings.Option(kKeyAlphaTruncate);
    int stored = 0;
    for (;;) {
        vstring text(std::to_string(shown).c_str());
        // Cancelling after such a cut still returns 1, because the setting was already changed;
        // stored remembers that.
        if (ShowOneEditDialog("GLOBAL_ALPHALEN", text, 1, nullptr, 0) != kIdOk) return stored;
        double n = 0;
        // Text without a number is treated as 0 and so takes the same path as a zero or negative
        // length.
        if (!LeadingNumber(Text(text), &n)) n = 0;
        if (n <= 0) {
            // Nothing usable: the dialog again with the length as it is.
            shown = settings.Option(kKeyAlphaTruncate);
            continue;
        }
        const int length = n > 1000 ? 1000 : static_cast<int>(n);
        settings.SetOption(kKeyAlphaTruncate, length);
        stored = 1;
        if (n <= 1000) return 1;
        shown = length;
    }
}

// --- advanced system options --------------------------------------------------------------------------------

AdvSysOptionsDialog::AdvSysOptionsDialog() : TDialog(nullptr, "ADVANCED_SYSOP") {}

bool AdvSysOptionsDialog::DoDataExchange(bool save) {
    ProgramSettings& settings = Settings();
    if (!save) {
        // List positions 0 to 13 stand for 2 to 15 million observations. A setting of 4000000
        // gives 4 - 2 = position 2; values outside the range show as the nearest end.
        const int maxIndex = std::min(13, std::max(0, settings.Option(kKeyMATMaxObs) / 1000000 - 2));
        SetControlValue(kMaxObsList, maxIndex);
        const int reserves = static_cast<int>(Control(kReserveList).items.size());
        // The setting is itself a list position, limited here to the items present. The limited
        // value is remembered so that saving can tell a real choice from an untouched list.
        reserveAtOpening_ = std::min(reserves - 1, std::max(0, GetReserveMemorySetting()));
        SetControlValue(kReserveList, reserveAtOpening_);
        SetControlValue(kMachineCode, settings.Option(kKeyIntelOpCode) ? 1 : 0);
        return true;
    }
    const int reserve = Control(kReserveList).value;
    // Writes the reserve and asks for a restart only if the selection moved; a negative value
    // means that nothing is selected.
    if (reserve >= 0 && reserve != reserveAtOpening_) {
        SetReserveMemorySetting(reserve);
        ShowMsgDialog("MSG_EXCLAMATION", "Ostrel must be restarted for the change in reserve memory to take effect.", 0,
                      0);
    }
    settings.SetOption(kKeyIntelOpCode, Control(kMachineCode).value);
    const int maxIndex = std::max(0, Control(kMaxObsList).value);
    // Reverses the loading step: position 2 gives 2 * 1000000 + 2000000 = 4000000. The division on
    // loading drops any part of a million, so 4500000 is saved as 4000000.
    settings.SetOption(kKeyMATMaxObs, maxIndex * 1000000 + 2000000);
    return true;
}

bool AdvSysOptionsDialog::OnCommand(int id) {
    // Reset changes only the controls. The settings follow when the dialog saves, so cancelling
    // after a reset keeps the old values.
    if (id != kResetButton) return TDialog::OnCommand(id);
    // The defaults: machine code, 4 million observations and the default
    // reserve of 400 megabytes.
    SetControlValue(kMachineCode, 1);
    SetControlValue(kMaxObsList, 2);
    SetControlValue(kReserveList, kDefaultReserveMemory);
    return true;
}

int EditAdvancedSystemOptions() { return RunModalDialog(new AdvSysOptionsDialog(), 1) == kIdOk; }

// --- database storage defaults ----------------------------------------------------------------------

DBStorageOptionsDialog::DBStorageOptionsDialog(int* word, const char* templateName)
    : TDialog(nullptr, templateName), word_(word) {}

bool DBStorageOptionsDialog::DoDataExchange(bool save) {
    if (!save) {
        const int word = *word_;
        // The order of the tests matters. Bit 0x1 wins over the others, and both bits of 0x6 must
        // be tested before 0x4 alone, or storing separately would show as definition only. A word
        // with none of these bits falls to series.
        const int store = (word & 0x1)                 ? kStoreOneObject
                          : (word & 0x6) == 0x6        ? kStoreSeparate
                          : (word & 0x4)               ? kStoreDefinition
                                                       : kStoreSeries;
        const int fetch = (word & 0x60) == 0x60 ? kFetchBoth : (word & 0x40) ? kFetchDefinition : kFetchSeries;
        SelectRadio(*this, kStoreRadios, store);
        SelectRadio(*this, kFetchRadios, fetch);
        SelectRadio(*this, kPrecisionRadios, (word & 0x100) ? kSinglePrecision : kDoublePrecision);
        SetControlValue(kPromptStore, (word & 0x8) ? 1 : 0);
        SetControlValue(kPromptFetch, (word & 0x80) ? 1 : 0);
        return true;
    }
    // Builds the shown bits from zero, one group at a time. Separate storage, both fetched, a
    // prompt on storing and single precision give 0x6 + 0x60 + 0x8 + 0x100 = 0x16E.
    int word = 0;
    switch (ChosenRadio(*this, kStoreRadios)) {
    case kStoreOneObject: word |= 0x1; break;
    case kStoreSeparate: word |= 0x6; break;
    case kStoreDefinition: word |= 0x4; break;
    default: word |= 0x2; break;
    }
    switch (ChosenRadio(*this, kFetchRadios)) {
    case kFetchBoth: word |= 0x60; break;
    case kFetchDefinition: word |= 0x40; break;
    default: word |= 0x20; break;
    }
    if (Control(kPromptStore).value == 1) word |= 0x8;
    if (Control(kPromptFetch).value == 1) word |= 0x80;
    if (ChosenRadio(*this, kPrecisionRadios) == kSinglePrecision) word |= 0x100;
    *word_ = (*word_ & ~kDBStorageShownBits) | word;
    return true;
}

void DBStorageOptionsDialog::OnControlChanged(const DialogControl& control) {
    // Buttons going off need no action, and this also ends the handling for those that SelectRadio
    // clears.
    if (control.value != 1) return;
    // The control id is looked up in each group in turn. A control in none of them, such as a
    // prompt check box, changes no other control.
    for (int id : kStoreRadios)
        if (id == control.id) SelectRadio(*this, kStoreRadios, id);
    for (int id : kFetchRadios)
        if (id == control.id) SelectRadio(*this, kFetchRadios, id);
    for (int id : kPrecisionRadios)
        if (id == control.id) SelectRadio(*this, kPrecisionRadios, id);
}

int RunDBStorageOptionsDialog(int* word, const char* templateName) {
    // The dialog writes through its pointer, so it is given a copy; the caller's word changes only
    // when the dialog is accepted.
    int edited = *word;
    if (RunModalDialog(new DBStorageOptionsDialog(&edited, templateName), 1) != kIdOk) return 0;
    *word = edited;
    return 1;
}

int EditDatabaseStorageDefaults() {
    ProgramSettings& settings = Settings();
    int word = settings.Option(kKeyDBStorageOptions);
    if (!RunDBStorageOptionsDialog(&word, "GLOBAL_DB_OPTIONS")) return 0;
    settings.SetOption(kKeyDBStorageOptions, word);
    return 1;
}
