// The spreadsheet, workfile storage and graphics defaults.
#include "ui/options/defaults_dialogs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "ui/options/options_dialogs.h"
#include "ui/workfile/wf_save_dialog.h"

namespace {

// Translates between packed integer options and dialog controls. When the spreadsheet dialog
// loads, each option word is split into check boxes, radio buttons, lists and text fields; when it
// saves, the controls are folded back into the same bit layout and the tables' own copy is
// refreshed through SetTableNumberFormat and SetTableJustification. The workfile storage options
// travel in a local word that reaches the settings only once its dialog is accepted. The graph
// export keys have no dialog here: their current values are simply written out.
enum : int {
    kSeriesInSample = 690, kSeriesAllData = 697, kSeriesMultiple = 696, kSeriesLabels = 691, kSeriesEdit = 692,
    kGroupInSample = 693, kGroupTransposed = 698, kGroupEdit = 694, kFrozenEdit = 695,
    kDisplayList = 3903, kDigits = 3900, kDigitsLabel = 3906, kThousands = 3905, kCommaDecimal = 3904,
    kParentheses = 3907, kJustificationList = 3901, kIndent = 3902,
};

// These flags lie above the low byte of the number format word. In that byte bits 4 to 7 hold the
// display mode and bits 0 to 3 the digit count, so 0x1034 is the thousands flag, mode 3 and 4
// digits.
constexpr int kThousandsFlag = 0x1000, kCommaFlag = 0x2000, kParenthesesFlag = 0x4000;
// The justification codes in list order: Auto, Left, Center, Right.
constexpr int kJustificationCodes[4] = {1, 0, 4, 2};

// A text that begins with a digit, read as a whole number; false otherwise.
bool DigitNumber(const std::string& text, long* value) {
    // Testing the first character turns away signs and leading blanks, which strtol would accept.
    // Trailing text is ignored, so "12ab" reads as 12. The cast matters because isdigit is
    // undefined for negative char values.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    *value = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

}  // namespace

TableDefaultDialog::TableDefaultDialog() : TDialog(nullptr, "GLOBAL_SPREADSHEET") {}

void TableDefaultDialog::UpdateDigitLabel() {
    // The list counts from 0 and the modes from 1. With nothing selected the value is -1, which
    // gives mode 0 and disables the digits field.
    const int mode = Control(kDisplayList).value + 1;
    SetControlText(kDigitsLabel, mode == 1 ? "Number of chars:" : mode == 3 ? "Decimal places:" : "Number of digits:");
    EnableControl(kDigits, mode >= 1 && mode <= 4);
}

bool TableDefaultDialog::DoDataExchange(bool save) {
    ProgramSettings& settings = GetProgramSettings();
    const int format = settings.Option(kKeyTableNumbFormat);
    const int justification = settings.Option(kKeyTableJustification);
    if (!save) {
        const int series = settings.Option(kKeySeriesTable);
        // Bit 1 wins over bit 8, and neither means all data, so exactly one of the three radio
        // buttons is lit. Bit 4 is inverted: it is set when labels are off. In sample, without
        // labels, with editing is 1 + 4 + 2 = 7.
        SetControlValue(kSeriesInSample, (series & 1) ? 1 : 0);
        SetControlValue(kSeriesMultiple, !(series & 1) && (series & 8) ? 1 : 0);
        SetControlValue(kSeriesAllData, !(series & 1) && !(series & 8) ? 1 : 0);
        SetControlValue(kSeriesLabels, (series & 4) ? 0 : 1);
        SetControlValue(kSeriesEdit, (series & 2) ? 1 : 0);
        const int group = settings.Option(kKeyGroupTable);
        SetControlValue(kGroupInSample, (group & 1) ? 1 : 0);
        SetControlValue(kGroupTransposed, (group & 8) ? 1 : 0);
        SetControlValue(kGroupEdit, (group & 2) ? 1 : 0);
        SetControlValue(kFrozenEdit, (settings.Option(kKeyDenseTable) & 2) ? 1 : 0);
        const int mode = (format >> 4) & 0xF;
        // A stored mode outside 1 to 4 shows as no selection, and saving without a selection keeps
        // that mode.
        SetControlValue(kDisplayList, mode >= 1 && mode <= 4 ? mode - 1 : -1);
        SetControlTextLimit(kDigits, 4);
        SetControlText(kDigits, std::to_string(format & 0xF));
        SetControlValue(kThousands, (format & kThousandsFlag) ? 1 : 0);
        SetControlValue(kCommaDecimal, (format & kCommaFlag) ? 1 : 0);
        SetControlValue(kParentheses, (format & kParenthesesFlag) ? 1 : 0);
        const int code = justification & 15;
        // The inverse of kJustificationCodes; it must change together with that table. A code
        // other than 0, 2 or 4 shows as Auto.
        SetControlValue(kJustificationList, code == 0 ? 1 : code == 2 ? 3 : code == 4 ? 2 : 0);
        SetControlTextLimit(kIndent, 4);
        SetControlText(kIndent, std::to_string(justification / 16));
        UpdateDigitLabel();
        return true;
    }
    const int series = (Control(kSeriesInSample).value ? 1 : Control(kSeriesMultiple).value ? 8 : 0) +
                       (Control(kSeriesLabels).value ? 0 : 4) + (Control(kSeriesEdit).value ? 2 : 0);
    const int group = (Control(kGroupInSample).value ? 1 : 0) + (Control(kGroupTransposed).value ? 8 : 0) +
                      (Control(kGroupEdit).value ? 2 : 0);
    settings.SetOption(kKeySeriesTable, series);
    settings.SetOption(kKeyGroupTable, group);
    settings.SetOption(kKeyDenseTable, Control(kFrozenEdit).value ? 2 : 0);

    // Starting from the stored indent means that an empty, non-numeric or out-of-range text leaves
    // it unchanged.
    int indent = justification / 16;
    long typed = 0;
    if (DigitNumber(ControlText(kIndent), &typed) && typed >= 0 && typed <= 199) indent = static_cast<int>(typed);
    const int listed = Control(kJustificationList).value;
    const int code = listed >= 0 && listed < 4 ? kJustificationCodes[listed] : (justification & 15);

    int mode = (format >> 4) & 0xF;
    if (Control(kDisplayList).value >= 0) mode = Control(kDisplayList).value + 1;
    // Clears only the mode and digits, so flag bits that have no control here survive a save.
    int flags = format & ~0xFF;
    flags = Control(kThousands).value ? flags | kThousandsFlag : flags & ~kThousandsFlag;
    flags = Control(kCommaDecimal).value ? flags | kCommaFlag : flags & ~kCommaFlag;
    flags = Control(kParentheses).value ? flags | kParenthesesFlag : flags & ~kParenthesesFlag;
    int digits = format & 0xF;
    // The count shares its byte with the mode: a 16 would spill into the mode bits. Typing 20
    // therefore keeps the old count.
    if (DigitNumber(ControlText(kDigits), &typed) && typed >= 0 && typed <= 14) digits = static_cast<int>(typed);
    if (mode != 2 && digits < 3) digits = 2;
    const int word = flags | (mode << 4) | digits;
    settings.SetOption(kKeyTableNumbFormat, word);
    // The code takes the low four bits and the indent the rest: Right with an indent of 3 is 2 +
    // 48 = 50, which loading splits again with & 15 and / 16.
    settings.SetOption(kKeyTableJustification, code + 16 * indent);
    // The tables' own copy of the default cell format.
    SetTableNumberFormat(word);
    SetTableJustification(indent, code);
    return true;
}

void TableDefaultDialog::OnControlChanged(const DialogControl& control) {
    if (control.id == kDisplayList) UpdateDigitLabel();
    if (control.kind == ControlKind::kRadioButton && control.value == 1)
        for (int id : {kSeriesInSample, kSeriesAllData, kSeriesMultiple})
            if (id != control.id) SetControlValue(id, 0);
}

int EditSpreadsheetDefaults() { return RunModalDialog(new TableDefaultDialog(), 1) == kIdOk; }

int EditWorkfileStorageDefaults() {
    ProgramSettings& settings = GetProgramSettings();
    int word = settings.Option(kKeyWFStorageOptions);
    // The dialog edits the local word, so leaving it without accepting returns before a setting is
    // touched.
    if (!ShowWorkfileSaveOptions(&word, true)) return 0;
    settings.SetOption(kKeyWFStorageOptions, word);
    settings.SetOption(kKeyBackupWF, settings.Option(kKeyBackupWF));
    return 1;
}

void WriteGraphExportSettings() {
    ProgramSettings& settings = GetProgramSettings();
    for (int key : {kKeyGraphSaveType, kKeyMetafileKern, kKeyGraphSaveColor, kKeyGraphSaveDlg, kKeyGraphSaveBBox,
                    kKeyGraphSaveUnits})
        settings.WriteInt(kSectionOptions, key, settings.Option(key));
}
