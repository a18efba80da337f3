// The graph save and metafile copy dialogs: data exchange, the linked size fields, unit and type changes, and their checks (their templates are templates/graph_export_dialogs.dlg).
#include "ui/graph/graph_export_dialogs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/files/file_prompt_access.h"
#include "core/numbers/number_values.h"
#include "core/text/current_error.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/message_box.h"

namespace {

// Runs two modal dialogs, one for saving a graph to a file and one for copying it as a metafile,
// and moves their values between a settings record and the controls. In the save dialog, the
// constructor sets a base size that stands for 100 percent, and later edits of a size or
// percentage become a scale against it. Type, unit and resolution changes pass through
// OnControlChanged to handlers that update the fields depending on them. The base size and units_
// must stay in the same unit, so a unit change converts both together. The positions in this list
// serve as the file type values.
const std::vector<std::string> kTypeItems = {
    "Metafile - Win 3.1 (*.wmf)",          "Enhanced Metafile (*.emf)",
    "Encapsulated PostScript (*.eps)",     "Bitmap (*.bmp)",
    "Graphics Interchange Format (*.gif)", "Joint Photographic Experts Group (*.jpg)",
    "Portable Network Graphics (*.png)"};
// Indexed directly by the unit value, so the order must match the unit constants. Pixels must stay
// last, because FillUnitList removes the last entry for vector types.
const std::vector<std::string> kUnitItems = {"inches", "cm", "points", "picas", "pixels"};

// Rounds to one decimal, so 49.96 is shown as "50.0".
std::string Percent(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%3.1f", value);
    return text;
}

// Text that is not numeric gives NaN, which fails every ordered comparison. Callers therefore
// write tests such as !(x > 0), which reject bad text and non-positive numbers together.
double Number(const std::string& text) {
    if (!IsNumericText(text.c_str())) return std::nan("");
    return std::strtod(text.c_str(), nullptr);
}

// Any result other than OK counts as a cancel.
int RunSave(GraphSaveDialogRecord& record) {
    auto* dialog = new GrFileSaveDialog(nullptr, record.settings, record.widthInches, record.heightInches);
    return RunModalDialog(dialog, 1) == kIdOk ? kDialogOk : kDialogCancel;
}

int RunCopy(MetafileCopyDialogRecord& record) {
    return RunModalDialog(new CopyMetaDialog(nullptr, record.settings), 1) == kIdOk ? kDialogOk : kDialogCancel;
}

}  // namespace

GrFileSaveDialog::GrFileSaveDialog(TBaseWindow* owner, GraphSaveSettings& settings, double widthInches,
                                   double heightInches)
    : TDialog(owner, "GR_FileSave"), settings_(settings), opened_(settings) {
    // The resolution against which later percentages are scaled; the screen's value stands in when
    // the settings hold none.
    dpiAtOpen_ = settings.dpi > 0 ? settings.dpi : ScreenDotsPerInch();
    units_ = settings.units;
    const double toUnit = InchesToUnit(units_, settings.dpi);
    // The 100 percent size in the current unit: a graph 6 inches wide shown in cm gets a base of
    // 15.24.
    baseWidth_ = widthInches * toUnit;
    baseHeight_ = heightInches * toUnit;
}

int GrFileSaveDialog::OnInitDialog() {
    // The combo boxes get their items before values are selected in them; enabling and hiding
    // follow once the base class has initialised the dialog.
    SetControlItems(kSaveTypeCombo, kTypeItems);
    FillUnitList();
    TDialog::OnInitDialog();
    EnableForType();
    ShowDpiControls();
    return 1;
}

void GrFileSaveDialog::FillUnitList() {
    std::vector<std::string> units = kUnitItems;
    // Pixels are offered for bitmap types only. A caller moving to a vector type has to leave
    // pixels first, or units_ would point past the end of the shortened list.
    if (!IsBitmapFileType(settings_.fileType)) units.pop_back();
    SetControlItems(kSaveUnitsCombo, units);
    SetControlValue(kSaveUnitsCombo, units_);
    SetControlText(kSaveUnitLabel, kUnitItems[static_cast<size_t>(units_)]);
}

void GrFileSaveDialog::ShowDpiControls() {
    // A size in pixels already fixes the bitmap's dimensions, so the resolution matters only for
    // bitmaps sized in a physical unit.
    const int shown = IsBitmapFileType(settings_.fileType) && units_ != kUnitPixels ? kShowNormal : kShowHide;
    ShowControl(kSaveDpiLabel, shown);
    ShowControl(kSaveDpiEdit, shown);
}

void GrFileSaveDialog::EnableForType() {
    const bool eps = settings_.fileType == kGraphFileEps;
    EnableControl(kSaveBoundingBoxCheck, eps);
    EnableControl(kSavePortraitRadio, eps);
    EnableControl(kSaveLandscapeRadio, eps);
    EnableControl(kSaveLockAspectCheck, eps || settings_.fileType == kGraphFileEmf);
}

bool GrFileSaveDialog::DoDataExchange(bool save) {
    if (!save) {
        SetControlText(kSaveFileNameEdit, settings_.fileName);
        SetControlValue(kSaveTypeCombo, settings_.fileType);
        SetControlValue(kSaveColourCheck, settings_.useColour);
        SetControlValue(kSaveBoundingBoxCheck, settings_.boundingBox);
        SetControlValue(kSavePortraitRadio, settings_.orientation == 0);
        SetControlValue(kSaveLandscapeRadio, settings_.orientation == 1);
        SetControlText(kSaveWidthEdit, settings_.widthText);
        SetControlText(kSaveHeightEdit, settings_.heightText);
        SetControlText(kSaveWidthPercentEdit, settings_.widthPercent);
        SetControlText(kSaveHeightPercentEdit, settings_.heightPercent);
        SetControlValue(kSaveUnitsCombo, settings_.units);
        SetControlValue(kSaveLockAspectCheck, settings_.lockAspect);
        SetControlText(kSaveDpiEdit, std::to_string(settings_.dpi));
        return true;
    }
    // The file type is not read here, because OnControlChanged stores it as soon as the combo box
    // changes.
    settings_.fileName = ControlText(kSaveFileNameEdit);
    settings_.useColour = Control(kSaveColourCheck).value;
    settings_.boundingBox = Control(kSaveBoundingBoxCheck).value;
    settings_.orientation = Control(kSaveLandscapeRadio).value ? 1 : 0;
    settings_.widthText = ControlText(kSaveWidthEdit);
    settings_.heightText = ControlText(kSaveHeightEdit);
    settings_.widthPercent = ControlText(kSaveWidthPercentEdit);
    settings_.heightPercent = ControlText(kSaveHeightPercentEdit);
    settings_.units = units_;
    settings_.lockAspect = Control(kSaveLockAspectCheck).value;
    const double dpi = Number(ControlText(kSaveDpiEdit));
    // Unreadable text is stored as 0, which the constructor takes as "use the screen's
    // resolution". Fractions are cut off, so 150.7 becomes 150.
    settings_.dpi = std::isfinite(dpi) ? static_cast<int>(dpi) : 0;
    return true;
}

bool GrFileSaveDialog::OnCommand(int id) {
    if (id == kSaveResetButton) {
        OnReset();
        return true;
    }
    if (id == kSaveBrowseButton) {
        OnBrowse();
        return true;
    }
    return TDialog::OnCommand(id);
}

void GrFileSaveDialog::OnControlChanged(const DialogControl& control) {
    const bool lock = Control(kSaveLockAspectCheck).value != 0;
    switch (control.id) {
    // Each size field is turned into a scale, with 1 meaning the base size, plus its field number:
    // 0 width, 1 height, 2 width percentage, 3 height percentage. A width of 3 on a base of 6
    // gives 0.5.
    case kSaveWidthEdit: UpdateLinkedSizes(Number(control.text) / baseWidth_, 0, lock); break;
    case kSaveHeightEdit: UpdateLinkedSizes(Number(control.text) / baseHeight_, 1, lock); break;
    case kSaveWidthPercentEdit: UpdateLinkedSizes(Number(control.text) * 0.01, 2, lock); break;
    case kSaveHeightPercentEdit: UpdateLinkedSizes(Number(control.text) * 0.01, 3, lock); break;
    case kSaveDpiEdit: OnDpiChange(); break;
    case kSaveUnitsCombo: OnUnitsChange(); break;
    case kSaveTypeCombo:
        settings_.fileType = control.value;
        OnTypeChange();
        break;
    case kSavePortraitRadio:
        // Only the button being switched on clears its partner; acting on a switch-off as well
        // could leave neither selected.
        if (control.value) SetControlValue(kSaveLandscapeRadio, 0);
        break;
    case kSaveLandscapeRadio:
        if (control.value) SetControlValue(kSavePortraitRadio, 0);
        break;
    default: break;
    }
}

void GrFileSaveDialog::UpdateLinkedSizes(double s, int k, bool lock) {
    // A half-typed or non-numeric entry leaves the other fields as they are.
    if (!std::isfinite(s)) return;
    // More than 100 times the base size is refused. Setting k to -1 matches no field, and the
    // forced lock makes all four fields, the edited one included, return to the base size.
    if (s > 100) {
        ShowMsgDialog("MSG_ERROR", "Requested graph size is too big.", 0, 0);
        s = 1;
        k = -1;
        lock = true;
    }
    const double dpi = Number(ControlText(kSaveDpiEdit));
    // Percentages also grow with the resolution relative to the one at opening. With 96 at opening
    // and 192 now, a width at half its base shows 100.0 percent. Sizes in pixels, or an unusable
    // resolution, use a factor of 1.
    const double f = units_ == kUnitPixels || !(dpi > 0) ? 1 : dpi / dpiAtOpen_;
    // Without the lock only the edited field's partner follows: the width
    // and its percentage, the height and its percentage.
    const int partner = k == 0 ? 2 : k == 2 ? 0 : k == 1 ? 3 : 1;
    // The edited field is never rewritten, so the user's typing is not reformatted underneath
    // them.
    const auto rewrite = [&](int field) { return field != k && (lock || field == partner); };
    if (rewrite(0)) SetControlText(kSaveWidthEdit, FormatSizeInUnit(s * baseWidth_, units_));
    if (rewrite(1)) SetControlText(kSaveHeightEdit, FormatSizeInUnit(s * baseHeight_, units_));
    if (rewrite(2)) SetControlText(kSaveWidthPercentEdit, Percent(s * f * 100));
    if (rewrite(3)) SetControlText(kSaveHeightPercentEdit, Percent(s * f * 100));
}

// Changes the percentages and leaves the width and height texts alone. Going from 96 at opening to
// 192 shows a width equal to its base as 200.0 percent.
void GrFileSaveDialog::OnDpiChange() {
    const double dpi = Number(ControlText(kSaveDpiEdit));
    if (!(dpi > 0)) return;
    settings_.dpi = static_cast<int>(dpi);
    const double ratio = dpi / dpiAtOpen_;
    SetControlText(kSaveWidthPercentEdit, Percent(Number(ControlText(kSaveWidthEdit)) / baseWidth_ * ratio * 100));
    SetControlText(kSaveHeightPercentEdit, Percent(Number(ControlText(kSaveHeightEdit)) / baseHeight_ * ratio * 100));
}

void GrFileSaveDialog::OnUnitsChange() {
    const int next = Control(kSaveUnitsCombo).value;
    // Nothing selected, or the unit already in use, changes nothing, so a repeated call cannot
    // convert the sizes twice.
    if (next < 0 || next == units_) return;
    const double dpi = Number(ControlText(kSaveDpiEdit));
    const int dpiValue = dpi > 0 ? static_cast<int>(dpi) : ScreenDotsPerInch();
    // Converts through inches: from inches to cm the factor is 2.54, and a width of 2 becomes
    // 5.08. It needs the old units_, which is why that member is replaced only after the
    // conversion.
    const double factor = InchesToUnit(next, dpiValue) * UnitToInches(units_, dpiValue);
    SetControlText(kSaveWidthEdit, FormatSizeInUnit(Number(ControlText(kSaveWidthEdit)) * factor, next));
    SetControlText(kSaveHeightEdit, FormatSizeInUnit(Number(ControlText(kSaveHeightEdit)) * factor, next));
    // The bases take the same factor as the fields, so the scale, and with it the percentages,
    // still holds in the new unit.
    baseWidth_ *= factor;
    baseHeight_ *= factor;
    units_ = next;
    SetControlText(kSaveUnitLabel, kUnitItems[static_cast<size_t>(units_)]);
    ShowDpiControls();
}

// Expects settings_.fileType to hold the new type already.
void GrFileSaveDialog::OnTypeChange() {
    EnableForType();
    const bool vector = !IsBitmapFileType(settings_.fileType);
    if (vector) SetControlText(kSaveDpiEdit, std::to_string(ScreenDotsPerInch()));
    if (vector && units_ == kUnitPixels) {
        // Pixels have no meaning for the vector types: back to inches.
        SetControlValue(kSaveUnitsCombo, kUnitInches);
        // Must run before FillUnitList, which drops pixels from the list for vector types.
        OnUnitsChange();
    }
    FillUnitList();
    // The lock box is disabled for types other than EPS and EMF, so it is switched on here, where
    // the user could not do so.
    SetControlValue(kSaveLockAspectCheck, 1);
    ShowDpiControls();
    std::string name = ControlText(kSaveFileNameEdit);
    if (!name.empty()) {
        const size_t slash = name.find_last_of('/'), dot = name.find_last_of('.');
        // A dot counts as an extension only after the last slash: "/a/plot.bmp" loses ".bmp",
        // while "/a.b/plot" is kept whole before the new extension is added.
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
        SetControlText(kSaveFileNameEdit, name + GraphFileExtension(settings_.fileType));
    }
}

void GrFileSaveDialog::OnBrowse() {
    char chosen[2048] = {};
    int kind = 0;
    const int made = PromptForFile(kFilePromptSaveGraph, ControlText(kSaveFileNameEdit).c_str(), settings_.fileType, chosen,
                                   sizeof chosen, &kind);
    if (ErrorPending()) {
        ShowError();
        return;
    }
    // A cancelled prompt leaves the name and type unchanged.
    if (!made || !chosen[0]) return;
    // The extension alone is lower-cased: the folders keep their spelling.
    std::string path = chosen;
    const size_t slash = path.find_last_of('/'), dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF.
        for (size_t i = dot; i < path.size(); ++i) path[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(path[i])));
        const int type = GraphFileTypeOfExtension(path.substr(dot));
        // A recognised extension overrides the selected type and refreshes the controls that
        // depend on it; an unknown one stays in the name and the type is kept.
        if (type >= 0 && type != settings_.fileType) {
            settings_.fileType = type;
            SetControlValue(kSaveTypeCombo, type);
            EnableForType();
            FillUnitList();
            ShowDpiControls();
        }
    } else {
        path += GraphFileExtension(settings_.fileType);
    }
    SetControlText(kSaveFileNameEdit, path);
}

void GrFileSaveDialog::OnReset() {
    // Brings back the values held since construction, including type and unit, so the unit list is
    // rebuilt before the controls are refilled.
    settings_ = opened_;
    units_ = settings_.units;
    FillUnitList();
    DoDataExchange(false);
    baseWidth_ = std::trunc(Number(settings_.widthText));
    baseHeight_ = std::trunc(Number(settings_.heightText));
    SetControlValue(kSaveLockAspectCheck, 1);
    EnableForType();
    ShowDpiControls();
}

// Each failed check returns before the base class is called, so the dialog is not accepted and the
// entries can be corrected.
void GrFileSaveDialog::OnOK() {
    std::string name = ControlText(kSaveFileNameEdit);
    const size_t first = name.find_first_not_of(' ');
    // A name made only of spaces counts as missing.
    if (first == std::string::npos) {
        ShowMsgDialog("MSG_ERROR", "No filename provided.", 0, 0);
        return;
    }
    if (!(Number(ControlText(kSaveWidthEdit)) > 0) || !(Number(ControlText(kSaveHeightEdit)) > 0)) {
        ShowMsgDialog("MSG_ERROR", "Height and width must be numbers greater than zero.", 0, 0);
        return;
    }
    const double dpi = Number(ControlText(kSaveDpiEdit));
    // The resolution is checked only in the cases where its field is shown, so a hidden value
    // cannot block OK.
    if (IsBitmapFileType(settings_.fileType) && units_ != kUnitPixels && !(dpi >= 1 && dpi <= 9999)) {
        ShowMsgDialog("MSG_ERROR", "Dots per inch must be >0 and <10000.", 0, 0);
        return;
    }
    TDialog::OnOK();
}

CopyMetaDialog::CopyMetaDialog(TBaseWindow* owner, MetafileCopySettings& settings)
    : TDialog(owner, "GR_CopyMeta"), settings_(settings) {}

bool CopyMetaDialog::DoDataExchange(bool save) {
    if (!save) {
        SetControlValue(kCopyColourCheck, settings_.useColour);
        SetControlValue(kCopyEmfRadio, settings_.emf);
        SetControlValue(kCopyWmfRadio, settings_.wmf);
        SetControlValue(kCopyShowDialogCheck, settings_.showDialog);
        // The clipboard is preselected at each load, and this choice is not written back to the
        // settings.
        SetControlValue(kCopyToClipboardRadio, 1);
        return true;
    }
    settings_.useColour = Control(kCopyColourCheck).value;
    settings_.emf = Control(kCopyEmfRadio).value;
    // Derived from the EMF button rather than read from its own, so exactly one of the two formats
    // is set.
    settings_.wmf = settings_.emf ? 0 : 1;
    settings_.showDialog = Control(kCopyShowDialogCheck).value;
    return true;
}

void CopyMetaDialog::OnControlChanged(const DialogControl& control) {
    // EMF and WMF are one choice.
    if (control.value != 1) return;
    if (control.id == kCopyEmfRadio) SetControlValue(kCopyWmfRadio, 0);
    else if (control.id == kCopyWmfRadio) SetControlValue(kCopyEmfRadio, 0);
}

// The names match the template names given to the dialog constructors, and each is paired with the
// record type that its run function takes. Changing one side means changing the other.
void RegisterGraphExportDialogsWithTheKit() {
    RegisterDialogRunner("GR_FileSave", TypedRunner<GraphSaveDialogRecord, RunSave>);
    RegisterDialogRunner("GR_CopyMeta", TypedRunner<MetafileCopyDialogRecord, RunCopy>);
}
