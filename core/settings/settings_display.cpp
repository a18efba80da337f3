// The settings store's fonts, main frame placement, graph defaults and
// predefined graph templates.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/files/paths.h"
#include "core/settings/graph_defaults_access.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"

namespace {

const char* const kTemplateNames[kPredefinedTemplateCount] = {
    "Ostrel6_Gray", "Ostrel6_Yellow", "Ostrel5", "Modern", "Reverse", "Midnight", "Spartan", "Monochrome"};

void SetFace(FontRecord& font, const vstring& face) {
    if (face.IsEmpty() || face.EqualsChars("none")) return;
    std::strncpy(font.face, face.c_str(), sizeof font.face - 1);
    font.face[sizeof font.face - 1] = 0;
}

}  // namespace

const char* ProgramSettings::PredefinedTemplateName(int index) {
    return index >= 0 && index < kPredefinedTemplateCount ? kTemplateNames[index] : nullptr;
}

void ProgramSettings::LoadFonts() {
    const ShellSettingsAccess& shell = GetShellSettingsAccess();
    fonts_[kFontPrinter] = FontRecord();
    fonts_[kFontPrinter].height = 10;
    for (int kind : {kFontEditor, kFontWorkfile, kFontTable}) fonts_[kind] = FontRecord();

    struct FontKeys {
        int kind, section, height, weight, italic, face;
    };
    static const FontKeys kScreenFonts[] = {
        {kFontEditor, kSectionOptions, kKeyEFH6, kKeyEFW6, kKeyEFI6, kKeyEditorFont},
        {kFontWorkfile, kSectionOptions, kKeyWFH6, kKeyWFW6, kKeyWFI6, kKeyWorkfileFont},
        {kFontTable, kSectionOptions, kKeyTFH6, kKeyTFW6, kKeyTFI6, kKeyTableFont},
    };
    auto readFont = [this](const FontKeys& keys, FontRecord& font) {
        int height = ReadInt(keys.section, keys.height, 0);
        if (height == 0) return false;
        font.height = height;
        font.weight = ReadInt(keys.section, keys.weight, 400);
        font.italic = ReadInt(keys.section, keys.italic, 0);
        vstring face;
        ReadVString(keys.section, keys.face, face);
        SetFace(font, face);
        return true;
    };
    for (const FontKeys& keys : kScreenFonts) {
        readFont(keys, fonts_[keys.kind]);
        MakeAppFont(keys.kind, fonts_[keys.kind]);
    }

    // The message-box font: the saved one, else the system's (at most 16
    // pixels high), else the editor font. Heights in points become pixels
    // (negative, as the window system takes a character height).
    FontRecord message;
    const FontKeys messageKeys = {kFontMessageBox, kSectionOptions, kKeyMBH, kKeyMBW, kKeyMBI, kKeyMBHFont};
    int pixelsPerInch = shell.PixelsPerInch ? shell.PixelsPerInch() : 96;
    if (readFont(messageKeys, message)) {
        if (message.height > 0) message.height = -message.height * pixelsPerInch / 72;
    } else if (shell.SystemMessageFont && shell.SystemMessageFont(&message)) {
        int pixels = message.height < 0 ? -message.height : message.height;
        if (pixels > 16) message.height = message.height < 0 ? -16 : 16;
    } else {
        message = fonts_[kFontEditor];
        if (message.height > 0) message.height = -message.height * pixelsPerInch / 72;
    }
    fonts_[kFontMessageBox] = message;
    MakeAppFont(kFontMessageBox, message);

    const FontKeys printerKeys = {kFontPrinter, kSectionPrinters, kKeyPFH, kKeyPFW, kKeyPFI, kKeyPrinterFont};
    readFont(printerKeys, fonts_[kFontPrinter]);
}

FrameRect ComputeFramePlacement(const FramePlacementInput& input) {
    int width = input.savedWidth < 121 ? 120 : input.savedWidth;
    int height = input.savedHeight < 91 ? 90 : input.savedHeight;
    int x = input.savedX, y = input.savedY;
    if (!input.monitorsQueryable) {
        if (x < 0) x = 0;
        if (y < 0) y = 0;
    }
    FrameRect rect;
    if (x <= 3000) {
        rect = {x, y, width, height};
    } else {
        rect.x = 10;
        rect.y = 5;
        rect.width = std::clamp(input.workArea.width - 10, 620, 800);
        rect.height = std::clamp(input.workArea.height - 5, 460, 640);
    }
    return rect;
}

FrameRect KeepInsideWorkArea(FrameRect rect, const FrameRect& area) {
    rect.width = std::min(rect.width, area.width);
    rect.height = std::min(rect.height, area.height);
    if (rect.x + rect.width > area.x + area.width) rect.x = area.x + area.width - rect.width;
    if (rect.y + rect.height > area.y + area.height) rect.y = area.y + area.height - rect.height;
    rect.x = std::max(rect.x, area.x);
    rect.y = std::max(rect.y, area.y);
    return rect;
}

void ProgramSettings::PlaceFrame() {
    const ShellSettingsAccess& shell = GetShellSettingsAccess();
    if (!shell.FrameExists || !shell.FrameExists()) return;
    options_[kKeyMax] = ReadInt(kSectionPosition, kKeyMax, 1);
    FramePlacementInput input;
    input.savedWidth = options_[kKeyW6] = ReadInt(kSectionPosition, kKeyW6, 620);
    input.savedHeight = options_[kKeyH6] = ReadInt(kSectionPosition, kKeyH6, 460);
    input.savedX = options_[kKeyX6] = ReadInt(kSectionPosition, kKeyX6, 6000);
    input.savedY = options_[kKeyY6] = ReadInt(kSectionPosition, kKeyY6, input.savedX);
    input.workArea = {0, 0, 1024, 768};
    if (shell.GetWorkArea) shell.GetWorkArea(&input.workArea);
    input.monitorsQueryable = shell.GetNearestMonitorWorkArea != nullptr;
    FrameRect rect = ComputeFramePlacement(input);
    FrameRect monitor;
    if (shell.GetNearestMonitorWorkArea && shell.GetNearestMonitorWorkArea(rect, &monitor))
        rect = KeepInsideWorkArea(rect, monitor);
    options_[kKeyEdVirt] = ReadInt(kSectionPosition, kKeyEdVirt, 72);
    if (shell.PlaceFrame) shell.PlaceFrame(rect, options_[kKeyMax], options_[kKeyEdVirt]);
}

void ProgramSettings::SaveFramePosition() {
    const ShellSettingsAccess& shell = GetShellSettingsAccess();
    if (!shell.FrameExists || !shell.FrameExists()) return;
    bool maximized = shell.FrameIsMaximized && shell.FrameIsMaximized();
    bool minimized = shell.FrameIsMinimized && shell.FrameIsMinimized();
    if (!maximized && !minimized && shell.GetFrameRect) {
        FrameRect rect;
        shell.GetFrameRect(&rect);
        WriteInt(kSectionPosition, kKeyX6, rect.x);
        WriteInt(kSectionPosition, kKeyY6, rect.y);
        WriteInt(kSectionPosition, kKeyW6, rect.width);
        WriteInt(kSectionPosition, kKeyH6, rect.height);
    }
    WriteInt(kSectionPosition, kKeyMax, maximized ? 1 : 0);
    if (shell.GetFrameEdVirt) options_[kKeyEdVirt] = shell.GetFrameEdVirt();
    WriteInt(kSectionPosition, kKeyEdVirt, options_[kKeyEdVirt]);
}

void ProgramSettings::LoadGraphDefaults() {
    static const int kKeys[6] = {kKeyGraphSaveType, kKeyMetafileKern, kKeyGraphSaveColor,
                                 kKeyGraphSaveDlg,  kKeyGraphSaveBBox, kKeyGraphSaveUnits};
    static const int kDefaults[6] = {1, 1, 1, 1, 1, 0};
    for (int index = 0; index < 6; ++index) options_[kKeys[index]] = ReadInt(kSectionOptions, kKeys[index], kDefaults[index]);
    // The graph layer reads the graph defaults file once it is there (it
    // starts after the store and reads it then too).
    if (GetGraphDefaultsFileAccess().LoadDefaultsFile) GetGraphDefaultsFileAccess().LoadDefaultsFile();
}

namespace {

GraphDefaultsFileAccess& GraphDefaultsFile() {
    static GraphDefaultsFileAccess access;
    return access;
}

}  // namespace

void RegisterGraphDefaultsFileAccess(const GraphDefaultsFileAccess& access) { GraphDefaultsFile() = access; }
const GraphDefaultsFileAccess& GetGraphDefaultsFileAccess() { return GraphDefaultsFile(); }

void ProgramSettings::WritePredefinedTemplates() {
    // The templates are graphs: without the graph layer none can be built.
    SetErrorWithChars(kErrorNotAvailableYet, "Graph templates", nullptr);
}
